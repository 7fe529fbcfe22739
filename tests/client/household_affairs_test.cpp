// Affairs as a player uses it, against the local server: the question and the previews of its
// answers, answering, the merit bar, the countdown while none are left and the affairs order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/fs/Fs.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_fight.h"
#include "household_support.h"
#include "model/userModel.h"
#include "scene/home/affairsViewModel.h"
#include "tools/timelib.h"
#include "util/numlib.h"

using nlohmann::json;
using scene::home::affairsViewModel;
namespace ht = householdtest;

namespace {

constexpr int64_t kCool = 1800;  // the client table's affairs cool-down

class Affairs : public ::testing::Test {
  protected:
    void SetUp() override {
        ht::login(app, {{"money", 1000}, {"exp", 50}, {"gold", 20}});
        ht::setAttributes(10, 300, 200, 150);
    }
    void enter(const json& affairs) {
        app.server().reply("030300", {{"stat", 1}, {"affairs", affairs}});
        ht::open(app, "home.affairsView");
        ASSERT_EQ(ht::current(), "scene.home.affairsView");
    }
    // The share of the merit bar drawn, measured with its label out of the way.
    double barFill() {
        auto label = app.find("gTop/txtProgress");
        label->isVisible = false;
        const double f = drawn::fill(app.find("gTop/imgProgress")).fraction;
        label->isVisible = true;
        return f;
    }
    std::string answer(int i) { return app.text("gAnswer/answer" + std::to_string(i) + "/txtAnswer"); }
    std::string preview(int i) {
        const std::string at = "gAnswer/answer" + std::to_string(i) + "/gAnswerOthers/";
        return app.text(at + "txtGet") + app.text(at + "txtReward");
    }
    harness::ClientHarness app;
};

TEST(AffairsPreview, the_base_follows_the_kind_the_office_and_the_attribute) {
    harness::ClientHarness app;
    ht::login(app);
    const userModel::AwardList reward = {
        {1, 1, 0, 9}, {1, 2, 0, 9}, {1, 3, 0, 9}, {1, 5, 0, 9}, {2, 21, 0, 9}};
    const struct {
        int64_t kind, office, brains, political, charm, base;
    } cases[] = {
        {1, 5, 1, 0, 0, 5000},         // half of one, rounded down
        {1, 5, 3, 0, 0, 5001},         // 5000 + 1.5
        {1, 5, 1000, 0, 0, 5500},      // half the brains total
        {2, 10, 0, 1234, 0, 6234},     // the political total
        {3, 3, 0, 0, 100, 5030},       // the charm total
        {4, 18, 9999, 9999, 9999, 0},  // kind 4 gives no base
        {9, 7, 9999, 9999, 9999, 0},   // nor does an unknown kind
    };
    for (const auto& c : cases) {
        userModel::data.officeLV = c.office;
        ht::setAttributes(0, c.brains, c.political, c.charm);
        affairsViewModel m;
        m.data.affairs.affairsID = c.kind;
        const auto shown = m.getAnswerAward({.answerID = 1, .answerTxt = "", .rewardFormat = reward});
        const userModel::AwardList expected = {
            {1, 1, 0, c.base}, {1, 2, 0, c.base}, {1, 3, 0, c.base}, {1, 5, 0, c.office}, {2, 21, 0, 9}};
        EXPECT_EQ(shown, expected) << c.kind << " at office " << c.office;
    }
}

TEST_F(Affairs, opens_on_the_question_with_each_answer_and_its_preview) {
    enter({3, ht::kNow, 1, 2});
    ASSERT_EQ(app.server().received("030300").size(), 1u);
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：3/3");
    EXPECT_EQ(app.text("txtInstro"), "商贾请求减免赋税，大人意下如何？");
    EXPECT_EQ(answer(1), "1.准其所请，以兴商贸");
    EXPECT_EQ(answer(2), "2.赋税乃国本，不可轻免");
    // Office 1: 5000 + 0.1 x 300 for silver and soldiers, one merit.
    EXPECT_EQ(preview(1), " 获得（银两+5030、政绩+1）");
    EXPECT_EQ(preview(2), " 获得（士兵+5030、政绩+1）");
    EXPECT_TRUE(app.find("gResImage/imgAffair"));
    EXPECT_FALSE(app.find("gNoAffairs"));
    // The top bar: resources and ingots, merit 50 of the next office's 100, half the bar drawn.
    EXPECT_EQ(app.text("gResource/money/txtValue"), numlib::Y(1000));
    EXPECT_EQ(app.text("gResource/gold/txtValue"), "20");
    EXPECT_EQ(app.text("txtProgress"), "50/100");
    EXPECT_NEAR(barFill(), 0.5, 0.03);
    ht::shot("household_affairs");
}

TEST_F(Affairs, the_merit_bar_is_full_at_the_highest_office_and_empty_without_a_divisor) {
    userModel::data.officeLV = 18;
    enter({1, ht::kNow, 1, 1});
    EXPECT_EQ(app.text("txtProgress"), "50/MAX");
    EXPECT_NEAR(barFill(), 1.0, 0.03);
    // An office whose next row asks no merit draws nothing rather than dividing by zero.
    serverData::data["office"][1]["exp"] = 0;
    userModel::data.officeLV = 1;
    enter({1, ht::kNow, 1, 1});
    EXPECT_EQ(app.text("txtProgress"), "50/0");
    EXPECT_NEAR(barFill(), 0.0, 0.03);
}

TEST_F(Affairs, answering_sends_the_choice_applies_the_reward_and_shows_the_next_affair) {
    enter({3, ht::kNow, 1, 1});
    app.server().reply(
        "030301",
        {{"stat", 1}, {"affairs", {2, ht::kNow, 2, 2}}, {"reward", {{1, 3, 0, 5030}, {1, 5, 0, 1}}}});
    ASSERT_TRUE(app.tap("gAnswer/answer2/btn"));
    app.advance(100);
    const auto sent = app.server().received("030301");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["answerID"], 2);
    EXPECT_EQ(userModel::data.food, 5030);
    EXPECT_EQ(userModel::data.exp, 51);
    // The gains rise from the answer; nothing else can be pressed meanwhile.
    EXPECT_TRUE(app.find("gGain"));
    EXPECT_TRUE(app.find("answerBlock"));
    ASSERT_TRUE(app.tap("gAnswer/answer1/btn"));
    app.advance(100);
    EXPECT_EQ(app.server().received("030301").size(), 1u);
    app.advance(2500);
    EXPECT_FALSE(app.find("answerBlock"));
    EXPECT_FALSE(app.find("fadeBlock"));
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：2/3");
    EXPECT_EQ(app.text("txtInstro"), "乡绅兼并土地，佃户流离，大人如何处置？");
    EXPECT_EQ(preview(1), " 获得（粮食+5020、政绩+1）");  // kind 2: the political total
    EXPECT_EQ(app.text("txtProgress"), "51/100");
    EXPECT_EQ(app.text("gResource/food/txtValue"), numlib::Y(5030));
}

