/*
 * Turns one LabelOptions into each kind of text object and places it under the given parent.
 * Colours pass through colourOf or paintLabel, which try the named palette first and read the
 * string as hex digits otherwise. The plain label is also the building piece of segments, which
 * sets several of them side by side and then shifts the row, while the outlined, shadowed and
 * wrapped texts hand their settings to the builders of the ui module.
 */
#include "gamelib/gUI_labels.h"

#include "gamelib/fix.h"
#include "gamelib/gColor.h"

namespace gUI {

namespace {

engine::Color colourOf(const std::string& colour) {
    if (const auto* named = gColor::getColor(colour)) return *named;
    return gColor::hex(colour);
}

// The fill of an outlined or shadowed text: the options', else the kit's own white.
engine::Color fillOf(const LabelOptions& o) {
    // A fill worked out by the caller is taken before any string is looked at. The empty colour
    // needs its own case because colourOf would otherwise try to read it as hex.
    if (o.fill) return *o.fill;
    return o.colour.empty() ? engine::Color{1, 1, 1, 1} : colourOf(o.colour);
}

}  // namespace

void paintLabel(engine::DisplayObject& text, const std::string& colour) {
    if (colour.empty()) return;
    if (gColor::getColor(colour))
        gColor::setColor(&text, colour);
    else
        gColor::setColorHex(&text, colour);
}

std::shared_ptr<engine::Text> label(engine::Group* parent, const LabelOptions& o) {
    auto t = fix::newText({.parent = parent,
                           .text = o.text,
                           .x = o.x,
                           .y = o.y,
                           .width = o.width,
                           .fontSize = o.size,
                           .align = o.align});
    t->name = o.name;
    t->anchorX = o.anchorX;
    if (o.fill)
        t->setFillColor(o.fill->r, o.fill->g, o.fill->b, o.fill->a);
    else
        paintLabel(*t, o.colour);
    return t;
}

std::shared_ptr<ui::StrokeText> outlined(engine::Group* parent, const LabelOptions& o,
                                         const OutlineOptions& outline) {
    auto t = ui::newStrokeText({.text = o.text,
                                .size = o.size,
                                .color = fillOf(o),
                                .strokeColor = colourOf(outline.outline),
                                .offset = outline.offset,
                                .width = o.width,
                                .x = o.x,
                                .y = o.y,
                                .parent = parent});
    t->name = o.name;
    t->setAnchor(o.anchorX, 0.5);
    return t;
}

std::shared_ptr<ui::ShadowText> shadowed(engine::Group* parent, const LabelOptions& o,
                                         const ShadowOptions& shadow) {
    auto t = ui::newShadowText({.text = o.text,
                                .size = o.size,
                                .color = fillOf(o),
                                .width = o.width,
                                .x = o.x,
                                .y = o.y,
                                .shadowColor = colourOf(shadow.shadow),
                                .offset = {shadow.dx, shadow.dy}});
    // The shadow text's options carry no parent, unlike those of the stroke text above, so this
    // insert is what attaches it, to the stage when there is no parent.
    ui::parentOrStage(parent).insert(t);
    t->name = o.name;
    t->setAnchor(o.anchorX, 0.5);
    return t;
}

std::shared_ptr<ui::Group> segments(engine::Group* parent, const LabelOptions& o,
                                    const std::vector<Segment>& pieces) {
    auto line = ui::newGroup(parent);
    line->name = o.name;
    line->x = o.x;
    line->y = o.y;
    // Running width of the pieces made so far, which is also the x of the next one. Each piece has
    // to exist before the next can be placed, since only a built text knows its width.
    double width = 0;
    std::vector<std::shared_ptr<engine::Text>> made;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto t = label(line.get(), {.name = "txtPart" + std::to_string(i + 1),
                                    .text = pieces[i].text,
                                    .x = width,
                                    .size = o.size,
                                    .colour = pieces[i].colour.empty() ? o.colour : pieces[i].colour});
        width += t->width();
        made.push_back(t);
    }
    // The total is known only now, so the anchor is applied as a shift of the finished row. Pieces
    // 100, 40 and 60 wide start at 0, 100 and 140; with anchorX 0.5 they move left by 100 to -100,
    // 0 and 40.
    for (auto& t : made) t->x -= width * o.anchorX;
    return line;
}

std::shared_ptr<ui::MultiText> wrappedText(engine::Group* parent, const LabelOptions& o,
                                           const std::vector<Segment>& pieces) {
    const engine::Color base = colourOf(o.colour.empty() ? "lightWhite" : o.colour);
    std::vector<ui::MultiTextEntry> entries;
    for (const auto& p : pieces) entries.emplace_back(p.text, p.colour.empty() ? base : colourOf(p.colour));
    auto t = ui::newMultiText({.texts = entries, .width = o.width, .size = o.size, .yDis = 4, .defaultColor = base});
    t->name = o.name;
    ui::parentOrStage(parent).insert(t);
    t->x = o.x;
    t->y = o.y;
    return t;
}

}  // namespace gUI
