// The city-visit screen as a player uses it, against the local server: the street and its
// bars, the place popup, a visit and its result card, reliefs and the auto-relief settings,
// one-key runs and their result list, restoring stamina, the guide and leaving.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/display/Image.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_fight.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/findView.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/timelib.h"
#include "ui/module/checkBox.h"
#include "ui/module/cusScrollView.h"
#include "visit_support.h"

using nlohmann::json;
using scene::map::findView;

namespace {

// Each test drives the real scene by taps and an advancing clock, then reads the drawn objects,
// the requests the server received and the shared userModel record.
class VisitScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        visittest::loginVisitor(app);
        now = timelib::getCurTime();
    }
    // Stocks the entry reply before the scene asks for it, then gives the scene 400 ms to come up.
    // Tests call it again to enter afresh with other figures, while the choices in
    // userModel::sceneData live on between the entries.
    void open(const json& info, const json& wives = json::array()) {
        app.server().reply("160100", {{"stat", 1}, {"info", info}, {"wives", wives}});
        gFunc::gotoScene("map.findView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.findView");
    }
    // Asks what is drawn rather than what exists, since buttons such as the visit and restore ones
    // take turns being shown.
    bool visible(const std::string& path) { return app.drawn(path); }
    int litFlowers(const std::string& row) {
        int n = 0;
        for (int i = 1; i <= 10; ++i) n += visible(row + "/lit" + std::to_string(i)) ? 1 : 0;
        return n;
    }
    // Without a street this gives 1e9, which matches no expected position, so a missing object
    // fails the comparison instead of crashing on a null pointer.
    double streetX() {
        auto s = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("street"));
        return s ? s->getContentPosition().x : 1e9;
    }
    // Stocks the outcome and taps the visit button. When it returns, the reply has arrived and the
    // street is scrolling, but the card is still about a second away.
    void visitWith(const json& reward, const json& info) {
        app.server().reply("160101", {{"stat", 1}, {"reward", reward}, {"info", info}});
        ASSERT_TRUE(app.tap("btnVisit"));
        app.advance(50);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    wifeModel::Wife& wife(int id) { return userModel::data.wives.at(id); }
    json info(int64_t luck, int64_t power) { return visittest::baseInfo(luck, now, power, now); }

    harness::ClientHarness app;
    int64_t now = 0;
};

TEST_F(VisitScreen, opens_on_the_street_with_both_bars_and_the_counters) {
    open(visittest::baseInfo(75, now, 3, now, 0, 0, 480000, 520000, 80, 2));
    ASSERT_EQ(app.server().received("160100").size(), 1u);
    EXPECT_EQ(app.server().received("160100")[0]["guid"], "G-VISIT");
    EXPECT_EQ(gMusic::currentBGM, "find");
    EXPECT_EQ(app.text("txtTitle"), "寻访");
    EXPECT_EQ(app.text("btnBack"), "返回");
    EXPECT_TRUE(app.find("btnRule"));
    // The bar shows silver in res2 and grain in res3, although the block sends grain first.
    EXPECT_EQ(app.text("gTop/gValues/res2/txtNum"), "520000");
    EXPECT_EQ(app.text("gTop/gValues/res3/txtNum"), "480000");
    // VIP 3 holds six stamina points; luck 75 lights eight flowers.
    EXPECT_EQ(app.text("gBottom/txtPower"), "3/6");
    EXPECT_EQ(litFlowers("gBottom/gFlowers"), 8);
    EXPECT_TRUE(visible("btnVisit"));
    EXPECT_FALSE(visible("btnOneKey"));
    EXPECT_FALSE(visible("btnRestore"));
    EXPECT_TRUE(app.find("gOneKey/chkOneKey"));
    // The street opens at -936, twelve places across its 3951 points.
    EXPECT_EQ(streetX(), -936);
    for (int i = 1; i <= 12; ++i) EXPECT_TRUE(app.find("gBuilds/build" + std::to_string(i))) << i;
    EXPECT_TRUE(drawn::landsAt(app.find("gStreet/street"), {0, 170, 750, 1120}));
    shot("visit_street");
    ASSERT_TRUE(app.tap("btnRule"));
    app.advance(400);
    EXPECT_TRUE(app.shows("运势低下时，可通过赈灾提高运势"));
}

