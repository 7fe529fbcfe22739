// The daily invasion: the legion waves that every role of the area wears down together in the
// first window of the `raid` table ("9081"), then one boss ("Dravok") in the second, struck by the
// roles and by the regulars of content/raid.json at their pace. Servants fight twice a window at
// most, a restore (item 71) between; attacks earn points (the shop's currency, "9083") and score.
// The boss's final ranking pays its award once per role and day: on the damage ranking, or at the
// next entry when it was never opened.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Raid.h"

namespace devserver {
namespace {

// Only the rows sent are capped here: places and the number of strikers are still taken from the
// full list, so a role in place 140 learns its place without appearing in the rows.
constexpr std::size_t kRankRows = 100;
constexpr std::size_t kKillRows = 20;

struct Windows {
    std::int64_t legionStart, legionEnd, bossStart, bossEnd;
};

// Columns 2 and 3 of rows 1 and 2 give the opening and closing hours. Times are counted back from
// the day's end T, so hour 20 becomes T - 4 * 3600.
Windows windowsOf(const Call& c) {
    const std::int64_t T = dayEnd(c.now);
    auto hour = [&](std::int64_t row, std::size_t k) {
        const json* r = c.config().row("9081", row);
        // A missing row or hour falls back to 24. With the whole row missing, start and end both
        // equal T, which leaves a window that inside() can't match.
        return std::clamp<std::int64_t>(r ? whole(at(*r, k), 24) : 24, 0, 24);
    };
    auto at_ = [T](std::int64_t h) { return T - (24 - h) * 3600; };
    return {at_(hour(1, 2)), at_(hour(1, 3)), at_(hour(2, 2)), at_(hour(2, 3))};
}

// Half-open: the opening second belongs to the window, the closing one does not, so equal bounds
// mean a closed window.
bool inside(std::int64_t now, std::int64_t s, std::int64_t e) {
    return s <= now && now < e;
}

const json& content(const Call& c) {
    return c.content("raid");
}

// The area's event of today; yesterday's boss damage kept for its late awards.
json& event(Call& c) {
    // The key carries the area, so the roles of one area share this object. Callers hold it by
    // reference, and their changes are the stored state.
    json& e = c.world.shared("raid:" + c.player.area);
    const std::int64_t day = dayEnd(c.now);
    if (whole(field(e, "day")) != day) {
        // The carried parts are copied before e is overwritten below, since the assignment
        // discards the old contents. "last" is the previous event stored, with the regulars'
        // damage as it was last brought up to date.
        json last = e.contains("damage") ? json{{"day", e["day"]}, {"damage", e["damage"]}, {"rivals", e["rivals"]}}
                                         : json::object();
        json kills = e.contains("killList") ? e["killList"] : json::array();
        e = {{"day", day},        {"wave", 1},     {"dealt", 0},          {"kills", json::array()},
             {"damage", json::object()}, {"killer", ""},  {"killedAt", 0}, {"rivals", json::object()},
             {"killList", kills}, {"last", last}};
    }
    return e;
}

// The role's own part of today: servant usage per window, points, score and purchases.
json& own(Call& c) {
    json& s = c.state("raid");
    const std::int64_t day = dayEnd(c.now);
    // Only the servant usage is emptied on a new day. Points, score, purchases and awardDay stay,
    // so the balance, the ranking and the purchase counts run on across days.
    if (whole(field(s, "day")) != day) {
        s["day"] = day;
        s["legion"] = json::object();
        s["boss"] = json::object();
    }
    // Guarantees objects for the callers that index or iterate them, also for a role that has no
    // raid state yet.
    for (const char* k : {"exchange", "legion", "boss"})
        if (!s[k].is_object()) s[k] = json::object();
    return s;
}

// Flattens the usage object, keyed by servant id, into rows of [servantID, fights, tired].
json usesOf(const json& uses) {
    json out = json::array();
    for (const auto& [id, u] : uses.items()) out.push_back({whole(json(id)), whole(at(u, 1)), whole(at(u, 2))});
    return out;
}

// A refusal, or the servant's use counted (fought, tired).
std::optional<json> useServant(Call& c, json& uses, std::int64_t servantID) {
    // Call this after the other refusals: success charges the use at once, and nothing here gives
    // it back. An empty optional means the servant may strike.
    if (!c.player.servants.contains(servantID)) return refused("门客不存在");
    json& u = uses[std::to_string(servantID)];
    if (!u.is_array()) u = json::array({0, 0});
    // Tested before tiredness, so a servant at [2, 1] hears that its fights are used up and not
    // that it needs a restore. The full path is [0, 0], [1, 1], restored to [1, 0], then [2, 1].
    if (whole(at(u, 1)) >= 2) return refused("该门客已无出战次数");
    if (whole(at(u, 2)) == 1) return refused("该门客需要恢复");
    u = json::array({whole(at(u, 1)) + 1, 1});
    return std::nullopt;
}

// Points of an award list to the balance and score; the other entries to the role.
void earn(Call& c, std::int64_t points, const Awards& award) {
    // Award entries of type 1, id 8 are added to the points, so 20 points and an entry of 50 raise
    // both balance and score by 70. Entries of type 1, id 9 are not handed to give(). The
    // parameter is a copy, so callers still report their base points.
    json& s = own(c);
    Awards rest;
    for (const auto& e : award) {
        if (e[0] == 1 && e[1] == 8) points += e[3];
        else if (e[0] != 1 || e[1] != 9) rest.push_back(e);
    }
    s["points"] = whole(field(s, "points")) + points;
    s["score"] = whole(field(s, "score")) + points;
    c.give(rest);
}

// ---- Legion ----

std::int64_t waves(const Call& c) {
    return static_cast<std::int64_t>(listOf(c.config().rows("9082")).size());
}

// At least 1, also for a missing row, so that a wave always needs a hit to fall.
std::int64_t powerOf(const Call& c, std::int64_t wave) {
    const json* row = c.config().row("9082", wave);
    return row ? std::max<std::int64_t>(whole(at(*row, 3)), 1) : 1;
}

// Builds [current wave, damage dealt to it, the role's servant usage, today's wave kills].
// attackCrops calls it after its changes, so the reply shows the new state.
json legionInfo(Call& c) {
    json& e = event(c);
    return json::array({e["wave"], e["dealt"], usesOf(own(c)["legion"]), e["kills"]});
}

json intoCrops(Call& c) {
    const Windows w = windowsOf(c);
    if (!inside(c.now, w.legionStart, w.legionEnd)) return refused("蒙古军尚未来袭");
    return ok({{"info", legionInfo(c)}});
}

json attackCrops(Call& c) {
    const Windows w = windowsOf(c);
    if (!inside(c.now, w.legionStart, w.legionEnd)) return refused("蒙古军尚未来袭");
    json& e = event(c);
    const std::int64_t wave = whole(e["wave"]);
    if (wave > waves(c)) return refused("蒙古军团已被全部歼灭");
    // The wave is shared, so another role may have felled it since this client last looked. The
    // check keeps a servant from being spent on a wave the player did not choose.
    if (c.num("legionID") != wave) return refused("该波蒙古军已被击败");
    const std::int64_t servantID = c.num("servantID");
    // The last refusal in the method: past this point the use is counted and the strike has to go
    // through.
    if (auto refusal = useServant(c, own(c)["legion"], servantID)) return *refusal;
    // Even a servant without fight value deals 1, so every counted use moves the wave on.
    const std::int64_t hit = std::max<std::int64_t>(servantFightValue(c.player, c.world, servantID), 1);
    const std::int64_t dealt = whole(e["dealt"]) + hit;
    // Uses the wave number read before any advance, so the blow that fells wave 3 earns 3 * 10
    // points with the default setting.
    const std::int64_t points = whole(field(content(c), "legionPoints"), 10) * wave;
    Awards award;
    std::int64_t outcome = 0;
    if (dealt >= powerOf(c, wave)) {
        outcome = 1;
        award = awardsOf(field(content(c), "waveAward"));
        const json first = award.empty() ? json::array() : toJson({award.front()})[0];
        e["kills"].push_back({c.player.nickName, wave, first, c.player.honorID});
        e["wave"] = wave + 1;
        // Damage beyond the wave's power is lost. With power 1000, 900 dealt and a hit of 300, the
        // next wave starts at 0 and not at 200.
        e["dealt"] = 0;
    } else {
        e["dealt"] = dealt;
    }
    earn(c, points, award);
    return ok({{"info", legionInfo(c)}, {"result", {outcome, points, toJson(award)}}});
}

// ---- Boss ----

// Damage of the regulars at time t: their pace from the boss window's opening, stopped at its close.
std::int64_t rivalDamage(const json& rival, const Windows& w, std::int64_t t) {
    // Only full minutes count: 150 seconds after the opening give 2, so a pace of 500 has dealt
    // 1000. The clamp yields 0 before the opening and a fixed total after the close.
    const std::int64_t minutes = (std::clamp(t, w.bossStart, w.bossEnd) - w.bossStart) / 60;
    return whole(field(rival, "perMinute")) * minutes;
}

// A non-empty "killer" is what marks the boss as dead elsewhere, so the name passed in must not be
// empty. killedAt freezes the regulars' damage at this moment.
void noteKill(Call& c, const std::string& name) {
    json& e = event(c);
    e["killer"] = name;
    e["killedAt"] = c.now;
    char when[32];
    // Game time is converted to epoch seconds first, because localtime_r expects those; the text
    // is then in the server's time zone.
    const std::time_t t = static_cast<std::time_t>(epochOfGameTime(c.now));
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(when, sizeof when, "%m-%d %H:%M", &tm);
    e["killList"].insert(e["killList"].begin(), json::array({name, 0, when}));
    // The newest kill is in front. One entry is added per call, so dropping the last one is enough
    // to hold the limit.
    if (e["killList"].size() > kKillRows) e["killList"].erase(e["killList"].end() - 1);
}

// Brings the regulars' damage up to now (or the kill) and names a killer when the boss falls.
void advanceBoss(Call& c) {
    // Damage is recomputed from the window's opening and overwritten, not added, so repeated calls
    // count nothing twice. Call it before bossLeft or strikers, which read the stored figures.
    json& e = event(c);
    const Windows w = windowsOf(c);
    const bool dead = !text(e["killer"]).empty();
    const std::int64_t t = dead ? whole(e["killedAt"]) : c.now;
    std::int64_t total = 0;
    std::string strongest;
    // Starts below zero so that a regular with no damage yet can still be picked. On a tie the one
    // listed first stays.
    std::int64_t most = -1;
    for (const auto& r : listOf(field(content(c), "rivals"))) {
        const std::int64_t d = rivalDamage(r, w, t);
        e["rivals"][std::to_string(whole(field(r, "userID")))] = d;
        total += d;
        if (d > most) most = d, strongest = text(field(r, "name"));
    }
    for (const auto& [id, d] : e["damage"].items()) total += whole(d);
    const std::int64_t max = whole(field(content(c), "bossBlood"), 1);
    // The kill is noticed when someone calls, so killedAt is the time of that call. The total may
    // then exceed the boss's blood, which bossLeft cuts off at 0.
    if (!dead && total >= max) noteKill(c, strongest);
}

std::int64_t bossLeft(Call& c) {
    json& e = event(c);
    std::int64_t total = 0;
    for (const auto& [id, d] : e["rivals"].items()) total += whole(d);
    for (const auto& [id, d] : e["damage"].items()) total += whole(d);
    return std::max<std::int64_t>(whole(field(content(c), "bossBlood"), 1) - total, 0);
}

struct Striker {
    std::string name;
    std::int64_t userID, honor, damage;
};

// Everyone who struck, strongest first.
std::vector<Striker> strikers(Call& c, const json& damage, const json& rivals) {
    std::vector<Striker> out;
    for (const auto& r : listOf(field(content(c), "rivals"))) {
        const std::int64_t d = whole(field(rivals, std::to_string(whole(field(r, "userID"))).c_str()));
        if (d > 0) out.push_back({text(field(r, "name")), whole(field(r, "userID")), whole(field(r, "honor")), d});
    }
    for (const auto& [id, d] : damage.items()) {
        const std::int64_t userID = whole(json(id));
        const Player* p = c.world.findByUserID(userID);
        // A role that can't be found keeps its place with an empty name, so the places below it do
        // not shift.
        out.push_back({p ? text(p->nickName) : "", userID, p ? p->honorID : 0, whole(d)});
    }
    // The sort is stable and the regulars were added first, so at equal damage a regular ranks
    // ahead of a role.
    std::stable_sort(out.begin(), out.end(), [](const Striker& a, const Striker& b) { return a.damage > b.damage; });
    return out;
}

// Places start at 1, and 0 stands for not ranked.
std::int64_t placeOf(const std::vector<Striker>& list, std::int64_t userID) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].userID == userID) return static_cast<std::int64_t>(i + 1);
    return 0;
}

