#include "engine/display/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <utf8.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/core/Paths.h"
#include "engine/render/Draw.h"

namespace engine {
namespace {

// Whole pixels of a size that may come from a file: out-of-range values are clamped (their
// conversion would be undefined), NaN counts as 0.
int pixels(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Punctuation that must not begin a line.
bool noLineStart(std::uint32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：！？）》」』】〕〉”’…,.;:!?)]}%";
    return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool isSpace(std::uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// May a line break fall just before `next` (after `prev`)?
bool canBreak(std::uint32_t prev, std::uint32_t next) {
    if (noLineStart(next)) return false;
    return isSpace(prev) || isSpace(next) || isCjk(prev) || isCjk(next);
}

int measure(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

void trimRightSpaces(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
}

// Greedy wrap of one paragraph to `maxWidth` pixels; `base` is the paragraph's first byte in
// the text, so that each line's start can be noted.
void wrapParagraph(TTF_Font* font, const std::string& para, std::size_t base, int maxWidth,
                   std::vector<std::string>& out, std::vector<std::size_t>& starts) {
    if (para.empty() || maxWidth <= 0) {
        out.push_back(para);
        starts.push_back(base);
        return;
    }
    auto pos = para.begin();
    const auto end = para.end();
    while (pos != end) {
        const std::string rest(pos, end);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, rest.c_str(), maxWidth, &extent, &count) != 0) count = 0;
        auto cut = pos;
        for (int i = 0; i < count && cut != end; ++i) utf8::unchecked::next(cut);
        starts.push_back(base + static_cast<std::size_t>(pos - para.begin()));
        if (cut == end) {
            out.emplace_back(pos, end);
            return;
        }
        if (cut == pos) utf8::unchecked::next(cut);  // at least one character per line
        // Back up to the last break opportunity at or before the cut.
        auto brk = cut;
        bool found = false;
        for (auto it = cut; it != pos;) {
            auto nextIt = it;
            const std::uint32_t next = utf8::unchecked::peek_next(nextIt);
            auto prevIt = it;
            const std::uint32_t prev = utf8::unchecked::prior(prevIt);
            if (canBreak(prev, next)) {
                brk = it;
                found = true;
                break;
            }
            it = prevIt;
        }
        if (!found || brk == pos) brk = cut;
        std::string line(pos, brk);
        trimRightSpaces(line);
        out.push_back(std::move(line));
        pos = brk;
        while (pos != end) {  // spaces at a wrap are swallowed
            auto probe = pos;
            if (!isSpace(utf8::unchecked::next(probe))) break;
            pos = probe;
        }
    }
}

struct FontKey {
    std::string file;
    int size;
    bool operator<(const FontKey& o) const { return size != o.size ? size < o.size : file < o.file; }
};

}  // namespace

namespace display {

std::string fontFile(const std::string& font) {
    if (font == kSystemFont) return kSystemFontFile;
    const std::string file = paths::resource(font.empty() ? kDefaultFont : font);
    return fileExists(file) ? file : kSystemFontFile;
}

TTF_Font* openFont(const std::string& font, double size) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // Open for the whole run; never destroyed, so the handles stay reachable at exit.
    static auto& fonts = *new std::map<FontKey, TTF_Font*>;
    const int px = std::max(1, pixels(std::round(size)));
    FontKey key{fontFile(font), px};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(key.file.c_str(), px);
    if (!f && key.file != kSystemFontFile) f = TTF_OpenFont(kSystemFontFile, px);
    fonts[key] = f;
    return f;
}

std::shared_ptr<Text> newText(const TextOptions& options) {
    return place(options.parent, std::make_shared<Text>(options), options.x, options.y);
}

}  // namespace display

namespace {
Color gDefaultTextFill;
}  // namespace

void display::setDefaultTextFill(const Color& color) {
    gDefaultTextFill = color;
}

TextLayout::~TextLayout() {
    texture.reset();
    if (canvas) SDL_FreeSurface(canvas);
}

Text::Text(const TextOptions& o) : layout_(std::make_shared<TextLayout>()) {
    auto& l = *layout_;
    l.text = o.text;
    l.font = o.font;
    l.fontSize = o.fontSize;
    l.align = o.align;
    l.boxW = o.width;
    l.boxH = o.height;
    fillColor = gDefaultTextFill;
    relayout();
}

TTF_Font* Text::ttf() const {
    return display::openFont(layout_->font, layout_->fontSize);
}

void Text::shareLayoutWith(const Text& source) {
    if (layout_ == source.layout_) return;
    layout_ = source.layout_;
    ++revision_;
}

std::uint64_t Text::drawStampInternal() const {
    return layout_->revision * 0x9E3779B97F4A7C15u ^ revision_;
}

