#pragma once
// A two-image button (normal and pressed) with an optional label. A drag of more than
// 5 points inside a list hands the finger over to the list.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "ui/module/scrollHost.h"
#include "ui/ui.h"

namespace ui {

using TouchCallback = std::function<void(const engine::Event&)>;

// A hit rectangle, centred at (x, y) in the widget's coordinates.
struct HitBounds {
    double width = 0, height = 0, x = 0, y = 0;
};

// More than this many points from the start hands a press over to the enclosing list.
inline constexpr double kHandOverDistance = 5;

struct ButtonOptions {
    ImageSource default_{};  // image of the status "default"
    ImageSource over{};      // image of the status "over" (pressed)
    engine::Group* parent = nullptr;
    std::optional<HitBounds> bounds{};
    std::string status = "default";
    bool isEnabled = true;
    double x = 0, y = 0;
    double anchorX = 0.5, anchorY = 0.5;
    std::optional<std::string> text{};
    std::string font = _DefaultFont;
    engine::Color defaultColor{1, 1, 1, 1};
    std::optional<engine::Color> overColor{};  // defaults to defaultColor
    double size = 30;
    TouchCallback onPress{}, onHover{}, outHover{}, onRelease{};
};

class Button : public engine::Group, public Widget {
  public:
    const char* className() const override { return "Button"; }

    engine::ObjectPtr default_, over;
    std::shared_ptr<engine::Text> textObj;
    engine::Color defaultColor{1, 1, 1, 1}, overColor{1, 1, 1, 1};
    std::shared_ptr<engine::Rect> bounds;
    std::string status;
    bool isEnabled = true;
    bool isFocus = false;
    TouchCallback _onPress, _onHover, _outHover, _onRelease;
    ScrollRef view;  // the enclosing list, set by the screen

    void setStatus(const std::string& status);
    engine::Bounds getBounds() const;
    void setEnabled(bool flag) { isEnabled = flag; }
    void setText(const std::string& text);
    std::optional<std::string> getText() const;
    void setDefaultTextColor(const engine::Color& color);
    void setOverTextColor(const engine::Color& color);
    void setBounds(const HitBounds& hit);

    bool onTouch(const engine::Event& event);
    // Removal drops the callbacks, like the engine's listeners: a closure that holds its own
    // tree must not keep it alive.
    void markDeadInternal() override;
};

std::shared_ptr<Button> newButton(const ButtonOptions& options);

// A transparent tap area of w x h over something already drawn: pressed, it darkens, or shows
// `overImage` when one is given. A drag that starts on it goes to `view`, its list.
std::shared_ptr<Button> newPressArea(engine::Group* parent, const std::string& name, double w, double h,
                                     const ScrollRef& view = {}, const std::string& overImage = "");

// Shared by the touch widgets.
namespace detail {
// A rectangle at alpha 0.01 of hit.width x hit.height centred at (hit.x, hit.y), on top of group.
std::shared_ptr<engine::Rect> makeHitRect(engine::Group& group, const HitBounds& hit);
bool movedBeyond(const engine::Event& event, double distance);
// Both swallow taps so nothing beneath a touch widget reacts to them.
void swallowTaps(engine::DisplayObject& object);
}  // namespace detail

}  // namespace ui
