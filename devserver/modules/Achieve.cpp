// The achievements: each row of "9160" measured on the role (1 influence, 2 office level,
// 3 intimacy, 4 servants, 5 wives), the claimed level kept per achievement; a level is claimed
// only after the one before it and once its target is reached.
#include "devserver/Attributes.h"
#include "devserver/Module.h"

namespace devserver {
namespace {

std::int64_t progressOf(Call& c, std::int64_t a) {
    switch (a) {
        case 1: return attributesOf(c.player, c.world).influence();
        case 2: return c.player.officeLV;
        case 3: return favourOf(c.player);
        case 4: return static_cast<std::int64_t>(c.player.servants.size());
        case 5: return static_cast<std::int64_t>(c.player.wives.size());
        default: return 0;
    }
}

std::int64_t claimedOf(Call& c, std::int64_t a) {
    return whole(field(field(c.state("achieve"), "claimed"), std::to_string(a).c_str()));
}

json enter(Call& c) {
    json info = json::array();
    for (const auto& row : listOf(c.config().rows("9160"))) {
        const std::int64_t a = whole(at(row, 1));
        info.push_back({a, progressOf(c, a), claimedOf(c, a)});
    }
    return ok({{"info", info}});
}

json claim(Call& c) {
    const std::int64_t a = c.num("achieveID"), level = c.num("index");
    const json* row = c.config().row("9160", a);
    if (!row) return refused("成就不存在");
    const json& levels = at(*row, 4);
    const std::int64_t claimed = claimedOf(c, a);
    if (level <= claimed) return refused("已领取");
    if (level != claimed + 1) return refused("请先领取上一级成就");
    const json& step = at(levels, static_cast<std::size_t>(level));
    if (!step.is_array()) return refused("成就不存在");
    const std::int64_t progress = progressOf(c, a);
    if (progress < whole(at(step, 2))) return refused("未完成");
    const Awards awards = awardsOf(at(step, 3));
    c.give(awards);
    c.state("achieve")["claimed"][std::to_string(a)] = level;
    return ok({{"info", {progress, level, toJson(awards)}}});
}

const Module achieve{"achieve", {{"110100", enter}, {"110101", claim}}};

}  // namespace
}  // namespace devserver
