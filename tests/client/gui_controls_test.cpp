/*
 * Builds buttons, switches, tabs, progress bars, row lists, popups and dialogs, works them with
 * simulated touches, and checks both their fields and what is drawn. A test creates an object,
 * lets virtual time pass with advance, finds nodes by name, and reads counters which the listeners
 * captured by reference. Positions assume a screen of 750 by 1334 with its middle at (375, 667).
 * Tests that fill serverData or clientData use fixtures that put the tables back, because these
 * are shared state and would otherwise reach later tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/clientData.h"
#include "data/serverData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_popups.h"
#include "gui_support.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "ui/module/maskLayer.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

namespace {

using guitest::GuiTest;

class Controls : public GuiTest {};

TEST_F(Controls, button_types_pick_their_folder_by_family) {
    // The pair holds the resting picture first and the pressed one second. The flag alone does not
    // choose the folder: 112 stays in the plain one with it set, while 117 moves to sz_btn.
    EXPECT_EQ(gUI::buttonImages(112, true).first, "assets/image/button/btn112.png");
    EXPECT_EQ(gUI::buttonImages(117, true).second, "assets/image/button/sz_btn/btn117_over.png");
    EXPECT_EQ(gUI::buttonImages(117, false).first, "assets/image/button/btn117.png");

    int released = 0;
    auto older =
        gUI::createCommonButton({.text = "确定", .onRelease = [&](const engine::Event&) { ++released; }});
    // Moved to the middle of the screen, so that the press lands on the button.
    older->x = 375;
    older->y = 667;
    auto label = engine::as<ui::StrokeText>(older->txtLabel);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "确定");
    press(older->btn);
    EXPECT_EQ(released, 1);

    auto newer = gUI::createCommonButtonNew({.width = 183, .height = 65, .btnType = 117});
    // The older button has a StrokeText label and this one a plain Text. The cast gives null for
    // another kind, and the ASSERT stops the test before it is used.
    auto text = engine::as<engine::Text>(newer->txtLabel);
    ASSERT_TRUE(text);
    // No text was given, yet the label exists and is empty, so it can be filled later without a
    // check.
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->y, -4);
    EXPECT_EQ(newer->btn->default_->width(), 183);
}

TEST_F(Controls, number_images_map_characters_to_files_and_skip_the_rest) {
    EXPECT_EQ(gUI::numImageName("万"), "w");
    EXPECT_EQ(gUI::numImageName("/"), "gang");
    EXPECT_EQ(gUI::numImageName("区"), "q");
    EXPECT_EQ(gUI::numImageName("7"), "7");
    auto twelve = gUI::createNumImg({.num = std::string("12万")});
    // Three pictures for three characters, though the text is five bytes long: it is split by
    // character, not by byte.
    EXPECT_EQ(twelve->numChildren(), 3);
    auto spaced = gUI::createNumImg({.num = std::string("3/10"), .xSpan = 3});
    ASSERT_EQ(spaced->numChildren(), 4);
    // Children are numbered from 1. The second picture starts where the first ends plus the xSpan
    // of 3.
    EXPECT_EQ(spaced->child(2)->x, spaced->child(1)->width() + 3);
    // "#" and "x" have no image in the style: skipped, no gap left.
    auto odd = gUI::createNumImg({.num = std::string("#1x2")});
    EXPECT_EQ(odd->numChildren(), 2);
    // num takes a text or an integer; the exact type is spelled out so that the intended
    // alternative is chosen.
    auto number = gUI::createNumImg({.num = std::int64_t{1234567}, .diret = "vertical", .x = 10, .y = 20});
    EXPECT_EQ(number->numChildren(), 7);
    // With "vertical" the digits run down the screen, the later ones having the greater y.
    EXPECT_GT(number->child(2)->y, number->child(1)->y);
    EXPECT_EQ(number->x, 10);
}

TEST_F(Controls, a_tap_flips_the_switch_and_set_is_on_stays_quiet) {
    int calls = 0;
    // Starts as true, so the later EXPECT_FALSE can pass only if the listener has run and seen the
    // new state.
    bool last = true;
    auto sw = gUI::createSwitch({.listener = [&](const gUI::SwitchEvent& e) {
        ++calls;
        last = e.target->isON;
    }});
    sw->x = 375;
    sw->y = 667;
    // What the track shows left of the flag: the on look ("开", green) or the off look (grey).
    auto trackLeft = [&] {
        // Samples a patch 10 points wide near the left end, 4 points in from the edges to miss the
        // border. It reads the drawn frame, so a state that changed without a new picture is
        // caught.
        const auto track = drawn::landing(sw->on);
        return drawn::meanColour({track.xMin + 4, track.yMin + 4, track.xMin + 14, track.yMax - 4});
    };
    // Grey has nearly equal channels and fails the margin of 0.2, which makes this a test of on
    // against off.
    auto isGreen = [](const engine::Color& c) { return c.g > c.r + 0.2 && c.g > c.b + 0.2; };
    EXPECT_TRUE(sw->isON);
    EXPECT_TRUE(isGreen(trackLeft()));
    EXPECT_GT(drawn::landing(sw->flag).xMin, drawn::landing(sw->on).center().x);  // flag on the right
    press(sw->flag);
    advance(100);
    EXPECT_FALSE(sw->isON);
    EXPECT_FALSE(last);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(isGreen(trackLeft()));
    EXPECT_LT(drawn::landing(sw->flag).xMax, drawn::landing(sw->on).center().x);
    sw->setIsON(true);
    // Setting the state from code changes the picture but does not call the listener, so the count
    // stays at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(isGreen(trackLeft()));
    // A finger that went down beside the switch and slides over it moves nothing.
    const auto track = drawn::landing(sw->on);
    // The finger goes down 60 points right of the track and ends 5 points inside its left end. It
    // crosses the whole switch without having started on it.
    engine::input::drag({track.xMax + 60, track.center().y}, {track.xMin + 5, track.center().y});
    advance(100);
    EXPECT_TRUE(sw->isON);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(drawn::frameIsHonest("switch"));
}

TEST_F(Controls, a_checked_tab_ignores_taps) {
    auto node = ui::newGroup();
    auto btn = ui::newButton({.default_ = "assets/image/button/btn6.png",
                              .over = "assets/image/button/btn6_over.png",
                              .parent = node.get()});
    // pakTab is handed only the node, so the button and its label are registered in childObjs
    // under the names btn and btnName.
    node->childObjs["btn"] = btn;
    auto name = ui::newStrokeText({.text = "标签", .parent = node.get()});
    node->childObjs["btnName"] = name;
    node->x = 375;
    node->y = 667;
    int chosen = 0, lost = 0;
    auto tab = gUI::pakTab(node, {.listener = [&] { ++chosen; }, .onLoseCheck = [&] { ++lost; }});
    ASSERT_TRUE(tab);
    // The label's height shows the state: y is 6 while unchecked, 2 while checked, and 6 again
    // after the check is lost.
    EXPECT_EQ(name->y, 6);
    press(btn);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(tab->isChecked());
    EXPECT_EQ(name->y, 2);
    press(btn);
    // Pressing the tab that is already chosen does not run the listener again, so its page is not
    // rebuilt.
    EXPECT_EQ(chosen, 1);
    // Unchecking goes through onLoseCheck and leaves the chosen counter alone.
    tab->setChecked(false);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(name->y, 6);
}

TEST_F(Controls, progress_values_are_clamped_and_a_gone_bar_is_left_alone) {
    auto image = fix::newImage(nullptr, "assets/image/progress/progress2.png", 375, 667);
    ASSERT_TRUE(image);
    auto bar = gUI::pakProgress(image);
    // Measured before a value is set, while the full bar is drawn; its left edge is the reference
    // for the cases below.
    const auto whole = drawn::landing(image);
    struct Case {
        double in, out;
    };
    // Values are held between 0 and 100: 150 becomes 100 and -5 becomes 0. The last case leaves
    // 75, which the final check relies on.
    for (const auto& c : std::vector<Case>{{150, 100}, {-5, 0}, {40, 40}, {75, 75}}) {
        bar->setValue(c.in);
        EXPECT_EQ(bar->value(), c.out);
        // Drawn: that share of the bar, from its left end.
        const auto shown = drawn::fill(image);
        // For 40 the expected share is 40 / 100 = 0.4 of the bar, give or take 0.02.
        EXPECT_NEAR(shown.fraction, c.out / 100, 0.02) << c.in;
        // At 0 nothing is drawn, so there is no left edge to compare.
        if (c.out > 0) {
            EXPECT_NEAR(shown.xMin, whole.xMin, 1.5) << c.in;
        }
    }
    image->removeSelf();
    bar->setValue(80);
    // Once its image is removed the bar ignores new values: 80 is dropped and 75 stays.
    EXPECT_EQ(bar->value(), 75);
}

class Boxes : public GuiTest {};

TEST_F(Boxes, a_delayed_row_list_builds_in_batches_and_stops_with_its_group) {
    std::vector<int> built;
    auto list = gUI::createRowView({.width = 600,
                                    .height = 800,
                                    .rowHeight = 100,
                                    .rowNum = 10,
                                    .createItemFunc =
                                        [&](gUI::RowGroup& row) {
                                            built.push_back(row.index);
                                            engine::display::newRect(&row, 0, 0, 500, 90);
                                        },
                                    .delayRow = 4});
    // The first batch of delayRow rows is built inside the call itself. Each later frame adds up
    // to four more, so ten rows come as 4, 8 and 10.
    EXPECT_EQ(list->rowsBuilt, 4);
    advance(engine::loop::kFrameMs);
    EXPECT_EQ(list->rowsBuilt, 8);
    advance(engine::loop::kFrameMs);
    EXPECT_EQ(list->rowsBuilt, 10);
    // Row indexes start at 1, and batching neither repeats nor skips one.
    EXPECT_EQ(built, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    int later = 0;
    auto stopped = gUI::createRowView({.width = 600,
                                       .height = 800,
                                       .rowHeight = 100,
                                       .rowNum = 10,
                                       .createItemFunc = [&](gUI::RowGroup&) { ++later; },
                                       .delayRow = 4});
    // Removed before the next frame, so only the first batch of 4 has run. A batch that went on
    // would add rows to a group that is gone.
    stopped->removeSelf();
    advance(100);
    EXPECT_EQ(later, 4);
    // With neither a row count nor a callback the list is still created, with no rows.
    EXPECT_EQ(gUI::createRowView({.width = 300, .height = 200, .rowHeight = 50})->rowsBuilt, 0);
}

TEST_F(Boxes, a_table_row_list_draws_rows_on_demand) {
    std::vector<int> drawn;
    auto list = gUI::createRowView({.width = 600,
                                    .height = 400,
                                    .rowHeight = 100,
                                    .rowNum = 200,
                                    .createItemFunc =
                                        [&](gUI::RowGroup& row) {
                                            drawn.push_back(row.index);
                                            // The row refers to its table through a weak pointer,
                                            // which must already be valid while the row is being
                                            // drawn.
                                            EXPECT_FALSE(row.table.expired());
                                        },
                                    .isTableView = true,
                                    .left = 75,
                                    .top = 400});
    advance(50);
    ASSERT_TRUE(list->table);
    // In table mode rowsBuilt counts the rows entered in the table, not the callback's runs: it is
    // 200 at once, while only a few rows have been drawn.
    EXPECT_EQ(list->rowsBuilt, 200);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 1);
    // A window of 400 holds four rows of 100. The bound is loose to leave room for rows prepared
    // just outside it.
    EXPECT_LT(drawn.size(), 50u);  // only the rows near the visible area
}

TEST_F(Boxes, the_hole_mask_leaves_one_spot_touchable) {
    // The centre (375, 600) and size 200 by 100 give a hole from x 275 to 475 and y 550 to 650,
    // with four pieces around it.
    auto area = gUI::createCanTouchArea(375, 600, 200, 100);
    engine::stage()->insert(area);
    ASSERT_EQ(area->numChildren(), 4);
    EXPECT_EQ(area->child(1)->height(), 550);         // above: 0 to 550
    EXPECT_EQ(area->child(2)->height(), 1334 - 650);  // below
    EXPECT_EQ(area->child(3)->width(), 275);          // left
    int reached = 0;
    auto under = engine::display::newRect(nullptr, 375, 667, 750, 1334);
    // Lies behind the mask and counts the touches that come through.
    under->toBack();
    under->addEventListener("tap", [&](engine::Event&) {
        ++reached;
        return true;
    });
    engine::input::tapAt(375, 600);
    advance(20);
    // This point is in the upper piece, which must swallow the tap, so the count stays at 1.
    engine::input::tapAt(100, 100);
    advance(20);
    EXPECT_EQ(reached, 1);
    auto edge = gUI::createCanTouchArea(50, 600, 100, 100);  // touches the left edge
    // 50 - 100 / 2 = 0: the left piece is kept with no width, so the order of the children does
    // not change.
    EXPECT_EQ(edge->child(3)->width(), 0);
}

TEST_F(Boxes, the_common_box_resizes_only_what_it_is_given) {
    auto box = gUI::createCommonBox(std::nullopt, 550);
    EXPECT_EQ(box->root->find("gBack/imgBg")->height(), 550);
    // The black backing is 15 higher than the background: 550 + 15 = 565. The width was not given
    // and keeps its default of 620.
    EXPECT_EQ(box->root->find("gBack/imgBlack")->height(), 565);
    EXPECT_EQ(box->root->find("gBack/imgBg")->width(), 620);
    // Title plate and close button stay on the top edge of the shorter background.
    const auto bg = drawn::landing(box->root->find("gBack/imgBg"));
    // The box is centred on 667, so half of 550 puts its upper edge at 667 - 275 = 392.
    EXPECT_NEAR(bg.yMin, 667 - 275, 1);
    EXPECT_NEAR(drawn::landing(box->root->find("gBack/imgTitlebg")).center().y, bg.yMin, 1);
    const auto close = drawn::landing(box->root->find("btnClose"));
    EXPECT_NEAR(close.center().y, bg.yMin + 10, 1);
    EXPECT_TRUE(drawn::frameIsHonest("common box"));
    box->setWidth(500);
    // The flower layer is 15 narrower than the box: 500 - 15 = 485.
    EXPECT_EQ(box->root->find("gBack/imgBgFlower")->width(), 485);
    // Only the width has changed, so the upper edge measured earlier still holds and the close
    // button must not have moved vertically.
    EXPECT_NEAR(drawn::landing(box->root->find("btnClose")).center().y, bg.yMin + 10, 1);
}

TEST_F(Boxes, row_lists_put_their_top_left_corner_at_left_and_top) {
    for (const bool table : {false, true}) {
        auto list = gUI::createRowView(
            {.width = 500,
             .height = 600,
             .rowHeight = 100,
             .rowNum = 8,
             .createItemFunc =
                 [](gUI::RowGroup& row) {
                     auto t = fix::newText({.text = "第" + std::to_string(row.index) + "行", .fontSize = 30});
                     row.insert(t);
                 },
             .isTableView = table,
             .left = 125,
             .top = 300});
        advance(100);
        engine::ObjectPtr view = list->view;
        // In table mode the area to measure is the table itself, not the list's view.
        if (table) view = list->table;
        // Both kinds must agree: 125 + 500 = 625 and 300 + 600 = 900. A list placed by its centre
        // would fail here.
        EXPECT_TRUE(drawn::landsAt(view, {125, 300, 625, 900})) << (table ? "table" : "scroll");
        EXPECT_TRUE(drawn::frameIsHonest(table ? "table row list" : "scroll row list"));
        // Taken away so that the second round's frame shows one list.
        list->removeSelf();
    }
}

// Keeps full copies of both data tables from before the test. They are taken after the base SetUp
// and put back before the base TearDown, so the base class finds its own data in both steps.
class Popups : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        savedServer = serverData::data;
        savedClient = clientData::data;
    }
    void TearDown() override {
        serverData::data = savedServer;
        clientData::data = savedClient;
        GuiTest::TearDown();
    }
    nlohmann::json savedServer, savedClient;
};

TEST_F(Popups, the_vip_popup_lists_every_miracle_and_stops_its_sound_when_closed) {
    serverData::data["miracle"] = nlohmann::json::array(
        {{{"name", "银两"}}, {{"name", "书院"}}, {{"name", "升级"}}, {{"name", "培养"}}});
    nlohmann::json row = {{"childProperty", 5}, {"physical", 10}, {"energy", 8},
                          {"vitality", 6},      {"freeLuck", 2},  {"miracle", 3}};
    // Six equal rows, so that the level range used here finds data and the result does not depend
    // on which row is read.
    serverData::data["vip"] = nlohmann::json::array({row, row, row, row, row, row});
    auto popup = gUI::VIPUp(3, 5);
    // Five lines for the other gains plus one for each of the four miracles make 9. With twelve
    // miracles, as in the next test, it is 5 + 12 = 17.
    EXPECT_EQ(popup->lineCount, 9);
    EXPECT_EQ(popup->bgHeight, 638);
    advance(300);
    EXPECT_TRUE(drawn::frameIsHonest("VIP level-up"));
    shot("vip_up");
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().front().first, "up_bgm");
    engine::input::tapAt(20, 20);
    advance(400);
    EXPECT_TRUE(popup->isDead());
    // The loop keeps the channel of the latest Play record. The popup is already dead here, so a
    // channel still playing would mean that the sound had outlived it.
    int channel = 0;
    for (const auto& r : engine::audio::records())
        if (r.kind == engine::audio::Record::Kind::Play) channel = r.channel;
    EXPECT_FALSE(engine::audio::isChannelPlaying(channel));
    // Starting from level 0 must still fill the container.
    EXPECT_EQ(gUI::VIPUp(0, 1)->container->numChildren() > 0, true);
}

TEST_F(Popups, the_vip_popup_is_readable_and_clipped_to_its_container) {
    nlohmann::json miracles = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i) miracles.push_back({{"name", "神迹" + std::to_string(i)}});
    serverData::data["miracle"] = miracles;
    nlohmann::json row = {{"childProperty", 5}, {"physical", 10}, {"energy", 8},
                          {"vitality", 6},      {"freeLuck", 2},  {"miracle", 3}};
    serverData::data["vip"] = nlohmann::json::array({row, row, row, row, row, row});
    auto popup = gUI::VIPUp(3, 5);
    advance(400);
    // 17 lines run past the 900-high container: what lies beyond it is clipped, not drawn.
    EXPECT_TRUE(drawn::landsAt(popup->container, {0, 667 - 450, 750, 667 + 450}));
    // Makes sure that the content really is taller than the container; otherwise the dark strip
    // below would say nothing about clipping.
    EXPECT_GT(667 + popup->bgHeight / 2, 667 + 450);
    // The strip from 1122 to 1197 starts just under the container's end at 1117 and must be dark.
    // The next check takes 1047 to 1107, inside the container, and must find light, so an empty
    // popup cannot pass.
    EXPECT_LT(drawn::meanColour({0, 667 + 455, 750, 667 + 530}).r, 0.05);
    EXPECT_GT(drawn::meanColour({0, 667 + 380, 750, 667 + 440}).r, 0.05);
}

TEST_F(Popups, hint_boxes_grow_with_their_lines) {
    auto three = gUI::createWarmHint({"兵力不足", "请前往经营", "或提升官品"}, {});
    // One line gives 220 and three give 310, so each further line adds 45. Separators stand
    // between lines: two for three lines, none for one.
    EXPECT_EQ(three->findChild("imgBox")->height(), 310);
    EXPECT_EQ(named("imgLine").size(), 2u);
    // named looks beyond a single box, so the first one has to go before the separators of the
    // second are counted.
    three->removeSelf();
    auto one = gUI::createWarmHint({"银两不足"}, {});
    EXPECT_EQ(one->findChild("imgBox")->height(), 220);
    EXPECT_TRUE(named("imgLine").empty());
}

TEST_F(Popups, the_picture_tutorial_shows_its_pages_in_turn_then_removes_the_mask) {
    auto mask = ui::newMaskLayer(nullptr, 0.5);
    auto layer = ui::newGroup();
    // With no pages there is nothing to tap, so the mask is removed at once; otherwise it would
    // stay over the screen.
    gUI::createGuide({.page = 0, .guideMask = mask, .group = layer.get()});
    EXPECT_TRUE(mask->isDead());

    mask = ui::newMaskLayer(nullptr, 0.5);
    // The new mask was made after the layer and would lie above it, so the layer is raised to let
    // its pages be tapped.
    layer->toFront();
    gUI::createGuide({.page = 4, .guideMask = mask, .group = layer.get()});
    for (int k = 1; k <= 4; ++k) {
        auto pages = named("imgGuide");
        ASSERT_EQ(pages.size(), 1u) << k;
        // The mask must last as long as a page is showing; it goes only with the tap on the
        // fourth.
        EXPECT_FALSE(mask->isDead());
        tap(pages.front());
    }
    EXPECT_TRUE(named("imgGuide").empty());
    EXPECT_TRUE(mask->isDead());
}

TEST_F(Popups, the_recharge_offer_opens_the_recharge_screen_only_on_ok) {
    std::vector<std::string> scenes;
    auto saved = userModel::services.gotoScene;
    // The replacement captures a local vector by reference, so the saved service has to be put
    // back before this test returns.
    userModel::services.gotoScene = [&](const std::string& s) { scenes.push_back(s); };
    gUI::gotoRecharge();
    advance(300);
    auto cancel = named("gCancel");
    ASSERT_FALSE(cancel.empty());
    press(engine::as<engine::Group>(cancel.front())->findChild("btn"));
    EXPECT_TRUE(scenes.empty());
    gUI::gotoRecharge();
    advance(300);
    // back() takes the newest dialog's button, in case nodes of the cancelled one are still found.
    press(engine::as<engine::Group>(named("gOk").back())->findChild("btn"));
    EXPECT_EQ(scenes, std::vector<std::string>{"home.rechargeView"});
    userModel::services.gotoScene = saved;
}

TEST_F(Popups, a_skeletal_figure_poses_plays_pauses_and_keeps_its_listeners_in_order) {
    auto role = gUI::newSpineRole({.sprineName = "lvUp"});
    ASSERT_TRUE(role->skeleton);
    EXPECT_EQ(role->state->current(0), "idle");
    EXPECT_EQ(role->name, "assets/bone/lvUp/skeleton.json");
    std::vector<char> calls;
    auto a = role->addUpdateListener([&](const auto&) { calls.push_back('a'); });
    role->addUpdateListener([&](const auto&) { calls.push_back('b'); });
    advance(50);
    // Both listeners run on an update, so at least two entries are needed before their order can
    // be judged.
    EXPECT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], 'a');
    role->removeUpdateListener(a);
    // An unknown id is ignored, and the listener that remains keeps working.
    role->removeUpdateListener(999);
    calls.clear();
    advance(50);
    // b must still be called; an empty log would make the count of 'a' zero for the wrong reason.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'a'), 0);

    role->isAnimation = false;
    calls.clear();
    // One bone's height stands for the whole pose: it must not move while paused and must have
    // moved after the animation resumes.
    const auto pose = role->skeleton->pose()[2].y;
    advance(300);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(role->skeleton->pose()[2].y, pose);
    role->isAnimation = true;
    advance(300);
    EXPECT_NE(role->skeleton->pose()[2].y, pose);
    role->removeSelf();
    calls.clear();
    advance(100);
    EXPECT_TRUE(calls.empty());
    // An unknown figure still yields an object, but without a skeleton, so callers test skeleton
    // before using it.
    EXPECT_FALSE(gUI::newSpineRole({.sprineName = "noSuchFigure"})->skeleton);
}

class Dialogs : public GuiTest {};

TEST_F(Dialogs, multi_line_gaps_and_a_centred_ok) {
    bool ok = false;
    auto dialog = gUI::showMultiTextOption(
        {.texts = {"解散联盟", gUI::MultiTextLine("此操作不可恢复", {1, 0, 0, 1}, 30, 30)},
         .okListener = [&] { ok = true; },
         .showType = 2});
    advance(300);
    auto* block = named("gTexts").front()->asGroup();
    ASSERT_EQ(block->numChildren(), 2);
    auto first = block->child(1), second = block->child(2);
    EXPECT_EQ(first->y, 15);
    // The line's own gap of 30 is added below the first line's full height, so a first line that
    // wraps pushes the second one down.
    EXPECT_EQ(second->y, first->y + first->height() + 30);
    // A line given as a bare text takes the default colour lightWhite; the second line brings its
    // own.
    EXPECT_EQ(engine::as<engine::Text>(first)->fillColor.r, gColor::getColor("lightWhite")->r);
    auto gOk = named("gOk").front();
    EXPECT_EQ(gOk->x, 0);
    // With showType 2 the cancel button is hidden but still present, so looking it up by name
    // works, and the OK button moves to x 0.
    EXPECT_FALSE(named("gCancel").front()->isVisible);
    // The button follows the text: an offset of 45, the bottom of the last line, then 90 below it.
    EXPECT_EQ(gOk->y, 45 + second->y + second->height() + 90);
    shot("multi_text_dialog");
    EXPECT_TRUE(drawn::frameIsHonest("multi-line dialog"));
    press(engine::as<engine::Group>(gOk)->findChild("btn"));
    EXPECT_TRUE(dialog->isDead());
    EXPECT_TRUE(ok);
}

TEST_F(Dialogs, several_text_dialogs_stack_and_close_one_by_one) {
    int closed = 0;
    auto first =
        gUI::showTextOption({.texts = {"网络连接失败", "请检查网络后重试"}, .okListener = [&] { ++closed; }});
    advance(300);
    shot("text_dialog");
    EXPECT_TRUE(drawn::frameIsHonest("text dialog"));
    EXPECT_TRUE(guitest::drawnAt(375, 620));
    auto second = gUI::showTextOption({.texts = {"第二"}, .okListener = [&] { ++closed; }, .showType = 2});
    advance(300);
    EXPECT_GT(engine::stage()->positionOf(second.get()), engine::stage()->positionOf(first.get()));
    // Both dialogs have a gOk, and the last one found belongs to the upper dialog.
    auto oks = named("gOk");
    ASSERT_EQ(oks.size(), 2u);
    press(engine::as<engine::Group>(oks.back())->findChild("btn"), 20);
    EXPECT_TRUE(second->isDead());
    EXPECT_FALSE(first->isDead());
    // One press reaches one dialog; the lower one neither closes nor runs its listener.
    EXPECT_EQ(closed, 1);
}

TEST_F(Dialogs, a_custom_body_sets_the_dialog_size_and_its_buttons_act_at_once) {
    auto body = engine::display::newRect(nullptr, 0, 0, 400, 200);
    bool cancelled = false;
    gUI::showCusOption({.obj = body, .cancelListener = [&] { cancelled = true; }});
    advance(300);
    // The background is the body's height plus 220: 200 + 220 = 420. The button's y is likewise
    // derived from the body's height.
    EXPECT_EQ(named("imgBg").front()->height(), 420);
    EXPECT_EQ(named("gOk").front()->y, 60 + 200 + 74);
    auto cancel = engine::as<engine::Group>(named("gCancel").front())->findChild("btn");
    const auto c = cancel->contentBounds().center();
    // Raw touches are used in place of press, so that the time between lifting the finger and the
    // callback is under the test's control.
    engine::input::injectTouch("began", c.x, c.y, 1);
    advance(20);
    engine::input::injectTouch("ended", c.x, c.y, 1);
    advance(engine::loop::kFrameMs);  // the next frame, no 2 ms wait
    EXPECT_TRUE(cancelled);
    // The dialog owns the body it was given: closing destroys it, so it cannot be shown again.
    EXPECT_TRUE(body->isDead());
}

}  // namespace

namespace {

class Decorations : public guitest::GuiTest {};

TEST_F(Decorations, a_flower_layer_shows_the_top_left_part_of_its_decoration_unscaled) {
    auto big = gUI::createTailorFlower({"assets/image/image9/sz_image/image178.png", 700, 380});
    auto small = gUI::createTailorFlower({"assets/image/image9/sz_image/image178.png", 660, 260});
    ASSERT_EQ(big->numChildren(), 1);
    EXPECT_EQ(big->child(1)->width(), 700);
    EXPECT_EQ(big->child(1)->height(), 380);
    EXPECT_EQ(small->child(1)->width(), 660);
    auto image = engine::as<engine::Image>(small->child(1));
    ASSERT_TRUE(image && image->sheet());
    const auto* frame = image->sheet()->frame(1);
    // The picture is cut through a sheet frame starting at (0, 0), which keeps its scale. Resizing
    // the image would give the same width and height, so those alone do not prove a cut.
    EXPECT_EQ(frame->x, 0);
    EXPECT_EQ(frame->y, 0);
}

TEST_F(Decorations, grey_reaches_every_leaf_with_a_fill) {
    auto outer = ui::newGroup();
    auto inner = ui::newGroup(outer.get());
    auto rect = engine::display::newRect(inner.get(), 0, 0, 10, 10);
    auto text = fix::newText({.parent = outer.get(), .text = "锁"});
    gUI::fillGrey(outer);
    EXPECT_EQ(rect->effect, "filter.grayscale");
    EXPECT_EQ(text->effect, "filter.grayscale");
    // The effect is set on the leaves, down through nested groups, and the groups themselves are
    // left alone.
    EXPECT_EQ(inner->effect, "");
}

}  // namespace

namespace {

// Keeps a copy of clientData alone, as the one table these tests write.
class MorePopups : public guitest::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        saved = clientData::data;
    }
    void TearDown() override {
        clientData::data = saved;
        GuiTest::TearDown();
    }
    nlohmann::json saved;
};

TEST_F(MorePopups, rules_rows_stack_and_a_blank_label_indents_its_paragraph) {
    // The nested lists are spelled as array calls because nlohmann/json turns a braced list of
    // pairs that begin with strings into an object. The rules are stored under the text "10" and
    // asked for by the number 10.
    clientData::data["systemRules"] = nlohmann::json::object(
        {{"10", nlohmann::json::array({nlohmann::json::array({"规则：", "每日可参战一次"}),
                                       nlohmann::json::array({"      ", "胜者得分"})})}});
    auto popup = gUI::systemRules(10);
    advance(300);
    auto rows = named("gRule");
    ASSERT_EQ(rows.size(), 2u);
    auto first = rows[0]->asGroup(), second = rows[1]->asGroup();
    EXPECT_GT(second->y, first->y);
    // The paragraph starts after its label, spaces included.
    EXPECT_GT(second->child(2)->x, 0);
    // Child 1 is the label and child 2 the paragraph. A label of blanks must keep its width, since
    // trimming it would put the paragraph at 0 and lose the indent.
    EXPECT_EQ(second->child(2)->x, second->child(1)->width());
    // Drawn: every row inside the box's scroll area, under the title image.
    const auto area = drawn::landing(named("svRules").front());
    EXPECT_TRUE(drawn::landsAt(named("svRules").front(), {375 - 275, 667 - 180, 375 + 275, 667 + 150}));
    // Rows are compared with the drawn scroll area, because positions inside the group would not
    // show a row hanging over its edge.
    for (const auto& r : rows) EXPECT_TRUE(drawn::liesInside(r, area));
    ASSERT_FALSE(named("imgTitle").empty());
    EXPECT_TRUE(drawn::frameIsHonest("rules popup"));
    shot("rules_popup");
    press(named("btnClose").front());
    advance(400);
    EXPECT_TRUE(popup->isDead());
    auto button = gUI::createRuleBtn(4);
    EXPECT_EQ(button->numChildren(), 1);
}

TEST_F(MorePopups, the_translucent_box_swallows_touches_on_its_body_only) {
    int beneath = 0, closed = 0;
    auto under = engine::display::newRect(nullptr, 375, 667, 750, 1334);
    under->addEventListener("tap", [&](engine::Event&) {
        ++beneath;
        return true;
    });
    auto box = gUI::createAlphaBox(
        {.width = 400, .height = 300, .titlePath = "assets/image/title/title22.png", .closeFunc = [&] {
             ++closed;
         }});
    // This point is on the box's body, so the full-screen rectangle beneath must not hear the tap.
    // The next one, at (50, 100), is beside the box and has to reach it.
    engine::input::tapAt(375, 700);
    advance(20);
    EXPECT_EQ(beneath, 0);
    engine::input::tapAt(50, 100);
    advance(20);
    EXPECT_EQ(beneath, 1);
    press(box->findChild("btnClose"));
    EXPECT_EQ(closed, 1);
}

TEST_F(MorePopups, the_newer_detail_frame_opens_and_closes) {
    // Counted first, so the test does not depend on what else is on the stage. Returning to this
    // number at the end shows that closing leaves nothing behind.
    const int before = engine::stage()->numChildren();
    gUI::createResourceDetail({1, 2, 0, 10}, true);
    advance(300);
    EXPECT_EQ(engine::stage()->numChildren(), before + 1);
    auto close = named("btnClose");
    ASSERT_FALSE(close.empty());
    press(close.back());
    advance(400);
    EXPECT_EQ(engine::stage()->numChildren(), before);
}

TEST_F(MorePopups, a_label_wider_than_its_icon_is_scaled_to_20_less) {
    // Twelve digits make the label wider than the icon, which is the case that triggers the
    // scaling.
    auto icon = gUI::createIconWithNumNotTap(userModel::AwardEntry{6, 1, 0, 999999999999});
    const double iconWidth = icon->icon->contentBounds().width();
    const auto label = icon->txtNum->contentBounds();
    // Both widths are read as drawn, so the label's scale is included and the result must be the
    // icon's width less 20.
    EXPECT_NEAR(label.width(), iconWidth - 20, 0.5);
}

}  // namespace