// The pulse is checked by range, not by exact scale: smaller than at the start after 400 ms, and
// between 0.8 and 1.0 later on.
TEST_F(VisitScreen, the_relief_button_breathes_and_the_top_bar_leads_to_recharge) {
    open(info(70, 3));
    auto relief = app.find("btnRelief");
    ASSERT_TRUE(relief);
    const double start = relief->xScale;
    app.advance(400);
    EXPECT_LT(relief->xScale, start);
    app.advance(1200);
    EXPECT_GT(relief->xScale, 0.8);
    EXPECT_LT(relief->xScale, 1.0);
    // A relief refreshes the top bar beneath, each amount as the number formatter writes it.
    app.server().reply("160103", {{"stat", 1}, {"source", {123456789012, 500000, 3000}},
                                  {"info", {{72, now}, {3, now}, {1, 0}, {0, 0}, {0, 0}}}});
    app.tap("btnRelief");
    app.advance(500);
    app.tap("row2/btnRelief");
    app.advance(1200);
    app.tap("reliefView/btnClose");
    app.advance(500);
    // 123456789012 is 1234.56789 in units of 10^8. The formatter cuts after three decimals;
    // rounding would give 1234.568.
    EXPECT_EQ(app.text("gTop/gValues/res2/txtNum"), "1234.567亿");
    ASSERT_TRUE(app.tap("btnRecharge"));
    app.advance(800);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.rechargeView");
}

// The number lit is luck divided by 10, rounded up and held between 0 and 10: 10 lights one, 11
// lights two, 140 still ten and -3 none.
TEST_F(VisitScreen, flowers_light_by_tens_of_luck) {
    struct Case {
        int64_t luck;
        int lit;
    } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {90, 9}, {91, 10}, {140, 10}, {-3, 0}};
    for (const auto& c : cases) {
        open(info(c.luck, 3));
        EXPECT_EQ(litFlowers("gBottom/gFlowers"), c.lit) << c.luck;
    }
}

// Both stamps are set one second short of a regain, 900 seconds for luck and 1800 for stamina.
// With no stamina the text is a countdown and the restore button stands in for the visit button;
// the next tick swaps them back.
TEST_F(VisitScreen, counters_tick_every_second_and_stamina_zero_offers_the_restore) {
    open(visittest::baseInfo(89, now - 899, 0, now - 1799));
    EXPECT_EQ(app.text("gBottom/txtPower"), "00:00:01");
    EXPECT_TRUE(visible("btnRestore"));
    EXPECT_FALSE(visible("btnVisit"));
    EXPECT_EQ(litFlowers("gBottom/gFlowers"), 9);
    app.advance(1000);
    EXPECT_EQ(app.text("gBottom/txtPower"), "1/6");
    EXPECT_TRUE(visible("btnVisit"));
    EXPECT_FALSE(visible("btnRestore"));
    // Luck that reliefs raised past the cap neither regains nor falls.
    open(visittest::baseInfo(95, now - 9000, 2, now));
    app.advance(3000);
    // Luck pulled back to the cap of 90 would put out the tenth flower.
    EXPECT_EQ(litFlowers("gBottom/gFlowers"), 10);
}

// The target puts the place in the middle of the 750-wide screen, hence the 375, and is held
// within the street's ends. Place 2 gives -(1332 - 375) = -957; place 12 stops at 0 and place 1 at
// -3201.
TEST_F(VisitScreen, the_street_scrolls_to_a_place_within_its_ends_easing_out) {
    struct Case {
        int place;
        double target;
    } cases[] = {{12, 0}, {1, -(3951 - 750)}, {2, -(1332 - 375)}, {10, -(621 - 375)}};
    for (const auto& c : cases) EXPECT_EQ(findView::scrollTargetOf(c.place), c.target) << c.place;
    open(info(70, 3));
    // 王昭君 is met at place 12, the left end.
    visitWith({1, {1, 0}}, info(68, 2));
    EXPECT_TRUE(app.find("visitBlock"));
    app.advance(500);
    // Sine out: more than half the way after half the time.
    EXPECT_GT(streetX(), -936 + 936 * 0.6);
    EXPECT_LT(streetX(), 0);
    app.advance(520);
    EXPECT_EQ(streetX(), 0);
    app.advance(300);
    EXPECT_FALSE(app.find("visitBlock"));
    EXPECT_TRUE(app.find("gFindResult"));
}

// The touch is injected in two parts, began and ended, so that the pressed size can be read in
// between. A press adds 0.3 to the scale, and the release both restores it and opens the popup.
TEST_F(VisitScreen, a_building_grows_while_pressed_and_a_drag_scrolls_the_street_instead) {
    open(info(70, 3));
    auto body = app.find("build2/imgBuild");
    ASSERT_TRUE(body);
    const double rest = body->xScale;
    EXPECT_NEAR(rest, 3951.0 / 2048, 1e-9);
    const auto c = body->contentBounds().center();
    engine::input::injectTouch("began", c.x, c.y);
    app.advance(20);
    EXPECT_NEAR(body->xScale, rest + 0.3, 1e-9);
    engine::input::injectTouch("ended", c.x, c.y);
    app.advance(400);
    EXPECT_NEAR(body->xScale, rest, 1e-9);
    ASSERT_TRUE(app.find("placeIntro"));
    app.tap("placeIntro/btnClose");
    app.advance(500);
    ASSERT_FALSE(app.find("placeIntro"));
    // A drag of more than 10 points moves the street and opens nothing; the sky keeps 0.7 of the pace.
    engine::input::drag({c.x, c.y}, {c.x - 300, c.y}, 10);
    app.advance(200);
    EXPECT_FALSE(app.find("placeIntro"));
    const double moved = streetX() + 936;
    EXPECT_LT(moved, -250);
    // The sky moves along with the street, so its own offset takes back 0.3 of the movement and
    // leaves 0.7. With the street at -1236 the sky's x is -1975.5 + 370.8 = -1604.7.
    EXPECT_NEAR(app.find("gSky")->x, -3951.0 / 2 - 0.3 * streetX(), 1e-6);
}

