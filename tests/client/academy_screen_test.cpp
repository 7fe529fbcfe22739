// The academy as a player uses it, against the local server: the rooms list and its strips,
// the levels popup, creating a room, joining by number, sitting, the desk quarrel with its
// show, the shoe throw and the kick, the refusals, the end of a study and the settlement.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/core/Loop.h"
#include "engine/scene/Composer.h"
#include "engine/time/Clock.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/userModel.h"
#include "scene/map/academyViewModel.h"
#include "tools/timelib.h"
#include "ui/module/inputField.h"
#include "ui/ui.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_screen_support.h"

using nlohmann::json;

namespace {

// One row of teamInfo, the form in which the owner and the desks travel. Seat 0 is the owner and 1
// to 3 are the desks; the name sits at index 2 and the office at index 4. Where a row is given as
// {}, the desk is free.
json member(int seat, int64_t userID, const std::string& name, int64_t office, int64_t hanlin = 0) {
    return {seat, userID, name, 1, office, 20000, 0, hanlin};
}

// Commands the tests script and count: 210100 enters the academy, 210101 opens a room, 210102
// sits, 210103 quarrels, 210104 creates a room, 210105 raises a level, 210106 looks a room up by
// player number. A scripted reply has to be in place before the step that sends its command. Times
// in replies are in seconds, while app.advance takes milliseconds.
class AcademyScreen : public academytest::StudyScreenTest {
  protected:
    // Goes to the scene and gives it 300 ms. The fatal assertion ends only this helper, so a test
    // that failed to arrive still runs on and reports further failures.
    void open() {
        gFunc::gotoScene("map.academyView");
        app.advance(300);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.academyView");
    }
    // The enter reply with these rooms [teamID, office, owner, people, end] and this settlement.
    void enter(const json& rooms, json account = {0, 0, 0, 0}, int64_t coolTime = 0) {
        // Info holds the room the player studies in (0 for none), his level, his exp, the end of
        // his cool time, a 3, the end of his own study and the settlement. The settlement is
        // {kind, seconds, exp, name}: kind 0 shows nothing, 1 a finished study, 2 a player kicked
        // off. Empty lists are written json::array() because {} would give null.
        app.server().reply("210100", {{"stat", 1},
                                      {"info", {0, 3, 650, coolTime, 3, 0, account}},
                                      {"teamInfo", json::array()},
                                      {"teamList", rooms},
                                      {"teamNotice", json::array()}});
    }
    // Rooms numbered from 501, with ends ten minutes apart so that their countdowns differ. The
    // head count cycles through 2, 3, 4, 1: room 3 gets 1 + 3 % 4 = 4 people and room 4 gets 1 + 4
    // % 4 = 1.
    json rooms(int n) {
        json list = json::array();
        for (int i = 1; i <= n; ++i) list.push_back({500 + i, 9, "主" + std::to_string(i), 1 + i % 4, now() + 600 * i});
        return list;
    }
    // Room 501 of the local server: 严嵩 (office 8) at desk 1, desk 2 free, 徐阶 (office 10) at desk 3.
    void intoRoom() {
        // Needs a first room in the list, so a test that scripts its own enter reply has to give
        // it at least one. About 500 ms of app time pass in here, which the tests on exact seconds
        // count on.
        open();
        EXPECT_TRUE(app.tap("room1/btnRoom"));
        app.advance(200);
        ASSERT_TRUE(app.find("roomView"));
    }
    // Success 1 is a won quarrel and 2 a lost one. State 0 lets the show play, while 2 to 5 each
    // refuse it with a message of their own; coolTime is the moment until which the same player
    // can't be challenged again.
    void robReply(int64_t success, int64_t state, int64_t coolTime = 0, json desks = nullptr) {
        // Null means the caller named no desks: the reply then leaves the room as the local server
        // has it, with the same two members still seated.
        if (desks.is_null()) desks = {member(1, 30001, "严嵩", 8), {}, member(3, 30003, "徐阶", 10)};
        json info = {member(0, 20001, "张居正", 9)};
        // The owner goes in front of the desks, so that the index in teamInfo equals the seat
        // number.
        for (const auto& d : desks) info.push_back(d);
        app.server().reply("210103", {{"stat", 1}, {"info", {success, 501, state, coolTime}}, {"teamInfo", info},
                                      {"teamNotice", json::array()}});
    }
    // The path must exist, because the found object is used without a check.
    engine::Bounds box(const std::string& path) { return app.find(path)->contentBounds(); }
    // Replaces the whole text of the number field, so cases typed one after another don't add up.
    // The join popup has to be open, as the field is looked up in it.
    void type(const std::string& text) {
        auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("inputID"));
        ASSERT_TRUE(input);
        input->setText(text);
    }
};

