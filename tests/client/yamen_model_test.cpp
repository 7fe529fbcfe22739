// The yamen model's rules: the hall's state, combo targets and hints, the picker's order, the
// chest's cards, buff prices and the hurt lines.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/map/yamenViewModel.h"

using nlohmann::json;
using scene::map::yamenViewModel;
namespace yamen = scene::map::yamen;

namespace {

// Each test writes its input straight into m.data, userModel::data and the tables in
// serverData::data, then asks the model one rule, so no server reply or screen takes part. gtest
// builds a new fixture for every test, so m starts fresh each time, but inside a test it keeps
// what earlier cases set.
class YamenModel : public modeltest::ModelTest {
  protected:
    // Replaces the whole yamenCombo table, so rows from an earlier call do not linger. Each pair
    // is the kill target and the tier whose rewards its chest draws on.
    void combos(std::initializer_list<std::pair<int, int>> rows) {
        json list = json::array();
        for (auto [win, tier] : rows) list.push_back({{"WinTimes", win}, {"levelID", tier}});
        serverData::data["yamenCombo"] = list;
    }
    yamenViewModel m;
};

// Several conditions can hold at once, so the order of the checks is the rule under test. A battle
// under way (2) wins over the daily limit (5), and resting (3) wins over having no servant (0).
TEST_F(YamenModel, state_takes_the_first_rule_that_holds) {
    struct Case {
        const char* name;
        int64_t haveAccept, fightTimes, propTimes, nextFightTime, myServantID;
        int state;
    };
    const int64_t now = 1000;
    // The limit is 4 plus propTimes: with two extra cases, 4 and 5 fights give state 4, and 6
    // fights give 5. The rest includes its final second, so nextFightTime equal to now is still
    // state 3.
    const Case cases[] = {
        {"battle under way at the daily limit", 1, 4, 0, 0, 7, 2},
        {"no case left", 0, 4, 0, 0, 7, 5},
        {"extra case, first of two", 0, 4, 2, 0, 7, 4},
        {"extra case, second of two", 0, 5, 2, 0, 7, 4},
        {"both extra cases used", 0, 6, 2, 0, 7, 5},
        {"resting at the very second", 0, 2, 0, now, 7, 3},
        {"rest over a second ago", 0, 2, 0, now - 1, 7, 1},
        {"no servant of level 60", 0, 2, 0, now - 1, -1, 0},
        {"resting without a servant", 0, 2, 0, now + 60, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field is set for each case because all cases share one m; a field left out would
        // carry over from the row before.
        m.data.haveAccept = c.haveAccept;
        m.data.fightTimes = c.fightTimes;
        m.data.propTimes = c.propTimes;
        m.data.nextFightTime = c.nextFightTime;
        m.data.myServantID = c.myServantID;
        EXPECT_EQ(m.getState(now), c.state);
    }
}

TEST_F(YamenModel, combo_target_is_the_first_row_not_below_the_kills) {
    combos({{3, 1}, {6, 2}, {10, 3}});
    // Four kills aim at 6, the first WinTimes not below 4. Past the last row the target stays at
    // 10, so 11 kills have a target but no chest, as 11 is not 10.
    const std::pair<int64_t, int64_t> cases[] = {{0, 3}, {3, 3}, {4, 6}, {6, 6}, {7, 10}, {10, 10}, {11, 10}, {40, 10}};
    for (auto [kills, target] : cases) {
        SCOPED_TRACE(kills);
        EXPECT_EQ(m.getCurNeedWinNum(kills), target);
        EXPECT_EQ(m.isChestDue(kills), kills == target);
    }
    // No targets configured: no target and never a chest.
    serverData::data["yamenCombo"] = json::array();
    EXPECT_EQ(m.getCurNeedWinNum(3), std::nullopt);
    // Zero kills would match a missing target that had been turned into 0, so the absence has to
    // stay distinct from a number.
    EXPECT_FALSE(m.isChestDue(0));
    EXPECT_FALSE(m.isShowHint(1));
}

TEST_F(YamenModel, hint_shows_while_the_next_target_is_within_the_opponents_servants) {
    combos({{3, 1}, {6, 2}});
    struct Case {
        int64_t servantNum;
        std::vector<int64_t> shown, hidden;
    };
    // With 5 servants, 3 kills aim at 3 and show the hint, while 4 kills aim at 6, more than the
    // opponent has. With 6 servants, 7 kills still get the target 6, but it already lies behind
    // them and the hint is hidden.
    const Case cases[] = {
        {5, {1, 2, 3}, {4, 5, 7}},
        {2, {}, {1, 2}},
        {6, {1, 2, 3, 4, 5, 6}, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.servantNum);
        m.data.fightInfo.enemyInfo.servantNum = c.servantNum;
        for (auto k : c.shown) EXPECT_TRUE(m.isShowHint(k)) << k;
        for (auto k : c.hidden) EXPECT_FALSE(m.isShowHint(k)) << k;
    }
}

TEST_F(YamenModel, picker_lists_level_60_servants_by_books_with_those_sent_today_last) {
    addServant(1, 60, 5);
    addServant(2, 59, 90);  // below the level
    addServant(3, 80, 7);
    addServant(4, 60, 5);   // ties with 1: keeps id order
    addServant(5, 100, 9);  // sent today
    addServant(6, 60, 1);   // sent today
    addServant(7, 61, 5);
    // The order of this list does not matter: 5 comes before 6 in the result because its books are
    // higher. Among equal books the level does not count either, so 7 at level 61 stays behind 1
    // and 4.
    m.data.hadFightList = {6, 5};
    const std::vector<int64_t> want{3, 1, 4, 7, 5, 6};
    EXPECT_EQ(m.getServantOrder(), want);
    EXPECT_EQ(m.getServantChase(), want);
    EXPECT_EQ(m.isBattle(), (std::set<int64_t>{5, 6}));
}

TEST_F(YamenModel, chest_shows_the_reward_first_then_decoys_that_repeat_only_after_the_tier_is_used_up) {
    combos({{3, 1}, {6, 2}});
    const json a = {2, 10, 0, 1}, b = {2, 11, 0, 2}, c = {2, 12, 0, 3};
    serverData::data["yamenCombo_reward"] = json::array({{{"levelID", 1}, {"rewardFormat", json::array()}},
                                                         {{"levelID", 2}, {"rewardFormat", {a, b, c}}}});
    // The reward matches no row of the tier, so the expected cards tell it apart from the decoys.
    m.data.tAward = userModel::AwardEntry{1, 4, 0, 88};
    const userModel::AwardEntry A{2, 10, 0, 1}, B{2, 11, 0, 2}, C{2, 12, 0, 3};
    using Cards = std::vector<std::optional<userModel::AwardEntry>>;

    // draw(n) answers from 1 to n, a place among the rewards not yet used. Always 1 takes A, B, C,
    // then the refilled tier gives A and B; always n takes them from the back.
    m.draw = [](int) { return 1; };
    EXPECT_EQ(m.getAwardTable(6), (Cards{m.data.tAward, A, B, C, A, B}));
    m.draw = [](int n) { return n; };
    EXPECT_EQ(m.getAwardTable(6), (Cards{m.data.tAward, C, B, A, C, B}));
    // An empty tier fills the decoys with empty frames rather than drawing for ever.
    EXPECT_EQ(m.getAwardTable(3), (Cards{m.data.tAward, {}, {}, {}, {}, {}}));
}

TEST_F(YamenModel, buff_price_comes_from_the_first_table_until_the_first_kill) {
    const auto price = [](int type, int level, int gold, int star) {
        return json{{"buffType", type}, {"levelID", level}, {"gold", gold}, {"star", star}};
    };
    serverData::data["yamenBuff_first"] = json::array({price(1, 1, 100, 0), price(3, 2, 0, 20)});
    serverData::data["yamenBuff"] = json::array({price(1, 1, 0, 5), price(3, 2, 0, 30)});
    auto& info = m.data.fightInfo;
    // The place in this list is the level: place 2 offers type 3, priced by the row with buffType
    // 3 and levelID 2. Place 3 offers type 2, which has no row, and place 4 does not exist;
    // neither may count as affordable.
    info.myInfo.buff = {{1, 10}, {3, 20}, {2, 30}};
    info.myInfo.star = 20;
    userModel::data.gold = 100;

    struct Case {
        const char* name;
        int64_t kills, gold;
        int level;
        bool enough;
    };
    // The 20 stars held pay for level 2 at the first table's 20 but not at the 30 asked after a
    // kill. Level 1 changes currency as well, from 100 ingots to 5 stars, so it is affordable then
    // with no gold.
    const Case cases[] = {
        {"ingots, just enough", 0, 100, 1, true},
        {"ingots, one short", 0, 99, 1, false},
        {"stars, just enough", 0, 0, 2, true},
        {"stars after a kill, too dear", 1, 0, 2, false},
        {"stars after a kill, cheaper attack", 1, 0, 1, true},
        {"offer without a price row", 0, 1000, 3, false},
        {"no such level", 0, 1000, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.enemyInfo.deadServantNum = c.kills;
        userModel::data.gold = c.gold;
        EXPECT_EQ(m.buffEnough(c.level), c.enough);
    }
    info.enemyInfo.deadServantNum = 0;
    ASSERT_EQ(m.getTempAttribute(2).size(), 1u);
    EXPECT_EQ(m.getTempAttribute(2)[0].star, 20);
}

TEST_F(YamenModel, hurt_line_never_repeats_the_last_one) {
    std::vector<std::string> got;
    // With the draw stuck at 5, redrawing until the line differs would never end, so the model has
    // to move on to another line. Only the last line shown is barred, which is why the third call
    // returns the first line again.
    m.draw = [](int) { return 5; };
    for (int i = 0; i < 3; ++i) got.push_back(m.getHurtText());
    m.draw = [](int) { return 10; };
    for (int i = 0; i < 2; ++i) got.push_back(m.getHurtText());
    const std::vector<std::string> want{"唔……", "这家伙！", "唔……", "不知所谓……", "让我再想想……"};
    EXPECT_EQ(got, want);
}

TEST_F(YamenModel, duel_roles_come_from_the_battle_servant_and_the_opponents_reply) {
    // Books: 1 of aptitude 2.5, 2 of aptitude 4; skills 1 (crit chance) and 2 (crit bonus).
    serverData::data["books"] = json::parse(R"([{"bookID":1,"aptitude":2.5},{"bookID":2,"aptitude":4}])");
    serverData::data["servantSkill"] = json::parse(R"([{"skillID":1,"initial":3},{"skillID":2,"initial":10}])");
    userModel::data.tHanlinBookLVAdd[1] = 50;  // the academy's bonus, which a duel never counts

    auto s = servantModel::create();
    s.servantID = 9;
    s.lv = 60;
    s.initBooks({{1, 20}, {2, 12}});
    s.initSkills({{1, 10}, {2, 5}});
    const auto own = yamenViewModel::ownRole(s, 50000, 60000);
    EXPECT_EQ(own.servantID, 9);
    EXPECT_EQ(own.maxHP, 60000);
    EXPECT_EQ(own.fighter.level, 60);
    EXPECT_EQ(own.fighter.hp, 50000);
    EXPECT_EQ(own.fighter.bookAttr, 20 * 2.5 + 12 * 4);  // 98
    // Written as a chain of operations rather than as 30, since EXPECT_EQ compares doubles exactly
    // and a duel's crit threshold can turn on the last bit.
    EXPECT_EQ(own.fighter.critRatio, 3.0 / 100 * 10 * 100);
    EXPECT_EQ(own.fighter.critAdd, 10.0 / 100 * 5 * 100);

    // The crit bonus (100) comes before the crit chance (20) here, the reverse of their order in
    // duel::Fighter. Book 2 at 20 with aptitude 4 gives the 80.
    const auto enemy = yamenViewModel::enemyRole({4, 61, 2}, 40000, 100, 20, {{2, 20}});
    EXPECT_EQ(enemy.servantID, 4);
    EXPECT_EQ(enemy.fighter.level, 61);
    EXPECT_EQ(enemy.fighter.bookAttr, 80);
    EXPECT_EQ(enemy.fighter.critRatio, 20);
    EXPECT_EQ(enemy.fighter.critAdd, 100);
}

TEST_F(YamenModel, replay_check_names_the_first_attack_the_record_disagrees_with) {
    auto& info = m.data.fightInfo;
    // These fighters, bonuses and seed equal the seed 7 case of the duel tests, so the replay must
    // give the same five damages.
    info.roleOne.fighter = {60, 50000, 100, 30, 50};
    info.roleTwo.fighter = {60, 40000, 80, 20, 100};
    info.myInfo.fightAdd = 10;
    info.myInfo.skillAdd = 20;
    info.fighgEffectInfo.seed = 7;
    const auto out = m.replayDuel();
    // Seed 7 of the duel tests: five attacks, the own servant wins.
    ASSERT_EQ(out.attacks.size(), 5u);
    EXPECT_TRUE(out.ownWon());

    using Seq = std::vector<std::optional<int64_t>>;
    const Seq agreed{19024, 8017, 10254, 14508, 19369};
    // The answer counts attacks from 1, and nullopt means full agreement. A damage off by one, an
    // unreadable entry and a record that ends early all count as disagreement: three entries
    // against five attacks name the fourth.
    EXPECT_EQ(yamenViewModel::firstMismatch(out, agreed), std::nullopt);
    EXPECT_EQ(yamenViewModel::firstMismatch(out, Seq{19024, 8017, 10255, 14508, 19369}), 3u);
    EXPECT_EQ(yamenViewModel::firstMismatch(out, Seq{19024, std::nullopt, 10254, 14508, 19369}), 2u);
    EXPECT_EQ(yamenViewModel::firstMismatch(out, Seq{19024, 8017, 10254}), 4u);
    EXPECT_EQ(yamenViewModel::firstMismatch(out, Seq{}), 1u);
}

}  // namespace
