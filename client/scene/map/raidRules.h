#pragma once
// The daily invasion's rules that need no server: the configuration rows, the award split, the
// shop's price, the preselected servant, the wave art and the health texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/awardEntry.h"
#include "scene/map/allianceEconomy.h"

namespace scene::map::raid {

using allianceEconomy::OwnedServant;
using allianceEconomy::ServantUse;

inline constexpr int kLegion = 1, kBoss = 2;
inline constexpr int64_t kRestoreItem = 71;
inline constexpr const char* kBossName = "Dravok";

struct LegionRow {
    std::string name;
    int64_t power = 0;
};
struct ExchangeRow {
    int64_t sort = 0;  // the row's position
    int64_t needIntegral = 0;
    double mutiple = 0;
    int64_t maxTimes = 0;
    std::optional<userModel::AwardEntry> reward;
};
std::vector<LegionRow> legionRows();
std::vector<ExchangeRow> exchangeRows();
// The `raid` table's hours of row 1 (legion) or 2 (boss): {pStart, pEnd}, 24 when unreadable.
std::pair<int64_t, int64_t> windowHours(int row);

// Points (kind 1 id 8) and the second amount (kind 1 id 9) taken out; the rest in its order.
struct Split {
    int64_t points = 0;
    int64_t second = 0;
    userModel::AwardList rest;
};
Split getIntergralNunInReward(const userModel::AwardList& list);

// floor(needIntegral * (1 + mutiple)^times); purchases left, never below 0.
int64_t priceOf(const ExchangeRow& row, int64_t times);
int64_t leftOf(const ExchangeRow& row, int64_t times);

// The candidates to attack, the first shown ready; {0} when no servant is fresh. With `need`
// (a wave's remaining health) the weakest servant reaching it comes first.
std::vector<int64_t> getNotCombat(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                  int upDown, std::optional<int64_t> need);

// The enemy art number of a wave: 1..6.
int waveArt(int64_t wave);
// cur / max as a percentage cut to two decimals ("12.34"); a max of 0 shows "0". With `atLeast`
// a living boss never shows below "0.01".
std::string healthPercent(int64_t cur, int64_t max, bool atLeast = false);
// The same share as a number 0..100 for a bar.
double healthShare(int64_t cur, int64_t max);

// The six window times for the game day of `now`: [0] its end T, [1] T - 86399, [2]/[3] the legion
// window, [4]/[5] the boss window.
using Times = std::array<int64_t, 6>;
Times windowTimes(int64_t now);
// 1 before S, 2 running S <= now < E, 3 from E on.
int windowPhase(int64_t now, int64_t S, int64_t E);

}  // namespace scene::map::raid
