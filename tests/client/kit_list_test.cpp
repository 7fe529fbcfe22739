// Lists whose rows are built as they come into view, and rows declared in layout files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/widget/TableView.h"
#include "gamelib/gUI_boxes.h"
#include "kit_support.h"
#include "ui/module/button.h"
#include "ui/rows.h"
#include "ui/ui.h"

namespace {

constexpr const char* kRowLayout = "assets/listtest/listRow.json";

// The nodes a row's fill may reach, bound by their names in the layout. A layout that lacks one of
// them makes building the list throw.
struct TestRow : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<ui::Button> btn{this, "btn"};
};

class List : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // Both faces of the row's button refer to this picture, so it has to exist before a list
        // is built.
        image("assets/image/test/btn.png", 100, 40);
        file(kRowLayout, R"({"Root": {"Children": [
            {"Class": "Text", "Name": "txtName", "LabelText": "", "FontSize": 24, "Position": {"x": -100, "y": 0}},
            {"Class": "Button", "Name": "btn", "Position": {"x": 200, "y": 0},
             "Default": {"Class": "Image", "Path": "assets/image/test/btn.png"},
             "Over": {"Class": "Image", "Path": "assets/image/test/btn.png"}}]}})");
    }

    // A 600 x 1000 list of 100-point rows (ten in view) named "row<k>", each showing its item.
    std::shared_ptr<ui::ListView> make(int count, ui::ListOptions o = {}) {
        // Tests pass just the options they care about; width, height, count and row name are
        // overwritten here, and a cell height of zero or less becomes 100.
        o.width = 600;
        o.height = 1000;
        o.cellHeight = o.cellHeight > 0 ? o.cellHeight : 100;
        o.count = count;
        o.rowName = "row";
        auto list = ui::newListView(
            o, ui::RowTemplate<TestRow>{kRowLayout, [this](ui::Row<TestRow>& row, int k) {
                                            ++fills;
                                            // Items count from 1, the vector from 0. The names are
                                            // read when a row is filled, so a test can change them
                                            // and refill; once the vector is not empty it needs an
                                            // entry for each item that gets filled.
                                            row.nodes.txtName->setText(
                                                names.empty() ? "item " + std::to_string(k) : names[k - 1]);
                                        }});
        list->x = 375;
        list->y = 600;
        return list;
    }
    // Returns a marker text when the row or its text node is absent, so one comparison covers both
    // whether a row exists and what it shows.
    static std::string shown(const ui::ListView& list, int k) {
        auto row = list.rowAt(k);
        auto* g = row ? row->asGroup() : nullptr;
        auto text = g ? std::dynamic_pointer_cast<engine::Text>(g->findPath("txtName")) : nullptr;
        return text ? text->text() : "(not built)";
    }
    // Counts rows that exist, including those that are hidden because they are far from the view.
    static int built(const ui::ListView& list) {
        int n = 0;
        for (int k = 1; k <= list.count(); ++k) n += list.rowAt(k) != nullptr;
        return n;
    }

    // Goes up with each call of the fill, which tells a refilled row from one left alone.
    int fills = 0;
    std::vector<std::string> names;
};

TEST_F(List, builds_only_the_rows_in_view_at_once_and_knows_its_whole_range) {
    auto list = make(2000);
    // No frame has run yet: the 1000 / 100 = 10 rows in view are built during construction.
    EXPECT_EQ(built(*list), 10);
    EXPECT_EQ(shown(*list, 1), "item 1");
    EXPECT_EQ(shown(*list, 10), "item 10");
    EXPECT_EQ(shown(*list, 11), "(not built)");
    // The whole range is known before the rows are there: the view reaches the last row.
    list->setViewPosition(0, -1e9);
    // The huge offset is clamped to the end of the range: 200000 points of rows less the 1000 of
    // the view, so 199000.
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -(2000 * 100 - 1000));
    EXPECT_EQ(shown(*list, 2000), "item 2000");
    EXPECT_EQ(shown(*list, 1991), "item 1991");
    // A jump builds the rows where it lands, not those it passes over.
    EXPECT_EQ(shown(*list, 1000), "(not built)");
}

