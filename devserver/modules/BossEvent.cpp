// The boss events: one boss per event and area shared by every role of the area, hit with the
// event's props during the day's hours. Uses earn points (spent in the exchange), score (ranked
// per role and per alliance) and silver; the boss's death opens a box for each role once; after
// the event and its settlement the ranked roles and alliances claim their tiers once. The court's
// regulars (content/bossEvent.json) have already struck, so the lists and the ticker are never empty.
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

// Each command resolves the requested event into a private copy of its tables, then works on two
// records: the area's shared one (boss HP, score rows, notices) and the role's own part (points,
// counters, claim flags). Ranks are not stored; they are worked out from the score rows on each
// request. A hit passes through payment, points, the role's score row, the boss's HP and the
// notices, and is then saved and answered with fresh standings. The personal ranking also creates
// and refreshes the caller's row, so it has to run before that row is written or an alliance total
// is taken in the same reply.
const char* const kTime = "9016", *const kBoss = "9017", *const kBuy = "9441", *const kExchange = "9442",
                  *const kOnce = "9443", *const kAlliance = "9444";
// The row cap applies to the lists in fight replies; the ranking command sends its rows uncut.
constexpr std::size_t kTopRows = 10, kNoticeRows = 20;
// A prop worth 30 points therefore also pays 300 silver.
constexpr std::int64_t kSilverPerPoint = 10;

struct Event {
    std::int64_t id = 0;
    json time, boss, buy, exchange;  // the time record (dated), the allpowerful row, the two lists
};

// The event's tables as the client reads them, times filled for now.
std::optional<Event> eventOf(Call& c, std::int64_t id) {
    if (id <= 0) return std::nullopt;
    // The lists start as empty arrays, so an event without a shop or exchange row still opens and
    // simply offers nothing there.
    Event e{id, nullptr, nullptr, json::array(), json::array()};
    if (const json* cat = c.config().row(kTime, 8))
        for (const auto& r : listOf(at(*cat, 2)))
            if (whole(at(r, 1)) == id) e.time = r;
    const json* boss = c.config().row(kBoss, id);
    if (e.time.is_null() || !boss) return std::nullopt;
    // The times are filled in the copy held by the event, so the shared table keeps its undated
    // form for the next request.
    fillTimes(e.time, c.now);
    e.boss = *boss;
    if (const json* b = c.config().row(kBuy, id)) e.buy = listOf(at(*b, 2));
    if (const json* x = c.config().row(kExchange, id)) e.exchange = listOf(at(*x, 2));
    return e;
}

// time record: [smallType, name, plain, iStart, aStart, aEnd, iEnd, computeTime, pStart, pEnd]
std::int64_t t(const Event& e, std::size_t k) { return whole(at(e.time, k)); }
std::int64_t aStart(const Event& e) { return t(e, 5); }
std::int64_t aEnd(const Event& e) { return t(e, 6); }
std::int64_t iEnd(const Event& e) { return t(e, 7); }
// Ranks count as final once the compute time has run after the end of play; claim() opens after
// this moment.
std::int64_t settled(const Event& e) { return aEnd(e) + t(e, 8); }
std::pair<std::int64_t, std::int64_t> todayHours(const Event& e, std::int64_t now) {
    // Hours are counted back from the end of the current day: with hours 9 and 22, play runs from
    // 15 hours before that midnight to 2 hours before it. An hour of 24 gives midnight itself, and
    // the clamp keeps odd table values inside the day.
    const std::int64_t midnight = dayEnd(now);
    auto hour = [&](std::size_t k) { return std::clamp<std::int64_t>(t(e, k), 0, 24); };
    return {midnight - (24 - hour(9)) * 3600, midnight - (24 - hour(10)) * 3600};
}

