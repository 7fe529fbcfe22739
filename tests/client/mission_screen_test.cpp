// The daily missions as a player meets them, against the local game server: the rows in claim
// order, a claim with its stamp, gains and the bar's move, the boxes, and the hub's dot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/missionViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_hub_support.h"
#include "tests/client/home_support.h"
#include "ui/module/button.h"

using nlohmann::json;
using scene::home::missionViewModel;

namespace {

using hometest::faultList;

class Missions : public ::testing::Test {
  protected:
    // before: changes to the configuration tables before the screen opens.
    void open(const std::function<void()>& before = {}) {
        static int next = 0;
        app.loginAs({{"guid", "G-mission-" + std::to_string(++next)}});
        hometest::loadServerTables(app);
        if (before) before();
        userModel::initUserData();
        userModel::sceneData.isAddRed.assign(20, 0);
        userModel::sceneData.isAddRed[7] = 1;
        gFunc::gotoScene("home.missionView");
        app.advance(200);
    }
    bool visible(const std::string& path) const { return app.drawn(path); }
    bool enabled(const std::string& path) const {
        auto b = std::dynamic_pointer_cast<ui::Button>(app.find(path));
        return b && b->isEnabled;
    }
    double barFill() const { return drawn::fill(app.find("gBackBg/imgProgress")).fraction; }
    void claimRow(int row) {
        ASSERT_TRUE(app.tap("list/row" + std::to_string(row) + "/btnGet"));
        app.advance(100);
        app.advance(600);  // the stamp lands
        app.advance(600);  // the bar slides
    }
    int64_t missionDot() const { return userModel::sceneData.isAddRed.at(7); }
    harness::ClientHarness app;
};

TEST_F(Missions, rows_run_claimable_then_in_progress_then_claimed_with_their_buttons_and_stamps) {
    // Mission 8 starts from 2 where the others start from 0.
    open([] { serverData::data["mission"][7]["initGoal"] = 2; });
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.missionView");
    EXPECT_EQ(app.server().received("070100").size(), 1u);
    // 1 and 3 are done, 4, 6, 7 and 8 under way (8 missing from the reply: its initial progress),
    // 2 and 5 claimed.
    std::vector<std::string> names;
    for (int row = 1; row <= 8; ++row) names.push_back(app.text("list/row" + std::to_string(row) + "/txtName"));
    EXPECT_EQ(names, (std::vector<std::string>{"经营商产", "招募士兵", "处理政务", "宠幸红颜", "衙门出战", "培养子嗣",
                                        "经营农产", "门客升级"}));
    EXPECT_EQ(app.text("list/row1/txtGoal"), "目标：5/5");
    EXPECT_EQ(app.text("list/row6/txtGoal"), "目标：2/5");
    EXPECT_EQ(app.text("list/row1/txtReward"), "奖励：活跃点+10、银两+20000");
    EXPECT_EQ(app.text("list/row6/txtReward"), "奖励：活跃点+20、银票+1、银两+10000");
    EXPECT_TRUE(visible("list/row1/btnGet"));
    EXPECT_TRUE(enabled("list/row1/btnGet/btn"));
    EXPECT_FALSE(visible("list/row1/imgStamp"));
    // Under way: a greyed button that does nothing.
    EXPECT_FALSE(enabled("list/row3/btnGet/btn"));
    ASSERT_TRUE(app.tap("list/row3/btnGet"));
    app.advance(100);
    EXPECT_TRUE(app.server().received("070101").empty());
    // Claimed: the stamp and no button.
    EXPECT_FALSE(visible("list/row7/btnGet"));
    EXPECT_TRUE(visible("list/row7/imgStamp"));
    EXPECT_EQ(faultList(), "");
    EXPECT_NE(drawn::screenshot("mission_list"), "");
}

TEST_F(Missions, the_panel_shows_the_points_the_fill_between_boxes_and_each_box_state) {
    open();
    EXPECT_EQ(app.text("gBackBg/txtActiveNum"), "45");
    // 45 points lie a quarter of the way from the box of 40 (x 196) to that of 60 (x 294) on a
    // bar 490 wide.
    EXPECT_NEAR(barFill(), (196 + 98 * 0.25) / 490, 0.02);
    EXPECT_EQ(app.text("gPoints/gBox1/txtPoint"), "20活跃");
    EXPECT_EQ(app.text("gPoints/gBox5/txtPoint"), "120活跃");
    EXPECT_TRUE(visible("gPoints/gBox1/imgBoxEmpty"));  // reached and claimed
    EXPECT_FALSE(visible("gPoints/gBox1/imgBox"));
    EXPECT_TRUE(visible("gPoints/gBox2/imgBoxOpen"));   // reached, waiting
    EXPECT_FALSE(visible("gPoints/gBox2/imgBox"));
    EXPECT_TRUE(visible("gPoints/gBox3/imgBox"));       // not reached
    EXPECT_FALSE(visible("gPoints/gBox3/imgBoxOpen"));
    EXPECT_FALSE(visible("gPoints/gBox3/imgBoxEmpty"));
    // The waiting box shakes.
    app.advance(60);
    EXPECT_NE(app.find("gPoints/gBox2/imgBoxOpen/imgBoxDefault")->rotation, 0);
}

TEST_F(Missions, a_claim_stamps_the_row_raises_the_gains_and_moves_the_bar_keeping_the_dot_while_a_box_waits) {
    open();
    const int64_t silver = userModel::data.money;
    ASSERT_TRUE(app.tap("list/row1/btnGet"));
    app.advance(100);
    const auto sent = app.server().received("070101");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["missionID"], 1);
    EXPECT_FALSE(visible("list/row1/btnGet"));
    ASSERT_TRUE(app.find("imgStampFly"));
    EXPECT_TRUE(app.find("inputMask"));
    app.advance(600);
    EXPECT_FALSE(app.find("imgStampFly"));
    EXPECT_TRUE(visible("list/row1/imgStamp"));
    EXPECT_TRUE(app.find("gGain"));
    EXPECT_EQ(userModel::data.money, silver + 20000);
    app.advance(600);
    EXPECT_FALSE(app.find("inputMask"));
    EXPECT_EQ(app.text("gBackBg/txtActiveNum"), "55");
    app.advance(2500);  // the rising gains pass over the bar
    EXPECT_NEAR(barFill(), (196 + 98 * 0.75) / 490, 0.02);
    EXPECT_NE(drawn::screenshot("mission_claimed"), "");
    // The list keeps its order until the screen opens again.
    EXPECT_EQ(app.text("list/row1/txtName"), "经营商产");

