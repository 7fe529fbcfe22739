/*
 * Paints themed panels, plates, buttons, bars, scenery and small pictures through cairo, sizing
 * nearly everything as a fraction of the box it is given. Routines that return a Box paint a
 * background first and hand back the inner area left for content. Emblems join the parts:
 * pictogramFor turns a name into a kind, pictogram looks up the drawing routine for that kind, and
 * a band for the name goes on top. The canvas's cairo context is shared state, so each shape must
 * consume or restart the current path; fills and strokes passed a final true keep it for the next
 * stroke. Where a seed is used, it varies the pattern.
 */
#include "tools/artgen/families/Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace artgen::shapes {

namespace {

// Trim colour for rims, ties and bands. Panels and plates mix it into their base colour instead of
// using it pure, so the trim follows the entry's own tone.
const Colour kGold = Colour::rgb(0xE2B85C);
const Colour kInk = Colour::rgb(0x2A170B);

// Line widths, insets and corner radii are scaled from the shorter side, so a long thin box gets
// fine trim instead of trim sized for its length.
double minSide(const Box& b) {
    return std::min(b.w, b.h);
}

// These three helpers only add to the path already in the context. They never clear it, so a
// caller starting a new figure calls cairo_new_path first.
void moveTo(Canvas& c, double x, double y) {
    cairo_move_to(c.cr(), x, y);
}
void lineTo(Canvas& c, double x, double y) {
    cairo_line_to(c.cr(), x, y);
}
// The first two points are Bezier control points and the last is where the curve ends. Control
// points may lie outside a box while the curve itself stays inside it.
void curveTo(Canvas& c, double x1, double y1, double x2, double y2, double x, double y) {
    cairo_curve_to(c.cr(), x1, y1, x2, y2, x, y);
}

}  // namespace

// Covers the whole canvas in three layers: a vertical gradient, a lattice and a vignette. The
// order matters, because the vignette has to darken the lattice as well as the gradient. The
// overlay strengths are multiplied by base.a, so a see-through base does not end up under strong
// lines or shadows.
void backdrop(Canvas& c, const Colour& base, std::uint32_t seed) {
    const Box b = c.box();
    c.rect(b);
    c.fillVertical(lighter(base, 0.14), darker(base, 0.22), 0, b.h);
    // A faint lattice, as of a screen or a paved floor, so a large backdrop is not one flat tone.
    Saved s(c);
    cairo_t* cr = c.cr();
    // The seed picks one of three spacings, 64, 80 or 96. For example seed 7 gives 7 % 3 = 1 and
    // so 64 + 16 = 80.
    const double step = 64 + (seed % 3) * 16;
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.05 * base.a);
    // Each line runs at 45 degrees, moving sideways by the full height on its way down. Starting
    // one height left of the canvas lets the first diagonals reach the lower left corner, which
    // would otherwise stay bare.
    for (double x = -b.h; x < b.w + b.h; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + b.h, b.h);
        cairo_move_to(cr, x, b.h);
        cairo_line_to(cr, x + b.h, 0);
    }
    // All the lines are stroked as one path, so crossings are painted once. A stroke per line
    // would leave brighter dots where the translucent lines meet.
    cairo_stroke(cr);
    // Darker towards the edges.
    cairo_pattern_t* v = cairo_pattern_create_radial(b.cx(), b.cy(), std::min(b.w, b.h) * 0.3, b.cx(), b.cy(),
                                                     std::max(b.w, b.h) * 0.75);
    // The middle stays clear and the shade grows outwards. On a 1000 by 600 canvas it begins 180
    // from the centre and would be full at 750; a corner, 583 away, gets about 0.7 of the full
    // 0.35.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.35 * base.a);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    // Setting the source took its own reference to the pattern, so this releases only the one made
    // here. Each pattern created in these routines needs the same matching call.
    cairo_pattern_destroy(v);
}

// Builds the panel from the face outwards: flat fill, optional grain, lit strip, outer frame and,
// if there is room, a second line inside. Nothing is returned, so the caller works out its own
// content area.
void framedPanel(Canvas& c, const Box& b, const Colour& base, double radius, std::uint32_t seed) {
    // The face keeps the entry's colour (texts were coloured against it); the look comes from the
    // grain, a lit top edge and the frame.
    c.roundRect(b, radius);
    c.fill(base);
    if (base.a > 0.9) c.grain(b, seed, 0.03);
    // Frame width is 3 % of the shorter side, held between 1 and 4. A side of 50 gives 1.5, while
    // 200 would give 6 and is cut to 4.
    const double w = std::clamp(minSide(b) * 0.03, 1.0, 4.0);
    // The strip starts and ends one radius in from the sides, which keeps it off the rounded
    // corners, and it sits just below the frame line.
    c.rect({b.x + radius, b.y + w, b.w - 2 * radius, std::max(1.0, w * 0.5)});
    c.fill(lighter(base, 0.25).withAlpha(base.a * 0.8));
    // Half the line width is taken off each side because a stroke is centred on its path; the
    // frame's outer edge then falls exactly on b. The alpha floor of 0.6 in the next call keeps
    // the frame visible on a nearly transparent panel.
    c.roundRect(b.inset(w / 2), radius);
    c.stroke(darker(base, 0.45).withAlpha(std::max(base.a, 0.6)), w);
    // Small or see-through panels skip the inner line. On pale faces it is a darker shade of the
    // base, since gold would hardly show there; on dark faces the base is pulled towards gold.
    if (minSide(b) >= 40 && base.a > 0.9) {
        const bool pale = luminance(base) > 0.45;
        c.roundRect(b.inset(w * 2.5), std::max(0.0, radius - w * 2));
        c.stroke(pale ? darker(base, 0.2) : mix(base, kGold, 0.45), std::max(1.0, w * 0.5));
    }
}

// With a width of 10 the main line covers 0 to 10 from the edge and the thin one about 16.5 to
// 19.5, leaving a gap between them. The corner knots are centred one width in but reach 2.2 widths
// out, so they stick out of b by 1.2 widths and need that much margin around it.
void ornateBorder(Canvas& c, const Box& b, const Colour& colour, double width) {
    c.roundRect(b.inset(width / 2), width);
    c.stroke(colour, width);
    c.roundRect(b.inset(width * 1.8), width);
    c.stroke(colour.withAlpha(colour.a * 0.6), std::max(1.0, width * 0.3));
    // Corner knots.
    const double k = width * 2.2;
    for (double x : {b.x + width, b.right() - width})
        for (double y : {b.y + width, b.bottom() - width}) {
            c.polygon({{x, y - k}, {x + k, y}, {x, y + k}, {x - k, y}});
            c.fill(lighter(colour, 0.25));
        }
}

// Draws paper first and the two rods over its ends. In a 100 by 300 box the rods are 14 thick and
// the paper starts 8.4 down, so 5.6 of it is tucked under each rod. The returned area starts about
// 16.9 down, clear of the rod, and any change to the rod size must keep that gap.
Box scrollPlate(Canvas& c, const Box& b, const Colour& base) {
    const double roll = std::max(4.0, b.w * 0.14);
    const Box paper{b.x + b.w * 0.06, b.y + roll * 0.6, b.w * 0.88, b.h - roll * 1.2};
    c.rect(paper);
    c.fillVertical(lighter(base, 0.08), darker(base, 0.08), paper.y, paper.bottom(), true);
    c.stroke(darker(base, 0.45), std::max(1.0, b.w * 0.03));
    for (double y : {b.y, b.bottom() - roll}) {
        c.roundRect({b.x, y, b.w, roll}, roll / 2);
        c.fillVertical(Colour::rgb(0x8A5A2A), Colour::rgb(0x4A2A12), y, y + roll);
    }
    return paper.inset(paper.w * 0.06, paper.h * 0.03);
}

// Draws a band with a notch cut into each end and returns the area inside its inner frame.
Box ribbonPlate(Canvas& c, const Box& b, const Colour& base, std::uint32_t) {
    // The notch is limited by both height and width, so a short ribbon is not eaten up by its
    // tails. For 300 by 40 it is min(18, 30) = 18 deep.
    const double tail = std::min(b.h * 0.45, b.w * 0.1);
    const double pad = std::clamp(b.h * 0.08, 1.0, 5.0);
    const double y0 = b.y + pad, y1 = b.bottom() - pad;
    c.polygon({{b.x, y0},
               {b.right(), y0},
               {b.right() - tail, (y0 + y1) / 2},
               {b.right(), y1},
               {b.x, y1},
               {b.x + tail, (y0 + y1) / 2}});
    c.fillVertical(lighter(base, 0.1), darker(base, 0.15), y0, y1, true);
    c.stroke(darker(base, 0.5), 1.5);
    // The frame begins at 1.1 tail lengths, just past the point of the notch: 19.8 against 18 in a
    // 300 by 40 ribbon. The final inset of 1 keeps content off the frame line.
    const Box inner{b.x + tail * 1.1, y0 + pad, b.w - tail * 2.2, (y1 - y0) - 2 * pad};
    c.rect(inner);
    c.stroke(mix(base, kGold, 0.6).withAlpha(base.a), std::max(1.0, b.h * 0.035));
    return inner.inset(1);
}

