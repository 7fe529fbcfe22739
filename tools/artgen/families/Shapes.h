#pragma once
// Drawing pieces shared by the families.
#include <string>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Label.h"

namespace artgen::shapes {

// Interface pieces. Those that carry a label answer the area it goes in.
void backdrop(Canvas& c, const Colour& base, std::uint32_t seed);
void framedPanel(Canvas& c, const Box& b, const Colour& base, double radius, std::uint32_t seed);
void ornateBorder(Canvas& c, const Box& b, const Colour& colour, double width);
Box scrollPlate(Canvas& c, const Box& b, const Colour& base);
Box ribbonPlate(Canvas& c, const Box& b, const Colour& base, std::uint32_t seed);
Box badgePlate(Canvas& c, const Box& b, const Colour& base);
Box buttonFace(Canvas& c, const Box& b, const Colour& base, bool pressed, bool round);
// An emblem with its picture (by `picture`, else by the name) and, with a name, a band beneath.
Box emblem(Canvas& c, const Box& b, const Colour& base, bool pressed, const std::string& name, std::uint32_t seed,
           const std::string& picture = "");
void bar(Canvas& c, const Box& b, const Colour& base, bool track);
void divider(Canvas& c, const Box& b, const Colour& colour);
void ring(Canvas& c, const Box& b, const Colour& colour);
void checkBox(Canvas& c, const Box& b, const Colour& base, bool on);
void arrow(Canvas& c, const Box& b, const Colour& colour, double degrees);
void gem(Canvas& c, const Box& b, const Colour& colour);
void speechBubble(Canvas& c, const Box& b, const Colour& fill);
Box seal(Canvas& c, const Box& b, const Colour& red, std::uint32_t seed);
Box stamp(Canvas& c, const Box& b, const Colour& ink);
Box medal(Canvas& c, const Box& b, const Colour& gold);

// Glyphs that fill their cell (digit images), outlined so they read on anything.
Label fillingGlyphs(Canvas& c, const Font& font, const std::string& text, const Box& cell, const Colour& ink,
                    std::optional<Colour> fixed);

// Light.
void sunburst(Canvas& c, const Box& b, const Colour& colour, int rays, std::uint32_t seed, double turn = 0);
void softRect(Canvas& c, const Box& b, const Colour& colour);
void sparkle(Canvas& c, double cx, double cy, double r, const Colour& colour);

// Nature and things.
void cloud(Canvas& c, const Box& b, const Colour& colour, std::uint32_t seed);
void heart(Canvas& c, const Box& b, const Colour& colour);
void blossom(Canvas& c, double cx, double cy, double r, const Colour& colour, bool empty);
void floralBand(Canvas& c, const Box& b, const Colour& colour);
void desk(Canvas& c, const Box& b, const Colour& wood, std::uint32_t seed, bool withBooks);
void tree(Canvas& c, double x, double baseY, double h, std::uint32_t seed);
void rock(Canvas& c, double cx, double cy, double r, std::uint32_t seed);

// A small picture of a thing, named by a word ("ingot", "book", "gear"...), inside a box.
void pictogram(Canvas& c, const std::string& kind, const Box& b, const Colour& tone);
// The pictogram a name calls for ("银票" a banknote, "兵书" a book...).
std::string pictogramFor(const std::string& name);

}  // namespace artgen::shapes
