// The yamen's other players as a player meets them, against the local server: the notice board
// and its challenge, the ranking, the defence records, revenge on an enemy and the hunt by number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/map/yamenViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/inputField.h"
#include "ui/module/listView.h"
#include "academy_support.h"
#include "yamen_support.h"

using nlohmann::json;

namespace {

constexpr int64_t kSelf = 90017;  // the scholar's player number

// Each test starts from a fresh login with two of item 45 and one of item 115. It then changes the
// server's canned replies where it needs to, opens the hall, taps controls by path and lets time
// run. What is drawn, what the server received and what the model still holds are checked
// afterwards. A replaced reply must be in place before the tap or scene change that asks for it.
class YamenSocial : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // The login comes first and the flag and items are then written straight into the user model.
    // The two counts are relied on further down: a challenge must take item 45 from 2 to 1, a hunt
    // item 115 from 1 to 0.
    void SetUp() override {
        academytest::loginScholar(app, "G-YAMEN-SOCIAL");
        userModel::data.isYamenGuide = 1;
        hold(45, 2);
        hold(115, 1);
        screens::freeKeptModels();
    }
    // Puts the record into the model under its id without sending a command, replacing whatever
    // was held under that id.
    void hold(int id, int64_t count) {
        auto p = propModel::create();
        p.setPropID(id);
        p.number = count;
        userModel::data.props[id] = p;
    }
    // A failed ASSERT in a helper returns from the helper only, so the calling test would still
    // run on after a hall that did not open.
    void open() {
        gFunc::gotoScene("map.yamenView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.yamenView");
    }
    // The hall's enter reply with the board's rows replaced.
    void enterWithBoard(const json& rows) {
        // Starts from the server's own reply and swaps only element 9 of info, so the rest of the
        // hall stays as the world has it. Call it before open(), because the rows arrive with the
        // enter reply.
        json reply = app.server().ask("130100");
        reply["info"][9] = rows;
        app.server().reply("130100", reply);
    }
    // The texts drawn under a node, in the order they were made.
    std::vector<std::string> drawnTexts(const std::string& path) {
        std::vector<std::string> out;
        // Held in a std::function because the lambda calls itself for the children. An invisible
        // node ends the walk for its whole subtree, and a path that finds nothing gives an empty
        // list, so emptiness alone does not prove that the node exists.
        std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
            if (!o || !o->isVisible) return;
            if (auto t = std::dynamic_pointer_cast<engine::Text>(o); t && harness::ClientHarness::isDrawn(o))
                out.push_back(t->text());
            if (auto* g = o->asGroup())
                for (const auto& c : g->children()) walk(c);
        };
        walk(app.find(path));
        return out;
    }
    // Nothing is put between the texts, so a sentence split over several text nodes can be
    // searched as one string.
    std::string joinedDrawn(const std::string& path) {
        std::string s;
        for (const auto& t : drawnTexts(path)) s += t;
        return s;
    }
    // The cast gives null for a missing node and for a node of another type, so the one ASSERT
    // covers both.
    void type(const std::string& path, const std::string& text) {
        auto input = std::dynamic_pointer_cast<ui::InputField>(app.find(path));
        ASSERT_TRUE(input) << path;
        input->setText(text);
    }
    // The cost dialog must already be showing, which is why callers let time run after picking a
    // servant. Its button is held and lifted through press() instead of tapped.
    void confirmCost() {
        ASSERT_TRUE(app.shows("是否消耗"));
        yamentest::press(app, "gOk");
        app.advance(400);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
};

