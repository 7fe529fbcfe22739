// The alliance battle's duel chain, worked out by hand from the rules: every snapshot, the
// winner and the damage lists of small rosters that each reach one rule (bonuses, plans 1, 4,
// 7 and 8, streak limits, the tie-break by totals, exhausted sides), and rosters a hostile
// server could send.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "wire/AllianceDuel.h"

using namespace allianceDuel;

namespace {

constexpr int64_t kBig = std::numeric_limits<int64_t>::max();

// Level 3 gives 10, 5, 2 and 0 % by position; level 1 gives nothing, so most rosters below
// fight at their bare values.
Rules rules() {
    // The inner key is the position, so at level 3 position 1 adds 10 %. Plan 4's -20 works on the
    // opponent's blood, while plans 2 and 7 raise the user's own.
    Rules r;
    r.positionAdd[3] = {{1, 10}, {2, 5}, {3, 2}, {4, 0}};
    r.plans[2] = planRuleOf(1, 10);
    r.plans[3] = planRuleOf(1, 20);
    r.plans[4] = planRuleOf(1, -20);
    // This row carries only the 50 %: planRuleOf leaves its winNum at 5, so leaving after one win
    // has to come from the chain's own handling of plan 7.
    r.plans[7] = planRuleOf(1, 50);
    r.plans[8] = planRuleOf(2, 5);
    return r;
}

// The servant is userID * 10, so a snapshot's servantID tells whether the member's own servant or
// an ambush one fights. Position 4 adds 0 % even at level 3.
Member m(int64_t userID, const std::string& name, int64_t fightValue, int64_t plan = 0, int64_t position = 4) {
    return Member{userID, position, name, userID * 10, fightValue, Plan{plan, 0, 0, 0}};
}

Member ambusher(int64_t userID, const std::string& name, int64_t fightValue, int64_t servant, int64_t value) {
    return Member{userID, 4, name, userID * 10, fightValue, Plan{1, 0, servant, value}};
}

// n members of the same value, userIDs from `first`.
std::vector<Member> row(int n, int64_t fightValue, int64_t first = 100) {
    std::vector<Member> out;
    for (int i = 0; i < n; ++i) out.push_back(m(first + i, "R" + std::to_string(i + 1), fightValue));
    return out;
}

// initBlood is the bare fightValue, maxBlood adds the percentages, and curBlood is what enters
// this duel, after plan 4 and the tie-break point. It can therefore exceed maxBlood, as in 101 of
// 100.
struct Fighter {
    int64_t userID, servantID, planID, initBlood, curBlood, maxBlood;
};
struct Hurts {
    std::string name;
    int64_t killNum, totalHurt;
};

void expectFighter(const Snapshot& s, const Fighter& f, const std::string& where) {
    EXPECT_EQ(s.userID, f.userID) << where;
    EXPECT_EQ(s.servantID, f.servantID) << where;
    EXPECT_EQ(s.plan.planID, f.planID) << where;
    EXPECT_EQ(s.initBlood, f.initBlood) << where;
    EXPECT_EQ(s.curBlood, f.curBlood) << where;
    EXPECT_EQ(s.maxBlood, f.maxBlood) << where;
}

void expectStream(const Outcome& o, const std::vector<std::pair<Fighter, Fighter>>& duels) {
    // The sizes must match before the loop indexes both lists. ASSERT returns from this helper
    // only; the calling test goes on.
    ASSERT_EQ(o.stream.size(), duels.size());
    for (std::size_t i = 0; i < duels.size(); ++i) {
        expectFighter(o.stream[i].left, duels[i].first, "duel " + std::to_string(i + 1) + " left");
        expectFighter(o.stream[i].right, duels[i].second, "duel " + std::to_string(i + 1) + " right");
    }
}

void expectHurts(const Outcome& o, const std::vector<Hurts>& left, const std::vector<Hurts>& right) {
    const std::vector<Hurts>* want[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
        const auto& got = o.hurtRank[side];
        ASSERT_EQ(got.size(), want[side]->size()) << "side " << side + 1;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto& w = (*want[side])[i];
            EXPECT_EQ(got[i].name, w.name) << "side " << side + 1 << " rank " << i + 1;
            EXPECT_EQ(got[i].killNum, w.killNum) << w.name;
            EXPECT_EQ(got[i].totalHurt, w.totalHurt) << w.name;
            EXPECT_EQ(got[i].iType, side + 1) << w.name;
        }
    }
}

