// The welfare hub: the daily sign-in (one a day, the cycle of signReward), the first-recharge gift
// (once, after a recharge), the VIP welfare gifts (once per level the role has reached) and the
// hub's page texts (content/welfare.json). The cards are bought through Payment.cpp; their ends
// are the role's.
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

constexpr std::int64_t kFirstRechargeServant = 24;
// Office level the role needs before vipClaim hands out a gift that includes a wife.
constexpr std::int64_t kWifeGateOffice = 2;
constexpr std::int64_t kServantJoins = 17;  // the award sub that makes a servant join

// The handlers reach the welfare state through here, so "vip" is an array before vipClaim searches
// it or appends to it.
json& part(Call& c) {
    json& w = c.state("welfare");
    if (!w["vip"].is_array()) w["vip"] = json::array();
    return w;
}

// Number of whole kDay spans in now; two times belong to the same sign-in day when their quotients
// are equal.
std::int64_t today(std::int64_t now) { return now / kDay; }

bool signedToday(Call& c) {
    const json& w = part(c);
    // A role that has never signed in has no "lastDay", and indexing a const json by a missing key
    // is undefined, so contains must come first.
    return w.contains("lastDay") && whole(w["lastDay"]) == today(c.now);
}

// k counts from 1, as at does: row 1 holds the first-recharge gift, row 3 the list of VIP gifts.
const json& rechargeRow(const Call& c, std::size_t k) {
    return at(c.config().rows("9422"), k);
}

// Scans the [level, awards] entries of row 3; a level without an entry gives empty awards, and
// vipClaim then brings only the servant or wife.
Awards vipAwards(const Call& c, std::int64_t level) {
    for (const auto& row : listOf(at(rechargeRow(c, 3), 2)))
        if (whole(at(row, 1)) == level) return awardsOf(at(row, 2));
    return {};
}

// What a VIP level's gift brings: [servant, wife] (0 for none).
std::pair<std::int64_t, std::int64_t> vipUnlocks(std::int64_t level) {
    switch (level) {
        case 2: return {0, 16};
        case 3: return {22, 0};
        case 4: return {0, 17};
        case 5: return {46, 0};
        case 6: return {0, 18};
        case 7: return {47, 0};
        case 8: return {0, 19};
        case 9: return {48, 24};
        case 10: return {49, 26};
        default: return {0, 0};
    }
}

// An id of 0, which vipUnlocks uses for none, or a servant already held changes nothing.
void joinServant(Call& c, std::int64_t id) {
    if (id > 0 && !c.player.servants.contains(id)) c.give({{3, id, kServantJoins, 1}});
}
void joinWife(Call& c, std::int64_t id) {
    if (id > 0 && !c.player.wives.contains(id)) c.give({{4, id, 0, 1}});
}

json firstRechargeState(Call& c) {
    return {c.player.rmb > 0 ? c.player.rmb : 0, whole(field(part(c), "firstClaimed"))};
}

json enter(Call& c) {
    const Player& p = c.player;
    const json& content = c.content("welfare");
    const json& w = part(c);
    json info = {firstRechargeState(c),
                 {whole(field(w, "days")), signedToday(c) ? 1 : 0},
                 p.monthCardEnd,
                 listOf(field(content, "tabs")),
                 0,
                 text(field(content, "group")),
                 0,
                 p.yearCardEnd};
    // The reply is read by position: the eight entries above fill indexes 0 to 7, and fanPage
    // takes 8.
    if (const json& fan = field(content, "fanPage"); fan.is_array()) info.push_back(fan);
    if (const json& wx = field(content, "weChat"); wx.is_string()) {
        // Without a fanPage, a null holds index 8 so that weChat still lands on 9.
        if (info.size() < 9) info.push_back(nullptr);
        info.push_back(wx);
    }
    return ok({{"info", info}});
}

json sign(Call& c) {
    if (signedToday(c)) return refused("今日已签到");
    json& w = part(c);
    // Counts sign-ins, not calendar days: a missed day neither resets nor advances it.
    const std::int64_t day = whole(field(w, "days")) + 1;
    const auto& rows = c.config().rows("9421");
    Awards awards;
    if (!rows.empty()) {
        const auto n = static_cast<std::int64_t>(rows.size());
        // Wraps the running count onto rows 1 to n: with 7 rows, day 7 takes row 7 and day 8 takes
        // (8 - 1) % 7 + 1 = 1.
        const std::int64_t cycle = (day - 1) % n + 1;
        awards = awardsOf(at(at(rows, static_cast<std::size_t>(cycle)), 2));
    }
    w["days"] = day;
    w["lastDay"] = today(c.now);
    c.give(awards);
    return ok({{"info", {day, toJson(awards)}}});
}

json firstRecharge(Call& c) {
    json& w = part(c);
    if (c.player.rmb <= 0) return refused("尚未充值");
    if (whole(field(w, "firstClaimed")) == 1) return refused("奖励已领取");
    const Awards awards = awardsOf(at(rechargeRow(c, 1), 2));
    w["firstClaimed"] = 1;
    c.give(awards);
    // The servant comes on top of the table's awards and is not listed in the reply.
    joinServant(c, kFirstRechargeServant);
    return ok({{"info", toJson(awards)}});
}

json vipClaim(Call& c) {
    const std::int64_t level = c.num("vipLV", -1);
    // The range matches the cases of vipUnlocks; a missing vipLV becomes -1 and is refused here.
    if (level < 2 || level > 10) return refused("参数错误");
    if (c.player.vipLV < level) return refused("VIP等级不足");
    json& claimed = part(c)["vip"];
    if (std::find(claimed.begin(), claimed.end(), json(level)) != claimed.end()) return refused("奖励已领取");
    const auto [servant, wife] = vipUnlocks(level);
    // Checked before the level is recorded, so a refused role can claim again once its office
    // rises; levels without a wife, such as 3, skip this gate.
    if (wife > 0 && c.player.officeLV < kWifeGateOffice) return refused("官品达到正九品即可领取");
    claimed.push_back(level);
    c.give(vipAwards(c, level));
    joinServant(c, servant);
    joinWife(c, wife);
    return ok();
}

// The login's welfare block: the first recharge [recharged, claimed].
void loginPart(Player& p, World&, json& reply) {
    json& fuli = reply["fuli"];
    if (!fuli.is_array() || fuli.empty()) return;
    const json& w = p.module("welfare");
    // The same pair as firstRechargeState, built from the Player because no Call exists at login;
    // keep the two in step. Only entry 0 of the block is replaced.
    fuli[0] = {p.rmb > 0 ? p.rmb : 0, whole(field(w, "firstClaimed"))};
}

const Module welfare{"welfare",
                     {{"090000", enter}, {"090201", sign}, {"090300", firstRecharge}, {"091100", vipClaim}},
                     loginPart};

}  // namespace
}  // namespace devserver

