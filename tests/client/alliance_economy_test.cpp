// The alliance's economy without a server: build prices, the exchange shop's lists and counts,
// the boss table, the boss day on the game clock at its edges, and the raid's servant order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scene/map/allianceEconomy.h"
#include "alliance_support.h"

using nlohmann::json;
using namespace scene::map::allianceEconomy;

namespace {

// A game day well inside the server's range, and a time of that day.
constexpr int64_t kDay = 4000 * 86400;
// kDay is a whole multiple of 86400, so the offset added here is the clock reading itself, with no
// time zone in between: at(23, 30, 1) is kDay + 84601. The parts are not range-checked.
constexpr int64_t at(int h, int m, int s) {
    return kDay + h * 3600 + m * 60 + s;
}

class AllianceEconomy : public alliancetest::Tables {
  protected:
    void SetUp() override {
        Tables::SetUp();
        // Later builds are paid with item 72. Its name has to be set here because buildCostText
        // puts it before the amount.
        userModel::data.props[72].name = "建设令";
    }
};

// A price is four numbers. {1, 4, 0, n} takes n ingots and {2, 72, 0, n} takes n pieces of item
// 72, so the loop switches the form at the fourth build, on the same edge that pricedInIngots
// draws.
TEST_F(AllianceEconomy, build_rows_price_the_first_three_in_ingots_and_later_ones_in_items) {
    serverData::data["allianceBuild"] = json::array();
    for (int i = 1; i <= 6; ++i)
        serverData::data["allianceBuild"].push_back(
            {{"buildName", "建设" + std::to_string(i)},
             {"costFormat", i < 4 ? json{1, 4, 0, 100 * i} : json{2, 72, 0, 2}},
             {"rewardFormat", {{1, 12, 0, 10 * i}, {1, 13, 0, i}}}});
    // The rows are read from serverData at the call, so the table has to be filled first. Its
    // entries carry no ID: buildID is the position counted from one.
    const auto rows = buildRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].buildID, 3);
    EXPECT_TRUE(pricedInIngots(3));
    EXPECT_FALSE(pricedInIngots(4));
    // An ingot price is shown as the bare number, 100 * 2 for the second row, while an item price
    // shows name and count.
    EXPECT_EQ(buildCostText(rows[1]), "200");
    EXPECT_EQ(buildCostText(rows[3]), "建设令x2");
    EXPECT_EQ(rows[5].reward, (userModel::AwardList{{1, 12, 0, 60}, {1, 13, 0, 6}}));
    // The whole amount is compared: one piece held of two asked.
    EXPECT_EQ(buildRefusal(rows[3], 1), "费用不足！");
    // A refusal is an optional text and an empty one means allowed. The second argument is the
    // amount held, and holding exactly the price is enough.
    EXPECT_FALSE(buildRefusal(rows[3], 2));
    EXPECT_EQ(buildRefusal(rows[0], 99), "费用不足！");
}

