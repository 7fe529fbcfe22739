// The ranking model: the target of a local worship, the worship replies applied to the player and
// the lists, the cross-server record, the speech and the gains the popup plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "model/userModel.h"
#include "scene/map/rankViewModel.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

using nlohmann::json;
using scene::map::rankViewModel;
using scene::map::WorshipShow;

namespace {

// The rows differ only in nickname and userID, and the test numbers them from 1, so a target's
// userID also tells its place in the list.
rankViewModel::LocalRow row(int64_t userID) {
    return {.nickname = "P" + std::to_string(userID), .officeLV = 5, .value = 100, .userID = userID};
}

// The draw gives a 1-based row. When it lands on the player's own rank, the target moves to the
// next row, or to the previous one at the end of the list: rank 3 of 5 with 3 drawn gives 4, rank
// 4 of 4 with 4 drawn gives 3. With no other row there is no target.
TEST(RankModelDraw, the_player_is_never_the_target) {
    struct Case {
        const char* name;
        int rows;
        json ownRank;  // a number, or a text: not ranked
        int64_t drawn;
        int64_t target;  // 0: none
    };
    const Case cases[] = {
        {"own rank first, first drawn", 3, 1, 1, 2},
        {"own rank first, another drawn", 3, 1, 3, 3},
        {"own rank last, last drawn", 4, 4, 4, 3},
        {"own rank in the middle, drawn", 5, 3, 3, 4},
        {"alone on the list", 1, 1, 1, 0},
        {"empty list", 0, 1, 1, 0},
        {"not ranked: any row", 3, "未上榜", 2, 2},
        {"not ranked: the only row", 1, "未上榜", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rankViewModel m;
        for (int k = 1; k <= c.rows; ++k) m.data.favor.push_back(row(k));
        // A Rank pairs an optional number with the text to show, so 3 becomes {3, "3"}. A text
        // rank leaves the number empty, and then no row is skipped. The text is read with get
        // because dump would put quotes round it.
        m.data.favorRank = c.ownRank.is_number() ? rankViewModel::Rank{c.ownRank.get<int64_t>(), c.ownRank.dump()}
                                                 : rankViewModel::Rank{std::nullopt, c.ownRank.get<std::string>()};
        int64_t asked = 0;
        // The replaced draw fixes the row and records the upper bound it was given, which must be
        // the full list length with the player's own row included.
        m.setDraw([&](int64_t n) {
            asked = n;
            return c.drawn;
        });
        const auto target = m.getWorship(3);
        // Zero can stand for "no target" because the rows' userIDs start at 1.
        EXPECT_EQ(target ? target->userID : 0, c.target);
        if (c.rows > 0) EXPECT_EQ(asked, c.rows) << "drawn from the whole list";
    }
}

TEST(RankModelGains, a_miracle_splits_the_gold_only_when_both_parts_are_gains) {
    harness::ClientHarness app;
    harness::loadServerTables();
    // Read from the model so that the expected splits follow the configured value. The 600 gold
    // case holds as long as this is no more than 600.
    const int64_t multiple = rankViewModel::worshipMultiple();
    ASSERT_GT(multiple, 0);
    struct Case {
        const char* name;
        int64_t miracle, gold;
        std::vector<int64_t> gains;
    };
    // With a multiple of 200, a miracle turns 600 gold into {400, 200}, while 199 stays a single
    // gain. Gold equal to the multiple still splits and keeps a first part of 0.
    const Case cases[] = {
        {"no miracle", 0, 300, {300}},
        {"miracle", 1, 600, {600 - multiple, multiple}},
        {"miracle, gold equal to multiple", 1, multiple, {0, multiple}},
        {"miracle, gold below multiple", 1, multiple - 1, {multiple - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rankViewModel::goldGains({.miracle = c.miracle, .gold = c.gold}), c.gains);
    }
    // U+3000 takes three bytes in UTF-8, so the first six bytes are the two wide spaces that
    // indent the speech.
    EXPECT_EQ(rankViewModel::speechOf(1).substr(0, 6), "\u3000\u3000");
    EXPECT_NE(rankViewModel::speechOf(1).size(), rankViewModel::speechOf(999).size()) << "a level without a row";
}

// The harness is declared before the model, so it is built first and outlives it.
class RankModelReplies : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    rankViewModel m;
    void SetUp() override {
        // The tests below count from these totals, 1000 gold and 50 exp. The guid is the key under
        // which the world's copy of the player is looked up.
        app.loginAs({{"guid", "G-RANK"}, {"userID", 91001}, {"nickName", "榜上客"}, {"gold", 1000}, {"exp", 50}});
        harness::loadServerTables();
        m.setDraw([](int64_t) { return 1; });
    }
    // Ranks and flags are listed by rankType, 1 to 3. Ranks of 9 lie beyond the two rows, so a
    // test passing them gets the drawn first row as target; with the default rank of 1 the target
    // would move to the second. A failed ASSERT in here leaves this helper, not the calling test.
    void localLists(json rank = {1, 1, 1}, json worship = {0, 0, 0}) {
        const json rows = {{"甲", 10, 900, 200001, 84}, {"乙", 8, 800, 200002, 62}};
        app.server().reply("120100", {{"stat", 1}, {"influence", rows}, {"point", rows}, {"favor", rows},
                                      {"rank", rank}, {"worship", worship}});
        bool done = false;
        m.reqLocalRank([&] { done = true; });
        app.advance(50);
        ASSERT_TRUE(done);
    }
};

// The reply carries the new gold total, not the gain, so the gain is the difference from what the
// player held: 1300 against 1000 gives 300. An equal total gives 0, which still runs the callback
// and marks the list.
TEST_F(RankModelReplies, a_local_worship_sets_the_gold_total_the_gain_and_its_own_flag) {
    struct Case {
        const char* name;
        int rankType;
        int64_t total, miracle;
        int64_t gained;
    };
    const Case cases[] = {
        {"influence", 1, 1300, 0, 300},
        {"campaign with a miracle", 2, 1600, 1, 600},
        {"intimacy, total equal to the ingots held", 3, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One model serves all the cases, so reloading the lists clears the flag set by the case
        // before.
        localLists({9, 9, 9});
        // The previous case left its own total here; without the reset the second gain would come
        // out as 1600 - 1300 = 300 instead of 600.
        userModel::data.gold = 1000;
        app.server().reply("120101", {{"stat", 1}, {"info", {3, c.total, 1004, c.miracle, 62}}});
        std::optional<WorshipShow> shown;
        m.reqWorship(c.rankType, [&](const WorshipShow& s) { shown = s; });
        app.advance(50);
        ASSERT_TRUE(shown);
        EXPECT_EQ(userModel::data.gold, c.total);
        EXPECT_EQ(m.data.iGetGold, c.gained);
        EXPECT_EQ(shown->gold, c.gained);
        EXPECT_EQ(m.data.miracle, c.miracle);
        EXPECT_EQ(shown->figureID, 1004);
        EXPECT_EQ(shown->name, "甲");
        EXPECT_EQ(shown->officeLV, 10);
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(m.localFlag(t), t == c.rankType ? 1 : 0) << t;
        // The request log grows from case to case, hence the last entry.
        EXPECT_EQ(app.server().received("120101").back()["userID"], 200001);
        EXPECT_EQ(app.server().received("120101").back()["rankType"], c.rankType);
    }
}

// The player is the sole influence row and the point list is empty. Both must end in the toast
// before a request leaves.
TEST_F(RankModelReplies, a_list_holding_only_the_player_toasts_and_sends_nothing) {
    app.server().reply("120100", {{"stat", 1}, {"influence", {{"榜上客", 3, 10, 91001, 84}}}, {"point", json::array()},
                                  {"favor", json::array()}, {"rank", {1, "未上榜", "未上榜"}}, {"worship", {0, 0, 0}}});
    m.reqLocalRank({});
    app.advance(50);
    for (int t : {1, 2}) {
        m.reqWorship(t, [](const WorshipShow&) { FAIL() << "no worship"; });
        app.advance(50);
        EXPECT_TRUE(app.shows("无可膜拜的人"));
    }
    EXPECT_TRUE(app.server().received("120101").empty());
    // An unranked text is kept for display while the number stays empty.
    EXPECT_EQ(m.data.pointRank.shown, "未上榜");
    EXPECT_FALSE(m.data.pointRank.number);
}

// With stat 0 the flag must stay at 0 as well as the gold staying put, since a set flag would mark
// the list as already worshipped.
TEST_F(RankModelReplies, a_refused_worship_changes_nothing) {
    localLists({9, 9, 9});
    app.server().reply("120101", {{"stat", 0}, {"msg", "今日已膜拜"}});
    m.reqWorship(1, [](const WorshipShow&) { FAIL() << "refused"; });
    app.advance(50);
    EXPECT_EQ(userModel::data.gold, 1000);
    EXPECT_EQ(m.localFlag(1), 0);
}

// Unlike the local draw, the cross-server one keeps the drawn row even when it is the player's:
// own rank is 1, row 1 is drawn, and 91001 is sent.
TEST_F(RankModelReplies, a_cross_worship_adds_merit_once_and_can_draw_the_players_own_row) {
    app.server().reply("200100", {{"stat", 1},
                                  {"fluence", {{"1", "榜上客", 0, "5000", 91001}, {"2", "远客", 0, "4000", 300001}}},
                                  {"alliance", json::array()},
                                  {"worship", {0, 0}},
                                  {"info", {{1}, json::array()}}});
    m.reqCrossRank({});
    app.advance(50);
    ASSERT_EQ(m.data.crossRank.fluence.size(), 2u);
    EXPECT_EQ(m.data.crossRank.fluence[0].influence, 5000) << "numbers as text";
    // The info part holds the two own ranks as lists; the empty second one leaves the alliance
    // rank without a value.
    EXPECT_EQ(m.data.crossRank.ownRank->shown, "1");
    EXPECT_FALSE(m.data.crossRank.ownAllianceRank);

    app.server().reply("200101", {{"stat", 1}, {"worship", {2, 12, 7, "榜上客", 84}}, {"info", {250}}});
    std::optional<WorshipShow> shown;
    m.reqCrossWorship(4, 1, [&](const WorshipShow& s) { shown = s; });
    app.advance(50);
    ASSERT_TRUE(shown);
    const json sent = app.server().received("200101").back();
    EXPECT_EQ(sent["id"], 91001);
    EXPECT_EQ(sent["aType"], 1);
    // The reply gives merit as an amount to add, 50 + 250 = 300, where the local worship gives a
    // gold total.
    EXPECT_EQ(userModel::data.exp, 300);
    EXPECT_EQ(userModel::data.gold, 1000);
    EXPECT_EQ(shown->exp, 250);
    EXPECT_EQ(shown->miracle, 0);
    EXPECT_EQ(shown->worshipLevel, 2);
    EXPECT_EQ(shown->officeLV, 12);
    // These flags go by position: rankType 4 sets the first and leaves the second alone.
    EXPECT_EQ(m.data.crossRank.worship[0], 1);
    EXPECT_EQ(m.data.crossRank.worship[1], 0);

    // The alliance list is empty: nothing to worship there.
    m.reqCrossWorship(5, 2, [](const WorshipShow&) { FAIL() << "no target"; });
    app.advance(50);
    EXPECT_TRUE(app.shows("暂时无可膜拜对象！"));
    EXPECT_EQ(app.server().received("200101").size(), 1u);
}

// No reply is scripted here, so the harness's world answers and keeps the record that the second
// model reads back.
TEST_F(RankModelReplies, the_world_pays_a_worship_once_a_day_per_list) {
    m.reqLocalRank({});
    app.advance(50);
    ASSERT_FALSE(m.data.influence.empty());
    const int64_t before = userModel::data.gold;
    std::optional<WorshipShow> shown;
    // Draws the last row, whatever length the world's list has.
    m.setDraw([](int64_t n) { return n; });
    m.reqWorship(1, [&](const WorshipShow& s) { shown = s; });
    app.advance(50);
    ASSERT_TRUE(shown);
    EXPECT_GT(userModel::data.gold, before);
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-RANK")["gold"], userModel::data.gold);
    // Reopened, the door brings the day's flags back from the world; a second worship is refused.
    rankViewModel again;
    again.reqLocalRank({});
    app.advance(50);
    EXPECT_EQ(again.localFlag(1), 1);
    EXPECT_EQ(again.localFlag(2), 0);
    const int64_t after = userModel::data.gold;
    again.reqWorship(1, [](const WorshipShow&) { FAIL() << "once a day"; });
    app.advance(50);
    EXPECT_EQ(userModel::data.gold, after);
}

}  // namespace
