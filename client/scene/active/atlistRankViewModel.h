#pragma once
// The rank-climb events.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class atlistRankViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // A record of category 1 with aStart <= now <= iEnd.
    bool getIsOpen() const override;
};

}  // namespace scene::active
