#pragma once
// What the hub's flags tell of the timed events: whether a claim waits on the role.
#include "devserver/Module.h"

namespace devserver {

// A listed rank-climb event has ended with the role inside its tiers and its award unclaimed.
bool climbAwardWaits(Call& c);
// A listed goal event's first unclaimed goal, in list order, is reached.
bool goalAwardWaits(Call& c);

}  // namespace devserver
