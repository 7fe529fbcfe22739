// Places: buildings, the city map with its buildings where the map screen puts their buttons,
// chapter maps with the road through their strongholds, the street of the city visits, scenes.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Family.h"
#include "tools/artgen/families/People.h"
#include "tools/artgen/families/Shapes.h"

namespace artgen {

namespace {

const Colour kInk = Colour::rgb(0x24160C);
const Colour kGold = Colour::rgb(0xE2B85C);
const Colour kRed = Colour::rgb(0xA8281E);

// The look of a building. Three values of extra, tents, boat and arch, replace the hall with a
// picture of their own in drawStructure(); other values add a mark to the hall or leave it plain.
struct Style {
    Colour roof = Colour::rgb(0x4A5560), wall = Colour::rgb(0xE8DCC0), column = kRed;
    int tiers = 1;
    std::string extra;  // "lanterns", "drum", "flags", "bars", "tents", "arch", "boat", "tree", "tower", "fire"
};

// Looks the kind up by its exact name. An unknown kind is not an error: it keeps the defaults, a
// hall of one storey with no mark.
Style styleFor(const std::string& kind) {
    struct Row {
        const char* kind;
        std::uint32_t roof, wall;
        int tiers;
        const char* extra;
    };
    // 0 keeps the default tone.
    static const Row rows[] = {
        {"palace", 0xE0A828, 0xB83A2A, 2, ""},   {"mansion", 0, 0, 1, "lanterns"},
        {"fort", 0x4A4A50, 0x9A928A, 1, "gateArch"}, {"pavilion", 0x3A7A6A, 0, 2, "banner"},
        {"yamen", 0x3A3A44, 0, 1, "drum"},      {"camp", 0, 0, 1, "tents"},
        {"academy", 0x3A6A3A, 0, 1, "tree"},    {"prison", 0x3A3A3A, 0x6A645C, 1, "bars"},
        {"market", 0x8A3A2A, 0, 1, "arch"},     {"alliance", 0x2A4A7A, 0, 1, "flags"},
        {"banquet", 0x7A2A2A, 0, 2, "lanterns"}, {"harbour", 0, 0, 1, "boat"},
        {"tower", 0x2A5A5A, 0, 3, "tower"},     {"shop", 0x5A4A3A, 0, 1, "sign"},
        {"temple", 0xC8962A, 0xC8B48A, 1, "tree"}, {"teahouse", 0x3A5A3A, 0, 2, "lanterns"},
        {"burning", 0, 0, 1, "fire"},
    };
    Style s;
    for (const auto& r : rows) {
        if (kind != r.kind) continue;
        // Because 0 stands for the default, pure black cannot be given as a roof or wall colour in
        // the table.
        if (r.roof) s.roof = Colour::rgb(r.roof);
        if (r.wall) s.wall = Colour::rgb(r.wall);
        s.tiers = r.tiers;
        s.extra = r.extra;
    }
    return s;
}

// A curved roof over [x0, x1] from its eaves at `eaveY` up to the ridge at `ridgeY`.
void roof(Canvas& c, double x0, double x1, double eaveY, double ridgeY, const Colour& tile) {
    cairo_t* cr = c.cr();
    // y grows downwards, so ridgeY must be smaller than eaveY for the lift to turn the eave tips
    // upwards. For a roof from 0 to 100 with eaves at 50 and ridge at 30, the lift is 7: the tips
    // stand at -6 and 106 across and 43 down, and the ridge runs from 22 to 78.
    const double w = x1 - x0, lift = (eaveY - ridgeY) * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - w * 0.06, eaveY - lift);
    cairo_curve_to(cr, x0 + w * 0.08, eaveY, x0 + w * 0.12, eaveY, x0 + w * 0.2, eaveY);
    cairo_line_to(cr, x1 - w * 0.2, eaveY);
    cairo_curve_to(cr, x1 - w * 0.12, eaveY, x1 - w * 0.08, eaveY, x1 + w * 0.06, eaveY - lift);
    cairo_curve_to(cr, x1 - w * 0.05, eaveY - lift * 0.8, x1 - w * 0.15, ridgeY + lift * 0.5, x1 - w * 0.22, ridgeY);
    cairo_line_to(cr, x0 + w * 0.22, ridgeY);
    cairo_curve_to(cr, x0 + w * 0.15, ridgeY + lift * 0.5, x0 + w * 0.05, eaveY - lift * 0.8, x0 - w * 0.06, eaveY - lift);
    cairo_close_path(cr);
    // The final true keeps the outline for the ink stroke on the next line; this file uses that
    // pairing of fill and stroke throughout.
    c.fillVertical(lighter(tile, 0.2), darker(tile, 0.25), ridgeY, eaveY, true);
    c.stroke(kInk, std::max(1.0, w * 0.008));
    // Rows of tiles.
    for (int i = 1; i < 8; ++i) {
        // Divides the ridge into eight parts and draws the seven inner lines, at 29, 36 and so on
        // to 71 for a roof 100 wide.
        const double x = x0 + w * 0.22 + (w * 0.56) * i / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, x, ridgeY + 2);
        cairo_line_to(cr, x0 + w * (0.04 + 0.92 * (x - x0) / w), eaveY - 1);
        c.stroke(darker(tile, 0.35).withAlpha(0.6), std::max(1.0, w * 0.006));
    }
    c.rect({x0 + w * 0.2, ridgeY - (eaveY - ridgeY) * 0.12, w * 0.6, (eaveY - ridgeY) * 0.14});
    c.fill(darker(tile, 0.4));
    for (double x : {x0 + w * 0.19, x1 - w * 0.21}) {
        c.polygon({{x, ridgeY + 2}, {x + w * 0.02, ridgeY - (eaveY - ridgeY) * 0.35}, {x + w * 0.04, ridgeY + 2}});
        c.fill(darker(tile, 0.45));
    }
}