TEST_F(Affairs, with_none_left_the_countdown_runs_and_its_end_brings_one_affair_in_rhythm) {
    enter({0, ht::kNow - kCool + 10, 3, 1});
    ASSERT_TRUE(app.find("gNoAffairs"));
    EXPECT_TRUE(app.shows("暂时无政务需要处理"));
    EXPECT_EQ(app.text("gNoAffairs/txtCountdown"), "（距离下次政务: " + timelib::format(10) + "）");
    EXPECT_EQ(app.text("gNoAffairs/txtName"), "政务令");
    EXPECT_EQ(app.text("gNoAffairs/txtNum"), "（数量：0）");
    EXPECT_EQ(app.text("txtInstro"), "");
    EXPECT_FALSE(ht::visible(app, "gAnswer/answer1"));
    ht::shot("household_affairs_none");
    app.advance(9000);
    EXPECT_EQ(app.text("gNoAffairs/txtCountdown"), "（距离下次政务: " + timelib::format(1) + "）");
    app.advance(1000);
    EXPECT_FALSE(app.find("gNoAffairs"));
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：1/3");
    EXPECT_EQ(app.text("txtInstro"), "边关告急，朝廷征募兵丁，大人如何响应？");
    // The cool time moved by exactly one cool-down: answering the last affair (the reply names
    // only the count) counts the next one from there.
    app.server().reply("030301", {{"stat", 1}, {"affairs", {0}}, {"reward", json::array()}});
    ASSERT_TRUE(app.tap("gAnswer/answer1/btn"));
    app.advance(1000);
    ASSERT_TRUE(app.find("gNoAffairs"));
    // Shown at the panel's last second.
    const int64_t since = timelib::getCurTime() - (ht::kNow + 10);
    const std::string shown = app.text("gNoAffairs/txtCountdown");
    EXPECT_TRUE(shown == "（距离下次政务: " + timelib::format(kCool - since) + "）" ||
                shown == "（距离下次政务: " + timelib::format(kCool - since + 1) + "）")
        << shown;
}

TEST_F(Affairs, a_countdown_already_due_on_entry_shows_the_question_at_once) {
    enter({0, ht::kNow - kCool - 5, 2, 1});
    EXPECT_FALSE(app.find("gNoAffairs"));
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：1/3");
    EXPECT_EQ(app.text("txtInstro"), "今岁春旱，田亩龟裂，百姓忧心，大人如何应对？");
}

