// How one player sees another, as a player uses it: the player card from the chat server's
// information, the alliance card, the record ticker and the name dialog, against the local
// server on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "data/fixationConfig.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "model/childModel.h"
#include "model/userModel.h"
#include "scene/home/childViewModel.h"
#include "model/allianceModel.h"
#include "gui_support.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/multiText.h"

using nlohmann::json;

namespace {

using guitest::shot;

// The node must be a Text and the colour name must resolve; otherwise the answer is false. A null
// node is covered too, since dynamic_cast of null gives null. Only red, green and blue are
// compared, each within 0.001.
bool drawnIn(const engine::ObjectPtr& node, const std::string& colourName) {
    auto* t = dynamic_cast<engine::Text*>(node.get());
    const auto want = gColor::getColor(colourName);
    if (!t || !want) return false;
    const auto& c = t->fillColor;
    return std::abs(c.r - want->r) < 1e-3 && std::abs(c.g - want->g) < 1e-3 && std::abs(c.b - want->b) < 1e-3;
}

// Every node named `name` below `root`, depth first.
std::vector<engine::ObjectPtr> named(const engine::ObjectPtr& root, const std::string& name) {
    // Matches are collected in pre-order: a node before its descendants, siblings in the order of
    // their group's children. The tests index the result, for example titles[3] as the first title
    // of the second row, and so rely on this order.
    std::vector<engine::ObjectPtr> out;
    // A std::function, because the lambda has to call itself by name. It captures itself by
    // reference, which holds as it never outlives this call.
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (o->name == name) out.push_back(o);
        if (auto* g = o->asGroup())
            for (const auto& c : g->children()) walk(c);
    };
    // A null root gives an empty list, so searching below a node that was not found fails a size
    // check instead of dereferencing null.
    if (root) walk(root);
    return out;
}

// Whether the node lies wholly on the screen.
bool onScreen(const engine::ObjectPtr& node) {
    // The node is dereferenced at once, so a caller must know that it exists. The last term
    // refuses a box without width, which would otherwise pass wherever it stood inside the 750 by
    // 1334 screen.
    const auto b = node->contentBounds();
    return b.xMin >= 0 && b.yMin >= 0 && b.xMax <= 750 && b.yMax <= 1334 && b.xMax > b.xMin;
}

// gtest builds a new fixture for each test, so each one starts with its own harness and logs in by
// itself. Global tables such as serverData::data live outside the fixture and are set by the tests
// that need them.
class Cards : public ::testing::Test {
  protected:
    harness::ClientHarness app;
};

// ---- Player card ----

