/*
 * Builds an outlined text from nine texts in one group: eight copies in the stroke colour set on a
 * circle around the main text. The copies take their layout from the main text, so a new string is
 * given to that one alone, while colours are set separately and the anchor on all nine. The helper
 * that makes a text inside a group serves the shadow text too.
 */
#include "ui/module/strokeText.h"

#include <cmath>
#include <numbers>

#include "gamelib/fix.h"

namespace ui {

std::shared_ptr<engine::Text> makeWidgetText(engine::Group& parent, const std::string& text,
                                             const std::string& font, double size, double width,
                                             double height) {
    engine::TextOptions options;
    options.text = text;
    options.font = font;
    options.fontSize = size;
    options.width = width;
    options.height = height;
    auto made = fix::newText(options);
    // Goes in above what the parent already holds, so the order of calls decides which text covers
    // which.
    parent.insert(made);
    return made;
}

void StrokeText::setText(const std::string& text) {
    textObj->setText(text);  // the copies share its layout
    text_ = text;
}

void StrokeText::setFillColor(double r, double g, double b, double a) {
    textObj->setFillColor(r, g, b, a);
}

void StrokeText::setStrokeColor(double r, double g, double b, double a) {
    for (auto& copy : strokeObjects) copy->setFillColor(r, g, b, a);
}

void StrokeText::setAnchor(double ax, double ay) {
    for (auto& copy : strokeObjects) {
        copy->anchorX = ax;
        copy->anchorY = ay;
    }
    textObj->anchorX = ax;
    textObj->anchorY = ay;
}

std::shared_ptr<StrokeText> newStrokeText(const StrokeTextOptions& options) {
    auto stroke = std::make_shared<StrokeText>();
    stroke->x = options.x;
    stroke->y = options.y;
    parentOrStage(options.parent).insert(stroke);
    for (int k = 0; k < 8; ++k) {
        // Starts empty; the string arrives through setText at the end, when the layout is already
        // shared.
        auto copy = makeWidgetText(*stroke, "", options.font, options.size, options.width, options.height);
        const double angle = k * 45 * std::numbers::pi / 180;
        // With offset 2, k 1 lands at about (1.41, 1.41) and k 2 at (0, 2), so diagonal copies are
        // no further out than straight ones.
        copy->x = options.offset * std::cos(angle);
        copy->y = options.offset * std::sin(angle);
        const auto& c = options.strokeColor;
        copy->setFillColor(c.r, c.g, c.b, c.a);
        stroke->strokeObjects[k] = copy;
    }
    stroke->textObj = makeWidgetText(*stroke, "", options.font, options.size, options.width, options.height);
    // One layout, one set of glyphs and one texture for all nine: only the colours differ.
    for (auto& copy : stroke->strokeObjects) copy->shareLayoutWith(*stroke->textObj);
    const auto& c = options.color;
    stroke->textObj->setFillColor(c.r, c.g, c.b, c.a);
    stroke->setText(options.text);
    return stroke;
}

}  // namespace ui
