// The area screen's dialogs, built by the shared dialog helper: the notice and its page go
// together, whether the player closes it or leaves the screen with it open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "main/startup.h"
#include "sdks/model/sdkui.h"
#include "sdks/sdk.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/scene.h"

namespace {

class RouteDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        app.onTheRoad();
        app.loginAs({});
        runtimeData::data.hadCheckHotUpdate = true;
        runtimeData::data.routeData = {{"other", {{"nStatus", 1}, {"nUrl", app.server().baseUrl() + "/notice"}}},
                                       {"list", nlohmann::json::array()}};
        engine::composer::registerScene("scene.routetest.elsewhere", [] { return std::make_shared<ui::Scene>(); });
        gFunc::gotoScene("default.routeView");
        app.advance(400);  // the pop-in, then the page
    }
    void TearDown() override {
        sdkui::resetForTests();
        sdk::resetForTests();
        startup::resetForTests();
        config::setCurrent({});
    }
    harness::ClientHarness app;
};

TEST_F(RouteDialogs, the_notice_shows_its_page_once_it_stands_and_its_close_takes_both_away) {
    ASSERT_TRUE(app.find("notice/panel/btnClose"));
    ASSERT_TRUE(app.find("notice/noticeWeb"));
    ASSERT_TRUE(app.tap("notice/panel/btnClose"));
    EXPECT_FALSE(app.find("noticeWeb"));  // the page goes first
    app.advance(400);
    EXPECT_FALSE(app.find("notice"));
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.default.routeView");
}

TEST_F(RouteDialogs, leaving_the_screen_with_the_notice_open_takes_the_page_with_it) {
    ASSERT_TRUE(app.find("noticeWeb"));
    engine::composer::gotoScene("scene.routetest.elsewhere");
    app.advance(100);
    engine::composer::removeHidden();
    app.advance(100);
    EXPECT_FALSE(app.find("noticeWeb"));
    EXPECT_FALSE(app.find("notice"));
}

}  // namespace