TEST_F(VisitScreen, a_building_opens_its_people_and_a_place_without_people_says_so) {
    open(info(70, 3));
    ASSERT_TRUE(app.tap("build2/imgBuild"));
    app.advance(400);
    ASSERT_TRUE(app.find("placeIntro"));
    EXPECT_EQ(app.texts("introList/txtName"), (std::vector<std::string>{"西施", "苏小小", "浣纱女", "老渔翁"}));
    // The first person listed is wife 2, and her title has to match the one in the player record.
    EXPECT_EQ(app.text("introList/txtID"), wife(2).sIdentity);
    shot("visit_place_popup");
    ASSERT_TRUE(app.tap("placeIntro/btnClose"));
    app.advance(500);
    EXPECT_FALSE(app.find("placeIntro"));

    // A wife the configuration lacks is left out; an empty place only says it is to come.
    auto* intro = const_cast<json*>(modelTables::clientTable("findIntro"));
    ASSERT_TRUE(intro);
    const json kept = *intro;
    // Wife 99 is not in the player record, and the text added after her is no entry at all. The
    // popup must skip both and still list the same four people. The edited table is shared, so it
    // is restored at the end.
    const json stranger = {{"wifeID", 99}, {"name", "无名"}, {"ID", ""}, {"intro", ""}, {"event", ""}};
    (*intro)["2"].insert((*intro)["2"].begin(), stranger);
    (*intro)["2"].push_back("not a person");
    (*intro)["11"] = json::array();
    app.tap("build2/imgBuild");
    app.advance(400);
    EXPECT_EQ(app.texts("introList/txtName"), (std::vector<std::string>{"西施", "苏小小", "浣纱女", "老渔翁"}));
    app.tap("placeIntro/btnClose");
    app.advance(500);
    app.tap("build11/imgBuild");
    app.advance(100);
    EXPECT_TRUE(app.shows("敬请期待！"));
    EXPECT_FALSE(app.find("placeIntro"));
    *intro = kept;
}

// The card appears after a scroll of about 1000 ms and a touch effect. From then on the text fades
// in and the effect waits for its own moment at 1000 ms, so a tap can finish the fade without
// bringing the effect forward.
TEST_F(VisitScreen, a_gain_shows_its_card_its_effect_at_one_second_and_a_skip_keeps_it) {
    open(visittest::baseInfo(70, now, 3, now, 0, 0, 500000, 500000, 80, 2));
    visitWith({2, {{1, 2, 0, 12000}}}, visittest::baseInfo(68, now, 2, now, 0, 0, 500000, 512000, 80, 2));
    const auto req = app.server().received("160101").at(0);
    EXPECT_EQ(req["autoType"], 2);
    EXPECT_EQ(req["autoLuck"], 80);
    app.advance(1250);  // scroll and touch effect
    ASSERT_TRUE(app.find("gFindResult/gCard"));
    EXPECT_EQ(app.text("gFindResult/txtResult"), "金钱+12000");
    EXPECT_FALSE(app.text("gFindResult/txtStory").empty());
    EXPECT_EQ(app.text("gTop/gValues/res2/txtNum"), "512000");
    EXPECT_EQ(app.text("gBottom/txtPower"), "2/6");
    // A skip in the first second shows the card fully; the effect still comes at 1000 ms.
    app.advance(300);
    EXPECT_LT(app.find("gFindResult/gText")->alpha, 1);
    ASSERT_TRUE(app.tap("resultMask"));
    app.advance(20);
    EXPECT_EQ(app.find("gFindResult/gText")->alpha, 1);
    EXPECT_FALSE(app.find("gAwardEffect"));
    app.advance(700);
    EXPECT_TRUE(app.find("gAwardEffect"));
    shot("visit_result_gain");
    // Any later tap closes it.
    app.tap("resultMask");
    app.advance(400);
    EXPECT_FALSE(app.find("gFindResult"));
}

// Skip and close both fall within the first second. The wait of 1500 ms then runs past the moment
// the effect was due, which shows that closing the card also calls it off.
TEST_F(VisitScreen, a_card_closed_before_its_effect_shows_none) {
    open(info(70, 3));
    visitWith({3, {{1, 3, 0, 8000}}}, info(68, 2));
    app.advance(1250);
    EXPECT_EQ(app.text("gFindResult/txtResult"), "粮草-8000");
    app.tap("resultMask");  // skip
    app.advance(100);
    app.tap("resultMask");  // close
    app.advance(1500);
    EXPECT_FALSE(app.find("gFindResult"));
    EXPECT_FALSE(app.find("gAwardEffect"));
}

