/*
 * Builds small scenes from images, shapes and text, draws them without a window and compares
 * single pixels with the colours their geometry predicts. One test goes the long way, writing a
 * PNG and loading it back, while the two that follow read the surface of renderOffscreen directly;
 * the last draws nothing and checks how image files are found and decoded. Pixels are read at the
 * same coordinates the objects are placed by, so moving an object means moving its sample points
 * too. Source images have to be written before the objects that load them are made.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class RenderScreenshot : public enginetest::HeadlessTest {
  protected:
    // The image is split down the middle, so a turn, a mirroring or a shifted mask shows as the
    // two colours changing places.
    void writeImage(const std::string& name, int w, int h, Uint32 left, Uint32 right) {
        writeStripes(name, w, h, {left, right});
    }

    // Steps down by pitch in bytes, since rows may be padded, then across in whole Uint32 values.
    // The surface must therefore have four bytes per pixel, and x and y must lie inside it, as
    // nothing checks them. Alpha is read but dropped.
    static Rgb at(SDL_Surface* s, int x, int y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
        return {r, g, b};
    }
};

// Laid out as 0xAARRGGBB, which lets kBlue also go straight into SDL_FillRect on an ARGB8888
// surface further down.
constexpr Uint32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// The tolerance applies to each channel on its own. The default leaves room for rounding and
// smoothing; a check on a blended value passes a tighter one.
void expectColour(const Rgb& got, const Rgb& want, const char* what, int tolerance = 12) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// The whole scene is built first and drawn once. The groups of objects stand far enough apart that
// a sample meets only the one it names.
TEST_F(RenderScreenshot, a_small_scene_draws_as_expected) {
    writeImage("bluered.png", 100, 50, kBlue, kRed);
    writeImage("white.png", 100, 100, kWhite, kWhite);
    writeImage("halfmask.png", 100, 100, kWhite, kBlack);
    writeImage("sheet.png", 100, 50, kBlue, kRed);

    auto rotated = display::newImage(nullptr, "assets/bluered.png", 150, 150);
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->width(), 100);
    // Unturned, the 100 by 50 image would span x 100..200 and y 125..175; turned it spans x
    // 125..175 and y 100..200. That is why (190, 150) must be black below: it is covered only if
    // the rotation is lost.
    rotated->rotation = 90;  // blue half on top now

    // Six full-width glyphs at size 40 need about 240 units; a width of 130 holds three, giving
    // two lines.
    auto text = display::newText({.text = "一二三四五六", .x = 500, .y = 150, .width = 130, .fontSize = 40});
    // With both anchors at 0 the box starts at (500, 150), the corner the ink counts below start
    // from.
    text->anchorX = text->anchorY = 0;
    ASSERT_EQ(text->lines().size(), 2u);

    // The container spans x 100..200 while the bar in it, centred on the same point, would reach
    // 0..300. So (110, 400) shows green and (250, 400) is bar that must be cut off.
    auto box = display::newContainer(nullptr, 100, 100, 150, 400);
    auto bar = display::newRect(box.get(), 0, 0, 300, 50);
    bar->setFillColor(0, 1, 0);

    auto masked = display::newImage(nullptr, "assets/white.png", 450, 400);
    masked->setMask("assets/halfmask.png");
    ASSERT_FALSE(masked->maskPath().empty());

    auto mirroredMask = display::newImage(nullptr, "assets/white.png", 600, 400);
    mirroredMask->setMask("assets/halfmask.png");
    mirroredMask->maskScaleX = -1;  // white half now on the right

    auto leftAnchored = display::newImage(nullptr, "assets/white.png", 600, 550);
    leftAnchored->anchorX = 0;  // spans 600..700; the mask still sits on its centre
    leftAnchored->setMask("assets/halfmask.png");

    auto grey = display::newImage(nullptr, "assets/bluered.png", 150, 600);
    grey->effect = "filter.grayscale";

    // The rect covers x 440..460, so the halo sample at 465 lies outside it and can be lit only by
    // the blur.
    auto blurred = display::newRect(450, 600, 20, 20);
    blurred->effect = "filter.blur";
    blurred->blurSize = 24;  // kernel width
    blurred->blurSigma = 6;

    // Red covers x 120..180 and green 150..210. They overlap at 165, where adding gives yellow; a
    // normal blend would give plain green.
    auto red = display::newRect(150, 800, 60, 60);
    red->setFillColor(1, 0, 0);
    auto green = display::newRect(180, 800, 60, 60);
    green->setFillColor(0, 1, 0);
    green->blendMode = BlendMode::Add;

    // The second frame is 25 wide in the sheet but stands for a 50 by 50 picture, its pixels
    // starting 25 from the left. Placed at x 600 it spans 575..625: 585 falls in the empty margin
    // and 610 on red.
    auto sheet = display::newImageSheet("assets/sheet.png",
                                        {.frames = {{0, 0, 50, 50}, {50, 0, 25, 50, 25, 0, 50, 50}}});
    ASSERT_NE(sheet, nullptr);
    auto trimmed = display::newImage(nullptr, sheet, 2);
    trimmed->x = 600;
    trimmed->y = 150;
    EXPECT_EQ(trimmed->width(), 50);

    auto faded = display::newRect(450, 800, 60, 60);
    faded->alpha = 0.5;
    auto hidden = display::newRect(600, 800, 60, 60);
    hidden->isVisible = false;

    const std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(render::screenshot(shot));
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 750);
    EXPECT_EQ(s->h, 1334);

    expectColour(at(s, 150, 110), {0, 0, 255}, "rotated image: top is the left half");
    expectColour(at(s, 150, 190), {255, 0, 0}, "rotated image: bottom is the right half");
    expectColour(at(s, 190, 150), {0, 0, 0}, "rotated image: outside the turned area");

    // Counts bright pixels in the lower half of the text, starting 4 pixels late so that ink of
    // the first line hanging over the middle is not counted.
    int secondLineInk = 0;
    const int lineTop = 150 + static_cast<int>(text->measuredHeight() / 2) + 4;
    for (int y = lineTop; y < 150 + static_cast<int>(text->measuredHeight()); ++y)
        for (int x = 500; x < 630; ++x) secondLineInk += at(s, x, y).r > 128;
    EXPECT_GT(secondLineInk, 50) << "the wrapped second line is drawn";
    // The box ends at x 630; two columns are skipped for soft edges. A text that failed to wrap
    // would run on into this area.
    int beyondBox = 0;
    for (int y = 150; y < 150 + static_cast<int>(text->measuredHeight()); ++y)
        for (int x = 632; x < 700; ++x) beyondBox += at(s, x, y).r > 128;
    EXPECT_EQ(beyondBox, 0) << "nothing is drawn right of the box";

    expectColour(at(s, 110, 400), {0, 255, 0}, "container: inside");
    expectColour(at(s, 250, 400), {0, 0, 0}, "container: clipped");

    expectColour(at(s, 420, 400), {255, 255, 255}, "mask: white shows");
    expectColour(at(s, 480, 400), {0, 0, 0}, "mask: black hides");
    expectColour(at(s, 570, 400), {0, 0, 0}, "mirrored mask: left hidden");
    expectColour(at(s, 630, 400), {255, 255, 255}, "mirrored mask: right shows");

    // The mask is centred on x 650, so its white half covers 600..650. Centred on the anchor at
    // 600 instead, it would hide 620.
    expectColour(at(s, 620, 550), {255, 255, 255}, "mask on the centre: left half shows");
    expectColour(at(s, 680, 550), {0, 0, 0}, "mask on the centre: right half hidden");

    // Equal channels prove the filter ran; the floor of 10 keeps an undrawn black pixel from
    // passing as grey.
    const Rgb g1 = at(s, 120, 600), g2 = at(s, 180, 600);
    EXPECT_TRUE(g1.r == g1.g && g1.g == g1.b && g1.r > 10) << "greyscale left";
    EXPECT_TRUE(g2.r == g2.g && g2.g == g2.b && g2.r > g1.r) << "greyscale right (red is brighter than blue)";

    const Rgb centre = at(s, 450, 600), halo = at(s, 465, 600);
    EXPECT_GT(centre.r, halo.r);
    EXPECT_GT(halo.r, 0) << "blur spreads outside the rect";
    EXPECT_LT(centre.r, 255) << "blur softens the centre";

    expectColour(at(s, 165, 800), {255, 255, 0}, "add blend");
    expectColour(at(s, 130, 800), {255, 0, 0}, "add blend: red alone");

    expectColour(at(s, 585, 150), {0, 0, 0}, "trimmed frame: transparent margin");
    expectColour(at(s, 610, 150), {255, 0, 0}, "trimmed frame: its pixels at their offset");

    // White at half alpha over black gives 255 × 0.5, about 128.
    expectColour(at(s, 450, 800), {128, 128, 128}, "alpha 0.5", 3);
    expectColour(at(s, 600, 800), {0, 0, 0}, "invisible");
    SDL_FreeSurface(s);
}

// Draws the same two objects three times, changing them in between, so a result kept from an
// earlier draw would show up as a wrong pixel.
TEST_F(RenderScreenshot, kept_results_of_masked_and_filtered_leaves_follow_their_changes) {
    writeImage("white.png", 100, 100, kWhite, kWhite);
    writeImage("halfmask.png", 100, 100, kWhite, kBlack);
    writeStripes("frames.png", 20, 10, {kRed, kWhite});
    auto masked = display::newImage(nullptr, "assets/white.png", 200, 200);
    masked->setMask("assets/halfmask.png");
    SheetOptions opts;
    opts.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
    auto sprite = display::newSprite(nullptr, display::newImageSheet("assets/frames.png", opts),
                                     {{.name = "s", .start = 1, .count = 2}});
    sprite->x = 500;
    sprite->y = 500;
    sprite->effect = "filter.grayscale";

    SDL_Surface* s = render::renderOffscreen();
    expectColour(at(s, 180, 200), {255, 255, 255}, "first draw");
    expectColour(at(s, 220, 200), {0, 0, 0}, "first draw");
    const int redGrey = at(s, 500, 500).r;
    EXPECT_NEAR(redGrey, 76, 3);

    // The image now spans x 250..350, which leaves 180 outside it, 280 in the white half of the
    // mask and 320 in the black half.
    masked->x = 300;  // moved only: drawn again from the kept pixels
    s = render::renderOffscreen();
    expectColour(at(s, 180, 200), {0, 0, 0}, "old place is empty");
    expectColour(at(s, 280, 200), {255, 255, 255}, "moved");
    expectColour(at(s, 320, 200), {0, 0, 0}, "moved");

    masked->maskScaleX = -1;  // the mask changed: processed again
    sprite->setFrame(2);      // another frame: processed again
    // Neither object has moved since the last draw, so pixels kept from it would show the mask
    // halves unswapped and the sprite still dark grey.
    s = render::renderOffscreen();
    expectColour(at(s, 280, 200), {0, 0, 0}, "mirrored mask");
    expectColour(at(s, 320, 200), {255, 255, 255}, "mirrored mask");
    expectColour(at(s, 500, 500), {255, 255, 255}, "white frame in grey");
}

// The stroke lies half inside and half outside the edge: with the top edge at y 250 and a width of
// 10 it covers 245..255, so 250 is green and 243 is bare. The corner's arc is centred on (130,
// 280); (102, 252) is about 39.6 away, beyond the radius 30 plus half the stroke, 5.
TEST_F(RenderScreenshot, rounded_rects_strokes_and_text_gradients) {
    auto rounded = display::newRoundedRect(nullptr, 150, 300, 100, 100, 30);
    rounded->setFillColor(1, 0, 0);
    rounded->strokeWidth = 10;
    rounded->setStrokeColor(0, 1, 0);
    auto text = display::newText({.text = "国", .x = 450, .y = 300, .fontSize = 150});
    text->setFillGradient({1, 0, 0, 1}, {0, 0, 1, 1});
    SDL_Surface* s = render::renderOffscreen();
    ASSERT_NE(s, nullptr);
    expectColour(at(s, 150, 300), {255, 0, 0}, "fill");
    expectColour(at(s, 150, 250), {0, 255, 0}, "stroke on the top edge");
    expectColour(at(s, 102, 252), {0, 0, 0}, "rounded corner left open");
    expectColour(at(s, 150, 243), {0, 0, 0}, "outside the stroke");
    // Inked pixels are red at the top of the glyph and blue at the bottom.
    const Bounds b = text->contentBounds();
    // Returns sums, not averages, over a band given as fractions of the text's height. Both sums
    // cover the same pixels and the black ground adds nothing, so comparing them is fair however
    // much ink the band holds.
    auto average = [&](double from, double to) {
        double red = 0, blue = 0;
        for (int y = static_cast<int>(b.yMin + from * b.height()); y < b.yMin + to * b.height(); ++y)
            for (int x = static_cast<int>(b.xMin); x < b.xMax; ++x) {
                const Rgb c = at(s, x, y);
                red += c.r, blue += c.b;
            }
        return std::pair{red, blue};
    };
    // The middle of the glyph is left out, since red and blue are mixed about evenly there.
    const auto [topRed, topBlue] = average(0.1, 0.35);
    const auto [bottomRed, bottomBlue] = average(0.65, 0.9);
    EXPECT_GT(topRed, topBlue * 1.5);
    EXPECT_GT(bottomBlue, bottomRed * 1.5);
}

TEST_F(RenderScreenshot, images_load_from_resource_or_documents_and_missing_files_are_absent) {
    writeImage("a.png", 30, 20, kRed, kRed);
    EXPECT_EQ(display::newImage(nullptr, "assets/missing.png"), nullptr);
    auto a = display::newImage(nullptr, "assets/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 30);
    EXPECT_EQ(a->height(), 20);
    // The given size replaces the file's 30 by 20, yet both images must share one asset, compared
    // by identity.
    auto sized = display::newImageRect(nullptr, "assets/a.png", 60, 10);
    EXPECT_EQ(sized->width(), 60);
    EXPECT_EQ(sized->asset(), a->asset()) << "one decode per file";

    // The documents folder is a setting outside this fixture object, so the old one is kept and
    // put back after the last lookup that needs the new one.
    const std::string oldDocs = paths::documentsDir();
    paths::setDocumentsDir((dir / "docs").string());
    fs::create_directories(dir / "docs");
    SDL_Surface* jpg = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(jpg, nullptr, kBlue);
    ASSERT_EQ(IMG_SaveJPG(jpg, (dir / "docs" / "icon.jpg").c_str(), 90), 0);
    SDL_FreeSurface(jpg);
    auto icon = display::newImage(nullptr, "icon.jpg", 0, 0, display::BaseDir::Documents);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 16);
    // The file exists only in the documents folder, so finding it here would mean the two folders
    // are mixed up.
    EXPECT_EQ(display::newImage(nullptr, "icon.jpg"), nullptr) << "resource folder by default";
    paths::setDocumentsDir(oldDocs);

    // A file that is present but cannot be decoded must give null, just as a missing one does.
    std::FILE* f = std::fopen((dir / "assets" / "broken.png").c_str(), "wb");
    std::fputs("not an image", f);
    std::fclose(f);
    EXPECT_EQ(display::newImage(nullptr, "assets/broken.png"), nullptr);
}

}  // namespace
