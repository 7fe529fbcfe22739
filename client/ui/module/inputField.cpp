/*
 * Shows the entered text or a placeholder as drawn text and swaps both for the platform's field
 * while the user edits. A tap on the sensor leads to open() through a short timer, onNative()
 * copies each edit into text_, and the end of editing drops the native field and redraws through
 * setText(). text_ holds the real text throughout, so masking touches only what is drawn.
 */
#include "ui/module/inputField.h"

#include "engine/input/Input.h"
#include "tools/simulatorFix.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/strokeText.h"

namespace ui {

namespace {

engine::TextAlign alignOf(const std::string& align) {
    if (align == "center") return engine::TextAlign::Center;
    if (align == "right") return engine::TextAlign::Right;
    return engine::TextAlign::Left;
}

// Single-line texts sit by their alignment; a multi-line one wraps within the field from its
// left edge. The top of the text is 10 points below the top of the field.
void place(engine::Text& t, const InputFieldOptions& o) {
    t.anchorY = 0;
    t.y = -o.height / 2 + 10;
    if (o.isMultiText) {
        t.setBoxSize(o.width, 0);
        t.setAlign(alignOf(o.align));
        t.anchorX = 0;
        t.x = -o.width / 2;
        return;
    }
    // The anchor and x go together: in a field 200 wide, right alignment puts the text's right
    // edge at 100 and left alignment its left edge at -100, as the field's origin is its centre.
    t.anchorX = o.align == "right" ? 1 : o.align == "center" ? 0.5 : 0;
    t.x = o.align == "right" ? o.width / 2 : o.align == "center" ? 0 : -o.width / 2;
}

}  // namespace

void InputField::setText(const std::string& text) {
    text_ = text;
    objHolder->isVisible = text_.empty();
    objText->isVisible = !text_.empty();
    objText->setText(options_.isSecure ? std::string(text_.size(), '*') : text_);
    // Keeps an open native field in step. When editing ends, onNative() has already emptied
    // tempInput, so nothing is written to the closing field.
    if (tempInput && !tempInput->isDead()) tempInput->setText(text_);
}

void InputField::markDeadInternal() {
    engine::Container::markDeadInternal();
    options_.inputListener = nullptr;
}

bool InputField::onSensorTouch(const engine::Event& event) {
    if (event.phase == "began") {
        engine::input::setFocus(sensor, event.id);
        return true;
    }
    // Touches that did not begin on this sensor are swallowed without any effect.
    if (engine::input::focus(event.id) != sensor) return true;
    if (event.phase == "ended" || event.phase == "cancelled") {
        engine::input::setFocus(nullptr, event.id);
        if (sensor->contentBounds().contains(event.x, event.y)) {
            std::weak_ptr<engine::DisplayObject> weak = shared_from_this();
            // The timer holds the field weakly, so one destroyed before it fires is simply not
            // opened.
            timelib::after(1, weak, [weak] {
                if (auto self = std::dynamic_pointer_cast<InputField>(weak.lock())) self->open();
            });
        }
    }
    return true;
}

void InputField::open() {
    // One native field at a time: opening again would lose the pointer to the first.
    if (tempInput) return;
    engine::widget::TextFieldOptions o;
    o.parent = this;
    o.width = options_.width;
    o.height = options_.height;
    o.multiline = options_.isMultiText;
    o.text = text_;
    o.fontSize = options_.size;
    o.align = alignOf(options_.align);
    o.textColor = options_.textColor;
    o.isSecure = options_.isSecure;
    o.hasBackground = options_.hasBackground;
    o.returnKey = "done";
    auto* raw = this;
    o.listener = [raw](const engine::widget::UserInputEvent& e) { raw->onNative(e); };
    simulatorFix::apply(o);
    tempInput = o.multiline ? engine::widget::newTextBox(o) : engine::widget::newTextField(o);
    // The sensor and both drawn texts stay hidden under the native field; onNative() and setText()
    // bring them back.
    sensor->isVisible = false;
    objHolder->isVisible = false;
    objText->isVisible = false;
    engine::widget::setKeyboardFocus(tempInput);
}

void InputField::onNative(const engine::widget::UserInputEvent& e) {
    // The listener runs before text_ is updated, so during an "editing" event text() still returns
    // the previous text and the new one is in e.text.
    tryCall(options_.inputListener, e);
    if (e.phase == "editing") {
        text_ = e.text;
    } else if (e.phase == "ended" || e.phase == "submitted") {
        sensor->isVisible = true;
        // Taken out before anything else, so another end event raised while the focus is cleared
        // finds no field to remove a second time.
        auto field = std::move(tempInput);
        tempInput.reset();
        setText(text_);
        if (field && !field->isDead()) {
            // The focus may already belong to another field, which must keep it.
            if (engine::widget::keyboardFocus() == field) engine::widget::setKeyboardFocus(nullptr);
            field->removeSelf();
        }
    }
}

std::shared_ptr<InputField> newInputField(const InputFieldOptions& options) {
    auto field = std::make_shared<InputField>(options.width, options.height);
    field->options_ = options;
    field->x = options.x;
    field->y = options.y;
    engine::stage()->insert(field);
    field->sensor = std::make_shared<engine::Rect>(options.width, options.height);
    field->sensor->alpha = kBlockerAlpha;
    field->insert(field->sensor);
    auto* raw = field.get();
    field->sensor->addEventListener("touch", [raw](engine::Event& e) { return raw->onSensorTouch(e); });
    detail::swallowTaps(*field->sensor);
    field->objText = makeWidgetText(*field, "", options.font, options.size);
    field->objText->setFillColor(options.textColor.r, options.textColor.g, options.textColor.b,
                                 options.textColor.a);
    place(*field->objText, options);
    field->objHolder = makeWidgetText(*field, options.holder, options.font, options.size);
    const auto& h = options.holderColor;
    field->objHolder->setFillColor(h.r, h.g, h.b, h.a);
    place(*field->objHolder, options);
    // Comes last because it switches between objText and objHolder, so both have to exist.
    field->setText(options.text);
    return field;
}

}  // namespace ui
