#include "engine/time/Timer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/time/Owner.h"

namespace engine::timer {
namespace {

struct Timer {
    TimerId id;
    double delay;
    double due;
    int iterations;  // <= 0: for ever
    int count = 0;
    TimerListener listener;
    detail::OwnerRef owner;
    bool paused = false;
    double remaining = 0;  // while paused
    bool done = false;
};

struct State {
    std::vector<Timer> timers;  // in creation order
    TimerId nextId = 1;
    double earliest = std::numeric_limits<double>::infinity();
    bool dirty = false;  // cancelled entries wait to be erased
    // Display removals seen by the last pass: a timer whose owner went since lets its listener go
    // at the next frame, not only once another timer comes due.
    std::uint64_t removalsSeen = 0;
    State() {
        loop::addHook(loop::Phase::Timers, [this] { run(); });
        loop::addResetHook(
            [this] {
                auto dropped = std::move(timers);
                timers.clear();
                earliest = std::numeric_limits<double>::infinity();
            },
            loop::Teardown::Motion);
    }

    Timer* find(TimerId id) {
        if (id == 0) return nullptr;
        // Ids grow with creation order, so the list is sorted by id.
        auto it = std::lower_bound(timers.begin(), timers.end(), id,
                                   [](const Timer& t, TimerId v) { return t.id < v; });
        return it != timers.end() && it->id == id && !it->done ? &*it : nullptr;
    }

    void run() {
        const double now = loop::now();
        const std::uint64_t removals = removalCount();
        // Nothing due and no owner gone: two compares.
        if (now + loop::kTimeSlack < earliest && !dirty && removals == removalsSeen) return;
        removalsSeen = removals;
        // Timers created by listeners during this pass wait for the next frame.
        const size_t count = timers.size();
        // Due timers fire in order of due time, then creation.
        std::vector<std::pair<double, TimerId>> due;
        for (size_t i = 0; i < count; ++i) {
            Timer& t = timers[i];
            if (t.done || t.paused) continue;
            if (!t.owner.alive()) {
                t.done = true;
                continue;
            }
            if (t.due <= now + loop::kTimeSlack) due.emplace_back(t.due, t.id);
        }
        std::sort(due.begin(), due.end());
        for (const auto& [when, id] : due) {
            Timer* t = find(id);
            if (!t || t->paused) continue;  // cancelled or paused by an earlier listener
            if (!t->owner.alive()) {
                t->done = true;
                continue;
            }
            ++t->count;
            const bool last = t->iterations > 0 && t->count >= t->iterations;
            if (last) {
                t->done = true;
            } else {
                t->due += t->delay;
                if (t->due <= now + loop::kTimeSlack) t->due = now + std::max(t->delay, 0.0);
            }
            TimerEvent event{t->id, t->count};
            // The listener may add timers (reallocating the list) or cancel this one.
            auto listener = last ? std::move(t->listener) : t->listener;
            loop::guarded("timer", [&] { listener(event); });
        }
        std::erase_if(timers, [](const Timer& t) { return t.done; });
        dirty = false;
        earliest = std::numeric_limits<double>::infinity();
        for (const auto& t : timers)
            if (!t.paused) earliest = std::min(earliest, t.due);
    }
};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

}  // namespace

TimerId performWithDelay(double delayMs, TimerListener listener, int iterations,
                         std::weak_ptr<DisplayObject> owner) {
    if (!listener) return 0;
    auto& s = state();
    const double delay = delayMs > 0 ? delayMs : 0.0;  // also NaN
    Timer t{s.nextId++,
            delay,
            loop::now() + delay,
            iterations,
            0,
            std::move(listener),
            detail::OwnerRef(std::move(owner))};
    s.earliest = std::min(s.earliest, t.due);
    s.timers.push_back(std::move(t));
    return s.timers.back().id;
}

void cancel(TimerId id) {
    auto& s = state();
    if (Timer* t = s.find(id)) {
        t->done = true;
        t->listener = nullptr;  // release what the listener holds now, not at the next frame
        s.dirty = true;
    }
}

double pause(TimerId id) {
    Timer* t = state().find(id);
    if (!t || t->paused) return 0;
    t->paused = true;
    t->remaining = std::max(t->due - loop::now(), 0.0);
    return t->remaining;
}

double resume(TimerId id) {
    auto& s = state();
    Timer* t = s.find(id);
    if (!t || !t->paused) return 0;
    t->paused = false;
    t->due = loop::now() + t->remaining;
    s.earliest = std::min(s.earliest, t->due);
    return t->remaining;
}

bool exists(TimerId id) {
    return state().find(id) != nullptr;
}

}  // namespace engine::timer
