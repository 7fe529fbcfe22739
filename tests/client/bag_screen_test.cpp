// The bag as a player meets it, against the local game server: the grid with its counts, the
// detail panel, the use rules with their dialogs, and what a use shows and sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/display/Text.h"
#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_hub_support.h"
#include "tests/client/home_support.h"
#include "gamelib/gUI_fight.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/inputField.h"

using nlohmann::json;

namespace {

// Gathers the shown texts depth first, in child order. A hidden node cuts off everything below it,
// and a null node adds nothing, so a path that does not exist reads as an empty list.
void textsUnder(const engine::ObjectPtr& node, std::vector<std::string>& out) {
    if (!node || !node->isVisible) return;
    if (auto* t = dynamic_cast<engine::Text*>(node.get())) out.push_back(t->text());
    if (auto* g = node->asGroup())
        for (const auto& c : g->children()) textsUnder(c, out);
}

using hometest::faultList;

// There is no SetUp: a test calls open() itself, and may call it again in a loop to start over
// with another player. The server's record of requests is not emptied by that, so loops have to
// count from what was there before.
class Bag : public ::testing::Test {
  protected:
    // A player holding exactly these items, the bag opened through the bottom bar's navigation.
    // before: what the login brought besides (tables, the bag's cache), set before the bag opens.
    void open(const std::map<int, int64_t>& held, const std::function<void()>& before = {}) {
        // The counter is static, so the guid differs for every open() in the whole run and no two
        // rounds share a player.
        static int next = 0;
        app.loginAs({{"guid", "G-bag-" + std::to_string(++next)}, {"gold", 100}});
        hometest::loadServerTables(app);
        // This hook runs ahead of initUserData and of the scene, so that changed table rows or a
        // prepared cache are in place when the records are built and the bag first reads them.
        if (before) before();
        userModel::initUserData();  // the records as the tables make them
        for (const auto& [id, n] : held) {
            // These writes go on top of the records that initUserData has just made, so they must
            // follow it. Today's stamp keeps items with a validity from counting as expired.
            userModel::data.props[id].number = n;
            userModel::data.props[id].getTime = timelib::getCurTime();  // gained today
        }
        app.shareRecord();
        gFunc::gotoScene("home.propsView");
        app.advance(100);
    }
    // A cell that holds an item yields one string, its count. An empty cell yields an empty list,
    // and so does a cell that is missing.
    std::vector<std::string> cellTexts(int cell) const {
        std::vector<std::string> out;
        textsUnder(app.find("grid/cell" + std::to_string(cell)), out);
        return out;
    }
    int cells() const {
        auto g = app.find("grid");
        return g && g->asGroup() ? g->asGroup()->numChildren() : 0;
    }
    // A cell's icon is greyed when every picture in it carries the grey filter.
    bool greyed(int cell) const {
        std::vector<engine::DisplayObject*> leaves;
        // A std::function rather than auto, because the lambda has to call itself by name. It
        // collects the leaves only, since the filter sits on the pictures and not on the groups
        // around them.
        std::function<void(engine::DisplayObject*)> walk = [&](engine::DisplayObject* o) {
            if (auto* g = o->asGroup()) {
                for (const auto& c : g->children()) walk(c.get());
            } else {
                leaves.push_back(o);
            }
        };
        auto icon = app.find("grid/cell" + std::to_string(cell) + "/icon");
        // A missing icon counts as not greyed, so a test that expects grey fails on it.
        if (!icon) return false;
        walk(icon.get());
        // all_of is true for an empty range, so an icon without pictures would pass as greyed if
        // this were not asked first.
        return !leaves.empty() &&
               std::all_of(leaves.begin(), leaves.end(), [](auto* o) { return o->effect == "filter.grayscale"; });
    }
    bool visible(const std::string& path) const { return app.drawn(path); }
    // Taps the button of the item in the detail panel, then gives the request and its reply 100
    // ms. A failed ASSERT here leaves this helper only; the calling test goes on and fails at its
    // own checks.
    void useShown() {
        ASSERT_TRUE(app.tap("gDetailContent/btnUse/btn"));
        app.advance(100);
    }
    harness::ClientHarness app;
};

TEST_F(Bag, an_empty_bag_shows_twenty_five_locked_cells_and_no_button) {
    open({});
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.propsView");
    // Opening the bag with nothing in the cache asks the server once.
    EXPECT_EQ(app.server().received("050102").size(), 1u);
    // Five rows of five are drawn even when nothing is held. They fit the list's area, which is
    // why scrolling is switched off below.
    EXPECT_EQ(cells(), 25);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->verticalScrollDisabled);
    // The line that otherwise shows an item's remaining time carries the notice for an empty bag.
    EXPECT_EQ(app.text("gDetailContent/txtTime"), "暂时无可使用道具");
    EXPECT_FALSE(visible("gDetailContent/btnUse"));
    EXPECT_EQ(faultList(), "");
    hometest::Shot shot("bag_empty.png");
    EXPECT_TRUE(shot.ok());
}

TEST_F(Bag, items_are_drawn_in_sort_order_with_their_counts_and_the_first_in_detail) {
    open({{2, 4}, {1, 10}, {20, 3}, {31, 2}});
    EXPECT_EQ(cells(), 25);
    // Sort order: 1, 2, 20, 31.
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"10"});
    EXPECT_EQ(cellTexts(2), std::vector<std::string>{"4"});
    EXPECT_EQ(cellTexts(4), std::vector<std::string>{"2"});
    // The grid still draws this fifth cell, but it has no item and therefore no count.
    EXPECT_TRUE(cellTexts(5).empty());
    EXPECT_EQ(app.text("gDetailContent/txtPropName"), "《银票》");
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：10)");
    EXPECT_EQ(app.text("gDetailContent/txtEffect"), "使用后获得10000银两");
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "使用");
    EXPECT_FALSE(visible("gDetailContent/txtTime"));  // it does not expire
    // The cells lie in rows of five inside the list's area.
    const auto first = drawn::landing(app.find("grid/cell1/icon"));
    const auto sixth = drawn::landing(app.find("grid/cell6"));
    // y grows downwards, so the sixth cell, the first of the second row, must begin below the
    // bottom of the first icon.
    EXPECT_GT(sixth.yMin, first.yMax);
    EXPECT_EQ(faultList(), "");
    hometest::Shot shot("bag_items.png");
    EXPECT_TRUE(shot.ok());

    // An item of status 0 shows no button.
    ASSERT_TRUE(app.tap("grid/cell3/btn"));
    app.advance(50);
    EXPECT_EQ(app.text("gDetailContent/txtPropName"), "《扩建令》");
    EXPECT_FALSE(visible("gDetailContent/btnUse"));
}

