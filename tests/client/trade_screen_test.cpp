// The voyage as a player sails it, against the local server: entering from the city map at the
// day's first city (the boat sailing in), a won trade watched on the balance and the boat
// sailing on, a lost one, the page turned after city 20, entering further up the chain, the
// one-key run, the ranking, and the day's end refusing every action.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "data/fixationConfig.h"
#include "data/serverData.h"
#include "model/userModel.h"
#include "scene/map/tradeView.h"
#include "scene/map/tradeViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "util/numlib.h"
#include "map_support.h"
#include "trade_support.h"
#include "yamen_support.h"

using nlohmann::json;

namespace {

constexpr const char* kStrip = "trade/gMap/gWindow/gStrip";

class TradeScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // Logs in, sets the world's voyage and opens the screen through navigation.
    void open(const std::string& guid, int64_t cur = 1, int64_t money = 100000000, int64_t best = 0) {
        tradetest::loginVoyager(app, guid, money);
        if (cur > 1 || best > 0) tradetest::voyageAt(app, cur, best);
        screens::freeKeptModels();
        gFunc::gotoScene("map.tradeView");
        app.advance(100);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.tradeView");
    }
    std::shared_ptr<scene::map::tradeView> view() {
        return std::dynamic_pointer_cast<scene::map::tradeView>(engine::composer::getScene("scene.map.tradeView"));
    }
    const scene::map::tradeViewModel::Data& data() { return view()->m()->data; }
    std::string house(int64_t n, const std::string& part = "") {
        return std::string(kStrip) + "/gHouse/house" + std::to_string(n) + (part.empty() ? "" : "/" + part);
    }
    bool drawn(const std::string& path) { return app.drawn(path); }
    std::pair<double, double> boatAt() {
        auto b = view()->boat();
        return {b->x, b->y};
    }
    double until(const std::string& path, double limitMs) {
        for (double t = 0; t <= limitMs; t += 100) {
            if (app.find(path)) return t;
            app.advance(100);
        }
        return -1;
    }
    // Taps the current city, trades, and watches the contest to its result panel.
    void tradeCurrent(int64_t n) {
        ASSERT_TRUE(app.tap(house(n, "gPlate")));
        app.advance(300);
        ASSERT_TRUE(app.find("tradeDialog"));
        yamentest::press(app, "tradeDialog/panel/btnTrade");
        app.advance(100);
        ASSERT_TRUE(app.find("tradeBattle"));
        ASSERT_GE(until("tradeResult", 6000), 0);
        app.advance(300);  // the pop-in swallows taps
    }
    // Taps the result panel away beside it (its middle may hold an award's icon, which opens
    // the award) and runs the clock until it has gone (the sailing, after a win, starts then).
    void dismissResult() {
        engine::input::tapAt(40, 1250);
        for (int k = 0; k < 50 && app.find("tradeResult"); ++k) app.advance(20);
    }
    std::string errors() {
        std::ifstream in(app.docs() + "/error.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TradeScreen, from_the_city_map_the_boat_sails_in_to_the_first_city_under_a_blocker) {
    tradetest::loginVoyager(app, "G-TRADE-MAP");
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    maptest::Map map{app};
    map.open();
    map.tapCity(515, 365);
    ASSERT_TRUE(map.until([&] { return map.current() == "scene.map.tradeView"; }, 2000));
    app.advance(100);
    ASSERT_EQ(app.server().received("100400").size(), 1u);
    EXPECT_EQ(app.server().received("100400")[0]["guid"], "G-TRADE-MAP");
    // The shore's window: map y 400 to 1734, both backgrounds on pages 0 and 1.
    EXPECT_DOUBLE_EQ(view()->viewOffset(), -400);
    EXPECT_EQ(view()->backgroundPage(0), 0);
    EXPECT_EQ(view()->backgroundPage(1), 1);
    EXPECT_TRUE(drawn(std::string(kStrip) + "/imgShore"));
    EXPECT_EQ(app.text("trade/gTop/txtMoney"), "银两：1亿");
    EXPECT_EQ(app.text("trade/gFrame/txtOneKeyHint"), "*单日最高通商胜利5场解锁一键通商");
    EXPECT_FALSE(drawn("trade/gFrame/btnOneKey"));
    // Only the current city shows, framed and marked; the nineteen ahead are hidden.
    EXPECT_TRUE(drawn(house(1, "imgMarker")));
    EXPECT_TRUE(drawn(house(1, "gPlate/imgFrame")));
    EXPECT_EQ(app.text(house(1, "gPlate/txtName")), "1.临州");
    for (int n = 2; n <= 20; ++n) EXPECT_FALSE(drawn(house(n))) << n;
    EXPECT_FALSE(app.find(house(21)));
    // The boat comes up from below the first city, 7 ms a point: 170 points in 1,190 ms.
    ASSERT_TRUE(app.find("sailBlocker"));
    auto [x0, y0] = boatAt();
    EXPECT_DOUBLE_EQ(x0, 322);
    EXPECT_GT(y0, 1300);
    EXPECT_LT(y0, 1400);
    EXPECT_EQ(view()->boat()->sequence(), "0");
    // Touches do nothing until it arrives.
    app.tap(house(1, "gPlate"));
    app.advance(200);
    EXPECT_FALSE(app.find("tradeDialog"));
    app.advance(1000);
    EXPECT_DOUBLE_EQ(boatAt().second, 1230);
    EXPECT_FALSE(app.find("sailBlocker"));
    EXPECT_TRUE(drawn::shotAndCheck("trade_start"));
    EXPECT_EQ(errors(), "");
}

TEST_F(TradeScreen, a_won_trade_plays_the_balance_to_its_result_and_the_boat_sails_on_while_the_view_leaves_the_shore) {
    open("G-TRADE-WIN");
    app.advance(1300);
    ASSERT_TRUE(app.tap(house(1, "gPlate")));
    app.advance(300);
    ASSERT_TRUE(app.find("tradeDialog"));
    EXPECT_EQ(app.text("tradeDialog/panel/txtMoney"), "银两：8000");
    EXPECT_EQ(app.text("tradeDialog/panel/txtBrains"), "智力：1060");
    // The city may give two things: two slots glow, four are empty frames.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(app.find("tradeDialog/panel/slot" + std::to_string(i) + "/effLight") != nullptr, i <= 2) << i;
    EXPECT_TRUE(drawn::shotAndCheck("trade_dialog"));
    const int64_t before = userModel::data.money;
    view()->contestRandom.seed(3);
    yamentest::press(app, "tradeDialog/panel/btnTrade");
    app.advance(100);
    ASSERT_EQ(app.server().received("100401").size(), 1u);
    EXPECT_EQ(app.server().received("100401")[0]["tradeID"], 1);
    EXPECT_FALSE(app.find("tradeDialog"));
    ASSERT_TRUE(app.find("tradeBattle"));
    EXPECT_EQ(app.text("tradeBattle/gCity/txtName"), "临州");
    // A clear win: the player's pan takes 30 coins, the city's 10; four swings then the tilt.
    app.advance(1500);
    auto beam = app.find("tradeBattle/imgBeam");
    ASSERT_TRUE(beam);
    EXPECT_TRUE(drawn::shotAndCheck("trade_contest"));
    ASSERT_GE(until("tradeResult", 5000), 0);
    app.advance(300);
    EXPECT_NEAR(beam->rotation, -12, 1e-6);  // down on the player's side
    EXPECT_GT(app.find("tradeBattle/gLeftPan")->y, 40);
    int coins[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        coins[k] = static_cast<int>(app.texts(k == 0 ? "tradeBattle/gLeftPan/coin" : "tradeBattle/gRightPan/coin").size());
    EXPECT_EQ(coins[0], 30);
    EXPECT_EQ(coins[1], 10);
    EXPECT_EQ(app.text("tradeBattle/gUser/txtMoney"), numlib::Y(userModel::data.money));
    EXPECT_EQ(app.text("tradeBattle/gCity/txtMoney"), "0");
    EXPECT_EQ(app.text("tradeResult/panel/txtResult"), "成功通商 1.临州");
    EXPECT_EQ(app.text("tradeResult/panel/txtSpent"), "大人消耗 " + numlib::Y(before - userModel::data.money) + " 银两");
    EXPECT_EQ(app.text("tradeResult/panel/txtScore"), "通商分数+5");
    EXPECT_TRUE(app.find("tradeResult/panel/awardScroll"));
    EXPECT_TRUE(drawn::shotAndCheck("trade_result"));

    dismissResult();
    app.advance(300);
    EXPECT_FALSE(app.find("tradeBattle"));
    // The sailing: the view scrolls from the shore to window 0 in a second, the boat takes
    // route 1 (213 points, 1,491 ms) under the blocker; the won city passed, the next current.
    ASSERT_TRUE(app.find("sailBlocker"));
    EXPECT_TRUE(drawn(house(1, "gPlate/imgPass")));
    EXPECT_TRUE(drawn(house(2, "imgMarker")));
    EXPECT_FALSE(drawn(house(3)));
    const double mid = view()->viewOffset();
    EXPECT_GT(mid, -400);
    EXPECT_LT(mid, 0);
    auto [bx, by] = boatAt();
    EXPECT_LT(bx, 322);
    EXPECT_GT(bx, 199);
    EXPECT_EQ(view()->boat()->sequence(), "3");
    EXPECT_TRUE(drawn::shotAndCheck("trade_sailing"));
    app.advance(1250);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 0);
    EXPECT_DOUBLE_EQ(boatAt().first, 199);
    EXPECT_DOUBLE_EQ(boatAt().second, 1056);
    EXPECT_FALSE(app.find("sailBlocker"));
    EXPECT_EQ(data().curMap, 2);
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-TRADE-WIN")["money"], userModel::data.money);
    EXPECT_EQ(errors(), "");
}

TEST_F(TradeScreen, a_lost_trade_shows_no_gains_and_stays_at_the_city) {
    open("G-TRADE-LOSS", 1, 100);
    app.advance(1300);
    view()->contestRandom.seed(5);
    tradeCurrent(1);
    EXPECT_EQ(app.text("tradeResult/panel/txtResult"), "请官老爷再接再厉哦");
    EXPECT_FALSE(app.find("tradeResult/panel/txtScore"));
    EXPECT_FALSE(app.find("tradeResult/panel/awardScroll"));
    // A clear loss: down on the city's side.
    EXPECT_NEAR(app.find("tradeBattle/imgBeam")->rotation, 12, 1e-6);
    EXPECT_EQ(app.text("tradeBattle/gUser/txtMoney"), "50");
    EXPECT_TRUE(drawn::shotAndCheck("trade_lost"));
    // A tap on the panel's face takes it away too.
    engine::input::tapAt(375, 660);
    app.advance(400);
    EXPECT_FALSE(app.find("tradeResult"));
    EXPECT_FALSE(app.find("tradeBattle"));
    EXPECT_FALSE(app.find("sailBlocker"));
    EXPECT_EQ(data().curMap, 1);
    EXPECT_DOUBLE_EQ(boatAt().second, 1230);
    EXPECT_TRUE(drawn(house(1, "imgMarker")));
    EXPECT_EQ(app.text("trade/gTop/txtMoney"), "银两：50");
}

// The one-key button shows at the bottom left; the plates of the cities beside it (2 and 11 of
// a page) stay tappable.
TEST_F(TradeScreen, the_current_city_opens_its_dialog_beside_the_one_key_button) {
    open("G-TRADE-BESIDE", 2, 100000000, 5);
    for (int64_t cur : {2, 11, 22}) {
        SCOPED_TRACE(cur);
        tradetest::voyageAt(app, cur, 5);
        gFunc::gotoScene("map.tradeView");
        app.advance(500);
        ASSERT_EQ(data().curMap, cur);
        ASSERT_TRUE(drawn("trade/gFrame/btnOneKey"));
        yamentest::press(app, house(cur, "gPlate"));
        app.advance(300);
        EXPECT_TRUE(app.find("tradeDialog"));
        EXPECT_FALSE(app.find("tradeOneKey"));
        gFunc::gotoScene("map.mapView");
        app.advance(500);
    }
}

// A city table of 30 rows, some with image numbers that are no whole number in range: past its
// last row the last page stands all passed with the boat at city 30, and a bad number draws no
// picture rather than naming a file.
TEST_F(TradeScreen, a_short_table_ends_the_chain_at_its_last_row_and_bad_image_numbers_draw_nothing) {
    tradetest::loginVoyager(app, "G-TRADE-SHORT");
    tradetest::voyageAt(app, 31);
    const json bad[] = {"x", -1, 1e15, "../1", nullptr};
    serverData::data["tradeLevel"] = json::array();
    for (int n = 1; n <= 30; ++n) {
        const json image = n >= 21 && n <= 25 ? bad[n - 21] : json(n % 6 + 1);
        serverData::data["tradeLevel"].push_back(
            {{"levelNum", n}, {"levelName", "城" + std::to_string(n)}, {"imageID", image}, {"money", 100}, {"brains", 10}});
    }
    screens::freeKeptModels();
    gFunc::gotoScene("map.tradeView");
    app.advance(100);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.tradeView");
    EXPECT_TRUE(app.shows("已通关所有通商城市，请明日再来"));
    EXPECT_FALSE(app.find("sailBlocker"));
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 2668);
    EXPECT_DOUBLE_EQ(boatAt().first, 265);
    EXPECT_DOUBLE_EQ(boatAt().second, 300 - 2668);
    for (int n = 21; n <= 30; ++n) {
        EXPECT_TRUE(drawn(house(n, "gPlate/imgPass"))) << n;
        EXPECT_EQ(app.find(house(n, "imgBuild")) != nullptr, n > 25) << n;
    }
    EXPECT_FALSE(app.find(house(31)));
    EXPECT_EQ(errors(), "");
}

TEST_F(TradeScreen, entering_at_city_21_stands_on_the_second_page) {
    open("G-TRADE-21", 21);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 2668);
    EXPECT_EQ(view()->backgroundPage(0), 1);
    EXPECT_EQ(view()->backgroundPage(1), 2);
    EXPECT_FALSE(app.find("sailBlocker"));
    EXPECT_DOUBLE_EQ(boatAt().first, 322);
    EXPECT_DOUBLE_EQ(boatAt().second, 1230 - 2668);
    EXPECT_FALSE(app.find(house(20)));
    EXPECT_TRUE(drawn(house(21, "imgMarker")));
    EXPECT_EQ(app.text(house(21, "gPlate/txtName")), "21.临城");
    EXPECT_DOUBLE_EQ(app.find(house(21, "gPlate"))->y, 1197 + 32 + 40 - 2668);
    for (int n = 22; n <= 40; ++n) EXPECT_FALSE(drawn(house(n))) << n;
    EXPECT_TRUE(drawn::shotAndCheck("trade_page2"));
}

