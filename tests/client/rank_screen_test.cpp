// The ranking hall as a player uses it against the local server: both doors, every list and tab,
// the own standing, the worship with its stamp and popup (typed speech, gain, close), the closed
// cross-server door and the lists that grow ten rows at a time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/rankViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/common.h"
#include "ui/module/listView.h"
#include "academy_support.h"

using nlohmann::json;

namespace {

constexpr const char* kLocal = "localPanel/body/content/";
constexpr const char* kCross = "crossPanel/body/content/";

class RankScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override { academytest::loginScholar(app, "G-RANKHALL"); }
    void open() {
        gFunc::gotoScene("map.rankView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.rankView");
    }
    void openDoor(const std::string& door) {
        app.tap(door + "/btnDoor");
        app.advance(1300);
    }
    bool visible(const std::string& path) {
        auto n = app.find(path);
        return n && n->isVisible;
    }
    std::string speech() {
        auto t = std::dynamic_pointer_cast<engine::Text>(app.find("worshipPopup/gBubble/txtSpeech"));
        return t ? std::string(t->text()) : "<none>";
    }
    int listCount(const std::string& panel) {
        auto l = std::dynamic_pointer_cast<ui::ListView>(app.find(panel + "gList/list"));
        return l ? l->count() : -1;
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
};

TEST_F(RankScreen, the_local_door_opens_on_the_lists_and_a_worship_plays_the_popup_to_its_close) {
    open();
    openDoor("localDoor");
    ASSERT_EQ(app.server().received("120100").size(), 1u);
    ASSERT_TRUE(app.find("localPanel"));
    // The influence list: the world's players by influence, the player's own standing beneath.
    const auto names = app.texts(std::string(kLocal) + "gList/list/row1/txtName");
    EXPECT_FALSE(names.empty());
    EXPECT_TRUE(app.shows("膜拜榜单可获得元宝奖励，每天一次"));
    EXPECT_EQ(app.text(std::string(kLocal) + "gStanding/txtValue1"), userModel::data.nickName);
    EXPECT_TRUE(visible(std::string(kLocal) + "btnWorship"));
    EXPECT_FALSE(visible(std::string(kLocal) + "imgWorshiped"));
    shot("rank_local");

    const int64_t gold = userModel::data.gold;
    EXPECT_TRUE(app.tap(std::string(kLocal) + "btnWorship"));
    app.advance(50);
    const auto sent = app.server().received("120101");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["rankType"], 1);
    EXPECT_NE(sent[0]["userID"], userModel::data.userID);
    EXPECT_FALSE(visible(std::string(kLocal) + "btnWorship"));
    EXPECT_TRUE(visible(std::string(kLocal) + "imgWorshiped"));
    EXPECT_GT(userModel::data.gold, gold);
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-RANKHALL")["gold"], userModel::data.gold);

    // The stamp lands (400 ms), the figure and then the bubble fade in, and the speech types.
    app.advance(500);
    ASSERT_TRUE(app.find("worshipPopup"));
    app.advance(600);
    const std::string first = speech();
    app.advance(300);
    const std::string later = speech();
    EXPECT_EQ(common::ustring(later).size(), common::ustring(first).size() + 3) << first << " / " << later;
    // A tap shows the whole speech; the reward has not started.
    app.tap("worshipPopup/catcher");
    app.advance(20);
    EXPECT_EQ(speech().substr(0, 6), "\u3000\u3000");
    const std::string whole = speech();
    app.advance(500);
    EXPECT_EQ(speech(), whole);
    EXPECT_FALSE(visible("worshipPopup/gainLabel"));
    shot("rank_worship");
    // The second tap starts the gain; taps meanwhile do nothing; then a tap closes.
    app.tap("worshipPopup/catcher");
    app.advance(100);
    EXPECT_TRUE(visible("worshipPopup/gainLabel"));
    EXPECT_TRUE(app.find("worshipPopup/gainEffect"));
    app.tap("worshipPopup/catcher");
    app.advance(100);
    EXPECT_TRUE(app.find("worshipPopup"));
    app.advance(2000);
    app.tap("worshipPopup/catcher");
    app.advance(100);
    EXPECT_FALSE(app.find("worshipPopup"));

    // Each tab shows its own flag: the campaign list still offers its worship.
    app.tap(std::string(kLocal) + "gTabs/tab2/btn");
    app.advance(100);
    EXPECT_TRUE(visible(std::string(kLocal) + "btnWorship"));
    EXPECT_EQ(app.text(std::string(kLocal) + "gStanding/txtLabel4"), "关卡：");
    app.tap(std::string(kLocal) + "gTabs/tab1/btn");
    app.advance(100);
    EXPECT_FALSE(visible(std::string(kLocal) + "btnWorship"));
    EXPECT_EQ(app.server().received("120100").size(), 1u) << "tabs send nothing";