// Two nested rounded plates share one radius, the inner at 0.6 of it so the corners look parallel.
// With a shorter side of 60 the inner line sits 6 in, and the content box 7 in.
Box badgePlate(Canvas& c, const Box& b, const Colour& base) {
    const double r = minSide(b) * 0.18;
    c.roundRect(b.inset(1), r);
    c.fillVertical(lighter(base, 0.14), darker(base, 0.16), b.y, b.bottom(), true);
    c.stroke(darker(base, 0.5), std::max(1.0, minSide(b) * 0.04));
    const Box inner = b.inset(std::clamp(minSide(b) * 0.1, 2.0, 8.0));
    c.roundRect(inner, r * 0.6);
    c.stroke(mix(base, kGold, 0.6).withAlpha(base.a * 0.9), std::max(1.0, minSide(b) * 0.025));
    return inner.inset(1);
}

// Paints a dark copy of the button's shape, then the face over it slightly higher, so a strip of
// the dark copy shows below as the rim. Pressing moves the face down and reverses its shading. The
// returned box is measured from the moved face, so a label placed in it sinks along with the
// button.
Box buttonFace(Canvas& c, const Box& b, const Colour& base, bool pressed, bool round) {
    const double rim = std::max(2.0, b.h * 0.07);
    const double drop = pressed ? rim * 0.6 : 0;
    // At height 100 the rim is 7 and the face is 91 tall. Raised, it spans 1 to 92; pressed, it
    // moves down by 4.2 to span 5.2 to 96.2. The dark copy subtracts the drop again and stays at 8
    // to 99 in both states, so the button's foot does not jump when pressed.
    const Box body{b.x + 1, b.y + 1 + drop, b.w - 2, b.h - 2 - rim};
    const double r = round ? minSide(body) / 2 : std::min(body.h * 0.3, 18.0);
    // Used for the rim, the face and the effects on top, so all of them follow the same outline.
    // The corner radius is captured from the face and is not scaled for inset copies.
    auto shape = [&](const Box& x) {
        if (round)
            c.ellipse(x.cx(), x.cy(), x.w / 2, x.h / 2);
        else
            c.roundRect(x, r);
    };
    // The rim beneath shows the button standing up; pressed, it sinks onto it.
    shape({body.x, body.y + rim - drop, body.w, body.h});
    c.fill(darker(base, 0.5));
    shape(body);
    // Raised, light falls on the top edge; pressed, the top is the darker end, which reads as a
    // hollow.
    const Colour top = pressed ? darker(base, 0.1) : lighter(base, 0.22);
    const Colour bottom = pressed ? lighter(base, 0.04) : darker(base, 0.16);
    c.fillVertical(top, bottom, body.y, body.bottom(), true);
    c.stroke(darker(base, 0.55), std::max(1.0, b.h * 0.03));
    if (!pressed) {
        // A gloss on the upper half.
        Saved s(c);
        shape(body.inset(body.h * 0.08));
        // The gloss ellipse is wider than the face, so it is clipped to the slightly inset shape.
        // The clip lives inside this block's Saved, which keeps it from cutting off anything drawn
        // later.
        cairo_clip(c.cr());
        c.ellipse(body.cx(), body.y + body.h * 0.05, body.w * 0.55, body.h * 0.42);
        c.fill({1, 1, 1, 0.16});
    } else {
        shape(body.inset(1.5));
        c.stroke({0, 0, 0, 0.25}, 2);
    }
    return body.inset(std::max(2.0, body.w * 0.06), std::max(2.0, body.h * 0.1));
}

// Draws a medallion with a picture, and a name band when a name is given. An explicit picture wins
// over the one looked up from the name. The result depends on the case: with a name it is the text
// area in the band, without one it is the area where the picture was already drawn.
Box emblem(Canvas& c, const Box& b, const Colour& base, bool pressed, const std::string& name, std::uint32_t,
           const std::string& picture) {
    const double shrink = pressed ? 0.94 : 1;
    const bool banded = !name.empty();
    // In a 100 by 100 box with a name the disc has radius 40 around y 42 and reaches down to 82,
    // while the band covers 66 to 96 and hides its foot. Pressing shrinks the disc and its picture
    // but leaves the band alone.
    const double r = minSide(b) * (banded ? 0.4 : 0.46) * shrink;
    const double cx = b.cx(), cy = banded ? b.y + b.h * 0.42 : b.cy();
    c.ellipse(cx, cy + 3, r, r);
    c.fill({0, 0, 0, 0.3});
    c.ellipse(cx, cy, r, r);
    c.fillRadial(cx, cy - r * 0.3, r * 1.3, lighter(base, 0.3), darker(base, 0.25), true);
    c.stroke(kGold, std::max(2.0, r * 0.09));
    // The picture area is raised and flattened when there is a band: in the same box it ends at
    // 58, above the band's top at 66.
    const Box inside = banded ? Box{cx - r * 0.62, cy - r * 0.7, r * 1.24, r * 1.1}
                              : Box{cx - r * 0.6, cy - r * 0.6, r * 1.2, r * 1.2};
    pictogram(c, picture.empty() ? pictogramFor(name) : picture, inside,
              pressed ? lighter(base, 0.5) : lighter(base, 0.65));
    if (!banded) return inside;
    // The name band across the foot of the emblem.
    const Box band{b.x + b.w * 0.04, b.bottom() - b.h * 0.34, b.w * 0.92, b.h * 0.3};
    c.roundRect(band, band.h * 0.3);
    c.fillVertical(Colour::rgb(0x5A2C12), Colour::rgb(0x341808), band.y, band.bottom(), true);
    c.stroke(kGold.withAlpha(0.9), 1.5);
    return band.inset(band.h * 0.08);
}

// Draws either the empty groove or the coloured fill. Both take their corner radius from the box
// height, so a fill laid over a track of the same height matches its ends.
void bar(Canvas& c, const Box& b, const Colour& base, bool track) {
    const double r = std::min(b.h / 2, 12.0);
    c.roundRect(b, r);
    if (track) {
        c.fill(darker(base, 0.25), true);
        c.stroke(mix(base, kGold, 0.4), std::max(1.0, b.h * 0.08));
        // A dark strip under the top edge makes the track look sunken, just as the light strip at
        // the end of the fill makes that one look raised.
        c.rect({b.x + r, b.y + b.h * 0.12, b.w - 2 * r, b.h * 0.12});
        c.fill({0, 0, 0, 0.35});
        return;
    }
    // The fill's own colour along its middle, lit above and shaded below.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    const Colour top = lighter(base, 0.3), bottom = darker(base, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, base.a);
    // Two equal stops hold the plain base colour from 35 to 65 % of the height, so the middle
    // shows the exact colour asked for. Every stop uses base.a, leaving the bar evenly
    // see-through.
    cairo_pattern_add_color_stop_rgba(p, 0.35, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.65, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, base.a);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
    c.roundRect({b.x + r * 0.5, b.y + b.h * 0.07, b.w - r, b.h * 0.12}, b.h * 0.06);
    c.fill({1, 1, 1, 0.25});
}

