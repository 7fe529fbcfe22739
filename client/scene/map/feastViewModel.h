#pragma once
// The banquets' unlock test, which the city map asks.
#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class feastViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // From office level 5.
    bool getIsOpen() const override;
};

}  // namespace scene::map
