/*
 * Assembles a two-look button and runs its press: newButton builds the images, label and hit area,
 * and touch events then reach onTouch. A press lasts from a "began" inside getBounds until the
 * finger ends it or a long drag passes it to the enclosing list; isFocus marks that span.
 * setStatus keeps the status, the visible image and the label colour in step. The helpers in
 * detail also serve other touch widgets.
 */
#include "ui/module/button.h"

#include <cmath>

#include "engine/input/Input.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"

namespace ui {

namespace detail {

// The rectangle becomes a child of group, so its contentBounds follow the widget when it moves;
// the caller keeps the pointer for hit tests.
std::shared_ptr<engine::Rect> makeHitRect(engine::Group& group, const HitBounds& hit) {
    auto rect = std::make_shared<engine::Rect>(hit.width, hit.height);
    rect->x = hit.x;
    rect->y = hit.y;
    rect->alpha = kBlockerAlpha;
    group.insert(rect);
    return rect;
}

// Compares each axis on its own and strictly: with a distance of 5, a drag of (4, 4) stays a
// press, while (6, 0) counts as moved.
bool movedBeyond(const engine::Event& event, double distance) {
    return std::abs(event.x - event.xStart) > distance || std::abs(event.y - event.yStart) > distance;
}

void swallowTaps(engine::DisplayObject& object) {
    object.addEventListener("tap", [](engine::Event&) { return true; });
}

}  // namespace detail

namespace {
void noLabel() {
    gDebug::print("this button hadn't textObject");
}
}  // namespace

// An unchanged status returns early, which is why newButton empties it before the first call. A
// value other than "default" or "over" hides both images and gives the label overColor.
void Button::setStatus(const std::string& next) {
    if (next == status) return;
    if (default_) default_->isVisible = next == "default";
    if (over) over->isVisible = next == "over";
    if (textObj) {
        const auto& c = next == "default" ? defaultColor : overColor;
        textObj->setFillColor(c.r, c.g, c.b, c.a);
    }
    status = next;
}

engine::Bounds Button::getBounds() const {
    return bounds ? bounds->contentBounds() : contentBounds();
}

void Button::setText(const std::string& text) {
    if (!textObj) return noLabel();
    textObj->setText(text);
}

std::optional<std::string> Button::getText() const {
    if (!textObj) {
        noLabel();
        return std::nullopt;
    }
    return textObj->text();
}

// A colour set while the button is pressed is stored and shows at the next return to "default".
// Without a label it is not stored at all.
void Button::setDefaultTextColor(const engine::Color& color) {
    if (!textObj) return noLabel();
    defaultColor = color;
    if (status == "default") textObj->setFillColor(color.r, color.g, color.b, color.a);
}

void Button::setOverTextColor(const engine::Color& color) {
    if (!textObj) return noLabel();
    overColor = color;
    if (status == "over") textObj->setFillColor(color.r, color.g, color.b, color.a);
}

// The old rectangle is a child of the button and must leave the tree first, or replaced areas
// would pile up in it.
void Button::setBounds(const HitBounds& hit) {
    if (bounds) bounds->removeSelf();
    bounds = detail::makeHitRect(*this, hit);
}

void Button::markDeadInternal() {
    engine::Group::markDeadInternal();
    _onPress = _onHover = _outHover = _onRelease = nullptr;
}

bool Button::onTouch(const engine::Event& event) {
    const ScrollRef& view = this->view;
    if (!isEnabled) {
        if (view) view.takeFocus(event);
        return false;
    }
    const bool inside = getBounds().contains(event.x, event.y);
    if (event.phase == "began") {
        if (!inside) return false;
        tryCall(_onHover, event);
        tryCall(_onPress, event);
        isFocus = true;
        engine::input::setFocus(shared_from_this(), event.id);
        setStatus("over");
        if (view) view.holdPosition();
        return true;
    }
    // Touches that did not start here, or were already handed to the list, are consumed without
    // running a callback.
    if (!isFocus) return true;
    if (inside) {
        tryCall(_onHover, event);
        setStatus("over");
    } else {
        tryCall(_outHover, event);
        setStatus("default");
    }
    if (event.phase == "moved") {
        if (view && detail::movedBeyond(event, kHandOverDistance)) {
            // Clear the press first: the hand-over cancels this touch for us.
            isFocus = false;
            setStatus("default");
            view.takeFocus(event);
        }
    } else if (event.phase == "ended" || event.phase == "cancelled") {
        setStatus("default");
        isFocus = false;
        engine::input::setFocus(nullptr, event.id);
        // The press and the input focus are already cleared here, so the callback finds the button
        // at rest. A finger lifted outside the area gives no release.
        if (inside) tryCall(_onRelease, event);
    }
    return true;
}

std::shared_ptr<Button> newButton(const ButtonOptions& options) {
    auto button = std::make_shared<Button>();
    button->x = options.x;
    button->y = options.y;
    parentOrStage(options.parent).insert(button);
    button->_onPress = options.onPress;
    button->_onHover = options.onHover;
    button->_outHover = options.outHover;
    button->_onRelease = options.onRelease;
    const std::pair<engine::ObjectPtr*, const ImageSource*> images[] = {
        {&button->default_, &options.default_}, {&button->over, &options.over}};
    for (auto [slot, source] : images) {
        *slot = parseImage(*source);
        (*slot)->anchorX = options.anchorX;
        (*slot)->anchorY = options.anchorY;
        (*slot)->x = (*slot)->y = 0;
        button->insert(*slot);
    }
    if (options.text) {
        engine::TextOptions t;
        t.text = *options.text;
        t.font = options.font;
        t.fontSize = options.size;
        button->textObj = fix::newText(t);
        button->insert(button->textObj);
        button->defaultColor = options.defaultColor;
        button->overColor = options.overColor.value_or(options.defaultColor);
        const auto& c = button->defaultColor;
        button->textObj->setFillColor(c.r, c.g, c.b, c.a);
    }
    if (options.bounds) button->setBounds(*options.bounds);
    auto* raw = button.get();
    // The listener holds a raw pointer because the button owns the listener: a shared one would
    // keep the button alive through itself.
    button->addEventListener("touch", [raw](engine::Event& e) { return raw->onTouch(e); });
    detail::swallowTaps(*button);
    // Start from neither look so that the first setStatus applies one.
    button->status.clear();
    button->setStatus(options.status);
    button->setEnabled(options.isEnabled);
    return button;
}

std::shared_ptr<Button> newPressArea(engine::Group* parent, const std::string& name, double w, double h,
                                     const ScrollRef& view, const std::string& overImage) {
    auto rest = engine::display::newRect(0, 0, w, h);
    rest->setFillColor(1, 1, 1, 0.01);
    ImageSource over = overImage;
    if (overImage.empty()) {
        auto dark = engine::display::newRect(0, 0, w, h);
        dark->setFillColor(0, 0, 0, 0.2);
        over = dark;
    }
    // The button sits at its parent's origin until the caller moves it; view is set afterwards
    // because ButtonOptions has no field for it.
    auto b = newButton({.default_ = rest, .over = over, .parent = parent});
    b->name = name;
    b->view = view;
    return b;
}

}  // namespace ui
