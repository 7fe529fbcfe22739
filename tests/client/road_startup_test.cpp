// Start-up: the launch screen, the init-complete callback, the version check and the build switches.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "engine/display/Text.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "main/startup.h"
#include "road_support.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "ui/module/group.h"

using nlohmann::json;

namespace {

// Fixture that swaps the start-up frontend for recorders: each callback appends to a list or bumps
// a counter, and the tests read those after moving the clock.
class Startup : public roadtest::RoadEnv {
  protected:
    void SetUp() override {
        RoadEnv::SetUp();
        startup::setFrontend({
            .dialog =
                [this](const gUI::TextOption& o) {
                    // The options are kept so a test can press OK itself through okListener. The
                    // returned group is real because the start-up code may add children to it, as
                    // the version test checks.
                    shown.push_back(o);
                    dialog = ui::newGroup();
                    return dialog;
                },
            .openLogin =
                [this](const std::string& name, bool autoLogin, bool noRoute) {
                    logins.push_back({name, autoLogin, noRoute});
                },
            .openURL = [this](const std::string& url) { urls.push_back(url); },
            .exitApp = [this] { ++exits; },
        });
    }
    void TearDown() override {
        // Start-up is reset before the base TearDown, which may still turn the loop while answers
        // are in flight.
        startup::resetForTests();
        if (dialog) dialog->removeSelf();
        RoadEnv::TearDown();
    }
    struct Login {
        std::string name;
        bool isAutoLogin, noGetRoute;
    };
    std::vector<gUI::TextOption> shown;
    std::vector<Login> logins;
    std::vector<std::string> urls;
    // The group of the latest dialog only. It stays null in tests that open none, hence the check
    // in TearDown.
    std::shared_ptr<ui::Group> dialog;
};

TEST_F(Startup, launch_dots_turn_every_300_ms_and_a_double_init_complete_opens_the_login_once) {
    startup::showLaunch();
    auto dots = startup::launch().dots;
    ASSERT_TRUE(dots);
    // One sample before any time passes, then one per 300 ms step: five in all, the last showing
    // the wrap from three dots back to none.
    std::vector<std::string> seen{dots->text()};
    for (int i = 0; i < 4; ++i) {
        advance(300);
        seen.push_back(dots->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
    startup::onSdkInitComplete();
    startup::onSdkInitComplete();
    // The login opens between 1400 and 1600 ms after init-complete: still absent at the first
    // mark, there once at the second.
    advance(1400);
    EXPECT_TRUE(logins.empty());
    advance(200);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].name, "default.loginView");
    EXPECT_TRUE(logins[0].isAutoLogin);
    EXPECT_TRUE(logins[0].noGetRoute);
    EXPECT_TRUE(startup::launch().group->isDead());
    // Long enough for a login from the second init-complete to show up, had it been scheduled too.
    advance(2000);
    EXPECT_EQ(logins.size(), 1u);
}

TEST_F(Startup, init_complete_after_the_launch_screen_is_gone_does_nothing) {
    startup::showLaunch();
    startup::launch().group->removeSelf();
    startup::onSdkInitComplete();
    // Well past the 1600 ms by which the login opens when the launch screen is still there.
    advance(2000);
    EXPECT_TRUE(logins.empty());
}

TEST_F(Startup, version_check_equal_passes_lower_shows_the_download_dialog) {
    startup::showLaunch();
    // 1501 is accepted and 1502 below is refused, so the comparison lets an equal version through.
    EXPECT_TRUE(startup::checkVersion(1501));
    EXPECT_TRUE(shown.empty());
    sdk::state._routeData = {{"other", {{"updateUrl", "http://127.0.0.1/new"}, {"sdkDownload", 1}}}};
    std::vector<std::string> downloads;
    nativeBridge::current().download = [&](const std::string& u) { downloads.push_back(u); };
    struct Case {
        std::string os;
        bool direct;
    };
    for (const Case& c : {Case{"Android", true}, Case{"iPhone OS", false}}) {
        // Cleared per case so that the size check counts this refusal's dialog alone.
        shown.clear();
        runtimeData::data.deviceOS = c.os;
        EXPECT_FALSE(startup::checkVersion(1502));
        EXPECT_FALSE(startup::launch().loading->isVisible);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].texts, std::vector<std::string>{"游戏已有最新版,请前往下载"});
        EXPECT_EQ(shown[0].showType, 2);
        EXPECT_EQ(*shown[0].okText, c.direct ? "直接下载（推荐）" : "确定") << c.os;
        EXPECT_EQ(dialog->findChild("txtOtherDownload") != nullptr, c.direct);
        shown[0].okListener();
    }
    // Checked after both OK presses: together they give one download through the bridge, one
    // opened URL and one exit. The exit counter is the base fixture's, which the facade's exitApp
    // also raises.
    EXPECT_EQ(downloads, std::vector<std::string>{"http://127.0.0.1/new"});
    EXPECT_EQ(urls, std::vector<std::string>{"http://127.0.0.1/new"});
    EXPECT_EQ(exits, 1);
}

