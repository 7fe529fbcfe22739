// Producing as a player uses it, against the local server: the rows and their regaining on the
// virtual clock, collecting with its checks and the miracle, restoring with levy orders and the
// one-key collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/fs/Fs.h"
#include "gamelib/gGuide.h"
#include "gamelib/gUI_fight.h"
#include "household_support.h"
#include "model/userModel.h"
#include "scene/home/affairsViewModel.h"
#include "scene/home/producingViewModel.h"
#include "tools/timelib.h"
#include "util/numlib.h"

using nlohmann::json;
using scene::home::producingViewModel;
namespace ht = householdtest;

namespace {

constexpr int64_t kCool = 1200;  // brains 300 under the local server's rules

class Producing : public ::testing::Test {
  protected:
    void SetUp() override {
        ht::login(app, {{"money", 1000}, {"food", 5000}, {"soldier", 100}});
        ht::setAttributes(10, 300, 200, 150);
    }
    void enter(const json& rows) {
        app.server().reply("030200", {{"stat", 1}, {"info", rows}});
        ht::open(app, "home.producingView");
        ASSERT_EQ(ht::current(), "scene.home.producingView");
    }
    std::string label(int row) { return app.text("row" + std::to_string(row) + "/txtLabel"); }
    bool collectShown(int row) { return ht::visible(app, "row" + std::to_string(row) + "/btnCollect"); }
    bool restoreShown(int row) { return ht::visible(app, "row" + std::to_string(row) + "/btnRestore"); }
    void collect(int row) {
        ASSERT_TRUE(app.tap("row" + std::to_string(row) + "/btnCollect")) << row;
        app.advance(100);
    }
    int flies(int row) {
        auto layer = app.find("gFly");
        int n = 0;
        if (auto* g = layer ? layer->asGroup() : nullptr)
            for (const auto& c : g->children())
                if (c->name == "fly" + std::to_string(row)) ++n;
        return n;
    }
    std::vector<std::string> gains() {
        std::vector<std::string> out;
        auto layer = app.find("gFly");
        if (auto* g = layer ? layer->asGroup() : nullptr)
            for (const auto& c : g->children())
                if (c->name.rfind("gGain", 0) == 0)
                    for (const auto& t : app.texts("gFly/" + c->name + "/txtAmount")) out.push_back(t);
        return out;
    }
    harness::ClientHarness app;
};

TEST(ProducingCool, the_rule_is_the_last_whose_min_lies_strictly_below_the_brains) {
    harness::ClientHarness app;
    ht::login(app);
    serverData::data["warehouseRuleList"] =
        json::array({{{"min", 100}, {"seconds", 1200}}, {{"min", 500}, {"seconds", 900}}});
    const struct {
        int64_t brains, cool;
    } cases[] = {{0, 1800}, {100, 1800}, {101, 1200}, {500, 1200}, {501, 900}, {99999, 900}};
    for (const auto& c : cases) {
        ht::setAttributes(0, c.brains, 0, 0);
        EXPECT_EQ(userModel::getProducingCoolTime(), c.cool) << c.brains;
    }
    // A rule of no seconds never stalls the rows: a second at the least.
    serverData::data["warehouseRuleList"] = json::array({{{"min", 0}, {"seconds", 0}}});
    ht::setAttributes(0, 10, 0, 0);
    EXPECT_EQ(producingViewModel::coolTime(), 1);
}

TEST(ProducingRegain, every_due_unit_comes_at_once_up_to_the_cap_in_whole_cool_downs) {
    harness::ClientHarness app;
    ht::login(app);  // office 1: three of each
    ht::setAttributes(0, 300, 0, 0);
    const int64_t now = timelib::getCurTime(), max = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t count, lastTime, gained, lastAfter;
    } cases[] = {
        {0, now - kCool * 5 / 2, 2, now - kCool / 2},  // two due, the third half way
        {0, now - kCool, 1, now},                      // due this very second
        {1, now - kCool * 10, 2, now - kCool * 8},     // stops at the cap
        {3, now - kCool * 10, 0, now - kCool * 10},    // at the cap nothing moves
        {0, now + 100, 0, now + 100},                  // a time ahead of the clock waits
        {0, std::numeric_limits<int64_t>::min(), 3, std::numeric_limits<int64_t>::min() + 3 * kCool},
        {0, max, 0, max},  // no overflow on either side
    };
    for (const auto& c : cases) {
        producingViewModel m;
        m.data.producing[0] = {.count = c.count, .lastTime = c.lastTime, .miracle = 0};
        EXPECT_EQ(m.regain(1), c.gained) << c.lastTime;
        EXPECT_EQ(m.data.producing[0].count, c.count + c.gained) << c.lastTime;
        EXPECT_EQ(m.data.producing[0].lastTime, c.lastAfter) << c.lastTime;
    }
    // Restoring never lifts a count above the cap.
    producingViewModel m;
    m.data.producing[1].count = 2;
    m.restored(2, 5);
    EXPECT_EQ(m.data.producing[1].count, 3);
}

