#pragma once
// The activity calendar: the time records of one category of the configuration table
// activeTime (9016), and the windows the activity models test them against.
//
// A record's columns, for every category 1 to 10 (docs/hub.md, "Activity calendar"):
//   [smallType, name, plain, iStart, aStart, aEnd, iEnd, computeTime, pStart, pEnd]
// Categories 8 and 9 keep the record of event id / contest type s at position s; the others are
// walked in order.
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

// One record with its times read as whole numbers (absent times are 0).
struct Record {
    int64_t smallType = 0;
    int64_t iStart = 0, aStart = 0, aEnd = 0, iEnd = 0;
    int64_t computeTime = 0;
    int64_t pStart = 0, pEnd = 24;
    // Listed by the rank-climb and limited-goal screens: aStart <= now <= iEnd.
    bool listedFromStart(int64_t now) const { return aStart <= now && now <= iEnd; }
    bool running(int64_t now) const { return aStart <= now && now < aEnd; }
    // Ranking awards become claimable here.
    int64_t settled() const { return aEnd + computeTime; }
};
// The record, when its type and its four window times are numbers.
std::optional<Record> read(const nlohmann::json& record);
// Every readable record of the category, in list order.
std::vector<Record> list(int category);
// The first record of the category whose smallType is s.
std::optional<Record> firstOfType(int category, int64_t s);
// Categories 8 and 9: the record kept at position s.
std::optional<Record> atPosition(int category, int64_t s);

}  // namespace activeTime