    claimRow(2);
    EXPECT_EQ(app.text("gBackBg/txtActiveNum"), "65");
    EXPECT_TRUE(visible("gPoints/gBox3/imgBoxOpen"));
    // No mission is left, but two boxes wait: the dot stays.
    EXPECT_EQ(missionDot(), 1);
    ASSERT_TRUE(app.tap("gPoints/gBox2/imgBoxOpen"));
    app.advance(100);
    EXPECT_EQ(app.server().received("070102").at(0)["goal"], 40);
    EXPECT_TRUE(visible("gPoints/gBox2/imgBoxEmpty"));
    EXPECT_FALSE(visible("gPoints/gBox2/imgBoxOpen"));
    EXPECT_EQ(missionDot(), 1);
    ASSERT_TRUE(app.tap("gPoints/gBox3/imgBoxOpen"));
    app.advance(100);
    EXPECT_EQ(missionDot(), 0);
    // An opened box shows what it held.
    app.advance(3000);
    ASSERT_TRUE(app.tap("gPoints/gBox2/imgBoxEmpty"));
    app.advance(300);
    EXPECT_TRUE(app.find("boxPreview"));
}

TEST_F(Missions, a_refused_claim_changes_nothing) {
    app.server().reply("070101", {{"stat", 0}, {"msg", "任务尚未完成"}});
    open();
    ASSERT_TRUE(app.tap("list/row1/btnGet"));
    app.advance(300);
    EXPECT_TRUE(app.shows("任务尚未完成"));
    EXPECT_TRUE(visible("list/row1/btnGet"));
    EXPECT_FALSE(visible("list/row1/imgStamp"));
    EXPECT_EQ(app.text("gBackBg/txtActiveNum"), "45");
    EXPECT_EQ(missionDot(), 1);
}

TEST_F(Missions, the_box_preview_grows_by_rows_of_four_and_lists_the_rewards) {
    open();
    struct Case {
        int box;
        double height;
        int cells;
    };
    // 2 rewards: one row; 5 rewards: two rows.
    for (const auto& c : {Case{3, 280 + 2 * 130, 8}, Case{1, 280 + 130, 4}}) {
        const std::string node = "gPoints/gBox" + std::to_string(c.box) + (c.box == 1 ? "/imgBoxEmpty" : "/imgBox");
        ASSERT_TRUE(app.tap(node)) << node;
        app.advance(300);
        ASSERT_TRUE(app.find("boxPreview")) << c.box;
        EXPECT_EQ(app.text("boxPreview/txtCondition"),
                  "解锁条件：" + std::to_string(c.box == 1 ? 20 : 60) + "点活跃度");
        EXPECT_NEAR(app.find("boxPreview/box/gBack/imgBg")->height(), c.height, 1) << c.box;
        EXPECT_TRUE(app.find("boxPreview/icon" + std::to_string(c.cells)));
        EXPECT_FALSE(app.find("boxPreview/icon" + std::to_string(c.cells + 1)));
        if (c.box == 3) {
            EXPECT_NE(drawn::screenshot("mission_box_preview"), "");
        }
        ASSERT_TRUE(app.tap("boxPreview/box/btnClose"));
        app.advance(400);
        EXPECT_FALSE(app.find("boxPreview"));
    }
}

