#pragma once
// What the cross-server contest tells the district court beside it: the two districts' totals,
// whether the role takes part (the server decides; the client's flag is not trusted) and the
// contest's window.
#include <cstdint>

#include "devserver/Module.h"

namespace devserver::contest {

// [[own area, total], [rival area, total]].
json totals(Call& c);
bool takesPart(const Call& c);

struct Window {
    std::int64_t iStart = 0, aStart = 0, aEnd = 0, iEnd = 0;
    bool known = false;
};
Window windowOf(const Call& c, std::int64_t type);

// The district the role's court fights against.
std::int64_t rivalArea(const Call& c);

}  // namespace devserver::contest
