#pragma once
// Feature-unlock hints: the first time a screen finds a feature open it points it out once; the
// game server records each hint shown ("010105") so that it shows once per role.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "gamelib/gGuide.h"

namespace gHint {

// Hint ids already shown to this role.
const std::set<int>& tIsFinish();
// The hints by id (1..11): their touch action, lines built from the unlock table.
const std::map<int, gGuide::Action>& data();
// The hint layer, above the guide layer and below the request queue's layers.
const engine::GroupPtr& group();

// After the login mapping stored tLockScene.
void init();
// Shows the first hint of the list whose condition holds and that was not shown; the completion
// gets its id. Nothing (and no call) when none fits.
void checkTrigger(const std::vector<int>& ids, std::function<void(int id)> completion = {});
// Empties the hint layer and calls the completion with true.
void checkRun(std::function<void(bool)> completion = {});
void doAction(int id, const gGuide::Action& action);

void resetForTests();

}  // namespace gHint
