// The academy: study rooms of an area's players. A Hanlin token (item 184) opens a room for
// "roomSeconds" in which its owner and up to three at its desks earn Hanlin exp every whole minute
// at the rate of the owner's office ("9211"). A free desk is taken by sitting at it, an occupied
// one by an official quarrel: the higher office wins, the same office the higher merit; the one
// forced off is settled at once and may not sit again for "coolSeconds", and a lost quarrel keeps
// that member safe from the loser for "quarrelWaitSeconds". A study is settled when its room ends
// and reported once, with the next enter. Raising the academy level needs the exp its row ("9210")
// names; the exp is a total and is not spent.
//
// Rooms are world-wide state by area (shared "academy"); the regulars' rooms of
// content/academy.json open again whenever theirs have ended, so an area's academy never empties.
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

constexpr std::int64_t kToken = 184;
constexpr std::size_t kNoticesKept = 30;

const json& rules(Call& c) {
    return c.content("academy");
}
std::int64_t rule(Call& c, const char* name, std::int64_t fallback) {
    return whole(field(rules(c), name), fallback);
}

// The player's own part: level, exp, cool, quarrel waits, the last settlement, and the study.
json& mine(Call& c) {
    json& s = c.state("academy");
    if (!s["level"].is_number_integer()) s["level"] = 1;
    if (!s["exp"].is_number_integer()) s["exp"] = 0;
    if (!s["account"].is_array()) s["account"] = json::array({0, 0, 0, 0});
    if (!s["waits"].is_object()) s["waits"] = json::object();
    return s;
}

std::int64_t rateOf(Call& c, std::int64_t officeLV) {
    const json* row = c.config().row("9211", officeLV);
    return row ? whole(at(*row, 2)) : 0;
}

std::int64_t earned(std::int64_t since, std::int64_t until, std::int64_t rate) {
    return std::max<std::int64_t>(until - since, 0) / 60 * rate;
}

std::string clockText(std::int64_t gameTime) {
    return gameTimeText(gameTime, "%H:%M");
}

json memberOf(const Player& p, std::int64_t now) {
    return {{"userID", p.userID}, {"name", p.nickName}, {"figureID", p.figureID}, {"officeLV", p.officeLV},
            {"exp", p.exp},       {"honor", p.honorID}, {"since", now},          {"role", true}};
}

struct Room {
    json& r;
    std::int64_t id() const { return whole(field(r, "teamID")); }
    std::int64_t end() const { return whole(field(r, "end")); }
    json& desk(std::size_t k) { return r["desks"][k]; }
    const json& owner() const { return at(field(r, "desks"), 1); }
    std::int64_t people() const {
        std::int64_t n = 0;
        for (const auto& d : listOf(field(r, "desks"))) n += d.is_object() ? 1 : 0;
        return n;
    }
    std::int64_t rate(Call& c) const { return rateOf(c, whole(field(owner(), "officeLV"), 1)); }
    void notice(std::int64_t kind, const json& actor, const json& other, std::int64_t now) {
        json& list = r["notices"];
        list.push_back({kind, actor, other, clockText(now)});
        while (list.size() > kNoticesKept) list.erase(list.begin());
    }
};

// A regular's room as content/academy.json describes it, opening now and ending `endsIn` later.
json openRegular(const json& spec, std::int64_t now, std::int64_t endsIn) {
    json desks = json::array();
    for (const auto& d : listOf(field(spec, "desks"))) {
        if (!d.is_object()) {
            desks.push_back(nullptr);
            continue;
        }
        json m = d;
        m["since"] = now - whole(field(d, "studied"));
        m.erase("studied");
        desks.push_back(m);
    }
    while (desks.size() < 4) desks.push_back(nullptr);
    json notices = json::array();
    // [kind, actor, other, seconds before the opening]
    for (const auto& n : listOf(field(spec, "notices")))
        notices.push_back({at(n, 1), at(n, 2), at(n, 3), clockText(now - whole(at(n, 4)))});
    return {{"teamID", field(spec, "teamID")}, {"end", now + endsIn}, {"regular", true}, {"desks", desks},
            {"notices", notices}};
}

// The area's rooms, seeded with the regulars' on first sight; ended rooms of roles are dropped and
// the regulars' open again.
json& rooms(Call& c) {
    json& area = c.world.shared("academy")[c.player.area];
    if (!area["rooms"].is_array()) {
        area["rooms"] = json::array();
        for (const auto& spec : listOf(field(rules(c), "regulars")))
            area["rooms"].push_back(openRegular(spec, c.now, whole(field(spec, "endsIn"), 3600)));
        area["next"] = rule(c, "firstTeamID", 601);
    }
    json& list = area["rooms"];
    json kept = json::array();
    for (auto& r : list) {
        if (whole(field(r, "end")) > c.now) {
            kept.push_back(std::move(r));
            continue;
        }
        if (!field(r, "regular").is_boolean()) continue;
        for (const auto& spec : listOf(field(rules(c), "regulars")))
            if (whole(field(spec, "teamID")) == whole(field(r, "teamID")))
                kept.push_back(openRegular(spec, c.now, rule(c, "roomSeconds", 7200)));
    }
    list = std::move(kept);
    return list;
}

