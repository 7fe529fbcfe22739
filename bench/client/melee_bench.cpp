// Cost of the soldier melee on the engine's clock, a frame at a time, with its figures' sprites
// and steps: 48 losers against 12 winners, which runs to the time limit (the campaign's 10 s and
// the expedition's 30 s; the run is refused if it ends sooner), and 48 against 48; the cost per
// melee tick and per frame, beside the 16.7 ms frame budget, and the melee's length on the
// engine's clock.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/display/DisplayObject.h"
#include "engine/core/Loop.h"
#include "headlessClient.h"
#include "gamelib/gUI_melee.h"
#include "model/userModel.h"

namespace {

void BM_MeleeFullRun(benchmark::State& state) {
    bench::headlessClient();
    const int left = static_cast<int>(state.range(0)), right = static_cast<int>(state.range(1));
    const bool full = state.range(2) != 0;
    const double limit = static_cast<double>(state.range(3));
    double ticks = 0, frames = 0, seconds = 0, meleeMs = 0;
    for (auto _ : state) {
        auto battle = gUI::melee::createSoldierBattle({.lFigure = std::vector<int>(left, 2),
                                                        .rFigure = std::vector<int>(right, 3),
                                                        .timeLimitMs = limit,
                                                        .seed = 11});
        battle->x = 375;
        battle->y = 600;
        bool ended = false;
        const auto start = std::chrono::steady_clock::now();
        const double from = engine::loop::now();
        double until = from;
        battle->showAnimations(false, [&ended, &until] {
            ended = true;
            until = engine::loop::now();
        });
        int n = 0;
        while (!ended && n < 60 * 45) {
            engine::loop::advance(engine::loop::kFrameMs);
            ++n;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += battle->ticks();
        frames += n;
        // Without the 1000 ms stand-down before the end callback.
        meleeMs += until - from - 1000;
        battle->removeSelf();
        engine::loop::advance(engine::loop::kFrameMs);
    }
    const double runs = static_cast<double>(state.iterations());
    if (full && meleeMs / runs < limit) state.SkipWithError("the melee ended before its time limit");
    state.counters["melee_ms"] = meleeMs / runs;
    state.counters["ticks"] = ticks / runs;
    state.counters["us_per_tick"] = seconds * 1e6 / ticks;
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    state.counters["frame_budget_share"] = seconds * 1e6 / frames / (1e6 / 60);
}
BENCHMARK(BM_MeleeFullRun)
    ->Args({48, 12, 1, 10000})
    ->Args({48, 48, 0, 10000})
    ->Args({48, 12, 1, 30000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