// A at 1000 beats X and keeps 55, Y takes these and keeps 545, and B beats Y and keeps 155. Ambush
// servant 99 with 300 then has 145 left, level with C. The right total is the lower, so the right
// gets a point: 146 beats 145.
TEST(AllianceDuel, the_worked_example_gives_every_snapshot_the_winner_and_both_rankings) {
    Team left{3, {m(1, "A", 1000, 2, 1), m(2, "B", 700), m(3, "C", 145)}};
    // Percentages add up on the bare value: 1200 for A, where compounding would give 1210. Plan 4
    // likewise takes 20 % of A's bare 1000, so 200 and not 240.
    Team right{3, {m(11, "X", 900, 4, 2), ambusher(12, "Y", 600, 99, 300), m(13, "Z", 100)}};
    const auto o = calculateFightStream(left, right, rules());
    // A enters with 1000 + 100 (leader) + 100 (plan 2); X's plan 4 takes 200 before duel 1.
    expectStream(o, {
                        {{1, 10, 2, 1000, 1000, 1200}, {11, 110, 4, 900, 945, 945}},
                        {{1, 10, 2, 1000, 55, 1200}, {12, 120, 1, 600, 600, 600}},
                        {{2, 20, 0, 700, 700, 700}, {12, 120, 1, 600, 545, 600}},
                        {{2, 20, 0, 700, 155, 700}, {12, 99, 0, 300, 300, 300}},
                        {{3, 30, 0, 145, 145, 145}, {12, 99, 0, 300, 146, 300}},
                    });
    EXPECT_FALSE(o.isLeftWin);
    // Damage is the blood taken in duels: A took 945 from X and 55 from Y. X is not credited with
    // the 200 its plan cut. Y's 900 is 55 + 545 by its first servant and 155 + 145 by the ambush
    // one.
    expectHurts(o, {{"A", 1, 1000}, {"B", 1, 700}, {"C", 0, 145}}, {{"X", 0, 945}, {"Y", 3, 900}, {"Z", 0, 0}});
    EXPECT_EQ(o.stream[4].left.nickName, "C");
    EXPECT_EQ(o.stream[4].right.allianceLV, 3);
    EXPECT_EQ(o.stream[4].right.positionID, 4);
}

TEST(AllianceDuel, equal_blood_goes_to_the_side_with_the_lower_total_and_equal_totals_to_the_right) {
    {
        SCOPED_TRACE("one against one, equal totals: the right fighter gets the point");
        const auto o = calculateFightStream(Team{1, {m(1, "甲", 100)}}, Team{1, {m(2, "乙", 100)}}, rules());
        // The extra point goes into curBlood only; maxBlood stays 100. It decides the duel without
        // adding to the damage, which is 100 on both sides.
        expectStream(o, {{{1, 10, 0, 100, 100, 100}, {2, 20, 0, 100, 101, 100}}});
        EXPECT_FALSE(o.isLeftWin);
        expectHurts(o, {{"甲", 0, 100}}, {{"乙", 1, 100}});
    }
    {
        SCOPED_TRACE("the left total is lower by a member who enters later: the left gets the point, twice");
        const auto o =
            calculateFightStream(Team{1, {m(1, "甲", 100)}}, Team{1, {m(2, "乙", 100), m(3, "丙", 1)}}, rules());
        // The totals, 100 against 101, cover the whole rosters. In duel 2 both fighters are down
        // to 1 and 甲 gets the point again; totals of the remaining blood would be equal there and
        // favour the right.
        expectStream(o, {{{1, 10, 0, 100, 101, 100}, {2, 20, 0, 100, 100, 100}},
                         {{1, 10, 0, 100, 2, 100}, {3, 30, 0, 1, 1, 1}}});
        EXPECT_TRUE(o.isLeftWin);
        expectHurts(o, {{"甲", 2, 101}}, {{"乙", 0, 100}, {"丙", 0, 1}});
    }
}

