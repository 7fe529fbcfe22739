// A window drawn again only where the stage changed shows, frame after frame, exactly what a whole
// draw shows: things moving, scaled, turned, fading, blurred, scrolled in a clip, removed,
// reordered, stroked, particles; in window sizes that scale the content and put bars around it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Container.h"
#include "engine/display/Display.h"
#include "engine/particles/Emitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Transition.h"

using namespace engine;

namespace {

// Draws into windows the tests make themselves, all under the one Window target. What the renderer
// keeps for that target therefore has to be dropped between tests, or a new window would be judged
// against pixels it never held.
class DrawnChanges : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        render::rendererChanged(render::Target::Window);
        render::invalidateStage(render::Target::Window);
    }
    // The test body's Window is already destroyed when this runs, so the target is told that its
    // renderer is gone before the base fixture tears down.
    void TearDown() override {
        loop::resetForTests();
        render::rendererChanged(render::Target::Window);
        HeadlessTest::TearDown();
    }

    // A window's surface (XRGB, as a desktop's is) and the software renderer over it.
    struct Window {
        // Declared before the renderer because members are initialised in this order and the
        // renderer is created over the surface; the destructor releases them the other way round.
        SDL_Surface* surface;
        SDL_Renderer* r;
        Window(int w, int h)
            : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
              r(SDL_CreateSoftwareRenderer(surface)) {}
        ~Window() {
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surface);
        }
        // The struct owns both pointers, so a copy would free them twice.
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;
        std::vector<Uint32> pixels() {
            // SDL may hold draw commands in a batch, and reading the surface directly does not
            // send them, so they are flushed first.
            SDL_RenderFlush(r);
            return pixelsOf(surface);
        }
    };
};

