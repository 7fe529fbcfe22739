// The prison: its model's lists and answers, and the screen as a player punishes prisoners.
#include <gtest/gtest.h>

#include <utf8.h>

#include "data/serverData.h"
#include "engine/display/Image.h"
#include "engine/fs/Fs.h"
#include "engine/input/Input.h"
#include "gamelib/gFunc.h"
#include "map_support.h"
#include "model/userModel.h"
#include "scene/map/prisonerView.h"
#include "scene/map/prisonerViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "ui/module/checkBox.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/progress.h"

using nlohmann::json;
using scene::map::prisonerViewModel;

namespace {

// The campaign standing at chapter c (the chapters below it cleared).
json at(int64_t c) {
    // The chapter is padded to three digits and followed by 0101, so chapter 7 gives "0070101".
    // The buffer is ample for the chapters used here, and snprintf would cut a longer text rather
    // than overrun it.
    char id[16];
    std::snprintf(id, sizeof id, "%03lld0101", static_cast<long long>(c));
    return json::array({id, c, 1, 0});
}

// Members are built in the order they are declared, and map takes a reference to app, so app has
// to stay first.
class PrisonModel : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    maptest::Map map{app};
};

TEST_F(PrisonModel, the_lists_follow_the_cleared_chapters_and_the_final_prisoner_comes_last) {
    // Chapter c stands for c - 1 cleared ones, and every second of those gives a prisoner: chapter
    // 12 gives 11 / 2 = 5, chapter 80 gives 39, chapter 81 all 40. The 41st appears only when
    // isOpenDeath is set as well, as the last row shows.
    struct Case {
        int64_t chapter;
        int isOpenDeath;
        std::size_t caught;
        bool open;
        bool final;
    };
    // Every second chapter holds a prisoner, 40 in all.
    const Case cases[] = {{1, 0, 0, false, false},  {2, 0, 0, false, false}, {3, 0, 1, true, false},
                          {12, 0, 5, true, false},  {80, 1, 39, true, false}, {81, 0, 40, true, false},
                          {81, 1, 41, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        map.login({{"map", at(c.chapter)}});
        userModel::data.isOpenDeath = c.isOpenDeath;
        prisonerViewModel m;
        // The list of caught prisoners is built first; the steps below read it, and
        // progressPrisonerIDs follows on the same model.
        m.progressHadPrisonerConfig();
        EXPECT_EQ(m.data.allPrisonerConfig.size(), 40u);
        EXPECT_EQ(m.data.hadPrisonerConfig.size(), c.caught);
        EXPECT_EQ(m.getIsOpen(), c.open);
        m.progressPrisonerIDs();
        // The final prisoner has no map of its own, so with 41 caught this list still holds 40.
        EXPECT_EQ(m.data.prisonerMaps.size(), std::min<std::size_t>(c.caught, 40));
        for (std::size_t i = 0; i < std::min<std::size_t>(c.caught, 40); ++i) {
            // Prisoners are numbered from 1 while the vector starts at 0. The image follows the
            // chapter: prisoner 5 is held by chapter 10 and has image 10.
            EXPECT_EQ(m.data.hadPrisonerConfig[i].prisonerID, static_cast<int64_t>(i + 1));
            EXPECT_EQ(m.data.hadPrisonerConfig[i].imageID, static_cast<int64_t>(2 * (i + 1)));  // the boss
        }
        if (c.final) {
            const auto& last = m.data.hadPrisonerConfig.back();
            EXPECT_EQ(last.imageID, 17);
            EXPECT_EQ(last.prisonerID, 10);
            // Positions count from 1, so 41 is the one after the forty ordinary prisoners.
            EXPECT_TRUE(m.isFinalPosition(41));
            EXPECT_FALSE(m.isFinalPosition(40));
        }
    }
    // The first chapter that holds one, for the map's toast.
    const auto first = prisonerViewModel::getFirstPrisonerMap();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["mapID"], 2);
    EXPECT_EQ((*first)["name"], "柳林渡");
}

