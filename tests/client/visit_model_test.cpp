// The city-visit model against the local server: what is refused before sending, what is sent,
// and how the replies land in the model and the player record.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "gamelib/gFunc.h"
#include "gamelib/homeContract.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/findViewModel.h"
#include "tools/timelib.h"
#include "visit_support.h"

using nlohmann::json;
using scene::map::findViewModel;

namespace {

// A reply writes to two places, so the tests look at both: luck, stamina, the day's counts and the
// relief settings stay in the model, while silver, grain, ingots and wives go to the shared
// userModel record.
class VisitModel : public ::testing::Test {
  protected:
    void SetUp() override {
        visittest::loginVisitor(app);
        now = timelib::getCurTime();
        model = gFunc::getModel<findViewModel>("map.findView");
        // A fatal failure in set-up keeps the test body from running, so the tests use model
        // without checking it again.
        ASSERT_TRUE(model);
    }
    // Enters with the given base-info block and met wives.
    void enter(const json& info, const json& wives = json::array()) {
        // The reply is stocked before the request goes out, and advancing the clock lets it
        // arrive. A failed assertion here ends only this helper, not the test that called it.
        app.server().reply("160100", {{"stat", 1}, {"info", info}, {"wives", wives}});
        bool entered = false;
        model->reqEnter([&](const gNet::Reply*) { entered = true; });
        app.advance(50);
        ASSERT_TRUE(entered);
    }
    wifeModel::Wife& wife(int id) { return userModel::data.wives.at(id); }
    std::size_t sent(const std::string& cmd) { return app.server().received(cmd).size(); }

