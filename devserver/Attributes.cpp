/*
 * Works out a player's attributes, a servant's fight value and the player's card from the player
 * record and the configuration tables, without changing either. A Calculator first gathers what
 * depends on the whole household (academy book levels, servants by type, wives' bonuses), then
 * computes one servant and one attribute at a time. The player totals add the children's share to
 * the servants' results, and the card is built on those totals. No result is kept between calls,
 * so each call reflects the record as it stands.
 */
#include "devserver/Attributes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "devserver/Player.h"
#include "devserver/Values.h"
#include "devserver/World.h"

namespace devserver {

namespace {

// Honour set bonuses by the number of servants of the set held (the last one beyond the end).
constexpr std::array<double, 4> kSet6{0.15, 0.3, 0.45, 0.6};
constexpr std::array<double, 5> kSet7{0.2, 0.4, 0.6, 0.8, 1};
constexpr double kServant50 = 0.2, kServant51 = 0.2;
constexpr std::size_t kSwitchHonor = 10, kSwitchIntensify = 23;  // positions in the login's switches

// No servant gives 0, and counts beyond the table use its last entry: with kSet7, 2 servants give
// 0.4 and 7 give 1.
template <std::size_t N>
double ratioFor(const std::array<double, N>& table, std::size_t n) {
    return n == 0 ? 0 : table[std::min(n, N) - 1];
}

// Codes 1 to 4 name one attribute, 5 all four, 6 to 11 the pairs. An unknown code gives an empty
// list, so its effect adds nothing.
std::vector<int> attrsOfCode(std::int64_t code) {
    switch (code) {
        case 1: return {1};
        case 2: return {2};
        case 3: return {3};
        case 4: return {4};
        case 5: return {1, 2, 3, 4};
        case 6: return {1, 2};
        case 7: return {1, 3};
        case 8: return {1, 4};
        case 9: return {2, 3};
        case 10: return {2, 4};
        case 11: return {3, 4};
        default: return {};
    }
}

bool listHas(const json& list, int i) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [i](const json& v) { return whole(v, -1) == i; });
}

struct Bonus {
    double flat = 0, percent = 0;
};

// Holds references, so the player and the world must outlive it. The maps are filled once, in the
// constructor; build a new one after the player's servants, wives or academy change.
class Calculator {
  public:
    Calculator(const Player& p, const World& w) : p_(p), w_(w) {
        // Books gain a level from the academy for every academy level whose first reward names them.
        const std::int64_t academy = whole(field(field(p.modules, "academy"), "level"), 1);
        for (const auto& row : w.config().rows("9210"))
            if (whole(at(row, 1), INT64_MAX) <= academy) ++hanlin_[whole(at(at(at(row, 3), 1), 2))];
        for (const auto& [id, s] : p.servants) {
            const json* row = w.config().row("9002", id);
            // A servant without a configuration row is counted under type 0, which no set bonus
            // reads.
            ++ofType_[row ? whole(at(*row, 4)) : 0];
        }
        // Wives' skills raise named servants, from the favour each skill asks for.
        for (const auto& [wifeID, wife] : p.wives) {
            const json* row = w.config().row("9014", wifeID);
            if (!row) continue;
            const json& skills = at(*row, 7);
            for (std::size_t k = 1; skills.is_array() && k <= skills.size(); ++k) {
                const json& s = skills[k - 1];
                if (whole(at(s, 1)) > wife.favor) continue;
                const json& effect = at(s, 3);
                // Only effects of kind 1 that name a servant are collected.
                if (whole(at(effect, 1)) != 1 || whole(at(effect, 2)) <= 0) continue;
                // Skill levels are keyed by the skill's position from 1; a skill with no stored
                // level counts as level 1. An amount of 1.5 at level 4 adds 6.
                auto lv = wife.skills.find(static_cast<std::int64_t>(k));
                const double amount = number(at(effect, 6)) * static_cast<double>(lv == wife.skills.end() ? 1 : lv->second);
                for (int i : attrsOfCode(whole(at(effect, 3)))) {
                    Bonus& b = wives_[{whole(at(effect, 2)), i}];
                    (whole(at(effect, 4)) == 2 ? b.percent : b.flat) += amount;
                }
            }
        }
    }

