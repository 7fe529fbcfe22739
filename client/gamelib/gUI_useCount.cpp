#include "gamelib/gUI_useCount.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "ui/module/button.h"
#include "util/numlib.h"

namespace gUI {

std::shared_ptr<engine::Text> leftText(engine::Group* parent, const std::string& name,
                                       const std::string& value, double x, double y, double size,
                                       std::string_view colour) {
    auto t = fix::newText({.parent = parent, .text = value, .x = x, .y = y, .fontSize = size});
    t->name = name;
    t->anchorX = 0;
    if (gColor::getColor(colour)) {
        gColor::setColor(t, colour);
    } else {
        const auto c = gColor::hex(colour);
        t->setFillColor(c.r, c.g, c.b, c.a);
    }
    return t;
}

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
    leftText(p, "txtName", item.name, -140, -125, 28, "coffee");
    auto effect = fix::newText(
        {.parent = p, .text = "效果：" + item.effect, .x = -140, .y = -95, .width = 430, .fontSize = 22});
    effect->name = "txtEffect";
    effect->anchorX = 0;
    effect->anchorY = 0;
    gColor::setColor(effect, "deepCoffee");

    auto count = d->keep(std::make_shared<int64_t>(1));
    auto txtCount = leftText(p, "txtCount", "", -150, 10, 26, "deepCoffee");
    std::weak_ptr<engine::Text> weakCount = txtCount;
    auto show = [count, max, weakCount] {
        if (auto t = weakCount.lock())
            t->setText("数量：" + numlib::toText(*count) + " / " + numlib::toText(max));
    };
    show();
    auto slider = newSliderNew({.width = 400, .value = 1.0 / static_cast<double>(max)});
    slider->name = "slider";
    p->insert(slider);
    slider->x = 0;
    slider->y = 80;
    std::weak_ptr<Slider> weakSlider = slider;
    slider->listener = d->bind([count, max, show](const SliderEvent& e) {
        const double v = std::isfinite(e.value) ? std::clamp(e.value, 0.0, 1.0) : 0;
        *count = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(v * static_cast<double>(max))), 1, max);
        show();
    });
    auto step = [count, max, show, weakSlider](int64_t by) {
        gMusic::playEffect("button");
        const int64_t next = *count + by;
        if (next < 1 || next > max) return;
        *count = next;
        show();
        if (auto s = weakSlider.lock()) s->setValue(static_cast<double>(next) / static_cast<double>(max));
    };
    stepButton(p, "btnMinus", "-", -270, 80)->_onRelease =
        d->bind([step](const engine::Event&) { step(-1); });
    stepButton(p, "btnPlus", "+", 270, 80)->_onRelease = d->bind([step](const engine::Event&) { step(1); });
    std::weak_ptr<Dialog> weakD = d;
    auto onUse = options.onUse;
    auto use = ui::newButton({.default_ = std::string("assets/image/button/btn6.png"),
                              .over = std::string("assets/image/button/btn6_over.png"),
                              .parent = p,
                              .x = 0,
                              .y = 190,
                              .text = "使用"});
    use->name = "btnUse";
    use->_onRelease = d->bind([count, onUse, weakD](const engine::Event&) {
        gMusic::playEffect("button");
        const int64_t n = *count;
        if (auto dd = weakD.lock()) dd->closeNow();
        if (onUse) onUse(n);
    });
    auto close = ui::newButton({.default_ = std::string("assets/image/button/btn15.png"),
                                .over = std::string("assets/image/button/btn15_over.png"),
                                .parent = p,
                                .x = 310,
                                .y = -225});
    close->name = "btnClose";
    d->closeOn(close);
    return d;
}

}  // namespace gUI
