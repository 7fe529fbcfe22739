// The local server's alliances: joining, rights refused whatever the client shows, positions,
// passwords kept only as salted hashes, the daily build, the exchange, the bosses of the day,
// and the world surviving a save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/Alliance.h"
#include "devserver/AllianceState.h"

namespace {

using nlohmann::json;
using namespace devserver::alliance;

// A whole number of days, so that a time modulo 86400 is the second within the day. Adding 86400
// to at(9) gives nine o'clock on the next day, which the once-a-day rules depend on.
constexpr std::int64_t kDay = 4000 * 86400;
constexpr std::int64_t at(int h, int m = 0, int s = 0) {
    return kDay + h * 3600 + m * 60 + s;
}

// Players as their own records hold them.
class FakePlayers : public Players {
  public:
    // One player's purse and servants. Items map an item id to its count; servants pair a servant
    // id with its strength, which the boss tests see again as damage.
    struct One {
        Profile profile;
        std::int64_t gold = 0;
        std::map<std::int64_t, std::int64_t> items;
        std::vector<std::pair<std::int64_t, std::int64_t>> servants;
    };
    // Public so that tests can hand out gold, items and servants in the middle of a scenario.
    std::map<std::int64_t, One> all;

    // Returns a reference into the map, which stays valid when more players are added, so a caller
    // can adjust the profile at once. Adding an id again replaces its profile and gold but keeps
    // its items and servants.
    One& add(std::int64_t id, const std::string& name, std::int64_t gold = 0, std::int64_t influence = 100) {
        auto& o = all[id];
        o.profile = {id, name, influence, 5, 0, 2, 1, at(9)};
        o.gold = gold;
        return o;
    }
    std::optional<Profile> profile(std::int64_t id) const override {
        auto it = all.find(id);
        return it == all.end() ? std::nullopt : std::optional<Profile>(it->second.profile);
    }
    // An award is four numbers: {1, 4, 0, n} means n ingots and {2, id, 0, n} means n of item id.
    // Any other kind, like an unknown player, counts as holding 0.
    std::int64_t holds(std::int64_t id, const Award& w) const override {
        auto it = all.find(id);
        if (it == all.end()) return 0;
        if (w[0] == 1 && w[1] == 4) return it->second.gold;
        if (w[0] == 2) {
            auto item = it->second.items.find(w[1]);
            return item == it->second.items.end() ? 0 : item->second;
        }
        return 0;
    }
    // Takes the amount without looking at the balance, so an unchecked payment would leave a
    // negative count that the tests' exact sums would show.
    void pay(std::int64_t id, const Award& c) override { change(id, c, -c[3]); }
    void give(std::int64_t id, const Award& a) override { change(id, a, a[3]); }
    std::vector<std::pair<std::int64_t, std::int64_t>> servants(std::int64_t id) const override {
        auto it = all.find(id);
        return it == all.end() ? std::vector<std::pair<std::int64_t, std::int64_t>>{} : it->second.servants;
    }

  private:
    // Unlike the lookups above, this creates the record of an unknown id. Kinds other than ingots
    // and items are dropped without a word.
    void change(std::int64_t id, const Award& w, std::int64_t by) {
        auto& o = all[id];
        if (w[0] == 1 && w[1] == 4) o.gold += by;
        if (w[0] == 2) o.items[w[1]] += by;
    }
};

// Small tables with round numbers, so that each limit is reached in a few steps. A level row
// starts with the experience it needs and the members it holds: level 2 comes at 1000 experience
// and holds five.
Tables tables() {
    Tables t;
    t.levels = {{0, 3, 1, 1}, {1000, 5, 1, 2}, {3000, 8, 2, 3}};
    // Each build has a name, a price and its yields, where {1, 12} is contribution, {1, 13}
    // experience and {1, 14} wealth. The first costs 50 ingots and yields 10, 60 and 100 of them;
    // the second costs two of item 72 and yields no wealth.
    t.builds = {{"初级建设", {1, 4, 0, 50}, {{1, 12, 0, 10}, {1, 13, 0, 60}, {1, 14, 0, 100}}},
                {"道具建设", {2, 72, 0, 2}, {{1, 12, 0, 30}, {1, 13, 0, 1000}, {2, 10, 0, 1}}}};
    // The second number is the alliance level needed and the 20 is the price in contribution.
    // Exchange 1 is open from level 1, exchange 2 from level 2.
    t.exchanges = {{1, 1, {2, 10, 0, 1}, 20, 2}, {2, 2, {2, 11, 0, 1}, 20, 1}};
    // After the name come the boss's blood, its price in wealth and its price in ingots. Boss 1
    // has 1000 blood and costs 300 wealth or 500 ingots; boss 2 needs alliance level 2.
    t.bosses = {{1, "山贼", 1000, 300, 500, 40, 100, 1, {2, 10, 0, 3}}, {2, "水寇", 5000, 600, 1500, 80, 300, 2, {}}};
    // Indexed by position: 50 total contribution for a deputy, 20 for an elite and none for the
    // others.
    t.terms.needContribution = {0, 0, 50, 20, 0};
    return t;
}

class LocalAlliance : public ::testing::Test {
  protected:
    // Only player 1 can pay the 500 ingots that founding costs; the others have enough for two
    // builds of 50.
    void SetUp() override {
        people.add(1, "盟主甲", 1000);
        people.add(2, "乙", 100);
        people.add(3, "丙", 100);
        people.add(4, "丁", 100);
    }
    // The player 1 leads "天下" with 2 as a member: accepted, or admitted at once with random
    // join on.
    std::int64_t founded(bool isRandom = false) {
        // The State methods return a refusal text, or nothing on success, so a false result
        // throughout these tests means that the call went through.
        EXPECT_FALSE(state.create(1, {"天下", "wx", "123", "abc123", "欢迎", isRandom}, at(9)));
        const auto id = state.allianceOf(1);
        EXPECT_FALSE(state.apply(2, id, at(9)));
        if (!isRandom) {
            EXPECT_FALSE(state.answer(1, 2, 1, at(9)));
            // Takes away the message about the acceptance, so that the next takePush in a test
            // returns what the test itself caused.
            state.takePush(2, true);
        }
        return id;
    }
    // The alliance's records, newest first: index 0 is the latest event.
    json records(std::int64_t id) { return state.notice(id); }