void Text::setText(std::string text) {
    auto& l = *layout_;
    if (text == l.text) return;
    // Grown at its end: the lines before the last one stay as they are (a greedy wrap of a
    // prefix never changes once more text follows).
    const bool grown = l.validText && !l.lines.empty() && text.size() > l.text.size() &&
                       text.compare(0, l.text.size(), l.text) == 0 &&
                       utf8::is_valid(text.begin() + static_cast<std::ptrdiff_t>(l.text.size()), text.end());
    l.text = std::move(text);
    relayout(grown ? l.lines.size() - 1 : 0);
}

void Text::setFontSize(double size) {
    if (size == layout_->fontSize) return;
    layout_->fontSize = size;
    relayout();
}

void Text::setFont(std::string font) {
    if (font == layout_->font) return;
    layout_->font = std::move(font);
    relayout();
}

void Text::setAlign(TextAlign align) {
    if (align == layout_->align) return;
    layout_->align = align;
    layout_->dirty = true;
    layout_->drawnLines = 0;
    ++layout_->revision;
}

void Text::setBoxSize(double w, double h) {
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    if (w == layout_->boxW && h == layout_->boxH) return;
    layout_->boxW = w;
    layout_->boxH = h;
    relayout();
}

void Text::changed() {
    ++revision_;
}

void Text::setFillColor(double r, double g, double b, double a) {
    DisplayObject::setFillColor(r, g, b, a);
    gradient_ = false;
    changed();
}

void Text::setFillGradient(const Color& top, const Color& bottom) {
    fillColor = top;
    bottomColor_ = bottom;
    gradient_ = true;
    changed();
}

void Text::relayout(std::size_t first) {
    auto& l = *layout_;
    l.dirty = true;
    l.drawnLines = std::min(l.drawnLines, first);
    ++l.revision;
    TTF_Font* font = ttf();
    std::string valid;
    const std::string* source = &l.text;
    l.validText = utf8::is_valid(l.text.begin(), l.text.end());
    if (!l.validText) {  // bad bytes from outside must not break layout
        utf8::replace_invalid(l.text.begin(), l.text.end(), std::back_inserter(valid));
        source = &valid;
        first = 0;
    }
    first = std::min(first, l.lines.size());
    std::size_t start = first < l.lineStarts.size() ? l.lineStarts[first] : 0;
    if (first == 0) start = 0;
    l.lines.resize(first);
    l.lineStarts.resize(first);
    l.lineWidths.resize(first);
    while (true) {
        const size_t nl = source->find('\n', start);
        std::string para = source->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (l.boxW > 0 && font) {
            wrapParagraph(font, para, start, pixels(std::floor(l.boxW)), l.lines, l.lineStarts);
        } else {
            l.lines.push_back(std::move(para));
            l.lineStarts.push_back(start);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int maxW = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        if (i >= first) l.lineWidths.push_back(measure(font, l.lines[i]));
        maxW = std::max(maxW, l.lineWidths[i]);
    }
    const int fontH = font ? TTF_FontHeight(font) : pixels(l.fontSize);
    l.lineSkip = font ? TTF_FontLineSkip(font) : fontH;
    l.measuredW = maxW;
    l.measuredH = fontH + static_cast<double>(l.lines.size() - 1) * l.lineSkip;
}

namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// A software renderer's streaming texture is a surface of its own: the glyphs are drawn
// straight into it, and no canvas is kept beside it. Null when it cannot be locked.
SDL_Surface* lockPixels(SDL_Texture* texture) {
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return nullptr;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!view) SDL_UnlockTexture(texture);
    return view;
}

void unlockPixels(SDL_Texture* texture, SDL_Surface* view) {
    if (!view) return;
    SDL_FreeSurface(view);
    SDL_UnlockTexture(texture);
}

// A texture holding the glyphs as they are now (every texture held does), or null.
SDL_Texture* heldTexture(const TextLayout& l, render::Target* which = nullptr) {
    for (int t = 0; t < render::kTargetCount; ++t)
        if (SDL_Texture* tex = l.texture.find(static_cast<render::Target>(t))) {
            if (which) *which = static_cast<render::Target>(t);
            return tex;
        }
    return nullptr;
}

