// A frame of every screen of the tour, and the frames of reaching it and leaving it. Each stop
// gets a fresh client against the local server with the stop's player; the screen is opened from
// its hub (the home hub, or the city map for the map's screens) as a player opens it, its act
// done, then frames of update and software draw are timed one by one; then the player goes back
// to the hub. Reports each screen's median frame and its share of the 16.7 ms budget, its
// longest steady frame, the longest frame of opening it (enter request, build, first draws, the
// act) and of returning to the hub, and what the heap keeps per further visit. Beside them: a bare
// SDL floor of the same run (one full-screen opaque copy and a clear into a target of the same
// size and pixel format) and the mail list at 10 and at 1,000 rows.
//
// A frame's cost is the main thread's CPU time (the local server runs on threads of its own, and
// the wait for its replies is no work of the client's), so a busy machine stretches it less
// than the clock.
//   screen_bench [--frames N] [--visits N] [screen ...]
#include <SDL.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "main/wiring.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kReturnMs = 1000;  // frames timed after the way back to the hub

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double longest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// One frame as the client runs it (update, then the draw), its cost.
double frame(harness::ClientHarness& app) {
    const double t0 = cpuMs();
    app.advance(engine::loop::kFrameMs);
    engine::render::renderOffscreen();
    return cpuMs() - t0;
}

// Frames for `ms` of game time; their costs.
std::vector<double> frames(harness::ClientHarness& app, double ms) {
    std::vector<double> out;
    for (double t = 0; t < ms; t += engine::loop::kFrameMs) out.push_back(frame(app));
    return out;
}

struct Row {
    std::string screen;
    double medianMs = 0, longestMs = 0, openMs = 0, returnMs = 0;
    double heapPerVisit = 0;  // bytes
    bool heapMeasured = false;
    std::string failure;
};

std::string hubOf(const tour::Stop& stop) {
    if (stop.screen.starts_with("default.")) return "";  // the road: no hub before it
    return stop.screen.starts_with("map.") ? "map.mapView" : "home.homeView";
}

std::string errorLog(const harness::ClientHarness& app) {
    return engine::fs::readFile(app.docs() + "/error.txt").value_or("");
}

std::string current() {
    return engine::composer::getSceneName("current");
}

// Opens the stop's screen from the hub and does its act; the frames' costs, or a failure.
std::string openFromHub(harness::ClientHarness& app, const tour::Stop& stop, const std::string& hub,
                        std::vector<double>& costs) {
    gFunc::gotoScene(stop.screen, {.params = {.values = stop.params}});
    auto more = frames(app, stop.settleMs);
    costs.insert(costs.end(), more.begin(), more.end());
    const bool overlay = engine::composer::getSceneName("overlay") == "scene." + stop.screen;
    if (!overlay && current() != "scene." + stop.screen) return "not opened from " + hub + ": at " + current();
    if (stop.act) {
        const double t0 = cpuMs();
        stop.act(app);  // taps run their frames
        costs.push_back(cpuMs() - t0);
        more = frames(app, stop.settleMs);
        costs.insert(costs.end(), more.begin(), more.end());
    }
    return "";
}

std::string back(harness::ClientHarness& app, const std::string& hub, std::vector<double>& costs) {
    if (engine::composer::getSceneName("overlay").size()) engine::composer::hideOverlay();
    gFunc::gotoScene(hub);
    costs = frames(app, kReturnMs);
    engine::composer::removeHidden();
    return current() == "scene." + hub ? "" : "not back at " + hub + ": at " + current();
}

Row measure(const tour::Stop& stop, int frameCount, int visits) {
    Row row;
    row.screen = stop.picture.empty() ? stop.screen : stop.picture;
    const std::string hub = hubOf(stop);
    {
        harness::ClientHarness app;
        std::string logBefore;
        if (hub.empty() || hub == stop.screen) {
            // The road's screens and the hubs themselves: opened as the tour opens them (the
            // road's frames are the road benchmark's).
            row.failure = tour::open(app, stop, logBefore);
            row.openMs = -1;
        } else {
            logBefore = errorLog(app);
            if (stop.prepare) stop.prepare(app);
            gFunc::gotoScene(hub);
            frames(app, 1500);
            if (current() != "scene." + hub) row.failure = "the hub " + hub + " did not open: at " + current();
            std::vector<double> open;
            if (row.failure.empty()) row.failure = openFromHub(app, stop, hub, open);
            row.openMs = longest(open);
        }
        if (row.failure.empty()) {
            const auto steady = frames(app, frameCount * engine::loop::kFrameMs);
            row.medianMs = median(steady);
            row.longestMs = longest(steady);
            if (!hub.empty() && hub != stop.screen) {
                std::vector<double> ret;
                row.failure = back(app, hub, ret);
                row.returnMs = longest(ret);
                // Further visits: what the heap keeps of each, after the first has warmed what
                // is kept for the run.
                std::size_t first = 0;
                for (int v = 0; v < visits && row.failure.empty(); ++v) {
                    std::vector<double> ignored;
                    row.failure = openFromHub(app, stop, hub, ignored);
                    if (row.failure.empty()) row.failure = back(app, hub, ignored);
                    // What only tests read: the local server's log, the sounds played headless.
                    app.server().clearReceived();
                    engine::audio::clearRecords();
                    if (v == 0) first = heapInUse();
                }
                if (row.failure.empty() && visits > 1) {
                    row.heapPerVisit = (static_cast<double>(heapInUse()) - static_cast<double>(first)) / (visits - 1);
                    row.heapMeasured = true;
                }
            }
            if (row.failure.empty() && errorLog(app).size() > logBefore.size()) row.failure = "error.txt grew";
            if (row.failure.empty()) {
                // The tour's own checks on the way out (from the screen itself).
                std::vector<double> ignored;
                if (!hub.empty() && hub != stop.screen) row.failure = openFromHub(app, stop, hub, ignored);
                if (row.failure.empty()) row.failure = tour::close(app, stop, logBefore);
            }
        }
    }
    tour::leaveTheRoad();
    return row;
}

