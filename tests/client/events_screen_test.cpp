// The limited-time goal events as a player uses them against the local server: the listed
// events in their phases, a goal page with its claims (a goal of five awards in two rows), and the
// progress ranking.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "data/serverData.h"
#include "tools/timelib.h"
#include "tests/client/home_support.h"

using nlohmann::json;

namespace {

class LimitScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        app.loginAs({{"guid", "G-LIMIT"}, {"gold", 0}, {"money", 5000}});
        hometest::loadServerTables(app);
        gFunc::gotoScene("active.limitAwardView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.active.limitAwardView");
    }
    bool shown(const std::string& path) const {
        auto n = app.find(path);
        return n && harness::ClientHarness::isDrawn(n);
    }
};

TEST_F(LimitScreen, the_listed_events_count_down_to_their_next_phase) {
    ASSERT_EQ(app.server().received("090500").size(), 1u);
    // Silver running, soldiers claiming; grain has not started and is not listed.
    EXPECT_TRUE(app.find("row1"));
    EXPECT_TRUE(app.find("row2"));
    EXPECT_FALSE(app.find("row3"));
    EXPECT_EQ(app.text("row1/txtPhase"), "活动结束倒计时：");
    EXPECT_EQ(app.text("row2/txtPhase"), "领奖倒计时：");
    const std::string before = app.text("row1/txtTime");
    app.advance(1000);
    EXPECT_NE(app.text("row1/txtTime"), before);
    // Progress 60,000 of silver passes the first goal: its dot shows.
    EXPECT_TRUE(shown("row1/imgRed"));
    EXPECT_TRUE(drawn::shotAndCheck("active.limitAwardView"));
}

TEST_F(LimitScreen, a_goal_is_claimed_once_and_a_goal_not_reached_stays_shut) {
    ASSERT_TRUE(app.tap("row1/btnEnter"));
    app.advance(800);
    ASSERT_TRUE(app.find("goalPage"));
    // The third goal has five awards: two rows, four icons then one and three blanks.
    EXPECT_TRUE(app.find("card3/gAwards/icon5"));
    EXPECT_TRUE(app.find("card3/gAwards/blank6"));
    EXPECT_TRUE(app.find("card3/gAwards/blank8"));
    EXPECT_FALSE(app.find("card1/gAwards/blank5"));
    EXPECT_TRUE(app.shows("累计消耗银两"));
    EXPECT_TRUE(drawn::shotAndCheck("active.limitAwardView.goals"));
    ASSERT_TRUE(app.tap("card1/btnClaim"));
    app.advance(1500);
    const auto sent = app.server().received("090502");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["limitType"], 1);
    EXPECT_EQ(sent[0]["goal"], 10000);
    EXPECT_TRUE(shown("card1/imgStamp"));
    EXPECT_EQ(userModel::data.gold, 50);
    // The third goal is out of reach: its button is off, and the server refuses it anyway.
    app.tap("card3/btnClaim");
    app.advance(300);
    EXPECT_EQ(app.server().received("090502").size(), 1u);
    for (const json& goal : {json(10000), json(200000)})
        EXPECT_EQ(app.server().ask("090502", {{"guid", "G-LIMIT"}, {"limitType", 1}, {"goal", goal}})["stat"], 0);
}

TEST_F(LimitScreen, the_hubs_goal_flag_follows_the_first_unclaimed_goal_of_each_event) {
    auto flag = [&] { return app.server().ask("030100", {{"guid", "G-LIMIT"}})["info"][12]; };
    auto claim = [&](int type, int goal) {
        ASSERT_EQ(app.server().ask("090502", {{"guid", "G-LIMIT"}, {"limitType", type}, {"goal", goal}})["stat"], 1);
    };
    // Silver at 60,000 and soldiers at 25,000 have each reached two goals.
    EXPECT_EQ(flag(), 1);
    claim(1, 50000);
    EXPECT_EQ(flag(), 1);  // the first silver goal still waits
    claim(1, 10000);
    claim(2, 5000);
    EXPECT_EQ(flag(), 1);  // the soldiers' second goal is reached
    claim(2, 20000);
    EXPECT_EQ(flag(), 0);  // the goals left are out of reach
}