TEST_F(VisitScreen, a_tap_in_the_cards_first_three_seconds_shows_it_whole_and_a_later_one_closes_it) {
    struct Case {
        int afterMs;
        bool closes;
    } cases[] = {{2900, false}, {3200, true}};
    open(info(70, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterMs);
        visitWith({2, {{1, 2, 0, 12000}}}, info(68, 2));
        // Steps of 10 ms find the moment the card appears, so that 2900 and 3200 are measured from
        // there and fall on either side of the 3000 ms limit. The 300 steps keep a missing card
        // from looping for ever.
        for (int i = 0; i < 300 && !app.find("gFindResult"); ++i) app.advance(10);
        ASSERT_TRUE(app.find("gFindResult"));
        app.advance(c.afterMs);
        ASSERT_TRUE(app.tap("resultMask"));
        app.advance(400);
        EXPECT_EQ(!app.find("gFindResult"), c.closes);
        // In the first case the tap only completed the card, so a second tap is needed before the
        // next visit can start.
        if (app.find("gFindResult")) {
            app.tap("resultMask");
            app.advance(400);
        }
        EXPECT_FALSE(app.find("gFindResult"));
        app.advance(1500);
    }
}

// The wife stays locked for as long as her card is up and is unlocked when it closes, which also
// starts her arrival. The waits add up to more than three seconds, so a single tap is enough to
// close the card.
TEST_F(VisitScreen, a_won_locked_wife_arrives_when_her_card_closes_and_then_shows_her_later_story) {
    open(info(70, 3));
    ASSERT_EQ(wife(3).isLock, 1);
    visitWith({1, {3, 1}}, info(68, 2));
    app.advance(1250);
    EXPECT_EQ(app.text("gFindResult/txtResult"), wife(3).name + "愿以身相许");
    const auto row = scene::map::findViewModel::getFindbuild(1, 3);
    ASSERT_TRUE(row);
    EXPECT_EQ(app.text("gFindResult/txtStory"), row->bMarry);
    app.advance(1000);
    EXPECT_FALSE(app.find("gFavorBadge"));
    app.advance(1200);
    shot("visit_result_wife");
    EXPECT_EQ(wife(3).isLock, 1);
    app.advance(1000);
    app.tap("resultMask");
    app.advance(400);
    EXPECT_EQ(wife(3).isLock, 0);
    ASSERT_TRUE(app.find("wifeArrival"));
    EXPECT_TRUE(app.shows("老爷，请多指教！"));
    app.tap("wifeArrival");
    app.advance(500);
    // Met again: her story after marriage and her greeting.
    visitWith({1, {3, 0}}, info(66, 1));
    app.advance(1250);
    EXPECT_EQ(app.text("gFindResult/txtStory"), row->aMarry);
    // This is the stage 1 greeting: the visit that won her did not count as a greeting.
    EXPECT_EQ(app.text("gFindResult/txtResult"), wife(3).name + "客气地对你点了点头");
}

// Wife 1 is already unlocked, so a won meeting adds favour in the reply and the badge follows on
// the card. Wife 5 enters with greeting stage 2 and is only met, so she gets a greeting and
// neither badge nor effect.
TEST_F(VisitScreen, an_unlocked_wife_gains_favour_with_the_badge_and_a_met_one_greets_once) {
    open(info(70, 3), {{5, 2}});
    const int64_t favour = wife(1).favor;
    visitWith({1, {1, 1}}, info(68, 2));
    app.advance(1250);
    EXPECT_EQ(app.text("gFindResult/txtResult"), "亲密度+1");
    EXPECT_EQ(wife(1).favor, favour + 1);
    app.advance(1000);
    EXPECT_TRUE(app.find("gFavorBadge"));
    app.advance(2000);
    app.tap("resultMask");
    app.advance(400);
    // Met only, stage 2 rises to 3 once, and a skip shows the same line.
    visitWith({1, {5, 0}}, info(66, 1));
    app.advance(1250);
    EXPECT_EQ(app.text("gFindResult/txtResult"), wife(5).name + "对你产生了好感");
    app.tap("resultMask");
    app.advance(50);
    // The skip writes the text again and must reuse the stage 3 line; counting the meeting twice
    // would move her on to stage 4.
    EXPECT_EQ(app.text("gFindResult/txtResult"), wife(5).name + "对你产生了好感");
    app.advance(1000);
    EXPECT_FALSE(app.find("gFavorBadge"));
    EXPECT_FALSE(app.find("gAwardEffect"));
    EXPECT_EQ(wife(5).isLock, 1);
}

