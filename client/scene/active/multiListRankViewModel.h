#pragma once
// The cross-server contests.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class multiListRankViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // The yamen contest's record (category 9, smallType 3) with iStart <= now <= iEnd.
    bool getIsOpen() const override;
};

}  // namespace scene::active
