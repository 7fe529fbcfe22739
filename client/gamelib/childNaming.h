#pragma once
// What the shared name dialog asks of the children screen's model ("home.childView"), which
// implements it: the dialog finds the model by name, so the interface needs no screen code.
#include <functional>
#include <string>

namespace gUI {

class ChildNaming {
  public:
    struct ChangeName {
        int childID = 0;
        std::string nickName;
    };
    virtual ~ChildNaming() = default;
    // Unchanged name: onUnchanged (when given), nothing sent. A name another of the player's
    // children bears: the toast "已有孩子叫这个名字！", nothing sent. Otherwise "150101"; its
    // reply sets the ingots and the child's name, then callback. A refusal calls nothing.
    virtual void reqChangeName(std::function<void()> callback, const ChangeName& args,
                               std::function<void()> onUnchanged) = 0;
};

}  // namespace gUI
