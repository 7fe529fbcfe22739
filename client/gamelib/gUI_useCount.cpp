/*
 * Builds a dialog in which one shared count is changed by a slider and two step buttons and then
 * handed to onUse. Slider and steps both write the count and refresh the same text, and the steps
 * also move the knob to match. The count stays within 1..max throughout. Pressing use reads it,
 * closes the dialog and only then calls onUse.
 */
#include "gamelib/gUI_useCount.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_labels.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "ui/module/button.h"
#include "util/numlib.h"

namespace gUI {

// Draws its two states as plain squares, a darker one while pressed. The caller sets _onRelease.
std::shared_ptr<ui::Button> stepButton(engine::Group* parent, const std::string& name,
                                       const std::string& label, double x, double y) {
    auto rest = engine::display::newRect(0, 0, 64, 64);
    rest->setFillColor(0.69, 0.44, 0.13);
    auto down = engine::display::newRect(0, 0, 64, 64);
    down->setFillColor(0.5, 0.3, 0.1);
    auto b = ui::newButton({.default_ = rest, .over = down, .parent = parent, .x = x, .y = y, .text = label});
    b->name = name;
    return b;
}

std::shared_ptr<Dialog> useCountDialog(const UseCountOptions& options) {
    // At least 1, because max is a divisor below and the upper limit of the clamp, which must not
    // lie under 1.
    const int64_t max = std::max<int64_t>(1, options.max);
    auto d = openDialog({.parent = options.parent,
                         .name = options.name,
                         .maskAlpha = 0.7,
                         .popIn = options.popIn,
                         .owner = options.owner});
    auto* p = d->panel.get();
    auto box = createCommonFlowerBox(700, 520);
    box->name = "box";
    p->insert(box);
    box->x = box->y = 0;
    const auto item = propModel::heldRecord(options.propID);
    auto icon = propModel::createIconWithNum(options.propID, item.number);
    icon->name = "icon";
    p->insert(icon);
    icon->x = -230;
    icon->y = -80;
    label(p, {.name = "txtName", .text = item.name, .x = -140, .y = -125, .size = 28, .colour = "coffee"});
    auto effect = label(p, {.name = "txtEffect",
                            .text = "效果：" + item.effect,
                            .x = -140,
                            .y = -95,
                            .size = 22,
                            .colour = "deepCoffee",
                            .width = 430});
    // Anchored at the top, so an effect text that wraps at width 430 grows downwards and not up
    // into the name.
    effect->anchorY = 0;

    // Kept with the dialog and shared by the handlers below, so slider, steps and use button see
    // one value.
    auto count = d->keep(std::make_shared<int64_t>(1));
    auto txtCount = label(p, {.name = "txtCount", .x = -150, .y = 10, .size = 26, .colour = "deepCoffee"});
    auto show = life::with(txtCount, [count, max](engine::Text& t) {
        t.setText("数量：" + numlib::toText(*count) + " / " + numlib::toText(max));
    });
    show();
    // The knob starts where count 1 belongs: with max 4 it stands at 0.25, and ceil(0.25 x 4) is
    // 1.
    auto slider = newSliderNew({.width = 400, .value = 1.0 / static_cast<double>(max)});
    slider->name = "slider";
    p->insert(slider);
    slider->x = 0;
    slider->y = 80;
    slider->listener = d->bind([count, max, show](const SliderEvent& e) {
        // A value that is not finite is treated as 0, since converting it to an integer would be
        // undefined. With max 10, 0.31 gives ceil(3.1) = 4, while 0 gives 0 and is raised to 1.
        const double v = std::isfinite(e.value) ? std::clamp(e.value, 0.0, 1.0) : 0;
        *count = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(v * static_cast<double>(max))), 1, max);
        show();
    });
    auto step = life::with(slider, [count, max, show](Slider& s, int64_t by) {
        gMusic::playEffect("button");
        const int64_t next = *count + by;
        // At either end the step is ignored, not wrapped round; the click is still heard.
        if (next < 1 || next > max) return;
        *count = next;
        show();
        s.setValue(static_cast<double>(next) / static_cast<double>(max));
    });
    stepButton(p, "btnMinus", "-", -270, 80)->_onRelease =
        d->bind([step](const engine::Event&) { step(int64_t{-1}); });
    stepButton(p, "btnPlus", "+", 270, 80)->_onRelease =
        d->bind([step](const engine::Event&) { step(int64_t{1}); });
    // Copied, because options belongs to the caller and may be gone when the button is pressed.
    auto onUse = options.onUse;
    button({.parent = p, .name = "btnUse", .text = "使用", .y = 190})->_onRelease =
        d->bind(life::with(d, [count, onUse](Dialog& dd, const engine::Event&) {
            gMusic::playEffect("button");
            // Read before closeNow, because the count is kept by the dialog that is about to
            // close.
            const int64_t n = *count;
            dd.closeNow();
            if (onUse) onUse(n);
        }));
    d->closeOn(closeButton(p, 310, -225, kCloseSquare));
    return d;
}

}  // namespace gUI