TEST_F(AllianceEconomy, the_shop_offers_the_own_level_and_what_the_next_adds) {
    // The fields are exchangeID, alliance level, reward, contribution price and limit. Row 6
    // belongs to a level below the own one and must appear in neither list.
    const std::vector<ExchangeRow> rows = {
        {1, 2, {2, 10, 0, 1}, 100, 3},
        {2, 2, {2, 11, 0, 1}, 150, 1},
        {3, 3, {2, 10, 0, 5}, 400, 2},  // the same item with another amount and price: not shown
        {4, 3, {2, 12, 0, 1}, 500, 1},
        {5, 3, {1, 2, 0, 1000}, 50, 9},
        {6, 1, {2, 13, 0, 1}, 10, 1},
    };
    // At level 2 the own list takes rows 1 and 2. Of the level 3 rows, number 3 is left out
    // because item 10 is already offered, which leaves 4 and 5 as what the next level adds.
    const auto lists = getExchange(rows, 2);
    ASSERT_EQ(lists.own.size(), 2u);
    EXPECT_EQ(lists.own[0].exchangeID, 1);
    ASSERT_EQ(lists.next.size(), 2u);
    EXPECT_EQ(lists.next[0].exchangeID, 4);
    EXPECT_EQ(lists.next[1].exchangeID, 5);
    // At the top there is no next level.
    const auto top = getExchange(rows, 3);
    // At level 3 row 3 counts as an own row, so the filter on repeated items applies to the
    // preview only.
    EXPECT_EQ(top.own.size(), 3u);
    EXPECT_TRUE(top.next.empty());

    // Two pairs for one row are both counted.
    std::vector<ExchangeCount> counts = {{1, 1}, {2, 1}, {1, 1}};
    // The limit of 3 less the two uses recorded for row 1 leaves 1. A row without a pair, such as
    // row 4, keeps its full limit.
    EXPECT_EQ(remainingTimes(rows[0], counts), 1);
    EXPECT_EQ(remainingTimes(rows[1], counts), 0);
    EXPECT_EQ(remainingTimes(rows[3], counts), 1);
    // Row 1 reaches its third use and has nothing left. Row 4 had no pair yet, so a new one with
    // count 1 is put at the end.
    countExchange(counts, 1);
    countExchange(counts, 4);
    EXPECT_EQ(remainingTimes(rows[0], counts), 0);
    EXPECT_EQ(counts.back(), (ExchangeCount{4, 1}));
    // The limit is told before the contribution.
    EXPECT_EQ(exchangeRefusal(rows[1], 0, 0), "已无可兑换次数！");
    // The arguments after the row are the times left and the contribution held. 99 against a price
    // of 100 is refused, 100 passes.
    EXPECT_EQ(exchangeRefusal(rows[0], 1, 99), "贡献值不足");
    EXPECT_FALSE(exchangeRefusal(rows[0], 1, 100));
}

// The reward may be four plain numbers or a list holding one such entry, and numbers may arrive as
// text. Both shapes have to give the same AwardEntry.
TEST_F(AllianceEconomy, shop_rows_take_one_award_format_in_either_shape) {
    serverData::data["allianceExchange"] = {
        {{"exchangeID", 1}, {"lv", 1}, {"rewardFormat", {2, 10, 0, 3}}, {"contribution", 10}, {"limitTimes", 2}},
        {{"exchangeID", "2"}, {"lv", "1"}, {"rewardFormat", {{2, 11, 0, 1}}}, {"contribution", "20"}, {"limitTimes", 1}},
        {{"exchangeID", 3}, {"lv", 1}, {"rewardFormat", "很多"}, {"contribution", 30}},
    };
    const auto rows = exchangeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].reward, (userModel::AwardEntry{2, 10, 0, 3}));
    EXPECT_EQ(rows[1].exchangeID, 2);
    EXPECT_EQ(rows[1].reward, (userModel::AwardEntry{2, 11, 0, 1}));
    EXPECT_EQ(rows[1].contribution, 20);
    // A reward that is text gives the default entry and a missing limit gives 0, but the row is
    // kept, so the list still has three.
    EXPECT_EQ(rows[2].reward, (userModel::AwardEntry{}));
    EXPECT_EQ(rows[2].limitTimes, 0);
}

// Two limits decide how many bosses are listed: the alliance level against openLV, and the number
// of rows in the server's reply. The smaller one wins.
TEST_F(AllianceEconomy, boss_rows_are_those_the_level_offers_and_the_server_sent) {
    serverData::data["allianceBoss"] = {
        {{"bossLV", 1}, {"bossName", "山贼"}, {"maxBlood", 1000}, {"openLV", 1}, {"imageID", 2}},
        {{"bossLV", 2}, {"bossName", "水寇"}, {"maxBlood", 5000}, {"openLV", 2}, {"imageID", "3.5"}},
        {{"bossLV", 3}, {"bossName", "叛军"}, {"maxBlood", 9000}, {"openLV", 4}, {"imageID", "../x"}},
    };
    const auto rows = bossRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].imageID, 2);
    // An image number must be a whole number. "3.5" and "../x" leave it unset, so neither text can
    // become part of an image name.
    EXPECT_FALSE(rows[1].imageID);
    EXPECT_FALSE(rows[2].imageID);
    EXPECT_EQ(bossRowCount(rows, 2, 3), 2u);
    EXPECT_EQ(bossRowCount(rows, 4, 3), 3u);
    // A shorter reply builds only the rows it carries.
    EXPECT_EQ(bossRowCount(rows, 4, 1), 1u);
    EXPECT_EQ(bossRowCount(rows, 2, 0), 0u);

    // The share is shown with two decimals, except that a full bar reads 100%. Negative blood
    // counts as 0, and a maximum of 0 gives 0% instead of a division by zero.
    EXPECT_EQ(bloodText(4567, 10000), "45.67%");
    EXPECT_EQ(bloodText(1, 3), "33.33%");
    EXPECT_EQ(bloodText(10000, 10000), "100%");
    EXPECT_EQ(bloodText(-5, 10000), "0%");
    EXPECT_EQ(bloodText(5, 0), "0%");
}