// The 26th item needs a sixth row, and rows are filled up to five cells: 6 * 5 = 30. That is more
// than the area holds, so scrolling comes on.
TEST_F(Bag, twenty_six_items_give_thirty_cells_and_the_list_scrolls) {
    std::map<int, int64_t> held;
    for (int id = 1; id <= 26; ++id) held[id] = 1;
    open(held);
    EXPECT_EQ(cells(), 30);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("list"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->verticalScrollDisabled);
}

// Four is one below the number at which the count dialog opens, so the tap sends a single use
// straight away.
TEST_F(Bag, four_are_used_one_at_a_time_and_the_single_gain_rises) {
    open({{2, 4}});
    useShown();
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["propID"], 2);
    EXPECT_EQ(sent[0]["num"], 1);
    EXPECT_EQ(sent[0]["attach"], "");
    EXPECT_FALSE(app.find("countDialog"));
    EXPECT_TRUE(app.find("gGain"));
    // The reply lowers the count in the detail panel and in the cell, so both are checked: 4 - 1 =
    // 3.
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：3)");
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"3"});
}

TEST_F(Bag, five_or_more_open_the_count_dialog_whose_slider_and_buttons_choose_the_count) {
    open({{1, 10}});
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("countDialog"));
    // Opening the dialog sends nothing yet; the request waits for the dialog's own button.
    EXPECT_TRUE(app.server().received("050100").empty());
    EXPECT_EQ(app.text("countDialog/txtCount"), "数量：1 / 10");
    hometest::Shot shot("bag_count.png");
    EXPECT_TRUE(shot.ok());
    // Minus stays at 1; plus goes to 2.
    ASSERT_TRUE(app.tap("countDialog/btnMinus"));
    EXPECT_EQ(app.text("countDialog/txtCount"), "数量：1 / 10");
    ASSERT_TRUE(app.tap("countDialog/btnPlus"));
    app.advance(20);
    EXPECT_EQ(app.text("countDialog/txtCount"), "数量：2 / 10");
    ASSERT_TRUE(app.tap("countDialog/btnUse"));
    app.advance(100);
    EXPECT_FALSE(app.find("countDialog"));
    // The chosen count travels as num in one request, not as two requests of one. The ten held
    // drop to eight on the screen and in the record alike.
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["num"], 2);
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：8)");
    EXPECT_EQ(userModel::data.props[1].number, 8);
}

// The slider's fraction is multiplied by the ten held and rounded up: 0.05 gives 0.5 and shows 1,
// while 0.11 gives 1.1 and shows 2. The result is then held between 1 and 10, so 0 and -1.0 show 1
// and 3.0 shows 10.
TEST_F(Bag, the_slider_keeps_the_count_between_one_and_the_count_held) {
    open({{1, 10}});
    useShown();
    auto slider = std::dynamic_pointer_cast<gUI::Slider>(app.find("countDialog/slider"));
    ASSERT_TRUE(slider);
    for (const auto& [value, shown] : std::vector<std::pair<double, std::string>>{
             {0.0, "1"}, {0.05, "1"}, {0.11, "2"}, {1.0, "10"}, {3.0, "10"}, {-1.0, "1"}}) {
        // The listener is called directly because no drag along the bar could deliver a value such
        // as 3.0 or -1.0.
        slider->listener({.phase = "moved", .value = value});
        EXPECT_EQ(app.text("countDialog/txtCount"), "数量：" + shown + " / 10") << value;
    }
}

// Both conditions are needed, so the four rows cross the threshold with the switch. Only five held
// with the switch on brings the dialog.
TEST_F(Bag, the_count_dialog_opens_from_five_held_and_only_with_the_switch_on) {
    struct Case {
        int64_t held;
        int oneKeyUseProp;
        bool dialog;
    };
    std::size_t before = 0;  // the local server keeps what it received across the logins
    for (const auto& c : std::vector<Case>{{4, 1, false}, {5, 1, true}, {5, 0, false}, {4, 0, false}}) {
        open({{1, c.held}});
        // Set after open(), since the switch is read when the button is tapped and the login could
        // otherwise replace it.
        userModel::sceneData.oneKeySwitch.oneKeyUseProp = c.oneKeyUseProp;
        useShown();
        app.advance(400);
        EXPECT_EQ(static_cast<bool>(app.find("countDialog")), c.dialog) << c.held << " " << c.oneKeyUseProp;
        const auto sent = app.server().received("050100");
        // A round that shows the dialog adds no request and the others add one. The totals after
        // the four rounds are therefore 1, 1, 2 and 3.
        ASSERT_EQ(sent.size(), before + (c.dialog ? 0u : 1u)) << c.held << " " << c.oneKeyUseProp;
        if (!c.dialog) {
            EXPECT_EQ(sent.back()["num"], 1);
        }
        before = sent.size();
    }
}

// Ten are held, well over the threshold, and still a single one is used.
TEST_F(Bag, with_the_switch_off_no_count_dialog_opens) {
    open({{1, 10}});
    userModel::sceneData.oneKeySwitch.oneKeyUseProp = 0;
    useShown();
    EXPECT_FALSE(app.find("countDialog"));
    ASSERT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_EQ(app.server().received("050100")[0]["num"], 1);
}

TEST_F(Bag, several_awards_show_the_award_box_and_new_items_join_the_end_of_the_list) {
    open({{31, 1}, {1, 1}});
    // Item 1 comes first by sort, so the gift pack 31 is in the second cell.
    ASSERT_TRUE(app.tap("grid/cell2/btn"));
    app.advance(50);
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("awardBox"));
    // Five awards: two rows, 470 points high.
    EXPECT_EQ(app.find("awardBox/box")->height(), 470);
    EXPECT_EQ(app.text("awardBox/txtTitle"), "共使用1个小礼包");
    // A row holds four icons: the fourth ends the first row and the fifth begins the second,
    // further down.
    EXPECT_LT(app.find("awardBox/icon4")->y, app.find("awardBox/icon5")->y);
    hometest::Shot shot("bag_award_box.png");
    EXPECT_TRUE(shot.ok());
    // The used-up item stays in place; the two new ones follow the last cell.
    EXPECT_EQ(cellTexts(2), std::vector<std::string>{"0"});
    EXPECT_EQ(cellTexts(3), std::vector<std::string>{"1"});
    EXPECT_EQ(cellTexts(4), std::vector<std::string>{"1"});
    // The selection stays on the used-up item, so the panel shows its count of zero and does not
    // jump to another item.
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：0)");
}

