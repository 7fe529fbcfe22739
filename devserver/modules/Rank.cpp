// The ranking hall: the area's influence, campaign and intimacy rankings of its roles and the seeded
// players of the chat content, the cross-server rankings of every area's roles, the content's
// players of other areas and the alliances, and the worship of a listed player or alliance once a
// day per list. A worship pays the speech row's gold (ingots locally, merit across servers); the
// worship miracle (row 5 of "9050") multiplies a local one.
#include <algorithm>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Alliance.h"

namespace devserver {
namespace {

// Lists are cut to these sizes after sorting, and places are read from the cut lists, so a role
// below row 100 counts as unranked.
constexpr std::size_t kLocalRows = 100;
constexpr std::size_t kCrossRows = 100;
constexpr std::size_t kCrossAlliances = 10;
constexpr double kMiracleChance = 20;
constexpr std::int64_t kNoHonor = 84;

// One listed player, from a role of the world or a seeded card.
struct Person {
    // Both builders below fill this by position, so the member order must match theirs. The
    // defaults serve the bare leader that crossFigure makes up.
    std::int64_t area = 1, userID = 0, officeLV = 1, influence = 0, favor = 0, figureID = 1, honor = kNoHonor;
    json name = "";
    std::string map = "0010101";
};

std::int64_t areaNumber(const std::string& area) {
    return whole(json(area), 1);
}

// Influence, intimacy and map come from the card built for the role, at positions 5, 11 and 12
// counted from 1, the same ones personOfCard reads.
Person personOf(const Player& p, const World& world) {
    const json card = cardOf(p, world);
    return {areaNumber(p.area), p.userID,        p.officeLV, whole(at(card, 5)), whole(at(card, 11)), p.figureID,
            p.honorID > 0 ? p.honorID : kNoHonor, p.nickName, text(at(card, 12))};
}

// A seeded card: [userID, nickName, officeLV, vipLV, influence, ..., intimacy, map, figureID, palace].
Person personOfCard(const json& card, std::int64_t area) {
    const std::int64_t palace = whole(at(card, 14));
    return {area,
            whole(at(card, 1)),
            whole(at(card, 3), 1),
            whole(at(card, 5)),
            whole(at(card, 11)),
            whole(at(card, 13), 1),
            palace > 0 ? palace : kNoHonor,
            at(card, 2).is_string() ? at(card, 2) : json(""),
            text(at(card, 12))};
}

// Seeded players take on the caller's area, whichever it is. Nothing is sorted or cut here, so
// crossFigure can find a leader who is on no ranking.
std::vector<Person> localPeople(Call& c) {
    std::vector<Person> out;
    for (Player* p : c.world.players())
        if (p->hasRole && p->area == c.player.area && p->userID > 0) out.push_back(personOf(*p, c.world));
    for (const auto& [id, card] : field(c.content("chat"), "players").items())
        if (card.is_array()) out.push_back(personOfCard(card, areaNumber(c.player.area)));
    return out;
}

// Ends sorted by influence and cut, so a player past row 100 can neither get a place in crossRanks
// nor be worshipped as type 4.
std::vector<Person> crossPeople(Call& c) {
    std::vector<Person> out;
    for (Player* p : c.world.players())
        if (p->hasRole && p->userID > 0) out.push_back(personOf(*p, c.world));
    for (const auto& r : listOf(field(c.content("rank"), "crossPlayers")))
        out.push_back(personOfCard(field(r, "card"), whole(field(r, "area"), 2)));
    std::stable_sort(out.begin(), out.end(), [](const Person& a, const Person& b) { return a.influence > b.influence; });
    if (out.size() > kCrossRows) out.resize(kCrossRows);
    return out;
}

// Takes the people by value, so each ranking sorts its own copy. Equal keys keep their incoming
// order, roles before seeded players.
template <class Key>
std::vector<Person> sorted(std::vector<Person> people, Key key) {
    std::stable_sort(people.begin(), people.end(), [&](const Person& a, const Person& b) { return key(a) > key(b); });
    if (people.size() > kLocalRows) people.resize(kLocalRows);
    return people;
}

// The place counts from 1, so index 0 gives 1. A role missing from the list gets text instead of a
// number.
json rankOf(const std::vector<Person>& list, std::int64_t userID) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].userID == userID) return static_cast<std::int64_t>(i + 1);
    return "未上榜";
}

