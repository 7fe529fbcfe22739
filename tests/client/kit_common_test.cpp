/*
 * Checks the text helpers, random numbers, group cleaning, image creation and clipboard copying.
 * Text cases are tables of input and expected pieces, with malformed bytes and empty strings among
 * them. The image and clipboard tests change settings that outlive a single test, so their
 * fixtures put them back in TearDown, which also runs when an assertion ends the test early.
 */
#include <gtest/gtest.h>

#include "config/settings.h"
#include "engine/display/Display.h"
#include "engine/system/System.h"
#include "gamelib/fix.h"
#include "kit_support.h"
#include "tools/common.h"

namespace {

using Pieces = std::vector<std::string>;

// ulen counts characters, while wlen counts an ASCII character as 1 and a wider one as 2. The
// mixed case has 2 Chinese and 5 ASCII characters: 2 + 5 = 7, and 2 * 2 + 5 = 9.
TEST(Common, counts_characters_and_widths) {
    struct Case {
        const char* text;
        int ulen, wlen;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"官员+1234", 7, 9},
        {"\xF0\x9F\x98\x80x", 2, 3},  // four-byte character, then ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::ulen(c.text), c.ulen);
        EXPECT_EQ(common::wlen(c.text), c.wlen);
        EXPECT_EQ(static_cast<int>(common::ustring(c.text).size()), c.ulen);
    }
}

// The first literal is split after \xC1 because b is itself a hex digit and would otherwise be
// read as part of the escape.
TEST(Common, ustring_drops_stray_bytes_of_malformed_text) {
    // 0xC1 can never start a character; a continuation byte stays with the character before it.
    EXPECT_EQ(common::ustring("a\x80\xC1"
                              "b\xE5\xAE\x98"),
              (Pieces{"a\x80", "b", "\xE5\xAE\x98"}));
    EXPECT_EQ(common::ustring("\xC1z"), (Pieces{"z"}));
    // A lead byte keeps the continuation bytes after it, even too few of them.
    EXPECT_EQ(common::ustring("\xE5\xAE"
                              "z"),
              (Pieces{"\xE5\xAE", "z"}));
}

// A piece closes once its width reaches the limit, so it can go over by one. With limit 5, three
// Chinese characters measure 2, 4, 6 and close at 6; "ab一二" measures 1, 2, 4, 6. A width of
// exactly 24 gives one piece with no empty one after it.
TEST(Common, cut_makes_pieces_of_about_the_limit) {
    const std::string twelve = "一二三四五六七八九十百千";
    EXPECT_EQ(common::cut(twelve, 5), (Pieces{"一二三", "四五六", "七八九", "十百千"}));
    EXPECT_EQ(common::cut(twelve, 24), (Pieces{twelve}));
    EXPECT_EQ(common::cut("ab一二三四", 5), (Pieces{"ab一二", "三四"}));
    EXPECT_TRUE(common::cut("", 5).empty());
}

// A separator at the end yields a last empty piece, and empty text yields one empty piece, where
// cut gives none. Callers that index the result can therefore count on at least one element.
TEST(Common, split_keeps_empty_pieces_and_refuses_nothing) {
    struct Case {
        const char* text;
        const char* sep;
        Pieces expected;
    };
    const Case cases[] = {
        {"a#b#", "#", {"a", "b", ""}},
        {"", "#", {""}},
        {"a##b", "#", {"a", "", "b"}},
        {"whole", "#", {"whole"}},
        {"a.b", ".", {"a", "b"}},  // plain text, not a pattern
        {"x<>y<>z", "<>", {"x", "y", "z"}},
        {"no separator", "", {"no separator"}},  // an empty separator cannot loop for ever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sep);
        EXPECT_EQ(common::split(c.text, c.sep), c.expected);
    }
}

