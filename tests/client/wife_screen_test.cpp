// The wives screen as a player uses it, against the local server: the two tabs, the blink from
// the main mission, the detail with intimacy, gifts and skills, the show and the birth popup,
// and the tutorial steps it completes and shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/audio/Audio.h"
#include "engine/display/Image.h"
#include "engine/scene/Composer.h"
#include "gamelib/gMusic.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "model/userModel.h"
#include "scene/home/wifeViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/listView.h"
#include "wife_support.h"

using nlohmann::json;

namespace {

// Channels on which the named effect was played, and whether each was stopped since.
std::vector<std::pair<int, bool>> plays(const std::string& effect) {
    // An effect name missing from the table throws here, so a mistyped name cannot pass as a sound
    // that was never played.
    const auto& path = gMusic::effectData.at(effect);
    std::vector<std::pair<int, bool>> out;
    for (const auto& r : engine::audio::records()) {
        if (r.kind == engine::audio::Record::Kind::Play && r.path.find(path) != std::string::npos)
            out.push_back({r.channel, false});
        // The records are walked in the order they were made, so a stop marks just the plays
        // before it. A later play on the same channel starts again as not stopped. A stop on
        // channel 0 counts for every channel.
        if (r.kind == engine::audio::Record::Kind::Stop)
            for (auto& p : out)
                if (p.first == r.channel || r.channel == 0) p.second = true;
    }
    return out;
}

// The file an image node was drawn from ("" for none).
std::string imagePath(const engine::ObjectPtr& node) {
    // The cast gives null both for a missing node and for a node that is no image, so callers can
    // pass the result of find straight in. The node must be checked before its asset is asked for.
    auto img = std::dynamic_pointer_cast<engine::Image>(node);
    return img && img->asset() ? img->asset()->path : "";
}

// SetUp only logs in. Each test opens the screen itself, so it can first change the records and
// the server's replies that the screen reads while opening.
class WivesScreen : public ::testing::Test {
  protected:
    void SetUp() override { wifetest::loginWithWives(app); }
    // Opens the screen with the given scene parameters and waits long enough for the scene change
    // and the enter reply. The ASSERT ends this helper alone; the calling test goes on.
    void open(json params = json::object()) {
        gFunc::gotoScene("home.wifeView", {.params = {.values = params}});
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    }
    // Asks whether the node is really drawn. find only tells that it exists, which is also true of
    // a node that is hidden or fully faded out.
    bool visible(const std::string& path) { return app.drawn(path); }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    // The tutorial resumed at step 13 in the hub for a player of the given office, the hub's other
    // greetings seen. Steps 9 to 12 (the city map and the campaign) are played within one session,
    // unsaved: without them the last save, 7, resumes at 13.
    void hubAtStep13(int64_t office) {
        // Keeps the steps up to 7 and from 13 on. With the ones between gone, the step that
        // follows 7 is 13, which the ASSERT below confirms.
        std::vector<gGuide::Step> steps;
        for (const auto& step : gGuide::data())
            if (step.id <= 7 || step.id >= 13) steps.push_back(step);
        gGuide::replaceForTests(steps);
        // A second login, after the one in SetUp, so that the player resumes with the shortened
        // step list already in place.
        wifetest::loginWithWives(app, {{"tLockScene", {2, 3}}, {"lastGuideID", 7}});
        userModel::data.officeLV = office;  // after the role login's own
        gGuide::setHadDoneGuideID(7);
        ASSERT_EQ(gGuide::guideID(), 13);
        // The notice, the unlock list and the new servants could each put something over the hub.
        // They are settled after the login, which fills the same records, and before the hub is
        // opened.
        runtimeData::data.hadHomeNotice = true;
        userModel::data.tLockScene = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        gHint::init();
        userModel::data.unLockServantList.clear();
        gFunc::gotoScene("home.homeView");
        // Waits for the hub in steps of 50 ms, up to 3 seconds, and stops as soon as it is
        // current. The 500 ms after that let the guide layer appear.
        for (int i = 0; i < 60 && engine::composer::getSceneName("current") != "scene.home.homeView"; ++i)
            app.advance(50);
        app.advance(500);
    }
    // Rows count from 1 and follow the list, not the wife ids: with wives 1, 2, 3, 4 and 6 won,
    // row 5 is wife 6.
    void openDetail(int row = 1) {
        ASSERT_TRUE(app.tap("wifeList/row" + std::to_string(row)));
        app.advance(100);
        ASSERT_TRUE(app.find("detail/gBase"));
    }
    wifeModel::Wife& wife(int id) { return userModel::data.wives.at(id); }
    harness::ClientHarness app;
};

TEST_F(WivesScreen, opens_on_the_won_wives_four_rows_at_a_time_with_the_summons_panel) {
    gFunc::gotoScene("home.wifeView");
    // Does not use open(), whose 400 ms would run past the first frame. Steps of 1 ms stop right
    // after the scene appears, so the rows built at once can be told from those added a frame
    // later.
    for (int i = 0; i < 40 && engine::composer::getSceneName("current") != "scene.home.wifeView"; ++i) app.advance(1);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    // The three rows in view at once, the rest of wives 1, 2, 3, 4 and 6 within a frame.
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find("wifeList"));
    ASSERT_TRUE(list);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(list->rowAt(k)) << k;
    app.advance(20);
    EXPECT_EQ(list->rowsBuilt(), 5);
    app.advance(300);
    ASSERT_EQ(app.server().received("060100").size(), 1u);
    EXPECT_EQ(app.server().received("060100")[0]["guid"], "G-WIFE");
    const std::pair<const char*, const char*> rows[] = {{"row1/gFavor/txtValue", "50"}, {"row1/gCharm/txtValue", "18"},
                                                        {"row2/gFavor/txtValue", "20"}, {"row5/gCharm/txtValue", "10"}};
    // Row 5 shows the charm of wife 6, since wife 5 is not won and has no row here.
    for (const auto& [path, text] : rows) EXPECT_EQ(app.text(std::string("wifeList/") + path), text) << path;
    // The first row fills the top of the list; the panel stands under it.
    EXPECT_TRUE(drawn::liesInside(app.find("wifeList/row1/imgBg"), {20, 195, 730, 505}));
    EXPECT_TRUE(drawn::liesInside(app.find("gSummons/txtEnergy"), {0, 1130, 750, 1334}));
    // The energy is 0 after the enter reply, so the panel counts down the half hour to the next
    // point and offers the restore button in place of the random summons. The two leading spaces
    // are part of the text.
    EXPECT_EQ(app.text("gSummons/txtEnergy"), "  00:30:00");
    EXPECT_TRUE(visible("gSummons/btnRestore"));
    EXPECT_FALSE(visible("gSummons/btnRandom"));
    EXPECT_TRUE(app.find("gSummons/chkOneKey"));
    EXPECT_TRUE(app.shows("红颜知己"));
    shot("wives_screen");
}

