// The home hub and the profile: the hub's flags, the wives won since the last visit (their
// stories play there, and they join the role), the main mission of the chain in
// content/mainMissions.json with its progress measured on the role ("030100", "070200" claims it
// and answers the next), the flags again ("030102"), the promotion to the next office for its merit
// ("030400": a servant of the office's row joins, office 2 brings wife 1), and gift codes
// ("091000", content/giftCodes.json, each once per role).
#include <algorithm>

#include "devserver/Module.h"
#include "devserver/modules/Palace.h"
#include "devserver/modules/Events.h"

namespace devserver {
namespace {

json& hub(Call& c) {
    return c.state("hub");
}

// Main missions: {"name", "goal", "rewards", "key", "task", "target": [kind, id], "measure"}, where
// the measure is "servants" (servants held), "officeLV", "wives" (wives won) or "children".
const json& chain(const Call& c) {
    static const json none = json::array();
    const json& list = field(c.content("mainMissions"), "missions");
    return list.is_array() ? list : none;
}

std::int64_t measure(Call& c, const std::string& what) {
    const Player& p = c.player;
    if (what == "servants") return static_cast<std::int64_t>(p.servants.size());
    if (what == "officeLV") return p.officeLV;
    if (what == "wives") return static_cast<std::int64_t>(p.wives.size());
    if (what == "children") {
        const json& rows = field(c.state("children"), "children");
        return rows.is_array() ? static_cast<std::int64_t>(rows.size()) : 0;
    }
    return 0;
}

// [_, number, reached, _, name, goal, rewards, key, task, target, office mode, progress]
json mainMission(Call& c) {
    const std::int64_t index = whole(field(hub(c), "mission"), 1);
    const json& list = chain(c);
    if (index < 1 || index > static_cast<std::int64_t>(list.size())) return json::array();
    const json& m = list[static_cast<std::size_t>(index - 1)];
    const std::string what = text(field(m, "measure"));
    const std::int64_t goal = whole(field(m, "goal"));
    const std::int64_t progress = std::min(measure(c, what), goal);
    const bool office = what == "officeLV";
    return {0,
            index,
            progress >= goal ? 1 : 0,
            0,
            field(m, "name"),
            goal,
            field(m, "rewards"),
            text(field(m, "key")),
            field(m, "task"),
            field(m, "target"),
            office ? 1 : 0,
            progress};
}

json flags(Call& c) {
    json info = field(c.content("hub"), "flags").is_array() ? c.content("hub")["flags"] : json::array();
    while (info.size() < 20) info.push_back(0);
    info[1] = salaryDue(c) ? 1 : 0;  // the palace's salary, once a day
    // Slot 19: the VIP levels whose welfare the role has claimed (Welfare.cpp keeps them).
    const json& vip = field(c.state("welfare"), "vip");
    info[18] = vip.is_array() ? vip : json::array();
    // Slots 12 and 13: a rank-climb award or a reached goal waits on the role (Events.cpp).
    info[11] = climbAwardWaits(c) ? 1 : 0;
    info[12] = goalAwardWaits(c) ? 1 : 0;
    return info;
}

json enter(Call& c) {
    // Wives won since the last visit: their stories play on the hub, and from now on they are the role's.
    json& pending = hub(c)["pendingWives"];
    json won = pending.is_array() ? pending : json::array();
    pending = json::array();
    for (const auto& id : won) c.give({{4, whole(id), 0, 1}});
    return ok({{"info", flags(c)}, {"wives", won}, {"mission", mainMission(c)}});
}

json refreshFlags(Call& c) {
    const json& f = field(c.content("hub"), "refresh");
    return ok({{"info", f.is_array() ? f : json::array()}});
}

json claimMain(Call& c) {
    const json m = mainMission(c);
    if (m.empty()) return refused("主线任务已全部完成");
    if (whole(m[2]) != 1) return refused("任务未完成");
    c.give(awardsOf(m[6]));
    hub(c)["mission"] = whole(m[1]) + 1;
    return ok({{"mission", mainMission(c)}});
}

json promote(Call& c) {
    Player& p = c.player;
    const json* next = c.config().row("9001", p.officeLV + 1);
    if (!next) return refused("官职已达最高");
    const std::int64_t need = whole(at(*next, 3));
    if (p.exp < need) return refused("政绩不足，无法升官");
    c.give({{1, 5, 0, -need}, {1, 6, 0, 1}});
    if (const std::int64_t servant = whole(at(*next, 4)); servant > 0) c.give({{3, servant, 17, 1}});
    if (p.officeLV == 2) c.give({{4, 1, 0, 1}});
    return ok({{"info", {p.officeLV, p.exp}}});
}

json giftCode(Call& c) {
    const std::string code = c.str("code");
    const json& entry = field(field(c.content("giftCodes"), "codes"), code.c_str());
    auto answer = [](int stat, const Awards& awards) {
        return ok({{"codeStat", {stat}}, {"info", toJson(awards)}});
    };
    if (!entry.is_object()) return answer(-1, {});
    json& used = c.state("giftCodes")["used"];
    if (!used.is_array()) used = json::array();
    if (field(entry, "usedElsewhere") == true || std::find(used.begin(), used.end(), json(code)) != used.end())
        return answer(-3, {});
    const json& pack = field(field(c.content("giftCodes"), "packs"), text(field(entry, "pack")).c_str());
    if (!pack.is_array()) return answer(-2, {});
    used.push_back(code);
    const Awards awards = awardsOf(pack);
    c.give(awards);
    return answer(0, awards);
}

const Module home{"hub",
                  {{"030100", enter},
                   {"030102", refreshFlags},
                   {"070200", claimMain},
                   {"030400", promote},
                   {"091000", giftCode}}};

}  // namespace
}  // namespace devserver
