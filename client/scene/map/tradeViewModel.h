#pragma once
// The trade voyage's unlock test, which the city map asks.
#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class tradeViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // From office level 10.
    bool getIsOpen() const override;
};

}  // namespace scene::map
