// The bag as a player meets it, against the local game server: the grid with its counts, the
// detail panel, the use rules with their dialogs, and what a use shows and sends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_hub_support.h"
#include "tests/client/home_support.h"
#include "gamelib/gUI_fight.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;

namespace {

void textsUnder(const engine::ObjectPtr& node, std::vector<std::string>& out) {
    if (!node || !node->isVisible) return;
    if (auto* t = dynamic_cast<engine::Text*>(node.get())) out.push_back(t->text());
    if (auto* g = node->asGroup())
        for (const auto& c : g->children()) textsUnder(c, out);
}

using hometest::faultList;

class Bag : public ::testing::Test {
  protected:
    // A player holding exactly these items, the bag opened through the bottom bar's navigation.
    void open(const std::map<int, int64_t>& held) {
        static int next = 0;
        app.loginAs({{"guid", "G-bag-" + std::to_string(++next)}, {"gold", 100}});
        hometest::loadServerTables(app);
        userModel::initUserData();  // the records as the tables make them
        for (const auto& [id, n] : held) userModel::data.props[id].number = n;
        gFunc::gotoScene("home.propsView");
        app.advance(100);
    }
    std::vector<std::string> cellTexts(int cell) const {
        std::vector<std::string> out;
        textsUnder(app.find("grid/cell" + std::to_string(cell)), out);
        return out;
    }
    int cells() const {
        auto g = app.find("grid");
        return g && g->asGroup() ? g->asGroup()->numChildren() : 0;
    }
    bool visible(const std::string& path) const {
        auto n = app.find(path);
        return n && n->isVisible;
    }
    void useShown() {
        ASSERT_TRUE(app.tap("gDetailContent/btnUse/btn"));
        app.advance(100);
    }
    harness::ClientHarness app;
};

TEST_F(Bag, an_empty_bag_shows_twenty_five_locked_cells_and_no_button) {
    open({});
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.propsView");
    EXPECT_EQ(app.server().received("050102").size(), 1u);
    EXPECT_EQ(cells(), 25);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->verticalScrollDisabled);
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
    EXPECT_TRUE(cellTexts(5).empty());
    EXPECT_EQ(app.text("gDetailContent/txtPropName"), "《银票》");
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：10)");
    EXPECT_EQ(app.text("gDetailContent/txtEffect"), "使用后获得10000银两");
    EXPECT_EQ(app.text("gDetailContent/btnUse/btnTip"), "使用");
    EXPECT_FALSE(visible("gDetailContent/txtTime"));  // it does not expire
    // The cells lie in rows of five inside the list's area.
    const auto first = drawn::landing(app.find("grid/cell1/icon"));
    const auto sixth = drawn::landing(app.find("grid/cell6"));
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

TEST_F(Bag, twenty_six_items_give_thirty_cells_and_the_list_scrolls) {
    std::map<int, int64_t> held;
    for (int id = 1; id <= 26; ++id) held[id] = 1;
    open(held);
    EXPECT_EQ(cells(), 30);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("list"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->verticalScrollDisabled);
}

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
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：3)");
    EXPECT_EQ(cellTexts(1), std::vector<std::string>{"3"});
}

TEST_F(Bag, five_or_more_open_the_count_dialog_whose_slider_and_buttons_choose_the_count) {
    open({{1, 10}});
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("countDialog"));
    EXPECT_TRUE(app.server().received("050100").empty());
    EXPECT_EQ(app.text("countDialog/txtCount"), "1");
    EXPECT_EQ(app.text("countDialog/txtMax"), " / 10");
    hometest::Shot shot("bag_count.png");
    EXPECT_TRUE(shot.ok());
    // Minus stays at 1; plus goes to 2.
    ASSERT_TRUE(app.tap("countDialog/btnMinus"));
    EXPECT_EQ(app.text("countDialog/txtCount"), "1");
    ASSERT_TRUE(app.tap("countDialog/btnPlus"));
    app.advance(20);
    EXPECT_EQ(app.text("countDialog/txtCount"), "2");
    ASSERT_TRUE(app.tap("countDialog/btnUse"));
    app.advance(100);
    EXPECT_FALSE(app.find("countDialog"));
    const auto sent = app.server().received("050100");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["num"], 2);
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：8)");
    EXPECT_EQ(userModel::data.props[1].number, 8);
}

TEST_F(Bag, the_slider_keeps_the_count_between_one_and_the_count_held) {
    open({{1, 10}});
    useShown();
    auto slider = std::dynamic_pointer_cast<gUI::Slider>(app.find("countDialog/slider"));
    ASSERT_TRUE(slider);
    for (const auto& [value, shown] : std::vector<std::pair<double, std::string>>{
             {0.0, "1"}, {0.05, "1"}, {0.11, "2"}, {1.0, "10"}, {3.0, "10"}, {-1.0, "1"}}) {
        slider->listener({.phase = "moved", .value = value});
        EXPECT_EQ(app.text("countDialog/txtCount"), shown) << value;
    }
}

