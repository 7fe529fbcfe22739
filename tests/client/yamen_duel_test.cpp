#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "wire/Duel.h"

namespace {

using duel::Side;

struct Step {
    Side attacker;
    bool crit;
    std::int64_t damage;
    std::int64_t defenderHP;
};

struct DuelCase {
    const char* name;
    std::int64_t seed;
    duel::Fighter own, enemy;
    duel::OwnBonus bonus;
    bool ownFirst;
    std::vector<Step> steps;
};

// Own: level 60, 50000 HP, books 100, crit 30 % for +50 %; opponent: level 60, 40000 HP, books 80,
// crit 20 % for +100 %; bonuses +10 % attack, +20 % on crits.
const duel::Fighter kOwn{60, 50000, 100, 30, 50};
const duel::Fighter kEnemy{60, 40000, 80, 20, 100};
const duel::OwnBonus kBonus{10, 20};

// Worked through by hand from the rules: base 200 + books x 90 (own 9200, x 1.1 = 10120;
// opponent 7400), crit draw of 1..10000 against chance x 100, factor (draw of 2e6 + 9e6) / 1e7.
const std::vector<DuelCase> kDuels = {
    // Seed 1: opener draw 33 <= 50; opponent crits on 1630 and 702 (<= 2000).
    {"seed 1", 1, kOwn, kEnemy, kBonus, true,
     {{Side::own, false, 10100, 29900},   // 10120 x 0.9980351
      {Side::enemy, true, 15524, 34476},  // 7400 x 2 x 1.0489265
      {Side::own, false, 11062, 18838},
      {Side::enemy, false, 7818, 26658},
      {Side::own, false, 10253, 8585},
      {Side::enemy, true, 13659, 12999},
      {Side::own, false, 10210, 0}}},
    // Seed 7: own crits on 1570 and 1554 (<= 3000): 10120 x 1.5 x 1.2 x factor.
    {"seed 7", 7, kOwn, kEnemy, kBonus, true,
     {{Side::own, true, 19024, 20976},
      {Side::enemy, false, 8017, 41983},
      {Side::own, false, 10254, 10722},
      {Side::enemy, true, 14508, 27475},
      {Side::own, true, 19369, 0}}},
    // Seed 12345: opener draw 77 > 50, the opponent opens; the own side is left with 51 HP once.
    {"seed 12345", 12345, kOwn, kEnemy, kBonus, false,
     {{Side::enemy, false, 7944, 42056},
      {Side::own, false, 10033, 29967},
      {Side::enemy, false, 6711, 35345},
      {Side::own, false, 9762, 20205},
      {Side::enemy, true, 16008, 19337},
      {Side::own, false, 10643, 9562},
      {Side::enemy, false, 6873, 12464},
      {Side::own, false, 9511, 51},
      {Side::enemy, false, 7195, 5269},
      {Side::own, false, 9802, 0}}},
    // One blow: level 80 against 60 (p = 57.14, draw 3), 18200 x 0.9753241 = 17750 >= 15000.
    {"one-blow kill", 99, {80, 30000, 200, 0, 0}, {60, 15000, 10, 0, 0}, {}, true,
     {{Side::own, false, 17750, 0}}},
    // Hit points equal to the blow fall to exactly 0; one more and the duel goes on.
    {"blow equals the hit points", 99, {80, 30000, 200, 0, 0}, {60, 17750, 10, 0, 0}, {}, true,
     {{Side::own, false, 17750, 0}}},
    {"one hit point left", 99, {80, 30000, 200, 0, 0}, {60, 17751, 10, 0, 0}, {}, true,
     {{Side::own, false, 17750, 1}, {Side::enemy, false, 1078, 28922}, {Side::own, false, 17234, 0}}},
    // Crit draw 29: a chance of 0.29 % is 28.999999999999996 as a double and misses; 0.291 hits.
    {"threshold 0.29 misses draw 29", 14522, {60, 1000000, 50, 0.29, 100}, {60, 1000, 1, 0, 0}, {}, true,
     {{Side::own, false, 4332, 0}}},
    {"threshold 0.291 hits draw 29", 14522, {60, 1000000, 50, 0.291, 100}, {60, 1000, 1, 0, 0}, {}, true,
     {{Side::own, true, 8664, 0}}},
};

TEST(YamenDuel, replays_equal_the_hand_computed_attacks) {
    for (const auto& c : kDuels) {
        SCOPED_TRACE(c.name);
        const auto out = duel::fight(c.own, c.enemy, c.bonus, c.seed);
        EXPECT_EQ(out.ownFirst, c.ownFirst);
        ASSERT_EQ(out.attacks.size(), c.steps.size());
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(out.attacks[k].attacker, c.steps[k].attacker);
            EXPECT_EQ(out.attacks[k].blow.crit, c.steps[k].crit);
            EXPECT_EQ(out.attacks[k].blow.damage, c.steps[k].damage);
            EXPECT_EQ(out.attacks[k].defenderHP, c.steps[k].defenderHP);
        }
        const auto& last = c.steps.back();
        EXPECT_EQ(out.ownWon(), last.attacker == Side::own);
        EXPECT_EQ(last.attacker == Side::own ? out.enemyHP : out.ownHP, 0);
    }
}