// Silver and grain reliefs stop at luck 90, the ingot change only at 100, and at 100 even the
// silver row gives the upper-limit message. The row number is also the relief type sent.
TEST_F(VisitScreen, reliefs_are_gated_by_luck_and_priced_by_the_day) {
    struct Case {
        int64_t luck, dTimes, lTimes;
        int row;
        const char* refusal;  // nullptr: sent
    } cases[] = {{89, 0, 0, 2, nullptr},
                 {90, 0, 0, 2, "运势大于90，无法赈灾"},
                 {90, 0, 0, 3, "运势大于90，无法赈灾"},
                 {99, 0, 0, 4, nullptr},
                 {100, 0, 1, 4, "运势已达上限！"},
                 {100, 0, 0, 2, "运势已达上限！"}};
    for (const auto& c : cases) {
        open(visittest::baseInfo(c.luck, now, 3, now, c.dTimes, c.lTimes));
        // With no ingots left, a price check made before the luck check would open the recharge
        // prompt, which is ruled out below.
        if (c.luck >= 100) userModel::data.gold = 0;
        // The server's list keeps growing over the cases, so each case compares with the count
        // before its own tap.
        const auto before = app.server().received("160103").size();
        ASSERT_TRUE(app.tap("btnRelief"));
        app.advance(500);
        ASSERT_TRUE(app.find("reliefView"));
        ASSERT_TRUE(app.tap("row" + std::to_string(c.row) + "/btnRelief"));
        app.advance(100);
        if (c.refusal) {
            EXPECT_TRUE(app.shows(c.refusal)) << c.luck << " " << c.row;
            EXPECT_FALSE(app.shows("元宝不足,是否前往充值")) << c.luck;
            EXPECT_EQ(app.server().received("160103").size(), before) << c.luck;
        } else {
            EXPECT_EQ(app.server().received("160103").size(), before + 1) << c.luck;
            EXPECT_EQ(app.server().received("160103").back()["reliefType"], c.row);
        }
        app.advance(2000);
    }
}

// After two reliefs today silver and grain cost 20000 * 3 = 60000. VIP 3 has one free ingot change
// a day, so with none used the row says free and a tap sends at once; afterwards luck 80 costs 100
// ingots and a question comes first.
TEST_F(VisitScreen, the_relief_popup_shows_prices_free_changes_and_the_gain) {
    userModel::data.gold = 3000;
    open(visittest::baseInfo(70, now, 3, now, 2, 0));
    app.tap("btnRelief");
    app.advance(500);
    EXPECT_EQ(app.text("row2/txtCost"), "消耗银两：60000");
    EXPECT_EQ(app.text("row3/txtCost"), "消耗粮食：60000");
    EXPECT_EQ(app.text("row4/txtCost"), "消耗元宝：免费");
    EXPECT_EQ(app.text("gRelief/txtVip"), "VIP3每日1次免费转运机会");
    EXPECT_EQ(app.text("gRelief/txtLuck"), "70");
    EXPECT_TRUE(app.shows("*运势越高寻访到美女几率越高"));
    shot("visit_relief");
    // The free change sends at once; the reply rebuilds the popup with the gain.
    app.server().reply("160103", {{"stat", 1}, {"source", {500000, 500000, 3000}},
                                  {"info", {{80, now}, {3, now}, {2, 1}, {0, 0}, {0, 0}}}});
    app.tap("row4/btnRelief");
    app.advance(60);
    EXPECT_EQ(app.server().received("160103").back()["reliefType"], 4);
    EXPECT_EQ(app.text("txtGain"), "运势+10");
    EXPECT_TRUE(app.find("gainBlock"));
    EXPECT_EQ(app.text("gRelief/txtLuck"), "80");
    EXPECT_EQ(litFlowers("gBottom/gFlowers"), 8);
    app.advance(700);
    EXPECT_FALSE(app.find("gainBlock"));
    // No free change left: the table's price, asked first.
    EXPECT_EQ(app.text("row4/txtCost"), "消耗元宝：100");
    app.tap("row4/btnRelief");
    app.advance(300);
    EXPECT_TRUE(app.shows("逆天转运？"));
    // Counted while the question is open, so the one extra request can only come from the
    // confirmation.
    const auto sent = app.server().received("160103").size();
    app.tap("gOk");
    app.advance(100);
    EXPECT_EQ(app.server().received("160103").size(), sent + 1);
    app.advance(2000);
    app.tap("reliefView/btnClose");
    app.advance(500);
    EXPECT_FALSE(app.find("reliefView"));
}

TEST_F(VisitScreen, short_ingots_open_the_recharge_prompt_and_short_silver_toasts) {
    open(visittest::baseInfo(70, now, 3, now, 0, 1));
    // Set after opening, because the entry reply writes the silver and would replace this small
    // amount. The daily free change is used up (1), so ingots are really needed.
    userModel::data.gold = 10;
    userModel::data.money = 100;
    app.tap("btnRelief");
    app.advance(500);
    app.tap("row2/btnRelief");
    app.advance(50);
    EXPECT_TRUE(app.shows("资源不足！"));
    app.advance(1500);
    app.tap("row4/btnRelief");
    app.advance(300);
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
    EXPECT_TRUE(app.server().received("160103").empty());
}

