// The city map as a player meets it: where it stands and how far it scrolls, each building's
// unlock rule with its grey look and toast, the invasion look, the unlock hints, the red dots of
// "030102", the little buttons, the clouds and the tutorial lock.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/fs/Fs.h"
#include "engine/input/Input.h"
#include "engine/time/Frame.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "map_support.h"
#include "model/userModel.h"
#include "scene/map/mapView.h"
#include "scene/map/mapViewModel.h"
#include "scene/map/raidViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;

namespace {

class CityMap : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    maptest::Map map{app};

    bool visible(const std::string& path) { return maptest::Map::drawn(app.find(path)); }
    double offset() { return map.view()->city()->getContentPosition().x; }
    // A building's label is drawn in grey: its three channels equal.
    bool labelIsGrey(int slot) {
        auto label = app.find("building" + std::to_string(slot) + "/imgName");
        if (!label) return false;
        const auto c = drawn::meanColour(label->contentBounds());
        return std::abs(c.r - c.g) < 0.02 && std::abs(c.g - c.b) < 0.02;
    }
    // Many servants, 15 of them unlocked, or one fewer.
    static void servants(int unlocked) {
        for (int id = 1; id <= 20; ++id) {
            userModel::data.servants[id].servantID = id;
            userModel::data.servants[id].isLock = id <= unlocked ? 0 : 1;
        }
    }
};

TEST_F(CityMap, opens_at_its_first_offset_scrolls_within_the_picture_and_reopens_where_it_was_left) {
    map.enter();
    ASSERT_EQ(map.current(), "scene.map.mapView");
    EXPECT_FALSE(userModel::sceneData.inHome);
    EXPECT_EQ(offset(), -540);
    EXPECT_TRUE(visible("imgArrowLeft"));
    EXPECT_TRUE(visible("imgArrowRight"));
    // The picture fills the screen's height from the bars' top and is 1898 wide.
    auto bg = app.find("content/imgBg");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(drawn::landsAt(bg, {-540, 123, -540 + 1898, 1334}));
    EXPECT_TRUE(drawn::frameIsHonest("map.mapView"));
    ASSERT_FALSE(drawn::screenshot("map_city").empty());

    // Dragging far to the left stops at the right edge; a drag may start on a building.
    engine::input::drag({700, 700}, {50, 700}, 12);
    engine::input::drag({700, 250}, {50, 250}, 12);
    app.advance(3000);
    EXPECT_EQ(offset(), -1148);
    EXPECT_EQ(userModel::sceneData.mapScrollX, -1148);
    EXPECT_FALSE(visible("imgArrowRight"));
    EXPECT_TRUE(visible("imgArrowLeft"));
    // Only sideways: a vertical drag moves nothing.
    EXPECT_EQ(map.view()->city()->getContentPosition().y, 0);

    // Away to the home hub and back: it stands where it was left.
    gFunc::gotoScene("home.homeView");
    map.until([&] { return map.current() == "scene.home.homeView"; });
    ASSERT_EQ(map.current(), "scene.home.homeView");
    map.open();
    EXPECT_EQ(offset(), -1148);
    EXPECT_FALSE(visible("imgArrowRight"));

    // And to the far left: the left arrow goes from -20 on.
    engine::input::drag({50, 700}, {700, 700}, 12);
    engine::input::drag({50, 250}, {700, 250}, 12);
    app.advance(3000);
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(visible("imgArrowLeft"));
    EXPECT_TRUE(visible("imgArrowRight"));
}

