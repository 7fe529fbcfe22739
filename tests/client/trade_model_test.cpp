// The trade voyage's model: the contest animation's choice, the page shift, the boat's rotation,
// the map's fixed geometry, the mapping of the voyage record, and its requests against the local
// server (the one-key costs asked once, the cities advanced).
#include <gtest/gtest.h>

#include <cmath>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "model_fixture.h"
#include "scene/map/tradeViewModel.h"
#include "support/harness/ClientHarness.h"
#include "client/academy_support.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::map::tradeViewModel;

namespace {

// The TEST_F cases share this fixture, and each test gets its own model, so nothing mapped in one
// test reaches the next.
class TradeModel : public modeltest::ModelTest {
  protected:
    tradeViewModel m;
    // A record is read by position, so the order here matters: the current city comes first, the
    // score sixth, the money seventh and the list of next awards eighth.
    static json record(int64_t cur, int64_t myScore, int64_t money) {
        return {cur, 1, 3, 5, 200, myScore, money, {{2, 1, 0, 1}, {2, 2, 0, 1}}};
    }
};

TEST(TradeRules, the_contest_animation_is_chosen_by_the_tenth_over_the_other_side) {
    struct Case {
        int isWin;
        int64_t mine, city;
        int status;
    };
    // The bar is inclusive and the winner is the side that must clear it. With 1000 against 909,
    // 909 × 1.1 = 999.9 is reached, giving status 1; against 910 it is 1001, giving 2. A loss
    // applies the same test to the city's score, giving 3 or 4. Two zero scores count as clear,
    // and the last case stays a loss although the player's score is higher.
    const Case cases[] = {{1, 1000, 909, 1}, {1, 1000, 910, 2}, {1, 1100, 1000, 1}, {1, 1099, 1000, 2},
                          {0, 909, 1000, 3}, {0, 910, 1000, 4}, {0, 1000, 1100, 3}, {0, 0, 0, 3},
                          {1, 0, 0, 1},      {0, 5000, 100, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(tradeViewModel::getAnimationsStatus(c.isWin, c.mine, c.city), c.status)
            << c.isWin << " " << c.mine << " " << c.city;
}

TEST(TradeRules, the_page_shift_follows_the_current_city_up_to_two_hundred) {
    // A page is 20 cities and 2668 points high, so the shift is (city - 1) / 20 in whole pages: 20
    // gives 0, 21 gives 1. It is held between 0 and 9 pages, which is why 500 gives the same as
    // 200, and 0 and -7 give no shift.
    const std::pair<int64_t, double> cases[] = {{1, 0},     {20, 0},         {21, 2668},     {40, 2668},
                                                {41, 5336}, {200, 9 * 2668}, {500, 9 * 2668}, {0, 0}, {-7, 0}};
    for (auto [cur, shift] : cases) {
        tradeViewModel m;
        m.data.curMap = cur;
        EXPECT_DOUBLE_EQ(m.getMapY(100), 100 - shift) << cur;
    }
}

TEST(TradeRules, the_boat_turns_its_frame_onto_the_heading_of_each_leg) {
    struct Case {
        double fx, fy, tx, ty;
        int facing;
        double angle;
    };
    const double s60 = std::sin(M_PI / 3), c60 = std::cos(M_PI / 3);
    // The y axis points down, so a negative ty sails up. The expected angle is the heading
    // clockwise from up, less the heading the frame already has: right is 90, less 0 for the up
    // frame, is 90, but less 90 for the right frame is 0. Half a turn must come out as -180; +180
    // would look the same but fail here.
    const Case cases[] = {
        {0, 0, 0, -10, 0, 0},            // up with the up frame
        {0, 0, 10, 0, 2, 0},             // right with the right frame
        {0, 0, -10, 0, 1, 0},            // left with the left frame
        {0, 0, 10 * s60, -10 * c60, 4, 0},   // 60° right of up with the up-right frame
        {0, 0, -10 * s60, -10 * c60, 3, 0},  // 60° left of up with the up-left frame
        {0, 0, 10, 0, 0, 90},            // right with the up frame: a quarter turn
        {0, 0, 0, 10, 0, -180},          // down with the up frame: half a turn
        {0, 0, -10, 0, 0, -90},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tradeViewModel::countCuttingAngle({c.fx, c.fy}, {c.tx, c.ty}, c.facing), c.angle, 1e-9)
            << c.tx << "," << c.ty << " facing " << c.facing;
}

TEST(TradeRules, the_map_holds_twenty_cities_twenty_one_routes_that_join_and_thirty_coin_spots) {
    const auto& points = tradeViewModel::getCityPoint();
    ASSERT_EQ(points.size(), 20u);
    // Comparing the two conditions checks both halves of the page: cities 1 to 10 must lie at y
    // 280 or below it on the screen, and cities 11 to 20 above.
    for (std::size_t k = 0; k < 20; ++k) EXPECT_EQ(points[k].second >= 280, k < 10) << k + 1;
    const auto& routes = tradeViewModel::getBoatTravelInfo();
    ASSERT_EQ(routes.size(), 21u);
    const std::size_t legs[] = {1, 1, 1, 1, 1, 1, 3, 1, 1, 3, 3, 1, 2, 1, 6, 1, 2, 1, 1, 1, 5};
    int moves = 0;
    for (std::size_t r = 0; r < 21; ++r) {
        EXPECT_EQ(routes[r].size(), legs[r]) << r;
        for (const auto& leg : routes[r]) {
            moves += leg.isMoveMap;
            EXPECT_EQ(leg.angle, 0);
        }
    }
    // With the total held at two, the two checks that follow also prove that no other leg moves
    // the map.
    EXPECT_EQ(moves, 2);
    EXPECT_TRUE(routes[10][0].isMoveMap);
    EXPECT_TRUE(routes[20][3].isMoveMap);
    // "Same" legs start where the one before ended; the jumps stay.
    EXPECT_EQ(routes[6][1].x, 270);
    EXPECT_EQ(routes[6][1].y, 700);
    EXPECT_EQ(routes[10][2].x, 275);
    EXPECT_EQ(routes[10][2].y, -135);
    // Route 0 ends where route 1 starts; route 20 ends at the next page's route 1 within two points.
    EXPECT_EQ(routes[0][0].objX, routes[1][0].x);
    EXPECT_EQ(routes[0][0].objY, routes[1][0].y);
    EXPECT_NEAR(routes[20][4].objX, routes[1][0].x, 2);
    // Route 20 runs off the top of its page, so its end has a negative y. Adding one page height
    // brings it into the next page's coordinates: -1440 + 2668 = 1228, two points short of route
    // 1's start at 1230.
    EXPECT_EQ(routes[20][4].objY + 2668, routes[1][0].y - 2);
    EXPECT_EQ(tradeViewModel::getAdjustPos(false).size(), 25u);
    EXPECT_EQ(tradeViewModel::getAdjustPos(true).size(), 5u);
    ASSERT_EQ(tradeViewModel::getBoatSheetInfo().size(), 5u);
    EXPECT_EQ(tradeViewModel::getBoatSheetInfo()[4].height, 69);
    // Places on a page: 20 for every twentieth city.
    const std::pair<int64_t, int64_t> places[] = {{1, 1}, {20, 20}, {21, 1}, {40, 20}, {199, 19}};
    for (auto [n, k] : places) EXPECT_EQ(tradeViewModel::placeOnPage(n), k) << n;
    // The shuffle keeps every entry and leaves an empty list alone.
    std::mt19937 random(3);
    std::vector<int> none;
    EXPECT_TRUE(tradeViewModel::disruptionOfOrder(none, random).empty());
    std::vector<int> spots(25);
    for (int i = 0; i < 25; ++i) spots[static_cast<std::size_t>(i)] = i + 1;
    auto shuffled = spots;
    tradeViewModel::disruptionOfOrder(shuffled, random);
    // Sorting alone would also pass for a shuffle that did nothing, so the order must first be
    // seen to change. The fixed seed keeps that from depending on chance.
    EXPECT_NE(shuffled, spots);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, spots);
}

// The order of the records matters, as each is measured against the one mapped before it. The loss
// spends 50000 - 30000 = 20000 with the city still 5; the win spends 30000 - 10000 = 20000, moves
// to city 6 and gains 110 - 100 = 10 points.
TEST_F(TradeModel, a_trade_that_keeps_the_city_is_a_loss_that_still_counts_its_silver_and_score) {
    json enter = {{"info", record(5, 100, 50000)}};
    m.mappingEnter(&enter);
    EXPECT_EQ(m.data.curMap, 5);
    EXPECT_EQ(m.data.nextAward.size(), 2u);
    json lost = {{"info", record(5, 100, 30000)}};
    m.mappingEnter(&lost);
    EXPECT_EQ(m.data.isWin, 0);
    EXPECT_EQ(m.data.useMoney, 20000);
    EXPECT_EQ(m.data.awardScore, 0);
    json won = {{"info", {6, 1, 3, 5, 200, 110, 10000}}};
    m.mappingEnter(&won);
    EXPECT_EQ(m.data.isWin, 1);
    EXPECT_EQ(m.data.useMoney, 20000);
    EXPECT_EQ(m.data.awardScore, 10);
    EXPECT_TRUE(m.data.nextAward.empty());  // no position 8: nothing to show
    // Hostile records keep what is held.
    for (const json& r : {json{{"info", "x"}}, json{{"info", {nullptr, {}, "a"}}}, json::array()}) m.mappingEnter(&r);
    // These are still the won record's values, so a malformed record neither clears nor half
    // overwrites them.
    EXPECT_EQ(m.data.curMap, 6);
    EXPECT_EQ(m.data.myScore, 110);
}

TEST_F(TradeModel, a_short_city_table_counts_as_cleared_past_its_last_row_and_the_one_key_rule) {
    serverData::data["tradeLevel"] = json::array();
    for (int n = 1; n <= 30; ++n)
        serverData::data["tradeLevel"].push_back({{"levelNum", n}, {"levelName", "城"}, {"imageID", 1}, {"money", 100}, {"brains", 10}});
    // City 30 is the last row and still to be traded, so the chain counts as cleared from 31 on,
    // well before city 200.
    const std::pair<int64_t, bool> cases[] = {{1, false}, {30, false}, {31, true}, {201, true}};
    for (auto [cur, cleared] : cases) {
        m.data.curMap = cur;
        EXPECT_EQ(m.allCleared(), cleared) << cur;
    }
    ASSERT_TRUE(tradeViewModel::getCity(30));
    EXPECT_FALSE(tradeViewModel::getCity(31));
    struct Key {
        int64_t best, need, cur, max;
        bool shown;
    };
    // The button needs the best day to reach the required wins and the current city to be within
    // the maximum. A requirement of 0 keeps it hidden, although a best of 1 would satisfy it.
    const Key keys[] = {{4, 5, 1, 200, false}, {5, 5, 1, 200, true}, {9, 5, 201, 200, false}, {1, 0, 1, 200, false}};
    for (const auto& k : keys) {
        m.data.hisMaxMapNum = k.best;
        m.data.oneKeyNeedWave = k.need;
        m.data.curMap = k.cur;
        m.data.maxMapNum = k.max;
        EXPECT_EQ(m.oneKeyUnlocked(), k.shown) << k.best << " " << k.need << " " << k.cur;
    }
    const std::pair<int64_t, bool> offices[] = {{9, false}, {10, true}};
    for (auto [lv, open] : offices) {
        userModel::data.officeLV = lv;
        EXPECT_EQ(m.getIsOpen(), open) << lv;
    }
}

class TradeRequests : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        academytest::loginScholar(app, "G-TRADE-MODEL", 10);
        userModel::data.money = 100000000;
        app.shareRecord();
    }
    // Runs the clock until done holds.
    void until(const std::function<bool()>& done) {
        // The wait gives up after 100 steps of 50 ms without failing, so callers must assert the
        // outcome themselves.
        for (int i = 0; i < 100 && !done(); ++i) app.advance(50);
    }
};

