// The marriage shrine as a player uses it, against the local server: the announcements and the
// wedding, the two tabs, the proposal countdown, proposing and withdrawing, the candidates, the
// incoming proposals, the child picker and the consent cost choice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include <cmath>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/display/Image.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "engine/time/Clock.h"
#include "engine/widget/TextField.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/marriageViewModel.h"
#include "tools/timelib.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/cusScrollView.h"
#include "marriage_support.h"

using nlohmann::json;
using scene::home::marriageViewModel;

namespace {

// Shared ground for the shrine tests. googletest builds a new fixture for each test, and SetUp
// logs in a player with adult children. Helpers that use ASSERT return void, as googletest
// demands, and a failed ASSERT leaves just the helper: the test itself runs on, so read the first
// failure in a log first.
class MarriageScreen : public ::testing::Test {
  protected:
    void SetUp() override { marriagetest::loginWithAdults(app); }

    // Gives the live record the client works on, so a write through the reference changes what the
    // next rebuilt panel shows. An id not in the map throws from at().
    childModel::Child& child(int id) { return *userModel::data.childs.at(id); }
    // Opens the shrine and, unless told otherwise, taps the announcement away.
    void open(bool skipShow = true) {
        // With skipShow the tap comes 1900 ms after entry, since the close button isn't there at
        // first. Closing the last announcement lands on the married tab, so the helper then taps
        // over to the unmarried one. Pass false when a test checks the show itself; it then has to
        // close it.
        gFunc::gotoScene("home.marriageView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.marriageView");
        if (!skipShow) return;
        app.advance(1500);
        ASSERT_TRUE(app.tap("wedding1/btnCloseWedding"));
        app.advance(100);
        ASSERT_TRUE(app.tap("tabUnmarried/btn"));
        app.advance(100);
    }
    // Asks whether something is drawn, where find() asks whether it exists. A tab has both imgOver
    // and imgDefault to tell apart, so its state is read this way.
    bool visible(const std::string& path) { return app.drawn(path); }
    // Selects row k of the shown tab.
    void row(int k) {
        // Rows below the visible part are scrolled up first, as a finger would.
        if (auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("childList"))) {
            // Brings the bottom of row k to the lower edge of the 400 high list. Row 6 of the
            // unmarried tab ends at 600, so y is -200; row 3 ends at 300, and min() keeps y at 0
            // so that the list isn't pulled below its top. Without a row1, bottom is 0 and the
            // list goes to its top.
            const double bottom = list->findPath("row1") ? rowHeight() * k : 0;
            list->scrollToPosition({.y = std::min(0.0, 400 - bottom), .time = 0});
            app.advance(50);
        }
        ASSERT_TRUE(app.tap("childList/row" + std::to_string(k) + "/btn")) << k;
        app.advance(100);
    }
    // The two tabs have rows of different height, and the highlighted tab tells which list is
    // shown. Row 3 thus ends at 450 on the married tab but at 300 on the other.
    double rowHeight() { return visible("tabMarried/imgOver") ? 150 : 100; }
    // Finds the row by the child's present nickName, from 1 to 12, and gives 0 when no row bears
    // it. Of two children with one name the first row wins, so names in a test must differ. Ask
    // again after each change, because rows are sorted and move.
    int rowOf(int childID) {
        for (int k = 1; k <= 12; ++k)
            if (app.text("childList/row" + std::to_string(k) + "/txtName") == child(childID).nickName) return k;
        return 0;
    }
    void select(int childID) {
        const int k = rowOf(childID);
        // Stops before row(0) is tapped when the child isn't in the shown list, which mostly means
        // that the other tab is open.
        ASSERT_GT(k, 0) << childID;
        row(k);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    void okDialog() {
        ASSERT_TRUE(app.tap("gOk/btn"));
        app.advance(400);
    }
    std::string action() { return app.text("top/btnAction/txtLabel"); }
    // The wedding of a consent or a withdrawal: the spouse shown, then the unmarried tab without the child.
    void weddingEndsUnmarried(int childID, const std::string& spouse) {
        // The show after a consent or a withdrawal is called "wedding" without a number, unlike
        // the announcements "wedding1", "wedding2" and so on. It also ends on the unmarried tab,
        // while the announcements end on the married one. The 0 from rowOf proves that the child
        // left the list.
        ASSERT_TRUE(app.find("wedding/gShow"));
        EXPECT_EQ(app.text("wedding/gShow/txtSpouseName"), spouse);
        closeWedding("wedding");
        EXPECT_FALSE(app.find("wedding"));
        EXPECT_TRUE(visible("tabUnmarried/imgOver"));
        EXPECT_EQ(rowOf(childID), 0);
    }
    // How often a sound played since the records were last cleared.
    int plays(const std::string& sound) {
        // Compares the file name without folder and extension, so a path ending in get1.mp3 would
        // count for "get1". Records pile up until clearRecords(), so call that right before the
        // action to be counted.
        int n = 0;
        for (const auto& r : engine::audio::records())
            if (r.kind == engine::audio::Record::Kind::Play && std::filesystem::path(r.path).stem() == sound) ++n;
        return n;
    }
    // Taps a wedding show away once it accepts a tap.
    void closeWedding(const std::string& show) {
        // The close button appears only when the gains start, so an earlier tap would find
        // nothing. The 1700 ms carry the show past that point.
        app.advance(1700);
        ASSERT_TRUE(app.tap(show + "/btnCloseWedding")) << show;
        app.advance(100);
    }

    harness::ClientHarness app;
};

TEST_F(MarriageScreen, the_announced_marriage_plays_its_wedding_credits_its_reward_and_ends_on_the_married_tab) {
    // Read before the shrine opens, because the reward is added as the show starts. A count taken
    // afterwards would already hold it.
    const int64_t items = userModel::data.props[55].number;
    engine::audio::clearRecords();
    open(false);
    // One entry request may bring both the announcements and the proposals; a second one here
    // would mean that the view asks twice.
    ASSERT_EQ(app.server().received("150200").size(), 1u);
    ASSERT_TRUE(app.find("wedding1/gShow"));
    EXPECT_EQ(plays("get1"), 1);
    // Rank 2's reward, credited as the show starts.
    EXPECT_EQ(userModel::data.props[55].number, items + 2);
    EXPECT_EQ(app.text("wedding1/gShow/txtName"), "林十娘");
    EXPECT_EQ(app.text("wedding1/gShow/txtSpouseName"), "孙公子");
    EXPECT_EQ(app.text("wedding1/gShow/txtSpouseFather"), "父亲：孙大人");
    EXPECT_EQ(app.text("wedding1/gShow/txtFather"), "父亲：林大人");
    EXPECT_EQ(app.text("wedding1/gShow/txtSpouseAttr"), "属性：300");
    EXPECT_FALSE(app.find("wedding1/btnCloseWedding"));  // not before the gains start
    app.advance(1700);
    ASSERT_TRUE(app.find("wedding1/gBonus"));
    shot("marriage_wedding");
    ASSERT_TRUE(app.tap("wedding1/btnCloseWedding"));
    app.advance(100);
    EXPECT_FALSE(app.find("wedding1"));
    EXPECT_TRUE(visible("tabMarried/imgOver"));
    EXPECT_TRUE(visible("tabUnmarried/imgDefault"));
    EXPECT_FALSE(visible("tabUnmarried/imgOver"));
    // Three married children; the one announced today among them.
    EXPECT_TRUE(app.find("childList/row3"));
    EXPECT_FALSE(app.find("childList/row4"));
    select(115);
    EXPECT_EQ(app.text("top/txtInLaw"), "亲家：孙大人");
    EXPECT_EQ(app.text("top/txtBonus"), "联姻加成：300");
    // The expected date is built from the child's own marriageTime, so the check holds on whatever
    // day the test runs.
    EXPECT_EQ(app.text("top/txtDate"), timelib::formatDate(child(115).family.marriageTime));
    EXPECT_EQ(app.text("top/gBubble/txtBubble"), "孩儿夫妇前来向父亲大人请安！");
    EXPECT_TRUE(app.find("top/imgBody"));
    EXPECT_TRUE(app.find("top/imgSpouse"));
    EXPECT_EQ(app.text("childList/row" + std::to_string(rowOf(115)) + "/txtSpouseName"), "孙公子");
    EXPECT_TRUE(visible("childList/row" + std::to_string(rowOf(115)) + "/imgS"));
    EXPECT_FALSE(visible("childList/row" + std::to_string(rowOf(113)) + "/imgS"));
    EXPECT_EQ(userModel::data.props[55].number, items + 2);  // the show itself credits nothing
    shot("marriage_married_tab");
}

TEST_F(MarriageScreen, on_the_world_an_answered_proposal_is_told_once_and_a_new_one_is_kept_between_visits) {
    // Takes away the prepared replies, so that the local server answers from its own player
    // record. That is why gold is later checked both in the client model and on the server.
    for (const char* cmd : marriagetest::kShrineCommands) app.server().clearReply(cmd);
    const int64_t gold = userModel::data.gold;
    open(false);
    // The seed's 林十娘 proposed an hour ago: a house of her rank has answered.
    app.advance(1700);
    ASSERT_TRUE(app.find("wedding1/gShow"));
    EXPECT_EQ(app.text("wedding1/gShow/txtName"), "林十娘");
    // Which house answers isn't fixed by the test, so it only asks that some spouse is named.
    EXPECT_FALSE(app.text("wedding1/gShow/txtSpouseName").empty());
    ASSERT_TRUE(app.tap("wedding1/btnCloseWedding"));
    app.advance(100);
    ASSERT_TRUE(app.tap("tabUnmarried/btn"));
    app.advance(100);

    select(112);
    ASSERT_EQ(action(), "联姻");
    ASSERT_TRUE(app.tap("top/btnAction"));
    app.advance(400);
    ASSERT_TRUE(app.tap("chooser/btnPropose"));
    app.advance(400);
    // Switches to the whole server, which needs no player number. Without this tap the dialog
    // would want a typed number before it sends anything.
    ASSERT_TRUE(app.tap("gModeAll/btnMode"));
    app.advance(100);
    ASSERT_TRUE(app.tap("propose/cost1/btnChoose"));
    app.advance(400);
    ASSERT_EQ(app.server().received("150201").size(), 1u);
    // The first cost of a child of rank 3 is 300 ingots. The client and the server must arrive at
    // the same sum, or the two would drift apart with the next reply.
    EXPECT_EQ(userModel::data.gold, gold - 300);
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), userModel::data.guid)["gold"], gold - 300);

    // Another visit: no announcement again, and 林七郎 still proposing.
    gFunc::gotoScene("home.marriageView");
    // Waits as long as open() does before it closes a show, so an announcement told a second time
    // would be up by now. The button that offers to withdraw proves that the proposal outlived the
    // visit.
    app.advance(1900);
    EXPECT_FALSE(app.find("wedding1"));
    select(112);
    EXPECT_EQ(action(), "终止联姻");
}

