// Panels, plates, buttons, bars, digits, frames and the other flat pieces of the interface.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Family.h"
#include "tools/artgen/families/Shapes.h"

namespace artgen {

namespace {

bool bigBackdrop(const Spec& s) {
    return s.width >= 700 && s.height >= 700;
}

void drawPanel(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Colour base = s.colour;
    const Box b = c.box();
    if (base.a <= 0.01) {
        // A see-through panel is an ornamental border over what lies beneath it.
        shapes::ornateBorder(c, b.inset(2), Colour::rgb(0xC8A060, 0.9), std::max(3.0, std::min(b.w, b.h) * 0.012));
        return;
    }
    if (std::min(b.w, b.h) <= 8) {
        c.rect(b);
        c.fillVertical(lighter(base, 0.2), darker(base, 0.2), 0, b.h);
        return;
    }
    if (bigBackdrop(s)) {
        shapes::backdrop(c, base, s.seed);
    } else {
        // An opaque face keeps square corners: every pixel opaque lets the renderer copy it
        // without blending, which matters for panels stretched over the screen.
        const double r = base.a >= 0.99 ? 0 : std::clamp(std::min(b.w, b.h) * 0.08, 2.0, 16.0);
        shapes::framedPanel(c, b, base, r, s.seed);
    }
    if (!s.label.empty()) d.labels.push_back(plateLabel(c, s, st, b.inset(b.w * 0.08, b.h * 0.08)));
}

void drawPlate(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Box b = c.box();
    const Colour base = s.colour;
    LabelStyle style;
    if (base.a <= 0.1) {
        // A bare label: readable over whatever it is put on.
        style.outline = true;
        style.prefer = {Colour::rgb(0xFFE7A8)};
        d.labels.push_back(plateLabel(c, s, st, b, style));
        return;
    }
    Box text = b;
    if (b.h > b.w * 1.6) {
        text = shapes::scrollPlate(c, b, base);  // a hanging name scroll
    } else if (b.w > b.h * 2.2) {
        text = shapes::ribbonPlate(c, b, base, s.seed);
    } else {
        text = shapes::badgePlate(c, b, base);
    }
    d.labels.push_back(plateLabel(c, s, st, text, style));
}

bool roundish(const Box& b) {
    return std::abs(b.w - b.h) < 0.16 * std::max(b.w, b.h);
}

void drawButton(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const bool pressed = s.pathHas("_over.") || s.num("pressed", 0) != 0;
    const Box b = c.box();
    const std::string picture = s.text("picture");
    if (!picture.empty()) {
        // A button that is a picture: the activity column's icons carry their names beneath them.
        shapes::emblem(c, b, s.colour, pressed, "", s.seed, picture);
        return;
    }
    const bool emblem = roundish(b) && b.w >= 80 && characters(s.label).size() >= 2 && s.text("shape") != "round";
    if (emblem) {
        // An icon button: an emblem with its picture, the name on a band beneath.
        const Box face = shapes::emblem(c, b, s.colour, pressed, s.label, s.seed);
        if (!s.label.empty()) {
            LabelStyle style;
            style.wrap = false;
            d.labels.push_back(plateLabel(c, s, st, face, style));
        }
        return;
    }
    const Box face = shapes::buttonFace(c, b, s.colour, pressed, roundish(b) || s.text("shape") == "round");
    if (!s.label.empty()) {
        LabelStyle style;
        style.prefer = {Colour::rgb(0xFFF4D8)};
        d.labels.push_back(plateLabel(c, s, st, face, style));
    }
}

void drawDigit(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    if (s.label.empty()) return;
    const Colour ink = s.colour.a <= 0.1 ? Colour::rgb(0xFFE7A8) : s.colour.withAlpha(1);
    d.labels.push_back(shapes::fillingGlyphs(c, st.font, s.label, c.box(), ink, st.labelStyle.colour));
}

void drawBar(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const std::string stem = s.stem();
    const bool track = stem.find("Bg") != std::string::npos || stem.find("_bg") != std::string::npos ||
                       stem.find("BG") != std::string::npos || stem.find("Frame") != std::string::npos ||
                       stem.find("_back") != std::string::npos;
    shapes::bar(c, b, s.colour, track);
}

void drawGlow(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    Colour col = s.colour;
    if (col.a >= 0.99) col.a = 0.55;  // a light is never opaque
    const std::string stem = s.stem();
    const bool rays = s.pathHas("/light/light") && b.w >= 300;
    if (s.pathHas("halo") || rays) {
        shapes::sunburst(c, b, col, 14, s.seed);
        return;
    }
    if (!roundish(b)) {
        shapes::softRect(c, b, col);  // a row or a button lit from behind
        return;
    }
    if (b.w <= 48) {
        shapes::sparkle(c, b.cx(), b.cy(), b.w / 2, col.withAlpha(std::max(col.a, 0.8)));
        return;
    }
    c.glow(b.cx(), b.cy(), b.w / 2, b.h / 2, col, 1.4);
}

void drawFill(Canvas& c, const Spec& s, Studio&, Drawn&) {
    c.rect(c.box());
    c.fill(s.colour);
}

void drawHalfMask(Canvas& c, const Spec&, Studio&, Drawn&) {
    const Box b = c.box();
    c.rect(b);
    c.fill({0, 0, 0, 1});
    const double border = std::max(2.0, std::min(b.w, b.h) / 32);
    c.rect({border, border, std::floor(b.w / 2) - border, b.h - 2 * border});
    c.fill({1, 1, 1, 1});
}

// A mask for a horizontal strip: white in the middle, ramping to black at both ends.
void drawEdgeFade(Canvas& c, const Spec&, Studio&, Drawn&) {
    const Box b = c.box();
    c.rect(b);
    c.fill({1, 1, 1, 1});
    const double ramp = std::max(1.0, std::min(b.w / 6, 90.0));
    for (int i = 0; i < static_cast<int>(std::ceil(ramp)); ++i) {
        const double v = (i + 0.5) / ramp;
        for (const double x : {double(i), b.w - 1 - i}) {
            c.rect({x, 0, 1, b.h});
            c.fill({v, v, v, 1});
        }
    }
}

void drawFrame(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const Colour col = s.colour.a <= 0.01 ? Colour::rgb(0xD8B060) : s.colour;
    if (roundish(b) && (s.label == "圈" || s.pathHas("head_frame")))
        shapes::ring(c, b, col);
    else
        shapes::ornateBorder(c, b.inset(1), col, std::max(3.0, std::min(b.w, b.h) * 0.06));
}

// A progress ring: a solid band round a clear middle, so that the picture it circles shows through
// and any arc of it, cut by a progress mask, reads as its share of the whole. The band is shaded
// across its width like a metal hoop and edged inside and out.
void drawRing(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const double outer = std::min(b.w, b.h) / 2 - 1;
    const double band = std::max(4.0, outer * 0.16);
    const double inner = outer - band;
    if (inner <= 1) return;
    const Colour col = s.colour.a < 0.1 ? Colour::rgb(0xFFD24A) : s.colour.withAlpha(std::max(s.colour.a, 0.92));
    cairo_t* cr = c.cr();
    auto annulus = [&](double from, double to) {
        cairo_new_path(cr);
        cairo_arc(cr, b.cx(), b.cy(), to, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, b.cx(), b.cy(), from, 2 * M_PI, 0);
    };
    {
        Saved keep(c);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        annulus(inner, outer);
        cairo_pattern_t* p = cairo_pattern_create_radial(b.cx(), b.cy(), inner, b.cx(), b.cy(), outer);
        for (const auto& [t, tone] : {std::pair{0.0, darker(col, 0.3)}, {0.45, lighter(col, 0.35)}, {1.0, darker(col, 0.2)}})
            cairo_pattern_add_color_stop_rgba(p, t, tone.r, tone.g, tone.b, tone.a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    const double edge = std::max(1.0, band * 0.12);
    for (const double r : {outer - edge / 2, inner + edge / 2}) {
        c.ellipse(b.cx(), b.cy(), r, r);
        c.stroke(darker(col, 0.55), edge);
    }
}

void drawLine(Canvas& c, const Spec& s, Studio&, Drawn&) {
    shapes::divider(c, c.box(), s.colour);
}

void drawDot(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    if (s.pathHas("star_light")) {
        shapes::sparkle(c, b.cx(), b.cy(), b.w / 2, s.colour);
        return;
    }
    if (s.pathHas("whitePoint")) {
        c.glow(b.cx(), b.cy(), b.w / 2, b.h / 2, s.colour.withAlpha(0.95), 1.2);
        return;
    }
    shapes::gem(c, b, s.colour);
}

void drawArrow(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const double angle = s.num("angle", s.label == "↓" ? 90 : s.pathHas("angle") ? 90 : 0);
    shapes::arrow(c, b, s.colour.a < 0.1 ? Colour::rgb(0xFFD24A) : s.colour, angle);
}

void drawCheck(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const bool on = s.pathHas("_over") || s.pathHas("On") || s.label == "✓" || s.label == "√";
    shapes::checkBox(c, c.box(), s.colour, on);
}

void drawFlower(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    if (s.pathHas("heart")) {
        shapes::heart(c, b.inset(b.w * 0.08), s.colour);
    } else if (s.pathHas("huawen") || b.w > b.h * 2.5) {
        shapes::floralBand(c, b, s.colour);
    } else {
        const bool empty = s.pathHas("empty");
        shapes::blossom(c, b.cx(), b.cy(), std::min(b.w, b.h) * 0.46, s.colour, empty);
    }
}

void drawBubble(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    if (s.num("tail", 0) != 0) {
        // The pointer under a bubble: a wedge of its face, edged on its slanted sides only, so it joins
        // the bubble's bottom edge.
        c.polygon({{b.x, b.y}, {b.right(), b.y}, {b.cx(), b.bottom()}});
        c.fill(s.colour, true);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), b.x + 0.5, b.y);
        cairo_line_to(c.cr(), b.cx(), b.bottom() - 0.5);
        cairo_line_to(c.cr(), b.right() - 0.5, b.y);
        c.stroke(darker(s.colour, 0.45), 1.5);
        return;
    }
    shapes::speechBubble(c, b, s.colour);
}

void drawCloud(Canvas& c, const Spec& s, Studio&, Drawn&) {
    shapes::cloud(c, c.box(), s.colour, s.seed);
}

void drawShadow(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    Colour col = s.colour;
    if (col.a >= 0.99) col.a = 0.45;
    c.glow(b.cx(), b.cy(), b.w / 2, b.h / 2, col, 0.9);
}

void drawSeal(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Box face = shapes::seal(c, c.box(), s.colour, s.seed);
    if (s.label.empty()) return;
    LabelStyle style;
    style.prefer = {Colour::rgb(0xFFF0D8)};
    d.labels.push_back(plateLabel(c, s, st, face, style));
}

void drawStamp(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Colour ink = s.colour.a < 0.1 ? Colour::rgb(0xC0302A) : s.colour;
    const Box face = shapes::stamp(c, c.box(), ink);
    LabelStyle style;
    style.colour = st.labelStyle.colour ? st.labelStyle.colour : std::optional<Colour>(ink.withAlpha(1));
    style.outline = true;
    style.wrap = false;
    d.labels.push_back(drawLabel(c, st.font, s.label, face, style));
}

void drawMedal(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Colour col = s.colourGiven ? s.colour : Colour::rgb(0xC89A3A);
    const Box face = shapes::medal(c, c.box(), col);
    if (!s.label.empty()) d.labels.push_back(plateLabel(c, s, st, face));
}

void drawCross(Canvas& c, const Spec& s, Studio&, Drawn&) {
    // A mark struck over what is done: two strokes, the picture beneath still showing.
    const Box b = c.box().inset(std::min(c.width(), c.height()) * 0.12);
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, b.right(), b.bottom());
        cairo_move_to(cr, b.right(), b.y);
        cairo_line_to(cr, b.x, b.bottom());
        const double w = std::min(b.w, b.h) * (pass ? 0.14 : 0.22);
        c.stroke(pass ? s.colour.withAlpha(std::max(s.colour.a, 0.85)) : Colour::rgb(0x2A0A06, 0.7), w);
    }
}