json bossReply(Call& c) {
    json& e = event(c);
    const auto list = strikers(c, e["damage"], e["rivals"]);
    const std::int64_t mine = whole(field(e["damage"], std::to_string(c.player.userID).c_str()));
    json rank = json::array();
    for (std::size_t i = 0; i < list.size() && i < kRankRows; ++i)
        rank.push_back({list[i].name, 0, list[i].damage, list[i].userID, list[i].honor});
    const json base = {json::array({bossLeft(c), whole(field(content(c), "bossBlood"), 1)}),
                       json::array({e["killer"], static_cast<std::int64_t>(list.size())}),
                       json::array({mine > 0 ? placeOf(list, c.player.userID) : 0, mine}),
                       usesOf(own(c)["boss"])};
    return {{"base", base}, {"rank", rank}};
}

json boss(Call& c) {
    const Windows w = windowsOf(c);
    // There is no check against the closing hour, so the outcome can still be viewed until the day
    // ends.
    if (c.now < w.bossStart) return refused("Dravok尚未来袭");
    advanceBoss(c);
    return ok(bossReply(c));
}

json bossFight(Call& c) {
    const Windows w = windowsOf(c);
    if (!inside(c.now, w.bossStart, w.bossEnd)) return refused("围剿Dravok活动未开启");
    // Must precede the strike: the regulars may have felled the boss by now. In that case no
    // servant is used, and the reply carries zero points and no kill.
    advanceBoss(c);
    json& e = event(c);
    std::int64_t points = 0, kill = 0;
    Awards award;
    if (text(e["killer"]).empty()) {
        const std::int64_t servantID = c.num("servantID");
        if (auto refusal = useServant(c, own(c)["boss"], servantID)) return *refusal;
        const std::int64_t hit =
            std::min(std::max<std::int64_t>(servantFightValue(c.player, c.world, servantID), 1), bossLeft(c));
        json& mine = e["damage"][std::to_string(c.player.userID)];
        mine = whole(mine) + hit;
        points = whole(field(content(c), "bossPoints"), 20);
        if (bossLeft(c) == 0) {
            kill = 1;
            award = awardsOf(field(content(c), "killAward"));
            noteKill(c, text(c.player.nickName));
        }
        earn(c, points, award);
    }
    json reply = bossReply(c);
    reply["info"] = {0, points, kill, toJson(award)};
    return ok(reply);
}

