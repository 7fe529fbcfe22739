// The timed events: rank-climb rankings ("090700" to "090704", category 1 of activeTime) and the
// limited-time goals ("090500" to "090502", category 2). The calendar is the table the client
// syncs; its times are written relative to the role's login, so every phase (before, running,
// counting, claiming, ended) is there at any date. Spending is measured from the role's ledger
// since an event's start, the other measures from content/events.json; rivals come from there.
#include <algorithm>

#include "devserver/modules/Events.h"
#include "devserver/modules/Alliance.h"

namespace devserver {
namespace {

constexpr std::int64_t kAllianceType = 5;
constexpr std::size_t kRankRows = 50;
const char* const kUnranked = "未上榜";

struct Window {
    std::int64_t type = 0, aStart = 0, aEnd = 0, iEnd = 0, computeTime = 0;
};

// The calendar's times count from the role's login (or, for a role that never logged in here,
// its first look at an event), so they stand still while the role plays.
std::int64_t anchorOf(Call& c) {
    json& a = c.state("events")["anchor"];
    if (!a.is_number_integer()) a = c.now;
    return a.get<std::int64_t>();
}

// The category's records as the client holds them: [smallType, name, plain, iStart, aStart, aEnd, iEnd, computeTime, ...].
std::vector<Window> windows(Call& c, std::int64_t category) {
    std::vector<Window> out;
    for (const auto& row : c.config().rows("9016")) {
        if (whole(at(row, 1)) != category) continue;
        json records = at(row, 2);
        fillTimes(records, anchorOf(c));
        for (const auto& r : listOf(records))
            out.push_back({whole(at(r, 1)), whole(at(r, 5)), whole(at(r, 6)), whole(at(r, 7)), whole(at(r, 8))});
    }
    return out;
}

std::optional<Window> windowOf(Call& c, std::int64_t category, std::int64_t type) {
    for (const auto& w : windows(c, category))
        if (w.type == type) return w;
    return std::nullopt;
}

// Spent since t: soldiers (1), silver (2) or grain (3), from the ledger.
std::int64_t spent(Call& c, std::int64_t id, std::int64_t since) {
    std::int64_t sum = 0;
    for (const auto& line : c.world.ledger(c.player))
        if (line.time >= since && line.entry[0] == 1 && line.entry[1] == id && line.entry[3] < 0) sum -= line.entry[3];
    return sum;
}

const json& eventContent(Call& c, const char* kind, std::int64_t type) {
    return field(field(c.content("events"), kind), std::to_string(type).c_str());
}

// ---- limited-time goals ----

// Goal types 1 silver, 2 soldiers, 3 grain spent.
std::int64_t goalProgress(Call& c, const Window& w) {
    static const std::int64_t resource[] = {0, 2, 1, 3};
    const std::int64_t base = whole(field(eventContent(c, "limit", w.type), "base"));
    if (w.type < 1 || w.type > 3) return base;
    return base + spent(c, resource[w.type], w.aStart);
}

json& claimedGoals(Call& c, std::int64_t type) {
    json& part = c.state("events")["limit"];
    if (!part.is_object()) part = json::object();
    json& list = part[std::to_string(type)];
    if (!list.is_array()) list = json::array();
    return list;
}

const json* goalsOf(Call& c, std::int64_t type) {
    for (const auto& row : c.config().rows("9425"))
        if (whole(at(row, 1)) == type) return &at(row, 4);
    return nullptr;
}

bool listed(const Window& w, std::int64_t now) { return w.aStart <= now && now <= w.iEnd; }

json limitEnter(Call& c) {
    json info = json::array();
    for (const auto& w : windows(c, 2))
        if (listed(w, c.now)) info.push_back({w.type, goalProgress(c, w), claimedGoals(c, w.type)});
    return ok({{"info", info}});
}

// Rivals' rows [name, userID, value] with the role's own, best first.
json ranking(Call& c, const char* kind, std::int64_t type, const json& mine) {
    json rows = json::array();
    for (const auto& r : listOf(field(eventContent(c, kind, type), "rivals"))) rows.push_back(r);
    if (!mine.is_null()) rows.push_back(mine);
    std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) { return whole(at(a, 3)) > whole(at(b, 3)); });
    if (rows.size() > kRankRows) rows.erase(rows.begin() + kRankRows, rows.end());
    return rows;
}