void drawKnife(Canvas& c, const Spec& s, Studio&, Drawn&) {
    // A blade standing point up, its guard and grip below.
    const Box b = c.box();
    const double w = b.w, h = b.h;
    const Colour steel = s.colourGiven ? s.colour : Colour::rgb(0xC8C8D2);
    c.polygon({{w * 0.5, 0}, {w * 0.85, h * 0.12}, {w * 0.8, h * 0.68}, {w * 0.2, h * 0.68}, {w * 0.15, h * 0.12}});
    c.fillVertical(lighter(steel, 0.4), darker(steel, 0.15), 0, h * 0.68, true);
    c.stroke(Colour::rgb(0x2A2A30), std::max(1.0, w * 0.06));
    c.rect({0, h * 0.68, w, h * 0.07});
    c.fill(Colour::rgb(0xD8A840), true);
    c.stroke(Colour::rgb(0x4A3010), 1);
    c.rect({w * 0.3, h * 0.75, w * 0.4, h * 0.25});
    c.fill(Colour::rgb(0x6A2A1A), true);
    c.stroke(Colour::rgb(0x2A1008), 1);
}

void drawSpinner(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const double r = std::min(b.w, b.h) * 0.36;
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * M_PI * i / 10;
        const double dot = std::min(b.w, b.h) * (0.05 + 0.006 * i);
        c.ellipse(b.cx() + r * std::cos(a), b.cy() + r * std::sin(a), dot, dot);
        c.fill(s.colour.withAlpha(0.25 + 0.075 * i));
    }
}