TEST_F(AcademyScreen, the_rooms_list_fills_six_places_then_strips_of_two) {
    open();
    // Entering costs one request; a second one here would mean that building the list asks the
    // server again.
    ASSERT_EQ(app.server().received("210100").size(), 1u);
    EXPECT_EQ(app.server().received("210100")[0]["guid"], "G-ACADEMY");
    EXPECT_EQ(gMusic::currentBGM, "college");
    EXPECT_EQ(app.text("room1/txtName"), "张居正");
    EXPECT_EQ(app.text("room1/txtOffice"), "官品：" + userModel::getOfficeName(9));
    EXPECT_EQ(app.text("room1/txtCountLabel"), "倒计时：");
    // Six places two a row, left before right, then strip 1 (rooms 7, 8) and strip 2 (room 9).
    EXPECT_LT(box("room1/imgTable").xMax, box("room2/imgTable").xMin);
    // The pair of checks fixes the grid: rooms 1 and 2 share a top edge to within one unit, and
    // room 3 begins below the bottom of room 1.
    EXPECT_NEAR(box("room1/imgTable").yMin, box("room2/imgTable").yMin, 1);
    EXPECT_GT(box("room3/imgTable").yMin, box("room1/imgTable").yMax);
    EXPECT_GT(box("room7/imgTable").yMin, box("room6/imgTable").yMax);
    EXPECT_NEAR(box("room7/imgTable").yMin, box("room8/imgTable").yMin, 1);
    EXPECT_GT(box("room9/imgTable").yMin, box("room8/imgTable").yMax);
    EXPECT_NEAR(box("room9/imgTable").xMin, box("room7/imgTable").xMin, 1);
    EXPECT_TRUE(app.find("strip1"));
    EXPECT_TRUE(app.find("strip2"));
    EXPECT_FALSE(app.find("strip3"));
    EXPECT_TRUE(app.find("stripEnd"));
    // One closing strip, after the last room strip.
    int closing = 0;
    // The lambda takes itself as its second argument, since a lambda held in an auto variable
    // can't name itself in its own body. It walks the whole tree under the list, because app.find
    // would stop being proof of a single closing strip as soon as two shared the name.
    const auto count = [&closing](const engine::ObjectPtr& node, auto& self) -> void {
        closing += node->name == "stripEnd";
        if (auto* g = node->asGroup())
            for (const auto& c : g->children()) self(c, self);
    };
    count(app.find("roomList"), count);
    EXPECT_EQ(closing, 1);
    EXPECT_GT(app.find("stripEnd")->y, app.find("strip2")->y);
    // One small figure for each member beyond the owner: room 6 holds 4, room 1 three, room 3 one.
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(app.find("room6/imgMember" + std::to_string(k))) << k;
    EXPECT_TRUE(app.find("room1/imgMember2"));
    EXPECT_FALSE(app.find("room1/imgMember3"));
    EXPECT_FALSE(app.find("room3/imgMember1"));
    // None of them covers the room's texts.
    for (const char* text : {"txtName", "txtOffice", "txtCountLabel", "txtCount"}) {
        // Texts are measured by where they are drawn and not by their layout box, so blank space
        // around a short text doesn't count as covered.
        const auto t = drawn::landing(app.find(std::string("room6/") + text));
        for (int k = 1; k <= 3; ++k) {
            if (!app.find("room6/imgMember" + std::to_string(k))) continue;
            const auto f = box("room6/imgMember" + std::to_string(k));
            // Two boxes are apart when on either axis one ends before the other begins. Edges that
            // just touch count as apart.
            const bool apart = f.xMax <= t.xMin || t.xMax <= f.xMin || f.yMax <= t.yMin || t.yMax <= f.yMin;
            EXPECT_TRUE(apart) << text << " / member " << k;
        }
    }
    EXPECT_FALSE(app.find("gEmpty"));
    shot("academy_rooms");
}

TEST_F(AcademyScreen, strips_after_the_third_come_a_moment_later) {
    // Six of the 14 rooms fill the places and the other eight need four strips: 7 and 8, 9 and 10,
    // 11 and 12, 13 and 14. That is one strip more than the three built at once.
    enter(rooms(14));
    gFunc::gotoScene("map.academyView");
    // Steps of 5 ms, up to 200 ms, stop close to the moment the list appears. The 300 ms in open()
    // would run past the short time in which strip 4 is still absent.
    for (int i = 0; i < 40 && !app.find("roomList"); ++i) app.advance(5);
    ASSERT_TRUE(app.find("roomList"));
    EXPECT_TRUE(app.find("strip3"));
    EXPECT_TRUE(app.find("room12"));
    EXPECT_FALSE(app.find("strip4"));
    EXPECT_FALSE(app.find("room13"));
    app.advance(60);
    EXPECT_TRUE(app.find("strip4"));
    EXPECT_TRUE(app.find("room14"));
    EXPECT_TRUE(app.find("stripEnd"));
}

TEST_F(AcademyScreen, no_rooms_shows_the_hint_figure_and_one_section) {
    // The reply has to replace the local server's own rooms, or the list would never be empty.
    enter(json::array());
    open();
    EXPECT_EQ(app.text("gEmpty/gBubble/txtBubble"), "暂无学习队伍，大人\n可自行创建队伍学习");
    EXPECT_TRUE(app.find("section1"));
    EXPECT_FALSE(app.find("strip1"));
    EXPECT_TRUE(app.find("stripEnd"));
    shot("academy_empty");
    // A tap on the bubble pops it in again.
    EXPECT_TRUE(app.tap("gEmpty/gBubble"));
    app.advance(20);
    // Shortly after the tap the bubble is below half its size, which shows that the pop-in started
    // over; after 400 ms more it must be back at full scale.
    EXPECT_LT(app.find("gEmpty/gBubble")->xScale, 0.5);
    app.advance(400);
    EXPECT_NEAR(app.find("gEmpty/gBubble")->xScale, 1, 0.01);
}

TEST_F(AcademyScreen, an_ended_room_counts_nothing_and_refuses_a_tap_while_a_running_one_ends_on_screen) {
    // The end times below are whole seconds away, so the point within a second at which the test
    // begins decides which texts it sees.
    startOfSecond();
    // Room 1 ended five seconds before the list was opened and room 2 ends two seconds after,
    // which gives the two kinds of ending side by side.
    enter(json::array({{501, 9, "甲", 2, now() - 5}, {502, 8, "乙", 2, now() + 2}}));
    open();
    EXPECT_EQ(app.text("room1/txtCount"), "00:00:00");
    EXPECT_TRUE(visible("room1/txtCountLabel"));
    app.tap("room1/btnRoom");
    app.advance(50);
    EXPECT_TRUE(app.shows("该房间学习已结束"));
    // The refusal happens in the client: no request to open the room goes out.
    EXPECT_TRUE(app.server().received("210101").empty());
    // 3100 ms carries room 2 over its end with a second to spare. The text changes to 已结束 and the
    // label goes only for a countdown that reaches its end on screen; room 1, over from the start,
    // keeps its zeros.
    app.advance(3100);
    EXPECT_EQ(app.text("room2/txtCount"), "已结束");
    EXPECT_FALSE(visible("room2/txtCountLabel"));
    EXPECT_EQ(app.text("room1/txtCount"), "00:00:00");
}

