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
// one otherwise. Monotonic. It moves only from frame to frame: between frames it reads the
// time of the last frame.
double now();
// Duration of the current frame in milliseconds (0 before the first frame).
double frameDelta();
// Number of frames run so far.
std::uint64_t frameCount();

// Frame period at 60 fps.
inline constexpr double kFrameMs = 1000.0 / 60.0;
// Clock readings this close count as the same moment: virtual frame times are multiples of
// the frame period, which a start time plus a delay meets only up to rounding.
inline constexpr double kTimeSlack = 1e-6;

// Virtual clock (headless): the clock moves only through advance().
void useVirtualClock(bool on);
bool isVirtualClock();

// Headless: lets `ms` of virtual time pass. The virtual clock runs in whole frames: frame k
// runs at k * kFrameMs, and a wait runs every frame whose time it reaches; the rest of the
// wait is kept for the next one. So advance(100) and ten advance(10) run the same six frames
// (at 16.7, 33.3, ..., 100 ms), and advance(10) alone may run none. A timer of 10 ms started
// between frames fires at the next frame (16.7 ms later).
void advance(double ms);
// Headless: advance(), but before each frame the wait hooks block in real time (bounded) until
// what the engine waits for outside the process is there (the network: every transfer on the
// wire has ended), so that frame's Network phase delivers it. The virtual clock stands still
// while they wait. The scripted driver and scene tests wait this way.
void advanceWaiting(double ms);
void addWaitHook(std::function<void()> fn);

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

// The engine's modules are torn down in this order, first to last, whatever order they were
// first used in: what holds callbacks goes while every module their closures may still reach
// (to remove a listener, a layer, a timer) works. Within a rank, hooks run in reverse order of
// registration.
enum class Teardown {
    Scenes,     // the scene manager: scene objects and their views
    Work,       // network transfers, audio, workers, alerts: callbacks of outside work
    Motion,     // transitions, then timers
    Listeners,  // frame listeners, input (touch focus, key listeners), text focus
    Display,    // the stage's tree, sprites, particles
    Services,   // caches, clocks, system state
};
// Modules register what must be cleared. A hook registered while hooks run waits for the next
// teardown. Each hook moves its module's contents out before dropping them, so a destructor
// that calls back into the module meets it empty, not half-destroyed.
void addResetHook(std::function<void()> fn, Teardown rank = Teardown::Services);
// Between tests: every reset hook in teardown order, then posted tasks are dropped.
void resetForTests();
// At exit (the backends call it when their run ends): the same teardown. The modules' own
// state is never destroyed, so static destruction at process exit touches nothing of the
// engine, with or without this call.
void shutdown();

}  // namespace engine::loop
