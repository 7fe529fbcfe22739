// The invasion's rules without a server: the day's windows at their edges, the preselected servant,
// the shop's prices, the award split, the wave art and the health texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "scene/map/raidRules.h"
#include "alliance_support.h"

using nlohmann::json;
using namespace scene::map::raid;

namespace {

// A whole multiple of 86400, so anything added to it reads directly as seconds into that day.
constexpr int64_t kDay = 3000 * 86400;  // the start of a game day

// Lays two windows over the shared tables. The second ends at hour 24, so its closing second is
// also the day's end, which the window tests rely on.
class RaidRules : public alliancetest::Tables {
  protected:
    // The base runs first and the raid rows are assigned whole afterwards, so a test may edit them
    // freely and the next one still starts from these hours.
    void SetUp() override {
        Tables::SetUp();
        serverData::data["raid"] = json::array({{{"raidID", 1}, {"pStart", 12}, {"pEnd", 14}},
                                                {{"raidID", 2}, {"pStart", 20}, {"pEnd", 24}}});
    }
};

TEST_F(RaidRules, the_window_table_describes_the_day_of_now_and_midnight_begins_the_next) {
    struct Case {
        int64_t now;
        int64_t dayStart;
    } cases[] = {
        {kDay, kDay},                  // 00:00:00 exactly: the day that begins then
        {kDay - 1, kDay - 86400},      // one second earlier: the day that ends then
        {kDay + 13 * 3600, kDay},
        {kDay + 86399, kDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        const Times t = windowTimes(c.now);
        // The midnight that ends the day leads the table and the second entry is one second after
        // the day's start. For 13:00 on kDay that gives T = kDay + 86400, then kDay + 1, the
        // openings and closings at 12, 14 and 20 hours, and T again for hour 24.
        const int64_t T = c.dayStart + 86400;
        EXPECT_EQ(t, (Times{T, T - 86399, c.dayStart + 12 * 3600, c.dayStart + 14 * 3600, c.dayStart + 20 * 3600, T}));
    }
    // pStart 0 opens at the day's start; an unreadable hour counts as 24.
    serverData::data["raid"][0]["pStart"] = 0;
    serverData::data["raid"][1]["pEnd"] = "late";
    const Times t = windowTimes(kDay + 5);
    // Zero has to be kept as a real hour. Treating it as a missing value would move the opening to
    // the end of the day.
    EXPECT_EQ(t[2], kDay);
    EXPECT_EQ(t[5], t[0]);
}

// The window is half open: 100 already counts as inside (2), while 200 is over (3). A strike in
// the closing second is therefore too late.
TEST_F(RaidRules, window_phases_run_from_the_opening_second_up_to_the_closing_one) {
    EXPECT_EQ(windowPhase(99, 100, 200), 1);
    EXPECT_EQ(windowPhase(100, 100, 200), 2);
    EXPECT_EQ(windowPhase(199, 100, 200), 2);
    EXPECT_EQ(windowPhase(200, 100, 200), 3);
}

// The order (0 strongest first, 1 weakest first) sorts the fresh servants, then the weakest one
// reaching the need moves to the front and the others keep their places. With a need of 600,
// servants 2 (900) and 4 (700) qualify, so 2, 4, 1, 3 becomes 4, 2, 1, 3. With nobody fresh the
// list is a single 0, so a caller can take its front without an emptiness check.
TEST_F(RaidRules, the_candidate_is_the_weakest_that_reaches_the_wave_else_the_first_in_order) {
    const std::vector<OwnedServant> owned = {{1, 500}, {2, 900}, {3, 300}, {4, 700}};
    struct Case {
        const char* what;
        std::vector<ServantUse> uses;
        int upDown;
        std::optional<int64_t> need;
        std::vector<int64_t> expected;
    } cases[] = {
        {"boss, strongest first", {}, 0, std::nullopt, {2, 4, 1, 3}},
        {"boss, weakest first", {}, 1, std::nullopt, {3, 1, 4, 2}},
        {"two qualify: the weaker of them whatever the order", {}, 0, 600, {4, 2, 1, 3}},
        {"two qualify, order 1", {}, 1, 600, {4, 3, 1, 2}},
        {"an exact reach qualifies", {}, 0, 500, {1, 2, 4, 3}},
        {"none reaches: strongest", {}, 0, 5000, {2, 4, 1, 3}},
        {"none reaches: weakest with order 1", {}, 1, 5000, {3, 1, 4, 2}},
        {"tired and spent are not fresh", {{4, 1, 1}, {2, 2, 1}, {1, 1, 0}}, 0, 600, {1, 3}},
        {"nobody fresh", {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 1, 1}}, 0, 100, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getNotCombat(owned, c.uses, c.upDown, c.need), c.expected);
    }
    EXPECT_EQ(getNotCombat({}, {}, 0, std::nullopt), (std::vector<int64_t>{0}));
}

// The price is the base times (1 + factor) to the power of the purchases made, cut to a whole
// number only at the end. The fourth purchase costs 337 (337.5) and the next price is 506
// (506.25); growing the already cut 337 would give 505. What is left stops at 0 even after more
// purchases than the limit.
TEST_F(RaidRules, prices_grow_by_the_factor_per_purchase_and_purchases_run_out) {
    const ExchangeRow growing{1, 100, 0.5, 4, {}};
    const ExchangeRow flat{2, 80, 0, 2, {}};
    struct Case {
        const ExchangeRow* row;
        int64_t times, price, left;
    } cases[] = {
        {&growing, 0, 100, 4}, {&growing, 1, 150, 3}, {&growing, 2, 225, 2}, {&growing, 3, 337, 1},
        {&growing, 4, 506, 0}, {&flat, 0, 80, 2},     {&flat, 2, 80, 0},     {&flat, 5, 80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row->sort) + " x" + std::to_string(c.times));
        EXPECT_EQ(priceOf(*c.row, c.times), c.price);
        EXPECT_EQ(leftOf(*c.row, c.times), c.left);
    }
    // Read from the table in its order, with the article's entry.
    serverData::data["raidExchange"] = json::array(
        {{{"needIntegral", 100}, {"mutiple", 0.5}, {"maxTimes", 4}, {"rewardFormat", {2, 71, 0, 1}}},
         {{"needIntegral", "60"}, {"mutiple", "x"}, {"maxTimes", 2}, {"rewardFormat", {1, 2, 0, 5000}}}});
    // A number written as text is read as that number, and an unreadable factor becomes 0, which
    // means a flat price. The sort is the row's place counted from 1.
    const auto rows = exchangeRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].sort, 2);
    EXPECT_EQ(rows[1].needIntegral, 60);
    EXPECT_EQ(rows[1].mutiple, 0);
    EXPECT_EQ(rows[0].reward, (userModel::AwardEntry{2, 71, 0, 1}));
}

