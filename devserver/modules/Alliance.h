#pragma once
// The boss raid's servant restore rides on the campaign's restore command ("100000", attack type 4).
#include "devserver/Module.h"

namespace devserver {

json allianceRestore(Call& c);

}  // namespace devserver