TEST_F(MarriageScreen, three_announcements_play_one_after_another_and_only_the_last_tap_rebuilds) {
    const int64_t items = userModel::data.props[55].number;
    // One spouse record serves all three children, since the test cares about the order of the
    // shows and their rewards, not about who marries whom.
    const json family = {9201, "甲公子", 1, 10, 10, 10, 10, 5, "甲大人", 1, 30, 1, 1};
    app.server().reply("150200", {{"stat", 1},
                                  {"info", {0, 3}},
                                  {"notice", {{114, family}, {111, family}, {112, family}}},
                                  {"child", json::array()}});
    open(false);
    // Ranks 1, 1 and 3 bring 1, 1 and 3 of item 55, each as its show starts.
    EXPECT_EQ(userModel::data.props[55].number, items + 1);
    EXPECT_FALSE(app.find("wedding2"));
    for (int i = 1; i <= 3; ++i) {
        // Each show needs its own wait, since its close button starts anew with it. After the
        // first two taps the closed show still lies beneath the next, and the third tap clears
        // them all at once by rebuilding the view.
        app.advance(1700);
        ASSERT_TRUE(app.tap("wedding" + std::to_string(i) + "/btnCloseWedding")) << i;
        app.advance(100);
        if (i < 3) {
            EXPECT_TRUE(app.find("wedding" + std::to_string(i)));  // beneath the next one
            EXPECT_TRUE(app.find("wedding" + std::to_string(i + 1))) << i;
        }
    }
    // 1 + 1 + 3 = 5, each reward counted once. A reward credited again on the tap or on the
    // rebuild would push this higher.
    EXPECT_EQ(userModel::data.props[55].number, items + 5);
    EXPECT_FALSE(app.find("wedding1"));
    EXPECT_FALSE(app.find("wedding3"));
    EXPECT_TRUE(visible("tabMarried/imgOver"));
    for (int id : {114, 111, 112}) EXPECT_EQ(child(id).status, 6) << id;
}