TEST_F(YamenSocial, the_strip_shows_the_newest_notice_cut_to_one_line_with_dots) {
    struct Case {
        // Holds the whole board, an array with one row in it, since it replaces the full list of
        // rows. A null value would leave the server's own board in place.
        json row;
        // Searched for anywhere in the notice text, so a match does not prove that the notice
        // begins with it.
        std::string starts;
        bool dots;
    };
    const std::vector<Case> cases = {
        // A hunt that beat all, too long for one line: cut, with the dots.
        {json::array({json{880002, "沈青岚", 9, 0, "欧阳长风", 12, "2026-12-31 09:00:00", 1, 0, 1, 5}}), "属下门客廉颇 追杀全歼 ", true},
        // A short hunt that beat some: whole, no dots.
        {json::array({json{880003, "顾长风", 0, 0, "甲", 1, "2026-12-31 09:00:00", 0, 0, 1, 1}}), "属下门客 击败 甲 1 名门客", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starts);
        if (!c.row.is_null()) enterWithBoard(c.row);
        open();
        EXPECT_TRUE(app.drawn("noticeBoard/btnBoardToggle"));
        const std::string strip = joinedDrawn("noticeBoard/gStrip");
        // True when the last four bytes are the dots. The size check is needed because the
        // subtraction is unsigned: for a text of 3 bytes, 3 - 4 wraps round to npos, which is also
        // what rfind returns when there are no dots, and the two would compare equal.
        EXPECT_EQ(strip.rfind("....") == strip.size() - 4 && strip.size() >= 4, c.dots) << strip;
        EXPECT_NE(joinedDrawn("noticeBoard/gStrip/txtNotice").find(c.starts), std::string::npos);
        // Leaves the hall, so that the next case's open() enters it again and reads the newly set
        // board.
        gFunc::gotoScene("map.mapView");
        app.advance(400);
    }
}

TEST_F(YamenSocial, an_empty_board_shows_no_strip_and_no_toggle) {
    enterWithBoard(json::array());
    open();
    EXPECT_TRUE(app.drawn("noticeBoard/imgBoard"));
    // find() is used instead of drawn(), so a toggle that exists but is hidden would fail too.
    EXPECT_FALSE(app.find("noticeBoard/btnBoardToggle"));
    EXPECT_TRUE(drawnTexts("noticeBoard").empty());
}

TEST_F(YamenSocial, the_board_opens_and_a_listed_player_is_challenged_with_a_token) {
    open();
    app.tap("noticeBoard/btnBoardToggle");
    app.advance(400);
    // Exactly one request for the board, so opening it must not ask twice.
    ASSERT_EQ(app.server().received("130108").size(), 1u);
    ASSERT_TRUE(app.find("boardList"));
    EXPECT_FALSE(app.find("boardBlocker"));
    EXPECT_TRUE(app.shows("上榜条件：击败≥"));
    // The world's board: a streak of 3 shows its red line, a streak of 2 none.
    EXPECT_NE(joinedDrawn("noticeList/notice1/txtNotice").find("完成了3连杀！"), std::string::npos);
    EXPECT_EQ(joinedDrawn("noticeList/notice2/txtNotice").find("连杀"), std::string::npos);
    EXPECT_TRUE(app.drawn("lastChallenge/btnChallenge"));
    shot("yamen_board");
    app.tap("noticeList/notice2/btnChallenge");
    app.advance(400);
    ASSERT_TRUE(app.find("servantPicker"));
    EXPECT_TRUE(app.shows("出使条件：门客等级达到60级"));
    shot("yamen_picker");
    // Refused once: the board and the picker stay for another choice, and no token is spent.
    app.server().reply("130103", {{"stat", 0}, {"msg", "该玩家已不在榜上"}});
    app.tap("servantPicker/pickList/pick1/btnPick");
    app.advance(300);
    confirmCost();
    // The refusal's dialog is tapped away only if it is there; the checks below hold in either
    // case.
    if (app.find("gOk/btn")) app.tap("gOk/btn");
    app.advance(300);
    EXPECT_TRUE(app.find("servantPicker"));
    EXPECT_TRUE(app.find("boardList"));
    EXPECT_EQ(propModel::heldRecord(45).number, 2);
    // Drops the canned refusal, so the second attempt gets the server's own answer.
    app.server().clearReply("130103");
    app.tap("servantPicker/pickList/pick1/btnPick");
    app.advance(300);
    confirmCost();
    const auto sent = app.server().received("130103");
    // The refused attempt counts as well, hence two. Both must carry the same type, player and
    // notice date, which shows that the refusal did not lose or change the chosen target.
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& s : sent) {
        EXPECT_EQ(s["fightType"], 3);
        EXPECT_EQ(s["enemyUserID"], 880001);
        EXPECT_EQ(s["noticeDate"], "2026-12-31 07:40:05");
    }
    EXPECT_TRUE(app.find("preFight"));
    EXPECT_FALSE(app.find("noticeBoard"));
    // One of the two held at the start is gone, spent by the accepted attempt alone.
    EXPECT_EQ(propModel::heldRecord(45).number, 1);
}

