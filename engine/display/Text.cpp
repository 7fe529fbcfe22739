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

// Greedy wrap of one paragraph to `maxWidth` pixels.
void wrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& out) {
    if (para.empty() || maxWidth <= 0) {
        out.push_back(para);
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

Text::Text(const TextOptions& o)
    : text_(o.text), font_(o.font), fontSize_(o.fontSize), align_(o.align), boxW_(o.width), boxH_(o.height) {
    fillColor = gDefaultTextFill;
    relayout();
}

Text::~Text() {
    texture_.reset();
    if (canvas_) SDL_FreeSurface(canvas_);
}

TTF_Font* Text::ttf() const {
    return display::openFont(font_, fontSize_);
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    relayout();
}

void Text::setFontSize(double size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Text::setFont(std::string font) {
    font_ = std::move(font);
    relayout();
}

void Text::setAlign(TextAlign align) {
    align_ = align;
    dirty_ = true;
    ++revision_;
}

void Text::setBoxSize(double w, double h) {
    boxW_ = std::max(0.0, w);
    boxH_ = std::max(0.0, h);
    relayout();
}

void Text::setFillColor(double r, double g, double b, double a) {
    DisplayObject::setFillColor(r, g, b, a);
    gradient_ = false;
    ++revision_;
}

void Text::setFillGradient(const Color& top, const Color& bottom) {
    fillColor = top;
    bottomColor_ = bottom;
    gradient_ = true;
    ++revision_;
}

void Text::relayout() {
    dirty_ = true;
    ++revision_;
    lines_.clear();
    TTF_Font* font = ttf();
    std::string valid;
    const std::string* source = &text_;
    if (!utf8::is_valid(text_.begin(), text_.end())) {  // bad bytes from outside must not break layout
        utf8::replace_invalid(text_.begin(), text_.end(), std::back_inserter(valid));
        source = &valid;
    }
    size_t start = 0;
    while (true) {
        const size_t nl = source->find('\n', start);
        std::string para = source->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (boxW_ > 0 && font)
            wrapParagraph(font, para, pixels(std::floor(boxW_)), lines_);
        else
            lines_.push_back(std::move(para));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int maxW = 0;
    for (const auto& l : lines_) {
        maxW = std::max(maxW, measure(font, l));
    }
    const int fontH = font ? TTF_FontHeight(font) : pixels(fontSize_);
    lineSkip_ = font ? TTF_FontLineSkip(font) : fontH;
    measuredW_ = maxW;
    measuredH_ = fontH + static_cast<double>(lines_.size() - 1) * lineSkip_;
}

void Text::drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const {
    const double w = std::ceil(width()), h = std::ceil(height());
    if (w <= 0 || h <= 0 || text_.empty()) return;
    // Glyphs are rasterised at the target's scale so that a large window shows sharp text;
    // line breaks and sizes stay those measured in points.
    const double scale = std::clamp(std::round(ctx.pixelScale * 4) / 4, 0.25, 4.0);
    if (dirty_ || !canvas_ || scale != canvasScale_) {
        dirty_ = false;
        canvasScale_ = scale;
        texture_.reset();
        if (canvas_) SDL_FreeSurface(canvas_);
        const int cw = pixels(std::ceil(w * scale)), ch = pixels(std::ceil(h * scale));
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas_) return;
        SDL_FillRect(canvas_, nullptr, 0);
        TTF_Font* font = scale == 1 ? ttf() : display::openFont(font_, fontSize_ * scale);
        for (size_t i = 0; i < lines_.size() && font; ++i) {
            const int y = static_cast<int>(std::lround(i * lineSkip_ * scale));
            if (y >= ch) break;
            if (lines_[i].empty()) continue;
            SDL_Surface* line =
                TTF_RenderUTF8_Blended(font, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
            if (!line) continue;
            const int lw = line->w;
            const int x = align_ == TextAlign::Left    ? 0
                          : align_ == TextAlign::Right ? cw - lw
                                                       : (cw - lw) / 2;
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, y, line->w, line->h};
            SDL_BlitSurface(line, nullptr, canvas_, &dst);
            SDL_FreeSurface(line);
        }
    }
    Bounds b;
    localBounds(b);
    b.xMax = b.xMin + w;
    b.yMax = b.yMin + h;
    SDL_Texture* tex = texture_.get(ctx.target, ctx.renderer, canvas_);
    const SDL_Color top = render::toSdl(fillColor, alpha);
    const SDL_Color bottom = gradient_ ? render::toSdl(bottomColor_, alpha) : top;
    render::drawTexture(ctx, tex, nullptr, m, b, top, bottom, blendMode);
}

}  // namespace engine
