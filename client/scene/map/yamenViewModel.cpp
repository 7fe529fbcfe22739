/*
 * Holds the yamen's rules and answers the screen's questions from the entered data. The functions
 * in the yamen namespace get everything they need as arguments, including clock and random draw;
 * the class methods feed them with data, the player's servants and the config tables. Random
 * choices go through the shared draw member, which counts from 1. For a duel, ownRole and
 * enemyRole prepare both sides, replayDuel computes the fight from the stored roles and seed, and
 * firstMismatch compares the result with a recorded sequence. Reward targets must come in
 * ascending order, since the streak functions walk them once from the front.
 */
#include "scene/map/yamenViewModel.h"

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::map {

namespace yamen {

// Addressed by positions counted from 1; nextHurtPosition takes its range from the size of this
// array.
const std::array<std::string_view, 10> kHurtTexts = {
    "一派胡言！", "竟敢强词夺理！", "可恶！",       "没想到……",     "唔……",
    "这家伙！",   "岂有此理！",     "怎么会这样……", "让我再想想……", "不知所谓……",
};

// Revenge and challenge share a token. Fight types without a case, such as kRival, give 0.
int64_t tokenOf(int fightType) {
    switch (fightType) {
        case kRevenge:
        case kChallenge:
            return 45;
        case kExtra:
            return 46;
        case kHunt:
            return 115;
        default:
            return 0;
    }
}

// The tests run from strongest to weakest and their order is part of the rule. With 4 normal and 2
// extra fights, counts of 4 and 5 give state 4, and 6 gives state 5; testing the normal limit
// first would hide state 5.
int getState(int64_t haveAccept, int64_t fightTimes, int64_t normalTimes, int64_t propTimes,
             int64_t nextFightTime, int64_t myServantID, int64_t now) {
    // An accepted battle must be finished first, even when the day's fights are used up or the
    // court is resting.
    if (haveAccept == 1) return 2;
    if (fightTimes >= normalTimes + propTimes) return 5;
    if (fightTimes >= normalTimes) return 4;
    // The resting court comes before the missing servant: the cool-down shows either way.
    if (nextFightTime - now >= 0) return 3;
    if (myServantID == -1) return 0;
    return 1;
}

// The first target not below the streak, which needs ascending rows. For targets 3, 5 and 10, a
// streak of 3 gives 3, 4 gives 5, and 12 falls back to 10. An exact hit returns itself, and
// isChestDue depends on that.
std::optional<int64_t> getCurNeedWinNum(const std::vector<ComboRow>& rows, int64_t kills) {
    if (rows.empty()) return std::nullopt;
    for (const auto& row : rows) {
        if (kills <= row.WinTimes) return row.WinTimes;
    }
    return rows.back().WinTimes;
}

// Tells whether the target being worked towards can still be reached with the opponent's servants.
// For targets 3, 5 and 10 against 7 servants, 4 kills pass because 5 is in reach, while 6 kills
// fail because 10 is not. Exactly 5 kills still pass: that target counts as current until it is
// exceeded.
bool isShowHint(const std::vector<ComboRow>& rows, int64_t kills, int64_t servantNum) {
    if (rows.empty() || kills > rows.back().WinTimes) return false;
    int64_t before = 0;
    for (const auto& row : rows) {
        // The next target is out of reach of what the opponent has.
        if (servantNum < row.WinTimes && before < kills) return false;
        before = row.WinTimes;
    }
    return true;
}

// Servants not yet sent come first, and within each part the higher book total leads. The stable
// steps keep ties in ascending ID, as long as the input is. With totals 50, 80, 80 for IDs 1, 2, 3
// and ID 2 already sent, the order is 3, 1, 2.
std::vector<int64_t> orderServants(std::vector<Candidate> ascendingByID, const std::set<int64_t>& sent) {
    auto firstSent = std::stable_partition(ascendingByID.begin(), ascendingByID.end(),
                                           [&](const Candidate& c) { return !sent.contains(c.servantID); });
    const auto byBooks = [](const Candidate& a, const Candidate& b) { return a.bookAttr > b.bookAttr; };
    std::stable_sort(ascendingByID.begin(), firstSent, byBooks);
    std::stable_sort(firstSent, ascendingByID.end(), byBooks);
    std::vector<int64_t> out;
    out.reserve(ascendingByID.size());
    for (const auto& c : ascendingByID) out.push_back(c.servantID);
    return out;
}

// The real reward is always the first card; the rest are decoys drawn from the tier without
// putting them back. No tier entry is drawn twice until the pool is used up and refilled, so a
// tier shorter than the decoys needed does repeat.
std::vector<std::optional<userModel::AwardEntry>> awardTable(const userModel::AwardEntry& reward,
                                                             const std::vector<userModel::AwardEntry>& tier,
                                                             const std::function<int(int)>& draw) {
    std::vector<std::optional<userModel::AwardEntry>> cards{reward};
    std::vector<userModel::AwardEntry> pool;
    while (cards.size() < static_cast<std::size_t>(kChestCards)) {
        if (pool.empty()) pool = tier;
        // An empty tier has nothing to refill with: the decoys stay empty frames.
        if (pool.empty()) {
            cards.emplace_back();
            continue;
        }
        const int n = static_cast<int>(pool.size());
        // The draw counts from 1 and comes from outside, so it is clamped before it serves as an
        // index.
        const int at = std::clamp(draw(n), 1, n);
        cards.emplace_back(pool[static_cast<std::size_t>(at - 1)]);
        pool.erase(pool.begin() + (at - 1));
    }
    return cards;
}

// Avoids the same line twice in a row by stepping to a neighbour instead of drawing again: after
// 3, another 3 becomes 4, and after the last position, 10, another 10 becomes 9.
int nextHurtPosition(int last, const std::function<int(int)>& draw) {
    const int n = static_cast<int>(kHurtTexts.size());
    int at = std::clamp(draw(n), 1, n);
    if (at == last) at = at < n ? at + 1 : at - 1;
    return at;
}

}  // namespace yamen

namespace {

using namespace modelTables;

// The generator is seeded once and then kept for the whole run. The upper bound is at least 1
// because the distribution requires a range that is not reversed.
int ordinaryDraw(int n) {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, std::max(n, 1))(gen);
}

}  // namespace

