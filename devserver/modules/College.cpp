// The college: seats ("9212": seconds of study, the rewards for the servant seated, the ingots of the
// next seat) where a servant studies until its time is up; "040200" answers the seats [seatID,
// servantID, end], "040201" seats a servant, "040202" buys the next seat, "040203" collects one
// seat's rewards (doubled now and then by a miracle), "040204" every finished one.
#include "devserver/Module.h"

namespace devserver {
namespace {

constexpr double kMiracleChance = 10;

json& seats(Call& c) {
    json& part = c.state("college");
    if (!part["seats"].is_array()) part["seats"] = json::array({{1, 0, 0}});
    return part["seats"];
}

json* seatOf(Call& c, std::int64_t id) {
    for (auto& s : seats(c))
        if (whole(at(s, 1)) == id) return &s;
    return nullptr;
}

json enter(Call& c) {
    return ok({{"info", seats(c)}});
}

json dispatch(Call& c) {
    json* seat = seatOf(c, c.num("seatID", -1));
    const std::int64_t servant = c.num("servantID", -1);
    if (!seat) return refused("席位不存在");
    if (whole(at(*seat, 2)) != 0) return refused("席位已有门客");
    if (!c.player.servants.contains(servant)) return refused("门客不存在");
    for (const auto& s : seats(c))
        if (whole(at(s, 2)) == servant) return refused("该门客正在学习");
    const json* row = c.config().row("9212", whole(at(*seat, 1)));
    *seat = {at(*seat, 1), servant, c.now + (row ? whole(at(*row, 2)) : 0)};
    return ok();
}

json addSeat(Call& c) {
    json& list = seats(c);
    const std::int64_t next = static_cast<std::int64_t>(list.size()) + 1;
    const json* row = c.config().row("9212", next);
    if (!row) return refused("席位已满");
    if (auto refusal = c.pay({{1, 4, 0, whole(at(*row, 4))}})) return *refusal;
    list.push_back({next, 0, 0});
    return ok({{"info", {c.player.gold}}});
}

// The rewards of a finished seat, for its servant; the seat is free again.
std::optional<std::pair<Awards, bool>> collect(Call& c, json& seat) {
    const std::int64_t servant = whole(at(seat, 2));
    if (servant <= 0 || whole(at(seat, 3)) > c.now) return std::nullopt;
    const json* row = c.config().row("9212", whole(at(seat, 1)));
    Awards rewards = row ? awardsOf(at(*row, 3)) : Awards{};
    const bool lucky = c.random().percent(kMiracleChance);
    for (auto& r : rewards) {
        if (r[0] == 3) r[1] = servant;
        if (lucky) r[3] *= 2;
    }
    c.give(rewards);
    seat = {at(seat, 1), 0, 0};
    return std::pair{rewards, lucky};
}

json collectOne(Call& c) {
    json* seat = seatOf(c, c.num("seatID", -1));
    if (!seat) return refused("席位不存在");
    auto got = collect(c, *seat);
    if (!got) return refused("门客尚未完成学习");
    return ok({{"info", {got->second ? 1 : 0}}, {"reward", toJson(got->first)}});
}

json collectAll(Call& c) {
    json rows = json::array();
    for (auto& seat : seats(c)) {
        const json id = at(seat, 1);
        if (auto got = collect(c, seat)) rows.push_back({id, toJson(got->first), {got->second ? 1 : 0}});
    }
    if (rows.empty()) return refused("没有可领取的门客");
    return ok({{"info", rows}});
}

const Module college{"college",
                     {{"040200", enter}, {"040201", dispatch}, {"040202", addSeat}, {"040203", collectOne}, {"040204", collectAll}}};

}  // namespace
}  // namespace devserver