// Fades to nothing over the outer fifth at each end. The end stops keep the line's own red, green
// and blue and drop only the alpha.
void divider(Canvas& c, const Box& b, const Colour& colour) {
    cairo_pattern_t* p = cairo_pattern_create_linear(b.x, 0, b.right(), 0);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(p, 0.8, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    c.rect(b);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
    // Only lines at least 4 high get a centre lozenge. At height 6 it is 18 wide and 8 tall, one
    // unit proud above and below the line.
    if (b.h >= 4) {
        c.polygon({{b.cx(), b.y - 1}, {b.cx() + b.h * 1.5, b.cy()}, {b.cx(), b.bottom() + 1}, {b.cx() - b.h * 1.5, b.cy()}});
        c.fill(lighter(colour, 0.3));
    }
}

// Strokes the same ellipse twice, wide and dark then narrower in the given colour. In a 100
// square, w is 7 and the path radius 45.5: the dark stroke spans 41 to 50 and the colour 42 to 49,
// leaving a dark edge of 1 on each side and touching the box without leaving it.
void ring(Canvas& c, const Box& b, const Colour& colour) {
    const double w = std::max(3.0, minSide(b) * 0.07);
    c.ellipse(b.cx(), b.cy(), b.w / 2 - w / 2 - 1, b.h / 2 - w / 2 - 1);
    c.stroke(darker(colour, 0.4), w + 2, true);
    c.stroke(colour, w);
    c.ellipse(b.cx(), b.cy(), b.w / 2 - w * 1.6, b.h / 2 - w * 1.6);
    c.stroke(lighter(colour, 0.3).withAlpha(0.7), std::max(1.0, w * 0.3));
}

// Draws the box in either state; the tick is added only when on is true. The tick is green on pale
// bases and cream on dark ones so that it stands out from the face.
void checkBox(Canvas& c, const Box& b, const Colour& base, bool on) {
    const Box box = b.inset(minSide(b) * 0.08);
    c.roundRect(box, minSide(box) * 0.18);
    c.fillVertical(lighter(base, 0.1), darker(base, 0.1), box.y, box.bottom(), true);
    c.stroke(darker(base, 0.6), std::max(1.5, minSide(b) * 0.07));
    if (!on) return;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    moveTo(c, box.x + box.w * 0.2, box.y + box.h * 0.52);
    lineTo(c, box.x + box.w * 0.43, box.y + box.h * 0.76);
    lineTo(c, box.x + box.w * 0.84, box.y + box.h * 0.24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const bool pale = luminance(base) > 0.35;
    c.stroke(pale ? Colour::rgb(0x1E7A2E) : Colour::rgb(0xFFF4D8), std::max(2.5, minSide(b) * 0.14));
}

// The arrow is built pointing right around the origin, then moved and rotated by the context. With
// cairo's y axis pointing down, positive angles turn clockwise, so 90 points down.
void arrow(Canvas& c, const Box& b, const Colour& colour, double degrees) {
    Saved s(c);
    cairo_t* cr = c.cr();
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, degrees * M_PI / 180);
    // A quarter turn swaps the roles of the box's sides. In a 40 by 20 box at 90 degrees, w
    // becomes 20 and h 40, so the arrow's length still fits the height after rotation. At 180 the
    // remainder is 0 and nothing is swapped.
    const bool turned = std::abs(std::fmod(degrees, 180.0)) > 45;
    const double w = turned ? b.h : b.w, h = turned ? b.w : b.h;
    c.polygon({{-w * 0.45, -h * 0.16},
               {w * 0.05, -h * 0.16},
               {w * 0.05, -h * 0.42},
               {w * 0.47, 0},
               {w * 0.05, h * 0.42},
               {w * 0.05, h * 0.16},
               {-w * 0.45, h * 0.16}});
    c.fillVertical(lighter(colour, 0.3), darker(colour, 0.15), -h / 2, h / 2, true);
    c.stroke(darker(colour, 0.6), std::max(1.0, h * 0.06));
}

// The bright end of the gradient and the small gloss spot both lie up and to the left, so the
// light seems to come from one side. Coins and medals use the same offset of 0.3 of the radius.
void gem(Canvas& c, const Box& b, const Colour& colour) {
    const double r = minSide(b) / 2 - 1;
    c.ellipse(b.cx(), b.cy(), r, r);
    c.fillRadial(b.cx() - r * 0.3, b.cy() - r * 0.3, r * 1.5, lighter(colour, 0.45), darker(colour, 0.25), true);
    c.stroke(darker(colour, 0.5), std::max(1.0, r * 0.12));
    c.ellipse(b.cx() - r * 0.3, b.cy() - r * 0.35, r * 0.3, r * 0.2);
    c.fill({1, 1, 1, 0.45});
}

void speechBubble(Canvas& c, const Box& b, const Colour& fill) {
    // Height is set aside for the tail before the body is sized. A bubble 100 high gets a tail of
    // 22 and a body of 74; from about 118 upwards the tail stays at 26.
    const double tail = std::min(b.h * 0.22, 26.0);
    const Box body{b.x + 2, b.y + 2, b.w - 4, b.h - tail - 4};
    const double r = std::min(body.h * 0.35, 24.0);
    cairo_t* cr = c.cr();
    c.roundRect(body, r);
    // The tail joins the body's path as a second sub-path, so a single fill and a single outline
    // serve both. Clearing the path here would lose the body.
    cairo_new_sub_path(cr);
    moveTo(c, body.x + body.w * 0.18, body.bottom() - 1);
    lineTo(c, body.x + body.w * 0.12, b.bottom() - 2);
    lineTo(c, body.x + body.w * 0.3, body.bottom() - 1);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    c.fill(fill, true);
    c.stroke(darker(fill, 0.5), 2);
}

// Returns the area inside the pale border. For a face of 100 that line is 5 wide and covers 5.5 to
// 10.5 from the edge, while the content starts at 15. The grain comes last so that it roughens the
// border too.
Box seal(Canvas& c, const Box& b, const Colour& red, std::uint32_t seed) {
    const Box sq = b.inset(minSide(b) * 0.06);
    c.roundRect(sq, minSide(sq) * 0.1);
    c.fillRadial(sq.cx(), sq.cy(), minSide(sq) * 0.75, lighter(red, 0.12), darker(red, 0.15), true);
    c.stroke(darker(red, 0.4), std::max(1.5, minSide(sq) * 0.03));
    const double w = std::max(2.0, minSide(sq) * 0.05);
    c.roundRect(sq.inset(w * 1.6), minSide(sq) * 0.06);
    c.stroke(Colour::rgb(0xF6D8B0, 0.85), w);
    c.grain(sq, seed, 0.06);
    return sq.inset(w * 3);
}

// Draws only outlines, tilted about ten degrees anticlockwise. The returned box is given in
// untilted coordinates, so text that should lean with the frame needs the same turn about the
// centre of b.
Box stamp(Canvas& c, const Box& b, const Colour& ink) {
    Saved s(c);
    cairo_t* cr = c.cr();
    // Rotation happens about the origin, so the centre is moved there and back again. Without the
    // second translate, shapes given in box coordinates would land far from the box.
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, -0.18);
    cairo_translate(cr, -b.cx(), -b.cy());
    // Sides that differ by less than a fifth of the longer one count as round: 100 by 85 gives two
    // ellipses, 100 by 70 a rounded frame.
    const bool round = std::abs(b.w - b.h) < 0.2 * std::max(b.w, b.h);
    const double w = std::max(2.5, minSide(b) * 0.05);
    if (round) {
        c.ellipse(b.cx(), b.cy(), b.w * 0.44, b.h * 0.44);
        c.stroke(ink, w);
        c.ellipse(b.cx(), b.cy(), b.w * 0.37, b.h * 0.37);
        c.stroke(ink, w * 0.5);
        return {b.cx() - b.w * 0.3, b.cy() - b.h * 0.22, b.w * 0.6, b.h * 0.44};
    }
    const Box box = b.inset(b.w * 0.08, b.h * 0.14);
    c.roundRect(box, minSide(box) * 0.15);
    c.stroke(ink, w);
    return box.inset(w * 2);
}

// The two ribbon tails start at the level of the disc's centre and are drawn first, so the disc
// hides their tops. The returned area is centred on the disc, not on b.
Box medal(Canvas& c, const Box& b, const Colour& gold) {
    const double r = minSide(b) * 0.46;
    const double cx = b.cx(), cy = b.y + b.h * 0.46;
    // The ribbon behind.
    c.polygon({{cx - r * 0.55, b.bottom() - 1}, {cx - r * 0.15, cy}, {cx - r * 0.95, cy}});
    c.fill(Colour::rgb(0xB03028));
    c.polygon({{cx + r * 0.55, b.bottom() - 1}, {cx + r * 0.15, cy}, {cx + r * 0.95, cy}});
    c.fill(Colour::rgb(0x2A5A9A));
    c.ellipse(cx, cy, r, r);
    c.fillRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, lighter(gold, 0.4), darker(gold, 0.3), true);
    c.stroke(darker(gold, 0.5), std::max(1.5, r * 0.08));
    c.ellipse(cx, cy, r * 0.78, r * 0.78);
    c.stroke(lighter(gold, 0.35), std::max(1.0, r * 0.05));
    return {cx - r * 0.76, cy - r * 0.55, r * 1.52, r * 1.1};
}

// Draws text as large as the cell allows and reports what was done: the glyph box, size, colours
// and contrast. A fixed colour is used unchanged and gets no outline; otherwise the ink may be
// adjusted and is outlined. Without a font face it reports a failure and draws nothing.
Label fillingGlyphs(Canvas& c, const Font& font, const std::string& text, const Box& cell, const Colour& ink,
                    std::optional<Colour> fixed) {
    Label out;
    out.text = text;
    if (!font.face()) {
        out.fits = false;
        out.why = "no label font";
        return out;
    }
    cairo_t* cr = c.cr();
    Saved s(c);
    cairo_set_font_face(cr, font.face());
    // A trial size of 100 gives extents that can be scaled in direct proportion to find the final
    // size.
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e, digit;
    cairo_text_extents(cr, text.c_str(), &e);
    // Empty or blank text has no ink to measure and would lead to a division by zero below. The
    // label goes back with only its text filled in.
    if (e.width <= 0 || e.height <= 0) return out;
    // Glyphs as tall as a digit filling 90 % of the cell's height (or narrower when wide), so a
    // "." or "-" stands at a digit's size among digits, on their baseline.
    cairo_text_extents(cr, "8", &digit);
    // Length is counted in bytes as well as characters, so one Chinese character, three bytes in
    // UTF-8, also counts as wide and is sized by its own ink. Only a single-byte text such as "7"
    // or "." follows the digit's height and baseline.
    const bool wide = characters(text).size() > 1 || text.size() > 1;
    const double tall = wide ? std::max(e.height, digit.height) : digit.height;
    const double outline = std::max(2.0, cell.h * 0.07);
    // The outline's room is taken off first and the tighter limit wins. In a cell 60 wide and 100
    // high the outline is 7; trial extents 55 wide and 72 tall allow about 79 by width and 106 by
    // height, so the size is about 79. The extents must then be measured again at that size.
    const double size = 100 * std::min((cell.h * 0.9 - 2 * outline) / tall, (cell.w * 0.96 - 2 * outline) / e.width);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_text_extents(cr, "8", &digit);
    // Wide text is centred by its ink; y_bearing, negative for ink above the baseline, turns the
    // box's top into a baseline. A lone glyph sits on the baseline of a centred digit, so a "."
    // stays low instead of floating in the middle.
    const double baseline = wide ? cell.cy() - e.height / 2 - e.y_bearing : cell.cy() + digit.height / 2;
    const double x = cell.cx() - e.width / 2 - e.x_bearing, y = baseline;
    out.box = {cell.cx() - e.width / 2, y + e.y_bearing, e.width, e.height};
    // Sampled before any glyph is painted, because it stands for the background when the contrast
    // of a fixed colour is worked out.
    out.fill = c.mean(out.box);
    Colour colour = fixed ? *fixed : ink;
    // The outline that reads best against the glyphs; the glyphs lighten or darken until they read.
    const Colour dark = Colour::rgb(0x1E0C04), pale = Colour::rgb(0xFFF6E4);
    // The outline is chosen against the original colour, with a tie going to the dark one. Only
    // then is the glyph colour adjusted against that outline, so swapping the two steps would
    // change the result.
    const Colour line = contrast(colour, dark) >= contrast(colour, pale) ? dark : pale;
    if (!fixed) colour = readableOn(colour, line);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (!fixed) {
        // The stroke is twice the wanted outline because its inner half lies under the glyph and
        // is covered by the fill that follows. The path is kept through to the last stroke.
        c.stroke(line, outline * 2, true);
        out.outline = line;
    }
    c.fillVertical(lighter(colour, 0.35), darker(colour, 0.1), out.box.y, out.box.bottom(), true);
    c.stroke(colour, size * 0.02);
    out.colour = colour;
    out.size = size;
    // A fixed colour is judged against the sampled background. If that is mostly see-through there
    // is nothing definite to compare with, so the lowest possible ratio, 1, is reported. Outlined
    // glyphs are judged against their outline.
    out.contrast = fixed ? (out.fill.a < 0.5 ? 1.0 : contrast(colour, out.fill.withAlpha(1))) : contrast(colour, line);
    return out;
}

