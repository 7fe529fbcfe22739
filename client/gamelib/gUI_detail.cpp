#include "gamelib/gUI_detail.h"

#include "gamelib/gMusic.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace gUI {

std::string textOf(const NumOrText& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&value)) return numlib::toText(*i);
    return numlib::toText(std::get<double>(value));
}

namespace detail {

std::shared_ptr<ui::Group> modalLayer(double maskAlpha) {
    auto layer = ui::newGroup();
    ui::newMaskLayer(layer.get(), maskAlpha);
    return layer;
}

std::shared_ptr<ui::Group> centredPanel(engine::Group& layer) {
    auto panel = ui::newGroup(&layer);
    panel->x = ui::_MW;
    panel->y = ui::_MH;
    return panel;
}

void playButton() {
    gMusic::playEffect("button");
}

void closeWithPopOut(const std::shared_ptr<engine::DisplayObject>& panel,
                     const std::shared_ptr<engine::DisplayObject>& layer, std::function<void()> then) {
    playButton();
    std::weak_ptr<engine::DisplayObject> weakLayer = layer;
    animations::popOut(panel, {.onComplete = [weakLayer, then] {
                           common::cleanGroups(weakLayer.lock());
                           common::tryCall(then);
                       }});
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