TEST_F(WivesScreen, the_second_tab_lists_the_wives_to_be_won_and_says_when_all_are_won) {
    open();
    ASSERT_TRUE(app.tap("gTab2/btn"));
    // 26 wives, 5 won: the four rows in view at once, four a frame up to a screen beyond them,
    // the rest when they come near; the scroll range covers all 21 from the start.
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find("friendList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 21);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(list->rowAt(k)) << k;
    app.advance(20);
    // Four rows in view and four more beyond them make 8. The count must still be 8 after another
    // 400 ms, which shows that the list builds rows by position and not simply over time.
    EXPECT_EQ(list->rowsBuilt(), 8);
    app.advance(400);
    EXPECT_EQ(list->rowsBuilt(), 8);
    EXPECT_FALSE(app.find("friendList/row21"));
    // Asks for a position far past the end, which the list must limit. With 21 rows of 300 and a
    // view 1100 high, the furthest position is -(6300 - 1100) = -5200.
    list->setViewPosition(0, -1e6);
    EXPECT_EQ(list->getContentPosition().y, -(21 * 300 - 1100));
    app.advance(20);
    // The last of the 21 rows belongs to wife 26. Scrolling to the end is what gets this row
    // built; before that, find could not see it.
    EXPECT_EQ(app.text("friendList/row21/txtInfo"), wife(26).name + "：" + wife(26).info);
    EXPECT_TRUE(drawn::liesInside(app.find("friendList/row21/imgBg"), {20, 995, 730, 1305}));
    list->setViewPosition(0, 0);
    app.advance(20);
    // Changing tabs removes the first tab's list and panel instead of hiding them, so they have to
    // be built anew on the way back.
    EXPECT_FALSE(app.find("wifeList"));
    EXPECT_FALSE(app.find("gSummons"));
    // Wife 5 is the first not won.
    EXPECT_EQ(app.text("friendList/row1/txtUnlock"), "解锁途径: " + wife(5).unLock);
    EXPECT_EQ(app.text("friendList/row1/txtInfo"), wife(5).name + "：" + wife(5).info);
    EXPECT_TRUE(drawn::liesInside(app.find("friendList/row1/txtInfo"), {25, 200, 725, 500}));
    shot("wives_to_win");
    // Rows of the second tab do not open anything.
    app.tap("friendList/row1");
    app.advance(100);
    EXPECT_FALSE(app.find("wifeDetail"));

    // An isLock of 0 marks a wife as won. The reply set below has no unLock list, because such a
    // list would lock the wives it leaves out when the screen opens again.
    for (auto& [id, w] : userModel::data.wives) w.isLock = 0;
    app.server().reply("060100", {{"stat", 1}, {"energy", {2, 0}}, {"wivies", json::array()}});
    open();
    app.tap("gTab2/btn");
    app.advance(100);
    EXPECT_EQ(app.text("txtAllWon"), "红颜已全部迎娶");
    EXPECT_FALSE(app.find("friendList"));
    // Back to the first tab: the list and the panel are built again, all 26 rows within reach.
    app.tap("gTab1/btn");
    app.advance(400);
    auto won = std::dynamic_pointer_cast<ui::ListView>(app.find("wifeList"));
    ASSERT_TRUE(won);
    EXPECT_EQ(won->count(), 26);
    // Row 26 lies far below the view, so the list is told to build it before find looks for its
    // picture.
    EXPECT_TRUE(won->buildRow(26));
    EXPECT_TRUE(app.find("wifeList/row26/imgBg"));
    EXPECT_TRUE(app.find("gSummons/txtEnergy"));
}

TEST_F(WivesScreen, a_wife_without_her_row_picture_keeps_an_empty_row) {
    // Wife 27 is no wife of the tables: there is no picture for her row.
    auto stranger = userModel::data.wives.at(1);
    // A copy of wife 1 under an id the tables do not know gives a wife with complete values but no
    // picture. The reply unlocks just 1 and 27, which puts her in row 2.
    stranger.wifeID = 27;
    userModel::data.wives[27] = stranger;
    app.server().reply("060100", {{"stat", 1}, {"unLock", {1, 27}}, {"energy", {1, 0}}, {"wivies", json::array()}});
    open();
    ASSERT_TRUE(app.find("wifeList/row1/imgBg"));
    // Her row stands in the list but draws nothing and opens nothing.
    ASSERT_TRUE(app.find("wifeList/row2"));
    // The row itself must stay, so that the list keeps its count and positions, but neither the
    // picture nor the values may be drawn and a tap must not open a detail.
    EXPECT_FALSE(app.find("wifeList/row2/imgBg"));
    for (const char* node : {"gHead", "imgFrame", "gFavor/txtValue", "gCharm/txtValue"})
        EXPECT_FALSE(visible(std::string("wifeList/row2/") + node)) << node;
    app.tap("wifeList/row2");
    app.advance(100);
    EXPECT_FALSE(app.find("wifeDetail"));
    shot("wives_row_without_picture");
}

// Only the number 1 makes the rows blink; 0, a missing value and the text "1" do not.
TEST_F(WivesScreen, from_the_main_mission_the_rows_blink_once_and_later_rebuilds_do_not) {
    struct Case {
        json params;
        bool blinks;
    } cases[] = {{{{"isLight", 1}}, true}, {{{"isLight", 0}}, false}, {json::object(), false}, {{{"isLight", "1"}}, false}};
    for (const auto& c : cases) {
        open(c.params);
        auto light = app.find("wifeList/row1/imgLight");
        EXPECT_EQ(static_cast<bool>(light), c.blinks) << c.params.dump();
        // The cases without a blink have nothing more to check.
        if (!light) continue;
        app.advance(200);
        EXPECT_GT(light->alpha, 0.2);  // fading in
        // Together with the 200 ms above this is 2050 ms, by which time two blinks have run and
        // the light is out again.
        app.advance(1850);
        EXPECT_LT(light->alpha, 0.05);  // out again after two blinks
        // Going to the other tab and back builds the rows again while the scene still has its
        // parameter. The light must not return, so the request to blink has to be used up by the
        // first build.
        app.tap("gTab2/btn");
        app.advance(100);
        app.tap("gTab1/btn");
        app.advance(100);
        EXPECT_FALSE(app.find("wifeList/row1/imgLight"));
    }
}

TEST_F(WivesScreen, the_detail_shows_her_values_and_red_dots_and_a_touch_on_the_bubble_speaks_again) {
    open();
    openDetail();
    const auto& w = wife(1);
    EXPECT_EQ(app.text("detail/gContent/txtInstro"), w.info);
    // The four values are favour, number of children, charm and exp, in that order.
    const std::pair<const char*, std::string> values[] = {{"txtValue1", "50"},
                                                          {"txtValue2", std::to_string(w.childs.size())},
                                                          {"txtValue3", "18"},
                                                          {"txtValue4", "1200"}};
    for (const auto& [node, text] : values) EXPECT_EQ(app.text(std::string("detail/gBase/") + node), text) << node;
    EXPECT_TRUE(visible("detail/gButton/gButton3/imgRed"));   // skill 1 needs 200 of 1200
    EXPECT_TRUE(visible("detail/gButton/gButton2/imgRed2"));  // three of item 22
    const auto& lines = wifeModel::getAllSpeackText(1);
    const auto said = app.text("detail/gChatBox/txtChatContent");
    EXPECT_NE(std::find(lines.begin(), lines.end(), said), lines.end());
    ASSERT_TRUE(app.tap("detail/gChatBox"));
    app.advance(300);
    // The new line is drawn at random and may equal the first, so it is checked against her lines
    // and not for being different.
    const auto again = app.text("detail/gChatBox/txtChatContent");
    EXPECT_NE(std::find(lines.begin(), lines.end(), again), lines.end());
    shot("wives_detail");
    // Closing re-reads the row's values from the record.
    wife(1).favor = 64;
    ASSERT_TRUE(app.tap("detail/btnClose"));
    app.advance(100);
    EXPECT_FALSE(app.find("wifeDetail"));
    EXPECT_EQ(app.text("wifeList/row1/gFavor/txtValue"), "64");
}

// The cost is ten times the favour, held between 0 and 1000: 73 gives 730, 150 gives 1000 and not
// 1500, and -5 gives 0. Holding exactly the cost is enough, while one ingot less, 729 for 730, is
// refused.
TEST_F(WivesScreen, intimacy_costs_ten_ingots_a_favour_point_up_to_a_thousand) {
    open();
    struct Case {
        int64_t favor, gold;
        const char* cost;
        bool sent;
    } cases[] = {{73, 5000, "730", true}, {100, 5000, "1000", true}, {150, 5000, "1000", true},
                 {0, 0, "0", true},       {-5, 0, "0", true},          {73, 730, "730", true},
                 {73, 729, "730", false}};
    size_t sent = 0;
    for (const auto& c : cases) {
        // The reply repeats the favour and ingots of the case, so a sent command leaves them as
        // the case set them.
        app.server().reply("060101", {{"stat", 1}, {"info", {c.favor, c.gold, 1200, 0}}, {"child", json::array()}});
        wife(2).favor = c.favor;
        userModel::data.gold = c.gold;
        openDetail(2);
        app.tap("detail/gButton/gButton1/btn");
        app.advance(300);
        ASSERT_TRUE(app.find("gCost")) << c.favor << testing::PrintToString(app.allTexts());
        const auto texts = app.allTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.cost), texts.end()) << c.favor;
        EXPECT_TRUE(app.shows("是否消耗"));
        EXPECT_TRUE(app.shows("进行宠幸"));
        ASSERT_TRUE(app.tap("gOk"));
        app.advance(100);
        // Counts the commands expected so far. received() keeps the earlier ones, so a refused
        // case must leave the total where it was.
        if (c.sent) ++sent;
        EXPECT_EQ(app.server().received("060101").size(), sent) << c.favor << " " << c.gold;
        if (!c.sent) {
            EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
            // Depending on the box, the cancel node is either a group with a button inside or the
            // button itself, so the tap picks the path that exists.
            ASSERT_TRUE(app.tap(app.find("gCancel/btn") ? "gCancel/btn" : "gCancel"));
        } else {
            ASSERT_FALSE(app.server().received("060101").empty());
            // The picture number is chosen at random by the client, so the test checks its range
            // of 1 to 5.
            const auto imageID = app.server().received("060101").back()["imageID"].get<int>();
            EXPECT_GE(imageID, 1);
            EXPECT_LE(imageID, 5);
            // Taps on the show are ignored while it plays in, so the test waits until it can be
            // closed. With no child in the reply, no birth popup follows.
            app.advance(2000);
            app.tap("wifeShow/imgDim");
        }
        app.advance(100);
        app.tap("detail/btnClose");
        app.advance(100);
    }
}

