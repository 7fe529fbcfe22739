// The banquets as a player meets them against the local server: the district's houses and
// counter, hosting (refused for items before ingots), a seat taken at another player's banquet
// with the host's thanks, a seat someone else took first, a sabotage, the own banquet's offline
// summary and settlement.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/cusScrollView.h"
#include "academy_support.h"
#include "feast_support.h"

using nlohmann::json;

namespace {

// Plays banquets on the client against a local server and compares what is drawn, what the
// player's models hold and which commands the server received. Items and ingots are written
// straight into the models, which has to happen before the tap that spends them. A test then opens
// the district, taps objects by their path and advances the clock far enough for a dialog or reply
// before it looks. Rival guests act on the server's world behind the client's back, and clock
// jumps bring banquets to their end.
class FeastScreen : public feasttest::FeastTest {};

TEST_F(FeastScreen, the_district_shows_the_running_houses_the_counter_and_the_host_bubble) {
    open();
    EXPECT_EQ(app.text("gHostBubble/txtBubble"), "点击举办宴会");
    EXPECT_EQ(app.text("gBottom/txtSubNum/txtPart2"), "5/5");
    // Newest first: the regulars' three running banquets; the official one's name in deep yellow.
    EXPECT_EQ(app.texts("gHouses/house1/gCurrent/txtName"), (std::vector<std::string>{"顾长风"}));
    EXPECT_EQ(app.text("gHouses/house2/gCurrent/txtName"), "柳文渊");
    EXPECT_EQ(app.text("gHouses/house3/gCurrent/txtName"), "沈青岚");
    EXPECT_FALSE(app.find("gHouses/house4"));
    EXPECT_FALSE(app.drawn("gWalkers/walker1"));
    shot("feast.main");
}

TEST_F(FeastScreen, hosting_is_refused_for_missing_items_before_missing_ingots) {
    struct Case {
        const char* name;
        int64_t invitations, gold;
        std::string shown;
    };
    // The first case settles the order: 0 invitations and 100 ingots fall short of both costs, and
    // the item text has to win. The third holds the 1 invitation a family banquet takes, so the
    // ingots are what is left to refuse.
    const Case cases[] = {
        {"items and ingots short", 0, 100, "未满足举办条件"},
        {"items short", 0, 5000, "未满足举办条件"},
        {"ingots short", 1, 100, "元宝不足,是否前往充值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // hold replaces the whole record of the item, so counts from an earlier case do not add
        // up.
        hold(57, c.invitations);
        userModel::data.gold = c.gold;
        open();
        app.tap("imgHost");
        app.advance(300);
        app.tap("holdView/row1/btnHold");
        app.advance(300);
        EXPECT_TRUE(app.shows(c.shown));
        if (c.shown == "未满足举办条件") {
            EXPECT_FALSE(app.shows("元宝不足,是否前往充值"));
        }
        EXPECT_TRUE(app.server().received("190108").empty());
        leave();
    }
}

TEST_F(FeastScreen, hosting_deducts_the_costs_and_opens_the_empty_hall_with_the_ready_notice) {
    hold(57, 3);
    hold(180, 1);
    open();
    app.tap("imgHost");
    app.advance(300);
    EXPECT_EQ(app.text("holdView/row1/txtNeed1"), "(3/1)");
    shot("feast.hold");
    // The public box turned off on the family row travels with the official row's hosting too.
    app.tap("holdView/row1/gPublic");
    app.advance(100);
    // Row 2 is the official banquet. It takes 800 ingots, two invitations (3 down to 1) and the
    // single item 180, as checked below.
    app.tap("holdView/row2/btnHold");
    app.advance(400);
    const auto sent = app.server().received("190108");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["partyType"], 2);
    EXPECT_EQ(sent[0]["isOpen"], 0);
    EXPECT_EQ(userModel::data.gold, 5000 - 800);
    EXPECT_EQ(propModel::heldRecord(57).number, 1);
    EXPECT_EQ(propModel::heldRecord(180).number, 0);
    EXPECT_TRUE(app.shows("    老爷，【官宴】已经准备就绪，快快邀请亲朋好友通过编号前来赴宴吧~"));
    shot("feast.ready");
    app.tap("feastReady/mask");
    app.advance(200);
    EXPECT_FALSE(app.find("feastReady"));
    EXPECT_EQ(app.text("gHallTop/txtSeats/txtPart2"), "0/20");
    EXPECT_EQ(app.text("gHallTop/txtValue/txtPart2"), "0");
    EXPECT_FALSE(app.find("imgGuide"));
    EXPECT_FALSE(app.find("goingToFeast"));
    EXPECT_TRUE(app.shows("暂无人前来赴宴"));
    app.tap("feastHall/btnClose");
    app.advance(300);
    EXPECT_EQ(app.text("gHostBubble/txtBubble"), "点击进入宴会");
    EXPECT_TRUE(app.drawn("gWalkers/walker1"));
    EXPECT_TRUE(app.find("gRunning/greeter4"));
}

TEST_F(FeastScreen, a_guest_pays_takes_the_seat_and_is_thanked_with_the_awards) {
    open();
    enterHouse(1);
    // One tap on the house sends one request with the host's number as an integer; the search
    // dialog sends the typed text instead.
    const auto into = app.server().received("190106");
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(into[0]["userID"], 880103);
    EXPECT_EQ(into[0]["seatID"], 1);
    EXPECT_TRUE(app.shows("的宴会中..."));
    EXPECT_TRUE(app.find("hallCover"));
    // enterHouse has already advanced 300 ms, so the cover has to be gone about 3200 ms after the
    // tap on the house.
    app.advance(2900);
    EXPECT_FALSE(app.find("hallCover"));
    EXPECT_TRUE(app.drawn("seat1/imgGuide"));
    shot("feast.hall");
    app.tap("seat1");
    app.advance(300);
    shot("feast.join");
    app.tap("joinView/join1/btnJoin");
    app.advance(200);
    const auto join = app.server().received("190107");
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(join[0]["joinType"], 1);
    EXPECT_EQ(join[0]["seatID"], 1);
    EXPECT_EQ(join[0]["userID"], 880103);
    EXPECT_EQ(userModel::data.gold, 5000 - 50);
    // silver is the balance noted at login, so the 3000 are checked without fixing what the
    // scholar starts with.
    EXPECT_EQ(userModel::data.money, silver + 3000);
    EXPECT_TRUE(app.shows("多谢大人来捧场，一点小礼不成敬意。"));
    // One award: closable only after about 2,600 ms.
    app.advance(1500);
    // This tap comes 1700 ms after the join, too early to close the notice. The next one comes at
    // 3000 ms, past the wait.
    app.tap("hostThanks/mask");
    app.advance(100);
    EXPECT_TRUE(app.find("hostThanks"));
    shot("feast.thanks");
    app.advance(1200);
    app.tap("hostThanks/mask");
    app.advance(100);
    EXPECT_FALSE(app.find("hostThanks"));
    EXPECT_EQ(app.text("seat1/txtGuest"), "老\n玩\n家");
    EXPECT_FALSE(app.find("imgGuide"));
    EXPECT_EQ(app.text("gHallTop/txtValue/txtPart2"), "50");
    EXPECT_TRUE(app.shows("1. 老玩家前来赴宴，献上50元宝礼金，宴会分数+50"));
    app.tap("feastHall/btnClose");
    app.advance(200);
    EXPECT_EQ(app.text("gBottom/txtSubNum/txtPart2"), "4/5");
    // Back at a banquet where the player has a seat: no travel, no pointing hands.
    enterHouse(1);
    EXPECT_FALSE(app.find("hallCover"));
    EXPECT_FALSE(app.find("goingToFeast"));
    EXPECT_FALSE(app.find("imgGuide"));
}

TEST_F(FeastScreen, the_hosts_thanks_without_awards_can_be_closed_once_the_gift_stands) {
    open();
    enterHouse(1);
    app.advance(2900);
    // The seat is given, with nothing given with it.
    app.server().reply("190107", {{"stat", 1}, {"info", {4950, json::array(), 1}}, {"notice", {{"老玩家", 1, 90017, 1, 1, 8, 0}}}});
    app.tap("seat1");
    app.advance(300);
    app.tap("joinView/join1/btnJoin");
    app.advance(200);
    EXPECT_TRUE(app.shows("多谢大人来捧场，一点小礼不成敬意。"));
    EXPECT_EQ(userModel::data.gold, 4950);
    // Without an award the wait is shorter: 1200 ms after the join the notice still holds, and at
    // 1800 ms it closes.
    app.advance(1000);
    app.tap("hostThanks/mask");
    app.advance(100);
    EXPECT_TRUE(app.find("hostThanks"));
    app.advance(500);
    app.tap("hostThanks/mask");
    app.advance(100);
    EXPECT_FALSE(app.find("hostThanks"));
    EXPECT_EQ(app.text("seat1/txtGuest"), "老\n玩\n家");
}

TEST_F(FeastScreen, a_banquet_running_out_in_the_hall_ends_with_a_notice_that_closes_it) {
    // House 2's family banquet has a few seconds left when the player walks in.
    open();
    leave();
    // Of the 10800 seconds the banquet lasts, 1200 are gone at the start, so a jump of 9594 leaves
    // about 6.
    app.jumpClock(10800 - 1200 - 6);
    open();
    enterHouse(2);
    EXPECT_EQ(app.text("gHallTop/txtCount/txtPart2").rfind("00:00:0", 0), 0u) << app.text("gHallTop/txtCount/txtPart2");
    // With the 400 ms of open and the 300 of enterHouse this is 3.7 seconds into the last six, so
    // there is no notice yet. 4000 ms more reach 7.7 seconds, past the end.
    app.advance(3000);
    EXPECT_FALSE(app.shows("宴会已结束"));
    app.advance(4000);
    ASSERT_TRUE(app.shows("宴会已结束"));
    confirm();
    EXPECT_FALSE(app.find("feastHall"));
    EXPECT_EQ(app.text("gHostBubble/txtBubble"), "点击举办宴会");
}

TEST_F(FeastScreen, a_seat_another_player_took_first_deducts_nothing) {
    open();
    enterHouse(1);
    app.advance(2900);
    // Meanwhile another role sits down on seat 1.
    const auto openTime = app.server().received("190106").at(0)["holdTime"];
    // The rival is entered and seated directly in the server's world. The client's hall still
    // offers seat 1, which the player's tap below depends on.
    app.server().world().enter(harness::ClientHarness::area(), "G-FEAST-OTHER", {{"userID", 90111}, {"nickName", "抢座人"}, {"gold", 900}});
    // holdTime repeats the value the client itself sent on entering, so the rival's request means
    // this same banquet.
    const json other = app.server().world().handle(harness::ClientHarness::area(),
                                                   {{"cmd", "190107"}, {"guid", "G-FEAST-OTHER"}, {"joinType", 1}, {"seatID", 1},
                                                    {"userID", 880103}, {"holdTime", openTime}});
    ASSERT_EQ(other["stat"], 1) << other.dump();
    app.tap("seat1");
    app.advance(300);
    app.tap("joinView/join1/btnJoin");
    app.advance(300);
    EXPECT_TRUE(app.shows("该席位已被占用！"));
    EXPECT_EQ(userModel::data.gold, 5000);
    // An unchanged 5000 on the client could hide a charge on the server, so the player's ledger
    // there has to be empty too.
    EXPECT_EQ(ledger().size(), 0u) << ledger().dump();
    confirm();
    EXPECT_FALSE(app.find("joinView"));
    EXPECT_EQ(app.text("seat1/txtGuest"), "抢\n座\n人");
    EXPECT_TRUE(app.drawn("seat2/imgGuide"));
}

TEST_F(FeastScreen, a_sabotage_shakes_the_seat_overturns_the_desk_and_lowers_the_score) {
    hold(33, 1);
    open();
    enterHouse(1);
    app.advance(2900);
    app.tap("seat2");
    app.advance(300);
    auto seat = app.find("seat2");
    ASSERT_TRUE(seat);
    const double x0 = seat->x;
    app.tap("joinView/join4/btnJoin");
    app.advance(100);
    ASSERT_EQ(app.server().received("190107").size(), 1u);
    EXPECT_FALSE(app.find("joinView"));
    // The sample falls 520 ms after the join tap, during the shake. At 1200 ms the seat has to be
    // back at x0 and the blocker gone.
    app.advance(420);
    EXPECT_NE(seat->x, x0);
    EXPECT_TRUE(app.find("shakeBlocker"));
    app.advance(680);
    EXPECT_TRUE(app.shows("捣乱成功！"));
    EXPECT_FALSE(app.find("shakeBlocker"));
    // The seat is looked up again because a redrawn hall may hold a new object in place of the one
    // found before the shake.
    auto shaken = app.find("seat2");
    ASSERT_TRUE(shaken);
    EXPECT_EQ(shaken->x, x0);
    EXPECT_EQ(propModel::heldRecord(33).number, 0);
    EXPECT_EQ(app.text("gHallTop/txtValue/txtPart2"), "-80");
    EXPECT_TRUE(app.shows("1. 老玩家故意在宴会中放老鼠捣乱，宴会分数 -80"));
    EXPECT_TRUE(app.find("seat2/imgDesk"));
}

TEST_F(FeastScreen, the_hosts_return_shows_who_came_and_the_end_settles_the_points) {
    hold(57, 1);
    open();
    hostFamilyBanquet();
    // Two roles come while the host is away: one attends, one sabotages.
    const int64_t openTime = ownOpenTime();
    // Join type 1 adds 50 and type 4 takes 80, so the two guests leave -30. That figure returns in
    // the hall, the settlement and the messages, and the points fall from 600 to 570.
    guestOf("G-FEAST-A", 90121, "来客甲", 1, 1, openTime);
    guestOf("G-FEAST-B", 90122, "来客乙", 4, 2, openTime);
    app.tap("imgHost");
    app.advance(400);
    EXPECT_TRUE(app.shows("赴宴昵称"));
    EXPECT_TRUE(app.shows("来客甲"));
    EXPECT_EQ(app.text("away2/txtScore"), "-80");
    // The label reads the score without the away arrivals, then grows to the full one.
    EXPECT_EQ(app.text("gHallTop/txtValue/txtPart2"), "0");
    shot("feast.summary");
    app.advance(1600);
    EXPECT_EQ(app.text("gHallTop/txtValue/txtPart2"), "-30");
    app.tap("offlineSummary/btnClose");
    app.advance(300);
    app.tap("feastHall/btnClose");
    app.advance(300);

    // One second more than the banquet's 10800, so the next tap on the host leads to the
    // settlement.
    app.jumpClock(10801);
    app.tap("imgHost");
    app.advance(400);
    EXPECT_TRUE(app.shows("共有2名玩家进行赴宴"));
    EXPECT_EQ(app.text("gHallTop/txtCount/txtPart2"), "");
    EXPECT_EQ(app.text("txtScore/txtPart2"), "-30");
    shot("feast.settlement");
    app.tap("settlement/btnOk");
    app.advance(1500);
    EXPECT_FALSE(app.find("settlement"));
    EXPECT_FALSE(app.find("feastHall"));
    EXPECT_EQ(app.text("gHostBubble/txtBubble"), "点击举办宴会");
    // The world has settled it: the banquet is in the messages and the points dropped by 30.
    const json msg = app.server().ask("190104");
    ASSERT_GE(msg["my"].size(), 1u);
    EXPECT_EQ(msg["my"][0][3], -30);
    EXPECT_EQ(app.server().ask("190101")["info"][0], 570);
}

TEST_F(FeastScreen, a_house_whose_banquet_ended_slides_away_once_and_its_tap_redraws_the_houses) {
    open();
    leave();
    // The family banquet of house 2 runs out while the player is elsewhere.
    app.jumpClock(9700);
    // The 1200 seconds gone at the start and the 9700 jumped make 10900, which is 100 past the end
    // of house 2's banquet.
    open();
    EXPECT_TRUE(app.shows("宴会正在刷新！"));
    EXPECT_TRUE(app.find("houseBlocker"));
    EXPECT_TRUE(app.find("gHouses/house2/gLeaving"));
    EXPECT_FALSE(app.find("gHouses/house2/gCurrent"));
    app.advance(600);
    EXPECT_FALSE(app.find("houseBlocker"));
    // drawn asks for visibility where find asks for existence: the object may remain after the
    // slide as long as it is not seen.
    EXPECT_FALSE(app.drawn("gHouses/house2/gLeaving"));
    // A second visit must not replay the slide, and houses 1 and 3 keep their places beside the
    // gap.
    leave();
    open();
    EXPECT_FALSE(app.find("gHouses/house2/gLeaving"));
    EXPECT_EQ(app.text("gHouses/house1/gCurrent/txtName"), "顾长风");
    EXPECT_EQ(app.text("gHouses/house3/gCurrent/txtName"), "沈青岚");
}

TEST_F(FeastScreen, tapping_a_house_the_server_reports_over_opens_no_hall) {
    open();
    // The banquet of house 2 ends while the district is on show.
    app.jumpClock(9700);
    // The district is not reopened after the jump, so house 2 still looks occupied and takes the
    // tap. The end comes to light on the way in, and the houses are redrawn instead of a hall
    // opening.
    ASSERT_TRUE(app.tap("gHouses/house2/gCurrent"));
    app.advance(400);
    EXPECT_FALSE(app.find("feastHall"));
    EXPECT_FALSE(app.find("gHouses/house2/gCurrent"));
    EXPECT_TRUE(app.find("gHouses/house1/gCurrent"));
}

TEST_F(FeastScreen, a_banquet_nobody_came_to_settles_at_nought) {
    hold(57, 1);
    open();
    hostFamilyBanquet();
    app.jumpClock(10801);
    app.tap("imgHost");
    app.advance(400);
    EXPECT_TRUE(app.shows("    本次宴会无人赴宴"));
    EXPECT_TRUE(app.shows("大人可要努力邀请别人哦！"));
    EXPECT_EQ(app.text("txtScore/txtPart2"), "+0");
    EXPECT_EQ(app.text("txtPoints/txtPart2"), "+0");
    EXPECT_FALSE(app.find("guestList"));
}

TEST_F(FeastScreen, the_hall_scrolls_to_the_players_own_seat_and_lets_it_pulse) {
    // The player already sits at seat 9 of the official banquet, far down its hall.
    const int64_t openTime = app.server().ask("190105", {{"userID", "880101"}})["info"][3].get<int64_t>();
    // The seat is taken by a direct request in the player's own name before the district opens, so
    // the first drawing of the hall already finds it.
    const json seated = app.server().ask("190107", {{"joinType", 1}, {"seatID", 9}, {"userID", 880101}, {"holdTime", openTime}});
    ASSERT_EQ(seated["stat"], 1) << seated.dump();
    open();
    enterHouse(3);
    EXPECT_FALSE(app.find("hallCover"));
    EXPECT_FALSE(app.find("imgGuide"));
    app.advance(600);
    auto scroll = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("hallScroll"));
    ASSERT_TRUE(scroll);
    // The content's y turns negative as the hall scrolls down, so a value under -300 shows that it
    // moved well away from the top.
    EXPECT_LT(scroll->getContentPosition().y, -300);
    auto seat = app.find("seat9");
    ASSERT_TRUE(seat);
    EXPECT_GT(seat->xScale, 1.0);
    // Once the pulse is over the seat stands whole in the hall's view, at its lower edge.
    app.advance(1600);
    EXPECT_EQ(seat->xScale, 1.0);
    EXPECT_TRUE(drawn::liesInside(seat, {0, 200, 750, 1045}));
}

}  // namespace