TEST_F(AcademyScreen, a_room_shows_its_head_desks_marks_and_notices_newest_first) {
    intoRoom();
    EXPECT_EQ(app.server().received("210101").at(0)["teamID"], 501);
    EXPECT_EQ(app.text("txtOwner"), "张居正：");
    EXPECT_EQ(app.text("txtOwnerOffice"), userModel::getOfficeName(9));
    // The gain follows the owner's office: 90 a minute for office 9 here, 80 for office 8 in the
    // create popup.
    EXPECT_EQ(app.text("txtEffect"), "每分钟90翰林经验");
    EXPECT_EQ(app.text("txtRoomCountLabel"), "    倒计时：");
    // Ten whole minutes at the owner's 90 a minute.
    EXPECT_EQ(app.text("gOwner/gBubble/txtHanlin"), "翰林经验：900");
    // Same office as the player (8): a mark; higher (10): none; the owner never has one.
    EXPECT_TRUE(app.find("desk1/btnRob"));
    EXPECT_FALSE(app.find("desk3/btnRob"));
    EXPECT_FALSE(app.find("gOwner/btnRob"));
    EXPECT_TRUE(app.find("desk2/imgArrow"));
    EXPECT_EQ(app.text("desk1/gPlate/txtName"), "严嵩");
    const std::vector<std::string> notices = {"1. 杨继盛 前来捣乱，被 徐阶 呵斥离开09:31", "2. 徐阶 将 高拱 逼迫离席，强行占位09:20",
                                              "3. 严嵩 前来入席09:12", "4. 张居正 消耗翰林令牌x1，开始学习09:10"};
    for (std::size_t i = 0; i < notices.size(); ++i)
        EXPECT_EQ(app.text("noticeList/notice" + std::to_string(i + 1)), notices[i]) << i;
    // A notice of someone being forced off his desk is drawn in red, which is read from the fill
    // colour: much red, little green.
    auto red = std::dynamic_pointer_cast<engine::Text>(app.find("noticeList/notice2"));
    ASSERT_TRUE(red);
    EXPECT_GT(red->fillColor.r, 0.9);
    EXPECT_LT(red->fillColor.g, 0.5);
    shot("academy_room");
    // The desks are never polled: a minute in the room asks the server nothing, the countdown runs.
    const auto asked = [&] {
        // Sums the requests over five commands, so that polling through any of them would show.
        // The sum is compared before and after because opening the room has already sent some.
        std::size_t n = 0;
        for (const char* cmd : {"210100", "210101", "210102", "210103", "210105"}) n += app.server().received(cmd).size();
        return n;
    };
    const auto before = asked();
    const auto count = app.text("txtRoomCount");
    app.advance(60000);
    EXPECT_EQ(asked(), before);
    EXPECT_NE(app.text("txtRoomCount"), count);
    EXPECT_EQ(app.text("desk1/gPlate/txtName"), "严嵩");
    // Back: the list again, as it was.
    app.tap("btnRoomBack");
    app.advance(50);
    // The player isn't studying here, so back leads to the list. For one who studies, the same
    // button leaves the academy.
    EXPECT_FALSE(app.find("roomView"));
    EXPECT_TRUE(app.find("room1/btnRoom"));
}

TEST_F(AcademyScreen, sitting_at_a_free_desk_shows_the_player_arriving_then_no_arrows_or_marks) {
    intoRoom();
    app.tap("desk2/btnSit");
    app.advance(100);
    ASSERT_EQ(app.server().received("210102").size(), 1u);
    EXPECT_EQ(app.server().received("210102")[0]["seatID"], 2);
    EXPECT_EQ(app.server().received("210102")[0]["teamID"], 501);
    // The block is up while the arrival plays and has to be gone once it is over, or the room
    // would stay closed to taps.
    EXPECT_TRUE(app.find("sitBlock"));
    EXPECT_TRUE(app.find("desk2/imgSitTip"));
    app.advance(2000);
    EXPECT_FALSE(app.find("sitBlock"));
    EXPECT_EQ(app.text("desk2/gPlate/txtName"), "老玩家");
    auto mine = std::dynamic_pointer_cast<engine::Text>(app.find("desk2/gPlate/txtName"));
    // The player's own name has a colour of its own. Only the blue part is compared, with a small
    // tolerance.
    EXPECT_NEAR(mine->fillColor.b, gColor::getColor("blue1")->b, 0.01);
    // The bare names match at any desk, so these two checks speak for the whole room.
    EXPECT_FALSE(app.find("btnRob"));
    EXPECT_FALSE(app.find("imgArrow"));
    EXPECT_EQ(app.text("noticeList/notice1"), "1. 老玩家 前来入席" + timelib::formatTime(now()).substr(0, 5));
    // The world keeps the desk: the room as another visit finds it holds the player.
    const auto room = app.server().ask("210101", {{"teamID", 501}});
    // Index 2 of teamInfo is desk 2, as the owner holds index 0; the second index 2 is the name
    // within the row.
    EXPECT_EQ(room["teamInfo"][2][2], "老玩家");
    // Studying now, backing out leaves the academy.
    userModel::sceneData.inHome = true;
    app.tap("btnRoomBack");
    app.advance(800);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
}

TEST_F(AcademyScreen, a_sit_or_quarrel_waits_out_the_cool_time_including_its_last_second) {
    startOfSecond();
    // With 0 the cool time ends in the very second of the tap. intoRoom takes about 500 ms from
    // the start of a second, so the tap still falls inside it and has to be refused: the cool time
    // includes its last second.
    for (int64_t ahead : {int64_t{100}, int64_t{0}}) {
        app.server().reply("210100", {{"stat", 1},
                                      {"info", {0, 3, 650, now() + ahead, 3, 0, {0, 0, 0, 0}}},
                                      {"teamList", {{501, 9, "张居正", 3, now() + 1800}}}});
        intoRoom();
        app.tap("desk2/btnSit");
        app.advance(20);
        EXPECT_TRUE(app.shows("冷却时间未到，先休息一下吧")) << ahead;
        // Lets the first toast go, so that the same words after the next tap can only come from
        // that tap.
        app.advance(1100);
        // By now 1100 ms have passed and a cool time of 0 seconds ahead is over, so a quarrel
        // would no longer be refused.
        if (ahead == 0) break;
        app.tap("desk1/btnRob");
        app.advance(20);
        EXPECT_TRUE(app.shows("冷却时间未到，先休息一下吧"));
        gFunc::gotoScene("home.homeView");
        app.advance(300);
        startOfSecond();
    }
    // Both refusals are made in the client; neither command reached the server in any round.
    EXPECT_TRUE(app.server().received("210102").empty());
    EXPECT_TRUE(app.server().received("210103").empty());
}