TEST_F(AllianceEconomy, bosses_open_from_one_to_twenty_three_oclock_inclusive) {
    struct Case {
        int64_t now;
        bool allowed;
    } cases[] = {
        {at(0, 0, 0), false}, {at(0, 59, 59), false}, {at(1, 0, 0), true},   {at(12, 0, 0), true},
        {at(23, 0, 0), true}, {at(23, 0, 1), false},  {at(23, 59, 59), false},
    };
    // The refusal is empty when opening is allowed, hence the negation. A failing case prints its
    // seconds since midnight.
    for (const auto& c : cases)
        EXPECT_EQ(!bossOpenRefusal(c.now), c.allowed) << c.now - kDay;
    EXPECT_EQ(bossOpenRefusal(at(0, 59, 59)), "副本BOSS休息，请在1点后开启！");

    BossRow boss;
    boss.wealth = 300;
    boss.gold = 800;
    // Option 1 pays wealth and option 2 pays ingots; the last two arguments are the wealth and
    // ingots held. Here both the hour and the money fail, and the hour is the one told.
    EXPECT_EQ(openRefusal(at(0, 30, 0), 1, boss, 0, 0), "副本BOSS休息，请在1点后开启！");
    EXPECT_EQ(openRefusal(at(9, 0, 0), 1, boss, 299, 10000), "费用不足");
    // Only the currency of the chosen option is compared: 300 wealth opens with no ingots at all,
    // and below 800 ingots open with no wealth.
    EXPECT_FALSE(openRefusal(at(9, 0, 0), 1, boss, 300, 0));
    EXPECT_EQ(openRefusal(at(9, 0, 0), 2, boss, 10000, 799), "费用不足");
    EXPECT_FALSE(openRefusal(at(9, 0, 0), 2, boss, 0, 800));

    // An elite has the ingot option only; a member neither.
    EXPECT_EQ(openRightRefusal(1, false, true), "仅盟主、副盟主可用财富开启");
    EXPECT_FALSE(openRightRefusal(2, false, true));
    EXPECT_EQ(openRightRefusal(2, false, false), "仅盟主、副盟主及精英可元宝开启");
}

TEST_F(AllianceEconomy, row_timers_ask_again_after_the_flight_and_after_midnight) {
    // The midnight is fixed once, from the time the list is built, and handed to each tick.
    // Computed anew at every tick it would always lie ahead and never be passed.
    const int64_t midnight = comingMidnight(at(20, 0, 0));
    EXPECT_EQ(midnight, kDay + 86400);
    EXPECT_EQ(comingMidnight(kDay), kDay + 86400);  // at a midnight, the next one
    // State 1 counts down to 23:30, so 20:00 shows 03:30:00, and rebuilds one second after
    // reaching zero. States 2 and 3 show no countdown and rebuild from midnight on. State 0 never
    // asks again.
    struct Case {
        int64_t state, now;
        const char* countdown;
        bool rebuild;
    } cases[] = {
        {1, at(20, 0, 0), "03:30:00", false},  {1, at(23, 29, 59), "00:00:01", false},
        {1, at(23, 30, 0), "00:00:00", false}, {1, at(23, 30, 1), "00:00:00", true},
        {2, at(23, 59, 59), "", false},        {2, kDay + 86400, "", true},
        {3, kDay + 86400 + 5, "", true},       {0, kDay + 86400 * 2, "", false},
    };
    for (const auto& c : cases) {
        const auto tick = bossRowTick(c.state, midnight, c.now);
        EXPECT_EQ(tick.countdown, c.countdown) << c.state << " " << c.now - kDay;
        EXPECT_EQ(tick.rebuild, c.rebuild) << c.state << " " << c.now - kDay;
    }
    EXPECT_FALSE(pastFleeTime(at(23, 30, 0)));
    EXPECT_TRUE(pastFleeTime(at(23, 30, 1)));
    // The check looks at the time of day alone, so it turns false again at midnight.
    EXPECT_FALSE(pastFleeTime(at(0, 0, 0)));
}