TEST_F(List, builds_a_screen_beyond_the_view_a_few_rows_a_frame_and_hides_rows_far_away) {
    // Four rows a frame on top of the ten in view: 14 after one frame, then 18, then the limit of
    // 20.
    auto list = make(2000, {.perFrame = 4});
    advance(engine::loop::kFrameMs);
    EXPECT_EQ(built(*list), 14);
    advance(10 * engine::loop::kFrameMs);
    EXPECT_EQ(built(*list), 20);  // the view and one more screen below it, no more
    EXPECT_TRUE(list->rowAt(20)->isVisible);
    // 5000 / 100 = 50 rows lie above the view, so row 51 is at its top. One screen either way adds
    // rows 41 to 50 and 61 to 70.
    list->setViewPosition(0, -5000);  // rows 51 to 60 in view
    advance(20 * engine::loop::kFrameMs);
    EXPECT_EQ(shown(*list, 55), "item 55");
    EXPECT_TRUE(list->rowAt(41)->isVisible);  // a screen above
    EXPECT_TRUE(list->rowAt(70)->isVisible);  // a screen below
    EXPECT_FALSE(list->rowAt(1)->isVisible);  // kept, but not drawn
    // No frame runs before the next checks, so moving the view has to update which rows are
    // visible by itself.
    list->setViewPosition(0, 0);
    EXPECT_TRUE(list->rowAt(1)->isVisible);
    EXPECT_FALSE(list->rowAt(55)->isVisible);
}

TEST_F(List, a_list_that_needs_every_row_builds_them_all_over_frames) {
    // With buildAll the limit of one screen beyond the view is gone: 10 at once, then 40, 70 and
    // 100 at 30 rows a frame.
    auto list = make(100, {.perFrame = 30, .buildAll = true});
    EXPECT_EQ(built(*list), 10);
    advance(engine::loop::kFrameMs);
    EXPECT_EQ(built(*list), 40);
    advance(5 * engine::loop::kFrameMs);
    EXPECT_EQ(built(*list), 100);
    // Built does not mean drawn: row 100 exists but lies far below the view.
    EXPECT_FALSE(list->rowAt(100)->isVisible);
}

TEST_F(List, grids_place_cells_by_column_and_line) {
    auto list = make(7, {.cellWidth = 200, .cellHeight = 300, .columns = 3, .gapX = 10, .gapY = 20});
    EXPECT_EQ(list->cellCentre(1).x, 100);
    EXPECT_EQ(list->cellCentre(3).x, 520);
    EXPECT_EQ(list->cellCentre(4).y, 470);
    // Cell 7 is the first of the third line, and its row stands on the cell's centre.
    EXPECT_EQ(list->rowAt(7)->y, list->cellCentre(7).y);
    EXPECT_EQ(list->rowAt(7)->x, 100);
    // Three lines with two gaps between them: 940 points, under the 1000 of the area.
    list->setViewPosition(0, -500);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, 0);
}

TEST_F(List, rows_are_bound_once_and_filled_again_when_told) {
    names = {"甲", "乙", "丙"};
    auto list = make(3);
    // One fill for each of the three rows, all of them in view.
    EXPECT_EQ(fills, 3);
    auto first = list->rowAt(1);
    names[0] = "丁";
    // Changing names alone does nothing to a built row. The refill writes the new text into the
    // same row object, which costs one more fill.
    list->refill(1);
    EXPECT_EQ(list->rowAt(1), first);
    EXPECT_EQ(shown(*list, 1), "丁");
    EXPECT_EQ(fills, 4);
    // Fewer items: rows beyond go, the others stay as they are.
    list->setCount(2);
    EXPECT_FALSE(list->rowAt(3));
    EXPECT_EQ(first->name, "row1");
    EXPECT_FALSE(engine::stage()->findPath("row3"));
    // Added before the count grows, since row 4 is filled from the fourth entry as soon as it is
    // built.
    names.push_back("戊");
    list->setCount(4);
    EXPECT_EQ(shown(*list, 4), "戊");
}

TEST_F(List, buttons_of_a_row_hand_a_drag_to_the_list) {
    auto list = make(30);
    // The static cast holds because the list was made from a RowTemplate<TestRow>; the assertion
    // after it catches a row that was not built.
    auto row = std::static_pointer_cast<ui::Row<TestRow>>(list->rowAt(2));
    ASSERT_TRUE(row);
    EXPECT_TRUE(static_cast<bool>(row->nodes.btn->view));
    // A drag that starts on a row's button scrolls the list.
    const auto at = row->nodes.btn->localToContent(0, 0);
    // Each touch event gets a frame of its own, and the moves go upwards, which takes the content
    // position below zero.
    engine::input::injectTouch("began", at.x, at.y);
    advance(engine::loop::kFrameMs);
    engine::input::injectTouch("moved", at.x, at.y - 10);  // beyond the button's hold: the list takes it
    advance(engine::loop::kFrameMs);
    engine::input::injectTouch("moved", at.x, at.y - 310);
    advance(engine::loop::kFrameMs);
    engine::input::injectTouch("ended", at.x, at.y - 310);
    advance(engine::loop::kFrameMs);
    // The finger travels 310 points in all. The bound of 250 leaves room for the part of the way
    // that passes before the list has taken over the drag.
    EXPECT_LT(list->getContentPosition().y, -250);
}