TEST_F(LimitScreen, the_progress_ranking_places_the_player_among_the_rivals) {
    ASSERT_TRUE(app.tap("row1/btnEnter"));
    app.advance(800);
    ASSERT_TRUE(app.tap("btnProgress"));
    app.advance(800);
    ASSERT_EQ(app.server().received("090501").size(), 1u);
    ASSERT_TRUE(app.find("rankPopup"));
    EXPECT_TRUE(app.shows("玩家昵称"));
    EXPECT_TRUE(app.shows("银两消耗"));
    EXPECT_TRUE(app.shows("昵称：" + userModel::data.nickName));
    EXPECT_TRUE(app.shows("排名: 11"));  // ten rivals above 60,000
    EXPECT_TRUE(drawn::shotAndCheck("active.limitAwardView.rank"));
}

}  // namespace

namespace {

// The rank-climb events: types 1 running, 2 counting, 3 and 5 claiming are listed; 4 (not started)
// and 7 (ended) are not.
class RankClimbScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        app.loginAs({{"guid", "G-RANK"}, {"gold", 0}});
        hometest::loadServerTables(app);
        gFunc::gotoScene("active.atlistRankView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.active.atlistRankView");
    }
    bool shown(const std::string& path) const {
        auto n = app.find(path);
        return n && harness::ClientHarness::isDrawn(n);
    }
    void enter(int row) {
        ASSERT_TRUE(app.tap("row" + std::to_string(row) + "/btnEnter"));
        app.advance(300);
        ASSERT_TRUE(app.find("rankPage"));
    }
};

TEST_F(RankClimbScreen, the_list_shows_each_event_in_its_phase_and_the_dot_where_a_claim_waits) {
    ASSERT_EQ(app.server().received("090700").size(), 1u);
    EXPECT_TRUE(app.find("row4"));
    EXPECT_FALSE(app.find("row5"));
    EXPECT_TRUE(app.text("row1/txtStatus").starts_with("活动进行中："));
    EXPECT_EQ(app.text("row2/txtStatus"), "活动已结束");
    EXPECT_EQ(app.text("row3/txtStatus"), "活动已结束");
    EXPECT_FALSE(shown("row1/imgRed"));  // still running
    EXPECT_TRUE(shown("row2/imgRed"));   // ended and in rank: the dot does not wait for the settlement
    EXPECT_TRUE(shown("row3/imgRed"));   // third in the yamen: in the tiers, unclaimed
    EXPECT_TRUE(drawn::shotAndCheck("active.atlistRankView"));
}

TEST_F(RankClimbScreen, a_counting_event_counts_to_its_settlement_and_a_settled_one_is_claimed_once) {
    enter(2);
    EXPECT_TRUE(app.text("gClaim/txtClaim").starts_with("统计倒计时："));
    EXPECT_FALSE(app.find("gClaim/btnClaim"));
    ASSERT_TRUE(app.tap("rankPage/panel/btnClose"));
    app.advance(400);
    ASSERT_FALSE(app.find("rankPage"));
    enter(3);
    EXPECT_EQ(app.text("txtMyRank"), "我的排名：3");
    EXPECT_TRUE(app.text("gClaim/txtClaim").starts_with("领奖倒计时："));
    EXPECT_TRUE(drawn::shotAndCheck("active.atlistRankView.page"));
    ASSERT_TRUE(app.tap("gClaim/btnClaim"));
    app.advance(1200);
    const auto sent = app.server().received("090702");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["rankType"], 3);
    // The title is still being stamped: no panel, no banner yet.
    ASSERT_TRUE(app.find("celebration"));
    EXPECT_FALSE(app.find("celebration/panel/gBanner"));
    app.advance(400);
    // The banner is sliding in and names nothing until it is in place.
    auto banner = app.find("celebration/panel/gBanner");
    ASSERT_TRUE(banner);
    const double inPlace = engine::kContentWidth / 2;
    EXPECT_LT(banner->x, inPlace - 1);
    EXPECT_FALSE(app.find("gBanner/txtBanner"));
    app.advance(500);
    EXPECT_EQ(banner->x, inPlace);
    EXPECT_TRUE(app.shows("恭喜大人夺得冲榜第 3 名"));
    EXPECT_TRUE(app.find("celebration/panel/sparks"));
    EXPECT_TRUE(app.find("celebration/panel/award1"));
    app.advance(300);  // the sparks spread
    EXPECT_TRUE(drawn::shotAndCheck("active.atlistRankView.celebration"));
    EXPECT_EQ(userModel::data.gold, 250);  // the second tier's ingots
    EXPECT_EQ(app.server().ask("090702", {{"guid", "G-RANK"}, {"rankType", 3}})["stat"], 0);
    // The running event refuses a claim; the alliance's needs its own command.
    EXPECT_EQ(app.server().ask("090702", {{"guid", "G-RANK"}, {"rankType", 1}})["stat"], 0);
    EXPECT_EQ(app.server().ask("090702", {{"guid", "G-RANK"}, {"rankType", 5}})["stat"], 0);
}

