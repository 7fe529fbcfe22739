/*
 * Feeds touches, taps, drags and keys into the headless engine and checks who hears them and in
 * what order. Input is queued first and delivered when the loop advances, so tests inject, advance
 * and then compare a log. Touches and taps go to display objects by hit testing unless an object
 * holds the focus for that touch id, while keys go to runtime listeners, newest first. A listener
 * that returns true stops the event from going further.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/input/Runtime.h"

using namespace engine;

namespace {

class InputTouch : public enginetest::HeadlessTest {
  protected:
    // Records "name:phase" of every touch or tap the object hears; consumes when asked.
    void listen(const ObjectPtr& o, const std::string& label, bool consume) {
        // The label and the flag are captured by copy because the listeners outlive this call; the
        // log is reached through the fixture.
        for (const char* ev : {"touch", "tap"})
            o->addEventListener(ev, [this, label, consume](Event& e) {
                log.push_back(label + ":" + (e.name == "tap" ? "tap" : e.phase));
                return consume;
            });
    }
    std::vector<std::string> log;
};

TEST_F(InputTouch, hit_testing_respects_visibility_alpha_and_container_clipping) {
    struct Case {
        const char* what;
        double alpha;
        bool visible, hitTestable;
        double tapX;  // the rect spans 100..200 inside a container clipping at 150
        bool hit;
    };
    // The container shows x 50..150 and the rect covers 100..200, so 120 lies in both while 175
    // lies in the rect but beyond the clip. isHitTestable overrides both zero alpha and
    // invisibility.
    const Case cases[] = {
        {"plain", 1, true, false, 120, true},
        {"alpha 0.01 sensor", 0.01, true, false, 120, true},
        {"alpha 0", 0, true, false, 120, false},
        {"alpha 0 but hit-testable", 0, true, true, 120, true},
        {"invisible", 1, false, false, 120, false},
        {"invisible but hit-testable", 1, false, true, 120, true},
        {"clipped away by the container", 1, true, false, 175, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = display::newContainer(nullptr, 100, 400, 100, 300);  // x 50..150
        auto r = display::newRect(box.get(), 50, 0, 100, 100);          // content x 100..200
        r->alpha = c.alpha;
        r->isVisible = c.visible;
        r->isHitTestable = c.hitTestable;
        const auto hits = input::hitTest(c.tapX, 300);
        // The front of the list is the topmost hit; the empty check has to come first because
        // front() on an empty vector is undefined.
        EXPECT_EQ(!hits.empty() && hits.front() == r, c.hit);
        box->removeSelf();
    }
}

TEST_F(InputTouch, unconsumed_touches_reach_objects_beneath_and_consumed_ones_stop) {
    auto group = display::newGroup();
    auto bottom = display::newRect(group.get(), 100, 100, 100, 100);
    auto top = display::newRect(group.get(), 100, 100, 50, 50);
    listen(group, "group", false);
    listen(bottom, "bottom", true);
    listen(top, "top", false);
    input::injectTouch("began", 100, 100);
    EXPECT_TRUE(log.empty()) << "injected input waits for the next frame";
    loop::advance(loop::kFrameMs);
    // Delivery runs from the topmost child down and then to the group. The top rect lets the touch
    // through and the bottom one consumes it, so the group hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));
    log.clear();
    // The top rect covers 75..125 and the bottom one 50..150. Nobody took the focus, so the
    // release is hit-tested afresh and misses the rect that heard "began".
    input::injectTouch("ended", 140, 140);  // outside top, inside bottom
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"bottom:ended"}));
    log.clear();
    bottom->removeEventListeners("touch");
    input::injectTouch("began", 60, 60);  // only the group (through its child) remains
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"group:began"}));
}

TEST_F(InputTouch, focus_keeps_a_touch_on_its_object_until_it_ends) {
    auto a = display::newRect(100, 100, 50, 50);
    auto b = display::newRect(300, 100, 50, 50);
    listen(b, "b", true);
    a->addEventListener("touch", [&](Event& e) {
        log.push_back("a:" + e.phase);
        // Focus is tied to the touch id, so the moves and the release that follow come here
        // wherever they happen.
        if (e.phase == "began") input::setFocus(a, e.id);
        return true;
    });
    input::injectTouch("began", 100, 100, 3);
    input::injectTouch("moved", 300, 100, 3);  // over b, still a's
    input::injectTouch("ended", 300, 100, 3);
    input::injectTouch("began", 300, 100, 3);  // a new touch: focus was released
    // The four events arrive in a single frame in the order they were queued, so the focus must
    // already be released when the second "began" is handled.
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began"}));
    EXPECT_EQ(input::focus(3), nullptr);
    // Focus on one id does not capture another touch.
    log.clear();
    // Touch 1 is bound to a, yet touch 2 over b is still hit-tested normally.
    input::setFocus(a, 1);
    input::injectTouch("began", 300, 100, 2);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"b:began"}));
    input::setFocus(nullptr, 1);
    EXPECT_EQ(input::focus(1), nullptr);
}

TEST_F(InputTouch, take_focus_hands_the_rest_of_a_touch_to_a_list) {
    auto list = display::newRect(100, 100, 200, 200);
    auto button = display::newRect(100, 100, 50, 50);
    listen(list, "list", true);
    button->addEventListener("touch", [&](Event& e) {
        log.push_back("button:" + e.phase);
        if (e.phase == "began") input::setFocus(button, e.id);
        if (e.phase == "moved") input::takeFocus(list, e);
        return true;
    });
    // Two steps give moves to y 130 and 160. The button hears the first and hands the touch over,
    // so the list gets the second move and the release without having heard a "began".
    input::drag({100, 100}, {100, 160}, 2);
    loop::advance(loop::kFrameMs * 3);
    // The button hears no "cancelled": to it that would be a release inside.
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "list:moved", "list:ended"}));
}

TEST_F(InputTouch, a_button_may_remove_its_own_screen_in_its_release_handler) {
    auto screen = display::newGroup();
    auto beneath = display::newRect(375, 667, 750, 1334);
    // Created after the screen, this rect would otherwise cover the button and take its touches.
    beneath->toBack();
    listen(beneath, "beneath", true);
    auto button = display::newRect(screen.get(), 200, 200, 100, 60);
    // A strong reference in the listener would form a cycle from screen to button to closure and
    // back, and the screen would outlive its removal.
    WeakObject weakScreen = screen;
    button->addEventListener("touch", [weakScreen](Event& e) {
        if (e.phase == "ended")
            if (auto s = weakScreen.lock()) s->removeSelf();
        return true;
    });
    button.reset();
    screen.reset();  // the stage holds the only reference
    // Queues a press, a release and a tap. The release handler destroys the screen, and the button
    // with it, while its own event is still being delivered, so the dispatch has to keep alive
    // what it is using.
    input::tapAt(200, 200);
    loop::advance(loop::kFrameMs);
    EXPECT_FALSE(isAlive(weakScreen));
    EXPECT_EQ(stage()->numChildren(), 1);
    // The tap that follows the removal goes to what is now on top.
    EXPECT_EQ(log, (std::vector<std::string>{"beneath:tap"}));
}

TEST_F(InputTouch, taps_are_separate_events_and_double_taps_count) {
    auto r = display::newRect(100, 100, 100, 100);
    listen(r, "r", false);
    std::vector<int> taps;
    r->addEventListener("tap", [&](Event& e) { return taps.push_back(e.numTaps), true; });
    ASSERT_TRUE(input::tapObject(r));
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"r:began", "r:ended", "r:tap"}));
    // Device touches make taps themselves; two quick ones make a double tap, a drag none.
    taps.clear();
    // A release 2 and 1 units away from the press still makes a tap, and a second one 100 ms later
    // counts as number 2. The third press ends 40 units away and yields no tap.
    for (int i = 0; i < 2; ++i) {
        input::deviceTouch("began", 100, 100, 0);
        input::deviceTouch("ended", 102, 101, 0);
        loop::advance(100);
    }
    input::deviceTouch("began", 100, 100, 0);
    input::deviceTouch("ended", 140, 100, 0);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(taps, (std::vector<int>{1, 2}));
    EXPECT_FALSE(input::tapObject(nullptr));
    // Made without display::, so it is not on the stage and cannot be tapped.
    auto detached = std::make_shared<Rect>(10, 10);
    EXPECT_FALSE(input::tapObject(detached));
}

TEST_F(InputTouch, drag_moves_one_step_per_frame) {
    auto r = display::newRect(375, 667, 750, 1334);
    std::vector<Point> moves;
    r->addEventListener("touch", [&](Event& e) {
        if (e.phase == "moved") {
            moves.push_back({e.x, e.y});
            // The start point stays that of the press throughout the drag.
            EXPECT_EQ(e.xStart, 100);
        }
        return true;
    });
    // Three steps from y 100 to 400 give moves to 200, 300 and 400. The first frame delivers the
    // press and the second the first move, hence one move after two frames. Two more frames finish
    // the drag, release included.
    input::drag({100, 100}, {100, 400}, 3);
    loop::advance(loop::kFrameMs * 2);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_TRUE(input::hasPending());
    loop::advance(loop::kFrameMs * 2);
    // Must be fatal, since the next line indexes the third move.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_DOUBLE_EQ(moves[2].y, 400);
    EXPECT_FALSE(input::hasPending());
}

TEST_F(InputTouch, back_key_goes_to_the_newest_runtime_listener_first) {
    std::vector<std::string> heard;
    runtime::addKeyListener(
        [&](Event& e) { return heard.push_back("old:" + e.keyName + ":" + e.phase), true; });
    const ListenerId newer = runtime::addKeyListener([&](Event& e) {
        heard.push_back("new:" + e.phase);
        // The older listener therefore misses "down" but still gets "up", as the log below shows.
        return e.phase == "down";  // lets "up" through
    });
    input::pressBack();
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"new:down", "new:up", "old:back:up"}));
    heard.clear();
    runtime::removeKeyListener(newer);
    input::injectKey("a", "down");
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"old:a:down"}));
}

TEST_F(InputTouch, key_listeners_removed_during_dispatch_are_skipped) {
    std::vector<std::string> heard;
    const ListenerId oldest = runtime::addKeyListener([&](Event&) { return heard.push_back("oldest"), true; });
    ListenerId middle = 0;
    // This listener would consume the key, so the oldest one hearing it proves that it was
    // skipped.
    middle = runtime::addKeyListener([&](Event&) { return heard.push_back("middle"), true; });
    runtime::addKeyListener([&](Event&) {
        heard.push_back("newest");
        runtime::removeKeyListener(middle);  // a dialog closing itself and the one beneath
        // Although newer than the others, a listener added during the dispatch does not hear the
        // key being delivered.
        runtime::addKeyListener([&](Event&) { return heard.push_back("added"), true; });
        return false;
    });
    input::injectKey("back", "down");
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"newest", "oldest"}));
    runtime::removeKeyListener(oldest);
}

}  // namespace