TEST_F(MarriageScreen, the_unmarried_tab_lists_open_proposals_first_and_shows_the_selected_childs_panel) {
    app.server().reply("150200", {{"stat", 1}, {"info", {3, 3}}, {"notice", json::array()}, {"child", json::array()}});
    gFunc::gotoScene("home.marriageView");
    app.advance(400);
    // With an empty notice there is no show to tap away, and the view starts on the unmarried tab
    // instead of the married one.
    EXPECT_FALSE(app.find("wedding1"));
    EXPECT_TRUE(visible("tabUnmarried/imgOver"));
    // 109 600, 110 350, 108 160, 111 140, 115 300 open; then 101 1000, 112 600, 103 420, 114 120 free.
    const std::vector<std::string> names = {"林四娘", "林五郎", "林十娘", "林三郎", "林六娘",
                                            "林大郎", "林七郎", "林小妹", "林九郎"};
    // Within each group the higher total stands first: 600, 350, 300, 160 and 140 among the open
    // proposals, then 1000, 600, 420 and 120 among the free children. So 林大郎 with 1000 is sixth,
    // after the open proposal of 140.
    for (std::size_t k = 1; k <= names.size(); ++k)
        EXPECT_EQ(app.text("childList/row" + std::to_string(k) + "/txtName"), names[k - 1]) << k;
    EXPECT_EQ(app.text("childList/row1/txtInfo"), "身份:举人    属性:600");
    EXPECT_TRUE(app.find("childList/row1/imgIcon"));
    EXPECT_TRUE(app.find("childList/row2/imgIcon"));   // refused
    EXPECT_FALSE(app.find("childList/row6/imgIcon"));  // free
    // Row 1: a proposal to one player, with its bubble and countdown.
    EXPECT_EQ(app.text("top/txtName"), "林四娘");
    EXPECT_TRUE(app.shows("母亲：" + userModel::data.wives.at(2).name));
    EXPECT_EQ(app.text("top/txtIdentity"), "身份：举人");
    EXPECT_EQ(app.text("top/txtAttr"), "属性：600");
    EXPECT_EQ(app.text("top/txtForce"), "武力：200");
    EXPECT_EQ(app.text("top/txtCharm"), "魅力：100");
    EXPECT_EQ(action(), "终止联姻");
    EXPECT_EQ(app.text("top/gBubble/txtWho"), "王大人");
    EXPECT_EQ(app.text("top/gBubble/txtTail"), "(编号：80001)提亲中...");
    // The countdown is worked out as the panel is built, so the row is tapped again after the time
    // is changed. A proposal made now has the full three days from the enter reply: 3 x 24 = 72
    // hours.
    child(109).requestTime = timelib::getCurTime();
    row(1);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：72:00:00)");
    // The first number of info in the enter reply is the count on the badge; the second is the
    // lifetime of a proposal in days.
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "3");
    // Where they are drawn: the badge on the button's top right, the panel above the list, the
    // countdown beside the button and under it.
    const auto button = drawn::landing(app.find("gIncoming/btnIncoming"));
    const auto badge = drawn::landing(app.find("gIncoming/gBadge"));
    EXPECT_GT(badge.xMin, (button.xMin + button.xMax) / 2);
    EXPECT_LT(badge.yMin, button.yMin);
    // The panel ends at y 790, where the list begins. The list area runs to 1190, which is the 400
    // that row() uses for scrolling.
    EXPECT_TRUE(drawn::liesInside(app.find("top"), {0, 180, 750, 790}));
    EXPECT_TRUE(drawn::liesInside(app.find("childList/row1"), {0, 790, 750, 1190}));
    const auto btn = drawn::landing(app.find("top/btnAction"));
    const auto line = drawn::landing(app.find("top/txtCountdown"));
    EXPECT_GT(line.yMin, btn.yMax);
    EXPECT_LT(line.xMin, btn.xMax);
    shot("marriage_unmarried_tab");
    // A null status stands for a child whose panel shows no status line, compared below as an
    // empty text. Refused and timed out proposals keep the withdraw button but have no bubble; the
    // one still running has a bubble but no status.
    struct Case {
        int childID;
        const char* action;
        const char* status;
        bool bubble;
    } cases[] = {{110, "终止联姻", "（联姻请求被拒绝）", false}, {111, "终止联姻", "（联姻请求已超时）", false},
                 {108, "终止联姻", nullptr, true}, {112, "联姻", nullptr, false}};
    for (const auto& c : cases) {
        select(c.childID);
        EXPECT_EQ(action(), c.action) << c.childID;
        EXPECT_EQ(app.text("top/txtStatus"), c.status ? c.status : "") << c.childID;
        EXPECT_EQ(static_cast<bool>(app.find("top/gBubble")), c.bubble) << c.childID;
    }
    select(108);
    EXPECT_EQ(app.text("top/gBubble/txtWho"), "全服");
    EXPECT_EQ(app.text("top/gBubble/txtTail"), "招亲中...");
    // With no incoming proposal the badge is not drawn.
    app.server().reply("150200", {{"stat", 1}, {"info", {0, 3}}});
    gFunc::gotoScene("home.marriageView");
    app.advance(400);
    EXPECT_TRUE(app.find("gIncoming"));
    EXPECT_FALSE(app.find("gIncoming/gBadge"));
}

TEST_F(MarriageScreen, a_proposal_counts_down_its_lifetime_and_times_out_on_the_client) {
    app.server().reply("150200", {{"stat", 1}, {"info", {0, 3}}});
    gFunc::gotoScene("home.marriageView");
    app.advance(400);
    // An hour old of three days: 71 hours left, hours not capped at 24.
    child(109).requestTime = timelib::getCurTime() - 3600;
    // Selecting the child builds the panel anew, so the changed requestTime takes effect. Three
    // days less 3600 seconds leave 71 hours.
    select(109);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：71:00:00)");
    app.advance(1000);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：70:59:59)");
    // Selecting another row stops that countdown with its text.
    select(108);
    // With a requestTime of 0 the proposal of 109 has long run out, so a countdown still ticking
    // for it would set its status to 4 within the next three seconds. The status stays 2, which
    // shows that leaving the row stopped the timer and not just its text.
    child(109).requestTime = 0;
    app.advance(3000);
    EXPECT_EQ(child(109).status, 2);
    // Already run out at the build: 00:00:00 for one second, then timed out.
    child(108).requestTime = timelib::getCurTime() - 3 * 86400 - 5;
    // The time left is five seconds below zero and is shown as 00:00:00. Building the panel
    // doesn't change the status yet: it goes from 1 to 4 on the first tick, one second later.
    select(108);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：00:00:00)");
    EXPECT_EQ(child(108).status, 1);
    app.advance(1000);
    EXPECT_FALSE(visible("top/txtCountdown"));
    EXPECT_EQ(app.text("top/txtStatus"), "（联姻请求已超时）");
    EXPECT_EQ(child(108).status, 4);
    // The button still offers to withdraw, because a timed out proposal is ended by the player,
    // and that is how the cost comes back.
    EXPECT_EQ(action(), "终止联姻");
    EXPECT_TRUE(app.find("top/gBubble"));  // as it was until a rebuild
    // An enter reply without a lifetime counts nothing down and times nothing out.
    app.server().reply("150200", {{"stat", 1}, {"info", {0}}});
    gFunc::gotoScene("home.marriageView");
    app.advance(400);
    // Without the second number in info the client knows no lifetime. It must then leave out the
    // countdown rather than count from nothing, which would time out each proposal at once.
    select(109);
    EXPECT_TRUE(app.find("top/gBubble"));
    EXPECT_FALSE(app.find("top/txtCountdown"));
    app.advance(2000);
    EXPECT_EQ(child(109).status, 2);
}