TEST(Common, guid_has_the_grouped_shape) {
    fix::seed(7);
    const std::string token = common::generalGUID();
    ASSERT_EQ(token.size(), 26u);  // 22 digits and 4 hyphens
    // Hyphens at 8, 13, 18 and 23 make groups of 8, 4, 4, 4 and 2 digits. Digits must be
    // lower-case hex; the cast is there because isxdigit is undefined for negative char values.
    for (size_t i = 0; i < token.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(token[i], '-') << i;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(token[i])) && !std::isupper(token[i])) << i;
    }
    EXPECT_NE(common::generalGUID(), token);
}

// Both bounds are inclusive. The ranges end at the largest signed 32-bit value, then one above it,
// then span ten thousand million across zero, so arithmetic in 32 bits would overflow. One
// argument means 1 to n, and none gives a fraction from 0 up to but not including 1.
TEST(Fix, random_ranges_beyond_32_bits) {
    fix::seed(11);
    for (int i = 0; i < 200; ++i) {
        const auto small = fix::random(1, 2147483647);
        EXPECT_GE(small, 1);
        EXPECT_LE(small, 2147483647);
        const auto wide = fix::random(1, 2147483648LL);
        EXPECT_GE(wide, 1);
        EXPECT_LE(wide, 2147483648LL);
        const auto huge = fix::random(-5000000000LL, 5000000000LL);
        EXPECT_GE(huge, -5000000000LL);
        EXPECT_LE(huge, 5000000000LL);
        const auto one = fix::random(6);
        EXPECT_GE(one, 1);
        EXPECT_LE(one, 6);
        const double f = fix::random();
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
    }
}

class CommonDisplay : public kittest::KitTest {};

// With index 0 the group is emptied but survives; without an index it is released itself. Nested
// objects go in both cases, and the shared pointers held here are what allow asking about them
// afterwards.
TEST_F(CommonDisplay, clean_groups_releases_or_empties) {
    auto outer = engine::display::newGroup();
    auto inner = engine::display::newGroup(outer.get());
    auto leaf = engine::display::newRect(inner.get(), 0, 0, 10, 10);

    common::cleanGroups(outer, 0);
    EXPECT_TRUE(common::isExist(outer));
    EXPECT_EQ(outer->numChildren(), 0);
    EXPECT_FALSE(common::isExist(inner));
    EXPECT_FALSE(common::isExist(leaf));

    common::cleanGroups(outer);
    EXPECT_FALSE(common::isExist(outer));
    common::cleanGroups(outer);  // a second release does nothing
    EXPECT_FALSE(common::isExist(nullptr));
}

// Going backwards, the subgroup is entered before a, giving c, b, a. Groups are walked through but
// not handed to the callback.
TEST_F(CommonDisplay, for_each_group_visits_leaves_last_child_first) {
    auto g = engine::display::newGroup();
    auto a = engine::display::newRect(g.get(), 0, 0, 1, 1);
    auto sub = engine::display::newGroup(g.get());
    auto b = engine::display::newRect(sub.get(), 0, 0, 1, 1);
    auto c = engine::display::newRect(sub.get(), 0, 0, 1, 1);
    std::vector<engine::DisplayObject*> seen;
    common::forEachGroup(g, [&](const engine::ObjectPtr& o) { seen.push_back(o.get()); });
    EXPECT_EQ(seen, (std::vector<engine::DisplayObject*>{c.get(), b.get(), a.get()}));
}

// Ten characters at size 20 need about 200, twice the width, so at least two lines are required.
// The exact break points are left open; what must hold is that joining the lines gives back the
// text.
TEST_F(CommonDisplay, uwidth_breaks_lines_to_the_width) {
    const auto lines = common::uWidth("一二三四五六七八九十", 100, 20);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) joined += l;
    EXPECT_EQ(joined, "一二三四五六七八九十");
    EXPECT_TRUE(common::uWidth("", 100, 20).empty());
}

}  // namespace