TEST_F(Producing, a_refused_collection_changes_nothing) {
    enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    app.server().reply("030201", {{"stat", 0}, {"msg", "经营失败"}});
    collect(2);
    app.advance(300);
    EXPECT_TRUE(app.shows("经营失败"));
    EXPECT_EQ(userModel::data.food, 5000);
    EXPECT_EQ(label(2), "经营农产：3/3");
    EXPECT_EQ(flies(2), 0);
}

TEST_F(Producing, opens_with_a_capped_row_a_regaining_row_and_a_spent_row_counting_down) {
    enter({{3, ht::kNow - 100, 0}, {1, ht::kNow - 100, 0}, {0, ht::kNow - 300, 0}});
    ASSERT_EQ(app.server().received("030200").size(), 1u);
    EXPECT_EQ(app.server().received("030200")[0]["guid"], "G-HOUSE");
    // Office 1 allows three of each.
    EXPECT_EQ(label(1), "经营商产：3/3");
    EXPECT_EQ(label(2), "经营农产：1/3");
    EXPECT_EQ(label(3), "招募士兵：" + timelib::format(kCool - 300));
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"row1/txtLine1", "当前智力：300"}, {"row1/txtLine2", "预计收益：300"},
        {"row2/txtLine1", "当前政治：200"}, {"row2/txtLine2", "预计收益：200"},
        {"row3/txtLine1", "当前魅力：150"}, {"row3/txtLine2", "预计招募：150"},
        {"row3/txtLine3", "消耗粮草：150"}};
    for (const auto& [path, text] : lines) EXPECT_EQ(app.text(path), text) << path;
    EXPECT_FALSE(app.drawn("row1/txtLine3"));
    EXPECT_TRUE(collectShown(1) && collectShown(2) && restoreShown(3));
    EXPECT_FALSE(restoreShown(1) || collectShown(3));
    // The top bar shows the record's resources.
    EXPECT_EQ(app.text("gResource/money/txtValue"), numlib::Y(1000));
    EXPECT_EQ(app.text("gResource/food/txtValue"), numlib::Y(5000));
    // Below office 10 the one-key control is a line at the bottom right.
    EXPECT_FALSE(app.find("btnOneKey"));
    ASSERT_TRUE(app.find("txtOneKeyLock"));
    EXPECT_EQ(app.text("txtOneKeyLock"), "*正五品解锁一键征收");
    EXPECT_TRUE(drawn::liesInside(app.find("txtOneKeyLock"), {375, 1200, 750, 1334}));
    // The rows stand 340 apart from y 416.
    EXPECT_TRUE(drawn::liesInside(app.find("row1/btnCollect"), {375, 263, 750, 569}));
    EXPECT_TRUE(drawn::liesInside(app.find("row3/btnRestore"), {375, 943, 750, 1249}));
    ht::shot("household_producing");
}

TEST_F(Producing, a_row_regains_while_the_screen_is_open_and_keeps_the_servers_rhythm) {
    // Row 3 is due in 5 s; row 2 missed two units and a half during a long pause.
    enter({{3, ht::kNow, 0}, {0, ht::kNow - kCool * 5 / 2, 0}, {0, ht::kNow - kCool + 5, 0}});
    EXPECT_EQ(label(2), "经营农产：2/3");  // both overdue units at once
    EXPECT_TRUE(collectShown(2));
    EXPECT_EQ(label(3), "招募士兵：" + timelib::format(5));
    app.advance(4000);
    EXPECT_EQ(label(3), "招募士兵：" + timelib::format(1));
    EXPECT_TRUE(restoreShown(3));
    app.advance(1000);
    EXPECT_EQ(label(3), "招募士兵：1/3");
    EXPECT_TRUE(collectShown(3));
    EXPECT_FALSE(restoreShown(3));
    // Row 2's next unit comes one whole cool-down after the last one it was given.
    app.advance((kCool / 2 - 6) * 1000.0);
    EXPECT_EQ(label(2), "经营农产：2/3");
    app.advance(1000);
    EXPECT_EQ(label(2), "经营农产：3/3");
    // Row 3 too: its second unit comes a whole cool-down after the first.
    app.advance((kCool / 2 + 4) * 1000.0);
    EXPECT_EQ(label(3), "招募士兵：1/3");
    app.advance(1000);
    EXPECT_EQ(label(3), "招募士兵：2/3");
}

