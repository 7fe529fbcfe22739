// The children screen as a player uses it, against the local server: the card, the seats, the
// one-key bar, training, naming, restoring, the exam and buying a seat.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/childViewModel.h"
#include "tools/timelib.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/cusScrollView.h"
#include "children_support.h"

using nlohmann::json;
using scene::home::childViewModel;

namespace {

// Drives the children screen by taps on named display objects and checks three things after each
// step: the request sent, the player's records and what is drawn. SetUp only logs in, so a test
// can still change records before open() goes to the scene. The card shows the child of the
// selected seat, and seats follow the order of the minors, so seats 1 to 4 are 104 to 107. Changes
// made straight to a record show only once something redraws, which is why tests tap a seat or
// reopen the screen afterwards.
class ChildrenScreen : public ::testing::Test {
  protected:
    void SetUp() override { childtest::loginWithChildren(app); }

    childModel::Child& child(int id) { return *userModel::data.childs.at(id); }
    // A failed ASSERT leaves only this helper, not the test that called it. The 400 ms let the
    // scene change finish before its name is checked.
    void open(json params = json::object()) {
        gFunc::gotoScene("home.childView", {.params = {.values = params}});
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.childView");
    }
    bool visible(const std::string& path) { return app.drawn(path); }
    // The label tells which action a tap on the card's one button will start, so tests read it to
    // learn the state of the selected child.
    std::string action() { return app.text("card/btnAction/txtLabel"); }
    void seat(int k) {
        ASSERT_TRUE(app.tap("seatList/seat" + std::to_string(k) + "/btn"));
        app.advance(100);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    harness::ClientHarness app;
};

TEST_F(ChildrenScreen, opens_on_the_first_named_minor_with_vitality_and_draws_its_card_and_seats) {
    open();
    ASSERT_EQ(app.server().received("150100").size(), 1u);
    EXPECT_EQ(app.server().received("150100")[0]["guid"], "G-CHILD");
    EXPECT_EQ(userModel::data.childSeat, 5);
    EXPECT_EQ(app.text("txtSeat"), "当前席位：4/5");
    // Seat 1: 林小虎, level 12 of 30, four of six vitality points.
    EXPECT_EQ(app.text("card/txtName"), "林小虎");
    EXPECT_EQ(app.text("card/txtLv"), "等级：12/30");
    EXPECT_EQ(app.text("card/txtAttr"), "属性：93");
    EXPECT_EQ(app.text("card/txtForce"), "武力：30");
    EXPECT_TRUE(app.shows("母亲：" + userModel::data.wives.at(1).name));
    EXPECT_EQ(app.text("card/txtExp"), "经验:40/3380");
    EXPECT_EQ(action(), "培养");
    // The countdown belongs to a child at 0 points; 104 has 4.
    EXPECT_FALSE(app.find("card/gVitality/txtCountdown"));
    // One dot per point of the VIP row's cap.
    const int64_t cap = userModel::getVitalityMax().value_or(0);
    ASSERT_GE(cap, 4);
    EXPECT_TRUE(app.find("card/gVitality/gDots/dot" + std::to_string(cap)));
    EXPECT_FALSE(app.find("card/gVitality/gDots/dot" + std::to_string(cap + 1)));
    // The bar shows 40 of 3380 from its left end.
    auto bar = app.find("card/imgExp");
    ASSERT_TRUE(bar);
    const auto fill = drawn::fill(bar);
    // 40 / 3380 is about 0.0118, so the tolerance accepts roughly 0.006 to 0.018: narrow enough
    // that an empty bar fails.
    EXPECT_NEAR(fill.fraction, 40.0 / 3380, 0.006);
    EXPECT_NEAR(fill.xMin, drawn::landing(bar).xMin, 3);
    // Seats: four minors, one free seat, then the extension row.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"seat1/txtName", "林小虎"}, {"seat2/txtName", "请大人赐名"}, {"seat3/txtVitality", "等待科举"},
        {"seat4/txtVitality", "活力:0/" + std::to_string(cap)},
        {"seat1/txtVitality", "活力:4/" + std::to_string(cap)}, {"seat5/txtEmpty", "空闲"},
        {"seatExtend/txtExtend", "点击扩建子嗣席位"}};
    // The name line of an unnamed child asks for a name, and the vitality line of a capped child
    // says it awaits the exam in place of its points.
    for (const auto& [path, text] : rows) EXPECT_EQ(app.text("seatList/" + path), text) << path;
    // imgS is drawn on the selected seat alone, and the other tests find the selection by it.
    EXPECT_TRUE(visible("seatList/seat1/imgS"));
    EXPECT_FALSE(visible("seatList/seat2/imgS"));
    // Five seats unlock the one-key bar; a minor can train.
    EXPECT_TRUE(app.find("gOneKey/btnOneKey"));
    shot("children_screen");
}

// The order checked here is: level cap gives the exam, then no vitality gives restoring, then no
// name gives naming, and training is what remains. The loop takes one child for each action; the
// end of the test combines conditions to show which one wins.
TEST_F(ChildrenScreen, the_action_follows_its_precedence_seat_by_seat) {
    open();
    struct Case {
        int seat;
        const char* action;
        bool vitalityShown, countdown;
    } cases[] = {{1, "培养", true, false}, {2, "赐名", true, false}, {3, "科举", false, false}, {4, "恢复", true, true}};
    for (const auto& c : cases) {
        seat(c.seat);
        EXPECT_EQ(action(), c.action) << c.seat;
        EXPECT_TRUE(visible("seatList/seat" + std::to_string(c.seat) + "/imgS")) << c.seat;
        EXPECT_EQ(visible("card/gVitality"), c.vitalityShown) << c.seat;
        EXPECT_EQ(static_cast<bool>(app.find("card/gVitality/txtCountdown")), c.countdown) << c.seat;
    }
    // At 0 the countdown gives the time to the next point, and the point's arrival refreshes.
    EXPECT_EQ(app.text("card/gVitality/txtCountdown"), "(03:00:00)");
    shot("children_screen_restore");
    const int64_t cap = userModel::getVitalityMax().value_or(0);
    // Two seconds short of three hours since its last point.
    child(107).trainTime = timelib::getCurTime() - 10800 + 2;
    app.advance(1000);
    EXPECT_EQ(app.text("card/gVitality/txtCountdown"), "(00:00:01)");
    // 1000 + 1500 ms pass the 2 s that were left, so the point arrives with no tap: the countdown
    // goes, the action changes from restoring to training, and seat 4 shows 1 point.
    app.advance(1500);
    EXPECT_FALSE(app.find("card/gVitality/txtCountdown"));
    EXPECT_EQ(action(), "培养");
    EXPECT_EQ(app.text("seatList/seat4/txtVitality"), "活力:1/" + std::to_string(cap));
    // An unnamed child at 0 offers restoring, not naming.
    child(105).trainTimes = 0;
    // The tap redraws the card from the changed record.
    seat(2);
    EXPECT_EQ(action(), "恢复");
    // A capped child offers the exam whatever its name and vitality.
    child(106).nickName.clear();
    child(106).trainTimes = 0;
    seat(3);
    EXPECT_EQ(action(), "科举");
    EXPECT_EQ(app.text("card/txtExp"), "经验:Max");
}

TEST_F(ChildrenScreen, training_sends_the_child_and_shows_the_new_level_with_the_banner) {
    open();
    app.tap("card/btnAction");
    // The steps are short because the banner and the gains are passing effects: the banner is
    // looked for at 50 ms, the first gain at 450 ms, and the settled card at 1450 ms. By then
    // trainBlock must be gone too.
    app.advance(50);
    ASSERT_EQ(app.server().received("150102").size(), 1u);
    EXPECT_EQ(app.server().received("150102")[0]["childID"], 104);
    EXPECT_TRUE(app.find("gLevelUp"));
    app.advance(400);
    EXPECT_TRUE(app.find("gGain1"));
    shot("children_level_up");
    app.advance(1000);
    // One training takes one point, 4 to 3, and here brings level 12 to 13 and force 30 to 33.
    EXPECT_EQ(child(104).lv, 13);
    EXPECT_EQ(app.text("card/txtLv"), "等级：13/30");
    EXPECT_EQ(app.text("card/txtForce"), "武力：33");
    EXPECT_EQ(app.text("seatList/seat1/txtVitality"),
              "活力:3/" + std::to_string(userModel::getVitalityMax().value_or(0)));
    EXPECT_FALSE(app.find("trainBlock"));
}

TEST_F(ChildrenScreen, the_exam_reveals_the_adult_and_returns_to_seat_one_without_it) {
    open();
    seat(3);
    app.tap("card/btnAction");
    app.advance(100);
    ASSERT_EQ(app.server().received("150103").size(), 1u);
    EXPECT_EQ(app.server().received("150103")[0]["childID"], 106);
    EXPECT_EQ(app.server().received("150103")[0]["imageID"], 1);
    // The records change as soon as the reply lands; the reveal is looked for only 1700 ms later.
    EXPECT_EQ(child(106).isAdult, 1);
    EXPECT_EQ(child(106).identityID, 2);  // total 210 falls in 201..500
    EXPECT_EQ(userModel::data.isHadAdultChild, 1);
    app.advance(1700);
    ASSERT_TRUE(app.find("adultReveal"));
    EXPECT_TRUE(app.shows("总属性：210"));
    shot("children_adult_reveal");
    ASSERT_TRUE(app.tap("adultReveal/btnCloseReveal"));
    app.advance(100);
    EXPECT_FALSE(app.find("adultReveal"));
    EXPECT_EQ(app.text("txtSeat"), "当前席位：3/5");
    EXPECT_TRUE(visible("seatList/seat1/imgS"));
    // The minors close up when 106 leaves: 107, until now on seat 4, moves to seat 3.
    EXPECT_EQ(app.text("seatList/seat3/txtName"), "林小豹");
}

TEST_F(ChildrenScreen, a_seat_is_bought_for_the_next_price_or_the_recharge_prompt_opens) {
    open();
    // The extension row lies below the fifth seat: the player scrolls down to it.
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("seatList"));
    ASSERT_TRUE(list);
    // A time of 0 asks for a scroll without animation, so the row can be tapped soon after.
    list->scrollToPosition({.y = -200, .time = 0});
    app.advance(100);
    app.tap("seatList/seatExtend/btn");
    app.advance(400);
    EXPECT_TRUE(app.shows("扩建席位？"));
    app.tap("gOk");
    app.advance(200);
    ASSERT_EQ(app.server().received("150104").size(), 1u);
    EXPECT_EQ(userModel::data.childSeat, 6);
    EXPECT_EQ(userModel::data.gold, 4500);
    EXPECT_TRUE(app.shows("扩建成功！"));
    EXPECT_EQ(app.text("txtSeat"), "当前席位：4/6");
    EXPECT_EQ(app.text("seatList/seat6/txtEmpty"), "空闲");
    // Too few ingots for the seventh seat (800): the recharge prompt, nothing sent.
    userModel::data.gold = 799;
    app.advance(1500);
    // The list is looked up again, since the first pointer dates from before the purchase added a
    // sixth seat.
    list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("seatList"));
    list->scrollToPosition({.y = -200, .time = 0});
    app.advance(100);
    app.tap("seatList/seatExtend/btn");
    app.advance(400);
    app.tap("gOk");
    app.advance(400);
    EXPECT_EQ(app.server().received("150104").size(), 1u);
}