TEST_F(Cards, the_player_card_shows_the_fifteen_fields_of_the_chat_servers_information) {
    // The viewer's id differs from the player asked for below. That matters for the report button,
    // which a player's own card does not have.
    app.loginAs({{"userID", 300201}});
    // Forty chapters known: the card's campaign point "0450708", chapter 45, lies past the last one.
    auto known = serverData::mapConfig(fixationConfig::data()["9006"]);
    // Keeps the entries at index 0 to 39. The table must hold at least forty, since begin() + 40
    // would otherwise lie past its end.
    known.erase(known.begin() + 40, known.end());
    // The shortened table must be in place before the card is asked for, because the card's last
    // value is worked out from it.
    serverData::data["map"] = known;
    // The last two arguments are the chat message and its send time, the two things a report sends
    // on. The next test leaves them out and gets no report button.
    gUI::playerInfo(200002, 12, "变法图强，诸位大人共勉。", "2019-03-03 08:42:30");
    app.advance(600);
    const auto asked = app.server().received("0005_CT");
    // An ASSERT and not an EXPECT, because the next lines index the first request; with an empty
    // list they would read past its end.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["userID"], 200002);
    EXPECT_EQ(asked[0]["areaType"], 12);

    EXPECT_EQ(app.text("gPlayerCard/txtName"), "王安石");
    EXPECT_EQ(app.text("gPlayerCard/txtNumber"), "编号：200002");
    EXPECT_EQ(app.text("gPlayerCard/txtArea"), "12区");
    const auto values = app.texts("gPlayerCard/txtValue");
    // Eight value lines are needed before indexes 0 to 7 are read below.
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0], "268000000");
    EXPECT_EQ(values[1], "90000000");
    EXPECT_EQ(values[5], "560000");
    EXPECT_EQ(values[6], "12000");
    // Past the last chapter the last one is named, with the point's own stronghold.
    EXPECT_EQ(values[7], "40.衡山(七)");
    EXPECT_NE(app.find("gPlayerCard/imgVip"), nullptr);
    // A palace honour: its title instead of the office seal.
    EXPECT_NE(app.find("gPlayerCard/imgPalace"), nullptr);
    // The seal and the palace title exclude each other. The next test checks the opposite case,
    // with the seal present and the title absent.
    EXPECT_EQ(app.find("gPlayerCard/gSeal"), nullptr);
    // Seven titles: three, three and one, 170 apart in a row and 50 between rows.
    const auto titles = named(app.find("gPlayerCard/svTitles"), "imgTitle");
    // Guards the indexes up to 6 that follow. Title k stands in column k % 3 and row k / 3, so
    // titles[3] is back in column 0 and titles[6] is in row 2, 2 * 50 = 100 below the first.
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_DOUBLE_EQ(titles[1]->x - titles[0]->x, 170);
    EXPECT_DOUBLE_EQ(titles[2]->x - titles[0]->x, 340);
    EXPECT_DOUBLE_EQ(titles[3]->x, titles[0]->x);
    EXPECT_DOUBLE_EQ(titles[3]->y - titles[0]->y, 50);
    EXPECT_DOUBLE_EQ(titles[6]->y - titles[0]->y, 100);
    // The first row lies inside the card's title area, every column on screen.
    const auto area = app.find("gPlayerCard/svTitles")->contentBounds();
    // Only the three titles of the first row are held against the area, and its lower edge is left
    // out of the comparison.
    for (int k = 0; k < 3; ++k) {
        const auto b = titles[k]->contentBounds();
        EXPECT_GE(b.xMin, area.xMin);
        EXPECT_LE(b.xMax, area.xMax);
        EXPECT_GE(b.yMin, area.yMin);
    }
    EXPECT_EQ(app.find("gPlayerCard/txtNoTitle"), nullptr);
    ASSERT_NE(app.find("gPlayerCard/btnReport"), nullptr);
    // onScreen dereferences its argument, hence the ASSERT_NE on the same node just before.
    EXPECT_TRUE(onScreen(app.find("gPlayerCard/btnReport")));
    EXPECT_TRUE(onScreen(app.find("gPlayerCard/txtName")));
    shot("player_card");
    EXPECT_TRUE(drawn::frameIsHonest("player_card"));

    ASSERT_TRUE(app.tap("gPlayerCard/btnClose"));
    app.advance(600);
    // The card is looked for only after more virtual time has passed, so a closing animation has
    // room to finish.
    EXPECT_EQ(app.find("gPlayerCard"), nullptr);
}

TEST_F(Cards, the_seal_shows_for_a_palace_honour_of_zero_even_as_text_and_no_titles_say_so) {
    app.loginAs({{"userID", 300202}});
    // The whole chapter table this time, so the campaign point is found in it and no fallback to a
    // last chapter comes into play.
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    gUI::playerInfo(200003);  // palace "0", no titles, from a ranking: no text
    app.advance(600);
    EXPECT_NE(app.find("gPlayerCard/gSeal"), nullptr);
    EXPECT_EQ(app.find("gPlayerCard/imgPalace"), nullptr);
    EXPECT_EQ(app.text("gPlayerCard/txtNoTitle"), "无称号");
    EXPECT_EQ(app.find("gPlayerCard/btnReport"), nullptr);
    EXPECT_EQ(app.find("gPlayerCard/imgVip"), nullptr);  // VIP 0
    EXPECT_EQ(app.text("gPlayerCard/txtArea"), "12区");   // the own area by default
    // The point "0010102" names its own chapter and stronghold.
    EXPECT_EQ(app.texts("gPlayerCard/txtValue").at(7), "1.清河县(一)");
}

