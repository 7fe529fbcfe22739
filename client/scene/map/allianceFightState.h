#pragma once
// The week's alliance battle as the battle overlay holds it, and the rules its screens read: the
// phases, the award window, the status texts, the roster groups and the picker's order. Plain
// state: the model maps replies into it and every rule takes the time it is asked at, so the
// rules are tested without a clock or a server.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/awardEntry.h"
#include "wire/AllianceDuel.h"

namespace allianceFight {

inline constexpr int64_t kNoOpponent = -999;
inline constexpr int64_t kDissolved = 2;
// A rank that is not a number counts as this.
inline constexpr int64_t kUnranked = 10000;

// A piece of a multi-colour text: a named colour, or "" for the text's default.
struct Segment {
    std::string text;
    std::string color;
    bool operator==(const Segment&) const = default;
};
using Segments = std::vector<Segment>;

// One plan as the battle uses it, looked up by planID.
struct PlanEntry {
    std::string name;
    int64_t value = 0;   // a percentage (type 1 plans)
    int64_t winNum = 5;  // the streak limit (type 2 plans)
    std::string spriteName;
    std::string color;
};

struct PlanConfig {
    std::map<int64_t, PlanEntry> entries;
    // From the plan table's rows {planID, planType, value, name}.
    struct Row {
        int64_t planID = 0;
        int64_t planType = 0;
        int64_t value = 0;
        std::string name;
    };
    static PlanConfig build(const std::vector<Row>& rows);
    const PlanEntry* find(int64_t planID) const;
    int64_t value(int64_t planID) const;
    int64_t winNum(int64_t planID) const;
};

// The plan lines a fighter may say (one is picked at random); none for plans 5 and 6.
const std::vector<std::string>& planChatLines(int64_t planID);

// A team record of a fight or playback reply. `present` is false for an empty record (no
// opponent at all).
struct TeamRecord {
    bool present = false;
    int64_t areaType = 0;
    int64_t allianceID = 0;
    std::string name;
    int64_t lv = 0;
    std::vector<allianceDuel::Member> members;
    int64_t figureID = 0, honorID = 0, officeLV = 0;  // the leader's figure
    allianceDuel::Team team() const { return {lv, members}; }
};

// One side of a battle record.
struct RecordSide {
    int64_t areaType = 0;
    int64_t allianceID = 0;
    std::string name;
    int64_t totalFightValue = 0;
};
struct BattleRecord {
    RecordSide winner, loser;
    std::string time;
};

// The award status: the opening time, who claimed the alliance award ("" nobody), the personal
// state (1 claimed, -1 did not take part, else claimable), whether there is an award at all, and
// the banner flag (0: a second banner in place of the opponent's level).
struct AwardStatus {
    int64_t openTime = 0;
    std::string claimer;
    int64_t personal = 0;
    bool hasAward = false;
    int64_t banner = 1;
};

// A servant the player may dispatch, with its fight value.
struct OwnServant {
    int64_t servantID = 0;
    int64_t fightValue = 0;
};

struct BattleState {
    // Phase and week.
    int64_t openFightTime = 0;
    int64_t calcResultTime = 0;
    std::vector<int64_t> openFightWeekNum;
    int64_t minJoinPerNum = 0;
    int64_t myAllianceLV = 0;
    int64_t myAllianceFightRank = 0;
    // Own alliance.
    int64_t myAllianceJoinNum = 0;
    int64_t myAllianceTotalFightValue = 0;
    int64_t myJoinServantID = 0;
    int64_t myJoinServantFightValue = 0;
    int64_t myJoinIndex = 0;  // the player's row in joinList, from 1; 0 none
    int64_t totalFightValue = 0;
    // Opponent.
    int64_t enemyDistrict = 0;
    int64_t enemyAllicaneID = 0;
    std::string enemyAllicaneName;
    int64_t enemyAllicaneLv = 0;
    int64_t enemyAllicaneFightRank = 0;
    int64_t enemyAllicaneState = 0;
    int64_t enemyAllicaneSendNum = 0;
    std::string enemyAllianceName;  // from the award info only
    int64_t enemyAllianceLV = 0;
    // Awards.
    AwardStatus awardGetInfo;
    std::array<userModel::AwardList, 2> aAwardList;  // alliance, personal
    // Rosters.
    std::vector<allianceDuel::Member> joinList;
    std::vector<int64_t> servantList;  // the player's servants already used this battle
    int64_t upDown = 0;                // picker order: 0 strongest first, 1 weakest first
    // Records and the fight.
    std::vector<BattleRecord> tNotice;
    std::array<TeamRecord, 2> tFightList;
    int64_t fightReady = 0;  // the fight reply's info[2]: 0 not decided yet
    int64_t fightSkip = 0;   // info[3]: 1 opens the playback skipping
    allianceDuel::Outcome fight;  // tFightStream, tHurtRank, isLeftWin

