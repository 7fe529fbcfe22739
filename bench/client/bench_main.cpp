// One main for every client benchmark file.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
