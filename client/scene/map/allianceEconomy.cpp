/*
 * Holds the rules of the alliance's daily build, exchange shop and boss raid, apart from screens
 * and network. Table rows are read into plain structs, and the remaining functions take those
 * structs together with the caller's amounts, levels and clock. A refusal function answers with
 * the text to show, or with nullopt when the action may go on. The servant functions work on a
 * list of use rows owned by the caller, which countAttack and markRestored change in place. Only
 * the four apply functions at the end write to the player record, so they belong after a
 * successful reply.
 */
#include "scene/map/allianceEconomy.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/intlib.h"
#include "util/numlib.h"

namespace scene::map::allianceEconomy {

namespace {

using nlohmann::json;

// A field that cannot be read as a number counts as 0, so an incomplete row still builds.
int64_t intOf(const json* row, const char* field) {
    return modelTables::intField(row, field).value_or(0);
}

// One award format; a table that wraps it in a list of one is read the same.
userModel::AwardEntry oneFormat(const json* v) {
    // The bare form is tried first, then the first element of a list: [1, 4, 0, 50] and [[1, 4, 0,
    // 50]] give the same entry. A missing or unreadable cell gives an empty entry.
    if (!v) return {};
    if (auto e = userModel::toAwardEntry(*v)) return *e;
    if (v->is_array() && !v->empty())
        if (auto e = userModel::toAwardEntry(v->front())) return *e;
    return {};
}

// A list of award formats; a single format is a list of one.
userModel::AwardList formats(const json* v) {
    if (!v) return {};
    // The single format is tested before the list, so that [1, 4, 0, 50] becomes one entry and is
    // not taken for a list of four.
    if (auto e = userModel::toAwardEntry(*v)) return {*e};
    return userModel::toAwardList(*v);
}

}  // namespace

// ---- Daily build ----

std::vector<BuildRow> buildRows() {
    std::vector<BuildRow> out;
    int64_t id = 0;
    for (const json* row : modelTables::cfgRows("allianceBuild")) {
        // The id is the row's place in the table, counted from 1, and no column supplies it. Since
        // pricedInIngots goes by this id, moving a row in the table also changes how its price is
        // shown.
        ++id;
        out.push_back({id, modelTables::textField(row, "buildName"), oneFormat(modelTables::field(row, "costFormat")),
                       formats(modelTables::field(row, "rewardFormat"))});
    }
    return out;
}

std::string buildCostText(const BuildRow& row) {
    // Element 3 of an award entry is its amount; the elements before it say what is paid.
    if (pricedInIngots(row.buildID)) return std::to_string(row.cost[3]);
    return userModel::getFormatName(row.cost) + "x" + std::to_string(row.cost[3]);
}

std::optional<std::string> buildRefusal(const BuildRow& row, int64_t owned) {
    // Holding exactly the price is enough: at a cost of 100, 100 passes and 99 is refused.
    if (owned < row.cost[3]) return "费用不足！";
    return std::nullopt;
}

// ---- Exchange shop ----

std::vector<ExchangeRow> exchangeRows() {
    std::vector<ExchangeRow> out;
    for (const json* row : modelTables::cfgRows("allianceExchange"))
        out.push_back({intOf(row, "exchangeID"), intOf(row, "lv"), oneFormat(modelTables::field(row, "rewardFormat")),
                       intOf(row, "contribution"), intOf(row, "limitTimes")});
    return out;
}

// The alliance's own level must be collected completely before the next level is looked at,
// because the second pass compares against the finished own list.
ExchangeLists getExchange(const std::vector<ExchangeRow>& rows, int64_t lv) {
    ExchangeLists out;
    for (const auto& r : rows)
        if (r.lv == lv) out.own.push_back(r);
    // Two rewards count as the same offer when their first two numbers agree; the amount is not
    // compared. With {1, 4, 0, 10} in the own list, a next-level row of {1, 4, 0, 50} is left out.
    const auto offered = [&](const ExchangeRow& r) {
        return std::any_of(out.own.begin(), out.own.end(), [&](const ExchangeRow& o) {
            return o.reward[0] == r.reward[0] && o.reward[1] == r.reward[1];
        });
    };
    for (const auto& r : rows)
        if (r.lv == lv + 1 && !offered(r)) out.next.push_back(r);
    return out;
}

// Adds up every count row for this id. The result can fall below 0 when more was bought than the
// row allows, which is why exchangeRefusal tests for <= 0.
int64_t remainingTimes(const ExchangeRow& row, const std::vector<ExchangeCount>& counts) {
    int64_t used = 0;
    for (const auto& [id, times] : counts)
        if (id == row.exchangeID) used += times;
    return row.limitTimes - used;
}

void countExchange(std::vector<ExchangeCount>& counts, int64_t exchangeID) {
    for (auto& [id, times] : counts)
        if (id == exchangeID) {
            ++times;
            return;
        }
    // The first purchase of a row has no entry yet, so one is started at 1.
    counts.emplace_back(exchangeID, 1);
}

std::optional<std::string> exchangeRefusal(const ExchangeRow& row, int64_t remaining, int64_t contribution) {
    // The count is tested before the contribution, so a sold-out row says so even to a player who
    // could not pay for it.
    if (remaining <= 0) return "已无可兑换次数！";
    if (row.contribution > contribution) return "贡献值不足";
    return std::nullopt;
}

// ---- Bosses ----

std::vector<BossRow> bossRows() {
    std::vector<BossRow> out;
    for (const json* row : modelTables::cfgRows("allianceBoss")) {
        // The values are given by position and must stay in the order in which BossRow declares
        // its fields.
        BossRow b{intOf(row, "bossLV"),       modelTables::textField(row, "bossName"),
                  intOf(row, "maxBlood"),     intOf(row, "wealth"),
                  intOf(row, "gold"),         intOf(row, "exp"),
                  intOf(row, "contribution"), intOf(row, "openLV"),
                  std::nullopt};
        // A picture number must be whole: "3.5" or "../x" names no picture.
        if (auto n = modelTables::numField(row, "imageID"); n && *n == static_cast<double>(static_cast<int64_t>(*n)))
            b.imageID = static_cast<int64_t>(*n);
        out.push_back(std::move(b));
    }
    return out;
}

// The result is a count and not a selection of rows. With openLV 1, 3 and 5 and an alliance at
// level 4 it is 2, and if the server sent one entry it is 1.
std::size_t bossRowCount(const std::vector<BossRow>& rows, int64_t allianceLv, std::size_t entriesSent) {
    const auto offered = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const BossRow& r) { return r.openLV <= allianceLv; }));
    return std::min(offered, entriesSent);
}