TEST_F(RankClimbScreen, the_hubs_climb_flag_waits_for_every_award_the_player_has_won) {
    // Types 2 (counting) and 3 have ended with the player in their tiers; type 5 ranks alliances,
    // and this player has none.
    struct Case {
        json claimed;
        int flag;
    } cases[] = {{json::array(), 1}, {json::array({3}), 1}, {json::array({2}), 1}, {{2, 3}, 0}};
    auto& world = app.server().world();
    const auto area = harness::ClientHarness::area();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimed.dump());
        const std::string guid = "G-CLIMB" + std::to_string(++n);
        world.enter(area, guid, {{"modules", {{"events", {{"climbed", c.claimed}}}}}});
        EXPECT_EQ(world.handle(area, {{"cmd", "030100"}, {"guid", guid}})["info"][11], c.flag);
    }
    // A claim over the wire counts as well.
    ASSERT_EQ(app.server().ask("090702", {{"guid", "G-RANK"}, {"rankType", 3}})["stat"], 1);
    EXPECT_EQ(app.server().ask("030100", {{"guid", "G-RANK"}})["info"][11], 1);
}

TEST(AllianceClimb, the_alliance_ranks_under_its_name_and_its_leader_takes_the_leaders_award) {
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-LEADER"}, {"gold", 100000}});
    // Without an alliance there is nothing to rank or claim.
    EXPECT_EQ(app.server().ask("090703", {{"rankType", 5}})["info"][2], "");
    EXPECT_EQ(app.server().ask("090704", {{"rankType", 5}})["stat"], 0);
    ASSERT_EQ(app.server().ask("180100", {{"name", "青云盟"}, {"VX", ""}, {"qq", ""}, {"pwd", "123456"},
                                          {"declaration", ""}, {"isRandom", 1}})["stat"], 1);
    const json list = app.server().ask("090703", {{"rankType", 5}});
    EXPECT_EQ(list["info"][2], "青云盟");
    EXPECT_EQ(list["rank"][list["info"][0].get<int>() - 1][0], "青云盟");
    const int64_t before = app.server().player(harness::ClientHarness::area(), "G-LEADER")["gold"];
    const json claim = app.server().ask("090704", {{"rankType", 5}});
    ASSERT_EQ(claim["stat"], 1);
    // Third of the alliances: the second tier's award for position 1, not the member's 100 ingots.
    EXPECT_EQ(claim["reward"][0], json({1, 4, 0, 300}));
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-LEADER")["gold"], before + 300);
}

