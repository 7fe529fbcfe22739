#pragma once
// The alliance's unlock test, which the city map asks.
#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class allianceViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // From office level 6.
    bool getIsOpen() const override;
};

}  // namespace scene::map
