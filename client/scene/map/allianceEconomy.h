#pragma once
// The alliance's economy without the server: the daily build's rows and prices, the exchange
// shop's lists and counts, the boss table, the boss day on the game clock, and the boss raid's
// servant use rows and order.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/awardEntry.h"

namespace scene::map::allianceEconomy {

// ---- Daily build (configuration table "allianceBuild"; position = buildID) ----

struct BuildRow {
    int64_t buildID = 0;
    std::string buildName;
    userModel::AwardEntry cost{};
    userModel::AwardList reward;
};
std::vector<BuildRow> buildRows();
// Rows 1 to 3 are priced in ingots and shown with the ingot icon; later rows in an item.
inline bool pricedInIngots(int64_t buildID) {
    return buildID < 4;
}
// What the row's price line shows after "费用：": the amount, or for an item row its name, "x"
// and the amount.
std::string buildCostText(const BuildRow& row);
// owned: what the player holds of the price's kind.
std::optional<std::string> buildRefusal(const BuildRow& row, int64_t owned);

// ---- Exchange shop (configuration table "allianceExchange") ----

struct ExchangeRow {
    int64_t exchangeID = 0;
    int64_t lv = 0;
    userModel::AwardEntry reward{};
    int64_t contribution = 0;
    int64_t limitTimes = 0;
};
std::vector<ExchangeRow> exchangeRows();
struct ExchangeLists {
    std::vector<ExchangeRow> own;   // the alliance's level
    std::vector<ExchangeRow> next;  // the next level's rows that offer something own does not
};
ExchangeLists getExchange(const std::vector<ExchangeRow>& rows, int64_t lv);
// [exchangeID, times bought]
using ExchangeCount = std::pair<int64_t, int64_t>;
int64_t remainingTimes(const ExchangeRow& row, const std::vector<ExchangeCount>& counts);
void countExchange(std::vector<ExchangeCount>& counts, int64_t exchangeID);
std::optional<std::string> exchangeRefusal(const ExchangeRow& row, int64_t remaining, int64_t contribution);

// ---- Bosses (configuration table "allianceBoss"; position = the boss's list position) ----

struct BossRow {
    int64_t bossLV = 0;
    std::string bossName;
    int64_t maxBlood = 0, wealth = 0, gold = 0, exp = 0, contribution = 0, openLV = 0;
    std::optional<int64_t> imageID;  // whole numbers only
};
std::vector<BossRow> bossRows();
// The rows the list builds: the bosses the alliance's level offers, no more than the server sent.
std::size_t bossRowCount(const std::vector<BossRow>& rows, int64_t allianceLv, std::size_t entriesSent);
// Hit points left as a percentage cut to two decimals.
double bloodPercent(int64_t left, int64_t maxBlood);
std::string bloodText(int64_t left, int64_t maxBlood);

inline constexpr int64_t kFleeBeforeMidnight = 1800;  // 23:30

int64_t comingMidnight(int64_t now);
// Opening is allowed from 01:00:00 to 23:00:00, both included.
std::optional<std::string> bossOpenRefusal(int64_t now);
// openType 1 alliance wealth, 2 ingots; the time first, then the price.
std::optional<std::string> openRefusal(int64_t now, int openType, const BossRow& row, int64_t wealth, int64_t gold);
// The rights the opening popup asks for each option.
std::optional<std::string> openRightRefusal(int openType, bool isOpenBossWealth, bool isOpenBossGold);

// What a boss row's one-second timer does, measured from the midnight that was coming when the
// row was built: the open row's countdown to 23:30, and whether the list is asked again.
struct RowTick {
    std::string countdown;
    bool rebuild = false;
};
RowTick bossRowTick(int64_t state, int64_t builtMidnight, int64_t now);
// Attacks after 23:30 end the fight at once.
inline bool pastFleeTime(int64_t now) {
    return comingMidnight(now) - now < kFleeBeforeMidnight;
}

// What the fight screen does with an attack's reply: the end state at once (after 23:30, a
// servant without fight value, or a boss another member killed first), or the attack shown and
// then the kill or the hit.
enum class FightPlan { endNow, kill, hit };
FightPlan fightPlan(int64_t now, int64_t fightValue, int64_t bloodLeft, int64_t killFlag);

// The damage report's line for the player: place, total damage and contribution, "无" each when
// the player has no row.
struct DamageRow {
    int64_t userID = 0;
    std::string nickName;
    int64_t damage = 0, contribution = 0;
};
struct OwnDamage {
    std::string place = "无", damage = "无", contribution = "无";
};
OwnDamage ownDamage(const std::vector<DamageRow>& rows, int64_t userID);

// ---- Servants of the boss raid ----

struct ServantUse {
    int64_t servantID = 0;
    int64_t attacks = 0;    // today
    int64_t exhausted = 0;  // 1: restore before the next attack
};
struct OwnedServant {
    int64_t servantID = 0;
    int64_t fightValue = 0;
};
// 0 may attack, 1 may be restored, 2 no attack left today.
int getServantStatus(const std::vector<ServantUse>& uses, int64_t servantID);
// servantID -> 1 (used once, exhausted) or 2 (used twice, exhausted).
std::map<int64_t, int> isBattle(const std::vector<ServantUse>& uses);
std::set<int64_t> canBattle(const std::vector<ServantUse>& uses);
// upDown 0 fight value descending, else ascending; equal values keep the record's order.
std::vector<int64_t> getServantOrder(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                     int upDown);
// Servants that may attack now, in that order; {0} when none.
std::vector<int64_t> getNotCombat(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                  int upDown);
void countAttack(std::vector<ServantUse>& uses, int64_t servantID);
void markRestored(std::vector<ServantUse>& uses, int64_t servantID);

// ---- What a successful reply changes in the player record, before its aBase is mapped ----

// The price paid and the gains taken (contribution, its total, alliance experience and wealth).
void applyBuild(const BuildRow& row);
// The item taken; the contribution spent, its total kept.
void applyExchange(const ExchangeRow& row);
// openType 1 alliance wealth, 2 ingots.
void applyOpening(int openType, const BossRow& row);
// The contribution an attack earned, to both counts, and the kill award when there is one.
void applyAttack(int64_t contribution, const userModel::AwardList& killAward);

}  // namespace scene::map::allianceEconomy
