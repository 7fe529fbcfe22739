/*
 * Applies awards and costs to a role's numbers, and turns the role into JSON and back. Entries
 * travel as four-number arrays: awardsOf reads them from JSON, times scales them, amountOf looks
 * up what the role holds, and apply changes it, a cost being an entry with a negative amount. save
 * and load are a pair and must agree on each key and row layout, or a stored value comes back as
 * its default.
 */
#include "devserver/Player.h"

#include <limits>

#include "devserver/Values.h"

namespace devserver {

namespace {

// Adds without wrapping. Overflow needs both operands to have the same sign, so the sign of b
// tells which limit to return: the maximum plus 5 stays the maximum.
std::int64_t satAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void add(std::int64_t& v, std::int64_t amount) {
    v = satAdd(v, amount);
}

// For holdings that may not go negative: 50 with -80 applied leaves 0. The shortfall is dropped
// silently, so a cost that must be met in full has to be checked beforehand, as Call::pay does.
void floorAdd(std::int64_t& v, std::int64_t amount) {
    v = std::max<std::int64_t>(satAdd(v, amount), 0);
}

// JSON object keys are text, so a map with numeric keys is written as rows of key and value, which
// pairsOf reads back.
json pairs(const std::map<std::int64_t, std::int64_t>& m) {
    json out = json::array();
    for (const auto& [k, v] : m) out.push_back({k, v});
    return out;
}

std::map<std::int64_t, std::int64_t> pairsOf(const json& list) {
    std::map<std::int64_t, std::int64_t> out;
    // Rows that are too short are skipped, and of two rows with the same key the later one wins.
    if (list.is_array())
        for (const auto& p : list)
            if (p.is_array() && p.size() >= 2) out[whole(p[0])] = whole(p[1]);
    return out;
}

}  // namespace

Awards awardsOf(const json& list) {
    Awards out;
    if (!list.is_array()) return out;
    for (const auto& e : list) {
        // A longer entry is accepted, and its elements after the fourth are ignored.
        if (!e.is_array() || e.size() < 4) continue;
        Award a{};
        bool ok = true;
        for (std::size_t k = 0; k < 4; ++k) {
            // A number written as text rejects the whole entry.
            if (!e[k].is_number()) ok = false;
            a[k] = whole(e[k]);
        }
        if (ok) out.push_back(a);
    }
    return out;
}

json toJson(const Awards& list) {
    json out = json::array();
    for (const auto& a : list) out.push_back({a[0], a[1], a[2], a[3]});
    return out;
}

Awards times(const Awards& list, std::int64_t n) {
    Awards out = list;
    for (auto& a : out) {
        std::int64_t r = 0;
        // A product too large for 64 bits becomes the maximum instead of wrapping.
        a[3] = __builtin_mul_overflow(a[3], n, &r) ? std::numeric_limits<std::int64_t>::max() : r;
    }
    return out;
}

json& Player::module(const std::string& name) {
    json& part = modules[name];
    // A new or malformed part becomes an empty object, so the caller can index it by name at once;
    // a value of another type stored there is replaced.
    if (!part.is_object()) part = json::object();
    return part;
}

std::int64_t Player::itemCount(std::int64_t id) const {
    // Uses find because asking for a count must not create a row for an item the role never had.
    auto it = items.find(id);
    return it == items.end() ? 0 : it->second.count;
}

// Gives canPay and pay the holding to compare with a cost; sub and amount are not read. A value
// not listed here, such as office level, reads as 0, so a positive cost in it is refused.
std::int64_t Player::amountOf(const Award& e) const {
    if (e[0] == 2) return itemCount(e[1]);
    if (e[0] != 1) return 0;
    switch (e[1]) {
        case 1: return soldier;
        case 2: return money;
        case 3: return food;
        case 4: return gold;
        case 5: return exp;
        case 12: return contribution;
        default: return 0;
    }
}

// The amount is signed, so awards and costs share this one path. Unknown kinds and ids change
// nothing and report nothing. Only soldiers, silver, grain, ingots and item counts are floored at
// 0; the other sums are just kept from overflowing.
void Player::apply(const Award& e, std::int64_t now, std::int64_t pillItem) {
    const auto [kind, id, sub, amount] = e;
    if (kind == 1) {
        switch (id) {
            case 1: floorAdd(soldier, amount); break;
            case 2: floorAdd(money, amount); break;
            case 3: floorAdd(food, amount); break;
            case 4: floorAdd(gold, amount); break;
            case 5: add(exp, amount); break;
            case 6: add(officeLV, amount); break;
            // The amount is the new title itself, not an increase.
            case 11: honorID = amount; break;
            case 12:
                add(contribution, amount);
                // Spending lowers contribution but not the running total: 100 gained and 30 spent
                // leave 70 and 100.
                if (amount > 0) add(contributionAll, amount);
                break;
            case 13: add(allianceExp, amount); break;
            case 14: add(allianceWealth, amount); break;
            default: break;
        }
    } else if (kind == 2) {
        // The row is created if absent, and it stays when the count falls to 0.
        Item& item = items[id];
        floorAdd(item.count, amount);
        // Only a gain stamps the time, so spending keeps the time of the last gain.
        if (amount > 0) item.getTime = now;
    } else if (kind == 3) {
        if (sub == 17) {
            // A servant already held is left untouched, so a repeated award does not reset its
            // level. The amount plays no part here.
            servants.try_emplace(id);
            return;
        }
        auto it = servants.find(id);
        // Growth for a servant the role does not hold is dropped, not kept for later.
        if (it == servants.end()) return;
        Servant& s = it->second;
        // A pill takes precedence over sub: the amount goes to that pill's count and to no other
        // field.
        if (pillItem > 0) add(s.pills[pillItem], amount);
        else if (sub == 9) add(s.lv, amount);
        else if (sub == 10) add(s.exp, amount);
        else if (sub == 11) add(s.bookExp, amount);
        else if (sub == 12) add(s.skillExp, amount);
    } else if (kind == 4) {
        // Unlike servants, wives are not created by any entry, so an award for an absent one has
        // no effect.
        auto it = wives.find(id);
        if (it == wives.end()) return;
        if (sub == 1) add(it->second.favor, amount);
        else if (sub == 2) add(it->second.charm, amount);
        else if (sub == 3) add(it->second.exp, amount);
    } else if (kind == 6) {
        if (id == 1) add(moneyLV, amount);
        if (id == 2) add(foodLV, amount);
    }
}

json Player::save() const {
    // Item rows are positional: id, count and getTime, which load reads as positions 1, 2 and 3.
    json itemRows = json::array();
    for (const auto& [id, i] : items) itemRows.push_back({id, i.count, i.getTime});
    json servantRows = json::object();
    // Ids become text because they serve as JSON object keys; load turns them back into numbers
    // with whole.
    for (const auto& [id, s] : servants)
        servantRows[std::to_string(id)] = {{"lv", s.lv},           {"exp", s.exp},
                                           {"bookExp", s.bookExp}, {"skillExp", s.skillExp},
                                           {"honorID", s.honorID}, {"pills", pairs(s.pills)},
                                           {"books", pairs(s.books)}, {"skills", pairs(s.skills)},
                                           {"halos", pairs(s.halos)}};
    json wifeRows = json::object();
    for (const auto& [id, w] : wives)
        wifeRows[std::to_string(id)] = {
            {"favor", w.favor}, {"charm", w.charm}, {"exp", w.exp}, {"skills", pairs(w.skills)}};
    // Some keys differ from their fields: rmb is stored as RMB, and allianceExp as exp inside
    // alliance. Changing a key here means changing it in load as well.
    return {{"area", area},
            {"guid", guid},
            {"userID", userID},
            {"hasRole", hasRole},
            {"nickName", nickName},
            {"figureID", figureID},
            {"createTime", createTime},
            {"vipLV", vipLV},
            {"officeLV", officeLV},
            {"foodLV", foodLV},
            {"moneyLV", moneyLV},
            {"soldier", soldier},
            {"money", money},
            {"food", food},
            {"gold", gold},
            {"exp", exp},
            {"RMB", rmb},
            {"honorID", honorID},
            {"huaAnFigureID", huaAnFigureID},
            {"guideID", guideID},
            {"isFirstLogin", isFirstLogin},
            {"monthCardEnd", monthCardEnd},
            {"yearCardEnd", yearCardEnd},
            {"alliance",
             {{"allianceID", allianceID},
              {"contribution", contribution},
              {"contributionAll", contributionAll},
              {"exp", allianceExp},
              {"wealth", allianceWealth}}},
            {"firstRecharge", firstRecharge},
            {"keys", keys},
            {"items", itemRows},
            {"servants", servantRows},
            {"wives", wifeRows},
            {"modules", modules}};
}

Player Player::load(const json& j) {
    Player p;
    // A number absent from the save takes the fallback, and each fallback passed below equals the
    // field's initial value in Player.
    auto n = [&](const char* name, std::int64_t fallback) { return whole(field(j, name), fallback); };
    p.area = text(field(j, "area"));
    p.guid = text(field(j, "guid"));
    p.userID = n("userID", 0);
    // Only a JSON true counts; the number 1 or a missing field leaves the role uncreated.
    p.hasRole = field(j, "hasRole") == true;
    p.nickName = field(j, "nickName").is_string() ? field(j, "nickName") : json("");
    p.figureID = n("figureID", 1);
    p.createTime = n("createTime", 0);
    p.vipLV = n("vipLV", 0);
    p.officeLV = n("officeLV", 1);
    p.foodLV = n("foodLV", 1);
    p.moneyLV = n("moneyLV", 1);
    p.soldier = n("soldier", 0);
    p.money = n("money", 0);
    p.food = n("food", 0);
    p.gold = n("gold", 0);
    p.exp = n("exp", 0);
    p.rmb = n("RMB", 0);
    p.honorID = n("honorID", 0);
    p.huaAnFigureID = n("huaAnFigureID", 0);
    p.guideID = n("guideID", 0);
    p.isFirstLogin = n("isFirstLogin", 0);
    p.monthCardEnd = n("monthCardEnd", 0);
    p.yearCardEnd = n("yearCardEnd", 0);
    const json& alliance = field(j, "alliance");
    p.allianceID = whole(field(alliance, "allianceID"));
    p.contribution = whole(field(alliance, "contribution"));
    p.contributionAll = whole(field(alliance, "contributionAll"));
    p.allianceExp = whole(field(alliance, "exp"));
    p.allianceWealth = whole(field(alliance, "wealth"));
    p.firstRecharge = wholes(field(j, "firstRecharge"));
    p.keys = field(j, "keys").is_array() ? field(j, "keys") : json::array();
    for (const auto& row : listOf(field(j, "items")))
        p.items[whole(at(row, 1))] = Item{whole(at(row, 2)), whole(at(row, 3))};
    if (const json& rows = field(j, "servants"); rows.is_object())
        for (const auto& [id, s] : rows.items()) {
            Servant& servant = p.servants[whole(json(id))];
            // lv and honorID fall back to 1 like a newly awarded servant's.
            servant.lv = whole(field(s, "lv"), 1);
            servant.exp = whole(field(s, "exp"));
            servant.bookExp = whole(field(s, "bookExp"));
            servant.skillExp = whole(field(s, "skillExp"));
            servant.honorID = whole(field(s, "honorID"), 1);
            servant.pills = pairsOf(field(s, "pills"));
            servant.books = pairsOf(field(s, "books"));
            servant.skills = pairsOf(field(s, "skills"));
            servant.halos = pairsOf(field(s, "halos"));
        }
    if (const json& rows = field(j, "wives"); rows.is_object())
        for (const auto& [id, w] : rows.items()) {
            Wife& wife = p.wives[whole(json(id))];
            wife.favor = whole(field(w, "favor"));
            wife.charm = whole(field(w, "charm"));
            wife.exp = whole(field(w, "exp"));
            wife.skills = pairsOf(field(w, "skills"));
        }
    // module() indexes this value by name, which throws on an array or a number, so anything but
    // an object is replaced by an empty one.
    p.modules = field(j, "modules").is_object() ? field(j, "modules") : json::object();
    return p;
}

}  // namespace devserver
