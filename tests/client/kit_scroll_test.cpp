/*
 * Drives the scroll view with injected touches and a clock advanced by hand, then reads its
 * content position to check dragging, flicking, programmed scrolling and locks. The position
 * starts at 0 and grows negative as the content moves left or up; its lower limit is the view's
 * size minus the content's size. Timing is part of the input, because the pause between the last
 * move and the release decides whether a flick follows.
 */
#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "kit_support.h"
#include "tools/common.h"
#include "ui/module/cusScrollView.h"

namespace {

using engine::input::injectTouch;

class ScrollView : public kittest::KitTest {
  protected:
    // A 750 x 400 area centred at (375, 600) with content of the given size.
    std::shared_ptr<ui::CusScrollView> make(double contentW, double contentH, bool lockVertical = false) {
        auto view =
            ui::newCusScrollView({.width = 750, .height = 400, .verticalScrollDisabled = lockVertical});
        view->x = 375;
        view->y = 600;
        auto content = engine::display::newRect(0, 0, contentW, contentH);
        // With a top left anchor the content starts exactly at the view's edge, so the expected
        // limits are plain differences such as 750 - 3000 = -2250.
        content->anchorX = content->anchorY = 0;
        view->insert(content);
        return view;
    }
    // Injects one phase and then lets time pass. A long ms after "moved" makes the finger rest
    // before it lifts, which keeps the release from turning into a flick.
    static void touch(const char* phase, double x, double y, double ms = engine::loop::kFrameMs) {
        injectTouch(phase, x, y);
        advance(ms);
    }
    static double x(const ui::CusScrollView& v) { return v.getContentPosition().x; }
    static double y(const ui::CusScrollView& v) { return v.getContentPosition().y; }
};

TEST_F(ScrollView, drag_stays_within_limits) {
    auto wide = make(1898, 400, true);
    touch("began", 400, 600);
    touch("moved", 100, 650, 200);
    // The finger went from 400 to 100, so the content follows by -300; the 50 points downwards are
    // ignored because the vertical axis is locked.
    EXPECT_DOUBLE_EQ(x(*wide), -300);
    EXPECT_DOUBLE_EQ(y(*wide), 0);
    touch("moved", -2000, 300, 200);
    // The lower limit is 750 - 1898 = -1148, however far the finger goes on.
    EXPECT_DOUBLE_EQ(x(*wide), -1148);
    touch("moved", 2000, 900, 200);
    EXPECT_DOUBLE_EQ(x(*wide), 0);
    touch("ended", 2000, 900, 200);
    EXPECT_DOUBLE_EQ(y(*wide), 0);
    wide->removeSelf();

    // Content smaller than the view has no range to move in, so both axes stay at 0 without being
    // locked.
    auto narrow = make(300, 200);
    touch("began", 400, 600);
    touch("moved", 100, 400, 200);
    touch("ended", 100, 400, 200);
    EXPECT_DOUBLE_EQ(x(*narrow), 0);
    EXPECT_DOUBLE_EQ(y(*narrow), 0);
}

TEST_F(ScrollView, release_flicks_only_when_fast_and_far) {
    struct Case {
        const char* what;
        double travel, waitAfterMove;
        bool flicks;
    };
    // The cases sit on either side of both limits: 11 points are enough and 10 are not, and a
    // pause of 40 ms still flicks while 50 ms does not.
    const Case cases[] = {
        {"11 points, 40 ms after the last move", 11, 40, true},
        {"10 points", 10, 0, false},
        {"11 points, 50 ms after the last move", 11, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make(3000, 400, true);
        touch("began", 500, 600);
        injectTouch("moved", 500 - c.travel, 600);
        advance(engine::loop::kFrameMs);  // the move's frame
        advance(c.waitAfterMove - engine::loop::kFrameMs);
        // Sampled before the finger lifts, so the distance dragged is not mistaken for a flick.
        const double released = x(*view);
        injectTouch("ended", 500 - c.travel, 600);
        advance(1);
        advance(500);
        EXPECT_EQ(x(*view) < released, c.flicks);
        view->removeSelf();
    }
}

TEST_F(ScrollView, flick_slows_by_the_friction_each_frame) {
    auto view = make(20000, 400, true);
    // 300 points over 150 ms: 300 / (150 / 16.67) = 33.3 points per frame at the start.
    touch("began", 700, 600);
    // The helper already spent one frame, so 1 + 7 + 1 = 9 frames, or 150 ms, pass before the
    // release. Moving only in the last of them keeps the pause before lifting short enough for a
    // flick.
    advance(7 * engine::loop::kFrameMs);
    injectTouch("moved", 400, 600);
    advance(engine::loop::kFrameMs);
    injectTouch("ended", 400, 600);
    advance(engine::loop::kFrameMs);  // nine frames after the touch began
    // The release frame already took the first step.
    std::vector<double> xs{-300, x(*view)};
    for (int i = 0; i < 2; ++i) {
        advance(engine::loop::kFrameMs);
        xs.push_back(x(*view));
    }
    // The first step has the full starting speed; friction multiplies the steps after it, so the
    // ratio of neighbouring steps is the friction itself.
    const double d1 = xs[1] - xs[0], d2 = xs[2] - xs[1], d3 = xs[3] - xs[2];
    EXPECT_NEAR(d1, -300 / (150 / engine::loop::kFrameMs), 1e-6);
    EXPECT_NEAR(d2 / d1, ui::kFlickFriction, 1e-9);
    EXPECT_NEAR(d3 / d2, ui::kFlickFriction, 1e-9);
    // It stops once the speed is at or below 0.5 points per frame.
    advance(10000);
    const double stopped = x(*view);
    advance(1000);
    EXPECT_DOUBLE_EQ(x(*view), stopped);
}

TEST_F(ScrollView, touch_during_flick_stops_it) {
    auto view = make(20000, 400, true);
    touch("began", 700, 600);
    touch("moved", 400, 600);
    touch("ended", 400, 600);
    advance(100);
    touch("began", 400, 600);
    // Read after the touch's own frame, so a flick that still ran would show in the next 300 ms.
    const double held = x(*view);
    advance(300);
    EXPECT_DOUBLE_EQ(x(*view), held);
    touch("ended", 400, 600, 300);
}

TEST_F(ScrollView, scroll_to_position_moves_linearly_and_a_drag_cancels_it) {
    auto view = make(3000, 1000);
    view->setViewPosition(-1000, -300);
    int done = 0, calls = 0;
    view->_listener = [&] { ++calls; };
    // Leaving out y keeps the vertical position at -300. Being halfway after 200 ms and finished
    // by 420 ms fits a default run of about 400 ms.
    view->scrollToPosition({.x = 0, .onComplete = [&] { ++done; }});
    advance(200);
    EXPECT_NEAR(x(*view), -500, 20);
    EXPECT_DOUBLE_EQ(y(*view), -300);
    advance(220);
    EXPECT_DOUBLE_EQ(x(*view), 0);
    EXPECT_EQ(done, 1);
    // The listener follows the movement frame by frame: 420 ms hold about 25 frames.
    EXPECT_GT(calls, 20);

    view->scrollToPosition({.x = -1000, .onComplete = [&] { ++done; }});
    advance(100);
    // A finger on the view ends the programmed scroll for good. Its onComplete is not called, so
    // done stays at 1 from the first scroll.
    touch("began", 400, 600);
    advance(500);
    EXPECT_EQ(done, 1);
    EXPECT_GT(x(*view), -1000);
    touch("ended", 400, 600);
}

TEST_F(ScrollView, locks_and_set_view_position) {
    auto view = make(3000, 3000);
    view->setIsLocked(true);
    EXPECT_TRUE(view->horizontalScrollDisabled);
    EXPECT_TRUE(view->verticalScrollDisabled);
    // Naming an axis changes that axis alone; without a name both are set.
    view->setIsLocked(false, "vertical");
    EXPECT_TRUE(view->horizontalScrollDisabled);
    EXPECT_FALSE(view->verticalScrollDisabled);
    view->setIsLocked(false);

    view->setViewPosition(100, 0);
    EXPECT_DOUBLE_EQ(x(*view), 0);
    view->setViewPosition(-5000, 0);
    EXPECT_DOUBLE_EQ(x(*view), -2250);
    view->setViewPosition(-5000, -5000);
    // The vertical limit is 400 - 3000 = -2600.
    EXPECT_DOUBLE_EQ(y(*view), -2600);
}

TEST_F(ScrollView, removed_during_a_flick_stops_cleanly) {
    auto view = make(20000, 400, true);
    int calls = 0;
    view->_listener = [&] { ++calls; };
    touch("began", 700, 600);
    touch("moved", 400, 600);
    touch("ended", 400, 600);
    common::cleanGroups(view);
    // Counted after the removal, so any flick step that still ran would raise the number.
    const int before = calls;
    advance(500);
    EXPECT_EQ(calls, before);
}

}  // namespace
