#pragma once
// A text display that opens the platform's text field (or text box) over itself when tapped.
// The field sets no length limit: screens count characters in inputListener.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "ui/ui.h"

namespace ui {

struct InputFieldOptions {
    double width = 0, height = 0;
    double x = 0, y = 0;
    std::string text{};
    engine::Color textColor{0, 0, 0, 1};
    std::string holder{};
    engine::Color holderColor{0.5, 0.5, 0.5, 1};
    std::string align = "left";  // "left", "center" or "right"
    std::string font = _DefaultFont;
    double size = 22;
    bool isSecure = false;
    bool hasBackground = false;
    // Kept for the platforms that take them; the desktop field has no such settings.
    std::string autocorrectionType = "UITextAutocorrectionTypeNo";
    std::string spellCheckingType = "UITextSpellCheckingTypeNo";
    bool isMultiText = false;
    // Every event of the native field, before the field's own handling.
    engine::widget::UserInputListener inputListener{};
};

class InputField : public engine::Container, public Widget {
  public:
    InputField(double w, double h) : engine::Container(w, h) {}
    const char* className() const override { return "InputField"; }

    std::shared_ptr<engine::Text> objText, objHolder;
    std::shared_ptr<engine::Rect> sensor;
    std::shared_ptr<engine::widget::TextField> tempInput;  // while the native field is open

    // The entered text (the real one, also for a secure field).
    const std::string& text() const { return text_; }
    // An empty text shows the placeholder; a secure field shows one "*" per byte.
    void setText(const std::string& text);
    void markDeadInternal() override;  // drops the input listener

  private:
    friend std::shared_ptr<InputField> newInputField(const InputFieldOptions& options);
    bool onSensorTouch(const engine::Event& event);
    void open();
    void onNative(const engine::widget::UserInputEvent& event);

    InputFieldOptions options_;
    std::string text_;
};

// Made on the stage.
std::shared_ptr<InputField> newInputField(const InputFieldOptions& options);

}  // namespace ui