double bloodPercent(int64_t left, int64_t maxBlood) {
    // Guards the division; a negative rest is counted as 0 below, so the percentage does not go
    // under 0.
    if (maxBlood <= 0) return 0;
    return numlib::numPointTwo(static_cast<double>(std::max<int64_t>(left, 0)) / static_cast<double>(maxBlood) * 100);
}

std::string bloodText(int64_t left, int64_t maxBlood) {
    return numlib::toText(bloodPercent(left, maxBlood)) + "%";
}

int64_t comingMidnight(int64_t now) {
    const int64_t day = timelib::kDaySeconds;
    // Plain division rounds toward zero, so times before 0 need their own rounding down: -1 gives
    // day -1 and a midnight of 0. A time exactly on midnight belongs to the new day: 86400 gives
    // 172800.
    const int64_t floor = now >= 0 ? now / day : -((-now + day - 1) / day);
    return (floor + 1) * day;
}

std::optional<std::string> bossOpenRefusal(int64_t now) {
    const int64_t end = comingMidnight(now);
    // Both bounds come from the coming midnight. For a midnight of 86400, the times 3600 and 82800
    // pass, while 3599 and 82801 are refused.
    if (now < end - timelib::kDaySeconds + 3600 || now > end - 3600) return "副本BOSS休息，请在1点后开启！";
    return std::nullopt;
}

std::optional<std::string> openRefusal(int64_t now, int openType, const BossRow& row, int64_t wealth, int64_t gold) {
    if (auto e = bossOpenRefusal(now)) return e;
    if ((openType == 1 && row.wealth > wealth) || (openType == 2 && row.gold > gold)) return "费用不足";
    return std::nullopt;
}

std::optional<std::string> openRightRefusal(int openType, bool isOpenBossWealth, bool isOpenBossGold) {
    if (openType == 1 && !isOpenBossWealth) return "仅盟主、副盟主可用财富开启";
    if (openType == 2 && !isOpenBossGold) return "仅盟主、副盟主及精英可元宝开启";
    return std::nullopt;
}

RowTick bossRowTick(int64_t state, int64_t builtMidnight, int64_t now) {
    if (state == 1) {
        // The midnight is the one stored when the row was built, so the tick does not jump to the
        // next day by itself. With 86400 stored, 84600 leaves 0 and keeps the row; one second
        // later the rest is -1 and the list is asked for again.
        const int64_t left = builtMidnight - now - kFleeBeforeMidnight;
        return {timelib::format(static_cast<double>(left)), left < 0};
    }
    // These two states show no countdown and wait for midnight itself.
    if (state == 2 || state == 3) return {"", now >= builtMidnight};
    return {};
}

FightPlan fightPlan(int64_t now, int64_t fightValue, int64_t bloodLeft, int64_t killFlag) {
    // The time and the fight value are tested before the blood, so a late attack ends the fight
    // even if its reply reports a kill.
    if (pastFleeTime(now) || fightValue == 0) return FightPlan::endNow;
    if (bloodLeft <= 0) return killFlag == 1 ? FightPlan::kill : FightPlan::endNow;
    return FightPlan::hit;
}