TEST_F(TradeRequests, one_key_costs_are_asked_once_and_a_one_key_trade_reports_the_cities_advanced) {
    tradeViewModel m;
    bool entered = false;
    m.reqEnter([&](const gNet::Reply*) { entered = true; });
    until([&] { return entered; });
    ASSERT_TRUE(entered);
    EXPECT_EQ(m.data.curMap, 1);
    EXPECT_EQ(m.data.maxMapNum, 200);
    // Before five wins in a day the costs are empty: the toast, and no second request.
    int opened = 0;
    m.reqEnterOneKey([&] { ++opened; });
    until([&] { return !app.server().received("100402").empty(); });
    // The wait above ends once the request has reached the server; this extra time lets the reply
    // arrive before the second call.
    app.advance(100);
    m.reqEnterOneKey([&] { ++opened; });
    app.advance(200);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(app.server().received("100402").size(), 1u);
    EXPECT_TRUE(app.shows("银两不足一键通商！"));
    // Five cities traded one by one unlock it.
    for (int n = 1; n <= 5; ++n) {
        bool done = false;
        m.reqFight(m.data.curMap, [&](const gNet::Reply&) { done = true; });
        until([&] { return done; });
        ASSERT_TRUE(done) << n;
        EXPECT_EQ(m.data.isWin, 1);
    }
    EXPECT_EQ(m.data.curMap, 6);
    // The client's balance after the five trades must match the server's own record.
    EXPECT_EQ(userModel::data.money, app.server().player(harness::ClientHarness::area(), "G-TRADE-MODEL")["money"]);
    m.reqEnterOneKey([&] { ++opened; });
    until([&] { return opened == 1; });
    ASSERT_EQ(opened, 1);
    ASSERT_TRUE(m.oneKeyCost(12));
    // Starting at -1 tells "no reply yet" from a reply of zero cities.
    int64_t advanced = -1;
    m.reqOneKeyFight(12, [&](int64_t n) { advanced = n; });
    until([&] { return advanced >= 0; });
    // The chosen city is included: from 6 through 12 is seven cities, which leaves 13 current.
    EXPECT_EQ(advanced, 7);
    EXPECT_EQ(m.data.curMap, 13);
    // The costs are counted from the city the run began at, so they no longer fit once it has
    // moved on.
    EXPECT_FALSE(m.data.oneKeyData);
    ASSERT_EQ(app.server().received("100403").size(), 1u);
    EXPECT_EQ(app.server().received("100403")[0]["levelNum"], 12);
    // Merging the awards again must change nothing, which shows they are already held merged.
    EXPECT_EQ(m.data.awardWin, gFunc::conbineFormat(m.data.awardWin));
}

}  // namespace