TEST_F(TradeScreen, winning_city_20_stamps_it_sails_off_the_page_and_redraws_the_next_page) {
    open("G-TRADE-20", 20);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 1334);
    tradeCurrent(20);
    dismissResult();
    // The stamp at once; the old page stays while the boat leaves it.
    EXPECT_TRUE(drawn(house(20, "gPlate/imgPass")));
    EXPECT_FALSE(drawn(house(20, "gPlate/imgFrame")));
    EXPECT_TRUE(app.find(house(1)));
    EXPECT_EQ(view()->shownCity(), 21);
    // Route 20's four first legs take 2,869 ms; the view then moves to window 2.
    app.advance(2800);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 1334);
    app.advance(200);
    EXPECT_GT(view()->viewOffset(), 1334);
    app.advance(500);
    EXPECT_DOUBLE_EQ(boatAt().first, 320);
    EXPECT_DOUBLE_EQ(boatAt().second, -1440);
    EXPECT_TRUE(app.find(house(1)));
    // 3,700 ms after the sailing began the next page's houses replace the first's.
    app.advance(250);
    EXPECT_FALSE(app.find(house(1)));
    ASSERT_TRUE(app.find(house(21, "imgMarker")));
    EXPECT_TRUE(app.find(house(21, "imgMarker"))->isVisible);
    app.advance(1000);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 2668);
    EXPECT_TRUE(drawn(house(21, "imgMarker")));
    EXPECT_EQ(view()->backgroundPage(0), 0);
    EXPECT_EQ(view()->backgroundPage(1), 1);
}