TEST_F(Cards, hostile_information_shows_what_it_can_and_no_image_from_bad_numbers) {
    app.loginAs({{"userID", 300203}});
    // The prepared reply has to be registered before the card asks. Its info list has the usual
    // fifteen positions, but filled with an object, a null, path fragments and an overlarge number
    // where plain values are expected.
    app.server().reply("0005_CT", {{"stat", 1},
                                   {"info",
                                    {"x", {{"deep", 1}}, "../../etc", "9e99", "12", nullptr, 7, 7, 7, 7, 7, 12,
                                     "../x", "64/../../a", {999, "62", "../x", 84}}}});
    gUI::playerInfo(1, 12);
    app.advance(600);
    // Bad fields must not keep the card from opening. The ASSERT also guards the lookups below it.
    ASSERT_NE(app.find("gPlayerCard"), nullptr);
    EXPECT_EQ(app.find("gPlayerCard/imgVip"), nullptr);
    EXPECT_EQ(app.find("gPlayerCard/imgPalace"), nullptr);
    EXPECT_EQ(app.text("gPlayerCard/txtName"), "");
    // Only the honour title among the ids shows; none of the others make a path.
    EXPECT_EQ(named(app.find("gPlayerCard/svTitles"), "imgTitle").size(), 1u);
}

TEST_F(Cards, a_report_is_remembered_and_another_within_sixty_seconds_is_refused) {
    app.loginAs({{"userID", 300204}});
    // Text and time are both passed here because the report request must carry them unchanged, as
    // the checks on msgContext and sendTime show.
    gUI::playerInfo(200001, 12, "有没有一起联姻的？", "2019-03-03 08:20:45");
    app.advance(600);
    ASSERT_TRUE(app.tap("gPlayerCard/btnReport"));
    app.advance(300);
    // received() is read again later in this test and its size must still be 1, which is how a
    // refused report is told from one that was sent.
    const auto reports = app.server().received("0004_CT");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["msgContext"], "有没有一起联姻的？");
    EXPECT_EQ(reports[0]["sendTime"], "2019-03-03 08:20:45");
    EXPECT_TRUE(app.shows("举报成功！"));
    // The key is the player's id directly followed by the send time, with nothing between:
    // "200001" and "2019-03-03 08:20:45". A message with another sender or another time therefore
    // makes another key.
    EXPECT_TRUE(userModel::sceneData.tReport.contains("2000012019-03-03 08:20:45"));
    // Gives the success toast time to go before the next one is looked for, while staying far
    // inside the sixty seconds.
    app.advance(2500);

    // The same message again: remembered, nothing sent.
    ASSERT_TRUE(app.tap("gPlayerCard/btnReport"));
    app.advance(300);
    EXPECT_TRUE(app.shows("已举报，请等待客服处理！"));
    EXPECT_EQ(app.server().received("0004_CT").size(), 1u);
    ASSERT_TRUE(app.tap("gPlayerCard/btnClose"));
    app.advance(2500);

    // Another message within the minute: the request's cool-down refuses it.
    gUI::playerInfo(200004, 12, "今日寻访遇到红颜", "2019-03-03 08:31:02");
    // Other player, other time, so the remembered key does not match and only the cool-down can
    // refuse. Since the first report 300 + 2500 + 300 + 2500 + 600 = 6200 ms of waiting have
    // passed by the next tap, well under a minute.
    app.advance(600);
    ASSERT_TRUE(app.tap("gPlayerCard/btnReport"));
    app.advance(300);
    EXPECT_TRUE(app.shows("每1分钟可举报一次！"));
    EXPECT_EQ(app.server().received("0004_CT").size(), 1u);
}

TEST_F(Cards, the_own_message_and_a_refused_information_request_show_no_report_or_no_card) {
    // The login id equals the id of the card. Message and time are given just as for a stranger,
    // so the missing report button can only come from the player being the viewer.
    app.loginAs({{"userID", 200006}});
    gUI::playerInfo(200006, 12, "精忠报国", "2019-03-03 09:15:40");
    app.advance(600);
    ASSERT_NE(app.find("gPlayerCard"), nullptr);
    EXPECT_EQ(app.find("gPlayerCard/btnReport"), nullptr);
    ASSERT_TRUE(app.tap("gPlayerCard/btnClose"));
    app.advance(600);

    gUI::playerInfo(999999, 12, "x", "t");  // the server knows no such player
    app.advance(600);
    // A refused request leaves no half-built card behind; the server's message is shown instead.
    EXPECT_EQ(app.find("gPlayerCard"), nullptr);
    EXPECT_TRUE(app.shows("玩家不存在"));
}

// ---- Alliance card ----