TEST_F(VisitScreen, an_ingot_change_at_a_luck_the_price_table_misses_is_refused_unpriced) {
    // A table that stops below 90: luck 95 has no ingot price.
    const json kept = serverData::data["findLuckGold"];
    auto& rows = serverData::data["findLuckGold"];
    // Erasing gives back the next row, so the loop moves on by itself only when it keeps one. A
    // row without a readable upper end counts as 0 and stays.
    for (auto it = rows.begin(); it != rows.end();)
        it = modelTables::intField(&*it, "max").value_or(0) >= 90 ? rows.erase(it) : std::next(it);
    // Ingots are plentiful, so the refusal can only come from the missing price.
    userModel::data.gold = 100000;
    open(visittest::baseInfo(95, now, 3, now, 0, 1));
    app.tap("btnRelief");
    app.advance(500);
    EXPECT_EQ(app.text("row4/txtCost"), "消耗元宝：--");
    app.tap("row4/btnRelief");
    app.advance(300);
    EXPECT_TRUE(app.shows("当前运势暂不可转运"));
    EXPECT_FALSE(app.shows("逆天转运？"));
    EXPECT_TRUE(app.server().received("160103").empty());
    // The table is shared data and has to be put back for the tests that follow.
    serverData::data["findLuckGold"] = kept;
}

// The threshold can be changed by the buttons and by the slider, and both stop at 1 and 90.
// Changes go into the kept choice at once, which wins over the server's block on re-entry until a
// visit sends it and sets it back to -1.
TEST_F(VisitScreen, the_auto_relief_settings_stay_within_their_range_and_outlive_the_screen) {
    open(visittest::baseInfo(70, now, 3, now, 0, 0, 500000, 500000, 89, 0));
    app.tap("btnRelief");
    app.advance(500);
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "89");
    for (int i = 0; i < 3; ++i) {
        app.tap("btnAdd");
        app.advance(50);
    }
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "90");
    auto slider = std::dynamic_pointer_cast<gUI::Slider>(app.find("sliderLuck"));
    ASSERT_TRUE(slider);
    EXPECT_DOUBLE_EQ(slider->value, 1);
    // Dragging past either end of the track gives 1 or 90.
    const auto knob = slider->_imgCircle->contentBounds().center();
    engine::input::drag({knob.x, knob.y}, {-200, knob.y}, 8);
    app.advance(300);
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "1");
    for (int i = 0; i < 2; ++i) {
        app.tap("btnSub");
        app.advance(50);
    }
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "1");
    app.tap("btnAdd");
    app.advance(50);
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "2");
    // The boxes: grain only 3, both 1, neither 0.
    app.tap("chkGrain");
    app.advance(50);
    EXPECT_EQ(userModel::sceneData.findData.autoType, 3);
    app.tap("chkSilver");
    app.advance(50);
    EXPECT_EQ(userModel::sceneData.findData.autoType, 1);
    app.tap("chkSilver");
    app.advance(50);
    app.tap("chkGrain");
    app.advance(50);
    EXPECT_EQ(userModel::sceneData.findData.autoType, 0);
    // Left and entered again without a visit: the changed threshold, whatever the server holds.
    open(visittest::baseInfo(70, now, 3, now, 0, 0, 500000, 500000, 89, 2));
    app.tap("btnRelief");
    app.advance(500);
    EXPECT_EQ(app.text("gRelief/txtAutoLuck"), "2");
    // The block says type 2, silver, but the kept 0 wins, so the box is not ticked.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::CheckBox>(app.find("chkSilver"))->status, "default");
    // The visit hands the choice over; the next entry reads the server's again.
    app.tap("reliefView/btnClose");
    app.advance(500);
    visitWith({4, json::array()}, visittest::baseInfo(68, now, 2, now, 0, 0, 500000, 500000, 2, 0));
    EXPECT_EQ(app.server().received("160101").back()["autoLuck"], 2);
    EXPECT_EQ(app.server().received("160101").back()["autoType"], 0);
    EXPECT_EQ(userModel::sceneData.findData.autoLuck, -1);
}

