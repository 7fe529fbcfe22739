// The engine's modules go in one order at exit, whatever order they were first used in, and
// static destruction afterwards touches none of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

using namespace engine;

namespace {

// Like the pop-in's touch blocker: held by a transition's callbacks, it removes its frame
// listener, its timer and its layer when it goes.
struct Blocker {
    frame::FrameListenerId watch = 0;
    timer::TimerId timer = 0;
    std::shared_ptr<Rect> layer;
    bool* gone = nullptr;
    ~Blocker() {
        frame::removeListener(watch);
        timer::cancel(timer);
        if (layer) layer->removeSelf();
        if (gone) *gone = true;
    }
};

// Transitions first used before frame listeners and timers: the order in which plain statics
// would be destroyed the wrong way round.
void popInRunning(bool* gone) {
    auto box = display::newRect(100, 100, 50, 50);
    transition::to(box, {.props = {{"alpha", 1}}, .time = 10});
    auto blocker = std::make_shared<Blocker>();
    blocker->gone = gone;
    blocker->layer = display::newRect(375, 667, 750, 1334);
    blocker->watch = frame::addListener([](const frame::FrameEvent&) {});
    blocker->timer = timer::performWithDelay(1000, [](const timer::TimerEvent&) {});
    transition::to(box, {.props = {{"xScale", 1.1}}, .time = 1000, .onComplete = [blocker] {},
                         .onCancel = [blocker] {}});
    loop::advance(loop::kFrameMs);
}

}  // namespace

TEST(Teardown, shutdown_drops_callbacks_while_every_module_they_reach_still_works) {
    backend::initHeadless();
    loop::resetForTests();
    bool gone = false;
    popInRunning(&gone);
    loop::shutdown();
    EXPECT_TRUE(gone);
    EXPECT_EQ(stage()->numChildren(), 0);
}

TEST(Teardown, process_exit_while_a_transition_runs_is_clean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: modules first used below
    EXPECT_EXIT(
        {
            backend::initHeadless();
            popInRunning(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
