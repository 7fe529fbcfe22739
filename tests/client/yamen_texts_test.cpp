// The yamen's worded texts: notices, defence records, verdicts, buff percentages, pictures named
// by server values and the hunt's number check.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/map/yamenTexts.h"

using nlohmann::json;
namespace yamen = scene::map::yamen;
using yamen::Pieces;

namespace {

// The wording functions are called directly on rows built by hand, without a scene or a server,
// and their texts, colours and refusals are compared whole. The base SetUp runs first, then the
// servant table is replaced by a single entry, so servant 1 reads as 张三 and an id not in the table
// gives an empty name.
class YamenTexts : public modeltest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        serverData::data["servants"] = json::array({{{"servantID", 1}, {"name", "张三"}}});
    }
};

TEST_F(YamenTexts, notices_read_as_the_strip_and_the_list_word_them) {
    struct Case {
        const char* name;
        yamen::Notice row;
        // False words the row for the one-line strip, true for the opened list.
        bool list;
        Pieces want;
    };
    auto row = [](int64_t all, int64_t type, int64_t streak) {
        yamen::Notice n;
        n.servantID = 1;
        n.beatenName = "李四";
        n.beaten = 5;
        n.all = all;
        n.fightType = type;
        n.streak = streak;
        return n;
    };
    // Type 5 alone is worded as a hunt with doubled loss. The strip leaves out even a streak of 9,
    // while the list adds a red piece at 3 and nothing at 2. The list also drops the space after
    // the number of servants and sets a comma before the doubling.
    const Case cases[] = {
        {"strip, beat some", row(0, 1, 0), false, {{"属下门客张三 击败 ", ""}, {"李四 ", "green"}, {"5 名门客", ""}}},
        {"strip, hunt that beat all", row(1, 5, 0), false,
         {{"属下门客张三 追杀全歼 ", ""}, {"李四 ", "green"}, {"5 名门客扣分翻倍！", ""}}},
        {"strip, beat all", row(1, 3, 9), false, {{"属下门客张三 全歼 ", ""}, {"李四 ", "green"}, {"5 名门客", ""}}},
        {"list, streak of 2", row(0, 1, 2), true, {{"属下门客张三 击败 ", ""}, {"李四 ", "green"}, {"5名门客", ""}}},
        {"list, hunt with a streak of 3", row(0, 5, 3), true,
         {{"属下门客张三 追杀 ", ""}, {"李四 ", "green"}, {"5名门客，扣分翻倍！", ""}, {"完成了3连杀！", "red"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the pieces one by one, so a changed colour or a different split fails even
        // where the joined text is the same.
        EXPECT_EQ(yamen::noticeText(c.row, c.list), c.want);
    }
}

TEST_F(YamenTexts, defence_records_tell_who_came_and_what_it_cost) {
    auto row = [](int64_t servant, int64_t beaten, int64_t all, int64_t type, int64_t change) {
        yamen::Defence d;
        d.servantID = servant;
        d.beaten = beaten;
        d.all = all;
        d.fightType = type;
        d.change = change;
        return d;
    };
    struct Case {
        const char* name;
        yamen::Defence row;
        std::string account, score;
        bool doubled;
    };
    // The type picks the verb: 1 挑衅, 2 复仇, 3 挑战, 5 追杀. Servant 0 has no name, which leaves two
    // spaces in the text. A change of 0 is written +0 and counts as green, and the doubled remark
    // is expected for the lost hunt but not for the lost challenge.
    const Case cases[] = {
        {"beat all", row(1, 6, 1, 3, 12), "属下门客 张三 前来挑战，全歼了我方6名门客", "对战信息：衙门分数 +12", false},
        {"beat none", row(1, 0, 0, 1, 0), "属下门客 张三 前来挑衅，战胜了我方0名门客", "对战信息：衙门分数 +0", false},
        {"sent back", row(0, 0, 0, 2, 3), "属下门客  前来复仇，被我方数落而回", "对战信息：衙门分数 +3", false},
        {"lost a hunt", row(1, 2, 0, 5, -8), "属下门客 张三 前来追杀，战胜了我方2名门客", "对战信息：衙门分数 -8", true},
        {"lost a challenge", row(1, 2, 0, 3, -4), "属下门客 张三 前来挑战，战胜了我方2名门客", "对战信息：衙门分数 -4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yamen::joined(yamen::defenceAccount(c.row)), c.account);
        const auto score = yamen::defenceScore(c.row);
        EXPECT_EQ(score.front().text, c.score);
        EXPECT_EQ(score.front().colour, c.row.change >= 0 ? "green" : "red");
        // The size is tested first, so the second piece is read only when there is one.
        EXPECT_EQ(score.size() == 2 && score[1].text == "(损失双倍分数)", c.doubled);
    }
}

TEST_F(YamenTexts, verdict_follows_the_battles_outcome) {
    struct Case {
        int64_t hp, kills;
        const char* text;
        const char* button;
    };
    // Hit points left over mean a full win whatever the kills. With none left, the kills separate
    // a partial success from a defeat.
    const Case cases[] = {
        {10, 3, "属下凭借三寸不烂之舌将 王五 其下门客说的哑口无言！", "1.先生大才，实在大快人心！"},
        {0, 2, "属下虽无法全歼 王五 所有门客，但也挫败其一二门客！", "1.辛苦了！"},
        {0, 0, "万万没想到 王五 其下门客如此强悍，小人实在愧对大人，请大人恕罪！", "1.要你何用！"},
    };
    for (const auto& c : cases) {
        const auto v = yamen::verdict(c.hp, c.kills, "王五");
        EXPECT_EQ(yamen::joined(v.text), c.text);
        // The name must be the second piece, on its own and in green.
        EXPECT_EQ(v.text[1], (yamen::Piece{"王五", "green"}));
        EXPECT_EQ(v.button, c.button);
    }
}

TEST_F(YamenTexts, hit_points_are_cut_to_two_decimals_and_pictures_need_known_values) {
    // 2 of 3 is 66.666..., cut to 66.66 where rounding would give 66.67. A whole result has no
    // decimals, and a maximum of 0 gives 0 instead of a division.
    EXPECT_EQ(yamen::hpPercent(2, 3), "66.66");
    EXPECT_EQ(yamen::hpPercent(95, 100), "95");
    EXPECT_EQ(yamen::hpPercent(5, 0), "0");

    EXPECT_EQ(yamen::cardBgPath(8), "assets/image/servant/cardBg/8.png");
    EXPECT_EQ(yamen::buffIconPath(3, 2), "assets/image/props/yamen_skill/3_2.png");
    EXPECT_EQ(yamen::huntTitlePath(192), "assets/image/user/palace/title/192.png");
    // A value outside the known range gives no path at all: 8 is still a card and 9 is not.
    for (int64_t bad : {int64_t{0}, int64_t{9}, int64_t{-1}, INT64_MAX}) EXPECT_EQ(yamen::cardBgPath(bad), std::nullopt) << bad;
    // Type and level are each tried at 0 and at 4 while the other stays valid, so both limits are
    // checked separately.
    for (auto [t, l] : {std::pair<int64_t, int64_t>{0, 1}, {4, 1}, {1, 0}, {1, 4}})
        EXPECT_EQ(yamen::buffIconPath(t, l), std::nullopt) << t << "_" << l;
    for (int64_t bad : {61, 69, 84, 191, 198}) EXPECT_EQ(yamen::huntTitlePath(bad), std::nullopt) << bad;
}

TEST_F(YamenTexts, hunt_accepts_only_plain_digits_and_never_the_own_number) {
    struct Case {
        const char* typed;
        std::optional<int64_t> number;
        const char* refusal;
    };
    // The player's own number is 7 here, so 90017 is an ordinary target. 007 is refused as oneself
    // because the value is compared, not the typed text.
    const Case cases[] = {
        {"1", 1, ""},
        {"2147483647", 2147483647, ""},
        {" 90017 ", 90017, ""},
        {"2147483648", {}, "玩家编号不存在"},
        {"0", {}, "玩家编号不存在"},
        {"-5", {}, "玩家编号不存在"},
        {"", {}, "玩家编号不存在"},
        {"abc", {}, "玩家编号不存在"},
        {"12.5", {}, "玩家编号不存在"},
        {"1e3", {}, "玩家编号不存在"},
        {"0x1F", {}, "玩家编号不存在"},
        {"7", {}, "追杀对象不能为自己"},
        {"007", {}, "追杀对象不能为自己"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto got = yamen::checkHuntInput(c.typed, 7);
        // Number and refusal are both checked in every case: an accepted number comes with an
        // empty refusal, a refused text with no number.
        EXPECT_EQ(got.number, c.number);
        EXPECT_EQ(got.refusal, c.refusal);
    }
}

}  // namespace
