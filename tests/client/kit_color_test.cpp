/*
 * Checks the named colour table, the hex parser and the calls that put colours, effects and
 * gradients on display objects. The first two need no display and run as plain tests, while the
 * rest use the kit fixture. The display tests build small trees and compare a group with its
 * leaves, because the calls differ in how far down they reach.
 */
#include <gtest/gtest.h>

#include "engine/display/Display.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "kit_support.h"
#include "ui/module/strokeText.h"

namespace {

// The size check makes adding or removing a colour a deliberate change here too. Expected values
// are written as quotients so that they match the table's doubles without rounding by hand.
TEST(Colors, table_names_and_values) {
    EXPECT_EQ(gColor::data.size(), 53u);
    struct Case {
        const char* name;
        double r, g, b;
    };
    const Case cases[] = {
        {"lightWhite", 1, 0xF1 / 255.0, 0xDF / 255.0},
        {"deepGreeen1", 0x29 / 255.0, 0xA4 / 255.0, 0x5A / 255.0},
        {"coffee", 0.48, 52 / 255.0, 1 / 255.0},
        {"deepCoffee", 74 / 225.0, 44 / 255.0, 0},
        {"blue5", 0xE6 / 255.0, 0xF6 / 255.0, 1},
        {"pink", 1, 0x4D / 255.0, 0x4D / 255.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Color* color = gColor::getColor(c.name);
        ASSERT_NE(color, nullptr);
        EXPECT_DOUBLE_EQ(color->r, c.r);
        EXPECT_DOUBLE_EQ(color->g, c.g);
        EXPECT_DOUBLE_EQ(color->b, c.b);
    }
    EXPECT_EQ(gColor::getColor("LightWhite"), nullptr);  // case-sensitive
    // Keys match letter for letter: the table entry has three e's in a row, so this spelling finds
    // nothing.
    EXPECT_EQ(gColor::getColor("deepGreen1"), nullptr);
}

// Each pair is divided by 255 and cut, not rounded: fc is 252 / 255 = 0.988 and gives 0.98, b2 is
// 178 / 255 = 0.698 and gives 0.69. Rounding would give 0.99 and 0.70.
TEST(Colors, hex_truncates_to_two_decimals) {
    struct Case {
        const char* text;
        double r, g, b;
    };
    const Case cases[] = {
        {"000000", 0, 0, 0}, {"ffffff", 1, 1, 1}, {"FFFFFF", 1, 1, 1}, {"fffcb2", 1, 0.98, 0.69}, {"808080", 0.5, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::Color color = gColor::hex(c.text);
        EXPECT_DOUBLE_EQ(color.r, c.r);
        EXPECT_DOUBLE_EQ(color.g, c.g);
        EXPECT_DOUBLE_EQ(color.b, c.b);
    }
    const engine::Color shortText = gColor::hex("ff");  // bad input never reads past the text
    EXPECT_DOUBLE_EQ(shortText.r, 1);
    EXPECT_DOUBLE_EQ(shortText.g, 0);
}

class ColorsOnDisplay : public kittest::KitTest {};

TEST_F(ColorsOnDisplay, set_color_fills_leaves_only) {
    auto text = fix::newText({.text = "甲"});
    const auto* lightWhite = gColor::getColor("lightWhite");
    EXPECT_DOUBLE_EQ(text->fillColor.b, lightWhite->b);  // every new text starts in lightWhite
    gColor::setColor(text, "green");
    EXPECT_DOUBLE_EQ(text->fillColor.r, gColor::getColor("green")->r);
    // An unknown name leaves the present colour alone, whereas leaving the name out returns the
    // text to lightWhite.
    gColor::setColor(text, "noSuchColour");
    EXPECT_DOUBLE_EQ(text->fillColor.r, gColor::getColor("green")->r);
    gColor::setColor(text);
    EXPECT_DOUBLE_EQ(text->fillColor.g, lightWhite->g);

    auto group = engine::display::newGroup();
    auto inner = engine::display::newGroup(group.get());
    auto rect = engine::display::newRect(inner.get(), 0, 0, 1, 1);
    // After the named call the nested rectangle's green still reads 1. The hex call below does go
    // through the inner group to the rectangle, and leaves the outer group's own fill at 1.
    gColor::setColor(group, "red");
    EXPECT_DOUBLE_EQ(group->fillColor.g, 1);
    EXPECT_DOUBLE_EQ(rect->fillColor.g, 1);
    gColor::setColorHex(group.get(), "808080");
    EXPECT_DOUBLE_EQ(rect->fillColor.g, 0.5);
    EXPECT_DOUBLE_EQ(group->fillColor.g, 1);

    // A kit text widget takes a named colour on its main text.
    auto stroke = ui::newStrokeText({.text = "乙"});
    gColor::setColor(stroke, "black");
    EXPECT_DOUBLE_EQ(stroke->textObj->fillColor.r, 0);
    // The outline copies keep their own colour; only the main text turned black.
    EXPECT_DOUBLE_EQ(stroke->strokeObjects[0]->fillColor.r, 0.5);
}

// Effects go to the leaves and never to the group itself, whose effect stays empty. Calling
// setEffect without a name clears what setGray put on.
TEST_F(ColorsOnDisplay, gray_effect_and_gradient) {
    auto group = engine::display::newGroup();
    auto a = engine::display::newRect(group.get(), 0, 0, 1, 1);
    auto text = fix::newText({.parent = group.get(), .text = "丙"});
    gColor::setGray(group.get());
    EXPECT_EQ(a->effect, "filter.grayscale");
    EXPECT_EQ(text->effect, "filter.grayscale");
    EXPECT_EQ(group->effect, "");
    gColor::setEffect(group.get());
    EXPECT_EQ(a->effect, "");
    EXPECT_EQ(text->effect, "");

    gColor::setTextGradient(text.get(), {.beganColor = {1, 0, 0, 1}, .endColor = {0, 0, 1, 1}});
    EXPECT_TRUE(text->hasGradient());
    EXPECT_DOUBLE_EQ(text->gradientBottom().b, 1);
    auto stroke = ui::newStrokeText({.text = "丁"});
    // On a stroke text the gradient lands on the inner main text, and without options a default
    // one is used.
    gColor::setTextGradient(stroke.get());
    EXPECT_TRUE(stroke->textObj->hasGradient());
    EXPECT_DOUBLE_EQ(stroke->textObj->gradientBottom().r, 0);
}

}  // namespace
