// The campaign model against the local server: the figure split of the melee, the result kinds
// of a reply's position, how battle and boss replies land in the records, the servants' boss
// states, and table values that would divide by nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_melee.h"
#include "model/userModel.h"
#include "scene/map/fightViewModel.h"
#include "support/harness/ClientHarness.h"
#include "campaign_support.h"

using nlohmann::json;
using scene::map::fightViewModel;

namespace {

TEST(CampaignFigures, the_split_follows_both_armies_and_the_tiers_the_players_total) {
    struct Case {
        int64_t a, b, soldier;
        std::size_t left, right, tier2, tier3;
    } cases[] = {
        {0, 0, 0, 0, 3, 0, 0},                         // no soldiers at all
        {0, 5000000, 0, 0, 3, 0, 0},                   // none of the player's, whatever the enemy has
        {100000, 0, 100000, 4, 2, 0, 0},               // 100000: six figures
        {100001, 0, 100001, 5, 2, 0, 0},               // one more soldier: seven
        {50000, 50000, 50000, 3, 3, 0, 0},             // equal sides
        {10000000, 1000000, 10000000, 48, 12, 6, 0},   // the first six of tier 2
        {52000000, 1000000, 52000000, 48, 12, 48, 0},  // every figure tier 2, none tier 3
        {62000001, 0, 62000001, 48, 2, 46, 2},         // tier 3 leads from 52 million on
        {20000000, 20000000, 3000000, 48, 48, 0, 0},   // 96 figures: 48 a side at most
        {-5, -7, -1, 0, 3, 0, 0},                      // hostile counts count as none
        {INT64_MAX, INT64_MAX, INT64_MAX, 48, 48, 0, 48},
    };
    for (const auto& c : cases) {
        const auto f = gUI::melee::getRoleFigure(c.a, c.b, c.soldier);
        EXPECT_EQ(f.left.size(), c.left) << c.a << " vs " << c.b;
        EXPECT_EQ(f.right.size(), c.right) << c.a << " vs " << c.b;
        EXPECT_EQ(static_cast<std::size_t>(std::count(f.left.begin(), f.left.end(), 2)), c.tier2) << c.a;
        EXPECT_EQ(static_cast<std::size_t>(std::count(f.left.begin(), f.left.end(), 3)), c.tier3) << c.a;
        EXPECT_TRUE(std::all_of(f.right.begin(), f.right.end(), [](int v) { return v == 1; }));
        // The higher tiers lead the list.
        EXPECT_TRUE(std::is_sorted(f.left.rbegin(), f.left.rend())) << c.a;
    }
}

class CampaignModel : public ::testing::Test {
  protected:
    void SetUp() override { campaigntest::login(app, {.guid = "G-CAMPAIGN-MODEL", .map = {"0010203", 1, 2, 3}}); }
    std::shared_ptr<fightViewModel> fresh() {
        auto m = gFunc::getModel<fightViewModel>("map.fightView");
        EXPECT_TRUE(m);
        return m;
    }
    harness::ClientHarness app;
};

TEST_F(CampaignModel, the_result_kind_is_the_widest_change_of_the_position) {
    struct Case {
        json next;
        int kind;
    } cases[] = {
        {{"0020101", 2, 1, 1}, 4},  // new chapter, though stronghold and step change too
        {{"0010301", 1, 3, 1}, 3},  // new stronghold with the step back at 1
        {{"0010204", 1, 2, 4}, 2},  // new step
        {{"0010203", 1, 2, 3}, 1},  // unchanged: lost, or the boss stood
        {{"0010203"}, 1},           // slots taken from the identifier
        {json::array(), 1},         // nothing usable: unchanged
        {{"12ab567", 5, 5, 5}, 1},
        {{10301}, 3},               // a number loses its leading zeros on the wire
    };
    for (const auto& c : cases)
        EXPECT_EQ(fightViewModel::getJumType(fightViewModel::toPosition(c.next)), c.kind) << c.next.dump();
}

TEST_F(CampaignModel, a_lost_battle_keeps_the_position_and_takes_soldiers_and_enemy_from_the_reply) {
    app.server().reply("100101", {{"stat", 1},
                                  {"info", {0}},
                                  {"map", {"0010203", 1, 2, 3}},
                                  {"npc", {4, 1500, "00102"}},
                                  {"randReward", json::array()},
                                  {"sourceReward", {{1, 1, 0, 999}, {1, 2, 0, 50}}}});
    auto m = fresh();
    const int64_t silver = userModel::data.money;
    int kind = 0;
    userModel::AwardList shown;
    m->reqFight([&](int k, const userModel::AwardList& a) {
        kind = k;
        shown = a;
    });
    app.advance(100);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(userModel::data.map->mapDetailID, "0010203");
    // The soldiers the awards gave are overridden by the reply's count; silver stays given.
    EXPECT_EQ(userModel::data.soldier, 0);
    EXPECT_EQ(userModel::data.money, silver + 50);
    ASSERT_TRUE(m->data.npc);
    EXPECT_EQ(m->data.npc->npcID, 4);
    EXPECT_EQ(m->data.npc->soldier, 1500);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(CampaignModel, a_won_step_moves_the_position_as_the_local_server_decides) {
    userModel::data.map = campaigntest::position({"0010101", 1, 1, 1});
    auto m = fresh();
    m->reqEnter([](const gNet::Reply*) {});
    app.advance(100);
    ASSERT_TRUE(m->data.npc);
    EXPECT_EQ(m->data.npc->soldier, 2000);  // chapter 1, stronghold 1, step 1: its full army
    int kind = 0;
    m->reqFight([&](int k, const userModel::AwardList&) { kind = k; });
    app.advance(100);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(userModel::data.map->mapDetailID, "0010102");
    EXPECT_EQ(userModel::data.soldier, 600000 - 1600);
    EXPECT_EQ(m->data.npc->soldier, 3000);  // the next step's full army: 2000 x 1.5
    EXPECT_EQ(fightViewModel::getCurProgressSoldier(), 3000);
    EXPECT_EQ(fightViewModel::getCurProgressForce(), 306);  // floor(3000 / 10 x 1.02)
}

TEST_F(CampaignModel, a_boss_attack_that_clears_the_chapter_reports_the_whole_hp_and_empties_the_record) {
    auto m = fresh();
    const json enter = {{"info", {7, 9000, "00104"}}, {"servant", {{1, 1, 0}, {3, 2, 1}}}};
    m->mappingEnter(&enter);
    m->mappingEnter(&enter);  // twice: the same state
    ASSERT_EQ(m->data.servants.size(), 2u);
    // The reply says 4000 left, but the chapter moved on: the boss fell.
    app.server().reply("100102", {{"stat", 1},
                                  {"info", {5000}},
                                  {"map", {"0020101", 2, 1, 1}},
                                  {"npc", {8, 4000, "00104"}},
                                  {"randReward", {{1, 2, 0, 2000}}}});
    fightViewModel::BossResult r;
    m->reqBoss(1, [&](const fightViewModel::BossResult& got) { r = got; });
    app.advance(100);
    ASSERT_EQ(app.server().received("100102").size(), 1u);
    EXPECT_EQ(app.server().received("100102")[0]["servantID"], 1);
    EXPECT_EQ(r.kind, 4);
    EXPECT_EQ(r.hpLeft, 0);
    EXPECT_EQ(r.damage, 9000);
    EXPECT_TRUE(m->data.servants.empty());
    EXPECT_EQ(m->data.npc->passID, "00104");  // the story mark stays
    EXPECT_EQ(m->data.npc->npcID, 8);
    EXPECT_EQ(userModel::data.soldier, 5000);
}

TEST_F(CampaignModel, an_attack_the_boss_survives_marks_the_servant_spent_and_counts_it) {
    auto m = fresh();
    const json enter = {{"info", {7, 9000, "00104"}}, {"servant", {{1, 1, 0}}}};
    m->mappingEnter(&enter);
    auto answer = [&](int64_t left) {
        app.server().reply("100102", {{"stat", 1}, {"info", {5000}}, {"map", {"0010203", 1, 2, 3}}, {"npc", {7, left}}});
    };
    fightViewModel::BossResult r;
    answer(6000);
    m->reqBoss(1, [&](const fightViewModel::BossResult& got) { r = got; });
    app.advance(100);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.damage, 3000);
    EXPECT_EQ(r.hpLeft, 6000);
    EXPECT_EQ(m->getServantStatus(1), 2);  // twice now: done with this boss
    answer(6500);                          // a reply that raised the HP shows no damage
    m->reqBoss(3, [&](const fightViewModel::BossResult& got) { r = got; });
    app.advance(100);
    EXPECT_EQ(r.damage, 0);
    ASSERT_EQ(m->data.servants.size(), 2u);
    EXPECT_EQ(m->data.servants[1].servantID, 3);
    EXPECT_EQ(m->getServantStatus(3), 1);
}

TEST_F(CampaignModel, the_servant_states_and_the_order_against_the_boss) {
    auto m = fresh();
    struct Case {
        json entry;
        int state;
    } cases[] = {{{1, 2, 0}, 2}, {{3, 2, 1}, 2}, {{5, 1, 1}, 1}, {{7, 1, 0}, 0}};
    json list = json::array();
    for (const auto& c : cases) list.push_back(c.entry);
    const json enter = {{"info", {1, 100, ""}}, {"servant", list}};
    m->mappingEnter(&enter);
    for (const auto& c : cases) EXPECT_EQ(m->getServantStatus(c.entry[0].get<int>()), c.state) << c.entry.dump();
    EXPECT_EQ(m->getServantStatus(99), 0);  // no entry
    EXPECT_EQ(m->canBattle(), (std::set<int>{3, 5}));
    EXPECT_EQ(m->isBattle(), (std::map<int, int>{{3, 2}, {5, 1}}));
    // Unspent first, then those marked 1, then those marked 2.
    std::vector<int> unlocked;
    for (auto* s : userModel::getExistServants()) unlocked.push_back(s->servantID);
    const auto order = m->getServantOrder(0);
    EXPECT_EQ(order.size(), unlocked.size());
    const auto placed = [&](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    if (userModel::data.servants.count(5) && userModel::data.servants.at(5).isLock == 0 &&
        userModel::data.servants.count(3) && userModel::data.servants.at(3).isLock == 0) {
        EXPECT_LT(placed(5), placed(3));
    }
    // With every unlocked servant spent the slot is empty.
    json spent = json::array();
    for (int id : unlocked) spent.push_back({id, 1, 1});
    const json all = {{"info", {1, 100, ""}}, {"servant", spent}};
    m->mappingEnter(&all);
    EXPECT_EQ(m->getNotCombat(), std::vector<int>{0});
}

TEST_F(CampaignModel, a_finished_campaign_sends_no_enter_request) {
    userModel::data.map = campaigntest::position({"0810101", 81, 1, 1});
    auto m = fresh();
    bool called = false;
    const gNet::Reply* got = reinterpret_cast<const gNet::Reply*>(1);
    m->reqEnter([&](const gNet::Reply* r) {
        called = true;
        got = r;
    });
    app.advance(100);
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(app.server().received("100100").empty());
    EXPECT_FALSE(m->data.npc);
    EXPECT_EQ(fightViewModel::getCurMapConfg(), nullptr);
    EXPECT_EQ((*userModel::getCurMapConfig())["mapID"], 80);  // the screen shows the last chapter
}

TEST_F(CampaignModel, values_from_tables_that_would_divide_by_nothing_give_nothing) {
    // Step 9 has no multiplier; the boss of a stronghold without a row has no HP.
    userModel::data.map = campaigntest::position({"0010109", 1, 1, 9});
    EXPECT_EQ(fightViewModel::getCurProgressSoldier(), 0);
    EXPECT_EQ(fightViewModel::getCurProgressForce(), 0);
    userModel::data.map = campaigntest::position({"0010901", 1, 9, 1});
    EXPECT_EQ(fightViewModel::getBossBlood(), 0);
    // A stronghold whose soldiers are text in the table.
    serverData::data["mapStronghold"][0]["initSoldier"] = "很多";
    userModel::data.map = campaigntest::position({"0010101", 1, 1, 1});
    EXPECT_EQ(fightViewModel::getCurProgressSoldier(), 0);
    EXPECT_EQ(fightViewModel::getCurStrongholdConfig(), &serverData::data["mapStronghold"][0]);
}

TEST_F(CampaignModel, the_story_mark_follows_the_position_once_marked_seen) {
    auto m = fresh();
    const json enter = {{"info", {1, 100, 101}}};  // a number for a mark: its zeros come back
    m->mappingEnter(&enter);
    EXPECT_EQ(m->getPassID(), (std::pair<int64_t, int64_t>{1, 1}));
    bool done = false;
    m->reqPassDrama([&] { done = true; });
    app.advance(100);
    EXPECT_TRUE(done);
    EXPECT_EQ(m->data.npc->passID, "00102");
    EXPECT_EQ(m->getPassID(), (std::pair<int64_t, int64_t>{1, 2}));
    for (const json& bad : {json{1, 1, "1x2"}, json{1, 1, 123456}, json{1, 1, nullptr}}) {
        const json reply = {{"info", bad}};
        m->mappingEnter(&reply);
        EXPECT_FALSE(m->getPassID()) << bad.dump();
    }
}

TEST_F(CampaignModel, a_refused_request_changes_nothing) {
    app.server().reply("100101", {{"stat", 0}, {"msg", "兵力不足"}});
    auto m = fresh();
    const auto before = *userModel::data.map;
    bool called = false;
    m->reqFight([&](int, const userModel::AwardList&) { called = true; });
    app.advance(100);
    EXPECT_FALSE(called);
    EXPECT_EQ(userModel::data.map->mapDetailID, before.mapDetailID);
    EXPECT_EQ(userModel::data.soldier, 600000);
    EXPECT_TRUE(app.shows("兵力不足"));
}

TEST(CampaignTexts, the_taunts_and_pin_layouts_are_complete) {
    const auto& taunts = fightViewModel::getFightDialogue();
    EXPECT_EQ(taunts.size(), 89u);
    EXPECT_EQ(std::set<std::string>(taunts.begin(), taunts.end()).size(), 89u);
    const auto& boss = fightViewModel::getBossChat();
    EXPECT_EQ(boss.size(), 46u);
    EXPECT_EQ(std::set<std::string>(boss.begin(), boss.end()).size(), 40u);
    EXPECT_EQ(fightViewModel::getWarmHintText().front(), "1.升级门客提升武力可减少士兵消耗");
    for (int64_t image = 1; image <= 11; ++image)
        for (int64_t s = 1; s <= 6; ++s) {
            const auto p = fightViewModel::getGCenterPoint(image, s);
            ASSERT_TRUE(p);
            // Inside the 750 x 900 map image with room for the pin.
            EXPECT_LE(std::abs(p->x), 375 - 60);
            EXPECT_LE(std::abs(p->y), 450 - 60);
        }
    EXPECT_FALSE(fightViewModel::getGCenterPoint(12, 1));
    EXPECT_FALSE(fightViewModel::getGCenterPoint(1, 7));
    EXPECT_FALSE(fightViewModel::getGCenterPoint(0, 0));
}

TEST_F(CampaignModel, hostile_battle_replies_keep_the_position_and_never_go_below_nothing) {
    const json cases[] = {
        {{"stat", 1}, {"info", "lots"}, {"map", {{"0010301"}}}, {"npc", "x"}, {"randReward", "no"}},
        {{"stat", 1}, {"info", {-5}}, {"map", {"0010301", "a", nullptr, 1}}, {"npc", {nullptr, -7, 3.5}}},
        {{"stat", 1}, {"info", {INT64_MAX}}, {"map", 42}, {"npc", {json::object(), INT64_MAX}},
         {"sourceReward", {{1, 1}, "x", {2, 71, 0, 1}}}},
    };
    int k = 0;
    for (const auto& reply : cases) {
        userModel::data.map = campaigntest::position({"0010203", 1, 2, 3});
        app.server().reply("100101", reply);
        auto m = fresh();
        int kind = 0;
        m->reqFight([&](int got, const userModel::AwardList&) { kind = got; });
        app.advance(100);
        EXPECT_EQ(kind, 1) << k;
        EXPECT_EQ(userModel::data.map->mapDetailID, "0010203") << k;
        EXPECT_GE(userModel::data.soldier, 0) << k;
        if (m->data.npc) {
            EXPECT_GE(m->data.npc->soldier, 0) << k;
        }
        ++k;
    }
    // The well-formed entry of the last list was still given.
    EXPECT_GE(userModel::data.props[71].number, 1);
}

}  // namespace
