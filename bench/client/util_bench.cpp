// Number and countdown texts run on every one-second tick of every countdown on screen.
#include <benchmark/benchmark.h>

#include "tools/timelib.h"
#include "util/fightRandom.h"
#include "util/numlib.h"

namespace {

void BM_toTextDouble(benchmark::State& state) {
    double v = 29.0 / 100 * 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numlib::toText(v));
        v += 0.01;
    }
}
BENCHMARK(BM_toTextDouble);

void BM_YAmount(benchmark::State& state) {
    std::int64_t n = 123456789;
    for (auto _ : state) benchmark::DoNotOptimize(numlib::YW(n++));
}
BENCHMARK(BM_YAmount);

void BM_countdown(benchmark::State& state) {
    double sec = 360000;
    for (auto _ : state) benchmark::DoNotOptimize(timelib::format(sec--));
}
BENCHMARK(BM_countdown);

void BM_duelDraws(benchmark::State& state) {
    fightRandom::randomseed(12345);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fightRandom::randomNext(10000));
        benchmark::DoNotOptimize(fightRandom::randomFloat(0.9, 1.1));
    }
}
BENCHMARK(BM_duelDraws);

}  // namespace