// The area's state of the event: {"hp", "scores": {name: [score, alliance]}, "notice": [...]}.
json& bossOf(Call& c, const Event& e) {
    json& area = c.world.shared("bossEvent")[c.player.area];
    json& b = area[std::to_string(e.id)];
    // Seeding happens once per area and event. Later calls find the object and leave HP and scores
    // as the players made them.
    if (!b.is_object()) {
        b = {{"hp", whole(at(e.boss, 4))}, {"scores", json::object()}, {"notice", json::array()}};
        const json& seed = field(field(c.content("bossEvent"), "events"), std::to_string(e.id).c_str());
        // The regulars' scores come off the starting HP, so the score list and the damage agree:
        // with 1000 HP and regulars of 300 and 200, the first visitor meets a boss at 500. The key
        // prefix keeps them apart from roles, whose keys start differently.
        for (const auto& r : listOf(field(seed, "regulars"))) {
            const std::int64_t score = whole(field(r, "score"));
            b["scores"]["npc:" + text(field(r, "name"))] = {score, text(field(r, "alliance")), text(field(r, "name"))};
            b["hp"] = whole(b["hp"]) - score;
        }
        b["notice"] = listOf(field(seed, "notice"));
    }
    return b;
}

// The role's private record for one event, made on first use. Since it is kept by event id,
// purchase counts and claim flags of one event do not touch another's.
json& myPart(Call& c, const Event& e) {
    json& part = c.state("bossEvent")[std::to_string(e.id)];
    if (!part.is_object()) part = json::object();
    return part;
}

// The role's own score lives in the shared scores under its user id, so the ranking sees it.
std::string myKey(const Call& c) { return "role:" + std::to_string(c.player.userID); }

// Gives an empty string for a role without an alliance or one whose id is not in the area's list;
// alliances() leaves rows with an empty name out of its sums.
std::string allianceName(Call& c) {
    if (c.player.allianceID == 0) return "";
    const json& saved = c.world.shared("alliance")[c.player.area];
    for (const auto& a : listOf(field(saved, "alliances")))
        if (whole(field(a, "id")) == c.player.allianceID) return text(field(a, "name"));
    return "";
}

// One ranking as seen by the caller. The rank is text while unranked, and tierOf() relies on that
// type difference to refuse a tier.
struct Ranked {
    json rows = json::array();  // [name, -, score], best first
    json mine;                  // my rank (a number) or "未上榜"
    std::int64_t myScore = 0;
};

// Builds the ranking from the shared rows of [score, alliance, name]. It also writes: the caller's
// row is created if missing, so a first look at the event leaves a row behind.
Ranked personal(Call& c, const Event& e, json& boss) {
    const std::string key = myKey(c);
    json& mine = boss["scores"][key];
    // A new role may bring a score of its own from its seed (an earlier visit of the event).
    if (!mine.is_array()) mine = {whole(field(myPart(c, e), "seedScore")), "", text(c.player.nickName)};
    // Alliance and name are refreshed on each call. A role with 300 points that changes alliance
    // takes all 300 to the new one's total at its next refresh.
    mine[1] = allianceName(c);
    mine[2] = text(c.player.nickName);
    std::vector<std::pair<std::string, json>> list;
    // Rows with no points stay out of the list, so a role that has only looked in remains
    // unranked.
    for (auto& [k, v] : boss["scores"].items())
        if (whole(at(v, 1)) > 0) list.emplace_back(k, v);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return whole(at(a.second, 1)) > whole(at(b.second, 1)); });
    Ranked r;
    r.mine = "未上榜";
    r.myScore = whole(at(mine, 1));
    for (std::size_t i = 0; i < list.size(); ++i) {
        r.rows.push_back({at(list[i].second, 3), 0, at(list[i].second, 1)});
        // Rank is the place in the sorted list, so equal scores still get different ranks: 500,
        // 300, 300 become 1, 2, 3.
        if (list[i].first == key) r.mine = static_cast<std::int64_t>(i + 1);
    }
    return r;
}

