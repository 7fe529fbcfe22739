// The punitive expedition: a daily ladder of waves, three enemy cards a wave, drawn when the wave
// comes up. A fight sets the role's soldiers times its force against the card's soldiers times
// its power; a win costs the soldiers that beat the card and climbs a wave, a loss costs every
// soldier sent. The one-key sweep prices each reachable wave by the same cost and climbs at once
// once the role's wins reach the threshold. content/taofa.json holds the rules.
#include <algorithm>
#include <cmath>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Ranking.h"

namespace devserver {
namespace {

struct Ladder {
    Call& c;
    json& s;
    const json& rules;

    explicit Ladder(Call& call) : c(call), s(call.state("taofa")), rules(call.content("taofa")) {
        if (whole(field(s, "dayEnd")) <= c.now) {
            s["dayEnd"] = dayEnd(c.now);
            s["wave"] = 1;
            s["cards"] = json::array();
        }
        if (!s.contains("wins")) s["wins"] = 0;
        if (!s.contains("score")) s["score"] = 0;
        if (!s["cards"].is_array() || s["cards"].empty()) draw();
    }

    std::int64_t rule(const char* name) const { return whole(field(rules, name)); }
    std::int64_t wave() const { return whole(s["wave"]); }
    std::int64_t maxWave() const { return std::max<std::int64_t>(rule("maxWave"), 1); }
    bool complete() const { return wave() > maxWave(); }
    std::int64_t force() const { return std::max<std::int64_t>(attributesOf(c.player, c.world).of[1], 1); }

    // The wave's three cards: [npcID, soldiers, drops, power].
    void draw() {
        json cards = json::array();
        const auto& npcs = listOf(field(rules, "npcs"));
        const auto& drops = listOf(field(rules, "drops"));
        if (!complete())
            for (int k = 0; k < 3 && !npcs.empty(); ++k) {
                const std::int64_t w = wave();
                const auto pick = [&](const json& list) {
                    return list[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(list.size()) - 1))];
                };
                const std::int64_t soldier = (rule("soldierBase") + rule("soldierPerWave") * w) * c.random().between(80, 120) / 100;
                // k + 1 different drops: a run of the list from a drawn start.
                json award = json::array();
                const auto start = static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(drops.size())));
                for (std::size_t d = 0; d < static_cast<std::size_t>(1 + k) && d < drops.size(); ++d)
                    award.push_back(drops[(start + d) % drops.size()]);
                cards.push_back({pick(npcs), soldier, award, rule("powerBase") + rule("powerPerWave") * w});
            }
        s["cards"] = cards;
    }

    // The soldiers that beat a card of that many soldiers and that power.
    std::int64_t cost(std::int64_t soldier, std::int64_t power) const {
        return static_cast<std::int64_t>(std::ceil(static_cast<double>(soldier) * static_cast<double>(power) /
                                                   static_cast<double>(force())));
    }
    // What an average card of wave w costs.
    std::int64_t waveCost(std::int64_t w) const {
        return cost(rule("soldierBase") + rule("soldierPerWave") * w, rule("powerBase") + rule("powerPerWave") * w);
    }

    // A won wave: score, merit and one of the card's drops; the next wave's cards.
    Awards win(const json& card) {
        s["wave"] = wave() + 1;
        s["wins"] = whole(s["wins"]) + 1;
        s["score"] = whole(s["score"]) + rule("scorePerWin");
        c.player.exp += rule("meritPerWin");
        Awards got;
        const auto drops = awardsOf(at(card, 3));
        if (!drops.empty()) got.push_back(drops[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(drops.size()) - 1))]);
        c.give(got);
        return got;
    }

    json info() const {
        return {wave(),          json{rule("scorePerWin"), rule("meritPerWin")},
                whole(s["wins"]), rule("oneKeyNeedWave"),
                maxWave(),        whole(s["score"]),
                c.player.soldier, c.player.exp};
    }
    json reply(const Awards& awards) const {
        return ok({{"info", info()}, {"list", s["cards"]}, {"pkReward", toJson(awards)}});
    }

    // Entry k: a sweep up to wave + k - 1; none before the threshold, none the role cannot pay.
    std::vector<std::int64_t> prices() const {
        std::vector<std::int64_t> out;
        if (whole(s["wins"]) < rule("oneKeyNeedWave")) return out;
        std::int64_t total = 0;
        for (std::int64_t w = wave(); w <= maxWave() && out.size() < 50; ++w) {
            total += waveCost(w);
            if (total > c.player.soldier && !out.empty()) break;
            out.push_back(total);
        }
        if (!out.empty() && out.front() > c.player.soldier) out.clear();
        return out;
    }
};

json enter(Call& c) {
    Ladder l(c);
    return ok({{"info", l.info()}, {"list", l.s["cards"]}});
}

json fight(Call& c) {
    Ladder l(c);
    if (l.complete()) return refused("今日讨伐已完成");
    const std::int64_t k = c.num("enemyId");
    const json& cards = l.s["cards"];
    if (k < 1 || k > static_cast<std::int64_t>(cards.size())) return refused("敌人不存在");
    if (c.player.soldier <= 0) return refused("兵力不足！");
    const json card = cards[static_cast<std::size_t>(k - 1)];
    const std::int64_t soldier = whole(at(card, 2)), power = whole(at(card, 4));
    const std::int64_t need = l.cost(soldier, power);
    Awards got;
    std::int64_t npcLeft = 0;
    if (need <= c.player.soldier) {
        c.player.soldier -= need;
        got = l.win(card);
        l.draw();
    } else {
        // The card's soldiers the role's army struck down before it fell; it is whole again next time.
        const double struck = static_cast<double>(c.player.soldier) * static_cast<double>(l.force()) /
                              static_cast<double>(std::max<std::int64_t>(power, 1));
        npcLeft = std::max<std::int64_t>(soldier - static_cast<std::int64_t>(struck), 0);
        c.player.soldier = 0;
    }
    json r = l.reply(got);
    r["npcSoldier"] = {npcLeft};
    return r;
}

json prices(Call& c) {
    Ladder l(c);
    return ok({{"info", l.prices()}});
}

json sweep(Call& c) {
    Ladder l(c);
    const auto list = l.prices();
    const std::int64_t target = c.num("levelNum");
    const std::int64_t k = target - l.wave();
    if (list.empty() || k < 0 || k >= static_cast<std::int64_t>(list.size())) return refused("波数不可选");
    const std::int64_t price = list[static_cast<std::size_t>(k)];
    if (price > c.player.soldier) return refused("士兵不足！");
    c.player.soldier -= price;
    Awards all;
    while (l.wave() <= target) {
        auto got = l.win(l.s["cards"].empty() ? json::array() : l.s["cards"][0]);
        all.insert(all.end(), got.begin(), got.end());
        l.draw();
    }
    return l.reply(all);
}

json rank(Call& c) {
    Ladder mine(c);
    const Ranking r = rankBy(c, "taofa", field(mine.rules, "rivals"));
    return ok({{"rank", {r.place, whole(mine.s["score"])}}, {"taofaRank", r.rows}});
}

const Module taofa{"taofa",
                   {{"100300", enter}, {"100301", fight}, {"100302", prices}, {"100303", sweep}, {"100304", rank}}};

}  // namespace
}  // namespace devserver
