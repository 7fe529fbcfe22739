// A text's glyphs on a software renderer live in its texture alone; these check that what is
// drawn stays what a text drawn from scratch shows, through changes, a second renderer and the
// loss of the first.
#include <gtest/gtest.h>

#include <SDL.h>
#include <malloc.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"

using namespace engine;

namespace {

// Compares whole pictures of the stage pixel by pixel, so any other text still on the stage would
// show up in the result. Tests take their reference picture first and remove their texts when
// done.
class TextGlyphs : public enginetest::HeadlessTest {
  protected:
    // Copies row by row because a surface's pitch may be larger than its width times four; the
    // result is packed, w * h values without padding. The pixels must be four bytes each.
    static std::vector<Uint32> pixelsOf(SDL_Surface* s) {
        std::vector<Uint32> out(static_cast<std::size_t>(s->w) * s->h);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&out[static_cast<std::size_t>(y) * s->w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        return out;
    }
    // Returns a copy, so a picture taken earlier can still be compared after later draws.
    static std::vector<Uint32> offscreen() { return pixelsOf(render::renderOffscreen()); }

    // The stage drawn on a renderer of its own for the window's target.
    static std::vector<Uint32> window() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kContentWidth),
                                                        static_cast<int>(kContentHeight), 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        // Announces the new renderer before the draw, since textures belong to the renderer that
        // made them and cannot be used with another.
        render::rendererChanged(render::Target::Window);
        render::drawStage(r, render::Target::Window, s->w, s->h, s);
        // SDL may hold draw commands back in a batch; they must reach the surface before its
        // pixels are read directly.
        SDL_RenderFlush(r);
        auto out = pixelsOf(s);
        // Destroying the renderer frees its textures too, so the change is announced again. The
        // surface goes last, because the renderer draws into it.
        SDL_DestroyRenderer(r);
        render::rendererChanged(render::Target::Window);
        SDL_FreeSurface(s);
        return out;
    }

    // At size 30 a width of 300 holds about ten full-width characters, so nine stay on one line
    // and longer strings wrap.
    static std::shared_ptr<Text> make(const std::string& text, TextAlign align = TextAlign::Left) {
        auto t = display::newText({.text = text, .x = 60, .y = 80, .width = 300, .fontSize = 30, .align = align});
        t->anchorX = t->anchorY = 0;
        t->setFillColor(1, 0.8, 0.2);
        return t;
    }
    // What a text in the same state shows when it is drawn for the first time.
    static std::vector<Uint32> fresh(const std::string& text, TextAlign align = TextAlign::Left) {
        // The text is removed again before returning, so the reference leaves nothing on the stage
        // for the next picture.
        auto t = make(text, align);
        auto out = offscreen();
        t->removeSelf();
        return out;
    }
};