// One storey: columns and walls between `top` and `bottom`, the door in the middle.
void storey(Canvas& c, double x0, double x1, double top, double bottom, const Style& st, bool door) {
    const double w = x1 - x0, h = bottom - top;
    c.rect({x0, top, w, h});
    c.fillVertical(st.wall, darker(st.wall, 0.15), top, bottom, true);
    c.stroke(kInk, std::max(1.0, w * 0.006));
    // Setting the lowest bit makes the number of bays odd, so there is a middle one for the door,
    // and the least is 3. A storey 200 wide and 60 high gives 200 / 33, cut to 6, then 7. The
    // floor of 12 stops a very low storey from dividing by almost nothing and filling up with
    // columns.
    const int cols = std::max(2, int(w / std::max(12.0, h * 0.55))) | 1;
    // One more column than bays, so both ends of the wall are closed.
    for (int i = 0; i <= cols; ++i) {
        const double x = x0 + w * i / cols;
        c.rect({x - w * 0.015, top, w * 0.03, h});
        c.fill(st.column);
    }
    // Lattice windows in the bays beside the door.
    for (int i = 0; i < cols; ++i) {
        const double bx = x0 + w * i / cols, bw = w / cols;
        // Integer division finds the centre: 7 / 2 is 3, with three bays on either side. When door
        // is false this bay gets a window like the rest, which is how upper storeys look.
        const bool middle = i == cols / 2;
        if (middle && door) {
            c.rect({bx + bw * 0.18, top + h * 0.25, bw * 0.64, h * 0.75});
            c.fillVertical(Colour::rgb(0x8A1E14), Colour::rgb(0x5A120C), top, bottom, true);
            c.stroke(kInk, 1);
            for (int k = 0; k < 3; ++k)
                for (int side : {-1, 1}) {
                    c.ellipse(bx + bw * 0.5 + side * bw * 0.16, top + h * (0.45 + 0.15 * k), bw * 0.03, bw * 0.03);
                    c.fill(kGold);
                }
            continue;
        }
        const Box win{bx + bw * 0.2, top + h * 0.25, bw * 0.6, h * 0.45};
        c.rect(win);
        c.fill(Colour::rgb(0x5A3A22), true);
        c.stroke(kInk, 1);
        for (int k = 1; k < 3; ++k) {
            // Taking off 0.75 centres the bar of 1.5 on its third of the window.
            c.rect({win.x + win.w * k / 3 - 0.75, win.y, 1.5, win.h});
            c.fill(Colour::rgb(0xD8B070));
            c.rect({win.x, win.y + win.h * k / 3 - 0.75, win.w, 1.5});
            c.fill(Colour::rgb(0xD8B070));
        }
    }
}

