// The battle overlay's rules on plain state: phase edges, when the award button shows, the
// status texts, the award part applied locally, the roster groups, the picker's states and order,
// the plan table, the record lines, and a fight reply with an empty side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/map/allianceFightState.h"

using namespace allianceFight;
using allianceDuel::Member;
using allianceDuel::Plan;

namespace {

// Flattens a text into one string that keeps its colours: a plain segment goes in as it is, a
// coloured one as "<color:text>". One comparison therefore checks the wording, the split into
// segments by colour and the colour itself.
std::string joined(const Segments& segments) {
    std::string out;
    for (const auto& s : segments) out += s.color.empty() ? s.text : "<" + s.color + ":" + s.text + ">";
    return out;
}

// The name follows from the user ID, so row(7, ...) is "P7". Leaving out the plan gives a
// value-initialized one, which the rules read as no plan in use.
Member row(int64_t userID, int64_t position, int64_t servantID, int64_t fightValue, Plan plan = {}) {
    return Member{userID, position, "P" + std::to_string(userID), servantID, fightValue, plan};
}

TEST(AllianceFightState, the_preparation_ends_half_a_day_before_the_start_and_the_awards_36_hours_after_opening) {
    BattleState s;
    // info[1] = [T, C]
    const int64_t T = 400000000, C = 3600;
    s.openFightTime = T + C;
    s.calcResultTime = C;
    EXPECT_EQ(s.getPreOverTime(), T - 43200);
    EXPECT_TRUE(s.isPreparation(T - 43200));
    EXPECT_FALSE(s.isPreparation(T - 43199));
    s.awardGetInfo.openTime = T + 7200;
    // The 36 hours (129600 s) count from the award's openTime, less the calculation time: 7200 +
    // 129600 - 3600 puts the end 133200 s after T. Both ends of the window are inclusive.
    EXPECT_EQ(s.awardWindowEnd(), T + 7200 + 129600 - C);
    EXPECT_FALSE(s.inAwardWindow(T + 7199));
    EXPECT_TRUE(s.inAwardWindow(T + 7200));
    EXPECT_TRUE(s.inAwardWindow(s.awardWindowEnd()));
    EXPECT_FALSE(s.inAwardWindow(s.awardWindowEnd() + 1));
    // A claim at the opening second itself is still too early.
    EXPECT_TRUE(s.claimTooEarly(T + 7200));
    EXPECT_FALSE(s.claimTooEarly(T + 7201));
}

// The rows run in order of precedence. Without an award list nothing else counts. Once the
// alliance award has a claimer and the personal state is 1, the button goes at open + 43200 -
// calc, here 42600 s after opening; one second earlier it still shows. Outside the award window,
// rank 100 or better, or at least minJoinPerNum dispatched, keeps it. With neither, as for an
// unranked alliance with 9 of 10, it is hidden.
TEST(AllianceFightState, the_award_button_follows_the_first_rule_that_applies) {
    const int64_t open = 1000000, calc = 600;
    struct Case {
        const char* what;
        bool hasAward;
        std::string claimer;
        int64_t personal, rank, joined, now;
        int want;
    } cases[] = {
        {"no award list, even for a top rank", false, "", 2, 1, 30, open + 10, 0},
        {"both claimed half a day on", true, "甲", 1, 1, 30, open + 43200 - calc, 0},
        {"personal state 0 keeps it", true, "甲", 0, 5000, 0, open + 43200 - calc, 1},
        {"alliance claimed, just before half a day", true, "甲", 1, 5000, 0, open + 43199 - calc, 1},
        {"inside the window", true, "", 2, 5000, 0, open + 129600 - calc, 1},
        {"after the window, rank 100", true, "", 2, 100, 0, open + 129601 - calc, 1},
        {"after the window, rank 101, enough dispatched", true, "", 2, 101, 10, open + 129601 - calc, 1},
        {"after the window, unranked, too few", true, "", 2, kUnranked, 9, open + 129601 - calc, 0},
        {"before the opening, unranked, too few", true, "", 2, kUnranked, 9, open - 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh state for each row, so that a field left from the row before cannot decide the
        // result.
        BattleState s;
        s.calcResultTime = calc;
        s.minJoinPerNum = 10;
        s.awardGetInfo = {open, c.claimer, c.personal, c.hasAward, 1};
        s.myAllianceFightRank = c.rank;
        s.myAllianceJoinNum = c.joined;
        EXPECT_EQ(s.isShowAward(c.now), c.want) << c.what;
    }
}

// An entry is dropped only when its first number is 1 and its second is 13 or 14, which is why {2,
// 13, 0, 4} stays. In the second row two neighbouring entries both have to go, which catches a
// filter that skips one after erasing. The kept entries hold their order, and an empty list stays
// empty.
TEST(AllianceFightState, only_alliance_experience_and_wealth_are_left_out_of_the_local_award) {
    using userModel::AwardList;
    struct Case {
        AwardList reward, applied;
    } cases[] = {
        {{{1, 13, 0, 50}, {1, 14, 0, 20}, {1, 12, 0, 100}}, {{1, 12, 0, 100}}},
        {{{1, 12, 0, 1}, {1, 13, 0, 2}, {1, 13, 0, 3}, {2, 13, 0, 4}}, {{1, 12, 0, 1}, {2, 13, 0, 4}}},
        {{{1, 14, 0, 1}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(localAward(c.reward), c.applied);
}

// Two independent choices make up the text. The opponent part needs rank 100 or better and a real
// opponent; the second part compares the dispatched count with minJoinPerNum. The red number is
// the required count and not the shortfall: with 3 of 5 sent it reads 5, not 2.
TEST(AllianceFightState, the_preparation_text_names_the_opponent_only_for_a_top_hundred_alliance) {
    struct Case {
        int64_t rank, joined, enemy;
        std::string want;
    } cases[] = {
        {100, 3, 77, " 本轮对手<red:【12区】敌盟>，我方当前派遣人数不足<red:5>人，请尽快邀请各位大人派遣门客。"},
        {100, 5, 77, " 本轮对手<red:【12区】敌盟>，我方已成功参战，请等待本轮盟战开战。"},
        {1, 5, kNoOpponent, "我方已成功参战，请等待本轮盟战开战。"},
        {101, 3, 77, "我方当前派遣人数不足<red:5>人，请尽快邀请各位大人派遣门客。"},
        {kUnranked, 9, 77, "我方已成功参战，请等待本轮盟战开战。"},
    };
    for (const auto& c : cases) {
        BattleState s;
        s.minJoinPerNum = 5;
        s.myAllianceFightRank = c.rank;
        s.myAllianceJoinNum = c.joined;
        s.enemyAllicaneID = c.enemy;
        s.enemyDistrict = 12;
        s.enemyAllicaneName = "敌盟";
        EXPECT_EQ(joined(s.getPrepareText()), c.want) << c.rank << "/" << c.joined;
    }
}

// The start second still counts as before the start. Up to then, having no opponent wins outright,
// even with 0 dispatched. Afterwards the counts come first, so 4 against 4 without an opponent
// reads as both sides short. The opponent's count matters only while the own side is short: 5
// against 0 gets the ordinary text before the start and the result prompt after it.
TEST(AllianceFightState, the_fight_day_text_reads_the_counts_before_and_after_the_start) {
    const int64_t start = 5000;
    struct Case {
        int64_t now, own, enemySent, enemy;
        std::string want;
    } cases[] = {
        {start, 0, 0, kNoOpponent, "无联盟敢来迎战，本轮盟战不战而胜！"},
        {start, 5, 0, 77, " 本轮对手<red:【3区】敌盟>，我方已成功参战，请等待本轮盟战开战"},
        {start - 1, 4, 5, 77, "我方当前派遣人数不足5人，盟战失败"},
        {start, 4, 4, 77, "双方当前派遣人数不足5人，无法参与盟战"},
        {start + 1, 4, 4, kNoOpponent, "双方当前派遣人数不足5人，无法参与盟战"},
        {start + 1, 4, 9, 77, "我方当前派遣人数不足5人，盟战失败"},
        {start + 1, 5, 0, 77, " 点击查看盟战结果....."},
    };
    for (const auto& c : cases) {
        BattleState s;
        s.openFightTime = start;
        s.minJoinPerNum = 5;
        s.myAllianceJoinNum = c.own;
        s.enemyAllicaneSendNum = c.enemySent;
        s.enemyAllicaneID = c.enemy;
        s.enemyDistrict = 3;
        s.enemyAllicaneName = "敌盟";
        EXPECT_EQ(joined(s.getOpenFightText(c.now)), c.want) << c.now - start << " " << c.own << "/" << c.enemySent;
    }
}

TEST(AllianceFightState, the_roster_groups_put_the_players_row_first_and_the_picker_reads_its_plan) {
    BattleState s;
    s.setJoinList({row(1, 4, 11, 100), row(2, 1, 21, 300), row(3, 9, 31, 50), row(4, 4, 41, 200),
                   row(7, 4, 71, 400, Plan{1, 0, 72, 90})},
                  7);
    // myJoinIndex counts from 1, leaving 0 free to mean that the player has no row. User 7 is the
    // fifth row, hence 5.
    EXPECT_EQ(s.myJoinIndex, 5);
    // The total is 100 + 300 + 50 + 200 + 400. It includes the row at position 9, although that
    // row appears in no group.
    EXPECT_EQ(s.totalFightValue, 1050);
    // Position p goes to groups[p - 1]. Behind the player's row the others keep their order in the
    // list: user 1 with 100 stays ahead of user 4 with 200, so fight value plays no part here.
    const auto groups = s.joinGroups();
    std::vector<int64_t> members;
    for (const auto& m : groups[3]) members.push_back(m.userID);
    EXPECT_EQ(members, (std::vector<int64_t>{7, 1, 4}));
    EXPECT_EQ(groups[0].size(), 1u);
    EXPECT_TRUE(groups[1].empty());
    // Position 9 has no group.
    EXPECT_EQ(groups[0].size() + groups[1].size() + groups[2].size() + groups[3].size(), 4u);

    // With the player's row holding servant 71 and a plan that names servant 72: 72 reads 1, 71
    // reads 4 because a plan is in use, and any other servant, such as 11, reads 3.
    struct Case {
        int64_t servant;
        int want;
    } withAmbush[] = {{72, 1}, {71, 4}, {11, 3}};
    for (const auto& c : withAmbush) EXPECT_EQ(s.getCheckType(c.servant), c.want) << c.servant;
    // Index 4 is the player's own row, myJoinIndex - 1. Without its plan the dispatched servant
    // changes from 4 to 2.
    s.joinList[4].plan = Plan{};
    EXPECT_EQ(s.getCheckType(71), 2);
    // Without a row of the player's, every servant is free.
    s.setJoinList({row(1, 4, 11, 100)}, 7);
    EXPECT_EQ(s.myJoinIndex, 0);
    EXPECT_EQ(s.getCheckType(11), 0);
    EXPECT_EQ(s.getCheckType(71), 0);
}

TEST(AllianceFightState, the_picker_lists_unused_servants_first_each_part_by_fight_value) {
    BattleState s;
    s.servantList = {2, 5, 99};  // 99 is no servant of the player's
    const std::vector<OwnServant> own = {{4, 300}, {1, 500}, {2, 900}, {3, 100}, {5, 50}, {6, 300}};
    // Servants 2 and 5 are in servantList, so they come last even though 2 is the strongest with
    // 900. Order 0 sorts each part descending, order 1 ascending.
    EXPECT_EQ(s.getServantOrder(own, 0), (std::vector<int64_t>{1, 4, 6, 3, 2, 5}));
    // This is not the first list reversed: the used servants stay at the end, and 4 and 6, tied at
    // 300, keep their order in both directions.
    EXPECT_EQ(s.getServantOrder(own, 1), (std::vector<int64_t>{3, 4, 6, 1, 5, 2}));
}

TEST(AllianceFightState, plans_are_found_by_their_id_whatever_the_tables_order) {
    // The second number selects what the third one does. Kind 1 makes it the value (-20, 10) and
    // leaves winNum at 5; kind 2 raises winNum to 10 and leaves the value 0; kind 3 changes
    // neither.
    const auto config = PlanConfig::build({{8, 2, 5, "背水"}, {4, 1, -20, "离间"}, {2, 1, 10, "鼓舞"}, {5, 3, 7, "空"}});
    struct Case {
        int64_t planID, value, winNum;
        std::string name, sprite, color;
    } cases[] = {
        {8, 0, 10, "背水", "status_combo", "lightWhite"},
        {4, -20, 5, "离间", "status_poison", "deepYellow"},
        {2, 10, 5, "鼓舞", "status_light", "green"},
        {5, 0, 5, "空", "", "lightWhite"},
    };
    for (const auto& c : cases) {
        const auto* e = config.find(c.planID);
        // ASSERT rather than EXPECT: a missing plan must end the test before the pointer is
        // dereferenced below.
        ASSERT_TRUE(e) << c.planID;
        EXPECT_EQ(e->value, c.value) << c.planID;
        EXPECT_EQ(e->winNum, c.winNum) << c.planID;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->spriteName, c.sprite);
        EXPECT_EQ(e->color, c.color);
    }
    EXPECT_EQ(config.find(3), nullptr);
    // An unknown ID yields a null entry but still a usable winNum, the default 5.
    EXPECT_EQ(config.winNum(3), 5);
    EXPECT_EQ(planChatLines(8).size(), 3u);
    EXPECT_TRUE(planChatLines(5).empty());
}

// Equal strength counts as a plain win, since an upset needs strictly less. Large values are
// shortened in units of a hundred million, so 250000000 reads 2.5亿.
TEST(AllianceFightState, a_record_reads_an_upset_only_when_the_winner_had_less) {
    struct Case {
        int64_t winner, loser;
        std::string want;
    } cases[] = {
        {900, 1000, "总战斗力 900，逆袭了【7区】乙盟 所有门客"},
        {1000, 1000, "总战斗力 1000，战胜了【7区】乙盟 所有门客"},
        {250000000, 1, "总战斗力 2.5亿，战胜了【7区】乙盟 所有门客"},
    };
    for (const auto& c : cases) {
        const BattleRecord r{{3, 1, "甲盟", c.winner}, {7, 2, "乙盟", c.loser}, "12:00"};
        EXPECT_EQ(recordTitle(r), "【3区】甲盟");
        EXPECT_EQ(recordLine(r), c.want);
    }
    EXPECT_EQ(scheduleLine({1, 3, 5}), "开战时间：（每周一，三，五开战）");
    // A day outside 1 to 7 is written as its number instead of being looked up as a weekday name.
    EXPECT_EQ(scheduleLine({6, 7, 12}), "开战时间：（每周六，七，12开战）");
}

TEST(AllianceFightState, a_fight_with_an_empty_side_is_decided_by_the_own_count_alone) {
    allianceDuel::Rules rules;
    BattleState s;
    s.minJoinPerNum = 2;
    s.tFightList[0] = {true, 1, 10, "甲盟", 1, {row(1, 4, 11, 100), row(2, 4, 21, 100)}};
    s.tFightList[1] = {};  // no opponent team at all
    // decideFight stores its outcome in s.fight, so it has to run again after each change to the
    // teams. With one side empty no duel is made: 2 members meet the minimum of 2 and win, 1
    // member loses.
    s.decideFight(rules);
    EXPECT_TRUE(s.fight.isLeftWin);
    EXPECT_TRUE(s.fight.stream.empty());
    EXPECT_FALSE(s.bothIsNormalFight());

    s.tFightList[0].members.pop_back();
    s.decideFight(rules);
    EXPECT_FALSE(s.fight.isLeftWin);
    EXPECT_EQ(s.myIsWin(), 0);

    // Once both sides have members the duels decide, even though each side has 1 and the minimum
    // is 2.
    s.tFightList[1] = {true, 2, 20, "乙盟", 1, {row(5, 4, 51, 50)}};
    s.decideFight(rules);
    EXPECT_TRUE(s.bothIsNormalFight());
    EXPECT_EQ(s.fight.stream.size(), 1u);
    EXPECT_TRUE(s.fight.isLeftWin);
    EXPECT_EQ(s.getVsAllianceFightValue(), (std::array<int64_t, 2>{100, 50}));
}

}  // namespace

namespace {

// Up to and including the opening second the panel is grey and ignores the personal state: state 1
// shows no seal and -1 still shows the button. From the next second 2 shows the button, 1 the seal
// and -1 the not-joined mark.
TEST(AllianceFightState, the_award_panel_stands_by_claimer_time_and_personal_state) {
    const int64_t open = 9000;
    struct Case {
        const char* what;
        std::string claimer;
        int64_t personal, now;
        bool allianceButton, allianceSeal;
        std::string line;
        bool personalButton, personalSeal, grey, notJoined;
    } cases[] = {
        {"before the opening: grey, nothing sealed", "", 1, open, true, false, "联盟奖励由盟主/副盟主领取", true, false, true, false},
        {"claimed by a deputy", "副手", 2, open + 1, false, true, "领取者:副手", true, false, false, false},
        {"personal claimed", "", 1, open + 1, true, false, "联盟奖励由盟主/副盟主领取", false, true, false, false},
        {"did not take part", "", -1, open + 1, true, false, "联盟奖励由盟主/副盟主领取", false, false, false, true},
        {"a non-participant before the opening still sees the button", "", -1, open - 5, true, false,
         "联盟奖励由盟主/副盟主领取", true, false, true, false},
    };
    for (const auto& c : cases) {
        const auto look = awardPanelLook({open, c.claimer, c.personal, true, 1}, c.now);
        EXPECT_EQ(look.allianceButton, c.allianceButton) << c.what;
        EXPECT_EQ(look.allianceSeal, c.allianceSeal) << c.what;
        EXPECT_EQ(look.allianceLine, c.line) << c.what;
        EXPECT_EQ(look.personalButton, c.personalButton) << c.what;
        EXPECT_EQ(look.personalSeal, c.personalSeal) << c.what;
        EXPECT_EQ(look.grey, c.grey) << c.what;
        EXPECT_EQ(look.notJoined, c.notJoined) << c.what;
    }
}

// For positions above 2 the time only selects which refusal is given. Positions 1 and 2 get an
// empty string even at the opening second 9000, so an empty answer does not mean that the time has
// come; claimTooEarly tells that.
TEST(AllianceFightState, claims_are_refused_by_position_time_and_taking_part) {
    const AwardStatus status{9000, "", 2, true, 1};
    struct Case {
        int64_t position, now;
        std::string want;
    } cases[] = {{3, 9000, "盟战尚未开始"}, {4, 9001, "联盟奖励仅由盟主/副盟主领取"}, {2, 9000, ""}, {1, 9001, ""}};
    for (const auto& c : cases) EXPECT_EQ(allianceClaimRefusal(status, c.position, c.now), c.want) << c.position;
    EXPECT_EQ(personalClaimRefusal(-1), "未达领取要求！");
    EXPECT_EQ(personalClaimRefusal(2), "");

    BattleState s;
    s.enemyAllicaneID = kNoOpponent;
    EXPECT_EQ(awardOpponentLine(s), "无联盟敢来迎战，本轮盟战不战而胜！");
    s.enemyAllicaneID = 5;
    s.enemyDistrict = 8;
    // A separate field from the similarly spelled enemyAllicaneName, which the preparation and
    // fight-day texts read. Setting one does not fill the other.
    s.enemyAllianceName = "乙盟";
    s.enemyAllianceLV = 6;
    EXPECT_EQ(awardOpponentLine(s), "本轮对手：【8区】乙盟（6级）");
}

// Members come first: a side with any shows their count, even if it has dissolved since. The
// dissolved state is read only for an empty right side, so the own side never shows the opponent's
// state.
TEST(AllianceFightState, the_versus_lines_tell_an_empty_a_dissolved_and_an_absent_side) {
    const Member one = row(1, 4, 11, 100);
    struct Case {
        const char* what;
        int64_t allianceID;
        bool members, right;
        int64_t state;
        std::string want;
    } cases[] = {
        {"own side with members", 10, true, false, 0, "参战人数：1"},
        {"own side empty, whatever the opponent's state", 10, false, false, kDissolved, "参战人数不足\n本轮盟战失败"},
        {"opponent empty", 20, false, true, 0, "参战人数不足\n本轮盟战失败"},
        {"opponent dissolved and empty", 20, false, true, kDissolved, "该联盟已解散\n本轮盟战失败"},
        {"opponent dissolved after dispatching", 20, true, true, kDissolved, "参战人数：1"},
        {"no opponent", kNoOpponent, false, true, 0, "本轮盟战为空"},
    };
    for (const auto& c : cases) {
        TeamRecord t{true, 1, c.allianceID, "盟", 1, {}};
        if (c.members) t.members.push_back(one);
        EXPECT_EQ(versusLine(t, c.right, c.state), c.want) << c.what;
    }
}

}  // namespace