// The room of that team among the area's open rooms. Taking the rooms prunes them, so a request
// takes them once and keeps its Room while it works.
std::optional<Room> roomOf(json& list, std::int64_t teamID) {
    for (auto& r : list)
        if (whole(field(r, "teamID")) == teamID) return Room{r};
    return std::nullopt;
}
std::optional<Room> roomOf(Call& c, std::int64_t teamID) {
    return roomOf(rooms(c), teamID);
}

// Ends the role's study (its room over, or forced off): the exp is added and reported once.
void settle(json& s, std::int64_t until, std::int64_t state, const json& enemy) {
    const std::int64_t since = whole(field(s, "since"));
    const std::int64_t award = earned(since, until, whole(field(s, "rate")));
    s["exp"] = whole(field(s, "exp")) + award;
    s["account"] = {state, std::max<std::int64_t>(until - since, 0), award, enemy};
    s["room"] = 0;
}

void settleDue(Call& c) {
    json& s = mine(c);
    if (whole(field(s, "room")) != 0 && whole(field(s, "end")) <= c.now) settle(s, whole(field(s, "end")), 1, 0);
}

bool studying(Call& c) {
    settleDue(c);
    return whole(field(mine(c), "room")) != 0;
}

void startStudy(Call& c, const Room& room) {
    json& s = mine(c);
    s["room"] = room.id();
    s["since"] = c.now;
    s["end"] = room.end();
    s["rate"] = room.rate(c);
}

json memberRow(Call& c, Room& room, std::size_t k) {
    const json& d = room.desk(k);
    if (!d.is_object()) return json::array();
    return {static_cast<std::int64_t>(k), field(d, "userID"), field(d, "name"), field(d, "figureID"),
            field(d, "officeLV"), field(d, "exp"), field(d, "honor"),
            earned(whole(field(d, "since")), std::min(c.now, room.end()), room.rate(c))};
}

json roomReply(Call& c, std::optional<Room> room, json info) {
    json members = json::array(), notices = json::array();
    if (room) {
        for (std::size_t k = 0; k < 4; ++k) members.push_back(memberRow(c, *room, k));
        notices = field(room->r, "notices");
    }
    return ok({{"info", std::move(info)}, {"teamInfo", members}, {"teamNotice", notices}});
}

json enter(Call& c) {
    settleDue(c);
    json& s = mine(c);
    const std::int64_t teamID = whole(field(s, "room"));
    json& open = rooms(c);
    auto room = teamID ? roomOf(open, teamID) : std::nullopt;
    json list = json::array();
    for (auto& r : open) {
        Room each{r};
        list.push_back({each.id(), field(each.owner(), "officeLV"), field(each.owner(), "name"), each.people(), each.end()});
    }
    json reply = roomReply(c, room, {room ? teamID : 0, s["level"], s["exp"], whole(field(s, "cool")),
                                     rule(c, "timesLimit", 3), room ? room->end() : 0, s["account"]});
    reply["teamList"] = list;
    // The settlement is told once.
    s["account"] = {0, 0, 0, 0};
    return reply;
}

json enterRoom(Call& c) {
    auto room = roomOf(c, c.num("teamID", -1));
    if (!room) return refused("该房间学习已结束");
    return roomReply(c, room, {room->end()});
}

// Why the role may not take a desk now, or nothing.
std::optional<json> cannotSit(Call& c) {
    if (studying(c)) return refused("你已经在学习中");
    if (c.now <= whole(field(mine(c), "cool"))) return refused("冷却时间未到，先休息一下吧");
    return std::nullopt;
}

std::optional<std::size_t> deskIndex(Call& c) {
    const std::int64_t k = c.num("seatID", -1);
    if (k < 1 || k > 3) return std::nullopt;
    return static_cast<std::size_t>(k);
}

json sitDown(Call& c) {
    if (auto refusal = cannotSit(c)) return *refusal;
    const std::int64_t teamID = c.num("teamID", -1);
    auto room = roomOf(c, teamID);
    if (!room) return roomReply(c, std::nullopt, {teamID, 2});
    auto k = deskIndex(c);
    if (!k) return refused("席位不存在");
    if (room->desk(*k).is_object()) return roomReply(c, room, {teamID, 1});
    room->desk(*k) = memberOf(c.player, c.now);
    room->notice(2, c.player.nickName, "", c.now);
    startStudy(c, *room);
    c.world.saveShared();
    return roomReply(c, room, {teamID, 0});
}

