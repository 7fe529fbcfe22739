// The expedition and the voyage in the world: the daily ladder and chain, fights and trades that
// cost soldiers or silver, the wins that open the one-key, its prices, the ranking and the new day.
#include "world_support.h"

namespace {

using nlohmann::json;

class Taofa : public worldtest::WorldTest {
  protected:
    void enterRole(std::int64_t soldier) {
        server_->enter("12", "G1", {{"userID", 300001}, {"nickName", "林大人"}, {"soldier", soldier}});
    }
    json part() { return state()["modules"]["taofa"]; }
};

TEST_F(Taofa, a_won_fight_costs_soldiers_climbs_a_wave_and_scores_and_a_lost_one_takes_every_soldier) {
    enterRole(100000000);
    json in = ask("100300");
    ASSERT_EQ(in["stat"], 1) << in.dump();
    EXPECT_EQ(in["info"][0], 1);
    ASSERT_EQ(in["list"].size(), 3u);
    const std::int64_t before = in["info"][6];
    json won = ask("100301", {{"enemyId", 2}});
    ASSERT_EQ(won["stat"], 1) << won.dump();
    EXPECT_EQ(won["info"][0], 2);
    EXPECT_EQ(won["info"][5], 10);  // the score of one win
    EXPECT_LT(won["info"][6].get<std::int64_t>(), before);
    EXPECT_EQ(won["info"][7].get<std::int64_t>(), in["info"][7].get<std::int64_t>() + 20);
    EXPECT_EQ(won["npcSoldier"][0], 0);
    EXPECT_EQ(won["pkReward"].size(), 1u);  // one of the card's drops
    EXPECT_EQ(state()["soldier"], won["info"][6]);

    // Too few soldiers for the card: all of them lost, the wave stays, the card keeps some.
    server_->enter("12", "G1", {{"soldier", 10}});
    json lost = ask("100301", {{"enemyId", 1}});
    ASSERT_EQ(lost["stat"], 1);
    EXPECT_EQ(lost["info"][0], 2);
    EXPECT_EQ(lost["info"][6], 0);
    EXPECT_GT(lost["npcSoldier"][0].get<std::int64_t>(), 0);
    EXPECT_TRUE(lost["pkReward"].empty());
    // Without soldiers, or at a card that is not there: refused.
    EXPECT_NE(ask("100301", {{"enemyId", 1}})["stat"], 1);
    server_->enter("12", "G1", {{"soldier", 1000}});
    EXPECT_NE(ask("100301", {{"enemyId", 4}})["stat"], 1);
    EXPECT_NE(ask("100301", {{"enemyId", "x"}})["stat"], 1);
}

TEST_F(Taofa, the_sweep_opens_at_the_wins_prices_each_wave_and_climbs_once_paid) {
    enterRole(100000000);
    ask("100300");
    EXPECT_TRUE(ask("100302")["info"].empty());  // no wins yet
    for (int k = 0; k < 10; ++k) ASSERT_EQ(ask("100301", {{"enemyId", 1}})["stat"], 1);
    json prices = ask("100302");
    ASSERT_GE(prices["info"].size(), 2u);
    EXPECT_LT(prices["info"][0].get<std::int64_t>(), prices["info"][1].get<std::int64_t>());
    const std::int64_t soldier = state()["soldier"];
    json swept = ask("100303", {{"levelNum", 12}});
    ASSERT_EQ(swept["stat"], 1) << swept.dump();
    EXPECT_EQ(swept["info"][0], 13);
    EXPECT_EQ(swept["info"][2], 12);
    EXPECT_EQ(state()["soldier"].get<std::int64_t>(), soldier - prices["info"][1].get<std::int64_t>());
    EXPECT_EQ(swept["pkReward"].size(), 2u);
    // A wave outside the prices: refused, nothing taken.
    EXPECT_NE(ask("100303", {{"levelNum", 12}})["stat"], 1);
    EXPECT_NE(ask("100303", {{"levelNum", 1000}})["stat"], 1);
    EXPECT_EQ(ask("100300")["info"][0], 13);

    // The ranking holds the role by its score among the regulars.
    json rank = ask("100304");
    ASSERT_EQ(rank["stat"], 1);
    EXPECT_EQ(rank["rank"][1], 120);
    bool found = false;
    for (const auto& r : rank["taofaRank"]) found |= r[0] == "林大人" && r[2] == 120;
    EXPECT_TRUE(found);

    // The next day the ladder starts again at wave 1; wins and score stay.
    now += 86400;
    json next = ask("100300");
    EXPECT_EQ(next["info"][0], 1);
    EXPECT_EQ(next["info"][2], 12);
    EXPECT_EQ(next["info"][5], 120);
}

}  // namespace

namespace {

class Trade : public worldtest::WorldTest {};

TEST_F(Trade, cities_are_traded_in_order_for_silver_by_brains_and_the_one_key_opens_at_five_wins) {
    server_->enter("12", "G1", {{"userID", 300002}, {"nickName", "沈大人"}, {"money", 100000000}, {"officeLV", 10}});
    json in = ask("100400");
    ASSERT_EQ(in["stat"], 1) << in.dump();
    EXPECT_EQ(in["info"][0], 1);
    EXPECT_EQ(in["info"][4], 200);
    EXPECT_EQ(in["info"][7].size(), 2u);
    EXPECT_NE(ask("100401", {{"tradeID", 2}})["stat"], 1);  // out of order
    EXPECT_TRUE(ask("100402")["info"].empty());
    std::int64_t money = 100000000;
    for (int n = 1; n <= 5; ++n) {
        json won = ask("100401", {{"tradeID", n}});
        ASSERT_EQ(won["stat"], 1) << won.dump();
        EXPECT_EQ(won["info"][0], n + 1);
        EXPECT_LT(won["info"][6].get<std::int64_t>(), money);
        money = won["info"][6];
        EXPECT_EQ(won["pkInfo"][0], 0);
        EXPECT_EQ(won["pkInfo"][1].size(), 1u);
    }
    EXPECT_EQ(state()["money"], money);
    json costs = ask("100402");
    ASSERT_GE(costs["info"].size(), 3u);
    json swept = ask("100403", {{"levelNum", 8}});
    ASSERT_EQ(swept["stat"], 1) << swept.dump();
    EXPECT_EQ(swept["info"][0], 9);
    EXPECT_EQ(swept["info"][2], 8);  // the best day so far
    EXPECT_EQ(state()["money"], money - costs["info"][2].get<std::int64_t>());
    EXPECT_EQ(ask("100404")["rank"][1], 40);

    // Too little silver: half of it goes, the city stays and keeps some of its own.
    server_->enter("12", "G1", {{"money", 1000}});
    json lost = ask("100401", {{"tradeID", 9}});
    ASSERT_EQ(lost["stat"], 1);
    EXPECT_EQ(lost["info"][0], 9);
    EXPECT_EQ(lost["info"][6], 500);
    EXPECT_GT(lost["pkInfo"][0].get<std::int64_t>(), 0);
    EXPECT_TRUE(lost["pkInfo"][1].empty());

    // The next day the voyage starts at city 1 again.
    now += 86400;
    EXPECT_EQ(ask("100400")["info"][0], 1);
}

}  // namespace
