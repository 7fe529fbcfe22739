/*
 * Draws a text over a shifted copy of itself, both in one group. The copy takes its layout from
 * the main text, so a new string goes to the main text alone, and the fill colour leaves the
 * shadow as it was.
 */
#include "ui/module/shadowText.h"

#include "ui/module/strokeText.h"

namespace ui {

void ShadowText::setFillColor(double r, double g, double b, double a) {
    textObj->setFillColor(r, g, b, a);
}

void ShadowText::setText(const std::string& value) {
    text = value;
    textObj->setText(value);  // the shadow shares its layout
}

void ShadowText::setAnchor(double ax, double ay) {
    // Both texts need the same anchor, or the distance between them would no longer be the chosen
    // offset.
    for (auto* t : {shadowObj.get(), textObj.get()}) {
        t->anchorX = ax;
        t->anchorY = ay;
    }
}

std::shared_ptr<ShadowText> newShadowText(const ShadowTextOptions& options) {
    auto shadow = std::make_shared<ShadowText>();
    shadow->x = options.x;
    shadow->y = options.y;
    engine::stage()->insert(shadow);
    // Made before the main text, so that it lies beneath it.
    shadow->shadowObj =
        makeWidgetText(*shadow, options.text, options.font, options.size, options.width, options.height);
    shadow->shadowObj->x = options.offset.x;
    shadow->shadowObj->y = options.offset.y;
    const auto& s = options.shadowColor;
    shadow->shadowObj->setFillColor(s.r, s.g, s.b, s.a);
    shadow->textObj =
        makeWidgetText(*shadow, options.text, options.font, options.size, options.width, options.height);
    const auto& c = options.color;
    shadow->textObj->setFillColor(c.r, c.g, c.b, c.a);
    shadow->shadowObj->shareLayoutWith(*shadow->textObj);
    shadow->text = options.text;
    return shadow;
}

}  // namespace ui
