// A group flagged to be drawn from a kept picture: at rest the picture draws what the live draw
// draws; scaled and faded it is taken once, and any change inside takes it again at once, so a
// stale picture never shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class KeptPicture : public enginetest::HeadlessTest {
  protected:
    std::vector<Uint32> frame() { return pixelsOf(render::renderOffscreen()); }

    // The largest difference of one channel between two frames.
    static int largestStep(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(static_cast<int>(a[i] >> shift & 255) - static_cast<int>(b[i] >> shift & 255)));
        return most;
    }

    // A dialog as the game's stand: a dimmed screen, a panel of a translucent face, a band, an
    // outlined plate reaching past the face, a clipped list of pictures and a title.
    struct Scene {
        GroupPtr panel;
        std::shared_ptr<Text> title;
        std::shared_ptr<Rect> band;
        std::shared_ptr<Image> tile;
    };
    Scene build() {
        writeNoise("bg.png", 750, 1334);
        writeNoise("tile.png", 97, 61, false);
        writeNoise("icon.png", 80, 80);
        display::newImage(nullptr, "assets/bg.png", 375, 667);
        display::newRect(nullptr, 375, 667, 750, 1334)->setFillColor(0, 0, 0, 0.5);
        Scene s;
        s.panel = display::newGroup(nullptr);
        s.panel->x = 375, s.panel->y = 667;
        display::newRoundedRect(s.panel.get(), 0, 0, 600, 900, 20)->setFillColor(0.29, 0.16, 0.09, 0.97);
        s.band = display::newRoundedRect(s.panel.get(), 0, -410, 560, 60, 12);
        s.band->setFillColor(0.45, 0.2, 0.08);
        auto plate = display::newRect(s.panel.get(), 0, 380, 640, 80);
        plate->setFillColor(0.2, 0.4, 0.6, 0.6);
        plate->strokeWidth = 10;
        plate->setStrokeColor(1, 0.8, 0.2);
        auto list = display::newContainer(s.panel.get(), 520, 500, 0, -20);
        for (int i = 0; i < 5; ++i) display::newImage(list.get(), "assets/icon.png", -200 + 100 * i, -260 + 130 * i);
        s.tile = display::newImageRect(s.panel.get(), "assets/tile.png", 150.5, 90.5);
        s.tile->x = 180, s.tile->y = 250;
        s.title = display::newText({.parent = s.panel.get(), .text = "排名奖励", .x = 0, .y = -410, .fontSize = 34});
        return s;
    }
};

TEST_F(KeptPicture, at_rest_the_picture_draws_what_the_live_draw_draws) {
    Scene s = build();
    // Drawn twice, as a panel that stood: its plates' pixel runs are made (at first sight a
    // picture fills them the quick way, whose edges may round a pixel apart).
    frame();
    const auto live = frame();
    render::drawFromPicture(s.panel);
    const int before = render::picturesTakenInternal();
    // The first draw after the flag is live; the second takes the picture.
    EXPECT_EQ(differing(frame(), live), 0);
    EXPECT_EQ(render::picturesTakenInternal(), before);
    const auto pictured = frame();
    EXPECT_EQ(render::picturesTakenInternal(), before + 1);
    // The translucent face over the screen is blended twice (into the picture, then onto the
    // screen) instead of once: a step or so apart. Wherever an opaque draw of the panel lies
    // beneath, and beside the panel, every pixel is the live one: nothing moved by a pixel.
    EXPECT_LE(largestStep(pictured, live), 3);
    const struct {
        const char* what;
        SDL_Rect at;
    } exact[] = {{"above the panel", {0, 0, 750, 200}},
                 {"below the panel", {0, 1120, 750, 214}},
                 {"the band beside its title", {110, 232, 190, 50}},
                 {"the second picture of the list", {240, 482, 70, 70}},
                 {"the third picture of the list", {340, 612, 70, 70}}};
    for (const auto& [what, at] : exact)
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                ASSERT_EQ(pictured[y * 750 + x], live[y * 750 + x]) << what << " at " << x << ", " << y;
    // Drawn live again, the frame is the live frame to the pixel.
    render::drawLive(*s.panel);
    EXPECT_EQ(differing(frame(), live), 0);
}

TEST_F(KeptPicture, a_pop_in_takes_one_picture_and_a_change_inside_takes_it_again_at_once) {
    Scene s = build();
    frame();
    frame();  // the plates' pixel runs made: every picture fills them alike
    render::drawFromPicture(s.panel);
    s.panel->alpha = 0;
    const int before = render::picturesTakenInternal();
    // The pop-in's frames: one picture for all of them.
    for (double t : {0.2, 0.5, 0.8, 1.0}) {
        s.panel->xScale = s.panel->yScale = 0.3 + 0.8 * t;
        s.panel->alpha = t;
        frame();
    }
    EXPECT_EQ(render::picturesTakenInternal(), before + 1);
    s.panel->xScale = s.panel->yScale = 0.9;
    s.panel->alpha = 0.8;
    const auto unchanged = frame();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the title's text", [&] { s.title->setText("联盟排名"); }},
        {"the band's colour", [&] { s.band->setFillColor(0.9, 0.1, 0.1); }},
        {"a picture moves", [&] { s.tile->x -= 40; }},
        {"a picture goes", [&] { s.tile->isVisible = false; }},
        {"a row joins", [&] { display::newImage(s.panel.get(), "assets/icon.png", -200, 300); }},
    };
    for (const auto& [what, change] : changes) {
        const int taken = render::picturesTakenInternal();
        change();
        const auto changed = frame();
        EXPECT_EQ(render::picturesTakenInternal(), taken + 1) << what;
        EXPECT_GT(differing(changed, unchanged), 0) << what;
        // Drawn the frame after from the picture taken then: the change stays.
        EXPECT_EQ(differing(frame(), changed), 0) << what;
        EXPECT_EQ(render::picturesTakenInternal(), taken + 1) << what;
    }
}

TEST_F(KeptPicture, a_panel_that_changes_every_frame_is_drawn_live) {
    Scene s = build();
    render::drawFromPicture(s.panel);
    s.panel->xScale = s.panel->yScale = 0.9;
    frame();
    frame();
    const int taken = render::picturesTakenInternal();
    s.title->setText("一");
    frame();
    s.title->setText("二");
    const auto changing = frame();
    EXPECT_EQ(render::picturesTakenInternal(), taken + 1);
    render::drawLive(*s.panel);
    EXPECT_EQ(differing(changing, frame()), 0);
}

}  // namespace
