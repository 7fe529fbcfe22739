#pragma once
// The profile's model: no enter request; the office promotion "030400".
#include <functional>

#include "gamelib/SceneModel.h"

namespace scene::home {

class userViewModel : public SceneModel {
  public:
    // Promotes the player one office: the first wife at the first promotion, the office and
    // merit from the reply, the servant the new office unlocks; then done.
    void reqOfficeUp(std::function<void()> done);
};

}  // namespace scene::home
