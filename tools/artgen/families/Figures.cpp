// Figures: people standing, heads, the player's figure sheet, soldiers in battle, the boss.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Family.h"
#include "tools/artgen/families/People.h"
#include "tools/artgen/families/Shapes.h"

namespace artgen {

namespace {

using people::Kind;

const Colour kInk = Colour::rgb(0x24160C);

// A "who" found in the table wins; one that matches no name falls through to the path tests, whose
// order matters, and a path that matches none of them is a man.
Kind kindOf(const Spec& s) {
    static const std::vector<std::pair<const char*, Kind>> named = {
        {"man", Kind::Man},     {"woman", Kind::Woman},       {"boy", Kind::Boy},     {"girl", Kind::Girl},
        {"baby", Kind::Baby},   {"elder", Kind::Elder},       {"prisoner", Kind::Prisoner},
        {"guard", Kind::Guard}, {"general", Kind::General},   {"maid", Kind::Maid},
    };
    const std::string who = s.text("who");
    for (const auto& [n, k] : named)
        if (who == n) return k;
    if (s.pathHas("/baby/") || s.pathHas("child/baby")) return Kind::Baby;
    if (s.pathHas("minor/boy") || s.pathHas("childshadow")) return Kind::Boy;
    if (s.pathHas("minor/girl")) return Kind::Girl;
    if (s.pathHas("adult/girl") || s.pathHas("/wives/")) return Kind::Woman;
    // Must come before the plain "prisoner/role" test, which these paths contain too and which
    // would make the guards prisoners.
    if (s.pathHas("prisoner/role2") || s.pathHas("prisoner/role3")) return Kind::Guard;
    if (s.pathHas("prisoner/role")) return Kind::Prisoner;
    if (s.pathHas("otherRole/home/1")) return Kind::Elder;
    if (s.pathHas("npc_body")) return Kind::General;
    return Kind::Man;
}

// Cuts the last path part and then a trailing picture-kind folder, so "a/full/3.png" and
// "a/head/3.png" both hash "a#3" when the number is 3. A seed in the manifest entry skips all
// this.
std::uint32_t personSeed(const Spec& s) {
    if (s.entry && s.entry->contains("seed")) return s.seed;
    // One person keeps one look across the pictures of them (full, half, head): the number decides.
    std::string family = s.path.substr(0, s.path.rfind('/'));
    for (const char* part : {"/full", "/half", "/role_1", "/role", "/head", "/npc_body", "/npc_head"}) {
        const auto at = family.rfind(part);
        // The position check accepts the part as the ending of the folder path, not in its middle.
        // The loop runs on after a cut, so a path may lose more than one part.
        if (at != std::string::npos && at + std::string(part).size() == family.size()) family = family.substr(0, at);
    }
    return stableHash(family + "#" + std::to_string(s.number));
}

// Overrides come after make(), which builds the person from kind and seed, and the last rule beats
// a hat named in the entry.
people::Person personOf(const Spec& s) {
    people::Person p = people::make(kindOf(s), personSeed(s));
    if (s.entry && s.entry->contains("robe")) parseColour(s.text("robe"), p.robe);
    if (s.entry && s.entry->contains("hat")) p.hat = int(s.num("hat", p.hat));
    if (s.stem() == "3" && s.pathHas("otherRole/home")) p.hat = 2;  // the advisor wears a scholar's cap
    return p;
}

void footShadow(Canvas& c, const Box& b) {
    c.glow(b.cx(), b.bottom() - b.h * 0.03, b.w * 0.38, b.h * 0.03, {0, 0, 0, 0.35}, 1);
}

void drawFigure(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const people::Person p = personOf(s);
    if (s.pathHas("emptyFigure") || s.pathHas("childshadow")) {
        // An empty seat: the outline of a figure, dim.
        Canvas ghost(c.width(), c.height());
        // Drawn on a canvas of its own so that its alpha can serve as a mask: the figure's colours
        // are dropped and its shape is filled with one dim tone.
        people::draw(ghost, p, b.inset(b.w * 0.12, b.h * 0.04));
        Saved sv(c);
        cairo_set_source_rgba(c.cr(), 0.1, 0.08, 0.06, 0.55);
        cairo_mask_surface(c.cr(), ghost.surface(), 0, 0);
        return;
    }
    // A picture less than 1.4 times as tall as wide gets a portrait: 300 x 400 does, since 400 is
    // under 420. Baby paths are excepted from the ratio test but not from the "/half/" one.
    const bool half = s.pathHas("/half/") || (b.h < b.w * 1.4 && !s.pathHas("/baby/"));
    if (half) {
        people::portrait(c, p, b);
        return;
    }
    footShadow(c, b);
    people::draw(c, p, {b.x + b.w * 0.06, b.y + b.h * 0.02, b.w * 0.88, b.h * 0.96});
    if (s.pathHas("_over.")) {
        // Pressed: the same figure lit red from behind.
        Canvas lit(c.width(), c.height());
        // The box has to match the one used for the figure above, or the red tint would spill past
        // its edges.
        people::draw(lit, p, {b.x + b.w * 0.06, b.y + b.h * 0.02, b.w * 0.88, b.h * 0.96});
        Saved sv(c);
        cairo_set_source_rgba(c.cr(), 0.9, 0.25, 0.2, 0.35);
        cairo_mask_surface(c.cr(), lit.surface(), 0, 0);
    }
}

void drawHead(Canvas& c, const Spec& s, Studio&, Drawn&) {
    const Box b = c.box();
    const Colour disc = s.colourGiven ? s.colour : Colour::rgb(0x8A7060);
    c.ellipse(b.cx(), b.cy(), b.w / 2 - 1, b.h / 2 - 1);
    c.fillRadial(b.cx(), b.cy() - b.h * 0.2, b.w * 0.7, lighter(disc, 0.25), darker(disc, 0.3));
    Saved sv(c);
    c.ellipse(b.cx(), b.cy(), b.w / 2 - 1, b.h / 2 - 1);
    cairo_clip(c.cr());
    people::portrait(c, personOf(s), b.inset(b.w * 0.04));
}

// ---- The player's figure: bodies by office or costume, heads by figure number ----

// The figure's canvas is 750 x 1334: heads in (300, 464)-(450, 664), bodies in (230, 654)-(520, 1254).
// The head frame holds the face in its upper part and the white inner collar below it (the grid's
// head-and-shoulders crops look at the frame alone); the body's shoulders begin at its top.
constexpr Box kPlayerHeadFigure{230, 478, 290, 776};
// The head's share of its box, 125 of 776 pixels; the divisor has to follow the box height. Both
// player boxes end at y 1254 and centre on x 375, which keeps separately drawn heads and bodies
// aligned.
constexpr double kPlayerHead = 125.0 / 776;
constexpr Box kPlayerBodyFigure{230, 505, 290, 749};
constexpr double kPlayerBody = 150.0 / 749;

// Works in the fixed pixels of the player canvas, so it fits no other size. It is drawn before the
// head, which then lies over it.
void innerCollar(Canvas& c) {
    const double cx = 375;
    c.polygon({{cx - 30, 606}, {cx + 30, 606}, {cx + 62, 666}, {cx - 62, 666}});
    c.fillVertical(Colour::rgb(0xF4ECDA), Colour::rgb(0xD8CCB4), 606, 666, true);
    c.stroke(kInk, 2);
    c.polygon({{cx - 30, 606}, {cx, 650}, {cx + 30, 606}});
    c.fill(Colour::rgb(0xE8C8A8), true);
    c.stroke(kInk, 1.5);
}

// Bands include their upper bound: level 4 is still green and 5 turns blue. Change them together
// with the badge bands in drawPlayerFrame, which break at 0, 4 and 10 too.
Colour officeRobe(int level) {
    if (level <= 0) return Colour::rgb(0x6A5A4A);
    if (level <= 4) return Colour::rgb(0x2E6A3A);
    if (level <= 10) return Colour::rgb(0x2A4A8A);
    if (level <= 14) return Colour::rgb(0xA02A22);
    return Colour::rgb(0x6A2A7A);
}

// "head/12" with prefix "head/" gives 12. A wrong prefix, no digits or a number too large for int
// gives -1, which callers treat as no match; stoi stops at the first non-digit, so "head/12b" also
// gives 12.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return -1;
    try {
        return std::stoi(name.substr(prefix.size()));
    } catch (...) {
        return -1;
    }
}

void drawPlayerFrame(Canvas& c, const Spec&, const FrameSpec& f, Studio&) {
    if (const int head = numberAfter(f.name, "head/"); head >= 0) {
        // Numbers above 1000 are women: 1001 becomes n 0, as 1 does for men.
        const bool woman = head > 1000;
        people::Person p = people::make(woman ? Kind::Woman : Kind::Man, stableHash("head#" + std::to_string(head)));
        const int n = woman ? head - 1001 : head - 1;
        // The double remainder keeps the index from going negative: head 0 gives n -1, which
        // becomes 3 and not -1.
        p.hairStyle = ((n % 4) + 4) % 4;
        if (!woman) {
            p.hat = std::array<int, 5>{1, 2, 0, 1, 0}[((n % 5) + 5) % 5];
            p.beard = n % 3 == 2;
        }
        innerCollar(c);
        people::draw(c, p, kPlayerHeadFigure, people::Head, kPlayerHead);
        return;
    }
    people::Person p = people::make(Kind::Man, stableHash(f.name));
    p.beard = false;
    if (const int level = numberAfter(f.name, "body/normal/"); level >= 0) {
        p.robe = officeRobe(level);
        p.trim = level >= 15 ? Colour::rgb(0xE2B85C) : Colour::rgb(0xE8DCC0);
        p.badge = level <= 0 ? -1 : level <= 4 ? 0 : level <= 10 ? 2 : 3;
        p.armour = false;
    } else {
        // Costumes: rich cloth, gold trim, some in armour.
        const int id = std::max(0, numberAfter(f.name, "body/honor/"));
        static const std::uint32_t cloth[] = {0xB8860B, 0x8A1A3A, 0x1A5A7A, 0x4A2A6A, 0x2A6A4A, 0xC0502A, 0x3A3A4A};
        p.robe = Colour::rgb(cloth[id % 7]);
        p.trim = Colour::rgb(0xF0C850);
        p.badge = 1;
        // Cloth repeats every 7 and armour every 4, so a pairing comes back after 28 costumes.
        p.armour = id % 4 == 1;
    }
    people::draw(c, p, kPlayerBodyFigure, people::Body, kPlayerBody);
}

// ---- Soldiers and enemies in battle, seen from the side ----

struct Trooper {
    Colour tunic, trim;
    int weapon;  // 0 spear, 1 sword, 2 axe, 3 club, 4 halberd, 5 twin blades, 6 mace, 7 shield and sword
    bool helmet;
};

Trooper trooperOf(const Spec& s) {
    const std::string stem = s.stem();
    if (stem.rfind("soldier", 0) == 0) {
        const int n = std::max(1, s.number);
        static const std::uint32_t tunics[] = {0x2A5AA0, 0x2A7A5A, 0x7A5A2A};
        // Soldiers 1 and 4 get the spear, 2 the sword, 3 and 5 the halberd; the tunics repeat
        // every three.
        return {Colour::rgb(tunics[(n - 1) % 3]), Colour::rgb(0xE8D8B0), (n - 1) % 3 == 0 ? 0 : (n == 2 ? 1 : 4), true};
    }
    const int n = std::max(0, s.number);
    static const std::uint32_t tunics[] = {0x6A6A6A, 0x8A4A2A, 0x3A6A2A, 0x2A2A2A, 0xA02A22, 0x5A2A7A, 0xB08A2A, 0xD8D4CC};
    // The number modulo 8 sets tunic and weapon together, so the tunic table and the weapon codes
    // both need eight entries; even numbers wear helmets.
    return {Colour::rgb(tunics[n % 8]), Colour::rgb(0x3A2A1A), n % 8, n % 2 == 0};
}

// Drawn along +x with the grip at the origin, so the caller must move and turn the canvas to the
// hand first. Kinds 1, 5 and 7 share the default blade; drawTrooper adds the shield or second
// blade.
void weapon(Canvas& c, int kind, double len) {
    const Colour wood = Colour::rgb(0x6A4A2A), steel = Colour::rgb(0xD0D4DC);
    switch (kind) {
        case 0:
        case 4:  // spear, halberd
            c.rect({-len * 0.2, -1.5, len * 1.2, 3});
            c.fill(wood);
            c.polygon({{len, -4}, {len + len * 0.3, 0}, {len, 4}});
            c.fill(steel, true);
            c.stroke(kInk, 0.8);
            if (kind == 4) {
                c.ellipse(len * 0.95, -6, 5, 6);
                c.fill(steel, true);
                c.stroke(kInk, 0.8);
            }
            break;
        case 2:  // axe
            c.rect({0, -1.5, len * 0.8, 3});
            c.fill(wood);
            c.ellipse(len * 0.75, -6, 7, 9);
            c.fill(steel, true);
            c.stroke(kInk, 0.8);
            break;
        case 3:
        case 6:  // club, mace
            c.polygon({{0, -2}, {len * 0.75, -5}, {len * 0.75, 5}, {0, 2}});
            c.fill(kind == 3 ? wood : Colour::rgb(0x9A9AA6), true);
            c.stroke(kInk, 0.8);
            if (kind == 6) {
                c.ellipse(len * 0.8, 0, 7, 7);
                c.fill(Colour::rgb(0x9A9AA6), true);
                c.stroke(kInk, 0.8);
            }
            break;
        default:  // sword
            c.polygon({{0, -2}, {len * 0.85, -2.5}, {len, 0}, {len * 0.85, 2.5}, {0, 2}});
            c.fill(steel, true);
            c.stroke(kInk, 0.8);
            c.rect({-2, -5, 3, 10});
            c.fill(Colour::rgb(0xE2B85C));
            break;
    }
}

// After the move to (cx, footY) the feet are at y 0 and the body parts above them have negative y.
// The figure faces right.
void drawTrooper(Canvas& c, const Trooper& t, const std::string& action, double phase, double cx, double footY,
                 double h) {
    cairo_t* cr = c.cr();
    Saved sv(c);
    double alpha = 1;
    cairo_translate(cr, cx, footY);
    if (action == "dead") {
        // Falls backwards over the sequence and fades a little.
        const double fall = std::min(1.0, phase * 1.4);
        // Turning about the feet by a negative angle tips the figure to the left, up to 85.5
        // degrees, reached at phase 0.71.
        cairo_rotate(cr, -fall * M_PI / 2 * 0.95);
        alpha = 1 - 0.35 * phase;
    }
    // The whole figure is painted into a group and laid down once with alpha; fading each part by
    // itself would let overlapping parts show through.
    cairo_push_group(cr);
    const double swing = action == "walk" ? std::sin(phase * 2 * M_PI) : 0;
    const double hip = -h * 0.42, shoulder = -h * 0.72, headY = -h * 0.86, r = h * 0.12;
    // Legs.
    for (int side : {-1, 1}) {
        // The legs swing in opposite directions by up to 0.45 radians. A leg is as long as the hip
        // is high, so a standing figure's feet meet y 0.
        const double a = side * swing * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, hip);
        cairo_line_to(cr, std::sin(a) * h * 0.42, hip + std::cos(a) * h * 0.42);
        c.stroke(darker(t.tunic, 0.5), h * 0.08);
    }
    // Body.
    c.roundRect({-h * 0.13, shoulder, h * 0.26, hip - shoulder + h * 0.06}, h * 0.05);
    c.fillVertical(lighter(t.tunic, 0.2), darker(t.tunic, 0.2), shoulder, hip, true);
    c.stroke(kInk, 1);
    c.rect({-h * 0.14, hip - h * 0.06, h * 0.28, h * 0.05});
    c.fill(t.trim);
    // Head.
    c.ellipse(0, headY, r, r);
    c.fill(Colour::rgb(0xF0CCA8), true);
    c.stroke(kInk, 1);
    c.ellipse(r * 0.45, headY - r * 0.1, r * 0.14, r * 0.14);
    c.fill(kInk);
    if (t.helmet) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, headY - r * 0.1, r * 1.1, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        c.fill(Colour::rgb(0x8A8A96), true);
        c.stroke(kInk, 1);
        c.polygon({{0, headY - r * 1.9}, {r * 0.3, headY - r * 1.1}, {-r * 0.3, headY - r * 1.1}});
        c.fill(Colour::rgb(0xC8281E));
    } else {
        c.ellipse(-r * 0.1, headY - r * 0.6, r * 0.9, r * 0.5);
        c.fill(Colour::rgb(0x1A1410));
    }
    // The weapon arm: raised, then struck down.
    double arm = -0.3 + swing * 0.3;
    // The arm goes from -0.3 up to -1.5 at mid-phase and then faster down to 0.3; both halves give
    // -1.5 at 0.5, so it does not jump.
    if (action == "fight") arm = phase < 0.5 ? -0.3 - phase * 2.4 : -1.5 + (phase - 0.5) * 3.6;
    // Restored after the weapon so that the shield below is placed from the feet again, not from
    // the hand.
    cairo_save(cr);
    cairo_translate(cr, h * 0.04, shoulder + h * 0.05);
    cairo_rotate(cr, arm);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, h * 0.26, 0);
    c.stroke(lighter(t.tunic, 0.1), h * 0.07);
    cairo_translate(cr, h * 0.26, 0);
    weapon(c, t.weapon, h * 0.42);
    cairo_restore(cr);
    if (t.weapon == 7 || t.weapon == 5) {
        // A shield or a second blade on the near side.
        c.ellipse(h * 0.16, shoulder + h * 0.2, h * 0.1, h * 0.16);
        c.fill(t.weapon == 7 ? Colour::rgb(0x9A6A2A) : Colour::rgb(0xD0D4DC), true);
        c.stroke(kInk, 1);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void drawBattleFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    const auto slash = f.name.find('/');
    std::string action = slash == std::string::npos ? f.name : f.name.substr(0, slash);
    // Drops a one-character prefix, so "a_walk/3" ends as "walk". An action other than walk, fight
    // or dead draws the standing pose.
    if (action.size() > 2 && action[1] == '_') action = action.substr(2);
    const double h = std::min(f.width, f.height) * 0.3;
    drawTrooper(c, trooperOf(s), action, f.phase, f.width / 2, f.height / 2 + h * 0.5, h);
}

void drawBossFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    people::Person p = people::make(Kind::General, s.seed);
    p.robe = s.number == 3 ? Colour::rgb(0x3A1A4A) : Colour::rgb(0x6A1A14);
    const double breathe = 1 + 0.015 * std::sin(f.phase * 2 * M_PI);
    const double h = f.height * 0.8 * breathe, w = f.width * 0.7;
    // The bottom edge stays at 0.92 of the height, so the 1.5 percent breathing moves the head and
    // not the feet.
    const Box figure{f.width / 2 - w / 2, f.height * 0.92 - h, w, h};
    c.glow(f.width / 2, f.height * 0.55, f.width * 0.45, f.height * 0.4, Colour::rgb(0xC03020, 0.35));
    people::draw(c, p, figure);
}

void drawDancerFrame(Canvas& c, const Spec& s, const FrameSpec& f, Studio&) {
    // The frame height alone decides: below 100 pixels it is a walking guest, otherwise the dancer
    // with ribbons.
    const bool small = f.height < 100;
    people::Person p = people::make(Kind::Maid, s.seed);
    if (small) {
        // A guest walking to the feast: the figure bobs with its steps.
        const double bob = std::abs(std::sin(f.phase * 2 * M_PI)) * f.height * 0.03;
        people::draw(c, p, {f.width * 0.1, f.height * 0.04 - bob, f.width * 0.8, f.height * 0.94});
        return;
    }
    // A dancer turning with ribbons.
    cairo_t* cr = c.cr();
    const double cx = f.width / 2, cy = f.height * 0.45;
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        const double a0 = f.phase * 2 * M_PI + i * M_PI;
        for (int k = 0; k <= 20; ++k) {
            // Each ribbon is a spiral sweeping 3 radians while its radius grows from 0.18 to 0.44
            // of the width; halving y lays the turn flat as seen from the side. The second ribbon
            // starts half a turn on.
            const double a = a0 + k * 0.15, rr = f.width * (0.18 + k * 0.013);
            const double x = cx + rr * std::cos(a), y = cy + rr * 0.5 * std::sin(a);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        c.stroke(i ? Colour::rgb(0xF06A9A, 0.85) : Colour::rgb(0x6AC0F0, 0.85), 4);
    }
    people::draw(c, p, {cx - f.height * 0.2, f.height * 0.06, f.height * 0.4, f.height * 0.9});
}

