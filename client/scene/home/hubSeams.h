#pragma once
// What the hub shows of the celebrations and the chat: the servant unlock show, the wife
// arrival popup and the world chat bar (the chat's world channel). Until the celebrations are
// in, their stand-ins (named "...Placeholder" on the stage) keep the hub's order and touch rules.
#include <functional>

#include "engine/display/DisplayObject.h"

namespace hubSeams {

// The servant unlock show above the whole scene, for servants newly unlocked.
void showUnLockServant(bool withTitle = false);
// The wife arrival popup for wifeID; onClose runs once the player has closed it.
void marryAnimations(int wifeID, std::function<void()> onClose);
// The world chat bar, inserted into parent.
void worldChatBar(engine::Group* parent);

}  // namespace hubSeams