TEST_F(PrisonModel, names_rewards_and_rows_read_as_the_screen_shows_them) {
    struct Split {
        std::string name;
        std::vector<std::string> lines;
    };
    // The name is cut before each opening bracket, and the bracket stays with its own part. An
    // empty name still gives one line, an empty one, so a caller has a first line to show.
    const Split splits[] = {
        {"钱大彪", {"钱大彪"}},
        {"钱大彪（山贼）", {"钱大彪", "（山贼）"}},
        {"钱大彪(山贼)(匪首)", {"钱大彪", "(山贼)", "(匪首)"}},
        {"钱大彪(山贼)（匪首）", {"钱大彪(山贼)", "（匪首）"}},  // the full-width bracket wins
        {"", {""}},
    };
    for (const auto& s : splits) EXPECT_EQ(prisonerViewModel::getSplitName(s.name), s.lines) << s.name;

    map.login();
    // Two entries of one item give its name once.
    const auto text = prisonerViewModel::getAwardToStr({{1, 2, 0, 100}, {2, 1, 0, 1}, {2, 1, 0, 3}});
    // The expected names are formatted with amount 0, which shows that the amounts 100, 1 and 3
    // leave no trace. Three entries give two names, in the order of first appearance.
    EXPECT_EQ(text, userModel::getFormatName({1, 2, 0, 0}) + "、" + userModel::getFormatName({2, 1, 0, 0}));
    EXPECT_EQ(prisonerViewModel::getAwardToStr({}), "");
    // A prisoner without a row answers the table's last.
    ASSERT_TRUE(prisonerViewModel::getPrisonerConfig(3));
    EXPECT_EQ((*prisonerViewModel::getPrisonerConfig(3))["prisonerID"], 3);
    // An unknown number does not give null but the last row, prisoner 40. Null is answered only
    // once the whole table is missing, as checked next.
    EXPECT_EQ((*prisonerViewModel::getPrisonerConfig(999))["prisonerID"], 40);
    // This changes the shared server data, so it has to be the last step that needs the table.
    serverData::data.erase("mapPrisoner");
    EXPECT_EQ(prisonerViewModel::getPrisonerConfig(1), nullptr);
}

TEST_F(PrisonModel, hostile_enter_replies_read_as_numbers_or_nothing) {
    // The first reply is usable though two of its numbers are text; the others have info of the
    // wrong type, no info at all, or elements that are null, nested or too large for an integer.
    const json replies[] = {json{{"info", {"300", 2, "1"}}}, json{{"info", "x"}}, json::array(),
                            json{{"info", {nullptr, {1}, 1e300}}}, json{{"stat", 1}}};
    for (const auto& r : replies) {
        prisonerViewModel m;
        // Each reply is applied twice, so the second pass also meets whatever state the first one
        // left in the model.
        m.mappingEnter(&r);
        m.mappingEnter(&r);
        EXPECT_GE(m.data.prestige, 0) << r.dump();
    }
    prisonerViewModel m;
    m.mappingEnter(&replies[0]);
    EXPECT_EQ(m.data.prestige, 300);
    EXPECT_EQ(m.data.prisonerID, 2);
    EXPECT_EQ(m.data.fightTimes, 1);
    // A null reply leaves the earlier values in place instead of resetting them.
    m.mappingEnter(nullptr);
    EXPECT_EQ(m.data.prestige, 300);
}

