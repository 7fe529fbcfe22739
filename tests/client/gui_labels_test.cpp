// The shared labels: a wrapped text of coloured pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/gColor.h"
#include "gamelib/gUI_labels.h"
#include "gui_support.h"
#include "ui/module/group.h"

namespace {

using guitest::GuiTest;

class WrappedText : public GuiTest {};

// The lookup is dereferenced unchecked, so pass only names the palette holds.
engine::Color colourNamed(const char* name) {
    return *gColor::getColor(name);
}

// Compares channel by channel, so a failure names the channel that differs; alpha is left out.
void expectColour(const engine::Color& got, const engine::Color& want) {
    EXPECT_DOUBLE_EQ(got.r, want.r);
    EXPECT_DOUBLE_EQ(got.g, want.g);
    EXPECT_DOUBLE_EQ(got.b, want.b);
}

TEST_F(WrappedText, pieces_without_a_colour_take_the_texts_own_and_the_rest_keep_theirs) {
    struct Case {
        std::string colour;                // the text's
        std::vector<engine::Color> wants;  // of the pieces 甲 (none), 乙 ("red"), 丙 (hex)
    };
    // With no colour of its own the text falls back to lightWhite, which 甲 then shows. A text's
    // colour may be a palette name or a hex string; 乙 and 丙 keep the same wants in all three
    // cases.
    const Case cases[] = {
        {"", {colourNamed("lightWhite"), colourNamed("red"), gColor::hex("2c0900")}},
        {"grayYellow", {colourNamed("grayYellow"), colourNamed("red"), gColor::hex("2c0900")}},
        {"6a0000", {gColor::hex("6a0000"), colourNamed("red"), gColor::hex("2c0900")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("colour \"" + c.colour + "\"");
        auto parent = ui::newGroup(nullptr);
        auto text = gUI::wrappedText(parent.get(), {.name = "txtNotice", .size = 26, .colour = c.colour, .width = 600},
                                     {"甲", {"乙", "red"}, {"丙", "2c0900"}});
        ASSERT_EQ(text->parent(), parent.get());
        EXPECT_EQ(text->name, "txtNotice");
        // Lines count from 1, pieces within a line from 0. Both counts are asserted, since the
        // loop below would otherwise index past the end.
        ASSERT_EQ(text->lineNum, 1);
        ASSERT_EQ(text->line(1).size(), 3U);
        for (std::size_t k = 0; k < 3; ++k) expectColour(text->line(1)[k]->fillColor, c.wants[k]);
        parent->removeSelf();
    }
}

TEST_F(WrappedText, lines_wrap_within_the_width_from_the_top_left_corner_four_points_apart) {
    auto parent = ui::newGroup(nullptr);
    auto text = gUI::wrappedText(parent.get(), {.x = 40, .y = 300, .size = 26, .width = 200},
                                 {"大人离线期间，共有 ", {"12", "green"}, " 人前来赴宴，其中有 ", {"3", "red"}, " 捣乱"});
    EXPECT_DOUBLE_EQ(text->x, 40);
    EXPECT_DOUBLE_EQ(text->y, 300);
    // With fewer than three lines the loop would compare at most one gap.
    ASSERT_GE(text->lineNum, 3);
    const auto& first = text->line(1).front();
    EXPECT_DOUBLE_EQ(first->x, 0);
    EXPECT_DOUBLE_EQ(first->y, 0);
    for (int n = 1; n <= text->lineNum; ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        ASSERT_FALSE(text->line(n).empty());
        EXPECT_DOUBLE_EQ(text->line(n).front()->x, 0);
        // The tolerance absorbs rounding in the sum of two doubles.
        for (const auto& piece : text->line(n)) EXPECT_LE(piece->x + piece->width(), 200 + 1e-9);
        // The step uses the height of the previous line's first piece: a line at y 0 that is 30
        // high puts the next at 34.
        if (n > 1)
            EXPECT_DOUBLE_EQ(text->line(n).front()->y,
                             text->line(n - 1).front()->y + text->line(n - 1).front()->height() + 4);
    }
    parent->removeSelf();
}

}  // namespace