TEST_F(ChildrenScreen, restoring_one_child_spends_one_item_and_refreshes) {
    open();
    seat(4);
    app.tap("card/btnAction");
    app.advance(400);
    EXPECT_TRUE(app.shows("恢复活力？"));
    app.tap("gOk");
    app.advance(200);
    ASSERT_EQ(app.server().received("150105").size(), 1u);
    EXPECT_EQ(app.server().received("150105")[0]["propID"], 55);
    EXPECT_EQ(app.server().received("150105")[0]["childID"], 107);
    // Login gave 3 of item 55 and one restore uses 1. The child goes from 0 points to 1, so its
    // action turns back to training.
    EXPECT_EQ(userModel::data.props[55].number, 2);
    EXPECT_EQ(child(107).trainTimes, 1);
    EXPECT_EQ(action(), "培养");
    EXPECT_TRUE(app.shows("恢复成功！"));
}

TEST_F(ChildrenScreen, one_key_training_floats_tips_only_over_the_trainable_minors) {
    open();
    app.tap("gOneKey/btnOneKey");
    app.advance(50);
    ASSERT_EQ(app.server().received("150106").size(), 1u);
    app.advance(200);
    // 104 was trainable; 105 is unnamed, so it gets no tip; the adult 101 is updated only.
    EXPECT_TRUE(app.find("gTip1"));
    EXPECT_FALSE(app.find("gTip2"));
    // The adult's new level is stored without any effect on screen, as it has no seat here.
    EXPECT_EQ(child(101).lv, 30);
    EXPECT_EQ(child(104).lv, 13);
    shot("children_one_key");
}

