/*
 * Adapts the yamen model to the contest: command maps yamen codes to the contest's and adds the
 * districts, and the refresh functions keep the score totals up to date. mappingEnter lets the
 * yamen model read the reply first and then sets what the contest sends elsewhere. The functions
 * in areaYamen work on their arguments alone, so the leader and the own place are derived from the
 * totals at each call and cannot fall behind them.
 */
#include "scene/map/areaYamenViewModel.h"

#include <algorithm>
#include <map>

#include "data/runtimeData.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"

namespace scene::map {

namespace areaYamen {

std::optional<int64_t> winAreaType(const Totals& totals) {
    if (totals.size() < 2) return std::nullopt;
    return totals[0].second > totals[1].second ? totals[0].first : totals[1].first;
}

int areaRank(const Totals& totals, int64_t own) {
    std::optional<int64_t> mine;
    std::vector<int64_t> scores;
    for (const auto& [district, score] : totals) {
        scores.push_back(score);
        if (district == own && !mine) mine = score;
    }
    if (!mine) return 0;
    std::stable_sort(scores.begin(), scores.end(), std::greater<>());
    // The loop runs on after a match, so the last equal score decides: an own 300 against 500
    // gives 2, and 300 against 300 gives 2 as well.
    int place = 0;
    for (std::size_t k = 0; k < scores.size(); ++k)
        if (scores[k] == *mine) place = static_cast<int>(k + 1);
    return place;
}

Window windowAt(int64_t now, int64_t aEnd, int64_t iEnd) {
    if (now < aEnd) return Window::running;
    if (now <= iEnd) return Window::reward;
    return Window::over;
}

std::vector<yamen::Pieces> noEntryHint(int kind, std::optional<int64_t> winPlat) {
    // Without a known winner the second piece is empty but still present, so the pieces keep their
    // positions.
    if (kind == 1)
        return {{{"区服衙门活动已结束！", ""}},
                {{"恭喜 ", ""},
                 {winPlat ? std::to_string(*winPlat) : std::string(), "orange"},
                 {" 区取得胜利！", ""}},
                {{"请参赛区服所有玩家领取奖励哦~", ""}}};
    if (kind == 2)
        return {{{"大人并未参与本次区服衙门活动", ""}},
                {{"但所在区服获胜后全体玩家均可领", ""}},
                {{"取奖励，请大人为参赛者呐喊助威哦~", ""}}};
    return {};
}

}  // namespace areaYamen

namespace {

// The district court's command for each yamen command; the ranking has none.
const std::map<std::string_view, std::string_view, std::less<>> kCodes = {
    {"130100", "010100_RC"}, {"130101", "010101_RC"}, {"130102", "010102_RC"}, {"130103", "010103_RC"},
    {"130104", "010104_RC"}, {"130105", "010105_RC"}, {"130106", "010106_RC"}, {"130107", "010107_RC"},
    {"130108", "010108_RC"}, {"130110", "010110_RC"}};

// Rows [district, total]; a row without a district is skipped.
areaYamen::Totals totalsOf(const reply::Value& rows) {
    areaYamen::Totals out;
    for (const reply::Value row : rows)
        if (auto district = row.num(1))
            out.emplace_back(*district, row.num(2, {-1000000000000000, 1000000000000000}).value_or(0));
    return out;
}

}  // namespace

areaYamenViewModel::areaYamenViewModel()
    : areaType(userModel::data.myArea ? *userModel::data.myArea : runtimeData::data.areaType.value_or(0)) {}

nlohmann::json areaYamenViewModel::command(std::string_view yamenCode) const {
    auto it = kCodes.find(yamenCode);
    // A code missing from the table is sent unchanged; areaType is added in either case.
    auto req = request(it != kCodes.end() ? it->second : yamenCode);
    req["areaType"] = areaType;
    // Every battle type, the board's challenge and the hunt included, is fought in the other district.
    if (yamenCode == "130103") req["enemyAreaType"] = area.enemyAreaType;
    if (yamenCode == "130110") req["goalAreaType"] = area.enemyAreaType;
    return req;
}

void areaYamenViewModel::reqEnter(EnterCallback done) {
    // The peer expects the flag as the contest list derived it; the server decides on its own.
    sendEnter(
        std::move(done),
        {{"isPlayer", userModel::data.isPlayer}, {"userID", userModel::data.userID}, {"areaType", areaType}});
}

void areaYamenViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    // Runs first, so that the board set below is the one that stays.
    yamenViewModel::mappingEnter(reply);
    const reply::Value base = reply::Value(*reply)["base"];
    // The board comes under base[2], not under info[10] as in the yamen.
    data.noticeInfo = yamen::noticesOf(base.at(2));
    area.aeraTotalInfo = totalsOf(base.at(1));
    // A listed district that is not the own one is taken as the opponent. With own 3 and rows for
    // 3 and 8, enemyAreaType becomes 8; if no other district is listed, the former value stays.
    for (const auto& [district, score] : area.aeraTotalInfo)
        if (district != areaType) area.enemyAreaType = district;
}

void areaYamenViewModel::refreshData(const reply::Value& reply) {
    const reply::Value first = reply["aInfo"].at(1);
    if (!first.isList()) return;
    area.aeraTotalInfo = totalsOf(first);
}

void areaYamenViewModel::refreshData(std::string_view yamenCode, const reply::Value& reply) {
    // The answer to 130101 can name the opponent's district, which command later sends with 130103
    // and 130110. An answer without it keeps the old one.
    if (yamenCode == "130101")
        if (auto district = reply["enemy"].num(3)) area.enemyAreaType = *district;
    refreshData(reply);
}

std::vector<yamen::Pieces> areaYamenViewModel::getNoEntryHint(int kind) const {
    // The leader comes as an areaType and getPlat turns it into the number shown; a missing leader
    // is passed on as missing instead of being converted.
    const auto win = getWinAreaType();
    return areaYamen::noEntryHint(kind, win ? std::optional<int64_t>(gFunc::getPlat(*win)) : std::nullopt);
}

std::optional<areaYamenViewModel::Times> areaYamenViewModel::eventTimes() {
    auto r = activeTime::atPosition(9, 3);
    if (!r) return std::nullopt;
    return Times{r->aStart, r->aEnd, r->iEnd};
}

std::string areaYamenViewModel::districtLabel() const {
    return "【" + gFunc::getPlatString(area.enemyAreaType) + "】";
}

}  // namespace scene::map