    // The end of the preparation day.
    int64_t getPreOverTime() const;
    bool isPreparation(int64_t now) const { return now <= getPreOverTime(); }
    // From the award opening up to and including its end.
    int64_t awardWindowEnd() const;
    bool inAwardWindow(int64_t now) const;
    int isShowAward(int64_t now) const;
    // A claim at or before the opening is refused on the client.
    bool claimTooEarly(int64_t now) const { return now <= awardGetInfo.openTime; }

    Segments getPrepareText() const;
    Segments getOpenFightText(int64_t now) const;

    // The player's own row, or null.
    const allianceDuel::Member* ownRow() const;
    allianceDuel::Member* ownRow();
    // Rows by position 1..4 (index 0..3), the player's own row first in its list.
    std::array<std::vector<allianceDuel::Member>, 4> joinGroups() const;
    // 0 no row; 1 the ambush servant; 2 the dispatched servant without a plan; 4 with one; 3 other.
    int getCheckType(int64_t servantID) const;
    // Not yet used first, then the used ones, each by fight value (upDown 1: weakest first).
    std::vector<int64_t> getServantOrder(std::vector<OwnServant> servants, int64_t upDown) const;

    bool bothIsNormalFight() const;
    int myIsWin() const;
    std::array<int64_t, 2> getVsAllianceFightValue() const;
    // The fight reply's outcome: the duel chain when both rosters have members, else the own
    // roster's size against the minimum decides alone.
    void decideFight(const allianceDuel::Rules& rules);

    // Sets the roster and everything derived from it; `userID` finds the player's row.
    void setJoinList(std::vector<allianceDuel::Member> rows, int64_t userID);
};

// How the award panel's two blocks stand at a moment.
struct AwardPanelLook {
    bool allianceButton = true, allianceSeal = false;
    std::string allianceLine;  // who claims, or who claimed
    bool personalButton = true, personalSeal = false;
    bool grey = false;         // before the opening both buttons are grey (and still pressed)
    bool notJoined = false;    // the red "未参加本轮盟战"
};
AwardPanelLook awardPanelLook(const AwardStatus& status, int64_t now);
// The toast a press refuses with, "" when the claim goes to the model. `personalAtOpen` is the
// personal state as it stood when the panel opened.
std::string allianceClaimRefusal(const AwardStatus& status, int64_t position, int64_t now);
std::string personalClaimRefusal(int64_t personalAtOpen);
// The panel's top line.
std::string awardOpponentLine(const BattleState& state);

// The versus panel's count line of one side ("\n" breaks it), from its team record. The right
// side of a battle without an opponent reads "本轮盟战为空".
std::string versusLine(const TeamRecord& team, bool right, int64_t enemyState);

// The part of a claimed award that the client applies itself: alliance experience and wealth
// (kind 1, ids 13 and 14) belong to the alliance record, which the server keeps.
userModel::AwardList localAward(const userModel::AwardList& reward);

// The battle record's two lines: "【N区】name" and the winner's total against the loser.
std::string recordTitle(const BattleRecord& record);
std::string recordLine(const BattleRecord& record);

// "开战时间：（每周一，三，五开战）"; a day outside 1..10 as its number.
std::string scheduleLine(const std::vector<int64_t>& weekDays);

}  // namespace allianceFight
