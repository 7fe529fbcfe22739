// The hub's start-up: the notice board once per run, then the tutorial and hint triggers, and
// the wife-unlock stories above everything.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "home_hub_support.h"
#include "support/drawn/DrawnFrame.h"
#include "model/userModel.h"
#include "scene/home/homeView.h"
#include "engine/widget/ScrollView.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;

namespace {

class HubStartup : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    // Logs in with notices, as the login mapping leaves them, and opens the hub.
    void enterWithNotices(json notices, json player = json::object()) {
        app.loginAs(player);
        hubtest::loadServerTables();
        runtimeData::data.canPrint = 1;
        runtimeData::data.hadHomeNotice = false;
        userModel::sceneData.gameNotice = std::move(notices);
        hub.open();
    }
    std::shared_ptr<scene::home::homeView> view() {
        return std::dynamic_pointer_cast<scene::home::homeView>(engine::composer::getScene("scene.home.homeView"));
    }
};

TEST_F(HubStartup, the_board_shows_once_per_run_one_notice_open_at_a_time) {
    std::string body400;
    for (int i = 0; i < 200; ++i) body400 += "告";  // 400 width units
    enterWithNotices({{"更新", "新版本", "内容一"}, {"活动", "冲榜开启", body400}});
    ASSERT_TRUE(app.find("noticeBoard"));
    EXPECT_TRUE(runtimeData::data.hadHomeNotice);
    EXPECT_EQ(app.text("row1/txtHead1"), "更新");
    EXPECT_EQ(app.text("row1/txtHead2"), "新版本");
    EXPECT_EQ(app.text("row1/txtBody"), "内容一");
    EXPECT_EQ(app.find("row2/txtBody"), nullptr);
    app.advance(300);
    EXPECT_TRUE(hubtest::Hub::shot("home_notice_board"));
    EXPECT_TRUE(drawn::frameIsHonest("home.homeView with the notice board"));
    // The second header opens its notice and closes the first; its body box is 385 high.
    app.advance(300);
    ASSERT_TRUE(app.tap("row2/gHeader"));
    app.advance(50);
    EXPECT_EQ(app.find("row1/txtBody"), nullptr);
    auto box = app.find("row2/imgBody");
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->height(), 385, 0.5);
    // Again: closed.
    ASSERT_TRUE(app.tap("row2/gHeader"));
    app.advance(50);
    EXPECT_EQ(app.find("row2/txtBody"), nullptr);
    // While the board is open the hub below takes no touch.
    ASSERT_TRUE(app.tap("gBtn3/imgBtn"));
    app.advance(50);
    EXPECT_EQ(hub.output().find("scene.home.missionView"), std::string::npos);
    EXPECT_TRUE(app.server().received("070100").empty());
    ASSERT_TRUE(app.tap("noticeBoard/btnClose"));
    app.advance(500);
    EXPECT_EQ(app.find("noticeBoard"), nullptr);
    // A new login in the same run: no board.
    hub.open();
    EXPECT_EQ(app.find("noticeBoard"), nullptr);
}

TEST_F(HubStartup, opening_the_sixth_notice_scrolls_the_list) {
    json notices = json::array();
    for (int i = 1; i <= 7; ++i) notices.push_back({"公告" + std::to_string(i), "标题", "内容"});
    enterWithNotices(notices);
    app.advance(300);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("svNotice"));
    ASSERT_TRUE(list);
    const double before = list->getContentPosition().y;
    ASSERT_TRUE(app.tap("row1/gHeader"));  // all closed: every header in view
    app.advance(100);
    ASSERT_TRUE(app.tap("row2/gHeader"));
    app.advance(700);
    EXPECT_EQ(list->getContentPosition().y, before);
    ASSERT_TRUE(app.tap("row2/gHeader"));
    app.advance(100);
    ASSERT_TRUE(app.tap("row6/gHeader"));
    app.advance(700);
    EXPECT_NEAR(list->getContentPosition().y, -128, 0.5);  // two headers up
}

TEST_F(HubStartup, the_tutorial_step_shows_only_after_the_board_is_closed) {
    enterWithNotices({{"更新", "新版本", "内容"}}, {{"lastGuideID", 0}});
    ASSERT_EQ(gGuide::guideID(), 1);
    EXPECT_EQ(gGuide::group()->numChildren(), 0);
    app.advance(300);
    ASSERT_TRUE(app.tap("noticeBoard/btnClose"));
    app.advance(500);
    EXPECT_GT(gGuide::group()->numChildren(), 0);
}