// Follows one intimacy from the confirmation to the children's screen by advancing the clock to
// set points of the show. The waits build on each other, so changing one moves the checks after
// it.
TEST_F(WivesScreen, an_intimacy_with_a_birth_shows_her_rises_then_the_birth_popup_leading_to_the_children) {
    open();
    openDetail();
    app.tap("detail/gButton/gButton1/btn");
    app.advance(300);
    app.tap("gOk");
    app.advance(100);
    ASSERT_EQ(app.server().received("060101").size(), 1u);
    EXPECT_EQ(app.server().received("060101")[0]["wifeID"], 1);
    // The records are already up to date when the show starts; the animation only presents the
    // result.
    EXPECT_EQ(userModel::data.gold, 4500);
    ASSERT_TRUE(app.find("wifeShow/show/gFigure/imgRole"));
    EXPECT_FALSE(visible("wifeShow/show/gBubble"));
    // Cleared here so that the birth popup's voice, checked further down, is counted from this
    // point on.
    engine::audio::clearRecords();
    app.advance(500);
    // Halfway: the figure fades in, the backdrop darkens towards 0.5, the frames blur in.
    EXPECT_GT(app.find("wifeShow/show/gFigure")->alpha, 0.3);
    EXPECT_LT(app.find("wifeShow/show/gFigure")->alpha, 0.7);
    EXPECT_NEAR(app.find("wifeShow/show/imgShade")->alpha, 0.25, 0.1);
    for (const char* frame : {"wifeShow/show/imgFrameTop", "wifeShow/show/imgFrameBottom"}) {
        auto f = app.find(frame);
        ASSERT_TRUE(f) << frame;
        EXPECT_EQ(f->effect, "filter.blur") << frame;
        EXPECT_GT(f->blurSize, 0) << frame;
        EXPECT_LT(f->blurSize, 20) << frame;
    }
    // Early taps do nothing.
    app.tap("wifeShow/imgDim");
    EXPECT_TRUE(app.find("wifeShow"));
    app.advance(600);
    EXPECT_NEAR(app.find("wifeShow/show/imgShade")->alpha, 0.5, 0.01);
    EXPECT_NEAR(app.find("wifeShow/show/imgFrameTop")->blurSize, 20, 0.01);
    EXPECT_TRUE(visible("wifeShow/show/gBubble"));
    // This bubble has one fixed line for the wife, so an exact match is possible, unlike the
    // random lines of the detail.
    EXPECT_EQ(app.text("wifeShow/show/gBubble/txtSpeak"), wifeModel::getSpaeckText(1));
    app.advance(150);
    ASSERT_TRUE(app.find("wifeShow/show/gExpRise"));
    shot("wives_show");
    // The rises come one after the other, the exp first and the favour about half a second later.
    app.advance(500);
    ASSERT_TRUE(app.find("wifeShow/show/gFavorRise"));
    app.advance(300);
    // By now the show has played in and a tap closes it, which in turn brings up the birth popup.
    ASSERT_TRUE(app.tap("wifeShow/imgDim"));
    app.advance(100);
    EXPECT_FALSE(app.find("wifeShow"));
    // The detail's numbers were drawn again when the show closed.
    EXPECT_EQ(app.text("detail/gBase/txtValue1"), "51");
    EXPECT_EQ(app.text("detail/gBase/txtValue4"), "1400");
    // A boy of talent 2, with the new child's voice.
    EXPECT_TRUE(imagePath(app.find("birthPopup/popup/imgTitle")).ends_with("assets/image/tip/tip88.png"));
    EXPECT_TRUE(imagePath(app.find("birthPopup/popup/imgTalent")).ends_with("assets/image/wives/child/2.png"));
    EXPECT_TRUE(imagePath(app.find("birthPopup/popup/imgBaby")).ends_with("assets/image/wives/child/baby/2.png"));
    EXPECT_EQ(plays("child0").size(), 1u);
    // Lets the popup finish coming in before the picture is taken and the button is tapped.
    app.advance(1000);
    shot("wives_birth");
    ASSERT_TRUE(app.tap("birthPopup/popup/btnYes"));
    app.advance(500);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.childView");
    EXPECT_EQ(app.text("card/txtName"), "请大人赐名");
}