    // Every percentage below is taken from base alone, so bonuses add up and never compound.
    std::int64_t servant(std::int64_t id, int i) const {
        auto it = p_.servants.find(id);
        if (it == p_.servants.end()) return 0;
        const Servant& s = it->second;
        const json* row = w_.config().row("9002", id);
        const std::int64_t type = row ? whole(at(*row, 4)) : 0;
        double B = 0;
        for (const auto& [bookID, lv] : s.books) {
            const json* book = w_.config().row("9003", bookID);
            if (!book || whole(at(*book, 3)) != i) continue;
            auto extra = hanlin_.find(bookID);
            // The academy's extra levels count only for books the servant already has.
            B += static_cast<double>(lv + (extra == hanlin_.end() ? 0 : extra->second)) * number(at(*book, 5));
        }
        double P = 0;
        for (const auto& [item, count] : s.pills)
            for (const auto& pill : listOf(w_.content("servantPills")))
                if (whole(at(pill, 2)) == item && whole(at(pill, 3)) == i)
                    P += static_cast<double>(count) * number(at(pill, 4));
        // The level term is 0 at level 1 and grows by the level reached. Level 3 with B = 10 and P
        // = 50 gives 2 * 5 / 2 * 10 * 0.2 + 100 + 50 = 160.
        const double base = static_cast<double>((s.lv - 1) * (s.lv + 2)) / 2 * B * 0.2 + B * 10 + P;
        double H = 0;
        if (switchOf(p_, kSwitchHonor) == 1) {
            // The type is tested before the ID, so a servant gets one of these bonuses at most.
            // Type 6 raises attributes 1 and 3, type 7 only attribute 1, servants 50 and 51
            // whichever is asked.
            if (type == 6) {
                if (i == 1 || i == 3) H = base * ratioFor(kSet6, count(6));
            } else if (type == 7) {
                if (i == 1) H = base * ratioFor(kSet7, count(7));
            } else if (id == 50) {
                H = base * kServant50;
            } else if (id == 51) {
                H = base * kServant51;
            }
        }
        double A = 0;
        if (switchOf(p_, kSwitchIntensify) == 1)
            for (const auto& [haloID, haloLV] : s.halos) {
                const json* halo = w_.config().row("9064", haloID);
                if (!halo) continue;
                const json* level = nullptr;
                for (const auto& l : listOf(at(*halo, 2)))
                    if (whole(at(l, 1)) == haloLV) level = &l;
                if (!level) continue;
                const json& effect = at(*level, 2);
                if (whole(at(effect, 1)) != 1 || !listHas(at(effect, 2), i)) continue;
                const double amount = number(at(effect, 5));
                // Mode 1 adds the amount as it is, mode 2 as a percentage of base; other modes add
                // nothing.
                if (whole(at(effect, 3)) == 1) A += amount;
                if (whole(at(effect, 3)) == 2) A += base * amount / 100;
            }
        double W = 0;
        if (auto b = wives_.find({id, i}); b != wives_.end()) W = b->second.flat + base * b->second.percent / 100;
        // Fractions are dropped once, after the sum: base 101 with a 15% honour bonus is 116.15
        // and gives 116.
        return static_cast<std::int64_t>(std::trunc(base + H + A + W));
    }

  private:
    static double number(const json& v) { return v.is_number() ? v.get<double>() : 0; }
    std::size_t count(std::int64_t type) const {
        auto it = ofType_.find(type);
        return it == ofType_.end() ? 0 : static_cast<std::size_t>(it->second);
    }

    const Player& p_;
    const World& w_;
    std::map<std::int64_t, std::int64_t> hanlin_, ofType_;
    std::map<std::pair<std::int64_t, int>, Bonus> wives_;
};

// Children rows (as "150100" sends them): attributes at 9 to 12, the marriage at 20 with the
// spouse's attributes at 4 to 7 of its detail once married (status 5 or 6).
std::int64_t childrenAttribute(const Player& p, int i) {
    const json& rows = field(field(p.modules, "children"), "children");
    std::int64_t sum = 0;
    for (const auto& row : listOf(rows)) {
        // For attribute 2 this reads position 10 of the child's row, and position 5 of the
        // spouse's detail below.
        sum += whole(at(row, 8 + static_cast<std::size_t>(i)));
        const json& marriage = at(row, 20);
        const std::int64_t status = whole(at(marriage, 1));
        if (status == 5 || status == 6) sum += whole(at(at(marriage, 2), 3 + static_cast<std::size_t>(i)));
    }
    return sum;
}

}  // namespace

std::int64_t switchOf(const Player& p, std::size_t k) {
    return whole(at(p.keys, k));
}

// The book sum takes attribute 1 books at their own levels; academy levels enter only through the
// added attribute. At level 3 with one such book of level 2 and value 5, and no other bonus, it is
// 15000 * 10 + 110 = 150110.
std::int64_t servantFightValue(const Player& p, const World& world, std::int64_t servantID) {
    auto it = p.servants.find(servantID);
    if (it == p.servants.end()) return 0;
    double books = 0;
    for (const auto& [bookID, lv] : it->second.books)
        if (const json* book = world.config().row("9003", bookID); book && whole(at(*book, 3)) == 1)
            books += static_cast<double>(lv) * (at(*book, 5).is_number() ? at(*book, 5).get<double>() : 0);
    return static_cast<std::int64_t>(static_cast<double>(it->second.lv * 5000) * books) +
           servantAttribute(p, world, servantID, 1);
}

// Each call builds a whole Calculator, so loops over servants should share one, as attributesOf
// does.
std::int64_t servantAttribute(const Player& p, const World& world, std::int64_t servantID, int i) {
    return Calculator(p, world).servant(servantID, i);
}

Attributes attributesOf(const Player& p, const World& world) {
    Calculator calc(p, world);
    Attributes a;
    for (int i = 1; i <= 4; ++i) {
        // Each servant's value is already truncated here, so the total can be below the truncated
        // sum of the exact values.
        for (const auto& [id, s] : p.servants) a.of[i] += calc.servant(id, i);
        a.of[i] += childrenAttribute(p, i);
    }
    return a;
}

std::int64_t favourOf(const Player& p) {
    std::int64_t sum = 0;
    for (const auto& [id, w] : p.wives) sum += w.favor;
    return sum;
}

json cardOf(const Player& p, const World& world) {
    const Attributes a = attributesOf(p, world);
    const json& map = field(field(p.modules, "campaign"), "map");
    json titles = json::array();
    // An item used up may remain with count 0, hence the test on the count.
    for (const auto& [id, item] : p.items)
        if (item.count > 0 && ((id >= 62 && id <= 68) || (id >= 192 && id <= 197))) titles.push_back(id);
    // The entries have no names, so their order is the format. An empty first map entry is
    // replaced by "0010101".
    return {p.userID,   p.nickName, p.officeLV, p.vipLV,      a.influence(),
            a.of[1],    a.of[2],    a.of[3],    a.of[4],      p.exp,
            favourOf(p), text(at(map, 1)).empty() ? json("0010101") : at(map, 1),
            p.figureID, 0,          titles};
}

}  // namespace devserver