// The bag keeps an item's cell after its last use, so gaining it again must refill that cell. A
// second cell for item 31 would turn up as a sixth entry, which the last check rules out.
TEST_F(Bag, a_regained_item_keeps_its_one_cell_and_a_use_that_gives_nothing_shows_nothing) {
    open({{31, 1}, {135, 1}, {199, 1}});
    // Item 135, a merit card, gives nothing to show: no popup, no gain.
    ASSERT_TRUE(app.tap("grid/cell2/btn"));
    app.advance(50);
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《双倍政绩卡》");
    useShown();
    app.advance(400);
    EXPECT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_FALSE(app.find("awardBox"));
    EXPECT_FALSE(app.find("figureBoard"));
    EXPECT_FALSE(app.find("gGain"));
    // Item 31 is used up and stays listed, greyed.
    ASSERT_TRUE(app.tap("grid/cell1/btn"));
    app.advance(50);
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("awardBox"));
    // Removed directly, without a tap on its mask, to clear the way to the cells underneath.
    app.find("awardBox")->removeSelf();
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"0"});
    EXPECT_TRUE(greyed(1));
    // Item 199 is still held, which shows that the grey belongs to the used-up cell and does not
    // cover the whole grid.
    EXPECT_FALSE(greyed(3));
    // Item 199 gives item 31 back: still one cell for it.
    ASSERT_TRUE(app.tap("grid/cell3/btn"));
    app.advance(50);
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《豪华礼包》");
    useShown();
    app.advance(400);
    // The box may or may not be there; what matters in this step is the cells.
    if (auto box = app.find("awardBox")) box->removeSelf();
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"1"});
    EXPECT_FALSE(greyed(1));
    EXPECT_EQ(cellTexts(3), std::vector<std::string>{"0"});
    EXPECT_TRUE(greyed(3));
    // Cells 4 and 5 hold what item 31 gave; nothing after them.
    EXPECT_EQ(cellTexts(5), std::vector<std::string>{"1"});
    EXPECT_EQ(cellTexts(6), std::vector<std::string>{});
}

TEST_F(Bag, a_servant_item_opens_the_picker_and_is_used_on_the_chosen_servant) {
    open({{17, 2}});
    // Servant 1 has to be unlocked to be offered in the picker, where he then takes the first row.
    userModel::data.servants.at(1).isLock = 0;
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("servantPicker"));
    EXPECT_EQ(app.text("servantPicker/txtHeader"), "经验书x2");
    hometest::Shot shot("bag_servant_picker.png");
    EXPECT_TRUE(shot.ok());
    ASSERT_TRUE(app.tap("servantPicker/row1/btn"));
    app.advance(100);
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    // The chosen servant's id goes out as text in attach, the field that is empty for a plain use.
    EXPECT_EQ(sent[0]["attach"], "1");
    EXPECT_TRUE(app.find("servantPicker"));  // it stays for the next use
    EXPECT_EQ(app.text("servantPicker/txtHeader"), "经验书x1");
}

// The two tokens belong to servants 3 and 4. Whether a token has a button depends on the servant's
// lock and not on the count held: token 101 is held once and offers nothing, because servant 4 is
// already unlocked.
TEST_F(Bag, a_servant_token_is_used_once_without_a_popup_greets_its_servant_and_then_offers_no_button) {
    open({{100, 1}, {101, 1}});
    userModel::data.servants.at(3).isLock = 1;
    userModel::data.servants.at(4).isLock = 0;  // its token has nothing left to unlock
    ASSERT_TRUE(app.tap("grid/cell2"));
    EXPECT_FALSE(visible("gDetailContent/btnUse/btn"));
    EXPECT_FALSE(visible("gDetailContent/btnUse/btnTip"));
    ASSERT_TRUE(app.tap("grid/cell1"));
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《韩信的兵符》");
    useShown();
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["propID"], 100);
    EXPECT_EQ(sent[0]["num"], 1);
    EXPECT_EQ(sent[0]["attach"], "");
    app.advance(600);
    EXPECT_FALSE(app.find("figureBoard"));
    EXPECT_FALSE(app.find("awardBox"));
    // The reply to the use unlocks the servant, and that is also what takes the button away at the
    // end.
    EXPECT_EQ(userModel::data.servants.at(3).isLock, 0);
    EXPECT_EQ(app.text("txtSpeaker"), "韩信");  // the unlock show greets the servant
    EXPECT_FALSE(visible("gDetailContent/btnUse/btn"));
}

// The count is set to zero after the panel was drawn with one, so the button is still there to
// tap. The refusal has to come from the record at the moment of use and not from what the screen
// shows.
TEST_F(Bag, an_item_held_none_of_says_so_and_sends_nothing) {
    open({{1, 1}});
    userModel::data.props[1].number = 0;
    useShown();
    EXPECT_TRUE(app.shows("暂时未拥有此道具！"));
    EXPECT_TRUE(app.server().received("050100").empty());
}

TEST_F(Bag, the_synthesis_tab_lists_open_recipes_with_their_glow_and_a_synthesis_updates_dialog_and_dot) {
    open({{31, 2}, {1, 9}});
    // The dot on the tab says that something can be made: recipe 101 needs two of item 31, and two
    // are held.
    EXPECT_TRUE(visible("gMaterial/imgRed"));
    ASSERT_TRUE(app.tap("gMaterial/btn"));
    app.advance(100);
    EXPECT_FALSE(visible("gDetailContent"));
    // The limited recipe inside its window, the plain area recipe, then the ordinary ones; the
    // recipe whose window has not begun is left out.
    EXPECT_EQ(app.text("recipe1/txtName"), "元宝礼包");
    EXPECT_TRUE(app.find("recipe1/imgLimit"));
    EXPECT_EQ(app.text("recipe2/txtName"), "大额银票");
    EXPECT_FALSE(app.find("recipe2/imgLimit"));
    EXPECT_EQ(app.text("recipe3/txtName"), "大额银票");
    // Two area recipes and six ordinary ones make eight rows. A ninth would mean that recipe 102,
    // which is not open yet, had been listed.
    EXPECT_FALSE(app.find("recipe9"));
    EXPECT_TRUE(visible("recipe1/imgLight"));   // two held, two needed
    EXPECT_FALSE(visible("recipe3/imgLight"));  // nine of ten
    EXPECT_EQ(faultList(), "");
    EXPECT_NE(drawn::screenshot("bag_synthesis"), "");

    ASSERT_TRUE(app.tap("recipe1/gMix/btnMix"));
    app.advance(400);
    ASSERT_TRUE(app.find("mixDialog"));
    EXPECT_EQ(app.text("mixDialog/gMaterials/txtCount1"), "(2/2)");
    // The first number is what may still be made and the second is the limit. One synthesis turns
    // 2/2 into 1/2.
    EXPECT_EQ(app.text("mixDialog/gMaterials/txtLimit"), "2/2");
    EXPECT_FALSE(app.text("mixDialog/txtLeft").empty());
    EXPECT_NE(drawn::screenshot("bag_synthesis_dialog"), "");
    ASSERT_TRUE(app.tap("mixDialog/btnMix"));
    app.advance(100);
    const auto sent = app.server().received("050101");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["mixID"], 101);
    EXPECT_EQ(sent[0]["mixType"], 2);
    EXPECT_EQ(sent[0]["mixTimes"], 1);
    EXPECT_EQ(userModel::data.props[31].number, 0);
    // The dialog stays open after a synthesis and refreshes its numbers in place, so the next tap
    // works with the new counts.
    EXPECT_EQ(app.text("mixDialog/gMaterials/txtCount1"), "(0/2)");
    EXPECT_EQ(app.text("mixDialog/gMaterials/txtLimit"), "1/2");
    EXPECT_TRUE(app.find("mixDialog/gGain"));
    EXPECT_FALSE(visible("recipe1/imgLight"));
    // Item 31 is gone and nine of item 1 are too few for the other recipes shown, so nothing is
    // left to light the dot.
    EXPECT_FALSE(visible("gMaterial/imgRed"));
    // Short of materials now: the model's toast, nothing sent.
    ASSERT_TRUE(app.tap("mixDialog/btnMix"));
    app.advance(50);
    EXPECT_TRUE(app.shows("材料不足！"));
    // The total stays at one because the shortage is found on the client, before a request is
    // built.
    EXPECT_EQ(app.server().received("050101").size(), 1u);
}