yamenViewModel::yamenViewModel() : draw(ordinaryDraw) {}

bool yamenViewModel::getIsOpen() const {
    return userModel::getExistServants().size() >= 15;
}

int yamenViewModel::getState() const {
    return getState(timelib::getCurTime());
}

int yamenViewModel::getState(int64_t now) const {
    return yamen::getState(data.haveAccept, data.fightTimes, data.normalTimes, data.propTimes, data.nextFightTime,
                           data.myServantID, now);
}

std::optional<std::string> yamenViewModel::getHaveAccept() const {
    switch (data.fightType) {
        case yamen::kRival:
        case yamen::kExtra:
            return "门客缉捕中";
        case yamen::kRevenge:
            return "门客复仇中";
        case yamen::kChallenge:
            return "门客挑战中";
        case yamen::kHunt:
            return "门客追杀中";
        default:
            return std::nullopt;
    }
}

// Despite the name this is a set of servant IDs, not a yes or no; orderServants tests membership
// in it.
std::set<int64_t> yamenViewModel::isBattle() const {
    return {data.hadFightList.begin(), data.hadFightList.end()};
}

std::vector<int64_t> yamenViewModel::getServantOrder() const {
    const auto& servants = userModel::data.servants;
    std::vector<yamen::Candidate> candidates;
    const int n = static_cast<int>(servants.size());
    // Counting the IDs upwards gives the ascending order that orderServants needs for its ties,
    // whatever order the container has.
    for (int id = 1; id <= n; ++id) {
        auto it = servants.find(id);
        if (it == servants.end() || it->second.lv < yamen::kPickerLevel) continue;
        candidates.push_back({id, it->second.getBookTotalAttr()});
    }
    return yamen::orderServants(std::move(candidates), isBattle());
}

std::optional<int64_t> yamenViewModel::getCurNeedWinNum(int64_t kills) const {
    return yamen::getCurNeedWinNum(comboRows(), kills);
}

