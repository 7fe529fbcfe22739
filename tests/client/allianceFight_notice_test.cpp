// The playback's wording: each event's notice line (and the events that write none), the
// closing lines with their colours, and the result panel's texts for wins, losses and battles
// that were never fought.
#include <gtest/gtest.h>

#include <string>

#include "scene/map/allianceFightNotice.h"

using namespace allianceFight;

namespace {

// Each row is plan ID, type, value and the name the lines print. The type decides what the value
// means: -20 of type 1 is a percentage, 5 of type 2 lengthens a streak.
PlanConfig plans() {
    return PlanConfig::build({{1, 3, 0, "伏兵"}, {2, 1, 10, "鼓舞"}, {4, 1, -20, "离间"}, {7, 1, 50, "死士"},
                              {8, 2, 5, "连斩"}});
}

// curBlood 900 and maxBlood 1200 differ, so a wanted text shows which of the two its line prints.
// isWin, isAmbush and the streak counts keep their defaults until a test sets them.
NoticeRole role(int side, int64_t position, int64_t plan, int64_t add) {
    NoticeRole r;
    r.iType = side;
    r.allianceName = side == 1 ? "甲盟" : "乙盟";
    r.positionID = position;
    r.nickName = side == 1 ? "张三" : "李四";
    r.servantName = side == 1 ? "关羽" : "赵云";
    r.planID = plan;
    r.curBlood = 900;
    r.maxBlood = 1200;
    r.allianceAdd = add;
    return r;
}

TEST(AllianceFightNotice, every_event_writes_its_line_or_none) {
    const auto config = plans();
    // The position gives the title, from 1 盟主 to 4 成员, and the bonus clause is left out when
    // allianceAdd is 0.
    struct Case {
        const char* phase;
        NoticeRole self;
        std::optional<std::string> want;
    } cases[] = {
        {"enter", role(1, 1, 2, 10), "【甲盟】盟主 张三派遣 关羽出战，盟主加成 10%！使用鼓舞锦囊，战斗力提升10%！战斗力：1200"},
        {"enter", role(1, 4, 0, 0), "【甲盟】成员 张三派遣 关羽出战，战斗力：1200"},
        // The enemy's blood after the cut, not the fighter's own.
        {"enter", role(2, 2, 4, 5), "【乙盟】副盟主 李四派遣 赵云出战，副盟主加成 5%！使用离间锦囊，对方战斗力-20%！剩余战斗力：900"},
        // Plan 8 carries no percentage.
        {"enter", role(2, 3, 8, 2), "【乙盟】精英 李四派遣 赵云出战，精英加成 2%！战斗力：1200"},
        {"preFight", role(2, 4, 0, 0), std::nullopt},
        {"preFight", role(2, 4, 1, 0), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(noticeText(c.phase, c.self, role(1, 4, 0, 0), config), c.want) << c.phase;

    auto ambush = role(2, 4, 1, 0);
    // Plan 1 alone writes nothing at preFight, as the last case above shows; this flag makes the
    // line. It prints the servant's maxBlood of 300, not the curBlood still at 900.
    ambush.isAmbush = true;
    ambush.servantName = "马超";
    ambush.maxBlood = 300;
    EXPECT_EQ(noticeText("preFight", ambush, role(1, 4, 0, 0), config),
              "【乙盟】李四\n使用伏兵锦囊，派出 马超继续战斗，战斗力：300");

    auto winner = role(1, 4, 0, 0);
    winner.isWin = true;
    winner.comboNum = 3;
    winner.curBlood = 55;
    EXPECT_EQ(noticeText("preOver", winner, role(2, 4, 0, 0), config), "大人张三成功击败大人李四，剩余战斗力：55，获得3连胜");
    // Both roles raise preOver, so only the winner's call writes, or a duel would be reported
    // twice.
    EXPECT_EQ(noticeText("preOver", role(2, 4, 0, 0), winner, config), std::nullopt);
    EXPECT_EQ(noticeText("allOver", winner, winner, config), std::nullopt);
    EXPECT_EQ(noticeColor(1), "blue1");
    EXPECT_EQ(noticeColor(2), "yellow");
}

TEST(AllianceFightNotice, the_leaving_line_tries_death_then_plan_seven_then_the_streak) {
    const auto config = plans();
    struct Case {
        int64_t blood, plan, combo, maxCombo;
        std::string want;
    } cases[] = {
        {0, 7, 1, 5, "【甲盟】张三遗憾退场！"},
        {40, 7, 1, 5, "【甲盟】张三死士爆发功成身退而去！"},
        {40, 8, 10, 10, "【甲盟】张三完成10连胜！凯旋归去！"},
        {40, 0, 4, 5, "【甲盟】张三剩余战斗力：40"},
    };
    // A fighter without blood is dead even under plan 7, as the first row shows. The streak line
    // needs comboNum to reach maxComboNum: 10 of 10 does, while 4 of 5 falls through to the
    // remaining blood.
    for (const auto& c : cases) {
        auto r = role(1, 4, c.plan, 0);
        r.curBlood = c.blood;
        r.comboNum = c.combo;
        r.maxComboNum = c.maxCombo;
        EXPECT_EQ(noticeText("over", r, role(2, 4, 0, 0), config), c.want);
    }
}

TEST(AllianceFightNotice, the_closing_lines_colour_the_left_alliance_yellow_and_the_head_lines_use_short_totals) {
    // The loser comes first in the arguments and in the lines. Side 1 is yellow here but blue1 in
    // noticeColor, so the two colourings must stay separate.
    const auto lines = closingLines("乙盟", 2, "甲盟", 1);
    EXPECT_EQ(lines[0].text, "联盟【乙盟】再无可上场门客！遗憾告败！");
    EXPECT_EQ(lines[0].color, "blue1");
    EXPECT_EQ(lines[1].text, "联盟【甲盟】所向披靡，取得本次盟战胜利！");
    EXPECT_EQ(lines[1].color, "yellow");
    EXPECT_EQ(headLine(1, "甲盟", 1845), "联盟【甲盟】进入战场！总战斗力：1845，来势汹汹！");
    // One 亿 is 100 million, so 350000000 becomes 3.5亿, while 1845 above is printed whole.
    EXPECT_EQ(headLine(2, "乙盟", 350000000), "联盟【乙盟】进入战场！总战斗力：3.5亿，毫不逊色！");
}

TEST(AllianceFightNotice, the_result_scores_the_opponents_level_for_a_win_and_ones_own_for_a_loss) {
    auto member = [](int64_t id) { return allianceDuel::Member{id, 4, "m", id, 10, {}}; };
    struct Case {
        const char* what;
        int64_t rightID;
        int leftMembers, rightMembers;
        bool won;
        std::string main, name, score;
        bool buttons;
    } cases[] = {
        {"won", 20, 3, 3, true, "恭喜本轮盟战战胜 ", "乙盟", "+7", true},
        {"lost in battle", 20, 3, 3, false, "本轮盟战失败，请大人再接再厉！", "", "-4", true},
        {"lost for too few", 20, 1, 3, false, "我方参战人数不足，本轮盟战失败！", "", "-4", false},
        {"won, the opponent too few", 20, 3, 1, true, "恭喜本轮盟战战胜 ", "乙盟", "+7", false},
        {"no opponent", kNoOpponent, 3, 0, true, "无联盟敢来应战，本轮盟战不战而胜！", "", "+4", false},
        {"no opponent and too few", kNoOpponent, 1, 0, false, "无联盟敢来应战，本轮盟战不战而胜！", "", "-4", false},
    };
    for (const auto& c : cases) {
        BattleState s;
        // A roster of one is too few and three are enough. The buttons are wanted only where a
        // battle was fought: a real opponent and both sides at this minimum.
        s.minJoinPerNum = 2;
        s.tFightList[0] = {true, 1, 10, "甲盟", 4, {}};
        // The level is 7 even under kNoOpponent, yet that win scores +4, one's own level: the ID
        // decides. The no-opponent text also wins over the too-few one, though the score is then
        // -4.
        s.tFightList[1] = {true, 2, c.rightID, "乙盟", 7, {}};
        for (int i = 0; i < c.leftMembers; ++i) s.tFightList[0].members.push_back(member(i + 1));
        for (int i = 0; i < c.rightMembers; ++i) s.tFightList[1].members.push_back(member(i + 11));
        const auto r = resultTexts(s, c.won);
        EXPECT_EQ(r.main, c.main) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.score, c.score) << c.what;
        EXPECT_EQ(r.buttons, c.buttons) << c.what;
    }
}

}  // namespace