// Both leading numbers decide: only entries starting 1, 8 add to the points (30 + 12 = 42) and
// only 1, 9 to the second amount. An entry starting 2, 8 stays in the rest.
TEST_F(RaidRules, points_and_the_second_amount_are_split_off_and_the_rest_keeps_its_order) {
    struct Case {
        userModel::AwardList in;
        int64_t points, second;
        userModel::AwardList rest;
    } cases[] = {
        {{{1, 8, 0, 30}, {2, 71, 0, 1}, {1, 9, 0, 5}, {1, 2, 0, 900}, {1, 8, 0, 12}},
         42, 5, {{2, 71, 0, 1}, {1, 2, 0, 900}}},
        {{{1, 8, 0, 10}, {1, 9, 0, 3}}, 10, 3, {}},
        {{}, 0, 0, {}},
        {{{2, 8, 0, 4}, {1, 7, 0, 1}}, 0, 0, {{2, 8, 0, 4}, {1, 7, 0, 1}}},
    };
    for (const auto& c : cases) {
        const auto copy = c.in;
        const Split s = getIntergralNunInReward(c.in);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.second, c.second);
        EXPECT_EQ(s.rest, c.rest);
        EXPECT_EQ(c.in, copy);
    }
}

TEST_F(RaidRules, wave_art_and_health_texts) {
    // The steps are uneven, so the edges are listed: 12 still has art 4, 13 already 5, and from 17
    // the art stays at 6.
    const std::pair<int64_t, int> arts[] = {{1, 1}, {3, 1}, {4, 2}, {9, 3}, {12, 4}, {13, 5}, {16, 5}, {17, 6}, {40, 6}};
    for (const auto& [wave, art] : arts) EXPECT_EQ(waveArt(wave), art) << wave;
    // Percentages are cut, not rounded (2 of 3 is 66.66), and trailing zeros go. The flag lifts a
    // tiny remainder to 0.01 but leaves a true 0 alone, and a maximum of 0 gives 0 instead of a
    // division by zero. In the last row, multiplying the current health by 100 would already
    // overflow 64 bits.
    struct Case {
        int64_t cur, max;
        bool atLeast;
        const char* text;
    } cases[] = {
        {1, 3, false, "33.33"},   {2, 3, false, "66.66"},  {1, 1000000, false, "0"},
        {1, 1000000, true, "0.01"}, {0, 100, true, "0"},   {100, 100, false, "100"},
        {5, 0, false, "0"},        {105, 1000, false, "10.5"},
        {900000000000000000, 1000000000000000000, false, "90"},
    };
    for (const auto& c : cases) EXPECT_EQ(healthPercent(c.cur, c.max, c.atLeast), c.text) << c.cur << "/" << c.max;
}

}  // namespace
