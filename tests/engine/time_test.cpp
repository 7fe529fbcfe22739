/*
 * Checks the engine's clock, easing curves, timers and frame listeners against the virtual time
 * kept by `loop`. The tests move that time with loop::advance, which runs the frames in between,
 * so each firing lands on a predictable frame. Loop state outlives a single test, so the TimeTest
 * fixture resets it on both sides; the Easing tests call the curve functions directly and use no
 * fixture. The TZ variable belongs to the whole process too, and ScopedTz puts it back when its
 * scope ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/display/Rect.h"
#include "engine/time/Clock.h"
#include "engine/time/Easing.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"

using namespace engine;

namespace {

// Sets TZ for one test and restores it afterwards.
class ScopedTz {
  public:
    explicit ScopedTz(const char* tz) {
        // The old value is copied into a string before setenv runs, because the pointer returned
        // by getenv may go stale once the environment changes.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", tz, 1);
    }
    ~ScopedTz() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
    }

  private:
    std::string old_;
    // Tells an unset TZ from one set to an empty string; `old_` is empty in both cases, but only
    // the first must end in unsetenv.
    bool had_ = false;
};

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override { loop::resetForTests(); }
    // Listeners in these tests capture local variables by reference, so whatever a test leaves
    // registered has to go before another test runs a frame.
    void TearDown() override { loop::resetForTests(); }
};

}  // namespace

TEST_F(TimeTest, epoch_clock_is_pinned_and_moves_with_the_virtual_clock) {
    // The quarter second shows the rounding: 1.5 s later the precise time is ...001.75, while
    // epochSeconds drops the fraction and gives ...001.
    clock::setEpochNow(1700000000.25);
    EXPECT_EQ(clock::epochSeconds(), 1700000000);
    const double start = clock::msSinceStart();
    loop::advance(1500);
    EXPECT_DOUBLE_EQ(clock::msSinceStart(), start + 1500);
    EXPECT_EQ(clock::epochSeconds(), 1700000001);
    EXPECT_DOUBLE_EQ(clock::epochSecondsPrecise(), 1700000001.75);
}

TEST_F(TimeTest, local_time_follows_tz_both_ways) {
    struct Case {
        const char* tz;
        clock::LocalTime local;
        std::int64_t epoch;
        const char* shown;
        // Counts from 1 for Sunday: 2016-01-01 was a Friday, hence 6, and 2016-02-01 a Monday,
        // hence 2.
        int weekday;
        bool dst;
    };
    // POSIX zone strings give the offset west of Greenwich, so CST-8 lies eight hours ahead of UTC
    // and its midnight is 16:00 UTC of the day before. The EST5EDT row spells out its own daylight
    // rule; noon in July is then 16:00 UTC, four hours behind instead of five.
    const Case cases[] = {
        {"UTC", {2016, 1, 1, 0, 0, 0}, 1451606400, "2016-01-01 00:00:00", 6, false},
        {"Asia/Shanghai", {2016, 1, 1, 0, 0, 0}, 1451577600, "2016-01-01 00:00:00", 6, false},
        {"CST-8", {2016, 1, 32, 0, 0, 0}, 1454256000, "2016-02-01 00:00:00", 2, false},  // day 32 normalises
        {"EST5EDT,M3.2.0,M11.1.0", {2016, 7, 1, 12, 0, 0}, 1467388800, "2016-07-01 12:00:00", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // Lives for one pass of the loop, so the next row saves and replaces the original zone and
        // not the one set by this row.
        ScopedTz tz(c.tz);
        EXPECT_EQ(clock::fromLocal(c.local), c.epoch);
        EXPECT_EQ(clock::formatLocal("%Y-%m-%d %H:%M:%S", c.epoch), c.shown);
        const auto back = clock::toLocal(c.epoch);
        // Rebuilds the date from the broken-down fields, padding month and day to two digits as %m
        // and %d do, so that toLocal and formatLocal have to agree.
        EXPECT_EQ(clock::formatLocal("%Y-%m-%d", c.epoch),
                  std::to_string(back.year) + "-" + (back.month < 10 ? "0" : "") +
                      std::to_string(back.month) + "-" + (back.day < 10 ? "0" : "") +
                      std::to_string(back.day));
        EXPECT_EQ(back.weekday, c.weekday);
        EXPECT_EQ(back.isDst, c.dst);
    }
}

TEST_F(TimeTest, format_handles_empty_and_non_ascii_patterns) {
    ScopedTz tz("UTC");
    EXPECT_EQ(clock::formatLocal("", 0), "");
    EXPECT_EQ(clock::formatLocal("%Y年%m月%d日", 86400), "1970年01月02日");
    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second, of which the
    // pattern shows just the time of day.
    EXPECT_EQ(clock::formatLocal("%H:%M:%S", 90061), "01:01:01");
}

TEST(Easing, curves_at_sample_points) {
    struct Case {
        const char* name;
        double progress;
        double fraction;  // of the change
    };
    // The mixed curves join two half-size copies. inOutQuad at 0.25 is half of inQuad at 0.5, so
    // 0.25 / 2 = 0.125; outInQuad at 0.25 is half of outQuad at 0.5, so 0.75 / 2 = 0.375. The Back
    // rows leave the range 0 to 1 because those curves overshoot.
    const Case cases[] = {
        {"linear", 0.25, 0.25},
        {"inQuad", 0.5, 0.25},
        {"outQuad", 0.5, 0.75},
        {"inOutQuad", 0.25, 0.125},
        {"inOutQuad", 0.75, 0.875},
        {"outInQuad", 0.25, 0.375},
        {"outInQuad", 0.75, 0.625},
        {"inCubic", 0.5, 0.125},
        {"outCubic", 0.5, 0.875},
        {"inOutCubic", 0.25, 0.0625},
        {"inQuart", 0.5, 0.0625},
        {"outQuart", 0.5, 0.9375},
        {"inOutQuart", 0.25, 0.03125},
        {"inQuint", 0.5, 0.03125},
        {"outQuint", 0.5, 0.96875},
        {"inOutQuint", 0.75, 0.984375},
        {"inSine", 0.5, 1 - std::sqrt(0.5)},
        {"outSine", 0.5, std::sqrt(0.5)},
        {"inOutSine", 0.5, 0.5},
        {"inExpo", 0.5, 0.03125},
        {"outExpo", 0.5, 0.96875},
        {"inOutExpo", 0.25, 0.015625},
        {"inCirc", 0.5, 1 - std::sqrt(0.75)},
        {"outCirc", 0.5, std::sqrt(0.75)},
        {"inOutCirc", 0.5, 0.5},
        {"inBack", 0.5, -0.0876975},
        {"outBack", 0.5, 1.0876975},
        {"inOutBack", 0.25, -0.0996818},
        {"inElastic", 0.5, -0.015625},
        {"outElastic", 0.5, 1.015625},
        {"inOutElastic", 0.25, 0.0119694},
        {"inBounce", 0.5, 0.234375},
        {"outBounce", 0.5, 0.765625},
        {"outBounce", 0.2, 0.3025},
        {"inOutBounce", 0.25, 0.1171875},
        {"outInBounce", 0.25, 0.3828125},
    };
    // A start other than zero and a negative change catch a curve that ignores either one: inQuad
    // at half time gives 10 - 40 * 0.25 = 0.
    const double duration = 800, start = 10, change = -40;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.progress));
        auto fn = easing::byName(c.name);
        ASSERT_NE(fn, nullptr);
        // The Back and Elastic fractions are rounded to seven decimals, and the change of -40
        // magnifies that error, so the tolerance is wider than in the next test.
        EXPECT_NEAR(fn(c.progress * duration, duration, start, change), start + change * c.fraction, 1e-5);
    }
}

TEST(Easing, every_curve_starts_and_ends_exactly_and_clamps) {
    const char* families[] = {"Quad", "Cubic", "Quart", "Quint",   "Sine",
                              "Expo", "Circ",  "Back",  "Elastic", "Bounce"};
    std::vector<std::string> names = {"linear"};
    for (const char* f : families)
        for (const char* kind : {"in", "out", "inOut", "outIn"}) names.push_back(std::string(kind) + f);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto fn = easing::byName(name);
        ASSERT_NE(fn, nullptr);
        // The tight tolerance matters for curves whose plain formula misses its ends: 2^(10(p -
        // 1)) is about 0.001 at p = 0, which would put inExpo near 5.02 here.
        EXPECT_NEAR(fn(0, 300, 5, 20), 5, 1e-9);
        EXPECT_NEAR(fn(300, 300, 5, 20), 25, 1e-9);
        EXPECT_NEAR(fn(450, 300, 5, 20), 25, 1e-9);  // past the end
        EXPECT_NEAR(fn(0, 0, 5, 20), 25, 1e-9);      // no duration: at the end at once
    }
    EXPECT_EQ(easing::byName("wobble"), nullptr);
}

TEST_F(TimeTest, timers_fire_on_the_first_frame_at_or_after_their_time_in_due_order) {
    std::vector<std::string> fired;
    const double start = loop::now();
    // Created in the reverse of their due order, so a list that kept the order of creation would
    // fail the checks below.
    timer::performWithDelay(
        40, [&](const timer::TimerEvent&) { fired.push_back("b40@" + std::to_string(loop::now() - start)); });
    timer::performWithDelay(20, [&](const timer::TimerEvent&) { fired.push_back("a20"); });
    timer::performWithDelay(0, [&](const timer::TimerEvent&) { fired.push_back("zero"); });
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(fired, (std::vector<std::string>{"zero"}));
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(fired.back(), "a20");
    loop::advance(2 * loop::kFrameMs);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[2].substr(0, 4), "b40@");
    // std::to_string keeps six decimals, so the time read back from the text is compared with a
    // tolerance.
    EXPECT_NEAR(std::stod(fired[2].substr(4)), 3 * loop::kFrameMs, 1e-4);  // 50 is the first frame >= 40
}

TEST_F(TimeTest, repeating_timer_counts_iterations_and_for_ever_keeps_going) {
    struct Case {
        int iterations;
        double runMs;
        int expectedFirings;
    };
    // Zero and a negative count both mean no limit. Over 5000 ms such a timer fires at 1000, 2000
    // and so on, the fifth time on the very last frame.
    const Case cases[] = {{3, 10000, 3}, {0, 5000, 5}, {-1, 5000, 5}, {1, 10000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iterations);
        // An endless row leaves its timer registered, with a listener that refers to a `counts`
        // destroyed at the end of the pass, so the reset comes before time moves again.
        loop::resetForTests();
        std::vector<int> counts;
        const auto id = timer::performWithDelay(
            1000, [&](const timer::TimerEvent& e) { counts.push_back(e.count); }, c.iterations);
        loop::advance(c.runMs);
        ASSERT_EQ(static_cast<int>(counts.size()), c.expectedFirings);
        for (int i = 0; i < c.expectedFirings; ++i) EXPECT_EQ(counts[i], i + 1);
        // A limited timer is gone after its last firing; an endless one stays until it is
        // cancelled.
        EXPECT_EQ(timer::exists(id), c.iterations <= 0);
    }
}

TEST_F(TimeTest, timer_pause_resume_and_cancel) {
    int fired = 0;
    const auto id = timer::performWithDelay(
        1000, [&](const timer::TimerEvent&) { ++fired; }, 0);
    loop::advance(400);
    // 400 of 1000 ms have run, so 600 remain. Both pause and resume return that rest, and the 5000
    // ms spent paused do not reduce it.
    EXPECT_NEAR(timer::pause(id), 600, 1e-6);
    EXPECT_EQ(timer::pause(id), 0);  // already paused
    loop::advance(5000);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timer::resume(id), 600, 1e-6);
    // One millisecond short of the rest; the extra frame that follows carries the time past 600
    // and the timer fires.
    loop::advance(599);
    EXPECT_EQ(fired, 0);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(fired, 1);
    timer::cancel(id);
    loop::advance(3000);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer::exists(id));
    // Absent and finished handles are ignored.
    for (timer::TimerId absent : {timer::TimerId{0}, id, timer::TimerId{987654}}) {
        timer::cancel(absent);
        EXPECT_EQ(timer::pause(absent), 0);
        EXPECT_EQ(timer::resume(absent), 0);
    }
}

TEST_F(TimeTest, timer_listener_may_cancel_itself_and_start_timers) {
    std::vector<std::string> log;
    std::uint64_t tick2Frame = 0, childFrame = 0;
    timer::TimerId self = 0;
    // The listener needs its own handle, which exists only once this call has returned. It
    // therefore captures `self` by reference, and `self` is filled in before the first frame runs.
    self = timer::performWithDelay(
        100,
        [&](const timer::TimerEvent& e) {
            log.push_back("tick" + std::to_string(e.count));
            if (e.count == 2) {
                tick2Frame = loop::frameCount();
                timer::cancel(self);
                timer::performWithDelay(0, [&](const timer::TimerEvent&) {
                    log.push_back("child");
                    childFrame = loop::frameCount();
                });
            }
        },
        0);
    loop::advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"tick1", "tick2", "child"}));
    EXPECT_EQ(childFrame, tick2Frame + 1);  // a timer made by a listener waits for the next frame
}

TEST_F(TimeTest, a_timer_whose_owner_goes_lets_go_of_its_listener_at_the_next_frame) {
    // Removed from the stage, or dropped without ever being on it; no timer comes due meanwhile.
    for (bool onStage : {true, false}) {
        SCOPED_TRACE(onStage ? "removed" : "dropped");
        GroupPtr owner = onStage ? display::newGroup() : std::make_shared<Group>();
        auto held = std::make_shared<int>(1);
        const std::weak_ptr<int> watch = held;
        timer::performWithDelay(
            60000, [held](const timer::TimerEvent&) {}, 1, owner);
        timer::performWithDelay(
            90000, [](const timer::TimerEvent&) {}, 1);
        // Leaves the copy inside the listener as the sole owner of the integer, so `watch` expires
        // exactly when the timer destroys its listener.
        held.reset();
        if (onStage) owner->removeSelf();
        // In the "dropped" row nothing calls removeSelf, so losing this last pointer is the sole
        // sign that the owner is gone.
        owner.reset();
        loop::advance(loop::kFrameMs);
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(TimeTest, repeating_timer_after_a_stall_fires_once_then_keeps_its_period) {
    int fired = 0;
    timer::performWithDelay(
        100, [&](const timer::TimerEvent&) { ++fired; }, 0);
    // Jumps the clock and then runs a single frame, unlike advance, which would run the frames in
    // between. Ten periods of 100 ms pass in it, yet one firing is expected.
    loop::setRealTime(loop::now() + 1000);  // one long frame, as after a suspend
    loop::runFrame();
    EXPECT_EQ(fired, 1);
    loop::advance(100);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimeTest, frame_listeners_added_and_removed_while_running) {
    std::vector<std::string> log;
    frame::FrameListenerId a = 0, b = 0, c = 0;
    a = frame::addListener([&](const frame::FrameEvent& e) {
        log.push_back("a" + std::to_string(e.frame));
        // The test on `c` adds the listener once, though `a` could run again. Added during a
        // frame, it first runs in the next one, which is why the log below holds just the entry of
        // `a`.
        if (!c) c = frame::addListener([&](const frame::FrameEvent&) { log.push_back("c"); });
        frame::removeListener(b);  // b is later in this frame and must not run
    });
    b = frame::addListener([&](const frame::FrameEvent&) { log.push_back("b"); });
    const auto first = loop::frameCount() + 1;
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"a" + std::to_string(first)}));
    frame::removeListener(a);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(log.back(), "c");
    EXPECT_FALSE(frame::hasListener(a));
    EXPECT_FALSE(frame::hasListener(b));
    EXPECT_TRUE(frame::hasListener(c));
}
