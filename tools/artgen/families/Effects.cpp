// Effect sheets: light, fire, smoke, bursts and creatures, one pose a frame. Light is drawn as
// soft translucent shapes with a clear middle, never as a box over what it lights.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Family.h"
#include "tools/artgen/families/Shapes.h"

namespace artgen {

namespace {

const Colour kInk = Colour::rgb(0x24160C);

Colour tone(const Spec& s, std::uint32_t fallback) {
    return s.colourGiven ? s.colour : Colour::rgb(fallback);
}

double side(const FrameSpec& f) {
    return std::min(f.width, f.height);
}

// The gradient runs from r - width to r + width with its peak halfway: for r 40 and width 10 it is
// clear at 30, full at 40 and clear again at 50. Cairo pads the clear first stop inwards, so the
// middle stays open. When r is less than width the inner radius is held at 0, since a circle
// cannot have a negative one.
void softRing(Canvas& c, double cx, double cy, double r, double width, const Colour& col) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, std::max(0.0, r - width), cx, cy, r + width);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, col.r, col.g, col.b, col.a);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + width, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The stem picks the effect; a stem that matches none of the cases gets the circling sparkles at
// the end. Box and circle lights match by prefix, so numbered variants share one drawing.
void drawGlowFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const std::string stem = s.stem();
    const double cx = f.width / 2, cy = f.height / 2, R = side(f) / 2;
    // Swings between 0 and 1, with 0.5 at phase 0 and 1 at phase 0.25, and meets itself at phase 1
    // so the sheet can loop.
    const double pulse = 0.5 + 0.5 * std::sin(f.phase * 2 * M_PI);
    if (stem.rfind("box_light", 0) == 0) {
        const Colour col = tone(s, 0xFFE27A).withAlpha(0.45 + 0.35 * pulse);
        shapes::softRect(c, Box{f.width * 0.06, f.height * 0.06, f.width * 0.88, f.height * 0.88}, col);
        // A glint running round the frame.
        const double a = f.phase * 2 * M_PI;
        shapes::sparkle(c, cx + std::cos(a) * R * 0.82, cy + std::sin(a) * R * 0.82, R * 0.2, Colour::rgb(0xFFFFF0, 0.75));
        return;
    }
    if (stem.rfind("circle_light", 0) == 0) {
        // The ring fades from 0.75 to 0.30 as its radius grows from 0.55 to 0.9 of R. col.a
        // carries that fade into the glow below, at a quarter of the strength.
        const Colour col = tone(s, 0xFFE27A).withAlpha(0.75 - 0.45 * f.phase);
        softRing(c, cx, cy, R * (0.55 + 0.35 * f.phase), R * 0.14, col);
        c.glow(cx, cy, R * 0.5, R * 0.5, col.withAlpha(col.a * 0.25));
        return;
    }
    if (stem == "light_down") {
        // A beam falling from above.
        cairo_t* cr = c.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, f.height);
        const Colour col = tone(s, 0xFFF0B0);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0);
        // The brightest band slides from half the height at phase 0 to nine tenths at phase 1,
        // staying short of the last stop so the stops keep their order.
        cairo_pattern_add_color_stop_rgba(p, 0.5 + 0.4 * f.phase, col.r, col.g, col.b, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        c.polygon({{cx - f.width * 0.12, 0}, {cx + f.width * 0.12, 0}, {cx + f.width * 0.42, f.height}, {cx - f.width * 0.42, f.height}});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    if (stem == "red_effect") {
        c.glow(cx, cy, R * (0.7 + 0.25 * pulse), R * (0.7 + 0.25 * pulse), tone(s, 0xF03A2A).withAlpha(0.5 * (0.5 + pulse / 2)), 1.2);
        return;
    }
    // Sparkles circling a figure (a blessing, a rise).
    const Colour col = tone(s, 0xFFE89A);
    c.glow(cx, cy, R * 0.8, R * 0.8, col.withAlpha(0.18 + 0.12 * pulse), 1.4);
    for (int i = 0; i < 5; ++i) {
        // Five sparkles 72 degrees apart make one turn over the phase, each 0.2 to 0.8 of R from
        // the centre. The frame index in the size step makes them twinkle from frame to frame.
        const double a = f.phase * 2 * M_PI + i * 2 * M_PI / 5;
        const double rr = R * (0.5 + 0.3 * std::sin(a * 2 + i));
        shapes::sparkle(c, cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.8, R * (0.1 + 0.06 * ((i + f.index) % 3)),
                        col.withAlpha(0.9));
    }
}