TEST_F(AllianceEconomy, servants_go_ready_then_used_then_restored_then_spent) {
    const std::vector<OwnedServant> owned = {{1, 500}, {2, 900}, {3, 100}, {4, 900}, {5, 300}};
    // Each use holds the servant, the attacks made and an exhausted flag. Servant 5 has attacked
    // but the flag is 0, which is the restored state and counts as ready.
    std::vector<ServantUse> uses = {{2, 1, 1}, {3, 2, 1}, {5, 1, 0}};
    struct Case {
        int64_t id;
        int status;
    } statuses[] = {{1, 0}, {2, 1}, {3, 2}, {5, 0}, {99, 0}};
    for (const auto& c : statuses) EXPECT_EQ(getServantStatus(uses, c.id), c.status) << c.id;
    EXPECT_EQ(isBattle(uses), (std::map<int64_t, int>{{2, 1}, {3, 2}}));
    // canBattle returns the servants whose status is not 0, the same two that isBattle maps to
    // their status.
    EXPECT_EQ(canBattle(uses), (std::set<int64_t>{2, 3}));

    // Ready (never used or restored), then used once, then used twice; equal values keep their order.
    EXPECT_EQ(getServantOrder(owned, uses, 0), (std::vector<int64_t>{4, 1, 5, 2, 3}));
    // The last argument sets the direction inside a group, 0 for strongest first and 1 for weakest
    // first. The order of the groups stays: 2 and 3 come last both times.
    EXPECT_EQ(getServantOrder(owned, uses, 1), (std::vector<int64_t>{5, 1, 4, 2, 3}));
    EXPECT_EQ(getNotCombat(owned, uses, 0), (std::vector<int64_t>{4, 1, 5}));

    // The restored servant attacks again: no button, last group.
    countAttack(uses, 5);
    // The second attack raises the count to 2 and sets the flag again, so the status goes from 0
    // straight to 2. Servant 5 then stands before 3 in the last group, 300 against 100.
    EXPECT_EQ(getServantStatus(uses, 5), 2);
    EXPECT_EQ(getServantOrder(owned, uses, 0), (std::vector<int64_t>{4, 1, 2, 5, 3}));
    markRestored(uses, 2);
    EXPECT_EQ(getServantStatus(uses, 2), 0);
    // Servant 1 had no entry, so its first attack appends one that is already exhausted.
    countAttack(uses, 1);
    EXPECT_EQ(uses.back().servantID, 1);
    EXPECT_EQ(uses.back().attacks, 1);
    EXPECT_EQ(uses.back().exhausted, 1);

    // Everyone spent: nothing to preselect.
    const std::vector<ServantUse> spent = {{1, 1, 1}, {2, 2, 1}, {3, 1, 1}, {4, 1, 1}, {5, 2, 1}};
    // With no ready servant the result is a single 0 and not an empty list, so a first element can
    // always be read. 0 stands for no servant.
    EXPECT_EQ(getNotCombat(owned, spent, 0), (std::vector<int64_t>{0}));
    EXPECT_EQ(getNotCombat({}, {}, 0), (std::vector<int64_t>{0}));
}