TEST_F(AcademyScreen, the_cool_time_bar_counts_down_and_goes_but_a_passed_one_stays_at_zero) {
    startOfSecond();
    // Two seconds of cool time, enough to see the bar at 00:00:02 and then watch it disappear
    // within the next 3100 ms.
    enter(rooms(1), {0, 0, 0, 0}, now() + 2);
    open();
    EXPECT_EQ(app.text("txtCoolLabel"), "冷却时间：");
    EXPECT_EQ(app.text("txtCool"), "00:00:02");
    app.advance(3100);
    EXPECT_FALSE(app.find("txtCoolLabel"));
    EXPECT_FALSE(app.find("txtCool"));
    // The scene has to be left first, because the second enter reply is read on a fresh entry.
    gFunc::gotoScene("home.homeView");
    app.advance(300);
    // Over for 30 seconds already: no end is crossed on screen, so the bar stays at 00:00:00 and
    // isn't removed.
    enter(rooms(1), {0, 0, 0, 0}, now() - 30);
    open();
    app.advance(2000);
    EXPECT_EQ(app.text("txtCool"), "00:00:00");
    EXPECT_TRUE(app.find("txtCoolLabel"));
}

TEST_F(AcademyScreen, sit_refusals_toast_and_rebuild) {
    struct Case {
        int64_t code;
        const char* toast;
    } cases[] = {{1, "该席位已有玩家入座"}, {2, "该房间学习已结束"}};
    for (const auto& c : cases) {
        // The code is the second value of info. The reply also brings the desks as they are now,
        // with someone else at desk 2; the room has to be rebuilt from them although the sit
        // failed.
        app.server().reply("210102", {{"stat", 1}, {"info", {501, c.code}}, {"teamInfo", {member(0, 20001, "张居正", 9), member(1, 30001, "严嵩", 8), member(2, 30009, "抢先者", 9), {}}}});
        intoRoom();
        app.tap("desk2/btnSit");
        app.advance(100);
        EXPECT_TRUE(app.shows(c.toast)) << c.code;
        EXPECT_EQ(app.text("desk2/gPlate/txtName"), "抢先者") << c.code;
        EXPECT_FALSE(app.find("sitBlock"));
        gFunc::gotoScene("home.homeView");
        app.advance(1300);
    }
}

TEST_F(AcademyScreen, a_won_quarrel_plays_the_show_then_the_shoe_and_the_kick) {
    // The reply already has the player at desk 1. The screen must hold this back until the show,
    // the shoe and the kick are over, which is why the old name is checked again further down.
    robReply(1, 0, 0, {member(1, 90017, "老玩家", 8), {}, member(3, 30003, "徐阶", 10)});
    intoRoom();
    app.tap("desk1/btnRob");
    app.advance(100);
    ASSERT_EQ(app.server().received("210103").size(), 1u);
    // The request names the member being challenged as well as the seat.
    EXPECT_EQ(app.server().received("210103")[0]["userID"], 30001);
    EXPECT_EQ(app.server().received("210103")[0]["seatID"], 1);
    ASSERT_TRUE(app.find("quarrel"));
    EXPECT_EQ(app.text("quarrel/txtCaption"), "官斗信息");
    EXPECT_EQ(app.text("gMinePlate/txtName"), "老玩家");
    EXPECT_EQ(app.text("gTheirPlate/txtName"), "严嵩");
    // The lines arrive one after another, odd ones from the left.
    EXPECT_TRUE(app.find("gLines/line1"));
    // The second line is still missing at 100 ms and there at 1050 ms, so the lines are spaced out
    // and not drawn together.
    EXPECT_FALSE(app.find("gLines/line2"));
    app.advance(950);
    ASSERT_TRUE(app.find("gLines/line2"));
    EXPECT_NEAR(app.find("gLines/line1")->x, 15, 0.5);
    EXPECT_GT(app.find("gLines/line2")->y, app.find("gLines/line1")->y);
    // About five seconds after the tap, all five lines and the result panel have arrived.
    app.advance(4000);
    EXPECT_EQ(app.text("gLines/line5"), "老玩家官斗胜利");
    ASSERT_TRUE(app.find("quarrel/result"));
    EXPECT_EQ(app.text("result/txtResult"), "恭喜大人打压成功");
    EXPECT_EQ(app.text("result/txtRule"), "同官品政绩较高者获胜");
    EXPECT_TRUE(sounded("up_bgm"));
    shot("academy_quarrel_won");
    app.tap("quarrel/result/mask");
    app.advance(50);
    EXPECT_FALSE(app.find("quarrel"));
    // 300 ms later the shoe flies at the desk; 700 ms after it the member is kicked off.
    EXPECT_FALSE(app.find("throwShoe"));
    // Counted from the tap on the mask, the clock now stands at 370 ms, past the 300 ms for the
    // shoe. The next 720 ms bring it to 1090 ms, past the 1000 ms at which the kick begins.
    app.advance(320);
    EXPECT_TRUE(app.find("throwShoe"));
    EXPECT_TRUE(sounded("drop"));
    // While the shoe is in the air the old member still sits there.
    EXPECT_EQ(app.text("desk1/gPlate/txtName"), "严嵩");
    app.advance(720);
    EXPECT_FALSE(app.find("throwShoe"));
    ASSERT_TRUE(app.find("kicked"));
    // The seated figure is hidden while the kicked one flies off, so that the member isn't seen
    // twice.
    EXPECT_FALSE(visible("desk1/gMember"));
    app.advance(700);
    EXPECT_FALSE(app.find("kicked"));
    EXPECT_EQ(app.text("desk1/gPlate/txtName"), "老玩家");
    // The player now holds a desk, and one who studies gets no marks.
    EXPECT_FALSE(app.find("btnRob"));
}