TEST_F(MarriageScreen, back_leads_to_the_hub_and_the_rules_tell_the_marriage_rule) {
    open();
    EXPECT_EQ(app.text("txtTitle"), "姻缘祠");
    ASSERT_TRUE(app.tap("btnClose"));
    app.advance(600);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
    open();
    ASSERT_TRUE(app.tap("btnRule"));
    app.advance(400);
    std::string all;  // the popup wraps the rule over several lines
    for (const auto& t : app.allTexts()) all += t;
    EXPECT_NE(all.find("联姻：成年子嗣可与其他玩家子嗣进行联姻，联姻后获得对方子嗣属性加成（联姻仅限同身份子嗣互相联姻）"),
              std::string::npos);
    shot("marriage_rules");
}

TEST_F(MarriageScreen, with_no_unmarried_adult_the_tab_leads_to_the_children) {
    for (auto& [id, c] : userModel::data.childs)
        if (c->isAdult == 1 && !c->getIsMarriage()) c->isAdult = 0;
    app.server().reply("150200", {{"stat", 1}, {"info", {0, 3}}});
    gFunc::gotoScene("home.marriageView");
    app.advance(400);
    // 150100 makes them adults again: keep them minors for this view.
    for (auto& [id, c] : userModel::data.childs)
        if (c->isAdult == 1 && !c->getIsMarriage()) c->isAdult = 0;
    // Going to the other tab and back builds the unmarried tab from the records as they are now.
    // The empty text then takes the place of the list, and the panel at the top is left out too.
    ASSERT_TRUE(app.tap("tabMarried/btn"));
    app.advance(100);
    ASSERT_TRUE(app.tap("tabUnmarried/btn"));
    app.advance(100);
    EXPECT_EQ(app.text("gTab/txtEmpty"), "老爷还没有未婚成年子嗣");
    EXPECT_FALSE(app.find("top"));
    shot("marriage_empty_tab");
    ASSERT_TRUE(app.tap("gTab/btnMyChild"));
    app.advance(400);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.childView");
}

// Starts each dialog test on the unmarried tab with three incoming proposals on the badge and a
// lifetime of three days. The enter reply carries no notice, so no wedding covers the buttons.
class MarriageDialogs : public MarriageScreen {
  protected:
    void SetUp() override {
        // The base must log in first: the prepared reply has to be in place after the login and
        // before the view sends its enter request.
        MarriageScreen::SetUp();
        app.server().reply("150200", {{"stat", 1}, {"info", {3, 3}}});
        gFunc::gotoScene("home.marriageView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.marriageView");
    }
    void press(const std::string& path, double ms = 400) {
        // The default wait lets a dialog finish opening or closing. Pass a short one, such as 100,
        // when the next line looks for a brief message that would be gone after the full wait;
        // tests then advance 1500 so that it can't satisfy a later check.
        ASSERT_TRUE(app.tap(path)) << path;
        app.advance(ms);
    }
    void proposeDialog(int childID) {
        select(childID);
        // The same button withdraws when the child has an open proposal, so this check keeps a
        // test from ending a proposal by mistake. The chooser stays beneath the proposal dialog.
        ASSERT_EQ(action(), "联姻");
        press("top/btnAction");
        ASSERT_TRUE(app.find("chooser"));
        press("chooser/btnPropose");
        ASSERT_TRUE(app.find("propose"));
    }
    std::shared_ptr<engine::widget::TextField> field() {
        // Gives null when the field isn't there, as in the mode for the whole server, where it is
        // taken away. Fetch it anew after each change of mode, because switching back makes
        // another field.
        return std::dynamic_pointer_cast<engine::widget::TextField>(app.find("propose/txtNumber"));
    }
    void type(const std::string& text) {
        auto f = field();
        ASSERT_TRUE(f);
        // typeText replaces what the field held: after a row of bad numbers, "70007" is the whole
        // text and not the end of a longer one.
        f->typeText(text);
        app.advance(50);
    }
    std::string name55() { return userModel::getFormatName({2, 55, 0, 1}); }
};

TEST_F(MarriageDialogs, a_proposal_to_one_player_checks_the_typed_number_and_then_sends_it_as_typed) {
    const int64_t gold = userModel::data.gold;
    proposeDialog(114);
    EXPECT_EQ(app.text("propose/txtName"), "林九郎");
    EXPECT_EQ(app.text("propose/txtAttr"), "属性：120");
    EXPECT_EQ(app.text("propose/txtFather"), "父亲：林大人");
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->placeholder(), "输入编号");
    EXPECT_TRUE(app.find("gModeOne/imgCheck"));
    EXPECT_FALSE(app.find("gModeAll/imgCheck"));
    EXPECT_EQ(app.text("propose/cost1/txtCost"), "消耗100" + userModel::getFormatName({1, 4, 0, 100}));
    EXPECT_EQ(app.text("propose/cost2/txtCost"), "消耗" + name55());
    EXPECT_EQ(app.text("propose/cost2/txtHave"), "现有数量：3");
    shot("marriage_propose");
    // Nothing typed, letters, zero, a negative number, and 2147483648, which is one more than a
    // signed 32-bit integer can hold (2^31 - 1 = 2147483647).
    for (const char* bad : {"", "abc", "0", "-3", "2147483648"}) {
        type(bad);
        press("propose/cost1/btnChoose", 100);
        EXPECT_TRUE(app.shows("请输入正确玩家编号")) << bad;
        app.advance(1500);
    }
    // 70007 is the player's own number. It is well formed, so it passes the first check and is
    // turned down by the second, still without a request.
    type("70007");
    press("propose/cost1/btnChoose", 100);
    EXPECT_TRUE(app.shows("不能向自己提亲！"));
    app.advance(1500);
    EXPECT_TRUE(app.server().received("150201").empty());
    ASSERT_TRUE(app.find("propose"));
    EXPECT_EQ(field()->text(), "70007");  // the dialog stays with what was typed
    type("80001");
    press("propose/cost1/btnChoose", 100);
    ASSERT_EQ(app.server().received("150201").size(), 1u);
    // The number goes out as the text that was typed. marryType 2 is a proposal to one player, and
    // useType 2 means paid in ingots; the proposal to the whole server below sends marryType 1,
    // and an item cost sends useType 1.
    marriagetest::expectFields(app.server().received("150201")[0],
                               {{"goalUserID", "80001"}, {"marryType", 2}, {"useType", 2}, {"childID", 114}});
    EXPECT_EQ(userModel::data.gold, gold - 100);
    EXPECT_EQ(app.text("gProposed/txtWho"), "王大人");
    EXPECT_EQ(app.text("gProposed/txtTail"), "提亲！");
    EXPECT_FALSE(app.find("propose"));
    EXPECT_FALSE(app.find("chooser"));
    // The panel and the row are redrawn for the proposal.
    EXPECT_EQ(action(), "终止联姻");
    EXPECT_EQ(app.text("top/gBubble/txtWho"), "王大人");
    EXPECT_TRUE(app.find("childList/row" + std::to_string(rowOf(114)) + "/imgIcon"));
    app.advance(1300);
    EXPECT_FALSE(app.find("gProposed"));
}

