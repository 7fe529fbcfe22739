/*
 * Holds the rules the battle screens read: plan settings, phase and award times, status texts,
 * roster groups, the servant picker's order and the record lines. The rules work on the fields of
 * BattleState and take the current time as an argument. setJoinList stores the roster together
 * with the index of the player's row, and ownRow, joinGroups and getCheckType depend on that pair
 * agreeing. decideFight reads the two team records and leaves its result in `fight`.
 */
#include "scene/map/allianceFightState.h"

#include <algorithm>
#include <utility>

#include "gamelib/gFunc.h"
#include "util/numlib.h"

namespace allianceFight {

namespace {

struct PlanLook {
    const char* sprite;
    const char* color;
};
// By planID; the effect sheet and notice colour of each plan.
const std::map<int64_t, PlanLook> kPlanLooks = {
    {1, {"", "lightWhite"}},           {2, {"status_light", "green"}}, {3, {"status_light1", "green"}},
    {4, {"status_poison", "deepYellow"}}, {5, {"", "lightWhite"}},       {6, {"", "lightWhite"}},
    {7, {"status_fire", "green"}},     {8, {"status_combo", "lightWhite"}},
};

std::string opponentLabel(const BattleState& s) {
    return "【" + std::to_string(gFunc::getPlat(s.enemyDistrict)) + "区】" + s.enemyAllicaneName;
}

// Twelve hours in seconds; the award span below is 36 hours.
constexpr int64_t kHalfDay = 43200;
constexpr int64_t kAwardSpan = 129600;

}  // namespace

// A plan without an entry in kPlanLooks gets no sprite and the colour lightWhite. If two rows
// share a planID, the later one replaces the earlier.
PlanConfig PlanConfig::build(const std::vector<Row>& rows) {
    PlanConfig config;
    for (const auto& row : rows) {
        const auto rule = allianceDuel::planRuleOf(row.planType, row.value);
        PlanEntry entry{row.name, rule.value, rule.winNum, "", "lightWhite"};
        if (auto look = kPlanLooks.find(row.planID); look != kPlanLooks.end()) {
            entry.spriteName = look->second.sprite;
            entry.color = look->second.color;
        }
        config.entries.insert_or_assign(row.planID, std::move(entry));
    }
    return config;
}

const PlanEntry* PlanConfig::find(int64_t planID) const {
    auto it = entries.find(planID);
    return it == entries.end() ? nullptr : &it->second;
}

int64_t PlanConfig::value(int64_t planID) const {
    const auto* e = find(planID);
    return e ? e->value : 0;
}

// An unknown plan gets a streak limit of 5, the same as PlanEntry's default.
int64_t PlanConfig::winNum(int64_t planID) const {
    const auto* e = find(planID);
    return e ? e->winNum : 5;
}

const std::vector<std::string>& planChatLines(int64_t planID) {
    static const std::map<int64_t, std::vector<std::string>> lines = {
        {1, {"想不到吧！还有一个！", "呔，吃我一计闷棍！"}},
        {2, {"你还敢与我一战吗？", "吾之所向，无往不利！"}},
        {3, {"杀！杀他个片甲不留！", "看我神威！无坚不摧！"}},
        {4, {"兵不厌诈！", "无形装逼，最为致命！"}},
        {7, {"破釜沉舟！", "陷阵之至，有死无生！"}},
        {8, {"这将是一场屠杀。", "谁能挡我？！", "我还不能倒下！"}},
    };
    // Static, so the reference returned for a plan without lines stays valid. A caller picking at
    // random has to check for an empty list first.
    static const std::vector<std::string> none;
    auto it = lines.find(planID);
    return it == lines.end() ? none : it->second;
}

// Twelve hours before the fight, less the calculation time: an opening at 1000000 with
// calcResultTime 600 gives 956200.
int64_t BattleState::getPreOverTime() const { return openFightTime - kHalfDay - calcResultTime; }

// An opening at 1000000 with calcResultTime 600 ends the window at 1129000.
int64_t BattleState::awardWindowEnd() const { return awardGetInfo.openTime + kAwardSpan - calcResultTime; }

bool BattleState::inAwardWindow(int64_t now) const {
    return awardGetInfo.openTime <= now && now <= awardWindowEnd();
}

int BattleState::isShowAward(int64_t now) const {
    const auto& a = awardGetInfo;
    if (!a.hasAward) return 0;
    // Has to come before the window test, because this moment falls inside the window: about
    // twelve hours after the opening the award is hidden, but only if the alliance part is claimed
    // and the personal part is claimed or not due. With either still open, the tests below decide.
    if (now >= a.openTime + kHalfDay - calcResultTime && !a.claimer.empty() && a.personal != 0) return 0;
    if (inAwardWindow(now)) return 1;
    // An unranked alliance counts as 10000 and fails here, so it needs enough fighters instead.
    if (myAllianceFightRank <= 100) return 1;
    if (myAllianceJoinNum >= minJoinPerNum) return 1;
    return 0;
}

Segments BattleState::getPrepareText() const {
    const auto need = std::to_string(minJoinPerNum);
    const bool short_ = myAllianceJoinNum < minJoinPerNum;
    if (myAllianceFightRank <= 100) {
        if (short_)
            return {{" 本轮对手", ""}, {opponentLabel(*this), "red"}, {"，我方当前派遣人数不足", ""},
                    {need, "red"}, {"人，请尽快邀请各位大人派遣门客。", ""}};
        if (enemyAllicaneID == kNoOpponent) return {{"我方已成功参战，请等待本轮盟战开战。", ""}};
        return {{" 本轮对手", ""}, {opponentLabel(*this), "red"}, {"，我方已成功参战，请等待本轮盟战开战。", ""}};
    }
    if (short_)
        return {{"我方当前派遣人数不足", ""}, {need, "red"}, {"人，请尽快邀请各位大人派遣门客。", ""}};
    return {{"我方已成功参战，请等待本轮盟战开战。", ""}};
}

// Up to and including the opening second the text tells how the alliance stands; afterwards it
// gives the reason for a failed turnout or points to the result. With a minimum of 10, 8 own
// against 12 enemy fighters reads as a loss, and 8 against 5 as both sides short.
Segments BattleState::getOpenFightText(int64_t now) const {
    const auto m = std::to_string(minJoinPerNum);
    const bool ownShort = myAllianceJoinNum < minJoinPerNum;
    const bool enemyShort = enemyAllicaneSendNum < minJoinPerNum;
    const Segments bothShort = {{"双方当前派遣人数不足" + m + "人，无法参与盟战", ""}};
    const Segments lost = {{"我方当前派遣人数不足" + m + "人，盟战失败", ""}};
    if (openFightTime >= now) {
        // Tested before the head counts, so a missing opponent reads as a win whatever the own
        // turnout is.
        if (enemyAllicaneID == kNoOpponent) return {{"无联盟敢来迎战，本轮盟战不战而胜！", ""}};
        if (!ownShort)
            return {{" 本轮对手", ""}, {opponentLabel(*this), "red"}, {"，我方已成功参战，请等待本轮盟战开战", ""}};
        return enemyShort ? bothShort : lost;
    }
    if (ownShort) return enemyShort ? bothShort : lost;
    return {{" 点击查看盟战结果.....", ""}};
}

// myJoinIndex counts from 1, so 0 and an index past the end of the list both give null. The
// pointer goes into joinList and is no longer valid once setJoinList replaces the rows.
const allianceDuel::Member* BattleState::ownRow() const {
    if (myJoinIndex < 1 || myJoinIndex > static_cast<int64_t>(joinList.size())) return nullptr;
    return &joinList[static_cast<std::size_t>(myJoinIndex - 1)];
}

allianceDuel::Member* BattleState::ownRow() {
    // Casting const away is allowed here because this overload is only called on a state that is
    // not const.
    return const_cast<allianceDuel::Member*>(std::as_const(*this).ownRow());
}

// The groups hold copies, so changing them leaves joinList as it was. Rows with a position outside
// 1 to 4 appear in no group.
std::array<std::vector<allianceDuel::Member>, 4> BattleState::joinGroups() const {
    std::array<std::vector<allianceDuel::Member>, 4> groups;
    const auto* own = ownRow();
    if (own && own->position >= 1 && own->position <= 4) groups[own->position - 1].push_back(*own);
    for (const auto& row : joinList) {
        // The own row is recognised by its address, not by its user, and is skipped because it was
        // already put first.
        if (&row == own || row.position < 1 || row.position > 4) continue;
        groups[row.position - 1].push_back(row);
    }
    return groups;
}

int BattleState::getCheckType(int64_t servantID) const {
    const auto* own = ownRow();
    if (!own) return 0;
    if (own->servantID == servantID) return own->plan.planID > 0 ? 4 : 2;
    // The test against 0 keeps an empty id from matching a plan that has no ambush servant.
    if (own->plan.ambushServantID == servantID && servantID != 0) return 1;
    return 3;
}

// Takes the servants by value, as it reorders them. With servants 3 (500), 1 (500) and 2 (900), of
// which 2 is used, the strongest-first order is 1, 3, 2: the used one comes last despite its
// value.
std::vector<int64_t> BattleState::getServantOrder(std::vector<OwnServant> servants, int64_t order) const {
    const std::set<int64_t> used(servantList.begin(), servantList.end());
    // Sorting by id first settles ties: the later steps are stable, so servants of equal value
    // stay in id order whatever order they arrived in.
    std::stable_sort(servants.begin(), servants.end(),
                     [](const OwnServant& a, const OwnServant& b) { return a.servantID < b.servantID; });
    // Servants the list names but the player lacks are not offered.
    auto usedFrom = std::stable_partition(servants.begin(), servants.end(),
                                          [&](const OwnServant& s) { return !used.count(s.servantID); });
    auto byValue = [order](const OwnServant& a, const OwnServant& b) {
        // Any order other than 1 means strongest first.
        return order == 1 ? a.fightValue < b.fightValue : a.fightValue > b.fightValue;
    };
    std::stable_sort(servants.begin(), usedFrom, byValue);
    std::stable_sort(usedFrom, servants.end(), byValue);
    std::vector<int64_t> ids;
    ids.reserve(servants.size());
    for (const auto& s : servants) ids.push_back(s.servantID);
    return ids;
}

bool BattleState::bothIsNormalFight() const {
    return tFightList[1].allianceID != kNoOpponent && !tFightList[0].members.empty() &&
           !tFightList[1].members.empty();
}

// Looks only at whether the own roster reaches the minimum; neither the opponent nor the duel
// outcome counts here.
int BattleState::myIsWin() const {
    return static_cast<int64_t>(tFightList[0].members.size()) < minJoinPerNum ? 0 : 1;
}

std::array<int64_t, 2> BattleState::getVsAllianceFightValue() const {
    return {allianceDuel::totalFightValue(tFightList[0].members), allianceDuel::totalFightValue(tFightList[1].members)};
}

void BattleState::decideFight(const allianceDuel::Rules& rules) {
    const auto& own = tFightList[0].members;
    if (own.empty() || !tFightList[1].present || tFightList[1].members.empty()) {
        // Only isLeftWin is written on this path; the other parts of `fight` keep what they held
        // before. With a minimum of 10 and no opponent, 10 own fighters win and 9 lose.
        fight.isLeftWin = static_cast<int64_t>(own.size()) >= minJoinPerNum;
        return;
    }
    fight = allianceDuel::calculateFightStream(tFightList[0].team(), tFightList[1].team(), rules);
}

// The first row of the user is taken, and the index stays 0 when there is none. myAllianceJoinNum,
// which the status texts read, is not updated here.
void BattleState::setJoinList(std::vector<allianceDuel::Member> rows, int64_t userID) {
    joinList = std::move(rows);
    totalFightValue = allianceDuel::totalFightValue(joinList);
    myJoinIndex = 0;
    for (std::size_t i = 0; i < joinList.size() && myJoinIndex == 0; ++i)
        if (joinList[i].userID == userID) myJoinIndex = static_cast<int64_t>(i) + 1;
}

// Both the kind and the id must match: an entry of kind 1 with id 13 is dropped, while kind 2 with
// id 13 stays.
userModel::AwardList localAward(const userModel::AwardList& reward) {
    userModel::AwardList kept;
    // A copy, not an erase while walking: two such entries in a row both go.
    std::copy_if(reward.begin(), reward.end(), std::back_inserter(kept),
                 [](const userModel::AwardEntry& e) { return !(e[0] == 1 && (e[1] == 13 || e[1] == 14)); });
    return kept;
}

AwardPanelLook awardPanelLook(const AwardStatus& a, int64_t now) {
    AwardPanelLook look;
    if (a.claimer.empty()) {
        look.allianceLine = "联盟奖励由盟主/副盟主领取";
    } else {
        look.allianceButton = false;
        look.allianceSeal = true;
        look.allianceLine = "领取者:" + a.claimer;
    }
    // The opening second itself still counts as too early, as in claimTooEarly. Returning here
    // leaves the personal block in its default state, so a claimed or missed award shows only
    // after the opening.
    if (now <= a.openTime) {
        look.grey = true;
        return look;
    }
    if (a.personal == 1) {
        look.personalSeal = true;
        look.personalButton = false;
    } else if (a.personal == -1) {
        look.personalButton = false;
        look.notJoined = true;
    }
    return look;
}

// Positions 1 and 2 get no refusal here, not even before the opening; the time has its own test in
// claimTooEarly. Others are told first that the battle has not begun, and after the opening that
// the claim is not theirs.
std::string allianceClaimRefusal(const AwardStatus& a, int64_t position, int64_t now) {
    if (position <= 2) return "";
    return now <= a.openTime ? "盟战尚未开始" : "联盟奖励仅由盟主/副盟主领取";
}

std::string personalClaimRefusal(int64_t personalAtOpen) { return personalAtOpen == -1 ? "未达领取要求！" : ""; }

// Reads enemyAllianceName and enemyAllianceLV, which are separate fields from the similarly
// spelled enemyAllicaneName and enemyAllicaneLv used in the status texts.
std::string awardOpponentLine(const BattleState& s) {
    if (s.enemyAllicaneID == kNoOpponent) return "无联盟敢来迎战，本轮盟战不战而胜！";
    return "本轮对手：【" + gFunc::getPlatString(s.enemyDistrict) + "】" + s.enemyAllianceName + "（" +
           std::to_string(s.enemyAllianceLV) + "级）";
}

// The order decides: a right side without a valid alliance id, which includes kNoOpponent, comes
// first, then a roster with members. The dissolved state is therefore shown only for an empty
// right side.
std::string versusLine(const TeamRecord& team, bool right, int64_t enemyState) {
    if (right && team.allianceID <= 0) return "本轮盟战为空";
    if (!team.members.empty()) return "参战人数：" + std::to_string(team.members.size());
    if (right && enemyState == kDissolved) return "该联盟已解散\n本轮盟战失败";
    return "参战人数不足\n本轮盟战失败";
}

std::string recordTitle(const BattleRecord& r) {
    return "【" + std::to_string(gFunc::getPlat(r.winner.areaType)) + "区】" + r.winner.name;
}

std::string recordLine(const BattleRecord& r) {
    // A winner with 80000 against 100000 reads as an upset; equal totals read as a plain win.
    const bool upset = r.winner.totalFightValue < r.loser.totalFightValue;
    return "总战斗力 " + numlib::Y(r.winner.totalFightValue) + (upset ? "，逆袭" : "，战胜") + "了【" +
           std::to_string(gFunc::getPlat(r.loser.areaType)) + "区】" + r.loser.name + " 所有门客";
}

// Days are joined in the order given, without sorting or removing repeats.
std::string scheduleLine(const std::vector<int64_t>& weekDays) {
    std::string days;
    for (std::size_t i = 0; i < weekDays.size(); ++i) {
        if (i) days += "，";
        days += numlib::numToCh(weekDays[i]).value_or(std::to_string(weekDays[i]));
    }
    return "开战时间：（每周" + days + "开战）";
}

}  // namespace allianceFight
