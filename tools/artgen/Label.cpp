#include "tools/artgen/Label.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace artgen {

namespace {

// FreeType objects stay open until closeFonts(): cairo's font caches may reach a face until then.
std::mutex& libraryLock() {
    static std::mutex m;
    return m;
}
std::vector<FT_Library>& libraries() {
    static std::vector<FT_Library> all;
    return all;
}

void setFont(cairo_t* cr, const Font& font, double size) {
    cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// A scratch context for measuring.
struct Measure {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Measure() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

bool isWide(const std::string& ch) {
    return ch.size() >= 3;  // CJK and full-width punctuation take three UTF-8 bytes or more
}

std::string joined(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
    return s;
}

// The lines of a text split into n lines of nearly equal length (never inside a run of narrow
// characters, so "VIP10" and "BOSS" stay whole).
std::vector<std::string> splitLines(const std::vector<std::string>& chars, int n) {
    std::vector<std::string> lines;
    const size_t per = (chars.size() + n - 1) / n;
    size_t at = 0;
    while (at < chars.size()) {
        size_t end = std::min(chars.size(), at + per);
        while (end < chars.size() && end > at + 1 && !isWide(chars[end]) && !isWide(chars[end - 1])) ++end;
        lines.push_back(joined(chars, at, end));
        at = end;
    }
    return lines;
}

struct Layout {
    std::vector<std::string> lines;  // each drawn centred; vertical: one character a line
    double size = 0;
    bool vertical = false;
};

constexpr double kLine = 1.12;  // line pitch in font sizes

// Height of n lines in font sizes: the last line needs no gap beneath it.
double linesHeight(size_t n) {
    return 1 + kLine * (double(std::max<size_t>(n, 1)) - 1);
}

}  // namespace

Font::Font(const std::string& path) {
    if (path.empty()) return;
    FT_Library lib = nullptr;
    {
        std::lock_guard lock(libraryLock());
        if (FT_Init_FreeType(&lib) != 0) return;
        libraries().push_back(lib);
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return;
    library_ = lib;
    ftFace_ = face;
    face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
}

Font::~Font() {
    if (face_) cairo_font_face_destroy(face_);
}

void closeFonts() {
    cairo_debug_reset_static_data();  // cairo's caches let go of the faces
    std::lock_guard lock(libraryLock());
    for (FT_Library lib : libraries()) FT_Done_FreeType(lib);  // and their faces with them
    libraries().clear();
}

std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        const size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

double textWidth(const Font& font, const std::string& text, double size) {
    if (!font.face()) return 0;
    Measure m;
    setFont(m.cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(m.cr, text.c_str(), &e);
    return e.x_advance;
}

namespace {

Layout layOut(const Font& font, const std::string& text, const Box& area, const LabelStyle& style) {
    const auto chars = characters(text);
    const double cap = style.maxSize > 0 ? style.maxSize : 72;
    Layout best;
    auto consider = [&](Layout l) {
        // A single line wins unless another form reads clearly larger.
        if (l.size > best.size * (best.lines.size() == 1 && !best.vertical ? 1.2 : 1.0)) best = std::move(l);
    };
    auto horizontal = [&](int n) {
        Layout l{splitLines(chars, n), 0, false};
        double widest = 0;
        for (const auto& line : l.lines) widest = std::max(widest, textWidth(font, line, 100) / 100);
        if (widest <= 0) return l;
        l.size = std::min({cap, area.w / widest, area.h / linesHeight(l.lines.size())});
        return l;
    };
    best = horizontal(1);
    if (style.wrap && chars.size() >= 4)
        for (int n = 2; n <= 3 && size_t(n) <= chars.size() / 2; ++n) consider(horizontal(n));
    const bool allWide = std::all_of(chars.begin(), chars.end(), isWide);
    if (style.vertical && allWide && chars.size() >= 2 && area.h > area.w * 1.3) {
        Layout l{chars, 0, true};
        l.size = std::min({cap, area.w, area.h / linesHeight(chars.size())});
        consider(std::move(l));
    }
    return best;
}

// The mean beneath, judged as the worst case of what a translucent fill may lie over.
double worstContrast(const Colour& text, const Colour& fill) {
    if (fill.a >= 0.99) return contrast(text, fill.withAlpha(1));
    const Colour onBlack = over(fill, {0, 0, 0, 1}), onWhite = over(fill, {1, 1, 1, 1});
    return std::min(contrast(text, onBlack), contrast(text, onWhite));
}

void glyphs(cairo_t* cr, const Font& font, const Layout& l, const Box& ink) {
    setFont(cr, font, l.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double pitch = l.size * kLine;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.lines[i].c_str(), &e);
        const double lineTop = ink.y + i * pitch;
        // Centre the em box of the line: CJK glyphs sit evenly in it.
        const double baseline = lineTop + (l.size - (fe.ascent + fe.descent)) / 2 + fe.ascent;
        cairo_move_to(cr, ink.cx() - e.x_advance / 2, baseline);
        cairo_text_path(cr, l.lines[i].c_str());
    }
}

}  // namespace

void drawText(Canvas& canvas, const Font& font, const std::string& text, double cx, double cy, double size,
              const Colour& colour, std::optional<Colour> outline, double bold) {
    if (!font.face() || text.empty()) return;
    cairo_t* cr = canvas.cr();
    Layout l{{text}, size, false};
    const double w = textWidth(font, text, size);
    const Box ink{cx - w / 2, cy - size / 2, w, size};
    Saved saved(canvas);
    cairo_new_path(cr);
    glyphs(cr, font, l, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (outline) canvas.stroke(*outline, std::max(2.0, size * 0.16), true);
    canvas.fill(colour, true);
    if (bold > 0) canvas.stroke(colour, size * bold);
    cairo_new_path(cr);
}

Label drawLabel(Canvas& canvas, const Font& font, const std::string& text, const Box& area,
                const LabelStyle& style) {
    Label out;
    out.text = text;
    if (text.empty()) return out;
    if (!font.face()) {
        out.fits = false;
        out.why = "no label font";
        return out;
    }
    // Room for an outline on every side.
    const Box room = area.inset(std::min(area.w, area.h) * 0.03 + 0.5);
    Layout l = layOut(font, text, room, style);
    if (l.size < style.minSize) {
        out.fits = false;
        out.why = "does not fit: " + std::to_string(int(l.size)) + " px would fit " + std::to_string(int(area.w)) +
                  " x " + std::to_string(int(area.h)) + ", at least " + std::to_string(int(style.minSize)) +
                  " px are needed";
        l.size = style.minSize;
    }
    const double pitch = l.size * kLine;
    double width = 0;
    for (const auto& line : l.lines) width = std::max(width, textWidth(font, line, l.size));
    const double height = l.size * linesHeight(l.lines.size());
    const Box ink{room.cx() - width / 2, room.cy() - height / 2, width, height};
    out.box = ink;
    out.size = l.size;
    out.fill = canvas.mean(ink);

    // The colour: fixed by the manifest, else the first that reads against the fill.
    std::vector<Colour> candidates = style.prefer;
    for (std::uint32_t c : {0xFFF4D8u, 0x26140Au, 0xFFFFFFu, 0x000000u}) candidates.push_back(Colour::rgb(c));
    Colour colour = candidates.front();
    double ratio = 0;
    if (style.colour) {
        colour = *style.colour;
        ratio = worstContrast(colour, out.fill);
    } else {
        for (const auto& c : candidates) {
            const double r = worstContrast(c, out.fill);
            if (r > ratio + 1e-9) {
                colour = c;
                ratio = r;
            }
            if (r >= kLabelContrast) {
                colour = c;
                ratio = r;
                break;
            }
        }
    }
    // Over a picture, or where no colour reads well enough, the glyphs get an outline of
    // their own; a fixed colour keeps what it gets, so the check sees it.
    const bool needOutline = style.outline || (!style.colour && ratio < kLabelContrast);
    if (needOutline) {
        const Colour line = luminance(colour) > 0.4 ? Colour::rgb(0x1A0E06) : Colour::rgb(0xFFF8E8);
        out.outline = line;
        ratio = std::max(ratio, contrast(colour, line));
    }
    out.colour = colour;
    out.contrast = ratio;

    cairo_t* cr = canvas.cr();
    Saved saved(canvas);
    cairo_new_path(cr);
    if (l.vertical) {
        for (size_t i = 0; i < l.lines.size(); ++i) {
            Layout one{{l.lines[i]}, l.size, false};
            glyphs(cr, font, one, {ink.x, ink.y + i * pitch, ink.w, l.size});
        }
    } else {
        glyphs(cr, font, l, ink);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (out.outline) canvas.stroke(*out.outline, std::max(2.0, l.size * 0.16), true);
    canvas.fill(colour, true);
    if (style.bold > 0) canvas.stroke(colour, l.size * style.bold);
    cairo_new_path(cr);
    return out;
}

}  // namespace artgen