    harness::ClientHarness app;
    // A test can reset this pointer while a request is under way, to stand for a screen that has
    // closed.
    std::shared_ptr<findViewModel> model;
    int64_t now = 0;
};

// The one-key run step by step, as the estimate describes it.
int64_t simulated(int64_t luck, int autoLuck, int64_t stamina, int64_t dTimes) {
    // Each relief costs 20000 more than the last and adds 2 luck; a visit takes 2. With luck 75,
    // threshold 80, two stamina and no relief today, three reliefs (20000, 40000, 60000) give 81,
    // the first visit leaves 79, a fourth for 80000 gives 81, and the second visit is followed by
    // a fifth for 100000: 300000 in all.
    int64_t total = 0, price = 20000 * (1 + dTimes), l = luck;
    for (int64_t s = 0; s < stamina; ++s) {
        while (l < autoLuck) total += price, price += 20000, l += 2;
        l -= 2;
    }
    while (l < autoLuck) total += price, price += 20000, l += 2;
    return total;
}

// The block holds luck and stamina, each with its stamp, the two daily counts, grain and silver,
// then threshold and type. Grain and silver are given different amounts so that a swap would show.
TEST_F(VisitModel, the_enter_reply_fills_the_model_and_grain_comes_before_silver) {
    enter(visittest::baseInfo(75, now - 10, 3, now - 20, 2, 1, 111000, 222000, 60, 3), {{3, 2}, {5, 1}});
    ASSERT_EQ(sent("160100"), 1u);
    EXPECT_EQ(app.server().received("160100")[0]["guid"], "G-VISIT");
    EXPECT_EQ(model->data.luck, (gFunc::Point{75, now - 10}));
    EXPECT_EQ(model->data.power, (gFunc::Point{3, now - 20}));
    EXPECT_EQ(model->data.dTimes, 2);
    EXPECT_EQ(model->data.lTimes, 1);
    EXPECT_EQ(userModel::data.food, 111000);
    EXPECT_EQ(userModel::data.money, 222000);
    EXPECT_EQ(model->data.autoLuck, 60);
    EXPECT_EQ(model->data.autoType, 3);
    EXPECT_EQ(model->data.findWife, (std::vector<std::pair<int, int>>{{3, 2}, {5, 1}}));
    // The view maps the same reply again: nothing moves.
    const json again = {{"info", visittest::baseInfo(75, now - 10, 3, now - 20, 2, 1, 111000, 222000, 60, 3)},
                        {"wives", {{3, 2}, {5, 1}}}};
    model->mappingEnter(&again);
    // Still two, not four: mapping replaces the list of met wives instead of adding to it.
    EXPECT_EQ(model->data.findWife.size(), 2u);
    EXPECT_EQ(model->data.luck, (gFunc::Point{75, now - 10}));
}

TEST_F(VisitModel, an_empty_or_unreadable_block_leaves_the_defaults) {
    for (const json& info : {json::array(), json("x"), json({"a", {1}, nullptr})}) {
        auto fresh = gFunc::getModel<findViewModel>("map.findView");
        fresh->mappintBaseInfo(info);
        EXPECT_FALSE(fresh->data.luck) << info;
        EXPECT_FALSE(fresh->data.power) << info;
        EXPECT_EQ(fresh->data.autoType, 0) << info;
        EXPECT_EQ(fresh->data.autoLuck, 80) << info;
    }
    // Hostile sizes are held far inside the int64 range: the counters tick and the prices
    // saturate without overflowing.
    constexpr int64_t kBig = std::numeric_limits<int64_t>::max(), kSmall = std::numeric_limits<int64_t>::min();
    // The luck of int64 max is cut to 2^40 and its stamp of int64 min to -2^40; the second daily
    // count of -5 becomes 0.
    model->mappintBaseInfo({{kBig, kSmall}, {kBig, kBig}, {kBig, -5}, {0, 0}, {80, 2}});
    EXPECT_EQ(model->data.luck, (gFunc::Point{int64_t{1} << 40, -(int64_t{1} << 40)}));
    EXPECT_EQ(model->data.dTimes, int64_t{1} << 40);
    EXPECT_EQ(model->data.lTimes, 0);
    model->refreshCounters();
    // The stamina stamp now lies far in the future, so the wait is that stamp plus the 1800
    // seconds one point takes, less the current time.
    EXPECT_EQ(model->powerWait(), (int64_t{1} << 40) + 1800 - timelib::getCurTime());
    EXPECT_EQ(model->getNeedValueOne(), kBig);
    EXPECT_GT(model->getNeedValue(2).value_or(0), int64_t{1} << 40);
    EXPECT_FALSE(model->checkCanLook());
    model->mappintBaseInfo({{kSmall, 0}, {kBig, 0}});
    EXPECT_EQ(model->getNeedValueOne(), kBig);
    // Numbers as text are numbers; a threshold beyond the range is held within it.
    model->mappintBaseInfo({{"12", "100"}, {1, 2}, {0, 0}, {1, 1}, {"500", "9"}});
    EXPECT_EQ(model->data.luck, (gFunc::Point{12, 100}));
    EXPECT_EQ(model->data.autoLuck, 90);
    EXPECT_EQ(model->data.autoType, 3);
}

// The two parts of the kept choice are decided separately. The block carries threshold 70 and type
// 2; a kept pair of 0 and -1 gives type 0 but threshold 70, because 0 is a real choice and -1
// means nothing was kept.
TEST_F(VisitModel, the_kept_choice_overrides_the_server_and_only_minus_one_yields) {
    struct Case {
        int keptType, keptLuck, type, luck;
    } cases[] = {{-1, -1, 2, 70}, {0, -1, 0, 70}, {3, 45, 3, 45}, {-1, 1, 2, 1}};
    for (const auto& c : cases) {
        userModel::sceneData.findData = {c.keptType, c.keptLuck};
        model->mappintBaseInfo(visittest::baseInfo(50, now, 2, now, 0, 0, 1, 1, 70, 2));
        EXPECT_EQ(model->data.autoType, c.type) << c.keptType;
        EXPECT_EQ(model->data.autoLuck, c.luck) << c.keptLuck;
    }
    // The setters write both holders; the threshold stays within 1 to 90.
    struct Boxes {
        bool silver, grain;
        int type;
    } boxes[] = {{true, false, 2}, {false, true, 3}, {true, true, 1}, {false, false, 0}};
    for (const auto& b : boxes) {
        model->setAutoType(b.silver, b.grain);
        EXPECT_EQ(model->data.autoType, b.type);
        EXPECT_EQ(userModel::sceneData.findData.autoType, b.type);
    }
    for (auto [given, held] : {std::pair{0, 1}, {91, 90}, {45, 45}}) {
        model->setAutoLuck(given);
        EXPECT_EQ(model->data.autoLuck, held);
        EXPECT_EQ(userModel::sceneData.findData.autoLuck, held);
    }
}

// The model must agree with the stepwise helper for luck above, at and below the threshold. From
// 81 with threshold 80 and two stamina, nothing is bought first, then one relief after each visit:
// 20000 + 40000. From 79 with no stamina and five reliefs given, one is still bought, for 120000.
TEST_F(VisitModel, the_one_key_estimate_tops_up_before_each_visit_and_after_the_last) {
    struct Case {
        int64_t luck;
        int autoLuck;
        int64_t stamina, dTimes;
    } cases[] = {{75, 80, 2, 0}, {90, 80, 2, 0}, {81, 80, 2, 0}, {0, 90, 6, 3},
                 {-40, 1, 1, 0}, {80, 80, 0, 0}, {79, 80, 0, 5}, {200, 1, 10, 0}};
    for (const auto& c : cases) {
        model->data.luck = gFunc::Point{c.luck, now};
        model->data.power = gFunc::Point{c.stamina, now};
        model->data.autoLuck = c.autoLuck;
        model->data.dTimes = c.dTimes;
        EXPECT_EQ(model->getNeedValueOne(), simulated(c.luck, c.autoLuck, c.stamina, c.dTimes)) << c.luck;
    }
    model->data.luck = gFunc::Point{75, now};
    model->data.power = gFunc::Point{2, now};
    model->data.autoLuck = 80;
    model->data.dTimes = 0;
    EXPECT_EQ(model->getNeedValueOne(), 300000);
    // A hostile stamina or luck saturates instead of overflowing or running for ever.
    model->data.power = gFunc::Point{std::numeric_limits<int64_t>::max(), now};
    // This value is written straight into the model, past the limits the mapping applies, so the
    // estimate has to cope with it alone.
    EXPECT_EQ(model->getNeedValueOne(), std::numeric_limits<int64_t>::max());
    model->data.power = gFunc::Point{1, now};
    model->data.luck = gFunc::Point{std::numeric_limits<int64_t>::min(), now};
    EXPECT_EQ(model->getNeedValueOne(), std::numeric_limits<int64_t>::max());
}

// Without a kind, and for silver (2) and grain (3), the price is 20000 * (1 + dTimes), so 80000
// after three reliefs. Kind 4 is priced from a table by luck instead.
TEST_F(VisitModel, relief_prices_rise_with_the_day_and_ingots_follow_the_luck_table) {
    for (auto [dTimes, price] : {std::pair{0, 20000}, {2, 60000}, {3, 80000}}) {
        model->data.dTimes = dTimes;
        for (auto kind : {std::optional<int>{}, std::optional<int>{2}, std::optional<int>{3}})
            EXPECT_EQ(model->getNeedValue(kind), price) << dTimes;
    }
    // The local server's table: 0..29 20, 30..49 40, ..., 90..99 150.
    struct Case {
        int64_t luck;
        std::optional<int64_t> price;
        int64_t luckAfter;
    } cases[] = {{-4, 20, 0}, {0, 20, 0}, {29, 20, 29}, {30, 40, 30}, {89, 100, 89}, {99, 150, 99}, {100, {}, 100}};
    for (const auto& c : cases) {
        model->data.luck = gFunc::Point{c.luck, now};
        // Luck -4 is priced like 0 and reads back as 0. Luck 100 lies past the last band, so there
        // is no price at all.
        EXPECT_EQ(model->getNeedValue(4), c.price) << c.luck;
        EXPECT_EQ(model->luck(), c.luckAfter) << c.luck;
    }
}

// The first case lacks both luck and silver yet gets the luck message, so luck is checked first.
// One relief was given today, which makes the price 40000: 39999 is refused, 40000 accepted. Type
// 1 is content with either resource and type 0 needs none.
TEST_F(VisitModel, the_single_visit_check_refuses_in_its_order_and_sends_nothing) {
    struct Case {
        int64_t luck;
        int autoType;
        int64_t money, food;
        const char* toast;  // nullptr: accepted
    } cases[] = {{1, 2, 0, 0, "运势小于2，无法寻访"},       {50, 2, 39999, 900000, "银两不足，无法赈灾！"},
                 {50, 3, 900000, 39999, "粮食不足，无法赈灾！"}, {50, 1, 39999, 39999, "资源不足，无法赈灾！"},
                 {50, 1, 39999, 40000, nullptr},               {50, 0, 0, 0, nullptr},
                 {2, 2, 40000, 0, nullptr}};
    for (const auto& c : cases) {
        enter(visittest::baseInfo(c.luck, now, 3, now, 1, 0, c.food, c.money, 80, c.autoType));
        EXPECT_EQ(model->checkCanLook(), c.toast == nullptr) << c.luck << " " << c.autoType;
        if (c.toast) {
            EXPECT_TRUE(app.shows(c.toast)) << c.toast;
        }
        app.advance(1500);
    }
}

// A loss works in two steps: the award is taken from what the player holds, then the info block's
// figures overwrite the result if it carries any. The last part, with an empty block, leaves the
// first step standing alone.
TEST_F(VisitModel, a_single_loss_is_applied_as_a_cost_before_the_server_figures_replace_it) {
    enter(visittest::baseInfo(60, now, 3, now, 0, 0, 500000, 3000, 70, 2));
    userModel::sceneData.findData = {0, 55};
    model->mappintBaseInfo(visittest::baseInfo(60, now, 3, now, 0, 0, 500000, 3000, 70, 2));
    // Has to come after the mapping, which writes the block's 3000 into the record.
    userModel::data.money = 50000;
    app.server().reply("160101", {{"stat", 1},
                                  {"reward", {3, {{1, 2, 0, 5000}}}},
                                  {"info", visittest::baseInfo(58, now, 2, now, 0, 0, 500000, 44000, 55, 0)}});
    bool done = false;
    model->reqReward([&](const gNet::Reply&) { done = true; });
    app.advance(50);
    ASSERT_TRUE(done);
    const auto req = app.server().received("160101").at(0);
    EXPECT_EQ(req["autoType"], 0);
    EXPECT_EQ(req["autoLuck"], 55);
    EXPECT_EQ(req["guid"], "G-VISIT");
    EXPECT_EQ(model->data.fType, 3);
    EXPECT_EQ(model->data.award, json({{1, 2, 0, -5000}}));
    // Taking 5000 from 50000 would leave 45000; 44000 shows that the block has the last word.
    EXPECT_EQ(userModel::data.money, 44000);
    EXPECT_EQ(model->data.luck, (gFunc::Point{58, now}));
    // The request has handed the choice to the server, so the kept pair returns to -1 and the next
    // block counts again.
    EXPECT_EQ(userModel::sceneData.findData.autoType, -1);
    EXPECT_EQ(userModel::sceneData.findData.autoLuck, -1);
    // A loss larger than the silver held floors at 0 when the block carries no silver.
    userModel::data.money = 3000;
    app.server().reply("160101", {{"stat", 1}, {"reward", {3, {{1, 2, 0, 5000}}}}, {"info", json::array()}});
    model->reqReward({});
    app.advance(50);
    EXPECT_EQ(userModel::data.money, 0);
}

// Dropping the model silences the caller's callback but not the effect on the player record, which
// would otherwise fall out of step with the server.
TEST_F(VisitModel, a_reply_that_comes_after_the_screen_has_gone_still_lands_in_the_record) {
    enter(visittest::baseInfo(70, now, 3, now, 0, 0, 500000, 500000));
    app.server().reply("160101", {{"stat", 1},
                                  {"reward", {2, {{1, 1, 0, 700}}}},
                                  {"info", visittest::baseInfo(68, now, 2, now, 0, 0, 400000, 450000)}});
    userModel::data.soldier = 100;
    bool called = false;
    model->reqReward([&](const gNet::Reply&) { called = true; });
    model.reset();
    app.advance(50);
    EXPECT_FALSE(called);
    // The second number of an award entry names the resource: 1 is soldiers, 2 silver, 3 grain.
    // Here 700 soldiers join the 100 held.
    EXPECT_EQ(userModel::data.soldier, 800);
    EXPECT_EQ(userModel::data.money, 450000);
    EXPECT_EQ(userModel::data.food, 400000);
    EXPECT_EQ(userModel::sceneData.findData.autoType, -1);
}

// The relief reply lists silver, grain and ingots, while the info block puts grain first. Only the
// counts are taken from its info: the stamps 5 and 6 are ignored, so time already run towards the
// next point is kept. The gain is 72 - 70.
TEST_F(VisitModel, a_relief_moves_only_the_counts_and_reads_silver_first) {
    enter(visittest::baseInfo(70, now - 100, 2, now - 200, 1, 0));
    app.server().reply("160103", {{"stat", 1},
                                  {"source", {123000, 456000, 789}},
                                  {"info", {{72, 5}, {2, 6}, {2, 0}, {1, 1}, {1, 1}}}});
    int64_t gained = -1;
    model->reqRelieve(2, [&](int64_t g) { gained = g; });
    app.advance(50);
    EXPECT_EQ(app.server().received("160103").at(0)["reliefType"], 2);
    EXPECT_EQ(gained, 2);
    EXPECT_EQ(model->data.luck, (gFunc::Point{72, now - 100}));
    EXPECT_EQ(model->data.power, (gFunc::Point{2, now - 200}));
    EXPECT_EQ(model->data.dTimes, 2);
    EXPECT_EQ(userModel::data.money, 123000);
    EXPECT_EQ(userModel::data.food, 456000);
    EXPECT_EQ(userModel::data.gold, 789);
    EXPECT_EQ(model->data.autoLuck, 80);  // positions 4 and 5 are not read here
}

// Outcome code 1 is a meeting, with the wife's id and a flag for won. After a single visit the
// reply leaves a locked wife locked, and marryAnimation unlocks her later from the code and data
// copied into the card.
TEST_F(VisitModel, a_won_locked_wife_waits_for_the_card_on_a_single_visit) {
    enter(visittest::baseInfo(70, now, 3, now));
    ASSERT_EQ(wife(3).isLock, 1);
    app.server().reply("160101", {{"stat", 1}, {"reward", {1, {3, 1}}}, {"info", visittest::baseInfo(68, now, 2, now)}});
    model->reqReward({});
    app.advance(50);
    EXPECT_EQ(wife(3).isLock, 1);
    const findViewModel::Outcome card{model->data.fType, model->data.award};
    EXPECT_TRUE(card.won());
    findViewModel::marryAnimation(card);
    app.advance(100);
    EXPECT_EQ(wife(3).isLock, 0);
    EXPECT_TRUE(app.shows("老爷，请多指教！"));

    // An unlocked wife's won meeting gains favour at once; a flag-0 meeting changes nothing.
    const int64_t favour = wife(1).favor;
    app.server().reply("160101", {{"stat", 1}, {"reward", {1, {1, 1}}}, {"info", visittest::baseInfo(66, now, 1, now)}});
    model->reqReward({});
    app.advance(50);
    EXPECT_EQ(wife(1).favor, favour + 1);
    app.server().reply("160101", {{"stat", 1}, {"reward", {1, {1, 0}}}, {"info", visittest::baseInfo(64, now, 0, now)}});
    model->reqReward({});
    app.advance(50);
    EXPECT_EQ(wife(1).favor, favour + 1);
}

// At luck 75 with two stamina, threshold 80 and no relief today the run costs 300000, so 299999 is
// one short. An accepted run applies its outcomes in the reply handler, wives included, without
// waiting for a card.
TEST_F(VisitModel, one_key_is_gated_by_luck_and_silver_and_applies_every_outcome) {
    struct Refusal {
        int64_t luck, stamina, food, money;
        int autoType;
        const char* toast;
    } refusals[] = {{9, 5, 500000, 500000, 0, "运势小于10，无法一键寻访"},
                    {75, 2, 0, 299999, 2, "银两不足，无法赈灾！"},
                    {75, 2, 299999, 0, 3, "粮食不足，无法赈灾！"},
                    {75, 2, 299999, 299999, 1, "资源不足，无法赈灾！"}};
    for (const auto& r : refusals) {
        enter(visittest::baseInfo(r.luck, now, r.stamina, now, 0, 0, r.food, r.money, 80, r.autoType));
        model->reqOneReward({});
        app.advance(20);
        EXPECT_TRUE(app.shows(r.toast)) << r.toast;
        EXPECT_EQ(sent("160104"), 0u);
        app.advance(1500);
    }

    enter(visittest::baseInfo(75, now, 2, now, 0, 0, 0, 300000, 80, 2));
    // The silver held equals the estimate, so the run is accepted exactly at the limit.
    ASSERT_EQ(model->getNeedValueOne(), 300000);
    userModel::data.soldier = 1000;
    const int64_t favour = wife(1).favor;
    app.server().reply("160104", {{"stat", 1},
                                  {"reward",
                                   {{1, {3, 1}}, {2, {{1, 1, 0, 500}}}, {1, {1, 1}}, {3, {{1, 1, 0, 200}}},
                                    {1, {5, 0}}, {4, json::array()}, {9, "bad"}}},
                                  {"info", visittest::baseInfo(80, now, 0, now, 5, 0, 0, 0, 80, 2)}});
    std::vector<findViewModel::Outcome> outcomes;
    std::vector<findViewModel::WifeEntry> wives;
    model->reqOneReward([&](const auto& o, const auto& w) {
        outcomes = o;
        wives = w;
    });
    app.advance(50);
    const auto req = app.server().received("160104").at(0);
    EXPECT_EQ(req["autoType"], 2);
    EXPECT_EQ(req["autoLuck"], 80);
    EXPECT_EQ(userModel::sceneData.findData.autoType, -1);
    EXPECT_EQ(userModel::sceneData.findData.autoLuck, -1);
    // The unreadable outcome is left out; the others keep their order.
    ASSERT_EQ(outcomes.size(), 6u);
    // The first number is the kind of meeting: 0 for a locked wife won, 2 for an unlocked wife
    // won, 1 for one only met. The second is her id. Resource outcomes get no entry.
    EXPECT_EQ(wives, (std::vector<findViewModel::WifeEntry>{{0, 3}, {2, 1}, {1, 5}}));
    EXPECT_EQ(wife(3).isLock, 0);
    EXPECT_EQ(wife(1).favor, favour + 1);
    EXPECT_EQ(wife(5).isLock, 1);
    EXPECT_EQ(userModel::data.soldier, 1300);
    EXPECT_EQ(outcomes[3].data, json({{1, 1, 0, 200}}));  // a loss keeps its positive amount
    EXPECT_EQ(model->data.dTimes, 5);
}

// Text instead of a pair, the unknown code 7, a wife id that is not a number and an empty array
// all end in the data toast, and the callback is not run although the status is 1.
TEST_F(VisitModel, an_unreadable_single_outcome_is_a_data_failure_that_changes_no_wife) {
    enter(visittest::baseInfo(70, now, 3, now));
    for (const json& reward : {json("x"), json({7, 1}), json({1, {"a", 1}}), json::array()}) {
        app.server().reply("160101", {{"stat", 1}, {"reward", reward}, {"info", visittest::baseInfo(68, now, 2, now)}});
        bool done = false;
        model->reqReward([&](const gNet::Reply&) { done = true; });
        app.advance(50);
        EXPECT_FALSE(done) << reward;
        EXPECT_TRUE(app.shows("数据异常!")) << reward;
        EXPECT_EQ(wife(3).isLock, 1);
        app.advance(300);
    }
}

// The reply tells how many pills are left, not how many were used, so 3 becomes 2. Stamina takes
// the count 6 from the block but keeps its old stamp, not the 1 sent.
TEST_F(VisitModel, the_stamina_pill_needs_one_held_and_takes_the_new_count) {
    enter(visittest::baseInfo(70, now, 0, now - 50));
    userModel::data.props[54].number = 0;
    model->reqProp({});
    app.advance(20);
    EXPECT_TRUE(app.shows("体力丹不足"));
    EXPECT_EQ(sent("160102"), 0u);
    userModel::data.props[54].number = 3;
    app.server().reply("160102", {{"stat", 1}, {"prop", {2}}, {"info", visittest::baseInfo(70, now, 6, 1)}});
    model->reqProp({});
    app.advance(50);
    EXPECT_EQ(app.server().received("160102").at(0)["propID"], 54);
    EXPECT_EQ(userModel::data.props[54].number, 2);
    EXPECT_EQ(model->data.power, (gFunc::Point{6, now - 50}));
}

// The flag asks for the line again without counting a meeting. Otherwise the stage rises first and
// picks the line: wife 3 goes from 4 to 5 and stays there, while wife 8 is new, enters at 1 and
// then reaches 2.
TEST_F(VisitModel, greetings_rise_once_per_first_build_up_to_five) {
    model->data.findWife = {{3, 4}};
    EXPECT_EQ(model->getChat(3, false), "含情脉脉地看着你");
    EXPECT_EQ(model->getChat(3, true), "含情脉脉地看着你");
    EXPECT_EQ(model->getChat(3, false), "含情脉脉地看着你");
    EXPECT_EQ(model->getChat(8, false), "客气地对你点了点头");
    EXPECT_EQ(model->getChat(8, false), "回头对你微微一笑");
    EXPECT_EQ(model->getChat(8, true), "回头对你微微一笑");
    EXPECT_EQ(model->data.findWife, (std::vector<std::pair<int, int>>{{3, 5}, {8, 2}}));
}

TEST_F(VisitModel, places_come_from_the_client_table_and_a_wife_without_a_row_keeps_her_place) {
    auto b = findViewModel::getFindbuild(1, 3);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->place, 3);
    EXPECT_EQ(b->name, "3");
    EXPECT_FALSE(b->bMarry.empty());
    for (int kind : {2, 3, 4}) {
        auto drawn = findViewModel::getFindbuild(kind, 0);
        ASSERT_TRUE(drawn) << kind;
        EXPECT_GE(drawn->place, 1);
        EXPECT_LE(drawn->place, 12);
        EXPECT_EQ(drawn->name.substr(0, 1), std::to_string(kind));
    }
    // A wife the table does not list: her own place, no story.
    wife(26).place = 7;
    auto* rows = const_cast<json*>(modelTables::clientRow("findType", 1));
    ASSERT_TRUE(rows);
    const json kept = *rows;
    rows->erase(rows->end() - 1);
    // The shared row is put back between this call and the assertion, because a fatal failure
    // would leave the test with the row still cut for whatever runs next.
    auto missing = findViewModel::getFindbuild(1, 26);
    *rows = kept;
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->place, 7);
    EXPECT_TRUE(missing->bMarry.empty());
    EXPECT_TRUE(missing->aMarry.empty());
}

