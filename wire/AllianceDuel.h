#pragma once
// The alliance battle's chain of duels. The game server sends only the two rosters; the client
// works every duel out from them, and the local server decides the same battle with this same
// code, so the two can never disagree. Every rounding, tie-break and order here is part of the
// rule: change nothing without changing both.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace allianceDuel {

// A member's plan record: planID 0 none, 1 ambush (a second servant replaces the fighter once).
struct Plan {
    int64_t planID = 0;
    int64_t unread = 0;  // the record's second value; nobody reads it
    int64_t ambushServantID = 0;
    int64_t ambushFightValue = 0;
};

// One member row of a roster, in fighting order.
struct Member {
    int64_t userID = 0;
    int64_t position = 4;  // 1 leader, 2 deputy, 3 elite, 4 member
    std::string nickName;
    int64_t servantID = 0;
    int64_t fightValue = 0;
    Plan plan;
};

struct Team {
    int64_t allianceLV = 0;
    std::vector<Member> members;
};

// What a plan does in battle: `value` a percentage (plans 2, 3, 7 raise the fighter's blood,
// plan 4 changes the opponent's), `winNum` the streak limit (plan 8).
struct PlanRule {
    int64_t value = 0;
    int64_t winNum = 5;
};
// From a plan table row: type 1 carries a percentage, type 2 raises the streak limit above 5.
PlanRule planRuleOf(int64_t planType, int64_t value);

struct Rules {
    std::map<int64_t, PlanRule> plans;                             // by planID
    std::map<int64_t, std::map<int64_t, int64_t>> positionAdd;     // level -> position -> percent
    int64_t planValue(int64_t planID) const;
    int64_t winNum(int64_t planID) const;
    int64_t allianceAdd(int64_t allianceLV, int64_t position) const;  // 0 when absent
};

// A fighter as it enters one duel; curBlood after the pre-duel plans and the tie-break.
struct Snapshot {
    int64_t userID = 0;
    std::string nickName;
    int64_t allianceLV = 0;
    int64_t positionID = 0;
    int64_t servantID = 0;
    Plan plan;
    int64_t initBlood = 0;
    int64_t curBlood = 0;
    int64_t maxBlood = 0;
};

struct Duel {
    Snapshot left, right;
};

// One player's damage; an ambush servant counts under its player.
struct Hurt {
    std::string name;
    int64_t killNum = 0;
    int64_t totalHurt = 0;
    int iType = 1;  // 1 left, 2 right
    int64_t userID = 0;
};

struct Outcome {
    std::vector<Duel> stream;
    std::vector<Hurt> hurtRank[2];  // left, right; greater damage first, then more wins
    bool isLeftWin = false;
};

// Sum of the fight values of every row (members who never fight included), saturating.
int64_t totalFightValue(const std::vector<Member>& members);

// Blood after the plan-4 change: curBlood + floor(initBlood × (value / 100.0)) computed in
// doubles as the server does, 1 when that comes to 0 or less. The playback shows the same.
int64_t weakened(int64_t curBlood, int64_t initBlood, int64_t value);

// The whole battle, left = the first team. With an empty roster no duel is fought: the stream
// and ranking stay empty and the left side wins only when it has members (the callers decide
// such battles by their own rule first). Arithmetic saturates, so hostile values cannot wrap.
Outcome calculateFightStream(const Team& left, const Team& right, const Rules& rules);

}  // namespace allianceDuel