// Paints a building of the given kind to fill the box, on whatever the canvas already holds. The
// camp, harbour and market branches return early; the rest share one hall and then receive their
// mark on top. The seed matters only for kinds with a tree.
void drawStructure(Canvas& c, const Box& b, const std::string& kind, std::uint32_t seed) {
    const Style st = styleFor(kind);
    const double baseH = b.h * 0.1;
    const Box ground{b.x, b.bottom() - baseH, b.w, baseH};
    if (st.extra == "tents") {
        // A camp: tents and flags inside a palisade.
        for (int i = 0; i < 3; ++i) {
            // The tents stand at 0.22, 0.50 and 0.78 of the width, and i % 2 makes the middle one
            // lower. At 0.3 wide they overlap a little, the later one in front.
            const double cx = b.x + b.w * (0.22 + 0.28 * i), w = b.w * 0.3, top = b.y + b.h * (0.4 + 0.1 * (i % 2));
            c.polygon({{cx - w / 2, b.bottom() - baseH}, {cx, top}, {cx + w / 2, b.bottom() - baseH}});
            c.fillVertical(Colour::rgb(0xE8DCC0), Colour::rgb(0xA8987A), top, b.bottom(), true);
            c.stroke(kInk, 1.5);
            c.polygon({{cx - w * 0.1, b.bottom() - baseH}, {cx, top + (b.bottom() - top) * 0.4}, {cx + w * 0.1, b.bottom() - baseH}});
            c.fill(Colour::rgb(0x3A2A1A));
        }
        for (double x : {b.x + b.w * 0.1, b.right() - b.w * 0.12}) {
            c.rect({x, b.y + b.h * 0.1, 3, b.h * 0.8});
            c.fill(Colour::rgb(0x5A3A1A));
            c.polygon({{x + 3, b.y + b.h * 0.1}, {x + 3 + b.w * 0.14, b.y + b.h * 0.16}, {x + 3, b.y + b.h * 0.24}});
            c.fill(kRed);
        }
        for (int i = 0; i < 14; ++i) {
            // Dividing by 13 puts the first of the 14 stakes on the left edge and the last on the
            // right. They come after the tents so that the palisade stands in front.
            const double x = b.x + b.w * i / 13.0;
            c.polygon({{x - b.w * 0.02, b.bottom()}, {x, b.bottom() - baseH * 2.2}, {x + b.w * 0.02, b.bottom()}});
            c.fill(Colour::rgb(0x7A5A32), true);
            c.stroke(kInk, 0.8);
        }
        return;
    }
    if (st.extra == "boat") {
        // A pier and a boat with its sail.
        c.rect({b.x, b.y + b.h * 0.72, b.w, b.h * 0.28});
        c.fillVertical(Colour::rgb(0x4A8AB0), Colour::rgb(0x2A5A80), b.y + b.h * 0.72, b.bottom());
        c.rect({b.x, b.y + b.h * 0.62, b.w * 0.4, b.h * 0.1});
        c.fill(Colour::rgb(0x8A6A3A), true);
        c.stroke(kInk, 1);
        const double bx = b.x + b.w * 0.62, by = b.y + b.h * 0.76;
        c.polygon({{bx - b.w * 0.3, by - b.h * 0.08}, {bx + b.w * 0.32, by - b.h * 0.1}, {bx + b.w * 0.22, by + b.h * 0.06}, {bx - b.w * 0.22, by + b.h * 0.06}});
        c.fillVertical(Colour::rgb(0x9A6A3A), Colour::rgb(0x5A3A1A), by - b.h * 0.1, by + b.h * 0.06, true);
        c.stroke(kInk, 1.5);
        // The mast ends at 0.68 of the height, level with the hull's upper left corner (0.76 -
        // 0.08).
        c.rect({bx - 2, b.y + b.h * 0.1, 4, b.h * 0.58});
        c.fill(Colour::rgb(0x5A3A1A));
        c.polygon({{bx + 2, b.y + b.h * 0.12}, {bx + b.w * 0.28, b.y + b.h * 0.5}, {bx + 2, b.y + b.h * 0.58}});
        c.fillVertical(Colour::rgb(0xF4ECD8), Colour::rgb(0xC8B890), b.y, by, true);
        c.stroke(kInk, 1.2);
        return;
    }
    if (st.extra == "arch") {
        // A memorial arch over the market street, stalls beneath.
        for (double x : {b.x + b.w * 0.12, b.right() - b.w * 0.18}) {
            c.rect({x, b.y + b.h * 0.3, b.w * 0.06, b.h * 0.6});
            c.fill(kRed, true);
            c.stroke(kInk, 1);
        }
        // Painted after the posts, so the eaves at 0.32 hide the post tops that start at 0.3.
        roof(c, b.x + b.w * 0.05, b.right() - b.w * 0.05, b.y + b.h * 0.32, b.y + b.h * 0.08, st.roof);
        c.rect({b.cx() - b.w * 0.18, b.y + b.h * 0.33, b.w * 0.36, b.h * 0.1});
        c.fill(Colour::rgb(0x1E3A5A), true);
        c.stroke(kGold, 1.5);
        for (int i = 0; i < 2; ++i) {
            const double x = b.x + b.w * (0.25 + 0.3 * i);
            c.rect({x, b.y + b.h * 0.62, b.w * 0.2, b.h * 0.26});
            c.fill(Colour::rgb(0x8A6A3A), true);
            c.stroke(kInk, 1);
            c.polygon({{x - b.w * 0.03, b.y + b.h * 0.62}, {x + b.w * 0.1, b.y + b.h * 0.52}, {x + b.w * 0.23, b.y + b.h * 0.62}});
            c.fill(i ? Colour::rgb(0xD0A040) : Colour::rgb(0x4A8A5A));
        }
        c.rect(ground);
        c.fill(Colour::rgb(0xA8A090));
        return;
    }
    // A hall: platform, storeys with roofs, then what marks what it is.
    c.rect(ground);
    c.fillVertical(Colour::rgb(0xC8C0B0), Colour::rgb(0x8A8478), ground.y, ground.bottom(), true);
    c.stroke(kInk, 1);
    const int tiers = st.tiers;
    // Several storeys start higher in the box to gain room. For a box 200 high with two tiers the
    // platform begins at 180 and the body at 44, so a storey gets 68: 42.16 for its wall and the
    // rest for its roof.
    const double bodyTop = b.y + b.h * (tiers > 1 ? 0.22 : 0.35);
    const double storeyH = (ground.y - bodyTop) / tiers;
    double x0 = b.x + b.w * 0.12, x1 = b.right() - b.w * 0.12;
    // Builds from the ground up, so an upper storey is painted over the roof below. Only the
    // ground floor has a door.
    for (int t = 0; t < tiers; ++t) {
        const double bottom = ground.y - storeyH * t, top = bottom - storeyH * 0.62;
        storey(c, x0, x1, top, bottom, st, t == 0);
        // The last roof stretches to 0.04 below the top of the box whatever the number of tiers;
        // lower roofs rise 0.3 of a storey above their wall.
        const double ridge = t == tiers - 1 ? b.y + b.h * 0.04 : top - storeyH * 0.3;
        roof(c, x0 - (x1 - x0) * 0.06, x1 + (x1 - x0) * 0.06, top + storeyH * 0.04, ridge, st.roof);
        // Taken from the present width on both sides, so a storey is 0.72 as wide as the one
        // beneath. In a box 100 wide that is 76, then 54.72.
        const double shrink = (x1 - x0) * 0.14;
        x0 += shrink;
        x1 -= shrink;
    }
    if (st.extra == "lanterns") {
        for (double x : {b.x + b.w * 0.2, b.right() - b.w * 0.2}) {
            const double y = ground.y - storeyH * 0.5;
            c.glow(x, y, b.w * 0.06, b.w * 0.06, Colour::rgb(0xFFB040, 0.5));
            c.ellipse(x, y, b.w * 0.035, b.w * 0.045);
            c.fill(Colour::rgb(0xE0301E), true);
            c.stroke(kInk, 1);
        }
    } else if (st.extra == "drum") {
        const double x = b.right() - b.w * 0.08, y = ground.y - storeyH * 0.35;
        c.ellipse(x, y, b.w * 0.07, b.w * 0.07);
        c.fill(Colour::rgb(0xB03020), true);
        c.stroke(kInk, 1.5);
        c.ellipse(x, y, b.w * 0.045, b.w * 0.045);
        c.fill(Colour::rgb(0xE8D8B8));
    } else if (st.extra == "flags" || st.extra == "banner") {
        for (double x : {b.x + b.w * 0.06, b.right() - b.w * 0.1}) {
            c.rect({x, b.y + b.h * 0.2, 3, ground.y - b.y - b.h * 0.2});
            c.fill(Colour::rgb(0x5A3A1A));
            c.rect({x + 3, b.y + b.h * 0.2, b.w * 0.06, b.h * 0.3});
            c.fill(st.extra == "flags" ? Colour::rgb(0x2A5AA0) : kRed, true);
            c.stroke(kGold, 1);
        }
    } else if (st.extra == "bars") {
        const Box wall{b.x + b.w * 0.02, ground.y - storeyH * 0.3, b.w * 0.96, storeyH * 0.3};
        c.rect(wall);
        c.fill(Colour::rgb(0x7A746A), true);
        c.stroke(kInk, 1);
        for (int i = 0; i < 9; ++i) {
            c.rect({wall.x + wall.w * (i + 0.5) / 9 - 1.5, wall.y - storeyH * 0.15, 3, storeyH * 0.45});
            c.fill(Colour::rgb(0x2A2A2A));
        }
    } else if (st.extra == "tree") {
        // The trunk stands on the platform line, near the left edge, partly in front of the hall.
        shapes::tree(c, b.x + b.w * 0.08, ground.y, b.h * 0.55, seed);
    } else if (st.extra == "sign") {
        c.rect({b.cx() - b.w * 0.2, b.y + b.h * 0.4, b.w * 0.4, b.h * 0.12});
        c.fill(Colour::rgb(0x1E2A3A), true);
        c.stroke(kGold, 1.5);
    } else if (st.extra == "gateArch") {
        // The dark opening is centred on the platform line, so its upper half forms the arch and
        // hides the ordinary door that storey() drew there.
        c.ellipse(b.cx(), ground.y, b.w * 0.18, storeyH * 0.5);
        c.fill(Colour::rgb(0x1A1410));
    }
}

