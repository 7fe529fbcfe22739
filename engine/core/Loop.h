#pragma once
// The single-threaded main loop. Every frame runs its phases in a fixed order,
// so that headless tests are deterministic:
//   input, network completions (posted tasks), timers, transitions, frame listeners, render.
#include <cstdint>
#include <functional>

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

// Every hook and posted task runs through the guard when one is set, so the client can catch
// and report an error at the top of the loop and go on with the next piece of work.
using Guard = std::function<void(const std::function<void()>&)>;
void setGuard(Guard guard);

// Called by engine::resetForTests(): modules register what must be cleared between tests
// (stage, timers, transitions, scenes, queues). Runs in reverse order of registration.
void addResetHook(std::function<void()> fn);
void resetForTests();

}  // namespace engine::loop
