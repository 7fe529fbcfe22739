#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"

using namespace engine;

namespace {

class DisplayText : public enginetest::HeadlessTest {
  protected:
    static int pixelWidth(const std::string& s, double size) {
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
    EXPECT_EQ(t->width(), oneLine);
    t->setFontSize(48);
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
        std::erase(withoutSpaces, ' ');
        std::string got = joined(t->lines());
        std::erase(got, ' ');
        EXPECT_EQ(got, withoutSpaces) << "wrapping loses nothing but the spaces at breaks";
        for (const auto& line : t->lines()) {
            EXPECT_LE(pixelWidth(line, 20), c.boxWidth) << line;
            EXPECT_NE(line.rfind("，", 0), 0u) << line;
            EXPECT_NE(line.rfind("。", 0), 0u) << line;
        }
        TTF_Font* f = display::openFont("", 20);
        EXPECT_EQ(t->width(), c.boxWidth);
        EXPECT_EQ(t->measuredHeight(),
                  TTF_FontHeight(f) + static_cast<double>(t->lines().size() - 1) * TTF_FontLineSkip(f));
        t->removeSelf();
    }
}

TEST_F(DisplayText, invalid_bytes_do_not_break_layout) {
    auto t = display::newText({.text = std::string("ok\xff\xfe中"), .width = 200, .fontSize = 20});
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_GT(t->width(), 0);
    EXPECT_EQ(t->text(), std::string("ok\xff\xfe中"));  // the text itself is kept as given
}

}  // namespace
