#include "gamelib/gUI_detail.h"

#include "gamelib/gMusic.h"
#include "tools/common.h"
#include "util/numlib.h"

namespace gUI {

std::string textOf(const NumOrText& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&value)) return numlib::toText(*i);
    return numlib::toText(std::get<double>(value));
}

namespace detail {

void playButton() {
    gMusic::playEffect("button");
}

void setCloseTap(const engine::ObjectPtr& control, std::function<void()> onClose) {
    if (!control) return;
    engine::DisplayObject* raw = control.get();
    const double sx = control->xScale, sy = control->yScale;
    control->addEventListener("touch", [raw, sx, sy, onClose](engine::Event& e) {
        if (e.phase == "began") {
            raw->xScale = sx * 0.9;
            raw->yScale = sy * 0.9;
        } else if (e.phase == "ended" || e.phase == "cancelled") {
            raw->xScale = sx;
            raw->yScale = sy;
            if (e.phase == "ended") common::tryCall(onClose);
        }
        return true;
    });
}

}  // namespace detail
}  // namespace gUI
