/*
 * Opens the game's registered screens through the tour's table and turns what goes wrong into a
 * line of text. walk() first checks the table and the left-out list against the registry, then
 * gives each wanted stop of a registered screen a new client and passes it to visit(), which runs
 * open(), the screenshot, the drawn checks and close(). Errors are found by comparing "error.txt"
 * with the text open() read before the stop's preparation, so close() needs the logBefore that
 * open() filled. An empty string stands for success in all these answers.
 */
#include "support/tour/Tour.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "config/settings.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "main/startup.h"
#include "model/userModel.h"
#include "sdks/model/sdkui.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/scene.h"

namespace tour {

namespace {

constexpr const char* kEnd = "scene.tour.end";
constexpr double kStepMs = 50;

// Where the walk leaves a full screen: a scene of no screen, so that the registry never lists it.
void registerEnd() {
    // The static runs the registration once per process, however often open() and close() come
    // through here.
    static const bool registered = engine::composer::registerScene(kEnd, [] { return std::make_shared<ui::Scene>(); });
    (void)registered;
}

// The first line of what the error log gained since `before`.
std::string logged(const harness::ClientHarness& app, const std::string& before) {
    const std::string now = engine::fs::readFile(app.docs() + "/error.txt").value_or("");
    // Works on sizes, so it counts on the log being appended to and not rewritten: text no longer
    // than `before` reads as nothing new.
    if (now.size() <= before.size()) return "";
    std::string added = now.substr(before.size());
    added.erase(0, added.find_first_not_of("\r\n"));
    std::string line = added.substr(0, added.find('\n'));
    // "[time]\tscene\twhat failed": the time and the scene shown then say nothing here.
    if (const auto tab = line.rfind('\t'); tab != std::string::npos) line = line.substr(tab + 1);
    return "error.txt: " + line;
}

}  // namespace

void leaveTheRoad() {
    tools::hideLoading();
    sdkui::resetForTests();
    sdk::resetForTests();
    startup::resetForTests();
    config::setCurrent({});
}

namespace {

void run(harness::ClientHarness& app, double ms) {
    // Rounds up to whole steps of 50 ms: a wait of 120 runs three steps, 150 ms.
    for (double t = 0; t < ms; t += kStepMs) app.advance(kStepMs);
}

bool isOverlay(const Stop& stop) {
    // Asks what is shown now, not what kind of screen the stop is: before the screen opens, or
    // once it is gone, the answer is false.
    return engine::composer::getSceneName("overlay") == "scene." + stop.screen;
}

}  // namespace

std::vector<std::string> uncovered(const std::vector<std::string>& registered, const std::vector<Stop>& stops,
                                   const std::vector<LeftOut>& leftOut) {
    std::set<std::string> covered;
    for (const auto& s : stops) covered.insert(s.screen);
    for (const auto& l : leftOut) covered.insert(l.screen);
    std::vector<std::string> out;
    for (const auto& name : registered)
        if (!covered.count(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string open(harness::ClientHarness& app, const Stop& stop, std::string& logBefore) {
    registerEnd();
    const std::string full = "scene." + stop.screen;
    // `before` is a reference to the caller's logBefore, so this one reading serves the checks
    // here and the later one in close().
    const std::string& before = logBefore = engine::fs::readFile(app.docs() + "/error.txt").value_or("");
    if (stop.prepare) stop.prepare(app);
    // The world holds what the stop's player holds, as a login would have left both.
    if (!userModel::data.guid.empty()) app.shareRecord();
    if (auto e = logged(app, before); !e.empty()) return "while preparing: " + e;

    gFunc::gotoScene(stop.screen, {.params = {.values = stop.params}});
    run(app, stop.settleMs);
    if (auto e = logged(app, before); !e.empty()) return "opening: " + e;
    // An overlay lies over another scene and is not the current one, so the name is compared for
    // full screens only.
    if (!isOverlay(stop) && engine::composer::getSceneName("current") != full) {
        const std::string at = engine::composer::getSceneName("current");
        return "not opened: the current scene is " + (at.empty() ? std::string("none") : at);
    }
    if (app.shows("数据异常!")) return "opening: the screen shows a data error";
    if (stop.act) {
        stop.act(app);
        run(app, stop.settleMs);
        if (auto e = logged(app, before); !e.empty()) return "acting: " + e;
    }
    return "";
}

std::string close(harness::ClientHarness& app, const Stop& stop, const std::string& logBefore) {
    registerEnd();  // also after a walk of its own that opened the screen
    const std::string full = "scene." + stop.screen;
    if (isOverlay(stop)) {
        engine::composer::hideOverlay();
    } else {
        engine::composer::gotoScene(kEnd);
    }
    run(app, 200);
    // The 200 ms above let the screen leave before the hidden scenes are removed; only then does a
    // scene still found by its name below count as left alive.
    engine::composer::removeHidden();
    run(app, 100);
    if (auto e = logged(app, logBefore); !e.empty()) return "closing: " + e;
    if (engine::composer::getSceneName("overlay") == full || engine::composer::getSceneName("current") == full)
        return "not closed: still shown";
    if (engine::composer::getScene(full)) return "not closed: its scene is still alive";
    return "";
}

std::string visit(harness::ClientHarness& app, const Stop& stop, const std::string& shotsDir) {
    std::string logBefore;
    if (auto e = open(app, stop, logBefore); !e.empty()) return e;
    if (!shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(shotsDir, ec);
        // Stops that share a screen are told apart by `picture`; a second one without it would
        // write over the first one's file.
        const std::string path = shotsDir + "/" + (stop.picture.empty() ? stop.screen : stop.picture) + ".png";
        if (!engine::render::screenshot(path)) return "no picture written to " + path;
    }
    // What the player sees: texts on the screen and readable, buttons reachable. Named after
    // the screen is closed, so that a fault leaves nothing open.
    std::string drawnFault;
    drawn::CheckOptions checks;
    checks.skip.insert(checks.skip.end(), stop.skip.begin(), stop.skip.end());
    if (const auto found = drawn::faults(checks); !found.empty()) {
        drawnFault = "drawn:";
        for (const auto& f : found) drawnFault += " " + f.node + ": " + f.what + ";";
        drawnFault.pop_back();
    }
    // A failure to close is answered first and hides the drawn faults found above.
    if (auto e = close(app, stop, logBefore); !e.empty()) return e;
    return drawnFault;
}

std::vector<Outcome> walk(const std::string& shotsDir, std::ostream& out, const std::vector<std::string>& only) {
    const auto registered = screens::screenNames();
    const auto wanted = [&](const std::string& name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    std::vector<Outcome> outcomes;
    auto report = [&](const std::string& screen, const std::string& failure) {
        outcomes.push_back({screen, failure});
        out << (failure.empty() ? "ok    " : "FAIL  ") << screen << (failure.empty() ? "" : ": " + failure) << "\n";
    };
    // Screens the tour does not account for are reported before any client is started.
    for (const auto& name : uncovered(registered, stops(), leftOut()))
        if (wanted(name))
            report(name, "registered, but neither a stop of the tour nor left out (tests/support/tour/stops.cpp)");
    const auto isRegistered = [&](const std::string& name) {
        return std::find(registered.begin(), registered.end(), name) != registered.end();
    };
    for (const auto& l : leftOut()) {
        if (!wanted(l.screen)) continue;
        if (!isRegistered(l.screen))
            report(l.screen, "left out of the tour, but not a registered screen");
        else
            out << "left  " << l.screen << ": " << l.reason << "\n";
    }
    for (const auto& stop : stops()) {
        if (!wanted(stop.screen)) continue;
        if (!isRegistered(stop.screen)) {
            report(stop.screen, "a stop of the tour, but not a registered screen");
            continue;
        }
        std::string failure;
        {
            harness::ClientHarness app;  // a fresh client for every screen
            failure = visit(app, stop, shotsDir);
            leaveTheRoad();
        }
        // One outcome per stop, so a screen with several stops appears several times under the
        // same name.
        report(stop.screen, failure);
    }
    return outcomes;
}

}  // namespace tour
