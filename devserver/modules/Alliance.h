#pragma once
// The boss raid's servant restore rides on the campaign's restore command ("100000", attack type 4).
#include "devserver/Module.h"

namespace devserver {

json allianceRestore(Call& c);
// The caller's area's alliances by influence: [name, influence, lv, id, 0, leader, members].
json allianceRanking(Call& c);

// The role's alliance as the alliance ranking sees it: its id (0: none), name and the role's
// position in it (1 leader .. 4 member).
struct AllianceSeat {
    std::int64_t allianceID = 0;
    std::string name;
    int position = 0;
};
AllianceSeat allianceSeat(Call& c);

}  // namespace devserver