TEST_F(Producing, collecting_silver_sends_the_type_adds_the_yield_and_flies_the_coins) {
    enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 0}}});
    collect(1);
    ASSERT_EQ(app.server().received("030201").size(), 1u);
    EXPECT_EQ(app.server().received("030201")[0]["typeID"], 2);
    EXPECT_EQ(userModel::data.money, 1300);
    EXPECT_EQ(label(1), "经营商产：2/3");
    EXPECT_EQ(flies(1), 1);
    EXPECT_FALSE(app.find("gMiracle"));
    app.advance(1100);
    EXPECT_EQ(gains(), std::vector<std::string>{"+300"});
    // The gain starts at the silver's place in the top bar and rises from y 177.
    auto gain = app.find("gFly/gGain1");
    ASSERT_TRUE(gain);
    EXPECT_NEAR(drawn::landing(gain).xMin, 70, 2);
    EXPECT_LT(drawn::landing(gain).yMax, 177 + 40);
    ht::shot("household_producing_collect");
    app.advance(1500);
    // The count-up has reached the record.
    EXPECT_EQ(app.text("gResource/money/txtValue"), numlib::Y(1300));
}

TEST_F(Producing, a_miracle_of_three_shows_the_banner_and_three_flies_each_of_the_plain_yield) {
    serverData::data["miracle"][0]["multiple"] = 3;
    enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 1}}});
    collect(1);
    EXPECT_EQ(userModel::data.money, 1000 + 3 * 300);
    EXPECT_TRUE(app.find("gMiracle"));
    app.advance(1000);
    EXPECT_EQ(flies(1), 3);
    app.advance(600);
    const auto shown = gains();
    ASSERT_FALSE(shown.empty());
    for (const auto& g : shown) EXPECT_EQ(g, "+300");
    app.advance(1500);  // the coins have landed; the banner still runs
    EXPECT_TRUE(app.find("gMiracle"));
    // The banner's strip lies over the top bar while it runs.
    ht::shot("household_producing_miracle", {"systemInfo", "gResource"});
}

TEST_F(Producing, a_miracle_factor_of_zero_below_zero_or_none_counts_as_one) {
    const json factors[] = {0, -2, nullptr};
    int64_t money = userModel::data.money;
    for (const auto& f : factors) {
        if (f.is_null())
            serverData::data["miracle"][0].erase("multiple");
        else
            serverData::data["miracle"][0]["multiple"] = f;
        enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
        app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 1}}});
        collect(1);
        money += 300;
        EXPECT_EQ(userModel::data.money, money) << f;
        app.advance(1000);
        EXPECT_EQ(flies(1), 1) << f;
        app.advance(600);
        EXPECT_EQ(gains(), std::vector<std::string>{"+300"}) << f;
        app.advance(2500);
    }
}

TEST_F(Producing, soldiers_take_no_more_than_the_grain_and_a_press_without_grain_is_refused) {
    userModel::data.food = 90;  // less than the charm total of 150
    enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    // The row tells what the charm recruits; the grain on hand cuts only the collection.
    EXPECT_EQ(app.text("row3/txtLine2"), "预计招募：150");
    EXPECT_EQ(app.text("row3/txtLine3"), "消耗粮草：150");
    app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 0}}});
    collect(3);
    EXPECT_EQ(userModel::data.soldier, 190);
    EXPECT_EQ(userModel::data.food, 0);
    EXPECT_EQ(app.text("row3/txtLine2"), "预计招募：150");
    collect(3);
    EXPECT_TRUE(app.shows("粮食不足！"));
    EXPECT_EQ(app.server().received("030201").size(), 1u);
}