Awards rankAward(const Call& c, std::int64_t place) {
    if (place <= 0) return {};
    // The first row whose limit covers the place wins, so the rows must be in rising order. With
    // limits 1, 3 and 10, place 2 takes the second row and place 11 gets nothing.
    for (const auto& row : listOf(field(content(c), "rankAwards")))
        if (place <= whole(at(row, 1))) return awardsOf(at(row, 2));
    return {};
}

// The ranking award of a day's boss, once: given now and answered with its place.
std::pair<std::int64_t, Awards> claimRankAward(Call& c, std::int64_t day, const json& damage, const json& rivals) {
    json& s = own(c);
    // Days are compared by order, not equality: once a later day's award is taken, an earlier one
    // can no longer be claimed.
    if (whole(field(s, "awardDay")) >= day) return {0, {}};
    const auto list = strikers(c, damage, rivals);
    const std::int64_t place = whole(field(damage, std::to_string(c.player.userID).c_str())) > 0
                                   ? placeOf(list, c.player.userID) : 0;
    const Awards award = rankAward(c, place);
    if (award.empty()) return {place, {}};
    // Set only when there is an award, and before it is paid out, so the same day can't pay twice.
    s["awardDay"] = day;
    earn(c, 0, award);
    return {place, award};
}

json damage(Call& c) {
    const Windows w = windowsOf(c);
    if (c.now < w.bossStart) return refused("Dravok尚未来袭");
    advanceBoss(c);
    json& e = event(c);
    const auto list = strikers(c, e["damage"], e["rivals"]);
    const std::int64_t mine = whole(field(e["damage"], std::to_string(c.player.userID).c_str()));
    std::pair<std::int64_t, Awards> claimed{mine > 0 ? placeOf(list, c.player.userID) : 0, {}};
    // Due once the boss has fallen or fled.
    if (!text(e["killer"]).empty() || c.now >= w.bossEnd)
        claimed = claimRankAward(c, whole(e["day"]), e["damage"], e["rivals"]);
    json rank = json::array();
    for (std::size_t i = 0; i < list.size() && i < kRankRows; ++i) rank.push_back({list[i].name, 0, list[i].damage});
    return ok({{"info", {claimed.first, mine, toJson(claimed.second)}}, {"rank", rank}});
}