class AllianceCard : public Cards {
  protected:
    void SetUp() override {
        app.loginAs({{"userID", 300302}});
        // Three levels are enough to tell the rules apart. An alliance at level 2 is measured
        // against the exp of level 3, while level 3 has no following row and shows MAX. The member
        // limit is taken from the alliance's own level.
        serverData::data["alliance"] = json::array({{{"lv", 1}, {"exp", 0}, {"maxNum", 20}},
                                                    {{"lv", 2}, {"exp", 1000}, {"maxNum", 25}},
                                                    {{"lv", 3}, {"exp", 3000}, {"maxNum", 30}}});
    }
    // The level is passed as json so that a test can hand it over as the text "2" or as the number
    // 3; both must find their row. The 860 is the experience and the 9 the member count that the
    // card shows.
    allianceModel::AllianceBase base(json level, int64_t influence) {
        return allianceModel::allianceBaseOf(
            {7, "风雨同舟", level, 860, "王安石", 52000, 9, influence, "同心协力，共创辉煌！", "", "", "12345678", 0, 0});
    }
    // Builds rows of id, name and position. Row 0 gets position 1, row 1 position 2, rows 2 and 3
    // position 3, and the rest position 4. Row 6 carries the id logged in by SetUp, so a list
    // needs at least seven rows to contain the viewer.
    std::vector<allianceModel::AllianceMember> members(int n) {
        json rows = json::array();
        const char* names[] = {"王安石", "苏轼", "李清照", "辛弃疾", "花木兰", "岳飞", "测试", "司马光", "欧阳修", "范仲淹"};
        for (int i = 0; i < n; ++i)
            rows.push_back({i == 6 ? 300302 : 200001 + i, names[i % 10], i == 0 ? 1 : i < 2 ? 2 : i < 4 ? 3 : 4});
        return allianceModel::allianceMembersOf(rows);
    }
};

TEST_F(AllianceCard, five_rows_the_member_count_and_the_own_row_in_deep_yellow) {
    // The card's options take addresses, so both objects are locals that last until the test ends,
    // after the card has been closed.
    const auto a = base("2", 250000000);
    const auto m = members(10);
    // Turns true only if the callback runs while the card cannot be found yet. A callback that
    // never comes, or comes after the card is up, leaves it false.
    bool shownFirst = false;
    auto card = gUI::allianceDetailInfo(
        {.allianceData = &a, .memberData = &m, .onShowFunc = [&] { shownFirst = app.find("gAllianceCard") == nullptr; }});
    app.advance(600);
    EXPECT_TRUE(shownFirst);
    // The next checks trace level 2: 860/3000 uses the exp of level 3, and 250000000 is shown in
    // units of a hundred million as 2.5亿.
    EXPECT_EQ(app.text("gAllianceCard/txtName"), "风雨同舟");
    EXPECT_EQ(app.text("gAllianceCard/txtLevel"), "（等级：2）");
    EXPECT_EQ(app.texts("gAllianceCard/txtValue"),
              (std::vector<std::string>{"860/3000", "52000", "2.5亿", "12345678", "同心协力，共创辉煌！"}));
    // The 9 comes from the alliance's data and not from the ten rows passed in; the 25 is maxNum
    // of level 2.
    EXPECT_EQ(app.text("gAllianceCard/txtMembers"), "9/25");
    // The member list scrolls inside its box; the drawn rows are the first ones.
    const auto nicks = named(app.find("gAllianceCard/gMemberList"), "txtNick");
    // The viewer is the seventh row, so fewer than seven drawn names could not show the
    // highlighted one. The same bound covers the six indexes read further down.
    ASSERT_GE(nicks.size(), 7u);
    std::size_t own = 0;
    for (const auto& n : nicks) {
        // Each txtNick is taken to be a Text; the cast result is used without a check.
        const bool mine = dynamic_cast<engine::Text*>(n.get())->text() == "测试";
        // Adding the bool counts the viewer's rows. The total must be exactly one, so a highlight
        // missing or given twice fails.
        own += mine;
        EXPECT_TRUE(drawnIn(n, mine ? "deepYellow" : "blue5"));
    }
    EXPECT_EQ(own, 1u);
    // The first rows are drawn inside the member box.
    const auto box = app.find("gAllianceCard/imgMembers")->contentBounds();
    // Only six rows are compared with the box, since later rows may be drawn outside it until the
    // list is scrolled.
    for (std::size_t k = 0; k < 6; ++k) {
        const auto b = nicks[k]->contentBounds();
        EXPECT_GE(b.xMin, box.xMin);
        EXPECT_LE(b.xMax, box.xMax);
        EXPECT_GE(b.yMin, box.yMin);
        EXPECT_LE(b.yMax, box.yMax);
    }
    EXPECT_EQ(app.texts("gAllianceCard/txtPosition").front(), "盟主");
    shot("alliance_card");
    EXPECT_TRUE(drawn::frameIsHonest("alliance_card"));
    ASSERT_TRUE(app.tap("gAllianceCard/btnClose"));
    app.advance(600);
    EXPECT_EQ(app.find("gAllianceCard"), nullptr);
}

