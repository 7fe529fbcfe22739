#pragma once
// One gain or cost: {kind, id, sub, amount}.
#include <array>
#include <cstdint>
#include <vector>

namespace userModel {

using AwardEntry = std::array<int64_t, 4>;
using AwardList = std::vector<AwardEntry>;

}  // namespace userModel