// Settles the kind in three steps: the spec's own "building" text, then the first listed word
// found in the label, then its number along a street. Table order matters when a label holds two
// listed words, the earlier row winning. The result is never empty.
std::string buildingKind(const Spec& s) {
    const std::string kind = s.text("building");
    if (!kind.empty()) return kind;
    static const std::vector<std::pair<const char*, const char*>> byLabel = {
        {"府", "mansion"}, {"关", "fort"},    {"排行", "pavilion"}, {"衙门", "yamen"},  {"副本", "camp"},
        {"来袭", "burning"}, {"书院", "academy"}, {"牢", "prison"}, {"寻访", "market"}, {"皇宫", "palace"},
        {"联盟", "alliance"}, {"讨伐", "camp"}, {"宴", "banquet"}, {"通商", "harbour"}, {"翰林", "tower"},
    };
    for (const auto& [word, kind] : byLabel)
        if (s.label.find(word) != std::string::npos) return kind;
    static const char* street[] = {"shop", "teahouse", "temple", "mansion", "market", "shop", "banquet", "academy", "harbour", "tower", "mansion", "shop"};
    // Numbers count from 1, so 1 gives the first shop, 2 the teahouse and 13 the first shop again;
    // zero and negative numbers also land on the first. The 12 must stay equal to the length of
    // the list.
    return street[std::max(0, s.number - 1) % 12];
}

// Reports no label, since the picture carries no text. The seed reaches drawStructure(), so a
// building's tree stays the same from run to run.
void drawBuilding(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const std::string kind = buildingKind(s);
    drawStructure(c, c.box(), kind, s.seed);
    // A burning place is a plain hall with the camp's tents painted over it and three fiery glows
    // on top, so the order of these steps matters.
    if (kind == "burning") {
        drawStructure(c, c.box(), "camp", s.seed);
        for (int i = 0; i < 3; ++i)
            c.glow(c.width() * (0.25 + 0.25 * i), c.height() * 0.45, c.width() * 0.16, c.height() * 0.3,
                   Colour::rgb(0xFF6A20, 0.55), 1.2);
    }
}

// Grass with paths, water and trees: the ground a map is painted on.
void ground(Canvas& c, const Colour& base, std::uint32_t seed, bool river) {
    const Box b = c.box();
    c.rect(b);
    c.fillVertical(lighter(base, 0.12), darker(base, 0.12), 0, b.h);
    Random rnd(seed);
    // The number of patches follows the area, 60 for a map of 900 by 600, which keeps the grass
    // equally mottled at different sizes.
    for (int i = 0; i < int(b.w * b.h / 9000); ++i) {
        const double x = rnd.range(0, b.w), y = rnd.range(0, b.h), r = rnd.range(20, 60);
        c.glow(x, y, r, r * 0.6, (rnd.next() < 0.5 ? lighter(base, 0.25) : darker(base, 0.2)).withAlpha(0.25));
    }
    if (river) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // The river starts 20 before the left edge and ends 20 past the right.
        cairo_move_to(cr, -20, b.h * rnd.range(0.2, 0.35));
        cairo_curve_to(cr, b.w * 0.3, b.h * rnd.range(0.0, 0.3), b.w * 0.6, b.h * rnd.range(0.4, 0.7), b.w + 20, b.h * rnd.range(0.1, 0.3));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The true keeps the path, so a lighter stroke half as wide can run along the middle as
        // the current.
        c.stroke(Colour::rgb(0x3A7AA8), std::max(b.w, b.h) * 0.05, true);
        c.stroke(Colour::rgb(0x6AA8D0, 0.5), std::max(b.w, b.h) * 0.025);
    }
}