// True only on an exact hit. Past the last target the lookup returns that last target, which is
// then smaller than the streak, so no chest is due.
bool yamenViewModel::isChestDue(int64_t kills) const {
    auto target = getCurNeedWinNum(kills);
    return target && *target == kills;
}

bool yamenViewModel::isShowHint(int64_t kills) const {
    return yamen::isShowHint(comboRows(), kills, data.fightInfo.enemyInfo.servantNum);
}

// An unknown target leaves the tier at 0; if no reward row has that level, the decoys are empty
// frames. A missing award becomes an entry of zeros, so the first card exists in any case.
std::vector<std::optional<userModel::AwardEntry>> yamenViewModel::getAwardTable(int64_t target) const {
    int64_t tier = 0;
    for (const auto& row : comboRows()) {
        if (row.WinTimes == target) tier = row.levelID;
    }
    return yamen::awardTable(data.tAward.value_or(userModel::AwardEntry{}), comboReward(tier), draw);
}

// The offer found for the level supplies the buff type, and a price row must match both type and
// level. Prices come from a separate table until the opponent has lost a first servant.
std::vector<yamen::BuffPrice> yamenViewModel::getTempAttribute(int level) const {
    const auto& offers = data.fightInfo.myInfo.buff;
    std::vector<yamen::BuffPrice> out;
    const auto* offer = itemAt(offers, level);
    if (!offer) return out;
    for (const auto& row : buffRows(data.fightInfo.enemyInfo.deadServantNum == 0)) {
        if (row.buffType == offer->type && row.levelID == level) out.push_back(row);
    }
    return out;
}

// Only the first matching price counts. A star price of 0 means the buff costs gold from the
// player's account; otherwise it is paid with the stars of the current fight. Having exactly the
// price is enough, and no price means no purchase.
bool yamenViewModel::buffEnough(int level) const {
    const auto rows = getTempAttribute(level);
    if (rows.empty()) return false;
    const auto& price = rows.front();
    if (price.star == 0) return price.gold <= userModel::data.gold;
    return price.star <= data.fightInfo.myInfo.star;
}

std::string yamenViewModel::getHurtText() {
    lastHurt_ = yamen::nextHurtPosition(lastHurt_, draw);
    return std::string(yamen::kHurtTexts[static_cast<std::size_t>(lastHurt_ - 1)]);
}

