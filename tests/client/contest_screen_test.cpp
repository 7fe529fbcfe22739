// The contests as a player meets them, against the local server: the contest list from the home
// column, the details panel, the rank view, both claims with their popups, the result banner, the
// list's countdowns, and an area-rank address outside the allowed hosts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "engine/audio/Audio.h"
#include "tools/common.h"
#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gColor.h"
#include "model/userModel.h"
#include "scene/active/multiUI.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "contest_support.h"
#include "home_hub_support.h"
#include "tools/timelib.h"
#include "ui/module/button.h"

using nlohmann::json;

namespace {

constexpr int64_t kAEnd = 347090400;  // the world's yamen contest ended this morning

// A missing node counts as a mismatch, not a crash. Rounding to two decimals moves a channel by up
// to 0.005, for example 0x6c from 0.4235 to 0.42, so the tolerance of 0.011 absorbs it. Alpha is
// not compared.
bool colourIs(const engine::ObjectPtr& node, const std::string& hex) {
    if (!node) return false;
    const auto want = gColor::hex(hex);
    const auto& c = node->fillColor;
    // Hex colours are kept to two decimals, named ones exactly.
    return std::abs(c.r - want.r) < 0.011 && std::abs(c.g - want.g) < 0.011 && std::abs(c.b - want.b) < 0.011;
}

class ContestScreen : public ::testing::Test {
  protected:
    // Must stay declared before hub, which is built from it: members are constructed in the order
    // of their declaration.
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void enter(int props = 1) {
        json player = {{"guid", "G-CONTEST"}, {"userID", 81001}, {"nickName", "林大人"}, {"officeLV", 6}};
        // With 0 the player record carries no props entry at all, rather than an entry with a
        // count of zero.
        if (props > 0) player["props"] = {{contesttest::kTokenKey, props}};
        hub.enter(player);
    }
    // From the home column's contest icon to the list.
    void openList() {
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on, so its
        // later failures may merely follow from this one.
        ASSERT_TRUE(app.find("gActive9")) << "the home column offers the contest";
        ASSERT_TRUE(app.tap("gActive9"));
        // Waits for the scene itself before the fixed 300 ms, which then let the list settle.
        ASSERT_TRUE(hub.until([this] { return hub.current() == "scene.active.multiListRankView"; }));
        app.advance(300);
    }
    // Works only from the contest list, so openList has to come first.
    void openDetails() {
        ASSERT_TRUE(app.tap("contest1/btnEnter"));
        app.advance(400);
        ASSERT_TRUE(app.find("gContestDetails/panel"));
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
};

TEST_F(ContestScreen, a_player_reads_the_contest_claims_both_awards_and_sees_the_result) {
    enter();
    // Read before any claim, because both awards are checked as gains over this amount.
    const int64_t gold = userModel::data.gold;
    openList();
    ASSERT_EQ(app.server().received("200200").size(), 1u);
    EXPECT_EQ(app.server().received("200200")[0]["guid"], "G-CONTEST");
    // Only the start of the text is compared, since the time left after it depends on the clock.
    EXPECT_EQ(app.text("contest1/txtState").rfind("领奖结束倒计时：", 0), 0u);
    EXPECT_TRUE(colourIs(app.find("contest1/txtState"), "6cff83"));
    shot("contest_list");

    openDetails();
    ASSERT_EQ(app.server().received("010100_RC").size(), 1u);
    // The token held by this player makes the client report 1; the test without a token expects 2
    // here.
    EXPECT_EQ(app.server().received("010100_RC")[0]["isPlayer"], 1);
    EXPECT_EQ(app.text("gContestDetails/panel/txtCountdown"), "活动已结束");
    EXPECT_TRUE(app.drawn("gContestDetails/panel/imgJoined"));
    EXPECT_EQ(app.text("gContestDetails/panel/txtAreaRule"),
              "活动期间内，拥有【跨服衙门令】的玩家，活动衙门分数涨幅将计入对应区服中，活动结束时将对比各区衙门分数涨幅判断胜负。");
    shot("contest_details");

    // The rank view: medals for the first three, the player's own district in blue.
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnRank"));
    app.advance(600);
    ASSERT_EQ(app.server().received("010113_RC").size(), 1u);
    EXPECT_EQ(app.server().received("010113_RC")[0]["rankType"], 3);
    EXPECT_TRUE(app.drawn("gContestRank/view/list/row1/imgMedal1"));
    // Row 1 shows a medal in place of the number plate; row 4 is the first without a medal and
    // shows its number.
    EXPECT_FALSE(app.drawn("gContestRank/view/list/row1/gPlate"));
    EXPECT_TRUE(app.drawn("gContestRank/view/list/row4/gPlate"));
    EXPECT_EQ(app.text("gContestRank/view/list/row4/gPlate/txtRank"), "4");
    // Scores are shortened in units of 亿, a hundred million: 2.5亿 stands for 250,000,000 and
    // 1.234亿 for 123,400,000.
    EXPECT_EQ(app.text("gContestRank/view/list/row1/txtScore"), "2.5亿");
    EXPECT_EQ(app.text("gContestRank/view/list/row2/txtScore"), "1.234亿");
    EXPECT_EQ(app.text("gContestRank/view/list/row7/txtName"), "林大人");
    EXPECT_TRUE(colourIs(app.find("gContestRank/view/list/row7/txtName"), "7ebae8"));
    EXPECT_TRUE(colourIs(app.find("gContestRank/view/list/row2/txtName"), "df320a"));
    EXPECT_EQ(app.text("gContestRank/view/gMine2/txtPart2"), "7");
    shot("contest_rank");
    // A rival's name opens that player's card, from the other district.
    ASSERT_TRUE(app.tap("gContestRank/view/list/row2/txtName"));
    app.advance(800);
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(app.server().received("0005_CT").empty());
    EXPECT_EQ(app.server().received("0005_CT").back()["userID"], 913002);
    EXPECT_EQ(app.text("gPlayerCard/txtName"), "司马南山");
    EXPECT_EQ(app.text("gPlayerCard/txtArea"), "13区");
    shot("contest_rank_card");
    // The card lies over the rank view, so it is closed first; the details panel beneath is needed
    // again for the award button.
    ASSERT_TRUE(app.tap("gPlayerCard/btnClose"));
    app.advance(400);
    ASSERT_TRUE(app.tap("gContestRank/view/btnClose"));
    app.advance(400);
    EXPECT_FALSE(app.find("gContestRank"));

    // The district award: the player's district leads, so it takes the winners' list.
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnAward"));
    app.advance(600);
    ASSERT_EQ(app.server().received("010111_RC").size(), 1u);
    EXPECT_EQ(app.text("gContestAward/view/content/txtStatus"), "我的区服：获胜区");
    shot("contest_award_area");
    ASSERT_TRUE(app.tap("gContestAward/view/content/gClaim/btnClaim"));
    app.advance(2000);
    ASSERT_EQ(app.server().received("010112_RC").size(), 1u);
    // Reward type 1 is the district award; the personal claim further down sends 2.
    EXPECT_EQ(app.server().received("010112_RC")[0]["rewardType"], 1);
    EXPECT_TRUE(app.shows("获胜区奖励"));
    EXPECT_EQ(userModel::data.gold, gold + 500);
    shot("contest_award_popup");
    ASSERT_TRUE(app.tap("gAwardPopup/mask"));
    app.advance(300);
    EXPECT_FALSE(app.find("gAwardPopup"));
    // The stamp appears in the view that is already open, without entering it again.
    EXPECT_TRUE(app.drawn("gContestAward/view/content/gClaim/imgStamp"));

    // The personal award: seventh, in the tier of ranks 4 to 10.
    ASSERT_TRUE(app.tap("gContestAward/view/tab2"));
    app.advance(300);
    EXPECT_EQ(app.text("gContestAward/view/content/txtStatus"), "我的排名：7");
    ASSERT_TRUE(app.tap("gContestAward/view/content/gClaim/btnClaim"));
    app.advance(2000);
    ASSERT_EQ(app.server().received("010112_RC").size(), 2u);
    // Index 1 is the second claim, as the server's record still holds the district one at index 0.
    EXPECT_EQ(app.server().received("010112_RC")[1]["rewardType"], 2);
    EXPECT_TRUE(app.shows("恭喜大人获得第7名"));
    // The total over both claims: 500 from the district award and 400 from the personal one.
    EXPECT_EQ(userModel::data.gold, gold + 900);
    ASSERT_TRUE(app.tap("gAwardPopup/mask"));
    app.advance(300);
    // Back on the district tab, the claim is stamped.
    ASSERT_TRUE(app.tap("gContestAward/view/tab1"));
    app.advance(300);
    // The claimed state has to survive the change of tabs, and the button must be gone, not just
    // hidden.
    EXPECT_TRUE(app.drawn("gContestAward/view/content/gClaim/imgStamp"));
    EXPECT_FALSE(app.find("gContestAward/view/content/gClaim/btnClaim"));

    // Closing the details shows the two districts' result: the player's on the left, stamped.
    ASSERT_TRUE(app.tap("gContestAward/view/btnClose"));
    app.advance(100);
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
    // Long enough for the boxes to slide in and the stamp to land, so the positions below are
    // final.
    app.advance(1500);
    ASSERT_TRUE(app.find("gContestResult"));
    EXPECT_EQ(app.find("gContestResult/gLeft")->x, 187);
    EXPECT_EQ(app.find("gContestResult/gRight")->x, 560);
    EXPECT_TRUE(app.drawn("gContestResult/imgWin"));
    // The stamp stands at the x of the winning side, here the left, while the losing box turns
    // grey.
    EXPECT_EQ(app.find("gContestResult/imgWin")->x, 187);
    EXPECT_EQ(app.find("gContestResult/gRight/imgBox")->effect, "filter.grayscale");
    EXPECT_TRUE(app.find("gChat/gBar"));
    shot("contest_result");
}

TEST_F(ContestScreen, the_rows_status_counts_down_and_the_button_opens_at_the_start) {
    enter();
    // The times below are set relative to the client's clock, so the countdowns come out the same
    // whenever the test runs.
    const int64_t now = timelib::getCurTime();
    // The contest begins in two seconds and runs for one minute.
    serverData::data["activeTime"]["9"]["activeDetail"][2] = {{"smallType", 3}, {"iStart", now - 100}, {"aStart", now + 2},
                                                               {"aEnd", now + 62}, {"iEnd", now + 3600}};
    openList();
    EXPECT_EQ(app.text("contest1/txtState"), "活动开始倒计时：00:00:02");
    // The enabled flag belongs to the button type, so the found node has to be cast. The pointer
    // is kept to check later that this same button becomes usable.
    auto button = std::dynamic_pointer_cast<ui::Button>(app.find("contest1/btnEnter"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled);
    app.advance(2000);
    // Two seconds on, the start at now + 2 is reached and the end at now + 62 is 60 seconds away.
    EXPECT_EQ(app.text("contest1/txtState"), "活动进行中：00:01:00");
    EXPECT_TRUE(button->isEnabled);
    openDetails();
    const std::string left = app.text("gContestDetails/panel/txtCountdown");
    // Opening the panel advances the clock by 400 ms, which may cross a second, so either reading
    // is right.
    EXPECT_TRUE(left == "00:01:00" || left == "00:00:59") << left;
    // Before the end both tabs wait for the claim time.
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnAward"));
    app.advance(600);
    EXPECT_EQ(app.text("gContestAward/view/content/txtStatus"), "尚未分出胜负");
    EXPECT_TRUE(app.drawn("gContestAward/view/content/gClaim/txtNotYet"));
    // The waiting text takes the place of the button, so nothing can be claimed while the contest
    // runs.
    EXPECT_FALSE(app.find("gContestAward/view/content/gClaim/btnClaim"));
}

TEST_F(ContestScreen, a_player_without_the_token_enters_all_the_same_and_may_claim_only_the_district_award) {
    enter(0);
    openList();
    openDetails();
    // The details open in spite of the missing token; the request merely reports 2, not taking
    // part.
    EXPECT_EQ(app.server().received("010100_RC")[0]["isPlayer"], 2);
    EXPECT_FALSE(app.find("gContestDetails/panel/imgJoined"));
    EXPECT_EQ(app.text("gContestDetails/panel/txtNotJoined1"), "大人未拥有【跨服衙门令】");
    EXPECT_EQ(app.text("gContestDetails/panel/txtNotJoined2"), "无法参加本次活动");
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnAward"));
    app.advance(600);
    // The district award asks for no token, so its claim button is there.
    EXPECT_TRUE(app.find("gContestAward/view/content/gClaim/btnClaim"));
    ASSERT_TRUE(app.tap("gContestAward/view/tab2"));
    app.advance(300);
    EXPECT_EQ(app.text("gContestAward/view/content/txtStatus"), "我的排名：大人尚未参加");
    EXPECT_TRUE(app.drawn("gContestAward/view/content/gClaim/txtNoRight"));
    // On the personal tab a text about the missing right stands where the button would be.
    EXPECT_FALSE(app.find("gContestAward/view/content/gClaim/btnClaim"));
    EXPECT_TRUE(drawn::shotAndCheck("contest_award_no_token"));
}

TEST_F(ContestScreen, the_result_banner_stamps_only_an_ended_contest_and_nothing_follows_a_removed_one) {
    enter();
    openList();  // binds the model: the player's district is 12
    struct Case {
        const char* name;
        std::vector<scene::active::multiUI::AreaTotal> data;
        bool isEnd;
        const char* stamped;  // "" none
    };
    // The player's district goes left whatever its place in the data. With 500 each the right side
    // takes the stamp, and a running contest gets neither stamp nor grey box, even with one side
    // ahead.
    const Case cases[] = {
        {"ended, the player's district ahead", {{13, 100}, {12, 900}}, true, "gLeft"},
        {"ended, equal totals", {{12, 500}, {13, 500}}, true, "gRight"},
        {"still running", {{12, 100}, {13, 900}}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto banner = scene::active::multiUI::createResultAnimation({.data = c.data, .isEnd = c.isEnd});
        app.advance(100);
        auto win = app.find("gContestResult/imgWin");
        // The stamp node exists in all three cases, so what counts is whether it is drawn, not
        // whether it is found.
        ASSERT_TRUE(win);
        EXPECT_EQ(app.drawn("gContestResult/imgWin"), c.stamped[0] != 0);
        for (const char* side : {"gLeft", "gRight"}) {
            const bool greyed = app.find(std::string("gContestResult/") + side + "/imgBox")->effect == "filter.grayscale";
            // One operand is made a std::string so that the text is compared; two plain char
            // pointers would compare addresses.
            EXPECT_EQ(greyed, c.stamped[0] != 0 && std::string(side) != c.stamped) << side;
            if (side == std::string(c.stamped)) EXPECT_EQ(win->x, app.find(std::string("gContestResult/") + side)->x);
        }
        // Each banner is removed before the next is made, so the lookups by name cannot reach an
        // old one.
        common::cleanGroups(banner);
    }
    // Removed while the boxes slide in: no sound, no fade, no stamp afterwards.
    engine::audio::clearRecords();
    // Played this time, and removed after 100 ms, while the slide is still under way. The 1500 ms
    // that follow would let any step left behind run.
    auto banner = scene::active::multiUI::createResultAnimation({.data = {{12, 900}, {13, 100}}, .isEnd = true, .isPlay = true});
    app.advance(100);
    common::cleanGroups(banner);
    app.advance(1500);
    // The records were cleared just before the banner was made, so a play found here comes from
    // after that point. Records of other kinds are allowed.
    for (const auto& r : engine::audio::records()) EXPECT_NE(r.kind, engine::audio::Record::Kind::Play) << r.path;
    EXPECT_FALSE(app.find("gContestResult"));
}

TEST_F(ContestScreen, a_rank_address_outside_the_allowed_hosts_is_a_failure_and_nothing_goes_to_it) {
    enter();
    // Starts from the server's normal reply and changes only the address, so nothing else can
    // cause the failure. It is set before the list opens, because opening the list sends this
    // request.
    json reply = app.server().ask("200200");
    reply["info"][0] = "http://rank.elsewhere.test/rank";
    app.server().reply("200200", reply);
    openList();
    // Tapped directly, since openDetails would itself fail when no panel appears.
    ASSERT_TRUE(app.tap("contest1/btnEnter"));
    app.advance(400);
    EXPECT_TRUE(app.shows("网络连接失败!"));
    EXPECT_FALSE(app.find("gContestDetails"));
    EXPECT_TRUE(app.server().received("010100_RC").empty());
    // The failure leaves the player on the contest list.
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.active.multiListRankView");
}

}  // namespace