TEST_F(Producing, full_stores_refuse_with_their_toast_and_send_nothing) {
    const struct {
        int row;
        int64_t userModel::Data::*field;
        const char* toast;
    } cases[] = {{1, &userModel::Data::money, "银两已达上限！"},
                 {2, &userModel::Data::food, "粮食已达上限！"},
                 {3, &userModel::Data::soldier, "士兵已达上限！"}};
    for (const auto& c : cases) {
        userModel::data.money = userModel::data.food = userModel::data.soldier = 100;
        userModel::data.*c.field = userModel::kResourceCap;
        enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
        collect(c.row);
        EXPECT_TRUE(app.shows(c.toast)) << c.toast;
        app.advance(1500);
    }
    EXPECT_TRUE(app.server().received("030201").empty());
}

TEST_F(Producing, restoring_chooses_within_the_cap_and_the_orders_held) {
    enter({{3, ht::kNow, 0}, {3, ht::kNow, 0}, {0, ht::kNow, 0}});
    ASSERT_TRUE(app.tap("row3/btnRestore"));
    app.advance(100);
    EXPECT_TRUE(app.shows("您没有征收令"));
    EXPECT_FALSE(app.find("restoreCount"));

    // Held as the login leaves it: a count without the item's configured name.
    userModel::data.props[producingViewModel::kRestoreProp].number = 5;
    app.advance(1500);
    ASSERT_TRUE(app.tap("row3/btnRestore"));
    app.advance(100);
    ASSERT_TRUE(app.find("restoreCount"));
    EXPECT_EQ(app.text("restoreCount/txtCount"), "数量：1 / 3");  // the cap, not the five held
    EXPECT_EQ(app.text("restoreCount/txtName"), "征收令");
    // The knob starts at 1 / 3 of its travel.
    auto slider = std::dynamic_pointer_cast<gUI::Slider>(app.find("restoreCount/slider"));
    ASSERT_TRUE(slider);
    EXPECT_NEAR(slider->value, 1.0 / 3, 1e-9);
    for (int i = 0; i < 4; ++i) app.tap("restoreCount/btnPlus");
    EXPECT_EQ(app.text("restoreCount/txtCount"), "数量：3 / 3");
    EXPECT_NEAR(slider->value, 1.0, 1e-9);
    for (int i = 0; i < 4; ++i) app.tap("restoreCount/btnMinus");
    EXPECT_EQ(app.text("restoreCount/txtCount"), "数量：1 / 3");
    app.tap("restoreCount/btnPlus");
    ht::shot("household_producing_restore");
    ASSERT_TRUE(app.tap("restoreCount/btnUse"));
    app.advance(100);
    EXPECT_FALSE(app.find("restoreCount"));
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["propID"], 72);
    EXPECT_EQ(sent[0]["num"], 2);
    EXPECT_EQ(sent[0]["attach"], "1");  // soldiers
    EXPECT_TRUE(app.shows("恢复成功！"));
    EXPECT_EQ(ht::itemCount(72), 3);
    EXPECT_EQ(label(3), "招募士兵：2/3");
    EXPECT_TRUE(collectShown(3));
}

