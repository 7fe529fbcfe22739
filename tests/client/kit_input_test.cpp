/*
 * Builds input fields in code and from a layout file, then compares what they display with the
 * text they store. A field shows one of two objects, a placeholder while it is empty or a label
 * for its text. A tap puts a temporary native field in place of the label, and the end of typing
 * copies the text back and drops that native field. The touch helper runs a frame after each
 * event, so the checks that follow see the field after the loop has had its turn.
 */
#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/widget/TextField.h"
#include "kit_support.h"
#include "ui/loader.h"
#include "ui/module/inputField.h"

namespace {

class InputFields : public kittest::KitTest {
  protected:
    static void touch(const char* phase, double x, double y) {
        engine::input::injectTouch(phase, x, y);
        advance(engine::loop::kFrameMs);
    }
};

TEST_F(InputFields, placeholder_shows_only_while_empty) {
    auto field =
        ui::newInputField({.width = 300, .height = 50, .x = 375, .y = 600, .holder = "请输入联盟ID"});
    EXPECT_TRUE(field->objHolder->isVisible);
    EXPECT_FALSE(field->objText->isVisible);
    EXPECT_DOUBLE_EQ(field->objHolder->fillColor.r, 0.5);
    field->setText("123");
    EXPECT_FALSE(field->objHolder->isVisible);
    EXPECT_EQ(field->objText->text(), "123");
    field->setText("");
    EXPECT_TRUE(field->objHolder->isVisible);
    // Left-aligned: the text's left edge on the field's, its top 10 points below the field's.
    EXPECT_DOUBLE_EQ(field->objText->x, -150);
    // Positions count from the field's centre. Half of the height 50 puts the top edge at -25, and
    // 10 points down gives -15; the -150 above is half of the width 300.
    EXPECT_DOUBLE_EQ(field->objText->y, -15);
    EXPECT_DOUBLE_EQ(field->objText->anchorX, 0);
}

TEST_F(InputFields, secure_field_shows_one_star_per_byte) {
    auto field = ui::newInputField({.width = 300, .height = 50, .isSecure = true});
    field->setText("abc");
    EXPECT_EQ(field->objText->text(), "***");
    // This one character takes three bytes in UTF-8, hence three stars again, while text() still
    // returns the real string.
    field->setText("官");
    EXPECT_EQ(field->objText->text(), "***");
    EXPECT_EQ(field->text(), "官");
}

TEST_F(InputFields, tap_type_and_return) {
    // Both are captured by reference in the listener, so they are declared before the field and
    // outlive its local handle.
    std::vector<std::string> phases;
    std::string seenText;
    auto field = ui::newInputField({.width = 300,
                                    .height = 50,
                                    .x = 375,
                                    .y = 600,
                                    .text = "旧",
                                    .inputListener = [&](const engine::widget::UserInputEvent& e) {
                                        phases.push_back(e.phase);
                                        seenText = e.text;
                                    }});
    // Released outside: no native field.
    touch("began", 375, 600);
    // The field spans x 225 to 525 and y 575 to 625, so this release falls outside it although the
    // touch began inside.
    touch("ended", 700, 900);
    advance(engine::loop::kFrameMs);  // the release's 1 ms delay
    EXPECT_EQ(field->tempInput, nullptr);

    touch("began", 375, 600);
    touch("ended", 380, 602);
    advance(engine::loop::kFrameMs);
    ASSERT_NE(field->tempInput, nullptr);
    EXPECT_EQ(field->tempInput->text(), "旧");
    EXPECT_FALSE(field->sensor->isVisible);
    EXPECT_FALSE(field->objText->isVisible);
    EXPECT_EQ(engine::widget::keyboardFocus(), field->tempInput);

    // A handle of its own, because the field clears tempInput when the edit ends and the dead
    // native object is still examined below.
    auto native = field->tempInput;
    // This single call also finishes the edit: the text reaches the field and the listener has
    // heard "submitted" by the time it returns.
    native->typeText("新名字");
    EXPECT_EQ(field->text(), "新名字");
    EXPECT_EQ(field->tempInput, nullptr);
    EXPECT_TRUE(native->isDead());
    EXPECT_TRUE(field->sensor->isVisible);
    EXPECT_EQ(field->objText->text(), "新名字");
    // Stops the test here if phases are lacking, since the indexing below would read past the end
    // of the vector.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0], "began");
    EXPECT_EQ(phases[1], "editing");
    EXPECT_EQ(phases[2], "submitted");
    EXPECT_EQ(seenText, "新名字");
}

TEST_F(InputFields, layout_text_field_node) {
    file("assets/test/field.json", R"({"Root": {"Children": [
        {"Class": "CusTextField", "Name": "txtInput", "PlaceHolderText": "请输入昵称", "FontSize": 30,
         "Size": {"x": 360, "y": 55}, "IsSecure": true, "Color": [1, 1, 1]}]}})");
    auto root = ui::load("assets/test/field.json");
    auto field = root->need<ui::InputField>("txtInput");
    EXPECT_EQ(field->objHolder->text(), "请输入昵称");
    field->setText("ab");
    EXPECT_EQ(field->objText->text(), "**");
    EXPECT_DOUBLE_EQ(field->width(), 360);
}

}  // namespace
