// The welfare hub's rules: which tabs show and in which order, where the hub opens, the sign-in
// strip's days and reward cycle, the tabs' red dots and the unlock preview's two lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/active/activeViewModel.h"
#include "sdks/nativeBridge.h"
#include "support/harness/ClientHarness.h"

using nlohmann::json;
using scene::active::activeViewModel;

namespace {

// Feeds hand-built enter replies to an activeViewModel and checks what it makes of them, without
// opening a screen. The rules also read the global records userModel, serverData and runtimeData,
// so a test sets those as well as the reply before it asks the model. SetUp logs a player in first
// and then calls reset, which brings the shared records to a known start.
class Welfare : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    activeViewModel m;
    void SetUp() override {
        app.loginAs({{"vipLV", 1}});
        reset();
    }
    // These records are global and outlive a test, so the six switches go back on, and the claimed
    // VIP levels, the server tables and the closed-channel list are emptied. Without this, one
    // case's switch would still hide tabs in the next.
    void reset() {
        auto& d = userModel::data;
        d.isFirstChat = d.isVip = d.isOpenWelfare = d.isOpenJoinGroup = d.isOpenVX = d.isOpenYearCard = 1;
        userModel::sceneData.vipWelfare.clear();
        serverData::data = json::object();
        runtimeData::data.routeData["other"].erase("exceptChannel");
    }
    // Maps the block into the same m on each call, so a test can enter again with other values and
    // see them replace the earlier ones.
    void enter(json info) {
        const json reply = {{"stat", 1}, {"info", std::move(info)}};
        m.mappingEnter(&reply);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& t : m.getButtonPath()) out.push_back(t.id);
        return out;
    }
    // Listing the bridge's own channel ID, as a string, is what makes getChannelOpen return 0. A
    // failed ASSERT leaves only this helper; the calling case goes on.
    static void closeChannel() {
        runtimeData::data.routeData["other"]["exceptChannel"] =
            json::array({std::to_string(nativeBridge::current().getChannelID())});
        ASSERT_EQ(runtimeData::getChannelOpen(), 0);
    }
};

// The block is read by position: the sign pair sits at index 1 and the tab order at index 3. The
// default {3, 0} stands for three days signed and today still open, which makes day 4 the current
// one.
json info(json sort, json sign = {3, 0}) {
    return json::array({{0, 0}, sign, 0, std::move(sort), 0, "12345", 0, 0});
}