// The glyphs as a texture of the target's renderer, brought up to date first: on a software
// renderer drawn into that texture alone, elsewhere into the canvas its textures copy.
SDL_Texture* glyphs(TextLayout& l, render::DrawContext& ctx, double w, double h, double scale) {
    SDL_Texture* held = l.canvas ? nullptr : heldTexture(l);
    if (!l.dirty && (l.canvas || held) && scale == l.canvasScale) {
        if (SDL_Texture* t = l.texture.find(ctx.target)) return t;
        if (l.canvas) return l.texture.get(ctx.target, ctx.renderer, l.canvas);
        SDL_Surface* view = lockPixels(held);
        SDL_Texture* t = view ? l.texture.get(ctx.target, ctx.renderer, view) : nullptr;
        unlockPixels(held, view);
        return t;
    }
    TTF_Font* font = display::openFont(l.font, l.fontSize * scale);
    auto lineY = [&](std::size_t i) { return static_cast<int>(std::lround(i * l.lineSkip * scale)); };
    // A font opened at another size is not the points' font scaled: its lines may come out
    // wider or taller than the box scaled. The canvas holds them whole; the box grows with it.
    int cw = pixels(std::ceil(w * scale)), ch = pixels(std::ceil(h * scale));
    if (font && scale != 1) {
        for (const auto& line : l.lines) cw = std::max(cw, measure(font, line));
        if (!l.lines.empty()) ch = std::max(ch, lineY(l.lines.size() - 1) + TTF_FontHeight(font));
    }
    l.canvasGrowth = {static_cast<double>(cw) / scale - w, static_cast<double>(ch) / scale - h};
    // Only later lines changed and the glyphs keep their size: redraw from the first of them.
    const bool direct = isSoftware(ctx.renderer);
    SDL_Texture* into = direct ? l.texture.find(ctx.target) : nullptr;
    int hw = 0, hh = 0;
    if (l.canvas)
        hw = l.canvas->w, hh = l.canvas->h;
    else if (held)
        SDL_QueryTexture(held, nullptr, nullptr, &hw, &hh);
    const bool partial = scale == l.canvasScale && hw == cw && hh == ch && l.drawnLines > 0 &&
                         (direct ? into != nullptr && !l.canvas : l.canvas != nullptr);
    l.dirty = false;
    l.canvasScale = scale;
    // Every texture but the one drawn into is out of date now.
    const bool keep = partial && direct;
    for (int t = 0; t < render::kTargetCount; ++t)
        if (!keep || static_cast<render::Target>(t) != ctx.target) l.texture.put(static_cast<render::Target>(t), nullptr);
    if (direct && l.canvas) SDL_FreeSurface(l.canvas), l.canvas = nullptr;
    if (!partial) {
        l.drawnLines = 0;
        if (direct) {
            into = l.texture.put(ctx.target, SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                               SDL_TEXTUREACCESS_STREAMING, cw, ch));
        } else {
            if (l.canvas) SDL_FreeSurface(l.canvas);
            l.canvas = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        }
    }
    SDL_Surface* target = direct ? lockPixels(into) : l.canvas;
    if (!target) {
        l.dirty = true;
        return nullptr;
    }
    const std::size_t from = l.drawnLines;
    const int clearFrom = partial ? lineY(from) : 0;
    SDL_Rect cleared{0, clearFrom, cw, ch - clearFrom};
    SDL_FillRect(target, &cleared, 0);
    // Lines are copied, not blended: a line overwrites the foot of the one above where
    // they overlap. Earlier lines reaching into the cleared rows are drawn again there.
    const int lineH = font ? TTF_FontHeight(font) + 2 : 0;  // a pixel or two of slack is harmless
    std::size_t redo = from;
    while (redo > 0 && lineY(redo - 1) + lineH > clearFrom) --redo;
    SDL_SetClipRect(target, &cleared);
    for (size_t i = redo; i < l.lines.size() && font; ++i) {
        const int y = lineY(i);
        if (y >= ch) break;
        if (l.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        const int lw = line->w;
        const int x = l.align == TextAlign::Left    ? 0
                      : l.align == TextAlign::Right ? cw - lw
                                                    : (cw - lw) / 2;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y, line->w, line->h};
        SDL_BlitSurface(line, nullptr, target, &dst);
        SDL_FreeSurface(line);
    }
    SDL_SetClipRect(target, nullptr);
    l.drawnLines = l.lines.size();
    if (!direct) return l.texture.get(ctx.target, ctx.renderer, l.canvas);
    unlockPixels(into, target);
    return into;
}

}  // namespace

void Text::drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const {
    auto& l = *layout_;
    const double w = std::ceil(width()), h = std::ceil(height());
    if (w <= 0 || h <= 0 || l.text.empty()) return;
    const SDL_Color top = render::toSdl(fillColor, alpha);
    const SDL_Color bottom = gradient_ ? render::toSdl(bottomColor_, alpha) : top;
    if (render::invisible(fillColor.a * alpha) && (!gradient_ || render::invisible(bottomColor_.a * alpha)))
        return;
    // Glyphs are rasterised at the target's scale so that a large window shows sharp text;
    // line breaks and sizes stay those measured in points.
    const double scale = std::clamp(std::round(ctx.pixelScale * 4) / 4, 0.25, 4.0);
    SDL_Texture* tex = glyphs(l, ctx, w, h, scale);
    Bounds b;
    localBounds(b);
    b.xMax = b.xMin + w;
    b.yMax = b.yMin + h;
    // Grown by what the scaled font needed, on the side the alignment leaves free.
    const auto [growW, growH] = l.canvasGrowth;
    if (l.align == TextAlign::Left)
        b.xMax += growW;
    else if (l.align == TextAlign::Right)
        b.xMin -= growW;
    else
        b.xMin -= growW / 2, b.xMax += growW / 2;
    b.yMax += growH;
    render::drawTexture(ctx, tex, nullptr, m, b, top, bottom, blendMode);
}

}  // namespace engine
