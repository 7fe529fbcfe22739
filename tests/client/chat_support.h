#pragma once
// What the chat panels' tests do as a player: type into the panel's field through its keyboard,
// and pull the message list down past its top.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/inputField.h"

namespace chattest {

inline std::shared_ptr<ui::InputField> input(const harness::ClientHarness& app) {
    return std::dynamic_pointer_cast<ui::InputField>(app.find("gChatPanel/inputChat"));
}

// Taps the field as the player does, which raises the keyboard; its field, or null.
inline std::shared_ptr<ui::InputField> raiseKeyboard(harness::ClientHarness& app) {
    auto field = input(app);
    if (!field) return field;
    const auto c = field->sensor->contentBounds().center();
    engine::input::injectTouch("began", c.x, c.y, 1);
    app.advance(20);
    engine::input::injectTouch("ended", c.x, c.y, 1);
    app.advance(40);
    return field;
}

// Taps the field and types into the keyboard's field, as the player does.
inline void type(harness::ClientHarness& app, const std::string& text) {
    auto field = raiseKeyboard(app);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->tempInput, nullptr);
    // While the keyboard is up the panel stands 530 points higher.
    EXPECT_DOUBLE_EQ(app.find("gChatPanel/gBox")->y, 667 - 530);
    field->tempInput->typeText(text);
    app.advance(50);
    EXPECT_DOUBLE_EQ(app.find("gChatPanel/gBox")->y, 667);
}

// Drags the list down from near its top by `distance` points and lets go.
inline void pullDown(harness::ClientHarness& app, double distance = 600) {
    auto view = app.find("gChatPanel/tvChat");
    ASSERT_NE(view, nullptr);
    const auto b = view->contentBounds();
    const double x = (b.xMin + b.xMax) / 2, y = b.yMin + 60;
    engine::input::injectTouch("began", x, y, 1);
    app.advance(20);
    for (int k = 1; k <= 20; ++k) {
        engine::input::injectTouch("moved", x, y + distance / 20 * k, 1);
        app.advance(20);
    }
    engine::input::injectTouch("ended", x, y + distance, 1);
    app.advance(20);
}

}  // namespace chattest