TEST_F(List, a_row_layout_without_a_declared_node_fails_naming_it) {
    // Has txtName but no btn, which TestRow declares.
    file("assets/listtest/badRow.json", R"({"Root": {"Children": [{"Class": "Text", "Name": "txtName"}]}})");
    try {
        // The rows in view are built inside this call, so the fault surfaces here and not in a
        // later frame. The fill can stay empty, as no row gets far enough to be filled.
        ui::newListView({.width = 600, .height = 1000, .cellHeight = 100, .count = 3},
                        ui::RowTemplate<TestRow>{"assets/listtest/badRow.json", {}});
        FAIL() << "the load went through";
    } catch (const ui::KitError& e) {
        EXPECT_STREQ(e.what(), "layout assets/listtest/badRow.json: missing node btn");
    }
}

TEST_F(List, the_row_view_takes_a_template_in_table_and_in_scroll_mode) {
    // One template serves both modes below, so the same row layout and fill must work whichever
    // view holds them.
    const ui::RowTemplate<TestRow> rows{kRowLayout, [](ui::Row<TestRow>& row, int k) {
                                            row.nodes.txtName->setText("item " + std::to_string(k));
                                        }};
    // Table mode keeps its rows in a TableView, which is asked for them after a frame has run.
    auto table = gUI::createRowView(
        {.width = 600, .height = 1000, .rowHeight = 100, .rowNum = 500, .row = rows, .isTableView = true});
    advance(engine::loop::kFrameMs);
    auto* first = table->table->renderedRow(1);
    ASSERT_TRUE(first);
    auto name = std::dynamic_pointer_cast<engine::Text>(first->findPath("txtName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "item 1");
    // A loose bound: it proves that the 500 rows are not all rendered, without fixing how many the
    // table keeps ready.
    EXPECT_LT(table->table->renderedCount(), 100);

    auto scroll =
        gUI::createRowView({.width = 600, .height = 1000, .rowHeight = 100, .rowNum = 500, .row = rows});
    // Without isTableView the view is a ListView, so the helpers above apply: row 10 is in view
    // and row 100 lies too far down to have been built.
    auto list = std::dynamic_pointer_cast<ui::ListView>(scroll->view);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown(*list, 10), "item 10");
    EXPECT_FALSE(list->rowAt(100));
}

// An accordion: closed items one layout, the open item another, each cell as high as its item.
class Accordion : public List {
  protected:
    void SetUp() override {
        // Provides the button picture, which the closed layout below uses as well.
        List::SetUp();
        // Both drawn downwards from the top of their cells.
        file("assets/listtest/closedRow.json", R"({"Root": {"Children": [
            {"Class": "Text", "Name": "txtName", "LabelText": "", "FontSize": 24, "Position": {"x": -100, "y": 50}},
            {"Class": "Button", "Name": "btn", "Position": {"x": 200, "y": 50},
             "Default": {"Class": "Image", "Path": "assets/image/test/btn.png"},
             "Over": {"Class": "Image", "Path": "assets/image/test/btn.png"}}]}})");
        file("assets/listtest/openRow.json", R"({"Root": {"Children": [
            {"Class": "Text", "Name": "txtName", "LabelText": "", "FontSize": 24, "Position": {"x": -100, "y": 20}},
            {"Class": "Text", "Name": "txtBody", "LabelText": "", "FontSize": 20, "Position": {"x": -100, "y": 80}}]}})");
    }
    // Its txtBody exists in the open layout alone, which is how isOpen tells the two kinds apart.
    struct OpenRow : ui::Nodes {
        ui::Node<engine::Text> txtName{this, "txtName"};
        ui::Node<engine::Text> txtBody{this, "txtBody"};
    };
    // Set open before calling this, as the rows in view are built here. The heights are indexed by
    // item, but just the entry of the open one is used; closed cells are 100 high.
    std::shared_ptr<ui::ListView> make(int count, std::vector<double> openHeights) {
        // Moved into the fixture because heightOf reads them again whenever the cells are laid
        // out, long after this call has returned.
        heights = std::move(openHeights);
        // Generic over the row type, since both kinds have a txtName to fill.
        auto fillName = [](auto& row, int k) { row.nodes.txtName->setText("item " + std::to_string(k)); };
        // Height and kind both depend on open, so a test opens or closes an item by changing it
        // and then refilling. Kinds count from 1: 1 is the closed layout, 2 the open one.
        auto list = ui::newListView(
            {.width = 600, .height = 1000, .gapY = 10, .count = count, .rowName = "row",
             .heightOf = [this](int k) { return k == open ? heights[static_cast<size_t>(k - 1)] : 100.0; }},
            ui::RowKinds{.kinds = {ui::RowTemplate<TestRow>{"assets/listtest/closedRow.json", fillName},
                                   ui::RowTemplate<OpenRow>{"assets/listtest/openRow.json", fillName}},
                         .kindOf = [this](int k) { return k == open ? 2 : 1; }});
        list->x = 375;
        list->y = 600;
        return list;
    }
    // A row that is not built also gives false, so a false answer alone does not prove that a
    // closed row is there.
    static bool isOpen(const ui::ListView& list, int k) {
        auto* g = list.rowAt(k) ? list.rowAt(k)->asGroup() : nullptr;
        return g && g->findPath("txtBody");
    }
    // Items count from 1, so 0 means that none is open.
    int open = 0;
    std::vector<double> heights;
};