TEST_F(Bag, with_the_switch_off_no_count_dialog_opens) {
    open({{1, 10}});
    userModel::sceneData.oneKeySwitch.oneKeyUseProp = 0;
    useShown();
    EXPECT_FALSE(app.find("countDialog"));
    ASSERT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_EQ(app.server().received("050100")[0]["num"], 1);
}

TEST_F(Bag, several_awards_show_the_award_box_and_new_items_join_the_end_of_the_list) {
    open({{31, 2}, {1, 1}});
    ASSERT_TRUE(app.tap("grid/cell2/btn"));
    app.advance(50);
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("awardBox"));
    // Five awards: two rows, 470 points high.
    EXPECT_EQ(app.find("awardBox/box")->height(), 470);
    EXPECT_EQ(app.text("awardBox/txtTitle"), "共使用1个小礼包");
    EXPECT_LT(app.find("awardBox/icon4")->y, app.find("awardBox/icon5")->y);
    hometest::Shot shot("bag_award_box.png");
    EXPECT_TRUE(shot.ok());
    // The used-up item stays in place; the two new ones follow the last cell.
    EXPECT_EQ(cellTexts(2), std::vector<std::string>{"0"});
    EXPECT_EQ(cellTexts(3), std::vector<std::string>{"1"});
    EXPECT_EQ(cellTexts(4), std::vector<std::string>{"1"});
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：0)");
}

TEST_F(Bag, a_regained_item_keeps_its_one_cell_and_a_use_that_gives_nothing_shows_nothing) {
    open({{31, 1}, {38, 1}, {30, 1}});
    // Item 30, shown first, gives nothing: no popup, no gain.
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《锦盒》");
    useShown();
    app.advance(400);
    EXPECT_EQ(app.server().received("050100").size(), 1u);
    EXPECT_FALSE(app.find("awardBox"));
    EXPECT_FALSE(app.find("figureBoard"));
    EXPECT_FALSE(app.find("gGain"));
    // Item 31 is used up and stays listed, greyed.
    ASSERT_TRUE(app.tap("grid/cell2/btn"));
    app.advance(50);
    useShown();
    app.advance(400);
    ASSERT_TRUE(app.find("awardBox"));
    app.find("awardBox")->removeSelf();
    EXPECT_EQ(cellTexts(2), std::vector<std::string>{"0"});
    // Item 38 gives item 31 back: still one cell for it.
    ASSERT_TRUE(app.tap("grid/cell3/btn"));
    app.advance(50);
    ASSERT_EQ(app.text("gDetailContent/txtPropName"), "《属性礼包》");
    useShown();
    EXPECT_EQ(cellTexts(2), std::vector<std::string>{"1"});
    EXPECT_EQ(cellTexts(3), std::vector<std::string>{"0"});
    // Cells 4 and 5 hold what item 31 gave; nothing after them.
    EXPECT_EQ(cellTexts(5), std::vector<std::string>{"1"});
    EXPECT_EQ(cellTexts(6), std::vector<std::string>{});
}

TEST_F(Bag, a_servant_item_opens_the_picker_and_is_used_on_the_chosen_servant) {
    open({{17, 2}});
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
    EXPECT_EQ(sent[0]["attach"], "1");
    EXPECT_TRUE(app.find("servantPicker"));  // it stays for the next use
    EXPECT_EQ(app.text("servantPicker/txtHeader"), "经验书x1");
}

TEST_F(Bag, an_item_held_none_of_says_so_and_sends_nothing) {
    open({{1, 1}});
    userModel::data.props[1].number = 0;
    useShown();
    EXPECT_TRUE(app.shows("暂时未拥有此道具！"));
    EXPECT_TRUE(app.server().received("050100").empty());
}

TEST(BagFromHub, the_bottom_bar_opens_the_bag_and_its_close_goes_back_to_the_hub) {
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    hub.enter({{"officeLV", 1}});
    userModel::initUserData();
    userModel::data.props[1].number = 3;
    ASSERT_TRUE(app.tap("gBtn2/imgBtn"));
    ASSERT_TRUE(hub.until([&] { return hub.current() == "scene.home.propsView"; }));
    app.advance(100);
    EXPECT_EQ(app.server().received("050102").size(), 1u);
    EXPECT_EQ(app.text("gDetailContent/txtPropNum"), "(数量：3)");
    ASSERT_TRUE(app.tap("btnClose"));
    EXPECT_TRUE(hub.until([&] { return hub.current() == "scene.home.homeView"; }));
}

}  // namespace
