// A whole draw leaves out what lies beneath a panel's opaque face and copies back the pixels of
// the first draws while they stand still: every frame equals the frame drawn object by object,
// and a change beneath the kept pixels shows in the very next frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class DrawnBeneath : public enginetest::HeadlessTest {
  protected:
    void TearDown() override {
        render::setDrawAllInternal(false);
        HeadlessTest::TearDown();
    }

    // A panel face: translucent noise round an opaque centre `border` pixels in.
    void writeFace(const std::string& name, int w, int h, int border) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        std::mt19937 rng(7);
        auto* p = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool centre = x >= border && y >= border && x < w - border && y < h - border;
                p[y * w + x] = (centre ? 0xFF000000u : (rng() & 0x7F000000u)) | (rng() & 0xFFFFFF);
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir / "assets" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // The frame as drawn now, and as every object drawn the whole way draws it.
    std::vector<Uint32> frame() { return pixelsOf(render::renderOffscreen()); }
    std::vector<Uint32> everyObject() {
        render::setDrawAllInternal(true);
        auto out = frame();
        render::setDrawAllInternal(false);
        return out;
    }

    // A screen beneath a dimmed panel, as the game's popups stand.
    struct Scene {
        GroupPtr screen;
        std::shared_ptr<Image> art, tile;
        std::shared_ptr<Text> label;
        std::shared_ptr<Rect> dim, plate;
        GroupPtr panel;
        std::shared_ptr<Image> face, rim, flower;
    };
    Scene build() {
        writeNoise("bg.png", 750, 1334);
        writeNoise("tile.png", 97, 61, false);
        writeNoise("flower.png", 120, 90, false);
        writeFace("face.png", 100, 100, 20);
        Scene s;
        s.screen = display::newGroup(nullptr);
        s.art = display::newImage(s.screen.get(), "assets/bg.png", 375, 667);
        s.tile = display::newImageRect(s.screen.get(), "assets/tile.png", 301.5, 190.3);
        s.tile->x = 360.4, s.tile->y = 610.7;
        s.label = display::newText({.parent = s.screen.get(), .text = "书信往来", .x = 375, .y = 300, .fontSize = 30});
        s.plate = display::newRoundedRect(s.screen.get(), 375, 900, 500, 120, 24);
        s.plate->setFillColor(0.3, 0.6, 0.2);
        // A clipped opaque picture: it covers only what its container shows.
        auto box = display::newContainer(s.screen.get(), 120, 120, 120, 1150);
        display::newImage(box.get(), "assets/bg.png", 0, 0);
        display::newImageRect(s.screen.get(), "assets/tile.png", 300, 100)->y = 1150;
        s.dim = display::newRect(nullptr, 375, 667, 750, 1334);
        s.dim->setFillColor(0, 0, 0, 0.7);
        s.panel = display::newGroup(nullptr);
        s.panel->x = 375, s.panel->y = 640;
        SheetOptions sheet;
        sheet.frames = {{20, 20, 60, 60}, {0, 0, 100, 100}};
        auto frames = display::newImageSheet("assets/face.png", sheet);
        s.rim = display::newImageRect(s.panel.get(), frames, 2, 560, 860);
        s.face = display::newImageRect(s.panel.get(), frames, 1, 520.3, 800.6);
        // What stands on the face: rows of translucent pictures.
        for (int i = 0; i < 6; ++i) display::newImageRect(s.panel.get(), "assets/tile.png", 480.5, 180.5)->y = -340 + 136 * i;
        s.flower = display::newImage(s.panel.get(), "assets/flower.png", 200, -380);
        return s;
    }
};