// The day's flag of a list: worshipped until the day's end.
bool worshipped(Call& c, std::int64_t rankType) {
    // The stored value is the moment the flag lapses, so no reset is needed: a mark of 86400 holds
    // at 86399 and is gone at 86400. Types 1 to 5 share this one map.
    return whole(field(field(c.state("rank"), "worship"), std::to_string(rankType).c_str())) > c.now;
}

json flagsOf(Call& c, std::initializer_list<std::int64_t> types) {
    json out = json::array();
    for (auto t : types) out.push_back(worshipped(c, t) ? 1 : 0);
    return out;
}

struct Lists {
    std::vector<Person> influence, point, favor;
};

// The campaign list sorts on the map string, character by character, so "0020101" ranks above
// "0010101". This follows numeric order only while the ids have equal length.
Lists localLists(Call& c) {
    const auto people = localPeople(c);
    return {sorted(people, [](const Person& p) { return p.influence; }),
            sorted(people, [](const Person& p) { return p.map; }),
            sorted(people, [](const Person& p) { return p.favor; })};
}

json localRanks(Call& c) {
    const Lists lists = localLists(c);
    auto rows = [](const std::vector<Person>& list, int kind) {
        json out = json::array();
        for (const auto& p : list) {
            const json value = kind == 1 ? json(p.influence) : kind == 2 ? json(p.map) : json(p.favor);
            out.push_back({p.name, p.officeLV, value, p.userID, p.honor});
        }
        return out;
    };
    const auto me = c.player.userID;
    return ok({{"influence", rows(lists.influence, 1)},
               {"point", rows(lists.point, 2)},
               {"favor", rows(lists.favor, 3)},
               {"rank", {rankOf(lists.influence, me), rankOf(lists.point, me), rankOf(lists.favor, me)}},
               {"worship", flagsOf(c, {1, 2, 3})}});
}

// The speech row a worship draws and what it pays.
std::pair<std::int64_t, std::int64_t> speechRow(Call& c) {
    const json& rows = c.config().rows("9015");
    const auto n = static_cast<std::int64_t>(listOf(rows).size());
    if (n == 0) return {0, 0};
    // Each row is equally likely, and the drawn number is both the level sent back and the row's
    // position counted from 1. A negative payment is raised to 0; an empty table gives level 0 and
    // pays nothing.
    const std::int64_t level = c.random().between(1, n);
    return {level, std::max<std::int64_t>(whole(at(at(rows, static_cast<std::size_t>(level)), 2)), 0)};
}

void markWorshipped(Call& c, std::int64_t rankType) {
    c.state("rank")["worship"][std::to_string(rankType)] = dayEnd(c.now);
}

// The refusals come before the draws, the gift and the mark, so a refused request does not use up
// the day's worship.
json worship(Call& c) {
    const std::int64_t rankType = c.num("rankType");
    if (rankType < 1 || rankType > 3) return refused("榜单不存在");
    if (worshipped(c, rankType)) return refused("今日已膜拜");
    const Lists lists = localLists(c);
    const auto& list = rankType == 1 ? lists.influence : rankType == 2 ? lists.point : lists.favor;
    const std::int64_t target = c.num("userID");
    // The list is rebuilt for this request, so the target must stand in its first 100 rows now,
    // not when the client last saw it.
    auto it = std::find_if(list.begin(), list.end(), [&](const Person& p) { return p.userID == target; });
    if (it == list.end() || target == c.player.userID) return refused("无可膜拜的人");
    auto [level, gold] = speechRow(c);
    std::int64_t miracle = 0;
    if (c.random().percent(kMiracleChance)) {
        const json* row = c.config().row("9050", 5);
        // A multiple below 1 counts as 1, so a miracle never lowers the gold: a row paying 50 with
        // a multiple of 3 gives 150, with 0 still 50.
        gold *= std::max<std::int64_t>(whole(at(row, 4), 1), 1);
        miracle = 1;
    }
    c.give({{1, 4, 0, gold}});
    markWorshipped(c, rankType);
    return ok({{"info", {level, c.player.gold, it->figureID, miracle, it->honor}}});
}

