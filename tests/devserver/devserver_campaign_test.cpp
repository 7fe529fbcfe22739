// The local server's campaign: each player's position moved as a game server would, battles
// decided by the soldiers, the boss felled by a few servants' attacks, restores and refusals.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "devserver/Campaign.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;

const json kOk = {{"stat", 1}};

class LocalCampaign : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/020101.json");
        campaign.load(json::parse(in), {{"startSoldier", 100000}, {"winLoss", 0.8}, {"loseDamage", 0.9}, {"bossShare", 0.35}});
    }
    json ask(const std::string& cmd, json fields = json::object(), const std::string& guid = "G1") {
        fields["guid"] = guid;
        return campaign.apply(cmd, fields, kOk);
    }
    devserver::Campaign campaign;
};

TEST_F(LocalCampaign, wins_move_step_stronghold_and_chapter_in_turn) {
    EXPECT_EQ(ask("100100")["info"], json({1, 2000, ""}));
    struct Case {
        std::string map;
        int64_t soldier, enemy;
    } cases[] = {
        {"0010102", 100000 - 1600, 3000},  // a new step: 2000 x 1.5
        {"0010201", 98400 - 2400, 2600},   // a new stronghold
        {"0010202", 96000 - 2080, 3900},
        {"0010301", 93920 - 3120, 3200},
    };
    for (const auto& c : cases) {
        const auto r = ask("100101");
        EXPECT_EQ(r["map"][0], c.map);
        EXPECT_EQ(r["info"][0], c.soldier) << c.map;
        EXPECT_EQ(r["npc"][1], c.enemy) << c.map;
    }
    // Another player starts on its own.
    EXPECT_EQ(ask("100101", {}, "G2")["map"][0], "0010102");
}

TEST_F(LocalCampaign, a_lost_battle_keeps_the_place_and_the_enemy_keeps_what_is_left) {
    campaign.load({}, {{"startSoldier", 1000}});
    const auto r = ask("100101");
    EXPECT_EQ(r["map"][0], "0010101");
    EXPECT_EQ(r["info"][0], 0);
    EXPECT_EQ(r["npc"][1], 2000 - 900);
    EXPECT_EQ(ask("100101")["stat"], 0);  // no soldiers left
}

TEST_F(LocalCampaign, the_boss_falls_to_three_servants_and_the_next_chapter_begins) {
    for (int i = 0; i < 6; ++i) ask("100101");
    ASSERT_EQ(ask("100100")["info"][1], 30000);
    EXPECT_EQ(ask("100101")["stat"], 0);  // the boss is fought by servants
    EXPECT_EQ(ask("100102", {{"servantID", 1}})["npc"][1], 30000 - 10500);
    EXPECT_EQ(ask("100102", {{"servantID", 1}})["stat"], 0);  // spent: restore first
    EXPECT_EQ(ask("100000", {{"servantID", 1}, {"attackType", 1}, {"propID", 71}})["stat"], 1);
    EXPECT_EQ(ask("100100")["servant"], json({{1, 1, 0}}));
    EXPECT_EQ(ask("100102", {{"servantID", 1}})["npc"][1], 30000 - 21000);
    EXPECT_EQ(ask("100000", {{"servantID", 1}, {"attackType", 1}})["stat"], 0);  // twice: done
    const auto fell = ask("100102", {{"servantID", 3}});
    EXPECT_EQ(fell["map"], json({"0020101", 2, 1, 1}));
    EXPECT_EQ(fell["npc"][1], 4000);
    EXPECT_EQ(ask("100100")["servant"], json::array());
}

TEST_F(LocalCampaign, the_story_mark_names_chapter_and_stronghold) {
    ask("100101");
    ask("100101");
    ask("100103");
    EXPECT_EQ(ask("100100")["info"][2], "00102");
}

}  // namespace
