#include "wire/AllianceDuel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace allianceDuel {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kStreakLimit = 5;

int64_t add(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? kMax : kMin;
}

int64_t sub(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? kMax : kMin;
}

// floor(f × percent / 100) in whole numbers, as the bonuses are computed.
int64_t percentOf(int64_t f, int64_t percent) {
    const __int128 p = static_cast<__int128>(f) * percent;
    __int128 q = p / 100;
    if (p % 100 != 0 && p < 0) --q;
    if (q > kMax) return kMax;
    if (q < kMin) return kMin;
    return static_cast<int64_t>(q);
}

// The cursor of one side: its current fighter and where it stands in the roster.
struct Side {
    Side(int side, const Team& roster) : iType(side), team(&roster) {}
    int iType;
    const Team* team;
    std::size_t index = 0;
    Snapshot fighter;
    int64_t comboNum = 0;
    int64_t maxComboNum = 0;

    // The member at `index`; false when the roster is exhausted (nothing changes then).
    bool enter(const Rules& rules) {
        if (index >= team->members.size()) return false;
        const auto& row = team->members[index];
        const int64_t f = row.fightValue;
        fighter = Snapshot{row.userID, row.nickName, team->allianceLV, row.position, row.servantID, row.plan, f, f, f};
        comboNum = 0;
        maxComboNum = 0;
        // Both bonuses are taken from the fight value, not from the running blood.
        fighter.curBlood = add(fighter.curBlood, percentOf(f, rules.allianceAdd(team->allianceLV, row.position)));
        fighter.maxBlood = fighter.curBlood;
        const auto plan = row.plan.planID;
        if (plan == 2 || plan == 3 || plan == 7) {
            fighter.curBlood = add(fighter.curBlood, percentOf(f, rules.planValue(plan)));
            fighter.maxBlood = fighter.curBlood;
        }
        return true;
    }
    bool toNext(const Rules& rules) {
        ++index;
        return enter(rules);
    }
    // The same player sends the plan's second servant, without any bonus; the ambush is spent.
    void ambush() {
        fighter.servantID = fighter.plan.ambushServantID;
        fighter.initBlood = fighter.curBlood = fighter.maxBlood = fighter.plan.ambushFightValue;
        fighter.plan = Plan{};
        comboNum = 0;
        maxComboNum = kStreakLimit;
    }
};

// Only in the fighter's first duel.
void beforeFightPlan(Side& self, Side& enemy, const Rules& rules) {
    if (self.comboNum != 0) return;
    const auto plan = self.fighter.plan.planID;
    if (plan == 4)
        enemy.fighter.curBlood = weakened(enemy.fighter.curBlood, enemy.fighter.initBlood, rules.planValue(4));
    self.maxComboNum = plan == 8 ? rules.winNum(8) : kStreakLimit;
}

}  // namespace

PlanRule planRuleOf(int64_t planType, int64_t value) {
    PlanRule rule;
    if (planType == 1) rule.value = value;
    if (planType == 2) rule.winNum = add(kStreakLimit, value);
    return rule;
}

int64_t Rules::planValue(int64_t planID) const {
    auto it = plans.find(planID);
    return it == plans.end() ? 0 : it->second.value;
}

int64_t Rules::winNum(int64_t planID) const {
    auto it = plans.find(planID);
    return it == plans.end() ? kStreakLimit : it->second.winNum;
}

int64_t Rules::allianceAdd(int64_t allianceLV, int64_t position) const {
    auto level = positionAdd.find(allianceLV);
    if (level == positionAdd.end()) return 0;
    auto it = level->second.find(position);
    return it == level->second.end() ? 0 : it->second;
}

int64_t totalFightValue(const std::vector<Member>& members) {
    int64_t total = 0;
    for (const auto& row : members) total = add(total, row.fightValue);
    return total;
}

int64_t weakened(int64_t curBlood, int64_t initBlood, int64_t value) {
    const double change = std::floor(static_cast<double>(initBlood) * (static_cast<double>(value) / 100.0));
    // 2^63 is exact in a double; anything at or past it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    const int64_t whole = change >= kLimit ? kMax : change < -kLimit ? kMin : static_cast<int64_t>(change);
    const int64_t blood = add(curBlood, whole);
    return blood <= 0 ? 1 : blood;
}

