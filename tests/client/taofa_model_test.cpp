// The expedition model's rules: the melee's figures and tiers, the mapping of the day's replies
// (what a fight gained, measured from the state before it), the unlock chapter and the prices.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/map/taofaViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::map::taofaViewModel;

namespace {

class TaofaModel : public modeltest::ModelTest {
  protected:
    taofaViewModel m;
    static json info(int64_t wave, int64_t myScore, int64_t soldier, int64_t exp) {
        return {wave, {10, 20}, 12, 10, 100, myScore, soldier, exp};
    }
};

TEST(TaofaFigures, counts_and_tiers_follow_the_two_armies_and_the_soldiers_held_now) {
    struct Case {
        int64_t a, e, held;
        std::size_t own, enemy;
        int tier2, tier3;
    };
    const Case cases[] = {
        {0, 500000, 0, 0, 3, 0, 0},                 // no soldiers: no own figure, three enemies
        {50000, 50000, 50000, 3, 3, 0, 0},          // equal armies: the player's side is the smaller
        {100000, 0, 100000, 4, 2, 0, 0},            // 100,000 in all: six figures
        {100001, 0, 100001, 5, 2, 0, 0},
        {100000000, 100000, 100000000, 48, 3, 43, 5},  // 96 at most, 48 a side; ceil(4.8) of tier 3
        {10000000, 1000000, 4500000, 48, 12, 0, 0},    // exactly 4,500,000 held: tier 1 only
        {10000000, 1000000, 4500001, 48, 12, 1, 0},
        {10000000, 1000000, 52000000, 48, 12, 48, 0},  // 52,000,000: tier 2 only
        {10000000, 1000000, 52000001, 48, 12, 47, 1},
        {-5, -5, 0, 0, 3, 0, 0},                       // hostile counts read as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.e) + " holding " + std::to_string(c.held));
        userModel::data.soldier = c.held;
        const auto f = taofaViewModel::getRoleFigure(c.a, c.e);
        EXPECT_EQ(f.left.size(), c.own);
        EXPECT_EQ(f.right.size(), c.enemy);
        EXPECT_EQ(std::count(f.left.begin(), f.left.end(), 2), c.tier2);
        EXPECT_EQ(std::count(f.left.begin(), f.left.end(), 3), c.tier3);
        // The higher tiers lead the list.
        EXPECT_TRUE(std::is_sorted(f.left.rbegin(), f.left.rend()));
        for (int r : f.right) EXPECT_EQ(r, 1);
    }
    const std::pair<int64_t, int> arts[] = {{1, 1}, {6, 6}, {7, 7}, {8, 7}, {20, 7}, {0, 1}, {-3, 1}};
    for (auto [npc, art] : arts) EXPECT_EQ(taofaViewModel::enemyArt(npc), art) << npc;
}

TEST_F(TaofaModel, two_fights_measure_their_gains_from_the_state_after_the_one_before) {
    userModel::data.exp = 100;
    json enter = {{"info", info(1, 0, 5000, 100)}, {"list", {{3, 800, {{2, 1, 0, 1}}, 40}, {4, 900, {}, 41}}}};
    m.mappingEnter(&enter);
    EXPECT_EQ(m.data.curWaveNum, 1);
    ASSERT_EQ(m.data.npcList.size(), 2u);
    EXPECT_EQ(m.data.npcList[0].awardFormat.size(), 1u);
    EXPECT_EQ(m.data.score, 10);
    EXPECT_EQ(m.data.userExp, 20);
    // Mapping the same reply again changes nothing more.
    m.mappingEnter(&enter);
    EXPECT_EQ(m.data.isWin, 0);
    EXPECT_EQ(m.data.awardExpAndScore[0], 0);
    EXPECT_EQ(m.data.awardExpAndScore[1], 0);

    json first = {{"info", info(2, 10, 4000, 120)}, {"list", {{5, 1000, {}, 50}}}};
    m.mappingEnter(&first);
    EXPECT_EQ(m.data.isWin, 1);
    EXPECT_EQ(m.data.awardExpAndScore[0], 20);
    EXPECT_EQ(m.data.awardExpAndScore[1], 10);
    EXPECT_EQ(userModel::data.soldier, 4000);
    EXPECT_EQ(userModel::data.exp, 120);
    json second = {{"info", info(3, 20, 3000, 140)}};
    m.mappingEnter(&second);
    EXPECT_EQ(m.data.awardExpAndScore[0], 20);
    EXPECT_EQ(m.data.awardExpAndScore[1], 10);
    // A reply without a list keeps the cards it had.
    ASSERT_EQ(m.data.npcList.size(), 1u);
    EXPECT_EQ(m.data.npcList[0].npcID, 5);

    // A loss: the wave stays, the soldiers still fall.
    json lost = {{"info", info(3, 20, 0, 140)}};
    m.mappingEnter(&lost);
    EXPECT_EQ(m.data.isWin, 0);
    EXPECT_EQ(userModel::data.soldier, 0);
    EXPECT_EQ(m.data.awardExpAndScore[1], 0);
}

TEST_F(TaofaModel, hostile_replies_keep_what_is_held_and_never_reach_past_the_ranges) {
    json good = {{"info", info(4, 30, 500, 10)}, {"list", {{1, 100, {}, 5}}}};
    m.mappingEnter(&good);
    const json replies[] = {json{{"info", "x"}, {"list", 3}},
                            json{{"info", {nullptr, "a", {}, 1e300}}, {"list", {"row", {1}, nullptr}}},
                            json::array(),
                            json{{"info", {"7", {"11", "21"}}}},
                            json{{"stat", 1}}};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.dump());
        m.mappingEnter(&r);
        EXPECT_GE(m.data.curWaveNum, 0);
        EXPECT_LE(m.data.maxWaveNum, 1000000);
    }
    // Numbers as text read as numbers; a row that is not a list is left out.
    EXPECT_EQ(m.data.curWaveNum, 7);
    EXPECT_EQ(m.data.score, 11);
    EXPECT_EQ(m.data.userExp, 21);
    EXPECT_EQ(m.data.npcList.size(), 1u);
    m.mappingEnter(nullptr);
    EXPECT_EQ(m.data.curWaveNum, 7);
}

