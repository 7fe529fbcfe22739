/*
 * Keeps the invasion's state for the views and exchanges it with the server. A req method sends a
 * command through send, maps the reply's numbered positions into data, credits points and items,
 * and then calls done, so a view's callback finds the new state in place. Boss data belongs to one
 * day, and rollBossDay drops it before the day's first use. Servant choices and wave figures are
 * worked out on request from data, the owned servants and the configuration rows.
 */
#include "scene/map/raidViewModel.h"

#include <algorithm>

#include "data/storageData.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::map {

namespace {

using nlohmann::json;
using reply::Value;

// Damage, health and points a server may send: held so sums stay sound.
constexpr reply::Range kAmount{-1000000000000000, 1000000000000000};
constexpr reply::Range kCount{0, 1000000000};
constexpr reply::Range kFlag{0, 1};

int64_t amount(const Value& v, int64_t k) {
    return v.num(k, kAmount).value_or(0);
}

// An entry without a readable id is dropped, since it could not be matched to a servant; the other
// two positions fall back to 0.
std::vector<raid::ServantUse> readUses(const Value& list) {
    std::vector<raid::ServantUse> out;
    for (const Value u : list)
        if (auto id = u.num(1, kCount)) out.push_back({*id, u.num(2, kCount).value_or(0), u.num(3, kFlag).value_or(0)});
    return out;
}

raid::LegionState legionOf(const Value& info) {
    raid::LegionState s;
    s.wave = info.num(1, kCount).value_or(0);
    // A negative amount counts as no damage, so a wave's remaining health cannot exceed its power.
    s.dealt = std::max<int64_t>(0, amount(info, 2));
    s.uses = readUses(info.at(3));
    for (const Value k : info.at(4)) {
        if (!k.isList()) continue;
        s.kills.push_back({k.text(1), k.num(2, kCount).value_or(0), userModel::toAwardEntry(k.at(3).json()),
                           k.num(4, kCount).value_or(0)});
    }
    return s;
}

// Ranking rows: position 3 the number or, for kill rows, the text.
std::vector<raid::RankRow> rowsOf(const Value& list) {
    std::vector<raid::RankRow> out;
    for (const Value r : list) {
        if (!r.isList()) continue;
        // Position 3 is read both ways, which lets the score, kill and damage rankings share this
        // mapper; the view picks the field that fits its ranking.
        out.push_back({r.text(1), amount(r, 3), r.text(3), r.num(4, kAmount).value_or(0), r.num(5, kCount).value_or(0)});
    }
    return out;
}

// Anything but a list becomes an empty award, so callers can split and credit the result without a
// check.
userModel::AwardList awardsOf(const Value& v) {
    return v.isList() ? userModel::toAwardList(v.json()) : userModel::AwardList{};
}

}  // namespace

raidViewModel::raidViewModel() {
    // The key is tested first because indexing a missing key would insert it into the stored data.
    // A stored value other than 1 gives order 0, strongest first.
    const Value user(storageData::data.contains("UserData") ? &storageData::data["UserData"] : nullptr);
    data.upDown = user.num("raidViewUpDown", kFlag).value_or(0) == 1 ? 1 : 0;
}

raidViewModel::Times raidViewModel::getStartOverTimeTable() {
    return raid::windowTimes(timelib::getCurTime());
}

// Clears what belongs to one boss day when the day value changes, and does nothing on further
// calls that day. hadCall140202 has to go with the rest, or reqDamage would keep answering with
// the previous day's ranking. Legion state, points and exchange counts are left alone.
void raidViewModel::rollBossDay() {
    const int64_t day = timelib::get24Sec();
    if (data.bossDay == day) return;
    data.bossDay = day;
    data.bossBlood.clear();
    data.killerName.clear();
    data.killerCount = 0;
    data.myInfo = {};
    data.servantInfo.clear();
    data.bossDamageRank.clear();
    data.damageRank.clear();
    data.myDamageRank = data.myDamage = 0;
    data.hadCall140202 = false;
    data.showRank = 0;
}

void raidViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    // Must precede the mapping: on a new day it clears killerName, which is filled from this reply
    // further down.
    rollBossDay();
    const Value info = Value(reply)["info"];
    data.bossRank = info.num(1, kCount).value_or(0);
    // Kept whole, points included, until takeBossAward hands it to the result panel.
    data.bossAward = awardsOf(info.at(2));
    data.myPoint = info.num(3, kAmount).value_or(0);
    // The reply's list replaces the old one, so counts from an earlier visit do not pile up. Each
    // entry is a row's sort and the times it was bought.
    data.exchange.clear();
    for (const Value e : info.at(5))
        if (auto sort = e.num(1, kCount)) data.exchange.push_back({*sort, e.num(2, kCount).value_or(0)});
    data.killerName = info.text(6);
    // The award's items reach the record now; its points are already in the balance sent.
    userModel::award(raid::getIntergralNunInReward(data.bossAward).rest);
}

// Adds the command and the player's guid to the fields. A null reply ends here without calling
// done, so the callbacks below can take a reply for granted, and their callers hear nothing when
// none came.
void raidViewModel::send(const char* cmd, json fields, std::function<void(const gNet::Reply&)> done) {
    fields["cmd"] = cmd;
    fields["guid"] = userModel::data.guid;
    gNet::call({.data = std::move(fields), .ackFunc = bind([done = std::move(done)](const gNet::Reply* r) {
                    if (r && done) done(*r);
                })});
}

// ---- Servants ----

const std::vector<raid::ServantUse>& raidViewModel::usesOf(int kind) const {
    return kind == raid::kLegion ? data.intoCropsData.uses : data.servantInfo;
}

std::vector<raid::OwnedServant> raidViewModel::ownedServants() const {
    std::vector<raid::OwnedServant> out;
    for (const auto* s : userModel::getExistServants())
        out.push_back({s->servantID, servantModel::getFightValue(s->servantID)});
    return out;
}

int raidViewModel::getServantStatus(int64_t servantID, int kind) const {
    return allianceEconomy::getServantStatus(usesOf(kind), servantID);
}

std::map<int64_t, int> raidViewModel::isBattle(int kind) const {
    return allianceEconomy::isBattle(usesOf(kind));
}

std::set<int64_t> raidViewModel::canBattle(int kind) const {
    return allianceEconomy::canBattle(usesOf(kind));
}

std::vector<int64_t> raidViewModel::getServantOrder(int kind, int order) const {
    return allianceEconomy::getServantOrder(ownedServants(), usesOf(kind), order);
}

// Hands the rule the wave's remaining health, so the weakest servant able to finish it comes
// first: power 5000 with 3200 dealt leaves a need of 1800. A wave above the table has power 0, so
// any fresh servant reaches it and the weakest leads. For the boss, or a wave of 0, there is no
// need and the player's sort order decides.
std::vector<int64_t> raidViewModel::getNotCombat(int kind, int64_t wave) const {
    std::optional<int64_t> need;
    if (kind == raid::kLegion && wave > 0) {
        const auto rows = raid::legionRows();
        const int64_t power = wave <= static_cast<int64_t>(rows.size()) ? rows[wave - 1].power : 0;
        need = power - data.intoCropsData.dealt;
    }
    return raid::getNotCombat(ownedServants(), usesOf(kind), data.upDown, need);
}

// Describes the last legion attack, so it depends on reqAttackCrops having filled attackResult and
// attackInfo. A non-zero outcome reports the wave's full power and an empty bar. With outcome 0,
// power 5000 and 1200 dealt give 1200 and a bar of 76.
raid::AttackOutcome raidViewModel::adkValue(int64_t wave) const {
    const auto rows = raid::legionRows();
    const int64_t power = wave >= 1 && wave <= static_cast<int64_t>(rows.size()) ? rows[wave - 1].power : 0;
    const int64_t outcome = data.attackResult.outcome;
    if (outcome != 0) return {outcome, power, 0};
    const int64_t d = std::clamp<int64_t>(data.attackInfo.dealt, 0, std::max<int64_t>(power, 0));
    return {0, d, raid::healthShare(power - d, power)};
}