TEST_F(RankClimbScreen, the_ranking_lists_the_rivals_and_the_players_place) {
    enter(1);
    ASSERT_TRUE(app.tap("btnList"));
    app.advance(800);
    ASSERT_EQ(app.server().received("090701").size(), 1u);
    ASSERT_TRUE(app.find("rankPopup"));
    EXPECT_TRUE(app.shows("玩家昵称"));
    EXPECT_TRUE(app.shows("势力涨幅"));
    EXPECT_TRUE(app.shows("排名: 13"));  // twelve rivals above 1,250,000
    EXPECT_TRUE(drawn::shotAndCheck("active.atlistRankView.rank"));
}


TEST_F(RankClimbScreen, the_row_and_the_claim_area_turn_over_at_the_events_end) {
    struct Case {
        json rank;
        const char* after;  // the claim area once settled
    } cases[] = {{50, "领奖倒计时："}, {51, "未达到领奖要求"}, {"未上榜", "未达到领奖要求"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank.dump());
        // One event of type 1 ending in a second, settled two seconds later.
        // Just after the clock's second turns, so that the counts below fall on whole seconds.
        for (const int64_t t = timelib::getCurTime(); timelib::getCurTime() == t;) app.advance(20);
        const int64_t now = timelib::getCurTime();
        serverData::data["activeTime"]["1"]["activeDetail"] = json::array(
            {{{"smallType", 1}, {"iStart", now - 100}, {"aStart", now - 100}, {"aEnd", now + 1}, {"iEnd", now + 9000},
              {"computeTime", 2}, {"pStart", 0}, {"pEnd", 24}}});
        app.server().reply("090700", {{"stat", 1}, {"info", {{1, c.rank, 0}}}});
        gFunc::gotoScene("active.atlistRankView");
        app.advance(100);
        EXPECT_EQ(app.text("row1/txtStatus"), "活动进行中：00:00:01");
        enter(1);
        EXPECT_EQ(app.text("txtHeader"), "活动结束倒计时：00:00:01");
        EXPECT_TRUE(shown("gClaim/imgHint"));
        EXPECT_FALSE(app.find("gClaim/btnClaim"));
        app.advance(1000);  // now = aEnd
        EXPECT_EQ(app.text("txtHeader"), "活动已结束");
        EXPECT_EQ(app.text("row1/txtStatus"), "活动已结束");
        const bool inRank = std::string(c.after) != "未达到领奖要求";
        EXPECT_EQ(app.text("gClaim/txtClaim"), inRank ? "统计倒计时：00:00:02" : c.after);
        app.advance(2000);  // settled
        EXPECT_TRUE(app.text("gClaim/txtClaim").starts_with(c.after)) << app.text("gClaim/txtClaim");
        EXPECT_EQ(app.find("gClaim/btnClaim") != nullptr, inRank);
        EXPECT_FALSE(shown("gClaim/imgHint"));
    }
}


TEST(EventScreens, hostile_enter_replies_open_the_screens_without_harm) {
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-HOSTILE"}});
    hometest::loadServerTables(app);
    const json junk = {{"stat", 1},
                       {"info", {"x", {nullptr, {{"deep", {1, 2}}}, "9"}, {"5", "未上榜", "2"}, {1e30, -1, true},
                                 {1, std::string(5000, 'a'), "0"}}}};
    for (const char* screen : {"active.atlistRankView", "active.limitAwardView", "active.activeView"}) {
        SCOPED_TRACE(screen);
        app.server().reply(screen == std::string("active.atlistRankView")   ? "090700"
                           : screen == std::string("active.limitAwardView") ? "090500"
                                                                            : "090000",
                           junk);
        gFunc::gotoScene(screen);
        app.advance(1500);
        EXPECT_EQ(engine::composer::getSceneName("current"), std::string("scene.") + screen);
    }
    // The rank page of an entry sent as text reads it as the number it is.
    app.server().reply("090700", {{"stat", 1}, {"info", {{"3", "3", "0"}}}});
    gFunc::gotoScene("active.atlistRankView");
    app.advance(400);
    ASSERT_TRUE(app.tap("row3/btnEnter"));
    app.advance(300);
    EXPECT_EQ(app.text("txtMyRank"), "我的排名：3");
}

}  // namespace