TEST_F(AllianceEconomy, gains_and_costs_land_where_each_counts) {
    auto& a = userModel::data.alliance;
    userModel::data.gold = 1000;
    a.contribution = 50;
    a.contributionAll = 400;
    a.exp = 10;
    a.wealth = 600;
    userModel::data.props[72].number = 3;

    // In a reward of type 1, number 12 adds to the contribution held and to the total earned, 13
    // to the alliance's experience and 14 to its wealth. The two pieces of item 72 are taken from
    // the three held.
    applyBuild({4, "建设4", {2, 72, 0, 2}, {{1, 12, 0, 30}, {1, 13, 0, 5}, {1, 14, 0, 20}}});
    EXPECT_EQ(userModel::data.props[72].number, 1);
    EXPECT_EQ(a.contribution, 80);
    EXPECT_EQ(a.contributionAll, 430);
    EXPECT_EQ(a.exp, 15);
    EXPECT_EQ(a.wealth, 620);
    applyBuild({1, "建设1", {1, 4, 0, 100}, {{1, 12, 0, 10}}});
    EXPECT_EQ(userModel::data.gold, 900);

    // Spending contribution leaves the total earned as it was.
    applyExchange({7, 1, {2, 72, 0, 2}, 60, 1});
    // The second build made it 90 and the total 440; the exchange then takes 60 from the first
    // figure only.
    EXPECT_EQ(a.contribution, 30);
    EXPECT_EQ(a.contributionAll, 440);
    EXPECT_EQ(userModel::data.props[72].number, 3);

    BossRow boss;
    boss.wealth = 500;
    boss.gold = 300;
    // Option 1 takes 500 of the 620 wealth and leaves the ingots alone. Option 2 does the reverse.
    applyOpening(1, boss);
    EXPECT_EQ(a.wealth, 120);
    EXPECT_EQ(userModel::data.gold, 900);
    applyOpening(2, boss);
    EXPECT_EQ(userModel::data.gold, 600);

    // An attack's contribution counts as earned, so it goes to both figures. The award list may be
    // empty, as when the boss survives.
    applyAttack(25, {});
    EXPECT_EQ(a.contribution, 55);
    EXPECT_EQ(a.contributionAll, 465);
    applyAttack(5, {{2, 72, 0, 1}});
    EXPECT_EQ(a.contribution, 60);
    EXPECT_EQ(a.contributionAll, 470);
    EXPECT_EQ(userModel::data.props[72].number, 4);
}

TEST_F(AllianceEconomy, an_attack_is_shown_only_while_the_boss_stands_and_the_day_allows) {
    // A kill needs blood at or below 0 together with the kill flag. A fight value of 0 or a time
    // after 23:30:00 ends the scene whatever the other values are, even for a kill.
    struct Case {
        int64_t now, fightValue, blood, kill;
        FightPlan plan;
    } cases[] = {
        {at(20, 0, 0), 500, 300, 0, FightPlan::hit},
        {at(20, 0, 0), 500, 0, 1, FightPlan::kill},
        {at(20, 0, 0), 500, -20, 1, FightPlan::kill},
        {at(20, 0, 0), 500, 0, 0, FightPlan::endNow},  // another member's attack came first
        {at(20, 0, 0), 0, 300, 0, FightPlan::endNow},
        {at(23, 30, 0), 500, 300, 0, FightPlan::hit},
        {at(23, 30, 1), 500, 0, 1, FightPlan::endNow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fightPlan(c.now, c.fightValue, c.blood, c.kill), c.plan) << c.now - kDay << " " << c.blood;

    const std::vector<DamageRow> rows = {{5, "甲", 250000000, 40}, {9, "乙", 1200, 3}};
    // The place is the row's position in the list counted from one, found by the user's ID. The
    // list is taken as already ranked.
    const auto own = ownDamage(rows, 9);
    EXPECT_EQ(own.place, "2");
    EXPECT_EQ(own.damage, "1200");
    EXPECT_EQ(own.contribution, "3");
    // Large damage is shortened, 250000000 to 2.5亿, while 1200 stays plain. A player without a row
    // gets 无 instead of numbers.
    EXPECT_EQ(ownDamage(rows, 5).damage, "2.5亿");
    EXPECT_EQ(ownDamage(rows, 7).place, "无");
    EXPECT_EQ(ownDamage({}, 7).contribution, "无");
}

}  // namespace
