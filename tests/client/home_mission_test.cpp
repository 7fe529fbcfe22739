// The main-mission strip and its popup: what the strip shows, the popup's height by its
// rewards, "前往" and "领取", and a claim the server refuses.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "engine/display/Text.h"
#include "gamelib/gUI_boxes.h"
#include "home_hub_support.h"
#include "support/drawn/DrawnFrame.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "ui/module/strokeText.h"

using nlohmann::json;

namespace {

class Mission : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    // key: the row of the client table gotoScene that "前往" opens (3 the servants, 5 the wives).
    json mission(int64_t state, int rewards, json target = {2, 11}, int64_t office = 0, const char* key = "3") {
        // Reward i is worth 100 * (i + 1), so each has its own amount: two rewards pay 100 + 200,
        // which the claim test adds to the money.
        json list = json::array();
        for (int i = 0; i < rewards; ++i) list.push_back({1, 2, 0, 100 * (i + 1)});
        // The record is read by position: index 1 is the mission's number, 2 its state (1
        // claimable, 0 in progress), 4 its name, 5 the goal, 6 the rewards, 7 the key, 8 the
        // task's text, 9 the target, 10 the office switch and 11 the progress. A changed order
        // here breaks the texts the tests expect.
        return {0, 3, state, 0, "招贤纳士", 5, list, key, "招募5名门客", target, office, 2};
    }
    void enterWith(json m, json player = json::object()) {
        // The prepared reply must be in place before enter, which requests 030100 while opening
        // the hub. Just the mission slot differs from what the server would send.
        json reply = hubtest::serverReply(app, "030100");
        reply["mission"] = std::move(m);
        app.server().reply("030100", reply);
        hub.enter(player);
    }
    std::string colourOf(const std::string& path) {
        auto t = app.find(path);
        // A missing node gives an empty text, so the comparison fails with a readable message
        // instead of a null access.
        if (!t) return "";
        // An outlined text keeps its fill colour in its inner text object, a plain one on the node
        // itself.
        auto stroke = std::dynamic_pointer_cast<ui::StrokeText>(t);
        const auto& c = stroke ? stroke->textObj->fillColor : t->fillColor;
        char buf[16];
        // Channels run from 0 to 1; adding 0.5 before the cast rounds to the nearest step, so 0.5
        // gives 127.5, then 128, printed as 80.
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.r * 255 + 0.5), int(c.g * 255 + 0.5), int(c.b * 255 + 0.5));
        return buf;
    }
};

TEST_F(Mission, the_strip_shows_the_mission_and_its_state) {
    enterWith(mission(1, 5));
    const auto c = hubtest::Hub::centre(app.find("gMainMission/content/imgBg"));
    EXPECT_NEAR(c.x, 135, 0.5);
    EXPECT_NEAR(c.y, 1100, 0.5);
    EXPECT_EQ(app.text("gMainMission/txtMission"), "3.招贤纳士");
    EXPECT_EQ(colourOf("gMainMission/txtMission"), "00ff00");
    ASSERT_TRUE(app.tap("gMainMission/imgBg"));
    app.advance(300);
    // Five rewards: two rows, 100 more height.
    auto box = app.find("missionPopup/box");
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->contentBounds().yMax - box->contentBounds().yMin, 600, 30);
    EXPECT_EQ(app.text("missionPopup/txtName"), "3.【招贤纳士】");
    EXPECT_EQ(app.text("missionPopup/txtTask"), "任务：招募5名门客");
    // Progress 2 from index 11 over goal 5 from index 5. The colour follows the state, not these
    // numbers: state 1 is green although 2 is below 5.
    EXPECT_EQ(app.text("missionPopup/txtProgress"), "(2/5)");
    EXPECT_EQ(colourOf("missionPopup/txtProgress"), "00ff00");
    EXPECT_TRUE(app.find("missionPopup/btnClaim"));
    EXPECT_TRUE(app.find("svRewards/reward5"));
    EXPECT_TRUE(hubtest::Hub::shot("home_mission_popup"));
    EXPECT_TRUE(drawn::frameIsHonest("home.homeView with the mission popup"));
    // The fifth reward starts the second row.
    EXPECT_NEAR(hubtest::Hub::centre(app.find("svRewards/reward5")).y - hubtest::Hub::centre(app.find("svRewards/reward1")).y,
                130, 1);
}

TEST_F(Mission, a_mission_in_progress_goes_to_its_screen_with_the_highlight) {
    struct Case {
        json target;
        int light;
    } cases[] = {{{2, 12}, 1}, {{2, 13}, 0}};
    for (const auto& c : cases) {
        // The fourth argument, 1, turns on the office display, so the same 2 and 5 that read
        // "(2/5)" elsewhere appear as rank names. Key "5" replaces the default "3" to reach the
        // wives' screen.
        enterWith(mission(0, 3, c.target, 1, "5"), {{"officeLV", 2}});
        EXPECT_EQ(colourOf("gMainMission/txtMission"), "ff0000");
        ASSERT_TRUE(app.tap("gMainMission/imgBg"));
        app.advance(300);
        // Office levels: progress 2 and goal 5 show as the office names.
        EXPECT_EQ(app.text("missionPopup/txtProgress"), "(正九品/从七品)");
        EXPECT_EQ(colourOf("missionPopup/txtProgress"), "ff0000");
        ASSERT_TRUE(app.find("missionPopup/btnGo"));
        // The wives the role login brings, so that the screen has rows to light.
        scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
        ASSERT_TRUE(app.tap("missionPopup/btnGo"));
        // Key 5 is the wives' screen, whose rows blink when the mission asks for the highlight.
        ASSERT_TRUE(hub.until([&] { return hub.current() == "scene.home.wifeView"; }));
        app.advance(100);
        // The row is required first; otherwise a missing light in the second case could just mean
        // a missing row.
        ASSERT_TRUE(app.find("wifeList/row1"));
        EXPECT_EQ(static_cast<bool>(app.find("wifeList/row1/imgLight")), c.light == 1) << c.target;
    }
}

