#pragma once
// The recharge-award activities (recharge rebate and daily recharge).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class rechargeAwardViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // A rebate (category 3) or daily recharge (category 5) record runs: aStart < now < aEnd.
    bool getIsOpen() const override;
};

}  // namespace scene::active
