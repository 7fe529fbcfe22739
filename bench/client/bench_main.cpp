// One main for every client benchmark file: the client wired as start-up wires it.
#include <benchmark/benchmark.h>

#include "main/wiring.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    startup::wire();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