// Draws tapering rays that fade out at the radius, then a glow over the middle. turn is in radians
// and is added to a starting angle of 0 to 359 whole degrees taken from the seed.
void sunburst(Canvas& c, const Box& b, const Colour& colour, int rays, std::uint32_t seed, double turn) {
    const double r = minSide(b) / 2;
    Saved s(c);
    cairo_t* cr = c.cr();
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, turn + (seed % 360) * M_PI / 180);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * 0.08, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, colour.r, colour.g, colour.b, colour.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_new_path(cr);
    for (int i = 0; i < rays; ++i) {
        // Each ray fills 45 % of its share of the circle. With 12 rays a share is 30 degrees: 13.5
        // of ray and 16.5 of gap.
        const double a = 2 * M_PI * i / rays, half = M_PI / rays * 0.45;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, r * std::cos(a - half), r * std::sin(a - half));
        cairo_line_to(cr, r * std::cos(a + half), r * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The glow is placed by the box's own centre, so the shift and rotation used for the rays must
    // be gone first. Its alpha is raised by 1.3 and capped at 1.
    cairo_identity_matrix(cr);
    c.glow(b.cx(), b.cy(), r * 0.55, r * 0.55, colour.withAlpha(std::min(1.0, colour.a * 1.3)), 1.5);
}

void softRect(Canvas& c, const Box& b, const Colour& colour) {
    // Light along the edges, fading inwards and outwards, so what it lights stays visible.
    const double edge = std::min(minSide(b) * 0.3, 24.0);
    // Six strokes step inwards while their alpha falls. With an edge of 24 they are 4 apart and 8
    // wide, so neighbours overlap and blend into a smooth fade; the first also spills 4 outside
    // the box.
    for (int i = 0; i < 6; ++i) {
        const double t = i / 6.0;
        c.roundRect(b.inset(edge * t), edge);
        c.stroke(colour.withAlpha(colour.a * (1 - t) * 0.5), edge / 3);
    }
    c.roundRect(b.inset(edge), edge);
    c.fill(colour.withAlpha(colour.a * 0.12));
}

// Four thin kites run from the centre, right, down, left and up. Their side corners lie at 0.18 of
// the radius on the diagonals, where neighbouring kites meet, so they join into one star. A
// smaller share there gives sharper points.
void sparkle(Canvas& c, double cx, double cy, double r, const Colour& colour) {
    c.glow(cx, cy, r, r, colour.withAlpha(colour.a * 0.6), 2);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.18 * std::cos(a + M_PI / 4), cy + r * 0.18 * std::sin(a + M_PI / 4));
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        cairo_line_to(cr, cx + r * 0.18 * std::cos(a - M_PI / 4), cy + r * 0.18 * std::sin(a - M_PI / 4));
        cairo_close_path(cr);
    }
    c.fill(lighter(colour, 0.6).withAlpha(colour.a));
}

// Lays soft puffs from left to right along a low arch. With five puffs the first is centred at
// about 0.2 of the width and 0.49 of the height, and the middle one rises to 0.37. Each glow is
// painted before its puff to blur the edge.
void cloud(Canvas& c, const Box& b, const Colour& colour, std::uint32_t seed) {
    Random rnd(seed);
    const int puffs = 5 + rnd.below(3);
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        const double rx = b.w * rnd.range(0.16, 0.24), ry = b.h * rnd.range(0.28, 0.4);
        const double cx = b.x + b.w * (0.12 + 0.76 * t), cy = b.y + b.h * (0.55 - 0.18 * std::sin(t * M_PI));
        c.glow(cx, cy, rx * 1.3, ry * 1.3, colour.withAlpha(colour.a * 0.5), 1.2);
        c.ellipse(cx, cy, rx, ry);
        c.fill(colour.withAlpha(colour.a * 0.7));
    }
}

// Starts at the bottom tip, goes up the left lobe to the notch and back down the right. The
// control points lie up to 0.2 of the width outside the box, but the curve stays inside: halfway
// along the left side it is about 0.1 of the width in.
void heart(Canvas& c, const Box& b, const Colour& colour) {
    cairo_t* cr = c.cr();
    const double x = b.x, y = b.y, w = b.w, h = b.h;
    cairo_new_path(cr);
    moveTo(c, x + w / 2, y + h * 0.95);
    curveTo(c, x - w * 0.2, y + h * 0.45, x + w * 0.15, y - h * 0.15, x + w / 2, y + h * 0.25);
    curveTo(c, x + w * 0.85, y - h * 0.15, x + w * 1.2, y + h * 0.45, x + w / 2, y + h * 0.95);
    cairo_close_path(cr);
    c.fillRadial(x + w * 0.35, y + h * 0.3, w, lighter(colour, 0.35), darker(colour, 0.2), true);
    c.stroke(darker(colour, 0.5), std::max(1.0, w * 0.05));
}

// Five circles around the centre make the petals, the first at the top. They reach 0.52 + 0.46 =
// 0.98 of the radius, so the flower stays within r. The empty form sets its own alpha of 0.5 in
// place of the colour's and leaves out the yellow centre.
void blossom(Canvas& c, double cx, double cy, double r, const Colour& colour, bool empty) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / 5;
        const double px = cx + r * 0.52 * std::cos(a), py = cy + r * 0.52 * std::sin(a);
        // Without a new sub-path cairo would draw a straight line from the end of one petal to the
        // start of the next. Neighbouring petals overlap, and the winding rule fills those
        // overlaps where even-odd would leave holes.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, r * 0.46, 0, 2 * M_PI);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (empty) {
        c.fill(colour.withAlpha(0.5), true);
        c.stroke(lighter(colour, 0.35), std::max(1.0, r * 0.08));
        return;
    }
    c.fillRadial(cx, cy, r, lighter(colour, 0.45), colour, true);
    c.stroke(darker(colour, 0.4), std::max(1.0, r * 0.06));
    c.ellipse(cx, cy, r * 0.22, r * 0.22);
    c.fill(Colour::rgb(0xFFD85A));
}

void floralBand(Canvas& c, const Box& b, const Colour& colour) {
    // One flower per square of length, but at least two. A 200 by 30 band holds 6 with radius 12;
    // in a 30 by 30 box the two flowers are limited by width to radius 6.
    const int n = std::max(2, int(b.w / b.h));
    for (int i = 0; i < n; ++i) {
        const double cx = b.x + b.w * (i + 0.5) / n;
        blossom(c, cx, b.cy(), std::min(b.h * 0.4, b.w / n * 0.4), colour, false);
    }
}

// Painted from back to front: legs, the sloping top that covers their upper ends, the front edge,
// then whatever lies on it. The seed affects only the books, so a bare desk looks the same for
// every seed.
void desk(Canvas& c, const Box& b, const Colour& wood, std::uint32_t seed, bool withBooks) {
    const double topH = b.h * 0.32;
    const Box top{b.x + b.w * 0.02, b.y + b.h * 0.28, b.w * 0.96, topH};
    // Legs.
    for (double lx : {top.x + top.w * 0.06, top.right() - top.w * 0.12}) {
        c.rect({lx, top.bottom() - 2, top.w * 0.06, b.bottom() - top.bottom()});
        c.fillVertical(darker(wood, 0.2), darker(wood, 0.45), top.bottom(), b.bottom());
    }
    c.polygon({{top.x + top.w * 0.05, top.y}, {top.right() - top.w * 0.05, top.y}, {top.right(), top.bottom()}, {top.x, top.bottom()}});
    c.fillVertical(lighter(wood, 0.25), darker(wood, 0.1), top.y, top.bottom(), true);
    c.stroke(darker(wood, 0.55), 2);
    c.rect({top.x, top.bottom() - topH * 0.25, top.w, topH * 0.25});
    c.fill(darker(wood, 0.3));
    if (!withBooks) return;
    Random rnd(seed);
    double x = top.x + top.w * 0.12;
    const std::vector<std::uint32_t> covers = {0x2A4A7A, 0x7A2A2A, 0x2A6A3A, 0xC8A050};
    for (int i = 0; i < 3; ++i) {
        const double bw = top.w * rnd.range(0.1, 0.16), bh = b.h * rnd.range(0.08, 0.12);
        // The foot of each book sits 2 below the back edge of the top, so no gap shows. The
        // running x uses each book's own random width to place the next.
        c.rect({x, top.y - bh + 2, bw, bh});
        c.fill(Colour::rgb(covers[i % covers.size()]), true);
        c.stroke(kInk, 1);
        x += bw + top.w * 0.02;
    }
    // An open scroll and a brush.
    const double sx = top.x + top.w * 0.6;
    c.rect({sx, top.y + topH * 0.15, top.w * 0.22, topH * 0.35});
    c.fill(Colour::rgb(0xF2E6C8), true);
    c.stroke(darker(wood, 0.5), 1);
    cairo_new_path(c.cr());
    moveTo(c, sx + top.w * 0.25, top.y + topH * 0.1);
    lineTo(c, sx + top.w * 0.33, top.y + topH * 0.6);
    c.stroke(kInk, std::max(2.0, b.h * 0.03));
}

