/*
 * Drives a logged-in client into the home hub and waits there until a condition given as a
 * callback holds. Hub::enter logs in, loads the tables, sets the run's flags and ends in open,
 * which navigates. Once logged in, open can be called alone to enter again with changed model
 * data. Both waits advance the app frame by frame, but until counts simulated milliseconds while
 * pump also lets real time pass.
 */
#include "home_hub_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ServerTables.h"

using nlohmann::json;

namespace hubtest {

json serverReply(harness::ClientHarness& app, const std::string& cmd) {
    return app.server().ask(cmd);
}

void loadServerTables() { harness::loadServerTables(); }

void Hub::enter(json player) {
    if (!player.contains("nickName")) player["nickName"] = "林大人";
    app.loginAs(player);
    loadServerTables();
    runtimeData::data.canPrint = 1;
    // Marks the notice board as already shown, so that it does not cover the hub. Tests of the
    // board set this to false and call open directly.
    runtimeData::data.hadHomeNotice = true;
    open();
}

void Hub::open() {
    // Counted before navigating, so a repeated open waits for a new request and is not satisfied
    // by an earlier one.
    const auto before = app.server().received("030100").size();
    gFunc::gotoScene("home.homeView");
    until([&] { return app.server().received("030100").size() > before; });
    until([&] { return current() == "scene.home.homeView"; });
    app.advance(100);
}

std::string Hub::current() const { return engine::composer::getSceneName("current"); }

bool Hub::until(const std::function<bool()>& done, double ms) {
    for (double t = 0; t < ms && !done(); t += 50) app.advance(50);
    return done();
}

bool Hub::pump(const std::function<bool()>& done, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.advance(engine::loop::kFrameMs);
    }
    return true;
}

std::string Hub::output() const { return engine::fs::readFile(app.docs() + "/output.txt").value_or(""); }

engine::Point Hub::centre(const engine::ObjectPtr& node) {
    // A null node gives a point outside the screen, which fails range checks.
    return node ? node->contentBounds().center() : engine::Point{-1, -1};
}

bool Hub::drawn(const engine::ObjectPtr& node) {
    return harness::ClientHarness::isDrawn(node);
}

bool Hub::shot(const std::string& name) {
    return !drawn::screenshot(name).empty();
}

}  // namespace hubtest