// A fighter that reaches its winNum leaves even with blood to spare. The left has one member here,
// so the limit empties that side, and it wins only if the right is empty too.
TEST(AllianceDuel, streak_limits_end_a_run_and_the_side_that_runs_out_while_winning_loses) {
    struct Case {
        const char* what;
        int64_t plan;
        int rightMembers;
        std::size_t duels;
        bool leftWins;
    } cases[] = {
        // Five wins, then the last left member leaves while the right still has one.
        {"no plan: five in a row", 0, 6, 5, false},
        {"plan 8 with winNum 10: ten in a row", 8, 12, 10, false},
        // The tenth win ends both rosters at once: the winner's side takes it.
        {"plan 8 ending both rosters together", 8, 10, 10, true},
        {"plan 7 raises blood but leaves after one win", 7, 3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto o = calculateFightStream(Team{1, {m(1, "甲", 1000, c.plan)}}, Team{1, row(c.rightMembers, 10)},
                                            rules());
        ASSERT_EQ(o.stream.size(), c.duels);
        EXPECT_EQ(o.isLeftWin, c.leftWins);
        // The stayer brings its remaining blood into every duel.
        const int64_t start = c.plan == 7 ? 1500 : 1000;
        for (std::size_t i = 0; i < c.duels; ++i)
            EXPECT_EQ(o.stream[i].left.curBlood, start - 10 * static_cast<int64_t>(i)) << "duel " << i + 1;
        EXPECT_EQ(o.hurtRank[0][0].killNum, static_cast<int64_t>(c.duels));
    }
}

TEST(AllianceDuel, plan_seven_leaves_after_one_win_and_its_remaining_blood_is_not_used) {
    // 甲 enters with 150, beats 子 and has 100 left, enough for 丑 too, yet it is 乙 who meets 丑.
    const auto o = calculateFightStream(Team{1, {m(1, "甲", 100, 7), m(2, "乙", 80)}},
                                        Team{1, {m(11, "子", 50), m(12, "丑", 60)}}, rules());
    expectStream(o, {{{1, 10, 7, 100, 150, 150}, {11, 110, 0, 50, 50, 50}},
                     {{2, 20, 0, 80, 80, 80}, {12, 120, 0, 60, 60, 60}}});
    EXPECT_TRUE(o.isLeftWin);
    expectHurts(o, {{"乙", 1, 60}, {"甲", 1, 50}}, {{"丑", 0, 60}, {"子", 0, 50}});
}

TEST(AllianceDuel, plan_four_weakens_only_before_its_users_first_duel_and_never_below_one) {
    // 甲 wins duel 1 with 5 left; 丑 enters with plan 4: 5 - 200 is -195, so 1.
    const auto o = calculateFightStream(Team{1, {m(1, "甲", 1000), m(2, "乙", 200)}},
                                        Team{1, {m(11, "子", 995), m(12, "丑", 50, 4), m(13, "寅", 30)}}, rules());
    expectStream(o, {
                        {{1, 10, 0, 1000, 1000, 1000}, {11, 110, 0, 995, 995, 995}},
                        {{1, 10, 0, 1000, 1, 1000}, {12, 120, 4, 50, 50, 50}},
                        // 丑 has won once: 乙 comes in whole.
                        {{2, 20, 0, 200, 200, 200}, {12, 120, 4, 50, 49, 50}},
                        {{2, 20, 0, 200, 151, 200}, {13, 130, 0, 30, 30, 30}},
                    });
    EXPECT_TRUE(o.isLeftWin);
    // The 4 points that plan 4 took from 甲 are nobody's damage. 甲 has 995 + 1, 丑 has 1 from 甲 and
    // 49 from 乙, and 乙 has 49 + 30.
    expectHurts(o, {{"甲", 1, 996}, {"乙", 2, 79}}, {{"子", 0, 995}, {"丑", 1, 50}, {"寅", 0, 30}});
}

// The percentage is taken of init and applied to cur: a fighter with 5 of 1000 left loses 200 at
// -20 %, not 1. The last row needs a clamp, because the int64_t maximum becomes 2^63 as a double
// and no longer fits on the way back.
TEST(AllianceDuel, the_plan_four_change_is_computed_in_doubles_and_floored) {
    struct Case {
        int64_t cur, init, value, want;
    } cases[] = {
        {1000, 1000, -20, 800},
        {5, 1000, -20, 1},    // -195 shows as 1
        {10, 100, -10, 1},    // exactly 0 is 1 too
        {100, 100, -7, 92},   // 100 × -0.07 is a hair below -7 in doubles: floor gives -8
        {100, 100, -14, 85},  // likewise -15
        {200, 200, 0, 200},
        {100, 100, 25, 125},
        {kBig, kBig, -100, 1},
        {kBig, kBig, 100, kBig},
    };
    for (const auto& c : cases) EXPECT_EQ(weakened(c.cur, c.init, c.value), c.want) << c.init << " " << c.value;
}

TEST(AllianceDuel, an_ambush_replaces_a_loser_once_and_a_winner_at_its_limit) {
    {
        SCOPED_TRACE("the plan-1 fighter loses: its ambush servant fights on and leaves normally");
        const auto o = calculateFightStream(Team{1, {m(1, "甲", 1000)}},
                                            Team{1, {ambusher(11, "子", 100, 901, 200), m(12, "丑", 50)}}, rules());
        // The ambush servant keeps its member's userID but shows plan 0 and its own blood of 200.
        // It has no second ambush in reserve: after its defeat 丑 enters.
        expectStream(o, {{{1, 10, 0, 1000, 1000, 1000}, {11, 110, 1, 100, 100, 100}},
                         {{1, 10, 0, 1000, 900, 1000}, {11, 901, 0, 200, 200, 200}},
                         {{1, 10, 0, 1000, 700, 1000}, {12, 120, 0, 50, 50, 50}}});
        EXPECT_TRUE(o.isLeftWin);
        // Both of 子's servants feed one record, 100 + 200, and each counts as a win for 甲, who so
        // has three wins over two members.
        expectHurts(o, {{"甲", 3, 350}}, {{"子", 0, 300}, {"丑", 0, 50}});
    }
    {
        SCOPED_TRACE("the plan-1 fighter wins five: its ambush comes in, not the next member");
        // Blood does not force this change: 甲 still has 450 after the fifth win. Servant 902
        // starts at 60 and beats R6, and all six wins stand under 甲.
        const auto o = calculateFightStream(Team{1, {ambusher(1, "甲", 500, 902, 60), m(2, "乙", 999)}},
                                            Team{1, row(6, 10)}, rules());
        ASSERT_EQ(o.stream.size(), 6u);
        expectFighter(o.stream[4].left, {1, 10, 1, 500, 460, 500}, "duel 5");
        expectFighter(o.stream[5].left, {1, 902, 0, 60, 60, 60}, "duel 6");
        EXPECT_TRUE(o.isLeftWin);
        // The left list is the shorter: 乙, who never fought, fills it.
        expectHurts(o, {{"甲", 6, 60}, {"乙", 0, 0}},
                    {{"R1", 0, 10}, {"R2", 0, 10}, {"R3", 0, 10}, {"R4", 0, 10}, {"R5", 0, 10}, {"R6", 0, 10}});
    }
}

TEST(AllianceDuel, damage_ties_go_to_more_wins_and_records_are_kept_per_side) {
    {
        SCOPED_TRACE("子 and 丑 both took 100; 丑 won a duel");
        // 甲 beats 子 and has 50 left, which 丑 takes; 乙 then beats 丑, who has 50 left. So 丑 dealt 50
        // + 50, while entry order alone would put 子 first.
        const auto o = calculateFightStream(Team{1, {m(1, "甲", 150), m(2, "乙", 80)}},
                                            Team{1, {m(11, "子", 100), m(12, "丑", 100)}}, rules());
        ASSERT_EQ(o.stream.size(), 3u);
        EXPECT_TRUE(o.isLeftWin);
        expectHurts(o, {{"甲", 1, 150}, {"乙", 1, 50}}, {{"丑", 1, 100}, {"子", 0, 100}});
    }
    {
        SCOPED_TRACE("the same userID in both areas: two records, not one");
        const auto o = calculateFightStream(Team{1, {m(7, "甲", 100)}}, Team{1, {m(7, "乙", 60), m(8, "丙", 30)}},
                                            rules());
        EXPECT_TRUE(o.isLeftWin);
        // Records keyed by userID alone would join 甲's 90 and 乙's 60, as both are user 7.
        expectHurts(o, {{"甲", 2, 90}}, {{"乙", 0, 60}, {"丙", 0, 30}});
        EXPECT_EQ(o.hurtRank[1][0].userID, 7);
    }
}

TEST(AllianceDuel, planDic_rows_become_percentages_or_streak_limits) {
    struct Case {
        int64_t type, value, wantValue, wantWinNum;
    } cases[] = {{2, 5, 0, 10}, {1, -20, -20, 5}, {1, 10, 10, 5}, {3, 7, 0, 5}, {0, 9, 0, 5}};
    // Type 1 makes the value a percentage and keeps the limit of 5. Type 2 adds it to that limit,
    // 5 + 5 = 10, and gives no percentage. Types 3 and 0 change neither.
    for (const auto& c : cases) {
        const auto r = planRuleOf(c.type, c.value);
        EXPECT_EQ(r.value, c.wantValue) << c.type << "/" << c.value;
        EXPECT_EQ(r.winNum, c.wantWinNum) << c.type << "/" << c.value;
    }
    // Plans the table lacks do nothing and keep the usual limit.
    Rules none;
    EXPECT_EQ(none.planValue(4), 0);
    EXPECT_EQ(none.winNum(8), 5);
    EXPECT_EQ(none.allianceAdd(3, 1), 0);
}

TEST(AllianceDuel, hostile_rosters_end_without_wrapping_or_a_duel_too_many) {
    {
        SCOPED_TRACE("an empty side fights nothing");
        const auto none = calculateFightStream(Team{1, {}}, Team{1, row(3, 10)}, rules());
        EXPECT_TRUE(none.stream.empty());
        EXPECT_FALSE(none.isLeftWin);
        EXPECT_TRUE(calculateFightStream(Team{1, row(2, 10)}, Team{1, {}}, rules()).isLeftWin);
    }
    {
        SCOPED_TRACE("the largest values saturate");
        Rules r = rules();
        // 甲's two bonuses of 10 % would pass the maximum, so maxBlood stops there. 乙's plan 4 then
        // cuts curBlood, where a wrap could show as a negative value.
        const auto o = calculateFightStream(Team{3, {m(1, "甲", kBig, 2, 1)}}, Team{3, {m(2, "乙", kBig, 4, 1)}}, r);
        ASSERT_EQ(o.stream.size(), 1u);
        EXPECT_EQ(o.stream[0].left.maxBlood, kBig);
        EXPECT_GT(o.stream[0].left.curBlood, 0);
    }
    {
        SCOPED_TRACE("negative fight values still end in one duel per loser");
        const auto o = calculateFightStream(Team{1, {m(1, "甲", -5), m(2, "乙", -1)}}, Team{1, {m(3, "丙", -10)}},
                                            rules());
        EXPECT_EQ(o.stream.size(), 1u);
        EXPECT_TRUE(o.isLeftWin);
    }
    {
        SCOPED_TRACE("an ambush and a plan-8 limit from a hostile table");
        Rules r = rules();
        r.plans[8] = planRuleOf(2, -100);
        const auto o = calculateFightStream(Team{1, {m(1, "甲", 100, 8), ambusher(2, "乙", 1, 5, 1)}},
                                            Team{1, row(4, 1)}, r);
        // Each duel sends at least its loser away, so there can be no more duels than fighters: 2
        // on the left, 4 on the right and 乙's ambush servant.
        EXPECT_LE(o.stream.size(), 2u + 4u + 1u);
    }
}

}  // namespace
