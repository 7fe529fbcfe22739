// The summons panel as a player uses it, against the local server: the energy tick and its one
// button, the one-key offer, restoring with item 53, the random summons' lift and the one-key
// result grid.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "ui/module/listView.h"
#include "model/userModel.h"
#include "scene/home/wifeViewModel.h"
#include "tools/timelib.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "wife_support.h"

using nlohmann::json;

namespace {

class WivesSummons : public ::testing::Test {
  protected:
    void SetUp() override { wifetest::loginWithWives(app); }
    // Opens the screen with this energy pair (count, seconds since the last gain).
    void open(int64_t count, int64_t ago) {
        const int64_t now = timelib::getCurTime();
        app.server().reply("060100", {{"stat", 1},
                                      {"unLock", {1, 2, 3, 4, 6}},
                                      {"energy", {count, now - ago}},
                                      {"wivies", {{1, 18, 1, 1200}, {2, 12, 2, 300}}}});
        gFunc::gotoScene("home.wifeView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    }
    bool visible(const std::string& path) { return app.drawn(path); }
    // The one button the panel shows.
    std::string shownButton() {
        std::string shown;
        for (const char* b : {"btnRandom", "btnRestore", "btnOneKey"})
            if (visible(std::string("gSummons/") + b)) shown += b;
        return shown;
    }
    std::string energy() { return app.text("gSummons/txtEnergy"); }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    harness::ClientHarness app;
};

TEST_F(WivesSummons, the_energy_ticks_on_the_game_clock_and_picks_the_one_button) {
    const int64_t cap = scene::home::wifeViewModel::energyCap();
    ASSERT_EQ(cap, 6);  // VIP 3
    struct Case {
        int64_t count, ago;
        std::string text, button;
    } cases[] = {{0, 600, "  00:20:00", "btnRestore"},
                 {0, 0, "  00:30:00", "btnRestore"},
                 {6, 0, "6/6", "btnRandom"},
                 {2, 0, "2/6", "btnRandom"},
                 {2, 3600, "4/6", "btnRandom"},
                 {5, 36000, "6/6", "btnRandom"},
                 {0, -9000, "  00:30:00", "btnRestore"}};  // a last gain ahead of the clock
    for (const auto& c : cases) {
        open(c.count, c.ago);
        EXPECT_EQ(energy(), c.text) << c.count << " " << c.ago;
        EXPECT_EQ(shownButton(), c.button) << c.count << " " << c.ago;
    }
    // No pair from the server: nothing to count, the restore button.
    app.server().reply("060100", {{"stat", 1}, {"unLock", {1, 2}}, {"wivies", json::array()}});
    gFunc::gotoScene("home.wifeView");
    app.advance(400);
    EXPECT_EQ(energy(), "0/6");
    EXPECT_EQ(shownButton(), "btnRestore");
    // 1800 s after the last gain the count becomes 1 and the summons button returns.
    open(0, 600);
    timelib::setCurTime(timelib::getCurTime() + 1198);
    app.advance(1000);
    EXPECT_EQ(energy(), "  00:00:01");
    app.advance(1000);
    EXPECT_EQ(energy(), "1/6");
    EXPECT_EQ(shownButton(), "btnRandom");
    shot("wives_summons_ready");
}

TEST_F(WivesSummons, the_one_key_offer_follows_the_vip_level_and_the_servers_switch) {
    struct Case {
        int64_t vip;
        int oneKeyWife;
        bool box, hint;
    } cases[] = {{2, 1, false, true}, {3, 1, true, false}, {9, 1, true, false}, {3, 0, false, false}};
    for (const auto& c : cases) {
        userModel::data.vipLV = c.vip;
        userModel::sceneData.oneKeySwitch.oneKeyWife = c.oneKeyWife;
        open(2, 0);
        EXPECT_EQ(static_cast<bool>(app.find("gSummons/chkOneKey")), c.box) << c.vip << " " << c.oneKeyWife;
        EXPECT_EQ(static_cast<bool>(app.find("gSummons/txtOneKey")), c.box);
        EXPECT_EQ(app.text("gSummons/txtVipHint"), c.hint ? "*VIP3解锁一键传唤" : "");
    }
    // The tick switches the button at once, and the choice lasts beyond the screen.
    userModel::data.vipLV = 3;
    userModel::sceneData.oneKeySwitch.oneKeyWife = 1;
    open(2, 0);
    EXPECT_EQ(shownButton(), "btnRandom");
    ASSERT_TRUE(app.tap("gSummons/chkOneKey"));
    app.advance(50);
    EXPECT_TRUE(userModel::sceneData.isOneWife);
    EXPECT_EQ(shownButton(), "btnOneKey");
    open(2, 0);
    EXPECT_EQ(shownButton(), "btnOneKey");
    app.tap("gSummons/chkOneKey");
    app.advance(50);
    EXPECT_FALSE(userModel::sceneData.isOneWife);
    EXPECT_EQ(shownButton(), "btnRandom");
}

TEST_F(WivesSummons, restoring_asks_for_item_53_unless_one_key_is_ticked_and_refuses_without_it) {
    open(0, 0);
    ASSERT_TRUE(app.tap("gSummons/btnRestore"));
    app.advance(300);
    EXPECT_TRUE(app.shows("是否消耗"));
    EXPECT_TRUE(app.shows("恢复精力"));
    EXPECT_TRUE(app.shows("精力丹x1"));
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(100);
    ASSERT_EQ(app.server().received("060104").size(), 1u);
    EXPECT_EQ(app.server().received("060104")[0]["propID"], 53);
    EXPECT_EQ(userModel::data.props.at(53).number, 1);
    EXPECT_EQ(energy(), "5/6");  // the tab is built again with the server's pair
    EXPECT_EQ(shownButton(), "btnRandom");

    // Ticked: no question.
    open(0, 0);
    userModel::sceneData.isOneWife = true;
    app.tap("gSummons/btnRestore");
    app.advance(100);
    EXPECT_FALSE(app.find("gCost"));
    EXPECT_EQ(app.server().received("060104").size(), 2u);
    EXPECT_EQ(userModel::data.props.at(53).number, 0);

    // None left: refused before sending.
    open(0, 0);
    app.tap("gSummons/btnRestore");
    app.advance(100);
    EXPECT_TRUE(app.shows("道具不足！"));
    EXPECT_EQ(app.server().received("060104").size(), 2u);
}

TEST_F(WivesSummons, a_random_summons_lifts_her_row_then_shows_her_and_the_birth_popup) {
    open(2, 0);
    ASSERT_TRUE(app.tap("gSummons/btnRandom"));
    app.advance(50);
    ASSERT_EQ(app.server().received("060103").size(), 1u);
    const int imageID = app.server().received("060103")[0]["imageID"].get<int>();
    EXPECT_GE(imageID, 1);
    EXPECT_LE(imageID, 5);
    // Wife 2 (the local server's pick) leaves the list for the middle of the screen.
    ASSERT_TRUE(app.find("summonsLayers/summonsDark"));
    ASSERT_TRUE(app.find("summonsLayers/liftedRow/row2"));
    EXPECT_FALSE(app.find("wifeList/row2"));
    EXPECT_TRUE(drawn::liesInside(app.find("summonsLayers/liftedRow/row2/imgBg"), {0, 450, 750, 900}));
    EXPECT_FALSE(app.find("wifeShow"));
    // The list was scrolled to her row (one row down), and the lifted row breathes 1 to 0.9.
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find("wifeList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getContentPosition().y, -300);
    auto lifted = app.find("summonsLayers/liftedRow");
    double smallest = 1;
    for (int k = 0; k < 9; ++k) {
        app.advance(50);
        smallest = std::min(smallest, lifted->xScale);
    }
    EXPECT_NEAR(smallest, 0.9, 0.02);
    shot("wives_summons_lift");
    app.advance(300);
    EXPECT_GT(lifted->xScale, smallest + 0.03);  // on its way back
    app.advance(250);
    ASSERT_TRUE(app.find("wifeShow"));
    EXPECT_FALSE(app.find("summonsLayers/liftedRow"));
    EXPECT_TRUE(app.find("miracleBanner"));  // the reply's miracle
    app.advance(1400);
    EXPECT_FALSE(app.find("wifeShow/show/gFavorRise"));  // a summons has no favour rise
    ASSERT_TRUE(app.find("wifeShow/show/gExpRise1"));
    app.tap("wifeShow/imgDim");
    app.advance(100);
    EXPECT_FALSE(app.find("wifeShow"));
    EXPECT_FALSE(app.find("summonsLayers"));
    ASSERT_TRUE(app.find("birthPopup/popup/imgTitle"));
    EXPECT_EQ(userModel::data.childs.at(202)->mommy, 2);
    EXPECT_EQ(userModel::data.wives.at(2).exp, 700);
    // "否" leaves the rebuilt tab with the server's energy.
    app.advance(1000);
    ASSERT_TRUE(app.tap("birthPopup/popup/btnNo"));
    app.advance(100);
    EXPECT_FALSE(app.find("birthPopup"));
    EXPECT_TRUE(app.find("wifeList/row2"));
    EXPECT_EQ(energy(), "4/6");
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    // The summons' banner is still running; a tap on a wife row takes it away with the detail.
    ASSERT_TRUE(app.find("miracleBanner"));
    ASSERT_TRUE(app.tap("wifeList/row1"));
    app.advance(100);
    EXPECT_FALSE(app.find("miracleBanner"));
    EXPECT_TRUE(app.find("detail/gBase"));
}

TEST_F(WivesSummons, a_tap_on_the_dark_layer_cuts_the_lift_short_from_200_ms) {
    app.server().reply("060103", {{"stat", 1}, {"energy", {{1, timelib::getCurTime()}, 1, 1300, 0}}, {"child", json::array()}});
    open(2, 0);
    app.tap("gSummons/btnRandom");
    app.advance(50);
    ASSERT_TRUE(app.find("summonsLayers/summonsDark"));
    app.tap("summonsLayers/summonsCatch");  // too early
    app.advance(50);
    EXPECT_FALSE(app.find("wifeShow"));
    app.advance(150);
    app.tap("summonsLayers/summonsCatch");
    app.advance(20);
    ASSERT_TRUE(app.find("wifeShow"));
    EXPECT_FALSE(app.find("miracleBanner"));
    app.advance(300);
    // This show takes its closing tap from 200 ms after it opened, and no child follows.
    app.tap("wifeShow/imgDim");
    app.advance(50);
    EXPECT_FALSE(app.find("wifeShow"));
    EXPECT_FALSE(app.find("birthPopup"));
    app.advance(1500);
    EXPECT_FALSE(app.find("wifeShow"));  // opened once only
    EXPECT_EQ(energy(), "1/6");
}

TEST_F(WivesSummons, the_one_key_summons_lists_each_gain_with_its_miracles_and_writes_the_exp_on_closing) {
    userModel::sceneData.isOneWife = true;
    open(3, 0);
    ASSERT_TRUE(app.tap("gSummons/btnOneKey"));
    app.advance(50);
    ASSERT_EQ(app.server().received("060106").size(), 1u);
    ASSERT_TRUE(app.find("oneKeyResult"));
    EXPECT_TRUE(app.shows("一键传唤不触发生子"));
    const std::pair<const char*, const char*> texts[] = {
        {"cell1/txtGain", " +300"}, {"cell1/txtMiracle", "触发神迹 x1"}, {"cell2/txtGain", " +600"},
        {"cell3/txtMiracle", "触发神迹 x2"}, {"cell4/txtGain", " +200"}};
    for (const auto& [path, text] : texts) EXPECT_EQ(app.text(std::string("oneKeyResult/grid/") + path), text) << path;
    EXPECT_FALSE(app.find("oneKeyResult/grid/cell2/txtMiracle"));
    EXPECT_FALSE(app.find("miracleBanner"));
    app.advance(400);
    EXPECT_TRUE(app.find("miracleBanner"));
    app.advance(800);
    EXPECT_EQ(userModel::data.wives.at(1).exp, 1200);  // not yet written
    shot("wives_one_key");
    app.tap("oneKeyResult/resultTap");
    app.advance(50);
    EXPECT_FALSE(app.find("oneKeyResult"));
    EXPECT_EQ(userModel::data.wives.at(1).exp, 1500);
    EXPECT_EQ(userModel::data.wives.at(3).exp, 400);
    EXPECT_EQ(energy(), "  00:29:59");  // spent when the reply was sent, over a second ago
}

TEST_F(WivesSummons, a_one_key_result_without_miracles_shows_no_miracle_line_or_banner_and_ignores_early_taps) {
    app.server().reply("060106", {{"stat", 1}, {"energy", {0, timelib::getCurTime()}}, {"exp", {{1, 1210, json::array()}}}});
    userModel::sceneData.isOneWife = true;
    open(1, 0);
    app.tap("gSummons/btnOneKey");
    app.advance(50);
    EXPECT_FALSE(app.find("oneKeyResult/grid/cell1/txtMiracle"));
    app.tap("oneKeyResult/resultTap");  // before 500 ms
    app.advance(50);
    EXPECT_TRUE(app.find("oneKeyResult"));
    app.advance(2000);
    EXPECT_FALSE(app.find("miracleBanner"));
}

}  // namespace
