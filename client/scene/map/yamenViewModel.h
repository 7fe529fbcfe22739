#pragma once
// The yamen's unlock test, which the city map asks.
#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class yamenViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // At least 15 servants unlocked.
    bool getIsOpen() const override;
};

}  // namespace scene::map