// x is the middle of the trunk and baseY the ground, with the tree growing upwards from there. The
// crown can pass h slightly: a clump at 0.85 with radius 0.3 tops out at 0.85 + 0.3 * 0.85, about
// 1.1 times h.
void tree(Canvas& c, double x, double baseY, double h, std::uint32_t seed) {
    Random rnd(seed);
    c.rect({x - h * 0.05, baseY - h * 0.45, h * 0.1, h * 0.45});
    c.fill(Colour::rgb(0x5A3A22));
    // The leaf tone takes the first random number. Adding or moving a draw shifts the later ones
    // and changes the trees that existing seeds give.
    const Colour leaf = mix(Colour::rgb(0x3E6E32), Colour::rgb(0x6A8A3A), rnd.next());
    for (int i = 0; i < 4; ++i) {
        const double cx = x + h * rnd.range(-0.22, 0.22), cy = baseY - h * rnd.range(0.5, 0.85);
        const double r = h * rnd.range(0.2, 0.3);
        c.ellipse(cx, cy, r, r * 0.85);
        c.fillRadial(cx - r * 0.3, cy - r * 0.3, r * 1.4, lighter(leaf, 0.25), darker(leaf, 0.2));
    }
}

void rock(Canvas& c, double cx, double cy, double r, std::uint32_t seed) {
    Random rnd(seed);
    // Braced lists are evaluated from left to right, so the random numbers go to the same corners
    // under any compiler. Plain function arguments would not promise that order.
    c.polygon({{cx - r, cy + r * 0.3},
               {cx - r * rnd.range(0.5, 0.8), cy - r * rnd.range(0.5, 0.8)},
               {cx + r * rnd.range(-0.1, 0.2), cy - r},
               {cx + r * rnd.range(0.6, 0.9), cy - r * rnd.range(0.3, 0.6)},
               {cx + r, cy + r * 0.3}});
    c.fillVertical(Colour::rgb(0x9A9488), Colour::rgb(0x5A564E), cy - r, cy + r * 0.3, true);
    c.stroke(Colour::rgb(0x3A3630), 1.5);
}

// ---- Pictograms ----

namespace {

// The pictograms from here on share one signature because pictogram calls them through a table of
// function pointers. This one hangs its outline from a rim line at 0.3 of the height, with tips at
// both sides and a dip in the middle, then sets a raised oval into the dip.
void ingot(Canvas& c, const Box& b, const Colour& metal) {
    const double cx = b.cx(), y = b.y + b.h * 0.3;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    moveTo(c, b.x, y);
    curveTo(c, b.x + b.w * 0.2, y + b.h * 0.05, b.x + b.w * 0.3, y + b.h * 0.2, cx, y + b.h * 0.2);
    curveTo(c, b.right() - b.w * 0.3, y + b.h * 0.2, b.right() - b.w * 0.2, y + b.h * 0.05, b.right(), y);
    curveTo(c, b.right() - b.w * 0.05, y + b.h * 0.5, b.right() - b.w * 0.2, b.bottom(), cx, b.bottom());
    curveTo(c, b.x + b.w * 0.2, b.bottom(), b.x + b.w * 0.05, y + b.h * 0.5, b.x, y);
    cairo_close_path(cr);
    c.fillRadial(cx - b.w * 0.1, y, b.w * 0.7, lighter(metal, 0.5), darker(metal, 0.25), true);
    c.stroke(darker(metal, 0.55), std::max(1.0, b.w * 0.03));
    c.ellipse(cx, y + b.h * 0.12, b.w * 0.2, b.h * 0.16);
    c.fillRadial(cx, y + b.h * 0.05, b.w * 0.25, lighter(metal, 0.6), metal, true);
    c.stroke(darker(metal, 0.5), 1);
}

void coin(Canvas& c, const Box& b, const Colour& metal) {
    const double r = minSide(b) / 2;
    c.ellipse(b.cx(), b.cy(), r, r);
    c.fillRadial(b.cx() - r * 0.3, b.cy() - r * 0.3, r * 1.5, lighter(metal, 0.5), darker(metal, 0.2), true);
    c.stroke(darker(metal, 0.5), std::max(1.0, r * 0.08));
    c.rect({b.cx() - r * 0.25, b.cy() - r * 0.25, r * 0.5, r * 0.5});
    c.fill(darker(metal, 0.45), true);
    c.stroke(lighter(metal, 0.3), 1);
}

// The page block is drawn first, slightly down and to the right, so only a thin edge of it shows
// beyond the cover. The four gold ties are spaced 0.22 of the height apart along the left side.
void book(Canvas& c, const Box& b, const Colour& cover) {
    const Box bk{b.x + b.w * 0.12, b.y, b.w * 0.76, b.h};
    c.rect({bk.x + bk.w * 0.06, bk.y + bk.h * 0.04, bk.w, bk.h});
    c.fill(Colour::rgb(0xEDE0C0));
    c.rect(bk);
    c.fillVertical(lighter(cover, 0.15), darker(cover, 0.2), bk.y, bk.bottom(), true);
    c.stroke(kInk, std::max(1.0, b.w * 0.03));
    c.rect({bk.x + bk.w * 0.55, bk.y + bk.h * 0.1, bk.w * 0.3, bk.h * 0.6});
    c.fill(Colour::rgb(0xF4E8C8), true);
    c.stroke(kInk, 1);
    for (int i = 0; i < 4; ++i) {
        c.rect({bk.x + bk.w * 0.04, bk.y + bk.h * (0.15 + 0.22 * i), bk.w * 0.08, 2});
        c.fill(kGold);
    }
}

void scroll(Canvas& c, const Box& b, const Colour& paper) {
    const double roll = b.w * 0.14;
    c.rect({b.x + roll * 0.6, b.y + b.h * 0.12, b.w - roll * 1.2, b.h * 0.76});
    c.fillVertical(lighter(paper, 0.2), paper, b.y, b.bottom(), true);
    c.stroke(darker(paper, 0.5), 1.5);
    for (double x : {b.x, b.right() - roll}) {
        c.roundRect({x, b.y, roll, b.h}, roll / 2);
        c.fillVertical(Colour::rgb(0xA06A32), Colour::rgb(0x5A3214), b.y, b.bottom());
    }
    for (int i = 0; i < 3; ++i) {
        c.rect({b.x + roll * 1.3, b.y + b.h * (0.3 + 0.17 * i), b.w - roll * 2.6, std::max(1.5, b.h * 0.04)});
        c.fill(kInk.withAlpha(0.7));
    }
}

// Order makes the layers: body, the wider lid across it, the ribbon over both, then the two loops
// above the lid. The ribbon ends at 0.98 of the height, exactly where the body does.
void giftBox(Canvas& c, const Box& b, const Colour& paper) {
    const Box body{b.x + b.w * 0.08, b.y + b.h * 0.32, b.w * 0.84, b.h * 0.66};
    c.rect(body);
    c.fillVertical(lighter(paper, 0.2), darker(paper, 0.2), body.y, body.bottom(), true);
    c.stroke(kInk, 1.5);
    c.rect({b.x, b.y + b.h * 0.2, b.w, b.h * 0.16});
    c.fill(lighter(paper, 0.1), true);
    c.stroke(kInk, 1.5);
    c.rect({b.cx() - b.w * 0.07, b.y + b.h * 0.2, b.w * 0.14, b.h * 0.78});
    c.fill(kGold, true);
    c.stroke(darker(kGold, 0.4), 1);
    for (int side : {-1, 1}) {
        c.ellipse(b.cx() + side * b.w * 0.16, b.y + b.h * 0.12, b.w * 0.16, b.h * 0.1);
        c.stroke(kGold, std::max(2.0, b.w * 0.06));
    }
}

void sack(Canvas& c, const Box& b, const Colour& cloth) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    moveTo(c, b.cx() - b.w * 0.18, b.y + b.h * 0.18);
    curveTo(c, b.x - b.w * 0.05, b.y + b.h * 0.45, b.x, b.bottom(), b.cx(), b.bottom());
    curveTo(c, b.right(), b.bottom(), b.right() + b.w * 0.05, b.y + b.h * 0.45, b.cx() + b.w * 0.18, b.y + b.h * 0.18);
    cairo_close_path(cr);
    c.fillRadial(b.cx() - b.w * 0.15, b.cy(), b.w * 0.8, lighter(cloth, 0.3), darker(cloth, 0.25), true);
    c.stroke(kInk, 1.5);
    c.rect({b.cx() - b.w * 0.2, b.y + b.h * 0.14, b.w * 0.4, b.h * 0.07});
    c.fill(Colour::rgb(0x6A3A1A));
    // Grain spilling from the top.
    for (int i = 0; i < 5; ++i) {
        // The second and fourth grains sit a little higher, which makes the row look like a heap.
        c.ellipse(b.cx() + (i - 2) * b.w * 0.07, b.y + b.h * 0.1 - (i % 2) * b.h * 0.04, b.w * 0.05, b.h * 0.04);
        c.fill(Colour::rgb(0xF0D070));
    }
}

