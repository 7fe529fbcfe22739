// Producing and affairs. Producing: three rows (silver, grain, soldiers) of collections that
// regain one every cool-down ("9121" by brains) up to the office's caps; a collection yields the
// attribute the client's record computes (brains, political, charm; soldiers cost their grain),
// silver now and then by a miracle ("9050"). Affairs: answered from a count that regains every
// 1800 s up to the office's cap, each answer paying by the affair's kind and drawing the next.
#include "devserver/modules/Household.h"

#include <algorithm>
#include <cmath>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Missions.h"

namespace devserver {
namespace {

constexpr int kTypeOfRow[3] = {2, 3, 1};     // silver, grain, soldiers
constexpr int kAttributeOfType[4] = {0, 4, 2, 3};  // soldiers charm, silver brains, grain political
constexpr std::int64_t kResourceCap = 999900000000;
constexpr std::int64_t kAffairsCool = 1800;

std::int64_t officeField(const Call& c, std::size_t k) {
    const json* row = c.config().row("9001", c.player.officeLV);
    return row ? whole(at(*row, k)) : 0;
}

// ---- Producing ----

std::int64_t coolTime(const Call& c) {
    const std::int64_t brains = attributesOf(c.player, c.world).of[2];
    const json& rules = c.config().rows("9121");
    for (std::size_t k = rules.size(); k >= 1; --k)
        if (whole(at(rules[k - 1], 1), INT64_MAX) < brains) return std::max<std::int64_t>(1, whole(at(rules[k - 1], 2), 1800));
    return 1800;
}

struct Rows {
    json& rows;  // [[count, last, miracle] x 3]
    std::int64_t cool;
};

Rows rows(Call& c) {
    json& part = c.state("producing");
    if (!part["rows"].is_array() || part["rows"].size() < 3) part["rows"] = {{0, c.now, 0}, {0, c.now, 0}, {0, c.now, 0}};
    Rows r{part["rows"], coolTime(c)};
    for (std::size_t k = 0; k < 3; ++k) {
        json& row = r.rows[k];
        const Counter now = regain({whole(at(row, 1)), whole(at(row, 2))}, officeField(c, 5 + k), r.cool, c.now);
        row = {now.count, now.last, 0};
    }
    return r;
}

// One collection's yield for a type, as the client's record computes it.
std::int64_t yieldOf(Call& c, int type) {
    std::int64_t yield = attributesOf(c.player, c.world).of[kAttributeOfType[type]];
    if (type == 1) yield = std::min(yield, c.player.food);
    return std::max<std::int64_t>(yield, 0);
}

std::int64_t miracleFactor(const Call& c) {
    const json* row = c.config().row("9050", 1);
    const std::int64_t factor = row ? whole(at(*row, 4)) : 0;
    return factor > 0 ? factor : 1;
}

// A silver collection turns into a miracle one time in ten, and more often by the VIP level's
// share ("9011" miracle, in percent).
bool miracle(Call& c) {
    constexpr double kBaseChance = 10;
    const json* vip = c.config().row("9011", c.player.vipLV);
    return c.random().percent(kBaseChance + static_cast<double>(vip ? whole(at(*vip, 9)) : 0));
}

void spend(json& row, std::int64_t n, std::int64_t cap, std::int64_t now) {
    const std::int64_t count = whole(at(row, 1));
    // A full row starts its cool-down when it is first spent.
    row = {count - n, count >= cap ? now : whole(at(row, 2)), 0};
}

void gainResource(Call& c, int type, std::int64_t amount) {
    c.give({{1, type, 0, amount}});
    if (type == 1) c.give({{1, 3, 0, -amount}});  // soldiers eat their grain
}

std::int64_t& resource(Player& p, int type) {
    return type == 1 ? p.soldier : type == 2 ? p.money : p.food;
}

int missionOf(int type) {
    return type == 2 ? 1 : type == 3 ? 2 : 3;
}

json producingEnter(Call& c) {
    return ok({{"info", rows(c).rows}});
}

json collect(Call& c) {
    const int type = static_cast<int>(c.num("typeID"));
    const auto* at = std::find(std::begin(kTypeOfRow), std::end(kTypeOfRow), type);
    if (at == std::end(kTypeOfRow)) return refused("经营类型有误");
    const auto k = static_cast<std::size_t>(at - std::begin(kTypeOfRow));
    Rows r = rows(c);
    if (whole(r.rows[k][0]) <= 0) return refused("次数不足！");
    if (resource(c.player, type) >= kResourceCap) return refused(type == 2 ? "银两已达上限！" : type == 3 ? "粮食已达上限！" : "士兵已达上限！");
    if (type == 1 && c.player.food <= 0) return refused("粮食不足！");
    std::int64_t gain = yieldOf(c, type);
    const bool lucky = type == 2 && miracle(c);
    if (lucky) gain *= miracleFactor(c);
    gainResource(c, type, gain);
    spend(r.rows[k], 1, officeField(c, 5 + k), c.now);
    missionDone(c, missionOf(type));
    return ok({{"info", {r.rows[k][0], r.rows[k][1], lucky ? 1 : 0}}});
}

json collectAll(Call& c) {
    Rows r = rows(c);
    json entries = json::array();
    for (std::size_t k = 0; k < 3; ++k) {
        const int type = kTypeOfRow[k];
        const std::int64_t n = whole(r.rows[k][0]);
        if (n <= 0) continue;
        std::int64_t gain = 0;
        json flags = json::array();
        for (std::int64_t i = 0; i < n; ++i) {
            if (type == 1 && c.player.food - gain <= 0) break;
            std::int64_t one = yieldOf(c, type);
            if (type == 1) one = std::min(one, c.player.food - gain);
            if (type == 2) {
                const bool lucky = miracle(c);
                flags.push_back(lucky ? 1 : 0);
                if (lucky) one *= miracleFactor(c);
            }
            gain += one;
        }
        gainResource(c, type, gain);
        spend(r.rows[k], n, officeField(c, 5 + k), c.now);
        missionDone(c, missionOf(type), n);
        entries.push_back({type, flags, gain, r.rows[k][0], r.rows[k][1]});
    }
    if (entries.empty()) return refused("次数不足！");
    return ok({{"info", entries}});
}

// ---- Affairs ----

// [count, time of the last gain, affairsID, questionID]
json& affairs(Call& c) {
    json& part = c.state("affairs");
    json& a = part["affairs"];
    if (!a.is_array() || a.size() < 4) a = {0, c.now, 0, 0};
    const Counter now = regain({std::max<std::int64_t>(whole(a[0]), 0), whole(a[1])}, officeField(c, 8), kAffairsCool, c.now);
    a[0] = now.count;
    a[1] = now.last;
    return a;
}

void drawAffair(Call& c, json& a) {
    const json& table = c.config().rows("9122");
    if (table.empty() || whole(a[0]) <= 0) {
        a[2] = 0;
        a[3] = 0;
        return;
    }
    const json& affair = table[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(table.size()) - 1))];
    const json& questions = at(affair, 2);
    a[2] = whole(at(affair, 1));
    a[3] = questions.is_array() && !questions.empty()
               ? whole(at(questions[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(questions.size()) - 1))], 1))
               : 0;
}