TEST_F(Producing, with_the_restore_switch_off_one_order_is_asked_for_and_used) {
    userModel::sceneData.oneKeySwitch.oneKeyRestorePruducing = 0;
    ht::giveItem(producingViewModel::kRestoreProp, 5);
    enter({{0, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    ASSERT_TRUE(app.tap("row1/btnRestore"));
    app.advance(500);  // the question has popped in
    EXPECT_FALSE(app.find("restoreCount"));
    EXPECT_TRUE(app.shows("是否使用"));
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(500);
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["num"], 1);
    EXPECT_EQ(sent[0]["attach"], "2");  // silver
    EXPECT_EQ(label(1), "经营商产：1/3");
}

TEST_F(Producing, one_key_at_office_ten_collects_every_row_with_its_bursts) {
    userModel::data.officeLV = 10;  // eight of each
    enter({{2, ht::kNow, 0}, {1, ht::kNow, 0}, {1, ht::kNow, 0}});
    ASSERT_TRUE(app.find("btnOneKey"));
    EXPECT_FALSE(app.find("txtOneKeyLock"));
    // Two silver collections, the first multiplied by two: 2 x 300 + 300.
    app.server().reply("030202", {{"stat", 1},
                                  {"info",
                                   {{2, {1, 0}, 900, 0, ht::kNow},
                                    {3, json::array(), 200, 0, ht::kNow},
                                    {1, json::array(), 150, 0, ht::kNow}}}});
    ASSERT_TRUE(app.tap("btnOneKey"));
    app.advance(100);
    ASSERT_EQ(app.server().received("030202").size(), 1u);
    EXPECT_EQ(userModel::data.money, 1900);
    EXPECT_EQ(userModel::data.food, 5000 + 200 - 150);
    EXPECT_EQ(userModel::data.soldier, 250);
    EXPECT_TRUE(restoreShown(1));
    EXPECT_TRUE(app.find("gMiracle"));  // one miracle: its banner at once
    app.advance(1500);
    EXPECT_EQ(flies(1), 3);  // 2 for the miracle, 1 plain
    EXPECT_EQ(flies(2), 1);
    EXPECT_EQ(flies(3), 1);
    app.advance(600);
    for (const auto& g : gains()) EXPECT_TRUE(g == "+300" || g == "+200" || g == "+150") << g;
    app.advance(2500);
    ht::shot("household_producing_onekey");
}

TEST_F(Producing, one_key_with_a_gain_but_no_count_spent_flies_once_with_all_of_it) {
    userModel::data.officeLV = 10;
    enter({{2, ht::kNow, 0}, {0, ht::kNow, 0}, {0, ht::kNow, 0}});
    app.server().reply("030202", {{"stat", 1}, {"info", {{2, json::array(), 700, 2, ht::kNow}}}});
    ASSERT_TRUE(app.tap("btnOneKey"));
    app.advance(700);
    EXPECT_EQ(flies(1), 1);
    app.advance(1100);
    EXPECT_EQ(gains(), std::vector<std::string>{"+700"});
    EXPECT_EQ(userModel::data.money, 1700);
}

TEST_F(Producing, one_key_bounds_what_a_reply_claims) {
    userModel::data.officeLV = 10;
    enter({{2, ht::kNow, 0}, {1, ht::kNow, 0}, {1, ht::kNow, 0}});
    // Two hundred miracles, an amount beyond any store, a count that rose, a type of no row.
    app.server().reply("030202", {{"stat", 1},
                                  {"info",
                                   {{2, json(std::vector<int>(200, 1)), 9000000000000000000, 0, ht::kNow},
                                    {3, "flags", "12", 5, "soon"},
                                    {7, json::array(), 5, 0, 0},
                                    "entry"}}});
    ASSERT_TRUE(app.tap("btnOneKey"));
    app.advance(100);
    EXPECT_EQ(userModel::data.money, 9000000000000001000);
    EXPECT_EQ(userModel::data.food, 5012);
    EXPECT_EQ(label(2), "经营农产：5/8");  // the count the reply gave, a rise without a fly of its own
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        app.advance(1000);
        most = std::max(most, flies(1));
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 50);
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(Producing, one_key_refuses_before_sending_when_nothing_can_be_collected) {
    userModel::data.officeLV = 10;
    const struct {
        int64_t silver, grain, soldiers, food;
        const char* toast;
    } cases[] = {{0, 0, 0, 5000, "次数不足！"}, {0, 0, 2, 0, "粮食不足！"}};
    for (const auto& c : cases) {
        userModel::data.food = c.food;
        enter({{c.silver, ht::kNow, 0}, {c.grain, ht::kNow, 0}, {c.soldiers, ht::kNow, 0}});
        ASSERT_TRUE(app.tap("btnOneKey"));
        app.advance(100);
        EXPECT_TRUE(app.shows(c.toast)) << c.toast;
        app.advance(1500);
    }
    EXPECT_TRUE(app.server().received("030202").empty());
}

TEST_F(Producing, without_the_switch_there_is_no_one_key_control) {
    userModel::sceneData.oneKeySwitch.oneKeyProducing = 0;
    userModel::data.officeLV = 10;
    enter({{1, ht::kNow, 0}, {1, ht::kNow, 0}, {1, ht::kNow, 0}});
    EXPECT_FALSE(app.find("btnOneKey"));
    EXPECT_FALSE(app.find("txtOneKeyLock"));
}

TEST_F(Producing, the_close_button_returns_to_the_hub_and_the_ticks_stop) {
    enter({{0, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}});
    ASSERT_TRUE(app.tap("btnClose"));
    app.advance(500);
    EXPECT_EQ(ht::current(), "scene.home.homeView");
    app.advance(3000);
    EXPECT_FALSE(app.find("row1"));
}

TEST_F(Producing, a_hostile_enter_reply_opens_the_screen_without_failing) {
    enter({{"2", std::to_string(ht::kNow - 1000), "x"}, "row", {-5, 9.5e18, {1}}, {1, 2, 3}});
    EXPECT_EQ(label(1), "经营商产：2/3");
    // A row without a readable time counts from long ago: it regains up to the cap at once.
    EXPECT_EQ(label(2), "经营农产：3/3");
    EXPECT_EQ(label(3), "招募士兵：3/3");
    app.advance(2000);
    // Count and time at the bottom of the range: the row regains once, from zero.
    const int64_t least = std::numeric_limits<int64_t>::min();
    enter({{least, least, 0}, {least, timelib::getCurTime(), 0}, {0, least, 0}});
    EXPECT_EQ(label(1), "经营商产：3/3");
    EXPECT_EQ(label(2), "经营农产：" + timelib::format(kCool));
    EXPECT_EQ(label(3), "招募士兵：3/3");
    app.advance(2000);
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

}  // namespace

namespace {

TEST(ProducingGuide, the_three_rows_lead_the_tutorial_one_collection_at_a_time) {
    harness::ClientHarness app;
    ht::login(app, {{"lastGuideID", 0}, {"food", 5000}});
    ht::setAttributes(10, 300, 200, 150);
    ASSERT_TRUE(gGuide::checkRun({1}));  // the steward was tapped in the hub
    ASSERT_EQ(gGuide::guideID(), 2);
    app.server().reply("030200",
                       {{"stat", 1}, {"info", {{3, ht::kNow, 0}, {3, ht::kNow, 0}, {3, ht::kNow, 0}}}});
    app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 0}}});
    ht::open(app, "home.producingView");
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(gGuide::guideID(), row + 1);
        EXPECT_FALSE(gGuide::group()->children().empty()) << "step " << row + 1 << " is shown";
        ASSERT_TRUE(app.tap("row" + std::to_string(row) + "/btnCollect")) << row;
        app.advance(200);
        EXPECT_EQ(app.server().received("010103").size(), static_cast<size_t>(row));
        EXPECT_TRUE(app.find("guideBlock"));  // the next step waits a moment
        app.advance(1500);
        EXPECT_FALSE(app.find("guideBlock"));
    }
    EXPECT_EQ(app.server().received("030201").size(), 3u);
    EXPECT_EQ(gGuide::guideID(), 5);  // the servant step, shown in the hub
}

}  // namespace