void drawDesk(Canvas& c, const Spec& s, Studio&, Drawn&) {
    shapes::desk(c, c.box(), s.colour, s.seed, !s.pathHas("table"));
}

// An atlas page of a skeletal figure: each region drawn by its own family where the atlas cuts it
// ("regions": {"x", "y", "width", "height", "family", "colour", and that family's fields}).
// Regions carry no labels: the figure's parts are pictures, not plates.
void drawAtlas(Canvas& c, const Spec& s, Studio& st, Drawn&) {
    if (!s.entry || !s.entry->contains("regions") || !(*s.entry)["regions"].is_array()) return;
    for (const auto& r : (*s.entry)["regions"]) {
        if (!r.is_object()) continue;
        const int x = r.value("x", 0), y = r.value("y", 0), w = r.value("width", 0), h = r.value("height", 0);
        const Drawer* draw = imageFamily(r.value("family", "panel"));
        if (!draw || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s.width || y + h > s.height) continue;
        Spec part = s;
        part.width = w;
        part.height = h;
        part.family = r.value("family", "panel");
        part.label.clear();
        part.entry = &r;
        if (r.contains("colour") && r["colour"].is_string()) part.colourGiven = parseColour(r["colour"].get<std::string>(), part.colour);
        Canvas piece(w, h);
        Drawn ignored;
        (*draw)(piece, part, st, ignored);
        c.paint(piece, x, y);
    }
}

}  // namespace