TEST_F(Bag, a_limited_recipe_whose_window_closed_while_shown_stays_listed_but_is_refused) {
    open({{31, 2}});
    ASSERT_TRUE(app.tap("gMaterial/btn"));
    app.advance(100);
    ASSERT_EQ(app.text("recipe1/txtName"), "元宝礼包");
    // One second past the end of the window. The clock moves after the list was drawn, and the
    // list is not rebuilt, so the row and its dialog still open. The window is checked again when
    // the synthesis is asked for.
    timelib::setCurTime(2000000001);
    ASSERT_TRUE(app.tap("recipe1/gMix/btnMix"));
    app.advance(400);
    ASSERT_TRUE(app.tap("mixDialog/btnMix"));
    app.advance(50);
    EXPECT_TRUE(app.shows("限时合成时间已过"));
    EXPECT_TRUE(app.server().received("050101").empty());
}

// Four of item 31 cover two syntheses at two apiece, so the limit is the only thing that can
// refuse here.
TEST_F(Bag, a_used_up_limit_shows_in_red_and_refuses_without_sending) {
    // Recipe 101 allows two; the counts come from the login's cache, at the limit and past it.
    for (int64_t done : {2, 3}) {
        SCOPED_TRACE(done);
        open({{31, 4}}, [done] {
            // A cache filled before the bag opens stands in for the server's answer. Each entry of
            // mix pairs a recipe id with the number already made.
            userModel::sceneData.propSceneEnterData =
                userModel::PropSceneEnterData{.mix = json::array({json::array({101, done})})};
        });
        // The materials are there, but nothing can be made: no red dot, no glow.
        EXPECT_FALSE(visible("gMaterial/imgRed"));
        ASSERT_TRUE(app.tap("gMaterial/btn"));
        app.advance(100);
        EXPECT_FALSE(visible("recipe1/imgLight"));
        ASSERT_TRUE(app.tap("recipe1/gMix/btnMix"));
        app.advance(400);
        // With three made out of two the remainder would be -1. The label stops at zero, so both
        // rounds read the same.
        EXPECT_EQ(app.text("mixDialog/gMaterials/txtLimit"), "0/2");
        ASSERT_TRUE(app.tap("mixDialog/btnMix"));
        app.advance(50);
        EXPECT_TRUE(app.shows("已达合成上限！"));
        EXPECT_TRUE(app.server().received("050101").empty());
        // Lets the toast run out, so that the second round cannot find the message of the first.
        app.advance(2000);
    }
}

// The higher sort comes first. Row indices 1 and 2 share sort 2 and stand as 2, 1; row 0 with sort
// 1 ends the list.
TEST_F(Bag, recipes_of_equal_sort_stand_in_the_exchange_sorts_order) {
    // Sorts 1, 2, 2: the exchange sort puts the later of the two equal rows first.
    open({}, [] {
        auto& rows = serverData::data["propsMix"];
        // Three ordinary rows remain. With the two open area recipes that makes five, which is why
        // a sixth row must be missing.
        rows.erase(rows.begin() + 3, rows.end());
        rows[0]["sort"] = 1;
        rows[1]["sort"] = 2;
        rows[2]["sort"] = 2;
    });
    ASSERT_TRUE(app.tap("gMaterial/btn"));
    app.advance(100);
    // After the two open area recipes.
    const auto name = [](int row) {
        const auto& product = serverData::data["propsMix"][row]["productFormat"];
        return userModel::getFormatName(userModel::toAwardList(json::array({product})).at(0));
    };
    EXPECT_EQ(app.text("recipe3/txtName"), name(2));
    EXPECT_EQ(app.text("recipe4/txtName"), name(1));
    EXPECT_EQ(app.text("recipe5/txtName"), name(0));
    EXPECT_FALSE(app.find("recipe6"));
}

TEST_F(Bag, costumes_are_listed_held_or_not_and_worn_with_the_show_or_the_stewards_toast) {
    open({{62, 1}, {99, 1}});
    ASSERT_TRUE(app.tap("gCloth/btn"));
    app.advance(100);
    // Every costume, held or not; cell 1 is the first by sort.
    EXPECT_GE(cells(), 25);
    EXPECT_EQ(app.text("gDetailContent/txtPropName"), "《一品诰命》");
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "穿戴");
    // A costume has no count line: the text is there but empty.
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "");
    EXPECT_TRUE(visible("gDetailContent/gEditorButton"));
    EXPECT_EQ(faultList(), "");
    EXPECT_NE(drawn::screenshot("bag_costumes"), "");
    useShown();
    ASSERT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_EQ(app.server().received("050100")[0]["propID"], 62);
    // Wearing a costume puts its item id into honorID; zero means that none is worn.
    EXPECT_EQ(userModel::data.honorID, 62);
    ASSERT_TRUE(app.find("costumeShow"));
    EXPECT_EQ(app.text("costumeShow/gScroll/txtName"), "成功换装【一品诰命】");
    // The scroll is still rolled up at first; after a second it lies open with the title stamped.
    EXPECT_TRUE(drawn::liesInside(app.find("costumeShow/gScroll/imgCover"), {0, 0, 750, 1334}));
    app.advance(1500);
    EXPECT_TRUE(app.find("costumeShow/imgTitle"));
    // The right-hand cover has moved to the edge of the 750 wide screen, which shows that the
    // scroll has opened.
    EXPECT_GE(drawn::landing(app.find("costumeShow/gScroll/imgCover")).xMin, 680);
    EXPECT_NE(drawn::screenshot("bag_costume_show"), "");
    ASSERT_TRUE(app.tap("costumeShow/showMask"));
    app.advance(50);
    EXPECT_FALSE(app.find("costumeShow"));
    // Now worn: the button removes, and the reply takes the honour back.
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "卸下");
    app.advance(1500);
    // The second use of the same costume takes it off. The server is given a fixed reply for it,
    // and the client has to set honorID back to 0 from that reply.
    app.server().reply("050100", {{"stat", 1}, {"info", {1, {{1, 11, 0, 0}}}}});
    useShown();
    EXPECT_EQ(app.server().received("050100").size(), 2u);
    EXPECT_TRUE(app.shows("时装已卸下！"));
    EXPECT_FALSE(app.find("costumeShow"));
    EXPECT_EQ(userModel::data.honorID, 0);
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "穿戴");
}

