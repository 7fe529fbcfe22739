// The invasion in the world: the windows of the day, legion waves worn down by the area's roles,
// servants tired and restored for an item, the boss struck by the regulars at their pace, its kill,
// the ranking award paid once, the shop's rising prices and the rankings, and the next day afresh.
#include "devserver/Module.h"
#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

// kStart is 10:00 of its game day.
constexpr std::int64_t kDayStart = kStart - 10 * 3600;
constexpr std::int64_t at(int h, int m = 0) {
    return kDayStart + h * 3600 + m * 60;
}

class RaidWorld : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        server_->enter("12", "G1", {{"userID", 7001}, {"nickName", "林大人"}, {"props", {{"71", 3}}}});
        server_->enter("12", "G2", {{"userID", 7002}, {"nickName", "周大人"}});
    }
    json points(const std::string& guid = "G1") { return ask("140000", {}, guid)["info"][2]; }
    std::int64_t items(std::int64_t id) {
        const json held = state();
        for (const auto& row : held["items"])
            if (row[0] == id) return row[1].get<std::int64_t>();
        return 0;
    }
};

TEST_F(RaidWorld, legion_commands_answer_only_inside_their_window_and_waves_fall_for_everyone) {
    EXPECT_EQ(ask("140100")["stat"], 0);
    now = at(12, 0);
    const json into = ask("140100");
    ASSERT_EQ(into["stat"], 1) << into;
    EXPECT_EQ(into["info"][0], 1);
    EXPECT_EQ(into["info"][1], 0);

    const json hit = ask("140101", {{"legionID", 1}, {"servantID", 3}});
    ASSERT_EQ(hit["stat"], 1) << hit;
    // The first wave (30,000) falls to a strong servant; its kill is on record for both roles.
    EXPECT_EQ(hit["result"][0], 1);
    EXPECT_EQ(hit["result"][1], 10);
    EXPECT_EQ(hit["info"][0], 2);
    EXPECT_EQ(hit["info"][2], json({{3, 1, 1}}));
    EXPECT_EQ(hit["info"][3][0][0], "林大人");
    const json other = ask("140100", {}, "G2");
    EXPECT_EQ(other["info"][0], 2);
    EXPECT_EQ(other["info"][2], json::array());
    EXPECT_EQ(other["info"][3].size(), 1u);

    // A stale wave number, a tired servant, a missing one.
    EXPECT_EQ(ask("140101", {{"legionID", 1}, {"servantID", 1}})["msg"], "该波蒙古军已被击败");
    EXPECT_EQ(ask("140101", {{"legionID", 2}, {"servantID", 3}})["msg"], "该门客需要恢复");
    EXPECT_EQ(ask("140101", {{"legionID", 2}, {"servantID", 999}})["stat"], 0);
    now = at(14, 0);
    EXPECT_EQ(ask("140100")["stat"], 0);
}

TEST_F(RaidWorld, a_restore_costs_one_item_and_allows_one_more_attack_in_the_window) {
    now = at(12, 30);
    ASSERT_EQ(ask("140101", {{"legionID", 1}, {"servantID", 1}})["stat"], 1);
    EXPECT_EQ(ask("100000", {{"servantID", 1}, {"attackType", 3}, {"propID", 71}})["stat"], 0);  // not the boss window
    ASSERT_EQ(ask("100000", {{"servantID", 1}, {"attackType", 2}, {"propID", 71}})["stat"], 1);
    EXPECT_EQ(items(71), 2);
    const json wave = ask("140100");
    ASSERT_EQ(ask("140101", {{"legionID", wave["info"][0]}, {"servantID", 1}})["stat"], 1);
    // Spent: no restore, no attack.
    EXPECT_EQ(ask("100000", {{"servantID", 1}, {"attackType", 2}, {"propID", 71}})["msg"], "该门客无需恢复");
    EXPECT_EQ(ask("140101", {{"legionID", ask("140100")["info"][0]}, {"servantID", 1}})["msg"], "该门客已无出战次数");
    EXPECT_EQ(items(71), 2);
}