TEST_F(TaofaModel, the_day_ends_at_the_midnight_after_each_mapping_and_prices_cover_the_list) {
    timelib::setCurTime(86400 * 10 + 3600);
    json r = {{"info", info(5, 0, 100, 0)}};
    m.mappingEnter(&r);
    EXPECT_EQ(m.data.refTime, 86400 * 11);
    EXPECT_FALSE(m.dayOver());
    timelib::setCurTime(86400 * 11);
    EXPECT_TRUE(m.dayOver());
    // A reply after midnight belongs to the new day.
    m.mappingEnter(&r);
    EXPECT_EQ(m.data.refTime, 86400 * 12);

    m.data.oneKeyData = std::vector<int64_t>{100, 250, 400};
    const std::pair<int64_t, std::optional<int64_t>> prices[] = {{4, std::nullopt}, {5, 100}, {7, 400}, {8, std::nullopt}};
    for (auto [w, p] : prices) EXPECT_EQ(m.oneKeyPrice(w), p) << w;
    // Every mapped state asks for its prices again.
    m.mappingEnter(&r);
    EXPECT_FALSE(m.data.oneKeyData);
}

TEST_F(TaofaModel, open_from_the_chapter_after_eighty) {
    const std::pair<int64_t, bool> cases[] = {{1, false}, {80, false}, {81, true}, {200, true}};
    for (auto [chapter, open] : cases) {
        userModel::data.map = userModel::MapPosition{};
        userModel::data.map->mapID = chapter;
        EXPECT_EQ(m.getIsOpen(), open) << chapter;
    }
    userModel::data.map.reset();
    EXPECT_FALSE(m.getIsOpen());
    EXPECT_EQ(m.openChapter(), 80);
}

}  // namespace