// ---- Entry, rankings, shop ----

json enter(Call& c) {
    json& e = event(c);
    json& s = own(c);
    std::pair<std::int64_t, Awards> late{0, {}};
    const json& last = e["last"];
    // Runs before the reply is built, so the points shown already include a late award. "last" is
    // an empty object when no earlier event was stored.
    if (last.contains("damage")) late = claimRankAward(c, whole(last["day"]), last["damage"], last["rivals"]);
    json bought = json::array();
    for (const auto& [sort, n] : s["exchange"].items()) bought.push_back({whole(json(sort)), n});
    return ok({{"info", {late.first, toJson(late.second), whole(field(s, "points")), 0, bought, e["killer"]}}});
}

// Merges the regulars' fixed scores with those of the area's roles. A role without score is left
// out and gets place 0.
json rank(Call& c) {
    struct Row {
        std::string name;
        std::int64_t userID, score;
    };
    std::vector<Row> rows;
    for (const auto& r : listOf(field(content(c), "rivals")))
        rows.push_back({text(field(r, "name")), whole(field(r, "userID")), whole(field(r, "score"))});
    for (Player* p : c.world.players())
        if (p->area == c.player.area)
            if (const std::int64_t score = whole(field(p->module("raid"), "score")); score > 0)
                rows.push_back({text(p->nickName), p->userID, score});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    json score = json::array();
    std::int64_t place = 0;
    // Goes through the whole list and not just the rows sent, so that the caller's own place is
    // found beyond the cap.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].userID == c.player.userID) place = static_cast<std::int64_t>(i + 1);
        if (i < kRankRows) score.push_back({rows[i].name, 0, rows[i].score});
    }
    return ok({{"info", {place, whole(field(own(c), "score"))}}, {"score", score}, {"kill", event(c)["killList"]}});
}