void helmet(Canvas& c, const Box& b, const Colour& metal) {
    cairo_t* cr = c.cr();
    const double cx = b.cx(), r = b.w * 0.42;
    cairo_new_path(cr);
    // Angles from pi to 2 pi give the upper half of the circle, since y grows downwards. Closing
    // the path adds the flat lower edge that the brim then covers.
    cairo_arc(cr, cx, b.y + b.h * 0.58, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    c.fillRadial(cx - r * 0.3, b.y + b.h * 0.35, r * 1.4, lighter(metal, 0.4), darker(metal, 0.3), true);
    c.stroke(kInk, 1.5);
    c.rect({cx - r * 1.1, b.y + b.h * 0.56, r * 2.2, b.h * 0.1});
    c.fill(darker(metal, 0.2), true);
    c.stroke(kInk, 1.2);
    c.polygon({{cx, b.y}, {cx + b.w * 0.06, b.y + b.h * 0.18}, {cx - b.w * 0.06, b.y + b.h * 0.18}});
    c.fill(Colour::rgb(0xC0302A));
    c.rect({cx - r * 0.9, b.y + b.h * 0.66, r * 0.3, b.h * 0.3});
    c.fill(darker(metal, 0.3));
    c.rect({cx + r * 0.6, b.y + b.h * 0.66, r * 0.3, b.h * 0.3});
    c.fill(darker(metal, 0.3));
}

void sword(Canvas& c, const Box& b, const Colour& steel) {
    Saved s(c);
    cairo_t* cr = c.cr();
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, -M_PI / 4);
    // The sword is drawn along the x axis and turned to point up and to the right. In a 100 square
    // L is about 68, so the pommel lies 47.5 from the centre, or about 34 across and 34 down,
    // still inside the box.
    const double L = std::hypot(b.w, b.h) * 0.48;
    c.polygon({{-L * 0.45, -L * 0.05}, {L * 0.55, -L * 0.05}, {L * 0.65, 0}, {L * 0.55, L * 0.05}, {-L * 0.45, L * 0.05}});
    c.fillVertical(lighter(steel, 0.5), darker(steel, 0.2), -L * 0.05, L * 0.05, true);
    c.stroke(kInk, 1);
    c.rect({-L * 0.5, -L * 0.14, L * 0.06, L * 0.28});
    c.fill(kGold);
    c.rect({-L * 0.7, -L * 0.035, L * 0.2, L * 0.07});
    c.fill(Colour::rgb(0x6A2A1A));
}

// A four-cornered stone with one translucent facet right of the middle; the facet shares its top
// and bottom points with the outline.
void jewel(Canvas& c, const Box& b, const Colour& tone) {
    c.polygon({{b.cx(), b.y + b.h * 0.05},
               {b.right() - b.w * 0.1, b.y + b.h * 0.35},
               {b.cx(), b.bottom() - b.h * 0.05},
               {b.x + b.w * 0.1, b.y + b.h * 0.35}});
    c.fillRadial(b.cx() - b.w * 0.1, b.y + b.h * 0.3, b.w * 0.7, lighter(tone, 0.6), darker(tone, 0.2), true);
    c.stroke(darker(tone, 0.5), 1.5);
    c.polygon({{b.cx(), b.y + b.h * 0.05}, {b.cx() + b.w * 0.12, b.y + b.h * 0.35}, {b.cx(), b.bottom() - b.h * 0.05}});
    c.fill({1, 1, 1, 0.25});
}

void vase(Canvas& c, const Box& b, const Colour& glaze) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    moveTo(c, b.cx() - b.w * 0.12, b.y);
    lineTo(c, b.cx() + b.w * 0.12, b.y);
    curveTo(c, b.cx() + b.w * 0.1, b.y + b.h * 0.25, b.right(), b.y + b.h * 0.4, b.cx() + b.w * 0.25, b.bottom());
    lineTo(c, b.cx() - b.w * 0.25, b.bottom());
    curveTo(c, b.x, b.y + b.h * 0.4, b.cx() - b.w * 0.1, b.y + b.h * 0.25, b.cx() - b.w * 0.12, b.y);
    cairo_close_path(cr);
    c.fillRadial(b.cx() - b.w * 0.15, b.cy(), b.w * 0.7, lighter(glaze, 0.6), darker(glaze, 0.15), true);
    c.stroke(darker(glaze, 0.55), 1.5);
    c.ellipse(b.cx(), b.y + b.h * 0.6, b.w * 0.18, b.h * 0.08);
    c.stroke(Colour::rgb(0x2A4A9A), 2);
}

void person(Canvas& c, const Box& b, const Colour& robe) {
    const double cx = b.cx();
    c.ellipse(cx, b.y + b.h * 0.3, b.w * 0.22, b.h * 0.24);
    c.fill(Colour::rgb(0xF0CCA8), true);
    c.stroke(kInk, 1.2);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The arc is left open; filling closes it with a straight line, which gives the half disc of
    // hair over the head.
    cairo_arc(cr, cx, b.y + b.h * 0.26, b.w * 0.23, M_PI, 2 * M_PI);
    c.fill(Colour::rgb(0x1A1410));
    c.polygon({{cx - b.w * 0.4, b.bottom()}, {cx - b.w * 0.2, b.y + b.h * 0.56}, {cx + b.w * 0.2, b.y + b.h * 0.56}, {cx + b.w * 0.4, b.bottom()}});
    c.fillVertical(lighter(robe, 0.2), darker(robe, 0.2), b.y + b.h * 0.56, b.bottom(), true);
    c.stroke(kInk, 1.2);
}

void gear(Canvas& c, const Box& b, const Colour& metal) {
    const double r = minSide(b) * 0.42;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen points alternate between the full radius and 0.78 of it, starting with the inner
        // one, which makes eight pointed teeth.
        const double a = 2 * M_PI * i / 16, rr = (i % 2) ? r : r * 0.78;
        if (i == 0)
            moveTo(c, b.cx() + rr * std::cos(a), b.cy() + rr * std::sin(a));
        else
            lineTo(c, b.cx() + rr * std::cos(a), b.cy() + rr * std::sin(a));
    }
    cairo_close_path(cr);
    c.fill(metal, true);
    c.stroke(kInk, 1.5);
    c.ellipse(b.cx(), b.cy(), r * 0.32, r * 0.32);
    c.fill(darker(metal, 0.5));
}

void envelope(Canvas& c, const Box& b, const Colour& paper) {
    const Box e{b.x, b.y + b.h * 0.2, b.w, b.h * 0.6};
    c.rect(e);
    c.fill(paper, true);
    c.stroke(kInk, 1.5);
    cairo_new_path(c.cr());
    moveTo(c, e.x, e.y);
    lineTo(c, e.cx(), e.cy() + e.h * 0.1);
    lineTo(c, e.right(), e.y);
    c.stroke(kInk, 1.5);
    // The wax seal is centred on the same point where the two flap lines meet, so the two need to
    // move together.
    c.ellipse(e.cx(), e.cy() + e.h * 0.1, e.h * 0.14, e.h * 0.14);
    c.fill(Colour::rgb(0xB0302A));
}

void gate(Canvas& c, const Box& b, const Colour& wood) {
    c.rect({b.x + b.w * 0.1, b.y + b.h * 0.3, b.w * 0.1, b.h * 0.7});
    c.fill(Colour::rgb(0xA02A1A));
    c.rect({b.right() - b.w * 0.2, b.y + b.h * 0.3, b.w * 0.1, b.h * 0.7});
    c.fill(Colour::rgb(0xA02A1A));
    c.polygon({{b.x, b.y + b.h * 0.3}, {b.x + b.w * 0.1, b.y + b.h * 0.08}, {b.right() - b.w * 0.1, b.y + b.h * 0.08}, {b.right(), b.y + b.h * 0.3}});
    c.fill(wood, true);
    c.stroke(kInk, 1.5);
    c.rect({b.x + b.w * 0.25, b.y + b.h * 0.36, b.w * 0.5, b.h * 0.12});
    c.fill(kGold);
}

void trophy(Canvas& c, const Box& b, const Colour& gold) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    moveTo(c, b.x + b.w * 0.2, b.y);
    lineTo(c, b.right() - b.w * 0.2, b.y);
    curveTo(c, b.right() - b.w * 0.2, b.y + b.h * 0.5, b.cx() + b.w * 0.1, b.y + b.h * 0.55, b.cx() + b.w * 0.05, b.y + b.h * 0.7);
    lineTo(c, b.cx() - b.w * 0.05, b.y + b.h * 0.7);
    curveTo(c, b.cx() - b.w * 0.1, b.y + b.h * 0.55, b.x + b.w * 0.2, b.y + b.h * 0.5, b.x + b.w * 0.2, b.y);
    cairo_close_path(cr);
    c.fillRadial(b.cx() - b.w * 0.1, b.y + b.h * 0.2, b.w * 0.6, lighter(gold, 0.5), darker(gold, 0.2), true);
    c.stroke(kInk, 1.5);
    c.rect({b.cx() - b.w * 0.22, b.bottom() - b.h * 0.2, b.w * 0.44, b.h * 0.16});
    c.fill(darker(gold, 0.3), true);
    c.stroke(kInk, 1.2);
}

// Draws the same picture as the sack, kept as its own kind so that names can refer to it.
void bag(Canvas& c, const Box& b, const Colour& cloth) {
    sack(c, b, cloth);
}

