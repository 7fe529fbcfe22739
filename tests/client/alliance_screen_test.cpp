// The alliance scene as a player uses it: the no-alliance screen and a random join, the main
// screen with its grid and ticker, the ranking popup and the management menu of a deputy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace {

json aBase(int64_t id, const std::string& name, int64_t lv = 2) {
    return {id, name, lv, 150, "盟主甲", 900, 12, 123456789, "对外宣言", "今晚集合", "wx1", "12345", 0, 3};
}

// The enter reply of a member at this position (no alliance: id 0).
json enter(int64_t allianceID, int64_t position = 4, int64_t exitTime = 0) {
    json r = {{"stat", 1},
              {"base", {exitTime, 500, 200, 3600, {{1, 0}, {2, 2000}, {3, 500}, {4, 0}}}},
              {"notice", {{2, {"甲"}, "10:00"}, {3, {"乙"}, "11:00"}}}};
    if (allianceID == 0) r["aBase"] = json::array();
    else {
        r["aBase"] = aBase(allianceID, "天下");
        r["info"] = {1, "内部公告", position, 350, 900, 3, 1, 0};
    }
    return r;
}

class AllianceScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        app.loginAs({{"guid", "G-ALLY"}, {"userID", 7001}, {"nickName", "林大人"}, {"officeLV", 7}, {"gold", 1000}});
        serverData::data["alliance"] = json::array({{{"maxNum", 20}, {"exp", 0}, {"deputyNum", 2}, {"eliteNum", 4}},
                                                    {{"maxNum", 25}, {"exp", 200}, {"deputyNum", 2}, {"eliteNum", 4}},
                                                    {{"maxNum", 30}, {"exp", 600}, {"deputyNum", 3}, {"eliteNum", 6}}});
    }
    void open(const json& reply) {
        app.server().reply("180000", reply);
        gFunc::gotoScene("map.allianceView");
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.allianceView");
    }
    harness::ClientHarness app;
};

TEST_F(AllianceScreen, a_player_without_an_alliance_joins_at_random_and_sees_the_main_screen) {
    open(enter(0));
    EXPECT_TRUE(app.drawn("noAlliance/btnCreate"));
    EXPECT_TRUE(app.drawn("noAlliance/btnSearch"));
    EXPECT_FALSE(app.find("mainScreen"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_none"));

    app.server().reply("180101", {{"stat", 1}, {"aBase", aBase(77, "天下")}, {"info", {1, "", 4, 0, 0, 0, 1, 0}}});
    ASSERT_TRUE(app.tap("noAlliance/btnRandom"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180101").size(), 1u);
    EXPECT_TRUE(app.drawn("mainScreen/gHeader"));
    EXPECT_EQ(app.text("mainScreen/gHeader/txtName"), "天下");
    EXPECT_EQ(app.text("mainScreen/gHeader/txtID"), "联盟ID:77");
    EXPECT_TRUE(app.shows("恭喜大人成功加入联盟"));
    EXPECT_TRUE(app.shows("天下"));
    ASSERT_TRUE(app.find("joined"));
}

TEST_F(AllianceScreen, DISABLED_the_steward_brings_the_grid_whose_entries_follow_the_position) {
    struct Case {
        int64_t position;
        bool management;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        open(enter(77, c.position));
        EXPECT_TRUE(app.drawn("mainScreen/gNotice/txtNotice"));
        EXPECT_EQ(app.text("mainScreen/gNotice/txtNotice"), "今晚集合");
        ASSERT_TRUE(app.tap("mainScreen/btnSteward"));
        app.advance(600);
        EXPECT_TRUE(app.drawn("mainScreen/gOperate/entry2"));
        EXPECT_TRUE(app.drawn("mainScreen/gOperate/entry3"));
        EXPECT_EQ(static_cast<bool>(app.find("mainScreen/gOperate/entry1")), c.management);
        if (c.position == 2) EXPECT_TRUE(drawn::shotAndCheck("alliance_grid"));
        gFunc::gotoScene("map.mapView");
        app.advance(600);
    }
}

TEST_F(AllianceScreen, DISABLED_a_deputy_opens_the_menu_with_two_entries_and_answers_an_application) {
    open(enter(77, 2));
    ASSERT_TRUE(app.tap("mainScreen/btnSteward"));
    app.advance(600);
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry1"));
    app.advance(400);
    EXPECT_TRUE(app.find("manage"));
    EXPECT_TRUE(app.shows("联盟信息"));
    EXPECT_TRUE(app.shows("入盟申请"));
    EXPECT_FALSE(app.shows("盟主转让"));
    EXPECT_FALSE(app.shows("解散联盟"));

    app.server().reply("180200", {{"stat", 1}, {"aBase", aBase(77, "天下")},
                                  {"request", {{9001, "王五", 5000, 1, 3, 0, 0, 1}}}});
    ASSERT_TRUE(app.tap("manage/btnApplications"));
    app.advance(400);
    ASSERT_EQ(app.server().received("180200").size(), 1u);
    EXPECT_TRUE(app.shows("王五"));
    EXPECT_TRUE(app.shows("申请人数：1"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_applications"));
}

TEST_F(AllianceScreen, DISABLED_the_ranking_marks_pending_applications_and_refuses_a_full_alliance) {
    open(enter(0));
    app.server().reply("180800", {{"stat", 1},
                                  {"aBase", json::array()},
                                  {"alliance", {{"天下", 900000, 2, 77, 0, "甲", 12}, {"满员", 800, 1, 78, 0, "乙", 20}}},
                                  {"rank", {"暂无", {}}},
                                  {"warRank", json::array()},
                                  {"request", {77}}});
    ASSERT_TRUE(app.tap("noAlliance/btnRank"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180800").size(), 1u);
    EXPECT_TRUE(app.shows("天下(Lv:2)"));
    EXPECT_TRUE(app.shows("已申请"));
    EXPECT_TRUE(app.shows("人数：12/25"));
    EXPECT_TRUE(app.shows("联盟：暂无联盟"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_ranking"));
}

}  // namespace
