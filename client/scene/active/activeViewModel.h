#pragma once
// The welfare hub: the first-recharge and VIP welfare offers of the home column.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class activeViewModel : public SceneModel, public homeContract::WelfareEntry {
  public:
    // -1: the first-recharge offer; 2..10: the lowest VIP level whose welfare is unclaimed; 0: none.
    int isOpenVipIcon() const override;
    // The welfare award of that VIP level is unclaimed.
    bool getVipAward(int64_t level) const override;
};

}  // namespace scene::active
