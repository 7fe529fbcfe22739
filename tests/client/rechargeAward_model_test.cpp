// The recharge-award events' windows, tiers, dots and claim mappings.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::active::rechargeAwardViewModel;

namespace {

// The window lasts seven days and starts far from 0, the value TearDown gives the clock.
constexpr int64_t kStart = 3650 * 86400, kEnd = kStart + 7 * 86400;

class RechargeAwardModel : public modeltest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Each tier's unLockRMB is the RMB of the tier before it, so 6 leads to 30 and 30 to 98.
        // The tests name tiers by 1-based index in this table.
        serverData::data["activityDayRecharge"] = json::array(
            {{{"RMB", 6}, {"unLockRMB", 0}, {"isDaily", 1}}, {{"RMB", 30}, {"unLockRMB", 6}, {"isDaily", 0}},
             {{"RMB", 98}, {"unLockRMB", 30}, {"isDaily", 0}}});
        serverData::data["activityRecharge"] = json::array({{{"RMB", 98}, {"gold", 100}}, {{"RMB", 328}, {"gold", 400}}});
        days({1, 2, 3, 5});
    }
    void TearDown() override {
        // The clock is shared state; a time left set here would carry over into later tests.
        timelib::setCurTime(0);
        ModelTest::TearDown();
    }
    // Replaces the whole table, so a test can call it again to swap the tiers set up by the
    // fixture.
    void days(std::initializer_list<int> needed) {
        json rows = json::array();
        for (int d : needed) rows.push_back({{"totalDay", d}, {"rewardFormat", {{1, 4, 0, 10}}}});
        serverData::data["accumulativeRechargeConfig"] = rows;
    }
    // Adds windows to those already present, keyed by the category number as text. Both start and
    // end pairs get the same times, so either pair gives the same edges.
    void running(std::initializer_list<int> categories) {
        for (int c : categories)
            serverData::data["activeTime"][std::to_string(c)] = {
                {"activeDetail", json::array({{{"smallType", 0}, {"aStart", kStart}, {"aEnd", kEnd}, {"iStart", kStart}, {"iEnd", kEnd}}})}};
    }
    rechargeAwardViewModel m;
};

TEST_F(RechargeAwardModel, windows_at_their_edges) {
    running({3, 10});
    struct Case {
        int64_t now;
        bool open, days;
    };
    // The two kinds of window differ at the edges: the rebate is closed at exactly kStart and
    // kEnd, while the days event is open at both. One second outside, both are closed.
    const Case cases[] = {{kStart - 1, false, false}, {kStart, false, true}, {kStart + 1, true, true},
                          {kEnd - 1, true, true},     {kEnd, false, true},   {kEnd + 1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now - kStart);
        timelib::setCurTime(c.now);
        EXPECT_EQ(m.getIsOpen(), c.open);
        EXPECT_EQ(m.checkRechargeRebateOpen(), c.open);
        EXPECT_FALSE(m.checkDayRechargeOpen());
        EXPECT_EQ(m.accumulativeRechargeOpen(), c.days);
    }
    // No record of a category: that event does not run, and its dot stays off.
    serverData::data["activeTime"].erase("10");
    timelib::setCurTime(kStart + 1);
    // Three counted days would reach unclaimed tiers, so the dot stays off because of the missing
    // record and not for want of progress.
    m.data.chargeDays = 3;
    EXPECT_FALSE(m.accumulativeRechargeOpen());
    EXPECT_FALSE(m.isAccumulativeRedEvery());
}

TEST_F(RechargeAwardModel, scroll_row_and_award_lines) {
    struct Case {
        std::vector<int> needed;
        int64_t counted;
        std::vector<int64_t> claimed;
        int row;
    };
    // In these cases the answer is the 1-based row of the first unclaimed tier, reached or not,
    // and the last row once all are claimed: with 1, 2 and 3 claimed out of four it is 4, out of
    // three it stays 3.
    const Case cases[] = {
        {{1, 2, 3, 5}, 3, {1, 2}, 3}, {{1, 2, 3, 5}, 3, {1, 2, 3}, 4}, {{1}, 3, {1}, 1},
        {{1, 2, 3, 5}, 0, {}, 1},     {{4, 5}, 3, {}, 1},             {{1, 2, 3}, 5, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        json rows = json::array();
        for (int d : c.needed) rows.push_back({{"totalDay", d}});
        serverData::data["accumulativeRechargeConfig"] = rows;
        m.data.chargeDays = c.counted;
        m.data.daysClaimed = c.claimed;
        EXPECT_EQ(m.getScrollLayer(), c.row) << c.counted << " days, " << c.claimed.size() << " claimed";
    }
    // Award icons go five to a line, rounded up: 5 fit on one line, 6 need two, 11 need three.
    const std::pair<int64_t, int> layers[] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}};
    for (auto [count, lines] : layers) EXPECT_EQ(rechargeAwardViewModel::getAwardLayer(count), lines) << count;
}