TEST_F(MarriageDialogs, a_proposal_to_the_whole_server_sends_zero_and_an_item_cost_is_checked) {
    // Rank 3 with two item costs: three rows.
    for (auto& row : serverData::data["childIdentity"])
        if (row["identityID"] == 3) row["marryFormat"] = json::array({{2, 55, 0, 2}, {2, 1, 0, 3}});
    // Stock and cost rows must be set before the dialog opens, because it writes both the costs
    // and the count in hand when it is built.
    userModel::data.props[1].number = 5;
    proposeDialog(112);
    EXPECT_EQ(app.text("propose/cost1/txtCost"), "消耗300" + userModel::getFormatName({1, 4, 0, 300}));
    EXPECT_EQ(app.text("propose/cost2/txtCost"), "消耗" + name55());
    EXPECT_EQ(app.text("propose/cost3/txtCost"), "消耗3" + userModel::getFormatName({2, 1, 0, 3}));
    EXPECT_EQ(app.text("propose/cost3/txtHave"), "现有数量：5");
    type("123");
    press("gModeAll/btnMode", 100);
    EXPECT_FALSE(field());
    EXPECT_TRUE(app.find("gModeAll/imgCheck"));
    press("gModeOne/btnMode", 100);
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text(), "");  // made anew
    type("456");
    press("gModeAll/btnMode", 100);
    // The stock drops after the dialog is on screen: 1 in hand against a cost of 2. The check must
    // therefore read the count at the press, not the one shown.
    userModel::data.props[55].number = 1;
    press("propose/cost2/btnChoose", 100);
    EXPECT_TRUE(app.shows(name55() + "数量不足！"));
    EXPECT_TRUE(app.server().received("150201").empty());
    app.advance(1500);
    press("propose/cost3/btnChoose", 100);
    ASSERT_EQ(app.server().received("150201").size(), 1u);
    // The number typed before the switch of mode is dropped and 0 is sent. The third cost takes
    // three of item 1, so 5 - 3 leaves 2, checked below.
    marriagetest::expectFields(app.server().received("150201")[0],
                               {{"goalUserID", 0}, {"marryType", 1}, {"useType", 1}, {"childID", 112}});
    EXPECT_EQ(userModel::data.props[1].number, 2);
    EXPECT_EQ(app.text("gProposed/txtWho"), "全服");
    EXPECT_EQ(app.text("gProposed/txtTail"), "进行提亲！");
    EXPECT_EQ(app.text("top/gBubble/txtWho"), "全服");
}

