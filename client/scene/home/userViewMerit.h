#pragma once
// The merit towards the next office as the profile, the promotion view and affairs show it.
#include <cstdint>
#include <optional>
#include <string>

namespace scene::home::meritBar {

// merit / divisor in percent within 0..100; 0 for a zero, negative or missing divisor.
double percent(int64_t merit, std::optional<int64_t> divisor);

struct Merit {
    double percent = 0;
    std::string text;  // merit + "/" + the next office's merit, or merit + "/MAX" at the top
    bool atTop = false;
};
// Towards the office above officeLV; full at the highest office.
Merit of(int64_t merit, int64_t officeLV);

}  // namespace scene::home::meritBar
