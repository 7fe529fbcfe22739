#pragma once
// Named text and shape colours, hexadecimal colours, and fill effects on whole display trees.
#include <map>
#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"

namespace engine {
class Text;
}

namespace gColor {

// What the colour functions ask of a widget of the kit (every ui::Widget answers it).
class Paintable {
  public:
    virtual ~Paintable() = default;
    // Widgets that are groups but take a fill colour through their own operation.
    virtual bool hasOwnFill() const { return false; }
    // The main text of a text widget.
    virtual engine::Text* mainText() { return nullptr; }
};

// The 53 named colours (red, green, blue as fractions; alpha 1). Names are case-sensitive.
extern const std::map<std::string, engine::Color, std::less<>> data;

// The named colour, or null for a name not in the table.
const engine::Color* getColor(std::string_view name);

// Fills one object that has a fill (a text, image or shape, or a kit text widget) with a named
// colour. An unknown name or an object without a fill changes nothing and is only reported.
void setColor(engine::DisplayObject* object, std::string_view name = "lightWhite");
inline void setColor(const engine::ObjectPtr& object, std::string_view name = "lightWhite") {
    setColor(object.get(), name);
}

// Fills every leaf of the tree (groups themselves are not filled), last child first.
void setColorT(engine::DisplayObject* object, const engine::Color& color);
inline void setColorT(const engine::ObjectPtr& object, const engine::Color& color) {
    setColorT(object.get(), color);
}
void setColorHex(engine::DisplayObject* object, std::string_view text);

// Three fractions from a six-digit hex text without "#", each truncated to two decimals
// (fffcb2 gives 1, 0.98, 0.69). Bad digits count as 0.
engine::Color hex(std::string_view text);

// Sets (or with "" clears) the fill effect of every leaf of the tree, first child first.
void setEffect(engine::DisplayObject* object, const std::string& effect = "");
void setGray(engine::DisplayObject* object);

struct GradientParams {
    engine::Color beganColor{1, 1, 1, 1};
    engine::Color endColor{0, 0, 0, 1};
    std::string direction = "down";  // "down": beganColor at the top; "up": the reverse
};
// A vertical two-colour gradient on a text (or on a kit text widget's main text).
void setTextGradient(engine::DisplayObject* object, const GradientParams& params = {});

// True for objects that take a fill colour: anything but a plain group, and the kit's
// widgets that colour their own texts or images.
bool hasFill(const engine::DisplayObject* object);

}  // namespace gColor