TEST_F(TextGlyphs, a_text_changed_after_its_first_draw_shows_what_a_new_one_shows) {
    const std::string longer = "一二三四五六七八九十，一二三四五六七八九十，一二三四五六七八九十";
    struct Case {
        const char* what;
        std::string first;
        std::function<void(Text&)> change;
        std::string text;
        // The alignment after the change; the text itself starts out left-aligned in each case.
        TextAlign align;
    } cases[] = {
        {"grown at its end, within its last line", "一二三", [](Text& t) { t.setText("一二三四五"); }, "一二三四五",
         TextAlign::Left},
        {"grown onto new lines", "一二三四五六七八九", [&](Text& t) { t.setText(longer); }, longer, TextAlign::Left},
        {"cut short", longer, [](Text& t) { t.setText("一二"); }, "一二", TextAlign::Left},
        {"written anew", "一二三四五", [](Text& t) { t.setText("甲乙丙丁戊"); }, "甲乙丙丁戊", TextAlign::Left},
        {"aligned anew", "一二三", [](Text& t) { t.setAlign(TextAlign::Right); }, "一二三", TextAlign::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto want = fresh(c.text, c.align);
        auto t = make(c.first);
        // This first draw makes the glyphs, so the change below has to update an existing texture
        // instead of filling a new one.
        offscreen();
        c.change(*t);
        EXPECT_EQ(offscreen(), want);
        // A typewriter: one character a frame.
        t->setText("");
        offscreen();
        std::string shown;
        for (const char* p = c.text.c_str(); *p;) {
            // The lead byte gives the length of a UTF-8 character, so that no character is cut in
            // the middle. For 一 (E4 B8 80), E4 & F0 is E0, which means three bytes.
            const int n = (*p & 0x80) == 0 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : 4;
            shown.append(p, n);
            p += n;
            t->setText(shown);
            // Drawing after each character makes the glyphs grow step by step; without it just the
            // final text would be drawn.
            offscreen();
        }
        EXPECT_EQ(offscreen(), want) << "typed";
        t->removeSelf();
    }
}

TEST_F(TextGlyphs, a_second_renderer_draws_the_same_and_the_text_outlives_its_first) {
    const std::string text = "当前邮件：2/5，一二三四五六七八九十";
    const auto want = fresh(text);
    auto t = make(text);
    auto copy = display::newText({.text = "", .x = 60, .y = 400, .width = 300, .fontSize = 30});
    copy->anchorX = copy->anchorY = 0;
    copy->shareLayoutWith(*t);  // an outline's copy: one layout, one texture
    // The offscreen target draws first, so the glyphs already exist there when the window needs
    // them.
    ASSERT_FALSE(offscreen().empty());
    const auto both = offscreen();
    EXPECT_EQ(window(), both) << "the window's renderer copies the glyphs from the offscreen texture";
    // The glyphs' renderer goes: the window's draws them again from the layout.
    render::rendererChanged(render::Target::Offscreen);
    EXPECT_EQ(window(), both);
    copy->removeSelf();
    // The layout's sharer is gone and the offscreen renderer was reported changed, yet the
    // remaining text must match the picture taken at the start.
    EXPECT_EQ(offscreen(), want);
    t->removeSelf();
}

TEST_F(TextGlyphs, a_text_prepared_ahead_draws_what_its_first_draw_would_and_makes_nothing_then) {
    const std::string wrapped = "当前邮件：2/5，一二三四五六七八九十，一二三四五六七八九十";
    struct Case {
        const char* what;
        std::string text;
        TextAlign align;
    } cases[] = {
        {"one line", "一二三", TextAlign::Left},
        {"wrapped onto lines", wrapped, TextAlign::Left},
        {"aligned right", wrapped, TextAlign::Right},
    };
    offscreen();  // the target has drawn: its renderer and scale are known
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both references are made before the text and before the byte count is read, so their own
        // textures do not blur the measurement.
        const auto want = fresh(c.text, c.align), changed = fresh("甲乙丙", c.align);
        auto t = make(c.text, c.align);
        const std::uint64_t before = render::textureBytes();
        // The result tells whether there was anything to make: true here, false on the repeat
        // below.
        EXPECT_TRUE(t->prepare());
        const std::uint64_t prepared = render::textureBytes();
        EXPECT_GT(prepared, before);
        EXPECT_FALSE(t->prepare()) << "already up to date";
        EXPECT_EQ(offscreen(), want);
        EXPECT_EQ(render::textureBytes(), prepared) << "the draw only copied the glyphs";
        // Changed after it was prepared: the draw shows the change.
        t->setText("甲乙丙");
        EXPECT_EQ(offscreen(), changed);
        t->removeSelf();
    }
}

TEST_F(TextGlyphs, texts_are_prepared_in_a_subtree_a_few_at_a_time_and_hidden_ones_not) {
    offscreen();
    auto root = display::newGroup();
    std::vector<std::shared_ptr<Text>> texts;
    for (int k = 0; k < 5; ++k) {
        auto t = display::newText({.parent = root.get(), .text = "一二三" + std::to_string(k), .y = 50.0 * k});
        texts.push_back(t);
    }
    texts[4]->isVisible = false;
    auto blank = display::newText({.parent = root.get(), .text = ""});
    // The result counts the texts prepared, up to the limit. Four of the five numbered texts are
    // visible, so the calls give 3, then 1, then 0.
    EXPECT_EQ(display::prepareTexts(*root, 3), 3);
    EXPECT_EQ(display::prepareTexts(*root, 3), 1) << "the fourth; the hidden and the empty one make nothing";
    EXPECT_EQ(display::prepareTexts(*root), 0);
    // Once shown, the skipped text counts as work still to do.
    texts[4]->isVisible = true;
    EXPECT_EQ(display::prepareTexts(*root), 1);
    root->removeSelf();
}