// The steward's costume is kept in huaAnFigureID, apart from the player's own honorID. Wearing it
// gives a toast where the player's costume gets the scroll show.
TEST_F(Bag, the_steward_costume_is_worn_and_removed_with_its_toasts) {
    open({{99, 1}});
    ASSERT_TRUE(app.tap("gCloth/btn"));
    app.advance(100);
    int cell = 0;
    // The costume tab also lists costumes that are not held, so the position cannot be known
    // beforehand. The loop taps through the cells and stops at the first match; cell stays 0 if
    // there is none.
    for (int i = 1; i <= cells() && !cell; ++i) {
        ASSERT_TRUE(app.tap("grid/cell" + std::to_string(i) + "/btn"));
        app.advance(20);
        if (app.text("gDetailContent/txtPropName") == "《华安时装》") cell = i;
    }
    ASSERT_NE(cell, 0);
    useShown();
    EXPECT_TRUE(app.shows("华安换装成功！"));
    EXPECT_EQ(userModel::data.huaAnFigureID, 99);
    EXPECT_FALSE(app.find("costumeShow"));
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "卸下");
    // The first toast has to pass before the next one is looked for.
    app.advance(1500);
    useShown();
    EXPECT_TRUE(app.shows("时装已卸下！"));
    EXPECT_EQ(userModel::data.huaAnFigureID, 0);
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "穿戴");
}

TEST_F(Bag, the_declaration_goes_out_as_typed_up_to_forty_characters) {
    open({{62, 1}});
    ASSERT_TRUE(app.tap("gCloth/btn"));
    app.advance(100);
    struct Case {
        std::string text;
        std::string toast;  // "" when sent
    };
    const std::string forty = [] {
        std::string t;
        for (int i = 0; i < 40; ++i) t += "宣";
        return t;
    }();
    // The three refused texts come before the accepted one, so the refused rounds can demand an
    // empty record and the last one exactly one request.
    const std::vector<Case> cases = {
        {forty + "言", "宣言超过40个字符！"},
        {"  　", "宣言不能为空！"},
        {"say \"hi\"", "宣言不允许包含\"！"},
        {forty, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(app.tap("gDetailContent/gEditorButton/btn"));
        app.advance(400);
        auto field = std::dynamic_pointer_cast<ui::InputField>(app.find("declareEditor/txtInput"));
        ASSERT_TRUE(field);
        field->setText(c.text);
        ASSERT_TRUE(app.tap("declareEditor/gOk/btnOk"));
        app.advance(100);
        if (c.toast.empty()) {
            const auto sent = app.server().received("050103");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]["attach"], c.text);
            EXPECT_EQ(sent[0]["propID"], 62);
            EXPECT_TRUE(app.shows("宣言编辑成功！"));
            EXPECT_FALSE(app.find("declareEditor"));
        } else {
            EXPECT_TRUE(app.shows(c.toast)) << c.text;
            EXPECT_TRUE(app.server().received("050103").empty()) << c.text;
            ASSERT_TRUE(app.find("declareEditor"));
            // A refusal leaves the editor open. It is removed here so that the next round starts
            // with a new one, and the pause after it lets the toast end.
            app.find("declareEditor")->removeSelf();
            app.advance(1100);
        }
    }
    // Opened again, the editor holds the saved text.
    app.advance(1100);
    ASSERT_TRUE(app.tap("gDetailContent/gEditorButton/btn"));
    app.advance(400);
    auto field = std::dynamic_pointer_cast<ui::InputField>(app.find("declareEditor/txtInput"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), forty);
}

