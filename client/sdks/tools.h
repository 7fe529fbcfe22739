#pragma once
// The SDK layer's own toolkit: its spinner, its text input box and the group clean-up.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "tools/life.h"

namespace engine {
class Container;
class Rect;
class Text;
}  // namespace engine
namespace engine::widget {
class TextField;
}  // namespace engine::widget

namespace tools {

// Shows the spinner (replacing any shown one) above everything; answers its group.
std::shared_ptr<engine::Group> showLoading();
void hideLoading();
bool isLoadingShown();

// Removes the children of a group (last first, each child's own children before it), then
// the group itself when level is above 0. An object that is no group is removed: true.
bool cleanGroups(const std::shared_ptr<engine::DisplayObject>& object, int level = 1);

struct InputTextOptions {
    double width = 0, height = 0;
    double x = 0, y = 0;
    std::string text{};
    engine::Color textColor{0, 0, 0, 1};
    std::string holder{};
    engine::Color holderColor{0.5, 0.5, 0.5, 1};  // grey at 0.5: readable on the dark input fields
    std::string font{};                           // "" the system font
    double size = 22;
    bool hasBackground = false;
    bool isSecure = false;
    std::string autocorrectionType = "UITextAutocorrectionTypeNo";
    std::string spellCheckingType = "UITextSpellCheckingTypeNo";
};

// What a secure box shows: one "*" per byte.
std::string maskedText(const std::string& text, bool isSecure);

// The input box: a clipped area showing its text (or its placeholder); a click opens a native
// field over it that edits the text until the keyboard leaves.
class InputText {
  public:
    explicit InputText(const InputTextOptions& options, engine::Group* parent = nullptr);
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // What the box shows now (the masked text or the placeholder).
    std::string shownText() const;
    bool isEditing() const { return field_ != nullptr; }
    // A click on the box (the touch area's handler calls it too).
    void click();
    // Ends editing and drops the keyboard.
    void endEditing();
    std::shared_ptr<engine::Container> container;
    std::shared_ptr<engine::widget::TextField> field() const { return field_; }

  private:
    InputTextOptions options_;
    std::string text_;
    std::shared_ptr<engine::Rect> area_;
    std::shared_ptr<engine::Text> label_, holder_;
    std::shared_ptr<engine::widget::TextField> field_;
    life::Token life_;  // the box's own listeners do nothing once it is gone
};

std::shared_ptr<InputText> newInputText(const InputTextOptions& options, engine::Group* parent = nullptr);

}  // namespace tools