TEST_F(AcademyScreen, quarrel_results_name_their_rule_and_a_lost_one_throws_no_shoe) {
    struct Case {
        int64_t success, memberOffice;
        const char* result;
        const char* rule;
    } cases[] = {{1, 8, "恭喜大人打压成功", "同官品政绩较高者获胜"},
                 {1, 5, "恭喜大人打压成功", "不同官品，官品较高者胜利"},
                 {2, 8, "打压失败", "同官品政绩较高者获胜"}};
    // The player's office is 8. Against another 8 the panel names the rule for equal offices,
    // against a 5 the rule for different ones; the third case shows that a lost quarrel names its
    // rule in the same way.
    for (const auto& c : cases) {
        robReply(c.success, 0, 0, {member(1, 30001, "严嵩", c.memberOffice), {}, {}});
        // The room has to show the same office as the quarrel reply, since the rule is chosen by
        // comparing the member's office with the player's.
        app.server().reply("210101", {{"stat", 1}, {"info", {now() + 1800}}, {"teamInfo", {member(0, 20001, "张居正", 9), member(1, 30001, "严嵩", c.memberOffice), {}, {}}}});
        intoRoom();
        app.tap("desk1/btnRob");
        app.advance(5000);
        EXPECT_EQ(app.text("result/txtResult"), c.result) << c.memberOffice;
        EXPECT_EQ(app.text("result/txtRule"), c.rule) << c.memberOffice;
        EXPECT_TRUE(sounded(c.success == 1 ? "up_bgm" : "fight_fail")) << c.memberOffice;
        app.tap("quarrel/result/mask");
        // 320 ms is just past the 300 ms delay, so a shoe that is due can be seen and one that
        // isn't would be caught.
        app.advance(320);
        // Only a won quarrel throws the shoe; a lost one rebuilds the room at once.
        EXPECT_EQ(static_cast<bool>(app.find("throwShoe")), c.success == 1) << c.memberOffice;
        EXPECT_FALSE(app.find("quarrel"));
        gFunc::gotoScene("home.homeView");
        app.advance(1300);
    }
}

TEST_F(AcademyScreen, quarrel_codes_end_in_their_toast_or_the_wait_dialog) {
    struct Case {
        int64_t state, success, coolLeft;
        std::string shown;
        bool show;
    } cases[] = {{2, 1, 0, "该席位已被其他玩家抢走", false},
                 {3, 1, 0, "该玩家官品升级，无法抢位", false},
                 {4, 1, 0, "该房间学习已结束", false},
                 {5, 1, 61, "打压失败，2分钟内无法打压同一玩家", false},
                 {5, 1, 60, "打压失败，1分钟内无法打压同一玩家", false},
                 // A code the table does not list goes by the quarrel result.
                 {7, 1, 0, "官斗信息", true},
                 {7, 3, 0, "", false}};
    // The wait is told in minutes rounded up: 61 seconds left read as 2 minutes and 60 as 1. Code
    // 7 isn't in the table, so success decides: 1 plays the show, while 3 brings neither show nor
    // message.
    for (const auto& c : cases) {
        // The tap comes about 500 ms later, still in the same second, so 61 seconds left haven't
        // yet become 60.
        startOfSecond();
        robReply(c.success, c.state, now() + c.coolLeft);
        intoRoom();
        // Requests add up over the cases, so each case compares with the count before its own tap.
        const auto sent = app.server().received("210103").size();
        app.tap("desk1/btnRob");
        app.advance(100);
        // The last case has no message to look for; what remains to check is that no show appears
        // and that one request was sent.
        if (!c.shown.empty()) {
            EXPECT_TRUE(app.shows(c.shown)) << c.state << "/" << c.coolLeft;
        }
        EXPECT_EQ(static_cast<bool>(app.find("quarrel")), c.show) << c.state;
        if (c.state == 5) {
            app.advance(200);  // the dialog's pop-in
            shot("academy_rob_wait");
            press("gOk/btn");
            app.advance(300);
            // The wait is told in a dialog which stays until it is confirmed, unlike the toasts of
            // the other codes.
            EXPECT_FALSE(app.shows(c.shown));
        }
        EXPECT_EQ(app.server().received("210103").size(), sent + 1);
        gFunc::gotoScene("home.homeView");
        app.advance(1300);
    }
}

TEST_F(AcademyScreen, creating_a_room_spends_a_token_and_opens_it_with_the_players_number) {
    open();
    app.tap("btnCreate");
    app.advance(300);
    ASSERT_TRUE(app.find("createRoom"));
    EXPECT_EQ(app.text("createRoom/txtHint"), "创建人官品越高，学习收益越高");
    EXPECT_EQ(app.text("createRoom/txtOffice"), "我的官品：" + userModel::getOfficeName(8));
    EXPECT_EQ(app.text("createRoom/txtGain"), "学习收益：每分钟 80 翰林经验");
    // Tokens held, then tokens needed: two against one. Creating the room takes one away, which
    // leaves the count of 1 checked below.
    EXPECT_EQ(app.text("createRoom/txtCost"), "翰林令 (2/1)");
    shot("academy_create");
    app.tap("createRoom/btnOk");
    app.advance(200);
    ASSERT_EQ(app.server().received("210104").size(), 1u);
    EXPECT_EQ(scene::map::academyViewModel::tokenCount(), 1);
    EXPECT_FALSE(app.find("createRoom"));
    ASSERT_TRUE(app.find("roomView"));
    // The owner in his own room: no arrows, no marks; the notice names the player's number.
    EXPECT_FALSE(app.find("imgArrow"));
    EXPECT_FALSE(app.find("btnRob"));
    EXPECT_EQ(app.text("created/panel/txtUserID"), "玩家编号：90017");
    app.advance(300);
    shot("academy_created");
    app.tap("created/mask");
    app.advance(400);
    EXPECT_FALSE(app.find("created"));
}

