#pragma once
// The activity calendar: the time records of one category of the configuration table
// activeTime, and the windows the activity models test them against.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace activeTime {

// The category's records in list order (up to the first empty position); objects only.
std::vector<nlohmann::json> records(int category);
// lo <= now <= hi, both fields present.
bool within(const nlohmann::json& record, const char* lo, const char* hi, int64_t now);
// lo < now < hi.
bool strictlyWithin(const nlohmann::json& record, const char* lo, const char* hi, int64_t now);

}  // namespace activeTime
