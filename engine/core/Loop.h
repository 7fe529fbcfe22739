#pragma once
// The single-threaded main loop. Every frame runs its phases in a fixed order,
// so that headless tests are deterministic:
//   input, network completions (posted tasks), timers, transitions, frame listeners, render.
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine::loop {

enum class Phase { Input, Network, Timers, Transitions, Frame, Render, Count };

using HookId = std::uint64_t;

// Per-frame work of an engine module. Hooks of one phase run in the order they were added;
// a hook may add or remove hooks while running (changes take effect next frame).
HookId addHook(Phase phase, std::function<void()> fn);
void removeHook(HookId id);

// Queue work for the main loop (thread-safe). Tasks run first in, first out in the
// Network phase of the next frame.
void post(std::function<void()> task);

// Milliseconds since the engine started: the virtual clock in headless mode, the real
// one otherwise. Monotonic.
double now();
// Duration of the current frame in milliseconds (0 before the first frame).
double frameDelta();
// Number of frames run so far.
std::uint64_t frameCount();

// Frame period at 60 fps.
inline constexpr double kFrameMs = 1000.0 / 60.0;

// Virtual clock (headless): the clock moves only through advance().
void useVirtualClock(bool on);
bool isVirtualClock();

// Headless: run 60 fps frames until `ms` of virtual time has passed (at least one frame
// when ms > 0). The last frame lands exactly on the target time.
void advance(double ms);

// Run one frame at the current clock reading (window backend: after reading the real clock).
void runFrame();

// Window backend: set the real clock reading before runFrame().
void setRealTime(double ms);

// Every callback the engine dispatches (hooks, posted tasks, net listeners, timers, transitions
// and their callbacks, frame, display and key listeners, scene events, widget callbacks) runs on
// its own through guarded(), so one failing callback neither stops its module nor drops its
// siblings. `what` says what was being done ("timer", "transition onComplete", "net listener",
// "scene create scene.home.homeView", ...), short and static where possible.
using Guard = std::function<void(std::string_view what, const std::function<void()>& fn)>;
void setGuard(Guard guard);

// Runs fn through the guard. An exception thrown by fn never escapes guarded(): with no guard
// set (or one that lets it through) it is caught and written to standard error. Answers false
// when fn threw.
bool guarded(std::string_view what, const std::function<void()>& fn);

// Called by engine::resetForTests(): modules register what must be cleared between tests
// (stage, timers, transitions, scenes, queues). Runs in reverse order of registration.
void addResetHook(std::function<void()> fn);
void resetForTests();

}  // namespace engine::loop