TEST_F(YamenSocial, the_players_own_post_has_no_challenge_and_the_last_opponent_goes_without_a_date) {
    // The same post is set twice, because the strip is fed by the enter reply and the opened list
    // by command 130108. Its first field equals the player's own number.
    enterWithBoard(json::array({json{kSelf, "老玩家", 3, 0, "顾长风", 5, "2026-12-31 09:10:00", 0, 0, 1, 3}}));
    open();
    json notices = app.server().ask("130108");
    notices["info"] = json::array({json{kSelf, "老玩家", 3, 0, "顾长风", 5, "2026-12-31 09:10:00", 0, 0, 1, 3}});
    notices["lastChallenge"] = {880003, "顾长风"};
    app.server().reply("130108", notices);
    app.tap("noticeBoard/btnBoardToggle");
    app.advance(400);
    ASSERT_TRUE(app.find("noticeList/notice1"));
    // The row itself is asserted just before, so a missing button here means a row without one and
    // not a missing row.
    EXPECT_FALSE(app.find("noticeList/notice1/btnChallenge"));
    app.tap("lastChallenge/btnChallenge");
    app.advance(400);
    app.tap("servantPicker/pickList/pick1/btnPick");
    app.advance(300);
    confirmCost();
    const auto sent = app.server().received("130103");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["enemyUserID"], 880003);
    // The last opponent comes as a number and a name with no date, and the field is still sent, as
    // an empty string.
    EXPECT_EQ(sent[0]["noticeDate"], "");
}

TEST_F(YamenSocial, a_refused_board_stays_closed_and_the_next_tap_works) {
    open();
    app.server().reply("130108", {{"stat", 0}, {"msg", "公告暂不可用"}});
    app.tap("noticeBoard/btnBoardToggle");
    app.advance(400);
    EXPECT_FALSE(app.find("boardBlocker"));
    EXPECT_FALSE(app.find("boardList"));
    // The queue's dialog goes with its button; then the hall answers again.
    if (app.find("gOk/btn")) app.tap("gOk/btn");
    app.advance(300);
    // Another control of the hall is used to show that the refusal left nothing blocking: its
    // command must reach the server and its panel must open.
    app.tap("btnRank");
    app.advance(400);
    EXPECT_EQ(app.server().received("130109").size(), 1u);
    EXPECT_TRUE(app.find("rankPanel"));
}

// The hall is entered with rows, so the toggle is there to be tapped, and only the list asked for
// afterwards comes back empty. The board's picture must stay while the toggle goes.
TEST_F(YamenSocial, an_emptied_board_rebuilds_the_hall_once_without_a_toggle) {
    open();
    json notices = app.server().ask("130108");
    notices["info"] = json::array();
    app.server().reply("130108", notices);
    app.tap("noticeBoard/btnBoardToggle");
    app.advance(400);
    EXPECT_FALSE(app.find("boardBlocker"));
    EXPECT_TRUE(app.find("noticeBoard/imgBoard"));
    EXPECT_FALSE(app.find("noticeBoard/btnBoardToggle"));
    EXPECT_TRUE(app.drawn("btnVisit"));
}

TEST_F(YamenSocial, the_ranking_lists_medals_and_the_players_own_line) {
    open();
    json rank = app.server().ask("130109");
    // The player's own line: the first number is read back below as the rank, the second as the
    // score.
    rank["rank"] = {42, 120};
    rank["school"] = json::array({json{"甲", 8, 900, 0, 0}, json{"乙", 7, 800, 0, 84}, json{"丙", 6, 700, 0, 0}});
    app.server().reply("130109", rank);
    app.tap("btnRank");
    app.advance(400);
    ASSERT_TRUE(app.find("rankPanel"));
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(app.drawn("rankList/rank" + std::to_string(k) + "/imgMedal"));
    // The first row has its medal and no badge, whereas row 500 in the long list below must draw a
    // badge.
    EXPECT_FALSE(app.find("rankList/rank1/imgBadge"));
    EXPECT_EQ(app.text("rankList/rank1/txtName"), "甲");
    EXPECT_EQ(app.text("rankList/rank2/txtOffice"), userModel::getOfficeName(7));
    EXPECT_NE(joinedDrawn("rankPanel").find("排名：42"), std::string::npos);
    EXPECT_NE(joinedDrawn("rankPanel").find("衙门分数：120"), std::string::npos);
    shot("yamen_rank");
}

