#pragma once
// Three images that toggle between an unchecked and a checked look on each release.
#include <memory>
#include <optional>
#include <string>

#include "ui/module/button.h"

namespace ui {

struct CheckBoxOptions {
    ImageSource default_{}, over{}, check{};
    engine::Group* parent = nullptr;
    std::optional<HitBounds> bounds{};
    std::string status = "default";
    bool isEnabled = true;
    double x = 0, y = 0;
    double anchorX = 0.5, anchorY = 0.5;
    TouchCallback onRelease{};
};

class CheckBox : public engine::Group, public Widget {
  public:
    const char* className() const override { return "CheckBox"; }

    engine::ObjectPtr default_, over, check;
    std::shared_ptr<engine::Rect> bounds;
    std::string status;
    bool isEnabled = true;
    bool isFocus = false;
    TouchCallback _onRelease;
    ScrollRef view;  // the enclosing list, set by the screen

    void setStatus(const std::string& status);
    engine::Bounds getBounds() const { return bounds ? bounds->contentBounds() : contentBounds(); }
    void setEnabled(bool flag) { isEnabled = flag; }

    bool onTouch(const engine::Event& event);
    void markDeadInternal() override;  // drops the callback
};

std::shared_ptr<CheckBox> newCheckBox(const CheckBoxOptions& options);

}  // namespace ui