void registerSurfaces() {
    addImageFamily("atlas", drawAtlas);
    addImageFamily("panel", drawPanel);
    addImageFamily("plate", drawPlate);
    addImageFamily("button", drawButton);
    addImageFamily("digit", drawDigit);
    addImageFamily("bar", drawBar);
    addImageFamily("glow", drawGlow);
    addImageFamily("fill", drawFill);
    addImageFamily("halfMask", drawHalfMask);
    addImageFamily("edgeFade", drawEdgeFade);
    addImageFamily("frame", drawFrame);
    addImageFamily("ring", drawRing);
    addImageFamily("line", drawLine);
    addImageFamily("dot", drawDot);
    addImageFamily("arrow", drawArrow);
    addImageFamily("check", drawCheck);
    addImageFamily("flower", drawFlower);
    addImageFamily("bubble", drawBubble);
    addImageFamily("cloud", drawCloud);
    addImageFamily("shadow", drawShadow);
    addImageFamily("seal", drawSeal);
    addImageFamily("stamp", drawStamp);
    addImageFamily("medal", drawMedal);
    addImageFamily("desk", drawDesk);
    addImageFamily("spinner", drawSpinner);
    addImageFamily("cross", drawCross);
    addImageFamily("knife", drawKnife);
}

}  // namespace artgen
