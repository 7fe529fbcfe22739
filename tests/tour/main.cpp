// The tour as a program (scripts/tour.sh, and the "tour" test): opens every registered screen
// headless against the local server, writes <shots>/<screen>.png and names every screen that
// failed.
//   tour [--shots DIR] [screen ...]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "main/wiring.h"
#include "support/tour/Tour.h"

int main(int argc, char** argv) {
    std::string shots = "shots/tour";
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shots" && i + 1 < argc)
            shots = argv[++i];
        else if (arg.starts_with("--")) {
            std::fprintf(stderr, "usage: tour [--shots DIR] [screen ...]\n");
            return 2;
        } else
            only.push_back(arg);
    }
    startup::wire();  // the layers met as start-up meets them
    const auto outcomes = tour::walk(shots, std::cout, only);
    int failed = 0;
    for (const auto& o : outcomes)
        if (!o.failure.empty()) ++failed;
    std::cout << "tour: " << outcomes.size() - failed << " screens passed, " << failed << " failed; pictures in "
              << shots << "\n";
    if (!failed) return 0;
    std::cout << "failed:\n";
    for (const auto& o : outcomes)
        if (!o.failure.empty()) std::cout << "  " << o.screen << ": " << o.failure << "\n";
    return 1;
}
