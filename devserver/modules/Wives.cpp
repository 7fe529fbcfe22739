// Wives: the role's wives won ("060100": who, the summons energy that regains every 1800 s up to the
// VIP level's cap, charm, place and experience); an intimate visit for ten ingots a point of favour
// ("060101": favour and
// experience, now and then a miracle and a child); gifts ("060102", what each gives in
// content/wives.json); a summons for one energy ("060103", a wife drawn among the role's) or for all
// of it ("060106"); energy restored by a pill ("060104"); skills raised by experience ("060105",
// the need by "9150").
#include <algorithm>
#include <iterator>
#include <map>

#include "devserver/Module.h"
#include "devserver/modules/Children.h"
#include "devserver/modules/Missions.h"

namespace devserver {
namespace {

constexpr std::int64_t kEnergyInterval = 1800;
constexpr std::int64_t kEnergyPill = 53;
constexpr double kMiracleChance = 10, kBirthChance = 30;

const json& rules(const Call& c) {
    return c.content("wives");
}
std::int64_t rule(const Call& c, const char* name, std::int64_t fallback) {
    return whole(field(rules(c), name), fallback);
}

std::int64_t energyCap(const Call& c) {
    const json* vip = c.config().row("9011", c.player.vipLV);
    return vip ? whole(at(*vip, 6)) : 0;
}

// [count, time of the last gain], regained by now.
json& energy(Call& c) {
    json& e = c.state("wives")["energy"];
    if (!e.is_array() || e.size() < 2) e = {energyCap(c), c.now};
    const Counter now = regain({whole(e[0]), whole(e[1])}, energyCap(c), kEnergyInterval, c.now);
    e = {now.count, now.last};
    return e;
}

void spendEnergy(Call& c, std::int64_t n) {
    json& e = energy(c);
    if (whole(e[0]) >= energyCap(c)) e[1] = c.now;
    e[0] = whole(e[0]) - n;
}

std::int64_t place(const Call& c, std::int64_t wifeID) {
    const json* row = c.config().row("9014", wifeID);
    return row ? whole(at(*row, 8)) : 0;
}

Wife* wifeOf(Call& c, std::int64_t id) {
    auto it = c.player.wives.find(id);
    return it == c.player.wives.end() ? nullptr : &it->second;
}

json enter(Call& c) {
    json ids = json::array(), rows = json::array();
    for (const auto& [id, w] : c.player.wives) {
        ids.push_back(id);
        rows.push_back({id, w.charm, place(c, id), w.exp});
    }
    return ok({{"unLock", ids}, {"energy", energy(c)}, {"wivies", rows}});
}

// The experience of a meeting, doubled by a miracle, and now and then a child.
struct Meeting {
    std::int64_t exp = 0;
    bool miracle = false;
    json children = json::array();
};

Meeting meet(Call& c, std::int64_t wifeID, bool mayBear) {
    Meeting m;
    m.miracle = c.random().percent(kMiracleChance);
    m.exp = rule(c, "meetingExp", 200) * (m.miracle ? 2 : 1);
    c.give({{4, wifeID, 3, m.exp}});
    if (mayBear && c.random().percent(kBirthChance)) m.children.push_back(bornTo(c, wifeID));
    return m;
}

json intimacy(Call& c) {
    const std::int64_t id = c.num("wifeID", -1);
    Wife* w = wifeOf(c, id);
    if (!w) return refused("红颜尚未结识");
    // Ten ingots a point of favour, at most 1000 (a favour below 0 costs nothing), as the screen says.
    const std::int64_t cost = std::clamp<std::int64_t>(w->favor * 10, 0, 1000);
    if (auto refusal = c.pay({{1, 4, 0, cost}})) return *refusal;
    c.give({{4, id, 1, 1}});
    const Meeting m = meet(c, id, true);
    missionDone(c, 6);
    return ok({{"info", {w->favor, c.player.gold, w->exp, m.miracle ? 1 : 0}}, {"child", m.children}});
}

json gift(Call& c) {
    const std::int64_t id = c.num("wifeID", -1);
    Wife* w = wifeOf(c, id);
    if (!w) return refused("红颜尚未结识");
    const std::int64_t prop = c.num("propID", -1);
    const json& gives = field(field(rules(c), "gifts"), std::to_string(prop).c_str());
    if (!gives.is_object()) return refused("该道具无法赏赐");
    if (auto refusal = c.pay({{2, prop, 0, 1}})) return *refusal;
    c.give({{4, id, 1, whole(field(gives, "favor"))}, {4, id, 2, whole(field(gives, "charm"))}});
    return ok({{"info", {w->favor, c.player.itemCount(prop), w->charm}}});
}

std::int64_t drawWife(Call& c) {
    auto it = c.player.wives.begin();
    std::advance(it, c.random().between(0, static_cast<std::int64_t>(c.player.wives.size()) - 1));
    return it->first;
}

json summons(Call& c) {
    if (c.player.wives.empty()) return refused("尚无红颜");
    if (whole(energy(c)[0]) <= 0) return refused("精力不足");
    spendEnergy(c, 1);
    const std::int64_t id = drawWife(c);
    const Meeting m = meet(c, id, true);
    return ok({{"energy", {energy(c), id, c.player.wives[id].exp, m.miracle ? 1 : 0}}, {"child", m.children}});
}

json summonsAll(Call& c) {
    if (c.player.wives.empty()) return refused("尚无红颜");
    const std::int64_t n = whole(energy(c)[0]);
    if (n <= 0) return refused("精力不足");
    spendEnergy(c, n);
    // One row per wife met: her experience after, and a mark per miracle.
    std::map<std::int64_t, json> met;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t id = drawWife(c);
        const Meeting m = meet(c, id, false);  // a one-key summons brings no child
        json& marks = met[id];
        if (!marks.is_array()) marks = json::array();
        if (m.miracle) marks.push_back(1);
    }
    json rows = json::array();
    for (const auto& [id, marks] : met) rows.push_back({id, c.player.wives[id].exp, marks});
    return ok({{"energy", energy(c)}, {"exp", rows}});
}

json restoreEnergy(Call& c) {
    if (c.num("propID", kEnergyPill) != kEnergyPill) return refused("道具有误");
    if (auto refusal = c.pay({{2, kEnergyPill, 0, 1}})) return *refusal;
    json& e = energy(c);
    e = {energyCap(c), c.now};
    return ok({{"energy", e}});
}

json skillUp(Call& c) {
    const std::int64_t id = c.num("wifeID", -1);
    Wife* w = wifeOf(c, id);
    const json* row = c.config().row("9014", id);
    if (!w || !row) return refused("红颜尚未结识");
    const std::int64_t skillID = c.num("skillID", -1);
    const json& skills = at(*row, 7);
    for (std::size_t k = 1; skills.is_array() && k <= skills.size(); ++k) {
        const json& s = skills[k - 1];
        if (whole(at(s, 5)) != skillID) continue;
        if (w->favor < whole(at(s, 1))) return refused("亲密度不足");
        std::int64_t& lv = w->skills.try_emplace(static_cast<std::int64_t>(k), 1).first->second;
        if (lv >= whole(at(s, 4))) return refused("技能已达等级上限");
        // "9150": row k is skill type k, position L of a row is [L, exp to reach L].
        const json& levels = at(c.config().rows("9150"), static_cast<std::size_t>(whole(at(s, 6))));
        const std::int64_t need = whole(at(at(levels, static_cast<std::size_t>(lv + 1)), 2), -1);
        if (need < 0 || w->exp < need) return refused("经验不足");
        c.give({{4, id, 3, -need}});
        ++lv;
        return ok();
    }
    return refused("技能不存在");
}

const Module wives{"wives",
                   {{"060100", enter},
                    {"060101", intimacy},
                    {"060102", gift},
                    {"060103", summons},
                    {"060104", restoreEnergy},
                    {"060105", skillUp},
                    {"060106", summonsAll}}};

}  // namespace
}  // namespace devserver