TEST(YamenDuel, opener_at_equal_levels_is_own_up_to_draw_50) {
    // Seed 1638 draws 50 first, seed 347 draws 51.
    duel::Generator a(1638), b(347);
    EXPECT_TRUE(duel::isFightFirst(60, 60, a));
    EXPECT_FALSE(duel::isFightFirst(60, 60, b));
    duel::Generator c(1638), d(1638);
    EXPECT_EQ(c.next(100), 50);
    EXPECT_TRUE(duel::isFightFirst(60, 60, d));
    EXPECT_EQ(c.state(), d.state());  // one draw only
}

TEST(YamenDuel, every_attack_draws_crit_then_factor_whatever_the_chance) {
    for (double chance : {0.0, 100.0}) {
        SCOPED_TRACE(chance);
        duel::Generator g(12345), twin(12345);
        const auto blow = duel::strike({60, 1, 10, chance, 0}, Side::enemy, {}, g);
        twin.next();
        twin.next();
        EXPECT_EQ(g.state(), twin.state());
        EXPECT_EQ(blow.crit, chance == 100.0);
    }
}

TEST(YamenDuel, own_crit_stacks_attack_crit_and_skill_bonuses_in_order) {
    // Seed 1032765 draws a factor of exactly 1: floor(9200 x 1.5 x 1.5 x 1.5) = 31050. The
    // opponent gets neither bonus: 9200 x 1.5 = 13800.
    duel::Generator g(1032765), h(1032765);
    const duel::Fighter f{60, 1, 100, 100, 50};
    EXPECT_EQ(duel::strike(f, Side::own, {50, 50}, g).damage, 31050);
    EXPECT_EQ(duel::strike(f, Side::enemy, {50, 50}, h).damage, 13800);
}

TEST(YamenDuel, record_lists_every_attack_with_its_damage_fourth) {
    const auto out = duel::fight(kOwn, kEnemy, kBonus, 7);
    const auto seq = duel::sequenceOf(out, 7);
    EXPECT_EQ(seq, nlohmann::json::parse(R"([7, 1, 1, [[1, 1, 1, 19024, 20976], [2, 2, 0, 8017, 41983],
        [3, 1, 0, 10254, 10722], [4, 2, 1, 14508, 27475], [5, 1, 1, 19369, 0]]])"));
}

TEST(YamenDuel, tables_no_server_sends_end_without_hanging_or_overflow) {
    // No damage at all (books of -200/90): the duel stops at its attack limit, both standing.
    const auto stuck = duel::fight({60, 100, -200.0 / 90, 0, 0}, {60, 100, -200.0 / 90, 0, 0}, {}, 5);
    EXPECT_EQ(stuck.attacks.size(), duel::kMaxAttacks);
    EXPECT_FALSE(stuck.ownWon());
    // Huge books and hit points, levels adding up to 0: whole numbers, no overflow.
    const auto huge = duel::fight({5, INT64_MAX, 1e300, 100, 1e300}, {-5, INT64_MIN, 1e300, 0, 0}, {1e300, 1e300}, 3);
    EXPECT_TRUE(huge.ownFirst);
    ASSERT_EQ(huge.attacks.size(), 1u);
    EXPECT_EQ(huge.enemyHP, 0);
}

}  // namespace
