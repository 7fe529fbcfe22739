#pragma once
// The benchmarks' clocks and summaries: the thread's CPU time and the monotonic clock in ms,
// the median and the longest of a run's figures.
#include <time.h>

#include <algorithm>
#include <vector>

namespace benchclock {

inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CLOCK_MONOTONIC is one clock for every process: a parent's reading means the same to its child.
inline double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double longest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace benchclock
