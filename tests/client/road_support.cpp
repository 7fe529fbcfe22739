/*
 * Gives each road test a clean client and records what that client asks of its surroundings. SetUp
 * clears the state left by the previous test, points the settings at the local server, then
 * installs a bridge and two frontends, one for the facade and one for the request queue, whose
 * callbacks mostly fill the fixture's lists. Tests move time with advance, or with runUntil when a
 * network answer is needed. The server and its key are shared by the whole process, so only the
 * server's received requests are cleared between tests.
 */
#include "road_support.h"

#include <atomic>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/net/Net.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "sdks/model/sdkui.h"
#include "sdks/nativeBridgeStub.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "support/TestEnv.h"
#include "tools/netModule.h"

namespace roadtest {

devserver::Server& RoadEnv::server() {
    static devserver::Server* s = [] {
        auto* made = new devserver::Server({testsupport::sourceDir() + "/devserver/fixtures", key(), "", 0});
        std::string error;
        // A failed start is recorded against the test that first asked for the server, but does
        // not stop it; the pointer is returned either way.
        if (!made->start(&error)) ADD_FAILURE() << error;
        return made;
    }();
    return *s;
}

codec::Key& RoadEnv::key() {
    // Made on first use and then fixed. The server is built with this same key, so a bridge made
    // from key() matches it.
    static codec::Key k = codec::Key::random();
    return k;
}

std::string RoadEnv::uniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    // For stem "bob", process 123456 and the first call this gives "bob3456x1". The "x" keeps the
    // two numbers apart: 12 and 3 would otherwise read the same as 1 and 23.
    return stem + std::to_string(::getpid() % 10000) + "x" + std::to_string(++counter);
}

void RoadEnv::recordReports(nativeBridge::Bridge& bridge) {
    // The callbacks hold this fixture, so the bridge must not report through them after the test
    // object is gone.
    bridge.submitOlExtraEvent = [this](const std::string& code, const std::string& message) {
        funnel.emplace_back(code, message);
    };
    bridge.submitExtraData = [this](const nlohmann::json& values) { extraData.push_back(values); };
}

void RoadEnv::SetUp() {
    TransportEnv::SetUp();
    // The build's resource folder: layouts, data modules and placeholder art.
    engine::paths::setResourceRoot(testsupport::buildDir() + "/res");
    // The server still holds the requests of earlier tests, which would upset a test that counts
    // its own.
    server().clearReceived();
    sdk::resetForTests();
    sdkui::resetForTests();
    gNet::resetForTests();
    netModule::setPoster(nullptr);
    userModel::init();
    userModel::routeChange = 0;
    config::Settings settings;
    settings.lineUrl = server().lineUrl();
    settings.testLineUrls = {server().lineUrl() + ".aspx"};
    config::setCurrent(settings);
    auto bridge = nativeBridgeStub::make();
    recordReports(bridge);
    nativeBridge::install(bridge);
    sdk::setFrontend({
        .dialog =
            [this](const std::vector<std::string>& lines, int showType, std::function<void()> ok,
                   std::function<void()> cancel) {
                dialogs.push_back({lines, showType, std::move(ok), std::move(cancel)});
            },
        .toast = [this](const std::string& text) { toasts.push_back(text); },
        .alert =
            [this](const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   std::function<void(int)> done) {
                alerts.push_back({title, message, buttons, done});
            },
        .exitApp = [this] { ++exits; },
        .currentScene = [this] { return currentScene; },
        .gotoScene = [this](const std::string& name,
                            nlohmann::json params) { scenes.emplace_back(name, params); },
        .showLoading = [] { tools::showLoading(); },
        .hideLoading = [] { tools::hideLoading(); },
        .hideQueueLoading = [] { gNet::hideLoading(); },
    });
    gNet::Frontend queue;
    queue.showDialog = [this](const std::vector<std::string>& lines, std::function<void()> onOk) {
        // The queue passes neither a show type nor a cancel handler, so 2 and an empty function
        // fill those fields; calling onCancel on such an entry would throw.
        queueDialogs.push_back({lines, 2, std::move(onOk), {}});
        return std::shared_ptr<engine::DisplayObject>();
    };
    queue.currentScene = [this] { return currentScene; };
    // Shares the scenes list with the facade's gotoScene; entries from the queue carry null
    // params.
    queue.gotoScene = [this](const std::string& name) { scenes.emplace_back(name, nlohmann::json()); };
    queue.toast = [this](const std::string& text) { toasts.push_back(text); };
    queue.dropRouteData = [] { sdk::state._routeData = nullptr; };
    gNet::setFrontend(queue);
}

void RoadEnv::TearDown() {
    // Answers still in flight belong to this test: let them land before the next one starts.
    runUntil([] { return engine::net::activeCount() == 0; });
    // The cleanup follows the wait, so a late answer still meets the frontends of the test that
    // asked for it.
    tools::hideLoading();
    sdkui::resetForTests();
    sdk::resetForTests();
    gNet::resetForTests();
    config::setCurrent({});
    TransportEnv::TearDown();
}

void RoadEnv::runUntil(const std::function<bool()>& done) {
    // done() is tested before each turn, so a condition that already holds moves no time. Up to
    // 2000 turns of at most 5 ms waiting make about ten seconds; running out is not reported, so
    // callers must assert the result.
    for (int i = 0; i < 2000 && !done(); ++i) {
        engine::net::waitForActivity(5);
        engine::loop::advance(engine::loop::kFrameMs);
    }
}

void RoadEnv::advance(double ms) {
    // Moves engine time without waiting for the network, which suits timers; use runUntil where a
    // reply has to arrive.
    engine::loop::advance(ms);
}

}  // namespace roadtest
