// The prison: the captives of the chapters the campaign has left behind (content/prison.json:
// [mapID, daily prestige, prisonerID] of each chapter), punished one at a time for prestige
// ("9080": the prestige a punishment asks, the punishments a captive takes, its rewards). Prestige
// comes back each day by the last chapter cleared, up to two days' worth. "100200" answers
// [prestige, the captive's place in the list, punishments given], "100201" punishes once and
// "100202" as long as the prestige lasts.
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

struct Prison {
    Call& c;
    json& s;
    std::vector<std::int64_t> captives;  // prisoner ids, in the chapters' order
    std::int64_t daily = 0;

    explicit Prison(Call& call) : c(call), s(call.state("prison")) {
        const std::int64_t chapter = whole(at(field(c.state("campaign"), "map"), 2), 1);
        for (const auto& m : listOf(field(c.content("prison"), "maps"))) {
            const std::int64_t mapID = whole(at(m, 1));
            if (mapID >= chapter) break;
            if (whole(at(m, 3)) != 0) captives.push_back(whole(at(m, 3)));
            daily = whole(at(m, 2));
        }
        if (!s.contains("prisoner")) s["prisoner"] = 1;
        if (!s.contains("times")) s["times"] = 0;
        // A day's prestige for every day begun since the last count, up to two days' worth.
        const std::int64_t today = dayEnd(c.now);
        const std::int64_t last = whole(field(s, "dayEnd"), today);  // a seeded prison starts today
        if (!s.contains("dayEnd")) s["dayEnd"] = today;
        if (last < today) {
            const std::int64_t days = (today - last) / kDay;
            s["prestige"] = std::min(whole(field(s, "prestige")) + days * daily, 2 * daily);
            s["dayEnd"] = today;
        }
    }

    std::int64_t prestige() const { return whole(s["prestige"]); }
    std::int64_t place() const { return whole(s["prisoner"]); }
    std::int64_t times() const { return whole(s["times"]); }
    const json* row() const {
        const auto k = static_cast<std::size_t>(place());
        return k >= 1 && k <= captives.size() ? c.config().row("9080", captives[k - 1]) : nullptr;
    }
    json info(const Awards& awards) const { return {prestige(), place(), times(), toJson(awards)}; }

    // One punishment: its rewards, or nothing when the prestige or the captives run out.
    std::optional<Awards> punish() {
        const json* r = row();
        if (!r || times() >= whole(at(*r, 4)) || prestige() < whole(at(*r, 3))) return std::nullopt;
        s["prestige"] = prestige() - whole(at(*r, 3));
        s["times"] = times() + 1;
        const Awards rewards = awardsOf(at(*r, 5));
        c.give(rewards);
        // A captive who took every punishment makes way for the next one, once there is one.
        if (times() >= whole(at(*r, 4)) && place() < static_cast<std::int64_t>(captives.size())) {
            s["prisoner"] = place() + 1;
            s["times"] = 0;
        }
        return rewards;
    }
};

json enter(Call& c) {
    Prison p(c);
    return ok({{"info", {p.prestige(), p.place(), p.times()}}});
}

json punishOnce(Call& c) {
    Prison p(c);
    if (!p.row()) return refused("牢房中没有囚犯");
    auto rewards = p.punish();
    if (!rewards) return refused(p.times() >= whole(at(*p.row(), 4)) ? "该囚犯已惩罚完毕" : "名望不足");
    return ok({{"info", p.info(*rewards)}});
}

json punishAll(Call& c) {
    Prison p(c);
    Awards all;
    while (auto rewards = p.punish()) all.insert(all.end(), rewards->begin(), rewards->end());
    if (all.empty()) return refused("名望不足");
    return ok({{"info", p.info(all)}});
}

const Module prison{"prison", {{"100200", enter}, {"100201", punishOnce}, {"100202", punishAll}}};

}  // namespace
}  // namespace devserver