// After a page's tenth and twentieth city the view moves up a window once the boat leaves the
// half page; after city 60 the backgrounds move on to pages 2 and 3 too.
TEST_F(TradeScreen, the_view_and_the_backgrounds_follow_the_boat_up_the_chain) {
    struct Case {
        int64_t cur;
        double before, after;  // view offsets
        int64_t firstPageAfter;
        double legsMs;  // until the leg that moves the view has ended
    };
    const Case cases[] = {{10, 0, 1334, 0, 2170}, {60, 5 * 1334, 6 * 1334, 2, 2869}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur);
        open("G-TRADE-UP-" + std::to_string(c.cur), c.cur, 1000000000000);
        EXPECT_DOUBLE_EQ(view()->viewOffset(), c.before);
        tradeCurrent(c.cur);
        dismissResult();
        // Within a page the houses of the next half page are laid out, all but the new current
    // city hidden.
        if (c.cur % 20 != 0) {
            ASSERT_TRUE(app.find(house(c.cur + 2)));
            EXPECT_TRUE(app.find(house(c.cur + 1, "imgMarker"))->isVisible);
            EXPECT_FALSE(app.find(house(c.cur + 2))->isVisible);
        }
        app.advance(c.legsMs - 100);
        EXPECT_DOUBLE_EQ(view()->viewOffset(), c.before);
        app.advance(1300);
        EXPECT_DOUBLE_EQ(view()->viewOffset(), c.after);
        EXPECT_EQ(view()->backgroundPage(0), c.firstPageAfter);
        EXPECT_EQ(view()->backgroundPage(1), c.firstPageAfter + 1);
        gFunc::gotoScene("map.mapView");
        app.advance(500);
    }
}

