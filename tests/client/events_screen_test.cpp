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