TEST_F(Affairs, the_affairs_order_adds_one_at_once_without_the_switch_and_asks_how_many_with_it) {
    enter({0, ht::kNow, 1, 1});
    ASSERT_TRUE(app.tap("gNoAffairs/btnUse"));
    app.advance(100);
    EXPECT_TRUE(app.shows("您没有政务令"));
    EXPECT_TRUE(app.server().received("050100").empty());

    ht::giveItem(affairsViewModel::addTimesPropID, 3);
    app.advance(1500);
    ASSERT_TRUE(app.tap("gNoAffairs/btnUse"));
    app.advance(100);
    EXPECT_FALSE(app.find("affairsCount"));
    auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["propID"], 21);
    EXPECT_EQ(sent[0]["num"], 1);
    EXPECT_EQ(sent[0]["attach"], "");
    EXPECT_FALSE(app.find("gNoAffairs"));
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：1/3");
    EXPECT_EQ(ht::itemCount(21), 2);

    // With the switch on, the dialog chooses up to the smaller of the cap and the orders held,
    // its knob starting at 1 / that number, whatever the orders held.
    userModel::sceneData.oneKeySwitch.oneKeyRestoreAffairs = 1;
    const struct {
        int64_t held, max;
    } cases[] = {{2, 2}, {5, 3}};
    for (const auto& c : cases) {
        ht::giveItem(affairsViewModel::addTimesPropID, c.held);
        enter({0, ht::kNow, 1, 1});
        ASSERT_TRUE(app.tap("gNoAffairs/btnUse"));
        app.advance(500);
        ASSERT_TRUE(app.find("affairsCount"));
        const std::string of = " / " + std::to_string(c.max);
        EXPECT_EQ(app.text("affairsCount/txtCount"), "数量：1" + of) << c.held;
        auto slider = std::dynamic_pointer_cast<gUI::Slider>(app.find("affairsCount/slider"));
        ASSERT_TRUE(slider);
        EXPECT_NEAR(slider->value, 1.0 / static_cast<double>(c.max), 1e-9) << c.held;
        for (int i = 0; i < 4; ++i) app.tap("affairsCount/btnPlus");
        EXPECT_EQ(app.text("affairsCount/txtCount"), "数量：" + std::to_string(c.max) + of) << c.held;
        EXPECT_NEAR(slider->value, 1.0, 1e-9);
        if (c.held == 2) ht::shot("household_affairs_order");
        ASSERT_TRUE(app.tap("affairsCount/btnUse"));
        app.advance(100);
        sent = app.server().received("050100");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["num"], c.max);
        EXPECT_EQ(app.text("txtAffairs"), "政务事件：" + std::to_string(c.max) + "/3") << c.held;
    }
}

TEST_F(Affairs, an_unknown_question_shows_none_and_answers_nothing) {
    const json records[] = {{2, ht::kNow, 1, 99}, {2, ht::kNow, 9, 1}};
    for (const auto& r : records) {
        enter(r);
        EXPECT_EQ(app.text("txtInstro"), "") << r.dump();
        EXPECT_FALSE(ht::visible(app, "gAnswer/answer1"));
        EXPECT_FALSE(ht::visible(app, "gAnswer/answer2"));
        app.tap("gAnswer/answer1/btn");
        app.advance(100);
    }
    EXPECT_TRUE(app.server().received("030301").empty());
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(Affairs, a_hostile_record_opens_with_what_it_can_read) {
    // Nothing readable: none left since long ago, so one is due at once, of no known kind.
    enter("no list");
    EXPECT_FALSE(app.find("gNoAffairs"));
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：1/3");
    EXPECT_EQ(app.text("txtInstro"), "");
    // A count far below zero, due since long ago, regains once and shows its affair.
    enter({-1000000000, 0, 1, 2});
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：1/3");
    EXPECT_EQ(app.text("txtInstro"), "商贾请求减免赋税，大人意下如何？");
    enter({"2", 1e300, "1", "1"});  // numbers as text; a time beyond any clock
    EXPECT_EQ(app.text("txtAffairs"), "政务事件：2/3");
    EXPECT_EQ(app.text("txtInstro"), "城中商铺争利，屡起纷争，大人如何处置？");
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(Affairs, the_head_opens_the_profile_and_the_close_button_the_hub) {
    enter({1, ht::kNow, 1, 1});
    ASSERT_TRUE(app.tap("gTop/gHead/head"));
    app.advance(300);
    EXPECT_EQ(ht::current(), "scene.home.userView");
    enter({1, ht::kNow, 1, 1});
    ASSERT_TRUE(app.tap("btnClose"));
    app.advance(500);
    EXPECT_EQ(ht::current(), "scene.home.homeView");
}

}  // namespace