TEST_F(TradeScreen, the_one_key_run_trades_to_the_chosen_city_and_the_screen_jumps_there) {
    open("G-TRADE-KEY", 3, 10000000000, 5);
    EXPECT_TRUE(drawn("trade/gFrame/btnOneKey"));
    EXPECT_FALSE(drawn("trade/gFrame/txtOneKeyHint"));
    yamentest::press(app, "trade/gFrame/btnOneKey");
    app.advance(400);
    ASSERT_TRUE(app.find("tradeOneKey"));
    ASSERT_EQ(app.server().received("100402").size(), 1u);
    const auto costs = *data().oneKeyData;
    ASSERT_GE(costs.size(), 25u);
    EXPECT_EQ(app.text("tradeOneKey/panel/gBubble/txtWave"), "3");
    EXPECT_TRUE(drawn::shotAndCheck("trade_onekey"));
    yamentest::press(app, "tradeOneKey/panel/btnMinus");  // held at the first city
    EXPECT_EQ(app.text("tradeOneKey/panel/gBubble/txtWave"), "3");
    // 24 plus taps: city 27, the cost of the run to it.
    for (int k = 0; k < 24; ++k) yamentest::press(app, "tradeOneKey/panel/btnPlus");
    EXPECT_EQ(app.text("tradeOneKey/panel/gBubble/txtWave"), "27");
    EXPECT_EQ(app.text("tradeOneKey/panel/txtCost/txtPart2"), numlib::Y(costs[24]));
    yamentest::press(app, "tradeOneKey/panel/btnGo");
    app.advance(400);
    ASSERT_EQ(app.server().received("100403").size(), 1u);
    EXPECT_EQ(app.server().received("100403")[0]["levelNum"], 27);
    EXPECT_FALSE(app.find("tradeOneKey"));
    ASSERT_TRUE(app.find("tradeResult"));
    EXPECT_EQ(app.text("tradeResult/panel/txtResult"), "成功通商25个国家，获得以下奖励");
    EXPECT_EQ(app.text("tradeResult/panel/txtScore"), "通商分数+" + std::to_string(data().awardScore));
    // The run's drops merged, five or more kinds: four icons a row 130 apart from x 178.
    const int kinds = static_cast<int>(data().awardWin.size());
    ASSERT_GE(kinds, 5);
    for (int i = 1; i <= kinds; ++i) {
        auto icon = app.find("tradeResult/panel/awardScroll/icon" + std::to_string(i));
        ASSERT_TRUE(icon) << i;
        const auto c = icon->contentBounds().center();
        EXPECT_NEAR(c.x, 178 + 130 * ((i - 1) % 4), 1) << i;
        if (i > 4) EXPECT_NEAR(c.y, app.find("tradeResult/panel/awardScroll/icon1")->contentBounds().center().y + 130, 1);
    }
    EXPECT_TRUE(drawn::shotAndCheck("trade_onekey_result"));
    dismissResult();
    // Window 2, backgrounds on pages 1 and 2, cities 21 to 26 passed, 27 current, the boat there.
    EXPECT_EQ(data().curMap, 28);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 2668);
    EXPECT_EQ(view()->backgroundPage(0), 1);
    for (int n = 21; n <= 27; ++n) EXPECT_TRUE(drawn(house(n, "gPlate/imgPass"))) << n;
    EXPECT_TRUE(drawn(house(28, "imgMarker")));
    EXPECT_DOUBLE_EQ(boatAt().first, 590);
    EXPECT_DOUBLE_EQ(boatAt().second, 555 - 2668);
    EXPECT_FALSE(app.find("sailBlocker"));
}