TEST_F(MarriageDialogs, the_name_on_the_panel_renames_for_ingots_and_redraws_the_panel_and_its_row) {
    select(112);
    press("top/btnName");
    auto field = std::dynamic_pointer_cast<engine::widget::TextField>(app.find("renameDialog/txtName"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "林七郎");
    EXPECT_TRUE(app.shows("20"));
    field->typeText("林长青");
    app.advance(50);
    press("renameDialog/btnOk", 300);
    ASSERT_EQ(app.server().received("150101").size(), 1u);
    marriagetest::expectFields(app.server().received("150101")[0], {{"childID", 112}, {"nickName", "林长青"}});
    EXPECT_TRUE(app.shows("改名成功！"));
    EXPECT_FALSE(app.find("renameDialog"));
    EXPECT_EQ(app.text("top/txtName"), "林长青");
    EXPECT_EQ(userModel::data.gold, 980);
    // rowOf looks for the new name, as the model already has it. If the row still showed the old
    // one, rowOf would give 0 and this check would fail.
    EXPECT_EQ(app.text("childList/row" + std::to_string(rowOf(112)) + "/txtName"), "林长青");
}

TEST_F(MarriageDialogs, withdrawing_tells_each_result_and_refunds_or_plays_the_wedding) {
    const std::string refund200 = "终止成功，已返还 " + gFunc::getAwardToStr({{1, 4, 0, 200}});
    struct Case {
        // Without a reply the test-set answer is cleared and the withdrawal goes through with a
        // refund. With one, the server says that the request doesn't exist and no ingots come
        // back.
        int childID;
        std::optional<json> reply;
        std::vector<std::string> dialogs;
    } cases[] = {
        {110, std::nullopt, {"本次提亲被拒绝！", refund200}},
        {111, std::nullopt, {"本次提亲已超时！", "终止成功，已返还 " + gFunc::getAwardToStr({{1, 4, 0, 100}})}},
        {108, json{{"stat", 1}, {"info", {0, json::array()}}}, {"请求不存在！"}},
        {108, std::nullopt, {"终止成功，已返还 " + gFunc::getAwardToStr({{1, 4, 0, 100}})}},
    };
    // The order matters for 108. Its first pass ends in "请求不存在！" and leaves the proposal open, so
    // the second pass can still withdraw it. Turned round, the second would find a free child
    // without a withdraw button.
    for (const auto& c : cases) {
        if (c.reply)
            app.server().reply("150205", *c.reply);
        else
            app.server().clearReply("150205");
        const int64_t gold = userModel::data.gold;
        select(c.childID);
        ASSERT_EQ(action(), "终止联姻") << c.childID;
        press("top/btnAction");
        EXPECT_TRUE(app.shows("是否终止联姻"));
        okDialog();
        for (const auto& text : c.dialogs) {
            EXPECT_TRUE(app.shows(text)) << c.childID << " " << text;
            okDialog();
        }
        EXPECT_EQ(app.server().received("150205").back()["childID"], c.childID);
        // The request numbers follow the child ids: 110 gives 6003, 111 gives 6004 and 108 gives
        // 6001. This catches a request that names the right child with another child's proposal.
        EXPECT_EQ(app.server().received("150205").back()["requestID"], 6000 + c.childID - 107);
        const bool refunded = !c.reply;
        EXPECT_EQ(userModel::data.gold > gold, refunded) << c.childID;
        // The panel is rebuilt from the record as the reply left it.
        EXPECT_EQ(action(), refunded ? "联姻" : "终止联姻") << c.childID;
    }
}

TEST_F(MarriageDialogs, a_withdrawal_the_other_side_has_accepted_plays_the_wedding_then_the_unmarried_tab) {
    select(109);
    press("top/btnAction");
    // Two dialogs follow each other: the first okDialog confirms the withdrawal, the second closes
    // the news that the other side has agreed. Only then does the wedding start.
    okDialog();
    EXPECT_TRUE(app.shows("亲家已同意，无法终止！"));
    okDialog();
    weddingEndsUnmarried(109, "冯公子");
    // A marriage made this way leaves status 5, while the announced ones end at 6.
    EXPECT_EQ(child(109).status, 5);
}

TEST_F(MarriageDialogs, the_candidates_count_down_to_a_free_refresh_and_a_paid_one_costs_exactly_one_hundred) {
    // As the checks below use them, a row holds the father's name second, the child's name fourth,
    // then the sex, the rank and the total, with the number of the request last.
    const json rows = {{1, "王大人", 0, "王小姐", 2, 1, 150, 1, 5001}, {2, "李大人", 0, "李小姐", 2, 1, 180, 2, 5002}};
    select(114);
    press("top/btnAction");
    // From the start of a second, so that the list opens within the same second.
    app.advance(1000 - std::fmod(engine::clock::msSinceStart(), 1000.0) + 1);
    // The free refresh comes an hour after the time in the reply: 3600 - 600 = 3000 seconds, shown
    // as 00:50:00.
    app.server().reply("150202", {{"stat", 1}, {"info", {timelib::getCurTime() - 600, rows}}});
    press("chooser/btnLook", 100);
    ASSERT_TRUE(app.find("candidates"));
    EXPECT_TRUE(app.find("chooser"));  // beneath
    EXPECT_EQ(app.server().received("150202")[0]["childID"], 114);
    const std::pair<const char*, const char*> shown[] = {
        {"txtCountdown", "刷新倒计时：00:50:00"}, {"cand1/txtName", "王小姐"}, {"cand1/txtFather", "父亲：王大人"},
        {"cand2/txtIdentity", "身份：童生"},     {"cand2/txtAttr", "属性：180"}, {"txtName", "林九郎"},
        {"txtAttr", "属性：120"},               {"txtFather", "父亲：林大人"}};
    for (const auto& [path, text] : shown) EXPECT_EQ(app.text(std::string("candidates/") + path), text) << path;
    EXPECT_FALSE(app.find("candidates/cand3"));
    shot("marriage_candidates");
    app.advance(1000);
    EXPECT_EQ(app.text("candidates/txtCountdown"), "刷新倒计时：00:49:59");
    const int64_t now = timelib::getCurTime();
    // 99 ingots: the recharge offer, nothing sent.
    userModel::data.gold = 99;
    press("candidates/btnRefresh");
    EXPECT_TRUE(app.shows("是否消耗"));
    EXPECT_TRUE(app.shows("进行刷新"));
    press("gOk");
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
    EXPECT_TRUE(app.server().received("150203").empty());
    press("gCancel/btn");
    // 100: sent, exactly 100 spent, the count shown anew; the renewal is already due.
    userModel::data.gold = 100;
    // The reply says gold 5, yet the count must end at 0: the client takes exactly 100 from its
    // own 100 and doesn't copy this field. The time lies 4000 seconds back, more than the hour, so
    // the countdown stops at zero instead of going below.
    app.server().reply("150203", {{"stat", 1}, {"info", {now - 4000, json::array({rows[1]})}}, {"gold", 5}});
    press("candidates/btnRefresh");
    press("gOk");
    ASSERT_EQ(app.server().received("150203").size(), 1u);
    EXPECT_EQ(userModel::data.gold, 0);
    EXPECT_EQ(app.text("candidates/txtGold"), "0");
    EXPECT_EQ(app.text("candidates/cand1/txtName"), "李小姐");
    EXPECT_EQ(app.text("candidates/txtCountdown"), "刷新倒计时：00:00:00");
    // Free now: asks nothing.
    app.server().reply("150202", {{"stat", 1}, {"info", {now, json::array()}}});
    // When the hour is up, the same button sends the free request 150202 again instead of the paid
    // 150203, with no question before it.
    press("candidates/btnRefresh");
    EXPECT_EQ(app.server().received("150202").size(), 2u);
    EXPECT_FALSE(app.shows("进行刷新"));
    EXPECT_EQ(app.text("candidates/txtEmpty"), "暂无招亲对象");
    press("candidates/box/btnClose");
    EXPECT_FALSE(app.find("candidates"));
    EXPECT_TRUE(app.find("chooser"));
}

TEST_F(MarriageDialogs, consenting_to_candidate_one_sends_index_one_and_ends_with_the_wedding) {
    select(114);
    press("top/btnAction");
    press("chooser/btnLook");
    press("candidates/cand1/btnMarry");
    ASSERT_TRUE(app.find("consent"));
    EXPECT_EQ(app.text("consent/txtTip"), "请选择合适的联姻消耗方式：");
    EXPECT_EQ(app.text("consent/cost1/txtCost"), "消耗100" + userModel::getFormatName({1, 4, 0, 100}));
    EXPECT_EQ(app.text("consent/cost2/txtCost"), "消耗" + name55());
    shot("marriage_consent");
    const int64_t items = userModel::data.props[55].number;
    press("consent/cost2/btnChoose", 100);
    ASSERT_EQ(app.server().received("150204").size(), 1u);
    // The index is the place in the candidate list counted from 1, and requestID comes from the
    // last value of that row. A consent from the incoming list sends index 0 instead.
    marriagetest::expectFields(app.server().received("150204")[0],
                               {{"index", 1}, {"requestID", 5001}, {"childID", 114}, {"useType", 1}});
    // Married: the reward (one item 55) and the cost (one item 55) both land.
    EXPECT_EQ(userModel::data.props[55].number, items);
    weddingEndsUnmarried(114, "王小姐");
    EXPECT_FALSE(app.find("candidates"));
    EXPECT_FALSE(app.find("chooser"));
}

TEST_F(MarriageDialogs, incoming_proposals_are_refused_one_by_one_or_all_and_the_badge_follows) {
    press("gIncoming/btnIncoming");
    ASSERT_EQ(app.server().received("150207").size(), 1u);
    ASSERT_TRUE(app.find("incoming"));
    EXPECT_EQ(app.text("incoming/row1/txtName"), "周小姐");
    EXPECT_EQ(app.text("incoming/row1/txtFather"), "父亲：周大人");
    EXPECT_EQ(app.text("incoming/row1/txtAttr"), "属性：620");
    // Nothing follows the slash for a girl of rank 3, whose cost is in ingots alone, while the row
    // below names an item as the other way to pay.
    EXPECT_EQ(app.text("incoming/row1/txtCost"), "300/");
    EXPECT_EQ(app.text("incoming/row3/txtCost"), "100/" + name55());
    EXPECT_TRUE(app.find("incoming/row1/gFrame/imgBody"));
    shot("marriage_incoming");
    // A drag that starts on a button scrolls the list and presses nothing.
    const auto before = drawn::landing(app.find("incoming/row1/txtName"));
    const auto at = drawn::landing(app.find("incoming/row2/btnRefuse"));
    // Drags 150 upwards from the middle of the refuse button, in ten steps. The list must move by
    // more than 50 and no refusal may go out, or a player who scrolls would turn down a proposal
    // by accident.
    engine::input::drag({(at.xMin + at.xMax) / 2, (at.yMin + at.yMax) / 2},
                        {(at.xMin + at.xMax) / 2, (at.yMin + at.yMax) / 2 - 150}, 10);
    app.advance(600);
    EXPECT_LT(drawn::landing(app.find("incoming/row1/txtName")).yMin, before.yMin - 50);
    EXPECT_TRUE(app.server().received("150206").empty());
    press("incoming/row2/btnRefuse");
    EXPECT_EQ(app.server().received("150206")[0]["requestID"], 7002);
    // The rows below move up: 郑小姐 takes the place of the refused second row and there is no third
    // any more. The badge keeps its 3 until the list is closed.
    EXPECT_EQ(app.text("incoming/row2/txtName"), "郑小姐");
    EXPECT_FALSE(app.find("incoming/row3"));
    // The badge is redrawn as the list closes.
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "3");
    press("incoming/box/btnClose");
    EXPECT_FALSE(app.find("incoming"));
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "2");
    app.server().reply("150207", {{"stat", 1}, {"info", {{1, "周大人", 0, "周小姐", 2, 3, 620, 0, 7001}}}});
    press("gIncoming/btnIncoming");
    press("incoming/btnRefuseAll");
    // A requestID of 0 refuses the whole list, so a single row must not send 0 for want of a
    // number.
    EXPECT_EQ(app.server().received("150206").back()["requestID"], 0);
    EXPECT_FALSE(app.find("incoming/incomingList"));
    EXPECT_EQ(app.text("incoming/txtEmpty"), "暂无提亲请求");
    EXPECT_FALSE(visible("incoming/btnRefuseAll"));
    press("incoming/box/btnClose");
    EXPECT_FALSE(app.find("gIncoming/gBadge"));
    // Nothing to refuse: told, nothing sent.
    app.server().reply("150207", {{"stat", 1}, {"info", json::array()}});
    press("gIncoming/btnIncoming");
    EXPECT_EQ(app.text("incoming/txtEmpty"), "暂无提亲请求");
    // Earlier steps have already sent refusals, so the count is kept to show that this press adds
    // none.
    const auto refusals = app.server().received("150206").size();
    press("incoming/btnRefuseAll", 100);
    EXPECT_TRUE(app.shows("暂无提亲请求!"));
    EXPECT_EQ(app.server().received("150206").size(), refusals);
}