// Joins the points in the order given. Callers choose that order: the city map sorts its points by
// x, the chapter map keeps its pins as listed.
void road(Canvas& c, const std::vector<std::pair<double, double>>& points, double width, bool dashed) {
    if (points.size() < 2) return;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) {
        const auto [x0, y0] = points[i - 1];
        const auto [x1, y1] = points[i];
        // Both control points take the height midway between the ends, so the road leaves and
        // arrives vertically and joins smoothly at a point whose neighbours lie on opposite sides.
        // From (0, 0) to (100, 200) they are (0, 100) and (100, 100).
        cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One path is stroked up to three times, wide to narrow. The extra 4 leaves a dark border of 2
    // on either side of the road.
    c.stroke(Colour::rgb(0x6A5030, 0.8), width + 4, true);
    c.stroke(Colour::rgb(0xD8C08A), width, true);
    if (dashed) {
        const double dash[] = {width * 0.8, width * 0.8};
        cairo_set_dash(cr, dash, 2, 0);
        c.stroke(Colour::rgb(0x8A2A1A, 0.8), width * 0.25);
        // The dash pattern is part of the cairo state, so it is switched off again or later
        // outlines on this canvas would be dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The road surface stroke kept its path. Dropping it here prevents the next shape from being
    // joined to the road.
    cairo_new_path(cr);
}

// Lays the map down in layers: ground, road, wall, trees, then the buildings, so nothing covers a
// building but another one later in the list. A missing or malformed "buildings" list leaves a map
// with just its landscape.
void drawCityMap(Canvas& c, const Spec& s, Studio& st, Drawn&) {
    const Box b = c.box();
    ground(c, s.colour, s.seed, true);
    struct Placed {
        const Spec* spec;
        double x, y;
    };
    std::vector<Placed> placed;
    if (s.entry && s.entry->contains("buildings") && (*s.entry)["buildings"].is_array())
        for (const auto& item : (*s.entry)["buildings"]) {
            // An entry that is not an object, or whose picture the studio doesn't find, is
            // skipped. Placed keeps a bare pointer and doesn't own the spec.
            const Spec* spec = item.is_object() ? st.find(item.value("picture", "")) : nullptr;
            if (spec) placed.push_back({spec, item.value("x", 0.0), item.value("y", 0.0)});
        }
    // Roads between neighbouring buildings, then the city wall, trees away from the buildings.
    std::vector<std::pair<double, double>> byX;
    // x and y are a building's centre, so adding 0.45 of its height leads the road past its foot
    // rather than through its middle.
    for (const auto& p : placed) byX.push_back({p.x, p.y + p.spec->height * 0.45});
    std::sort(byX.begin(), byX.end());
    road(c, byX, 26, false);
    c.rect({0, 0, b.w, b.h * 0.06});
    c.fillVertical(Colour::rgb(0x8A8478), Colour::rgb(0x6A645A), 0, b.h * 0.06);
    for (int i = 0; i < int(b.w / 40); ++i) {
        c.rect({i * 40.0 + 6, b.h * 0.06, 24, 12});
        c.fill(Colour::rgb(0x7A746A));
    }
    // ground() has already used s.seed, so the seed is shifted by one to keep the trees from
    // landing on the same random places as the grass patches.
    Random rnd(s.seed + 1);
    // These are 70 tries rather than 70 trees: a spot near a building is dropped without a
    // replacement. A building 100 wide and 80 high keeps trees away where they are both within 100
    // across and 96 down from its centre.
    for (int i = 0; i < 70; ++i) {
        const double x = rnd.range(0, b.w), y = rnd.range(b.h * 0.1, b.h);
        bool clear = true;
        for (const auto& p : placed)
            if (std::abs(x - p.x) < p.spec->width * 0.7 + 30 && std::abs(y - p.y) < p.spec->height * 0.7 + 40) clear = false;
        if (clear) shapes::tree(c, x, y, rnd.range(50, 90), rnd.below(1 << 20));
    }
    for (const auto& p : placed) {
        // The building is drawn on a canvas of its own size by the drawer its family is registered
        // under, then copied to its place. Labels reported by that drawer go into a throwaway
        // Drawn, so the map reports none. An unregistered family leaves the piece undrawn.
        Canvas piece(p.spec->width, p.spec->height);
        Drawn ignored;
        if (const Drawer* d = imageFamily(p.spec->family)) (*d)(piece, *p.spec, st, ignored);
        // The shadow has to come before the piece, which stands on it.
        c.glow(p.x, p.y + p.spec->height * 0.45, p.spec->width * 0.55, p.spec->height * 0.12, {0, 0, 0, 0.35}, 1);
        c.paint(piece, p.x - p.spec->width / 2.0, p.y - p.spec->height / 2.0);
    }
}

void drawChapterMap(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    static const std::uint32_t lands[] = {0x6A8A4A, 0x8A8A5A, 0x5A7A5A, 0xA8905A, 0x6A7A8A, 0x7A6A4A};
    // The land colour repeats after six chapters and odd numbers get a river: chapter 7 uses the
    // second colour and has one. Negative numbers take the first colour.
    ground(c, Colour::rgb(lands[std::max(0, s.number) % 6]), s.seed, s.number % 2 == 1);
    Random rnd(s.seed);
    // Hills and trees beside the road.
    for (int i = 0; i < 10; ++i) {
        const double x = rnd.range(0, b.w), y = rnd.range(0, b.h);
        if (rnd.next() < 0.5)
            shapes::tree(c, x, y, rnd.range(50, 80), rnd.below(1 << 20));
        else
            shapes::rock(c, x, y, rnd.range(20, 40), rnd.below(1 << 20));
    }
    std::vector<std::pair<double, double>> pins;
    if (s.entry && s.entry->contains("pins") && (*s.entry)["pins"].is_array())
        for (const auto& p : (*s.entry)["pins"])
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                pins.push_back({b.cx() + p[0].get<double>(), b.cy() + p[1].get<double>()});
    // The road comes before the clearings, whose colour is partly transparent, so it shows through
    // faintly at a stronghold.
    road(c, pins, 22, true);
    for (const auto& [x, y] : pins) {
        c.glow(x, y + 8, 60, 20, {0, 0, 0, 0.3}, 1);
        c.ellipse(x, y, 52, 30);
        c.fill(Colour::rgb(0xC8B080, 0.6));
    }
}

void drawSky(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    c.rect(b);
    c.fillVertical(Colour::rgb(0x6AA0D8), lighter(Colour::rgb(0xC8DCE8), 0.1), 0, b.h);
    c.glow(b.w * 0.8, b.h * 0.25, b.h * 0.3, b.h * 0.3, Colour::rgb(0xFFF4C0, 0.8));
    Random rnd(s.seed);
    // Two mountain ranges, the far one pale and higher, the near one darker and starting 0.15 of
    // the height lower. The near range is painted second and covers the foot of the far one.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, b.h);
        for (double x = 0; x <= b.w; x += b.w / 24) cairo_line_to(cr, x, b.h * (0.55 + 0.15 * layer) - rnd.range(0, b.h * 0.25));
        // Goes down the right edge before closing, so the range is filled to the bottom of the
        // canvas.
        cairo_line_to(cr, b.w, b.h);
        cairo_close_path(cr);
        c.fill(layer ? Colour::rgb(0x5A7A8A) : Colour::rgb(0x8AA0B0));
    }
    for (int i = 0; i < 6; ++i) shapes::cloud(c, {rnd.range(0, b.w - 300), rnd.range(0, b.h * 0.3), 300, 100}, {1, 1, 1, 0.8}, rnd.below(1 << 20));
}