TEST_F(TradeScreen, the_ranking_lists_the_world_s_traders_with_the_player_s_own_line) {
    open("G-TRADE-RANK", 4);
    yamentest::press(app, "trade/gFrame/btnRank");
    app.advance(500);
    ASSERT_EQ(app.server().received("100404").size(), 1u);
    ASSERT_TRUE(app.find("tradeRank"));
    EXPECT_EQ(app.text("tradeRank/panel/txtHead3"), "通商分数");
    EXPECT_EQ(app.text("tradeRank/panel/txtMine/txtPart2"), userModel::data.nickName);
    EXPECT_EQ(app.text("tradeRank/panel/txtMine/txtPart6"), "15");
    EXPECT_TRUE(drawn::shotAndCheck("trade_rank"));
}

TEST_F(TradeScreen, winning_the_last_city_sails_nowhere_and_the_last_page_stands_all_passed) {
    open("G-TRADE-200", 200, 100000000000000);
    EXPECT_DOUBLE_EQ(view()->viewOffset(), 1334 * 19);
    tradeCurrent(200);
    dismissResult();
    EXPECT_FALSE(app.find("sailBlocker"));
    const auto rest = boatAt();
    app.advance(3800);
    EXPECT_EQ(boatAt(), rest);
    EXPECT_DOUBLE_EQ(rest.first, 370);
    EXPECT_DOUBLE_EQ(rest.second, -1020 - 9 * 2668);
    EXPECT_TRUE(app.shows("已通关所有通商城市，请明日再来"));
    // The upper half page in the view, the lower half passed below it.
    for (int n = 181; n <= 200; ++n) {
        ASSERT_TRUE(app.find(house(n, "gPlate/imgPass"))) << n;
        EXPECT_TRUE(app.find(house(n, "gPlate/imgPass"))->isVisible) << n;
        EXPECT_EQ(drawn(house(n)), n > 190) << n;
    }
    EXPECT_FALSE(app.find(house(200, "imgMarker")) && drawn(house(200, "imgMarker")));
}

TEST_F(TradeScreen, past_the_day_s_end_every_action_shows_the_notice_and_sends_nothing) {
    open("G-TRADE-DAY", 2, 100000000, 5);
    const std::vector<std::vector<std::string>> walks = {{house(2, "gPlate"), "tradeDialog/panel/btnTrade"},
                                                         {"trade/gFrame/btnOneKey"}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.back());
        app.jumpClock(data().refTime - timelib::getCurTime());
        app.server().clearReceived();
        for (const auto& step : walk) {
            yamentest::press(app, step);
            app.advance(400);
        }
        EXPECT_TRUE(app.shows("通商刷新中！"));
        EXPECT_TRUE(app.server().received("100401").empty());
        EXPECT_TRUE(app.server().received("100402").empty());
        yamentest::press(app, "gOk/btn");
        app.advance(1500);
        EXPECT_NE(engine::composer::getSceneName("current"), "scene.map.tradeView");
        // The new day starts again at city 1; the world is put back at city 2 for the next walk.
        tradetest::voyageAt(app, 2, 5);
        gFunc::gotoScene("map.tradeView");
        app.advance(500);
    }
}

}  // namespace