TEST_F(AllianceCard, the_top_level_shows_max_and_a_small_influence_its_plain_number) {
    // A level given as a number, and an influence one below a hundred million, the largest value
    // still written out in full.
    const auto a = base(3, 99999999);
    // An empty member list is valid. The count still reads 9, as it comes from the alliance's
    // data.
    const std::vector<allianceModel::AllianceMember> none;
    gUI::allianceDetailInfo({.allianceData = &a, .memberData = &none});
    app.advance(600);
    const auto values = app.texts("gAllianceCard/txtValue");
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], "860/MAX");
    EXPECT_EQ(values[2], "99999999");
    EXPECT_EQ(app.text("gAllianceCard/txtMembers"), "9/30");
}

// ---- Record ticker ----

std::shared_ptr<gUI::RecordItem> noticeItem(const gUI::Record& record, std::optional<double> width,
                                            std::optional<bool> expanded) {
    // Serves as the ticker's createItem callback, for the collapsed bar as well as for the rows of
    // the open panel.
    auto item = std::make_shared<gUI::RecordItem>();
    engine::stage()->insert(item);
    // An open panel's row stays without text here. A missing flag counts as collapsed.
    if (expanded.value_or(false)) return item;
    // Anything but a non-empty array that begins with a string gives an empty line, so numbers or
    // objects in a record raise no json exception.
    std::string text = record.is_array() && !record.empty() && record[0].is_string() ? record[0].get<std::string>() : "";
    item->txtMultiInfo = ui::newMultiText({.texts = {text}, .width = width.value_or(420), .size = 24});
    item->insert(item->txtMultiInfo);
    item->txtMultiInfo->name = "txtNotice";
    return item;
}

