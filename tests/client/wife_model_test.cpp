// The wives model against the local server: what each command sends, how its reply lands in the
// wife, child, item and player records, and the queries behind the lists and red dots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/wifeViewModel.h"
#include "tools/timelib.h"
#include "support/harness/ClientHarness.h"
#include "wife_support.h"

using nlohmann::json;
using scene::home::wifeViewModel;

namespace {

// Builds a server child row, whose meaning depends on position: index 0 is the id, 3 the sex and 5
// the talent. The values 10, 11, 12 and 13 at indexes 8 to 11 all differ, so a mapping shifted by
// one column shows up; the charm is read from index 11 and must come out as 13.
json childRow(int id, int sex, int talent) {
    return json::array({id, "", 1, sex, 1, talent, 1, 0, 10, 11, 12, 13, 0, 0, 6, 0, 0, 0, 0, json::array({0, json::array()})});
}

// The model writes to the global player record, so the tests check userModel::data as well as the
// model's own data.
class WivesModel : public ::testing::Test {
  protected:
    // The model is fetched after the login has filled the records it works on. A fatal failure
    // here makes gtest skip the test body, so no test runs with a null model.
    void SetUp() override {
        wifetest::loginWithWives(app);
        model = gFunc::getModel<wifeViewModel>("home.wifeView");
        ASSERT_TRUE(model);
    }
    // Sends the enter command and waits until its reply has been mapped. The callback writes to a
    // local, so the clock has to be advanced in this same scope. A failed ASSERT returns from this
    // helper only, not from the calling test.
    void enter() {
        bool entered = false;
        model->reqEnter([&](const gNet::Reply*) { entered = true; });
        app.advance(100);
        ASSERT_TRUE(entered);
    }
    // Returns a reference, so tests can set a starting value and later read what the model wrote.
    // at() throws for an id without a record, where operator[] would quietly add an empty wife.
    wifeModel::Wife& wife(int id) { return userModel::data.wives.at(id); }
    // The bonus wife 1's first skill gives servant 1 (brains, flat).
    double servantOneBonus() { return userModel::data.servants.at(1).wifeBrains; }