// The place is the row's position in the list plus 1, so the rows must come in ranking order.
OwnDamage ownDamage(const std::vector<DamageRow>& rows, int64_t userID) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].userID == userID)
            return {std::to_string(i + 1), numlib::Y(rows[i].damage), std::to_string(rows[i].contribution)};
    return {};
}

// ---- Servants ----

namespace {

// The pointer leads into the caller's vector and is valid only until that vector grows.
const ServantUse* useOf(const std::vector<ServantUse>& uses, int64_t id) {
    for (const auto& u : uses)
        if (u.servantID == id) return &u;
    return nullptr;
}

void sortByValue(std::vector<OwnedServant>& list, int upDown) {
    std::stable_sort(list.begin(), list.end(), [upDown](const OwnedServant& a, const OwnedServant& b) {
        return upDown == 0 ? a.fightValue > b.fightValue : a.fightValue < b.fightValue;
    });
}

std::vector<int64_t> ids(const std::vector<OwnedServant>& list) {
    std::vector<int64_t> out;
    for (const auto& s : list) out.push_back(s.servantID);
    return out;
}

}  // namespace

// The number of attacks is tested before exhaustion: a servant with two attacks answers 2 even
// after markRestored has cleared its mark.
int getServantStatus(const std::vector<ServantUse>& uses, int64_t servantID) {
    const auto* u = useOf(uses, servantID);
    if (!u) return 0;
    if (u->attacks > 1) return 2;
    if (u->exhausted == 1) return 1;
    return 0;
}

std::map<int64_t, int> isBattle(const std::vector<ServantUse>& uses) {
    std::map<int64_t, int> out;
    for (const auto& u : uses) {
        if (u.exhausted != 1) continue;
        if (u.attacks == 1) out[u.servantID] = 1;
        else if (u.attacks >= 2) out[u.servantID] = 2;
    }
    return out;
}

std::set<int64_t> canBattle(const std::vector<ServantUse>& uses) {
    std::set<int64_t> out;
    for (const auto& u : uses)
        if (u.exhausted == 1) out.insert(u.servantID);
    return out;
}

std::vector<int64_t> getServantOrder(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                     int upDown) {
    const auto used = isBattle(uses);
    std::vector<OwnedServant> groups[3];
    for (const auto& s : owned) {
        const auto it = used.find(s.servantID);
        // The value from isBattle, 1 or 2, is used directly as the group index, and unlisted
        // servants go to group 0. A further value there would need a larger array.
        groups[it == used.end() ? 0 : it->second].push_back(s);
    }
    std::vector<int64_t> out;
    for (auto& g : groups) {
        sortByValue(g, upDown);
        const auto part = ids(g);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<int64_t> getNotCombat(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                  int upDown) {
    const auto exhausted = canBattle(uses);
    std::vector<OwnedServant> ready;
    for (const auto& s : owned)
        if (!exhausted.count(s.servantID)) ready.push_back(s);
    // The list is never empty: a single 0 stands for no servant, and callers must test for it
    // before using the id.
    if (ready.empty()) return {0};
    sortByValue(ready, upDown);
    return ids(ready);
}

void countAttack(std::vector<ServantUse>& uses, int64_t servantID) {
    for (auto& u : uses)
        if (u.servantID == servantID) {
            ++u.attacks;
            u.exhausted = 1;
            return;
        }
    // A servant without a row has now attacked once and is exhausted by it.
    uses.push_back({servantID, 1, 1});
}

// The attack count stays as it is, so the next attack after a restore is counted as the second.
void markRestored(std::vector<ServantUse>& uses, int64_t servantID) {
    for (auto& u : uses)
        if (u.servantID == servantID) u.exhausted = 0;
}

// ---- Player record ----

void applyBuild(const BuildRow& row) {
    userModel::reduce(userModel::AwardList{row.cost});
    userModel::award(row.reward);
}

void applyExchange(const ExchangeRow& row) {
    userModel::award(userModel::AwardList{row.reward});
    auto& a = userModel::data.alliance;
    a.contribution = intlib::satSub(a.contribution, row.contribution);
}

void applyOpening(int openType, const BossRow& row) {
    // Every type other than 1 pays the gold price, so the type must be settled before this call.
    userModel::reduce(openType == 1 ? userModel::AwardList{{1, 14, 0, row.wealth}}
                                    : userModel::AwardList{{1, 4, 0, row.gold}});
}

void applyAttack(int64_t contribution, const userModel::AwardList& killAward) {
    userModel::award(killAward);
    auto& a = userModel::data.alliance;
    a.contribution = intlib::satAdd(a.contribution, contribution);
    a.contributionAll = intlib::satAdd(a.contributionAll, contribution);
}

}  // namespace scene::map::allianceEconomy