TEST_F(RechargeAwardModel, tiers_listed_chained_and_dotted) {
    timelib::setCurTime(kStart + 1);
    // The first tier, the one with isDaily set, is listed even without category 5; the other two
    // join once it runs.
    EXPECT_EQ(m.getOpenActiveIndexs(), std::vector<int>{1});  // the daily event does not run
    running({5});
    EXPECT_EQ(m.getOpenActiveIndexs(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(m.getIsPreAward(1));
    // Claiming 6 meets the second tier's unLockRMB, but the third still waits for 30.
    m.data.rechargeLevel = {6};
    EXPECT_TRUE(m.getIsPreAward(2));
    EXPECT_FALSE(m.getIsPreAward(3));
    // The third tier is chained to the second one's 30; nothing is chained to the third, which
    // gives 0.
    EXPECT_EQ(m.isHadNextLevel(2), 3);
    EXPECT_EQ(m.isHadNextLevel(3), 0);
    // A reached, unclaimed chained tier lights the dot though the screen still hides it.
    m.data.rechargeRMB = 30;
    m.data.rechargeLevel = {};
    EXPECT_TRUE(m.isAddRedEvery());
    // The 98 tier is not reached at 30, so claiming 6 and 30 leaves nothing due.
    m.data.rechargeLevel = {6, 30};
    EXPECT_FALSE(m.isAddRedEvery());
    m.data.rebateRMB = 100;
    EXPECT_TRUE(m.isAddRed());
    m.data.rebateClaimed = {98};
    EXPECT_FALSE(m.isAddRed());
    // The days dot: nothing counted is nothing due, even for a tier of 0 days.
    running({10});
    // A plain comparison would count the 0-day tier as reached at 0 days, which is why it is in
    // the table.
    days({0, 2});
    m.data.chargeDays = 0;
    EXPECT_FALSE(m.isAccumulativeRedEvery());
    m.data.chargeDays = 2;
    EXPECT_TRUE(m.isAccumulativeRedEvery());
    m.data.daysClaimed = {0, 2};
    EXPECT_FALSE(m.isAccumulativeRedEvery());
}

// Each section pairs the progress so far with the list of claimed tiers. Claims append the tier's
// threshold, not its row, so 98 joins the 6 read on entry.
TEST_F(RechargeAwardModel, enter_and_claims_map_by_threshold) {
    const json enter = {{"info", {120, {6}}}, {"day", {"30", {6}}}, {"totalCharge", {3, {1, 2}}}};
    m.mappingEnter(&enter);
    EXPECT_EQ(m.data.rebateRMB, 120);
    EXPECT_EQ(m.data.rechargeRMB, 30);  // a number as text reads too
    EXPECT_EQ(m.data.daysClaimed, (std::vector<int64_t>{1, 2}));
    userModel::data.gold = 0;
    // A reward may come as one flat entry, as here, or as a list of entries, as in the daily claim
    // below; both must be paid.
    m.mapRebateClaim(98, {{"reward", {1, 4, 0, 100}}});
    EXPECT_EQ(m.data.rebateClaimed, (std::vector<int64_t>{6, 98}));
    EXPECT_EQ(userModel::data.gold, 100);
    m.mapDailyClaim(30, {{"reward", {{1, 4, 0, 5}}}});
    EXPECT_EQ(m.data.rechargeLevel, (std::vector<int64_t>{6, 30}));
    EXPECT_EQ(userModel::data.gold, 105);
    // An unreadable reward still marks the tier as claimed but pays nothing.
    m.mapDaysClaim(3, {{"reward", "not a list"}});
    EXPECT_EQ(m.data.daysClaimed, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(userModel::data.gold, 105);
    // A hostile enter reply reads as nothing reached.
    const json bad = {{"info", "x"}, {"day", {{"deep"}}}, {"totalCharge", nullptr}};
    // The same model is reused, so the earlier 120 and claimed levels must be overwritten, not
    // merely left unread.
    m.mappingEnter(&bad);
    EXPECT_EQ(m.data.rebateRMB, 0);
    EXPECT_TRUE(m.data.rechargeLevel.empty());
    // The end is shown as its own date: 31 days after 1 January is 1 February. Months and days are
    // padded to two digits.
    EXPECT_EQ(m.getDateStr(0, 86400 * 31), "01月01日-02月01日");
}

}  // namespace
