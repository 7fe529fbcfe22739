// The timed events' rules: the calendar's windows of every category at their edges, the
// rank-climb's in-rank and claim tests, and the limited goals' red dot, claims and dates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "scene/active/activeTime.h"
#include "scene/active/activeViewModel.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/limitAwardViewModel.h"
#include "scene/active/multiActiveViewModel.h"
#include "scene/active/multiListRankViewModel.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "scene/active/recruitingViewModel.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"

using nlohmann::json;
using namespace scene::active;

namespace {

// Records are written as offsets from this fixed moment, so a window's edge falls exactly on now
// or one second to either side.
constexpr int64_t T = 1000000;  // now in every case

// Builds a row by column position, so the order must stay small type, two texts, iStart, aStart,
// aEnd, iEnd, compute and the last pair, 0 and 24. With compute left at 0 the settlement falls on
// aEnd.
json record(int64_t small, int64_t iStart, int64_t aStart, int64_t aEnd, int64_t iEnd, int64_t compute = 0) {
    return json::array({small, "活动", "", iStart, aStart, aEnd, iEnd, compute, 0, 24});
}

// The table as the sync maps it, through the schema.
void calendar(int category, json records) {
    // Each call replaces the whole activeTime table with one holding this single category, so
    // records from an earlier call cannot open a later case.
    const json row = {"9016", 1, {{category, std::move(records)}}};
    serverData::data["activeTime"] = serverData::mapConfig(row);
}

// The view models read the calendar and the clock from global state, so SetUp resets both for
// every test. The tables are emptied after the login, which leaves a case with only those it sets
// itself.
class Events : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        app.loginAs({});
        serverData::data = json::object();
        timelib::setCurTime(T);
    }
};

TEST_F(Events, every_category_opens_and_closes_at_its_edges) {
    struct Case {
        int category;
        json rec;
        bool open;
    } cases[] = {
        // Rank-climb and limited goals: listed from aStart to iEnd, both included.
        {1, record(1, 0, T, T + 5, T + 9), true},
        {1, record(1, 0, T + 1, T + 5, T + 9), false},  // listed, not started: not shown
        {1, record(1, 0, T - 9, T - 5, T), true},
        {1, record(1, 0, T - 9, T - 5, T - 1), false},
        {2, record(1, 0, T, T + 5, T + 9), true},
        {2, record(1, 0, T - 9, T - 5, T - 1), false},
        // Rebate and daily recharge: strictly inside the running window.
        {3, record(0, 0, T, T + 5, T + 9), false},
        {3, record(0, 0, T - 1, T + 1, T + 9), true},
        {5, record(0, 0, T - 9, T, T + 9), false},
        // Recruitment: aStart to iEnd.
        {4, record(45, 0, T, T + 1, T + 1), true},
        {6, record(50, 0, T + 1, T + 2, T + 2), false},
        {7, record(55, 0, T - 3, T - 2, T), true},
    };
    // The calendar holds one category in each pass, so whatever a model answers can only come from
    // the record under test.
    for (const auto& c : cases) {
        calendar(c.category, json::array({c.rec}));
        bool open = false;
        // Categories 3 and 5 share one model whose getIsOpen takes no category; 4, 6 and 7 share
        // another that has to be told which one is meant.
        switch (c.category) {
            case 1: open = atlistRankViewModel().getIsOpen(); break;
            case 2: open = limitAwardViewModel().getIsOpen(); break;
            case 3:
            case 5: open = rechargeAwardViewModel().getIsOpen(); break;
            default: open = recruitingViewModel().getIsOpen(c.category);
        }
        EXPECT_EQ(open, c.open) << c.category << " " << c.rec.dump();
    }
    // Boss events list from iStart; contests open on the type-3 record, kept at position 3.
    calendar(8, json::array({record(1, T, T + 1, T + 2, T + 3), record(2, T + 1, T + 2, T + 3, T + 4)}));
    // Both records have an aStart later than now. The first is counted because its iStart is T,
    // the second is left out because its iStart is T + 1.
    EXPECT_EQ(multiActiveViewModel().getAllOpenActive().size(), 1u);
    // The zeroed windows of types 1 and 2 ended long before now, so only the third record can open
    // the contests.
    calendar(9, json::array({record(1, 0, 0, 0, 0), record(2, 0, 0, 0, 0), record(3, T - 1, T, T + 1, T)}));
    EXPECT_TRUE(multiListRankViewModel().getIsOpen());
    // Positions count from 1, so 4 lies past the three records and gives nothing. The ASSERT stops
    // the test before the next line dereferences an empty result.
    ASSERT_TRUE(activeTime::atPosition(9, 3));
    EXPECT_EQ(activeTime::atPosition(9, 3)->smallType, 3);
    EXPECT_FALSE(activeTime::atPosition(9, 4));
    // An empty category is closed.
    calendar(1, json::array());
    EXPECT_FALSE(atlistRankViewModel().getIsOpen());
}

