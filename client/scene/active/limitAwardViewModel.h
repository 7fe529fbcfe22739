#pragma once
// The limited-goal events.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"

namespace scene::active {

class limitAwardViewModel : public SceneModel {
  public:
    // A record of category 2 with aStart <= now <= iEnd.
    bool getIsOpen() const;
};

}  // namespace scene::active