// The outline goes from the tip down the right side, under the base and back up the left. baseY is
// the foot of the flame, and the gradient is clear at the tip and palest there.
void flame(Canvas& c, double cx, double baseY, double w, double h, double alpha) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, baseY - h);
    cairo_curve_to(cr, cx + w * 0.2, baseY - h * 0.6, cx + w * 0.55, baseY - h * 0.35, cx + w * 0.4, baseY - h * 0.1);
    cairo_curve_to(cr, cx + w * 0.3, baseY + h * 0.02, cx - w * 0.3, baseY + h * 0.02, cx - w * 0.4, baseY - h * 0.1);
    cairo_curve_to(cr, cx - w * 0.55, baseY - h * 0.35, cx - w * 0.2, baseY - h * 0.6, cx, baseY - h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseY - h, 0, baseY);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.3, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.45, 0.1, alpha * 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 0.85, 0.3, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawFireFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    // The frame index is part of the seed, so the tongues jitter differently in each frame, yet a
    // rerun draws the same ones.
    Random rnd(s.seed + f.index * 7);
    const double base = f.height * 0.85;
    c.glow(f.width / 2, base - f.height * 0.25, f.width * 0.4, f.height * 0.35, Colour::rgb(0xFF9A30, 0.35));
    for (int i = 0; i < 3; ++i) {
        const double flick = 0.85 + 0.25 * std::sin(f.phase * 2 * M_PI * (1 + i * 0.3) + i);
        flame(c, f.width * (0.5 + (i - 1) * 0.16) + rnd.range(-3, 3), base, f.width * (i == 1 ? 0.5 : 0.3),
              f.height * (i == 1 ? 0.7 : 0.45) * flick, 0.9);
    }
}

void drawSmokeFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    // Seeded without the frame index: the nine puffs get the same places and sizes in each frame,
    // and phase alone moves them. Adding or reordering a random draw in the loop would change the
    // look of the puffs after it.
    Random rnd(s.seed);
    const Colour grey = tone(s, 0xB8B4AC);
    for (int i = 0; i < 9; ++i) {
        const double x = f.width * rnd.range(0.15, 0.85), y = f.height * rnd.range(0.35, 0.8);
        // Over the phase a puff doubles from 0.6 to 1.2 of its drawn size, climbs a tenth of the
        // height and thins from 0.55 to 0.11 opacity.
        const double r = side(f) * rnd.range(0.12, 0.22) * (0.6 + 0.6 * f.phase);
        c.glow(x, y - f.phase * f.height * 0.1, r * 1.6, r * 1.2, grey.withAlpha(0.55 * (1 - f.phase * 0.8)), 1.1);
    }
}

void drawBurstFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const double cx = f.width / 2, cy = f.height / 2, R = side(f) / 2;
    // Full size is reached at phase 0.625, while fade holds at 1 until phase 0.4 and then drops to
    // 0 at phase 1; at 0.7 it is 0.5.
    const double grow = 0.3 + 0.7 * std::min(1.0, f.phase * 1.6);
    const double fade = 1 - std::max(0.0, f.phase - 0.4) / 0.6;
    const Colour hot = tone(s, 0xFFB040);
    c.glow(cx, cy, R * grow, R * grow, hot.withAlpha(0.8 * fade), 1.2);
    c.glow(cx, cy, R * grow * 0.45, R * grow * 0.45, Colour::rgb(0xFFF8D0, 0.95 * fade), 1.5);
    Random rnd(s.seed);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 10; ++i) {
        const double a = rnd.range(0, 2 * M_PI), len = R * grow * rnd.range(0.6, 1.0);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * len * 0.4, cy + std::sin(a) * len * 0.4);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        c.stroke(Colour::rgb(0xFFE080, 0.8 * fade), std::max(1.5, R * 0.04));
    }
}

void drawButterflyFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const double cx = f.width / 2, cy = f.height / 2, R = side(f) * 0.22;
    // The absolute cosine closes the wings twice a cycle, and the 0.25 floor keeps them from
    // shrinking to nothing.
    const double open = 0.25 + 0.75 * std::abs(std::cos(f.phase * 2 * M_PI));
    static const std::uint32_t wings[] = {0xF06A9A, 0x6AB0F0, 0xF0C040};
    const Colour wing = tone(s, wings[s.seed % 3]);
    // The loop variable hides the side() function in here, so R has to be worked out before the
    // loop. Offsets and widths shrink with open but heights do not, so the wings seem to fold
    // towards the body.
    for (int side : {-1, 1}) {
        c.ellipse(cx + side * R * 0.7 * open, cy - R * 0.35, R * 0.75 * open, R * 0.6);
        c.fillRadial(cx + side * R * 0.6 * open, cy - R * 0.4, R, lighter(wing, 0.4), wing, true);
        c.stroke(kInk, 1);
        c.ellipse(cx + side * R * 0.5 * open, cy + R * 0.4, R * 0.5 * open, R * 0.42);
        c.fill(darker(wing, 0.1), true);
        c.stroke(kInk, 1);
    }
    c.ellipse(cx, cy, R * 0.12, R * 0.7);
    c.fill(kInk);
}

void drawBirdFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const bool crane = s.pathHas("xianhe");
    const double cx = f.width / 2, cy = f.height / 2, R = side(f) * 0.45;
    // Cairo's y grows downwards, so a positive flap lifts the wing tips.
    const double flap = std::sin(f.phase * 2 * M_PI);
    const Colour body = crane ? Colour::rgb(0xF4F2EC) : Colour::rgb(0x8A6A4A);
    cairo_t* cr = c.cr();
    // Wings up and down.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * R * 0.1, cy);
        cairo_curve_to(cr, cx + side * R * 0.6, cy - flap * R * 0.9, cx + side * R * 1.2, cy - flap * R * 0.8,
                       cx + side * R * 1.6, cy - flap * R * 0.6);
        cairo_line_to(cr, cx + side * R * 0.3, cy + R * 0.1);
        cairo_close_path(cr);
        c.fill(body, true);
        c.stroke(kInk, 1);
        if (crane) {
            c.ellipse(cx + side * R * 1.45, cy - flap * R * 0.6, R * 0.18, R * 0.1);
            c.fill(kInk);
        }
    }
    c.ellipse(cx, cy, R * 0.4, R * 0.16);
    c.fill(body, true);
    c.stroke(kInk, 1);
    c.ellipse(cx + R * 0.5, cy - R * 0.05, R * 0.13, R * 0.12);
    c.fill(body, true);
    c.stroke(kInk, 1);
    if (crane) {
        c.ellipse(cx + R * 0.52, cy - R * 0.14, R * 0.05, R * 0.04);
        c.fill(Colour::rgb(0xD02020));
    }
    c.polygon({{cx + R * 0.62, cy - R * 0.08}, {cx + R * (crane ? 0.95 : 0.78), cy - R * 0.02}, {cx + R * 0.62, cy + R * 0.02}});
    c.fill(crane ? Colour::rgb(0x5A4A3A) : Colour::rgb(0xE0A030));
}

void drawFlagFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    cairo_t* cr = c.cr();
    const double pole = f.width * 0.12;
    c.rect({pole - 3, f.height * 0.02, 6, f.height * 0.96});
    c.fill(Colour::rgb(0x6A4A2A), true);
    c.stroke(kInk, 1);
    const Colour cloth = tone(s, 0xC0302A);
    const double top = f.height * 0.06, h = f.height * 0.4, w = f.width * 0.82;
    cairo_new_path(cr);
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // The factor t pins the cloth at the pole and lets it swing by up to a tenth of h at the
        // free end. Subtracting the phase sends the ripple away from the pole, one full wave a
        // cycle.
        const double wave = std::sin(t * 3 * M_PI - f.phase * 2 * M_PI) * h * 0.1 * t;
        if (i == 0)
            cairo_move_to(cr, pole, top + wave);
        else
            cairo_line_to(cr, pole + w * t, top + wave);
    }
    // The lower edge is walked back with the same wave, so the cloth keeps its height and the path
    // closes at the pole; both formulas must change together.
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        const double wave = std::sin(t * 3 * M_PI - f.phase * 2 * M_PI) * h * 0.1 * t;
        cairo_line_to(cr, pole + w * t, top + h + wave);
    }
    cairo_close_path(cr);
    c.fillVertical(lighter(cloth, 0.15), darker(cloth, 0.2), top, top + h, true);
    c.stroke(Colour::rgb(0xE2B85C), 2);
}

void drawSparkleFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const std::string stem = s.stem();
    const double cx = f.width / 2, cy = f.height / 2, R = side(f) / 2;
    Random rnd(s.seed);
    if (stem == "status_poison") {
        for (int i = 0; i < 6; ++i) {
            const double x = f.width * rnd.range(0.2, 0.8);
            // Bubbles rise from 0.9 to 0.1 of the height and wrap: a start of 0.7 at phase 0.5
            // becomes 0.2, which puts the bubble at 0.74.
            const double y = f.height * (0.9 - std::fmod(rnd.range(0, 1) + f.phase, 1.0) * 0.8);
            const double r = R * rnd.range(0.06, 0.12);
            c.ellipse(x, y, r, r);
            c.fill(Colour::rgb(0x7AE05A, 0.6), true);
            c.stroke(Colour::rgb(0x2A6A1A, 0.8), 1.5);
        }
        return;
    }
    if (stem == "status_combo") {
        cairo_t* cr = c.cr();
        for (int i = 0; i < 3; ++i) {
            const double a = -0.6 + i * 0.5 + f.phase * 0.4;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, R * (0.55 + 0.12 * i), a, a + 1.2);
            c.stroke(Colour::rgb(0xFFFFFF, 0.85 * (1 - f.phase * 0.6)), std::max(2.0, R * 0.05));
        }
        return;
    }
    if (stem == "plank") {
        // A board that cracks in two.
        const double gap = f.phase * R * 0.25;
        for (int side : {-1, 1}) {
            Saved sv(c);
            cairo_translate(c.cr(), cx + side * gap, cy);
            cairo_rotate(c.cr(), side * f.phase * 0.3);
            // Both halves meet at the local origin, so each turns about the broken edge and its
            // outer end drops.
            c.rect({side < 0 ? -R * 0.9 : 0, -R * 0.18, R * 0.9, R * 0.36});
            c.fillVertical(Colour::rgb(0xC08A4A), Colour::rgb(0x7A4A1A), -R * 0.18, R * 0.18, true);
            c.stroke(kInk, 1.5);
        }
        return;
    }
    // No return here: the stars below are drawn over the arrow.
    if (stem == "lvUp" || stem == "up") {
        // An arrow of light rising.
        const double rise = f.phase * f.height * 0.25;
        shapes::arrow(c, Box{cx - R * 0.35, cy - R * 0.5 - rise + f.height * 0.1, R * 0.7, R * 0.9}, Colour::rgb(0xFFD84A, 0.9), -90);
        c.glow(cx, cy, R * 0.8, R * 0.8, Colour::rgb(0xFFE89A, 0.3 * (1 - f.phase)), 1.4);
    }
    // Stars bursting out and fading.
    const Colour col = tone(s, 0xFFE27A);
    for (int i = 0; i < 7; ++i) {
        // The random draws come in a fixed order from one seed, so each star keeps its direction
        // and flies out from 0.2 to 0.9 of R, times its own factor.
        const double a = rnd.range(0, 2 * M_PI), d = R * (0.2 + 0.7 * f.phase) * rnd.range(0.6, 1.0);
        shapes::sparkle(c, cx + std::cos(a) * d, cy + std::sin(a) * d, R * rnd.range(0.08, 0.16),
                        col.withAlpha(0.95 * (1 - f.phase * 0.7)));
    }
}

}  // namespace

// The drawing functions are local to this file, so a sheet reaches them through the family names
// given here.
void registerEffects() {
    addSheetFamily("glowSheet", drawGlowFrame);
    addSheetFamily("fire", drawFireFrame);
    addSheetFamily("smoke", drawSmokeFrame);
    addSheetFamily("burst", drawBurstFrame);
    addSheetFamily("butterfly", drawButterflyFrame);
    addSheetFamily("bird", drawBirdFrame);
    addSheetFamily("flag", drawFlagFrame);
    addSheetFamily("sparkle", drawSparkleFrame);
}

}  // namespace artgen