void drawFingerFrame(Canvas& c, const Spec&, const FrameSpec& f, Studio&) {
    // A pointing hand; the second frame presses in.
    const double press = f.index % 2 ? 0.06 : 0;
    const double s = std::min(f.width, f.height);
    const double x = f.width * (0.42 - press), y = f.height * (0.38 - press);
    const Colour skin = Colour::rgb(0xF6D8BC);
    c.roundRect({x - s * 0.04, y - s * 0.36, s * 0.16, s * 0.5}, s * 0.08);
    c.fill(skin, true);
    c.stroke(kInk, 2);
    c.roundRect({x - s * 0.1, y + s * 0.05, s * 0.46, s * 0.4}, s * 0.12);
    c.fill(skin, true);
    c.stroke(kInk, 2);
    c.rect({x - s * 0.1, y + s * 0.38, s * 0.46, s * 0.14});
    c.fill(Colour::rgb(0x2A5AA0), true);
    c.stroke(kInk, 2);
    if (press > 0) shapes::sparkle(c, x + s * 0.04, y - s * 0.38, s * 0.16, Colour::rgb(0xFFF0A0));
}

}  // namespace

// Image families draw a whole canvas in one call, while sheet families are given one FrameSpec at
// a time, so a function has to be added through the call that matches its signature.
void registerFigures() {
    addImageFamily("figure", drawFigure);
    addImageFamily("head", drawHead);
    addSheetFamily("playerFigure", drawPlayerFrame);
    addSheetFamily("battle", drawBattleFrame);
    addSheetFamily("bossFigure", drawBossFrame);
    addSheetFamily("dancer", drawDancerFrame);
    addSheetFamily("finger", drawFingerFrame);
}

}  // namespace artgen