// Each building with an unlock rule, just locked and just open; a locked one is grey, stays
// tappable and answers with its toast; an open one leads to its screen.
TEST_F(CityMap, every_building_opens_by_its_own_rule) {
    struct Case {
        int slot;
        json player;
        int servantsUnlocked;
        bool open;
        std::string toast;  // when locked
        std::string scene;  // when open
    };
    const Case cases[] = {
        {13, {{"officeLV", 5}}, 0, true, "", "scene.map.feastView"},
        {13, {{"officeLV", 4}}, 0, false, "解锁条件：官品达到从七品", ""},
        {14, {{"officeLV", 10}}, 0, true, "", "scene.map.tradeView"},
        {14, {{"officeLV", 9}}, 0, false, "解锁条件：官品达到正五品", ""},
        {11, {{"officeLV", 6}}, 0, true, "", "scene.map.allianceView"},
        {11, {{"officeLV", 5}}, 0, false, "解锁条件：官品达到正七品", ""},
        {5, {{"officeLV", 1}}, 15, true, "", "scene.map.yamenView"},
        {5, {{"officeLV", 1}}, 14, false, "解锁条件：解锁十五个门客", ""},
        {12, {{"map", {"0810101", 81, 1, 0}}}, 0, true, "", "scene.map.taofaView"},
        {12, {{"map", {"0800101", 80, 1, 0}}}, 0, false, "解锁条件：通关 80.乾清宫", ""},
        {8, {{"map", {"0030101", 3, 1, 0}}}, 0, true, "", "scene.map.prisonerView"},
        {8, {{"map", {"0020101", 2, 1, 0}}}, 0, false, "解锁条件：通关 2.柳林渡", ""},
    };
    struct Spot {
        int slot;
        double x, y;
    };
    // Building 12 stands behind the world chat bar's band (1106 to 1162): it is tapped above it.
    const Spot spots[] = {{5, 890, 700}, {8, 897, 571}, {11, 1310, 840}, {12, 240, 1070}, {13, 370, 910}, {14, 515, 365}};
    for (const auto& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " " + c.player.dump());
        harness::ClientHarness fresh;
        maptest::Map m{fresh};
        m.login(c.player);
        userModel::data.isOpenAlliance = 1;
        servants(c.servantsUnlocked);
        m.open();
        ASSERT_EQ(m.current(), "scene.map.mapView");
        auto label = fresh.find("building" + std::to_string(c.slot) + "/imgName");
        ASSERT_TRUE(label);
        const Spot* spot = nullptr;
        for (const auto& s : spots)
            if (s.slot == c.slot) spot = &s;
        ASSERT_TRUE(spot);
        m.view()->city()->setViewPosition(375 - spot->x, 0);
        fresh.advance(20);
        const auto c1 = drawn::meanColour(label->contentBounds());
        const bool grey = std::abs(c1.r - c1.g) < 0.02 && std::abs(c1.g - c1.b) < 0.02;
        EXPECT_EQ(grey, !c.open);
        // A locked label stands still, an open one bobs.
        const double y0 = label->y;
        fresh.advance(250);
        EXPECT_EQ(label->y != y0, c.open);
        m.tapCity(spot->x, spot->y);
        if (c.open) {
            m.until([&] { return m.output().find(c.scene) != std::string::npos || m.current() == c.scene; }, 2000);
            EXPECT_TRUE(m.output().find(c.scene) != std::string::npos || m.current() == c.scene) << m.output();
            EXPECT_FALSE(fresh.shows(c.toast.empty() ? "解锁条件" : c.toast));
        } else {
            EXPECT_TRUE(fresh.shows(c.toast));
            EXPECT_EQ(m.current(), "scene.map.mapView");
        }
    }
}

TEST_F(CityMap, buildings_without_a_rule_open_their_screens_at_once) {
    struct Case {
        int slot;
        double x, y;
        std::string scene;
    };
    // Screens not built yet: navigation writes the name and the player stays on the map.
    const Case cases[] = {{2, 1145, 1005, "scene.map.fightView"},  {3, 400, 700, "scene.map.rankView"},
                          {6, 1430, 1055, "scene.map.raidView"},   {7, 1025, 925, "scene.map.collegeView"},
                          {10, 1310, 580, "scene.map.palaceView"}, {1, 820, 1050, "scene.home.homeView"}};
    map.enter();
    for (const auto& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        ASSERT_EQ(map.current(), "scene.map.mapView");
        map.view()->city()->setViewPosition(375 - c.x, 0);
        app.advance(20);
        EXPECT_FALSE(labelIsGrey(c.slot));
        map.tapCity(c.x, c.y);
        map.until([&] { return map.output().find(c.scene) != std::string::npos || map.current() == c.scene; }, 2000);
        EXPECT_TRUE(map.output().find(c.scene) != std::string::npos || map.current() == c.scene);
        // A screen already built is opened; come back for the next building.
        if (map.current() == c.scene && c.scene != "scene.home.homeView") map.enter();
    }
    // The mansion is the home hub.
    EXPECT_EQ(map.current(), "scene.home.homeView");
}

