// City visits: luck (one back every 900 s up to 90) and stamina (one every 1800 s up to the VIP
// level's `physical`) spent on visits whose outcome the dice draw by the luck: a meeting with a
// wife of the street (five meetings win her; a wife won joins the role and her story waits for the
// hub), silver or grain gained, some lost, or nothing. Reliefs buy luck back with silver, grain
// (20,000 more each time of the day) or ingots ("9010" by the luck, free while the VIP level's
// `freeLuck` lasts); a stamina pill gives one visit; one key visits until the stamina is spent,
// buying luck back below the player's threshold. "160100" to "160104".
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

constexpr std::int64_t kLuckCap = 90, kLuckInterval = 900, kStaminaInterval = 1800;
constexpr std::int64_t kVisitLuck = 2, kReliefLuck = 2, kIngotLuck = 8, kStages = 5, kStaminaPill = 54;
constexpr std::int64_t kReliefBase = 20000;
enum Auto { kNone = 0, kBoth = 1, kSilver = 2, kGrain = 3 };

struct Street {
    Call& c;
    json& s;

    explicit Street(Call& call) : c(call), s(call.state("visits")) {
        if (whole(field(s, "dayEnd")) <= c.now) {
            s["dayEnd"] = dayEnd(c.now);
            s["dTimes"] = 0;
            s["lTimes"] = 0;
        }
        if (!s["luck"].is_array()) s["luck"] = {kLuckCap, c.now};
        if (!s["stamina"].is_array()) s["stamina"] = {staminaCap(), c.now};
        if (!s["wives"].is_object()) s["wives"] = json::object();
        regainAll();
    }

    std::int64_t staminaCap() const {
        const json* vip = c.config().row("9011", c.player.vipLV);
        return vip ? whole(at(*vip, 5)) : 0;
    }
    void regainAll() {
        for (auto [key, cap, interval] : {std::tuple{"luck", kLuckCap, kLuckInterval},
                                          std::tuple{"stamina", staminaCap(), kStaminaInterval}}) {
            json& p = s[key];
            const Counter now = regain({whole(p[0]), whole(p[1])}, cap, interval, c.now);
            p = {now.count, now.last};
        }
    }
    std::int64_t luck() const { return whole(s["luck"][0]); }
    std::int64_t stamina() const { return whole(s["stamina"][0]); }
    void spend(const char* key, std::int64_t n, std::int64_t cap) {
        json& p = s[key];
        if (whole(p[0]) >= cap) p[1] = c.now;
        p[0] = whole(p[0]) - n;
    }
    void addLuck(std::int64_t n) { s["luck"][0] = std::min(kLuckCap, luck() + n); }

    json info() const {
        return {s["luck"], s["stamina"], {s["dTimes"], s["lTimes"]}, {c.player.food, c.player.money},
                {whole(field(s, "autoLuck"), 80), whole(field(s, "autoType"), kNone)}};
    }
    json wives() const {
        json out = json::array();
        for (const auto& [id, stage] : s["wives"].items()) out.push_back({whole(json(id)), stage});
        return out;
    }

    std::int64_t reliefCost() const { return kReliefBase * (1 + whole(s["dTimes"])); }

    // A relief with silver (2) or grain (3): nothing, or the refusal.
    std::optional<json> relieve(std::int64_t type) {
        const std::int64_t cost = reliefCost();
        if (auto refusal = c.pay({{1, type == kSilver ? 2 : 3, 0, cost}}))
            return refused(type == kSilver ? "银两不足，无法赈灾！" : "粮食不足，无法赈灾！");
        s["dTimes"] = whole(s["dTimes"]) + 1;
        addLuck(kReliefLuck);
        return std::nullopt;
    }

    // One visit: [kind, data] as the client reads it, applied to the role.
    json visit() {
        spend("luck", kVisitLuck, kLuckCap);
        spend("stamina", 1, staminaCap());
        const std::int64_t l = std::max<std::int64_t>(luck(), 0);
        const std::size_t kind = c.random().weighted({20, 30 + l / 2, std::max<std::int64_t>(5, 40 - l / 2), 10});
        const std::int64_t scale = 2000 * std::max<std::int64_t>(c.player.officeLV, 1);
        if (kind == 0) return meet();
        if (kind == 1) {
            const Awards gain = {{1, c.random().between(2, 3), 0, scale * (100 + l) / 20}};
            c.give(gain);
            return {2, toJson(gain)};
        }
        if (kind == 2) {
            const std::int64_t type = c.random().between(2, 3);
            const std::int64_t lost = std::min(scale, c.player.amountOf({1, type, 0, 0}));
            c.give({{1, type, 0, -lost}});
            return {3, toJson({{1, type, 0, lost}})};
        }
        return {4, json::array()};
    }