TEST_F(Startup, a_newer_route_version_stops_the_road_before_the_login) {
    server().reply("Route", {{"url", json::array()}, {"other", {{"ver", 1600}, {"ucUrl", "x"}}}});
    startup::showLaunch();
    // The base fixture does not join the facade to start-up, so both hooks are set here, before
    // init can use them.
    sdk::setSdkInitComplete([] { startup::onSdkInitComplete(); });
    sdk::setCheckVersion([](double v) { return startup::checkVersion(v); });
    sdk::init({.isOurSDK = 1});
    // Gives up quietly if no dialog comes; the size check below then fails.
    runUntil([&] { return !shown.empty(); });
    // The server outlives this test, so a scripted reply left in place would answer later tests as
    // well.
    server().clearReply("Route");
    advance(3000);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(logins.empty());
    EXPECT_FALSE(startup::launch().group->isDead());
}

TEST_F(Startup, own_account_builds_report_game_0_and_channel_200_whatever_the_native_says) {
    // Values unlike 0 and 200, so the checks can tell the bridge's answer from the fixed one. With
    // isOurSDK at 0 the 77 comes through.
    nativeBridge::current().getGameID = [] { return int64_t{77}; };
    nativeBridge::current().getChannelID = [] { return int64_t{9}; };
    runtimeData::data.isOurSDK = 0;
    startup::applyBuildSwitches();
    EXPECT_EQ(sdk::getGameID(), 77);
    runtimeData::data.isOurSDK = 1;
    startup::applyBuildSwitches();
    EXPECT_EQ(sdk::getGameID(), 0);
    EXPECT_EQ(sdk::getChannel(), 200);
}

TEST_F(Startup, plain_mode_and_ios_codec_switches) {
    // A keyed bridge replaces the one from SetUp, so that the aes check has encryption to observe
    // before canPrint turns it off.
    nativeBridge::install(nativeBridge::makeNative(key().toBase64()));
    runtimeData::data.deviceOS = "iPhone OS";
    runtimeData::data.canPrint = 0;
    startup::applyBuildSwitches();
    EXPECT_EQ(nativeBridge::gzip("abc"), "abc");  // never compressed on iOS
    EXPECT_NE(nativeBridge::aes("abc"), "abc");   // but encrypted
    runtimeData::data.canPrint = 1;
    startup::applyBuildSwitches();
    EXPECT_TRUE(nativeBridge::isLight());
    EXPECT_EQ(nativeBridge::aes("abc"), "abc");
}

TEST_F(Startup, main_group_puts_the_spinner_layer_above_the_dialog_layer) {
    startup::createMainGroup();
    auto& m = startup::_MainGroup();
    EXPECT_EQ(m.group->positionOf(m.alertGroup.get()), 1);
    EXPECT_EQ(m.group->positionOf(m.loadingGroup.get()), 2);
    // Compares addresses: the request queue must use this very layer, or its dialogs would sit
    // outside the order checked above.
    EXPECT_EQ(&gNet::alertGroup(), m.alertGroup.get());
}

}  // namespace
