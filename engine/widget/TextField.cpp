/*
 * Implements an editable text field whose caret stays at the end of the text, along with the
 * single keyboard focus that the fields share. SDL events reach handleTextEvent(), which passes
 * them to the focused field; typed edits go through change(), which stores the text, redraws and
 * then fires "editing". refresh() derives all visible state from the stored text, composition,
 * colours and focus, so setters store first and call it last. Focus moves through
 * setKeyboardFocus(), which also switches SDL text input on and off. Listeners may remove a field
 * or move the focus, so code that runs after one checks again.
 */
#include "engine/widget/TextField.h"

#include <SDL.h>
#include <utf8.h>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/widget/Widget.h"  // installDriverHooks

namespace engine::widget {
namespace {

constexpr double kPadding = 8;

// The focus is held weakly, so it never keeps a removed field alive. The two flags make sure the
// hooks are installed once.
struct FocusState {
    std::weak_ptr<TextField> field;
    bool rawInstalled = false;
    bool resetInstalled = false;
};

FocusState& focusState() {
    static FocusState s;
    return s;
}

// Counts code points up to the first invalid byte, since utf8::distance would throw on one. "aé"
// is 3 bytes and gives 2.
int countChars(const std::string& s) {
    return static_cast<int>(utf8::distance(s.begin(), utf8::find_invalid(s.begin(), s.end())));
}

// Removes the last character (not the last byte).
std::string withoutLast(const std::string& s) {
    auto end = utf8::find_invalid(s.begin(), s.end());
    if (end != s.end()) return std::string(s.begin(), end);  // drop a broken tail first
    // utf8::prior throws when there is nothing before the iterator, so empty text returns early.
    if (s.empty()) return s;
    auto it = end;
    utf8::prior(it, s.begin());
    return std::string(s.begin(), it);
}

void windowTextInput(bool on, const TextField* field) {
    // Without a window or an initialised video system there is no text input to switch; focus and
    // events still work in headless runs.
    if (backend::isHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // Callers may pass a null field when switching off, so it must not be touched before this
    // return.
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    // Candidate windows of input methods open next to this rectangle, in window points.
    if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const render::Fit fit = render::fitContent(w, h);
        const Bounds b = field->contentBounds();
        // Content points become window points by scale, then offset: with a scale of 2 and an
        // offset of 10, an xMin of 30 lands at 70.
        SDL_Rect r{static_cast<int>(b.xMin * fit.scale + fit.offsetX),
                   static_cast<int>(b.yMin * fit.scale + fit.offsetY),
                   static_cast<int>(b.width() * fit.scale), static_cast<int>(b.height() * fit.scale)};
        SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
}

}  // namespace

void handleTextEvent(const SDL_Event& e) {
    auto field = keyboardFocus();
    if (!field) return;
    switch (e.type) {
        case SDL_TEXTINPUT:
            // The committed text replaces the preview; clearing it first keeps both from being
            // shown together.
            field->setComposition("");
            field->insertText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            field->setComposition(e.edit.text);
            break;
        case SDL_KEYDOWN:
            if (!field->composition().empty()) break;  // the input method owns these keys
            if (e.key.keysym.sym == SDLK_BACKSPACE) field->backspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) field->pressReturn();
            break;
        default:
            break;
    }
}

TextField::TextField(const TextFieldOptions& o)
    : w_(o.width),
      h_(o.height),
      multiline_(o.multiline),
      placeholder_(o.placeholder),
      textColor_(o.textColor),
      fontSize_(o.fontSize),
      align_(o.align),
      secure_(o.isSecure),
      returnKey_(o.returnKey),
      listener_(o.listener) {
    installDriverHooks(false);
    // Insertion order is drawing order: background, then text, then caret on top.
    clip_ = std::make_shared<Container>(w_, h_);
    insert(clip_);
    background_ = std::make_shared<Rect>(w_, h_);
    background_->strokeWidth = 1;
    background_->setStrokeColor(0.6, 0.6, 0.6);
    background_->isHitTestable = true;
    clip_->insert(background_);
    TextOptions t;
    t.text = "";
    t.font = o.font;
    t.fontSize = fontSize_;
    t.align = align_;
    if (multiline_) t.width = w_ - 2 * kPadding;
    display_ = std::make_shared<Text>(t);
    clip_->insert(display_);
    caret_ = std::make_shared<Rect>(2, fontSize_ * 1.1);
    caret_->isVisible = false;
    clip_->insert(caret_);
    setHasBackground(o.hasBackground);
    text_ = o.text;
    refresh();
    addEventListener("touch", [this](Event& e) {
        if (e.phase == "began") {
            // Holding the touch brings its end here even if the finger has left the field, so the
            // release can be tested against the box below.
            input::setFocus(shared_from_this(), e.id);
        } else if (e.phase == "ended") {
            const Point p = contentToLocal(e.x, e.y);
            // The origin is the field's centre, so a field 200 wide accepts x from -100 to 100.
            // Lifting the finger outside leaves the focus as it was.
            if (std::abs(p.x) <= w_ / 2 && std::abs(p.y) <= h_ / 2)
                setKeyboardFocus(std::static_pointer_cast<TextField>(shared_from_this()));
        }
        return true;
    });
    addEventListener("tap", [](Event&) { return true; });
}

TextField::~TextField() = default;

void TextField::markDeadInternal() {
    // A removed field gives up the focus directly, without focusChanged(), so its listener hears
    // no "ended".
    if (focusState().field.lock().get() == this) {
        focusState().field.reset();
        windowTextInput(false, this);
    }
    Group::markDeadInternal();
}

bool TextField::hasFocus() const {
    return focusState().field.lock().get() == this;
}

// Changes from code redraw without firing "editing", so a listener can call this without
// triggering itself.
void TextField::setText(std::string text) {
    text_ = std::move(text);
    refresh();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refresh();
}

void TextField::setSecure(bool secure) {
    secure_ = secure;
    refresh();
}

void TextField::setHasBackground(bool on) {
    // Hidden by alpha rather than isVisible, so the hit-testable rectangle still takes touches.
    background_->alpha = on ? 1 : 0;
}

void TextField::setTextColor(double r, double g, double b, double a) {
    textColor_ = {r, g, b, a};
    refresh();
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    // Text and caret sizes are updated before refresh(), which measures both to place them.
    display_->setFontSize(size);
    caret_->setHeight(size * 1.1);
    refresh();
}

void TextField::setAlign(TextAlign align) {
    align_ = align;
    display_->setAlign(align);
    refresh();
}

void TextField::refresh() {
    std::string shown;
    if (showsPlaceholder()) {
        shown = placeholder_;
        display_->setFillColor(placeholderColor_.r, placeholderColor_.g, placeholderColor_.b,
                               placeholderColor_.a);
    } else {
        // One mark per character (a broken byte counts as one).
        std::string valid;
        if (secure_) utf8::replace_invalid(text_.begin(), text_.end(), std::back_inserter(valid));
        shown = secure_ ? std::string(countChars(valid), '*') : text_;
        // The composition is shown but is not part of text_, so events and later edits don't
        // include it until it is committed.
        shown += composition_;
        display_->setFillColor(textColor_.r, textColor_.g, textColor_.b, textColor_.a);
    }
    display_->setText(shown);
    const double inner = w_ - 2 * kPadding;
    const double tw = display_->width();
    // A single line longer than the field scrolls so that its end (the caret) stays in view.
    if (multiline_) {
        display_->anchorX = 0;
        display_->anchorY = 0;
        display_->x = -w_ / 2 + kPadding;
        display_->y = -h_ / 2 + kPadding;
    } else {
        display_->anchorY = 0.5;
        display_->y = 0;
        // With a width of 200 the inner width is 184; focused text 250 wide is anchored by its
        // right edge at 92, and its start is clipped. Without focus the normal alignment applies.
        if (tw > inner && hasFocus()) {
            display_->anchorX = 1;
            display_->x = w_ / 2 - kPadding;
        } else if (align_ == TextAlign::Center) {
            display_->anchorX = 0.5;
            display_->x = 0;
        } else if (align_ == TextAlign::Right) {
            display_->anchorX = 1;
            display_->x = w_ / 2 - kPadding;
        } else {
            display_->anchorX = 0;
            display_->x = -w_ / 2 + kPadding;
        }
    }
    caret_->isVisible = hasFocus();
    caret_->fillColor = textColor_;
    const bool empty = showsPlaceholder();
    if (multiline_) {
        const auto& lines = display_->lines();
        // The caret follows the last line, not the widest one, so that line is measured on its own
        // with the same font and size.
        TextOptions probe;
        probe.font = display_->font();
        probe.fontSize = fontSize_;
        probe.text = lines.empty() || empty ? "" : lines.back();
        const Text last(probe);
        caret_->x = -w_ / 2 + kPadding + (empty ? 0 : last.width()) + 1;
        caret_->y = -h_ / 2 + kPadding + display_->height() - caret_->height() / 2;
        if (empty) caret_->y = -h_ / 2 + kPadding + caret_->height() / 2;
    } else {
        // The left edge is recovered from the anchor: x 92, anchor 1 and width 250 give -158, and
        // the caret lands 1 point past the text at 93.
        const double left = display_->x - display_->anchorX * tw;
        caret_->x = empty ? (align_ == TextAlign::Center ? 0 : left) : left + tw + 1;
        caret_->y = 0;
    }
}

void TextField::fire(const std::string& phase, const std::string& oldText, const std::string& added,
                     int start, int deleted) {
    if (!listener_) return;
    // text_ is read here, so the event carries the text after the change.
    UserInputEvent e{phase, text_, oldText, added, start, deleted, this};
    // The copy keeps the function alive if the listener is replaced while it runs.
    auto keep = listener_;
    auto pin = shared_from_this();  // a listener may remove the field
    loop::guarded("text field listener", [&] { keep(e); });
}

// The old text is moved out for the event, and the redraw comes before fire(), so a listener sees
// a finished field. Start is a character position counted from 1.
void TextField::change(std::string newText, const std::string& added, int start, int deleted) {
    std::string old = std::move(text_);
    text_ = std::move(newText);
    refresh();
    fire("editing", old, added, start, deleted);
}

void TextField::insertText(const std::string& characters) {
    if (characters.empty()) return;
    std::string valid;
    utf8::replace_invalid(characters.begin(), characters.end(), std::back_inserter(valid));
    // A single-line field drops line breaks: "a\nb" becomes "ab", and a lone line break changes
    // nothing and fires no event.
    if (!multiline_) std::erase_if(valid, [](char c) { return c == '\n' || c == '\r'; });
    if (valid.empty()) return;
    // Text is appended at the end: adding "c" to "ab" reports start 3 and 0 deleted.
    change(text_ + valid, valid, countChars(text_) + 1, 0);
}

void TextField::backspace() {
    if (text_.empty()) return;
    const std::string shorter = withoutLast(text_);
    // Deleting from "abc" reports start 3, the place of the removed character, and 1 deleted.
    change(shorter, "", countChars(shorter) + 1, 1);
}

void TextField::pressReturn() {
    if (multiline_) {
        insertText("\n");
        return;
    }
    auto pin = shared_from_this();
    fire("submitted");
}

void TextField::setComposition(std::string composing) {
    composition_ = std::move(composing);
    refresh();
}

// Replaces the whole text in one "editing" event, taking the focus first if needed. Both the focus
// change and the edit run listeners that may remove the field, hence the two isDead() checks; self
// keeps the object alive in between.
void TextField::typeText(const std::string& text) {
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    if (!hasFocus()) setKeyboardFocus(self);
    if (isDead()) return;
    const int old = countChars(text_);
    change(text, text, 1, old);
    if (isDead()) return;
    // Return would add a line break in a multiline field, so that one finishes by losing the
    // focus, while a single-line field submits and keeps it.
    if (multiline_)
        setKeyboardFocus(nullptr);
    else
        pressReturn();
}

void TextField::focusChanged(bool focused) {
    // An unfinished composition is discarded on both gaining and losing the focus.
    composition_.clear();
    refresh();
    fire(focused ? "began" : "ended");
}

void setKeyboardFocus(const std::shared_ptr<TextField>& field) {
    auto& s = focusState();
    if (!s.resetInstalled) {
        s.resetInstalled = true;
        loop::addResetHook([] { focusState().field.reset(); }, loop::Teardown::Listeners);
    }
    auto old = s.field.lock();
    // Focusing the field that already has the focus fires nothing.
    if (old == field) return;
    // Stored before the old field is told, because its refresh() asks hasFocus() and must get
    // false to hide the caret.
    s.field = field && !field->isDead() ? field : nullptr;
    if (old && !old->isDead()) old->focusChanged(false);
    // The old field's "ended" listener may have focused another field or removed this one. Text
    // input is then stopped only if no live field holds the focus, so the newer choice stands.
    if (!field || field->isDead() || s.field.lock() != field) {
        if (!keyboardFocus()) windowTextInput(false, nullptr);
        return;
    }
    if (!backend::isHeadless() && !s.rawInstalled) {
        s.rawInstalled = true;
        backend::setRawEventHandler(handleTextEvent);
    }
    windowTextInput(true, field.get());
    // Comes last, so a "began" listener runs with text input already on.
    field->focusChanged(true);
}

std::shared_ptr<TextField> keyboardFocus() {
    // The object can outlive its removal while someone holds a pointer, so a dead field counts as
    // no focus.
    auto f = focusState().field.lock();
    return f && !f->isDead() ? f : nullptr;
}

std::shared_ptr<TextField> newTextField(TextFieldOptions options) {
    auto field = std::make_shared<TextField>(options);
    return display::place(options.parent, field, options.x, options.y);
}

std::shared_ptr<TextField> newTextBox(TextFieldOptions options) {
    options.multiline = true;
    return newTextField(std::move(options));
}

}  // namespace engine::widget