// A sky that scrolls up without end: it changes only across, so every scroll position looks alike
// and the two stacked copies meet without a seam.
void drawEndlessSky(Canvas& c, const Spec& s, Studio&, Drawn&) {
    // Both gradients below have equal y at their two ends and their rectangles span the full
    // height. Anything added here must be just as constant from top to bottom, or a seam will show
    // while scrolling.
    const Box b = c.box();
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, b.w, 0);
    const Colour edge = darker(s.colour, 0.35), middle = lighter(s.colour, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    c.rect(b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Random rnd(s.seed);
    for (int i = 0; i < 7; ++i) {
        const double x = rnd.range(0, b.w), w = rnd.range(20, 90);
        cairo_pattern_t* shaft = cairo_pattern_create_linear(x - w, 0, x + w, 0);
        cairo_pattern_add_color_stop_rgba(shaft, 0, 1, 1, 0.9, 0);
        // The shaft is faintest at its edges, where the alpha is 0, and peaks in the middle at 0.1
        // at most, so no hard border is visible.
        cairo_pattern_add_color_stop_rgba(shaft, 0.5, 1, 1, 0.9, rnd.range(0.04, 0.1));
        cairo_pattern_add_color_stop_rgba(shaft, 1, 1, 1, 0.9, 0);
        c.rect({x - w, 0, 2 * w, b.h});
        cairo_set_source(cr, shaft);
        cairo_fill(cr);
        cairo_pattern_destroy(shaft);
    }
}

void drawStreet(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    Random rnd(s.seed);
    // The height of the canvas chooses the picture: under 100 it is the strip in front of the
    // houses, otherwise the row of houses itself. The front strip paints nothing above its rail,
    // apart from what was on the canvas before.
    if (b.h < 100) {
        // The front row: the street's edge with railings and plants, drawn over the houses.
        c.rect({0, b.h * 0.45, b.w, b.h * 0.55});
        c.fillVertical(Colour::rgb(0x8A7A62), Colour::rgb(0x5A4A36), b.h * 0.45, b.h);
        for (double x = 0; x < b.w; x += 46) {
            c.rect({x, b.h * 0.2, 6, b.h * 0.3});
            c.fill(Colour::rgb(0x7A2A1E));
        }
        c.rect({0, b.h * 0.2, b.w, 5});
        c.fill(Colour::rgb(0x7A2A1E));
        for (int i = 0; i < 16; ++i) {
            const double x = rnd.range(0, b.w);
            c.ellipse(x, b.h * 0.5, 26, 14);
            c.fill(Colour::rgb(0x4A7A3A));
        }
        return;
    }
    // The back row: the houses behind the street, smaller and paler with distance.
    for (double x = 0; x < b.w;) {
        // w is the whole slot and the house takes 10 less, leaving a gap to its neighbour. A slot
        // is at least 110 wide, so the loop moves on steadily; the last house may run past the
        // right edge.
        const double w = rnd.range(110, 190);
        Box house{x, b.h * rnd.range(0.3, 0.55), w - 10, 0};
        // The top varies from house to house, and the height is what remains, so they share one
        // ground line at the bottom of the canvas.
        house.h = b.h - house.y;
        Canvas piece(int(house.w), int(house.h));
        static const char* kinds[] = {"shop", "teahouse", "mansion", "shop", "temple"};
        drawStructure(piece, piece.box(), kinds[rnd.below(5)], rnd.below(1 << 20));
        c.paint(piece, house.x, house.y, 1, 0.9);
        x += w;
    }
    // Haze over the distance.
    Saved sv(c);
    // The atop operator tints only what has been painted. The sky between and above the houses
    // stays transparent instead of turning into a grey sheet.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
    c.rect(b);
    c.fill(Colour::rgb(0xA8B8C8, 0.35));
}

void drawLandscape(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    ground(c, s.colourGiven ? s.colour : Colour::rgb(0x6A7A4A), s.seed, false);
    Random rnd(s.seed);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, b.h * 0.6);
    for (double x = 0; x <= b.w; x += b.w / 12) cairo_line_to(cr, x, b.h * rnd.range(0.15, 0.5));
    cairo_line_to(cr, b.w, b.h * 0.6);
    cairo_close_path(cr);
    // The lower colour has an alpha of 0, so the mountains fade into the ground and no straight
    // edge shows at 0.6 of the height.
    c.fillVertical(Colour::rgb(0x6A6A7A), Colour::rgb(0x3A3A44, 0.0), 0, b.h * 0.6);
    for (int i = 0; i < 5; ++i) shapes::tree(c, rnd.range(0, b.w), b.h * rnd.range(0.6, 0.95), b.h * rnd.range(0.2, 0.35), rnd.below(1 << 20));
    // Only a tall picture gets the camp. Its canvas is 400 wide, hence the 200 taken off to centre
    // it.
    if (b.h > 600) {
        // The boss's camp at the far end.
        Canvas camp(400, 240);
        drawStructure(camp, camp.box(), "camp", s.seed);
        c.paint(camp, b.cx() - 200, b.h * 0.3);
    }
}

