#pragma once
// The two ways the engine runs: headless (virtual clock, injected input, screenshots on demand)
// and in a window (real clock, SDL events, drawing every frame).
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Renderer;

namespace engine::backend {

// Initialises SDL (no window; the dummy video driver when there is no display), fonts and
// image codecs, and turns the virtual clock on. Safe to call again.
void initHeadless();
bool isHeadless();

struct WindowOptions {
    std::string title = "client";
    int width = 375, height = 667;  // window points; the content area is fitted into it
};

// Opens the window and runs the main loop until the window closes or quit() is called; `onStart`
// runs once the window exists (build the first scene there). Returns 0, or 1 when SDL failed.
int runWindow(const WindowOptions& options, const std::function<void()>& onStart = {});
// A frame's draw into a window's renderer: the whole stage, or only what changed where the
// renderer keeps its pixels; nothing in a frame that built a new screen (composer::holdsPicture),
// whose window keeps the picture before it. True when something was drawn to present.
bool drawWindowFrame(SDL_Renderer* renderer, bool keepsPixels);

// Ends runWindow() after the current frame.
void quit();

// Application events from the window: "suspend", "resume", "exit". By default they go to
// system::emitAppEvent (null restores that); system::requestExit() ends runWindow().
void setAppEventHandler(std::function<void(const std::string&)> handler);
// Raw SDL events (text input for native fields), seen before the engine maps them.
void setRawEventHandler(std::function<void(const SDL_Event&)> handler);

}  // namespace engine::backend