    // Members are destroyed in reverse order, so the model pointer is released before the harness
    // it was obtained under.
    harness::ClientHarness app;
    std::shared_ptr<wifeViewModel> model;
};

// Checks the default enter reply first, then maps hand-made replies directly with mappingEnter,
// with no further request to the server.
TEST_F(WivesModel, the_enter_reply_unlocks_its_wives_sets_their_values_and_maps_the_same_twice) {
    enter();
    ASSERT_EQ(app.server().received("060100").size(), 1u);
    EXPECT_EQ(app.server().received("060100")[0]["guid"], "G-WIFE");
    const auto [unlocked, locked] = wifeViewModel::getDeblockBeauty();
    EXPECT_EQ(unlocked, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(locked.size(), userModel::data.wives.size() - 5);
    EXPECT_EQ(wife(1).charm, 18);
    EXPECT_EQ(wife(1).exp, 1200);
    EXPECT_EQ(wife(4).place, 4);
    ASSERT_TRUE(model->data.randomSubpoena.energy);
    EXPECT_EQ(model->data.randomSubpoena.energy->count, 0);

    // Hostile rows: numbers as text are read, unknown wives and malformed rows are skipped.
    const json reply = {{"unLock", {2, "5", "x", -3, 99999999999}},
                        {"energy", {"3", 1000}},
                        {"wivies", {{"2", "40", 7, "900"}, {77, 1, 1, 1}, "row", {2}}}};
    // The second pass proves that the mapping sets values and does not add them up: the charm is
    // 40 after both passes. The new list also replaces the old one, so wives 1, 3, 4 and 6 from
    // the first reply are locked again.
    for (int pass = 0; pass < 2; ++pass) {
        // From the unLock list "5" is read as 5, while "x", -3 and the number too large for an id
        // are dropped, which leaves 2 and 5. A wivies row is id, charm, place, exp, so the first
        // one gives wife 2 the values 40, 7 and 900.
        model->mappingEnter(&reply);
        EXPECT_EQ(wifeViewModel::getDeblockBeauty().first, (std::vector<int>{2, 5}));
        EXPECT_EQ(wife(2).charm, 40);
        EXPECT_EQ(wife(2).exp, 900);
        EXPECT_EQ(wife(2).place, 7);
        EXPECT_EQ(*model->data.randomSubpoena.energy, (wifeViewModel::Energy{3, 1000}));
    }
    // Without a list nothing is relocked; a broken energy pair keeps the held one.
    const json partial = {{"unLock", "all"}, {"energy", {1}}};
    model->mappingEnter(&partial);
    EXPECT_EQ(wifeViewModel::getDeblockBeauty().first, (std::vector<int>{2, 5}));
    EXPECT_EQ(*model->data.randomSubpoena.energy, (wifeViewModel::Energy{3, 1000}));
}

// The info array holds the new favour, ingots, exp and a miracle mark. These are totals, not
// increases, so the model has to work out the gains from the values held before it overwrites
// them.
TEST_F(WivesModel, intimacy_sets_favour_ingots_and_exp_hands_on_the_gains_and_recomputes_the_bonuses) {
    enter();
    struct Case {
        const char* what;
        json child;
        int64_t favor;
        std::optional<int> sex, childID;
        size_t children;
    } cases[] = {
        {"no child", json::array(), 50, std::nullopt, std::nullopt, 0},
        {"twins", {childRow(301, 1, 2), childRow(302, 2, 4)}, 51, 2, 302, 2},
    };
    // Exp and favour are put back before each case because the case before left its own totals.
    // With 1000 and 50 held, a reply of 1300 and 51 must give gains of 300 and 1.
    for (const auto& c : cases) {
        wife(1).exp = 1000;
        wife(1).favor = 50;
        const size_t before = wife(1).childs.size();
        app.server().reply("060101", {{"stat", 1}, {"info", {c.favor, 4321, 1300, 0}}, {"child", c.child}});
        // An empty optional tells a callback that never ran apart from one that ran with zero
        // gains.
        std::optional<wifeViewModel::Gain> got;
        model->reqSexualBeauty(1, 4, [&](const wifeViewModel::Gain& g) { got = g; });
        app.advance(100);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(app.server().received("060101").back()["wifeID"], 1);
        EXPECT_EQ(app.server().received("060101").back()["imageID"], 4);
        EXPECT_EQ(got->exp, 300) << c.what;
        EXPECT_EQ(got->favor, c.favor - 50) << c.what;
        // For twins the gain carries the sex and id of the last row, here 2 and 302. Without a
        // child both stay unset rather than 0.
        EXPECT_EQ(got->sex, c.sex) << c.what;
        EXPECT_EQ(got->childID, c.childID) << c.what;
        EXPECT_EQ(wife(1).favor, c.favor);
        EXPECT_EQ(wife(1).exp, 1300);
        EXPECT_EQ(userModel::data.gold, 4321);
        // childinfo holds just the children of the latest reply, while the wife's own list grows
        // by them.
        EXPECT_EQ(model->data.childinfo.size(), c.children) << c.what;
        EXPECT_EQ(wife(1).childs.size(), before + c.children) << c.what;
        for (const auto& row : c.child) {
            const int id = row[0].get<int>();
            ASSERT_TRUE(userModel::data.childs.count(id)) << id;
            EXPECT_EQ(userModel::data.childs.at(id)->talentLV, row[5].get<int>());
            EXPECT_EQ(userModel::data.childs.at(id)->charm, 13);  // filled from the whole row
        }
    }
    // The servants' bonuses follow the new favour: below the skill's favour it stops working.
    const double working = servantOneBonus();
    // The bonus must be working at favour 51 before the drop to 5, or the zero expected below
    // would prove nothing.
    EXPECT_GT(working, 0);
    app.server().reply("060101", {{"stat", 1}, {"info", {5, 4000, 1400, 0}}, {"child", json::array()}});
    model->reqSexualBeauty(1, 1, {});
    app.advance(100);
    EXPECT_EQ(servantOneBonus(), 0);
}

// The first reply creates child 303 with talent 2 and the second sends the same id with talent 5.
// The text and the row with id -4 beside it must reach neither the wife's list nor childinfo.
TEST_F(WivesModel, a_child_row_for_a_child_already_held_renews_it_instead_of_listing_it_twice) {
    enter();
    app.server().reply("060101", {{"stat", 1}, {"info", {50, 4000, 1300, 0}}, {"child", {childRow(303, 1, 2)}}});
    model->reqSexualBeauty(1, 1, {});
    app.advance(100);
    const size_t held = wife(1).childs.size();
    app.server().reply("060101", {{"stat", 1}, {"info", {50, 4000, 1300, 0}}, {"child", {childRow(303, 1, 5), "bad", {-4}}}});
    model->reqSexualBeauty(1, 1, {});
    app.advance(100);
    EXPECT_EQ(wife(1).childs.size(), held);
    EXPECT_EQ(userModel::data.childs.at(303)->talentLV, 5);
    EXPECT_EQ(model->data.childinfo.size(), 1u);
}

// The info array of a gift is favour, items left, charm. The gains are again differences from the
// held values: 20 - 20 = 0 favour and 15 - 12 = 3 charm.
TEST_F(WivesModel, a_gift_sets_favour_charm_and_the_item_count) {
    enter();
    wife(2).favor = 20;
    wife(2).charm = 12;
    app.server().reply("060102", {{"stat", 1}, {"info", {20, 0, 15}}});
    std::optional<std::pair<int64_t, int64_t>> got;
    model->reqGrantRewardBeauty(2, 29, [&](int64_t f, int64_t c) { got = {f, c}; });
    app.advance(100);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::pair<int64_t, int64_t>{0, 3}));
    EXPECT_EQ(app.server().received("060102")[0]["propID"], 29);
    EXPECT_EQ(wife(2).charm, 15);
    EXPECT_EQ(userModel::data.props.at(29).number, 0);
}

