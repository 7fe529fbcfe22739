#include "engine/backend/Backend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/render/Start.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "engine/system/System.h"

namespace engine::backend {
namespace {

// Until the application installs its own handler, app events go to the system listeners.
void toSystem(const std::string& name) {
    system::emitAppEvent(name);
}

struct State {
    bool headless = false;
    bool initialised = false;
    bool running = false;
    std::function<void(const std::string&)> appEvents = toSystem;
    std::function<void(const SDL_Event&)> rawEvents;
};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

void initLibraries() {
    auto& s = state();
    if (s.initialised) return;
    s.initialised = true;
    if (!TTF_WasInit()) TTF_Init();
    input::install();
    // Image files may be rewritten under the same name between tests.
    loop::addResetHook(render::clearImageCache);
}

void appEvent(const std::string& name) {
    if (auto handler = state().appEvents) loop::guarded("app event handler", [&] { handler(name); });
}

std::string keyName(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Window points to content points (the window may be scaled with bars).
Point toContent(SDL_Window* window, double wx, double wy) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return render::fitContent(w, h).toContent(wx, wy);
}

void handle(SDL_Window* window, const SDL_Event& e) {
    if (auto raw = state().rawEvents) loop::guarded("raw event handler", [&] { raw(e); });
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            appEvent("exit");
            state().running = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            appEvent("suspend");
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            appEvent("resume");
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) appEvent("suspend");
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) appEvent("resume");
            // The window's pixels may be gone: the next frame draws all of it.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                render::invalidateStage(render::Target::Window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                const Point p = toContent(window, e.button.x, e.button.y);
                input::deviceTouch(e.type == SDL_MOUSEBUTTONDOWN ? "began" : "ended", p.x, p.y, 0);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            {
                const Point p = toContent(window, e.motion.x, e.motion.y);
                input::deviceTouch("moved", p.x, p.y, 0);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids are arbitrary; touches get small ids from 1 (0 is the mouse).
            static std::map<SDL_FingerID, int> ids;
            static int next = 1;
            auto [it, added] = ids.try_emplace(e.tfinger.fingerId, next);
            if (added) ++next;
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            const Point p = toContent(window, e.tfinger.x * w, e.tfinger.y * h);
            const char* phase = e.type == SDL_FINGERDOWN ? "began"
                                : e.type == SDL_FINGERUP ? "ended"
                                                         : "moved";
            input::deviceTouch(phase, p.x, p.y, it->second);
            if (e.type == SDL_FINGERUP) ids.erase(it);
            if (ids.empty()) next = 1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            input::injectKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN ? "down" : "up");
            break;
        default:
            break;
    }
}

// OpenGL drawn by the processor (a machine without a graphics driver, a virtual display): it
// costs several times what the software renderer does for the same frame.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// The machine's accelerated renderer with vsync where it has one (masks and effects want
// target textures, but a renderer without them still draws everything else); else the software
// renderer, presenting straight to the window and sampling scaled images by the nearest pixel
// (filtering every scaled copy is the dearest part of a software frame).
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && isSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace

void initHeadless() {
    auto& s = state();
    s.headless = true;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    render::useLargePages();
    SDL_Init(0);
    system::setHeadless(true);
    loop::useVirtualClock(true);
    initLibraries();
    // Headless frames are drawn offscreen: the images of the first one decode into its textures.
    render::prepareOffscreen();
}

bool isHeadless() {
    return state().headless;
}

void setAppEventHandler(std::function<void(const std::string&)> handler) {
    state().appEvents = handler ? std::move(handler) : toSystem;
}
void setRawEventHandler(std::function<void(const SDL_Event&)> handler) {
    state().rawEvents = std::move(handler);
}

void quit() {
    state().running = false;
}

bool drawWindowFrame(SDL_Renderer* renderer, bool keepsPixels) {
    if (composer::holdsPicture()) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (keepsPixels) return render::drawStageChanges(renderer, render::Target::Window, w, h);
    render::drawStage(renderer, render::Target::Window, w, h);
    return true;
}

int runWindow(const WindowOptions& options, const std::function<void()>& onStart) {
    auto& s = state();
    s.headless = false;
    render::useLargePages();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    initLibraries();
    system::setHeadless(false);
    system::setExitHandler([] { quit(); });
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = createRenderer(window);
    if (!renderer) {
        SDL_Log("SDL_CreateRenderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    render::rendererChanged(render::Target::Window);

    loop::useVirtualClock(false);
    // The clock goes on from wherever it stands (it never runs backwards).
    const Uint64 start = SDL_GetTicks64();
    const double base = loop::now();
    // The software renderer draws into the window's own surface, which keeps its pixels: a frame
    // draws only what changed, and one where nothing did is not presented. Others draw it all.
    SDL_RendererInfo info{};
    const bool keepsPixels = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    render::invalidateStage(render::Target::Window);
    const loop::HookId drawHook = loop::addHook(loop::Phase::Render, [renderer, keepsPixels] {
        system::noteFrameShown();  // from the next frame on, later libraries load
        if (drawWindowFrame(renderer, keepsPixels)) SDL_RenderPresent(renderer);
    });
    if (onStart) loop::guarded("start", onStart);
    s.running = true;
    // Frames are paced by the clock, whatever the renderer says of vsync: a present that
    // returns at once (a software renderer, a virtual display that ignores vsync) must not spin
    // the loop. With a real vsync the present has waited already and nothing is left to sleep.
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    auto clockMs = [ticksPerMs] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerMs; };
    double due = clockMs();
    while (s.running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(window, e);
        if (!s.running) break;
        loop::setRealTime(base + static_cast<double>(SDL_GetTicks64() - start));
        loop::runFrame();
        due += loop::kFrameMs;
        const double early = due - clockMs();
        if (early >= 1)
            SDL_Delay(static_cast<Uint32>(early));
        else if (early < -loop::kFrameMs)
            due = clockMs();  // after a stall, go on from now instead of rushing to catch up
    }
    loop::removeHook(drawHook);
    // The modules go in their fixed order while the renderer still stands.
    loop::shutdown();
    // SDL frees the renderer's textures; the slots must not touch them again.
    render::rendererChanged(render::Target::Window);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace engine::backend