// A room, a hall, a courtyard or a road: the scene a story or a visit happens in.
void drawScene(Canvas& c, const Spec& s, Studio& st, Drawn& d) {
    const Box b = c.box();
    std::string scene = s.text("scene");
    // Without a "scene" text the path decides, "homeBg" being tested before "affairs". Any scene
    // name not handled below ends in the furnished room at the bottom.
    if (scene.empty()) scene = s.pathHas("homeBg") ? "courtyard" : s.pathHas("affairs") ? "hall" : "room";
    const Colour base = s.colourGiven ? s.colour : Colour::rgb(0x6A5A42);
    if (scene == "courtyard" || scene == "street" || scene == "field") {
        // Sky, a hall or houses at the back, a paved yard in front.
        const double horizon = b.h * (scene == "field" ? 0.4 : 0.45);
        c.rect({0, 0, b.w, horizon});
        c.fillVertical(Colour::rgb(0x7AA8D8), Colour::rgb(0xD8E4E8), 0, horizon);
        if (scene == "field") {
            // ground() paints the whole canvas, so the sky has to be laid down again over its
            // upper part, which also cuts the river off at the horizon.
            ground(c, Colour::rgb(0x6A8A4A), s.seed, true);
            c.rect({0, 0, b.w, horizon});
            c.fillVertical(Colour::rgb(0x7AA8D8), Colour::rgb(0xD8E4E8), 0, horizon);
        } else {
            const double hallW = std::min(b.w * 0.9, 1100.0), hallH = horizon * 0.75;
            const bool street = scene == "street";
            Canvas hall{int(hallW), int(hallH)};
            drawStructure(hall, hall.box(), street ? "shop" : "mansion", s.seed);
            // The hall is painted before the yard on purpose of overlap: with a horizon at 400 it
            // runs from 120 to 420, and the yard painted from 400 down covers its lowest 20,
            // leaving no gap beneath it.
            const double hallX = b.cx() - hallW / 2, hallY = horizon * 0.3;
            c.paint(hall, hallX, hallY);
            // The board over the door names the house: the shop's sign, the mansion's plaque under its eave.
            const Box board = street ? Box{hallX + hallW * 0.3, hallY + hallH * 0.4, hallW * 0.4, hallH * 0.12}
                                     : Box{hallX + hallW * 0.38, hallY + hallH * 0.565, hallW * 0.24, std::max(hallH * 0.07, 24.0)};
            // The hub's own house stands behind its icons: it goes without.
            const bool named = street || !s.pathHas("homeBg");
            if (!street && named) {
                c.rect(board);
                c.fill(Colour::rgb(0x1E2A3A), true);
                c.stroke(kGold, 1.5);
            }
            std::string words = s.text("plaque");
            // A default is chosen even for the hub's house, but the label is drawn and reported
            // only when the building is named.
            if (words.empty()) words = street ? "商铺" : "府邸";
            LabelStyle style;
            style.prefer = {kGold};
            if (named) d.labels.push_back(drawLabel(c, st.font, words, board.inset(4, 2), style));
            c.rect({0, horizon, b.w, b.h - horizon});
            c.fillVertical(Colour::rgb(0xB8AC98), Colour::rgb(0x8A7E6A), horizon, b.h);
            for (double y = horizon; y < b.h; y += 60) {
                c.rect({0, y, b.w, 2});
                c.fill(Colour::rgb(0x6A5E4A, 0.5));
            }
            // Adding x gives the two trees different seeds, so they aren't twins.
            for (double x : {b.w * 0.08, b.w * 0.92}) shapes::tree(c, x, horizon + 40, b.h * 0.35, s.seed + int(x));
        }
        if (!s.label.empty()) {
            // A title over the sky (the launch picture's name of the game).
            const Box band{b.w * 0.1, b.h * 0.06, b.w * 0.8, std::min(b.h * 0.12, 150.0)};
            // The ribbon is painted first and returns the box the words must fit into; the label
            // that results is reported to the caller.
            d.labels.push_back(plateLabel(c, s, st, shapes::ribbonPlate(c, band, Colour::rgb(0x8E2A1E), s.seed)));
        }
        return;
    }
    if (scene == "prison") {
        // A cell: stone walls, a barred slit high up, straw on the floor.
        const double floorY = b.h * 0.7;
        c.rect({0, 0, b.w, floorY});
        c.fillVertical(lighter(base, 0.06), darker(base, 0.1), 0, floorY);
        for (double y = 0; y < floorY; y += 48)
            for (double x = (int(y / 48) % 2) * 40; x < b.w; x += 80) {
                // Blocks of 78 by 46 on a grid of 80 by 48 leave joints of 2. Odd rows start 40
                // further in, half a block, to give the staggered bond of masonry.
                c.rect({x, y, 78, 46});
                c.stroke(darker(base, 0.4), 2);
            }
        c.rect({b.cx() - 60, b.h * 0.06, 120, 50});
        c.fill(Colour::rgb(0x4A5A60), true);
        c.stroke(darker(base, 0.5), 4);
        // The slit is 120 wide, so a step of 24 makes five openings with four bars between them;
        // taking off 2 centres a bar of 4.
        for (int i = 1; i < 5; ++i) {
            c.rect({b.cx() - 60 + i * 24 - 2, b.h * 0.06, 4, 50});
            c.fill(Colour::rgb(0x1A1A1A));
        }
        c.rect({0, floorY, b.w, b.h - floorY});
        c.fillVertical(Colour::rgb(0x4A3C28), Colour::rgb(0x2A2014), floorY, b.h);
        Random rnd(s.seed);
        for (int i = 0; i < 60; ++i) {
            const double x = rnd.range(0, b.w), y = rnd.range(floorY, b.h);
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), x, y);
            cairo_line_to(c.cr(), x + rnd.range(-20, 20), y - rnd.range(4, 12));
            c.stroke(Colour::rgb(0x8A7440, 0.7), 2);
        }
        // The cell's front bars come last and span the full height, so the viewer looks through
        // them at the wall, slit and straw.
        for (double x = 0; x < b.w; x += b.w / 10) {
            c.rect({x, 0, 10, b.h});
            c.fillVertical(Colour::rgb(0x3A3A3A), Colour::rgb(0x141414), 0, b.h);
        }
        return;
    }
    // Inside: a wall with a window and hangings, a floor, a screen or a desk.
    const double floorY = b.h * 0.62;
    c.rect({0, 0, b.w, floorY});
    c.fillVertical(lighter(base, 0.2), base, 0, floorY);
    // Steps of 0.3 from 0.05 give four hangings, at 0.05, 0.35, 0.65 and 0.95 of the width.
    for (double x = b.w * 0.05; x < b.w; x += b.w * 0.3) {
        c.rect({x, 0, b.w * 0.04, floorY});
        c.fill(Colour::rgb(0x8A2A1E));
    }
    const Box window{b.cx() - b.w * 0.18, b.h * 0.12, b.w * 0.36, b.h * 0.28};
    c.ellipse(window.cx(), window.cy(), window.w / 2, window.h / 2);
    c.fill(Colour::rgb(0xC8DCE0), true);
    c.stroke(Colour::rgb(0x5A3A22), 8);
    c.rect({0, floorY, b.w, b.h - floorY});
    c.fillVertical(Colour::rgb(0x8A6A48), Colour::rgb(0x5A4228), floorY, b.h);
    // Only these two scenes have a bench and a board. The board is painted even when there is no
    // "plaque" text, and stays blank then.
    if (scene == "hall" || scene == "palace") {
        shapes::desk(c, {b.cx() - b.w * 0.3, floorY - b.h * 0.1, b.w * 0.6, b.h * 0.2}, Colour::rgb(0x7A4A22), s.seed, true);
        const Box plaque{b.cx() - b.w * 0.15, b.h * 0.05, b.w * 0.3, b.h * 0.06};
        c.rect(plaque);
        c.fill(Colour::rgb(0x1E2A3A), true);
        c.stroke(kGold, 3);
        // The words over the bench, in gold.
        if (const std::string words = s.text("plaque"); !words.empty()) {
            LabelStyle style;
            style.prefer = {kGold};
            d.labels.push_back(drawLabel(c, st.font, words, plaque.inset(6, 3), style));
        }
    } else {
        c.rect({b.w * 0.62, floorY - b.h * 0.25, b.w * 0.3, b.h * 0.25});
        c.fill(Colour::rgb(0xE8D8B0), true);
        c.stroke(Colour::rgb(0x5A3A22), 4);
        shapes::blossom(c, b.w * 0.77, floorY - b.h * 0.14, b.w * 0.05, Colour::rgb(0xE07090), false);
    }
    if (!s.label.empty()) d.labels.push_back(plateLabel(c, s, st, {b.x + b.w * 0.1, b.h * 0.7, b.w * 0.8, b.h * 0.1}));
}

