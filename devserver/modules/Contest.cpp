// Cross-server contests: the game server's enter ("200200") names the area-rank server (this one)
// and the role's award states; the area-rank server answers the personal rank, the rank list of
// both districts and the claims. The rival district's players come from content/contest.json; the
// role's own growth is its seeded growth plus what its yamen score gained since it first came.
// Claims are taken once each, only from the end of the running window to the end of the listing.
#include <algorithm>

#include "devserver/modules/Contest.h"

namespace devserver {
namespace contest {

Window windowOf(const Call& c, std::int64_t type) {
    const json* row = c.config().row("9016", 9);
    if (!row) return {};
    const json& record = at(at(*row, 2), static_cast<std::size_t>(std::max<std::int64_t>(type, 0)));
    if (!record.is_array()) return {};
    return {whole(at(record, 4)), whole(at(record, 5)), whole(at(record, 6)), whole(at(record, 7)), true};
}

bool takesPart(const Call& c) {
    return c.player.itemCount(whole(field(c.content("contest"), "propID"), 213)) >= 1;
}

std::int64_t rivalArea(const Call& c) {
    const std::int64_t own = whole(json(c.player.area));
    return whole(field(c.content("contest"), "rivalArea"), own + 1);
}

}  // namespace contest

namespace {

using contest::takesPart;
using contest::Window;
using contest::windowOf;

const json& content(const Call& c) {
    return c.content("contest");
}

std::int64_t propID(const Call& c) {
    return whole(field(content(c), "propID"), 213);
}

json& part(Call& c) {
    json& s = c.state("contest");
    if (!s.contains("baseScore")) s["baseScore"] = whole(field(c.player.module("yamen"), "score"));
    return s;
}

std::int64_t ownGrowth(Call& c) {
    const std::int64_t gained = whole(field(c.player.module("yamen"), "score")) - whole(field(part(c), "baseScore"));
    // What the role's district court won counts for its district as well.
    const std::int64_t court = whole(field(c.player.module("areaYamen"), "score"));
    return whole(field(content(c), "ownGrowth")) + std::max<std::int64_t>(gained, 0) + std::max<std::int64_t>(court, 0);
}

// Every ranked row [area, nickname, 0, growth, userID], best first; the role only when it takes part.
json ranking(Call& c) {
    json rows = json::array();
    for (const auto& p : listOf(field(content(c), "players")))
        rows.push_back({whole(at(p, 1)), at(p, 2), 0, whole(at(p, 4)), whole(at(p, 3))});
    if (takesPart(c)) rows.push_back({whole(json(c.player.area)), c.player.nickName, 0, ownGrowth(c), c.player.userID});
    std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) { return whole(a[3]) > whole(b[3]); });
    return rows;
}

// The role's rank, or 0 when it has none.
std::int64_t rankOf(Call& c, const json& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (whole(rows[i][4]) == c.player.userID && takesPart(c)) return static_cast<std::int64_t>(i + 1);
    return 0;
}

// The growth totals of the role's district and of the rival's.
std::pair<std::int64_t, std::int64_t> sums(Call& c, const json& rows) {
    const std::int64_t own = whole(json(c.player.area));
    std::int64_t mine = 0, theirs = 0;
    for (const auto& r : rows) (whole(r[0]) == own ? mine : theirs) += whole(r[3]);
    return {mine, theirs};
}

// Whether the role's district has the greater total (ties go to the rival).
bool districtWon(Call& c, const json& rows) {
    const auto [mine, theirs] = sums(c, rows);
    return mine > theirs;
}

json claims(Call& c, std::int64_t type) {
    const json& got = field(field(part(c), "claimed"), std::to_string(type).c_str());
    return {whole(at(got, 1)), whole(at(got, 2))};
}

json enter(Call& c) {
    part(c);
    json rankInfo = json::array();
    for (std::int64_t type = 1; type <= 3; ++type) rankInfo.push_back({0, claims(c, type), propID(c)});
    return ok({{"info", {field(content(c), "rankUrl"), whole(json(c.player.area))}}, {"rankInfo", rankInfo}});
}

json personalRank(Call& c) {
    if (!takesPart(c)) return ok({{"info", json::array()}});
    const std::int64_t rank = rankOf(c, ranking(c));
    return ok({{"info", {rank > 0 && rank <= 10000 ? json(rank) : json("10000+")}}});
}

json rankList(Call& c) {
    const json rows = ranking(c);
    const std::int64_t rank = rankOf(c, rows);
    const json shown = rank > 0 ? json(std::to_string(rank)) : json("未上榜");
    return ok({{"info", {shown, takesPart(c) ? ownGrowth(c) : 0}}, {"rank", rows}});
}

// The personal tier's award list for a rank, the later of overlapping tiers.
json tierAwards(const Call& c, std::int64_t type, std::int64_t rank) {
    const std::int64_t set = whole(at(c.config().row("9340", type) ? *c.config().row("9340", type) : json(), 2));
    const json* row = c.config().row("9341", set);
    json found;
    if (row)
        for (const auto& tier : listOf(at(*row, 2)))
            if (whole(at(tier, 1)) <= rank && rank <= whole(at(tier, 2))) found = at(tier, 3);
    return found;
}

json claim(Call& c) {
    const std::int64_t type = c.num("rankType"), kind = c.num("rewardType");
    if (kind != 1 && kind != 2) return refused("奖励类型有误");
    const Window w = windowOf(c, type);
    if (!w.known) return refused("活动不存在");
    if (c.now < w.aEnd) return refused("尚未到达领奖时间");
    if (c.now > w.iEnd) return refused("活动已结束");
    json& got = part(c)["claimed"][std::to_string(type)];
    if (!got.is_array()) got = {0, 0};
    if (whole(got[kind - 1]) != 0) return refused("奖励已领取");
    const json rows = ranking(c);
    json awards;
    if (kind == 1) {
        const std::int64_t set = whole(at(c.config().row("9340", type) ? *c.config().row("9340", type) : json(), 2));
        const json* row = c.config().row("9342", set);
        awards = row ? at(at(at(*row, 2), districtWon(c, rows) ? 1 : 2), 1) : json();
    } else {
        const std::int64_t rank = rankOf(c, rows);
        if (!takesPart(c) || rank <= 0) return refused("没有领奖资格");
        awards = tierAwards(c, type, rank);
        if (!awards.is_array()) return refused("没有领奖资格");
    }
    const Awards given = awardsOf(awards);
    c.give(given);
    got[kind - 1] = 1;
    return ok({{"reward", toJson(given)}});
}

const Module contestModule{"contest",
                           {{"200200", enter},
                            {"010111_RC", personalRank},
                            {"010113_RC", rankList},
                            {"010112_RC", claim}}};

}  // namespace

json contest::totals(Call& c) {
    const std::int64_t own = whole(json(c.player.area));
    const auto [mine, theirs] = sums(c, ranking(c));
    return {{own, mine}, {rivalArea(c), theirs}};
}

}  // namespace devserver