TEST_F(CityMap, server_switches_remove_their_buildings_and_a_missing_model_counts_as_open) {
    struct Case {
        int* field;
        int slot;
    };
    const Case cases[] = {{&userModel::data.isOpenAlliance, 11},
                          {&userModel::data.isOpenTaofa, 12},
                          {&userModel::data.isOpenFeast, 13},
                          {&userModel::data.isOpenTrade, 14},
                          {&userModel::data.isOpenAcademy, 15}};
    map.login({{"officeLV", 12}});
    for (const auto& c : cases) *c.field = 1;
    map.open();
    for (const auto& c : cases) EXPECT_TRUE(app.find("building" + std::to_string(c.slot))) << c.slot;
    for (const auto& c : cases) *c.field = 0;
    gFunc::gotoScene("home.homeView");
    map.until([&] { return map.current() == "scene.home.homeView"; });
    map.open();
    for (const auto& c : cases) EXPECT_FALSE(app.find("building" + std::to_string(c.slot))) << c.slot;
    // The buildings without a rule are always there.
    for (int slot : {1, 2, 3, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(app.find("building" + std::to_string(slot))) << slot;
}

TEST_F(CityMap, the_invasion_look_shows_only_when_entered_strictly_inside_a_window) {
    // The local server's windows: 12 to 14 and 20 to 22 o'clock.
    map.login();
    struct Case {
        int64_t secondsIntoDay;
        bool look;
    };
    const Case cases[] = {{12 * 3600, false},      {12 * 3600 + 1, true}, {14 * 3600 - 1, true},
                          {14 * 3600, false},      {20 * 3600 + 1, true}, {22 * 3600, false},
                          {3 * 3600, false}};
    for (const auto& c : cases) {
        gFunc::gotoScene("home.homeView");
        map.until([&] { return map.current() == "scene.home.homeView"; });
        // The look is decided when the map is built: at this very second.
        const int64_t day = timelib::get24Sec() - 86400;
        timelib::setCurTime(day + c.secondsIntoDay);
        EXPECT_EQ(scene::map::mapViewModel::isOpenRaid(), c.look) << c.secondsIntoDay;
        gFunc::gotoScene("map.mapView");
        ASSERT_EQ(map.current(), "scene.map.mapView");
        EXPECT_EQ(app.find("building6/imgRaid") != nullptr, c.look) << c.secondsIntoDay;
        EXPECT_EQ(app.find("building6/spineRaid") != nullptr, c.look) << c.secondsIntoDay;
    }
    // The six times: midnight, a second after the day began, the two windows.
    const auto t = scene::map::raidViewModel::getStartOverTimeTable();
    EXPECT_EQ(t[1], t[0] - 86399);
    EXPECT_EQ(t[2], t[0] - 12 * 3600);
    EXPECT_EQ(t[3], t[0] - 10 * 3600);
    EXPECT_EQ(t[4], t[0] - 4 * 3600);
    EXPECT_EQ(t[5], t[0] - 2 * 3600);
}

TEST_F(CityMap, an_unlock_hint_brings_its_building_under_the_highlight) {
    struct Case {
        int hint;
        json player;
        double offset;
    };
    const Case cases[] = {
        {4, {{"map", {"0030101", 3, 1, 0}}}, -500},
        {5, {{"officeLV", 3}}, -300},
        {7, {{"officeLV", 5}}, -100},
        {8, {{"officeLV", 6}}, -1000},
        {9, {{"map", {"0810101", 81, 1, 0}}}, 0},
        {10, {{"officeLV", 10}}, -300},
        {11, {{"officeLV", 7}}, -1148},  // the academy is removed, yet its hint still scrolls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hint " + std::to_string(c.hint));
        harness::ClientHarness fresh;
        maptest::Map m{fresh};
        json player = c.player;
        player["tLockScene"] = json::array();
        for (int id = 1; id <= 11; ++id)
            if (id != c.hint) player["tLockScene"].push_back(id);
        m.login(player);
        userModel::data.isOpenAcademy = 0;
        m.open();
        EXPECT_EQ(m.view()->city()->getContentPosition().x, c.offset);
        EXPECT_EQ(userModel::sceneData.mapScrollX, c.offset);
        fresh.advance(300);
        EXPECT_FALSE(fresh.server().received("010105").empty());
        EXPECT_EQ(fresh.server().received("010105").back()["sceneID"], c.hint);
    }
    // Every hint seen: the map stays where it was.
    harness::ClientHarness fresh;
    maptest::Map m{fresh};
    m.enter({{"officeLV", 10}});
    EXPECT_EQ(m.view()->city()->getContentPosition().x, -540);
}

TEST_F(CityMap, red_dots_of_the_map_request_reach_the_bottom_bar) {
    app.server().reply("030102", {{"stat", 1}, {"info", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, {2, 4}}}});
    map.login();
    userModel::sceneData.isAddRed = std::vector<int64_t>(20, 7);
    map.open();
    map.until([&] { return !app.server().received("030102").empty(); });
    app.advance(100);
    // The request carries nothing of its own but the command and the version mark.
    const auto sent = app.server().received("030102").at(0);
    EXPECT_EQ(sent["hmVer"], -999);
    EXPECT_EQ(sent["guid"], userModel::data.guid);
    EXPECT_FALSE(sent.contains("isAsyn") && sent["isAsyn"] != 1);
    const auto& f = userModel::sceneData.isAddRed;
    EXPECT_EQ(f, (std::vector<int64_t>{7, 1, 7, 7, 1, 7, 7, 1, 0, 1, 7, 7, 7, 1, 1, 1, 1, 1, 7, 7}));
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{2, 4}));
    EXPECT_TRUE(visible("map/gBottom/gButton/gBtn3/imgRed"));
    EXPECT_FALSE(visible("map/gBottom/gButton/gBtn4/imgRed"));
    EXPECT_TRUE(visible("map/gBottom/gButton/gBtn6/imgRed"));
}

