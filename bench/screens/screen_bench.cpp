// A frame of every screen of the tour, and the frames of reaching it and leaving it. Each stop
// gets a fresh client against the local server with the stop's player; the screen is opened from
// its hub (the home hub, or the city map for the map's screens) as a player opens it, its act
// done (each frame its taps run timed and drawn as the window draws it), then frames of update
// and software draw are timed one by one; then the player goes back to the hub. Reports each screen's median frame and its share of the 16.7 ms budget, its
// longest steady frame, the longest frame of opening it (enter request, build, first draws, the
// act) and of returning to the hub, and what the heap keeps per further visit (over all of them,
// and over their later half, where a cache that fills once has levelled off). Beside them: a bare
// SDL floor of the same run (one full-screen opaque copy and a clear into a target of the same
// size and pixel format) and the mail list at 10 and at 1,000 rows.
//
// A frame's cost is the main thread's CPU time (the local server runs on threads of its own, and
// the wait for its replies is no work of the client's), so a busy machine stretches it less
// than the clock.
// The heap column is the client's: what the local server's threads hold is counted apart
// (its column), and --heap-sites N names the N largest places what the visits keep was made.
// A screen named runs all its stops; a stop's picture name runs that one.
//   screen_bench [--list | --explain picture] [--frames N] [--visits N] [--heap-sites N] [--open-frames MS] [--heap-series] [screen ...]
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "bench/clock.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "main/wiring.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "heapCount.h"