// The names fail for being empty, holding a space, being ten characters long, equalling the
// present name and holding a quote. The good name is last, so no request may exist until that
// round.
TEST_F(Bag, the_rename_item_checks_the_name_and_sends_it_as_typed) {
    open({{25, 2}});
    userModel::data.nickName = "林大人";
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《改名卡》");
    struct Case {
        std::string name;
        bool sent;
    };
    for (const auto& c : std::vector<Case>{{"", false}, {"有 空格", false}, {"太长的名字超过八个字", false},
                                           {"林大人", false}, {"新\"名", false}, {"新名字", true}}) {
        useShown();
        app.advance(300);
        auto field = std::dynamic_pointer_cast<ui::InputField>(app.find("renameBox/txtName"));
        ASSERT_TRUE(field) << c.name;
        // The field opens with the present name in it, also after a cancelled attempt with another
        // text.
        EXPECT_EQ(field->text(), "林大人");
        field->setText(c.name);
        ASSERT_TRUE(app.tap("renameBox/btnOk"));
        app.advance(100);
        // The message comes from the model's own check, so the dialog must show that same wording.
        // Whether a name should pass is fixed separately by the sent column.
        if (auto refusal = userModel::checkNickName(c.name)) {
            EXPECT_TRUE(app.shows(*refusal)) << c.name;
            EXPECT_TRUE(app.find("renameBox")) << c.name;  // the dialog stays
            app.advance(400);
            // The refusal appears in a message box above the rename dialog, and it has to be
            // closed before the cancel button below can be used.
            ASSERT_TRUE(app.tap("gOk/btn"));
            app.advance(500);
            EXPECT_FALSE(app.shows(*refusal));
            ASSERT_TRUE(app.tap("renameBox/btnCancel"));
            app.advance(500);
            EXPECT_FALSE(app.find("renameBox")) << c.name;
        } else {
            EXPECT_FALSE(app.find("renameBox")) << c.name;
        }
        EXPECT_EQ(app.server().received("050100").size(), c.sent ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(app.server().received("050100")[0]["attach"], "新名字");
    EXPECT_EQ(userModel::data.nickName, "新名字");
    EXPECT_TRUE(app.shows("改名成功！"));
}

TEST_F(Bag, the_figure_picker_offers_both_tabs_and_refuses_the_current_figure) {
    open({{86, 1}});
    userModel::data.figureID = 1;
    useShown();
    app.advance(300);
    ASSERT_TRUE(app.find("figurePicker"));
    // Returns the number of the marked cell, 0 if none is marked and -1 if several are. A second
    // mark turns n into -1 and further marks keep it there, so a result of 1 or more proves that
    // exactly one is marked.
    auto chosen = [this] {
        int n = 0;
        for (int i = 1; i <= 10; ++i)
            if (visible("figurePicker/grid/cell" + std::to_string(i) + "/imgChosen")) n = n ? -1 : i;
        return n;
    };
    EXPECT_GE(chosen(), 1);  // a cell chosen at random on opening
    EXPECT_TRUE(app.find("figurePicker/gRole/figure"));
    EXPECT_NE(drawn::screenshot("bag_figure_picker"), "");
    // The current figure is refused and the picker stays.
    ASSERT_TRUE(app.tap("figurePicker/grid/cell1"));
    app.advance(300);
    EXPECT_EQ(chosen(), 1);
    ASSERT_TRUE(app.tap("figurePicker/btnConfirm"));
    app.advance(100);
    EXPECT_TRUE(app.shows("请大人选择其他形象！"));
    EXPECT_TRUE(app.server().received("050100").empty());
    // The second tab holds the female figures.
    ASSERT_TRUE(app.tap("figurePicker/tab2"));
    app.advance(300);
    EXPECT_GE(chosen(), 1);  // the tab opens on a cell of its own, chosen at random
    ASSERT_TRUE(app.tap("figurePicker/grid/cell3"));
    app.advance(300);
    EXPECT_EQ(chosen(), 3);
    // A later cell brings its figure in from the right, an earlier one from the left.
    for (const auto& [cell, from] : std::vector<std::pair<int, double>>{{7, 400}, {2, -400}, {3, 400}}) {
        ASSERT_TRUE(app.tap("figurePicker/grid/cell" + std::to_string(cell)));
        app.advance(20);
        auto role = app.find("figurePicker/gRole");
        ASSERT_TRUE(role && role->asGroup());
        // The arriving figure is added last, so back() is the new one even while the old one is
        // still on its way out. After 20 ms it is still at its starting place, and after 300 ms
        // more it stands at 0.
        EXPECT_EQ(role->asGroup()->children().back()->x, from) << cell;
        app.advance(300);
        EXPECT_EQ(role->asGroup()->children().back()->x, 0) << cell;
    }
    ASSERT_TRUE(app.tap("figurePicker/btnConfirm"));
    app.advance(100);
    ASSERT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_EQ(app.server().received("050100")[0]["attach"], "1003");
    EXPECT_EQ(userModel::data.figureID, 1003);
    EXPECT_TRUE(app.shows("形象切换成功！"));
    EXPECT_FALSE(app.find("figurePicker"));
}

// Counts the busy channels from 2 to 31. Channel 1 is left out, so a sound playing there does not
// change the result.
int playingChannels() {
    int n = 0;
    for (int ch = 2; ch <= 31; ++ch) n += engine::audio::isChannelPlaying(ch) ? 1 : 0;
    return n;
}

TEST_F(Bag, the_award_box_sparkles_at_its_title_and_its_sound_stops_with_it) {
    open({{31, 2}});
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《小礼包》");
    useShown();
    app.advance(300);
    ASSERT_TRUE(app.find("awardBox"));
    EXPECT_TRUE(app.find("awardBox/gParticle"));
    // One busy channel while the box is up and none after it closes: the sound is tied to the box
    // and does not play on without it.
    EXPECT_EQ(playingChannels(), 1);
    ASSERT_TRUE(app.tap("awardBox/mask"));
    app.advance(300);
    EXPECT_FALSE(app.find("awardBox"));
    EXPECT_EQ(playingChannels(), 0);
}

// Cards are made per figure and not per award. Servant 2 comes twice and gets one card with two
// lines, wife 5 gets the second card, and so no third card exists.
TEST_F(Bag, the_figure_board_gives_one_card_per_servant_or_wife_with_its_lines) {
    open({{131, 1}});
    // Servant 2 is the player's already: the order raises him, no arrival shows over the board.
    userModel::data.servants[2].isLock = 0;
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《门客招募令》");
    useShown();
    app.advance(300);
    ASSERT_TRUE(app.find("figureBoard"));
    EXPECT_EQ(app.text("figureBoard/txtTitle"), "共使用1个门客招募令");
    // Servant 2's two entries share one card; wife 5 has her own.
    EXPECT_TRUE(app.find("figureBoard/cards/card1/figure"));
    EXPECT_TRUE(app.find("figureBoard/cards/card1/txtName2"));
    EXPECT_EQ(app.text("figureBoard/cards/card1/txtAmount1"), "+1");
    EXPECT_TRUE(app.find("figureBoard/cards/card2/figure"));
    EXPECT_FALSE(app.find("figureBoard/cards/card3"));
    EXPECT_LT(app.find("figureBoard/cards/card1")->x, app.find("figureBoard/cards/card2")->x);
    EXPECT_NE(drawn::screenshot("bag_figure_board"), "");
    EXPECT_EQ(playingChannels(), 1);
    ASSERT_TRUE(app.tap("figureBoard/btnDismiss"));
    app.advance(100);
    EXPECT_FALSE(app.find("figureBoard"));
    EXPECT_EQ(playingChannels(), 0);
}

// The reply raises the value by 100, but the label climbs there over time. At 250 ms it must be at
// neither end, and 400 ms later it must have arrived at 150.
TEST_F(Bag, the_servant_pickers_value_line_counts_up_to_the_new_value) {
    open({{27, 2}});
    auto& servant = userModel::data.servants.at(1);
    servant.isLock = 0;
    servant.skillExp = 50;
    useShown();
    app.advance(400);
    ASSERT_EQ(app.text("servantPicker/row1/txtValue"), "技能经验：50");
    ASSERT_TRUE(app.tap("servantPicker/row1/btn"));
    app.advance(250);
    const std::string halfway = app.text("servantPicker/row1/txtValue");
    EXPECT_NE(halfway, "技能经验：50");
    EXPECT_NE(halfway, "技能经验：150");
    app.advance(400);
    EXPECT_EQ(app.text("servantPicker/row1/txtValue"), "技能经验：150");
}

TEST_F(Bag, a_costume_held_none_of_or_expired_offers_neither_button) {
    struct Case {
        int64_t count;
        int64_t gainedDaysAgo;
        bool button;
    };
    // The costume is valid for 30 days, so a stamp 40 days old is expired although one is held.
    // The middle row has none held with a stamp of today.
    for (const auto& c : std::vector<Case>{{1, 0, true}, {0, 0, false}, {1, 40, false}}) {
        open({{62, c.count}});
        // Overwrites the stamp of today that open() has set. The costume tab is opened afterwards
        // and so draws with the new one.
        userModel::data.props[62].getTime = timelib::getCurTime() - c.gainedDaysAgo * 86400;
        ASSERT_TRUE(app.tap("gCloth/btn"));
        app.advance(100);
        ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《一品诰命》");
        EXPECT_EQ(visible("gDetailContent/btnUse"), c.button) << c.count << " " << c.gainedDaysAgo;
        // The declaration button comes with a held costume and hides once it expired.
        EXPECT_EQ(visible("gDetailContent/gEditorButton"), c.button) << c.count << " " << c.gainedDaysAgo;
        if (c.gainedDaysAgo > 0) {
            EXPECT_EQ(app.text("gDetailContent/txtTime"), "已过期");
        }
    }
}

TEST_F(Bag, a_recipe_without_a_limit_shows_no_limit_line_and_is_never_counted) {
    open({{1, 150000000}});
    ASSERT_TRUE(app.tap("gMaterial/btn"));
    app.advance(100);
    ASSERT_EQ(app.text("recipe2/txtName"), "大额银票");  // the plain area recipe 103
    ASSERT_TRUE(app.tap("recipe2/gMix/btnMix"));
    app.advance(400);
    ASSERT_TRUE(app.find("mixDialog"));
    // 150000000 is written as 1.5亿, a unit of a hundred million, while the 15 needed stays a plain
    // number.
    EXPECT_EQ(app.text("mixDialog/gMaterials/txtCount1"), "(1.5亿/15)");
    EXPECT_FALSE(app.find("mixDialog/gMaterials/txtLimit"));
    EXPECT_FALSE(app.find("mixDialog/txtLeft"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(app.tap("mixDialog/btnMix"));
        app.advance(100);
    }
    const auto sent = app.server().received("050101");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["mixID"], 103);
    // Two syntheses at 15 apiece take 30.
    EXPECT_EQ(userModel::data.props[1].number, 150000000 - 30);
    // Recipes without a limit leave no entry in mix, although two were made.
    for (const auto& pair : userModel::sceneData.propSceneEnterData->mix) EXPECT_NE(pair[0], 103);
}

// The clock stands at 3600 seconds before midnight. A validity that ends in this day runs to
// midnight, so one hour is left. One that ends exactly at midnight already belongs to the next day
// and gains all of it: 3600 + 86400 = 90000 seconds, or 25 hours.
TEST_F(Bag, a_costumes_time_runs_to_the_end_of_the_game_day_its_validity_falls_in) {
    constexpr int64_t kDay = 86400, kValid = 2592000;  // item 62 is valid for 30 days
    const int64_t midnight = kDay * 20000;
    struct Case {
        int64_t validUntil;  // stamp + validity
        int64_t count;
        std::string shown;  // "" when the time is hidden
        std::string second;
    };
    for (const auto& c :
         std::vector<Case>{{midnight - 3600, 1, "01:00:00", "00:59:59"},  // ends at midnight
                           {midnight, 1, "25:00:00", "24:59:59"},         // a midnight opens the next day
                           {midnight - 3600, 0, "", ""}}) {
        open({{62, c.count}});
        timelib::setCurTime(midnight - 3600);  // 23:00 of the game day
        // The stamp is worked back from the end wanted, since the client adds the validity to it.
        userModel::data.props[62].getTime = c.validUntil - kValid;
        ASSERT_TRUE(app.tap("gCloth/btn"));
        app.advance(100);
        ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《一品诰命》");
        EXPECT_EQ(visible("gDetailContent/txtTime"), !c.shown.empty()) << c.validUntil << " " << c.count;
        if (c.shown.empty()) continue;
        EXPECT_EQ(app.text("gDetailContent/txtTime"), c.shown);
        EXPECT_TRUE(drawn::liesInside(app.find("gDetailContent/txtTime"), {0, 0, 750, 1334}));
        // One second of client time must take one second off the label, so the time is a running
        // countdown and not a text drawn once.
        app.advance(1000);
        EXPECT_EQ(app.text("gDetailContent/txtTime"), c.second);
    }
}

// Gives an empty string for a null node, a node that is no image, or an image without an asset, so
// such a node fails a path comparison and does not crash the test.
std::string imagePath(const engine::ObjectPtr& node) {
    auto img = std::dynamic_pointer_cast<engine::Image>(node);
    return img && img->asset() ? img->asset()->path : "";
}

TEST_F(Bag, a_sale_item_offers_a_button_that_does_nothing_and_unlisted_statuses_stay_out) {
    open({{1, 1}, {30, 1}, {160, 2}});
    userModel::data.props[30].status = -3;  // below -2: in no tab
    ASSERT_TRUE(app.tap("gCloth/btn"));
    app.advance(100);
    int listed = 0;
    // Walks the cells until one has no button, counting them along the way.
    for (int i = 1; app.find("grid/cell" + std::to_string(i) + "/btn"); ++i, ++listed) {
        ASSERT_TRUE(app.tap("grid/cell" + std::to_string(i) + "/btn"));
        app.advance(20);
        EXPECT_NE(app.text("gDetailContent/txtPropName"), "《锦盒》") << i;
    }
    // Without this an empty costume tab would pass, since the loop above would have checked
    // nothing.
    EXPECT_GT(listed, 0);
    ASSERT_TRUE(app.tap("gProps/btn"));
    app.advance(100);
    // Two items fill the first two cells of the item tab. An item 30 listed here as well would
    // show up in the third.
    EXPECT_TRUE(cellTexts(3).empty());
    ASSERT_TRUE(app.tap("grid/cell2/btn"));
    app.advance(50);
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《古董花瓶》");
    EXPECT_TRUE(visible("gDetailContent/btnUse/btn"));
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "出售");
    useShown();
    app.advance(400);
    EXPECT_TRUE(app.server().received("050100").empty());
    EXPECT_FALSE(app.find("countDialog"));
    EXPECT_EQ(userModel::data.props[160].number, 2);
}

// One row of up to four icons makes the box 320 high, and every further row adds 150: five awards
// give 470 and nine give 620.
TEST_F(Bag, the_award_box_grows_a_row_per_four_and_centres_a_short_row) {
    struct Case {
        int awards;
        double height;
    };
    for (const auto& c : std::vector<Case>{{2, 320}, {3, 320}, {4, 320}, {5, 470}, {9, 620}}) {
        open({{31, 1}});
        json list = json::array();
        for (int i = 0; i < c.awards; ++i) list.push_back({1, 2, 0, 100 * (i + 1)});
        app.server().reply("050100", {{"stat", 1}, {"info", {0, list}}});
        useShown();
        app.advance(400);
        ASSERT_TRUE(app.find("awardBox")) << c.awards;
        EXPECT_EQ(app.find("awardBox/box")->height(), c.height) << c.awards;
        // The number of icons in the last row: nine awards give 9 - 8 = 1, and four give 4 - 0 =
        // 4, a full row and not an empty one.
        const int lastRow = std::min(4, c.awards - ((c.awards - 1) / 4) * 4);
        const int first = c.awards - lastRow + 1;
        auto a = app.find("awardBox/icon" + std::to_string(first));
        auto b = app.find("awardBox/icon" + std::to_string(c.awards));
        ASSERT_TRUE(a && b) << c.awards;
        // Centred, icons 100 wide with gaps of 50.
        EXPECT_DOUBLE_EQ(a->x + b->x, 0) << c.awards;
        EXPECT_DOUBLE_EQ(b->x - a->x, 150.0 * (lastRow - 1)) << c.awards;
        if (c.awards == 3) {
            hometest::Shot shot("bag_award_box_three.png");
            EXPECT_TRUE(shot.ok());
        }
        // A fixed reply stays in force until it is cleared, and the next round sets up its own.
        app.server().clearReply("050100");
    }
}

// With no title worn, the mark is built from the seal and the name picture of office level 3; with
// title 63 worn, it is that title's picture. The word 委任状 is cut from the name wherever it stands,
// so 委任状一品委任状 shows as 一品.
TEST_F(Bag, the_costume_show_starts_from_the_office_seal_or_the_title_worn_before) {
    struct Case {
        int64_t honorBefore;
        std::string name;
        std::vector<std::string> previous;  // images of the previous mark
        std::string shown;
    };
    for (const auto& c : std::vector<Case>{
             {0, "一品诰命", {"assets/image/office/sealBg.png", "assets/image/office/name1/3.png"}, "成功换装【一品诰命】"},
             {63, "一品诰命委任状", {"assets/image/user/palace/title/63.png"}, "成功换装【一品诰命】"},
             {0, "委任状一品委任状", {"assets/image/office/sealBg.png", "assets/image/office/name1/3.png"}, "成功换装【一品】"},
         }) {
        open({{62, 1}, {63, 1}});
        userModel::data.officeLV = 3;
        userModel::data.honorID = c.honorBefore;
        userModel::data.props[62].name = c.name;
        ASSERT_TRUE(app.tap("gCloth/btn"));
        app.advance(100);
        ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《" + c.name + "》");
        ASSERT_EQ(app.text("gDetailContent/btnUse/btnTip"), "穿戴");
        useShown();
        ASSERT_TRUE(app.find("costumeShow")) << c.name;
        EXPECT_EQ(app.text("costumeShow/gScroll/txtName"), c.shown);
        auto mark = app.find("costumeShow/gPrevious");
        ASSERT_TRUE(mark && mark->asGroup());
        std::vector<std::string> images;
        // The pictures are compared in drawing order, so the seal has to lie beneath the office
        // name.
        for (const auto& child : mark->asGroup()->children()) images.push_back(imagePath(child));
        ASSERT_EQ(images.size(), c.previous.size()) << c.name;
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_TRUE(images[i].ends_with(c.previous[i])) << images[i];
        // The mark has faded by the time the title is stamped.
        app.advance(1500);
        // The pointer taken earlier keeps the mark readable here, whether or not the show still
        // has it among its children.
        EXPECT_EQ(mark->alpha, 0);
        EXPECT_TRUE(imagePath(app.find("costumeShow/imgTitle")).ends_with("assets/image/user/palace/title/62.png"));
    }
}

TEST_F(Bag, a_use_reply_with_unreadable_or_unknown_awards_still_shows_what_it_can) {
    open({{31, 1}});
    // Unknown ids, a bare string, a text and a negative number as ids, a number far beyond any
    // integer type and an empty entry share one reply. None of them may stop the rest from being
    // handled.
    app.server().reply("050100",
                       {{"stat", 1},
                        {"info",
                         {0,
                          {{3, 99999, 0, 1},
                           "junk",
                           {4, "../../x", 0, 1},
                           {2, 99999, 0, 3},
                           {2, -5, 0, 1},
                           {2, 1e300, 0, 1},
                           json::array()}}}});
    useShown();
    app.advance(400);
    // The unknown servant comes first: the board shows it, without a figure to draw.
    ASSERT_TRUE(app.find("figureBoard"));
    EXPECT_TRUE(app.find("figureBoard/cards/card1"));
    app.advance(100);
    ASSERT_TRUE(app.tap("figureBoard/btnDismiss"));
    app.advance(100);
    EXPECT_FALSE(app.find("figureBoard"));
    // The bag still answers: the used item in place, its detail showing the count 0.
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"0"});
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：0)");
    // Opening the tab again rebuilds the list from the records, which would show any damage the
    // odd awards had left there.
    ASSERT_TRUE(app.tap("gProps/btn"));
    app.advance(100);
    EXPECT_GE(cells(), 25);
}

