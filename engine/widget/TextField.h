#pragma once
// Native text input: a single-line field or a multi-line box, edited in place. In the window
// SDL's text input delivers typed text and IME composition; headless, tests and the scripted
// driver's `type` step set the text and fire the same phases.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"

union SDL_Event;

namespace engine::widget {

class TextField;

// phase "began" (the field got the keyboard), "editing" (the text changed: newCharacters
// replaced numDeleted characters at startPosition, counted in characters from 1),
// "submitted" (the return key of a single-line field), "ended" (the keyboard left it).
struct UserInputEvent {
    std::string phase;
    std::string text;  // the field's text after the change
    std::string oldText;
    std::string newCharacters;
    int startPosition = 1;
    int numDeleted = 0;
    TextField* target = nullptr;
};
using UserInputListener = std::function<void(const UserInputEvent&)>;

struct TextFieldOptions {
    Group* parent = nullptr;  // null = the stage
    double x = 0, y = 0;      // centre
    double width = 200, height = 40;
    bool multiline = false;  // a text box: wraps, return inserts a line break
    std::string text{};
    std::string placeholder{};
    std::string font = kSystemFont;
    double fontSize = 22;
    TextAlign align = TextAlign::Left;
    Color textColor{0, 0, 0, 1};
    bool isSecure = false;
    bool hasBackground = true;
    std::string returnKey = "done";
    UserInputListener listener{};
};

class TextField : public Group {
  public:
    explicit TextField(const TextFieldOptions& options);
    ~TextField() override;
    const char* typeName() const override { return multiline_ ? "textBox" : "textField"; }

    double width() const override { return w_; }
    double height() const override { return h_; }
    bool isMultiline() const { return multiline_; }

    const std::string& text() const { return text_; }
    // Sets the text without input events (as the game assigning `text`).
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    bool isSecure() const { return secure_; }
    void setSecure(bool secure);
    bool hasBackground() const { return background_->alpha > 0; }
    void setHasBackground(bool on);
    void setTextColor(double r, double g, double b, double a = 1);
    const Color& textColor() const { return textColor_; }
    void setFontSize(double size);
    double fontSize() const { return fontSize_; }
    void setAlign(TextAlign align);
    const std::string& returnKey() const { return returnKey_; }
    void setReturnKey(std::string key) { returnKey_ = std::move(key); }
    void setUserInputListener(UserInputListener fn) { listener_ = std::move(fn); }

    // What the field shows: the text, asterisks for a secure field, or the placeholder.
    const std::string& shownText() const { return display_->text(); }
    bool showsPlaceholder() const { return text_.empty() && composition_.empty(); }
    bool hasFocus() const;

    // Editing at the end of the text (where the caret is), as the keyboard does.
    void insertText(const std::string& characters);
    void backspace();
    // The return key: "submitted" on a field, a line break in a box.
    void pressReturn();
    // IME text being composed: shown after the text, not part of it yet.
    void setComposition(std::string composing);
    const std::string& composition() const { return composition_; }
    // The driver's `type`: focus, replace the whole text, then submit (field) or end (box).
    void typeText(const std::string& text);

    void markDeadInternal() override;
    // Engine internal: keyboard focus changes.
    void fire(const std::string& phase, const std::string& oldText = {}, const std::string& added = {},
              int start = 1, int deleted = 0);
    void focusChanged(bool focused);

  private:
    void refresh();
    void change(std::string newText, const std::string& added, int start, int deleted);

    double w_, h_;
    bool multiline_;
    std::string text_, placeholder_, composition_;
    Color textColor_;
    Color placeholderColor_{0.6, 0.6, 0.6, 1};
    double fontSize_;
    TextAlign align_;
    bool secure_;
    std::string returnKey_;
    UserInputListener listener_;
    std::shared_ptr<Container> clip_;
    std::shared_ptr<Rect> background_, caret_;
    std::shared_ptr<Text> display_;
};

std::shared_ptr<TextField> newTextField(TextFieldOptions options);
// A multi-line text box (multiline forced on).
std::shared_ptr<TextField> newTextBox(TextFieldOptions options);

// Keyboard focus: the field that typed text goes to; null takes the keyboard away. The old
// field hears "ended", the new one "began".
void setKeyboardFocus(const std::shared_ptr<TextField>& field);
std::shared_ptr<TextField> keyboardFocus();

// The window's text input for the focused field: SDL_TEXTINPUT inserts, SDL_TEXTEDITING shows
// the IME composition, Backspace and Return edit. The window backend's raw event handler
// calls it; tests feed it made-up events.
void handleTextEvent(const SDL_Event& event);

}  // namespace engine::widget