    json meet() {
        const json& street = listOf(field(c.content("visits"), "wives"));
        if (street.empty()) return {4, json::array()};
        const std::int64_t id = whole(street[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(street.size()) - 1))]);
        const bool held = c.player.wives.contains(id);
        const std::string key = std::to_string(id);
        const std::int64_t stage = held ? kStages : std::min(kStages, whole(field(s["wives"], key.c_str())) + 1);
        if (held) {
            c.give({{4, id, 1, 1}});
            return {1, {id, 1}};
        }
        if (stage < kStages) {
            s["wives"][key] = stage;
            return {1, {id, 0}};
        }
        // Won: she joins the role, and her story waits for the hub.
        s["wives"].erase(key);
        c.give({{4, id, 0, 1}});
        json& pending = c.state("hub")["pendingWives"];
        if (!pending.is_array()) pending = json::array();
        pending.push_back(id);
        return {1, {id, 1}};
    }
};

json enter(Call& c) {
    Street st(c);
    return ok({{"info", st.info()}, {"wives", st.wives()}});
}

json visitOnce(Call& c) {
    Street st(c);
    if (st.stamina() < 1) return refused("体力不足");
    if (st.luck() < kVisitLuck) return refused("运势不足");
    const json reward = st.visit();
    return ok({{"reward", reward}, {"info", st.info()}});
}

json staminaPill(Call& c) {
    Street st(c);
    if (auto refusal = c.pay({{2, kStaminaPill, 0, 1}})) return refused("体力丹不足");
    st.s["stamina"][0] = st.stamina() + 1;
    return ok({{"prop", {c.player.itemCount(kStaminaPill)}}, {"info", st.info()}});
}

json relief(Call& c) {
    Street st(c);
    const std::int64_t type = c.num("reliefType", -1);
    if (type == kSilver || type == kGrain) {
        if (auto refusal = st.relieve(type)) return *refusal;
    } else if (type == 4) {
        const json* vip = c.config().row("9011", c.player.vipLV);
        const bool free = vip && whole(at(*vip, 7)) > whole(st.s["lTimes"]);
        std::int64_t price = -1;
        for (const auto& row : c.config().rows("9010"))
            if (whole(at(row, 1)) <= st.luck() && st.luck() <= whole(at(row, 2))) price = whole(at(row, 3));
        if (!free) {
            if (price < 0) return refused("当前运势暂不可转运");
            if (auto refusal = c.pay({{1, 4, 0, price}})) return *refusal;
        }
        st.s["lTimes"] = whole(st.s["lTimes"]) + 1;
        st.addLuck(kIngotLuck);
    } else {
        return refused("赈灾方式不存在");
    }
    return ok({{"source", {c.player.money, c.player.food, c.player.gold}}, {"info", st.info()}});
}

json oneKey(Call& c) {
    Street st(c);
    const std::int64_t autoType = c.num("autoType", kNone), autoLuck = std::clamp<std::int64_t>(c.num("autoLuck", 80), 1, kLuckCap);
    st.s["autoType"] = autoType;
    st.s["autoLuck"] = autoLuck;
    json rewards = json::array();
    while (st.stamina() > 0) {
        // Luck bought back below the threshold, with what the player chose while it lasts.
        while (autoType != kNone && st.luck() < autoLuck) {
            const bool silver = autoType == kSilver || (autoType == kBoth && c.player.money >= st.reliefCost());
            if (st.relieve(silver ? kSilver : kGrain)) break;
        }
        if (st.luck() < kVisitLuck) break;
        rewards.push_back(st.visit());
    }
    if (rewards.empty()) return refused("运势不足，无法一键寻访");
    return ok({{"reward", rewards}, {"info", st.info()}});
}

const Module visits{"visits",
                    {{"160100", enter}, {"160101", visitOnce}, {"160102", staminaPill}, {"160103", relief}, {"160104", oneKey}}};

}  // namespace
}  // namespace devserver
