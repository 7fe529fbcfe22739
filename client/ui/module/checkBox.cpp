/*
 * Runs a three-image toggle: a press only takes the focus, and the look changes when the finger
 * lifts inside the hit area. onTouch flips the status through setStatus and then calls the release
 * callback, while a drag beyond the hand-over distance passes the finger to the enclosing list.
 * newCheckBox must fill all three images before the first setStatus, which uses them without
 * testing for null.
 */
#include "ui/module/checkBox.h"

#include "engine/input/Input.h"

namespace ui {

void CheckBox::setStatus(const std::string& next) {
    if (next == status) return;
    default_->isVisible = next == "default";
    over->isVisible = next == "over";
    check->isVisible = over->isVisible;
    status = next;
}

void CheckBox::markDeadInternal() {
    engine::Group::markDeadInternal();
    _onRelease = nullptr;
}

bool CheckBox::onTouch(const engine::Event& event) {
    if (!isEnabled) return false;
    const bool inside = getBounds().contains(event.x, event.y);
    if (event.phase == "began") {
        if (!inside) return false;
        isFocus = true;
        engine::input::setFocus(shared_from_this(), event.id);
        return true;
    }
    if (!isFocus) return true;
    const ScrollRef& view = this->view;
    if (event.phase == "moved") {
        if (view && detail::movedBeyond(event, kHandOverDistance)) {
            // The press is cleared before the list takes the finger, so a cancel event that
            // follows finds no press and toggles nothing.
            isFocus = false;
            view.takeFocus(event);
        }
    } else if (event.phase == "ended" || event.phase == "cancelled") {
        if (inside) {
            // Toggling first lets the callback read the new status.
            setStatus(status == "default" ? "over" : "default");
            tryCall(_onRelease, event);
        }
        isFocus = false;
        engine::input::setFocus(nullptr, event.id);
    }
    return true;
}

std::shared_ptr<CheckBox> newCheckBox(const CheckBoxOptions& options) {
    auto box = std::make_shared<CheckBox>();
    box->x = options.x;
    box->y = options.y;
    parentOrStage(options.parent).insert(box);
    box->_onRelease = options.onRelease;
    const std::pair<engine::ObjectPtr*, const ImageSource*> images[] = {
        {&box->default_, &options.default_}, {&box->over, &options.over}, {&box->check, &options.check}};
    for (auto [slot, source] : images) {
        *slot = parseImage(*source);
        (*slot)->anchorX = options.anchorX;
        (*slot)->anchorY = options.anchorY;
        (*slot)->x = (*slot)->y = 0;
        box->insert(*slot);
    }
    if (options.bounds) box->bounds = detail::makeHitRect(*box, *options.bounds);
    auto* raw = box.get();
    box->addEventListener("touch", [raw](engine::Event& e) { return raw->onTouch(e); });
    detail::swallowTaps(*box);
    // The status is still empty here, so even "default" is applied; otherwise all three images
    // would stay visible.
    box->setStatus(options.status);
    box->setEnabled(options.isEnabled);
    return box;
}

}  // namespace ui
