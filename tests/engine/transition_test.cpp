/*
 * Drives property transitions through virtual time and checks values, callbacks and lifetimes on
 * display objects. A test starts transitions on `box` or on objects it makes, advances `loop` by a
 * known share of their duration and compares the property with the value worked out by hand.
 * Callbacks made by `note` append to the fixture's `log`, so one comparison covers both which
 * callbacks ran and in what order. The last tests mix in timers and frame listeners, since these
 * share the frame and the rules about removed objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

using namespace engine;

namespace {

class TransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The backend is set up before the loop is reset and before the first display object is
        // made. Each test gets a new `box` at 0, 0, so values left by another test do not matter.
        backend::initHeadless();
        loop::resetForTests();
        box = display::newRect(0, 0, 100, 50);
    }
    void TearDown() override { loop::resetForTests(); }

    std::shared_ptr<Rect> box;
    std::vector<std::string> log;
    // The callback captures the fixture by pointer and the text by value, so it may run long after
    // `note` has returned, as long as the fixture exists.
    transition::Callback note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

}  // namespace

TEST_F(TransitionTest, to_from_delta_and_delay_reach_their_values) {
    struct Case {
        const char* what;
        bool isFrom;
        bool delta;
        double delay;
        double startX;
        // The end value for "to" and the start value for "from"; with `delta` it is an offset from
        // the current value instead.
        double given;
        double atHalf;  // x when half the time has run (after the delay)
        double atEnd;
    };
    // With delta, "to" runs from 10 to 10 + 30 = 40 and passes 25 half way. "from" with delta
    // starts at 100 - 40 = 60, passes 80 and ends at the 100 that the object had before.
    const Case cases[] = {
        {"to", false, false, 0, 0, 100, 50, 100},
        {"to with delta", false, true, 0, 10, 30, 25, 40},
        {"from", true, false, 0, 100, 0, 50, 100},
        {"from with delta", true, true, 0, 100, -40, 80, 100},
        {"to after a delay", false, false, 200, 0, 100, 50, 100},
        {"from after a delay", true, false, 200, 100, 0, 50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        box->x = c.startX;
        transition::Options o{.props = {{"x", c.given}},
                              .time = 1000,
                              .delay = c.delay,
                              .delta = c.delta,
                              .onStart = note("start"),
                              .onComplete = note("complete")};
        c.isFrom ? transition::from(box, o) : transition::to(box, o);
        if (c.delay > 0) {
            // Stops one frame before the delay is over. A "from" transition has already put its
            // start value on the object by then, and onStart has not run yet, so it marks the end
            // of the delay and not the call.
            loop::advance(c.delay - loop::kFrameMs);
            EXPECT_DOUBLE_EQ(box->x, c.isFrom ? c.given : c.startX);  // waits; "from" shows its start
            EXPECT_TRUE(log.empty());
            loop::advance(loop::kFrameMs);
        }
        loop::advance(500);
        EXPECT_NEAR(box->x, c.atHalf, 1e-6);
        EXPECT_EQ(log, (std::vector<std::string>{"start"}));
        loop::advance(500);
        EXPECT_DOUBLE_EQ(box->x, c.atEnd);
        EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
        // Time beyond the end must bring neither a second completion nor another start.
        loop::advance(1000);
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST_F(TransitionTest, several_properties_and_transitions_on_one_object_with_easing) {
    // Three transitions run side by side on one object. After 100 ms the first has done a quarter
    // of its 400 ms: alpha has gone from 1 to 0.75 and width from 100 to 150.
    transition::to(box, {.props = {{"alpha", 0}, {"width", 300}, {"rotation", 90}}, .time = 400});
    transition::to(box, {.props = {{"y", 100}}, .time = 200, .easing = easing::inQuad});
    // The unknown name must not stop its neighbour, so xScale is still expected to reach 2.
    transition::to(box, {.props = {{"noSuchProperty", 5}, {"xScale", 2}}, .time = 200});  // unknown skipped
    loop::advance(100);
    EXPECT_NEAR(box->y, 25, 1e-6);  // inQuad at half: a quarter
    EXPECT_NEAR(box->alpha, 0.75, 1e-6);
    EXPECT_NEAR(box->width(), 150, 1e-6);
    loop::advance(300);
    EXPECT_DOUBLE_EQ(box->y, 100);
    EXPECT_DOUBLE_EQ(box->xScale, 2);
    EXPECT_DOUBLE_EQ(box->alpha, 0);
    EXPECT_DOUBLE_EQ(box->width(), 300);
    EXPECT_DOUBLE_EQ(box->rotation, 90);
    // Finished transitions are no longer counted for the object.
    EXPECT_EQ(transition::countOf(box.get()), 0);
}

TEST_F(TransitionTest, iterations_restart_from_the_start_values) {
    int completions = 0;
    transition::to(
        box, {.props = {{"x", 100}}, .time = 300, .iterations = 3, .onComplete = [&] { ++completions; }});
    // The first run ends at 300 and the second starts again from 0, so x is 50 at 450 ms. Had the
    // runs added up, x would be 150.
    loop::advance(450);  // half way through the second run
    EXPECT_NEAR(box->x, 50, 1e-6);
    loop::advance(450);
    EXPECT_DOUBLE_EQ(box->x, 100);
    // onComplete belongs to the whole series: one call after the third run, not one for each run.
    EXPECT_EQ(completions, 1);

    const auto endless = transition::to(box, {.props = {{"y", 10}}, .time = 100, .iterations = 0});
    // A hundred runs of 100 ms, and with zero iterations the handle still exists.
    loop::advance(10000);
    EXPECT_TRUE(transition::exists(endless));
}

TEST_F(TransitionTest, chained_transition_starts_where_the_first_ended) {
    // The second transition is made inside the completion of the first, when x already holds its
    // end value of 100, and takes that as its start.
    transition::to(box, {.props = {{"x", 100}}, .time = 200, .onComplete = [this] {
                             transition::to(box, {.props = {{"x", 0}}, .time = 200});
                         }});
    loop::advance(200);
    EXPECT_DOUBLE_EQ(box->x, 100);
    loop::advance(100);
    // The check is tight enough to notice a start one frame late: after about 83 of 200 ms x would
    // still be near 58.
    EXPECT_NEAR(box->x, 50, 1e-6);  // the second runs from the moment it was made
    loop::advance(200);
    EXPECT_DOUBLE_EQ(box->x, 0);
}

TEST_F(TransitionTest, cancel_by_handle_object_tag_and_all) {
    auto other = display::newRect(0, 0, 10, 10);
    // No `.time` is given in this test, so it leans on the default: long enough that the y
    // transition still runs after 200 ms, short enough that the one tagged "b" completes within
    // 600 ms.
    const auto a1 = transition::to(box, {.props = {{"x", 100}}, .tag = "a", .onCancel = note("a1")});
    transition::to(other, {.props = {{"x", 100}}, .tag = "a", .onCancel = note("a2")});
    transition::to(other,
                   {.props = {{"y", 100}}, .tag = "b", .onComplete = note("b done"), .onCancel = note("b")});
    transition::to(box, {.props = {{"y", 100}}, .onComplete = note("y done"), .onCancel = note("y")});
    loop::advance(100);
    transition::cancelTag("a");
    // No frame has run since cancelTag, so onCancel is called within the cancelling call, here in
    // the order in which the transitions were made.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    const double frozen = box->x;
    loop::advance(100);
    EXPECT_DOUBLE_EQ(box->x, frozen);
    transition::cancel(a1);  // already cancelled: nothing
    // Cancels by object what is left on `box`, the y transition. The one tagged "b" moves `other`
    // and goes on to complete.
    transition::cancel(box.get());
    EXPECT_EQ(log.back(), "y");
    loop::advance(400);
    EXPECT_EQ(log.back(), "b done");
    transition::to(box, {.props = {{"x", 0}}, .onCancel = note("all1")});
    transition::to(other, {.props = {{"x", 0}}, .onCancel = note("all2")});
    transition::cancelAll();
    // Neither "y done" nor "b" appears: a transition reports its completion or its cancelling, not
    // both.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "y", "b done", "all1", "all2"}));
    transition::cancel(transition::TransitionId{0});

    // A whole tree: the group and everything below it, nothing outside.
    log.clear();
    auto tree = display::newGroup();
    auto inner = display::newGroup(tree.get());
    // The leaf sits two levels below `tree`, so cancelWithin has to descend further than the
    // direct children.
    auto leaf = display::newRect(inner.get(), 0, 0, 5, 5);
    transition::to(tree, {.props = {{"x", 1}}, .onCancel = note("tree")});
    transition::to(leaf, {.props = {{"x", 1}}, .onCancel = note("leaf")});
    transition::to(box, {.props = {{"x", 1}}, .onCancel = note("outside")});
    transition::cancelWithin(tree.get());
    EXPECT_EQ(log, (std::vector<std::string>{"tree", "leaf"}));
}

TEST_F(TransitionTest, pause_and_resume_shift_the_end) {
    struct Case {
        const char* what;
        // Captureless lambdas convert to these plain function pointers. Each takes both the handle
        // and the object, so that one loop can drive the four ways of naming a transition, and
        // ignores what it does not need.
        void (*pause)(transition::TransitionId, DisplayObject*);
        void (*resume)(transition::TransitionId, DisplayObject*);
    };
    const Case cases[] = {
        {"handle", [](transition::TransitionId id, DisplayObject*) { transition::pause(id); },
         [](transition::TransitionId id, DisplayObject*) { transition::resume(id); }},
        {"object", [](transition::TransitionId, DisplayObject* o) { transition::pause(o); },
         [](transition::TransitionId, DisplayObject* o) { transition::resume(o); }},
        {"tag", [](transition::TransitionId, DisplayObject*) { transition::pauseTag("t"); },
         [](transition::TransitionId, DisplayObject*) { transition::resumeTag("t"); }},
        {"all", [](transition::TransitionId, DisplayObject*) { transition::pauseAll(); },
         [](transition::TransitionId, DisplayObject*) { transition::resumeAll(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box->x = 0;
        bool done = false;
        const auto id = transition::to(
            box, {.props = {{"x", 100}}, .time = 400, .tag = "t", .onComplete = [&] { done = true; }});
        loop::advance(200);
        // Half of the 400 ms has run. The pause of 1000 ms exceeds the rest, so a transition
        // measuring from its original start would be finished on resume; instead x goes on from 50
        // and reaches 75 after 100 ms more.
        c.pause(id, box.get());
        loop::advance(1000);
        EXPECT_NEAR(box->x, 50, 1e-6);
        c.resume(id, box.get());
        loop::advance(100);
        EXPECT_NEAR(box->x, 75, 1e-6);
        EXPECT_FALSE(done);
        loop::advance(100);
        EXPECT_TRUE(done);
    }
}

TEST_F(TransitionTest, removed_object_never_completes_and_its_timer_and_frame_listener_never_run) {
    auto group = display::newGroup();
    auto child = display::newRect(group.get(), 0, 0, 10, 10);
    int timerFired = 0;
    transition::to(
        child,
        {.props = {{"x", 100}}, .time = 300, .onComplete = note("complete"), .onCancel = note("cancel")});
    // One timer belongs to the child and one to the group, both due at 200 ms, after the removal
    // at 100 ms. That covers an owner removed directly and one removed along with its parent.
    timer::performWithDelay(
        200, [&](const timer::TimerEvent&) { ++timerFired; }, 0, child);
    timer::performWithDelay(
        200, [&](const timer::TimerEvent&) { ++timerFired; }, 1, group);
    int frames = 0;
    const auto listener = frame::addListener([&](const frame::FrameEvent&) { ++frames; }, child);
    loop::advance(100);
    const int framesBefore = frames;
    EXPECT_GT(framesBefore, 0);
    group->removeSelf();  // the child dies with its parent
    loop::advance(1000);
    // Removal is silent: onCancel is not called either, unlike with an explicit cancel.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(timerFired, 0);
    EXPECT_EQ(frames, framesBefore);
    EXPECT_FALSE(frame::hasListener(listener));
    EXPECT_EQ(transition::countOf(child.get()), 0);

    // Objects already dead when the transition or timer is made.
    transition::to(child, {.props = {{"x", 0}}, .onComplete = note("late")});
    timer::performWithDelay(
        0, [&](const timer::TimerEvent&) { ++timerFired; }, 1, child);
    loop::advance(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(timerFired, 0);
}

TEST_F(TransitionTest, callbacks_may_remove_their_object_and_cancel_others) {
    auto other = display::newRect(0, 0, 10, 10);
    const auto second =
        transition::to(other, {.props = {{"x", 100}}, .time = 200, .onCancel = note("other")});
    // This completion runs at 100 ms, while `second` is still under way. "other" comes before
    // "first" in the log because cancel calls onCancel before it returns.
    transition::to(box, {.props = {{"x", 100}}, .time = 100, .onComplete = [&] {
                             box->removeSelf();
                             transition::cancel(second);
                             log.push_back("first");
                         }});
    loop::advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "first"}));
    EXPECT_TRUE(box->isDead());
}

TEST_F(TransitionTest, one_frame_runs_timers_then_transitions_then_frame_listeners) {
    // Registered in the reverse of the expected order, so the log shows that the kind of callback
    // decides and not the time of registration. A duration of zero still waits for the next frame
    // before onStart.
    frame::addListener([this](const frame::FrameEvent&) { log.push_back("frame"); });
    transition::to(box, {.props = {{"x", 1}}, .time = 0, .onStart = note("transition")});
    timer::performWithDelay(0, [this](const timer::TimerEvent&) { log.push_back("timer"); });
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "transition", "frame"}));
}
