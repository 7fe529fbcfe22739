// The alliance's rules without a server or a screen: positions and rights from the shipped
// client table, the form checks, the joining cool-downs, levels, the grid and the menu, what a
// leader may appoint, push messages and the ticker's texts.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "scene/map/allianceRules.h"
#include "alliance_support.h"

using nlohmann::json;
using namespace scene::map::allianceRules;

namespace {

// Fixture for all the tests below. It replaces three of the tables in `serverData::data` with
// small fixed rows, so the levels, costs and rewards the tests expect can be worked out from the
// rows here.
class AllianceRules : public alliancetest::Tables {
  protected:
    // The base's set-up runs first; the assignments after it then decide what the rules read,
    // whatever was in those three tables before.
    void SetUp() override {
        Tables::SetUp();
        // A row's `exp` is what it takes to reach that level, so progress at level 1 is measured
        // against the 200 of level 2. Level 3 has no next row and is therefore the top.
        serverData::data["alliance"] = json::array({
            {{"lv", 1}, {"exp", 0}, {"maxNum", 20}, {"deputyNum", 1}, {"eliteNum", 2}},
            {{"lv", 2}, {"exp", 200}, {"maxNum", 25}, {"deputyNum", 2}, {"eliteNum", 4}},
            {{"lv", 3}, {"exp", 500}, {"maxNum", 30}, {"deputyNum", 2}, {"eliteNum", 6}},
        });
        // The last number of a reward row is the amount: the 10 and the 5 come back in the ticker
        // as 联盟贡献+10、联盟经验+5.
        serverData::data["allianceBuild"] = json::array({
            {{"buildName", "初级建设"}, {"costFormat", {1, 4, 0, 100}}, {"rewardFormat", {{1, 12, 0, 10}, {1, 13, 0, 5}}}},
        });
        // `wealth` and `gold` are the two prices of opening a boss. The ticker test needs them to
        // differ by level and by means of payment: 600 is level 2 paid in wealth, 800 is level 1
        // paid in gold.
        serverData::data["allianceBoss"] = json::array({
            {{"bossLV", 1}, {"bossName", "山贼"}, {"wealth", 300}, {"gold", 800}},
            {{"bossLV", 2}, {"bossName", "水寇"}, {"wealth", 600}, {"gold", 1500}},
        });
    }
};

// Two-character names are padded with a full-width space to the width of the three-character 副盟主.
// Positions 0 and 7 have no entry and must give empty names and default rights, not an error.
TEST_F(AllianceRules, positions_take_names_and_rights_from_the_client_table) {
    struct Case {
        int64_t position;
        const char* name;
        const char* padded;
        Rights rights;
    } cases[] = {
        {1, "盟主", "盟　主", {true, true, true, true, true, false}},
        {2, "副盟主", "副盟主", {true, true, true, false, false, true}},
        {3, "精英", "精　英", {true, false, false, false, false, true}},
        {4, "成员", "成　员", {false, false, false, false, false, true}},
        {0, "", "", {}},
        {7, "", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(positionName(c.position), c.name) << c.position;
        EXPECT_EQ(paddedPositionName(c.position), c.padded) << c.position;
        EXPECT_EQ(rightsOf(c.position), c.rights) << c.position;
    }
}

// Each text breaks one rule or several; where several, the message shows which is checked first.
// Sixteen letters as QQ are "too long", not "wrong format", and an empty password has its own
// message before the length one. Lengths count characters, not bytes: six Chinese characters pass
// the password's range of 6 to 15 and fail only on format, and a name of eight passes while nine
// is refused.
TEST_F(AllianceRules, every_field_kind_refuses_with_its_first_broken_rule) {
    const std::string nine = "一二三四五六七八九";
    struct Case {
        std::string text;
        Field kind;
        const char* refusal;  // "" passes
    } cases[] = {
        {"123456789012345", Field::qq, ""},
        {"", Field::qq, ""},
        {"1234567890123456", Field::qq, "QQ格式过长！"},
        {"12345a", Field::qq, "QQ格式错误！"},
        {"abcdefghijklmnop", Field::qq, "QQ格式过长！"},
        {"wx_abcdefghijkl", Field::vx, ""},
        {"wx_abcdefghijklm", Field::vx, "VX格式过长！"},
        {"", Field::password, "密码不能为空!"},
        {"abc12", Field::password, "密码长度错误！"},
        {"Abcdefghij12345", Field::password, ""},
        {"Abcdefghij123456", Field::password, "密码长度错误！"},
        {"abc_123", Field::password, "密码格式错误！"},
        {"密码密码密码", Field::password, "密码格式错误！"},
        {std::string(40, 'x'), Field::declaration, ""},
        {std::string(41, 'x'), Field::declaration, "对外宣言超过40个字符！"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", Field::notice,
         "对内公告超过40个字符！"},
        {"一二三四五六七八", Field::name, ""},
        {nine, Field::name, "联盟名称长度错误！"},
        {"", Field::name, "联盟名称长度错误！"},
    };
    // No refusal is turned into "", so passing and refused rows go through the same comparison.
    for (const auto& c : cases)
        EXPECT_EQ(fieldError(c.text, c.kind).value_or(""), c.refusal) << c.text << " kind " << static_cast<int>(c.kind);
}

// The index of a field in the list selects its label, so the order of the list matters. The create
// form takes name, VX, QQ, password, declaration; the info form takes VX, QQ, notice, declaration,
// with longer labels for the first two. The earliest offending field is the one reported: with
// spaces in both name and declaration, the name is told. The full-width space U+3000 counts as a
// space too.
TEST_F(AllianceRules, forbidden_characters_name_the_field_by_its_forms_label) {
    struct Case {
        std::vector<std::string> fields;
        Form form;
        const char* message;
    } cases[] = {
        {{"天下", "", "", "abcdef", "同心\u3000协力"}, Form::create, "对外宣言不允许包含空格！"},
        {{"天 下", "", "", "abcdef", "同心 协力"}, Form::create, "联盟名称不允许包含空格！"},
        {{"天下", "wx\\1", "", "", ""}, Form::create, "VX不允许包含\\！"},
        {{"天下", "", "1\"2", "", ""}, Form::create, "QQ不允许包含\"！"},
        {{"天下", "", "", "pass word", ""}, Form::create, "密码不允许包含空格！"},
        {{"wx", "123", "今晚 集合", "欢迎"}, Form::info, "对内公告不允许包含空格！"},
        {{"w\"x", "123", "", ""}, Form::info, "盟主VX不允许包含\"！"},
        {{"wx", "1\\", "", ""}, Form::info, "联盟Q群不允许包含\\！"},
        {{"wx", "123", "", "欢\u3000迎"}, Form::info, "对外宣言不允许包含空格！"},
        // Within one field the space is found before the backslash.
        {{"a\\b c", "", "", "", ""}, Form::create, "联盟名称不允许包含空格！"},
    };
    for (const auto& c : cases) EXPECT_EQ(forbiddenCharacter(c.fields, c.form).value_or(""), c.message);
    EXPECT_FALSE(forbiddenCharacter({"天下", "wx", "123", "abc123", "欢迎"}, Form::create));
}

TEST_F(AllianceRules, the_create_form_checks_characters_then_the_cost_then_each_field) {
    const std::vector<std::string> good = {"天下", "wx1", "12345", "abc123", "欢迎"};
    // Holding exactly the cost is enough; 499 against 500 is refused below.
    EXPECT_FALSE(createFormError(good, 500, 500));
    // Too few ingots is told before any length.
    EXPECT_EQ(createFormError({"一二三四五六七八九", "", "", "", ""}, 499, 500), "费用不足");
    // The same fields as before with one more ingot: once the cost is met, the name's length comes
    // to light.
    EXPECT_EQ(createFormError({"一二三四五六七八九", "", "", "", ""}, 500, 500), "联盟名称长度错误！");
    // With no ingots at all the forbidden space is still told first, which puts the character
    // check ahead of the cost.
    EXPECT_EQ(createFormError({"天 下", "", "", "", ""}, 0, 500), "联盟名称不允许包含空格！");
    // VX and QQ are both wrong here, and the password is empty; the first in form order wins. The
    // next lines mend one field at a time to reach the following check.
    EXPECT_EQ(createFormError({"天下", std::string(16, 'w'), "x", "", ""}, 500, 500), "VX格式过长！");
    EXPECT_EQ(createFormError({"天下", "", "x", "", ""}, 500, 500), "QQ格式错误！");
    EXPECT_EQ(createFormError({"天下", "", "", "", ""}, 500, 500), "密码不能为空!");
    EXPECT_EQ(createFormError({"天下", "", "", "abc123", std::string(41, 'd')}, 500, 500), "对外宣言超过40个字符！");
    // The info dialog's order: VX, QQ, notice, declaration.
    EXPECT_EQ(infoFieldsError({"", "q", std::string(41, 'n'), ""}), "QQ格式错误！");
    // Notice and declaration are both one character over the limit of 40, and the notice is
    // reported.
    EXPECT_EQ(infoFieldsError({"", "1", std::string(41, 'n'), std::string(41, 'd')}), "对内公告超过40个字符！");
    EXPECT_FALSE(infoFieldsError({"wx", "123", "公告", "宣言"}));
}

// Two refusals are kept apart. Text that is not purely ASCII digits after trimming asks for a
// number, which covers signs, inner spaces, exponents and full-width digits. Digits that give 0 or
// more than 2147483647 say the alliance does not exist; the 26-digit row would not fit 64 bits
// either and must end in that same answer.
TEST_F(AllianceRules, a_typed_alliance_number_is_ascii_digits_below_two_to_the_31) {
    struct Case {
        const char* typed;
        int64_t id;  // 0: refused
        const char* refusal;
    } cases[] = {
        {"12", 12, ""},
        {"  12\t", 12, ""},
        {"007", 7, ""},
        {"2147483647", 2147483647, ""},
        {"0", 0, "联盟不存在"},
        {"000", 0, "联盟不存在"},
        {"2147483648", 0, "联盟不存在"},
        {"99999999999999999999999999", 0, "联盟不存在"},
        {"", 0, "请输入大于0的数字"},
        {"   ", 0, "请输入大于0的数字"},
        {"abc", 0, "请输入大于0的数字"},
        {"12a", 0, "请输入大于0的数字"},
        {"-5", 0, "请输入大于0的数字"},
        {"1 2", 0, "请输入大于0的数字"},
        {"1e3", 0, "请输入大于0的数字"},
        {"１２", 0, "请输入大于0的数字"},
    };
    for (const auto& c : cases) {
        const auto got = typedAllianceID(c.typed);
        // Zero can stand for "no id" in the table because 0 itself is refused as an alliance
        // number.
        EXPECT_EQ(got.id.value_or(0), c.id) << c.typed;
        EXPECT_EQ(got.refusal, c.refusal) << c.typed;
    }
}

// The cool-down ends at exit plus its length, and that very second already allows joining; one
// second earlier is refused.
TEST_F(AllianceRules, joining_waits_for_the_cool_down_to_its_second) {
    const int64_t exit = 400000000, cool = 3600;
    EXPECT_EQ(exitCanEnterTime(exit, cool), exit + cool);
    EXPECT_FALSE(rejoinRefusal(exit + cool, exit, cool));
    // The message gives the whole cool-down, not the time left: one second remains here and it
    // still says 1小时. The length picks the unit, 3600 giving an hour and 86400 a day.
    EXPECT_EQ(rejoinRefusal(exit + cool - 1, exit, cool), "退出联盟后1小时无法加入联盟");
    EXPECT_EQ(rejoinRefusal(exit, exit, 86400), "退出联盟后1天无法加入联盟");
    // A hostile cool-down cannot wrap round into the past.
    EXPECT_TRUE(rejoinRefusal(exit, exit, std::numeric_limits<int64_t>::max()));
    // The window is 10000 wide and open at its end: a difference of 9999 is still fresh, 10000 is
    // not.
    EXPECT_TRUE(queryIsFresh(1000, 10999));
    EXPECT_FALSE(queryIsFresh(1000, 11000));
}

TEST_F(AllianceRules, levels_read_the_next_rows_experience_and_stop_at_the_top) {
    EXPECT_EQ(topLevel(), 3);
    // Level 1 with 50 experience reads the 200 of level 2's row, and 50 / 200 fills a quarter of
    // the bar.
    const auto low = expBar(1, 50);
    EXPECT_EQ(low.text, "50/200");
    EXPECT_DOUBLE_EQ(low.fill, 0.25);
    // Experience beyond the next level stays visible in the text, while the fill is held at 1.
    EXPECT_EQ(expBar(2, 900).text, "900/500");
    EXPECT_DOUBLE_EQ(expBar(2, 900).fill, 1);
    const auto top = expBar(3, 123);
    EXPECT_EQ(top.text, "MAX");
    EXPECT_DOUBLE_EQ(top.fill, 1);
    // The top level has no next row, so there is no value to return; `expBar` shows MAX and a full
    // bar there.
    EXPECT_FALSE(nextLevelExp(3));
    EXPECT_EQ(capsOf(2).maxNum, 25);
    EXPECT_EQ(capsOf(2).deputyNum, 2);
    // A level without a row has caps of 0 rather than failing.
    EXPECT_EQ(capsOf(9).maxNum, 0);
    // The saved pair shows a gain once, and nothing for another alliance.
    EXPECT_TRUE(levelUpShows(7, 2, 7, 3));
    // The arguments are the saved alliance and level, then the present ones. A gain shows only if
    // the alliance is the same and the level has risen, so a first visit with nothing saved (0, 0)
    // shows none.
    EXPECT_FALSE(levelUpShows(7, 3, 7, 3));
    EXPECT_FALSE(levelUpShows(7, 2, 9, 3));
    EXPECT_FALSE(levelUpShows(0, 0, 7, 1));
}

// Drops badge, highlight and grey, so that a test can compare which entries appear, and in what
// order, in one step.
std::vector<Entry> entriesOf(const std::vector<GridEntry>& grid) {
    std::vector<Entry> out;
    for (const auto& g : grid) out.push_back(g.entry);
    return out;
}

TEST_F(AllianceRules, the_grid_follows_rights_switches_and_the_alliances_state) {
    // Full rights and a fight that opens at level 3 while the alliance is at level 2: this state
    // yields all seven entries, with the battle entry present but not yet open.
    GridState leader{.rights = rightsOf(1), .enterNum = 150, .buildID = 0, .isOpenBoss = 1,
                     .isHintAllianceFight = 0, .lv = 2, .allianceFightOpenLv = 3};
    const auto grid = gridEntries(leader);
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[0].entry, Entry::management);
    // The badge stops at 99, though 150 applications are waiting.
    EXPECT_EQ(grid[0].badge, 99);
    EXPECT_TRUE(grid[1].highlight);  // not built today
    EXPECT_TRUE(grid[4].highlight);  // a boss is open
    // Level 2 is below the opening level 3, so the battle entry is grey; it can be highlighted at
    // the same time.
    EXPECT_TRUE(grid[5].grey);
    EXPECT_TRUE(grid[5].highlight);

    // Without the right to manage, the first entry is missing and the others move up by one: build
    // is now at index 0 and battle at 4. Level 3 equals the opening level, which is enough to lift
    // the grey.
    GridState member{.rights = rightsOf(4), .buildID = 2, .lv = 3, .allianceFightOpenLv = 3};
    const auto six = gridEntries(member);
    EXPECT_EQ(entriesOf(six), (std::vector<Entry>{Entry::build, Entry::members, Entry::exchange, Entry::boss,
                                                  Entry::battle, Entry::ranking}));
    EXPECT_FALSE(six[0].highlight);
    EXPECT_FALSE(six[4].grey);
    EXPECT_FALSE(six[4].highlight);
    // Switching the fight off removes its entry altogether, unlike a level that is too low, which
    // only greys it.
    member.isOpenAllianceFight = 0;
    EXPECT_EQ(entriesOf(gridEntries(member)),
              (std::vector<Entry>{Entry::build, Entry::members, Entry::exchange, Entry::boss, Entry::ranking}));
    leader.enterNum = 0;
    EXPECT_EQ(gridEntries(leader)[0].badge, 0);
}

// The second argument is the transfer switch. It affects the leader's menu alone: a deputy gets no
// transfer entry even when it is on, and positions 3 and 4 get an empty menu.
TEST_F(AllianceRules, the_menu_follows_the_position_and_the_transfer_switch) {
    using M = MenuEntry;
    EXPECT_EQ(menuEntries(1, 1), (std::vector<M>{M::info, M::applications, M::transfer, M::dissolve}));
    EXPECT_EQ(menuEntries(1, 0), (std::vector<M>{M::info, M::applications, M::dissolve}));
    EXPECT_EQ(menuEntries(2, 1), (std::vector<M>{M::info, M::applications}));
    EXPECT_TRUE(menuEntries(3, 1).empty());
    EXPECT_TRUE(menuEntries(4, 1).empty());
}

TEST_F(AllianceRules, a_leader_appoints_below_itself_within_caps_and_contribution) {
    // The arguments are the row's position, the viewer's position and the viewer's rights. A
    // smaller number ranks higher, and the row must rank strictly below the viewer. The last case
    // fails on rights instead: an elite outranks a plain member but may not appoint.
    EXPECT_FALSE(offersPositionChange(1, 1, rightsOf(1)));  // the leader's own row
    EXPECT_TRUE(offersPositionChange(3, 2, rightsOf(2)));
    EXPECT_FALSE(offersPositionChange(2, 2, rightsOf(2)));
    EXPECT_FALSE(offersPositionChange(4, 3, rightsOf(3)));

    // Deputy cap reached, the member already a deputy.
    const auto forLeader = positionChoices(1, 2, 2, 1, capsOf(2));
    // The call passes the viewer's position, the member's, the deputies and elites in office, and
    // the caps. Level 2 allows 2 deputies and 4 elites, which gives the labels 2/2 and 1/4; the
    // plain member choice has no cap and no count.
    ASSERT_EQ(forLeader.size(), 3u);
    EXPECT_EQ(forLeader[0].label, "副盟主(2/2)");
    EXPECT_FALSE(forLeader[0].enabled);
    EXPECT_TRUE(forLeader[0].current);
    EXPECT_EQ(forLeader[1].label, "精英(1/4)");
    EXPECT_TRUE(forLeader[1].enabled);
    EXPECT_EQ(forLeader[2].label, "成员");
    EXPECT_TRUE(forLeader[2].enabled);
    // A deputy sees no deputy button; an elite cap reached greys the elite one.
    const auto forDeputy = positionChoices(2, 4, 0, 4, capsOf(2));
    // Only positions below the viewer are offered, so a deputy gets two choices. Four elites out
    // of 4 disable the first, and the member's present position 4 marks the second as current.
    ASSERT_EQ(forDeputy.size(), 2u);
    EXPECT_EQ(forDeputy[0].position, kElite);
    EXPECT_FALSE(forDeputy[0].enabled);
    EXPECT_TRUE(forDeputy[1].current);

    // A deputy may not appoint another deputy: the target position must rank below the appointer's
    // own.
    EXPECT_EQ(appointRefusal(2, 2, std::nullopt, 0), "您没有此权限");
    EXPECT_EQ(appointRefusal(3, 1, 1000, 999), "被变更者个人贡献需大于1000");
    // Contribution equal to the requirement is accepted. Without a requirement, as in the next
    // check, even 0 passes.
    EXPECT_FALSE(appointRefusal(3, 1, 1000, 1000));
    EXPECT_FALSE(appointRefusal(4, 1, std::nullopt, 0));
    // Expelling follows the same ranking: an equal is refused, a lower position is not.
    EXPECT_EQ(expelRefusal(2, 2), "您没有此权限");
    EXPECT_FALSE(expelRefusal(3, 2));
}

// A message is a type followed by its parameters. The type may come as a number or as digits in a
// string, and parameters that are not a list count as empty, which leaves the name out of the
// sentence. Types 3 and 6 both announce an appointment, but only 3 ends the operation. Type 5 is
// silent, while the unknown 9 still asks for a dialog with empty text.
TEST_F(AllianceRules, push_messages_say_what_happened_and_whether_the_operation_ends) {
    struct Case {
        json myMsg;
        const char* text;
        bool dialog, leaves;
    } cases[] = {
        {{1, json::array()}, "大人已加入联盟！", true, true},
        {{2, {"李四"}}, "大人已被 李四 逐出联盟！", true, true},
        {{2, json::array()}, "大人已被  逐出联盟！", true, true},
        {{"2", "李四"}, "大人已被  逐出联盟！", true, true},
        {{3, {2}}, "大人被任命为 副盟主 请重进联盟!", true, true},
        {{4, {"王五", "天下会"}}, "天下会 已被 王五 解散！", true, true},
        {{5, json::array()}, "", false, false},
        {{6, {"3"}}, "大人被任命为 精英", true, false},
        {{9}, "", true, false},
    };
    for (const auto& c : cases) {
        const auto p = pushMessage(c.myMsg);
        // An assertion, since the checks after it dereference the result.
        ASSERT_TRUE(p) << c.myMsg;
        EXPECT_EQ(p->text, c.text) << c.myMsg;
        EXPECT_EQ(p->dialog, c.dialog) << c.myMsg;
        EXPECT_EQ(p->leaves, c.leaves) << c.myMsg;
    }
    // Anything but a non-empty list is no message at all, which differs from a message with empty
    // text.
    for (const json& none : {json(), json::array(), json("2"), json::object()}) EXPECT_FALSE(pushMessage(none)) << none;
}

// Joins the pieces so the wording can be checked without depending on how it is split; the tones
// are checked separately.
std::string joined(const std::vector<Piece>& pieces) {
    std::string out;
    for (const auto& p : pieces) out += p.text;
    return out;
}

// A record holds type, parameters and a time, and the text splits into a speaker and what was
// done. In type 5 the parameters are the member, the new position, the appointer and the
// appointer's position. In type 7 the second parameter selects the price and the third the boss: 1
// and 2 read the wealth of level 2, 600, while "2" and 1 read the gold of level 1, 800. Numbers
// sent as strings must read the same as plain ones.
TEST_F(AllianceRules, ticker_records_read_as_the_alliance_speaks) {
    struct Case {
        json record;
        const char* head;
        const char* body;
    } cases[] = {
        {{0, {"张三"}, "10:00"}, "大人：张三", "创建了联盟"},
        {{1, {"张三", 1}, "10:00"}, "大人：张三", "进行了初级建设，获得 联盟贡献+10、联盟经验+5"},
        {{2, {"张三"}, ""}, "大人：张三", "加入了联盟"},
        {{3, {"张三"}, ""}, "大人：张三", "退出了联盟"},
        {{4, {"盟主甲", 0, "张三"}, ""}, "盟主：盟主甲", "把大人 张三 逐出了联盟。"},
        {{5, {"张三", 3, "李四", 2}, ""}, "大人：张三", "被 副盟主李四 任命为 精英"},
        {{6, {"盟主甲"}, ""}, "盟主：盟主甲", "更改了联盟公告，请注意查看！"},
        {{7, {"张三", 1, 2}, ""}, "大人：张三", "花费 600联盟财富 开启了2级副本，各位大人快快前往抵御BOSS！"},
        {{7, {"张三", "2", 1}, ""}, "大人：张三", "花费 800元宝 开启了1级副本，各位大人快快前往抵御BOSS！"},
        {{8, {"张三", 2, {1, 14, 0, 50}}, ""}, "大人：张三", "击杀了2级BOSS，奖励 联盟财富+50"},
        {{9, {2}, ""}, "系统公告", "2级BOSS在与各位大人苦战后，逃离了战场！"},
        {{10, {"盟主甲", 0, "新天下"}, ""}, "盟主：盟主甲", "将联盟名称改为 新天下"},
        {{11, {"盟主甲", "0"}, ""}, "盟主：盟主甲", "关闭了自由加入！"},
        {{11, {"盟主甲", 0}, ""}, "盟主：盟主甲", "关闭了自由加入！"},
        {{11, {"盟主甲", "1"}, ""}, "盟主：盟主甲", "开启了自由加入！"},
        {{12, {4}, ""}, "系统公告", "恭喜诸位大人，联盟等级已升至 4 级"},
        {{14, {"张三", "李四"}, ""}, "大人：张三", "把盟主之位转让给 李四 恭喜新盟主上任 "},
        {{15, {"张三", "李四"}, ""}, "系统公告", "由于 张三 超过15天未上线 ，李四 成为新盟主"},
    };
    for (const auto& c : cases) {
        const auto t = tickerText(c.record);
        ASSERT_TRUE(t) << c.record;
        EXPECT_EQ(joined(t->head), c.head) << c.record;
        EXPECT_EQ(joined(t->body), c.body) << c.record;
    }
    // Names are coloured pieces of their own; a kill is green throughout.
    const auto expel = *tickerText(json{4, {"盟主甲", 0, "张三"}, ""});
    // Index 1 because the title before the name is a piece of its own.
    EXPECT_EQ(expel.head[1], (Piece{"盟主甲", Tone::name}));
    EXPECT_EQ(expel.body[1], (Piece{"张三", Tone::green}));
    EXPECT_EQ(tickerText(json{9, {1}, ""})->head[0].tone, Tone::system);
    EXPECT_EQ(tickerText(json{8, {"张三", 2, {1, 14, 0, 50}}, ""})->body[0].tone, Tone::green);
    // A player's text that looks like colour markup stays text.
    const auto renamed = *tickerText(json{10, {"盟主甲", 0, "[color=red]红[/color]"}, ""});
    // The new name must come through unaltered as one plain piece, neither split nor coloured by
    // the brackets in it.
    EXPECT_EQ(renamed.body[1], (Piece{"[color=red]红[/color]", Tone::plain}));
}

TEST_F(AllianceRules, records_of_types_the_ticker_does_not_know_are_left_out) {
    // Type 13 is unknown although 12 and 14 are known, so the types cannot be treated as one
    // unbroken range. Records that are empty, not lists, or without a numeric type are refused
    // too.
    for (const json& odd : {json{13, {"张三"}, ""}, json{99}, json{"x", {}}, json::array(), json("1"), json{nullptr}})
        EXPECT_FALSE(tickerText(odd)) << odd;
    // Params that are not a list read as empty.
    EXPECT_EQ(joined(tickerText(json{2, "张三", ""})->head), "大人：");
    const json records = {{2, {"甲"}, ""}, {13, {"乙"}, ""}, "junk", {3, {"丙"}, ""}};
    const auto shown = shownRecords(records);
    // The type 13 record and the bare string are dropped; the other two keep their order and their
    // original form, so the fourth record ends up at index 1.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1][1][0], "丙");
    EXPECT_TRUE(shownRecords(json::object()).empty());
}

// The second element holds place and score. The place may be a number or digits in a string, but
// it decides alone whether the line counts as ranked.
TEST_F(AllianceRules, the_battle_rankings_own_line_needs_a_place_that_is_a_number) {
    const auto ranked = battlePlace(json{3, {12, 150000000}});
    EXPECT_TRUE(ranked.ranked);
    EXPECT_EQ(ranked.place, "12");
    // 150000000 divided by 100000000 is 1.5, written without trailing zeros.
    EXPECT_EQ(ranked.score, "1.5亿");
    // 1.23456789 is cut after three decimals, not rounded, which would give 1.235.
    EXPECT_EQ(battlePlace(json{3, {"4", 123456789}}).score, "1.234亿");
    // Missing, empty, worded and null places all count as unranked. The score then shows the same
    // placeholder, even where the record carries a 5.
    for (const json& none : {json{3}, json{3, json::array()}, json{3, {"第一", 5}}, json{3, {nullptr, 5}}, json()}) {
        const auto p = battlePlace(none);
        EXPECT_FALSE(p.ranked) << none;
        EXPECT_EQ(p.place, "暂无名次") << none;
        EXPECT_EQ(p.score, "暂无名次") << none;
    }
}

}  // namespace