TEST_F(Mission, a_claim_replaces_the_record_and_the_popup_shows_the_next_mission) {
    enterWith(mission(1, 2), {{"money", 1000}});
    ASSERT_TRUE(app.tap("gMainMission/imgBg"));
    app.advance(300);
    ASSERT_TRUE(app.tap("missionPopup/btnClaim"));
    // The wait ends as soon as the server has the request. The short advance after it lets the
    // reply be handled while the stamp is still on its way.
    ASSERT_TRUE(hub.until([&] { return !app.server().received("070200").empty(); }));
    app.advance(50);
    // The top bar shows the rewards before the stamp lands.
    EXPECT_EQ(userModel::data.money, 1000 + 100 + 200);
    EXPECT_EQ(app.text("gResource/money/txtValue"), "1300");
    EXPECT_TRUE(app.find("missionPopup/imgStamp"));
    app.advance(1000);
    // No reply is prepared for 070200 in this test, so mission 4 is the local server's own answer
    // to the claim of mission 3.
    EXPECT_EQ(userModel::sceneData.mainMission[1], 4);
    EXPECT_EQ(app.text("missionPopup/txtName"), "4.【初入仕途】");
    EXPECT_EQ(app.text("gMainMission/txtMission"), "4.初入仕途");
    EXPECT_TRUE(app.find("missionPopup/btnGo"));
    EXPECT_EQ(app.find("claimBlocker"), nullptr);
    // Close: the popup goes, the strip stays.
    ASSERT_TRUE(app.tap("missionPopup/btnClose"));
    app.advance(500);
    EXPECT_EQ(app.find("missionPopup"), nullptr);
    EXPECT_TRUE(app.find("gMainMission/txtMission"));
}

TEST_F(Mission, the_last_claim_keeps_the_stamped_mission_and_closing_removes_the_strip) {
    // A mission list with the single element 1 means that none is left, the same form the last
    // test of this file enters with.
    app.server().reply("070200", {{"stat", 1}, {"mission", {1}}});
    enterWith(mission(1, 1));
    ASSERT_TRUE(app.tap("gMainMission/imgBg"));
    app.advance(300);
    ASSERT_TRUE(app.tap("missionPopup/btnClaim"));
    ASSERT_TRUE(hub.until([&] { return !app.server().received("070200").empty(); }));
    app.advance(950);
    EXPECT_TRUE(app.shows("所有主线任务已完成！"));
    // With no next mission to show, the popup keeps the claimed one. The strip goes when the popup
    // is closed, which the end of the test checks.
    EXPECT_EQ(app.text("missionPopup/txtName"), "3.【招贤纳士】");
    ASSERT_TRUE(app.tap("missionPopup/btnClose"));
    app.advance(500);
    EXPECT_EQ(app.find("gMainMission"), nullptr);
}

TEST_F(Mission, a_refused_claim_leaves_the_record_and_the_hub_usable) {
    app.server().reply("070200", {{"stat", 0}, {"msg", "任务尚未完成"}});
    enterWith(mission(1, 2), {{"money", 1000}});
    // A copy, so the comparison after the refusal sees any change the failed claim made to the
    // record.
    const json before = userModel::sceneData.mainMission;
    ASSERT_TRUE(app.tap("gMainMission/imgBg"));
    app.advance(300);
    ASSERT_TRUE(app.tap("missionPopup/btnClaim"));
    // Waits for the message on screen and not just for the request, so the refusal has been
    // handled before the record and the money are compared.
    ASSERT_TRUE(hub.until([&] { return app.shows("任务尚未完成"); }));
    EXPECT_EQ(userModel::sceneData.mainMission, before);
    EXPECT_EQ(userModel::data.money, 1000);
    // The player confirms the message: the claim's blocker is gone, the popup closes.
    app.advance(300);
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(100);
    EXPECT_FALSE(app.shows("任务尚未完成"));
    EXPECT_EQ(app.find("claimBlocker"), nullptr);
    ASSERT_TRUE(app.tap("missionPopup/btnClose"));
    app.advance(500);
    EXPECT_EQ(app.find("missionPopup"), nullptr);
    // Opening another screen from the bottom bar shows that touches reach the hub again and that
    // no blocker was left over it.
    ASSERT_TRUE(app.tap("gBtn3/imgBtn"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.home.missionView"; }));
}

TEST_F(Mission, all_missions_done_draws_nothing) {
    // The braces make a one-element array, not the number 1, so the hub receives a mission list
    // without a name, state or rewards.
    enterWith({1});
    EXPECT_EQ(app.find("gMainMission/imgBg"), nullptr);
}

}  // namespace