TEST_F(ChildrenScreen, entering_with_a_child_that_is_no_minor_selects_seat_one) {
    // 101 is an adult and has no seat to select, so the screen falls back to seat 1; 107 is a
    // minor and gets its own seat 4.
    open({{"childID", 101}});
    EXPECT_TRUE(visible("seatList/seat1/imgS"));
    app.tap("btnClose");
    app.advance(400);
    open({{"childID", 107}});
    EXPECT_TRUE(visible("seatList/seat4/imgS"));
    EXPECT_EQ(app.server().received("150100").size(), 1u);  // once per login
}

}  // namespace

namespace {

TEST_F(ChildrenScreen, one_key_restore_with_every_candidate_below_zero_asks_nothing) {
    open();
    for (int id : {104, 105, 107}) {
        // Only 105 lacks a name, so it alone gets the new one. The present time beside the -1
        // keeps elapsed intervals from lifting the counts back to 0 or more.
        child(id).nickName = child(id).nickName.empty() ? "林小鹿" : child(id).nickName;
        child(id).trainTimes = -1;
        child(id).trainTime = timelib::getCurTime();
    }
    seat(1);
    // Closing and opening again builds the one-key bar from the changed records.
    app.tap("btnClose");
    app.advance(400);
    open();
    // The button is there because a count below 0 still counts as restorable, but the number of
    // items needed leaves such children out. The need is therefore 0, and the tap ends in a
    // message instead of a question about spending items.
    ASSERT_TRUE(app.find("gOneKey/btnOneRestore"));
    app.tap("gOneKey/btnOneRestore");
    app.advance(300);
    EXPECT_TRUE(app.shows("无可培养子嗣"));
    EXPECT_FALSE(app.shows("一键恢复活力"));
    EXPECT_TRUE(app.server().received("150107").empty());
}

}  // namespace
