#pragma once
// The way out of a household screen: back to the home hub when the player last stood there,
// else to the city map.

namespace scene::home {

// Stands in for the home bars' own return until they are in; it makes the same choice.
void leaveHousehold();

}  // namespace scene::home
