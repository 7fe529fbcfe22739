// The marriage shrine as a player uses it, against the local server: the announcements and the
// wedding, the two tabs, the proposal countdown, proposing and withdrawing, the candidates, the
// incoming proposals, the child picker and the consent cost choice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/scene/Composer.h"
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

class MarriageScreen : public ::testing::Test {
  protected:
    void SetUp() override { marriagetest::loginWithAdults(app); }

    childModel::Child& child(int id) { return *userModel::data.childs.at(id); }
    // Opens the shrine and, unless told otherwise, taps the announcement away.
    void open(bool skipShow = true) {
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
    bool visible(const std::string& path) {
        auto node = app.find(path);
        if (!node) return false;
        for (auto* o = node.get(); o; o = o->parent())
            if (!o->isVisible) return false;
        return true;
    }
    // Selects row k of the shown tab.
    void row(int k) {
        // Rows below the visible part are scrolled up first, as a finger would.
        if (auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("childList"))) {
            const double bottom = list->findPath("row1") ? rowHeight() * k : 0;
            list->scrollToPosition({.y = std::min(0.0, 400 - bottom), .time = 0});
            app.advance(50);
        }
        ASSERT_TRUE(app.tap("childList/row" + std::to_string(k) + "/btn")) << k;
        app.advance(100);
    }
    double rowHeight() { return visible("tabMarried/imgOver") ? 150 : 100; }
    int rowOf(int childID) {
        for (int k = 1; k <= 12; ++k)
            if (app.text("childList/row" + std::to_string(k) + "/txtName") == child(childID).nickName) return k;
        return 0;
    }
    void select(int childID) {
        const int k = rowOf(childID);
        ASSERT_GT(k, 0) << childID;
        row(k);
    }
    void shot(const std::string& name) {
        EXPECT_FALSE(drawn::screenshot(name).empty());
        EXPECT_TRUE(drawn::frameIsHonest(name));
    }
    void okDialog() {
        ASSERT_TRUE(app.tap("gOk/btn"));
        app.advance(400);
    }
    std::string action() { return app.text("top/btnAction/txtLabel"); }

    harness::ClientHarness app;
};

TEST_F(MarriageScreen, the_announced_marriage_plays_its_wedding_credits_its_reward_and_ends_on_the_married_tab) {
    const int64_t items = userModel::data.props[55].number;
    open(false);
    ASSERT_EQ(app.server().received("150200").size(), 1u);
    ASSERT_TRUE(app.find("wedding1/gShow"));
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
    EXPECT_EQ(app.text("top/txtDate"), timelib::formatDate(child(115).family.marriageTime));
    EXPECT_EQ(app.text("childList/row" + std::to_string(rowOf(115)) + "/txtSpouseName"), "孙公子");
    EXPECT_TRUE(visible("childList/row" + std::to_string(rowOf(115)) + "/imgS"));
    EXPECT_FALSE(visible("childList/row" + std::to_string(rowOf(113)) + "/imgS"));
    EXPECT_EQ(userModel::data.props[55].number, items + 2);  // the show itself credits nothing
    shot("marriage_married_tab");
}

TEST_F(MarriageScreen, three_announcements_play_one_after_another_and_only_the_last_tap_rebuilds) {
    const int64_t items = userModel::data.props[55].number;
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
        app.advance(1700);
        ASSERT_TRUE(app.tap("wedding" + std::to_string(i) + "/btnCloseWedding")) << i;
        app.advance(100);
        if (i < 3) {
            EXPECT_TRUE(app.find("wedding" + std::to_string(i)));  // beneath the next one
            EXPECT_TRUE(app.find("wedding" + std::to_string(i + 1))) << i;
        }
    }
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
    EXPECT_FALSE(app.find("wedding1"));
    EXPECT_TRUE(visible("tabUnmarried/imgOver"));
    // 109 600, 110 350, 108 160, 111 140, 115 300 open; then 101 1000, 112 600, 103 420, 114 120 free.
    const std::vector<std::string> names = {"林四娘", "林五郎", "林十娘", "林三郎", "林六娘",
                                            "林大郎", "林七郎", "林小妹", "林九郎"};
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
    child(109).requestTime = timelib::getCurTime();
    row(1);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：72:00:00)");
    EXPECT_EQ(app.text("gIncoming/gBadge/txtNum"), "3");
    shot("marriage_unmarried_tab");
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
    select(109);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：71:00:00)");
    app.advance(1000);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：70:59:59)");
    // Selecting another row stops that countdown with its text.
    select(108);
    child(109).requestTime = 0;
    app.advance(3000);
    EXPECT_EQ(child(109).status, 2);
    // Already run out at the build: 00:00:00 for one second, then timed out.
    child(108).requestTime = timelib::getCurTime() - 3 * 86400 - 5;
    select(108);
    EXPECT_EQ(app.text("top/txtCountdown"), "(倒计时：00:00:00)");
    EXPECT_EQ(child(108).status, 1);
    app.advance(1000);
    EXPECT_FALSE(visible("top/txtCountdown"));
    EXPECT_EQ(app.text("top/txtStatus"), "（联姻请求已超时）");
    EXPECT_EQ(child(108).status, 4);
    EXPECT_EQ(action(), "终止联姻");
    EXPECT_TRUE(app.find("top/gBubble"));  // as it was until a rebuild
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

}  // namespace