json rankOfRole(const json& rows, std::int64_t userID) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (whole(at(rows[i], 2)) == userID) return static_cast<std::int64_t>(i + 1);
    return kUnranked;
}

json limitRank(Call& c) {
    const auto w = windowOf(c, 2, c.num("limitType"));
    if (!w || !listed(*w, c.now)) return refused("活动未开启");
    const std::int64_t mine = goalProgress(c, *w);
    const json rows = ranking(c, "limit", w->type, {c.player.nickName, c.player.userID, mine});
    return ok({{"rank", rows}, {"info", {rankOfRole(rows, c.player.userID), mine}}});
}

json limitClaim(Call& c) {
    const auto w = windowOf(c, 2, c.num("limitType"));
    if (!w || !listed(*w, c.now)) return refused("活动已结束");
    const std::int64_t goal = c.num("goal", -1);
    const json* goals = goalsOf(c, w->type);
    const json* found = nullptr;
    for (const auto& g : goals ? listOf(*goals) : listOf(json()))
        if (whole(at(g, 1)) == goal) found = &g;
    if (!found) return refused("参数错误");
    json& claimed = claimedGoals(c, w->type);
    if (std::find(claimed.begin(), claimed.end(), json(goal)) != claimed.end()) return refused("奖励已领取");
    if (goalProgress(c, *w) < goal) return refused("未达到领取条件");
    const Awards awards = awardsOf(at(*found, 2));
    claimed.push_back(goal);
    c.give(awards);
    return ok({{"reward", toJson(awards)}});
}

// ---- rank-climb ----

// The role's measure: spending for 7 silver, 8 grain, 9 soldiers; the others from the content.
std::int64_t climbValue(Call& c, const Window& w) {
    const std::int64_t base = whole(field(eventContent(c, "rank", w.type), "base"));
    switch (w.type) {
        case 7: return base + spent(c, 2, w.aStart);
        case 8: return base + spent(c, 3, w.aStart);
        case 9: return base + spent(c, 1, w.aStart);
        default: return base;
    }
}

json climbRows(Call& c, const Window& w) {
    if (w.type != kAllianceType) return ranking(c, "rank", w.type, {c.player.nickName, c.player.userID, climbValue(c, w)});
    // The role's alliance stands in the ranking under its own name.
    const AllianceSeat seat = allianceSeat(c);
    if (seat.allianceID == 0) return ranking(c, "rank", w.type, nullptr);
    return ranking(c, "rank", w.type, {seat.name, c.player.userID, climbValue(c, w)});
}

const json& tiersOf(Call& c, std::int64_t type) {
    for (const auto& row : c.config().rows(type == kAllianceType ? "9424" : "9423"))
        if (whole(at(row, 1)) == type) return at(row, 2);
    return at(json(), 1);
}

// The tier that holds the rank, or null.
const json* tierOf(Call& c, std::int64_t type, const json& rank) {
    if (!rank.is_number_integer()) return nullptr;
    const std::int64_t r = rank.get<std::int64_t>();
    for (const auto& t : listOf(tiersOf(c, type)))
        if (whole(at(t, 1)) <= r && r <= whole(at(t, 2))) return &t;
    return nullptr;
}

bool climbClaimed(Call& c, std::int64_t type) {
    const json& list = field(c.state("events"), "climbed");
    return list.is_array() && std::find(list.begin(), list.end(), json(type)) != list.end();
}

std::int64_t claimState(Call& c, const Window& w, const json& rank) {
    if (w.type != kAllianceType) return climbClaimed(c, w.type) ? 1 : 0;
    if (climbClaimed(c, w.type)) return 3;
    return c.now >= w.aEnd && tierOf(c, w.type, rank) ? 2 : 0;
}

