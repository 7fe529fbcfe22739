#pragma once
// The labels every screen draws: plain texts, outlined and shadowed texts, and one line of
// differently coloured pieces. One set of options for all of them, so a label reads the same
// wherever it is made:
//
//   gUI::label(row, {.name = "txtName", .text = s.name, .x = -140, .y = -35, .size = 26, .colour =
//   "coffee"}); gUI::label(box, {.name = "txtCount", .text = count, .y = -425, .size = 28, .colour =
//   "A84A00", .anchorX = 0.5}); gUI::outlined(panel, {.text = "寻访", .size = 40, .colour = "lightYellow"},
//   {.outline = "black"}); gUI::segments(panel, {.name = "txtGain", .y = 10}, {{"共学习10分钟，获得"}, {"20",
//   "green"}, {"翰林经验"}}); gUI::wrappedText(row, {.name = "txtNotice", .x = -345, .y = 72, .size = 26,
//   .width = 690}, {{"张三"}, {"完成了3连杀！", "red"}});
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "ui/module/group.h"
#include "ui/module/multiText.h"
#include "ui/module/shadowText.h"
#include "ui/module/strokeText.h"

namespace gUI {

struct LabelOptions {
    std::string name{};
    std::string text{};
    double x = 0, y = 0;
    double size = 24;
    // A named colour ("deepCoffee") or six hex digits ("2c0900"); none keeps the text's own
    // (a plain text's "lightWhite", white for outlined and shadowed texts).
    std::string colour{};
    // 0: the text starts at x; 0.5: it is centred on x; 1: it ends at x.
    double anchorX = 0;
    double width = 0;                                   // wraps within it when set
    engine::TextAlign align = engine::TextAlign::Left;  // of the lines within the width
    std::optional<engine::Color> fill{};  // a colour worked out (a table's, a ratio's); wins over colour
};

// The colour of a label: a named colour or six hex digits; an unknown name leaves it as it was.
void paintLabel(engine::DisplayObject& text, const std::string& colour);

// A plain text.
std::shared_ptr<engine::Text> label(engine::Group* parent, const LabelOptions& options);

struct OutlineOptions {
    std::string outline = "black";  // named colour or hex
    double offset = 1;              // the outline's thickness
};
// A text drawn over its outline (names and numbers over pictures).
std::shared_ptr<ui::StrokeText> outlined(engine::Group* parent, const LabelOptions& options,
                                         const OutlineOptions& outline = {});

struct ShadowOptions {
    std::string shadow = "black";  // named colour or hex
    double dx = 2, dy = 2;
};
// A text over a shifted shadow.
std::shared_ptr<ui::ShadowText> shadowed(engine::Group* parent, const LabelOptions& options,
                                         const ShadowOptions& shadow = {});

// A piece of a multi-colour line; no colour: the line's own colour.
struct Segment {
    Segment(std::string t) : text(std::move(t)) {}
    Segment(const char* t) : text(t) {}
    Segment(std::string t, std::string c) : text(std::move(t)), colour(std::move(c)) {}
    std::string text;
    std::string colour{};
    bool operator==(const Segment&) const = default;
};
// One line of pieces side by side in a group, placed by options.x / y and anchorX as one text;
// the pieces are named "txtPart1".. in order.
std::shared_ptr<ui::Group> segments(engine::Group* parent, const LabelOptions& options,
                                    const std::vector<Segment>& pieces);

// Pieces wrapped into lines within options.width (4 points apart), options.x / y its top-left
// corner; pieces without a colour take options.colour ("lightWhite" when none).
std::shared_ptr<ui::MultiText> wrappedText(engine::Group* parent, const LabelOptions& options,
                                           const std::vector<Segment>& pieces);

}  // namespace gUI
