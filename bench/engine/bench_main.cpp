// One main for every engine benchmark file.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