    // Must stay above state, which is built from it; members are initialised in the order of their
    // declaration. The same holds for draws, which the lambda reads.
    FakePlayers people;
    std::uint64_t draws = 0;
    // The draws run 0, 1, 2 and so on modulo n, which makes every random choice repeatable. Times
    // are written as the second of the day, so a record made at ten o'clock ends in "36000".
    State state{tables(), people, [this](std::uint64_t n) { return draws++ % n; },
                [](std::int64_t t) { return std::to_string(t % 86400); }};
};

TEST_F(LocalAlliance, creating_costs_ingots_once_and_checks_the_form_as_the_client_does) {
    // The form is correct here, so the refusal is about the 100 ingots player 2 holds. The four
    // forms after it each break one rule for a founder who could pay.
    EXPECT_EQ(state.create(2, {"天下", "", "", "abc123", "", true}, at(9)), "元宝不足");
    EXPECT_EQ(state.create(1, {"天下", "", "", "abc_12", "", true}, at(9)), "密码格式错误！");
    EXPECT_EQ(state.create(1, {"一二三四五六七八九", "", "", "abc123", "", true}, at(9)), "联盟名称长度错误！");
    EXPECT_EQ(state.create(1, {"天 下", "", "", "abc123", "", true}, at(9)), "联盟名称不允许包含特殊字符！");
    EXPECT_EQ(state.create(1, {"天下", "", "1a", "abc123", "", true}, at(9)), "QQ格式错误！");
    EXPECT_EQ(people.all[1].gold, 1000);
    EXPECT_FALSE(state.create(1, {"天下", "wx", "123", "abc123", "欢迎", true}, at(9)));
    EXPECT_EQ(people.all[1].gold, 500);
    const auto id = state.allianceOf(1);
    EXPECT_GT(id, 0);
    EXPECT_EQ(state.positionOf(1), kLeader);
    EXPECT_EQ(state.create(1, {"又一个", "", "", "abc123", "", true}, at(9)), "大人已有联盟");
    // Enough ingots to found, so that the taken name is the only thing left to refuse.
    people.all[3].gold = 1000;
    EXPECT_EQ(state.create(3, {"天下", "", "", "abc123", "", true}, at(9)), "联盟名称已存在");
    const json base = state.aBase(id);
    EXPECT_EQ(base[1], "天下");
    EXPECT_EQ(base[4], "盟主甲");
    EXPECT_EQ(base[6], 1);
    EXPECT_EQ(records(id)[0][0], 0);
    EXPECT_EQ(state.info(1)[2], kLeader);
}

TEST_F(LocalAlliance, an_application_waits_for_the_leader_and_its_answer_reaches_the_applicant) {
    ASSERT_FALSE(state.create(1, {"天下", "", "", "abc123", "", false}, at(9)));
    const auto id = state.allianceOf(1);
    EXPECT_FALSE(state.apply(2, id, at(9)));
    EXPECT_FALSE(state.apply(3, id, at(9)));
    EXPECT_EQ(state.allianceOf(2), 0);
    EXPECT_TRUE(state.hasApplied(2, id));
    // Field 13 counts the applications still waiting; field 6, used in other tests, counts the
    // members.
    EXPECT_EQ(state.aBase(id)[13], 2);
    json rows;
    EXPECT_EQ(state.applications(2, rows), "您没有此权限");
    ASSERT_FALSE(state.applications(1, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "乙");

    // The arguments are who answers, whose application and the decision. Decision 1 accepts;
    // decision 3 with applicant 0, further down, turns away all who still wait.
    ASSERT_FALSE(state.answer(1, 2, 1, at(9)));
    EXPECT_EQ(state.allianceOf(2), id);
    EXPECT_TRUE(state.applied(2).empty());
    // Told on the next enter as accepted, elsewhere as joined; only once.
    EXPECT_EQ(*state.takePush(2, true), (json{5, json::array()}));
    // The first call has already taken the message, so asking in the other way finds nothing
    // either.
    EXPECT_FALSE(state.takePush(2, false));
    ASSERT_FALSE(state.answer(1, 0, 3, at(9)));
    EXPECT_EQ(state.aBase(id)[13], 0);
    EXPECT_FALSE(state.hasApplied(3, id));
    EXPECT_EQ(state.answer(1, 3, 1, at(9)), "该申请已失效");
    // A member may not answer even by a crafted request.
    EXPECT_EQ(state.answer(2, 3, 1, at(9)), "您没有此权限");
}

TEST_F(LocalAlliance, random_join_fills_open_alliances_and_the_cool_down_guards_rejoining) {
    // Starts at -1 so that the 0 for "no open alliance" is seen to be written by the call. Finding
    // none is not a refusal.
    std::int64_t joined = -1;
    ASSERT_FALSE(state.randomJoin(3, at(9), joined));
    EXPECT_EQ(joined, 0);  // none open
    const auto id = founded(true);
    ASSERT_FALSE(state.randomJoin(3, at(9), joined));
    EXPECT_EQ(joined, id);
    // Level 1 holds three: full.
    EXPECT_EQ(state.apply(4, id, at(9)), "联盟人数已满，无法申请");
    // Random join passes over the full alliance and reports 0, where the direct application above
    // is refused with a message.
    ASSERT_FALSE(state.randomJoin(4, at(9), joined));
    EXPECT_EQ(joined, 0);

    ASSERT_FALSE(state.quit(3, at(10)));
    // The time of leaving starts a cool-down of one hour: 10:59:59 is still refused and 11:00:00
    // is admitted.
    EXPECT_EQ(state.base(3)[0], at(10));
    EXPECT_EQ(state.apply(3, id, at(10, 59, 59)), "退出联盟后冷却中，无法加入联盟");
    EXPECT_FALSE(state.apply(3, id, at(11)));  // open alliances admit at once
    EXPECT_EQ(state.allianceOf(3), id);
}

TEST_F(LocalAlliance, positions_follow_caps_contribution_and_rank) {
    const auto id = founded();
    ASSERT_FALSE(state.apply(3, id, at(9)));
    ASSERT_FALSE(state.answer(1, 3, 1, at(9)));
    state.takePush(3, true);

    // The elite needs 20 total contribution: 2 builds 10 at a time.
    EXPECT_EQ(state.appoint(1, 2, kElite, at(9)), "被变更者个人贡献需大于20");
    people.all[2].gold = 100;
    ASSERT_FALSE(state.build(2, 1, at(9)));
    // A build is allowed once a day, so the second 10 points have to come from the next day.
    // Exactly 20 is enough for the appointment that follows.
    ASSERT_FALSE(state.build(2, 1, at(9) + 86400));
    ASSERT_FALSE(state.appoint(1, 2, kElite, at(9) + 86400));
    EXPECT_EQ(state.positionOf(2), kElite);
    // Message 6 carries the new position. Becoming a deputy sends message 3 instead.
    EXPECT_EQ(*state.takePush(2, false), (json{6, {kElite}}));
    // One elite at level 1.
    people.all[3].gold = 500;
    // Player 3 gets the same 20 points first, so that the refusal comes from the full elite and
    // not from the contribution.
    ASSERT_FALSE(state.build(3, 1, at(9)));
    ASSERT_FALSE(state.build(3, 1, at(9) + 86400));
    EXPECT_EQ(state.appoint(1, 3, kElite, at(9) + 86400), "精英人数已满");
    // Deputies need 50; the leader makes one, who then may not raise anyone to deputy.
    for (int day = 2; day <= 4; ++day) ASSERT_FALSE(state.build(3, 1, at(9) + 86400 * day)) << day;
    // Five builds by now, 5 × 10 = 50, just what a deputy needs.
    ASSERT_FALSE(state.appoint(1, 3, kDeputy, at(9) + 86400 * 4));
    EXPECT_EQ(*state.takePush(3, false), (json{3, {kDeputy}}));  // the menu changes: enter again
    // A deputy can neither name another deputy nor touch the leader, and an elite cannot demote a
    // deputy. What a deputy may do is lower an elite, as the last appointment shows.
    EXPECT_EQ(state.appoint(3, 2, kDeputy, at(9)), "您没有此权限");
    EXPECT_EQ(state.appoint(3, 1, kMember, at(9)), "您没有此权限");
    EXPECT_EQ(state.appoint(2, 3, kMember, at(9)), "您没有此权限");
    ASSERT_FALSE(state.appoint(3, 2, kMember, at(9)));
    EXPECT_EQ(records(id)[0][0], 5);
    // The record names the player changed and the new position, then the one who changed it with
    // that player's own position.
    EXPECT_EQ(records(id)[0][1], (json{"乙", kMember, "丙", kDeputy}));
}

TEST_F(LocalAlliance, expelled_and_leaving_members_keep_half_their_contribution) {
    const auto id = founded();
    people.all[2].gold = 100;
    ASSERT_FALSE(state.build(2, 1, at(9)));
    EXPECT_EQ(state.info(2)[3], 10);
    EXPECT_EQ(state.expel(2, 1, at(9)), "您没有此权限");
    EXPECT_EQ(state.quit(1, at(9)), "您没有此权限");  // the leader dissolves instead
    ASSERT_FALSE(state.expel(1, 2, at(10)));
    EXPECT_EQ(state.allianceOf(2), 0);
    // The expelled player is told who did it, while the alliance's record holds both names.
    EXPECT_EQ(*state.takePush(2, false), (json{2, {"盟主甲"}}));
    EXPECT_EQ(records(id)[0], (json{4, {"盟主甲", 0, "乙"}, std::to_string(10 * 3600)}));
    // Being expelled at ten sets the same time of leaving as quitting does.
    EXPECT_EQ(state.base(2)[0], at(10));
    EXPECT_TRUE(state.info(2).empty());
    EXPECT_EQ(state.aBase(id)[6], 1);
}

TEST_F(LocalAlliance, dissolving_and_transferring_ask_for_the_password) {
    const auto id = founded();
    ASSERT_FALSE(state.apply(3, id, at(9)));
    ASSERT_FALSE(state.answer(1, 3, 1, at(9)));
    state.takePush(3, true);
    EXPECT_EQ(state.verifyPassword(1, "wrong1"), (json{0, "密码错误"}));
    EXPECT_EQ(state.verifyPassword(1, "abc123"), (json{1, ""}));
    EXPECT_EQ(state.verifyPassword(2, "abc123"), (json{0, "您没有此权限"}));

    // Transfer: only to a deputy, for wealth.
    json result;
    // The call itself succeeds and the refusal stands in result as {0, text}. Only a missing right
    // comes back as the return value, as for the deputy's attempt further down.
    ASSERT_FALSE(state.transfer(1, 2, "abc123", at(9), result));
    EXPECT_EQ(result, (json{0, "转让对象须为副盟主"}));
    people.all[2].gold = 500;
    // Five daily builds give player 2 the 50 contribution a deputy needs, and the alliance 5 × 100
    // = 500 wealth, half of what a transfer costs.
    for (int day = 0; day < 5; ++day) ASSERT_FALSE(state.build(2, 1, at(9) + 86400 * day));
    ASSERT_FALSE(state.appoint(1, 2, kDeputy, at(9) + 86400 * 4));
    json admins, attach;
    ASSERT_FALSE(state.transferList(1, at(9), admins, attach));
    ASSERT_EQ(admins.size(), 1u);
    EXPECT_EQ(admins[0][10], 1);
    // The first number is the price in wealth, 1000.
    EXPECT_EQ(attach, (json{1000, 3}));
    // The wealth is short here too, but the password is checked first, so its message is the one
    // reported.
    ASSERT_FALSE(state.transfer(1, 2, "wrong1", at(9), result));
    EXPECT_EQ(result, (json{0, "密码错误"}));
    ASSERT_FALSE(state.transfer(1, 2, "abc123", at(9), result));
    EXPECT_EQ(result, (json{0, "联盟财富不足"}));
    EXPECT_EQ(state.positionOf(1), kLeader);
    EXPECT_EQ(state.transfer(2, 1, "abc123", at(9), result), "您没有此权限");

    // Dissolve: the deputy may not, a wrong password changes nothing, the right one ends it.
    EXPECT_EQ(state.dissolve(2, "abc123", at(12)), "您没有此权限");
    EXPECT_EQ(state.dissolve(1, "abc12x", at(12)), "密码错误");
    EXPECT_EQ(state.allianceOf(3), id);
    ASSERT_FALSE(state.dissolve(1, "abc123", at(12)));
    EXPECT_EQ(state.allianceOf(1), 0);
    EXPECT_EQ(state.allianceOf(3), 0);
    EXPECT_TRUE(state.aBase(id).empty());
    // Every other member left in the alliance is told who dissolved it and its name; the leader,
    // who did it, gets no message.
    EXPECT_EQ(*state.takePush(3, false), (json{4, {"盟主甲", "天下"}}));
    EXPECT_FALSE(state.takePush(1, false));
    EXPECT_EQ(state.base(3)[0], at(12));
}

TEST_F(LocalAlliance, a_transfer_hands_over_the_leadership_and_the_password_is_never_kept_in_clear) {
    const auto id = founded();
    people.all[2].gold = 500;
    for (int day = 0; day < 5; ++day) ASSERT_FALSE(state.build(2, 1, at(9) + 86400 * day));
    ASSERT_FALSE(state.appoint(1, 2, kDeputy, at(9) + 86400 * 4));
    // Clears the message about the appointment as deputy, so that the one read after the transfer
    // is about the leadership.
    state.takePush(2, false);
    // Wealth from the builds: 5 × 100.
    for (int day = 0; day < 5; ++day) ASSERT_FALSE(state.build(1, 1, at(9) + 86400 * day));
    // Five builds by each of the two players, 10 × 100, which is exactly the price; the transfer
    // leaves 0.
    EXPECT_EQ(state.aBase(id)[5], 1000);
    // Puts the new leader's last login one hour before the transfer; the value from add would be
    // four days old by then.
    people.all[2].profile.lastLogin = at(8) + 86400 * 4;
    json result;
    ASSERT_FALSE(state.transfer(1, 2, "abc123", at(9) + 86400 * 4, result));
    EXPECT_EQ(result, (json{1, "转让成功"}));
    EXPECT_EQ(state.positionOf(2), kLeader);
    // The former leader stays on as deputy and loses the leader's rights at once, as the refused
    // password reset shows.
    EXPECT_EQ(state.positionOf(1), kDeputy);
    EXPECT_EQ(state.aBase(id)[5], 0);
    EXPECT_EQ(records(id)[0][0], 14);
    EXPECT_EQ(*state.takePush(2, false), (json{6, {kLeader}}));
    EXPECT_EQ(state.resetPassword(1, "newpass1"), (json{0, "您没有此权限"}));
    EXPECT_EQ(state.resetPassword(2, "short"), (json{0, "密码格式错误！"}));
    EXPECT_EQ(state.resetPassword(2, "newpass1"), (json{1, "重置成功"}));

    // The saved world holds no password, and the hash still answers after loading.
    const std::string saved = state.save().dump();
    // Searches the whole saved text, so neither the first password nor the reset one may appear in
    // any field.
    EXPECT_EQ(saved.find("abc123"), std::string::npos);
    EXPECT_EQ(saved.find("newpass1"), std::string::npos);
    // A second State over the same players, which knows the alliance only through what load reads.
    State again{tables(), people, [](std::uint64_t) { return 0; }, {}};
    again.load(json::parse(saved));
    EXPECT_EQ(again.verifyPassword(2, "newpass1"), (json{1, ""}));
    EXPECT_EQ(again.verifyPassword(2, "abc123"), (json{0, "密码错误"}));
    EXPECT_EQ(again.aBase(id), state.aBase(id));
    // A damaged save starts afresh.
    again.load(json{{"alliances", {{{"id", "x"}}}}});
    EXPECT_TRUE(again.aBase(id).empty());
}

TEST_F(LocalAlliance, builds_once_a_day_raise_the_level_and_pay_their_price) {
    const auto id = founded();
    // Three of item 72 pay for one item build at two each. The one left over makes the next day's
    // attempt fail on the price.
    people.all[2].items[72] = 3;
    EXPECT_EQ(state.build(2, 3, at(9)), "建设不存在");
    ASSERT_FALSE(state.build(2, 2, at(9)));
    EXPECT_EQ(people.all[2].items[72], 1);
    EXPECT_EQ(people.all[2].items[10], 1);
    // One item would not pay for this build either, but the daily limit is checked first.
    EXPECT_EQ(state.build(2, 2, at(10)), "今日已建设");
    EXPECT_EQ(state.info(2)[5], 2);
    ASSERT_FALSE(state.build(1, 1, at(10)));
    // The item build's 1000 experience reached level 2, told once, after the build itself.
    EXPECT_EQ(state.aBase(id)[2], 2);
    // All of it comes from player 1's build, as the item build yields no wealth.
    EXPECT_EQ(state.aBase(id)[5], 100);
    EXPECT_EQ(records(id)[0][1], (json{"盟主甲", 1}));
    EXPECT_EQ(records(id)[1], (json{12, {2}, std::to_string(9 * 3600)}));
    EXPECT_EQ(records(id)[2][1], (json{"乙", 2}));
    EXPECT_EQ(state.info(1)[3], 10);
    // Too few items, and a new day.
    EXPECT_EQ(state.build(2, 2, at(9) + 86400), "费用不足");
    // Rolling into a new day clears the build done today, field 5, which held the number of the
    // build.
    state.roll(at(9) + 86400);
    EXPECT_EQ(state.info(2)[5], 0);
}

TEST_F(LocalAlliance, the_exchange_holds_its_limits_level_and_price) {
    founded();
    people.all[2].gold = 100;
    ASSERT_FALSE(state.build(2, 1, at(9)));  // 10 contribution
    EXPECT_EQ(state.exchangeItem(2, 1, at(9)), "贡献值不足");
    ASSERT_FALSE(state.build(2, 1, at(9) + 86400));
    // The 20 contribution would cover the price, so only the level stands in the way: two builds
    // make 120 experience, far from 1000.
    EXPECT_EQ(state.exchangeItem(2, 2, at(9) + 86400), "联盟等级不足");
    EXPECT_EQ(state.exchangeItem(2, 9, at(9) + 86400), "兑换物品不存在");
    ASSERT_FALSE(state.exchangeItem(2, 1, at(9) + 86400));
    EXPECT_EQ(people.all[2].items[10], 1);
    // Field 3 is the contribution left to spend and field 4 the total ever earned; an exchange
    // lowers only the first.
    EXPECT_EQ(state.info(2)[3], 0);
    EXPECT_EQ(state.info(2)[4], 20);  // the total stays
    EXPECT_EQ(state.exchange(2), (json{{1, 1}}));
}

TEST_F(LocalAlliance, bosses_open_in_their_window_and_fall_to_servants_or_flee) {
    const auto id = founded();
    // Servant 1 strikes for 600 and servant 2 for 500. Item 71 is what bringing a tired servant
    // back costs.
    people.all[2].servants = {{1, 600}, {2, 500}};
    people.all[2].items[71] = 1;
    // A member has no right to open; the leader by wealth must have it.
    EXPECT_EQ(state.openBoss(2, 1, 2, at(9)), "仅盟主、副盟主及精英可元宝开启");
    // Opening type 1 pays with the alliance's wealth, which is 0 here, and type 2 with the
    // player's own ingots.
    EXPECT_EQ(state.openBoss(1, 1, 1, at(9)), "费用不足");
    EXPECT_EQ(state.openBoss(1, 1, 2, at(0, 59, 59)), "副本BOSS休息，请在1点后开启！");
    EXPECT_EQ(state.openBoss(1, 1, 2, at(23, 0, 1)), "副本BOSS休息，请在1点后开启！");
    EXPECT_EQ(state.openBoss(1, 2, 2, at(9)), "提升联盟等级，将解锁更多副本！");
    EXPECT_EQ(people.all[1].gold, 500);
    // 23:00:00 is the last second at which a boss may be opened; one second later was refused
    // above. The 500 ingots left from founding cover the price exactly.
    ASSERT_FALSE(state.openBoss(1, 1, 2, at(23)));
    EXPECT_EQ(people.all[1].gold, 0);
    EXPECT_EQ(state.aBase(id)[12], 1);
    EXPECT_EQ(state.openBoss(1, 1, 2, at(23)), "副本今日已开启");

    json my;
    ASSERT_FALSE(state.fight(2, 1, 1, at(23, 1), my));
    // The reply holds whether the blow killed, the damage, the contribution and the award.
    // Contribution follows the share of the blood taken: 600 of 1000 gives 60.
    EXPECT_EQ(my, (json{0, 600, 60, json::array()}));
    EXPECT_EQ(state.fight(2, 1, 1, at(23, 1), my), "该门客需要恢复");
    EXPECT_EQ(state.fight(2, 1, 9, at(23, 1), my), "门客不存在");
    ASSERT_FALSE(state.restore(2, 1));
    EXPECT_EQ(people.all[2].items[71], 0);
    // Whether the servant needs it is checked before the item, which player 2 no longer holds.
    EXPECT_EQ(state.restore(2, 1), "该门客无需恢复");
    // The second attack kills: 400 left of 600.
    ASSERT_FALSE(state.fight(2, 1, 1, at(23, 2), my));
    // The damage is reported in full, but only the 400 blood that was left earns contribution,
    // hence 40. The two attacks thus add up to 1200 damage and 100 contribution.
    EXPECT_EQ(my, (json{1, 600, 40, {2, 10, 0, 3}}));
    EXPECT_EQ(people.all[2].items[10], 3);
    // The middle number counts the attacks of servant 1, two by now.
    EXPECT_EQ(state.servantUses(2), (json{{1, 2, 1}}));
    json row;
    ASSERT_FALSE(state.bossRow(2, 1, row));
    // The second field is the boss's state: 0 closed, 1 open, 2 killed, 3 fled. The last one names
    // the killer.
    EXPECT_EQ(row, (json{1, 2, 0, 0, 0, "乙"}));
    EXPECT_EQ(records(id)[0][0], 8);
    EXPECT_EQ(state.info(2)[3], 100);
    json damage;
    ASSERT_FALSE(state.bossDamage(2, 1, damage));
    EXPECT_EQ(damage, (json{{2, "乙", 1200, 100}}));
    EXPECT_EQ(state.bossNotices(2, 1).size(), 2u);
    // Another servant against a dead boss is told, not refused, and keeps its attack.
    ASSERT_FALSE(state.fight(2, 1, 2, at(23, 4), my));
    EXPECT_EQ(my[0], 0);
    // Servant 2 gets no row, so the blow against the dead boss was not counted as its attack.
    EXPECT_TRUE(state.servantUses(2).size() == 1);

    // The next day all is closed again and every servant may attack.
    state.roll(at(9) + 86400);
    EXPECT_EQ(state.bossRows(2)[0][1], 0);
    EXPECT_TRUE(state.servantUses(2).empty());
}

TEST_F(LocalAlliance, a_boss_not_killed_by_half_past_eleven_flees) {
    const auto id = founded();
    ASSERT_FALSE(state.openBoss(1, 1, 2, at(22)));
    state.roll(at(23, 29, 59));
    EXPECT_EQ(state.bossRows(1)[0][1], 1);
    // The boss flees at 23:30:00 itself; one second earlier it is still open.
    state.roll(at(23, 30));
    EXPECT_EQ(state.bossRows(1)[0][1], 3);
    EXPECT_EQ(records(id)[0], (json{9, {1}, std::to_string(23 * 3600 + 1800)}));
    EXPECT_EQ(state.aBase(id)[12], 0);
}

TEST_F(LocalAlliance, seeded_alliances_fight_and_hand_over_an_absent_leadership) {
    // Player 90001 has been away for twenty days, while the two others were last seen at nine
    // today.
    people.add(90001, "老盟主").profile.lastLogin = at(9) - 20 * 86400;
    people.add(90002, "元老", 0, 5000);
    people.add(90003, "新人", 0, 10);
    // Player 90002 has the highest total, 900, and is the one to inherit. Player 4's waiting
    // application is seeded as well.
    state.seed(json::array({{{"allianceID", 2001},
                             {"name", "江湖"},
                             {"lv", 3},
                             {"wealth", 900},
                             {"isRandom", 0},
                             {"members",
                              {{{"userID", 90001}, {"position", 1}, {"contributionAll", 10}},
                               {{"userID", 90002}, {"position", 2}, {"contributionAll", 900}},
                               {{"userID", 90003}, {"position", 4}, {"contributionAll", 30}}}},
                             {"applications", {4}}}}),
               at(9));
    EXPECT_EQ(state.aBase(2001)[1], "江湖");
    EXPECT_TRUE(state.hasApplied(4, 2001));
    EXPECT_EQ(state.ranking()[0][3], 2001);
    EXPECT_EQ(state.placeOf(2001), 1);
    json alliance, members;
    ASSERT_FALSE(state.detail(2001, alliance, members));
    EXPECT_EQ(members.size(), 3u);
    // An unknown alliance is not refused; the reply is just empty.
    ASSERT_FALSE(state.detail(9, alliance, members));
    EXPECT_TRUE(alliance.empty());

    // Twenty days away: the leadership passes to the highest total, who is told once.
    state.roll(at(9));
    EXPECT_EQ(state.positionOf(90002), kLeader);
    // A leader replaced for absence drops to plain member, not to deputy as after a transfer.
    EXPECT_EQ(state.positionOf(90001), kMember);
    EXPECT_EQ(state.notice(2001)[0][0], 15);
    EXPECT_EQ(state.takeAssign(90002), 1);
    EXPECT_FALSE(state.takeAssign(90002));

    // The seeded members hit an opened boss, never to its death.
    ASSERT_FALSE(state.openBoss(90002, 2, 1, at(12)));
    json rows;
    ASSERT_FALSE(state.bossDamage(90002, 2, rows));
    EXPECT_EQ(rows.size(), 2u);
    const auto blood = state.bossRows(90002)[1][2].get<std::int64_t>();
    EXPECT_LT(blood, 5000);
    // The seeded blows together may take at most 3500 of the 5000 blood, so 30 % is left for the
    // players.
    EXPECT_GE(blood, 1500);
}

class LocalAllianceCommands : public LocalAlliance {
  protected:
    // Dereferences the answer unchecked, so it may be used only with commands the alliance
    // handles; for others answer returns nothing.
    json ask(const std::string& cmd, std::int64_t userID, json fields = json::object(), std::int64_t now = at(9)) {
        fields["cmd"] = cmd;
        return *commands.answer(cmd, fields, userID, now);
    }
    // Works on the fixture's own state. The first war row carries the name that founded() gives
    // its alliance, which is how that alliance comes to stand first in the war ranking.
    Commands commands{state, json::array({{1015, "天下", 0, 150000000}, {1016, "江湖", 0, 99}})};
};

TEST_F(LocalAllianceCommands, every_reply_carries_the_identity_the_record_and_the_next_message) {
    // No answer at all, as opposed to a refusal, says that the command is not the alliance's.
    EXPECT_FALSE(commands.answer("090100", json::object(), 1, at(9)));
    EXPECT_FALSE(commands.answer("180900", json::object(), 1, at(9)));  // the battle's own
    const json none = ask("180000", 3);
    EXPECT_EQ(none["stat"], 1);
    EXPECT_EQ(none["uBase"], (json{0, 0}));
    EXPECT_TRUE(none["aBase"].empty());
    EXPECT_TRUE(none["info"].empty());
    EXPECT_EQ(none["base"][5], 3);

    // Numbers may come as text.
    const json created = ask("180100", 1,
                             {{"name", "天下"}, {"VX", ""}, {"qq", "123"}, {"pwd", "abc123"}, {"declaration", ""},
                              {"isRandom", "0"}});
    ASSERT_EQ(created["stat"], 1) << created;
    const auto id = created["aBase"][0].get<std::int64_t>();
    EXPECT_EQ(created["uBase"], (json{id, kLeader}));
    EXPECT_EQ(created["info"][0], 0);
    EXPECT_EQ(created["notice"][0][0], 0);
    EXPECT_EQ(created.dump().find("abc123"), std::string::npos);

    // The application had to wait, so the "0" sent as text for isRandom was read as off.
    EXPECT_EQ(ask("180103", 2, {{"allianceID", std::to_string(id)}})["info"], json::array());  // waiting
    EXPECT_EQ(ask("180102", 2, {{"allianceID", id}, {"queryType", 2}})["request"], (json{1}));
    ASSERT_EQ(ask("180201", 1, {{"requestUserID", 2}, {"opType", 1}})["stat"], 1);
    // The accepted applicant learns it on the way in, once.
    EXPECT_EQ(ask("180000", 2)["myMsg"], (json{5, json::array()}));
    EXPECT_FALSE(ask("180000", 2).contains("myMsg"));

    // A member's crafted leader commands are refused and change nothing.
    for (const auto& [cmd, fields] : std::vector<std::pair<std::string, json>>{
             {"180205", {{"pwd", "abc123"}}},
             {"180207", {{"goalUserID", 2}, {"pwd", "abc123"}}},
             {"180202", json::object()},
             {"180302", {{"goalUserID", 1}}},
             {"180200", json::object()}}) {
        // Two of these requests carry the correct password, so the refusal rests on the position
        // alone.
        const json r = ask(cmd, 2, fields);
        EXPECT_EQ(r["stat"], 0) << cmd;
        EXPECT_EQ(r["msg"], "您没有此权限") << cmd;
    }
    EXPECT_EQ(ask("180208", 2, {{"pwd", "abc123"}})["pwdMsg"], (json{0, "您没有此权限"}));
    EXPECT_EQ(state.aBase(id)[6], 2);
    EXPECT_EQ(ask("180000", 1)["info"][0], 0);

    // Expelled: the next alliance reply says so.
    ASSERT_EQ(ask("180302", 1, {{"goalUserID", 2}})["stat"], 1);
    // A request for the boss list is enough to deliver the message, and uBase already shows no
    // alliance.
    const json told = ask("180500", 2);
    EXPECT_EQ(told["myMsg"], (json{2, {"盟主甲"}}));
    EXPECT_EQ(told["uBase"], (json{0, 0}));
}

TEST_F(LocalAllianceCommands, rankings_details_and_the_raid_read_the_same_world) {
    const auto id = founded();
    people.all[2].servants = {{1, 600}};
    const json rank = ask("180800", 2);
    EXPECT_EQ(rank["alliance"][0][0], "天下");
    EXPECT_EQ(rank["rank"], (json{1, {1, 150000000}}));
    EXPECT_EQ(rank["warRank"].size(), 2u);
    EXPECT_EQ(ask("180800", 4)["rank"], (json{0, json::array()}));
    // An allianceID of 0 asks for the player's own alliance.
    const json own = ask("180801", 2, {{"allianceID", 0}});
    EXPECT_EQ(own["alliance"][0], id);
    EXPECT_EQ(own["member"].size(), 2u);
    EXPECT_TRUE(ask("180801", 2, {{"allianceID", 424242}})["alliance"].empty());

    ASSERT_EQ(ask("180501", 1, {{"bossLV", 1}, {"openType", 2}}, at(20))["stat"], 1);
    const json list = ask("180500", 2, {}, at(20));
    EXPECT_EQ(list["boss"][0][1], 1);
    EXPECT_EQ(list["aBase"][12], 1);
    const json hit = ask("180505", 2, {{"bossLV", 1}, {"servantID", 1}}, at(20, 5));
    EXPECT_EQ(hit["my"], (json{0, 600, 60, json::array()}));
    EXPECT_EQ(hit["boss"][2], 400);
    EXPECT_EQ(hit["firstNotice"][0][1], "乙");
    EXPECT_EQ(ask("180500", 2, {}, at(20, 6))["servant"], (json{{1, 1, 1}}));
    // Player 2 holds none of item 71, so the tired servant stays tired.
    EXPECT_EQ(commands.restore({{"servantID", 1}}, 2)["msg"], "道具不足");
    // At 23:30 the list reads fled.
    EXPECT_EQ(ask("180500", 2, {}, at(23, 30))["boss"][0][1], 3);
}

}  // namespace