// A sort missing from the map has no purchase on record. Should one occur twice in the list, the
// later count wins.
std::map<int64_t, int64_t> raidViewModel::getHadExchangeDic() const {
    std::map<int64_t, int64_t> out;
    for (const auto& [sort, times] : data.exchange) out[sort] = times;
    return out;
}

// Hands the award over for display and forgets it. Its items were credited when the reply was
// mapped, so a caller must not credit them again.
raid::Split raidViewModel::takeBossAward() {
    auto split = raid::getIntergralNunInReward(data.bossAward);
    data.bossAward.clear();
    return split;
}

void raidViewModel::flipUpDown() {
    data.upDown = data.upDown == 0 ? 1 : 0;
    // Written to the store at once, because the constructor takes the order from there for the
    // next model.
    storageData::data["UserData"]["raidViewUpDown"] = data.upDown;
    storageData::saveStroage();
}

// ---- Commands ----

void raidViewModel::reqIntoCrops(Done done) {
    send("140100", json::object(), bind([this, done](const gNet::Reply& r) {
             data.intoCropsData = legionOf(Value(r)["info"]);
             data.hasLegion = true;
             if (done) done();
         }));
}

void raidViewModel::reqAttackCrops(int64_t wave, int64_t servantID, Done done) {
    send("140101", {{"legionID", wave}, {"servantID", servantID}}, bind([this, done](const gNet::Reply& r) {
             const Value in(r);
             // attackInfo keeps the state that came with this attack for adkValue, while the copy
             // in intoCropsData feeds the next servant choice and can be changed by reqRestore.
             data.attackInfo = legionOf(in["info"]);
             data.intoCropsData = data.attackInfo;
             const Value result = in["result"];
             // Points entries are split off: the record has no field for them.
             data.attackResult = {result.num(1, kAmount).value_or(0), amount(result, 2),
                                  raid::getIntergralNunInReward(awardsOf(result.at(3))).rest};
             // The reply carries the gain rather than the new balance, so it is added here, unlike
             // in mappingEnter, where the balance itself is sent.
             data.myPoint += data.attackResult.points;
             userModel::award(data.attackResult.award);
             if (done) done();
         }));
}

// Shared by the boss's enter and fight replies, which carry the same base and rank parts.
void raidViewModel::mapBoss(const gNet::Reply& r) {
    const Value in(r);
    const Value base = in["base"];
    data.bossBlood.clear();
    for (const Value b : base.at(1))
        if (auto n = b.num(kAmount)) data.bossBlood.push_back(*n);
    // The health list counts only as a pair of numbers. An unreadable entry was skipped above, so
    // a list of one or three is emptied rather than read with its values out of place.
    if (data.bossBlood.size() != 2) data.bossBlood.clear();
    data.killerName = base.at(2).text(1);
    data.killerCount = base.at(2).num(2, kCount).value_or(0);
    data.myInfo = {base.at(3).num(1, kCount).value_or(0), amount(base.at(3), 2)};
    data.servantInfo = readUses(base.at(4));
    data.bossDamageRank = rowsOf(in["rank"]);
}

void raidViewModel::reqBoss(Done done) {
    // Comes before the bossDead test, so that test runs on the current day's data. For a dead boss
    // done runs at once, before this method returns, and the view draws from what is already held.
    rollBossDay();
    if (bossDead()) {
        if (done) done();
        return;
    }
    send("140200", json::object(), bind([this, done](const gNet::Reply& r) {
             mapBoss(r);
             if (done) done();
         }));
}