json exchange(Call& c) {
    const std::int64_t sort = c.num("sort");
    const json* row = c.config().row("9083", sort);
    if (!row) return refused("兑换物品不存在");
    json& s = own(c);
    json& times = s["exchange"][std::to_string(sort)];
    const std::int64_t n = whole(times);
    if (n >= whole(at(*row, 4))) return refused("兑换次数用完");
    const double growth = at(*row, 3).is_number() ? at(*row, 3).get<double>() : 0;
    // The price grows with each purchase already made: a base of 100 and a growth of 0.5 cost 100,
    // then 150, then 225. A growth that is not a number leaves the price flat.
    const auto price = static_cast<std::int64_t>(std::floor(static_cast<double>(whole(at(*row, 2))) * std::pow(1 + growth, n)));
    const std::int64_t points = whole(field(s, "points"));
    if (points < price) return refused("积分不足，无法兑换!");
    // Only the balance is spent; the score stays, so buying costs no place in the ranking.
    s["points"] = points - price;
    times = n + 1;
    // Column 5 holds a single entry, so it is wrapped in a list for awardsOf.
    c.give(awardsOf(json::array({at(*row, 5)})));
    return ok({{"info", {whole(s["points"])}}});
}

const Module raid{"raid",
                  {{"140000", enter}, {"140001", rank}, {"140002", exchange}, {"140100", intoCrops},
                   {"140101", attackCrops}, {"140200", boss}, {"140201", bossFight}, {"140202", damage}}};

}  // namespace

json raidRestore(Call& c) {
    const Windows w = windowsOf(c);
    // Type 2 means the legion; every other value is treated as the boss.
    const bool legion = c.num("attackType") == 2;
    if (legion ? !inside(c.now, w.legionStart, w.legionEnd) : !inside(c.now, w.bossStart, w.bossEnd))
        return refused("活动未开启");
    json& uses = own(c)[legion ? "legion" : "boss"];
    const std::string id = std::to_string(c.num("servantID"));
    // contains() comes first because indexing would create the entry. A servant with two fights
    // behind it is refused too, as a restore could not give it another.
    if (!uses.contains(id) || whole(at(uses[id], 2)) != 1 || whole(at(uses[id], 1)) > 1)
        return refused("该门客无需恢复");
    // Payment is the last step that can refuse, so the item is not taken for a restore that does
    // not happen.
    if (auto refusal = c.pay({{2, 71, 0, 1}})) return *refusal;
    // Index 1 here is the same tired mark that at() reads as position 2. The fight count stays, so
    // [1, 1] becomes [1, 0] and one fight remains.
    uses[id][1] = 0;
    return ok();
}

}  // namespace devserver