TEST_F(MarriageDialogs, the_picker_offers_free_boys_of_the_girls_rank_in_either_order_and_consents_with_index_zero) {
    // A copy of its own, so that the new id, name and force don't change 112. Both boys share a
    // rank but differ in total, 600 against 520, which gives the sorting something to turn round.
    // It has to be in the map before the picker opens.
    auto another = std::make_shared<childModel::Child>(child(112));
    another->childID = 116;
    another->nickName = "林小七";
    another->force = 100;  // total 520
    userModel::data.childs[116] = another;
    press("gIncoming/btnIncoming");
    press("incoming/row1/btnPick");
    ASSERT_TRUE(app.find("picker"));
    // The label names the order now in use, not the one a tap would bring: it says descending
    // while 林七郎 with 600 stands first, and ascending once 林小七 with 520 does.
    EXPECT_EQ(app.text("picker/btnSort/txtLabel"), "属性降序");
    EXPECT_EQ(app.text("picker/card1/txtName"), "林七郎");
    EXPECT_EQ(app.text("picker/card2/txtName"), "林小七");
    EXPECT_FALSE(app.find("picker/card3"));
    shot("marriage_picker");
    press("picker/btnSort", 100);
    EXPECT_EQ(app.text("picker/btnSort/txtLabel"), "属性升序");
    EXPECT_EQ(app.text("picker/card1/txtName"), "林小七");
    EXPECT_EQ(app.text("picker/card1/txtAttr"), "属性：520");
    // Someone else was quicker: told, nothing charged, the main view again with the badge lowered.
    const int64_t gold = userModel::data.gold;
    press("picker/card1/btnMarry");
    press("consent/cost1/btnChoose", 100);
    marriagetest::expectFields(app.server().received("150204").back(),
                               {{"index", 0}, {"requestID", 7001}, {"childID", 116}, {"useType", 2}});
    EXPECT_TRUE(app.shows("对方已与别人联姻"));
    // The client may take the 300 ingots only after the server has accepted. On this refusal the
    // gold stays as it was, yet the proposal is gone, so the badge drops from 3 to 2.
    EXPECT_EQ(userModel::data.gold, gold);
    EXPECT_FALSE(app.find("picker"));
    EXPECT_FALSE(app.find("incoming"));
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "2");
    // A marriage from the incoming list: the wedding, then the unmarried tab with the badge lower again.
    press("gIncoming/btnIncoming");
    press("incoming/row1/btnPick");
    EXPECT_EQ(app.text("picker/card1/txtName"), "林七郎");
    press("picker/card1/btnMarry");
    press("consent/cost1/btnChoose", 100);
    weddingEndsUnmarried(112, "周小姐");
    EXPECT_EQ(userModel::data.gold, gold - 300);
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "2");  // three fetched anew, one answered
    // A boy of rank 2 answers nothing of a girl of rank 3; no match says so.
    app.server().reply("150207", {{"stat", 1}, {"info", {{1, "吴大人", 0, "吴小姐", 2, 6, 5000, 0, 7009}}}});
    press("gIncoming/btnIncoming");
    press("incoming/row1/btnPick");
    EXPECT_EQ(app.text("picker/txtEmpty"), "无满足要求的子嗣");
}

