#pragma once
// The servant recruitment events (categories 4, 6 and 7).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class recruitingViewModel : public SceneModel, public homeContract::RecruitEntry {
  public:
    // A record of the category with aStart <= now <= iEnd.
    bool getIsOpen(int category) const override;
    // One of those open records names a locked servant whose first unlock cost the player holds.
    bool getIsAddRed(int category) const override;
};

}  // namespace scene::active
