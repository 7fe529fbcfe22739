#pragma once
// The VIP table as the recharge screen reads it: levels from 1 upwards, the next level of a
// player, and the share of the way to it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace scene::home::vipLevels {

struct Level {
    int64_t vipLV = 0;
    int64_t minRMB = 0;  // total recharge in yuan that reaches the level
    const nlohmann::json* row = nullptr;
    // A numeric field as shown ("0" when the row lacks it).
    std::string text(const char* field) const;
};

// Level 1, 2, ... up to the first level without a row.
std::vector<Level> all();
// The row of lv + 1; none at the top level.
std::optional<Level> next(int64_t lv);
// rmb as a percentage of the next level's total; 100 when that total is not above 0.
double share(int64_t rmb, const Level& next);

}  // namespace scene::home::vipLevels