TEST_F(CityMap, a_red_dot_reply_after_the_map_was_left_is_written_without_drawing) {
    app.server().reply("030102", {{"stat", 1}, {"info", {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, {5}}}});
    map.login();
    userModel::sceneData.isAddRed = std::vector<int64_t>(20, 0);
    gFunc::gotoScene("map.mapView");
    ASSERT_EQ(map.current(), "scene.map.mapView");
    // Left at once, before the reply is in.
    gFunc::gotoScene("default.storyView");
    map.until([&] { return !app.server().received("030102").empty(); });
    app.advance(200);
    EXPECT_EQ(userModel::sceneData.isAddRed[7], 1);
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{5}));
    EXPECT_FALSE(app.find("map"));
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");

    // A refused reply leaves the flags as they were.
    app.server().reply("030102", {{"stat", 0}, {"msg", "x"}, {"info", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}}}});
    map.open();
    app.advance(300);
    EXPECT_EQ(userModel::sceneData.isAddRed[1], 0);
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{5}));
}

TEST_F(CityMap, the_mail_dot_follows_unread_mail_and_other_little_buttons_name_themselves) {
    map.login();
    userModel::data.readState = 2;
    map.open();
    EXPECT_TRUE(visible("gLittleBtns/gMail/imgRed"));
    // The mail overlay opens over the map, and closing it leaves the player on the map.
    ASSERT_TRUE(app.tap("gLittleBtns/gMail/imgBtn"));
    ASSERT_TRUE(map.until([&] { return app.find("mailBox/box/gClose/btnClose") != nullptr; }));
    app.advance(500);
    EXPECT_EQ(map.current(), "scene.map.mapView");
    ASSERT_TRUE(app.tap("mailBox/box/gClose/btnClose"));
    app.advance(500);
    EXPECT_FALSE(visible("mailBox"));
    // The settings button opens the settings.
    ASSERT_TRUE(app.tap("gLittleBtns/gSetting/imgBtn"));
    app.advance(300);
    EXPECT_TRUE(app.find("gSettingBox"));
    app.tap("gSettingBox/imgClose");
    app.advance(400);
    // The mail read meanwhile: closing the overlay redraws the bar and the buttons in place.
    userModel::data.readState = 0;
    userModel::data.money = 4321;
    map.view()->onMailClosed();
    EXPECT_FALSE(visible("gLittleBtns/gMail/imgRed"));
    EXPECT_EQ(app.text("map/gTop/gResource/money/txtValue"), "4321");
    EXPECT_EQ(map.current(), "scene.map.mapView");
    // Redrawn buttons keep one handler: a tap opens one settings popup.
    ASSERT_TRUE(app.tap("gLittleBtns/gSetting/imgBtn"));
    app.advance(400);
    int boxes = 0;
    for (const auto& c : map.view()->view()->children()) boxes += c->name == "gSettingBox";
    EXPECT_EQ(boxes, 1);
}