// With stat 0 the server's own message is shown, and the count stays at two in the record, the
// panel and the cell.
TEST_F(Bag, a_refused_use_shows_the_servers_message_and_changes_nothing) {
    open({{31, 2}});
    app.server().reply("050100", {{"stat", 0}, {"msg", "道具已失效"}});
    useShown();
    app.advance(400);
    EXPECT_TRUE(app.shows("道具已失效"));
    EXPECT_FALSE(app.find("awardBox"));
    EXPECT_EQ(userModel::data.props[31].number, 2);
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：2)");
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"2"});
}

// Uses no fixture, because the way in is the thing under test: the bag is reached through the
// hub's button and not by gotoScene.
TEST(BagFromHub, the_bottom_bar_opens_the_bag_and_its_close_goes_back_to_the_hub) {
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    hub.enter({{"officeLV", 1}});
    userModel::initUserData();
    userModel::data.props[1].number = 3;
    ASSERT_TRUE(app.tap("gBtn2/imgBtn"));
    // Scene changes take a varying amount of client time, so the hub helper waits for the scene's
    // name and not for a fixed delay.
    ASSERT_TRUE(hub.until([&] { return hub.current() == "scene.home.propsView"; }));
    app.advance(100);
    EXPECT_EQ(app.server().received("050102").size(), 1u);
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：3)");
    ASSERT_TRUE(app.tap("btnClose"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.home.homeView"; }));
}

}  // namespace