// The member forced off: a role of the world is settled and waits; a regular just goes.
void forceOff(Call& c, const json& member) {
    if (!field(member, "role").is_boolean()) return;
    Player* p = c.world.findByUserID(whole(field(member, "userID")));
    if (!p || p == &c.player) return;
    json& s = p->module("academy");
    if (!s["account"].is_array()) s["account"] = json::array({0, 0, 0, 0});
    if (!s["exp"].is_number_integer()) s["exp"] = 0;
    settle(s, c.now, 2, c.player.nickName);
    s["cool"] = c.now + rule(c, "coolSeconds", 3600);
    c.world.save(*p);
}

json robSit(Call& c) {
    if (auto refusal = cannotSit(c)) return *refusal;
    const std::int64_t teamID = c.num("teamID", -1);
    const std::int64_t target = c.num("userID", -1);
    json& waits = mine(c)["waits"];
    const std::int64_t wait = whole(field(waits, std::to_string(target).c_str()));
    auto room = roomOf(c, teamID);
    if (!room) return roomReply(c, std::nullopt, {0, teamID, 4, wait});
    auto k = deskIndex(c);
    if (!k || target == c.player.userID) return refused("席位不存在");
    json& desk = room->desk(*k);
    auto take = [&](std::int64_t success) {
        room->desk(*k) = memberOf(c.player, c.now);
        startStudy(c, *room);
        c.world.saveShared();
        return roomReply(c, room, {success, teamID, 0, wait});
    };
    if (!desk.is_object()) return take(3);
    if (whole(field(desk, "userID")) != target) return roomReply(c, room, {0, teamID, 2, wait});
    const std::int64_t office = whole(field(desk, "officeLV"), 1);
    if (office > c.player.officeLV) return roomReply(c, room, {0, teamID, 3, wait});
    if (wait > c.now) return roomReply(c, room, {0, teamID, 5, wait});
    const bool won = c.player.officeLV > office || c.player.exp > whole(field(desk, "exp"));
    const json loser = field(desk, "name");
    if (!won) {
        waits[std::to_string(target)] = c.now + rule(c, "quarrelWaitSeconds", 3600);
        room->notice(4, c.player.nickName, loser, c.now);
        c.world.saveShared();
        return roomReply(c, room, {2, teamID, 0, waits[std::to_string(target)]});
    }
    const json member = desk;
    room->notice(3, c.player.nickName, loser, c.now);
    forceOff(c, member);
    return take(1);
}

json createRoom(Call& c) {
    if (studying(c)) return refused("你已经在学习中");
    if (auto refusal = c.pay({{2, kToken, 0, 1}})) return *refusal;
    rooms(c);
    json& area = c.world.shared("academy")[c.player.area];
    const std::int64_t teamID = whole(area["next"], 601);
    area["next"] = teamID + 1;
    json desks = {memberOf(c.player, c.now), nullptr, nullptr, nullptr};
    area["rooms"].push_back({{"teamID", teamID}, {"end", c.now + rule(c, "roomSeconds", 7200)}, {"desks", desks},
                             {"notices", json::array()}});
    Room room{area["rooms"].back()};
    room.notice(1, c.player.nickName, "", c.now);
    startStudy(c, room);
    c.world.saveShared();
    const json& account = mine(c)["account"];
    return roomReply(c, room, {room.end(), {at(account, 1), at(account, 2), at(account, 3)}});
}

json raise(Call& c) {
    json& s = mine(c);
    const std::int64_t level = whole(s["level"], 1);
    const json* next = c.config().row("9210", level + 1);
    if (!next) return refused("翰林院已达最高等级");
    if (whole(s["exp"]) < whole(at(*next, 2))) return refused("经验不足，无法升级");
    s["level"] = level + 1;
    return ok({{"info", {s["level"], s["exp"]}}});
}

json inquire(Call& c) {
    // The number as typed: "0020001" names no player.
    const std::string typed = text(field(c.request, "userID"));
    for (auto& r : rooms(c)) {
        Room room{r};
        for (std::size_t k = 0; k < 4; ++k) {
            if (!room.desk(k).is_object() || text(field(room.desk(k), "userID")) != typed) continue;
            return ok({{"info",
                        {k == 0 ? 0 : 1, room.id(), field(room.owner(), "name"), field(room.owner(), "officeLV"),
                         room.people(), room.rate(c), room.end()}}});
        }
    }
    return ok({{"info", json::array()}});
}

const Module academy{"academy",
                     {{"210100", enter},
                      {"210101", enterRoom},
                      {"210102", sitDown},
                      {"210103", robSit},
                      {"210104", createRoom},
                      {"210105", raise},
                      {"210106", inquire}}};

}  // namespace
}  // namespace devserver
