#pragma once
// The children screen's model. It holds, for now, what other screens call of it: naming and
// renaming a child ("150101"), which the shared name dialog sends.
#include <functional>
#include <string>

#include "gamelib/SceneModel.h"
#include "gamelib/childNaming.h"

namespace scene::home {

class childViewModel : public SceneModel, public gUI::ChildNaming {
  public:
    using ChangeName = gUI::ChildNaming::ChangeName;
    // The name dialog's contract (gamelib/childNaming.h).
    void reqChangeName(std::function<void()> callback, const ChangeName& args,
                       std::function<void()> onUnchanged = {}) override;
    // Whether any of the player's children, minor or adult, bears the name.
    bool isSameName(const std::string& name) const;
};

}  // namespace scene::home
