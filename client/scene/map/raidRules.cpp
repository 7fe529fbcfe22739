/*
 * Computes the invasion's figures from configuration rows and plain arguments and keeps no state
 * between calls. The table readers put defaults in place of unreadable cells before other code
 * sees them. windowTimes turns the hours from windowHours into absolute seconds, and windowPhase
 * places a moment against one start and end pair. Legion and exchange rows are addressed by
 * position from 1, so their order in the table matters to callers.
 */
#include "scene/map/raidRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/modelTables.h"
#include "model/userModel.h"

namespace scene::map::raid {

namespace {

constexpr int64_t kDay = 86400;

// Rounds down where C++ division rounds toward zero, so a time before the epoch stays in its own
// day: -1 by 86400 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void sortByValue(std::vector<OwnedServant>& list, int upDown) {
    std::stable_sort(list.begin(), list.end(), [upDown](const OwnedServant& a, const OwnedServant& b) {
        return upDown == 0 ? a.fightValue > b.fightValue : a.fightValue < b.fightValue;
    });
}

}  // namespace

std::vector<LegionRow> legionRows() {
    std::vector<LegionRow> out;
    for (const auto* row : modelTables::cfgRows("legion"))
        out.push_back({modelTables::textField(row, "name"),
                       std::max<int64_t>(0, modelTables::intField(row, "power").value_or(0))});
    return out;
}

std::vector<ExchangeRow> exchangeRows() {
    std::vector<ExchangeRow> out;
    int64_t sort = 0;
    for (const auto* row : modelTables::cfgRows("raidExchange")) {
        ExchangeRow r;
        // Callers read the row back as rows[sort - 1], so leaving out a row here would shift the
        // later ones.
        r.sort = ++sort;
        r.needIntegral = std::max<int64_t>(0, modelTables::intField(row, "needIntegral").value_or(0));
        const double m = modelTables::numField(row, "mutiple").value_or(0);
        // A value above -1 keeps 1 + mutiple positive for the power in priceOf; with 0 the price
        // stays flat.
        r.mutiple = std::isfinite(m) && m > -1 ? m : 0;
        r.maxTimes = std::max<int64_t>(0, modelTables::intField(row, "maxTimes").value_or(0));
        if (const auto* f = modelTables::field(row, "rewardFormat")) r.reward = userModel::toAwardEntry(*f);
        out.push_back(r);
    }
    return out;
}

std::pair<int64_t, int64_t> windowHours(int row) {
    const auto* r = modelTables::cfgRow("raid", row);
    auto hour = [r](const char* name) {
        return std::clamp<int64_t>(modelTables::intField(r, name).value_or(24), 0, 24);
    };
    return {hour("pStart"), hour("pEnd")};
}

Split getIntergralNunInReward(const userModel::AwardList& list) {
    Split s;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto& e = *it;
        if (e[0] == 1 && e[1] == 8) s.points += e[3];
        else if (e[0] == 1 && e[1] == 9) s.second += e[3];
        else s.rest.insert(s.rest.begin(), e);
    }
    return s;
}

int64_t priceOf(const ExchangeRow& row, int64_t times) {
    const double p = std::floor(static_cast<double>(row.needIntegral) * std::pow(1 + row.mutiple, times));
    // The negated test catches NaN too, and the cap keeps the cast in range. needIntegral 100,
    // mutiple 0.5 and times 2 give 225.
    if (!(p < static_cast<double>(std::numeric_limits<int64_t>::max()))) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(p);
}

int64_t leftOf(const ExchangeRow& row, int64_t times) {
    return std::max<int64_t>(0, row.maxTimes - times);
}

std::vector<int64_t> getNotCombat(const std::vector<OwnedServant>& owned, const std::vector<ServantUse>& uses,
                                  int upDown, std::optional<int64_t> need) {
    const auto tired = allianceEconomy::canBattle(uses);
    std::vector<OwnedServant> fresh;
    for (const auto& s : owned)
        if (!tired.count(s.servantID)) fresh.push_back(s);
    // The 0 keeps the list non-empty, since callers take front() unchecked.
    if (fresh.empty()) return {0};
    sortByValue(fresh, upDown);
    std::vector<int64_t> out;
    if (need) {
        // With need 500 and values 900, 600 and 300, the servant of 600 leads and 900 and 300
        // follow. If none reaches need, the sorted order stands.
        const OwnedServant* best = nullptr;
        for (const auto& s : fresh)
            if (s.fightValue >= *need && (!best || s.fightValue < best->fightValue)) best = &s;
        if (best) out.push_back(best->servantID);
    }
    for (const auto& s : fresh)
        if (out.empty() || s.servantID != out.front()) out.push_back(s.servantID);
    return out;
}

int waveArt(int64_t wave) {
    if (wave <= 0) return 1;
    // Waves 1 to 12 change picture every three waves, later ones every four: 12 gives 4, 13 to 16
    // give 5, 17 gives 6.
    const int64_t k = wave <= 12 ? (wave + 2) / 3 : (wave - 12 + 3) / 4 + 4;
    return static_cast<int>(std::min<int64_t>(k, 6));
}

std::string healthPercent(int64_t cur, int64_t max, bool atLeast) {
    if (max <= 0) return "0";
    // The product with 10000 can exceed 64 bits. 1205 of 10000 is written "12.05", 1250 of 10000
    // "12.5".
    const __int128 c = std::clamp<int64_t>(cur, 0, max);
    int64_t hundredths = static_cast<int64_t>(c * 10000 / max);
    if (atLeast && cur > 0 && hundredths < 1) hundredths = 1;
    std::string out = std::to_string(hundredths / 100);
    if (const int64_t frac = hundredths % 100; frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
    return out;
}

double healthShare(int64_t cur, int64_t max) {
    if (max <= 0) return 0;
    return static_cast<double>(std::clamp<int64_t>(cur, 0, max)) / static_cast<double>(max) * 100;
}

Times windowTimes(int64_t now) {
    // At exact midnight T is the following midnight, so now < T holds. Hour 24 maps to T itself,
    // which leaves an unreadable window in phase 1 all day.
    const int64_t T = (floorDiv(now, kDay) + 1) * kDay;
    const auto [ls, le] = windowHours(1);
    const auto [bs, be] = windowHours(2);
    auto at = [T](int64_t hour) { return T - (24 - hour) * 3600; };
    return {T, T - 86399, at(ls), at(le), at(bs), at(be)};
}

int windowPhase(int64_t now, int64_t S, int64_t E) {
    if (now < S) return 1;
    return now < E ? 2 : 3;
}

}  // namespace scene::map::raid