TEST_F(Events, the_record_reads_every_column_and_the_first_of_a_type_gives_the_times) {
    // Two records share type 3 but differ in each time, so a value taken from the second would
    // show at once.
    calendar(1, json::array({record(3, 1, 2, 3, 40, 7), record(3, 10, 20, 30, 50)}));
    auto r = atlistRankViewModel().getRankActiveConfig(3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->iStart, 1);
    EXPECT_EQ(r->aStart, 2);
    EXPECT_EQ(r->aEnd, 3);
    EXPECT_EQ(r->iEnd, 40);
    // The settlement is aEnd plus the compute column: 3 + 7 = 10.
    EXPECT_EQ(r->settled(), 10);
    EXPECT_FALSE(atlistRankViewModel().getRankActiveConfig(4));
    // Times as digit text are read; a record without them is skipped.
    calendar(2, json::array({json::array({1, "x", "", "5", "6", "7", "8", 0, 0, 24}), json::array({2, "y"})}));
    // The two-column row is dropped, which leaves one record; its aEnd comes from the sixth
    // column, the text "7". The size is asserted first because the next line indexes the list.
    ASSERT_EQ(activeTime::list(2).size(), 1u);
    EXPECT_EQ(activeTime::list(2)[0].aEnd, 7);
}

class RankClimb : public Events {
  protected:
    atlistRankViewModel m;
    // The base SetUp has to run first: it replaces all the tables with an empty object and would
    // wipe the tiers set here.
    void SetUp() override {
        Events::SetUp();
        json tiers = {{{"min", 1}, {"max", 1}, {"rewardFormat", {{1, 4, 0, 100}}}},
                      {{"min", 2}, {"max", 10}, {"rewardFormat", {{1, 4, 0, 10}}}}};
        // Type 1 is looked up in rankGrowth and type 5 in rankGrowth2. Both get the same tiers, so
        // differing answers come from the rules and not from the tables.
        serverData::data["rankGrowth"] = {{{"rankType", 1}, {"rankDetail", tiers}}};
        serverData::data["rankGrowth2"] = {{{"rankType", 5}, {"rankDetail", tiers}}};
    }
    // Feeds rows of type, rank and claim state through the reply mapping. The reply is a named
    // local because mappingEnter takes a pointer to it.
    void enter(json rows) {
        const json reply = {{"stat", 1}, {"info", std::move(rows)}};
        m.mappingEnter(&reply);
    }
};

