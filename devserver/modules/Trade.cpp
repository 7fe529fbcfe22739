// The trade voyage: the day's chain of cities ("9100": levelNum, levelName, imageID, money,
// brains), traded in order. A trade costs the city's silver scaled by its brains against the
// role's: ceil(money × city brains ÷ role brains). Silver enough wins the city (its rewards, the
// score, the next city); too little loses half the role's silver to the contest and the city
// stays. The one-key trade opens once a day's wins have reached the threshold (the best day is
// kept). content/trade.json holds the rules.
#include <algorithm>
#include <cmath>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Ranking.h"

namespace devserver {
namespace {

struct Voyage {
    Call& c;
    json& s;
    const json& rules;
    std::vector<json> cities;

    explicit Voyage(Call& call) : c(call), s(call.state("trade")), rules(call.content("trade")) {
        for (const auto& r : c.config().rows("9100")) cities.push_back(r);
        if (whole(field(s, "dayEnd")) <= c.now) {
            s["dayEnd"] = dayEnd(c.now);
            s["cur"] = 1;
            s["dayWins"] = 0;
        }
        for (const char* k : {"best", "score"})
            if (!s.contains(k)) s[k] = 0;
    }

    std::int64_t cur() const { return whole(s["cur"]); }
    std::int64_t last() const { return std::min<std::int64_t>(static_cast<std::int64_t>(cities.size()), 200); }
    const json* city(std::int64_t n) const {
        return n >= 1 && n <= last() ? &cities[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    std::int64_t brains() const { return std::max<std::int64_t>(attributesOf(c.player, c.world).of[2], 1); }
    std::int64_t cost(std::int64_t n) const {
        const json* r = city(n);
        if (!r) return 0;
        return static_cast<std::int64_t>(std::ceil(static_cast<double>(whole(at(*r, 4))) *
                                                   static_cast<double>(whole(at(*r, 5))) / static_cast<double>(brains())));
    }
    // What city n may give: two of the drops, chosen by its number.
    json awards(std::int64_t n) const {
        const auto& drops = listOf(field(rules, "drops"));
        json out = json::array();
        if (!city(n) || drops.empty()) return out;
        for (std::size_t k = 0; k < 2; ++k) out.push_back(drops[(static_cast<std::size_t>(n) + k) % drops.size()]);
        return out;
    }
    Awards win() {
        const std::int64_t n = cur();
        const auto possible = awardsOf(awards(n));
        Awards got;
        if (!possible.empty())
            got.push_back(possible[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(possible.size()) - 1))]);
        c.give(got);
        s["cur"] = n + 1;
        s["dayWins"] = whole(s["dayWins"]) + 1;
        s["best"] = std::max(whole(s["best"]), whole(s["dayWins"]));
        s["score"] = whole(s["score"]) + whole(field(rules, "scorePerCity")) * (1 + (n - 1) / 20);
        return got;
    }
    json info() const {
        return {cur(), 1, whole(s["best"]), whole(field(rules, "oneKeyNeedWave")), last(), whole(s["score"]),
                c.player.money, awards(cur())};
    }
    std::vector<std::int64_t> costs() const {
        std::vector<std::int64_t> out;
        if (whole(s["best"]) < whole(field(rules, "oneKeyNeedWave"))) return out;
        std::int64_t total = 0;
        for (std::int64_t n = cur(); n <= last() && out.size() < 50; ++n) {
            total += cost(n);
            if (total > c.player.money) break;
            out.push_back(total);
        }
        return out;
    }
};

json enter(Call& c) {
    Voyage v(c);
    return ok({{"info", v.info()}});
}

json trade(Call& c) {
    Voyage v(c);
    if (!v.city(v.cur())) return refused("今日通商已完成");
    if (c.num("tradeID") != v.cur()) return refused("请按顺序通商");
    const std::int64_t cityMoney = whole(at(*v.city(v.cur()), 4));
    const std::int64_t need = v.cost(v.cur());
    if (c.player.money <= 0) return refused("银两不足");
    Awards got;
    std::int64_t left = 0;
    if (need <= c.player.money) {
        c.player.money -= need;
        got = v.win();
    } else {
        const std::int64_t spent = (c.player.money + 1) / 2;
        c.player.money -= spent;
        // What the spent silver was worth against the city's, at the same rate.
        left = std::max<std::int64_t>(cityMoney - spent * cityMoney / std::max<std::int64_t>(need, 1), 0);
    }
    return ok({{"info", v.info()}, {"pkInfo", {left, toJson(got)}}});
}

json costs(Call& c) {
    Voyage v(c);
    return ok({{"info", v.costs()}});
}

json oneKey(Call& c) {
    Voyage v(c);
    const auto list = v.costs();
    const std::int64_t k = c.num("levelNum") - v.cur();
    if (list.empty() || k < 0 || k >= static_cast<std::int64_t>(list.size())) return refused("城市不可选");
    c.player.money -= list[static_cast<std::size_t>(k)];
    Awards all;
    for (std::int64_t i = 0; i <= k; ++i) {
        auto got = v.win();
        all.insert(all.end(), got.begin(), got.end());
    }
    return ok({{"info", v.info()}, {"pkReward", toJson(all)}});
}

json rank(Call& c) {
    Voyage v(c);
    const Ranking r = rankBy(c, "trade", field(v.rules, "rivals"));
    return ok({{"rank", {r.place, whole(v.s["score"])}}, {"tradeRank", r.rows}});
}

const Module tradeModule{"trade",
                         {{"100400", enter}, {"100401", trade}, {"100402", costs}, {"100403", oneKey}, {"100404", rank}}};

}  // namespace
}  // namespace devserver
