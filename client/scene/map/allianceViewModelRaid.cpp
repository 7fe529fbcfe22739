// The alliance model's economy: the daily build, the exchange shop, the boss list, the opening,
// the fight, the restore and the raid's servant order.
#include <algorithm>

#include "data/storageData.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceViewModel.h"
#include "tools/timelib.h"

namespace scene::map {

namespace {

using nlohmann::json;
namespace eco = allianceEconomy;

constexpr int kRestoreAttackType = 4, kRestoreItem = 71;

// Turns a list position from 1 into a row, or null outside the table. The pointer leads into the
// caller's vector and is valid only as long as that vector.
const eco::BossRow* bossRowAt(const std::vector<eco::BossRow>& rows, int64_t position) {
    if (position < 1 || position > static_cast<int64_t>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(position - 1)];
}

}  // namespace

// ---- Build and exchange ----

void allianceViewModel::reqBuild(int64_t buildID, std::function<void()> done) {
    const auto rows = eco::buildRows();
    // The id doubles as a place in the table, counted from 1: with three rows, ids 1 to 3 read
    // indexes 0 to 2. Any other id ends the call silently, without toast or `done`.
    if (buildID < 1 || buildID > static_cast<int64_t>(rows.size())) return;
    const eco::BuildRow row = rows[static_cast<std::size_t>(buildID - 1)];
    if (auto refusal = eco::buildRefusal(row, userModel::getCurNumber(row.cost))) {
        gUI::toast(*refusal);
        return;
    }
    // The row is captured by value, so the gain applied on the reply is that of the row checked
    // against the player's stock above.
    send("180104", {{"buildID", buildID}}, bind([this, row, done](const gNet::Reply& r) {
             data.allianceInfo.buildID = row.buildID;
             eco::applyBuild(row);
             takeNotice(r);
             // The server's experience and wealth; the personal contribution keeps the gain.
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             if (done) done();
         }));
}

allianceEconomy::ExchangeLists allianceViewModel::getExchange() const {
    return eco::getExchange(eco::exchangeRows(), data.allianceInfo.lv);
}

int64_t allianceViewModel::remainingOf(const eco::ExchangeRow& row) const {
    return eco::remainingTimes(row, data.exchange);
}

void allianceViewModel::reqExchange(const eco::ExchangeRow& row, std::function<void()> done) {
    // A contribution equal to the price is enough; only a higher price is refused.
    if (row.contribution > userModel::data.alliance.contribution) {
        gUI::toast("贡献值不足");
        return;
    }
    // The caller's row is copied into the handler because the reference may be gone when the reply
    // arrives. The use is counted and the price and goods are booked only then.
    send("180400", {{"exchangeID", row.exchangeID}}, bind([this, row, done](const gNet::Reply&) {
             eco::countExchange(data.exchange, row.exchangeID);
             eco::applyExchange(row);
             if (done) done();
         }));
}

// ---- Bosses ----

const json* allianceViewModel::bossAt(int64_t position) const {
    // The pointer leads into bossList. Don't keep it across requests: a new boss list destroys the
    // rows, and a fight's reply replaces the row's content.
    if (position < 1 || position > static_cast<int64_t>(data.bossList.size())) return nullptr;
    return &data.bossList[static_cast<std::size_t>(position - 1)];
}

int64_t allianceViewModel::bossState(const json& row) const {
    // Reply slots count from 1, so slot 2 is index 1 of the raw JSON array, the element
    // reqOpenRaid writes. A row without a readable state counts as 0.
    return reply::Value(row).num(2, {0, 3}).value_or(0);
}

int64_t allianceViewModel::bossBlood(const json& row) const {
    return reply::Value(row).num(3).value_or(0);
}

void allianceViewModel::reqRaid(std::function<void()> done) {
    send("180500", json::object(), bind([this, done](const gNet::Reply& r) {
             const reply::Value in(r);
             data.bossList.clear();
             // Rows are copied without filtering, even malformed ones, because a boss is addressed
             // by its place in this list; skipping one would shift all those after it.
             for (const reply::Value row : in["boss"]) data.bossList.push_back(row.json());
             data.servants.clear();
             for (const reply::Value use : in["servant"])
                 if (auto id = use.num(1)) data.servants.push_back({*id, use.num(2).value_or(0), use.num(3).value_or(0)});
             // Derived from the rows just stored, so it has to follow the loop above. One boss in
             // state 1 is enough: states 0, 1, 3 give 1, and states 0, 2, 3 give 0.
             data.allianceInfo.isOpenBoss = std::any_of(data.bossList.begin(), data.bossList.end(),
                                                        [this](const json& b) { return bossState(b) == 1; });
             if (done) done();
         }));
}

bool allianceViewModel::checkCanOpenBoss() const {
    if (auto refusal = eco::bossOpenRefusal(timelib::getCurTime())) {
        gUI::toast(*refusal);
        return false;
    }
    return true;
}

void allianceViewModel::reqOpenRaid(int64_t position, int openType, std::function<void()> done) {
    const auto rows = eco::bossRows();
    const eco::BossRow* row = bossRowAt(rows, position);
    if (!row) return;
    // Time, opening type and both currencies are checked against the configured row before
    // anything is sent; the first refusal is toasted and `done` is not called.
    if (auto refusal = eco::openRefusal(timelib::getCurTime(), openType, *row, userModel::data.alliance.wealth,
                                        userModel::data.gold)) {
        gUI::toast(*refusal);
        return;
    }
    send("180501", {{"bossLV", row->bossLV}, {"openType", openType}},
         bind([this, position, openType, boss = *row, done](const gNet::Reply& r) {
             // Only the upper bound needs testing, as bossRowAt has already refused positions
             // below 1. The list may be shorter than the configured table, or still empty.
             if (position <= static_cast<int64_t>(data.bossList.size())) {
                 auto& entry = data.bossList[static_cast<std::size_t>(position - 1)];
                 // Marks the boss as open without fetching the list again. The guard matters:
                 // indexing a JSON number or string this way throws, and writing past the end of
                 // an array would grow it.
                 if (entry.is_array() && entry.size() >= 2) entry[1] = 1;
             }
             // The cost is booked locally first and the server's record is mapped afterwards, so
             // the server's figures have the last word.
             eco::applyOpening(openType, boss);
             data.allianceInfo.isOpenBoss = 1;
             takeNotice(r);
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             if (done) done();
         }));
}

void allianceViewModel::reqEnterRaid(int64_t position, std::function<void()> done) {
    send("180502", {{"bossLV", position}}, bind([this, done](const gNet::Reply& r) {
             const reply::Value in(r);
             mappintAllianceBaseInfo(in["aBase"].json());
             // Anything but a list becomes an empty array, so bossState and bossBlood can read
             // `boss` at any time and give 0.
             data.boss = in["boss"].isList() ? in["boss"].json() : json::array();
             takeBossNotices(r, "firstNotice");
             if (done) done();
         }));
}

void allianceViewModel::reqTranNotice(int64_t position, std::function<void()> done) {
    send("180504", {{"bossLV", position}}, bind([this, done](const gNet::Reply& r) {
             takeBossNotices(r, "bossNotice");
             if (done) done();
         }));
}

void allianceViewModel::reqBossRank(int64_t position, std::function<void(const std::vector<eco::DamageRow>& rows)> done) {
    send("180503", {{"bossLV", position}}, bind([done](const gNet::Reply& r) {
             std::vector<eco::DamageRow> rows;
             for (const reply::Value d : reply::Value(r)["damage"])
                 if (d.isList()) rows.push_back({d.num(1).value_or(0), d.text(2), d.num(3).value_or(0), d.num(4).value_or(0)});
             if (done) done(rows);
         }));
}

void allianceViewModel::reqFight(int64_t position, int64_t servantID, std::function<void(const Attack& attack)> done) {
    send("180505", {{"bossLV", position}, {"servantID", servantID}},
         bind([this, position, servantID, done](const gNet::Reply& r) {
             const reply::Value in(r);
             Attack a;
             // The fight value is computed on the client when the reply arrives; it is not part of
             // the reply.
             a.fightValue = servantModel::getFightValue(static_cast<int>(servantID));
             data.boss = in["boss"].isList() ? in["boss"].json() : json::array();
             if (position >= 1 && position <= static_cast<int64_t>(data.bossList.size()))
                 data.bossList[static_cast<std::size_t>(position - 1)] = data.boss;
             takeBossNotices(r, "firstNotice");
             a.bloodLeft = bossBlood(data.boss);
             // Records the attack in the servant uses, from which getServantStatus and the
             // picker's order are worked out.
             eco::countAttack(data.servants, servantID);
             const reply::Value my = in["my"];
             a.kill = my.num(1).value_or(0);
             a.damage = my.num(2).value_or(0);
             a.contribution = my.num(3).value_or(0);
             // The kill award is one entry; an empty one is none.
             if (auto entry = userModel::toAwardEntry(my.at(4).json())) a.award = {*entry};
             // Contribution is booked for every attack, the award only when the kill flag is 1.
             // With contribution 50 and kill 0, the player gets the 50 and no award, though `done`
             // still receives whatever award the reply held.
             eco::applyAttack(a.contribution, a.kill == 1 ? a.award : userModel::AwardList{});
             takeNotice(r);
             mappintAllianceBaseInfo(in["aBase"].json());
             if (done) done(a);
         }));
}

void allianceViewModel::reqRestore(int64_t servantID, std::function<void()> done) {
    // This goes through the shared restore request instead of baseCall, so no alliance record or
    // notices are mapped here; only the servant's use is marked as restored.
    gReq::reqRestoreServant(static_cast<int>(servantID), kRestoreAttackType, kRestoreItem,
                            bind([this, servantID, done] {
                                eco::markRestored(data.servants, servantID);
                                if (done) done();
                            }));
}

// Built anew on each call, so the order and the status lists follow changes in fight value without
// any cache to refresh.
std::vector<eco::OwnedServant> allianceViewModel::ownedServants() const {
    std::vector<eco::OwnedServant> out;
    for (const auto* s : userModel::getExistServants())
        out.push_back({s->servantID, servantModel::getFightValue(s->servantID)});
    return out;
}

int allianceViewModel::getServantStatus(int64_t servantID) const {
    return eco::getServantStatus(data.servants, servantID);
}

std::vector<int64_t> allianceViewModel::getServantOrder() const {
    return eco::getServantOrder(ownedServants(), data.servants, data.upDown);
}

std::vector<int64_t> allianceViewModel::getNotCombat() const {
    // Takes the same servants, uses and direction as getServantOrder, so one flip of the order
    // affects both lists.
    return eco::getNotCombat(ownedServants(), data.servants, data.upDown);
}

void allianceViewModel::flipUpDown() {
    // Any value other than 0 goes back to 0, so the order stays within the two known directions.
    data.upDown = data.upDown == 0 ? 1 : 0;
    // Written with the save's next write.
    storageData::data["UserData"]["raidViewUpDown"] = data.upDown;
}

}  // namespace scene::map