// The position counts from 1, so a caller must subtract one before indexing noticeInfo.
std::optional<int> yamenViewModel::getNoticeInfoIndex(int64_t userID) const {
    for (std::size_t i = 0; i < data.noticeInfo.size(); ++i) {
        if (data.noticeInfo[i].userID == userID) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

bool yamenViewModel::isCheck(std::string_view text) {
    return gFunc::isCheck(text);
}

std::string yamenViewModel::getVisitTime(int64_t time) {
    return timelib::getTimePass(time);
}

// Sorts the stored list itself, newest first, and returns a reference to it. Positions taken
// before the call may no longer fit, and the reference shows later changes to the data. Equal
// times keep their order.
const std::vector<yamen::Enemy>& yamenViewModel::getEnemyListTimes() {
    std::stable_sort(data.enemyInfo.begin(), data.enemyInfo.end(),
                     [](const auto& a, const auto& b) { return a.time > b.time; });
    return data.enemyInfo;
}

const std::vector<yamen::Defence>& yamenViewModel::getDefendListTimes() {
    std::stable_sort(data.defendInfo.begin(), data.defendInfo.end(),
                     [](const auto& a, const auto& b) { return a.time > b.time; });
    return data.defendInfo;
}

bool yamenViewModel::getIsFightFirst(int64_t ownLevel, int64_t enemyLevel, duel::Generator& random) {
    return duel::isFightFirst(ownLevel, enemyLevel, random);
}

// Current and maximum HP are separate because an own servant may enter already hurt. The critical
// values are scaled here, so 0.25 becomes 25, while enemyRole passes its own on unchanged and must
// be given scaled ones.
yamen::DuelRole yamenViewModel::ownRole(const servantModel::Servant& battleServant, int64_t curHP, int64_t maxHP) {
    yamen::DuelRole role;
    role.servantID = battleServant.servantID;
    role.maxHP = maxHP;
    role.fighter = {battleServant.lv, curHP, battleServant.getBookTotalAttr(), battleServant.getCritRatio() * 100,
                    battleServant.getCritAdd() * 100};
    return role;
}

// The opponent starts at full HP, so one value serves as both current and maximum. Note the order:
// critAdd comes before critRatio in the parameters but after it in the fighter.
yamen::DuelRole yamenViewModel::enemyRole(const yamen::OpponentSlot& slot, int64_t hp, double critAdd, double critRatio,
                                          const std::vector<std::array<int, 2>>& books) {
    // A record that is no one's own: its books carry no academy bonus.
    auto record = servantModel::create();
    record.initBooks(books);
    yamen::DuelRole role;
    role.servantID = slot.servantID;
    role.maxHP = hp;
    role.fighter = {slot.lv, hp, record.getBookTotalAttr(), critRatio, critAdd};
    return role;
}

// Using the fight's own seed is what makes the result comparable with the recorded attacks.
duel::Outcome yamenViewModel::replayDuel() const {
    const auto& info = data.fightInfo;
    return duel::fight(info.roleOne.fighter, info.roleTwo.fighter, {info.myInfo.fightAdd, info.myInfo.skillAdd},
                       info.fighgEffectInfo.seed);
}

// Returns the first differing attack, counted from 1. Computed damages 30, 45 against a record of
// 30, 40 give 2, as does a record holding only 30; an entry without a value also differs. Surplus
// recorded attacks are not noticed.
std::optional<std::size_t> yamenViewModel::firstMismatch(const duel::Outcome& outcome,
                                                         const std::vector<std::optional<int64_t>>& sequence) {
    for (std::size_t k = 0; k < outcome.attacks.size(); ++k) {
        if (k >= sequence.size() || sequence[k] != outcome.attacks[k].blow.damage) return k + 1;
    }
    return std::nullopt;
}

// Keeps the table's own order, which the streak functions rely on being ascending. A missing field
// reads as 0.
std::vector<yamen::ComboRow> yamenViewModel::comboRows() {
    std::vector<yamen::ComboRow> out;
    for (const auto* row : cfgRows("yamenCombo")) {
        out.push_back({intField(row, "WinTimes").value_or(0), intField(row, "levelID").value_or(0)});
    }
    return out;
}

// Collects the entries of every row with this level. An entry needs four whole numbers: shorter or
// malformed ones are dropped without affecting their neighbours, and values after the fourth are
// ignored.
std::vector<userModel::AwardEntry> yamenViewModel::comboReward(int64_t levelID) {
    std::vector<userModel::AwardEntry> out;
    for (const auto* row : cfgRows("yamenCombo_reward")) {
        if (intField(row, "levelID") != levelID) continue;
        const auto* list = field(row, "rewardFormat");
        if (!list || !list->is_array()) continue;
        for (const auto& e : *list) {
            if (!e.is_array() || e.size() < 4) continue;
            userModel::AwardEntry entry{};
            bool whole = true;
            for (int64_t k = 1; k <= 4; ++k) {
                // Positions in the JSON list count from 1, those in the entry from 0.
                auto v = asInt(atPosition(e, k));
                whole = whole && v.has_value();
                entry[static_cast<std::size_t>(k - 1)] = v.value_or(0);
            }
            if (whole) out.push_back(entry);
        }
    }
    return out;
}

// A missing star field reads as 0, which buffEnough takes as a price in gold.
std::vector<yamen::BuffPrice> yamenViewModel::buffRows(bool beforeFirstKill) {
    std::vector<yamen::BuffPrice> out;
    for (const auto* row : cfgRows(beforeFirstKill ? "yamenBuff_first" : "yamenBuff")) {
        out.push_back({intField(row, "buffType").value_or(0), intField(row, "levelID").value_or(0),
                       intField(row, "gold").value_or(0), intField(row, "star").value_or(0)});
    }
    return out;
}


}  // namespace scene::map