TEST(PrisonHp, left_share_truncated_to_two_decimals_and_zero_without_punishments) {
    struct Case {
        int64_t maxTimes, fightTimes;
        std::string text;
    };
    // The share is (max - dealt) / max in hundredths of a percent, cut and not rounded: 3 and 1
    // give 6666 and so 66.66%. Trailing zeros are dropped, so 8750 reads 87.5%. More dealt than
    // allowed stops at 0%, a negative count at 100%, and a maximum of 0 gives 0% without a
    // division by zero.
    const Case cases[] = {{3, 1, "血量：66.66%"}, {3, 0, "血量：100%"}, {3, 3, "血量：0%"}, {6, 1, "血量：83.33%"},
                          {4, 2, "血量：50%"},    {0, 0, "血量：0%"},   {0, 5, "血量：0%"}, {8, 1, "血量：87.5%"},
                          {3, 7, "血量：0%"},     {3, -2, "血量：100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(scene::map::prisonerHpText(scene::map::prisonerHpHundredths(c.maxTimes, c.fightTimes)), c.text)
            << c.maxTimes << " " << c.fightTimes;
}

// Drives the screen the way a player reaches it. The helpers below all work on the fixture's own
// app; tests that need a different start build a second harness and repeat the steps on it.
class PrisonScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    maptest::Map map{app};

    // Enters the prison from the map's prison building, with the given enter reply.
    void enter(int64_t chapter, json info, const std::function<void()>& setUp = {}) {
        // The reply has to be in place before the building is tapped, because entering the prison
        // sends 100200. Its info holds the prestige, the current prisoner and the punishments
        // already dealt to that prisoner.
        app.server().reply("100200", {{"stat", 1}, {"info", std::move(info)}});
        map.login({{"map", at(chapter)}});
        // Runs between login and the opening of the map, so a change to the user's data is there
        // when the screens are built.
        if (setUp) setUp();
        map.open();
        map.tapCity(897, 571);
        map.until([&] { return map.current() == "scene.map.prisonerView"; });
        // A failed ASSERT leaves only this helper, not the test that called it, so later
        // expectations may fail as a consequence.
        ASSERT_EQ(map.current(), "scene.map.prisonerView");
        app.advance(800);
    }
    // Answers null when the scene does not exist or is of another type, so callers check it before
    // use.
    std::shared_ptr<scene::map::prisonerView> view() {
        return std::dynamic_pointer_cast<scene::map::prisonerView>(
            engine::composer::getScene("scene.map.prisonerView"));
    }
    int slots() {
        int n = 0;
        for (int i = 1; app.find("gStrip/row/slot" + std::to_string(i)); ++i) n = i;
        return n;
    }
    // Being found is not enough: an object can exist in the tree and still be hidden, which is why
    // this asks whether it is drawn.
    bool visible(const std::string& path) { return maptest::Map::drawn(app.find(path)); }
    // Does nothing when no picture is open. The first wait lets the slide end, since the mask
    // ignores taps until then; the second lets the picture go away.
    void closeBroughtIn() {
        if (!app.find("gBroughtIn")) return;
        app.advance(800);
        engine::input::tapAt(375, 80);
        app.advance(400);
    }
    // Began and ended carry the same touch id and lie 20 ms apart, so they read as one short tap
    // at the prisoner's place.
    void tapPrisoner() {
        engine::input::injectTouch("began", 375, 760, 1);
        app.advance(20);
        engine::input::injectTouch("ended", 375, 760, 1);
        app.advance(50);
    }
};

TEST_F(PrisonScreen, the_strip_holds_three_open_slots_beyond_the_caught_or_five_below_three) {
    struct Case {
        int64_t chapter;
        int caught, slots;
    };
    // Two caught get five open slots, 2 + 5 = 7; from three on there are three, so 3 + 3 = 6 and 5
    // + 3 = 8. The chapters follow from the rule of every second cleared chapter: 11 gives 10 / 2
    // = 5.
    const Case cases[] = {{5, 2, 7}, {7, 3, 6}, {11, 5, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("caught " + std::to_string(c.caught));
        harness::ClientHarness fresh;
        maptest::Map m{fresh};
        fresh.server().reply("100200", {{"stat", 1}, {"info", {500, 2, 1}}});
        m.login({{"map", at(c.chapter)}});
        gFunc::gotoScene("map.prisonerView");
        m.until([&] { return m.current() == "scene.map.prisonerView"; });
        fresh.advance(300);
        int n = 0;
        // Slots are numbered from 1 without gaps, so the last number found is also the count.
        for (int i = 1; fresh.find("gStrip/row/slot" + std::to_string(i)); ++i) n = i;
        EXPECT_EQ(n, c.slots);
        int heads = 0, unknown = 0;
        for (int i = 1; i <= n; ++i) {
            // Every slot is either a head or a question mark; the two sums together must come to
            // the number of slots.
            heads += fresh.find("gStrip/row/slot" + std::to_string(i) + "/head") != nullptr;
            unknown += fresh.text("gStrip/row/slot" + std::to_string(i) + "/txtUnknown") == "?";
        }
        EXPECT_EQ(heads, c.caught);
        EXPECT_EQ(unknown, c.slots - c.caught);
        // The first number is the current prisoner from the reply, 2 in each case, and not the
        // number caught.
        EXPECT_EQ(fresh.text("gStrip/txtCount"), "2/" + std::to_string(c.caught));
    }
}

TEST_F(PrisonScreen, the_current_head_is_large_the_done_ones_crossed_and_the_row_keeps_it_third) {
    enter(11, {500, 5, 1});
    EXPECT_EQ(app.text("gStrip/txtCount"), "5/5");
    ASSERT_TRUE(view());
    auto row = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("gStrip/row"));
    ASSERT_TRUE(row);
    // With prisoner 5 current, two slots have to leave on the left for it to stand third, which is
    // a shift of 200.
    EXPECT_EQ(row->getContentPosition().x, -200);
    EXPECT_DOUBLE_EQ(app.find("gStrip/row/slot5/head")->xScale > 1.3, true);
    // The four before the current one are finished and crossed out; the current one is not.
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(app.find("gStrip/row/slot" + std::to_string(i) + "/head/imgCross")) << i;
    EXPECT_FALSE(app.find("gStrip/row/slot5/head/imgCross"));
    // The HP of the current prisoner: its bar drawn at that share.
    EXPECT_EQ(app.text("gHp/txtHp"), "血量：75%");  // prisoner 5 takes 4 punishments, one dealt
    auto bar = std::dynamic_pointer_cast<ui::Progress>(app.find("gHp/barHp"));
    ASSERT_TRUE(bar);
    const auto shown = drawn::fill(bar->img);
    // The bar is 400 wide and centred on 375, so it starts at 175; at 75% the fill is 300 wide.
    // The fill is measured as drawn, hence the few units of tolerance.
    EXPECT_NEAR(shown.xMin, 375 - 200, 4);
    EXPECT_NEAR(shown.xMax - shown.xMin, 0.75 * 400, 6);
    EXPECT_TRUE(drawn::frameIsHonest("map.prisonerView"));
    ASSERT_FALSE(drawn::screenshot("prison_strip").empty());
}

TEST_F(PrisonScreen, a_first_visit_brings_in_prisoner_one) {
    // Chapter 3 means exactly one prisoner is caught, and none of his punishments is dealt yet.
    enter(3, {100, 1, 0});
    ASSERT_TRUE(app.find("gBroughtIn"));
    const auto name = app.text("gBroughtIn/gLine/txtName");
    EXPECT_EQ(name, "孙二娘（山贼） ");
    ASSERT_FALSE(drawn::screenshot("prison_brought_in").empty());
    // Until the slide has ended the mask does nothing; then a tap puts the picture away.
    engine::input::tapAt(375, 80);
    // enter() has already waited 800 ms, and the slide is still running at this point;
    // closeBroughtIn waits as long again before its tap.
    app.advance(100);
    EXPECT_TRUE(app.find("gBroughtIn"));
    closeBroughtIn();
    EXPECT_FALSE(app.find("gBroughtIn"));
}

TEST_F(PrisonScreen, punishing_costs_nothing_on_the_client_and_plays_the_hit_and_the_scatter) {
    // Prisoner 3 (6 punishments, 50 prestige each), one dealt; the reply: one more, with gains.
    enter(7, {260, 3, 1});
    // The hint shows because 260 covers the cost of 50; with only 10 prestige, in the test of
    // refusals, it is absent.
    ASSERT_TRUE(visible("gPrestige/imgTapHint"));
    // The first number may exceed the second: the text gives both as they are and does not cut 260
    // down to 204.
    EXPECT_EQ(app.text("gPrestige/gNow/txtPrestige"), "260/" + std::to_string(2 * 102));
    tapPrisoner();
    app.advance(100);
    ASSERT_EQ(app.server().received("100201").size(), 1u);
    EXPECT_EQ(app.server().received("100201").at(0)["prisonerID"], 3);
    EXPECT_EQ(app.server().received("100201").at(0)["guid"], userModel::data.guid);
    // The hit: a blocker, the plank, the gains thrown on the floor.
    EXPECT_TRUE(app.find("punishMask"));
    EXPECT_TRUE(app.find("gPlank"));
    auto scatter = app.find("gScatter");
    ASSERT_TRUE(scatter);
    // The number of icons varies from run to run, so only its limits can be checked: 3 + 3 + 1 = 7
    // at the least and 10 + 10 + 1 = 21 at the most.
    const int icons = scatter->asGroup()->numChildren();
    EXPECT_GE(icons, 3 + 3 + 1);  // two base values (3 to 10 each) and one item
    EXPECT_LE(icons, 10 + 10 + 1);
    // Gives the icons time to land before their places are measured.
    app.advance(500);
    ASSERT_FALSE(drawn::screenshot("prison_punish").empty());
    // Each icon's centre must lie on the floor, 50 to 700 across and 975 to 1075 down, with 40
    // units of allowance on every side.
    for (const auto& icon : scatter->asGroup()->children()) {
        const auto c = icon->contentBounds().center();
        EXPECT_GE(c.x, 50 - 40);
        EXPECT_LE(c.x, 700 + 40);
        EXPECT_GE(c.y, 975 - 40);
        EXPECT_LE(c.y, 1075 + 40);
    }
    EXPECT_EQ(app.text("gPrestige/gNow/txtPrestige"), "210/204");
    // Two of the six punishments are now dealt, so 4 / 6 is left, cut to 66.66%.
    EXPECT_EQ(app.text("gHp/txtHp"), "血量：66.66%");
    // A second tap during the sequence reaches nothing.
    tapPrisoner();
    EXPECT_EQ(app.server().received("100201").size(), 1u);
    // Long enough for the whole sequence, after which the blocker must be gone or the screen would
    // take no more taps.
    app.advance(4000);
    EXPECT_FALSE(app.find("punishMask"));
    // The pointer taken earlier keeps the group in memory, so its removal is seen by asking
    // whether it is dead.
    EXPECT_TRUE(scatter->isDead());
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(PrisonScreen, the_taunt_is_typed_a_character_every_fifty_ms_and_closes_after_the_last) {
    enter(7, {260, 3, 1});
    EXPECT_FALSE(app.find("gFigure/gTaunt"));  // none on the first build
    tapPrisoner();
    // The bubble appears some time after the tap, so the test waits for its text instead of
    // assuming a moment.
    map.until([&] { return app.find("gFigure/gTaunt/txtTaunt") != nullptr; }, 500);
    auto t = std::dynamic_pointer_cast<engine::Text>(app.find("gFigure/gTaunt/txtTaunt"));
    ASSERT_TRUE(t);
    auto bubble = app.find("gFigure/gTaunt");
    // The lengths are unsigned, so the check below does more than limit growth: a text that became
    // shorter would wrap round to a huge difference and fail as well.
    std::vector<std::size_t> lengths;
    std::string last;
    // One sample per 50 ms matches the typing speed. The limit of 80 samples, four seconds, keeps
    // the loop finite if the bubble never closes.
    for (int i = 0; i < 80 && !bubble->isDead(); ++i) {
        last = t->text();
        // Counts characters and not bytes: a Chinese character takes three bytes in UTF-8, so
        // size() would jump by three a tick.
        lengths.push_back(utf8::distance(last.begin(), last.end()));
        app.advance(50);
    }
    EXPECT_TRUE(bubble->isDead());
    const auto& lines = scene::map::prisonerView::tauntLines();
    // The last text seen before the bubble closed must be a complete line; closing early would
    // leave a part that is not in the list.
    EXPECT_NE(std::find(lines.begin(), lines.end(), last), lines.end()) << last;
    // One character a tick.
    for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_LE(lengths[i] - lengths[i - 1], 1u);
    // More than 20 samples means the bubble stood for over a second, so an empty or instantly
    // finished text cannot pass.
    EXPECT_GT(lengths.size(), 20u);
}

TEST_F(PrisonScreen, refusals_before_sending) {
    // Too little prestige: no tap hint, a toast, nothing sent.
    enter(7, {10, 3, 1});
    EXPECT_FALSE(app.find("gPrestige/imgTapHint"));
    tapPrisoner();
    EXPECT_TRUE(app.shows("名望不足！"));
    EXPECT_TRUE(app.server().received("100201").empty());

    // One-key chosen with three caught: refused; no check box, the footer says why.
    harness::ClientHarness fresh;
    maptest::Map m{fresh};
    fresh.server().reply("100200", {{"stat", 1}, {"info", {500, 2, 1}}});
    m.login({{"map", at(7)}});
    // Set directly because the screen gives no check box with only three caught; this is the state
    // in which the tap itself has to refuse.
    userModel::sceneData.isOnePrisoner = true;
    gFunc::gotoScene("map.prisonerView");
    m.until([&] { return m.current() == "scene.map.prisonerView"; });
    fresh.advance(300);
    EXPECT_FALSE(fresh.find("gOneKey"));
    EXPECT_EQ(fresh.text("txtFooter"), "*战胜关卡可获得更多名望，抓捕4名犯人解锁一键惩罚");
    // Spelled out because tapPrisoner advances the fixture's app and not this second harness.
    engine::input::injectTouch("began", 375, 760, 1);
    fresh.advance(20);
    engine::input::injectTouch("ended", 375, 760, 1);
    fresh.advance(100);
    EXPECT_TRUE(fresh.shows("解锁条件：解锁第4个囚犯"));
    EXPECT_TRUE(fresh.server().received("100202").empty());
    // Both commands are checked: the refused one-key punishment must not fall back to a single one
    // either.
    EXPECT_TRUE(fresh.server().received("100201").empty());
}

TEST_F(PrisonScreen, one_key_punishing_takes_its_own_command_and_a_done_prisoner_brings_in_the_next) {
    // Chapter 11 gives five caught, above the four that one-key punishing needs, so the check box
    // exists and the footer drops its second half.
    enter(11, {260, 3, 1});
    ASSERT_TRUE(app.find("gOneKey/checkOneKey"));
    EXPECT_EQ(app.text("txtFooter"), "*战胜关卡可获得更多名望");
    ASSERT_TRUE(app.tap("gOneKey/checkOneKey"));
    EXPECT_TRUE(userModel::sceneData.isOnePrisoner);
    tapPrisoner();
    app.advance(100);
    // The command depends on the check box: 100202 with it, 100201 without, and never both for one
    // tap.
    ASSERT_EQ(app.server().received("100202").size(), 1u);
    EXPECT_TRUE(app.server().received("100201").empty());
    // The reply finished prisoner 3: the bar drops to nothing, the figure waits for the effect.
    EXPECT_EQ(app.text("gHp/txtHp"), "血量：0%");
    // The next prisoner is known from the reply already, but the figure stays hidden until the
    // effect has played.
    EXPECT_FALSE(visible("gFigure"));
    app.advance(4000);
    // Then prisoner 4 is brought in, and stands with a full bar.
    EXPECT_TRUE(app.find("gBroughtIn"));
    EXPECT_TRUE(visible("gFigure/imgRole"));
    EXPECT_EQ(app.text("gHp/txtHp"), "血量：100%");
    EXPECT_EQ(app.text("gStrip/txtCount"), "4/5");
    // The choice lasts for the run.
    closeBroughtIn();
    gFunc::gotoScene("map.prisonerView");
    // The scene's name is the same before and after, so the second 100200 request is what shows
    // that the prison was entered again.
    map.until([&] { return app.server().received("100200").size() >= 2; });
    app.advance(500);
    auto box = std::dynamic_pointer_cast<ui::CheckBox>(app.find("gOneKey/checkOneKey"));
    ASSERT_TRUE(box);
    // The new check box takes its state from userModel::sceneData, which outlives the scene, and
    // so comes up ticked.
    EXPECT_EQ(box->status, "over");
}

TEST_F(PrisonScreen, the_last_caught_prisoner_done_leaves_the_tip_and_the_final_prisoner_follows_all_forty) {
    // The reply names prisoner 6 with none dealt, though chapter 11 has only five caught. So there
    // is nobody to bring in next, and the screen goes to its finished state.
    app.server().reply("100201", {{"stat", 1}, {"info", {100, 6, 0, {{1, 2, 0, 10}}}}});
    // Prisoner 5 takes four punishments and three are dealt, so the next tap is the last one.
    enter(11, {260, 5, 3});
    tapPrisoner();
    app.advance(100);
    EXPECT_EQ(app.text("gHp/txtHp"), "血量：0%");
    app.advance(4000);
    // With nobody left to punish, the bar, the figure and the touch area are gone; the tip takes
    // their place.
    EXPECT_FALSE(app.find("gHp"));
    EXPECT_FALSE(app.find("gFigure/imgRole"));
    EXPECT_FALSE(app.find("gPrestige/touchPrisoner"));
    ASSERT_TRUE(app.find("gPrestige/gTip/txtTip"));
    const auto first = app.text("gPrestige/gTip/txtTip");
    const auto& tips = scene::map::prisonerView::tipLines();
    EXPECT_NE(std::find(tips.begin(), tips.end(), first), tips.end());
    // A touch on the bubble shows another line, never the same.
    for (int i = 0; i < 5; ++i) {
        // Lines are picked anew on each touch, so one change could be luck; five rounds make a
        // repeated line likely to be noticed.
        const auto before = app.text("gPrestige/gTip/txtTip");
        engine::input::injectTouch("began", 375, 700, 1);
        app.advance(20);
        engine::input::injectTouch("ended", 375, 700, 1);
        app.advance(200);
        EXPECT_NE(app.text("gPrestige/gTip/txtTip"), before);
    }
    // The counter stays at five of five, the fifth head large.
    EXPECT_EQ(app.text("gStrip/txtCount"), "5/5");
    EXPECT_GT(app.find("gStrip/row/slot5/head")->xScale, 1.3);
    ASSERT_FALSE(drawn::screenshot("prison_done").empty());

    // Every chapter cleared, the final prisoner on: its own figure, no HP bar, its card without
    // the punishment limit.
    harness::ClientHarness fresh;
    maptest::Map m{fresh};
    fresh.server().reply("100200", {{"stat", 1}, {"info", {5000, 41, 0}}});
    m.login({{"map", at(81)}});
    // Set after login and before the scene is entered, because the screen reads it while it is
    // built.
    userModel::data.isOpenDeath = 1;
    gFunc::gotoScene("map.prisonerView");
    m.until([&] { return m.current() == "scene.map.prisonerView"; });
    fresh.advance(1000);
    EXPECT_FALSE(fresh.find("gHp"));
    auto role = std::dynamic_pointer_cast<engine::Image>(fresh.find("gFigure/imgRole"));
    ASSERT_TRUE(role);
    EXPECT_TRUE(role->asset()->path.ends_with("prisoner/role4.png"));
    EXPECT_DOUBLE_EQ(fresh.find("gFigure")->x, 375 + 114);
    EXPECT_DOUBLE_EQ(fresh.find("gFigure")->y, 760 - 58);
    // Repeats the closing steps until no picture is left, since the card is to be opened on an
    // uncovered screen. The first wait lets the slide end before the tap.
    while (fresh.find("gBroughtIn")) {
        fresh.advance(800);
        engine::input::tapAt(375, 80);
        fresh.advance(400);
    }
    auto view = std::dynamic_pointer_cast<scene::map::prisonerView>(engine::composer::getScene("scene.map.prisonerView"));
    ASSERT_TRUE(view);
    view->openCard(41);
    fresh.advance(400);
    EXPECT_TRUE(fresh.find("gPrisonerCard/txtCost"));
    EXPECT_FALSE(fresh.find("gPrisonerCard/txtMax"));
    // The same view opens an ordinary prisoner's card right after, which shows that the missing
    // limit belongs to number 41 and not to the screen's state.
    view->openCard(40);
    fresh.advance(400);
    EXPECT_TRUE(fresh.find("gPrisonerCard/txtMax"));
}

TEST_F(PrisonScreen, a_head_opens_its_card_with_cost_limit_and_rewards) {
    enter(11, {260, 3, 1});
    // Prisoner 1 is already finished while number 3 is current, so a crossed head opens its card
    // too.
    ASSERT_TRUE(app.tap("gStrip/row/slot1/head"));
    app.advance(400);
    ASSERT_TRUE(app.find("gPrisonerCard"));
    EXPECT_EQ(app.text("gPrisonerCard/txtCost"), "30名望");
    EXPECT_EQ(app.text("gPrisonerCard/txtMax"), "4");
    // The name is split before its bracket, and both parts are texts under the same name, in the
    // order they are shown.
    EXPECT_EQ(app.texts("gPrisonerCard/txtName"), (std::vector<std::string>{"孙二娘", "（山贼）"}));
    EXPECT_FALSE(app.text("gPrisonerCard/txtReward").empty());
    EXPECT_EQ(app.text("gPrisonerCard/txtReward").find("100"), std::string::npos);  // no amounts
    EXPECT_TRUE(drawn::frameIsHonest("map.prisonerView"));
    ASSERT_FALSE(drawn::screenshot("prison_card").empty());
}

}  // namespace

namespace {

// Replies of another shape than the protocol's: the screen shows what it can and never breaks.
TEST(PrisonHostile, punish_replies_of_any_shape_leave_a_working_screen) {
    // Three hundred nested lists, used below as the gains: code that descends into them without a
    // limit would go just as deep.
    json deep = json::array();
    for (int i = 0; i < 300; ++i) deep = json::array({deep});
    // In turn: elements of the wrong types, a prisoner number beyond 32 bits with a negative count
    // and malformed gains, info as plain text, gains nested very deeply, and no info at all.
    const json replies[] = {
        {{"stat", 1}, {"info", {"x", json::object(), nullptr, "not a list"}}},
        {{"stat", 1}, {"info", {210, 99999999999LL, -5, {{1, 2}, "a", {1, 2, 0, 1e300}}}}},
        {{"stat", 1}, {"info", "text"}},
        {{"stat", 1}, {"info", {210, 3, 2, deep}}},
        {{"stat", 1}},
    };
    for (const auto& reply : replies) {
        // The trace names the failing reply, cut to 80 characters because the nested one is very
        // long.
        SCOPED_TRACE(reply.dump().substr(0, 80));
        harness::ClientHarness app;
        maptest::Map map{app};
        app.server().reply("100200", {{"stat", 1}, {"info", {260, 3, 1}}});
        app.server().reply("100201", reply);
        map.login({{"map", json::array({"0070101", 7, 1, 0})}});
        gFunc::gotoScene("map.prisonerView");
        map.until([&] { return map.current() == "scene.map.prisonerView"; });
        app.advance(300);
        engine::input::injectTouch("began", 375, 760, 1);
        app.advance(20);
        engine::input::injectTouch("ended", 375, 760, 1);
        // Longer than the 4000 ms the normal sequence takes in the tests above, so a blocker still
        // present afterwards is really stuck.
        app.advance(5000);
        EXPECT_EQ(map.current(), "scene.map.prisonerView");
        EXPECT_FALSE(app.find("punishMask"));
        // A missing file counts as empty, so either way no error was written down while the reply
        // was handled.
        EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
        // Back to the map still works.
        gFunc::gotoScene("map.mapView");
        EXPECT_EQ(map.current(), "scene.map.mapView");
    }
}

}  // namespace