TEST_F(RaidWorld, the_boss_is_worn_down_by_the_regulars_killed_once_and_its_award_paid_once) {
    now = at(19, 59);
    EXPECT_EQ(ask("140200")["stat"], 0);
    now = at(20, 0);
    const json fresh = ask("140200");
    ASSERT_EQ(fresh["stat"], 1) << fresh;
    EXPECT_EQ(fresh["base"][0], json({30000000, 30000000}));
    EXPECT_EQ(fresh["base"][1][0], "");
    const json first = ask("140201", {{"servantID", 3}});
    ASSERT_EQ(first["stat"], 1) << first;
    const std::int64_t hit = first["base"][2][1].get<std::int64_t>();
    ASSERT_GT(hit, 0);
    EXPECT_EQ(first["info"][1], 20);
    EXPECT_EQ(first["info"][2], 0);
    EXPECT_EQ(first["base"][0][0], 30000000 - hit);
    EXPECT_EQ(first["rank"][0][3], 7001);

    // The regulars strike 300,000 a minute: just before they would finish it, the player does.
    const std::int64_t minute = (30000000 - 2 * hit) / 300000 + 1;
    ASSERT_LT(minute, 120);
    now = at(20, static_cast<int>(minute));
    const json before = ask("140200");
    ASSERT_GT(before["base"][0][0].get<std::int64_t>(), 0);
    ASSERT_LE(before["base"][0][0].get<std::int64_t>(), hit);
    ASSERT_EQ(ask("100000", {{"servantID", 3}, {"attackType", 3}, {"propID", 71}})["stat"], 1);
    const json kill = ask("140201", {{"servantID", 3}});
    EXPECT_EQ(kill["info"][2], 1);
    EXPECT_EQ(kill["base"][0][0], 0);
    EXPECT_EQ(kill["base"][1][0], "林大人");
    EXPECT_EQ(kill["info"][3], json({{1, 4, 0, 200}, {2, 71, 0, 2}}));

    // Another role's attack on the dead boss earns nothing; it learns the killer.
    const json late = ask("140201", {{"servantID", 1}}, "G2");
    EXPECT_EQ(late["info"][2], 0);
    EXPECT_EQ(late["info"][1], 0);
    EXPECT_EQ(late["base"][1][0], "林大人");

    // The ranking pays once: points to the balance, items to the role.
    const std::int64_t balance = points().get<std::int64_t>();
    const json ranking = ask("140202");
    ASSERT_EQ(ranking["stat"], 1);
    const std::int64_t place = ranking["info"][0].get<std::int64_t>();
    EXPECT_GE(place, 1);
    EXPECT_FALSE(ranking["info"][2].empty());
    EXPECT_GT(points().get<std::int64_t>(), balance);
    EXPECT_TRUE(ask("140202")["info"][2].empty());
    const json kills = ask("140001");
    EXPECT_EQ(kills["kill"][0][0], "林大人");
    EXPECT_GE(kills["info"][1].get<std::int64_t>(), 40);
}

TEST_F(RaidWorld, an_unclaimed_ranking_award_comes_with_the_next_days_entry) {
    now = at(20, 0);
    ASSERT_EQ(ask("140201", {{"servantID", 3}})["stat"], 1);
    now = at(22, 0);
    EXPECT_EQ(ask("140201", {{"servantID", 5}})["stat"], 0);
    now = at(24 + 9);
    const json enter = ask("140000");
    EXPECT_GE(enter["info"][0].get<std::int64_t>(), 1);
    EXPECT_FALSE(enter["info"][1].empty());
    EXPECT_TRUE(ask("140000")["info"][1].empty());
    // The new day's boss stands whole, the servants fresh.
    now = at(24 + 20);
    const json boss = ask("140200");
    EXPECT_EQ(boss["base"][0], json({30000000, 30000000}));
    EXPECT_EQ(boss["base"][3], json::array());
}

TEST_F(RaidWorld, the_shop_prices_rise_per_purchase_and_refuse_beyond_the_balance_or_the_limit) {
    EXPECT_EQ(ask("140002", {{"sort", 1}})["msg"], "积分不足，无法兑换!");
    EXPECT_EQ(ask("140002", {{"sort", 99}})["stat"], 0);
    server_->afterHandler([](devserver::Call& c, json&) {
        if (c.cmd == "140000") c.state("raid")["points"] = 2400;
    });
    points();
    ASSERT_EQ(points(), 2400);
    server_->afterHandler({});
    // Article 1: 100 x 1.5^n; article 4: 300 x 2^n, three times at most.
    struct Buy {
        int sort;
        std::int64_t left;
    } buys[] = {{1, 2300}, {1, 2150}, {4, 1850}, {4, 1250}, {1, 1025}};
    for (const auto& b : buys) {
        const json r = ask("140002", {{"sort", b.sort}});
        ASSERT_EQ(r["stat"], 1) << r;
        EXPECT_EQ(r["info"][0], b.left);
    }
    EXPECT_EQ(ask("140002", {{"sort", 4}})["msg"], "积分不足，无法兑换!");  // 1200 asked
    EXPECT_EQ(items(71), 6);
    EXPECT_EQ(ask("140000")["info"][4], json({{1, 3}, {4, 2}}));
    server_->afterHandler([](devserver::Call& c, json&) {
        if (c.cmd == "140000") c.state("raid")["points"] = 5000;
    });
    points();
    ASSERT_EQ(ask("140002", {{"sort", 4}})["stat"], 1);
    EXPECT_EQ(ask("140002", {{"sort", 4}})["msg"], "兑换次数用完");
}

}  // namespace