TEST_F(AcademyScreen, without_a_token_the_cost_is_red_and_create_only_toasts) {
    // Prop 184 is the token. It is emptied before the popup opens, because the cost is written
    // when the popup is built.
    userModel::data.props[184].number = 0;
    open();
    app.tap("btnCreate");
    app.advance(300);
    EXPECT_EQ(app.text("createRoom/txtCost"), "翰林令 (0/1)");
    auto cost = std::dynamic_pointer_cast<engine::Text>(app.find("createRoom/txtCost"));
    EXPECT_GT(cost->fillColor.r, 0.9);
    EXPECT_LT(cost->fillColor.g, 0.5);
    app.tap("createRoom/btnOk");
    app.advance(100);
    EXPECT_TRUE(app.shows("道具不足！"));
    // The shortage is noticed in the client, so no room is asked for, and the popup stays open
    // until it is cancelled.
    EXPECT_TRUE(app.server().received("210104").empty());
    app.tap("createRoom/btnCancel");
    app.advance(300);
    EXPECT_FALSE(app.find("createRoom"));
}

TEST_F(AcademyScreen, joining_by_number_refuses_the_own_number_in_any_spelling_and_bad_texts) {
    open();
    app.tap("btnJoin");
    app.advance(300);
    ASSERT_TRUE(app.find("join"));
    struct Case {
        const char* typed;
        const char* toast;
    } cases[] = {{"90017", "不能查询自己！"}, {"090017", "不能查询自己！"}, {" 90017", "不能查询自己！"},
                 {"0", "玩家编号错误！"},     {"abc", "玩家编号错误！"},     {"", "玩家编号错误！"},
                 {"2147483648", "玩家编号错误！"}, {"55555", "该玩家当前无开设组队"}};
    // A leading zero or space still gives the player's own number. 2147483648 is one more than a
    // signed 32-bit integer can hold and counts as a wrong number. 55555 passes these checks, and
    // its toast follows the server's answer.
    for (const auto& c : cases) {
        type(c.typed);
        app.tap("join/btnQuery");
        app.advance(100);
        EXPECT_TRUE(app.shows(c.toast)) << c.typed;
        EXPECT_FALSE(app.find("btnGo")) << c.typed;
        // Several cases in a row expect the same toast; the wait lets the old one go, so that it
        // can't stand in for the next.
        app.advance(1200);
    }
    // Only the last was sent, as typed.
    ASSERT_EQ(app.server().received("210106").size(), 1u);
    // The number travels as a string, just as it was typed.
    EXPECT_EQ(app.server().received("210106")[0]["userID"], "55555");
}

TEST_F(AcademyScreen, a_looked_up_room_shows_its_details_and_leads_into_it) {
    open();
    app.tap("btnJoin");
    app.advance(300);
    type("20001");
    app.tap("join/btnQuery");
    app.advance(100);
    // The expected rows are numbered from 1 on screen, hence the i + 1. 3/4 counts the owner and
    // two members against the owner's place and three desks.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"创建人：", "张居正"}, {"官品：", userModel::getOfficeName(9)}, {"当前人数：", "3/4"}, {"队伍收益：", "90翰林经验/分钟"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(app.text("gResult/txtLabel" + std::to_string(i + 1)), rows[i].first) << i;
        EXPECT_EQ(app.text("gResult/txtValue" + std::to_string(i + 1)), rows[i].second) << i;
    }
    EXPECT_EQ(app.text("gResult/txtLabel5"), "剩余时间：");
    shot("academy_join");
    app.tap("gResult/btnGo");
    app.advance(300);
    EXPECT_FALSE(app.find("join"));
    // The last request is the one that matters: the button has to open the room that was found.
    EXPECT_EQ(app.server().received("210101").back()["teamID"], 501);
    EXPECT_TRUE(app.find("roomView"));
}

TEST_F(AcademyScreen, a_looked_up_room_that_has_ended_is_not_entered) {
    startOfSecond();
    // A leading 1 means that the player is studying in someone else's room. The first row then
    // becomes a sentence saying so, and the head count and the time left stand in rows 2 and 3.
    // The room ended a second ago.
    app.server().reply("210106", {{"stat", 1}, {"info", {1, 501, "张居正", 9, 2, 90, now() - 1}}});
    open();
    app.tap("btnJoin");
    app.advance(300);
    type("30001");
    app.tap("join/btnQuery");
    app.advance(100);
    EXPECT_EQ(app.text("gResult/txtLabel1"), "该玩家正在他人队伍学习中");
    EXPECT_EQ(app.text("gResult/txtValue2"), "2/4");
    EXPECT_EQ(app.text("gResult/txtValue3"), "00:00:00");
    app.tap("gResult/btnGo");
    app.advance(100);
    EXPECT_TRUE(app.shows("当前房间已结束！"));
    // The end is checked when the button is tapped, and an ended room isn't asked for.
    EXPECT_TRUE(app.server().received("210101").empty());
}

TEST_F(AcademyScreen, the_settlement_of_a_finished_study_counts_whole_minutes) {
    struct Case {
        int64_t seconds;
        const char* minutes;
    } cases[] = {{3725, "62分钟"}, {119, "1分钟"}, {120, "2分钟"}};
    // Seconds are cut down to whole minutes: 3725 / 60 is 62.08 and gives 62, 119 gives 1 and 120
    // gives 2.
    for (const auto& c : cases) {
        enter(rooms(2), {1, c.seconds, 620, 0});
        open();
        ASSERT_TRUE(app.find("account")) << c.seconds;
        EXPECT_EQ(app.text("account/txtDone"), "恭喜大人完成本次编修");
        EXPECT_TRUE(academytest::holdsText(app.find("account/txtGain"), std::string("共学习") + c.minutes + "，获得"));
        EXPECT_EQ(app.text("txtGain/txtPart2"), "620");
        if (c.seconds == 3725) shot("academy_settled");
        app.advance(300);
        press("account/btnOk");
        // The exp is announced when the settlement is confirmed.
        EXPECT_TRUE(app.shows("翰林经验+620"));
        app.advance(1500);
        EXPECT_FALSE(app.find("account"));
        gFunc::gotoScene("map.collegeView");
        app.advance(300);
    }
}