// Adds up the members' scores by alliance name, as nothing else identifies the alliance in a score
// row. The map yields names in order and the sort is stable, so tied alliances stand in name
// order.
Ranked alliances(Call& c, json& boss, const std::string& mineName) {
    std::map<std::string, std::int64_t> sums;
    for (auto& [k, v] : boss["scores"].items())
        if (!text(at(v, 2)).empty() && whole(at(v, 1)) > 0) sums[text(at(v, 2))] += whole(at(v, 1));
    std::vector<std::pair<std::string, std::int64_t>> list(sums.begin(), sums.end());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    Ranked r;
    r.mine = "未上榜";
    for (std::size_t i = 0; i < list.size(); ++i) {
        r.rows.push_back({list[i].first, 0, list[i].second});
        if (!mineName.empty() && list[i].first == mineName) {
            r.mine = static_cast<std::int64_t>(i + 1);
            r.myScore = list[i].second;
        }
    }
    return r;
}

json top(const json& rows) {
    json out = json::array();
    for (std::size_t i = 0; i < rows.size() && i < kTopRows; ++i) out.push_back(rows[i]);
    return out;
}

// The tier of a rank: its award list, or null when the rank lies in none.
const json* tierOf(Call& c, const char* table, std::int64_t id, const json& rank) {
    // An unranked caller carries text here, which would fail the integer reads below.
    if (!rank.is_number_integer()) return nullptr;
    const json* row = c.config().row(table, id);
    if (!row) return nullptr;
    // Both bounds are inclusive: with tiers 1 to 3 and 4 to 10, rank 4 falls in the second.
    for (const auto& tier : listOf(at(*row, 2)))
        if (whole(at(tier, 1)) <= rank.get<std::int64_t>() && rank.get<std::int64_t>() <= whole(at(tier, 2)))
            return &at(tier, 3);
    return nullptr;
}

// Answers 3 when claimed, 2 when the rank lies in a tier, 1 otherwise. The claim window is not
// looked at, so 2 can appear while play is still on; claim() checks the time.
int claimState(Call& c, const Event& e, const char* table, const json& rank, const char* claimedKey) {
    if (whole(field(myPart(c, e), claimedKey)) == 1) return 3;
    return tierOf(c, table, e.id, rank) ? 2 : 1;
}

json standing(Call& c, const Event& e, json& boss) {
    // The personal ranking goes first because it refreshes the caller's alliance in the score row,
    // which the alliance sums then read.
    const Ranked me = personal(c, e, boss);
    const std::string aName = allianceName(c);
    const Ranked al = alliances(c, boss, aName);
    return {whole(boss["hp"]), {me.mine, me.myScore}, {aName, al.mine, al.myScore}};
}

json fightReply(Call& c, const Event& e, json& boss, json info) {
    // Both rankings are computed again here, so the lists include whatever the command has just
    // changed.
    const Ranked me = personal(c, e, boss);
    const Ranked al = alliances(c, boss, allianceName(c));
    json notice = boss["notice"];
    return ok({{"info", std::move(info)}, {"rank", top(me.rows)}, {"aRank", top(al.rows)}, {"notice", notice}});
}

// Shared opening of the commands: on an empty result the refusal is filled and must be returned as
// it is.
std::optional<Event> requested(Call& c, json& refusal) {
    auto e = eventOf(c, c.num("activityID"));
    if (!e) refusal = refused("活动尚未开启！");
    return e;
}

// Turns a counter object into [id, count] pairs. Keys must be whole numbers in text, as buy() and
// exchange() write them, since the conversion throws on anything else.
json pairs(const json& counts) {
    json out = json::array();
    for (auto& [k, v] : counts.items()) out.push_back({std::stoll(k), whole(v)});
    return out;
}

// ---- Commands ----

json enter(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    // The part is made an object by myPart(), which the defaulted lookups below need; they throw
    // on any other type.
    json& part = myPart(c, *e);
    return ok({{"info", {whole(field(part, "points")), whole(field(part, "box"))}},
               {"exchange", pairs(part.value("exchanged", json::object()))},
               {"buy", pairs(part.value("bought", json::object()))}});
}

json into(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    json& boss = bossOf(c, *e);
    return fightReply(c, *e, boss, standing(c, *e, boss));
}