// The model is reached here through the OpenEntry interface. Visits open once the office level
// reaches the needed one, so 5 of 5 is enough.
TEST_F(VisitModel, the_city_map_asks_whether_visits_are_open) {
    struct Case {
        int64_t office, needed;
        bool open;
    } cases[] = {{5, 5, true}, {4, 5, false}, {0, 0, true}, {1, 0, true}};
    for (const auto& c : cases) {
        userModel::data.officeLV = c.office;
        userModel::data.findOpenOfficeLV = c.needed;
        auto entry = std::dynamic_pointer_cast<homeContract::OpenEntry>(gFunc::getModel("map.findView"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->getIsOpen(), c.open) << c.office << " " << c.needed;
    }
}

// Luck gains a point every 900 seconds up to 90, stamina one every 1800. Luck 89 after 900 seconds
// becomes 90; stamina after 1799 is still 0, with 1 second to wait.
TEST_F(VisitModel, counters_regain_on_the_clock_and_luck_above_the_cap_is_frozen) {
    model->data.luck = gFunc::Point{89, now - 900};
    model->data.power = gFunc::Point{0, now - 1799};
    model->refreshCounters();
    EXPECT_EQ(model->luck(), 90);
    EXPECT_EQ(model->power(), 0);
    EXPECT_EQ(model->powerWait(), 1);
    model->data.luck = gFunc::Point{95, now - 90000};
    model->refreshCounters();
    // The stamp stays too: 90000 seconds would be worth 100 points if luck above 90 still
    // regained.
    EXPECT_EQ(model->data.luck, (gFunc::Point{95, now - 90000}));
}

}  // namespace
