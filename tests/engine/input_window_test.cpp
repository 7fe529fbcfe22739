// The window backend on SDL's dummy video driver: mouse events reach the display tree in
// content points through the letterbox, keys become key events, closing reports "exit".
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/input/Runtime.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// The handler and the real clock outlive a test body. Teardown drops the handler first, so nothing
// calls into locals of a finished test, and returns to headless mode last, after the base fixture
// has cleaned up.
class InputWindow : public enginetest::HeadlessTest {
  protected:
    void TearDown() override {
        backend::setAppEventHandler(nullptr);
        HeadlessTest::TearDown();
        backend::initHeadless();  // back to the virtual clock for the tests that follow
    }
};

// Coordinates are window pixels, not content points. The event is only queued here; it reaches the
// display tree when the running loop drains SDL's queue.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

TEST_F(InputWindow, mouse_maps_through_the_letterbox_and_closing_reports_exit) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<std::string> app;
    backend::setAppEventHandler([&](const std::string& name) { app.push_back(name); });
    std::vector<std::string> touches;
    std::vector<std::string> keys;
    int frames = 0;
    loop::HookId quitter = 0;
    // 750 x 667 window: the content is drawn at half size with bars of 187.5 on each side.
    const int rc = backend::runWindow({.title = "test", .width = 750, .height = 667}, [&] {
        EXPECT_FALSE(loop::isVirtualClock());
        auto button = display::newRect(375, 667, 100, 100);
        button->addEventListener("touch", [&](Event& e) {
            touches.push_back(e.phase + " " + std::to_string(static_cast<int>(e.x)) + "," +
                              std::to_string(static_cast<int>(e.y)));
            return true;
        });
        runtime::addKeyListener([&](Event& e) { return keys.push_back(e.keyName + ":" + e.phase), true; });
        // With scale 0.5 and a left bar of 187.5, the press maps to (375 - 187.5) / 0.5 = 375 and
        // 333 / 0.5 = 666; the move to 385,343 maps to 395,686.
        pushMouse(SDL_MOUSEBUTTONDOWN, 375, 333);
        pushMouse(SDL_MOUSEMOTION, 385, 343);
        pushMouse(SDL_MOUSEBUTTONUP, 385, 343);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        // The quit event goes in on the third frame only, which leaves earlier frames to deliver
        // the queued input and lets runWindow return.
        quitter = loop::addHook(loop::Phase::Frame, [&] {
            if (++frames == 3) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
    });
    loop::removeHook(quitter);
    ASSERT_EQ(rc, 0) << SDL_GetError();
    EXPECT_EQ(touches, (std::vector<std::string>{"began 375,666", "moved 395,686", "ended 395,686"}));
    // Escape arrives as "back"; no release was queued, so there is one entry.
    EXPECT_EQ(keys, (std::vector<std::string>{"back:down"}));
    EXPECT_EQ(app, (std::vector<std::string>{"exit"}));
    EXPECT_GE(frames, 3);
}

TEST(RenderFit, content_is_scaled_uniformly_with_bars) {
    struct Case {
        int w, h;
        double scale, offsetX, offsetY;
    };
    // The smaller ratio wins: 1500 x 4000 gives min(1500 / 750, 4000 / 1334) = 2, so the content
    // is 2668 high and the spare 1332 splits into bars of 666.
    const Case cases[] = {
        {750, 1334, 1, 0, 0}, {375, 667, 0.5, 0, 0}, {750, 667, 0.5, 187.5, 0}, {1500, 4000, 2, 0, 666}};
    for (const auto& c : cases) {
        const auto f = render::fitContent(c.w, c.h);
        EXPECT_DOUBLE_EQ(f.scale, c.scale);
        EXPECT_DOUBLE_EQ(f.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(f.offsetY, c.offsetY);
        // At 750 x 667 this is window point 192.5,10, which must map back to 10,20.
        const Point p = f.toContent(c.offsetX + 10 * c.scale, c.offsetY + 20 * c.scale);
        EXPECT_DOUBLE_EQ(p.x, 10);
        EXPECT_DOUBLE_EQ(p.y, 20);
    }
}

}  // namespace