// The switch decides first: when it is off, neither the group nor the unlock note appears. When it
// is on, VIP 1 sees only the note and VIP 2 gets the group.
TEST_F(VisitScreen, the_one_key_group_follows_the_server_switch_and_the_vip_level) {
    struct Case {
        int oneKeyFind;
        int64_t vip;
        bool group, note;
    } cases[] = {{0, 3, false, false}, {1, 1, false, true}, {1, 2, true, false}};
    for (const auto& c : cases) {
        // Both values are set before entering, since each entry builds the group or the note from
        // them.
        userModel::sceneData.oneKeySwitch.oneKeyFind = c.oneKeyFind;
        userModel::data.vipLV = c.vip;
        open(info(70, 3));
        EXPECT_EQ(static_cast<bool>(app.find("gOneKey")), c.group) << c.vip;
        EXPECT_EQ(app.shows("*VIP2解锁一键寻访"), c.note) << c.vip;
    }
    ASSERT_TRUE(app.tap("chkOneKey"));
    app.advance(50);
    EXPECT_TRUE(userModel::sceneData.isOneFind);
    EXPECT_TRUE(visible("btnOneKey"));
    EXPECT_FALSE(visible("btnVisit"));
    app.tap("chkOneKey");
    app.advance(50);
    EXPECT_FALSE(userModel::sceneData.isOneFind);
    EXPECT_TRUE(visible("btnVisit"));
}

// The reply is applied to the record at once, while the screen tells it slowly: one line per
// outcome, then a pause, then the wives one after another. The block stays up until the first wife
// comes, so nothing can be tapped in between.
TEST_F(VisitScreen, a_one_key_run_raises_its_lines_then_brings_each_wife_in_turn) {
    userModel::sceneData.isOneFind = true;
    open(visittest::baseInfo(80, now, 3, now, 0, 0, 500000, 5000000, 80, 2));
    ASSERT_TRUE(visible("btnOneKey"));
    app.server().reply("160104", {{"stat", 1},
                                  {"reward", {{1, {3, 1}}, {3, {{1, 3, 0, 6000}}}, {1, {5, 0}}, {4, json::array()}}},
                                  {"info", visittest::baseInfo(80, now, 0, now, 4, 0, 494000, 4000000, 80, 2)}});
    app.tap("btnOneKey");
    app.advance(50);
    ASSERT_EQ(app.server().received("160104").size(), 1u);
    EXPECT_EQ(wife(3).isLock, 0);  // unlocked in the handler
    EXPECT_TRUE(app.find("oneKeyBlock"));
    EXPECT_TRUE(visible("gStreetDim"));
    EXPECT_EQ(app.text("gBottom/txtPower").substr(0, 2), "00");
    app.advance(900);
    EXPECT_EQ(app.text("gLines/line1"), wife(3).name + " 对你以身相许！");
    EXPECT_EQ(app.text("gLines/line2"), "粮食 - 6000");
    EXPECT_EQ(app.text("gLines/line3"), wife(5).name + " 对你产生好感！");
    EXPECT_EQ(app.text("gLines/line4"), "什么都没寻访到");
    app.advance(400);
    shot("visit_one_key_lines");
    // The lines rise and go; 2500 ms after the last step the wives come.
    app.advance(2000);
    // About 3350 ms have passed since the tap and the pause is not over; the next 700 ms carry it
    // past the end.
    EXPECT_FALSE(app.find("wifeArrival"));
    app.advance(700);
    EXPECT_FALSE(app.find("oneKeyBlock"));
    ASSERT_TRUE(app.find("wifeArrival"));
    app.tap("wifeArrival");
    app.advance(400);
    ASSERT_TRUE(app.find("gFindResult"));
    EXPECT_EQ(app.text("gFindResult/txtResult"), wife(5).name + "客气地对你点了点头");
    // The street stays dimmed through the whole row of wives and clears only after the last card
    // has closed.
    EXPECT_TRUE(visible("gStreetDim"));
    // More than three seconds, so that a single tap closes the card instead of only completing it.
    app.advance(3200);
    app.tap("resultMask");
    app.advance(800);
    EXPECT_FALSE(app.find("gOneKeyResult"));
    EXPECT_FALSE(visible("gStreetDim"));
}

// The second run starts about a second into the first, so the two lists overlap. When the first
// list ends, it must not clear the dimming that the second still needs; the street brightens only
// when the later one is done.
TEST_F(VisitScreen, a_second_run_keeps_the_street_dimmed_until_it_ends) {
    userModel::sceneData.isOneFind = true;
    open(visittest::baseInfo(80, now, 3, now, 0, 0, 500000, 5000000, 80, 2));
    // The reply leaves three stamina points and brings no wives, so the button can be tapped again
    // while the first list is still rising.
    const json reply = {{"stat", 1},
                        {"reward", {{2, {{1, 2, 0, 100}}}, {4, json::array()}}},
                        {"info", visittest::baseInfo(80, now, 3, now, 0, 0, 500000, 5000000, 80, 2)}};
    app.server().reply("160104", reply);
    app.tap("btnOneKey");
    app.advance(1000);
    EXPECT_FALSE(app.find("oneKeyBlock"));
    app.tap("btnOneKey");  // no wives: the bar stays usable
    app.advance(2500);
    ASSERT_EQ(app.server().received("160104").size(), 2u);
    app.advance(500);  // the first list has ended
    EXPECT_TRUE(visible("gStreetDim"));
    app.advance(1500);
    EXPECT_FALSE(visible("gStreetDim"));
}