void raidViewModel::reqBossFight(int64_t servantID, std::function<void(const userModel::AwardList&)> done) {
    send("140201", {{"servantID", servantID}}, bind([this, done](const gNet::Reply& r) {
             const Value info = Value(r)["info"];
             data.getPoint = amount(info, 2);
             data.killBoss = info.num(3, kFlag).value_or(0);
             const auto award = raid::getIntergralNunInReward(awardsOf(info.at(4))).rest;
             // Has to come before the bossDead tests below, which ask about the state after this
             // hit.
             mapBoss(r);
             if (bossDead()) data.showRank = 1;
             // A hit on a boss still alive is credited, and so is the killing one. If the boss is
             // dead and killBoss is 0, neither points nor items are added; done receives the award
             // list either way.
             if (!bossDead() || data.killBoss == 1) {
                 data.myPoint += data.getPoint;
                 userModel::award(award);
             }
             if (done) done(award);
         }));
}

// Fetches the damage ranking once per boss day. The flag also protects the credit below: a second
// mapping would add the same points and items again. It is set after a reply was mapped, so a
// request without one can be repeated.
void raidViewModel::reqDamage(Done done) {
    rollBossDay();
    if (data.hadCall140202) {
        if (done) done();
        return;
    }
    send("140202", json::object(), bind([this, done](const gNet::Reply& r) {
             const Value in(r);
             const Value info = in["info"];
             data.myDamageRank = info.num(1, kCount).value_or(0);
             data.myDamage = amount(info, 2);
             data.bossRank = data.myDamageRank;
             // Stored as well as credited, so the panel can still fetch it through takeBossAward.
             // Unlike at entry, the points are added to the balance here.
             data.bossAward = awardsOf(info.at(3));
             data.damageRank = rowsOf(in["rank"]);
             const auto split = raid::getIntergralNunInReward(data.bossAward);
             data.myPoint += split.points;
             userModel::award(split.rest);
             data.hadCall140202 = true;
             if (done) done();
         }));
}

// Asks the server each time, with no day flag, since scores can move between two openings.
void raidViewModel::reqRank(Done done) {
    send("140001", json::object(), bind([this, done](const gNet::Reply& r) {
             const Value in(r);
             data.myRank = in["info"].num(1, kCount).value_or(0);
             data.myScore = amount(in["info"], 2);
             data.scoreRank = rowsOf(in["score"]);
             data.killRank = rowsOf(in["kill"]);
             if (done) done();
         }));
}

void raidViewModel::reqExchange(int64_t sort, Done done) {
    send("140002", {{"sort", sort}}, bind([this, sort, done](const gNet::Reply& r) {
             // The balance comes from the server instead of being reduced by a local price; an
             // unreadable one leaves the old balance.
             data.myPoint = Value(r)["info"].num(1, kAmount).value_or(data.myPoint);
             auto row = std::find_if(data.exchange.begin(), data.exchange.end(),
                                     [sort](const auto& e) { return e[0] == sort; });
             // The count is kept in step by hand because the reply's list of purchases is not read
             // here. A first purchase of sort 3 adds {3, 1}, the next makes it {3, 2}.
             if (row != data.exchange.end()) ++(*row)[1];
             else data.exchange.push_back({sort, 1});
             const auto rows = raid::exchangeRows();
             // sort starts at 1, so sort 3 reads rows[2]. A row without a reward still counts as
             // bought but credits nothing.
             if (sort >= 1 && sort <= static_cast<int64_t>(rows.size()) && rows[sort - 1].reward)
                 userModel::award(raid::getIntergralNunInReward({*rows[sort - 1].reward}).rest);
             if (done) done();
         }));
}

void raidViewModel::reqRestore(int64_t servantID, int kind, Done done) {
    // The request numbers the lists one higher than this code does: legion 1 goes out as 2, boss 2
    // as 3.
    gReq::reqRestoreServant(static_cast<int>(servantID), kind + 1, static_cast<int>(raid::kRestoreItem),
                            bind([this, servantID, kind, done] {
                                // Taken by reference so the mark lands in the stored list that
                                // usesOf returns, and the servant's status is right without
                                // another request.
                                auto& uses = kind == raid::kLegion ? data.intoCropsData.uses : data.servantInfo;
                                allianceEconomy::markRestored(uses, servantID);
                                if (done) done();
                            }));
}

}  // namespace scene::map
