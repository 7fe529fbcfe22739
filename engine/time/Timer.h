#pragma once
// Timers on the loop clock, run in the Timers phase of each frame. A timer fires on the first
// frame at or after its due time, at most once per frame; a repeating timer that fell more
// than one period behind (a long stall) fires once and keeps its period from then on.
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class DisplayObject;
}

namespace engine::timer {

// 0 is "no timer": every operation on it does nothing.
using TimerId = std::uint64_t;

struct TimerEvent {
    TimerId id = 0;
    int count = 0;  // 1 on the first firing
};

using TimerListener = std::function<void(const TimerEvent&)>;

// Fires `listener` after `delayMs`, `iterations` times (0 or negative: for ever). With an
// owner, the timer never fires once the owner is dead and is dropped.
TimerId performWithDelay(double delayMs, TimerListener listener, int iterations = 1,
                         std::weak_ptr<DisplayObject> owner = {});

void cancel(TimerId id);
// Pause answers the milliseconds left until the next firing (0 for an absent or paused timer);
// resume answers the same after resuming.
double pause(TimerId id);
double resume(TimerId id);
// True while the timer is scheduled (running or paused).
bool exists(TimerId id);

}  // namespace engine::timer