    // Closing the panel shuts the door; opening it again asks afresh and brings the day's flag.
    app.tap(std::string(kLocal) + "btnClose");
    app.advance(1200);
    EXPECT_FALSE(app.find("localPanel"));
    EXPECT_TRUE(visible("localDoor/btnDoor"));
    openDoor("localDoor");
    EXPECT_EQ(app.server().received("120100").size(), 2u);
    EXPECT_TRUE(visible(std::string(kLocal) + "imgWorshiped"));
}

TEST_F(RankScreen, a_worship_miracle_lays_its_banner_above_the_popup_and_splits_the_gain) {
    app.server().reply("120101", {{"stat", 1}, {"info", {2, userModel::data.gold + 600, 1003, 1, 84}}});
    open();
    openDoor("localDoor");
    app.tap(std::string(kLocal) + "btnWorship");
    app.advance(600);
    ASSERT_TRUE(app.find("worshipPopup"));
    auto banner = app.find("miracleBanner");
    ASSERT_TRUE(banner);
    EXPECT_GT(banner->parent()->positionOf(banner.get()), banner->parent()->positionOf(app.find("worshipPopup").get()));
    app.advance(1000);
    app.tap("worshipPopup/catcher");
    app.advance(20);
    app.tap("worshipPopup/catcher");
    app.advance(50);
    // Two gains in turn: the first at once, the second 500 ms later.
    const std::size_t effects = app.texts("worshipPopup/gainEffect").size();
    app.advance(600);
    EXPECT_GT(app.texts("worshipPopup/gainEffect").size(), effects);
}

TEST_F(RankScreen, a_closed_cross_door_is_grey_toasts_and_sends_nothing_while_the_local_one_works) {
    userModel::data.isOpenCrossRealmRank = 0;
    open();
    app.tap("crossDoor/btnDoor");
    app.advance(200);
    EXPECT_TRUE(app.shows("请等待官方开启"));
    EXPECT_TRUE(app.server().received("200100").empty());
    EXPECT_FALSE(app.find("crossPanel"));
    openDoor("localDoor");
    EXPECT_TRUE(app.find("localPanel"));
}

TEST_F(RankScreen, the_cross_lists_grow_ten_rows_at_a_time_and_a_cross_worship_shows_merit) {
    json fluence = json::array();
    for (int k = 1; k <= 25; ++k) fluence.push_back({"2", "远客" + std::to_string(k), 0, std::to_string(9000 - k), 300000 + k});
    app.server().reply("200100", {{"stat", 1},
                                  {"fluence", fluence},
                                  {"alliance", json::array()},
                                  {"worship", {0, 1}},
                                  {"info", {json::array(), json::array()}}});
    open();
    app.tap("crossDoor/btnDoor");
    for (int i = 0; i < 400 && !app.find("crossPanel"); ++i) app.advance(5);
    ASSERT_TRUE(app.find("crossPanel"));
    // Ten rows with the panel, then ten more every 10 ms, and no more than the list holds.
    const int first = listCount(kCross);
    EXPECT_GE(first, 10);
    EXPECT_LT(first, 25);
    app.advance(30);
    EXPECT_EQ(listCount(kCross), 25);
    app.advance(400);
    EXPECT_EQ(listCount(kCross), 25);
    EXPECT_TRUE(app.shows("势力需先进入本区榜单前100名"));
    EXPECT_TRUE(app.shows("上榜条件："));
    // The alliance tab: empty, already worshipped today.
    app.tap(std::string(kCross) + "gTabs/tab2/btn");
    app.advance(100);
    EXPECT_EQ(listCount(kCross), 0);
    EXPECT_TRUE(app.shows("联盟需先进入本区榜单前10名"));
    EXPECT_FALSE(visible(std::string(kCross) + "btnWorship"));
    app.tap(std::string(kCross) + "gTabs/tab1/btn");
    app.advance(100);

    const int64_t exp = userModel::data.exp;
    app.server().reply("200101", {{"stat", 1}, {"worship", {4, 14, 1008, "远客3", 0}}, {"info", {150}}});
    app.tap(std::string(kCross) + "btnWorship");
    app.advance(50);
    ASSERT_EQ(app.server().received("200101").size(), 1u);
    const json sent = app.server().received("200101")[0];
    EXPECT_EQ(sent["rankType"], 4);
    EXPECT_EQ(sent["aType"], 2);
    app.advance(1500);
    ASSERT_TRUE(app.find("worshipPopup"));
    EXPECT_FALSE(app.find("miracleBanner"));
    EXPECT_EQ(userModel::data.exp, exp + 150);
}

TEST_F(RankScreen, the_world_lists_the_player_and_the_cross_alliances_with_their_caps) {
    open();
    openDoor("crossDoor");
    ASSERT_TRUE(app.find("crossPanel"));
    EXPECT_EQ(app.text(std::string(kCross) + "gStanding/txtLabel3"), "排名：") << "the player is on the cross list";
    shot("rank_cross");
    app.tap(std::string(kCross) + "gTabs/tab2/btn");
    app.advance(200);
    EXPECT_GT(listCount(kCross), 0);
    EXPECT_EQ(app.text(std::string(kCross) + "gList/list/card1/txtName"), "凌云阁（Lv:6）");
    shot("rank_cross_alliance");
}

}  // namespace
