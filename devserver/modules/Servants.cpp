// Servants: levels paid in silver toward the next levels' needs ("9004"), up to the rank's cap
// ("9060"), a miracle now and then multiplying the levels of a press ("9050" row 3); books raised by
// a page of their kind (the chance by the book's stars) or by book experience ("9061"); promotion
// to the next rank for its needs, with its rewards; skills raised by skill experience ("9062");
// halos by their level's cost ("9064").
#include <algorithm>

#include "devserver/Module.h"
#include "devserver/modules/Missions.h"

namespace devserver {
namespace {

// Pages by the book's attribute, and the chance in percent of a page by the book's stars.
constexpr std::int64_t kPageOfAttribute[5] = {0, 23, 24, 25, 26};
constexpr std::int64_t kPageChance[6] = {0, 100, 80, 60, 40, 20};
constexpr double kMiracleChance = 10;

Servant* servantOf(Call& c) {
    auto it = c.player.servants.find(c.num("servantID", -1));
    return it == c.player.servants.end() ? nullptr : &it->second;
}

const json* rank(const Call& c, std::int64_t honorID) {
    return c.config().row("9060", honorID);
}

std::int64_t maxLevel(const Call& c, const Servant& s) {
    const json* r = rank(c, s.honorID);
    return r ? whole(at(*r, 3), 1) : 1;
}

std::int64_t needFor(const Call& c, std::int64_t level) {
    const json* row = c.config().row("9004", level);
    return row ? whole(at(*row, 2)) : 0;
}

json enter(Call& c) {
    json rows = json::array();
    for (const auto& [id, s] : c.player.servants) rows.push_back({id, s.exp});
    return ok({{"servant", rows}});
}

// A press spends the silver the role holds on up to ten levels, as far as it reaches; silver that
// does not reach the next level is paid toward it. A miracle multiplies the levels gained.
json levelUp(Call& c) {
    constexpr std::int64_t kLevelsAPress = 10;
    Servant* s = servantOf(c);
    if (!s) return refused("门客不存在");
    const std::int64_t cap = maxLevel(c, *s);
    if (s->lv >= cap) return refused("已达等级上限！");
    if (c.player.money <= 0) return refused("银两不足，无法升级");
    const std::int64_t before = s->lv;
    std::int64_t paid = 0;
    while (s->lv < cap && s->lv - before < kLevelsAPress && c.player.money - paid > 0) {
        const std::int64_t need = std::max<std::int64_t>(needFor(c, s->lv + 1) - s->exp, 0);
        const std::int64_t pay = std::min(need, c.player.money - paid);
        paid += pay;
        s->exp += pay;
        if (pay < need) break;
        ++s->lv;
        s->exp = 0;
    }
    c.give({{1, 2, 0, -paid}});
    bool lucky = false;
    if (s->lv > before && c.random().percent(kMiracleChance)) {
        lucky = true;
        const json* m = c.config().row("9050", 3);
        const std::int64_t multiple = std::max<std::int64_t>(m ? whole(at(*m, 4)) : 1, 1);
        s->lv = std::min(cap, before + (s->lv - before) * multiple);
    }
    if (s->lv > before) missionDone(c, 5, s->lv - before);
    return ok({{"info", {s->lv, s->exp, c.player.money, lucky ? 1 : 0}}});
}

const json* book(const Call& c, std::int64_t id) {
    return c.config().row("9003", id);
}

std::int64_t maxBookLevel(const Call& c, const Servant& s) {
    const json* r = rank(c, s.honorID);
    return r ? whole(at(*r, 4), 1) : 1;
}

json bookByPage(Call& c) {
    Servant* s = servantOf(c);
    const std::int64_t bookID = c.num("bookID", -1);
    if (!s || !s->books.contains(bookID)) return refused("书籍不存在");
    const json* b = book(c, bookID);
    const std::int64_t attribute = b ? whole(at(*b, 3)) : 0;
    const std::int64_t page = c.num("propID", -1);
    if (attribute < 1 || attribute > 4 || page != kPageOfAttribute[attribute]) return refused("道具有误");
    if (s->books[bookID] >= maxBookLevel(c, *s)) return refused("书籍已达等级上限");
    if (c.pay({{2, page, 0, 1}})) return refused("道具不足");
    const std::int64_t star = std::clamp<std::int64_t>(b ? whole(at(*b, 4)) : 1, 1, 5);
    if (c.random().percent(static_cast<double>(kPageChance[star]))) ++s->books[bookID];
    return ok({{"info", {s->books[bookID], c.player.itemCount(page)}}});
}

json bookByExp(Call& c) {
    Servant* s = servantOf(c);
    const std::int64_t bookID = c.num("bookID", -1);
    if (!s || !s->books.contains(bookID)) return refused("书籍不存在");
    if (s->books[bookID] >= maxBookLevel(c, *s)) return refused("书籍已达等级上限");
    const json* b = book(c, bookID);
    const json* cost = c.config().row("9061", b ? whole(at(*b, 4)) : 1);
    const std::int64_t need = cost ? whole(at(*cost, 2)) : 0;
    if (need <= 0 || s->bookExp < need) return refused("书籍经验不足");
    s->bookExp -= need;
    ++s->books[bookID];
    return ok({{"info", {s->books[bookID], s->bookExp}}});
}

json promote(Call& c) {
    Servant* s = servantOf(c);
    if (!s) return refused("门客不存在");
    const json* next = rank(c, s->honorID + 1);
    if (!next) return refused("已达最高品阶");
    if (s->lv < maxLevel(c, *s)) return refused("等级未满，无法提拔");
    if (auto refusal = c.pay(awardsOf(at(*next, 5)))) return *refusal;
    const Awards reward = awardsOf(at(*next, 6));
    ++s->honorID;
    c.give(reward);
    return ok({{"reward", toJson(reward)}});
}

json skillUp(Call& c) {
    Servant* s = servantOf(c);
    const std::int64_t skillID = c.num("skillType", -1);
    if (!s || !s->skills.contains(skillID)) return refused("技能不存在");
    static const json none;
    const json* skill = c.config().row("9062", skillID);
    const json& costs = skill ? at(*skill, 5) : none;
    const std::int64_t lv = s->skills[skillID];
    if (!costs.is_array() || lv + 1 >= static_cast<std::int64_t>(costs.size())) return refused("技能已达等级上限");
    const std::int64_t need = whole(costs[static_cast<std::size_t>(lv)]);
    if (s->skillExp < need) return refused("技能经验不足");
    s->skillExp -= need;
    ++s->skills[skillID];
    json pairs = json::array();
    for (const auto& [id, level] : s->skills) pairs.push_back({id, level});
    return ok({{"info", {s->skillExp, pairs}}});
}

json haloUp(Call& c) {
    Servant* s = servantOf(c);
    const std::int64_t haloID = c.num("haloID", -1);
    if (!s || !s->halos.contains(haloID)) return refused("光环不存在");
    const json* halo = c.config().row("9064", haloID);
    const json* level = nullptr;
    bool hasNext = false;
    for (const auto& l : listOf(at(halo, 2))) {
        if (whole(at(l, 1)) == s->halos[haloID]) level = &l;
        if (whole(at(l, 1)) == s->halos[haloID] + 1) hasNext = true;
    }
    if (!level || !hasNext) return refused("光环已达等级上限");
    if (auto refusal = c.pay(awardsOf(json::array({at(*level, 3)})))) return *refusal;
    ++s->halos[haloID];
    return ok();
}

const Module servants{"servants",
                      {{"040100", enter},
                       {"040101", levelUp},
                       {"040102", bookByPage},
                       {"040103", bookByExp},
                       {"040104", promote},
                       {"040105", skillUp},
                       {"040106", haloUp}}};

}  // namespace
}  // namespace devserver