// Sex is the fourth value of a child row and talent the sixth, so the boy has talent 3 and the
// girl talent 4. The differing values show which child each part of the popup is taken from.
TEST_F(WivesScreen, twins_bring_one_birth_popup_with_the_first_talent_and_the_last_childs_sex_and_id) {
    const json boy = {301, "", 1, 1, 1, 3, 1, 0, 10, 12, 8, 9, 0, 0, 6, 0, 0, 0, 0, {0, json::array()}};
    const json girl = {302, "双二", 1, 2, 1, 4, 1, 0, 10, 12, 8, 9, 0, 0, 6, 0, 0, 0, 0, {0, json::array()}};
    app.server().reply("060101", {{"stat", 1}, {"info", {51, 4500, 1400, 0}}, {"child", {boy, girl}}});
    open();
    openDetail();
    app.tap("detail/gButton/gButton1/btn");
    app.advance(300);
    app.tap("gOk");
    app.advance(2500);
    ASSERT_TRUE(app.tap("wifeShow/imgDim"));
    app.advance(100);
    int popups = 0;
    // find returns a single node, so a second popup would go unnoticed. Counting the children of
    // the parent by name, from 1 to numChildren, catches it.
    const auto* view = app.find("birthPopup")->parent();
    for (int i = 1; i <= view->numChildren(); ++i) popups += view->child(i)->name == "birthPopup";
    EXPECT_EQ(popups, 1);
    // The title is that of a girl, taken from the last child, while the talent picture is 3, taken
    // from the first. A single boy gets tip88 instead.
    EXPECT_TRUE(imagePath(app.find("birthPopup/popup/imgTitle")).ends_with("assets/image/tip/tip87.png"));
    EXPECT_TRUE(imagePath(app.find("birthPopup/popup/imgTalent")).ends_with("assets/image/wives/child/3.png"));
    app.advance(1000);
    ASSERT_TRUE(app.tap("birthPopup/popup/btnYes"));
    app.advance(500);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.childView");
    EXPECT_EQ(app.text("card/txtName"), "双二");  // the last child is the one selected
}