TEST_F(AcademyScreen, the_settlement_of_a_player_kicked_off_names_who_did_it) {
    // Kind 2 is the settlement of a player forced off, with the name of the one who did it in
    // fourth place. 1250 seconds are 20 whole minutes, the odd 50 being dropped.
    enter(rooms(2), {2, 1250, 210, "严嵩"});
    open();
    app.advance(300);
    EXPECT_TRUE(app.shows("严嵩"));
    EXPECT_TRUE(app.shows("气焰嚣张一脚将大人踹飞离席"));
    EXPECT_TRUE(app.shows("大人本次学习20分钟,获得"));
    EXPECT_TRUE(app.shows("（被抢座后60分钟内无法入席）"));
    shot("academy_kicked");
    press("gOk/btn");
    app.advance(300);
    EXPECT_FALSE(app.shows("气焰嚣张一脚将大人踹飞离席"));
}

TEST_F(AcademyScreen, a_player_who_studies_enters_his_room_at_once_without_a_settlement) {
    academytest::loginScholar(app, "G-ACADEMY-IN");
    // Room 501 in first place sends the player straight into his room, built from the teamInfo of
    // this same reply. The settlement of kind 1 is put in on purpose: it must not open while he
    // studies.
    app.server().reply("210100", {{"stat", 1},
                                  {"info", {501, 3, 650, 0, 3, now() + 1800, {1, 600, 100, 0}}},
                                  {"teamInfo", {member(0, 20001, "张居正", 9), member(1, 30001, "严嵩", 8), member(2, 90017, "老玩家", 8), {}}},
                                  {"teamList", rooms(3)}});
    open();
    EXPECT_TRUE(app.find("roomView"));
    EXPECT_FALSE(app.find("account"));
    // The list isn't built at all on this path, although the reply carries three rooms.
    EXPECT_FALSE(app.find("room1"));
    // A player who studies sees no arrows and no marks anywhere.
    EXPECT_FALSE(app.find("btnRob"));
    EXPECT_FALSE(app.find("imgArrow"));
    userModel::sceneData.inHome = true;
    app.tap("btnRoomBack");
    app.advance(800);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
}

TEST_F(AcademyScreen, the_end_of_a_study_on_screen_fetches_the_academy_and_settles) {
    startOfSecond();
    // The room ends two seconds from now, so the player sees it running first and the end comes
    // while he looks on.
    app.server().reply("210101", {{"stat", 1}, {"info", {now() + 2}}, {"teamInfo", {member(0, 20001, "张居正", 9), {}, {}, {}}}});
    intoRoom();
    app.advance(3100);
    EXPECT_TRUE(app.shows("学习已结束"));
    // This reply has to be scripted before the dialog is confirmed, so that the academy fetched
    // afterwards brings the settlement.
    enter(rooms(2), {1, 600, 100, 0});
    app.advance(300);
    press("gOk/btn");
    app.advance(300);
    // One request from opening the academy and one after the end of the study.
    EXPECT_EQ(app.server().received("210100").size(), 2u);
    EXPECT_FALSE(app.find("roomView"));
    EXPECT_TRUE(app.find("account"));
    EXPECT_TRUE(visible("room1/btnRoom"));
}

TEST_F(AcademyScreen, a_room_already_ended_when_opened_shows_zero_and_no_end_dialog) {
    startOfSecond();
    // The end lies ten seconds back when the room opens. The dialog belongs to a countdown that
    // reaches zero on screen, and this one starts there.
    app.server().reply("210101", {{"stat", 1}, {"info", {now() - 10}}, {"teamInfo", {member(0, 20001, "张居正", 9), {}, {}, {}}}});
    intoRoom();
    EXPECT_EQ(app.text("txtRoomCount"), "00:00:00");
    app.advance(2500);
    EXPECT_FALSE(app.shows("学习已结束"));
}

TEST_F(AcademyScreen, the_levels_popup_raises_the_next_level_and_marks_it) {
    // Level 3 with 650 exp, when level 4 needs 600: the next level can be bought, so the button is
    // lit.
    academytest::studied(app, 3, 650);
    open();
    EXPECT_TRUE(app.find("btnLevels/imgLight"));
    app.tap("btnLevels");
    app.advance(1300);
    ASSERT_TRUE(app.find("levels"));
    EXPECT_EQ(app.text("levels/txtExp"), "翰林经验：650");
    for (int lv : {1, 2, 3}) EXPECT_TRUE(visible("rowList/row" + std::to_string(lv) + "/imgRaised")) << lv;
    EXPECT_EQ(app.text("row4/txtNeed"), "升级所需：600翰林经验");
    EXPECT_TRUE(app.find("row4/btnUp"));
    EXPECT_EQ(app.text("row5/txtLocked"), "未解锁");
    // A level after the next one is locked and has no button, so levels can't be skipped.
    EXPECT_FALSE(app.find("row5/btnUp"));
    EXPECT_EQ(app.text("row2/txtEffect"), "升级效果：所有门客《鬼谷子》等级+1");
    shot("academy_levels");
    // Two servants have level 4's book: a line rises for each, one after the other.
    userModel::data.bookServants[31] = {{1, "张良"}, {3, "韩信"}};
    app.tap("row4/btnUp");
    app.advance(100);
    ASSERT_EQ(app.server().received("210105").size(), 1u);
    EXPECT_TRUE(app.find("levelBlock"));
    std::vector<std::string> risen;
    // The lines don't stay, so the screen is sampled every 50 ms for 1500 ms. Each text is kept at
    // its first sight, which gives the order in which they rose without repeats.
    for (int step = 0; step < 30; ++step) {
        app.advance(50);
        for (const auto& t : app.texts("row4/txtBookUp"))
            if (std::find(risen.begin(), risen.end(), t) == risen.end()) risen.push_back(t);
    }
    EXPECT_EQ(risen, (std::vector<std::string>{"张良《诗经》+1", "韩信《诗经》+1"}));
    EXPECT_TRUE(sounded("bookLvUp"));
    app.advance(1500);
    EXPECT_FALSE(app.find("levelBlock"));
    EXPECT_TRUE(visible("row4/imgRaised"));
    // Once level 4 is reached, row 5 turns from locked into the one that can be raised.
    EXPECT_TRUE(app.find("row5/btnUp"));
    EXPECT_EQ(app.text("row5/txtNeed"), "升级所需：1000翰林经验");
    // Closing rebuilds the button: 650 of 1000 lights nothing.
    app.tap("levels/btnClose");
    app.advance(400);
    EXPECT_FALSE(app.find("levels"));
    EXPECT_FALSE(app.find("btnLevels/imgLight"));
}