// Works on the item records alone, so no enter command is needed. The counts start from zero
// because the login hands out some of these items, and each one is taken away again so that a
// single kind is held at a time.
TEST_F(WivesModel, the_gifts_red_dot_needs_one_of_the_four_gift_items) {
    for (int id : {22, 29, 47, 48}) userModel::data.props[id].number = 0;
    EXPECT_FALSE(model->getAwardRed());
    for (int id : {22, 29, 47, 48}) {
        userModel::data.props[id].number = 1;
        EXPECT_TRUE(model->getAwardRed()) << id;
        userModel::data.props[id].number = 0;
    }
    // Item 53 restores energy and is no gift, so even five of them must not light the dot.
    userModel::data.props[53].number = 5;
    EXPECT_FALSE(model->getAwardRed());
}

// The energy array of this reply is the count and time pair, then the wife's id, her exp and the
// miracle value. The server picks the wife; the request carries just the picture number.
TEST_F(WivesModel, a_random_summons_takes_the_servers_wife_exp_energy_and_children) {
    enter();
    const int64_t now = timelib::getCurTime();
    app.server().reply("060103", {{"stat", 1}, {"energy", {{4, now}, 3, 250, 2}}, {"child", {childRow(304, 2, 3)}}});
    std::optional<wifeViewModel::Gain> got;
    model->reqRandomSubpoena(5, [&](const wifeViewModel::Gain& g) { got = g; });
    app.advance(100);
    ASSERT_TRUE(got);
    EXPECT_EQ(app.server().received("060103")[0]["imageID"], 5);
    EXPECT_EQ(got->wifeID, 3);
    EXPECT_EQ(got->exp, 250);
    EXPECT_EQ(got->sex, 2);
    EXPECT_EQ(got->childID, 304);
    EXPECT_EQ(model->data.randomSubpoena.wifeID, 3);
    EXPECT_EQ(model->getIndex(), 3);
    EXPECT_EQ(*model->data.randomSubpoena.energy, (wifeViewModel::Energy{4, now}));
    EXPECT_EQ(model->data.miracle, 2);
    // Wife 3 held no exp before this, so her new total equals the gain of 250.
    EXPECT_EQ(wife(3).exp, 250);
    EXPECT_EQ(wife(3).childs.back()->childID, 304);

    // A wife the player does not have gains nothing; the energy still lands.
    app.server().reply("060103", {{"stat", 1}, {"energy", {{1, now}, 999, 250, 0}}, {"child", {childRow(305, 1, 1)}}});
    // Clearing the old gain makes sure the values checked below come from the second callback.
    got.reset();
    model->reqRandomSubpoena(1, [&](const wifeViewModel::Gain& g) { got = g; });
    app.advance(100);
    ASSERT_TRUE(got);
    // The callback still runs for unknown wife 999, but with wife id 0 and no child. Child 305 is
    // not created and the last summoned wife stays 3, so nothing points at a wife without a
    // record.
    EXPECT_EQ(got->wifeID, 0);
    EXPECT_FALSE(got->childID);
    EXPECT_FALSE(userModel::data.childs.count(305));
    EXPECT_EQ(model->data.randomSubpoena.wifeID, 3);
    EXPECT_EQ(model->data.randomSubpoena.energy->count, 1);
}