TEST_F(DrawnChanges, every_frame_equals_a_whole_draw) {
    writeNoise("back.png", 750, 1334, true);
    writeNoise("tile.png", 96, 64, false);
    writeNoise("wide.png", 1600, 200, true);
    struct Size {
        int w, h;
    };
    // Half scale, full scale, and a taller shape: 500 wide scales the 750 x 1334 content by 2/3 to
    // about 889 high, leaving some 211 of the 1100 rows to the bars.
    for (const Size size : {Size{375, 667}, Size{750, 1334}, Size{500, 1100}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        loop::resetForTests();
        // The previous size's window was destroyed at the end of its pass, so its renderer must be
        // forgotten before the next one draws.
        render::rendererChanged(render::Target::Window);
        Window window(size.w, size.h);
        ASSERT_NE(window.r, nullptr);

        display::newImage(nullptr, "assets/back.png", 375, 667);
        auto mover = display::newImage(nullptr, "assets/tile.png", 100, 300);
        // The transitions last from 300 to 800 ms and the 50 frames come to about 830 ms, so
        // objects come to rest at different frames and the last stretch has little moving.
        transition::to(mover, {.props = {{"x", 600}, {"y", 900}}, .time = 700});
        auto turning = display::newImage(nullptr, "assets/tile.png", 400, 200);
        transition::to(turning, {.props = {{"rotation", 170}}, .time = 500});
        auto grown = display::newImage(nullptr, "assets/tile.png", 200, 1100);
        grown->xScale = grown->yScale = 1.7;
        auto fading = display::newRect(nullptr, 560, 500, 200, 120);
        fading->setFillColor(0.2, 0.8, 0.4, 0.6);
        transition::to(fading, {.props = {{"alpha", 0.1}}, .time = 400});
        auto framed = display::newRect(nullptr, 150, 520, 120, 80);
        // With a clear fill only the stroke shows, so the redrawn area has to account for the
        // stroke as the frame moves and turns.
        framed->setFillColor(0, 0, 0, 0);
        framed->strokeWidth = 14;
        framed->strokeColor = {1, 0.9, 0.2, 1};
        transition::to(framed, {.props = {{"x", 260}, {"rotation", 30}}, .time = 450});
        // Standing still, turned and rounded, while something small crosses it.
        auto plate = display::newRoundedRect(nullptr, 420, 760, 300, 200, 24);
        plate->setFillColor(0.3, 0.2, 0.7, 0.8);
        plate->strokeWidth = 6;
        plate->rotation = 20;
        auto crossing = display::newImage(nullptr, "assets/tile.png", 250, 700);
        crossing->xScale = crossing->yScale = 0.4;
        transition::to(crossing, {.props = {{"x", 600}, {"y", 830}}, .time = 800});
        auto blurred = display::newGroup();
        blurred->effect = "filter.blur";
        blurred->blurSize = 12;
        // The child moves while its group's own properties stay the same, and the blur spreads the
        // change past the child's edges.
        auto inBlur = display::newImage(blurred.get(), "assets/tile.png", 300, 700);
        transition::to(inBlur, {.props = {{"x", 360}}, .time = 300});
        // A street wider than its clip, scrolled under it.
        auto clip = display::newContainer(nullptr, 500, 200, 375, 1200);
        auto street = display::newImage(clip.get(), "assets/wide.png", 0, 0);
        // The picture's span goes from -800..800 to -1300..300 in the clip's coordinates, so it
        // still fills the clip's -250..250 at the end.
        transition::to(street, {.props = {{"x", -500}}, .time = 600});
        particles::Params p;
        p.emissionRate = 40;
        // About 12 particles are alive at once (40 x 0.3), each travelling some 90 units before it
        // goes.
        p.lifetime = 0.3;
        p.speed = 300;
        p.angleVariance = 180;
        p.startSize = 12;
        auto emitter = particles::newEmitter(nullptr, p);
        emitter->x = 150;
        emitter->y = 150;
        auto doomed = display::newImage(nullptr, "assets/tile.png", 650, 300);
        // These two overlap, so bringing the lower one to the front changes pixels although
        // neither has moved.
        auto under = display::newImage(nullptr, "assets/tile.png", 420, 1000);
        auto over = display::newImage(nullptr, "assets/tile.png", 450, 1010);

        long worst = 0;
        int drawn = 0;
        for (int frame = 1; frame <= 50; ++frame) {
            loop::advance(loop::kFrameMs);
            // Changes are made after the clock moves and before the draw, so they must show in
            // this same frame.
            if (frame == 10) doomed->removeSelf();
            if (frame == 15) under->toFront();
            if (frame == 20) over->isVisible = false;
            if (frame == 25) emitter->stop(true);
            drawn += render::drawStageChanges(window.r, render::Target::Window, size.w, size.h);
            // Copied out now because the whole draw below overwrites the same surface.
            const auto changed = window.pixels();
            // Invalidating forces the whole draw used as reference. It also leaves correct pixels
            // for the next frame to build on, so a mismatch is charged to the frame that caused it
            // and does not carry over.
            render::invalidateStage(render::Target::Window);
            ASSERT_TRUE(render::drawStageChanges(window.r, render::Target::Window, size.w, size.h));
            const auto whole = window.pixels();
            const long diff = differing(changed, whole);
            if (diff > worst) worst = diff;
            EXPECT_EQ(diff, 0) << "frame " << frame;
        }
        EXPECT_EQ(worst, 0);
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(DrawnChanges, a_stage_that_stands_still_draws_nothing) {
    writeNoise("tile.png", 96, 64, false);
    Window window(375, 667);
    auto img = display::newImage(nullptr, "assets/tile.png", 300, 300);
    loop::advance(loop::kFrameMs);
    EXPECT_TRUE(render::drawStageChanges(window.r, render::Target::Window, 375, 667));  // first: whole
    loop::advance(loop::kFrameMs);
    // Time has passed but nothing on the stage differs, so the call reports that it drew nothing.
    EXPECT_FALSE(render::drawStageChanges(window.r, render::Target::Window, 375, 667));
    img->x += 1;
    EXPECT_TRUE(render::drawStageChanges(window.r, render::Target::Window, 375, 667));
    // The previous draw used up the move, so asking again without a new change draws nothing.
    EXPECT_FALSE(render::drawStageChanges(window.r, render::Target::Window, 375, 667));
    // Another size, or pixels lost: drawn whole again.
    Window bigger(750, 1334);
    EXPECT_TRUE(render::drawStageChanges(bigger.r, render::Target::Window, 750, 1334));
    render::invalidateStage(render::Target::Window);
    // Nothing on the stage changed here; the invalidation alone brings the draw about.
    EXPECT_TRUE(render::drawStageChanges(bigger.r, render::Target::Window, 750, 1334));
}

}  // namespace