json affairsEnter(Call& c) {
    json& a = affairs(c);
    if (whole(a[2]) == 0) drawAffair(c, a);
    return ok({{"affairs", a}});
}

json answer(Call& c) {
    json& a = affairs(c);
    if (whole(a[0]) <= 0) return refused("政务次数不足");
    const json* affair = c.config().row("9122", whole(a[2]));
    const json* chosen = nullptr;
    for (const auto& q : listOf(at(affair, 2)))
        if (whole(at(q, 1)) == whole(a[3]))
            for (const auto& ans : listOf(at(q, 3)))
                if (whole(at(ans, 1)) == c.num("answerID", -1)) chosen = &ans;
    if (!chosen) return refused("答案有误");
    // The base by the affair's kind: 5000 + 0.1 x office x the kind's attribute total.
    static const int kAttribute[] = {2, 3, 4};
    const std::int64_t kind = whole(a[2]);
    double base = 0;
    if (kind >= 1 && kind <= 3)
        base = 5000 + 0.1 * static_cast<double>(c.player.officeLV) *
                          static_cast<double>(attributesOf(c.player, c.world).of[kAttribute[kind - 1]]);
    const auto amount = static_cast<std::int64_t>(std::floor(base));
    Awards reward = awardsOf(at(*chosen, 3));
    // A merit card of the bag doubles the merit while it lasts.
    const bool doubled = whole(field(c.state("buffs"), "merit")) > c.now;
    for (auto& e : reward) {
        if (e[0] != 1) continue;
        if (e[1] >= 1 && e[1] <= 3) e[3] = amount;
        if (e[1] == 5) e[3] = c.player.officeLV * (doubled ? 2 : 1);
    }
    c.give(reward);
    const std::int64_t count = whole(a[0]);
    a[1] = count >= officeField(c, 8) ? c.now : whole(a[1]);
    a[0] = count - 1;
    drawAffair(c, a);
    missionDone(c, 4);
    return ok({{"affairs", a}, {"reward", toJson(reward)}});
}

const Module household{"household",
                       {{"030200", producingEnter},
                        {"030201", collect},
                        {"030202", collectAll},
                        {"030300", affairsEnter},
                        {"030301", answer}}};

}  // namespace

void restoreProducing(Call& c, int type, std::int64_t n) {
    const auto* at = std::find(std::begin(kTypeOfRow), std::end(kTypeOfRow), type);
    if (at == std::end(kTypeOfRow)) return;
    const auto k = static_cast<std::size_t>(at - std::begin(kTypeOfRow));
    Rows r = rows(c);
    r.rows[k][0] = std::min(officeField(c, 5 + k), std::max<std::int64_t>(whole(r.rows[k][0]), 0) + n);
}

void addAffairs(Call& c, std::int64_t n) {
    json& a = affairs(c);
    a[0] = std::max<std::int64_t>(whole(a[0]), 0) + n;
    if (whole(a[2]) == 0) drawAffair(c, a);
}

}  // namespace devserver