// The reply carries the energy pair alone, so the model itself counts the item down from 2 to 1.
TEST_F(WivesModel, restoring_energy_spends_one_item_53_and_takes_the_servers_pair) {
    enter();
    userModel::data.props[53].number = 2;
    app.server().reply("060104", {{"stat", 1}, {"energy", {6, 777}}});
    bool done = false;
    model->reqRecoverEnergy(53, [&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    EXPECT_EQ(app.server().received("060104")[0]["propID"], 53);
    EXPECT_EQ(userModel::data.props.at(53).number, 1);
    EXPECT_EQ(*model->data.randomSubpoena.energy, (wifeViewModel::Energy{6, 777}));
}

// The exp is reduced by the needExp passed in, 1200 - 200 = 1000, and the level goes up by one,
// whatever the info array holds. The index counts from 1, so index 1 is skill.at(0); it serves to
// look up the skill id that is sent.
TEST_F(WivesModel, a_skill_level_sends_the_skill_and_spends_the_shown_need_whatever_the_reply_says) {
    enter();
    wife(1).exp = 1200;
    const int lv = wife(1).skill.at(0).lv;
    app.server().reply("060105", {{"stat", 1}, {"info", {"ignored"}}});
    bool done = false;
    model->reqUpSkill({.wifeID = 1, .favor = 10, .index = 1, .needExp = 200}, [&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    const auto sent = app.server().received("060105").at(0);
    EXPECT_EQ(sent["skillID"], wife(1).skill.at(0).skillID);
    EXPECT_FALSE(sent.contains("favor"));
    EXPECT_FALSE(sent.contains("index"));
    EXPECT_EQ(wife(1).exp, 1000);
    EXPECT_EQ(wife(1).skill.at(0).lv, lv + 1);
    // A position the wife does not have sends nothing.
    model->reqUpSkill({.wifeID = 1, .index = 9, .needExp = 1}, {});
    app.advance(100);
    EXPECT_EQ(app.server().received("060105").size(), 1u);
}

// The reply's rows wait in expInfo, and the wives keep their old exp until addWifeExp is called.
// The rows hold totals: wife 1 goes from 1200 to 1500, not to 2700. A caller that leaves out
// addWifeExp leaves the records behind the server.
TEST_F(WivesModel, a_one_key_summons_keeps_the_exp_until_it_is_written) {
    enter();
    bool done = false;
    model->reqOnekeySubpoena([&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    ASSERT_EQ(model->data.expInfo.size(), 4u);
    EXPECT_EQ(model->data.expInfo[0].exp, 1500);
    EXPECT_EQ(model->data.expInfo[2].miracles, 2);
    EXPECT_EQ(model->data.randomSubpoena.energy->count, 0);
    EXPECT_EQ(wife(1).exp, 1200);
    EXPECT_EQ(wife(3).exp, 0);
    model->addWifeExp();
    EXPECT_EQ(wife(1).exp, 1500);
    EXPECT_EQ(wife(3).exp, 400);
}

TEST_F(WivesModel, a_refused_command_changes_nothing) {
    enter();
    // This is a copy, not a reference, so it keeps the old values whatever the commands do to the
    // record.
    const auto before = wife(1);
    const int64_t gold = userModel::data.gold;
    for (const char* cmd : {"060101", "060102", "060104"}) app.server().reply(cmd, {{"stat", 0}, {"msg", "不行"}});
    bool called = false;
    model->reqSexualBeauty(1, 1, [&](const wifeViewModel::Gain&) { called = true; });
    app.advance(100);
    // The refusal puts up a message box, which is closed before the next command is sent.
    app.tap("gOk/btn");
    model->reqGrantRewardBeauty(1, 22, [&](int64_t, int64_t) { called = true; });
    app.advance(100);
    app.tap("gOk/btn");
    model->reqRecoverEnergy(53, [&] { called = true; });
    app.advance(100);
    EXPECT_FALSE(called);
    EXPECT_EQ(wife(1).favor, before.favor);
    EXPECT_EQ(wife(1).exp, before.exp);
    EXPECT_EQ(userModel::data.gold, gold);
    EXPECT_EQ(userModel::data.props.at(22).number, 3);
    EXPECT_EQ(userModel::data.props.at(53).number, 2);
}

// A skill counts when it is below its cap, her favour reaches the skill's own favour and her exp
// covers the next level. Skill 1 is capped at 100 and skill 2 at 50; at favour 40 skill 2 is still
// locked, so even 99999 exp does not light the dot.
TEST_F(WivesModel, a_skill_counts_for_the_red_dot_only_below_its_cap_with_the_exp_and_the_favour) {
    enter();
    auto& w = wife(1);
    struct Case {
        const char* what;
        int lv1, lv2;
        int64_t favor, exp;
        bool red;
    } cases[] = {
        {"enough exp", 2, 1, 50, 1200, true},
        {"too little exp", 2, 1, 50, 150, false},
        {"both at their cap", 100, 50, 50, 99999, false},
        {"only a locked skill could rise", 100, 1, 40, 99999, false},
        {"the exact need", 2, 1, 50, 200, true},
    };
    for (const auto& c : cases) {
        w.skill.at(0).lv = c.lv1;
        w.skill.at(1).lv = c.lv2;
        w.favor = c.favor;
        w.exp = c.exp;
        EXPECT_EQ(wifeViewModel::isAddSkillLv(1), c.red) << c.what;
    }
    EXPECT_FALSE(wifeViewModel::isAddSkillLv(999));
    // The second argument is the level to be reached: going from 2 to 3 costs 200, which is why
    // exactly 200 exp is enough above. Level 101 lies beyond the cap and has no cost, and an unset
    // result must not be mistaken for a free level.
    EXPECT_EQ(wifeViewModel::skillNeedExp(1, 3), 200);
    EXPECT_FALSE(wifeViewModel::skillNeedExp(1, 101));
    EXPECT_FALSE(wifeViewModel::skillNeedExp(9, 2));
}

// The show splits a miracle's exp into this many shares, so the multiple must never fall below
// one. Text that holds a number is read, as "4" gives 4, while "x" and null fall back to 1.
TEST_F(WivesModel, the_miracle_multiple_counts_zero_and_below_as_one) {
    struct Case {
        json multiple;
        int64_t expected;
    } cases[] = {{3, 3}, {0, 1}, {-2, 1}, {"4", 4}, {"x", 1}, {nullptr, 1}};
    for (const auto& c : cases) {
        serverData::data["miracle"][5]["multiple"] = c.multiple;
        EXPECT_EQ(wifeViewModel::miracleMultiple(), c.expected) << c.multiple.dump();
    }
}

TEST_F(WivesModel, the_attribute_texts_and_the_dialogue_line_come_from_the_tables) {
    const auto& texts = wifeViewModel::getAddArrt();
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[0], "武力属性");
    EXPECT_EQ(texts[4], "全部属性");
    EXPECT_EQ(texts[10], "政治、魅力属性");
    const auto& lines = wifeModel::getAllSpeackText(1);
    // The line is drawn at random, so no single text can be expected. Twenty draws are each
    // checked against the wife's own lines instead.
    for (int i = 0; i < 20; ++i) {
        const auto line = wifeViewModel::getWifeText(1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(WivesModel, replies_of_the_wrong_shape_change_nothing_they_cannot_read_and_crash_nothing) {
    enter();
    const auto held = wife(1);
    const json shapes[] = {
        {{"stat", 1}},
        {{"stat", 1}, {"info", "50"}, {"energy", {{"a", 1}}}, {"child", 7}, {"exp", "rows"}},
        {{"stat", 1}, {"info", {nullptr, true, json::object(), "x"}}, {"energy", {"x", {1}, "y", nullptr}},
         {"child", {{"303"}, {nullptr}, json::object()}}, {"exp", {{"x", 1}, {1}, {1, "9", 5}}}},
        {{"stat", 1}, {"info", {1e300, -1e300, 99999999999999999.0, -5}}, {"energy", {{1e300, 1}, 1e300, 1, 1}}},
    };
    // Each malformed reply is set for the commands before a batch of five requests is sent
    // together, and the 400 ms leave time for their replies.
    for (const auto& reply : shapes) {
        for (const char* cmd : {"060101", "060102", "060103", "060104", "060105", "060106"}) app.server().reply(cmd, reply);
        model->reqSexualBeauty(1, 1, {});
        model->reqGrantRewardBeauty(1, 22, {});
        model->reqRandomSubpoena(1, {});
        model->reqRecoverEnergy(53, {});
        model->reqOnekeySubpoena({});
        app.advance(400);
    }
    // Only readable values landed; the odd ones were skipped, nothing crashed.
    EXPECT_TRUE(userModel::data.wives.count(1));
    // A row that holds just an id, even one readable as 303, must not create a child.
    EXPECT_EQ(wife(1).childs.size(), held.childs.size());
    EXPECT_FALSE(userModel::data.childs.count(303));
    // One of the replies offers -1e300 as the ingots, which must not leave the player with a
    // negative amount.
    EXPECT_GE(userModel::data.gold, 0);
    for (const auto& row : model->data.expInfo) EXPECT_TRUE(userModel::data.wives.count(row.wifeID));

    // Gains at the ends of the range are held there; far-off energy times are refused.
    wife(1).exp = -5;
    app.server().reply("060101", {{"stat", 1}, {"info", {50, 10, INT64_MAX, 0}}, {"child", json::array()}});
    std::optional<wifeViewModel::Gain> got;
    model->reqSexualBeauty(1, 1, [&](const wifeViewModel::Gain& g) { got = g; });
    app.advance(100);
    ASSERT_TRUE(got);
    // The true difference, INT64_MAX minus -5, does not fit in 64 bits, and a plain subtraction
    // would be undefined behaviour. The gain has to stop at INT64_MAX.
    EXPECT_EQ(got->exp, INT64_MAX);
    const json far = {{"energy", {3, INT64_MAX}}};
    const auto before = model->data.randomSubpoena.energy;
    model->mappingEnter(&far);
    EXPECT_EQ(model->data.randomSubpoena.energy, before);
    // The same limit at the lower end: INT64_MIN minus a positive held exp would overflow, so the
    // result stays at INT64_MIN.
    EXPECT_EQ(wifeViewModel::expGain({.wifeID = 1, .exp = INT64_MIN}), INT64_MIN);
}

}  // namespace
