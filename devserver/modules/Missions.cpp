// Daily missions: each row of "9141" counts the role's deeds of the day (other modules report them
// through missionDone) up to its goal; "070100" answers [missionID, count, claimed] and the day's
// points with the boxes claimed, "070101" claims a reached mission (its rewards and points),
// "070102" a box of "9142" whose points are reached. Everything starts again at the day's end.
#include "devserver/modules/Missions.h"

#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

// The day's part, emptied when its day has ended (a seeded part belongs to the role's first day).
json& today(Call& c) {
    json& part = c.state("missions");
    if (!part.contains("dayEnd") && part["counts"].is_object()) part["dayEnd"] = dayEnd(c.now);
    if (whole(field(part, "dayEnd")) <= c.now || !part["counts"].is_object()) {
        part = {{"dayEnd", dayEnd(c.now)},
                {"counts", json::object()},
                {"claimed", json::array()},
                {"points", 0},
                {"boxes", json::array()}};
    }
    return part;
}

bool listed(const json& list, std::int64_t v) {
    return std::find(list.begin(), list.end(), json(v)) != list.end();
}

json enter(Call& c) {
    json& day = today(c);
    json rows = json::array();
    // Only missions the role has begun are listed, as the game's servers do.
    for (const auto& row : c.config().rows("9141")) {
        const std::int64_t id = whole(at(row, 1));
        const std::string key = std::to_string(id);
        if (!day["counts"].contains(key) && !listed(day["claimed"], id)) continue;
        rows.push_back({id, whole(field(day["counts"], key.c_str())), listed(day["claimed"], id) ? 1 : 0});
    }
    return ok({{"mission", rows}, {"active", {day["points"], day["boxes"]}}});
}

json claimMission(Call& c) {
    json& day = today(c);
    const std::int64_t id = c.num("missionID", -1);
    const json* row = c.config().row("9141", id);
    if (!row) return refused("任务不存在");
    if (listed(day["claimed"], id)) return refused("奖励已领取");
    const std::string key = std::to_string(id);
    if (whole(field(day["counts"], key.c_str()), whole(at(*row, 4))) < whole(at(*row, 3))) return refused("任务未完成");
    const Awards rewards = awardsOf(at(*row, 5));
    const std::int64_t points = whole(at(*row, 6));
    day["claimed"].push_back(id);
    day["points"] = whole(day["points"]) + points;
    c.give(rewards);
    return ok({{"info", {points, toJson(rewards)}}});
}

json claimBox(Call& c) {
    json& day = today(c);
    const std::int64_t goal = c.num("goal", -1);
    for (const auto& row : c.config().rows("9142")) {
        if (whole(at(row, 2)) != goal) continue;
        if (listed(day["boxes"], goal)) return refused("奖励已领取");
        if (whole(day["points"]) < goal) return refused("活跃度不足");
        const Awards rewards = awardsOf(at(row, 3));
        day["boxes"].push_back(goal);
        c.give(rewards);
        return ok({{"info", toJson(rewards)}});
    }
    return refused("宝箱不存在");
}

const Module missions{"missions", {{"070100", enter}, {"070101", claimMission}, {"070102", claimBox}}};

}  // namespace

void missionDone(Call& c, std::int64_t missionID, std::int64_t times) {
    json& counts = today(c)["counts"];
    const std::string key = std::to_string(missionID);
    counts[key] = whole(field(counts, key.c_str())) + times;
}

}  // namespace devserver
