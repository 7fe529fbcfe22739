// A frame of every screen of the tour: each opened as the tour opens it (a fresh client against
// the local server, its content shown), then frames of update and software draw timed one by
// one. Reports each screen's median frame and its share of the 16.7 ms budget, beside a bare SDL
// floor of the same run: one full-screen opaque copy and a clear into a target of the same size
// and pixel format. The table at the end lists the most costly screen first.
//   screen_bench [--frames N] [screen ...]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/render/Renderer.h"
#include "main/wiring.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    std::string screen;
    double medianMs = 0, longestMs = 0;
    std::string failure;
};

// One full-screen opaque copy a frame on the software renderer: what any frame costs at least.
double floorMs(int frames) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* backdrop = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = r && backdrop ? SDL_CreateTextureFromSurface(r, backdrop) : nullptr;
    std::vector<double> ms;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        for (int i = 0; i < frames; ++i) {
            const double t0 = nowMs();
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderCopy(r, tex, nullptr, nullptr);
            SDL_RenderFlush(r);
            ms.push_back(nowMs() - t0);
        }
    }
    if (tex) SDL_DestroyTexture(tex);
    if (r) SDL_DestroyRenderer(r);
    if (backdrop) SDL_FreeSurface(backdrop);
    if (target) SDL_FreeSurface(target);
    return median(ms);
}

Row measure(const tour::Stop& stop, int frames) {
    Row row;
    row.screen = stop.picture.empty() ? stop.screen : stop.picture;
    {
        harness::ClientHarness app;
        std::string logBefore;
        row.failure = tour::open(app, stop, logBefore);
        if (row.failure.empty()) {
            engine::render::renderOffscreen();  // the first draw uploads what the screen shows
            std::vector<double> ms;
            ms.reserve(frames);
            for (int i = 0; i < frames; ++i) {
                const double t0 = nowMs();
                app.advance(engine::loop::kFrameMs);
                engine::render::renderOffscreen();
                ms.push_back(nowMs() - t0);
            }
            row.medianMs = median(ms);
            row.longestMs = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
            row.failure = tour::close(app, stop, logBefore);
        }
    }
    tour::leaveTheRoad();
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 240;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "usage: screen_bench [--frames N] [screen ...]\n");
            return 2;
        } else {
            only.push_back(arg);
        }
    }
    startup::wire();
    std::vector<Row> rows;
    for (const auto& stop : tour::stops())
        if (only.empty() || std::find(only.begin(), only.end(), stop.screen) != only.end())
            rows.push_back(measure(stop, frames));
    const double floor = floorMs(frames);

    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.medianMs > b.medianMs; });
    std::printf("%-32s %10s %8s %11s\n", "screen", "median ms", "budget", "longest ms");
    int failed = 0;
    for (const auto& r : rows) {
        if (!r.failure.empty()) {
            ++failed;
            std::printf("%-32s failed: %s\n", r.screen.c_str(), r.failure.c_str());
            continue;
        }
        std::printf("%-32s %10.2f %7.1f%% %11.2f\n", r.screen.c_str(), r.medianMs, 100 * r.medianMs / kBudgetMs,
                    r.longestMs);
    }
    std::printf("%-32s %10.2f %7.1f%%\n", "(bare SDL floor)", floor, 100 * floor / kBudgetMs);
    std::printf("%zu screens, %d frames each, %d failed\n", rows.size(), frames, failed);
    return failed ? 1 : 0;
}