TEST_F(Accordion, rows_stand_at_the_top_of_cells_as_high_as_their_items_and_take_their_kind) {
    open = 2;
    auto list = make(30, std::vector<double>(30, 400));
    // 100, then 400, then 100s: rows 1 to 7 reach into the 1000-point view (the 7th starts at 960).
    EXPECT_EQ(list->rowAt(1)->y, 0);
    // 100 for the first cell and a gap of 10 give 110; the open cell's 400 and another gap put the
    // third row at 520.
    EXPECT_EQ(list->rowAt(2)->y, 110);
    EXPECT_EQ(list->rowAt(3)->y, 520);
    EXPECT_EQ(list->rowAt(2)->x, 300);
    // A row's y is the top of its cell here, while cellCentre still gives the middle: 110 + 400 /
    // 2 = 310.
    EXPECT_EQ(list->cellCentre(2).y, 310);
    EXPECT_TRUE(list->rowAt(7));
    EXPECT_FALSE(list->rowAt(8));
    EXPECT_TRUE(isOpen(*list, 2));
    EXPECT_FALSE(isOpen(*list, 1));
    EXPECT_EQ(shown(*list, 2), "item 2");
    // The list can be found from a node inside a row, not just from the row itself.
    EXPECT_EQ(ui::listOf(*list->rowAt(2)->asGroup()->findPath("txtBody")), list);
    // The range: 29 closed and one open item, 29 gaps.
    list->setViewPosition(0, -1e9);
    // 2900 + 400 + 290 = 3590 points of content, less the view's 1000, leaves 2590 to scroll.
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -(29 * 100 + 400 + 29 * 10 - 1000));
    EXPECT_EQ(shown(*list, 30), "item 30");
    EXPECT_FALSE(list->rowAt(20));  // above the view: built over later frames
}

TEST_F(Accordion, a_refill_remakes_rows_that_changed_kind_and_lays_the_cells_out_again) {
    open = 1;
    // Item 1 is open at 300, so the content is 300 + 400 + 40 = 740 points high and all five rows
    // are built at once.
    auto list = make(5, {300, 200, 650, 100, 100});
    const auto second = list->rowAt(2);
    const auto fifth = list->rowAt(5);
    ASSERT_TRUE(second && fifth);
    EXPECT_EQ(fifth->y, 300 + 3 * 100 + 4 * 10);
    open = 3;
    // Until this call the rows still have their former kinds and places; the change of open is
    // picked up here.
    list->refillAll();
    EXPECT_EQ(list->rowAt(2), second);  // the same kind: kept and filled again
    EXPECT_FALSE(isOpen(*list, 1));
    EXPECT_TRUE(isOpen(*list, 3));
    EXPECT_EQ(shown(*list, 3), "item 3");
    EXPECT_EQ(list->rowAt(3)->name, "row3");
    EXPECT_EQ(list->rowAt(5), fifth);
    // 990, just inside the view of 1000, so the fifth row moves down and remains the same object.
    EXPECT_EQ(fifth->y, 650 + 3 * 100 + 4 * 10);
    // Closing every item shrinks the range to five closed cells: nothing left to scroll.
    open = 0;
    // Refilling a single item is enough to lay the cells out again: five of 100 and four gaps make
    // 540, less than the view.
    list->refill(3);
    EXPECT_FALSE(isOpen(*list, 3));
    list->setViewPosition(0, -500);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, 0);
}

TEST_F(List, a_removed_list_builds_nothing_more_and_drops_its_fill) {
    auto list = make(2000);
    // Taken while the list still has rows left to build, so a pending build that held on to the
    // list would keep it alive and fail the last check.
    std::weak_ptr<ui::ListView> weak = list;
    list->removeSelf();
    list.reset();
    // Gives the work done each frame several turns to notice that the list is gone.
    advance(5 * engine::loop::kFrameMs);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