TEST_F(HubStartup, without_notices_the_hint_for_children_fires_and_locks_the_courtyard) {
    app.loginAs({{"officeLV", 3}});
    hubtest::loadServerTables();
    runtimeData::data.hadHomeNotice = false;
    userModel::data.childs[5] = std::make_shared<childModel::Child>();
    hub.open();
    EXPECT_EQ(app.find("noticeBoard"), nullptr);
    ASSERT_TRUE(hub.until([&] { return !app.server().received("010105").empty(); }));
    EXPECT_EQ(app.server().received("010105").back()["sceneID"], 2);
    EXPECT_EQ(view()->courtyard()->getContentPosition().x, -360);
}

class HubStories : public HubStartup {
  protected:
    void enterWithWives(json wives) {
        json reply = hubtest::serverReply(app, "030100");
        reply["wives"] = wives;
        app.server().reply("030100", reply);
        app.loginAs({});
        hubtest::loadServerTables();
        runtimeData::data.hadHomeNotice = true;
        runtimeData::data.canPrint = 1;
        for (const auto& id : wives) userModel::data.wives[id.get<int>()].wifeID = id.get<int>();
        hub.open();
    }
    // A tap beside the arrival popup closes it.
    void closeArrival() {
        app.advance(200);  // it has popped in
        engine::input::tapAt(20, 20);
        app.advance(300);
        ASSERT_EQ(app.find("wifeArrival"), nullptr);
    }
    // Taps through one story: the number of pages shown before the arrival popup.
    int readStory() {
        int pages = 0;
        for (int guard = 0; guard < 40; ++guard) {
            app.advance(350);  // the page has faded in
            if (app.find("wifeArrival")) return pages;
            ++pages;
            if (!app.tap("wifeStory/storyTouch")) return -1;
        }
        return -1;
    }
};

TEST_F(HubStories, each_wife_has_her_pages_then_her_arrival) {
    enterWithWives({20, 21, 22, 23});
    const int expected[] = {10, 5, 11, 14};
    for (int i = 0; i < 4; ++i) {
        const int wife = 20 + i;
        // The enter mapping has already unlocked her; the popup's close marks her again.
        EXPECT_EQ(userModel::data.wives[wife].isLock, 0);
        // The last page stays on screen until the next tap.
        EXPECT_EQ(readStory(), expected[i]) << wife;
        ASSERT_TRUE(app.find("wifeArrival"));
        closeArrival();
    }
    EXPECT_EQ(app.find("wifeStory"), nullptr);
    // The hub is usable again.
    ASSERT_TRUE(app.tap("gBtn3/imgBtn"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.home.missionView"; }));
}

TEST_F(HubStories, pages_narration_speakers_and_the_fade) {
    enterWithWives({21});
    app.advance(100);  // fading: a tap does nothing
    ASSERT_TRUE(app.tap("wifeStory/storyTouch"));
    app.advance(350);
    EXPECT_EQ(app.text("wifeStory/page/txtPage"), "校场之上，鼓声阵阵，一名女子持剑起舞，剑光如雪。");
    EXPECT_EQ(app.find("wifeStory/page/txtRoleName"), nullptr);  // narration: no label, no figure
    EXPECT_EQ(app.find("wifeStory/page/figure"), nullptr);
    const double narrationY = app.find("wifeStory/page/txtPage")->contentBounds().yMin;
    ASSERT_TRUE(app.tap("wifeStory/storyTouch"));
    app.advance(350);
    EXPECT_EQ(app.text("wifeStory/page/txtRoleName"), "我");
    EXPECT_TRUE(app.find("wifeStory/page/figure"));
    EXPECT_TRUE(hubtest::Hub::shot("home_wife_story_player"));
    EXPECT_TRUE(drawn::frameIsHonest("home.homeView with the player's line"));
    EXPECT_NEAR(app.find("wifeStory/page/txtPage")->contentBounds().yMin - narrationY, 33, 1);
    ASSERT_TRUE(app.tap("wifeStory/storyTouch"));
    app.advance(350);
    EXPECT_EQ(app.text("wifeStory/page/txtRoleName"), "虞姬");
    EXPECT_TRUE(hubtest::Hub::shot("home_wife_story"));
    EXPECT_TRUE(drawn::frameIsHonest("home.homeView with a wife's story"));
}

TEST_F(HubStories, a_wife_without_a_story_goes_straight_to_her_arrival_and_none_listed_shows_nothing) {
    enterWithWives({5});
    ASSERT_TRUE(app.find("wifeArrival"));
    closeArrival();
    EXPECT_EQ(app.find("wifeStory"), nullptr);
    EXPECT_EQ(userModel::data.wives[5].isLock, 0);
    enterWithWives(json::array());
    EXPECT_EQ(app.find("wifeStory"), nullptr);
}

}  // namespace
