/*
 * Checks the main loop under its virtual clock: the order of phases within a frame, how asked-for
 * time turns into whole frames, what a reset drops, and how errors in callbacks are contained. The
 * tests register hooks or post tasks, advance the clock and compare what was recorded. Loop state
 * is global and carries over between tests, so hooks and guards that capture locals must be gone
 * before a test returns, and times are measured from a starting reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/time/Timer.h"

using namespace engine;

TEST(Loop, phases_run_in_fixed_order_and_posted_tasks_after_network_poll) {
    loop::resetForTests();
    std::vector<std::string> order;
    std::vector<loop::HookId> ids;
    // Added in an order unlike the expected one, so a loop that merely followed registration order
    // would fail.
    ids.push_back(loop::addHook(loop::Phase::Render, [&] { order.push_back("render"); }));
    ids.push_back(loop::addHook(loop::Phase::Timers, [&] { order.push_back("timers"); }));
    ids.push_back(loop::addHook(loop::Phase::Network, [&] { order.push_back("network"); }));
    ids.push_back(loop::addHook(loop::Phase::Input, [&] { order.push_back("input"); }));
    loop::post([&] { order.push_back("posted"); });
    loop::advance(loop::kFrameMs);
    for (auto id : ids) loop::removeHook(id);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "network", "posted", "timers", "render"}));
}

TEST(Loop, advance_lands_on_target_time_and_hooks_may_remove_themselves) {
    const double start = loop::now();
    int runs = 0;
    loop::HookId id = 0;
    // The hook captures id by reference, as its value is known only once addHook has returned. Six
    // frames fit in 100 ms, so a count of 3 shows that the removal took effect.
    id = loop::addHook(loop::Phase::Frame, [&] {
        if (++runs == 3) loop::removeHook(id);
    });
    loop::advance(100);
    EXPECT_DOUBLE_EQ(loop::now(), start + 100);
    EXPECT_EQ(runs, 3);
}

TEST(Loop, reset_survives_hooks_that_register_hooks_and_drops_posted_tasks) {
    // Reset hooks live for the whole run, so they touch only statics.
    static int added = 0;
    // Keeps the second reset below from registering another 64 hooks, since the outer hook stays
    // registered.
    static bool once = false;
    loop::addResetHook([] {
        if (once) return;
        once = true;
        // A module first used inside another module's reset registers its own hook.
        for (int i = 0; i < 64; ++i) loop::addResetHook([] { ++added; });
    });
    // A task whose captured state posts again when it is destroyed.
    static int ran = 0;
    struct PostsOnDrop {
        bool armed = false;
        ~PostsOnDrop() {
            if (armed) loop::post([] { ++ran; });
        }
    };
    auto owner = std::make_shared<PostsOnDrop>();
    owner->armed = true;
    loop::post([owner] { ++ran; });
    // The queued task now holds the last reference, so dropping the task runs the destructor,
    // which posts again in the middle of the reset.
    owner.reset();
    loop::resetForTests();
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(ran, 0);  // neither the task nor what its destruction posted ran
    loop::resetForTests();
    EXPECT_EQ(added, 64);
}

TEST(Loop, advance_by_whole_frames_runs_that_many_frames_at_any_clock_reading) {
    // The nonzero offsets leave the clock at readings where adding frames * kFrameMs may round,
    // and that must neither gain nor lose a frame.
    for (double offset : {0.0, 1e5 / 3, 123456.789, 9.87654321e6}) {
        SCOPED_TRACE(offset);
        loop::advance(offset);
        for (int frames : {1, 2, 3, 7, 60}) {
            const auto before = loop::frameCount();
            loop::advance(frames * loop::kFrameMs);
            EXPECT_EQ(loop::frameCount() - before, static_cast<std::uint64_t>(frames));
        }
    }
}

TEST(Loop, guard_catches_a_failing_hook_and_the_frame_goes_on) {
    std::vector<std::string> caught;
    loop::setGuard([&](std::string_view, const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            caught.push_back(e.what());
        }
    });
    int after = 0;
    auto bad = loop::addHook(loop::Phase::Timers, [] { throw std::runtime_error("boom"); });
    auto good = loop::addHook(loop::Phase::Frame, [&] { ++after; });
    // A posted task runs once while the hook runs in both frames, hence one "late" and two "boom".
    loop::post([] { throw std::runtime_error("late"); });
    loop::advance(2 * loop::kFrameMs);
    loop::removeHook(bad);
    loop::removeHook(good);
    loop::setGuard({});
    EXPECT_EQ(caught, (std::vector<std::string>{"late", "boom", "boom"}));  // posted tasks run before timers
    EXPECT_EQ(after, 2);
}

TEST(Loop, guarded_answers_whether_the_callback_threw_and_never_lets_it_escape) {
    std::vector<std::string> whats;
    for (bool withGuard : {false, true}) {
        SCOPED_TRACE(withGuard);
        if (withGuard)
            loop::setGuard([&](std::string_view what, const std::function<void()>& fn) {
                whats.emplace_back(what);
                fn();  // lets the error through: guarded() still contains it
            });
        EXPECT_TRUE(loop::guarded("fine", [] {}));
        EXPECT_FALSE(loop::guarded("thrower", [] { throw std::runtime_error("boom"); }));
        // An int is no std::exception, so catching that type alone would let this one out.
        EXPECT_FALSE(loop::guarded("thrower", [] { throw 7; }));
    }
    loop::setGuard({});
    EXPECT_EQ(whats, (std::vector<std::string>{"fine", "thrower", "thrower"}));
}

TEST(Loop, the_virtual_clock_runs_whole_frames_whatever_the_size_of_the_waits) {
    loop::resetForTests();
    std::vector<double> frames;
    double start = loop::now();
    const auto hook = loop::addHook(loop::Phase::Frame, [&] { frames.push_back(loop::now() - start); });
    loop::advance(100);
    const auto once = frames;
    frames.clear();
    start = loop::now();
    // No single wait reaches a frame, so the leftover time must add up: the first frame comes
    // during the second wait, at 20 ms asked for.
    for (int i = 0; i < 10; ++i) loop::advance(10);
    ASSERT_EQ(once.size(), 6u);
    ASSERT_EQ(frames.size(), 6u);
    for (size_t k = 0; k < once.size(); ++k) {
        EXPECT_NEAR(once[k], (k + 1) * loop::kFrameMs, loop::kTimeSlack);
        EXPECT_NEAR(frames[k], (k + 1) * loop::kFrameMs, loop::kTimeSlack);
    }

    // Between frames the clock reads the last frame; a 10 ms timer fires on the next frame.
    frames.clear();
    start = loop::now();
    loop::advance(5);
    EXPECT_EQ(loop::now(), start);
    double firedAt = -1;
    timer::performWithDelay(10, [&](const timer::TimerEvent&) { firedAt = loop::now() - start; });
    loop::advance(10);  // 15 ms asked for: still before the next frame
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(firedAt, -1);
    // 20 ms asked for now passes the frame boundary; the timer sees the frame's time, not its own
    // 10 ms due time.
    loop::advance(5);
    EXPECT_NEAR(firedAt, loop::kFrameMs, loop::kTimeSlack);
    loop::removeHook(hook);
}
