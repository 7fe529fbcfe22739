/*
 * Resets the headless engine and the game's shared state around each test, and gives tests the
 * means to run frames, touch objects and read back sounds, objects and pixels. Touches go through
 * the engine's input and then run the loop, so their handlers have had frames to act in when the
 * helper returns.
 */
#include "gui_support.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/audio/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_sheet.h"
#include "hotModel/requireFix.h"
#include "model/userModel.h"
#include "support/TestEnv.h"

namespace guitest {

namespace fs = std::filesystem;

void GuiTest::SetUp() {
    engine::backend::initHeadless();
    engine::loop::resetForTests();
    engine::paths::setResourceRoot(testsupport::buildDir() + "/res");
    requireFix::unloadAll();
    gUI::resetSheetsForTests();
    userModel::init();
    // Read after the loop reset, since sounds() subtracts it from each record's time. The records
    // are cleared last, which drops whatever the setup itself played.
    start_ = engine::loop::now();
    gMusic::resetForTests();
    engine::audio::clearRecords();
}

double GuiTest::start_ = 0;

// A point off the surface, or no surface at all, reads as black, so drawnAt answers false there.
Rgb pixelAt(int x, int y) {
    SDL_Surface* s = engine::render::renderOffscreen();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    Uint8 r = 0, g = 0, b = 0;
    // The pitch is in bytes, so a quarter of it is the row length in 4-byte pixels, padding
    // included.
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
    return {r, g, b};
}

bool drawnAt(int x, int y) {
    const Rgb c = pixelAt(x, y);
    // Near-black counts as undrawn: (10, 10, 10) sums to 30 and fails, (11, 10, 10) passes.
    return c.r + c.g + c.b > 30;
}

void GuiTest::TearDown() {
    engine::loop::resetForTests();
    // Leave the virtual clock on a whole second, as a fresh run has it, so that suites timed
    // to the frame do not see the fractions these tests leave.
    const double now = engine::loop::now();
    // From 12345.6 this advances 1654.4 ms, to 14000. The reset before it keeps the test's
    // leftovers from running meanwhile.
    engine::loop::advance(std::ceil(now / 1000) * 1000 + 1000 - now);
    engine::loop::resetForTests();
}

std::vector<std::pair<std::string, double>> GuiTest::sounds() {
    std::vector<std::pair<std::string, double>> played;
    for (const auto& r : engine::audio::records())
        if (r.kind == engine::audio::Record::Kind::Play)
            played.emplace_back(fs::path(r.path).stem().string(), r.time - start_);
    return played;
}

void GuiTest::advance(double ms) {
    engine::loop::advance(ms);
}

std::vector<engine::ObjectPtr> GuiTest::named(const std::string& name) {
    std::vector<engine::ObjectPtr> found;
    // A std::function, so that the lambda can call itself.
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (o->name == name) found.push_back(o);
        if (auto* g = o->asGroup())
            for (const auto& c : g->children()) walk(c);
    };
    walk(engine::stage());
    return found;
}

void GuiTest::tap(const engine::ObjectPtr& object) {
    engine::input::tapObject(object);
    advance(20);
}

void GuiTest::press(const engine::ObjectPtr& object, double holdMs) {
    // Taken once, so the release lands where the touch began even if the object moves or goes.
    const auto c = object->contentBounds().center();
    engine::input::injectTouch("began", c.x, c.y, 1);
    advance(holdMs);
    engine::input::injectTouch("ended", c.x, c.y, 1);
    // The release's frame, and the next one for what the release delays by a few ms.
    advance(2 * engine::loop::kFrameMs);
}

std::string shot(const std::string& name) {
    const fs::path dir = fs::path(testsupport::buildDir()) / "gui_shots";
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    engine::render::screenshot(path);
    return path;
}

}  // namespace guitest