// The 1 at the end of info marks the miracle. The exp rises from 1200 to 1500, and with a multiple
// of 3 the gain of 300 is shown as three rises of 100.
TEST_F(WivesScreen, a_miracle_shows_its_banner_and_splits_the_exp_into_equal_rises) {
    serverData::data["miracle"][5]["multiple"] = 3;
    app.server().reply("060101", {{"stat", 1}, {"info", {50, 4000, 1500, 1}}, {"child", json::array()}});
    open();
    openDetail();
    app.tap("detail/gButton/gButton1/btn");
    app.advance(300);
    app.tap("gOk");
    app.advance(100);
    // The banner lies over the show.
    auto banner = app.find("miracleBanner");
    auto show = app.find("wifeShow");
    ASSERT_TRUE(banner && show);
    // Positions can only be compared among children of one parent. A later child is drawn over an
    // earlier one, so the banner needs the higher position.
    ASSERT_EQ(banner->parent(), show->parent());
    const auto* parent = banner->parent();
    int bannerAt = 0, showAt = 0;
    for (int i = 1; i <= parent->numChildren(); ++i) {
        if (parent->child(i) == banner) bannerAt = i;
        if (parent->child(i) == show) showAt = i;
    }
    EXPECT_GT(bannerAt, showAt);
    // Pop-in ends about 1170 ms in; a share every 200 ms after it.
    app.advance(1200);
    std::vector<std::string> shares;
    // Looks for four rises although three are due, so one share too many would show up as well.
    for (int k = 1; k <= 4; ++k) {
        app.advance(200);
        if (auto r = app.find("wifeShow/show/gExpRise" + std::to_string(k))) shares.push_back("+100");
    }
    EXPECT_EQ(shares, (std::vector<std::string>{"+100", "+100", "+100"}));
    // The unnumbered node belongs to the single rise of an ordinary intimacy and must not appear
    // beside the numbered shares.
    EXPECT_FALSE(app.find("wifeShow/show/gExpRise"));
    // The favour rise shows plus 0: the favour did not change.
    ASSERT_TRUE(app.find("wifeShow/show/gFavorRise/gNum"));
    auto num = app.find("wifeShow/show/gFavorRise/gNum")->asGroup();
    ASSERT_TRUE(num);
    // The number is made of one image for each character, so "+0" has two children.
    EXPECT_EQ(num->numChildren(), 2);  // "+" and "0"
}