TEST_F(MarriageDialogs, other_players_rows_with_hostile_values_draw_without_their_pictures) {
    // Four broken rows: text where numbers belong, an object and a number where names belong, a
    // bare string, and an empty array. Each must still get its row, so one bad entry can't hide
    // the others.
    app.server().reply("150207", {{"stat", 1},
                                  {"info", {{1, "<b>坏</b>", 0, "x", "2; rm -rf", "../../7", "9e999", 0, "abc"},
                                            {1, {{"a", 1}}, 0, 1234567, 7, -1, -5, 0, 1},
                                            "row",
                                            json::array()}}});
    press("gIncoming/btnIncoming");
    ASSERT_TRUE(app.find("incoming/row1"));
    // Without a number of its own the row refuses nothing (0 would refuse them all).
    press("incoming/row1/btnRefuse", 100);
    EXPECT_TRUE(app.shows("请求不存在！"));
    EXPECT_TRUE(app.server().received("150206").empty());
    // The tags appear as typed: the name of another player is shown as plain text and not read as
    // markup.
    EXPECT_EQ(app.text("incoming/row1/txtFather"), "父亲：<b>坏</b>");
    EXPECT_FALSE(app.find("incoming/row1/gFrame/imgBody"));
    EXPECT_FALSE(app.find("incoming/row1/imgHonor"));
    EXPECT_EQ(app.text("incoming/row2/txtName"), "1234567");
    EXPECT_FALSE(app.find("incoming/row2/gFrame/imgBody"));
    EXPECT_TRUE(app.find("incoming/row4"));
    // "soon" is no time, so the countdown falls back to zero. Rank 99 has no title, which leaves
    // the identity empty after its label, and sex 3 gives no figure.
    app.server().reply("150202", {{"stat", 1}, {"info", {"soon", {{0, "甲", 0, "乙", 3, 99, "多", "../1", 5}}}}});
    press("incoming/box/btnClose");
    select(114);
    press("top/btnAction");
    press("chooser/btnLook");
    EXPECT_EQ(app.text("candidates/cand1/txtIdentity"), "身份：");
    EXPECT_FALSE(app.find("candidates/cand1/gFrame/imgBody"));
    EXPECT_EQ(app.text("candidates/txtCountdown"), "刷新倒计时：00:00:00");
    EXPECT_TRUE(drawn::frameIsHonest("marriage_hostile"));
}

TEST_F(MarriageDialogs, each_list_reads_the_sex_of_other_players_rows_its_own_way) {
    // Incoming rows: 2 a girl, any other value a boy. Candidate rows: 1 a boy, 2 a girl, else no figure.
    const auto peerRow = [](json sex, int64_t requestID) {
        // Rank, total and the rest are the same in each row, so a difference in the picture can
        // come only from the sex.
        return json::array({1, "某大人", 0, "某人", sex, 2, 300, 1, requestID});
    };
    app.server().reply("150207", {{"stat", 1}, {"info", {peerRow(2, 1), peerRow(1, 2), peerRow(7, 3), peerRow("x", 4)}}});
    app.server().reply("150202", {{"stat", 1}, {"info", {timelib::getCurTime(), {peerRow(1, 5), peerRow(2, 6), peerRow(7, 7)}}}});
    const auto body = [this](const std::string& row) {
        auto img = std::dynamic_pointer_cast<engine::Image>(app.find(row + "/gFrame/imgBody"));
        // Reduces the path to its last folder and file name, such as "girl/2.png", so the check
        // doesn't depend on where the assets lie. A missing figure gives an empty text, which is
        // what the third candidate expects.
        return img && img->asset() ? std::filesystem::path(img->asset()->path).parent_path().filename().string() +
                                         "/" + std::filesystem::path(img->asset()->path).filename().string()
                                   : std::string();
    };
    press("gIncoming/btnIncoming");
    const std::pair<const char*, const char*> incoming[] = {
        {"incoming/row1", "girl/2.png"}, {"incoming/row2", "boy/2.png"}, {"incoming/row3", "boy/2.png"}, {"incoming/row4", "boy/2.png"}};
    for (const auto& [row, picture] : incoming) EXPECT_EQ(body(row), picture) << row;
    press("incoming/box/btnClose");
    select(114);
    press("top/btnAction");
    press("chooser/btnLook");
    const std::pair<const char*, const char*> candidates[] = {
        {"candidates/cand1", "boy/2.png"}, {"candidates/cand2", "girl/2.png"}, {"candidates/cand3", ""}};
    for (const auto& [row, picture] : candidates) EXPECT_EQ(body(row), picture) << row;
}

TEST_F(MarriageDialogs, buttons_play_their_sound_once_and_the_proposal_choice_none) {
    struct Step {
        const char* tap;
        int buttons;
    } steps[] = {
        {"tabMarried/btn", 1}, {"tabUnmarried/btn", 1}, {"gIncoming/btnIncoming", 1}, {"incoming/box/btnClose", 1},
    };
    for (const auto& st : steps) {
        // Cleared before each press, so the expected 1 is the sound of that press alone and would
        // show a button that plays it twice.
        engine::audio::clearRecords();
        press(st.tap);
        EXPECT_EQ(plays("button"), st.buttons) << st.tap;
    }
    // Of the proposal bubbles only the one to a player speaks; both pop in again.
    for (const auto& [childID, sounds] : {std::pair{109, 1}, {108, 0}}) {
        select(childID);
        // Lets the first pop-in end. The scale is then read only 50 ms after the tap, when a
        // bubble that starts again is still small; one that hadn't restarted would stand at full
        // size.
        app.advance(500);
        auto bubble = app.find("top/gBubble");
        ASSERT_TRUE(bubble) << childID;
        engine::audio::clearRecords();
        press("top/gBubble/btnBubble", 50);
        EXPECT_EQ(plays("button"), sounds) << childID;
        EXPECT_LT(bubble->xScale, 0.9) << childID;  // popping in from small
    }
    proposeDialog(114);
    engine::audio::clearRecords();
    // The cost button keeps silent even when the press is turned down, while the close buttons of
    // the two dialogs play their sound once each.
    press("propose/cost1/btnChoose", 100);  // refused: no number
    EXPECT_EQ(plays("button"), 0);
    engine::audio::clearRecords();
    press("propose/box/btnClose");
    EXPECT_EQ(plays("button"), 1);
    EXPECT_FALSE(app.find("propose"));
    engine::audio::clearRecords();
    press("chooser/btnClose");
    EXPECT_EQ(plays("button"), 1);
    EXPECT_FALSE(app.find("chooser"));
}

}  // namespace