TEST_F(RankClimb, a_rank_counts_up_to_the_last_tiers_bound_and_only_as_a_number) {
    enter({{1, 10, 0}, {5, 3, 0}});
    // The bound is the max of the last tier, here 10 from the tier 2 to 10.
    EXPECT_EQ(m.bound(1), 10);
    const struct {
        json rank;
        bool in;
    } cases[] = {{10, true}, {1, true}, {11, false}, {"10", true}, {"未上榜", false}, {nullptr, false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(m.checkInRank(c.rank, 10, 1), c.in) << c.rank.dump();
    // The alliance type: only state 2 ranks by number, state 3 is always in, others never.
    const struct {
        int64_t state;
        json rank;
        bool in;
    } alliance[] = {{2, 10, true}, {2, 11, false}, {3, "未上榜", true}, {0, 1, false}, {1, 1, false}};
    for (const auto& c : alliance) {
        // The state is set before each check because it, and not only the rank, decides for type
        // 5: rank 1 is refused in state 1, while a text rank passes in state 3.
        m.setClaimState(5, c.state);
        EXPECT_EQ(m.checkInRank(c.rank, 10, 5), c.in) << c.state << " " << c.rank.dump();
    }
}

TEST_F(RankClimb, the_dot_and_the_claim_follow_the_claim_state) {
    enter({{1, 4, 0}, {5, 3, 0}});
    EXPECT_TRUE(m.checkInRankByRankType(4, 1));
    // rankState takes the rank from the enter reply, whereas the check above is handed one; rank 4
    // lies in the second tier.
    EXPECT_TRUE(m.rankState(1));
    m.setClaimState(1, 1);
    EXPECT_FALSE(m.checkInRankByRankType(4, 1));  // claimed: no dot while in rank
    EXPECT_FALSE(m.rankState(1));
    // Rank 3 is within the tiers, but the reply gave type 5 state 0, and it needs state 2 to count
    // by number.
    EXPECT_FALSE(m.rankState(5));
    m.setClaimState(5, 2);
    EXPECT_TRUE(m.rankState(5));
    // A fresh enter reply replaces every state.
    enter({{1, "未上榜", 0}});
    // Type 1 falls back from 1 to 0 by its new row, type 5 from 2 to 0 because the reply has no
    // row for it.
    EXPECT_EQ(m.claimState(1), 0);
    EXPECT_EQ(m.claimState(5), 0);
    // The claim state is 0 again, so it is the text rank alone that keeps the dot off.
    EXPECT_FALSE(m.checkInRankByRankType(m.myRank(1), 1));
    EXPECT_EQ(rankClimb::typeName(5), "经验涨幅");
    EXPECT_EQ(rankClimb::typeName(10), "");
}

class LimitGoals : public Events {
  protected:
    limitAwardViewModel m;
    void SetUp() override {
        Events::SetUp();
        // Type 1 has goals at 100 and 500, type 2 has an empty list; the cases below are measured
        // against these.
        serverData::data["activeLimit"] = {
            {{"acitveType", 1}, {"name", "银两消耗"}, {"content", "累计消耗银两"},
             {"reward", {{{"goal", 100}, {"rewardFormat", {{1, 4, 0, 1}}}}, {{"goal", 500}, {"rewardFormat", {{1, 4, 0, 2}}}}}}},
            {{"acitveType", 2}, {"reward", json::array()}}};
    }
    // Only the type is filled in, so the answer rests on the goal table and the held progress, not
    // on the record's times.
    bool red(int64_t type) { return m.getRed(activeTime::Record{.smallType = type}); }
};

TEST_F(LimitGoals, the_dot_follows_the_first_unclaimed_goal_only) {
    const struct {
        int64_t progress;
        std::vector<int64_t> claimed;
        bool red;
    } cases[] = {{99, {}, false},    {100, {}, true},      {499, {100}, false},
                 {500, {100}, true}, {600, {}, true},      {600, {100, 500}, false},
                 {50, {500}, false}};
    for (const auto& c : cases) {
        // The whole row is overwritten, so claims of the previous case do not carry over. With 500
        // and goal 100 claimed, the first open goal is 500 and is reached; with 50 and 500
        // claimed, it is 100 and is not.
        m.data.limit[1] = {c.progress, c.claimed};
        EXPECT_EQ(red(1), c.red) << c.progress;
    }
    EXPECT_FALSE(red(2));  // no goals
    m.data.limit.clear();
    // A type without a row counts as no progress. The question itself adds that row, so getRed is
    // not a plain read of the map.
    EXPECT_FALSE(red(1));
    EXPECT_EQ(m.data.limit.count(1), 1u);  // the default row is kept
}

TEST_F(LimitGoals, enter_rows_replace_one_type_at_a_time_and_claims_are_by_goal_value) {
    m.data.limit[2] = {7, {}};
    // One good row with its progress as text, one row too short and one that is no list; the last
    // two are passed over.
    const json reply = {{"stat", 1}, {"info", {{1, "150", {100}}, {"x"}, "bad"}}};
    m.mappingEnter(&reply);
    EXPECT_EQ(m.progressOf(1), 150);
    // Type 2 is not in the reply and keeps its 7, unlike the rank-climb states, which are replaced
    // together.
    EXPECT_EQ(m.progressOf(2), 7);
    // The second argument is a goal's position from 1, while the claimed list holds goal values:
    // position 1 is goal 100 and claimed, 2 is goal 500 and not, 3 has no goal.
    EXPECT_TRUE(m.getIsGetAward(1, 1));
    EXPECT_FALSE(m.getIsGetAward(1, 2));
    EXPECT_FALSE(m.getIsGetAward(1, 3));
    EXPECT_EQ(m.goals(1).size(), 2u);
}

TEST_F(LimitGoals, the_dates_read_as_month_and_day) {
    // 2026-03-05 and 2026-03-12 at noon, in game time (the tests' zone is UTC).
    const int64_t start = 1772712000 - 1451606400, end = start + 7 * 86400;
    EXPECT_EQ(m.getLimitActiveDate(activeTime::Record{.aStart = start, .aEnd = end}), "03月05日-03月12日");
}

}  // namespace
