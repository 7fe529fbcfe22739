#pragma once
// The boss raid's servant restore rides on the campaign's restore command ("100000", attack type 4).
#include "devserver/Module.h"

namespace devserver {

json allianceRestore(Call& c);
// The caller's area's alliances by influence: [name, influence, lv, id, 0, leader, members].
json allianceRanking(Call& c);

}  // namespace devserver