namespace {

// A reply that comes after its screen's model is gone still lands in the player's record, and
// calls nothing of the model.
TEST(HouseholdLateReplies, what_the_server_did_lands_in_the_record_without_the_model) {
    harness::ClientHarness app;
    ht::login(app, {{"money", 1000}, {"food", 100}, {"exp", 7}});
    ht::setAttributes(0, 300, 0, 0);
    app.server().reply("030201", {{"stat", 1}, {"info", {2, ht::kNow, 0}}});
    app.server().reply(
        "030301", {{"stat", 1}, {"affairs", {1, ht::kNow, 1, 1}}, {"reward", {{1, 3, 0, 50}, {1, 5, 0, 2}}}});
    bool called = false;
    {
        auto producing = gFunc::getModel<producingViewModel>("home.producingView");
        ASSERT_TRUE(producing);
        producing->data.producing[0].count = 3;
        producing->reqProgress(1, [&called](int64_t, int64_t) { called = true; });
        auto affairs = gFunc::getModel<scene::home::affairsViewModel>("home.affairsView");
        ASSERT_TRUE(affairs);
        affairs->reqProgressAffairs(1, [&called](const userModel::AwardList&) { called = true; });
    }  // both models are gone before the replies come
    app.advance(500);
    EXPECT_EQ(app.server().received("030201").size(), 1u);
    EXPECT_EQ(app.server().received("030301").size(), 1u);
    EXPECT_EQ(userModel::data.money, 1300);
    EXPECT_EQ(userModel::data.food, 150);
    EXPECT_EQ(userModel::data.exp, 9);
    EXPECT_FALSE(called);
}

}  // namespace
