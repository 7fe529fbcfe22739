// Item and resource icons: a tile in the item's colour, a picture of its kind, its name beneath.
#include <algorithm>

#include "tools/artgen/Family.h"
#include "tools/artgen/families/Shapes.h"

namespace artgen {

namespace {

void drawIcon(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Box b = c.box();
    const std::string kind = s.text("kind", shapes::pictogramFor(s.label));
    const double side = std::min(b.w, b.h);
    const bool named = !s.label.empty() && side >= 80;
    const bool tile = s.colourGiven && s.colour.a > 0.1 && side >= 56;
    if (tile) {
        c.roundRect(b.inset(1), side * 0.14);
        c.fillRadial(b.cx(), b.y + b.h * 0.35, side * 0.8, lighter(s.colour, 0.3), darker(s.colour, 0.25), true);
        c.stroke(Colour::rgb(0xE2B85C), std::max(2.0, side * 0.035));
    }
    // The name goes on a band across the top: the screens write an item's count at its foot.
    const Box picture = named ? Box{b.x + b.w * 0.2, b.y + b.h * 0.38, b.w * 0.6, b.h * 0.54}
                              : b.inset(side * (tile ? 0.16 : 0.06));
    if (kind == "ingot" && s.pathHas("/bg/bg3")) {
        // The recharge tiles: more ingots the larger the purchase.
        const int count = std::clamp(s.number - 31, 1, 6);
        for (int i = 0; i < count; ++i) {
            const double w = picture.w * 0.42, h = picture.h * 0.42;
            const int row = i < 3 ? 0 : 1, col = i < 3 ? i : i - 3;
            const int inRow = row == 0 ? std::min(count, 3) : count - 3;
            const double x = picture.cx() - inRow * w * 0.42 + col * w * 0.84 - w / 2 + w * 0.42;
            shapes::pictogram(c, "ingot", {x - w / 2 + w * 0.08, picture.bottom() - h * (1.2 + row * 0.55), w, h}, s.colour);
        }
        return;
    }
    shapes::pictogram(c, kind, picture, tile ? lighter(s.colour, 0.35) : s.colour);
    if (!named) return;
    const Box band{b.x + b.w * 0.04, b.y + b.h * 0.04, b.w * 0.92, b.h * 0.32};
    c.roundRect(band, band.h * 0.25);
    c.fill(Colour::rgb(0x1E1008, 0.78));
    LabelStyle style;
    style.prefer = {Colour::rgb(0xFFF0C8)};
    d.labels.push_back(plateLabel(c, s, st, band.inset(2, 1), style));
}

}  // namespace

void registerIcons() {
    addImageFamily("icon", drawIcon);
}

}  // namespace artgen