void bun(Canvas& c, const Box& b, const Colour& dough) {
    c.ellipse(b.cx(), b.cy() + b.h * 0.1, b.w * 0.45, b.h * 0.35);
    c.fillRadial(b.cx() - b.w * 0.1, b.cy(), b.w * 0.6, lighter(dough, 0.4), darker(dough, 0.15), true);
    c.stroke(darker(dough, 0.5), 1.5);
    for (int i = -1; i <= 1; ++i) {
        cairo_new_path(c.cr());
        moveTo(c, b.cx() + i * b.w * 0.15, b.cy() - b.h * 0.1);
        lineTo(c, b.cx() + i * b.w * 0.1, b.cy() + b.h * 0.2);
        c.stroke(darker(dough, 0.35), 1.5);
    }
}

void lantern(Canvas& c, const Box& b, const Colour& red) {
    c.ellipse(b.cx(), b.cy(), b.w * 0.4, b.h * 0.36);
    c.fillRadial(b.cx(), b.cy(), b.w * 0.5, Colour::rgb(0xFFD060), red, true);
    c.stroke(kInk, 1.5);
    // Each value is the top of a gold cap: the upper one straddles the top of the body and the
    // lower one its foot. The tassel starts within the lower cap, so no gap shows.
    for (double y : {b.cy() - b.h * 0.38, b.cy() + b.h * 0.32}) {
        c.rect({b.cx() - b.w * 0.2, y, b.w * 0.4, b.h * 0.07});
        c.fill(kGold);
    }
    c.rect({b.cx() - 1, b.cy() + b.h * 0.38, 2, b.h * 0.12});
    c.fill(kGold);
}

void flag(Canvas& c, const Box& b, const Colour& cloth) {
    c.rect({b.x + b.w * 0.15, b.y, b.w * 0.06, b.h});
    c.fill(Colour::rgb(0x5A3A1A));
    cairo_new_path(c.cr());
    moveTo(c, b.x + b.w * 0.21, b.y + b.h * 0.05);
    curveTo(c, b.x + b.w * 0.5, b.y - b.h * 0.05, b.x + b.w * 0.7, b.y + b.h * 0.15, b.right(), b.y + b.h * 0.08);
    lineTo(c, b.right() - b.w * 0.05, b.y + b.h * 0.55);
    curveTo(c, b.x + b.w * 0.7, b.y + b.h * 0.6, b.x + b.w * 0.5, b.y + b.h * 0.45, b.x + b.w * 0.21, b.y + b.h * 0.55);
    cairo_close_path(c.cr());
    // The gradient stops at 0.6 of the height because the cloth ends near there; running it to the
    // bottom of the pole would lose most of the shading.
    c.fillVertical(lighter(cloth, 0.2), darker(cloth, 0.2), b.y, b.y + b.h * 0.6, true);
    c.stroke(kInk, 1.2);
}

void drum(Canvas& c, const Box& b, const Colour& wood) {
    c.rect({b.x + b.w * 0.1, b.y + b.h * 0.25, b.w * 0.8, b.h * 0.5});
    c.fillVertical(Colour::rgb(0xB03020), Colour::rgb(0x6A1A10), b.y, b.bottom(), true);
    c.stroke(kInk, 1.5);
    for (double y : {b.y + b.h * 0.25, b.y + b.h * 0.75}) {
        c.ellipse(b.cx(), y, b.w * 0.4, b.h * 0.12);
        // The first pass is above the centre and gets the pale skin; the second, at 0.75 of the
        // height, gets the wood colour. That is the only place the given tone is used.
        c.fill(y < b.cy() ? Colour::rgb(0xF0E0C0) : wood, true);
        c.stroke(kInk, 1.5);
    }
}

void token(Canvas& c, const Box& b, const Colour& metal) {
    const Box t{b.x + b.w * 0.25, b.y, b.w * 0.5, b.h};
    c.roundRect(t, t.w * 0.2);
    c.fillVertical(lighter(metal, 0.3), darker(metal, 0.25), t.y, t.bottom(), true);
    c.stroke(kInk, 1.5);
    c.rect(t.inset(t.w * 0.2, t.h * 0.15));
    c.stroke(kGold, 1.5);
}

void silk(Canvas& c, const Box& b, const Colour& cloth) {
    for (int i = 0; i < 3; ++i) {
        const Box r{b.x, b.y + b.h * (0.1 + 0.28 * i), b.w, b.h * 0.26};
        c.roundRect(r, r.h / 2);
        // Each roll is darker than the one above: lightening goes 0.3, 0.2, 0.1 and darkening 0.1,
        // 0.15, 0.2.
        c.fillVertical(lighter(cloth, 0.3 - i * 0.1), darker(cloth, 0.1 + i * 0.05), r.y, r.bottom(), true);
        c.stroke(kInk, 1);
    }
}

void jar(Canvas& c, const Box& b, const Colour& clay) {
    c.ellipse(b.cx(), b.cy() + b.h * 0.08, b.w * 0.42, b.h * 0.4);
    c.fillRadial(b.cx() - b.w * 0.15, b.cy(), b.w * 0.7, lighter(clay, 0.35), darker(clay, 0.25), true);
    c.stroke(kInk, 1.5);
    c.rect({b.cx() - b.w * 0.16, b.y, b.w * 0.32, b.h * 0.2});
    c.fill(Colour::rgb(0xB0302A), true);
    c.stroke(kInk, 1.2);
    c.rect({b.cx() - b.w * 0.18, b.cy(), b.w * 0.36, b.h * 0.2});
    c.fill(Colour::rgb(0xF0E0B0));
}

void horse(Canvas& c, const Box& b, const Colour& coat) {
    c.ellipse(b.cx(), b.cy(), b.w * 0.32, b.h * 0.2);
    c.fill(coat, true);
    c.stroke(kInk, 1.5);
    c.polygon({{b.cx() + b.w * 0.2, b.cy() - b.h * 0.1}, {b.right() - b.w * 0.05, b.y + b.h * 0.1}, {b.right(), b.y + b.h * 0.22}, {b.cx() + b.w * 0.32, b.cy()}});
    c.fill(coat, true);
    c.stroke(kInk, 1.5);
    // Leg positions are fractions of the width measured from the centre. The legs start inside the
    // body's oval and are drawn after it, so they overlap it.
    for (double lx : {-0.22, -0.1, 0.12, 0.24}) {
        c.rect({b.cx() + lx * b.w, b.cy() + b.h * 0.12, b.w * 0.06, b.h * 0.34});
        c.fill(darker(coat, 0.3));
    }
}

void mask(Canvas& c, const Box& b, const Colour& tone) {
    c.ellipse(b.cx(), b.cy(), b.w * 0.4, b.h * 0.45);
    c.fill(tone, true);
    c.stroke(kInk, 1.5);
    for (int side : {-1, 1}) {
        c.ellipse(b.cx() + side * b.w * 0.15, b.cy() - b.h * 0.08, b.w * 0.08, b.h * 0.06);
        c.fill(kInk);
    }
}

void brush(Canvas& c, const Box& b, const Colour& tone) {
    Saved s(c);
    cairo_translate(c.cr(), b.cx(), b.cy());
    // A turn of 36 degrees clockwise sends the tip, drawn at the lower end, down and to the left.
    // The handle's length comes from the height alone.
    cairo_rotate(c.cr(), M_PI / 5);
    const double L = b.h * 0.9;
    c.rect({-L * 0.05, -L / 2, L * 0.1, L * 0.7});
    c.fill(Colour::rgb(0x8A5A2A), true);
    c.stroke(kInk, 1);
    c.polygon({{-L * 0.07, L * 0.2}, {L * 0.07, L * 0.2}, {0, L / 2}});
    c.fill(tone);
}

void doubleMark(Canvas& c, const Box& b, const Colour& tone) {
    c.ellipse(b.cx(), b.cy(), b.w * 0.45, b.h * 0.45);
    c.fill(tone, true);
    c.stroke(kInk, 1.5);
    cairo_new_path(c.cr());
    moveTo(c, b.cx() - b.w * 0.25, b.cy() - b.h * 0.2);
    lineTo(c, b.cx() + b.w * 0.05, b.cy() + b.h * 0.2);
    // A second move within the same path lets both crossing lines be drawn by a single stroke.
    moveTo(c, b.cx() + b.w * 0.05, b.cy() - b.h * 0.2);
    lineTo(c, b.cx() - b.w * 0.25, b.cy() + b.h * 0.2);
    c.stroke(Colour::rgb(0xFFF4D8), std::max(2.0, b.w * 0.07));
    c.ellipse(b.cx() + b.w * 0.22, b.cy() + b.h * 0.1, b.w * 0.08, b.h * 0.1);
    c.stroke(Colour::rgb(0xFFF4D8), std::max(2.0, b.w * 0.05));
}

void shield(Canvas& c, const Box& b, const Colour& tone) {
    cairo_new_path(c.cr());
    moveTo(c, b.x + b.w * 0.1, b.y + b.h * 0.1);
    lineTo(c, b.right() - b.w * 0.1, b.y + b.h * 0.1);
    curveTo(c, b.right() - b.w * 0.1, b.y + b.h * 0.6, b.cx() + b.w * 0.2, b.y + b.h * 0.85, b.cx(), b.bottom());
    curveTo(c, b.cx() - b.w * 0.2, b.y + b.h * 0.85, b.x + b.w * 0.1, b.y + b.h * 0.6, b.x + b.w * 0.1, b.y + b.h * 0.1);
    cairo_close_path(c.cr());
    c.fillVertical(lighter(tone, 0.3), darker(tone, 0.25), b.y, b.bottom(), true);
    c.stroke(kInk, 1.5);
}