Outcome calculateFightStream(const Team& left, const Team& right, const Rules& rules) {
    Outcome out;
    Side l(1, left);
    Side r(2, right);
    const bool leftIn = l.enter(rules);
    const bool rightIn = r.enter(rules);
    if (!leftIn || !rightIn) {
        out.isLeftWin = leftIn;
        return out;
    }
    const int64_t leftTotal = totalFightValue(left.members);
    const int64_t rightTotal = totalFightValue(right.members);

    // Records keyed by side and player: two areas may hand out the same userID.
    std::vector<Hurt> records;
    std::map<std::pair<int, int64_t>, std::size_t> recordOf;
    auto hurtOf = [&](const Side& s) -> Hurt& {
        auto [it, fresh] = recordOf.try_emplace({s.iType, s.fighter.userID}, records.size());
        if (fresh) records.push_back(Hurt{s.fighter.nickName, 0, 0, s.iType, s.fighter.userID});
        return records[it->second];
    };

    auto ambushes = [](const Team& t) {
        return static_cast<std::size_t>(
            std::count_if(t.members.begin(), t.members.end(), [](const Member& m) { return m.plan.planID == 1; }));
    };
    out.stream.reserve(left.members.size() + right.members.size() + ambushes(left) + ambushes(right));

    for (;;) {
        beforeFightPlan(l, r, rules);
        beforeFightPlan(r, l, rules);
        if (l.fighter.curBlood == r.fighter.curBlood) {
            // Equal totals favour the right side.
            auto& lower = leftTotal < rightTotal ? l : r;
            lower.fighter.curBlood = add(lower.fighter.curBlood, 1);
        }
        hurtOf(l);
        hurtOf(r);
        out.stream.push_back(Duel{l.fighter, r.fighter});

        Side& winner = l.fighter.curBlood > r.fighter.curBlood ? l : r;
        Side& loser = &winner == &l ? r : l;
        const int64_t damage = loser.fighter.curBlood;
        winner.fighter.curBlood = sub(winner.fighter.curBlood, damage);
        auto& won = hurtOf(winner);
        won.killNum = add(won.killNum, 1);
        won.totalHurt = add(won.totalHurt, damage);
        auto& lost = hurtOf(loser);
        lost.totalHurt = add(lost.totalHurt, damage);

        ++winner.comboNum;
        bool winnerGoesOn = true;
        if (winner.comboNum >= winner.maxComboNum) {
            if (winner.fighter.plan.planID == 1)
                winner.ambush();
            else
                winnerGoesOn = winner.toNext(rules);
        } else if (winner.fighter.plan.planID == 7) {
            winnerGoesOn = winner.toNext(rules);
        }
        bool loserGoesOn = true;
        if (loser.fighter.plan.planID == 1)
            loser.ambush();
        else
            loserGoesOn = loser.toNext(rules);

        if (!winnerGoesOn || !loserGoesOn) {
            // Only the winner's side out of fighters: the loser's side takes the battle.
            const Side& victor = !winnerGoesOn && loserGoesOn ? loser : winner;
            out.isLeftWin = victor.iType == 1;
            break;
        }
    }

    for (auto& record : records) out.hurtRank[record.iType - 1].push_back(std::move(record));
    // The shorter list is filled with its roster's members who never fought.
    auto& [lefts, rights] = out.hurtRank;
    auto extend = [](std::vector<Hurt>& list, const Team& team, int iType) {
        for (std::size_t i = list.size(); i < team.members.size(); ++i)
            list.push_back(Hurt{team.members[i].nickName, 0, 0, iType, team.members[i].userID});
    };
    if (lefts.size() < rights.size())
        extend(lefts, left, 1);
    else if (rights.size() < lefts.size())
        extend(rights, right, 2);
    for (auto& list : out.hurtRank)
        std::stable_sort(list.begin(), list.end(), [](const Hurt& a, const Hurt& b) {
            return a.totalHurt != b.totalHurt ? a.totalHurt > b.totalHurt : a.killNum > b.killNum;
        });
    return out;
}

}  // namespace allianceDuel