namespace {

using benchclock::cpuMs;
using benchclock::wallMs;
using benchclock::median;
using benchclock::longest;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kReturnMs = 1000;  // frames timed after the way back to the hub

// The client's heap: the local server's threads share the process, and what its world keeps
// of a player's doings is the server's.
std::int64_t heapInUse() {
    return heapcount::clientHeapBytes();
}

std::size_t gSitesShown = 0;  // --heap-sites N: where what the visits keep was asked for
// When the frame running now began (after the wait for the local server's replies, before any
// work of the frame: a tap queued between frames is handled in it).
double gFrameStart = 0;
double gOpenFramesOver = 0;  // --open-frames MS: the opening's frames over MS, one by one
bool gSeries = false;          // --heap-series: the heap after every visit

// One frame as the client runs it (update, then the draw), its cost; the harness's sharing of
// the record with the local server is left out.
double frame(harness::ClientHarness& app) {
    app.shareChanges();
    app.shareAutomatically(false);
    const double t0 = cpuMs();
    app.advance(engine::loop::kFrameMs);
    // As the window draws: a frame that built a screen presents the picture before it.
    if (!engine::composer::holdsPicture()) engine::render::renderOffscreen();
    const double cost = cpuMs() - t0;
    app.shareAutomatically(true);
    return cost;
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
    double lateHeapPerVisit = 0;  // over the later half of the visits: a cache that fills levels off
    double serverPerVisit = 0;  // what the local server's threads keep, bytes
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
        // The act's taps run their frames: each is timed and drawn as the window draws it.
        const auto id = engine::loop::addHook(engine::loop::Phase::Render, [&costs] {
            if (!engine::composer::holdsPicture()) engine::render::renderOffscreen();
            costs.push_back(cpuMs() - gFrameStart);
        });
        stop.act(app);
        engine::loop::removeHook(id);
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

// Where the blocks the client's thread asked for after the first visit and still holds come from.
// (The last visit's blocks, the screen and hub in use, are left out.)
void printSites(const std::string& screen, int visits) {
    for (const auto& site : heapcount::liveSites(gSitesShown)) {
        std::printf("%s: %zu B in %zu blocks kept over %d visits, asked for at\n", screen.c_str(), site.bytes,
                    site.blocks, visits - 1);
        for (const auto& f : site.frames) std::printf("    %s\n", f.c_str());
    }
    std::fflush(stdout);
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
            if (gOpenFramesOver > 0)
                for (std::size_t i = 0; i < open.size(); ++i)
                    if (open[i] > gOpenFramesOver) std::printf("  opening frame %zu: %.2f ms\n", i + 1, open[i]);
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
                std::int64_t serverFirst = 0;
                std::vector<std::int64_t> kept;  // the heap after each visit
                kept.reserve(static_cast<std::size_t>(visits));  // its own block made before the counts
                for (int v = 0; v < visits && row.failure.empty(); ++v) {
                    std::vector<double> ignored;
                    if (gSitesShown) heapcount::nextVisit();
                    row.failure = openFromHub(app, stop, hub, ignored);
                    if (row.failure.empty()) row.failure = back(app, hub, ignored);
                    // What only tests read: the local server's log, the sounds played headless;
                    // and the images kept for a return, a cache of its own bound (a voyage's
                    // next city brings new pictures every visit).
                    app.server().clearReceived();
                    engine::audio::clearRecords();
                    engine::render::releaseRetainedImages();
                    kept.push_back(heapInUse());
                    if (v == 0) {
                        serverFirst = heapcount::otherThreadsBytes();
                        if (gSitesShown) heapcount::startSites();
                    }
                }
                if (row.failure.empty() && visits > 1) {
                    const std::size_t mid = (kept.size() - 1) / 2;  // the later half's start
                    row.heapPerVisit = static_cast<double>(kept.back() - kept.front()) / (visits - 1);
                    row.lateHeapPerVisit =
                        static_cast<double>(kept.back() - kept[mid]) / static_cast<double>(kept.size() - 1 - mid);
                    row.serverPerVisit = static_cast<double>(heapcount::otherThreadsBytes() - serverFirst) / (visits - 1);
                    row.heapMeasured = true;
                }
                if (gSitesShown && visits > 1) printSites(row.screen, visits - 1);
                if (gSeries && !kept.empty()) {
                    std::printf("%s: heap after each visit, less the first's (B):", row.screen.c_str());
                    for (const auto k : kept) std::printf(" %ld", static_cast<long>(k - kept.front()));
                    std::printf("\n");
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

// A clear and one full-target opaque copy a frame into the renderer's target: what any frame
// costs at least. The median.
double bareFrames(SDL_Renderer* r, int w, int h, int frameCount) {
    SDL_Surface* backdrop = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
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
        SDL_DestroyTexture(tex);
    }
    if (backdrop) SDL_FreeSurface(backdrop);
    return median(ms);
}

// The floor of the offscreen target.
double floorMs(int frameCount) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    const double floor = bareFrames(r, 750, 1334, frameCount);
    if (r) SDL_DestroyRenderer(r);
    if (target) SDL_FreeSurface(target);
    return floor;
}

// The hub standing idle in a window of w x h pixels, as the window backend draws it: the
// software renderer into the window's own surface (XRGB, as a desktop's and the dummy
// driver's are), drawn whole every frame and drawn where it changed, against a bare loop into
// the same target. The present's transfer to the screen is left out (the same for all three,
// and none for a frame where nothing changed).
struct Idle {
    int w = 0, h = 0;
    double wholeMs = 0, frameMs = 0, bareMs = 0;  // drawn whole, drawn where it changed, a bare loop
    std::string failure;
};

Idle hubIdle(int w, int h, int frameCount) {
    Idle out;
    out.w = w, out.h = h;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) {
        out.failure = "no software renderer";
        if (target) SDL_FreeSurface(target);
        return out;
    }
    {
        harness::ClientHarness app;
        const auto stop = std::find_if(tour::stops().begin(), tour::stops().end(),
                                       [](const tour::Stop& s) { return s.screen == "home.homeView"; });
        std::string log;
        out.failure = tour::open(app, *stop, log);
        engine::render::rendererChanged(engine::render::Target::Window);
        bool changes = false;
        auto draw = [&] {
            const double t0 = cpuMs();
            app.advance(engine::loop::kFrameMs);
            if (changes)
                engine::render::drawStageChanges(r, engine::render::Target::Window, w, h);
            else
                engine::render::drawStage(r, engine::render::Target::Window, w, h);
            SDL_RenderFlush(r);
            return cpuMs() - t0;
        };
        for (int i = 0; i < 30 && out.failure.empty(); ++i) draw();  // uploads for this target
        std::vector<double> costs;
        for (int i = 0; i < frameCount && out.failure.empty(); ++i) costs.push_back(draw());
        out.wholeMs = median(costs);
        changes = true;
        costs.clear();
        for (int i = 0; i < frameCount && out.failure.empty(); ++i) costs.push_back(draw());
        out.frameMs = median(costs);
        engine::render::rendererChanged(engine::render::Target::Window);
    }
    tour::leaveTheRoad();
    out.bareMs = bareFrames(r, w, h, frameCount);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
}

// Where a screen's frame goes: frames with one node hidden at a time, the saving beside the
// whole frame; nodes that save more than `floorMs` are opened into their children.
double frameMs(harness::ClientHarness& app, int count) {
    return median(frames(app, count * engine::loop::kFrameMs));
}

void explainNode(harness::ClientHarness& app, engine::DisplayObject& node, const std::string& path, double whole,
                 double floorMs, int depth) {
    const engine::Group* g = node.asGroup();
    if (!g) return;
    for (const auto& c : g->children()) {
        if (!c->isVisible) continue;
        const std::string name = path + "/" + (c->name.empty() ? std::string("<") + c->typeName() + ">" : c->name);
        c->isVisible = false;
        const double saved = whole - frameMs(app, 9);
        c->isVisible = true;
        if (saved < floorMs) continue;
        const engine::Bounds b = c->contentBounds();
        std::printf("%*s%-60s %6.2f ms  (%.0f x %.0f at %.0f, %.0f)\n", 2 * depth, "", name.c_str(), saved,
                    b.xMax - b.xMin, b.yMax - b.yMin, b.xMin, b.yMin);
        std::fflush(stdout);
        if (depth < 12) explainNode(app, *c, name, whole, floorMs, depth + 1);
    }
}

void explain(const tour::Stop& stop) {
    harness::ClientHarness app;
    std::string failure;
    const std::string hub = hubOf(stop);
    if (hub.empty() || hub == stop.screen) {
        std::string log;
        failure = tour::open(app, stop, log);
    } else {  // opened from its hub, as the benchmark opens it
        if (stop.prepare) stop.prepare(app);
        gFunc::gotoScene(hub);
        frames(app, 1500);
        std::vector<double> ignored;
        failure = openFromHub(app, stop, hub, ignored);
    }
    if (!failure.empty()) {
        std::printf("%s failed: %s\n", stop.screen.c_str(), failure.c_str());
    } else {
        frames(app, 500);
        const double whole = frameMs(app, 31);
        std::printf("%s: a frame %.2f ms\n", (stop.picture.empty() ? stop.screen : stop.picture).c_str(), whole);
        explainNode(app, *engine::stage(), "", whole, 0.3, 1);
    }
    tour::leaveTheRoad();
}

std::string ms(double v) {
    char b[32];
    if (v < 0) return "-";
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    engine::loop::addWaitHook([] { gFrameStart = cpuMs(); });
    int frameCount = 240, visits = 20;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frameCount = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--visits" && i + 1 < argc) {
            visits = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--heap-sites" && i + 1 < argc) {
            gSitesShown = static_cast<std::size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--open-frames" && i + 1 < argc) {
            gOpenFramesOver = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--heap-series") {
            gSeries = true;
        } else if (arg == "--explain" && i + 1 < argc) {
            // One stop (by its picture's name): where its draw goes.
            const std::string picture = argv[++i];
            startup::wire();
            for (const auto& stop : tour::stops())
                if ((stop.picture.empty() ? stop.screen : stop.picture) == picture) explain(stop);
            return 0;
        } else if (arg == "--list") {
            // The tour's screens, one a line: to split a run into groups.
            std::vector<std::string> seen;
            for (const auto& stop : tour::stops())
                if (std::find(seen.begin(), seen.end(), stop.screen) == seen.end()) seen.push_back(stop.screen);
            for (const auto& s : seen) std::printf("%s\n", s.c_str());
            return 0;
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "usage: screen_bench [--list | --explain picture] [--frames N] [--visits N] [--heap-sites N] [--open-frames MS] [--heap-series] [screen ...]\n");
            return 2;
        } else {
            only.push_back(arg);
        }
    }
    const double started = wallMs();
    heapcount::countThisThread();
    startup::wire();
    // Each line is printed as its screen is done (a whole run takes long).
    std::printf("%-32s %9s %7s %9s %9s %9s %12s %12s %14s\n", "screen", "median ms", "budget", "longest", "open ms",
                "return ms", "heap B/visit", "late B/visit", "server B/visit");
    std::fflush(stdout);
    int failed = 0, over = 0;
    auto print = [&](const Row& r) {
        if (!r.failure.empty()) {
            ++failed;
            std::printf("%-32s failed: %s\n", r.screen.c_str(), r.failure.c_str());
        } else {
            over += r.medianMs > kBudgetMs / 2 || r.openMs > kBudgetMs || r.returnMs > kBudgetMs;
            auto bytes = [&r](double b) { return r.heapMeasured ? std::to_string(static_cast<long>(b)) : "-"; };
            std::printf("%-32s %9.2f %6.1f%% %9.2f %9s %9s %12s %12s %14s\n", r.screen.c_str(), r.medianMs,
                        100 * r.medianMs / kBudgetMs, r.longestMs, ms(r.openMs).c_str(),
                        r.returnMs > 0 ? ms(r.returnMs).c_str() : "-", bytes(r.heapPerVisit).c_str(),
                        bytes(r.lateHeapPerVisit).c_str(), bytes(r.serverPerVisit).c_str());
        }
        std::fflush(stdout);
    };
    std::size_t screens = 0;
    for (const auto& stop : tour::stops())
        if (only.empty() || std::find(only.begin(), only.end(), stop.screen) != only.end() ||
            (!stop.picture.empty() && std::find(only.begin(), only.end(), stop.picture) != only.end())) {
            print(measure(stop, frameCount, visits));
            ++screens;
        }
    if (only.empty() || std::find(only.begin(), only.end(), "home.mailView") != only.end())
        for (int n : {10, 1000}) print(mailList(n, frameCount));
    const double floor = floorMs(frameCount);
    std::vector<Idle> idle;
    if (only.empty() || std::find(only.begin(), only.end(), "home.homeView") != only.end())
        for (auto [w, h] : {std::pair{375, 667}, std::pair{750, 1334}}) idle.push_back(hubIdle(w, h, frameCount));

    std::printf("%-32s %9.2f %6.1f%%\n", "(bare SDL floor)", floor, 100 * floor / kBudgetMs);
    // At 60 frames a second a frame's share of the budget is its share of a core.
    for (const auto& i : idle) {
        if (!i.failure.empty()) {
            ++failed;
            std::printf("idle hub %dx%d failed: %s\n", i.w, i.h, i.failure.c_str());
            continue;
        }
        std::printf("idle hub in a %dx%d window: %.2f ms a frame, %.0f%% of a core (drawn whole %.2f ms, %.0f%%); "
                    "a bare loop %.2f ms, %.0f%%\n",
                    i.w, i.h, i.frameMs, 100 * i.frameMs / kBudgetMs, i.wholeMs, 100 * i.wholeMs / kBudgetMs,
                    i.bareMs, 100 * i.bareMs / kBudgetMs);
    }
    std::printf("%zu screens, %d frames each, %d visits each, %d over 8 ms steady or 16.7 ms opening or returning, "
                "%d failed, %.0f s\n",
                screens, frameCount, visits, over, failed, (wallMs() - started) / 1000);
    return failed ? 1 : 0;
}