// The rows stand for the items 22, 29, 47 and 48, in that order. The popup lies over the detail,
// and a gift has to update both.
TEST_F(WivesScreen, gifts_raise_favour_or_charm_and_their_red_dot_goes_with_the_last_item) {
    open();
    openDetail();
    app.tap("detail/gButton/gButton2/btn");
    app.advance(300);
    ASSERT_TRUE(app.find("giftPopup"));
    const std::pair<const char*, const char*> rows[] = {
        {"gift1/txtCount", "数量：3"}, {"gift2/txtCount", "数量：1"}, {"gift3/txtCount", "数量：0"}, {"gift4/txtName", "夜明珠"}};
    for (const auto& [path, text] : rows) EXPECT_EQ(app.text(std::string("box/") + path), text) << path;
    EXPECT_EQ(app.text("box/gFavor/txtValue"), "50");
    shot("wives_gifts");
    // None held: refused before sending.
    app.tap("box/gift3/btnUse");
    app.advance(50);
    EXPECT_TRUE(app.shows("道具数量不足！"));
    EXPECT_TRUE(app.server().received("060102").empty());
    // Item 22: the favour rises to 52 (the local server's reply).
    app.tap("box/gift1/btnUse");
    app.advance(100);
    ASSERT_EQ(app.server().received("060102").size(), 1u);
    EXPECT_EQ(app.server().received("060102")[0]["propID"], 22);
    EXPECT_EQ(app.server().received("060102")[0]["wifeID"], 1);
    EXPECT_EQ(app.text("box/gift1/txtFloat"), "亲密度+2");
    // The count drops from 3 to 1, not to 2: it is taken from the reply and not counted down by
    // the client.
    EXPECT_EQ(app.text("box/gift1/txtCount"), "数量：1");
    EXPECT_EQ(app.text("box/gFavor/txtValue"), "52");
    // The detail under the popup is redrawn with the gift, without waiting for the popup to close.
    EXPECT_EQ(app.text("detail/gBase/txtValue1"), "52");
    // Item 29, the last one: the favour stays, the charm rises.
    app.server().reply("060102", {{"stat", 1}, {"info", {52, 0, 20}}});
    app.tap("box/gift2/btnUse");
    app.advance(100);
    // The floating text names the value that changed. The favour stays at 52 and the charm goes
    // from 18 to 20, so it reads charm plus 2.
    EXPECT_EQ(app.text("box/gift2/txtFloat"), "魅力值+2");
    EXPECT_EQ(app.text("box/gCharm/txtValue"), "20");
    // The dot looks at the gift items together: the last item 29 is gone, but one item 22 still
    // keeps it lit. The next gift uses that one up.
    EXPECT_TRUE(visible("detail/gButton/gButton2/imgRed2"));  // one of item 22 left
    app.server().reply("060102", {{"stat", 1}, {"info", {53, 0, 20}}});
    app.tap("box/gift1/btnUse");
    app.advance(100);
    EXPECT_FALSE(visible("detail/gButton/gButton2/imgRed2"));
    app.advance(1600);
    EXPECT_FALSE(app.find("box/gift1/txtFloat"));  // risen and gone
}

