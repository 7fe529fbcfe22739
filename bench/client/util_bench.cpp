// Number and countdown texts run on every one-second tick of every countdown on screen; the
// debug log masks every line it prints.
#include <benchmark/benchmark.h>

#include <string>

#include "gamelib/gDebug.h"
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

// One pass whatever the text: a run of letters and a reply with secrets cost the same per byte.
void BM_maskText(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::string text = state.range(1) ? "" : std::string(n, 'a');
    while (text.size() < n) text += R"({"session":"S-1","name":"wang","pwd":"p","list":[1,2,3]},)";
    for (auto _ : state) benchmark::DoNotOptimize(gDebug::maskText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_maskText)->ArgsProduct({{1 << 10, 1 << 20}, {0, 1}});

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
