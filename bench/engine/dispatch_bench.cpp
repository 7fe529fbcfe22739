// Cost of the engine's per-frame dispatch on a busy screen: frame listeners, repeating timers and
// running transitions, each called through the loop's guard (a guard like the client's is set),
// and of one guarded call next to a bare one, so the guard's share can be read.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

using namespace engine;

namespace {

void setClientLikeGuard() {
    loop::setGuard([](std::string_view, const std::function<void()>& fn) {
        try {
            fn();
        } catch (...) {
        }
    });
}

// n frame listeners, n repeating timers of one frame, n transitions that never end.
void BM_GuardedFrame(benchmark::State& state) {
    backend::initHeadless();
    loop::resetForTests();
    setClientLikeGuard();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<Rect>> boxes;
    long sum = 0;
    for (int i = 0; i < n; ++i) {
        frame::addListener([&sum](const frame::FrameEvent&) { ++sum; });
        timer::performWithDelay(loop::kFrameMs, [&sum](const timer::TimerEvent&) { ++sum; }, 0);
        boxes.push_back(display::newRect(100, 100, 10, 10));
        transition::to(boxes.back(), {.props = {{"x", 500}}, .time = 1e9});
    }
    for (auto _ : state) loop::advance(loop::kFrameMs);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 3 * n);
    loop::setGuard({});
    loop::resetForTests();
}
BENCHMARK(BM_GuardedFrame)->Arg(100)->Arg(1000);

// One closure call through loop::guarded with the guard above, and the bare call, for the
// guard's own share.
void BM_GuardedCall(benchmark::State& state) {
    setClientLikeGuard();
    long sum = 0;
    const std::function<void()> fn = [&sum] { ++sum; };
    for (auto _ : state) loop::guarded("frame listener", fn);
    benchmark::DoNotOptimize(sum);
    loop::setGuard({});
}
BENCHMARK(BM_GuardedCall);

void BM_BareCall(benchmark::State& state) {
    long sum = 0;
    const std::function<void()> fn = [&sum] { ++sum; };
    for (auto _ : state) {
        fn();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BareCall);

}  // namespace
