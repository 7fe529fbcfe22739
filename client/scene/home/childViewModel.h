#pragma once
// The children screen's model. It holds, for now, what other screens call of it: naming and
// renaming a child ("150101"), which the shared name dialog sends.
#include <functional>
#include <string>

#include "gamelib/SceneModel.h"

namespace scene::home {

class childViewModel : public SceneModel {
  public:
    struct ChangeName {
        int childID = 0;
        std::string nickName;
    };
    // Unchanged name: onUnchanged (when given), nothing sent. A name another of the player's
    // children bears: the toast "已有孩子叫这个名字！", nothing sent. Otherwise "150101"; its
    // reply sets the ingots and the child's name, then callback. A refusal calls nothing.
    void reqChangeName(std::function<void()> callback, const ChangeName& args,
                       std::function<void()> onUnchanged = {});
    // Whether any of the player's children, minor or adult, bears the name.
    bool isSameName(const std::string& name) const;
};

}  // namespace scene::home