// A boat seen from above, its bow turned `angle` degrees clockwise from straight up: a
// wooden hull, its deck, and the sail across the mast.
void drawBoat(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    // Cosine and sine want radians, so the angle in degrees is converted once here; without an
    // "angle" the bow points straight up.
    const double a = s.num("angle", 0) * 3.14159265358979323846 / 180;
    const double ca = std::cos(a), sa = std::sin(a);
    // The hull's length runs along the heading and fills the longer side the heading allows.
    const double along = std::abs(ca) * b.h + std::abs(sa) * b.w, across = std::abs(sa) * b.h + std::abs(ca) * b.w;
    // On a canvas 100 wide and 200 high, angle 0 gives a length of 184 and a beam of 82.8, while
    // angle 90 gives 92 and 41.4. The cap at the longer side matters for slanted headings, where
    // along can exceed both sides.
    const double len = std::min(along, std::max(b.w, b.h)) * 0.92, beam = std::min(across * 0.9, len * 0.45);
    // Turns boat coordinates into canvas ones, so the shapes below can be written as if the boat
    // pointed up. At angle 0 a positive u moves up and a positive v right; at 90 they move right
    // and down.
    auto at = [&](double u, double v) {  // u along the heading (bow +), v across it
        return std::pair<double, double>{b.cx() + u * sa + v * ca, b.cy() - u * ca + v * sa};
    };
    const double L = len / 2, W = beam / 2;
    c.polygon({at(L, 0), at(L * 0.45, W), at(-L * 0.85, W * 0.9), at(-L, W * 0.6), at(-L, -W * 0.6),
               at(-L * 0.85, -W * 0.9), at(L * 0.45, -W)});
    c.fill(Colour::rgb(0x8A5A2A), true);
    c.stroke(kInk, 1.5);
    c.polygon({at(L * 0.7, 0), at(L * 0.35, W * 0.6), at(-L * 0.75, W * 0.6), at(-L * 0.75, -W * 0.6),
               at(L * 0.35, -W * 0.6)});
    c.fill(Colour::rgb(0xC89A5A));
    // The sail is slightly wider than the hull, 1.1 against 1.0 of W, so it sticks out on both
    // sides and is recognisable from above.
    c.polygon({at(L * 0.12, -W * 1.1), at(L * 0.12, W * 1.1), at(-L * 0.05, W * 1.0), at(-L * 0.05, -W * 1.0)});
    c.fill(Colour::rgb(0xF4ECD8), true);
    c.stroke(kInk, 1);
    c.ellipse(at(0, 0).first, at(0, 0).second, W * 0.18, W * 0.18);
    c.fill(Colour::rgb(0x5A3A1A));
}

}  // namespace

// Ties the family names to their drawers. drawCityMap() looks up its buildings' drawers by such a
// name, so registration must come before any map is drawn.
void registerPlaces() {
    addImageFamily("building", drawBuilding);
    addImageFamily("cityMap", drawCityMap);
    addImageFamily("chapterMap", drawChapterMap);
    addImageFamily("sky", drawSky);
    addImageFamily("endlessSky", drawEndlessSky);
    addImageFamily("street", drawStreet);
    addImageFamily("landscape", drawLandscape);
    addImageFamily("scene", drawScene);
    addImageFamily("boat", drawBoat);
}

void registerSurfaces();
void registerIcons();
void registerFigures();
void registerEffects();

void registerFamilies() {
    // The lambda runs during the first call only, because a function static is initialised once,
    // even with several threads calling. Later calls return without registering anything again.
    static const bool done = [] {
        registerSurfaces();
        registerIcons();
        registerFigures();
        registerEffects();
        registerPlaces();
        return true;
    }();
    (void)done;
}

}  // namespace artgen
