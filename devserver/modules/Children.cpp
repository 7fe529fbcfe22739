// Children: the role's children in the rows "150100" sends ([childID, nickName, imageID, sex,
// mommy, talentLV, lv, exp, force, brains, political, charm, special, identityID, trainTimes,
// trainTime, isAdult, twinID, requestID, [marriage status, detail]]), listed by the login; their
// names ("150101", free the first time), training for vitality that regains every three hours up
// to the VIP level's cap ("150102", "150106" for every minor; levels by "9071" up to ten a talent
// level), coming of age at the cap ("150103"), seats ("150104", priced by "9070"), vitality restored
// by pills ("150105", "150107"). Births come from the wives (devserver/modules/Children.h).
#include "devserver/modules/Children.h"

#include <algorithm>

#include "devserver/Module.h"
#include "devserver/modules/Missions.h"

namespace devserver {
namespace {

// In seconds, so 10800 is three hours for each point of vitality.
constexpr std::int64_t kVitalityInterval = 10800;
constexpr std::int64_t kVitalityPill = 55;
constexpr std::int64_t kRenameCost = 20;
constexpr double kMiracleChance = 10;

using namespace child;

json& rows(Player& p) {
    return childRows(p);
}

// Pos counts from 1 while JSON arrays count from 0, hence the minus one. The result is a reference
// into the stored row, so assigning to it changes the child itself.
json& cell(json& row, Pos k) {
    return row[k - 1];
}

// The cap is column 8 of the "9011" row for the player's VIP level, and 0 when there is no such
// row.
std::int64_t vitalityCap(const Call& c) {
    const json* vip = c.config().row("9011", c.player.vipLV);
    return vip ? whole(at(*vip, 8)) : 0;
}

// The child's vitality as it regains by now.
void regainVitality(const Call& c, json& row) {
    // The stored count and stamp are only as fresh as the last call, so handlers that test or
    // spend vitality run this first. Both cells are written back together because the stamp tells
    // from when the next point is counted.
    const Counter now = regain({whole(cell(row, kTrainTimes)), whole(cell(row, kTrainTime))}, vitalityCap(c),
                               kVitalityInterval, c.now);
    cell(row, kTrainTimes) = now.count;
    cell(row, kTrainTime) = now.last;
}

// The size test lets callers use every position up to kMarriage without checking again. The
// pointer aims into the live list and may dangle once a row is appended, as bornTo does.
json* childOf(Call& c, std::int64_t id) {
    for (auto& row : rows(c.player))
        if (row.is_array() && row.size() >= kMarriage && whole(row[0]) == id) return &row;
    return nullptr;
}

// Ten levels for each talent level: talent 3 gives a ceiling of 30.
std::int64_t maxLevel(const json& row) {
    return whole(at(row, kTalent)) * 10;
}

// Returns 0 when "9071" has no row for the level, which train reads as no further level to reach.
std::int64_t needFor(const Call& c, std::int64_t level) {
    const json* row = c.config().row("9071", level);
    return row ? whole(at(*row, 2)) : 0;
}

// One training: experience toward the next levels, each level raising the attributes by the talent.
json train(Call& c, json& row) {
    // Expects a row that has passed canTrain after regainVitality; the count is lowered here
    // without a test of its own.
    const std::int64_t count = whole(cell(row, kTrainTimes));
    const std::int64_t cap = vitalityCap(c);
    // From a full count the wait for the next point starts at this training. Below the cap the
    // stamp stays, so progress toward the next point isn't lost.
    if (count >= cap) cell(row, kTrainTime) = c.now;
    cell(row, kTrainTimes) = count - 1;
    const bool lucky = c.random().percent(kMiracleChance);
    std::int64_t exp = whole(cell(row, kExp)) + 40 * (lucky ? 2 : 1);
    std::int64_t lv = whole(cell(row, kLv));
    // At least 1, so that the range rolled for each attribute below is never empty.
    const std::int64_t talent = std::max<std::int64_t>(whole(cell(row, kTalent)), 1);
    // One training can pass several levels, and the remainder carries over. With 70 experience and
    // needs of 50 and then 60, one level is gained and 20 is left. The test for a need above 0
    // stops the loop at a missing table row, which would otherwise give levels for nothing.
    while (lv < maxLevel(row) && exp >= needFor(c, lv + 1) && needFor(c, lv + 1) > 0) {
        exp -= needFor(c, lv + 1);
        ++lv;
        // Each attribute gets its own roll: talent 2 adds 1 to 6 to each of the four.
        for (Pos k : {kForce, kBrains, kPolitical, kCharm}) cell(row, k) = whole(cell(row, k)) + c.random().between(1, 3 * talent);
    }
    // Experience left over at the ceiling is dropped, since no further level can use it.
    if (lv >= maxLevel(row)) exp = 0;
    cell(row, kLv) = lv;
    cell(row, kExp) = exp;
    missionDone(c, 8);
    // cultivateAll reads the lucky flag by its index, 8, so it has to stay the ninth element.
    return {lv, exp, cell(row, kForce), cell(row, kBrains), cell(row, kPolitical), cell(row, kCharm),
            cell(row, kTrainTimes), cell(row, kTrainTime), lucky ? 1 : 0};
}

// A child can train while it is a minor, has a name, has vitality left and is below its level
// ceiling.
bool canTrain(const json& row) {
    return whole(at(row, kAdult)) == 0 && !text(at(row, kName)).empty() && whole(at(row, kTrainTimes)) > 0 &&
           whole(at(row, kLv)) < maxLevel(row);
}

json enter(Call& c) {
    for (auto& row : rows(c.player)) regainVitality(c, row);
    return ok({{"info", {whole(field(c.state("children"), "seats"), 1)}}, {"child", rows(c.player)}});
}

json rename(Call& c) {
    json* row = childOf(c, c.num("childID", -1));
    if (!row) return refused("子嗣不存在");
    const std::string name = c.str("nickName");
    if (name.empty()) return refused("名字不能为空");
    // The new name isn't empty at this point, so unnamed siblings never count as duplicates.
    for (const auto& other : rows(c.player))
        if (&other != row && text(at(other, kName)) == name) return refused("已有孩子叫这个名字！");
    // Naming a child is free; a new name for a named one costs ingots.
    if (!text(cell(*row, kName)).empty())
        if (auto refusal = c.pay({{1, 4, 0, kRenameCost}})) return *refusal;
    cell(*row, kName) = name;
    return ok({{"info", {c.player.gold}}});
}

json cultivate(Call& c) {
    json* row = childOf(c, c.num("childID", -1));
    if (!row) return refused("子嗣不存在");
    regainVitality(c, *row);
    // Spent vitality is reported first; the other text covers a child that is grown, unnamed or at
    // its ceiling.
    if (!canTrain(*row)) return refused(whole(cell(*row, kTrainTimes)) <= 0 ? "培养次数不足！" : "子嗣无法培养");
    return ok({{"child", train(c, *row)}});
}

json cultivateAll(Call& c) {
    json tuples = json::array(), miracles = json::array();
    for (auto& row : rows(c.player)) {
        regainVitality(c, row);
        // Ends because each training takes one vitality. A child with several lucky trainings is
        // listed in miracles once for each.
        while (canTrain(row)) {
            json t = train(c, row);
            if (whole(t[8]) == 1) miracles.push_back(whole(row[0]));
        }
        // Named minors are reported even if they had nothing to train with, so the refusal below
        // comes only when there are none. Here the child's id comes last, where train's tuple has
        // the lucky flag.
        if (whole(at(row, kAdult)) == 0 && !text(at(row, kName)).empty()) {
            json t = {cell(row, kLv), cell(row, kExp), cell(row, kForce), cell(row, kBrains), cell(row, kPolitical),
                      cell(row, kCharm), cell(row, kTrainTimes), cell(row, kTrainTime), row[0]};
            tuples.push_back(t);
        }
    }
    if (tuples.empty()) return refused("无可培养子嗣");
    return ok({{"child", tuples}, {"miracle", miracles}});
}

json comeOfAge(Call& c) {
    json* row = childOf(c, c.num("childID", -1));
    if (!row) return refused("子嗣不存在");
    if (whole(cell(*row, kAdult)) == 1) return refused("子嗣已成年");
    if (whole(cell(*row, kLv)) < maxLevel(*row)) return refused("子嗣尚未长大");
    cell(*row, kAdult) = 1;
    // The present image is kept when the request names none.
    cell(*row, kImage) = c.num("imageID", whole(cell(*row, kImage)));
    // The identity by the attribute total ("9072" [identityID, min, max, ...]).
    const std::int64_t total = whole(cell(*row, kForce)) + whole(cell(*row, kBrains)) +
                               whole(cell(*row, kPolitical)) + whole(cell(*row, kCharm));
    // If bands overlap, the last match wins; if none fits, the identity stays as it was.
    for (const auto& id : c.config().rows("9072"))
        if (whole(at(id, 2)) <= total && total <= whole(at(id, 3))) cell(*row, kIdentity) = whole(at(id, 1));
    return ok();
}

json addSeat(Call& c) {
    json& part = c.state("children");
    const std::int64_t seats = whole(field(part, "seats"), 1);
    const json& prices = c.config().rows("9070");
    if (seats >= static_cast<std::int64_t>(prices.size())) return refused("席位已满");
    // The price list is indexed from 0 by the seats already held, so the second seat is priced by
    // the element at index 1. The size check above keeps this index in range.
    if (auto refusal = c.pay({{1, 4, 0, whole(prices[static_cast<std::size_t>(seats)])}})) return *refusal;
    part["seats"] = seats + 1;
    return ok({{"info", {c.player.gold}}});
}

json restore(Call& c) {
    json* row = childOf(c, c.num("childID", -1));
    if (!row) return refused("子嗣不存在");
    const std::int64_t pill = c.num("propID", kVitalityPill);
    if (pill != kVitalityPill) return refused("道具有误");
    // Charged only after the child and the pill have been checked, so those refusals cost nothing.
    if (auto refusal = c.pay({{2, pill, 0, 1}})) return *refusal;
    cell(*row, kTrainTimes) = vitalityCap(c);
    cell(*row, kTrainTime) = c.now;
    return ok({{"child", {cell(*row, kTrainTimes), cell(*row, kTrainTime)}}});
}

json restoreAll(Call& c) {
    json changed = json::array();
    std::int64_t used = 0;
    for (auto& row : rows(c.player)) {
        regainVitality(c, row);
        // Only named minors below their ceiling whose vitality is still 0 after regaining use a
        // pill.
        if (whole(at(row, kAdult)) != 0 || text(at(row, kName)).empty() || whole(at(row, kTrainTimes)) != 0 ||
            whole(at(row, kLv)) >= maxLevel(row))
            continue;
        // Pills are taken in one go after the loop, so those already promised are subtracted here.
        // With 2 pills and 3 exhausted children, the third finds 2 - 2 = 0 and the loop stops.
        if (c.player.itemCount(kVitalityPill) - used <= 0) break;
        ++used;
        cell(row, kTrainTimes) = vitalityCap(c);
        cell(row, kTrainTime) = c.now;
        changed.push_back({row[0], cell(row, kTrainTimes), cell(row, kTrainTime)});
    }
    if (changed.empty()) return refused("无可培养子嗣");
    c.give({{2, kVitalityPill, 0, -used}});
    return ok({{"child", changed}, {"props", {c.player.itemCount(kVitalityPill)}}});
}

// The login's child rows: [childID, mommy, force, brains, political, charm, status, spouse], the
// spouse of a married child as [childID, identity, force, brains, political, charm].
void loginPart(Player& p, World&, json& reply) {
    json list = json::array();
    bool adult = false;
    for (const auto& c : rows(p)) {
        const json& marriage = at(c, kMarriage);
        const std::int64_t status = whole(at(marriage, 1));
        const json& d = at(marriage, 2);
        // Only statuses 5 and 6 carry a spouse; position 2 of the detail is skipped.
        json spouse = status == 5 || status == 6
                          ? json::array({at(d, 1), at(d, 3), at(d, 4), at(d, 5), at(d, 6), at(d, 7)})
                          : json::array();
        list.push_back({at(c, kID), at(c, kMommy), at(c, kForce), at(c, kBrains), at(c, kPolitical), at(c, kCharm),
                        status, spouse});
        adult = adult || whole(at(c, kAdult)) == 1;
    }
    reply["child"] = list;
    // The first lock flag tells whether the role has a grown child; it is set only if the reply
    // already holds a non-empty lock list.
    if (reply["lock"].is_array() && !reply["lock"].empty()) reply["lock"][0] = adult ? 1 : 0;
}

const Module children{"children",
                      {{"150100", enter},
                       {"150101", rename},
                       {"150102", cultivate},
                       {"150103", comeOfAge},
                       {"150104", addSeat},
                       {"150105", restore},
                       {"150106", cultivateAll},
                       {"150107", restoreAll}},
                      loginPart};

}  // namespace

// Creates the list on first use and returns the stored one, so changes made through the reference
// stay with the player.
json& childRows(Player& p) {
    json& part = p.module("children");
    if (!part["children"].is_array()) part["children"] = json::array();
    return part["children"];
}

json bornTo(Call& c, std::int64_t wifeID) {
    json& list = rows(c.player);
    std::int64_t next = 101;
    // One above the highest id in use, starting at 101: with 101 and 104 present the next is 105,
    // and the gap isn't filled.
    for (const auto& row : list) next = std::max(next, whole(at(row, kID)) + 1);
    const std::int64_t sex = c.random().between(1, 2);
    const std::int64_t talent = c.random().between(1, 5);
    // All twenty cells must be present in Pos order, as childOf passes over shorter rows. Vitality
    // starts at the cap, stamped now.
    json row = {next,  "",     c.random().between(1, 3), sex,   wifeID, talent, 1,     0,     c.random().between(1, 10),
                c.random().between(1, 10), c.random().between(1, 10), c.random().between(1, 10), 0, 0, vitalityCap(c),
                c.now, 0,      0,     0,     json::array({0, json::array()})};
    list.push_back(row);
    // The caller gets a copy; changing it doesn't alter the stored child.
    return row;
}

}  // namespace devserver
