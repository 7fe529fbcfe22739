/*
 * Builds a person from a kind and a seed, then paints them in proportions that mostly follow the
 * height of the head. make() spends a seeded random stream on colours, hair, hat and beard, so one
 * kind and seed give one look. draw() turns the figure box into an Anatomy of canvas positions and
 * hands it, with the Person, to the painting helpers. They work from back to front, hair behind
 * the shoulders, body, face, hair, hat, and that order matters because later shapes cover earlier
 * ones. portrait() runs draw() on an enlarged figure and clips away what falls outside its box.
 */
#include "tools/artgen/families/People.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen::people {

namespace {

const Colour kInk = Colour::rgb(0x24160C);
const Colour kGold = Colour::rgb(0xE2B85C);

// Picks the palette make() takes a robe colour from; Man, Elder, Guard and General fall through to
// the men's list. The vectors are function statics, so the returned reference outlives the call.
// Keep at least one entry in a list, because make() indexes it with a random number below its
// size. Changing a list's length also changes the colour a given seed lands on.
const std::vector<std::uint32_t>& robes(Kind k) {
    static const std::vector<std::uint32_t> men = {0x2E4A7A, 0x7A2A2A, 0x2E6A4A, 0x5A3A7A, 0x8A5A22,
                                                   0x1E5A6A, 0x6A2A4A, 0x4A5A2A, 0x3A3A5A, 0x9A3A1E};
    static const std::vector<std::uint32_t> women = {0xD05A7A, 0xE08AA0, 0x9A4AB0, 0xD87A3A, 0x4A9AB0,
                                                     0xC0304A, 0x7AB07A, 0xE0A0C8, 0x6A6AC8, 0xF0B040};
    static const std::vector<std::uint32_t> children = {0xC8503A, 0x3A8AC8, 0x5AA05A, 0xE0A030, 0xB05AA0};
    static const std::vector<std::uint32_t> drab = {0x6A645A, 0x5A5A5A, 0x7A6A5A};
    switch (k) {
        case Kind::Woman:
        case Kind::Maid:
        case Kind::Girl:
            return women;
        case Kind::Boy:
        case Kind::Baby:
            return children;
        case Kind::Prisoner:
            return drab;
        default:
            return men;
    }
}

// In a figure 200 high a man's head takes 36, a boy's 54 and a baby's 84, which is what sets
// children apart from adults. portrait() divides by this share, so a new kind must return more
// than zero.
double headShareOf(Kind k) {
    switch (k) {
        case Kind::Boy:
        case Kind::Girl:
            return 0.27;
        case Kind::Baby:
            return 0.42;
        case Kind::General:
            return 0.16;
        default:
            return 0.18;
    }
}

// Decides palette, trim, skin range, hairdress and mouth colour. Baby is not on the list, so
// babies of either sex share one look.
bool female(Kind k) {
    return k == Kind::Woman || k == Kind::Girl || k == Kind::Maid;
}

// Measures shared by the painting helpers. cx, top and the names ending in Y are canvas positions,
// y growing downwards. rx, ry, shoulder and hem are half-extents, so the drawn width is twice the
// value.
struct Anatomy {
    double cx, top, hh;  // the head box: top and height
    double faceY, rx, ry;
    double neckY, shoulderY, shoulder, hemY, hem, footY, handY;
};

// Derives the measures from the head height hh. A box 100 wide and 200 high at the origin with
// share 0.18 gives hh 36, a face centred at 20.16 with radii 12.24 and 14.4, the neck at 34.56,
// the shoulders at 38.16 with half-width 31.68, the hem at 190 and the feet at 200.
Anatomy layout(const Box& f, double share) {
    Anatomy b{};
    b.cx = f.cx();
    b.top = f.y;
    b.hh = f.h * share;
    b.rx = b.hh * 0.34;
    b.ry = b.hh * 0.4;
    b.faceY = f.y + b.hh * 0.56;
    b.neckY = f.y + b.hh * 0.96;
    b.shoulderY = f.y + b.hh * 1.06;
    // The second term keeps the shoulders inside a narrow box: with hh 36 the head asks for 31.68,
    // but a box 60 wide allows 24.6. The hem below is capped the same way, 29.4 instead of 31.98.
    b.shoulder = std::min(b.hh * 0.88, f.w * 0.41);
    b.hemY = f.y + f.h * 0.95;
    b.hem = std::min(b.shoulder * 1.3, f.w * 0.49);
    b.footY = f.bottom();
    // The factor 0.42 is also used for the belt in drawRobe(), so the hands stay at the belt's
    // height if both are changed together.
    b.handY = b.shoulderY + (b.hemY - b.shoulderY) * 0.42;
    return b;
}

// Lets callers write corner points inline. It only lays down the outline; a fill, stroke or clear
// has to follow.
void path(Canvas& c, std::initializer_list<std::pair<double, double>> pts) {
    c.polygon(pts);
}

// Style 3 is the flowing hair that drawHair() finishes with its default branch, so the two must
// agree on the number. It has to be painted before the robe and face, which then cover its middle.
void drawHairBack(Canvas& c, const Person& p, const Anatomy& b) {
    if (!female(p.kind) || p.hairStyle != 3) return;
    // Long hair falling behind the shoulders.
    path(c, {{b.cx - b.rx * 1.1, b.faceY - b.ry * 0.4},
             {b.cx + b.rx * 1.1, b.faceY - b.ry * 0.4},
             {b.cx + b.rx * 1.3, b.shoulderY + b.hh * 0.9},
             {b.cx - b.rx * 1.3, b.shoulderY + b.hh * 0.9}});
    c.fill(p.hair);
}

// Paints from the ground up and from back to front: feet, robe, hem, armour, collar, badge, belt,
// sleeves, hands, spear. Moving a step changes what covers what; the hands, for instance, hide the
// place where the sleeves meet.
void drawRobe(Canvas& c, const Person& p, const Anatomy& b) {
    cairo_t* cr = c.cr();
    const Colour robe = p.robe, dark = darker(p.robe, 0.35), light = lighter(p.robe, 0.2);
    // Feet.
    for (int side : {-1, 1}) {
        c.ellipse(b.cx + side * b.hem * 0.3, b.footY - b.hh * 0.05, b.hh * 0.16, b.hh * 0.07);
        c.fill(Colour::rgb(0x1A120C));
    }
    // The robe: shoulders to a flared hem, curved at the bottom.
    cairo_new_path(cr);
    // The outline goes from the left of the neck down to the left hem, across, and up to the right
    // of the neck; closing the path draws the neckline.
    cairo_move_to(cr, b.cx - b.shoulder * 0.55, b.neckY);
    cairo_curve_to(cr, b.cx - b.shoulder, b.shoulderY - b.hh * 0.02, b.cx - b.shoulder, b.shoulderY + b.hh * 0.1,
                   b.cx - b.shoulder * 0.95, b.shoulderY + b.hh * 0.3);
    cairo_line_to(cr, b.cx - b.hem, b.hemY);
    cairo_curve_to(cr, b.cx - b.hem * 0.4, b.hemY + b.hh * 0.08, b.cx + b.hem * 0.4, b.hemY + b.hh * 0.08, b.cx + b.hem,
                   b.hemY);
    cairo_line_to(cr, b.cx + b.shoulder * 0.95, b.shoulderY + b.hh * 0.3);
    cairo_curve_to(cr, b.cx + b.shoulder, b.shoulderY + b.hh * 0.1, b.cx + b.shoulder, b.shoulderY - b.hh * 0.02,
                   b.cx + b.shoulder * 0.55, b.neckY);
    cairo_close_path(cr);
    // The gradient runs sideways, with its light stop at 0.4 rather than the middle, so the robe
    // looks round and lit slightly from the left.
    cairo_pattern_t* g = cairo_pattern_create_linear(b.cx - b.hem, 0, b.cx + b.hem, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(g, 0.4, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    // Preserving the path lets the ink stroke below follow the same outline. The pattern can be
    // released straight after, since cairo holds its own reference while it is the source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    c.stroke(kInk, std::max(1.0, b.hh * 0.025));
    // Hem and trim.
    c.rect({b.cx - b.hem, b.hemY - b.hh * 0.1, b.hem * 2, b.hh * 0.08});
    c.fill(p.trim.withAlpha(0.9));
    if (p.kind == Kind::Prisoner) {
        // A torn hem: notches cut out of the robe.
        Saved cut(c);
        // The clear operator erases to transparency, so the colour given to fill() has no effect
        // here. It takes away whatever is already on the canvas under a notch, not just the robe.
        // The Saved scope confines the operator to this block, or the shapes that follow would
        // erase too.
        cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
        for (int i = 0; i < 7; ++i) {
            // Adding a half centres the notches in seven equal slots. With a hem half-width of 70
            // they sit at -60, -40 and so on to 60 from the centre line, never on the robe's edge.
            const double x = b.cx - b.hem + b.hem * 2 * (i + 0.5) / 7;
            path(c, {{x - b.hem * 0.1, b.hemY + b.hh * 0.1}, {x + b.hem * 0.1, b.hemY + b.hh * 0.1}, {x, b.hemY - b.hh * 0.12}});
            c.fill({0, 0, 0, 1});
        }
    }
    if (p.armour) {
        // Plates over chest and belly, pauldrons on the shoulders.
        const Colour metal = Colour::rgb(0x9A9AA6);
        // Rows are 0.3 of a head apart while a plate is 0.32 high, and columns 0.32 of a shoulder
        // apart while a plate is 0.36 wide. The plates therefore overlap slightly and no robe
        // shows between neighbours.
        for (int row = 0; row < 4; ++row) {
            const double y = b.shoulderY + b.hh * (0.2 + row * 0.3);
            for (int col = -2; col <= 2; ++col) {
                c.ellipse(b.cx + col * b.shoulder * 0.32, y, b.shoulder * 0.18, b.hh * 0.16);
                c.fillVertical(lighter(metal, 0.3), darker(metal, 0.3), y - b.hh * 0.16, y + b.hh * 0.16, true);
                c.stroke(kInk, 1);
            }
        }
        for (int side : {-1, 1}) {
            c.ellipse(b.cx + side * b.shoulder * 0.9, b.shoulderY + b.hh * 0.12, b.shoulder * 0.32, b.hh * 0.22);
            c.fillVertical(lighter(metal, 0.4), darker(metal, 0.3), b.shoulderY, b.shoulderY + b.hh * 0.4, true);
            c.stroke(kInk, 1.2);
        }
    }
    // The crossed collar.
    const double collarY = b.shoulderY + (b.hemY - b.shoulderY) * 0.2;
    path(c, {{b.cx - b.shoulder * 0.42, b.neckY}, {b.cx + b.shoulder * 0.2, collarY}, {b.cx + b.shoulder * 0.05, collarY + b.hh * 0.06},
             {b.cx - b.shoulder * 0.55, b.neckY + b.hh * 0.05}});
    c.fill(p.trim, true);
    c.stroke(kInk, 1);
    // Painted second, so this strip lies over the first where the two cross.
    path(c, {{b.cx + b.shoulder * 0.42, b.neckY}, {b.cx - b.shoulder * 0.05, collarY - b.hh * 0.04}, {b.cx - b.shoulder * 0.12, collarY - b.hh * 0.12},
             {b.cx + b.shoulder * 0.3, b.neckY}});
    c.fill(p.trim, true);
    c.stroke(kInk, 1);
    // Rank badge.
    if (p.badge >= 0) {
        // make() leaves the badge at -1, so a rank appears only when the caller sets one. The
        // modulo wraps larger ranks, 5 taking the colour at index 1; the check above keeps
        // negative numbers away from the index.
        static const std::uint32_t birds[] = {0xE8E0C8, 0xE8B040, 0x60A0E0, 0xE05050};
        const double s = b.shoulder * 0.55;
        const Box badge{b.cx - s / 2, collarY + b.hh * 0.06, s, s * 0.9};
        c.rect(badge);
        c.fill(Colour::rgb(0xD8B060), true);
        c.stroke(kInk, 1.2);
        c.ellipse(badge.cx(), badge.cy(), s * 0.3, s * 0.22);
        c.fill(Colour::rgb(birds[p.badge % 4]));
    }
    // Belt.
    const double beltY = b.shoulderY + (b.hemY - b.shoulderY) * 0.42;
    c.rect({b.cx - b.shoulder * 0.98, beltY, b.shoulder * 1.96, b.hh * 0.11});
    // Ranks from 2 upwards wear a gold belt; the rest, including people without a badge, get a
    // dark shade of their robe.
    c.fill(p.badge >= 2 ? kGold : darker(robe, 0.55), true);
    c.stroke(kInk, 1);
    // Sleeves hanging from the shoulders, the hands held before the belly.
    for (int side : {-1, 1}) {
        const double sx = b.cx + side * b.shoulder * 0.92;
        path(c, {{sx, b.shoulderY + b.hh * 0.05},
                 {b.cx + side * b.shoulder * 1.15, b.handY + b.hh * 0.35},
                 {b.cx + side * b.shoulder * 0.2, b.handY + b.hh * 0.3},
                 {b.cx + side * b.shoulder * 0.35, b.shoulderY + b.hh * 0.3}});
        c.fillVertical(light, dark, b.shoulderY, b.handY + b.hh * 0.35, true);
        c.stroke(kInk, std::max(1.0, b.hh * 0.02));
        // A rectangle starts at its left edge, so the left cuff is shifted by its own width. Both
        // cuffs then cover 0.2 to 1.15 shoulders from the centre line.
        c.rect({b.cx + side * b.shoulder * 0.2 - (side > 0 ? 0 : b.shoulder * 0.95), b.handY + b.hh * 0.24,
                b.shoulder * 0.95, b.hh * 0.08});
        c.fill(p.trim);
    }
    c.ellipse(b.cx, b.handY + b.hh * 0.26, b.hh * 0.16, b.hh * 0.12);
    c.fill(p.skin, true);
    c.stroke(kInk, 1);
    if (p.kind == Kind::Guard) {
        // A spear held upright.
        const double x = b.cx + b.shoulder * 1.05;
        // The shaft ends exactly at the feet, but the blade rises 0.2 of a head above the figure
        // box. A guard needs that much headroom on the canvas.
        c.rect({x - 2, b.top + b.hh * 0.1, 4, b.footY - b.top - b.hh * 0.1});
        c.fill(Colour::rgb(0x6A4A2A));
        path(c, {{x, b.top - b.hh * 0.2}, {x + b.hh * 0.1, b.top + b.hh * 0.12}, {x - b.hh * 0.1, b.top + b.hh * 0.12}});
        c.fill(Colour::rgb(0xC8C8D0), true);
        c.stroke(kInk, 1);
    }
}

// Stands in for drawRobe() and uses only the head, neck and foot measures. Here w is a half-width,
// so the bundle is 1.8 heads wide. Its centre at 0.45 and radius of 0.55 of the height put its
// lower edge on the foot line, while its top reaches 0.1 of that height above the neck line.
void drawBaby(Canvas& c, const Person& p, const Anatomy& b) {
    // Swaddled: a round bundle below the head.
    const double w = b.hh * 0.9, h = (b.footY - b.neckY);
    c.ellipse(b.cx, b.neckY + h * 0.45, w, h * 0.55);
    c.fillRadial(b.cx - w * 0.3, b.neckY + h * 0.3, w * 1.5, lighter(p.robe, 0.3), darker(p.robe, 0.2), true);
    c.stroke(kInk, 1.5);
    c.rect({b.cx - w * 0.9, b.neckY + h * 0.42, w * 1.8, h * 0.1});
    c.fill(kGold);
}

// Runs last, so a hat covers the hair beneath it. A hat of 0 falls to the default and draws
// nothing.
void drawHat(Canvas& c, const Person& p, const Anatomy& b) {
    cairo_t* cr = c.cr();
    const double top = b.faceY - b.ry * 1.05;
    switch (p.hat) {
        case 1: {  // the official's winged cap
            cairo_new_path(cr);
            // With y growing downwards, the angles from pi to two pi trace the upper half of the
            // circle, and closing the path makes the straight brim.
            cairo_arc(cr, b.cx, b.faceY - b.ry * 0.5, b.rx * 1.05, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            c.fill(Colour::rgb(0x141010), true);
            c.stroke(kInk, 1);
            c.rect({b.cx - b.rx * 0.6, top - b.ry * 0.45, b.rx * 1.2, b.ry * 0.55});
            c.fill(Colour::rgb(0x1E1814));
            for (int side : {-1, 1}) {
                // Centre 1.75 less radius 0.7 is 1.05, the radius of the cap, so the wings begin
                // right at its edge.
                c.ellipse(b.cx + side * b.rx * 1.75, b.faceY - b.ry * 0.72, b.rx * 0.7, b.ry * 0.12);
                c.fill(Colour::rgb(0x141010));
            }
            break;
        }
        case 2:  // scholar's cap
            c.roundRect({b.cx - b.rx * 1.05, top - b.ry * 0.35, b.rx * 2.1, b.ry * 0.85}, b.rx * 0.3);
            c.fill(Colour::rgb(0x2A2A3A), true);
            c.stroke(kInk, 1);
            c.rect({b.cx - b.rx * 0.2, top - b.ry * 0.2, b.rx * 0.4, b.ry * 0.25});
            c.fill(Colour::rgb(0xE8E0C8));
            break;
        case 3: {  // helmet with a tassel
            cairo_new_path(cr);
            cairo_arc(cr, b.cx, b.faceY - b.ry * 0.35, b.rx * 1.15, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            c.fillVertical(Colour::rgb(0xC8C8D0), Colour::rgb(0x6A6A78), top, b.faceY, true);
            c.stroke(kInk, 1.2);
            path(c, {{b.cx, top - b.ry * 0.7}, {b.cx + b.rx * 0.25, top}, {b.cx - b.rx * 0.25, top}});
            c.fill(Colour::rgb(0xC8281E));
            // Covers the helmet's straight lower edge, which lies at 0.35 of ry above the face
            // centre, inside the band's 0.42 to 0.28.
            c.rect({b.cx - b.rx * 1.2, b.faceY - b.ry * 0.42, b.rx * 2.4, b.ry * 0.14});
            c.fill(kGold);
            break;
        }
        default:
            break;
    }
}

// Starts with a cap of hair common to all, then the first matching kind adds its own shape and
// returns. Women choose by hairStyle, boys get two tufts, babies keep the bare cap, prisoners get
// loose strands, and what remains depends on the hat.
void drawHair(Canvas& c, const Person& p, const Anatomy& b) {
    cairo_t* cr = c.cr();
    const Colour hair = p.hair;
    // The cap of hair over the brow.
    cairo_new_path(cr);
    cairo_arc(cr, b.cx, b.faceY - b.ry * 0.1, b.rx * 1.06, M_PI * 1.02, M_PI * 1.98);
    cairo_close_path(cr);
    c.fill(hair);
    if (female(p.kind)) {
        auto pin = [&](double x, double y) {
            c.rect({x - b.rx * 0.8, y - 1.5, b.rx * 1.6, 3});
            c.fill(kGold);
            c.ellipse(x + b.rx * 0.8, y, b.rx * 0.12, b.rx * 0.12);
            c.fill(Colour::rgb(0xE04060));
        };
        // make() gives 0 to 3. The default branch serves 3 and is the front half of the long hair
        // from drawHairBack().
        switch (p.hairStyle) {
            case 0:  // two high buns
                for (int side : {-1, 1}) {
                    c.ellipse(b.cx + side * b.rx * 0.55, b.faceY - b.ry * 1.15, b.rx * 0.48, b.ry * 0.42);
                    c.fill(hair);
                }
                pin(b.cx, b.faceY - b.ry * 1.2);
                break;
            case 1:  // one tall bun with a crown
                c.ellipse(b.cx, b.faceY - b.ry * 1.3, b.rx * 0.62, b.ry * 0.55);
                c.fill(hair);
                path(c, {{b.cx - b.rx * 0.5, b.faceY - b.ry * 1.05}, {b.cx - b.rx * 0.3, b.faceY - b.ry * 1.6},
                         {b.cx, b.faceY - b.ry * 1.25}, {b.cx + b.rx * 0.3, b.faceY - b.ry * 1.6}, {b.cx + b.rx * 0.5, b.faceY - b.ry * 1.05}});
                c.fill(kGold, true);
                c.stroke(kInk, 1);
                break;
            case 2:  // side buns with ribbons
                for (int side : {-1, 1}) {
                    c.ellipse(b.cx + side * b.rx * 1.0, b.faceY - b.ry * 0.7, b.rx * 0.38, b.ry * 0.34);
                    c.fill(hair);
                    path(c, {{b.cx + side * b.rx * 1.1, b.faceY - b.ry * 0.5}, {b.cx + side * b.rx * 1.5, b.faceY + b.ry * 0.4},
                             {b.cx + side * b.rx * 1.2, b.faceY + b.ry * 0.45}});
                    c.fill(lighter(p.robe, 0.2));
                }
                break;
            default:  // flowing hair with a small bun and a flower
                c.ellipse(b.cx, b.faceY - b.ry * 1.1, b.rx * 0.45, b.ry * 0.35);
                c.fill(hair);
                c.ellipse(b.cx + b.rx * 0.7, b.faceY - b.ry * 0.9, b.rx * 0.24, b.rx * 0.24);
                c.fill(Colour::rgb(0xF06A8A), true);
                c.stroke(kInk, 0.8);
                break;
        }
        return;
    }
    if (p.kind == Kind::Boy) {
        for (int side : {-1, 1}) {
            c.ellipse(b.cx + side * b.rx * 0.65, b.faceY - b.ry * 1.0, b.rx * 0.3, b.ry * 0.26);
            c.fill(hair);
        }
        return;
    }
    if (p.kind == Kind::Baby) return;
    if (p.kind == Kind::Prisoner) {
        // Unkempt strands.
        for (int i = -3; i <= 3; ++i) {
            path(c, {{b.cx + i * b.rx * 0.3, b.faceY - b.ry * 1.0}, {b.cx + i * b.rx * 0.36 + b.rx * 0.15, b.faceY - b.ry * 0.4},
                     {b.cx + i * b.rx * 0.3 - b.rx * 0.1, b.faceY - b.ry * 0.5}});
            c.fill(hair);
        }
        return;
    }
    // A topknot is drawn only on a bare head, since it would stick out around a hat. Odd styles
    // add the band, so styles 1 and 3 look alike here.
    if (p.hat == 0) {
        // A topknot, or a bun tied with a band.
        c.ellipse(b.cx, b.faceY - b.ry * 1.12, b.rx * 0.34, b.ry * 0.3);
        c.fill(hair);
        if (p.hairStyle % 2) {
            c.rect({b.cx - b.rx * 1.02, b.faceY - b.ry * 0.72, b.rx * 2.04, b.ry * 0.14});
            c.fill(p.trim);
        }
    }
}

void drawFace(Canvas& c, const Person& p, const Anatomy& b) {
    cairo_t* cr = c.cr();
    // Neck, ears, face.
    c.rect({b.cx - b.rx * 0.35, b.faceY + b.ry * 0.6, b.rx * 0.7, b.neckY - b.faceY - b.ry * 0.45});
    c.fill(darker(p.skin, 0.08));
    for (int side : {-1, 1}) {
        c.ellipse(b.cx + side * b.rx * 0.98, b.faceY + b.ry * 0.05, b.rx * 0.16, b.ry * 0.2);
        c.fill(darker(p.skin, 0.05), true);
        c.stroke(kInk, 0.8);
    }
    c.ellipse(b.cx, b.faceY, b.rx, b.ry);
    c.fillRadial(b.cx - b.rx * 0.2, b.faceY - b.ry * 0.3, b.ry * 1.4, lighter(p.skin, 0.12), darker(p.skin, 0.08), true);
    c.stroke(kInk, std::max(1.0, b.rx * 0.05));
    // Soft faces get larger eyes, thinner brows and a blush on the cheeks.
    const bool soft = female(p.kind) || p.kind == Kind::Boy || p.kind == Kind::Baby;
    // Eyes and brows.
    const double ey = b.faceY + b.ry * 0.02, ex = b.rx * 0.42;
    for (int side : {-1, 1}) {
        const double x = b.cx + side * ex;
        // A baby sleeps: the arc covers the lower part of a circle, which reads as a shut lid, and
        // the continue skips the open eye and the brow.
        if (p.kind == Kind::Baby) {
            cairo_new_path(cr);
            cairo_arc(cr, x, ey, b.rx * 0.14, 0.15 * M_PI, 0.85 * M_PI);
            c.stroke(kInk, std::max(1.0, b.rx * 0.06));
            continue;
        }
        c.ellipse(x, ey, b.rx * (soft ? 0.15 : 0.13), b.ry * (soft ? 0.1 : 0.07));
        c.fill(Colour::rgb(0xFFFFFF));
        c.ellipse(x, ey, b.rx * 0.08, b.ry * (soft ? 0.09 : 0.07));
        c.fill(Colour::rgb(0x1A100A));
        cairo_new_path(cr);
        // Multiplying by side mirrors the brow, so the curve starts at the end nearer the nose on
        // both sides.
        cairo_move_to(cr, x - side * b.rx * 0.2, ey - b.ry * 0.22 + (soft ? 0 : b.ry * 0.02));
        cairo_curve_to(cr, x - side * b.rx * 0.05, ey - b.ry * 0.3, x + side * b.rx * 0.1, ey - b.ry * 0.3,
                       x + side * b.rx * 0.24, ey - b.ry * (soft ? 0.2 : 0.28));
        c.stroke(darker(p.hair, 0.1), std::max(1.0, b.rx * (soft ? 0.05 : 0.1)));
    }
    // Nose and mouth.
    cairo_new_path(cr);
    cairo_move_to(cr, b.cx, ey + b.ry * 0.12);
    cairo_line_to(cr, b.cx - b.rx * 0.05, ey + b.ry * 0.3);
    c.stroke(darker(p.skin, 0.35), std::max(1.0, b.rx * 0.04));
    const double my = b.faceY + b.ry * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, b.cx - b.rx * 0.18, my);
    cairo_curve_to(cr, b.cx - b.rx * 0.05, my + b.ry * 0.08, b.cx + b.rx * 0.05, my + b.ry * 0.08, b.cx + b.rx * 0.18, my);
    c.stroke(female(p.kind) ? Colour::rgb(0xC8283A) : Colour::rgb(0x8A3A2A), std::max(1.0, b.rx * (female(p.kind) ? 0.09 : 0.05)));
    if (soft) {
        for (int side : {-1, 1}) c.glow(b.cx + side * b.rx * 0.55, ey + b.ry * 0.35, b.rx * 0.22, b.ry * 0.14, Colour::rgb(0xF07080, 0.5));
    }
    if (p.beard) {
        const Colour beard = p.kind == Kind::Elder ? Colour::rgb(0xE8E4DC) : darker(p.hair, 0.05);
        // Moustache and a pointed beard.
        for (int side : {-1, 1}) {
            path(c, {{b.cx, my - b.ry * 0.08}, {b.cx + side * b.rx * 0.4, my + b.ry * 0.02}, {b.cx + side * b.rx * 0.12, my - b.ry * 0.02}});
            c.fill(beard);
        }
        // Measured from the mouth, an elder's beard ends 1.75 of ry below the face centre, well
        // past the chin at 1.0; the others end at 1.1, just below it.
        const double len = p.kind == Kind::Elder ? b.ry * 1.2 : b.ry * 0.55;
        path(c, {{b.cx - b.rx * 0.25, my + b.ry * 0.12}, {b.cx + b.rx * 0.25, my + b.ry * 0.12}, {b.cx, my + len}});
        c.fill(beard);
    }
    // For prisoners make() draws hairStyle as 0 or 1, so this number marks the condemned rather
    // than a hairdress. Being part of the face step, the board lies over a robe painted earlier.
    if (p.kind == Kind::Prisoner && p.hairStyle == 1) {
        // The cangue of one condemned.
        c.rect({b.cx - b.hh * 0.9, b.neckY - b.hh * 0.05, b.hh * 1.8, b.hh * 0.22});
        c.fillVertical(Colour::rgb(0x9A7040), Colour::rgb(0x5A3A1A), b.neckY, b.neckY + b.hh * 0.2, true);
        c.stroke(kInk, 1.5);
    }
}

}  // namespace

// The order of the random calls is part of the result: adding, removing or moving one changes what
// follows for the same seed. Kind-specific choices come last, so they can override the common ones
// above.
Person make(Kind kind, std::uint32_t seed) {
    Random rnd(seed);
    Person p;
    p.kind = kind;
    p.seed = seed;
    const auto& palette = robes(kind);
    p.robe = Colour::rgb(palette[rnd.below(int(palette.size()))]);
    p.trim = female(kind) ? Colour::rgb(0xF6E6C8) : mix(p.robe, Colour::rgb(0xE8D8B0), 0.6);
    const double tone = rnd.range(0, 1);
    p.skin = mix(Colour::rgb(0xF6D8BC), Colour::rgb(0xDCB08A), tone * (female(kind) ? 0.4 : 1));
    // An elder's hair is fixed and the other branch is not evaluated, so no random number is spent
    // and the stream runs one step behind the other kinds from here.
    p.hair = kind == Kind::Elder ? Colour::rgb(0xD8D4CC) : mix(Colour::rgb(0x141010), Colour::rgb(0x3A2818), rnd.next());
    p.hairStyle = rnd.below(4);
    switch (kind) {
        case Kind::Man:
            p.hat = rnd.below(3);  // bare, winged cap, scholar's cap
            p.beard = rnd.next() < 0.45;
            p.armour = rnd.next() < 0.25;
            // Armour implies the helmet, replacing the hat picked two lines earlier.
            if (p.armour) p.hat = 3;
            break;
        case Kind::Elder:
            p.beard = true;
            // Yields 0 or 2, a bare head or the scholar's cap, never the winged cap.
            p.hat = rnd.below(2) * 2;
            break;
        case Kind::General:
            p.armour = true;
            p.hat = 3;
            p.beard = rnd.next() < 0.6;
            break;
        case Kind::Guard:
            p.hat = 3;
            p.robe = Colour::rgb(0x8A2A1E);
            break;
        case Kind::Prisoner:
            p.hairStyle = rnd.below(2);
            p.skin = darker(p.skin, 0.1);
            break;
        default:
            break;
    }
    return p;
}

// parts is a bit mask, so Whole (3) runs both branches. A headShare of zero or less means the
// kind's usual proportion.
void draw(Canvas& c, const Person& p, const Box& figure, int parts, double headShare) {
    const Anatomy b = layout(figure, headShare > 0 ? headShare : headShareOf(p.kind));
    Saved s(c);
    if (parts & Body) {
        drawHairBack(c, p, b);
        if (p.kind == Kind::Baby)
            drawBaby(c, p, b);
        else
            drawRobe(c, p, b);
    }
    if (parts & Head) {
        // The back hair belongs to the head but must lie behind the body. With both parts it was
        // painted before the robe, so it is added here only when the head is drawn alone.
        if (!(parts & Body)) drawHairBack(c, p, b);
        drawFace(c, p, b);
        drawHair(c, p, b);
        drawHat(c, p, b);
    }
}

// Works backwards from the head. In a 100 by 100 box a man's head is 66 high, so at share 0.18 the
// whole figure is about 367 high and 165 wide; it starts at y 8, the head ends at 74, and the rest
// below the box is clipped. The clip sits inside the Saved scope, because a cairo clip can only
// shrink until the state is restored.
void portrait(Canvas& c, const Person& p, const Box& box) {
    const double share = headShareOf(p.kind);
    const double hh = box.h * 0.66;
    const double h = hh / share, w = h * 0.45;
    const Box figure{box.cx() - w / 2, box.y + box.h * 0.08, w, h};
    Saved s(c);
    c.rect(box);
    cairo_clip(c.cr());
    draw(c, p, figure, Whole, share);
}

}  // namespace artgen::people