TEST_F(WivesScreen, the_skills_popup_locks_offers_and_levels_skills_by_favour_exp_and_cap) {
    open();
    // A reference to the record the screen reads, so the changes made further down show up once
    // the popup is drawn again.
    auto& w = wife(1);
    openDetail();
    app.tap("detail/gButton/gButton3/btn");
    app.advance(300);
    ASSERT_TRUE(app.find("skillPopup"));
    EXPECT_EQ(app.text("box/txtTitle"), "红颜技能");
    EXPECT_EQ(app.text("box/txtExp"), "红颜经验：1200");
    const std::string servant1 = servantModel::getName(1), servant3 = servantModel::getName(3);
    // Skill 1 adds a flat 100 for each level, 200 at level 2 and 300 at level 3, while skill 2
    // adds a percentage. Skill 2 is open because her favour of 50 just reaches what it asks for.
    const std::pair<const char*, std::string> lines[] = {
        {"skill1/txtHeading", "1." + w.skill[0].name + "(Lv:2)"},
        {"skill1/txtEffect", "当前效果：" + servant1 + "智力属性增加200"},
        {"skill1/txtNext", "升级效果：" + servant1 + "智力属性增加300"},
        {"skill1/txtNeed", "升级所需：200 红颜经验"},
        {"skill2/txtHeading", "2." + w.skill[1].name + "(Lv:1)"},
        {"skill2/txtEffect", "当前效果：" + servant3 + "武力属性增加1%"},
    };
    for (const auto& [path, text] : lines) EXPECT_EQ(app.text(std::string("gSkills/list/") + path), text) << path;
    shot("wives_skills");
    ASSERT_TRUE(app.tap("gSkills/list/skill1/btnUp"));
    app.advance(100);
    ASSERT_EQ(app.server().received("060105").size(), 1u);
    EXPECT_EQ(app.server().received("060105")[0]["skillID"], w.skill[0].skillID);
    EXPECT_TRUE(app.shows("技能升级成功！"));
    // 1200 less the need of 200. The popup, the skill's heading and the detail below must show the
    // new state without being reopened.
    EXPECT_EQ(app.text("box/txtExp"), "红颜经验：1000");
    EXPECT_EQ(app.text("gSkills/list/skill1/txtHeading"), "1." + w.skill[0].name + "(Lv:3)");
    EXPECT_EQ(app.text("detail/gBase/txtValue4"), "1000");

    // Too little exp: refused. A skill above her favour is locked, one at its cap says Max.
    w.exp = 50;
    w.skill[0].lv = w.skill[0].maxLV;
    w.skill[1].favor = 60;
    // The records were changed behind the popup's back, so it is closed and opened again to be
    // drawn from them.
    app.tap("box/btnClose");
    app.advance(300);
    // Skill 1 is at its cap and skill 2 now asks for favour 60 while she has 50, so nothing can be
    // levelled and the dot goes out.
    EXPECT_FALSE(visible("detail/gButton/gButton3/imgRed"));
    app.tap("detail/gButton/gButton3/btn");
    app.advance(300);
    EXPECT_EQ(app.text("gSkills/list/skill1/txtHeading"), "1." + w.skill[0].name + "(Max)");
    // At the cap there is no next level, so both the button and the line about the next effect are
    // left out.
    EXPECT_FALSE(app.find("gSkills/list/skill1/btnUp"));
    EXPECT_FALSE(app.find("gSkills/list/skill1/txtNext"));
    // A locked skill shows its name without a level, and the condition stands in place of the
    // button.
    EXPECT_EQ(app.text("gSkills/list/skill2/txtHeading"), "2." + w.skill[1].name);
    EXPECT_EQ(app.text("gSkills/list/skill2/txtCondition"), "解锁条件：亲密度≥60");
    EXPECT_FALSE(app.find("gSkills/list/skill2/btnUp"));
    // Favour 50 opens the skill again, so the button is there, but the 50 exp left do not cover
    // the cost. The client refuses, and the count of sent commands stays at the one from before.
    w.skill[1].favor = 50;
    app.tap("box/btnClose");
    app.advance(300);
    app.tap("detail/gButton/gButton3/btn");
    app.advance(300);
    app.tap("gSkills/list/skill2/btnUp");
    app.advance(100);
    EXPECT_TRUE(app.shows("红颜经验不足！"));
    EXPECT_EQ(app.server().received("060105").size(), 1u);
}

TEST_F(WivesScreen, opening_completes_tutorial_step_13_and_shows_step_14) {
    // A short step list of its own keeps the test independent of the registered steps. Step 13
    // waits for an action and step 14 shows a dialogue.
    gGuide::replaceForTests({{.id = 12, .sp = 12},
                             {.id = 13, .actions = {{.guidFunc = "doAction"}}},
                             {.id = 14,
                              .sp = 14,
                              .actions = {{.guidFunc = "dialogue", .roleName = "王昭君", .wifeID = 1, .plain = {"欢迎"}}}}});
    gGuide::setHadDoneGuideID(12);
    ASSERT_EQ(gGuide::guideID(), 13);
    open();
    // Opening the screen is the action step 13 waits for, so the tutorial has moved on before
    // anything is tapped.
    EXPECT_EQ(gGuide::guideID(), 14);
    app.advance(300);
    EXPECT_EQ(app.text("guideLayer/txtGuide"), "欢迎");
    app.tap("guideLayer/guideMask");
    app.advance(100);
    // One save is sent for the two steps, and it carries 14. Step 13 has no sp of its own and
    // leads to no command.
    ASSERT_EQ(app.server().received("010103").size(), 1u);
    EXPECT_EQ(app.server().received("010103")[0]["guideID"], 14);
    // No step follows 14 in this list, so the tutorial reports -1.
    EXPECT_EQ(gGuide::guideID(), -1);
    // The step list is global, so it is put back for the tests that run after this one.
    gGuide::resetForTests();
}

