// The college as a player uses it, against the local server: the seat tiles and their states,
// dispatching a servant, the shared countdown, collecting one seat or all, the miracle's
// shares and buying seats.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "data/serverData.h"
#include "engine/time/Clock.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/userModel.h"
#include "scene/map/collegeViewModel.h"
#include "tools/timelib.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_screen_support.h"

using nlohmann::json;

namespace {

// Plays the college screen against seat tuples that each test chooses: seat, servant (0 for an
// empty seat) and end time in seconds. seats() must run before open(), because the screen asks for
// its seats when it opens. Tests that read exact countdowns begin with startOfSecond() and take
// now() right after, so that the short waits for scenes and replies do not cross into another
// second. Rewards reach the player's records when the reply lands, while the effects on the tiles
// run on afterwards; the tests check the two apart.
class CollegeScreen : public academytest::StudyScreenTest {
  protected:
    // The base class logs in and prepares the player first. The one-key switch is turned on for
    // each test, which also undoes the test that turns it off; that test must do so before it
    // opens the screen.
    void SetUp() override {
        StudyScreenTest::SetUp();
        // What a finished seat gives (a miracle or not) is the world's by chance.
        app.pinReplies({"040203", "040204"});
        userModel::sceneData.oneKeySwitch.oneKeyCollege = 1;
    }
    // Seats of the test's own, not the world's: a dispatch to them is answered as accepted.
    void seats(const json& tuples) {
        // The second reply makes a dispatch succeed, so a test that wants it refused has to set
        // its own reply after this call.
        app.server().reply("040200", {{"stat", 1}, {"info", tuples}});
        app.server().reply("040201", {{"stat", 1}});
    }
    void open() {
        gFunc::gotoScene("map.collegeView");
        app.advance(300);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.collegeView");
    }
};

TEST_F(CollegeScreen, seats_show_studying_finished_and_empty_tiles_two_a_row) {
    startOfSecond();
    const int64_t t = now();
    seats(json::array({{1, 1, t + 3661}, {2, 3, t}, {3, 0, 0}, {4, 5, t - 10}}));
    open();
    ASSERT_EQ(app.server().received("040200").size(), 1u);
    EXPECT_EQ(app.server().received("040200")[0]["guid"], "G-ACADEMY");
    // Finished seats still hold their servant and count as taken: seats 1, 2 and 4 of 4.
    EXPECT_EQ(app.text("txtSeat"), "当前席位：3/4");
    EXPECT_EQ(gMusic::currentBGM, "college");
    // 3661 s is 1 h, 1 min and 1 s. Opening took 300 ms of the first second, so no second has been
    // counted down yet.
    EXPECT_EQ(app.text("seat1/txtCount"), "01:01:01");
    // A seat whose end is this very second is finished on its tile.
    EXPECT_EQ(app.text("seat2/txtDone"), "已完成");
    EXPECT_FALSE(app.find("seat2/txtCount"));
    EXPECT_EQ(app.text("seat3/gBubble/txtBubble"), "点击派遣门客学习");
    EXPECT_FALSE(app.find("seat3/imgBody"));
    EXPECT_EQ(app.text("seat4/txtDone"), "已完成");
    // Two tiles a row in seat order.
    auto centre = [&](const std::string& path) { return app.find(path)->contentBounds(); };
    EXPECT_LT(centre("seat1/imgDesk").xMax, centre("seat2/imgDesk").xMin);
    EXPECT_NEAR(centre("seat1/imgDesk").yMin, centre("seat2/imgDesk").yMin, 1);
    EXPECT_GT(centre("seat3/imgDesk").yMin, centre("seat1/imgDesk").yMax);
    // Four seats: no one-key button yet, the note says why.
    EXPECT_FALSE(app.find("btnOneKey"));
    EXPECT_EQ(app.text("txtNote"), "*席位达5个解锁一键完成");
    shot("college_seats");
}

TEST_F(CollegeScreen, one_timer_counts_every_studying_tile_down_and_a_tile_at_zero_turns_finished) {
    startOfSecond();
    const int64_t t = now();
    seats(json::array({{1, 1, t + 3}, {2, 3, t + 5}, {3, 0, 0}}));
    open();
    EXPECT_EQ(app.text("seat1/txtCount"), "00:00:03");
    EXPECT_EQ(app.text("seat2/txtCount"), "00:00:05");
    app.advance(1000);
    EXPECT_EQ(app.text("seat1/txtCount"), "00:00:02");
    EXPECT_EQ(app.text("seat2/txtCount"), "00:00:04");
    // With the 300 ms for opening, 3.3 s have passed: seat 1 had 3 s and is finished, seat 2 had 5
    // s and shows 2. Both tiles must change on the same tick.
    app.advance(2000);
    EXPECT_EQ(app.text("seat1/txtDone"), "已完成");
    EXPECT_FALSE(app.find("seat1/txtCount"));
    EXPECT_EQ(app.text("seat2/txtCount"), "00:00:02");
}

TEST_F(CollegeScreen, dispatch_lists_free_servants_first_by_book_total_and_seats_the_chosen_one) {
    startOfSecond();
    const int64_t t = now();
    seats(json::array({{1, 5, t + 600}, {2, 0, 0}}));
    open();
    app.tap("seat2/gBubble");
    app.advance(300);
    ASSERT_TRUE(app.find("dispatchList"));
    auto* m = gFunc::getModel<scene::map::collegeViewModel>("map.collegeView").get();
    ASSERT_TRUE(m);
    EXPECT_TRUE(app.shows("预计收益：书籍经验+200、技能经验+200"));
    EXPECT_TRUE(app.shows("学习时长：2小时"));
    // Servant 5 studies on seat 1: it comes last and cannot be sent again.
    std::vector<std::pair<double, int>> rows;
    for (int id : {1, 3, 5, 39}) {
        auto row = app.find("servantList/row" + std::to_string(id));
        ASSERT_TRUE(row) << id;
        rows.push_back({row->y, id});
    }
    // Pairs sort by y first, so the last entry is the lowest row on screen whatever order the ids
    // were looked up in.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows.back().second, 5);
    EXPECT_EQ(app.text("row5/txtSent"), "已派遣");
    EXPECT_FALSE(app.find("row5/btnSend"));
    EXPECT_EQ(app.text("row1/txtSkillExp"), "技能经验：" + std::to_string(userModel::data.servants.at(1).skillExp));
    shot("college_dispatch");

    // Servant 3 is free and seat 2 is the one whose bubble opened the list, so the request must
    // carry both. Seat 1 was taken already, which makes 2 of 2 afterwards.
    app.tap("row3/btnSend");
    app.advance(200);
    ASSERT_EQ(app.server().received("040201").size(), 1u);
    EXPECT_EQ(app.server().received("040201")[0]["servantID"], 3);
    EXPECT_EQ(app.server().received("040201")[0]["seatID"], 2);
    EXPECT_FALSE(app.find("dispatchList"));
    // The client sets the end itself: the seat's 7200 s from now.
    EXPECT_EQ(app.text("seat2/txtCount"), "02:00:00");
    EXPECT_EQ(app.text("txtSeat"), "当前席位：2/2");
}

TEST_F(CollegeScreen, a_failed_dispatch_keeps_the_list_open_and_the_seat_empty) {
    seats(json::array({{1, 0, 0}}));
    // Set after seats(), which would otherwise leave the accepting reply in place.
    app.server().reply("040201", {{"stat", 0}, {"msg", "门客正在忙"}});
    open();
    app.tap("seat1/gBubble");
    app.advance(300);
    app.tap("row1/btnSend");
    app.advance(300);
    // The list stays open, so the player can pick another servant, and the seat is filled only on
    // success: the count remains 0 of 1.
    EXPECT_TRUE(app.find("dispatchList"));
    EXPECT_TRUE(app.find("seat1/gBubble"));
    EXPECT_EQ(app.text("txtSeat"), "当前席位：0/1");
}

TEST_F(CollegeScreen, collecting_a_finished_seat_plays_the_gain_once_then_empties_the_tile) {
    startOfSecond();
    seats(json::array({{1, 3, now() - 5}}));
    // The 0 in info means no miracle. The reward gives servant 3 300 points of book experience.
    app.server().reply("040203", {{"stat", 1}, {"info", {0}}, {"reward", {{3, 3, 11, 300}}}});
    const int64_t before = userModel::data.servants.at(3).bookExp;
    open();
    app.tap("seat1/imgBody");
    app.advance(100);
    ASSERT_EQ(app.server().received("040203").size(), 1u);
    EXPECT_EQ(app.server().received("040203")[0]["seatID"], 1);
    EXPECT_EQ(userModel::data.servants.at(3).bookExp, before + 300);
    // The seat is free in the records at once, though the tile keeps the servant until the effect
    // is over. The bubble for a new dispatch comes back only then.
    EXPECT_EQ(app.text("txtSeat"), "当前席位：0/1");
    // A tap during the effect lands on the cover and sends nothing more.
    EXPECT_TRUE(app.find("seat1/cover"));
    app.tap("seat1/imgBody");
    app.advance(100);
    EXPECT_EQ(app.server().received("040203").size(), 1u);
    app.advance(1500);
    EXPECT_TRUE(app.find("seat1/gBubble"));
    EXPECT_FALSE(app.find("seat1/cover"));
}

TEST_F(CollegeScreen, a_miracle_shows_the_gain_in_equal_shares_and_applies_it_once) {
    // A multiple of 3 splits the 300 into three effects of 100. Multiples of 1, 0 and -2 must all
    // give one effect with the whole 300, so that nothing is divided by 0 or shown as a negative
    // share.
    struct Case {
        int64_t multiple;
        const char* share;
        int effects;
    } cases[] = {{3, "+100", 3}, {1, "+300", 1}, {0, "+300", 1}, {-2, "+300", 1}};
    // The table is global and outlives the test, so a copy is kept and put back at the end.
    const json rows = serverData::data["miracle"];
    for (const auto& c : cases) {
        serverData::data["miracle"][1]["multiple"] = c.multiple;
        startOfSecond();
        seats(json::array({{1, 3, now() - 5}}));
        app.server().reply("040203", {{"stat", 1}, {"info", {1}}, {"reward", {{1, 2, 0, 300}}}});
        const int64_t money = userModel::data.money;
        open();
        app.tap("seat1/imgBody");
        app.advance(50);
        // The whole gain lands once, whatever the banner shows.
        EXPECT_EQ(userModel::data.money, money + 300) << c.multiple;
        // The shares play one after another, 1500 ms apart: while share k is up, share k + 1 must
        // not exist yet.
        for (int k = 1; k <= c.effects; ++k) {
            auto fx = app.find("seat1/awardEffect" + std::to_string(k));
            ASSERT_TRUE(fx) << c.multiple << " share " << k;
            EXPECT_TRUE(academytest::holdsText(fx, c.share)) << c.multiple << " share " << k;
            EXPECT_FALSE(app.find("seat1/awardEffect" + std::to_string(k + 1))) << c.multiple;
            app.advance(1500);
        }
        EXPECT_FALSE(app.find("seat1/awardEffect" + std::to_string(c.effects + 1))) << c.multiple;
        EXPECT_TRUE(app.find("seat1/gBubble")) << c.multiple;
        // Checked again after the last share, as the effects must only show the gain and never add
        // to it.
        EXPECT_EQ(userModel::data.money, money + 300) << c.multiple;
    }
    serverData::data["miracle"] = rows;
}

TEST_F(CollegeScreen, one_key_collect_needs_a_seat_finished_before_now_and_plays_each_seat_in_turn) {
    startOfSecond();
    const int64_t t = now();
    // Seat 3 ends this very second: finished on its tile, not yet for the one-key collect.
    seats(json::array({{1, 1, t + 600}, {2, 0, 0}, {3, 3, t}, {4, 0, 0}, {5, 0, 0}}));
    open();
    ASSERT_TRUE(app.find("btnOneKey"));
    EXPECT_EQ(app.text("txtNote"), "");
    EXPECT_EQ(app.text("seat3/txtDone"), "已完成");
    // A tile counts as finished when its end is not after now, but the one-key collect needs an
    // end before now. Seat 3 ends exactly at t, so the tap brings only a message and sends
    // nothing.
    app.tap("btnOneKey");
    app.advance(50);
    EXPECT_TRUE(app.shows("暂无门客完成学习！"));
    EXPECT_TRUE(app.server().received("040204").empty());

    // Going to another scene and back makes the college open afresh with the second set of seats.
    // The time is taken anew, because the clock has moved on since t.
    gFunc::gotoScene("home.homeView");
    app.advance(300);
    startOfSecond();
    const int64_t u = now();
    seats(json::array({{1, 1, u - 1}, {2, 0, 0}, {3, 3, u - 9}, {4, 5, u - 20}, {5, 0, 0}}));
    // Each entry holds a seat, its rewards and its miracle mark. The order 4, 1, 3 differs from
    // the seat order on purpose, so the effects are seen to follow the reply: seat 4 at once, seat
    // 1 after 100 ms, seat 3 after 200 ms.
    app.server().reply("040204", {{"stat", 1},
                                  {"info", {{4, {{3, 5, 12, 40}}, {0}}, {1, {{3, 1, 12, 10}}, {0}}, {3, {{3, 3, 12, 30}}, {0}}}}});
    const int64_t skill5 = userModel::data.servants.at(5).skillExp;
    open();
    app.tap("btnOneKey");
    app.advance(40);
    // Each entry's effect starts 100 ms after the one before, on the tile its seat names.
    ASSERT_EQ(app.server().received("040204").size(), 1u);
    EXPECT_EQ(userModel::data.servants.at(5).skillExp, skill5 + 40);
    EXPECT_TRUE(app.find("seat4/awardEffect1"));
    EXPECT_FALSE(app.find("seat1/awardEffect1"));
    app.advance(100);
    EXPECT_TRUE(app.find("seat1/awardEffect1"));
    EXPECT_FALSE(app.find("seat3/awardEffect1"));
    app.advance(100);
    EXPECT_TRUE(app.find("seat3/awardEffect1"));
    // All seats are already free in the records while the effects still play; the bubbles return
    // only after them.
    EXPECT_EQ(app.text("txtSeat"), "当前席位：0/5");
    app.advance(2500);
    for (int k : {1, 3, 4}) EXPECT_TRUE(app.find("seat" + std::to_string(k) + "/gBubble")) << k;
}

TEST_F(CollegeScreen, buying_seats_up_to_the_table_with_the_price_of_the_next_row) {
    seats(json::array({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    // The reply carries the new balance itself, and the player's gold is set to that 4500.
    app.server().reply("040202", {{"stat", 1}, {"info", {4500}}});
    open();
    EXPECT_FALSE(app.find("btnOneKey"));
    app.tap("btnAdd");
    app.advance(300);
    // Row 5's price.
    EXPECT_TRUE(app.shows("扩建书院？"));
    EXPECT_TRUE(app.shows("500"));
    app.tap("gOk");
    app.advance(200);
    ASSERT_EQ(app.server().received("040202").size(), 1u);
    EXPECT_EQ(userModel::data.gold, 4500);
    EXPECT_TRUE(app.shows("扩建成功！"));
    EXPECT_EQ(app.text("txtSeat"), "当前席位：0/5");
    EXPECT_TRUE(app.find("seat5/gBubble"));
    // The fifth seat unlocks the one-key collect and clears the note.
    EXPECT_TRUE(app.find("btnOneKey"));
    EXPECT_EQ(app.text("txtNote"), "");
    // Too few ingots for row 6 (1000): the recharge prompt, nothing sent.
    userModel::data.gold = 999;
    app.advance(1500);
    app.tap("btnAdd");
    app.advance(300);
    app.tap("gOk");
    app.advance(300);
    EXPECT_EQ(app.server().received("040202").size(), 1u);
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
}

TEST_F(CollegeScreen, no_seat_beyond_the_last_row_and_no_one_key_while_its_switch_is_off) {
    json all = json::array();
    // Eight seats are as many as the table has rows, so the add button answers with a message and
    // never asks about a purchase. Eight are also more than the five the one-key collect needs, so
    // its absence comes from the switch alone.
    for (int k = 1; k <= 8; ++k) all.push_back({k, 0, 0});
    seats(all);
    userModel::sceneData.oneKeySwitch.oneKeyCollege = 0;
    open();
    EXPECT_FALSE(app.find("btnOneKey"));
    EXPECT_EQ(app.text("txtNote"), "");
    app.tap("btnAdd");
    app.advance(100);
    EXPECT_TRUE(app.shows("席位个数已达上限！"));
    EXPECT_FALSE(app.shows("扩建书院？"));
}

TEST_F(CollegeScreen, back_returns_to_the_hub_it_came_from) {
    // Set before opening, since it decides which hub the back button leads to.
    userModel::sceneData.inHome = true;
    open();
    app.tap("btnBack");
    app.advance(800);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
}

TEST_F(CollegeScreen, hostile_seat_tuples_are_skipped_or_held_in_range) {
    // Two entries are dropped for their seat numbers, far below and far above the range, and "x"
    // for not being a tuple. Numbers given as text are read: seat 2 holds servant 3 with an end
    // long past. Arrays in place of numbers leave seat 3 empty. Seat 1 counts down to a huge end
    // for a servant with no record, which makes 2 of 3 taken.
    seats(json::array({{1, 99999, 9223372036854775807LL}, {-9223372036854775807LL, 1, 1}, {"2", "3", "-9223372036854775807"},
                       "x", {9223372036854775807LL, 0, 0}, {3, {1}, {2}}}));
    open();
    EXPECT_EQ(app.text("txtSeat"), "当前席位：2/3");
    EXPECT_TRUE(app.find("seat1/txtCount"));
    EXPECT_EQ(app.text("seat2/txtDone"), "已完成");
    EXPECT_TRUE(app.find("seat3/gBubble"));
    // Two seconds let the shared countdown tick over the extreme end time as well, so an error
    // there would also show up in error.txt.
    app.advance(2000);
    EXPECT_FALSE(std::filesystem::exists(app.docs() + "/error.txt"));
}

}  // namespace