// Without the tick a tap with pills in hand opens a question and sends nothing until it is
// confirmed. A short block covers the opening; it has to be gone before the confirm button can be
// tapped.
TEST_F(VisitScreen, restoring_stamina_asks_unless_one_key_is_ticked) {
    open(info(70, 0));
    userModel::data.props[54].number = 0;
    app.tap("btnRestore");
    app.advance(50);
    EXPECT_TRUE(app.shows("道具不足！"));
    app.advance(1500);
    userModel::data.props[54].number = 2;
    app.server().reply("160102", {{"stat", 1}, {"prop", {1}}, {"info", info(70, 6)}});
    app.tap("btnRestore");
    app.advance(100);
    EXPECT_TRUE(app.find("restoreBlock"));
    EXPECT_TRUE(app.shows("恢复体力！"));
    EXPECT_TRUE(app.server().received("160102").empty());
    app.advance(800);
    EXPECT_FALSE(app.find("restoreBlock"));
    app.tap("gOk");
    app.advance(100);
    ASSERT_EQ(app.server().received("160102").size(), 1u);
    EXPECT_TRUE(app.shows("体力已恢复！"));
    EXPECT_EQ(app.text("gBottom/txtPower"), "6/6");
    // Ticked: the pill is used at once.
    userModel::sceneData.isOneFind = true;
    open(info(70, 0));
    app.tap("btnRestore");
    app.advance(100);
    EXPECT_EQ(app.server().received("160102").size(), 2u);
}

// Text, mixed entries and pairs with only one number give no counter a value. The scene must still
// open, reading as zero: an empty countdown, no flower lit and the restore button on offer.
TEST_F(VisitScreen, unreadable_replies_leave_the_screen_usable) {
    for (const json& bad : {json("x"), json({nullptr, {"a", "b"}, 7}), json({{1}, {2}, {3}, {4}, {5}})}) {
        app.server().reply("160100", {{"stat", 1}, {"info", bad}, {"wives", {{"a", 1}, 3}}});
        gFunc::gotoScene("map.findView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.findView") << bad;
        EXPECT_EQ(app.text("gBottom/txtPower"), "00:00:00") << bad;
        EXPECT_EQ(litFlowers("gBottom/gFlowers"), 0) << bad;
        EXPECT_TRUE(visible("btnRestore")) << bad;
    }
    // A one-key run with nothing readable plays an empty list and clears the street again.
    userModel::sceneData.isOneFind = true;
    open(visittest::baseInfo(80, now, 3, now, 0, 0, 500000, 5000000, 80, 2));
    app.server().reply("160104", {{"stat", 1}, {"reward", {{"x"}, 5}}, {"info", "none"}});
    app.tap("btnOneKey");
    app.advance(50);
    EXPECT_TRUE(visible("gStreetDim"));
    // No wives can be read, so there is nothing to hold the bar back for.
    EXPECT_FALSE(app.find("oneKeyBlock"));
    app.advance(3500);
    EXPECT_FALSE(app.find("gOneKeyResult"));
    EXPECT_FALSE(visible("gStreetDim"));
    // The unreadable info block leaves the stamina of the last good reply in place.
    EXPECT_EQ(app.text("gBottom/txtPower"), "3/6");
    // A visit whose outcome cannot be read shows no card, yet the bar shows what it spent.
    userModel::sceneData.isOneFind = false;
    open(info(80, 3));
    visitWith(json("no outcome"), info(68, 2));
    app.advance(100);
    EXPECT_EQ(app.text("gBottom/txtPower"), "2/6");
    EXPECT_EQ(litFlowers("gBottom/gFlowers"), 7);
    // A failed outcome has to lift the block too, or the player could tap nothing more.
    EXPECT_FALSE(app.find("visitBlock"));
}

TEST_F(VisitScreen, the_guide_pages_show_once_and_the_back_button_leaves_the_clouds_behind) {
    userModel::data.isFindGuide = 0;
    open(info(70, 3));
    // The guide is marked as seen on opening, while its first page is still up, not after the last
    // one.
    EXPECT_EQ(userModel::data.isFindGuide, 1);
    for (int page = 5; page <= 7; ++page) {
        ASSERT_TRUE(app.find("gGuide/imgGuide")) << page;
        app.tap("gGuide/imgGuide");
        app.advance(50);
    }
    EXPECT_FALSE(app.find("gGuide"));
    // Holding the pointer keeps the cloud object alive after its scene has gone, so its position
    // can still be read.
    auto cloud = app.find("gClouds/cloud1");
    ASSERT_TRUE(cloud);
    // Came from the home hub or not, the street leads back to the map.
    userModel::sceneData.inHome = true;
    app.tap("btnBack");
    app.advance(1500);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.map.mapView");
    // Read only after the map has opened. An unchanged x half a second later shows that the
    // cloud's drift ended with the street.
    const double x = cloud->x;
    app.advance(500);
    EXPECT_EQ(cloud->x, x);
}

}  // namespace