TEST_F(YamenSocial, a_long_ranking_opens_with_the_rows_in_view_and_scrolls_to_its_last_player) {
    open();
    json rank = app.server().ask("130109");
    json players = json::array();
    // The third field falls from 999 for the first player to 500 for the last, so the rows are
    // already in descending order and player k is expected in row k.
    for (int k = 1; k <= 500; ++k) players.push_back(json{"玩家" + std::to_string(k), 5, 1000 - k, 0, 0});
    rank["school"] = players;
    app.server().reply("130109", rank);
    app.tap("btnRank");
    app.advance(400);
    // The cast gives access to count(), all the rows the list stands for, and rowsBuilt(), those
    // that have nodes. The test needs the first to be 500 while the second stays small.
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find("rankPanel/rankList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 500);
    EXPECT_LT(list->rowsBuilt(), 40) << "only the rows in view and a screen more";
    EXPECT_FALSE(app.find("rankList/rank500"));
    // The whole range is there at once: the end of the list is reached in one move.
    list->setViewPosition(0, -500.0 * 70);
    // The position just set is 500 rows times 70, or 35000, down the list. Row 500 had no node
    // before the move, so its texts are looked up only after this.
    app.advance(100);
    ASSERT_TRUE(app.drawn("rankList/rank500/txtName"));
    EXPECT_EQ(app.text("rankList/rank500/txtName"), "玩家500");
    EXPECT_EQ(app.text("rankList/rank500/txtPos"), "500");
    EXPECT_TRUE(app.drawn("rankList/rank500/imgBadge"));
}

TEST_F(YamenSocial, the_defence_records_read_newest_first_and_revenge_starts_from_an_enemy) {
    open();
    app.tap("btnVisit");
    app.advance(500);
    ASSERT_EQ(app.server().received("130107").size(), 1u);
    ASSERT_TRUE(app.find("visitView"));
    // Passes when the badge is missing and also when its number is merely not drawn.
    EXPECT_FALSE(app.find("mainGroup/gBadge") && app.drawn("mainGroup/gBadge/txtBadge"));
    EXPECT_FALSE(app.find("visitView/tab3"));  // the hunt is switched off for this server
    // The seed's records: the hunt half an hour ago first, with its streak and its double loss.
    const std::string first = joinedDrawn("defenceList/defence1");
    EXPECT_NE(first.find("沈青岚"), std::string::npos);
    EXPECT_NE(first.find("前来追杀，全歼了我方5名门客"), std::string::npos);
    EXPECT_NE(first.find("完成了3连杀"), std::string::npos);
    EXPECT_NE(first.find("对战信息：衙门分数 -10(损失双倍分数)"), std::string::npos);
    const std::string second = joinedDrawn("defenceList/defence2");
    EXPECT_NE(second.find("对战信息：衙门分数 -3"), std::string::npos);
    EXPECT_EQ(second.find("损失双倍分数"), std::string::npos);
    // The second record's yMin must exceed the first's by more than 200, which checks their order
    // and their spacing together.
    EXPECT_GT(app.find("defenceList/defence2")->contentBounds().yMin - app.find("defenceList/defence1")->contentBounds().yMin,
              200);
    shot("yamen_defence");
    app.tap("visitView/tab2");
    app.advance(300);
    EXPECT_NE(joinedDrawn("enemyList/enemy1").find("沈青岚 (衙门分数：540)"), std::string::npos);
    shot("yamen_enemies");
    app.tap("enemyList/enemy1/btnRevenge");
    app.advance(400);
    ASSERT_TRUE(app.find("servantPicker"));
    app.tap("servantPicker/pickList/pick1/btnPick");
    app.advance(300);
    confirmCost();
    const auto sent = app.server().received("130103");
    ASSERT_EQ(sent.size(), 1u);
    // Revenge goes through the same command as a challenge from the board and differs by its type:
    // 2 here, 3 there and 5 for a hunt.
    EXPECT_EQ(sent[0]["fightType"], 2);
    EXPECT_EQ(sent[0]["enemyUserID"], 880002);
    EXPECT_TRUE(app.find("preFight"));
    EXPECT_FALSE(app.find("visitView"));
}

TEST_F(YamenSocial, the_hunt_takes_only_a_plain_player_number_and_sends_it_as_a_number) {
    // Set before the hall opens. Without the flag the third tab is not made, as the defence test
    // above expects.
    userModel::data.isOpenYamenChase = 1;
    open();
    // The server's answer for one player is fixed as the reply to every query, so numbers such as
    // 1 are answered too and the cases depend only on the check of the typed text.
    json found = app.server().ask("130110", {{"goalUserID", 880001}});
    app.server().reply("130110", found);
    app.tap("btnVisit");
    app.advance(500);
    app.tap("visitView/tab3");
    app.advance(300);
    ASSERT_TRUE(app.find("inputHunt"));
    struct Case {
        std::string typed;
        // Empty means that no command may leave the client; the toast is compared only in that
        // case.
        std::optional<int64_t> sent;
        std::string toast;
    };
    // The upper limit is 2147483647, and one more is refused. Spaces around the number are
    // dropped, and leading zeros do not hide the player's own number: 0090017 is read as 90017 and
    // refused as oneself.
    const std::vector<Case> cases = {
        {"1", 1, ""},
        {" 2147483647 ", 2147483647, ""},
        {"2147483648", std::nullopt, "玩家编号不存在"},
        {"0", std::nullopt, "玩家编号不存在"},
        {"-5", std::nullopt, "玩家编号不存在"},
        {"", std::nullopt, "玩家编号不存在"},
        {"abc", std::nullopt, "玩家编号不存在"},
        {"12.5", std::nullopt, "玩家编号不存在"},
        {"1e3", std::nullopt, "玩家编号不存在"},
        {"0x1F", std::nullopt, "玩家编号不存在"},
        {"90017", std::nullopt, "追杀对象不能为自己"},
        {"0090017", std::nullopt, "追杀对象不能为自己"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Received commands pile up over the loop, so they are cleared for the count of one, or
        // none, to belong to this case alone.
        app.server().clearReceived();
        app.advance(1200);  // the last toast goes
        type("inputHunt", c.typed);
        app.tap("gHunt/btnQuery");
        app.advance(300);
        const auto sent = app.server().received("130110");
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_TRUE(sent[0]["goalUserID"].is_number_integer());
            EXPECT_EQ(sent[0]["goalUserID"], *c.sent);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(app.shows(c.toast));
        }
    }
}

TEST_F(YamenSocial, a_player_found_by_number_is_hunted_with_a_warrant) {
    userModel::data.isOpenYamenChase = 1;
    open();
    app.tap("btnVisit");
    app.advance(500);
    app.tap("visitView/tab3");
    app.advance(300);
    // Tapped before any query, so there is no player on the card yet and the hunt must ask for a
    // number instead of opening the picker.
    app.tap("gHunt/btnHunt");
    app.advance(100);
    EXPECT_TRUE(app.shows("请输入玩家编号"));
    type("inputHunt", "880002");
    app.tap("gHunt/btnQuery");
    app.advance(400);
    ASSERT_EQ(app.server().received("130110").size(), 1u);
    EXPECT_EQ(app.text("huntCard/txtName"), "沈青岚");
    EXPECT_TRUE(app.drawn("huntCard/imgTitle"));  // honour 62 wears its costume's title
    // The same number again sends nothing; another typed but not queried keeps the card's player.
    app.tap("gHunt/btnQuery");
    app.advance(300);
    EXPECT_EQ(app.server().received("130110").size(), 1u);
    type("inputHunt", "880001");
    shot("yamen_hunt");
    app.tap("gHunt/btnHunt");
    app.advance(400);
    ASSERT_TRUE(app.find("huntPicker"));
    EXPECT_NE(joinedDrawn("huntPicker").find("追杀对象：沈青岚"), std::string::npos);
    EXPECT_NE(joinedDrawn("huntPicker").find("追杀令：1"), std::string::npos);
    app.tap("huntPicker/pickList/pick1/btnPick");
    app.advance(300);
    confirmCost();
    const auto sent = app.server().received("130103");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["fightType"], 5);
    // The field reads 880001 by now, but the hunt goes to the queried player on the card.
    EXPECT_EQ(sent[0]["enemyUserID"], 880002);
    EXPECT_TRUE(app.find("preFight"));
    EXPECT_FALSE(app.find("visitView"));
    // The single warrant given in SetUp is spent by the accepted hunt.
    EXPECT_EQ(propModel::heldRecord(115).number, 0);
}

}  // namespace