TEST(MissionBar, fills_by_the_boxes_reached_with_equal_goals_and_ends_safe) {
    const std::vector<double> xs{100, 200, 300, 400, 500};
    struct Case {
        int64_t points;
        std::vector<int64_t> goals;
        double fill;
    };
    const std::vector<Case> cases = {
        {0, {20, 40, 60, 80, 100}, 0},
        {10, {20, 40, 60, 80, 100}, 10},    // halfway to the first node
        {20, {20, 40, 60, 80, 100}, 20},    // at a goal: at its node
        {50, {20, 40, 60, 80, 100}, 50},    // halfway between nodes 2 and 3
        {90, {20, 40, 60, 80, 100}, 90},    // towards the bar's end
        {100, {20, 40, 60, 80, 100}, 100},  // every box reached
        {500, {20, 40, 60, 80, 100}, 100},
        {30, {20, 20, 40, 60, 80}, 50},
        // Fewer boxes than nodes: past the last box the next goal equals the reached one, and
        // the bar stays at the reached box instead of dividing by zero.
        {50, {20, 40}, 40},
        {-5, {0, 20}, 0},
        {5, {}, 0},                          // no boxes at all
    };
    for (const auto& c : cases)
        EXPECT_NEAR(missionViewModel::barFill(c.points, c.goals, xs, 500), c.fill, 0.01) << c.points;
    EXPECT_EQ(missionViewModel::barFill(50, {20, 40}, xs, 0), 0);  // a bar without width
}

TEST(MissionModel, a_hostile_enter_reply_maps_what_it_can_and_nothing_crashes) {
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-mission-hostile"}});
    hometest::loadServerTables(app);
    userModel::initUserData();
    struct Case {
        json reply;
        int64_t progress1;
        bool claimed1;
        int64_t points;
    };
    const std::vector<Case> cases = {
        {{{"mission", "none"}, {"active", 7}}, 0, false, 0},
        {{{"mission", {{"1", "4", 1}, {1e300, 5, 0}, json::object(), {99, 5, 0}}}, {"active", {"30", {"20", json::object(), 40}}}},
         4, true, 30},
        {{{"mission", {{1, "x", "1"}}}, {"active", {nullptr}}}, 0, true, 0},  // a digit text counts as its number
    };
    for (const auto& c : cases) {
        missionViewModel m;
        m.mappingEnter(&c.reply);
        ASSERT_EQ(m.data.mission.size(), 8u) << c.reply.dump();
        EXPECT_EQ(m.data.mission[1].progress, c.progress1) << c.reply.dump();
        EXPECT_EQ(m.data.mission[1].claimed, c.claimed1) << c.reply.dump();
        EXPECT_EQ(m.data.curActive, c.points) << c.reply.dump();
        // Running it again changes nothing more.
        m.mappingEnter(&c.reply);
        EXPECT_EQ(m.data.curActive, c.points);
    }
    missionViewModel m;
    const json reply = {{"active", {30, {20, 40}}}};
    m.mappingEnter(&reply);
    EXPECT_TRUE(m.data.active.contains(20));
    EXPECT_TRUE(m.data.active.contains(40));
    EXPECT_FALSE(m.data.active.contains(60));
}

TEST(MissionModel, reward_texts_name_base_values_and_items_and_skip_other_kinds) {
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-mission-text"}});
    hometest::loadServerTables(app);
    userModel::initUserData();
    struct Case {
        userModel::AwardList list;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{{{}, ""},
                                           {{{1, 2, 0, 100}}, "银两+100"},
                                           {{{2, 1, 0, 3}, {1, 4, 0, 20}}, "银票+3、元宝+20"},
                                           {{{1, 2, 0, 5}, {3, 1, 0, 1}, {1, 3, 0, 6}}, "银两+5、、粮食+6"}})
        EXPECT_EQ(missionViewModel::getAwardToStr(c.list), c.text);
}

TEST(MissionsFromHub, the_bottom_bar_opens_the_missions_and_close_goes_back) {
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    hub.enter({{"officeLV", 1}});
    ASSERT_TRUE(app.tap("gBtn3/imgBtn"));
    ASSERT_TRUE(hub.until([&] { return hub.current() == "scene.home.missionView"; }));
    app.advance(200);
    ASSERT_TRUE(app.tap("btnClose"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.home.homeView"; }));
    // Opened with the city map as the player's base, it closes towards the map.
    userModel::sceneData.inHome = false;
    gFunc::gotoScene("home.missionView");
    ASSERT_TRUE(hub.until([&] { return hub.current() == "scene.home.missionView"; }));
    app.advance(200);
    ASSERT_TRUE(app.tap("btnClose"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.map.mapView"; }));
}

}  // namespace
