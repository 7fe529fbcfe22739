#include "engine/core/Loop.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::loop {
namespace {

struct Hook {
    HookId id;
    std::shared_ptr<std::function<void()>> fn;  // shared: each frame pins it without copying the closure
    bool removed = false;
};

struct State {
    std::array<std::vector<Hook>, static_cast<size_t>(Phase::Count)> hooks;
    HookId nextId = 1;
    std::mutex postMutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::pair<Teardown, std::function<void()>>> resetHooks;
    std::vector<std::function<void()>> waitHooks;
    double clock = 0;
    // Virtual time asked for so far: the clock stands on the last frame at or before it.
    double target = 0;
    double lastFrame = 0;
    double delta = 0;
    std::uint64_t frames = 0;
    bool virtualClock = true;
    bool inFrame = false;
    Guard guard;
};

State& state() {
    // Never destroyed: closures held by any module may reach the loop during static destruction.
    static State& s = *new State;
    return s;
}

constexpr std::array<std::string_view, static_cast<size_t>(Phase::Count)> kPhaseNames = {
    "input phase", "network phase", "timers phase", "transitions phase", "frame phase", "render phase"};

void unguardedFailure(std::string_view what, const char* message) {
    std::fprintf(stderr, "error in %.*s: %s\n", static_cast<int>(what.size()), what.data(), message);
}

void runPosted() {
    auto& s = state();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(s.postMutex);
        batch.swap(s.posted);
    }
    for (auto& task : batch) guarded("posted task", task);
}

}  // namespace

HookId addHook(Phase phase, std::function<void()> fn) {
    auto& s = state();
    HookId id = s.nextId++;
    s.hooks[static_cast<size_t>(phase)].push_back(
        {id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void removeHook(HookId id) {
    for (auto& list : state().hooks)
        for (auto& h : list)
            if (h.id == id) h.removed = true;
}

void post(std::function<void()> task) {
    auto& s = state();
    std::lock_guard lock(s.postMutex);
    s.posted.push_back(std::move(task));
}

double now() {
    return state().clock;
}
double frameDelta() {
    return state().delta;
}
std::uint64_t frameCount() {
    return state().frames;
}

void useVirtualClock(bool on) {
    state().virtualClock = on;
}
bool isVirtualClock() {
    return state().virtualClock;
}

void setGuard(Guard guard) { state().guard = std::move(guard); }

bool guarded(std::string_view what, const std::function<void()>& fn) {
    auto& s = state();
    bool threw = false;
    // Small enough for std::function's local buffer: no allocation per callback.
    const auto watched = [&fn, &threw] {
        try {
            fn();
        } catch (...) {
            threw = true;
            throw;
        }
    };
    try {
        if (s.guard)
            s.guard(what, watched);
        else
            watched();
    } catch (const std::exception& e) {
        threw = true;
        unguardedFailure(what, e.what());
    } catch (...) {
        threw = true;
        unguardedFailure(what, "unknown error");
    }
    return !threw;
}

void setRealTime(double ms) {
    auto& s = state();
    if (ms > s.clock) s.clock = ms;
    s.target = std::max(s.target, s.clock);
}

void runFrame() {
    auto& s = state();
    if (s.inFrame) return;  // a hook that pumps the loop must not re-enter it
    s.inFrame = true;
    struct FrameEnd {
        State& s;
        ~FrameEnd() { s.inFrame = false; }
    } frameEnd{s};
    s.delta = s.frames == 0 ? 0 : s.clock - s.lastFrame;
    s.lastFrame = s.clock;
    ++s.frames;
    for (size_t p = 0; p < s.hooks.size(); ++p) {
        auto& list = s.hooks[p];
        // Hooks added during this phase wait for the next frame.
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (list[i].removed) continue;
            auto fn = list[i].fn;  // the hook may remove itself while running
            guarded(kPhaseNames[p], *fn);
        }
        if (static_cast<Phase>(p) == Phase::Network) runPosted();  // after the network poll
        std::erase_if(list, [](const Hook& h) { return h.removed; });
    }
}

namespace {

// The frame slot after the clock reading: virtual frames run at whole multiples of the period
// (a clock moved off them by the real clock rejoins the next one).
double nextFrameTime(double clock) {
    return (std::floor(clock / kFrameMs + kTimeSlack) + 1) * kFrameMs;
}

void advanceFrames(double ms, bool waiting) {
    auto& s = state();
    if (!(ms > 0)) return;  // also NaN
    s.target = std::max(s.target, s.clock) + ms;
    for (;;) {
        const double next = nextFrameTime(s.clock);
        // A sum of waits meets a frame time only up to rounding: a microsecond short still
        // reaches it (advance(n * kFrameMs) runs n frames at any reading).
        if (next > s.target + 1e-3) break;
        if (waiting)
            for (size_t i = 0; i < s.waitHooks.size(); ++i) {
                auto fn = s.waitHooks[i];
                fn();
            }
        s.clock = next;
        s.target = std::max(s.target, next);
        runFrame();
    }
}

}  // namespace

void advance(double ms) {
    advanceFrames(ms, false);
}

void advanceWaiting(double ms) {
    advanceFrames(ms, true);
}

void addWaitHook(std::function<void()> fn) {
    state().waitHooks.push_back(std::move(fn));
}

void addResetHook(std::function<void()> fn, Teardown rank) {
    state().resetHooks.emplace_back(rank, std::move(fn));
}

void resetForTests() {
    auto& s = state();
    s.target = s.clock;  // a test starts on a frame, with no rest of an earlier wait
    // By index on a copy: a hook may make a module register its own hook (it waits for the
    // next teardown).
    const size_t count = s.resetHooks.size();
    for (int rank = 0; rank <= static_cast<int>(Teardown::Services); ++rank)
        for (size_t i = count; i-- > 0;) {
            if (static_cast<int>(s.resetHooks[i].first) != rank) continue;
            auto fn = s.resetHooks[i].second;
            fn();
        }
    // Dropped outside the lock: a task may own objects whose destructors post again.
    for (int round = 0; round < 4; ++round) {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(s.postMutex);
            dropped.swap(s.posted);
        }
        if (dropped.empty()) break;
    }
}

void shutdown() {
    resetForTests();
}

}  // namespace engine::loop
