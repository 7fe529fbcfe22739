/*
 * Checks text layout and drawing against SDL_ttf itself: expected sizes are measured with the same
 * fonts the engine opens, so no pixel numbers are fixed here. Layout tests compare lines, widths
 * and heights, and for wrapped text also rules that must hold whatever the font. The drawing test
 * renders the stage into a memory surface at several scales and compares the inked area with that
 * of a line drawn directly by the font.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class DisplayText : public enginetest::HeadlessTest {
  protected:
    static int pixelWidth(const std::string& s, double size) {
        // The width stays 0 if the measuring call fails.
        int w = 0, h = 0;
        TTF_SizeUTF8(display::openFont("", size), s.c_str(), &w, &h);
        return w;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += l;
        return all;
    }
};

TEST_F(DisplayText, one_line_is_measured_with_the_real_font) {
    auto t = display::newText({.text = "当前邮件：2/5", .fontSize = 24});
    ASSERT_NE(display::openFont("", 24), nullptr);
    EXPECT_EQ(t->lines().size(), 1u);
    EXPECT_EQ(t->width(), pixelWidth("当前邮件：2/5", 24));
    EXPECT_EQ(t->height(), TTF_FontHeight(display::openFont("", 24)));
    const double oneLine = t->width();
    t->setText("当前邮件：2/5\n第二行");
    EXPECT_EQ(t->lines().size(), 2u);
    // The added line is shorter than the first, and the width is that of the widest line.
    EXPECT_EQ(t->width(), oneLine);
    t->setFontSize(48);
    // Glyph widths are rounded at each size, so doubling the font size need not double the width
    // exactly.
    EXPECT_GT(t->width(), oneLine * 1.8);
    // The system font and a missing file both end at the Debian font.
    EXPECT_EQ(display::fontFile(kSystemFont), kSystemFontFile);
    EXPECT_EQ(display::fontFile("assets/no-such-font.ttf"), kSystemFontFile);
}

TEST_F(DisplayText, a_box_wraps_cjk_per_character_and_latin_at_spaces) {
    struct Case {
        const char* what;
        std::string text;
        double boxWidth;
        std::vector<std::string> lines;  // empty: only check the invariants
    };
    const double cjk = pixelWidth("一", 20);
    // The small extra width lets the measured text fit but not one more character: ten CJK
    // characters in a box of three give 3, 3, 3 and 1. In the punctuation case a two-character box
    // would put the comma first on line two if lines were simply filled, so the break has to move.
    // Cases without expected lines depend on glyph widths or break choice.
    const Case cases[] = {
        {"cjk per character", "一二三四五六七八九十", cjk * 3 + 2, {"一二三", "四五六", "七八九", "十"}},
        {"latin at spaces",
         "hello brave new world",
         pixelWidth("hello brave", 20) + 2.0,
         {"hello brave", "new world"}},
        {"a word longer than the box is cut",
         "abcdefghijklmnopqrstuvwxyz",
         pixelWidth("abcdefghij", 20) + 1.0,
         {}},
        {"closing punctuation never starts a line", "一二，三四。五六", cjk * 2 + 2, {}},
        {"mixed", "获得 gold 一千两", pixelWidth("获得 gold", 20) + 1.0, {"获得 gold", "一千两"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = display::newText({.text = c.text, .width = c.boxWidth, .fontSize = 20});
        if (!c.lines.empty()) {
            EXPECT_EQ(t->lines(), c.lines);
        }
        EXPECT_GT(t->lines().size(), 1u);
        std::string withoutSpaces = c.text;
        // Spaces are removed on both sides because a break may swallow one; every other character
        // must survive in order.
        std::erase(withoutSpaces, ' ');
        std::string got = joined(t->lines());
        std::erase(got, ' ');
        EXPECT_EQ(got, withoutSpaces) << "wrapping loses nothing but the spaces at breaks";
        for (const auto& line : t->lines()) {
            EXPECT_LE(pixelWidth(line, 20), c.boxWidth) << line;
            // rfind at position 0 is a prefix test. The mark takes several bytes in UTF-8, so it
            // is compared as a string and not as a char.
            EXPECT_NE(line.rfind("，", 0), 0u) << line;
            EXPECT_NE(line.rfind("。", 0), 0u) << line;
        }
        TTF_Font* f = display::openFont("", 20);
        // A text with a box reports the box as its width, even when all its lines are narrower.
        EXPECT_EQ(t->width(), c.boxWidth);
        // Only the first line counts with its full height and each further one adds a line skip,
        // so four lines are one height plus three skips.
        EXPECT_EQ(t->measuredHeight(),
                  TTF_FontHeight(f) + static_cast<double>(t->lines().size() - 1) * TTF_FontLineSkip(f));
        t->removeSelf();
    }
}

TEST_F(DisplayText, invalid_bytes_do_not_break_layout) {
    // The bytes 0xFF and 0xFE cannot occur in valid UTF-8.
    auto t = display::newText({.text = std::string("ok\xff\xfe中"), .width = 200, .fontSize = 20});
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_GT(t->width(), 0);
    EXPECT_EQ(t->text(), std::string("ok\xff\xfe中"));  // the text itself is kept as given
}

// The inked columns and rows of a rectangle of content points, drawn at `scale` target pixels a
// point, in content points: {xMin, yMin, xMax, yMax}, all -1 when nothing is inked.
struct Ink {
    double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};
// The whole stage is drawn, so everything on it can leave ink; the area only limits the scan. It
// must lie inside the stage, as the pixel reads are not bounds-checked.
Ink inkAt(double scale, const Bounds& area) {
    const int w = static_cast<int>(kContentWidth * scale), h = static_cast<int>(kContentHeight * scale);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // SDL textures belong to the renderer that made them, and each call makes a new renderer. The
    // change is announced before drawing and again after the renderer is destroyed.
    render::rendererChanged(render::Target::Window);
    render::drawStage(r, render::Target::Window, w, h, target);
    // SDL may queue drawing commands, so the pixels are only complete after a flush.
    SDL_RenderFlush(r);
    Ink ink;
    const auto* px = static_cast<const Uint32*>(target->pixels);
    for (int y = static_cast<int>(area.yMin * scale); y < static_cast<int>(area.yMax * scale); ++y)
        for (int x = static_cast<int>(area.xMin * scale); x < static_cast<int>(area.xMax * scale); ++x) {
            // The pitch is in bytes and may exceed the row's width, so it is divided by 4 to step
            // in pixels.
            const Uint32 p = px[static_cast<std::size_t>(y) * target->pitch / 4 + x];
            if ((p >> 16 & 255) < 128) continue;  // white ink on black
            const double cx = x / scale, cy = y / scale;
            if (ink.xMin < 0 || cx < ink.xMin) ink.xMin = cx;
            if (ink.yMin < 0 || cy < ink.yMin) ink.yMin = cy;
            // The maximum is the pixel's far edge. One inked pixel at x = 10 and scale 2 spans 5
            // to 5.5, which is one pixel again when multiplied back.
            ink.xMax = std::max(ink.xMax, (x + 1) / scale);
            ink.yMax = std::max(ink.yMax, (y + 1) / scale);
        }
    SDL_DestroyRenderer(r);
    render::rendererChanged(render::Target::Window);
    SDL_FreeSurface(target);
    return ink;
}

// The inked width and height, in pixels, of a line as the font of that pixel size draws it.
std::pair<int, int> fontInk(const std::string& text, double pixelSize) {
    SDL_Surface* line =
        TTF_RenderUTF8_Blended(display::openFont("", pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) return {0, 0};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(line);
    // The limits start inverted, so the first inked pixel sets all four; xMax still at -1 means
    // none was found.
    int xMin = argb->w, xMax = -1, yMin = argb->h, yMax = -1;
    const auto* px = static_cast<const Uint32*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if ((px[static_cast<std::size_t>(y) * argb->pitch / 4 + x] >> 24) >= 128) {
                xMin = std::min(xMin, x), xMax = std::max(xMax, x);
                yMin = std::min(yMin, y), yMax = std::max(yMax, y);
            }
    SDL_FreeSurface(argb);
    return xMax < 0 ? std::pair{0, 0} : std::pair{xMax - xMin + 1, yMax - yMin + 1};
}

TEST_F(DisplayText, a_text_drawn_at_another_scale_keeps_every_glyph) {
    // Sizes whose scaled font draws a line wider than the box scaled, at either end.
    struct Case {
        std::string text;
        double size;
        TextAlign align;
    } cases[] = {{"12000", 25, TextAlign::Left},        {"12000", 23, TextAlign::Right},
                 {"距离结束：12000", 27, TextAlign::Center}, {"gjpqy 12000", 31, TextAlign::Left},
                 {"士兵：600000", 22, TextAlign::Left}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.size));
        auto t = display::newText({.text = c.text, .fontSize = c.size, .align = c.align});
        t->x = 375;
        t->y = 300;
        // inkAt recognises ink by a bright red channel, so the text must be white.
        t->setFillColor(1, 1, 1);
        for (double scale : {0.5, 1.5, 2.0}) {
            const Ink ink = inkAt(scale, {0, 200, 750, 400});
            // As wide and as high as the font of that size draws the line: no glyph cut.
            const auto [w, h] = fontInk(c.text, std::round(c.size * scale));
            // Ink is in content points, so it is scaled back to pixels. The tolerance is one pixel
            // plus a little for floating point.
            EXPECT_NEAR((ink.xMax - ink.xMin) * scale, w, 1.01) << scale;
            EXPECT_NEAR((ink.yMax - ink.yMin) * scale, h, 1.01) << scale;
        }
        // A text left on the stage would add its ink to the next case.
        t->removeSelf();
    }
}

}  // namespace
