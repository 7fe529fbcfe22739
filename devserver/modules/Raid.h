#pragma once
// The invasion's servant restore rides on the campaign's restore command ("100000", attack type 2
// for the legion window, 3 for the boss window).
#include "devserver/Module.h"

namespace devserver {

json raidRestore(Call& c);

}  // namespace devserver