json climbEnter(Call& c) {
    json info = json::array();
    for (const auto& w : windows(c, 1)) {
        if (!listed(w, c.now)) continue;
        const json rank = rankOfRole(climbRows(c, w), c.player.userID);
        info.push_back({w.type, rank, claimState(c, w, rank)});
    }
    return ok({{"info", info}});
}

json climbList(Call& c) {
    const auto w = windowOf(c, 1, c.num("rankType"));
    if (!w || !listed(*w, c.now)) return refused("活动未开启");
    if ((w->type == kAllianceType) != (c.cmd == "090703")) return refused("参数错误");
    const json rows = climbRows(c, *w);
    json info = {rankOfRole(rows, c.player.userID), climbValue(c, *w)};
    if (w->type == kAllianceType) info.push_back(allianceSeat(c).name);
    return ok({{"rank", rows}, {"info", info}});
}

bool goalWaits(Call& c, const Window& w) {
    const json* goals = goalsOf(c, w.type);
    const json& claimed = claimedGoals(c, w.type);
    for (const auto& g : goals ? listOf(*goals) : listOf(json())) {
        if (std::find(claimed.begin(), claimed.end(), json(whole(at(g, 1)))) != claimed.end()) continue;
        return whole(at(g, 1)) <= goalProgress(c, w);
    }
    return false;
}

bool climbWaits(Call& c, const Window& w) {
    if (!(w.aEnd < c.now && c.now <= w.iEnd) || climbClaimed(c, w.type)) return false;
    return tierOf(c, w.type, rankOfRole(climbRows(c, w), c.player.userID)) != nullptr;
}

json climbClaim(Call& c) {
    const auto w = windowOf(c, 1, c.num("rankType"));
    if (!w) return refused("活动未开启");
    if ((w->type == kAllianceType) != (c.cmd == "090704")) return refused("参数错误");
    if (c.now < w->aEnd + w->computeTime) return refused("排名统计中");
    if (c.now > w->iEnd) return refused("领奖时间已过");
    if (climbClaimed(c, w->type)) return refused("奖励已领取");
    const json* tier = tierOf(c, w->type, rankOfRole(climbRows(c, *w), c.player.userID));
    if (!tier) return refused("未达到领奖要求");
    Awards awards;
    if (w->type == kAllianceType) {
        // The alliance's award by the role's position; a position without its own row takes the
        // member's share (position 4).
        const int position = allianceSeat(c).position;
        const json* own = nullptr;
        const json* member = nullptr;
        for (const auto& p : listOf(at(*tier, 3))) {
            if (whole(at(p, 1)) == position) own = &p;
            if (whole(at(p, 1)) == 4) member = &p;
        }
        if (const json* row = own ? own : member) awards = awardsOf(at(*row, 2));
    } else {
        awards = awardsOf(at(*tier, 3));
    }
    json& list = c.state("events")["climbed"];
    if (!list.is_array()) list = json::array();
    list.push_back(w->type);
    c.give(awards);
    return ok({{"reward", toJson(awards)}});
}

// The calendar's times count from the login.
void loginPart(Player& p, World& world, json&) { p.module("events")["anchor"] = world.now(); }

const Module events{"events",
                    {{"090500", limitEnter},
                     {"090501", limitRank},
                     {"090502", limitClaim},
                     {"090700", climbEnter},
                     {"090701", climbList},
                     {"090702", climbClaim},
                     {"090703", climbList},
                     {"090704", climbClaim}},
                    loginPart};

}  // namespace

bool climbAwardWaits(Call& c) {
    for (const auto& w : windows(c, 1))
        if (climbWaits(c, w)) return true;
    return false;
}

bool goalAwardWaits(Call& c) {
    for (const auto& w : windows(c, 2))
        if (listed(w, c.now) && goalWaits(c, w)) return true;
    return false;
}

}  // namespace devserver
