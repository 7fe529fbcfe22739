#pragma once
// Placeholders for the shared celebration builders the servant screen shows (the miracle banner
// and the halo level-up popup) until they are part of the shared interface; the screen calls
// only these two, so swapping them for the shared builders touches nothing else.
#include <memory>

#include "ui/module/group.h"

namespace scene::home::servantCelebrations {

// The banner line of row miracleID of the miracle table; removes itself after five seconds.
std::shared_ptr<ui::Group> miracle(int miracleID);
// The halo level-up popup (kind 1 the type-7 set, 2 the type-6 set, 3 servant 39): nothing yet.
std::shared_ptr<ui::Group> upgradeHalo(int kind, int level, int servantID);

}  // namespace scene::home::servantCelebrations