// The cross alliance rows: the caller's area's alliances and the content's of other areas.
json crossAlliances(Call& c) {
    json rows = json::array();
    const json local = allianceRanking(c);
    // The area goes in front, which moves the source columns up by one: the alliance id from 4 to
    // 5, the leader's name from 6 to 7. Source column 5 gives way to a 0.
    for (const auto& r : listOf(local))
        rows.push_back({areaNumber(c.player.area), at(r, 1), at(r, 2), at(r, 3), at(r, 4), 0, at(r, 6), at(r, 7)});
    for (const auto& r : listOf(field(c.content("rank"), "crossAlliances"))) rows.push_back(field(r, "row"));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const json& a, const json& b) { return whole(at(a, 3)) > whole(at(b, 3)); });
    if (rows.size() > kCrossAlliances) rows.erase(rows.begin() + kCrossAlliances, rows.end());
    return rows;
}

json crossRanks(Call& c) {
    const auto people = crossPeople(c);
    json fluence = json::array(), own = json::array(), ownAlliance = json::array();
    for (std::size_t i = 0; i < people.size(); ++i) {
        const Person& p = people[i];
        fluence.push_back({std::to_string(p.area), p.name, 0, std::to_string(p.influence), p.userID});
        // Stays an empty array when the caller is not among the listed rows; third place gives
        // [3].
        if (p.userID == c.player.userID) own = {static_cast<std::int64_t>(i + 1)};
    }
    const json alliances = crossAlliances(c);
    // An alliance is matched by id and area together, since another area's row may carry the same
    // id. Outside the ten rows the caller's entry stays empty.
    for (std::size_t i = 0; i < alliances.size(); ++i)
        if (c.player.allianceID > 0 && whole(at(alliances[i], 5)) == c.player.allianceID &&
            whole(at(alliances[i], 1)) == areaNumber(c.player.area))
            ownAlliance = {at(alliances[i], 2), static_cast<std::int64_t>(i + 1)};
    return ok({{"fluence", fluence},
               {"alliance", alliances},
               {"worship", flagsOf(c, {4, 5})},
               {"info", {own, ownAlliance}}});
}

// The figure a cross worship shows: the player, or the alliance's leader.
std::optional<Person> crossFigure(Call& c, std::int64_t rankType, std::int64_t id, std::int64_t area) {
    if (rankType == 4) {
        for (const auto& p : crossPeople(c))
            if (p.userID == id && p.area == area) return p;
        return std::nullopt;
    }
    for (const auto& r : listOf(field(c.content("rank"), "crossAlliances")))
        if (whole(at(field(r, "row"), 5)) == id && whole(at(field(r, "row"), 1)) == area)
            return personOfCard(field(r, "leader"), area);
    // Other areas' alliances come from the content alone, so from here on the id is looked up in
    // the caller's own area.
    if (area != areaNumber(c.player.area)) return std::nullopt;
    for (const auto& r : listOf(allianceRanking(c))) {
        if (whole(at(r, 4)) != id) continue;
        for (const auto& p : localPeople(c))
            if (p.name == at(r, 6)) return p;
        // A leader whose name matches no local person is still shown, with office level 18 and the
        // default figure and honor.
        Person leader;
        leader.name = at(r, 6);
        leader.officeLV = 18;
        return leader;
    }
    return std::nullopt;
}

json crossWorship(Call& c) {
    const std::int64_t rankType = c.num("rankType");
    if (rankType != 4 && rankType != 5) return refused("榜单不存在");
    if (worshipped(c, rankType)) return refused("今日已膜拜");
    const auto figure = crossFigure(c, rankType, c.num("id"), c.num("aType"));
    if (!figure) return refused("暂时无可膜拜对象！");
    // Draws from the same speech table and payment column as a local worship, but pays merit and
    // rolls no miracle.
    const auto [level, merit] = speechRow(c);
    c.give({{1, 5, 0, merit}});
    markWorshipped(c, rankType);
    return ok({{"worship", {level, figure->officeLV, figure->figureID, figure->name, figure->honor}},
               {"info", {merit}}});
}

const Module rank{"rank", {{"120100", localRanks}, {"120101", worship}, {"200100", crossRanks}, {"200101", crossWorship}}};

}  // namespace
}  // namespace devserver