TEST_F(AcademyScreen, a_level_without_its_exp_toasts_and_the_last_level_offers_nothing) {
    // One exp short of the 600 that level 4 needs: the button isn't lit, and the tap is refused
    // without a request.
    app.server().reply("210100", {{"stat", 1}, {"info", {0, 3, 599, 0, 3, 0, {0, 0, 0, 0}}}});
    open();
    EXPECT_FALSE(app.find("btnLevels/imgLight"));
    app.tap("btnLevels");
    app.advance(1300);
    app.tap("row4/btnUp");
    app.advance(100);
    EXPECT_TRUE(app.shows("经验不足，无法升级"));
    EXPECT_TRUE(app.server().received("210105").empty());
    gFunc::gotoScene("map.collegeView");
    app.advance(300);
    // Level 20 with far more exp than needed shows that the missing light and buttons come from
    // there being no next level and not from a lack of exp.
    app.server().reply("210100", {{"stat", 1}, {"info", {0, 20, 99999999, 0, 3, 0, {0, 0, 0, 0}}}});
    open();
    EXPECT_FALSE(app.find("btnLevels/imgLight"));
    app.tap("btnLevels");
    app.advance(1300);
    EXPECT_FALSE(app.find("btnUp"));
    EXPECT_TRUE(visible("row20/imgRaised"));
}

TEST_F(AcademyScreen, more_than_six_notices_open_scrolled_to_the_newest_end) {
    json notices = json::array();
    // Nine notices of kind 2, someone sitting down, sent oldest first.
    for (int k = 1; k <= 9; ++k) notices.push_back({2, "来客" + std::to_string(k), "", ""});
    app.server().reply("210101", {{"stat", 1}, {"info", {now() + 1800}}, {"teamInfo", {member(0, 20001, "张居正", 9), {}, {}, {}}},
                                  {"teamNotice", notices}});
    intoRoom();
    // Newest first, numbered from 1: the server's last notice heads the list.
    EXPECT_EQ(app.text("noticeList/notice1"), "1. 来客9 前来入席");
    EXPECT_EQ(app.text("noticeList/notice9"), "9. 来客1 前来入席");
    const auto area = app.find("noticeList")->contentBounds();
    // The list shows the bottom on opening: row 9 lies inside the visible area and row 1 is
    // scrolled out of it.
    EXPECT_TRUE(drawn::liesInside(app.find("noticeList/notice9"), area));
    EXPECT_FALSE(drawn::liesInside(app.find("noticeList/notice1"), area));
}

TEST_F(AcademyScreen, a_study_ending_in_the_players_own_room_rebuilds_the_academy) {
    startOfSecond();
    // Here the end is taken from the enter reply, as the player is put into room 501 without
    // opening it himself; his study has two seconds left.
    app.server().reply("210100", {{"stat", 1},
                                  {"info", {501, 3, 650, 0, 3, now() + 2, {0, 0, 0, 0}}},
                                  {"teamInfo", {member(0, 20001, "张居正", 9), member(1, 90017, "老玩家", 8), {}, {}}},
                                  {"teamList", rooms(1)}});
    open();
    ASSERT_TRUE(app.find("roomView"));
    app.advance(3100);
    EXPECT_TRUE(app.shows("学习已结束"));
    // The server has ended the study and forced nobody off: the list with its settlement.
    enter(rooms(2), {2, 1250, 210, "严嵩"});
    app.advance(300);
    press("gOk/btn");
    app.advance(600);
    EXPECT_FALSE(app.find("roomView"));
    // The list wasn't built when he entered, so it has to be made afresh from the second reply,
    // with two rooms where the first had one.
    EXPECT_TRUE(visible("room2/btnRoom"));
    EXPECT_TRUE(app.shows("气焰嚣张一脚将大人踹飞离席"));
}

TEST_F(AcademyScreen, leaving_in_the_middle_of_a_quarrel_drops_the_rest_of_the_show) {
    robReply(1, 0);
    intoRoom();
    app.tap("desk1/btnRob");
    // One second in, the show is under way with most of its lines still to come.
    app.advance(1000);
    ASSERT_TRUE(app.find("quarrel"));
    gFunc::gotoScene("map.collegeView");
    // 8 seconds outlast the rest of the show along with the shoe and the kick. A step still
    // waiting would by then have run against a scene that is gone.
    app.advance(8000);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.map.collegeView");
    EXPECT_FALSE(app.find("quarrel"));
    EXPECT_FALSE(app.find("throwShoe"));
    EXPECT_FALSE(std::filesystem::exists(app.docs() + "/error.txt"));
}

TEST_F(AcademyScreen, hostile_enter_replies_still_open_a_usable_academy) {
    // Wrong types where lists are expected, numbers at the edges of 64 bits, numbers written as
    // text, and rows cut short. The short rows use json::array explicitly, because a braced list
    // of pairs that start with a string would become an object.
    const json replies[] = {
        {{"stat", 1}, {"info", "x"}, {"teamList", {{"a", 1}}}, {"teamInfo", {1, 2, 3}}, {"teamNotice", "z"}},
        {{"stat", 1},
         {"info", {0, 9223372036854775807LL, "9e30", -9223372036854775807LL, 0, 0, {"x", -5, "y", {1}}}},
         {"teamList", {{501, -9223372036854775807LL, {1}, 99, -9223372036854775807LL}, {502, 9223372036854775807LL, "", "7", "9999999999999"}}}},
        {{"stat", 1}, {"info", {0}}, {"teamList", json::array({json::array({1}), json::array({"2", 3})})}}};
    for (const auto& reply : replies) {
        app.server().reply("210100", reply);
        open();
        // A usable academy means more than arriving: the create button is there and the levels
        // popup, which reads level and exp from the same reply, still opens.
        EXPECT_TRUE(app.find("btnCreate")) << reply.dump();
        app.tap("btnLevels");
        app.advance(1300);
        EXPECT_TRUE(app.find("levels")) << reply.dump();
        gFunc::gotoScene("map.collegeView");
        app.advance(300);
    }
    EXPECT_FALSE(std::filesystem::exists(app.docs() + "/error.txt"));
}

}  // namespace