TEST_F(Welfare, the_switches_hide_their_tabs_and_the_server_orders_what_remains) {
    const json all = {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    struct Case {
        const char* what;
        // Runs after reset, so a case names only the switch it turns off.
        std::function<void()> set;
        // The empty order is written json::array() because {} would make a null.
        json sort;
        // Known IDs keep their order and their repeats, the others drop out: {99, 1, 0, 1, -3}
        // leaves {1, 1}.
        std::vector<int> shown;
    } cases[] = {
        {"every switch on", [] {}, all, {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"no official account", [] { userModel::data.isOpenVX = 0; }, {17, 6, 1}, {6, 1}},
        {"no year card", [] { userModel::data.isOpenYearCard = 0; }, {13, 3}, {3}},
        {"no welfare of VIP 2 and 4", [] { userModel::data.isOpenWelfare = 0; }, {7, 8, 9, 4}, {9, 4}},
        {"no group", [] { userModel::data.isOpenJoinGroup = 0; }, {5, 6}, {6}},
        {"no VIP 3", [] { userModel::data.isVip = 0; }, {4, 7}, {7}},
        {"no first recharge", [] { userModel::data.isFirstChat = 0; }, {1, 2, 4}, {1, 4}},
        // A closed channel hides the group and the official account only.
        {"closed channel", [] { closeChannel(); }, {5, 6, 17, 14}, {6, 14}},
        {"unknown ids and repeats", [] {}, {99, 1, 0, 1, -3}, {1, 1}},
        {"empty order", [] {}, json::array(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.set();
        enter(info(c.sort));
        EXPECT_EQ(ids(), c.shown);
    }
}

TEST_F(Welfare, the_hub_opens_on_the_named_tab_or_else_the_first) {
    // With the year card off, tab 13 drops out and the order becomes 1, 2, 3, 7. Positions count
    // from 1, so tab 3 is at 3 and tab 7 at 4, while the hidden 13 and the unknown 42 fall back to
    // 1.
    userModel::data.isOpenYearCard = 0;
    enter(info({1, 2, 13, 3, 7}));
    const struct {
        std::optional<int64_t> tab;
        int at;
    } cases[] = {{std::nullopt, 1}, {0, 1}, {3, 3}, {7, 4}, {13, 1}, {42, 1}};
    for (const auto& c : cases) EXPECT_EQ(m.getActiveOrder(c.tab), c.at) << (c.tab ? *c.tab : -1);
    // Position 1 is returned even when the list has no tabs, so it does not prove that a tab
    // exists.
    enter(info(json::array()));
    EXPECT_EQ(m.getActiveOrder(3), 1);
}

TEST_F(Welfare, the_sign_in_strip_keeps_today_in_view_and_the_rewards_cycle) {
    // Six days signed and today open gives day 7; with today's flag set, the sixth day is itself
    // today.
    enter(info({1}, {6, 0}));
    EXPECT_EQ(m.data.curDay, 7);
    EXPECT_EQ(m.data.isSign, 0);
    enter(info({1}, {6, 1}));
    EXPECT_EQ(m.data.curDay, 6);
    EXPECT_EQ(m.data.isSign, 1);
    // Today 6 or less: days 1 to 11; later: today in column 6.
    for (int64_t today : {1, 6, 7, 9}) {
        m.data.curDay = today;
        std::vector<int64_t> days;
        for (int i = 1; i <= 11; ++i) days.push_back(m.getItemDay(i));
        // For today 9 the strip runs from 4 to 14, which puts 9 in the sixth column.
        const int64_t first = today > 6 ? today - 5 : 1;
        EXPECT_EQ(days.front(), first) << today;
        EXPECT_EQ(days.back(), first + 10) << today;
    }
    json rows = json::array();
    // Day d pays d * 100, so the amount tells which row was used: day 9 wraps to row 2 and pays
    // 200.
    for (int d = 1; d <= 7; ++d) rows.push_back({{"day", d}, {"rewardFormat", {{1, 2, 0, d * 100}}}});
    serverData::data["signReward"] = rows;
    EXPECT_EQ(m.getSignDay(8), 1);
    EXPECT_EQ(m.getSignDay(14), 7);
    EXPECT_EQ(m.getSignDay(3), 3);
    EXPECT_EQ(m.getSignAwards(m.getSignDay(9)), (userModel::AwardList{{1, 2, 0, 200}}));
    // getSignAwards does not wrap the day itself. Day 8 has no row, so callers pass the day
    // through getSignDay first.
    EXPECT_TRUE(m.getSignAwards(8).empty());
    serverData::data["signReward"] = json::array();
    EXPECT_EQ(m.getSignDay(5), 0);
}

TEST_F(Welfare, a_bad_enter_reply_keeps_the_defaults) {
    // One reply is no array at all; the other has the wrong type in the sign pair and in the tab
    // order. Each goes to a fresh model, so the values checked are its defaults.
    for (json bad : {json("x"), json::array({"a", {"six", true}, nullptr, {1, "2"}})}) {
        activeViewModel fresh;
        const json reply = {{"stat", 1}, {"info", bad}};
        fresh.mappingEnter(&reply);
        EXPECT_GE(fresh.data.curDay, 1);
        EXPECT_EQ(fresh.data.isSign, 0);
        EXPECT_EQ(fresh.data.wxChat, "Tarnvale");
        EXPECT_EQ(fresh.firstRecharged(), 0);
    }
}

TEST_F(Welfare, each_tab_shows_its_dot_while_something_waits_there) {
    enter(info({1, 2, 4, 7, 8, 3}, {2, 0}));
    auto& d = userModel::data;
    d.vipLV = 3;
    d.RMB = 0;
    EXPECT_TRUE(m.getIsCanGetAward(1, 1));
    EXPECT_FALSE(m.getIsCanGetAward(2, 1));  // nothing paid yet
    d.RMB = 6;
    EXPECT_TRUE(m.getIsCanGetAward(2, 1));
    // The 1 marks the gift as taken, which puts the dot out although RMB is still 6.
    m.data.activeInfo[0] = {6, 1};
    EXPECT_FALSE(m.getIsCanGetAward(2, 1));
    // For a VIP tab the second argument is the gift's level: tab 7 goes with 2, tab 4 with 3 and
    // tab 8 with 4.
    EXPECT_TRUE(m.getIsCanGetAward(7, 2));
    EXPECT_TRUE(m.getIsCanGetAward(4, 3));
    EXPECT_FALSE(m.getIsCanGetAward(8, 4));  // above the player's level
    EXPECT_FALSE(m.getIsCanGetAward(3, 1));
    userModel::sceneData.vipWelfare = {3};
    EXPECT_FALSE(m.getIsCanGetAward(4, 3));
    m.data.isSign = 1;
    EXPECT_FALSE(m.getIsCanGetAward(1, 1));
    // Switched off VIP 3 with first recharge off: tab 4 still follows level 3.
    d.isFirstChat = 0;
    userModel::sceneData.vipWelfare.clear();
    // Tab 2 drops out, so tab 4 moves up to the second place. Its level must come from its ID, not
    // from its place.
    enter(info({1, 2, 4}));
    ASSERT_EQ(ids(), (std::vector<int>{1, 4}));
    EXPECT_EQ(m.getButtonPath()[1].vipLV, 3);
}

TEST_F(Welfare, the_vip_icon_asks_for_the_lowest_unclaimed_level) {
    auto& d = userModel::data;
    d.isFirstChat = 0;
    d.vipLV = 1;
    // Levels 2 and 3 are claimed, so 4 is next, although the player is only at level 1.
    userModel::sceneData.vipWelfare = {2, 3};
    EXPECT_EQ(m.isOpenVipIcon(), 4);
    EXPECT_EQ(scene::active::welfare::vipTabOf(4), 8);
    EXPECT_EQ(scene::active::welfare::vipTabOf(9), 15);
    EXPECT_EQ(scene::active::welfare::vipTabOf(2), 7);
    // Level 1 has no gift tab, which is reported as 0.
    EXPECT_EQ(scene::active::welfare::vipTabOf(1), 0);
}

TEST_F(Welfare, the_unlock_preview_splits_locked_from_unlocked_in_table_order) {
    // Office 4 meets row f, which needs 4, but not row a, which needs 5. Row e has a type that
    // puts it in neither list.
    json tables = {{"sceneUnlockConfig",
                    {{{"id", 1}, {"name", "a"}, {"condition", {{"cType", 1}, {"cNum", 5}}}},
                     {{"id", 2}, {"name", "b"}, {"condition", {{"cType", 2}, {"cNum", 3}}}},
                     {{"id", 3}, {"name", "c"}, {"condition", {{"cType", 5}, {"cNum", 0}}}},
                     {{"id", 4}, {"name", "d"}, {"condition", {{"cType", 4}, {"cNum", 1}}}},
                     {{"id", 5}, {"name", "e"}, {"condition", {{"cType", 9}, {"cNum", 1}}}},
                     {{"id", 6}, {"name", "f"}, {"condition", {{"cType", 1}, {"cNum", 4}}}}}}};
    const json* held = modelTables::clientTables;
    // The pointer refers to a local, so it must be put back before the test returns. The EXPECT
    // checks below let the run reach that line even when they fail.
    modelTables::clientTables = &tables;
    userModel::data.officeLV = 4;
    userModel::data.map = userModel::MapPosition{"0030101", 3, 1, 1};  // map 3: not past 3
    userModel::data.isHadAdultChild = 0;
    auto [locked, open] = m.getUnlockTable();
    auto names = [](const std::vector<json>& rows) {
        std::string s;
        for (const auto& r : rows) s += r.value("name", "");
        return s;
    };
    EXPECT_EQ(names(locked), "abd");
    EXPECT_EQ(names(open), "cf");
    modelTables::clientTables = held;
}

}  // namespace