TEST_F(TextGlyphs, a_drawn_text_is_held_once) {
    offscreen();  // the target and its scratch memory first
    // Bytes in use on the heap: uordblks covers ordinary blocks and hblkhd those mapped
    // separately, which is where glibc puts large ones such as a big texture's pixels.
    const auto heap = [] {
        const auto mi = mallinfo2();
        return static_cast<double>(mi.uordblks + mi.hblkhd);
    };
    const double before = heap();
    const std::uint64_t texturesBefore = render::textureBytes();
    auto t = display::newText({.text = std::string(40, 'W'), .x = 0, .y = 0, .width = 740, .height = 1200,
                               .fontSize = 120});
    offscreen();
    const double glyphs = static_cast<double>(render::textureBytes() - texturesBefore);
    // The texture must be large enough to outweigh small unrelated allocations in the comparison
    // that follows.
    ASSERT_GT(glyphs, 2e6);
    // The heap growth includes the texture itself. For 4 MB of glyphs the limit is 5 MB, while a
    // second copy would bring it to about 8 MB.
    EXPECT_LT(heap() - before, glyphs * 1.25) << "glyphs kept beside their texture";
    t->removeSelf();
}

// A screen showing many characters once (a list of names), and one showing none.
class WordsScene : public composer::Scene {
  public:
    // A count of 0 gives an empty text, so one class serves as both the full and the blank screen.
    explicit WordsScene(int count) : count_(count) {}
    void create(const composer::Params&) override {
        std::string words;
        for (int i = 0; i < count_; ++i) {  // consecutive ideographs, three bytes each
            // Three-byte UTF-8 splits the code into 4, 6 and 6 bits: 0x4E00 gives 4, 0x38 and 0,
            // hence E4 B8 80. This form fits 0x800 to 0xFFFF; 400 characters end at 0x4F8F.
            const int c = 0x4E00 + i;
            words += static_cast<char>(0xE0 | (c >> 12));
            words += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            words += static_cast<char>(0x80 | (c & 0x3F));
        }
        // The scene's view is the parent, which ties the text to the scene that made it.
        display::newText({.parent = view().get(), .text = words, .width = 700, .fontSize = 24});
    }

  private:
    int count_;
};

TEST_F(TextGlyphs, the_glyphs_a_screen_drew_go_with_the_screen) {
    composer::registerScene("scene.t.words", [] { return std::make_shared<WordsScene>(400); });
    composer::registerScene("scene.t.blank", [] { return std::make_shared<WordsScene>(0); });
    // Starting on the blank screen puts the cost of the scenes themselves into the baseline.
    composer::gotoScene("scene.t.blank");
    loop::advance(100);
    offscreen();
    // SDL counts allocations not yet freed, so the number falls again when glyph blocks are
    // released.
    const int before = SDL_GetNumAllocations();
    composer::gotoScene("scene.t.words");
    loop::advance(100);
    offscreen();
    // The font library's cache holds a block for each glyph drawn (up to 256 a font).
    ASSERT_GT(SDL_GetNumAllocations() - before, 100);
    composer::gotoScene("scene.t.blank");
    loop::advance(100);
    offscreen();
    // Compared with the same blank screen as at the start; the margin of ten allows for a few
    // unrelated blocks, far below the hundred or more required above.
    EXPECT_LT(SDL_GetNumAllocations() - before, 10);
    // Registrations are dropped by name so that they do not outlive the test.
    composer::unregisterScene("scene.t.words");
    composer::unregisterScene("scene.t.blank");
}

}  // namespace