namespace {

// The hook outlives the call that sets it, and the test's hook refers to a local vector. Clearing
// it here keeps later image creation from calling into a vector that is gone.
class PatchedImages : public kittest::KitTest {
  protected:
    void TearDown() override {
        fix::setImageCacheHook({});
        KitTest::TearDown();
    }
};

TEST_F(PatchedImages, place_and_parent_images_and_ask_the_cache_first) {
    image("assets/test/p.png", 40, 20);
    auto loose = fix::newImage("assets/test/p.png", 30, 40);
    ASSERT_TRUE(loose);
    EXPECT_DOUBLE_EQ(loose->x, 30);
    EXPECT_DOUBLE_EQ(loose->y, 40);
    auto group = engine::display::newGroup();
    auto inGroup = fix::newImage(group.get(), "assets/test/p.png");
    EXPECT_EQ(inGroup->parent(), group.get());
    EXPECT_DOUBLE_EQ(inGroup->x, 0);
    auto sheet =
        engine::display::newImageSheet("assets/test/p.png", {.frames = {{0, 0, 20, 20}, {20, 0, 20, 20}}});
    auto frame = fix::newImage(group.get(), sheet, 2, 5, 6);
    EXPECT_EQ(frame->parent(), group.get());
    EXPECT_DOUBLE_EQ(frame->y, 6);
    const int before = group->numChildren();
    // A missing file gives null and must not leave a half-made child in the group.
    EXPECT_EQ(fix::newImage(group.get(), "assets/test/absent.png", 1, 1), nullptr);
    EXPECT_EQ(group->numChildren(), before);

    std::vector<std::string> asked;
    // Answers one path and returns null for the others, which sends them on to normal loading. The
    // 400 by 200 size differs from the 40 by 20 file, so the width shows which route supplied the
    // image.
    fix::setImageCacheHook([&](const std::string& path) -> std::shared_ptr<engine::Image> {
        asked.push_back(path);
        if (path != "assets/test/cached.png") return nullptr;
        auto asset = engine::render::loadImage(engine::display::resolvePath("assets/test/p.png"));
        return std::make_shared<engine::Image>(asset, 400, 200);
    });
    auto cached = fix::newImage(group.get(), "assets/test/cached.png", 7, 8);
    ASSERT_TRUE(cached);
    EXPECT_DOUBLE_EQ(cached->width(), 400);
    EXPECT_EQ(cached->parent(), group.get());
    EXPECT_DOUBLE_EQ(cached->x, 7);
    fix::newImage(group.get(), "assets/test/p.png");
    // The hook is asked once per creation and in order, even for a path it does not supply.
    EXPECT_EQ(asked, (std::vector<std::string>{"assets/test/cached.png", "assets/test/p.png"}));
}

}  // namespace

namespace {

// The simulator flag lives in the current configuration, so it has to be switched off again or
// later tests would run as if in the simulator.
class Clipboard : public kittest::KitTest {
  protected:
    void TearDown() override {
        auto s = config::current();
        s.simulator = false;
        config::setCurrent(s);
        KitTest::TearDown();
    }
};

TEST_F(Clipboard, copies_except_in_the_simulator) {
    // Empties whatever an earlier test left, so the first check can only see this copy.
    engine::system::clearClipboard();
    fix::copyText("邀请码123");
    EXPECT_EQ(engine::system::clipboardText(), "邀请码123");
    auto s = config::current();
    s.simulator = true;
    config::setCurrent(s);
    const int before = engine::stage()->numChildren();
    fix::copyText("x");
    // In the simulator neither copying nor clearing through fix touches the clipboard; the old
    // text surviving both calls is the proof.
    EXPECT_EQ(engine::system::clipboardText(), "邀请码123");
    EXPECT_EQ(engine::stage()->numChildren(), before + 1);  // the toast
    fix::clearClipboard();
    EXPECT_EQ(engine::system::clipboardText(), "邀请码123");
}

}  // namespace
