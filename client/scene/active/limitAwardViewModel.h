#pragma once
// The limited-goal events.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class limitAwardViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // A record of category 2 with aStart <= now <= iEnd.
    bool getIsOpen() const override;
};

}  // namespace scene::active