TEST_F(Cards, the_ticker_cuts_its_bar_and_slides_its_panel_in_100_ms) {
    app.loginAs({{"userID", 300401}});
    // 49 full-width characters at size 24 take about 49 * 24 = 1176, far more than the 420
    // noticeItem falls back to, so the bar has to cut the line and show its dots.
    const std::string longLine =
        "盟主王安石任命苏轼为副盟主，众盟友齐心协力，共建联盟大业，今日捐献银两共计三十万，明日再战联盟首领";
    // One record for each rule about times: three fields keep the time in the third, six fields in
    // the sixth, and four fields have none.
    std::vector<gUI::Record> records = {
        {longLine, "p", "2019-03-03 10:00:00"},
        {"苏轼加入了联盟", "p", "x", "y"},                                      // four fields: no time
        {"首领伤害", "李清照", "门客", 0, 12000, "2019-03-03 09:00:00"},       // six fields
    };
    int fetches = 0;
    auto ticker = gUI::createRecord({.initData = {records[0]},
                                     .createItem = noticeItem,
                                     .checkMoreFunc =
                                         [&](std::function<void(std::vector<gUI::Record>)> done) {
                                             // The answer is given inside the call and not later,
                                             // so the records are there as soon as the tap has
                                             // been handled.
                                             ++fetches;
                                             done(records);
                                         }});
    app.advance(100);
    EXPECT_EQ(app.text("gRecord/txtMore"), "...");
    EXPECT_FALSE(ticker->isShow);
    shot("record_collapsed");
    EXPECT_TRUE(drawn::frameIsHonest("record_collapsed"));

    ASSERT_TRUE(app.tap("gRecord/btnMore"));
    // The flag changes with the tap itself, before any time passes; the slide only follows.
    EXPECT_TRUE(ticker->isShow);
    EXPECT_EQ(fetches, 1);
    // Half of the 100 ms slide. A larger y is lower on the screen, so the panel is still above the
    // value 1238 while it rises.
    app.advance(50);
    // Half-way through its slide the panel is still below its place.
    EXPECT_GT(ticker->panel->y, 1238);
    app.advance(300);
    EXPECT_DOUBLE_EQ(ticker->panel->y, 1238);
    // One line for each record in the order fetched; the record without a time keeps its label
    // with nothing after it.
    EXPECT_EQ(app.texts("gRecord/txtTime"),
              (std::vector<std::string>{"时间：2019-03-03 10:00:00", "时间：", "时间：2019-03-03 09:00:00"}));
    EXPECT_EQ(app.texts("gRecord/txtRank"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(ticker->mask->isVisible);
    shot("record_expanded");
    EXPECT_TRUE(drawn::frameIsHonest("record_expanded"));

    // The same button closes the panel. The mask is checked after the slide, when it has to be
    // hidden again.
    ASSERT_TRUE(app.tap("gRecord/btnMore"));
    app.advance(300);
    EXPECT_FALSE(ticker->isShow);
    EXPECT_FALSE(ticker->mask->isVisible);
    EXPECT_EQ(app.text("gRecord/txtMore"), "...");
}

TEST_F(Cards, an_empty_ticker_has_no_button_until_a_record_comes) {
    app.loginAs({{"userID", 300402}});
    // No first record is given and the fetch answers with an empty list, so nothing could fill the
    // bar.
    auto ticker = gUI::createRecord({.createItem = noticeItem, .checkMoreFunc = [](auto done) { done({}); }});
    app.advance(100);
    EXPECT_FALSE(ticker->btnMore->isVisible);
    EXPECT_FALSE(ticker->arrow->isVisible);
    const gUI::Record r = {"新公告", "p", "2019-03-03 10:00:00"};
    // The record is passed by address and stays alive to the end of the test. Its arrival alone
    // has to bring the button, without any advance of the clock.
    ticker->refreshTopMsg(&r);
    EXPECT_TRUE(ticker->btnMore->isVisible);
    EXPECT_EQ(gUI::recordTime(r), "2019-03-03 10:00:00");
    // Five fields match neither of the two lengths that carry a time. With six the last one is
    // taken, and a number there is turned into text. With three, an object in the time's place
    // gives an empty text.
    EXPECT_EQ(gUI::recordTime(gUI::Record{1, 2, 3, 4, 5}), "");
    EXPECT_EQ(gUI::recordTime(gUI::Record{1, 2, 3, 4, 5, 6}), "6");
    EXPECT_EQ(gUI::recordTime(gUI::Record{1, 2, {{"a", 1}}}), "");
}

// ---- Name dialog ----

class NameDialog : public Cards {
  protected:
    // Nothing is prepared here because each test needs its own amount of ingots and calls login
    // itself.
    void SetUp() override {}
    // Logs in and then puts two children into the global model: 5, the one renamed in most tests,
    // and 6, whose name is the one already taken.
    void login(int64_t userID, int64_t gold) {
        app.loginAs({{"userID", userID}, {"gold", gold}});
        for (auto [id, name] : {std::pair{5, "小宝"}, std::pair{6, "阿福"}}) {
            auto c = std::make_shared<childModel::Child>();
            c->childID = id;
            c->nickName = name;
            userModel::data.childs[id] = c;
        }
    }
    // Typing has to replace what the field holds, since the tests call this several times on one
    // dialog and expect the last name alone. A failed ASSERT in here ends only this helper, not
    // the test that called it.
    void type(const std::string& name) {
        auto field = std::dynamic_pointer_cast<engine::widget::TextField>(app.find("gRename/txtName"));
        ASSERT_NE(field, nullptr);
        field->typeText(name);
        app.advance(20);
    }
    // Taps the confirm button and waits long enough for a request, its reply and a toast to
    // appear.
    void ok() {
        ASSERT_TRUE(app.tap("gRename/btnOk"));
        app.advance(300);
    }
};

TEST_F(NameDialog, checks_run_in_order_and_a_child_rename_sends_its_name) {
    // Exactly the price of a rename, so the check for enough ingots must also accept equality.
    login(300501, 20);
    // The first entry of info is the player's new amount of ingots, here 0 after paying 20.
    app.server().reply("150101", {{"stat", 1}, {"info", {0}}});
    std::vector<std::string> completed;
    auto dialog = gUI::rename({.birth = 2,
                               .childID = 5,
                               .defaultName = "小宝",
                               .onComplete = [&](const std::string& name, const std::function<void()>& after) {
                                   // Notes the name first and only then runs the function it was
                                   // handed, which here leads to onComplete1. The expected list is
                                   // therefore the name followed by "after". The function may be
                                   // empty, hence the test before the call.
                                   completed.push_back(name);
                                   if (after) after();
                               },
                               .onComplete1 = [&] { completed.push_back("after"); }});
    app.advance(500);
    EXPECT_EQ(app.text("gRename/txtAmount"), "20");
    EXPECT_NE(app.find("gRename/btnRandom"), nullptr);
    // The cost line reads left to right without overlapping; the buttons lie in the frame.
    const auto lead = app.find("gRename/txtCost")->contentBounds(), ingot = app.find("gRename/imgIngot")->contentBounds(),
               amount = app.find("gRename/txtAmount")->contentBounds(), word = app.find("gRename/txtCostWord")->contentBounds();
    // The four parts are compared pairwise from left to right, each one ending before the next
    // begins.
    EXPECT_LE(lead.xMax, ingot.xMin);
    EXPECT_LE(ingot.xMax, amount.xMin);
    EXPECT_LE(amount.xMax, word.xMin);
    // 667 is the middle of the 1334-high screen, so the button must end at 822 or higher.
    EXPECT_LE(app.find("gRename/btnOk")->contentBounds().yMax, 667 + 155);
    shot("name_dialog");
    EXPECT_TRUE(drawn::frameIsHonest("name_dialog"));

    struct Case {
        std::string name;
        std::string toast;
    };
    // Length is counted in characters, not bytes: nine are refused here while the eight used
    // further down, 24 bytes in UTF-8, pass. The escaped bytes are the full-width space U+3000,
    // which must be refused like a plain one.
    const std::vector<Case> refused = {
        {"一二三四五六七八九", "长度不能超过8个字符！"},
        {"", "不能为空！"},
        {"小 宝", "不允许包含空格！"},
        {"小\xE3\x80\x80宝", "不允许包含空格！"},
        {"阿福", "已有孩子叫这个名字！"},
    };
    for (const auto& c : refused) {
        type(c.name);
        ok();
        EXPECT_TRUE(app.shows(c.toast)) << c.name;
        // Lets the toast go before the next case, as two cases in a row expect the same words.
        app.advance(2500);
    }
    // The child's own name: nothing happens.
    type("小宝");
    ok();
    EXPECT_TRUE(app.server().received("150101").empty());
    EXPECT_NE(app.find("gRename"), nullptr);

    // Eight characters, the longest name accepted.
    type("一二三四五六七八");
    ok();
    const auto sent = app.server().received("150101");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["childID"], 5);
    EXPECT_EQ(sent[0]["nickName"], "一二三四五六七八");
    // The amount in the reply becomes the player's, and the child in the model takes the new name.
    EXPECT_EQ(userModel::data.gold, 0);
    EXPECT_EQ(userModel::data.childs[5]->nickName, "一二三四五六七八");
    EXPECT_EQ(completed, (std::vector<std::string>{"一二三四五六七八", "after"}));
    // It stays for the caller to remove.
    EXPECT_NE(app.find("gRename"), nullptr);
}

TEST_F(NameDialog, short_ingots_open_the_recharge_offer_in_modes_2_and_3_but_not_1) {
    // One ingot short of the price of 20. The default name differs from the child's present one,
    // so the dialog does not stop at an unchanged name before it looks at the ingots.
    login(300502, 19);
    gUI::rename({.birth = 2, .childID = 5, .defaultName = "新名"});
    app.advance(500);
    ok();
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
    EXPECT_TRUE(app.server().received("150101").empty());
}

TEST_F(NameDialog, a_newborn_is_named_free_and_the_alliance_name_goes_back_to_its_screen) {
    // Without a single ingot, to show that naming a newborn asks for no payment; there is no
    // amount line either.
    login(300503, 0);
    app.server().reply("150101", {{"stat", 1}, {"info", {0}}});
    int done = 0;
    auto birth = gUI::rename({.birth = 1, .childID = 6, .defaultName = "",
                              .onComplete = [&](const std::string&, const std::function<void()>&) { ++done; }});
    app.advance(500);
    EXPECT_EQ(app.find("gRename/txtAmount"), nullptr);
    auto field = std::dynamic_pointer_cast<engine::widget::TextField>(app.find("gRename/txtName"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->text().empty());  // a random name
    type("长生");
    ok();
    EXPECT_EQ(app.server().received("150101").size(), 1u);
    EXPECT_EQ(done, 1);
    // The dialog stays open after success, so it is removed here. Otherwise the gRename paths
    // below could find the old one.
    birth->removeSelf();

    // Mode 3: cost 100; 99 ingots open the offer, 100 hand the name back and send nothing.
    userModel::data.gold = 99;
    std::vector<std::string> names;
    // The default name is confirmed without typing. In this mode an unchanged name is not held
    // back: it reaches onComplete once the ingots suffice.
    auto alliance = gUI::rename({.birth = 3, .childID = 100, .defaultName = "风雨同舟",
                                 .onComplete = [&](const std::string& n, const std::function<void()>&) { names.push_back(n); }});
    app.advance(500);
    EXPECT_EQ(app.find("gRename/btnRandom"), nullptr);
    EXPECT_EQ(app.text("gRename/txtAmount"), "100");
    EXPECT_EQ(app.text("gRename/txtCostWord"), "修改联盟昵称");
    ok();
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
    EXPECT_TRUE(names.empty());
    // The offer has to be closed before the dialog is confirmed again.
    ASSERT_TRUE(app.tap("gCancel/btn"));  // the offer declined
    app.advance(300);
    userModel::data.gold = 100;
    ok();
    EXPECT_EQ(names, (std::vector<std::string>{"风雨同舟"}));
    // Still the one request from the newborn's name; this mode has added none.
    EXPECT_EQ(app.server().received("150101").size(), 1u);

    // Cancel removes the dialog without a request.
    ASSERT_TRUE(app.tap("gRename/btnCancel"));
    app.advance(600);
    // Searches the whole stage, so a dialog left anywhere on it would be found.
    EXPECT_EQ(named(engine::stage(), "gRename").size(), 0u);
}

}  // namespace

namespace {

TEST_F(NameDialog, the_children_model_renames_against_its_contract) {
    login(300504, 50);
    // Drives the model directly, without the dialog, so the callbacks and the changes to the
    // player's data can be told apart from what the dialog does itself.
    auto model = gFunc::getModel<scene::home::childViewModel>("home.childView");
    ASSERT_NE(model, nullptr);
    int done = 0, unchanged = 0;
    // Unchanged: the on-same function, nothing sent.
    model->reqChangeName([&] { ++done; }, {.childID = 5, .nickName = "小宝"}, [&] { ++unchanged; });
    app.advance(100);
    EXPECT_EQ(unchanged, 1);
    EXPECT_TRUE(app.server().received("150101").empty());
    // Refused by the server: nothing changes, nothing is called.
    app.server().reply("150101", {{"stat", 0}, {"msg", "名字含有敏感词"}});
    // The failure is reported by the message alone. Ingots and name must stay as they were,
    // because they change only with an accepted reply.
    model->reqChangeName([&] { ++done; }, {.childID = 5, .nickName = "新名"});
    app.advance(300);
    EXPECT_TRUE(app.shows("名字含有敏感词"));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(userModel::data.gold, 50);
    EXPECT_EQ(userModel::data.childs[5]->nickName, "小宝");
    // Accepted: the reply's ingots as a digit text, the new name, the callback.
    app.server().reply("150101", {{"stat", 1}, {"info", {"30"}}});
    // The refusal leaves a message box open, which is confirmed before the next attempt.
    ASSERT_TRUE(app.tap("gOk/btn"));
    model->reqChangeName([&] { ++done; }, {.childID = 5, .nickName = "新名"});
    app.advance(300);
    EXPECT_EQ(done, 1);
    // The reply carried the text "30", so the model has to turn digits into a number.
    EXPECT_EQ(userModel::data.gold, 30);
    EXPECT_EQ(userModel::data.childs[5]->nickName, "新名");
    const auto sent = app.server().received("150101");
    // The refused and the accepted attempt; the unchanged name sent nothing. Index 1 is therefore
    // the accepted one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["guid"], userModel::data.guid);
}

}  // namespace
