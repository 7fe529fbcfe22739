/*
 * Drives the scroll view and the table view through injected touches and a hand-advanced loop,
 * then checks content position, listener phases and rendered rows. No real time passes: a touch or
 * animation takes effect as the test advances the loop, so each check depends on the advance
 * before it. Content position starts at 0 and goes negative as the content moves up or left, down
 * to the view's size minus the content's, such as 500 - 2000 = -1500. Two fixtures build the views
 * and collect what their callbacks report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/widget/TableView.h"

using namespace engine;
using namespace engine::widget;

namespace {

// A drag whose finger rests before it lifts, so nothing flicks afterwards.
void slowDrag(Point from, Point to, int steps) {
    input::injectTouch("began", from.x, from.y);
    loop::advance(loop::kFrameMs);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `to`, which the exact
        // position checks rely on. From 800 to 600 in 10 steps gives 780, 760 and so on down to
        // 600.
        input::injectTouch("moved", from.x + (to.x - from.x) * i / steps,
                           from.y + (to.y - from.y) * i / steps);
        loop::advance(loop::kFrameMs);
    }
    // The finger stays still for 200 ms, so the lift carries no speed and the content stays where
    // the drag left it.
    loop::advance(200);
    input::injectTouch("ended", to.x, to.y);
    loop::advance(loop::kFrameMs);
}

class ScrollViewTest : public enginetest::HeadlessTest {
  protected:
    // A 400 x 500 view centred on the screen over 400 x 2000 of content.
    std::shared_ptr<ScrollView> makeView(double contentHeight = 2000, bool bounce = true) {
        ScrollViewOptions o;
        o.x = 375;
        o.y = 667;
        o.width = 400;
        o.height = 500;
        o.isBounceEnabled = bounce;
        o.listener = [this](const ScrollEvent& e) {
            phases.push_back(e.phase);
            // Only events that report a reached limit add a direction, so an empty list means no
            // edge was hit.
            if (e.limitReached) limits.push_back(e.direction);
        };
        auto view = newScrollView(o);
        // Rectangles are placed by their centre. Half the width and half the height put this one's
        // top left corner at the content's origin, so the content measures exactly 400 by
        // contentHeight.
        auto block = display::newRect(nullptr, 200, contentHeight / 2, 400, contentHeight);
        block->setFillColor(0.5, 0.5, 0.5);
        view->insert(block);
        return view;
    }
    // Screen y of the view's top edge.
    static constexpr double kTop = 667 - 250;
    std::vector<std::string> phases, limits;
};

TEST_F(ScrollViewTest, DragFollowsFingerAndContentSizeComesFromContent) {
    auto view = makeView();
    EXPECT_DOUBLE_EQ(view->contentHeight(), 2000);
    EXPECT_DOUBLE_EQ(view->contentWidth(), 400);
    slowDrag({375, 800}, {375, 600}, 10);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -200);
    // Half a second more with the same position expected shows that no glide followed the lift.
    loop::advance(500);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -200);
    EXPECT_DOUBLE_EQ(view->getContentPosition().x, 0);  // content as wide as the view
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases[1], "moved");
    EXPECT_NE(std::find(phases.begin(), phases.end(), "ended"), phases.end());
}

TEST_F(ScrollViewTest, PullPastTopStretchesThenSpringsBack) {
    auto view = makeView();
    input::injectTouch("began", 375, 500);
    input::injectTouch("moved", 375, 700);
    loop::advance(2 * loop::kFrameMs);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 100);  // half the finger's travel past the edge
    // Without this rest the lift would count as a flick, and the spring back would not be tested
    // alone.
    loop::advance(500);                                   // the finger rests, then lifts
    input::injectTouch("ended", 375, 700);
    loop::advance(600);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);
    EXPECT_EQ(phases.back(), "stopped");
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEdge) {
    auto view = makeView(2000, false);
    input::drag({375, 500}, {375, 700}, 4);
    loop::advance(300);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);
}

TEST_F(ScrollViewTest, FlickCarriesOnSlowsAndStaysWithinLimits) {
    auto view = makeView();
    input::drag({375, 900}, {375, 600}, 5);  // 300 points in 5 frames
    // Five frames of moves and one for the lift: the position is read before any glide has added
    // to the 300 points dragged.
    loop::advance(6 * loop::kFrameMs);
    const double released = view->getContentPosition().y;
    EXPECT_DOUBLE_EQ(released, -300);
    EXPECT_TRUE(view->isMoving());
    loop::advance(100);
    const double early = view->getContentPosition().y;
    EXPECT_LT(early, released);
    loop::advance(100);
    EXPECT_LT(view->getContentPosition().y - early, 0);
    // Both differences are negative, so the greater one is the shorter way. Moving -80 and then
    // -50, for example, passes because -50 > -80.
    EXPECT_GT(view->getContentPosition().y - early, early - released);  // slower now
    loop::advance(10000);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GE(view->getContentPosition().y, -1500);
    EXPECT_LE(view->getContentPosition().y, 0);
    EXPECT_EQ(phases.back(), "stopped");
}

TEST_F(ScrollViewTest, StrongFlickHitsTheBottomAndSettlesThere) {
    auto view = makeView(800);
    // The drag covers 200 of the 300 points there are to scroll, so the last 100 must come from
    // the glide.
    input::drag({375, 900}, {375, 700}, 2);
    loop::advance(3000);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -300);  // 500 - 800
    ASSERT_FALSE(limits.empty());
    EXPECT_EQ(limits.front(), "up");
}

TEST_F(ScrollViewTest, TouchDuringFlickStopsIt) {
    auto view = makeView();
    input::drag({375, 900}, {375, 600}, 5);
    loop::advance(6 * loop::kFrameMs + 50);
    input::injectTouch("began", 375, 700);
    loop::advance(loop::kFrameMs);
    // Read one frame after the touch, once the view has had the chance to handle it. Any glide
    // left over would show in the next 500 ms.
    const double held = view->getContentPosition().y;
    loop::advance(500);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, held);
}

TEST_F(ScrollViewTest, LockedAxisNeverMoves) {
    ScrollViewOptions o;
    o.x = 375;
    o.y = 667;
    o.width = 750;
    o.height = 500;
    o.verticalScrollDisabled = true;
    auto view = newScrollView(o);
    // Content 1898 wide in a view of 750 can scroll to 750 - 1898 = -1148, the bound used below.
    view->insert(display::newRect(nullptr, 949, 250, 1898, 500));
    input::drag({600, 667}, {100, 400}, 5);
    loop::advance(3000);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);
    EXPECT_LT(view->getContentPosition().x, 0);
    EXPECT_GE(view->getContentPosition().x, -1148);
    // Setting the position from code obeys the same rules as a finger: x is clamped to its limit
    // and the locked y ignores the -50.
    view->setContentPosition(-5000, -50);
    EXPECT_DOUBLE_EQ(view->getContentPosition().x, -1148);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);
}

TEST_F(ScrollViewTest, ScrollBarsOnlyWhenAsked) {
    // makeView has already inserted a block, yet the count stays at 2: inserted objects go into
    // the content, not among the view's own children.
    auto hidden = makeView();
    EXPECT_EQ(hidden->numChildren(), 2);  // background and clip
    ScrollViewOptions o;
    o.width = 400;
    o.height = 500;
    o.hideScrollBar = false;
    auto shown = newScrollView(o);
    shown->insert(display::newRect(nullptr, 200, 1000, 400, 2000));
    ASSERT_EQ(shown->numChildren(), 4);
    EXPECT_GT(shown->child(3)->alpha, 0);  // the vertical bar: the content is taller
    EXPECT_EQ(shown->child(4)->alpha, 0);  // nothing to scroll sideways
    const double top = shown->child(3)->y;
    // The far end of the range, 500 - 2000. The bar moves down while the content moves up.
    shown->setContentPosition(0, -1500);
    EXPECT_GT(shown->child(3)->y, top);
}

TEST_F(ScrollViewTest, ScrollToPositionAnimatesAndCompletesOnce) {
    auto view = makeView();
    int completed = 0;
    view->scrollToPosition({.y = -300, .time = 400, .onComplete = [&] { ++completed; }});
    loop::advance(200);
    const double half = view->getContentPosition().y;
    // At 200 of 400 ms a steady pace would stand at exactly -150.
    EXPECT_LT(half, -150);  // eased out: more than half way
    EXPECT_GT(half, -300);
    loop::advance(250);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -300);
    EXPECT_EQ(completed, 1);
    // Keeps the loop running well after the end, so that a second call of the callback would be
    // counted.
    loop::advance(500);
    EXPECT_EQ(completed, 1);
}

TEST_F(ScrollViewTest, DragCancelsScrollToPosition) {
    auto view = makeView();
    int completed = 0;
    view->scrollToPosition({.y = -300, .time = 400, .onComplete = [&] { ++completed; }});
    loop::advance(100);
    const double stopped = view->getContentPosition().y;
    // The touch begins at the very moment `stopped` was read, so the only movement left is the
    // drag's own 10 points.
    slowDrag({375, 700}, {375, 690}, 1);
    loop::advance(1000);
    EXPECT_EQ(completed, 0);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, stopped - 10);
}

TEST_F(ScrollViewTest, ButtonHandsItsDragToTheList) {
    auto view = makeView();
    auto button = display::newRect(nullptr, 200, 100, 300, 80);
    view->insert(button);
    std::vector<std::string> seen;
    button->addEventListener("touch", [&](Event& e) {
        seen.push_back(e.phase);
        // The button takes the touch first, and gives it up to the view once the finger has moved
        // more than 5 points.
        if (e.phase == "began") input::setFocus(button, e.id);
        if (e.phase == "moved" && std::abs(e.y - e.yStart) > 5) view->takeFocus(e);
        return true;
    });
    // With the content at 0, the button's centre at content y 100 stands at screen y 417 + 100 =
    // 517.
    const double y = kTop + 100;
    slowDrag({375, y}, {375, y - 100}, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved"}));  // nothing more reaches the button
    // Handed over at the first move (10 points), so the content followed the other 90.
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -90);
}

TEST_F(ScrollViewTest, ContentScrolledOutOfViewCannotBeTouched) {
    auto view = makeView();
    auto button = display::newRect(nullptr, 200, 40, 300, 80);
    view->insert(button);
    int taps = 0;
    button->addEventListener("tap", [&](Event&) { return ++taps > 0; });
    view->setContentPosition(0, -200);  // the button now sits above the view's top edge
    input::tapAt(375, kTop - 120);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(taps, 0);
    // The counterpart of the check above: back at 0 the button's centre is at 417 + 40 = 457, and
    // a tap there is counted.
    view->setContentPosition(0, 0);
    input::tapAt(375, kTop + 40);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, RemovedDuringFlickStopsCleanly) {
    auto view = makeView();
    input::drag({375, 900}, {375, 600}, 5);
    loop::advance(8 * loop::kFrameMs);
    // The local pointer still holds the view, so what is tested is a glide whose view has left the
    // display while the object lives on. Getting through the next 500 ms is the whole check.
    view->removeSelf();
    loop::advance(500);
    SUCCEED();
}

class TableViewTest : public enginetest::HeadlessTest {
  protected:
    // Row indices start at 1 while the loop starts at 0, so row n carries (n - 1) * 10 as its
    // params: row 3 holds 20.
    std::shared_ptr<TableView> makeTable(int rows) {
        TableViewOptions o;
        o.scroll.x = 375;
        o.scroll.y = 667;
        o.scroll.width = 400;
        o.scroll.height = 500;
        o.onRowRender = [this](const RowEvent& e) {
            rendered.push_back(e.row->index);
            auto label = display::newRect(e.row, 200, 25, 100, 20);
            label->name = "label";
        };
        o.onRowTouch = [this](const RowEvent& e) {
            touches.push_back(e.phase + std::to_string(e.row->index));
        };
        auto table = newTableView(o);
        for (int i = 0; i < rows; ++i)
            table->insertRow({.rowHeight = 50, .params = std::make_shared<nlohmann::json>(i * 10)});
        return table;
    }
    std::vector<int> rendered;
    std::vector<std::string> touches;
    static constexpr double kTop = 667 - 250;
};

TEST_F(TableViewTest, RendersOnlyVisibleRowsAndRecyclesFarOnes) {
    auto table = makeTable(1000);
    EXPECT_EQ(table->getNumRows(), 1000);
    EXPECT_EQ(table->renderedCount(), 11);  // rows 1..10 plus the one touching the bottom edge
    EXPECT_EQ(rendered.front(), 1);
    EXPECT_EQ(table->renderedRow(3)->params(), 20);
    EXPECT_DOUBLE_EQ(table->contentHeight(), 50000);
    // 20000 / 50 = 400 rows lie above the view, so row 401 is the first in sight.
    table->setContentPosition(0, -20000);  // rows 401..411
    EXPECT_EQ(table->renderedRow(1), nullptr);
    ASSERT_NE(table->renderedRow(401), nullptr);
    EXPECT_NE(table->renderedRow(410), nullptr);
    EXPECT_LE(table->renderedCount(), 12);
    // A short way back keeps the rows already built.
    rendered.clear();
    // The top edge is now at 19900, where row 399 starts. Row 398 only touches that edge and is
    // not built, unlike a row touching the bottom edge.
    table->setContentPosition(0, -19900);
    EXPECT_EQ(rendered, (std::vector<int>{399, 400}));
}

TEST_F(TableViewTest, DragScrollsAndRendersRowsComingIntoView) {
    auto table = makeTable(100);
    // Screen y 900 is content y 900 - 417 = 483, inside row 10 (450 to 500). That row is pressed
    // first, then cancelled when the drag turns into scrolling, so it gets neither release nor
    // tap.
    slowDrag({375, 900}, {375, 500}, 8);
    EXPECT_DOUBLE_EQ(table->getContentPosition().y, -400);
    EXPECT_NE(table->renderedRow(18), nullptr);
    EXPECT_EQ(touches, (std::vector<std::string>{"press10", "cancelled10"}));
}

TEST_F(TableViewTest, TapOnRowPressesReleasesAndTaps) {
    auto table = makeTable(20);
    input::tapAt(375, kTop + 2 * 50 + 25);  // row 3
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(touches, (std::vector<std::string>{"press3", "release3", "tap3"}));
}

TEST_F(TableViewTest, ScrollToYDeleteAllAndReload) {
    auto table = makeTable(100);
    table->scrollToY({.y = -1000, .time = 200});
    loop::advance(250);
    EXPECT_DOUBLE_EQ(table->getContentPosition().y, -1000);
    EXPECT_NE(table->renderedRow(21), nullptr);
    rendered.clear();
    table->reloadData();
    // Reloading builds the rows in sight afresh and keeps the position: 1000 / 50 = 20 rows are
    // above, so row 21 comes first.
    EXPECT_EQ(rendered.front(), 21);
    table->deleteAllRows();
    EXPECT_EQ(table->getNumRows(), 0);
    EXPECT_EQ(table->renderedCount(), 0);
    EXPECT_DOUBLE_EQ(table->getContentPosition().y, 0);
}

}  // namespace