// The mail list with `rows` mails from the hub: the longest frame of opening it, and its median.
Row mailList(int rows, int frameCount) {
    Row row;
    row.screen = "home.mailView, " + std::to_string(rows) + " rows";
    {
        harness::ClientHarness app;
        const auto stop = std::find_if(tour::stops().begin(), tour::stops().end(),
                                       [](const tour::Stop& s) { return s.screen == "home.mailView"; });
        if (stop->prepare) stop->prepare(app);
        // The role's own mails, repeated to the length wanted.
        const auto fixture = app.server().ask("080100");
        nlohmann::json mails = nlohmann::json::array();
        const auto& pattern = fixture["mail"];
        for (int i = 0; i < rows && !pattern.empty(); ++i) {
            auto m = pattern[i % pattern.size()];
            m[0] = 1000 + i;
            mails.push_back(m);
        }
        app.server().reply("080100", {{"stat", 1}, {"mail", mails}});
        gFunc::gotoScene("home.homeView");
        frames(app, 1500);
        std::vector<double> open;
        row.failure = openFromHub(app, *stop, "home.homeView", open);
        row.openMs = longest(open);
        if (row.failure.empty()) {
            const auto steady = frames(app, frameCount * engine::loop::kFrameMs);
            row.medianMs = median(steady);
            row.longestMs = longest(steady);
            std::vector<double> ret;
            row.failure = back(app, "home.homeView", ret);
            row.returnMs = longest(ret);
        }
    }
    tour::leaveTheRoad();
    return row;
}

// One full-screen opaque copy a frame on the software renderer: what any frame costs at least.
double floorMs(int frameCount) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* backdrop = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = r && backdrop ? SDL_CreateTextureFromSurface(r, backdrop) : nullptr;
    std::vector<double> ms;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        for (int i = 0; i < frameCount; ++i) {
            const double t0 = cpuMs();
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderCopy(r, tex, nullptr, nullptr);
            SDL_RenderFlush(r);
            ms.push_back(cpuMs() - t0);
        }
    }
    if (tex) SDL_DestroyTexture(tex);
    if (r) SDL_DestroyRenderer(r);
    if (backdrop) SDL_FreeSurface(backdrop);
    if (target) SDL_FreeSurface(target);
    return median(ms);
}

std::string ms(double v) {
    char b[32];
    if (v < 0) return "-";
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int frameCount = 240, visits = 20;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frameCount = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--visits" && i + 1 < argc) {
            visits = std::max(0, std::atoi(argv[++i]));
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "usage: screen_bench [--frames N] [--visits N] [screen ...]\n");
            return 2;
        } else {
            only.push_back(arg);
        }
    }
    const double started = wallMs();
    startup::wire();
    std::vector<Row> rows;
    for (const auto& stop : tour::stops())
        if (only.empty() || std::find(only.begin(), only.end(), stop.screen) != only.end())
            rows.push_back(measure(stop, frameCount, visits));
    const double floor = floorMs(frameCount);
    std::vector<Row> lists;
    if (only.empty() || std::find(only.begin(), only.end(), "home.mailView") != only.end())
        for (int n : {10, 1000}) lists.push_back(mailList(n, frameCount));

    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.medianMs > b.medianMs; });
    std::printf("%-32s %9s %7s %9s %9s %9s %12s\n", "screen", "median ms", "budget", "longest", "open ms",
                "return ms", "heap B/visit");
    int failed = 0, over = 0;
    auto print = [&](const Row& r) {
        if (!r.failure.empty()) {
            ++failed;
            std::printf("%-32s failed: %s\n", r.screen.c_str(), r.failure.c_str());
            return;
        }
        over += r.medianMs > kBudgetMs / 2 || r.openMs > kBudgetMs || r.returnMs > kBudgetMs;
        std::printf("%-32s %9.2f %6.1f%% %9.2f %9s %9s %12s\n", r.screen.c_str(), r.medianMs,
                    100 * r.medianMs / kBudgetMs, r.longestMs, ms(r.openMs).c_str(),
                    r.returnMs > 0 ? ms(r.returnMs).c_str() : "-",
                    r.heapMeasured ? std::to_string(static_cast<long>(r.heapPerVisit)).c_str() : "-");
    };
    for (const auto& r : rows) print(r);
    for (const auto& r : lists) print(r);
    std::printf("%-32s %9.2f %6.1f%%\n", "(bare SDL floor)", floor, 100 * floor / kBudgetMs);
    std::printf("%zu screens, %d frames each, %d visits each, %d over 8 ms steady or 16.7 ms opening or returning, "
                "%d failed, %.0f s\n",
                rows.size(), frameCount, visits, over, failed, (wallMs() - started) / 1000);
    return failed ? 1 : 0;
}