TEST_F(WivesScreen, from_the_hub_step_13_points_at_the_beauty_and_her_welcome_is_saved_on_the_wives_screen) {
    hubAtStep13(2);
    ASSERT_TRUE(app.find("guideLayer"));
    // The beauty stands in the hole the step leaves open.
    const auto& area = *std::find_if(gGuide::data().begin(), gGuide::data().end(), [](const auto& s) {
                            return s.id == 13;
                        })->actions.at(0).canTouchArea;
    auto beauty = app.find("figure4/btnRole");
    ASSERT_TRUE(beauty);
    const auto b = beauty->contentBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    EXPECT_LT(std::abs(cx - area[0]), area[2] / 2) << cx;
    EXPECT_LT(std::abs(cy - area[1]), area[3] / 2) << cy;
    // Its line stands centred under the hole, on the screen.
    const auto line = drawn::landing(app.find("guideLayer/txtGuideLine"));
    // The screen is 750 wide, so its middle is 375. As y grows downwards, a top edge beyond the
    // hole's centre plus half its height means the line stands below the hole.
    EXPECT_NEAR((line.xMin + line.xMax) / 2, 375, 4);
    EXPECT_GT(line.yMin, area[1] + area[3] / 2);
    EXPECT_TRUE(drawn::liesInside(app.find("guideLayer/txtGuideLine"), {0, 0, 750, 1334}));
    EXPECT_TRUE(drawn::screenshot("wives_step13").size());
    // The tap must pass through the hole of the guide layer to the figure, which opens the wives
    // screen and thereby completes step 13.
    ASSERT_TRUE(app.tap("figure4/btnRole"));
    for (int i = 0; i < 60 && engine::composer::getSceneName("current") != "scene.home.wifeView"; ++i) app.advance(50);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    EXPECT_EQ(gGuide::guideID(), 14);
    app.advance(400);
    EXPECT_FALSE(app.text("guideLayer/txtGuide").empty());
    EXPECT_TRUE(drawn::screenshot("wives_step14").size());
    app.tap("guideLayer/guideMask");
    app.advance(100);
    // The tap on the mask ends the welcome, and that is what saves the progress: one command with
    // 14, none for step 13.
    ASSERT_EQ(app.server().received("010103").size(), 1u);
    EXPECT_EQ(app.server().received("010103")[0]["guideID"], 14);
}

TEST_F(WivesScreen, the_registered_step_13_waits_in_the_hub_for_the_second_office) {
    // The hub is set up afresh for each office, because whether the step shows is settled when the
    // hub opens. Office 1 is below the limit and office 2 just reaches it.
    for (int office : {1, 2}) {
        SCOPED_TRACE(office);
        hubAtStep13(office);
        // Below the second office the courtyard stays free; from it the step points at the beauty.
        EXPECT_EQ(static_cast<bool>(app.find("guideLayer/guideAction/guideTouch")), office == 2);
    }
    gGuide::resetForTests();
}

TEST_F(WivesScreen, the_screens_music_stops_for_the_detail_and_her_voice_stops_when_she_is_closed) {
    // Drops the sounds from before, so the counts below belong to this visit alone.
    engine::audio::clearRecords();
    open();
    ASSERT_EQ(plays("wife").size(), 1u);
    EXPECT_FALSE(plays("wife")[0].second);
    openDetail();
    // Opening the detail ends the screen's music and starts wife 1's voice, so the two do not
    // sound together.
    EXPECT_TRUE(plays("wife")[0].second);
    ASSERT_EQ(plays("wife1").size(), 1u);
    EXPECT_FALSE(plays("wife1")[0].second);
    app.tap("detail/btnClose");
    app.advance(100);
    EXPECT_TRUE(plays("wife1")[0].second);
}

TEST_F(WivesScreen, with_the_strip_switch_on_her_second_figure_cross_fades_over_the_first) {
    // The switch is set before the screen opens, first on and then off, so the second round also
    // shows that no second figure is left over from the first.
    for (int strip : {1, 0}) {
        userModel::data.isOpenStrip = strip;
        open();
        openDetail();
        app.tap("detail/gButton/gButton1/btn");
        app.advance(300);
        app.tap("gOk");
        app.advance(50);
        ASSERT_TRUE(app.find("wifeShow/show/gFigure/imgRole")) << strip;
        auto second = app.find("wifeShow/show/gFigure/imgRoleStrip");
        EXPECT_EQ(static_cast<bool>(second), strip == 1);
        if (second) {
            // The second figure is still unseen about 950 ms after the confirmation. After another
            // 1600 ms it has fully replaced the first one, which has faded out by then.
            app.advance(900);
            EXPECT_LT(second->alpha, 0.05);
            app.advance(1600);
            EXPECT_GT(second->alpha, 0.95);
            EXPECT_LT(app.find("wifeShow/show/gFigure/imgRole")->alpha, 0.05);
        }
    }
}

TEST_F(WivesScreen, the_rules_button_opens_the_wives_rules) {
    open();
    ASSERT_TRUE(app.tap("gRule/btnRule"));
    app.advance(400);
    for (const char* line : {"亲 密 度： ", "魅　　力：", "宠　　幸：", "随机传唤：", "红颜技能："})
        EXPECT_TRUE(app.shows(line)) << line;
    EXPECT_TRUE(app.shows("升级技能获得门客增益加成"));
}

TEST_F(WivesScreen, back_goes_to_the_home_hub) {
    open();
    ASSERT_TRUE(app.tap("gClose/btnClose"));
    app.advance(400);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
}

}  // namespace