TEST_F(DrawnBeneath, a_dimmed_panel_draws_the_pixels_of_every_object_drawn_and_keeps_them_while_it_stands) {
    Scene s = build();
    const auto reference = everyObject();
    for (int i = 0; i < 4; ++i) {
        const auto drawn = frame();
        ASSERT_EQ(differing(drawn, reference), 0) << "frame " << i;
    }
    // Beneath the face: the tile and the plate's middle, the text, the rim's centre.
    const auto st = render::lastDrawStatsInternal();
    EXPECT_GE(st.hidden, 2);
    EXPECT_GT(st.kept, 0);
    // The flower glows: it changes, the rest is copied back.
    s.flower->alpha = 0.5;
    EXPECT_EQ(differing(frame(), everyObject()), 0);
    const auto drawn = frame();
    EXPECT_GT(render::lastDrawStatsInternal().kept, 0);
    EXPECT_EQ(differing(drawn, everyObject()), 0);
    // A cloud drifts over the screen beneath, above the panel: the face's pixels and what stands
    // on it are still copied back.
    auto cloud = display::newImage(s.screen.get(), "assets/tile.png", 100, 40);
    int kept = 0;
    for (int i = 0; i < 6; ++i) {
        cloud->x += 1.5;
        const auto now = frame();
        kept = std::max(kept, render::lastDrawStatsInternal().kept);
        EXPECT_EQ(differing(now, everyObject()), 0) << "cloud " << i;
    }
    EXPECT_GT(kept, 0);
}

TEST_F(DrawnBeneath, a_change_beneath_the_kept_pixels_shows_in_the_next_frame) {
    Scene s = build();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the picture beneath moves", [&] { s.art->x += 3; }},
        {"the text beneath changes", [&] { s.label->setText("军机处"); }},
        {"the plate is recoloured", [&] { s.plate->setFillColor(0.9, 0.1, 0.1); }},
        {"the dimming deepens", [&] { s.dim->alpha = 0.8; }},
        {"the face fades, showing what lay beneath", [&] { s.face->alpha = 0.9; }},
        {"the face goes", [&] { s.face->isVisible = false; }},
        {"a picture joins the screen", [&] { display::newImage(s.screen.get(), "assets/tile.png", 375, 667); }},
        {"the first picture goes", [&] { s.art->removeSelf(); }},
    };
    for (const auto& [what, change] : changes) {
        for (int i = 0; i < 4; ++i) frame();  // textures made, then kept, then copied back
        ASSERT_GT(render::lastDrawStatsInternal().kept, 0) << what;
        change();
        const auto drawn = frame();
        EXPECT_EQ(differing(drawn, everyObject()), 0) << what;
    }
}

TEST_F(DrawnBeneath, a_masked_strip_whose_gift_glows_is_masked_again_only_where_it_glows) {
    writeNoise("bg.png", 750, 1334);
    writeNoise("strip.png", 700, 200, false);
    writeNoise("gift.png", 80, 80, false);
    writeNoise("glow.png", 60, 60, false);
    writeStripes("stripmask.png", 700, 200, {0xFFFFFFFFu, 0xFF808080u, 0xFFFFFFFFu});
    display::newImage(nullptr, "assets/bg.png", 375, 667);
    auto strip = display::newGroup(nullptr);
    strip->x = 375, strip->y = 400;
    display::newImage(strip.get(), "assets/strip.png", 0, 0);
    for (int i = 0; i < 5; ++i) display::newImageRect(strip.get(), "assets/gift.png", 90.5, 90.5)->x = -320 + i * 160;
    auto glow = display::newImageRect(strip.get(), "assets/glow.png", 130.5, 130.5);
    glow->x = 160;
    display::newText({.parent = strip.get(), .text = "签到", .x = -200, .y = 60});
    strip->setMask("assets/stripmask.png");
    int redone = 0;
    for (int i = 0; i < 6; ++i) {
        // It glows, grows and turns: what it overlaps is masked again with it.
        glow->alpha = 0.4 + 0.1 * i;
        glow->xScale = glow->yScale = 1 + 0.02 * i;
        glow->rotation = 5 * i;
        const auto drawn = frame();
        redone += render::lastDrawStatsInternal().redone;
        EXPECT_EQ(differing(drawn, everyObject()), 0) << "frame " << i;
    }
    EXPECT_EQ(redone, 5);  // every frame after the first
}

}  // namespace