void teaCup(Canvas& c, const Box& b, const Colour& glaze) {
    c.polygon({{b.x + b.w * 0.15, b.y + b.h * 0.35}, {b.right() - b.w * 0.15, b.y + b.h * 0.35}, {b.right() - b.w * 0.3, b.bottom() - b.h * 0.1}, {b.x + b.w * 0.3, b.bottom() - b.h * 0.1}});
    c.fillVertical(lighter(glaze, 0.5), glaze, b.y, b.bottom(), true);
    c.stroke(kInk, 1.5);
    c.ellipse(b.cx(), b.y + b.h * 0.35, b.w * 0.35, b.h * 0.07);
    c.fill(Colour::rgb(0x7A9A3A), true);
    c.stroke(kInk, 1);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(c.cr());
        moveTo(c, b.cx() - b.w * 0.08 + i * b.w * 0.16, b.y + b.h * 0.25);
        // The second wisp is the first one shifted right by 0.16 of the width.
        curveTo(c, b.cx() - b.w * 0.15 + i * b.w * 0.16, b.y + b.h * 0.15, b.cx() + i * b.w * 0.16, b.y + b.h * 0.1, b.cx() - b.w * 0.08 + i * b.w * 0.16, b.y);
        c.stroke(Colour::rgb(0xFFFFFF, 0.6), 1.5);
    }
}

// Ignores the tone it is given and always uses cream on ink. The arc is stroked twice, at 0.2 and
// 0.12 of the shorter side, leaving an ink edge of 0.04 on each side; the head is then placed over
// the start of the arc to cover its round end.
void back(Canvas& c, const Box& b, const Colour&) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, b.cx() + b.w * 0.05, b.cy() + b.h * 0.08, minSide(b) * 0.34, -M_PI * 0.9, M_PI * 0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.stroke(kInk, minSide(b) * 0.2, true);
    c.stroke(Colour::rgb(0xFFF0C8), minSide(b) * 0.12);
    const double x = b.cx() - minSide(b) * 0.28, y = b.cy() - minSide(b) * 0.08;
    c.polygon({{x - minSide(b) * 0.22, y + minSide(b) * 0.02}, {x + minSide(b) * 0.12, y - minSide(b) * 0.24}, {x + minSide(b) * 0.14, y + minSide(b) * 0.2}});
    c.fill(Colour::rgb(0xFFF0C8), true);
    c.stroke(kInk, 1.5);
}

void horn(Canvas& c, const Box& b, const Colour& metal) {
    c.polygon({{b.x + b.w * 0.1, b.cy() - b.h * 0.1}, {b.right() - b.w * 0.1, b.y + b.h * 0.05}, {b.right() - b.w * 0.1, b.bottom() - b.h * 0.05},
               {b.x + b.w * 0.1, b.cy() + b.h * 0.1}});
    c.fillVertical(lighter(metal, 0.4), darker(metal, 0.2), b.y, b.bottom(), true);
    c.stroke(kInk, 1.5);
    c.ellipse(b.right() - b.w * 0.1, b.cy(), b.w * 0.08, b.h * 0.45);
    c.fill(darker(metal, 0.4), true);
    c.stroke(kInk, 1.5);
}

}  // namespace

// Draws the picture for a kind. A kind it does not know is drawn as a scroll without any error, so
// a misspelt key shows up only in the image. A new kind needs a drawing routine, an entry in this
// table and, to be chosen from names, a word in pictogramFor.
void pictogram(Canvas& c, const std::string& kind, const Box& b, const Colour& tone) {
    static const std::map<std::string, void (*)(Canvas&, const Box&, const Colour&)> kinds = {
        {"ingot", ingot},     {"coin", coin},         {"book", book},     {"scroll", scroll}, {"gift", giftBox},
        {"sack", sack},       {"helmet", helmet},     {"sword", sword},   {"jewel", jewel},   {"vase", vase},
        {"person", person},   {"gear", gear},         {"envelope", envelope}, {"gate", gate}, {"trophy", trophy},
        {"bag", bag},         {"bun", bun},           {"lantern", lantern}, {"flag", flag},   {"drum", drum},
        {"token", token},     {"silk", silk},         {"jar", jar},       {"horse", horse},   {"mask", mask},
        {"brush", brush},     {"double", doubleMark}, {"shield", shield}, {"tea", teaCup},
        {"back", back},       {"horn", horn},
    };
    Colour t = tone;
    // These two always keep their metal colours; the kinds left to the table receive the caller's
    // tone.
    if (kind == "ingot") t = Colour::rgb(0xF2C230);
    if (kind == "coin") t = Colour::rgb(0xD8DCE4);
    // Hearts, flowers and stars have fixed colours and, for the last two, a centre and radius in
    // place of a box, so they are handled ahead of the table.
    if (kind == "heart") {
        heart(c, b, Colour::rgb(0xE0405A));
        return;
    }
    if (kind == "flower") {
        blossom(c, b.cx(), b.cy(), minSide(b) * 0.48, Colour::rgb(0xF088B0), false);
        return;
    }
    if (kind == "star") {
        sparkle(c, b.cx(), b.cy(), minSide(b) * 0.55, Colour::rgb(0xFFE080));
        return;
    }
    auto it = kinds.find(kind);
    (it == kinds.end() ? scroll : it->second)(c, b, t);
}

// Tries the table from top to bottom and takes the first word found anywhere in the name; where
// the word stands in the name plays no part. "礼记" gives a book because it comes before "礼", which
// gives a gift. A new word must therefore stand above any shorter word it contains. Each kind here
// must be one that pictogram knows.
std::string pictogramFor(const std::string& name) {
    // The first word that names a thing decides; order matters ("银票" before "银").
    static const std::vector<std::pair<const char*, const char*>> words = {
        {"返回", "back"},  {"元宝", "ingot"}, {"银票", "scroll"}, {"喇叭", "horn"}, {"粮票", "scroll"}, {"钱袋", "bag"}, {"背包", "bag"},
        {"银", "coin"},     {"金如", "ingot"},   {"玉如", "jewel"},   {"充值", "ingot"}, {"商城", "coin"},
        {"粮", "sack"},     {"兵书", "book"},   {"兵符", "token"},   {"虎符", "token"}, {"令箭", "token"},
        {"军令", "token"},  {"兵", "helmet"},   {"征", "helmet"},   {"武", "sword"},   {"追杀", "sword"},
        {"挑战", "sword"},  {"衙门", "drum"},   {"战鼓", "drum"},   {"军旗", "flag"},  {"讨伐", "flag"},
        {"书", "book"},     {"经", "book"},     {"典", "book"},     {"论", "book"},    {"谱", "book"},
        {"诗", "book"},     {"语", "book"},     {"孟", "book"},     {"春秋", "book"},  {"礼记", "book"},
        {"智", "book"},     {"卷", "scroll"},   {"政", "scroll"},   {"任务", "scroll"}, {"公告", "scroll"},
        {"画", "scroll"},   {"礼", "gift"},     {"盒", "gift"},     {"福利", "gift"},  {"聘", "gift"},
        {"嫁妆", "gift"},   {"珍珠", "jewel"},  {"翡翠", "jewel"},  {"夜", "jewel"},   {"琉璃", "jewel"},
        {"玉", "jewel"},    {"珊瑚", "jewel"},  {"簪", "jewel"},    {"步摇", "jewel"}, {"胭脂", "vase"},
        {"瓷", "vase"},     {"古董", "vase"},   {"青铜", "vase"},   {"酒", "jar"},     {"香", "jar"},
        {"茶", "tea"},      {"丝", "silk"},     {"锦", "silk"},     {"缎", "silk"},    {"服", "silk"},
        {"马", "horse"},    {"易容", "mask"},   {"改名", "brush"},  {"赐名", "brush"}, {"文房", "brush"},
        {"双倍", "double"}, {"免战", "shield"}, {"饼", "bun"},      {"粽", "bun"},     {"汤圆", "bun"},
        {"饺", "bun"},      {"腊八", "bun"},    {"干粮", "bun"},    {"宴", "bun"},     {"灯", "lantern"},
        {"龙舟", "flag"},   {"通商", "flag"},   {"红颜", "flower"}, {"魅", "flower"},  {"花", "flower"},
        {"亲密", "heart"},  {"联姻", "heart"},  {"子嗣", "person"}, {"子孙", "person"}, {"门客", "person"},
        {"成就", "trophy"}, {"冲榜", "trophy"}, {"排行", "trophy"}, {"状元", "trophy"}, {"设置", "gear"},
        {"邮件", "envelope"}, {"出府", "gate"}, {"府", "gate"},     {"声望", "star"},  {"经验", "star"},
        {"光环", "star"},   {"晋升", "star"},   {"铁", "helmet"},   {"象牙", "jewel"}, {"犀角", "jewel"},
        {"商", "coin"},     {"农", "sack"},     {"属性", "scroll"}, {"换号", "person"}, {"客服", "person"},
    };
    // The search compares bytes. With UTF-8 on both sides a whole character cannot match in the
    // middle of another, so no decoding is needed. A name without a listed word, the empty one
    // included, falls through to the scroll.
    for (const auto& [word, kind] : words)
        if (name.find(word) != std::string::npos) return kind;
    return "scroll";
}

}  // namespace artgen::shapes
