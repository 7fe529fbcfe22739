#pragma once
// The rank-climb events.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"

namespace scene::active {

class atlistRankViewModel : public SceneModel {
  public:
    // A record of category 1 with aStart <= now <= iEnd.
    bool getIsOpen() const;
};

}  // namespace scene::active
