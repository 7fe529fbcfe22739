// The two playback roles stepping through a battle in skip mode: which phases each raises in
// which order (the notices follow them), who enters again after each duel, the blood each ends
// with, and a chain of a thousand duels that runs without the stack growing with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/map/allianceFightRole.h"

using namespace allianceFight;
using allianceDuel::Member;
using allianceDuel::Plan;

namespace {

// Plays an outcome's duels the way the playback drives them: both roles initialised with the
// duel's snapshots, the entering ones set going, the next duel once the last leaver is gone.
struct Arena {
    explicit Arena(const allianceDuel::Outcome& outcome, int64_t streakLimit8 = 10) : o(outcome) {
        left = std::make_shared<BattleRole>(1, true, steps, streakLimit8);
        right = std::make_shared<BattleRole>(2, true, steps, streakLimit8);
        left->enemyPosition = right;
        right->enemyPosition = left;
        for (auto* role : {left.get(), right.get()})
            role->eventListener = [this](BattleRole& r, const std::string& phase) {
                events.push_back(std::string(r.iType == 1 ? "L " : "R ") + phase + " " + r.nickName);
                const char here = 0;
                const auto at = reinterpret_cast<std::uintptr_t>(&here);
                lowest = std::min(lowest, at);
                highest = std::max(highest, at);
            };
    }
    void play() {
        steps->post([this] { next(); });
    }
    void next() {
        if (pos >= o.stream.size()) {
            ended = true;
            return;
        }
        const auto& duel = o.stream[pos++];
        auto once = std::make_shared<bool>(false);
        auto done = [this, once] {
            if (*once) return;
            *once = true;
            steps->post([this] { next(); });
        };
        const bool l = left->init(duel.left, done);
        const bool r = right->init(duel.right, done);
        if (l) left->changeStatus("preEnter");
        if (r) right->changeStatus("preEnter");
    }
    const allianceDuel::Outcome& o;
    std::shared_ptr<Steps> steps = std::make_shared<Steps>();
    std::shared_ptr<BattleRole> left, right;
    std::vector<std::string> events;
    std::size_t pos = 0;
    bool ended = false;
    std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
};

allianceDuel::Rules rules() {
    allianceDuel::Rules r;
    r.positionAdd[3] = {{1, 10}, {2, 5}, {3, 2}, {4, 0}};
    r.plans[2] = allianceDuel::planRuleOf(1, 10);
    r.plans[4] = allianceDuel::planRuleOf(1, -20);
    r.plans[8] = allianceDuel::planRuleOf(2, 5);
    return r;
}

Member m(int64_t id, const std::string& name, int64_t value, Plan plan = {}, int64_t position = 4) {
    return Member{id, position, name, id * 10, value, plan};
}

TEST(AllianceFightRole, the_worked_battle_raises_its_phases_in_order_and_reenters_only_newcomers) {
    const auto o = allianceDuel::calculateFightStream(
        {3, {m(1, "A", 1000, {2, 0, 0, 0}, 1), m(2, "B", 700), m(3, "C", 145)}},
        {3, {m(11, "X", 900, {4, 0, 0, 0}, 2), m(12, "Y", 600, {1, 0, 99, 300}), m(13, "Z", 100)}}, rules());
    Arena arena(o);
    arena.play();
    ASSERT_TRUE(arena.ended);
    // The right role completes every pair while skipping; an ambush enters without "enter".
    const std::vector<std::string> want = {
        "L enter A", "R enter X", "R preFight X", "L preOver A", "R preOver X", "R over X", "L over A",
        "R enter Y", "R preFight Y", "L preOver A", "R preOver Y", "R over Y", "L over A",
        "L enter B", "L preFight B", "L preOver B", "R preOver Y", "R over Y", "L over B",
        "R preFight Y", "L preOver B", "R preOver Y", "R over Y", "L over B",
        "L enter C", "L preFight C", "L preOver C", "R preOver Y", "R over Y", "L over C",
    };
    EXPECT_EQ(arena.events, want);
    // The ambush servant carries plan 1 from its entry on; the blood the chain left it.
    EXPECT_TRUE(arena.right->isAmbush);
    EXPECT_EQ(arena.right->plan.planID, 1);
    EXPECT_EQ(arena.right->servantID, 99);
    EXPECT_EQ(arena.right->curBlood, 1);
    EXPECT_EQ(arena.right->comboNum, 2);
    EXPECT_EQ(arena.left->curBlood, 0);
}

TEST(AllianceFightRole, a_plan_eight_fighter_stays_until_the_tables_limit) {
    // The table gives plan 8 a limit of 7: the role ends the streak where the chain does.
    allianceDuel::Rules r = rules();
    r.plans[8] = allianceDuel::planRuleOf(2, 2);
    std::vector<Member> many;
    for (int i = 0; i < 9; ++i) many.push_back(m(100 + i, "R" + std::to_string(i + 1), 10));
    const auto o = allianceDuel::calculateFightStream({1, {m(1, "甲", 1000, {8, 0, 0, 0})}}, {1, many}, r);
    ASSERT_EQ(o.stream.size(), 7u);
    Arena arena(o, r.winNum(8));
    arena.play();
    ASSERT_TRUE(arena.ended);
    EXPECT_EQ(arena.left->maxComboNum, 7);
    EXPECT_EQ(arena.left->comboNum, 7);
    EXPECT_TRUE(arena.left->showNext);
    EXPECT_EQ(std::count(arena.events.begin(), arena.events.end(), "L enter 甲"), 1);
}

TEST(AllianceFightRole, a_thousand_duels_run_through_without_the_stack_growing) {
    std::vector<Member> left, right;
    for (int i = 0; i < 500; ++i) {
        left.push_back(m(1 + i, "L" + std::to_string(i), 100 + i % 7, {1, 0, 5000 + i, 50}));
        right.push_back(m(1000 + i, "R" + std::to_string(i), 100 + i % 5, {1, 0, 6000 + i, 50}));
    }
    const auto o = allianceDuel::calculateFightStream({1, left}, {1, right}, rules());
    ASSERT_GT(o.stream.size(), 1000u);
    Arena arena(o);
    arena.play();
    EXPECT_TRUE(arena.ended);
    EXPECT_EQ(arena.pos, o.stream.size());
    // Every event is raised from the same few frames above the queue's loop.
    EXPECT_LT(arena.highest - arena.lowest, 16u * 1024u);
}

}  // namespace