// The result points into the event's own list, so it is valid only as long as that event lives.
const json* propRow(const Event& e, std::int64_t propID) {
    for (const auto& p : e.buy)
        if (whole(at(p, 1)) == propID) return &p;
    return nullptr;
}

json use(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    const auto [start, end] = todayHours(*e, c.now);
    // Two windows apply: the event's dates first, then today's hours inside them.
    if (c.now < aStart(*e) || c.now > aEnd(*e)) return refused("活动已结束");
    if (c.now < start) return refused("今日活动尚未开启！");
    if (c.now > end) return refused("今日活动已结束！");
    const std::int64_t propID = c.num("propID");
    const json* row = propRow(*e, propID);
    if (!row) return refused("该道具不能用于本活动");
    // Payment comes after the other checks, so a refused use costs no prop, and before any change
    // to points or HP.
    if (auto short_ = c.pay({{2, propID, 0, 1}})) return *short_;
    const std::int64_t points = std::max<std::int64_t>(0, whole(at(*row, 2)));
    json& boss = bossOf(c, *e);
    // Read before the blow, so that the kill can be told from hits on a boss already down.
    const bool wasAlive = whole(boss["hp"]) > 0;
    const Awards gain{{1, 2, 0, points * kSilverPerPoint}};
    c.give(gain);
    json& part = myPart(c, *e);
    part["points"] = whole(field(part, "points")) + points;
    personal(c, *e, boss);  // makes my score row
    json& mine = boss["scores"][myKey(c)];
    mine[0] = whole(at(mine, 1)) + points;
    // HP may drop below zero: 30 HP hit for 50 leaves -20 and reports the kill. A later hit still
    // earns points, score and silver but leaves HP alone, so the kill is reported once.
    if (wasAlive) boss["hp"] = whole(boss["hp"]) - points;
    const bool killed = wasAlive && whole(boss["hp"]) <= 0;
    json& notice = boss["notice"];
    notice.push_back({text(c.player.nickName), propID, toJson(gain)});
    while (notice.size() > kNoticeRows) notice.erase(notice.begin());
    c.world.saveShared();
    // Taken after the blow. The client reads by position: HP, own standing, alliance standing,
    // then the gain, a constant 0, the points balance, the kill flag and a message.
    json info = standing(c, *e, boss);
    info.push_back(toJson(gain));
    info.push_back(0);
    info.push_back(part["points"]);
    info.push_back(killed ? 1 : 0);
    info.push_back(wasAlive ? "" : "首领已被击败，快去开启宝箱！");
    return fightReply(c, *e, boss, std::move(info));
}

json myInfo(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    json& boss = bossOf(c, *e);
    const Ranked me = personal(c, *e, boss);
    const Ranked al = alliances(c, boss, allianceName(c));
    return ok({{"my",
                {{me.mine, claimState(c, *e, kOnce, me.mine, "onceClaimed")},
                 {al.mine, claimState(c, *e, kAlliance, al.mine, "allianceClaimed")}}}});
}

json rankList(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    json& boss = bossOf(c, *e);
    if (c.num("rankType") == 2) {
        const std::string name = allianceName(c);
        const Ranked al = alliances(c, boss, name);
        return ok({{"my", {al.mine, al.myScore, name}}, {"rank", al.rows}});
    }
    const Ranked me = personal(c, *e, boss);
    return ok({{"my", {me.mine, me.myScore, text(c.player.nickName)}}, {"rank", me.rows}});
}

