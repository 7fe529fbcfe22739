#pragma once
// A ranking of the area's roles by a score their module part keeps, among the content's regulars
// ([name, score] rows): [the role's place or "未上榜", its score] and the rows [name, 0, score].
#include <string>

#include "devserver/Module.h"

namespace devserver {

struct Ranking {
    json place;
    json rows;
};
Ranking rankBy(Call& c, const std::string& module, const json& regulars, std::size_t shown = 100);

}  // namespace devserver