TEST_F(CityMap, clouds_drift_while_the_map_stands_and_their_frame_work_ends_with_it) {
    map.enter();
    auto clouds = app.find("content/clouds");
    ASSERT_TRUE(clouds);
    auto* g = clouds->asGroup();
    ASSERT_EQ(g->numChildren(), 2);
    const double x0 = g->child(1)->x, x1 = g->child(2)->x;
    app.advance(1000);
    EXPECT_GT(g->child(1)->x, x0);
    EXPECT_GT(g->child(2)->x, x1);
    const auto listener = map.view()->cloudListener();
    EXPECT_TRUE(engine::frame::hasListener(listener));
    gFunc::gotoScene("default.storyView");
    app.advance(600);
    EXPECT_TRUE(clouds->isDead());
    EXPECT_FALSE(engine::frame::hasListener(listener));
}

TEST_F(CityMap, during_tutorial_step_nine_the_map_is_held_until_a_locked_building_is_tapped) {
    map.login({{"officeLV", 2}});
    // The map's own step, as the current one.
    std::vector<gGuide::Step> steps;
    for (const auto& s : gGuide::data())
        if (s.id == 9) steps.push_back(s);
    ASSERT_EQ(steps.size(), 1u);
    gGuide::replaceForTests(steps);
    gGuide::setHadDoneGuideID(0);
    ASSERT_EQ(gGuide::guideID(), 9);
    map.open();
    ASSERT_EQ(map.current(), "scene.map.mapView");
    ASSERT_FALSE(drawn::screenshot("map_tutorial").empty());
    // The guide's dialogue first: a tap goes on to the highlight over the campaign building.
    engine::input::tapAt(375, 667);
    app.advance(300);
    auto city = map.view()->city();
    engine::input::drag({700, 500}, {100, 500}, 10);
    app.advance(1000);
    EXPECT_EQ(city->getContentPosition().x, -540);
    // A tap on a building with a rule frees the map: the yamen, locked without its servants,
    // lies on the screen at this offset. (The guide's layer is put away as its hole would.)
    while (gGuide::group()->numChildren() > 0) gGuide::group()->child(1)->removeSelf();
    engine::input::injectTouch("began", 890 - 540, 700, 1);
    app.advance(20);
    engine::input::injectTouch("ended", 890 - 540, 700, 1);
    app.advance(50);
    EXPECT_TRUE(app.shows("解锁条件：解锁十五个门客"));
    engine::input::drag({700, 500}, {300, 500}, 10);
    app.advance(1000);
    EXPECT_LT(city->getContentPosition().x, -700);
}

}  // namespace