// Serves both reward kinds; the flag picks the ranking, the tier table and the claimed key
// together, and these three must stay matched.
json claim(Call& c, bool alliance) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    // Both ends are excluded: with play ending at 1000, a compute time of 200 and the event
    // closing at 2000, claims pass from 1201 to 1999.
    if (c.now <= settled(*e) || c.now >= iEnd(*e)) return refused("不在领奖时间内");
    json& boss = bossOf(c, *e);
    const Ranked r = alliance ? alliances(c, boss, allianceName(c)) : personal(c, *e, boss);
    const char* key = alliance ? "allianceClaimed" : "onceClaimed";
    json& part = myPart(c, *e);
    if (whole(field(part, key)) == 1) return refused("奖励已领取");
    const json* tier = tierOf(c, alliance ? kAlliance : kOnce, e->id, r.mine);
    if (!tier) return refused("尚未达到领奖要求");
    // An alliance tier's first list goes to each member who claims; the second is the alliance's.
    const Awards awards = awardsOf(alliance ? at(at(*tier, 1), 1) : *tier);
    part[key] = 1;
    c.give(awards);
    return ok({{"reward", toJson(awards)}});
}

json box(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    json& boss = bossOf(c, *e);
    // Zero or less counts as dead, since the last blow may overshoot.
    if (whole(boss["hp"]) > 0) return refused("首领尚未被击败");
    json& part = myPart(c, *e);
    if (whole(field(part, "box")) == 1) return refused("宝箱已开启");
    const Awards awards = awardsOf(field(field(field(c.content("bossEvent"), "events"), std::to_string(e->id).c_str()), "box"));
    part["box"] = 1;
    c.give(awards);
    return ok({{"reward", toJson(awards)}});
}

json buy(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    // Only the end of play is checked, so props can be bought outside the day's hours.
    if (c.now > aEnd(*e)) return refused("活动已结束");
    const std::int64_t propID = c.num("propID");
    const json* row = propRow(*e, propID);
    if (!row || whole(at(*row, 5)) != 0) return refused("该道具不能购买");
    json& part = myPart(c, *e);
    json& bought = part["bought"];
    if (!bought.is_object()) bought = json::object();
    const std::string key = std::to_string(propID);
    // The count is never reset here, so the limit holds for the whole event and not per day.
    if (whole(bought.value(key, json(0))) >= whole(at(*row, 3))) return refused("已达到购买上限");
    const Awards cost = awardsOf(json::array({at(*row, 4)}));
    if (!cost.empty())
        if (auto short_ = c.pay(cost)) return *short_;
    c.give({{2, propID, 0, 1}});
    // Counted after payment went through, so a refused purchase does not use up the limit.
    bought[key] = whole(bought.value(key, json(0))) + 1;
    return ok();
}

json exchange(Call& c) {
    json refusal;
    auto e = requested(c, refusal);
    if (!e) return refusal;
    const std::int64_t id = c.num("exchangeID");
    const json* offer = nullptr;
    for (const auto& x : e->exchange)
        if (whole(at(x, 1)) == id) offer = &x;
    if (!offer) return refused("没有这个兑换");
    json& part = myPart(c, *e);
    json& done = part["exchanged"];
    if (!done.is_object()) done = json::object();
    const std::string key = std::to_string(id);
    if (whole(done.value(key, json(0))) >= whole(at(*offer, 3))) return refused("已无可兑换次数！");
    const std::int64_t cost = whole(at(*offer, 4));
    if (whole(field(part, "points")) < cost) return refused("积分不足");
    const Awards gain = awardsOf(json::array({at(*offer, 2)}));
    // An offer that yields nothing is refused before points are taken; the reply below also needs
    // a first award to show.
    if (gain.empty()) return refused("没有这个兑换");
    // Only the spendable points shrink: 120 less a cost of 50 leaves 70, while the ranked score in
    // the shared rows stays as it was.
    part["points"] = whole(field(part, "points")) - cost;
    done[key] = whole(done.value(key, json(0))) + 1;
    c.give(gain);
    return ok({{"info", {part["points"], toJson(gain)[0]}}});
}

const Module bossEvent{"bossEvent",
                       {{"091300", enter},
                        {"091301", into},
                        {"091302", use},
                        {"091303", myInfo},
                        {"091304", rankList},
                        {"091305", [](Call& c) { return claim(c, false); }},
                        {"091306", [](Call& c) { return claim(c, true); }},
                        {"091307", box},
                        {"091308", buy},
                        {"091309", exchange}}};

}  // namespace
}  // namespace devserver
