#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/particles/Emitter.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Picture.h"
#include "engine/render/Start.h"
#include "engine/system/System.h"

namespace engine::render {
namespace {

// Scratch targets for objects drawn through a CPU pass (masks, blur, greyscale), one per nesting
// depth, reaching the far corner of what it processes. The stream texture is only for results
// that are not kept. All go when no pass has needed them for a while: a kept result is drawn
// without them.
struct Layer {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t rendererEpoch = 0;
    int w = 0, h = 0;
    SDL_Texture* target = nullptr;
    SDL_Texture* stream = nullptr;
    std::uint64_t usedAt = 0;  // the draw of the stage that last used it
    // The read-back pixels, kept while passes follow each other (a group processed every frame
    // would map, fault in and unmap megabytes a frame).
    std::vector<std::uint32_t> pixels;
};
constexpr std::uint64_t kIdleDraws = 30;

struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

std::vector<Layer>& layers(Target t) {
    static std::vector<Layer> l[kTargetCount];
    return l[static_cast<int>(t)];
}

std::uint64_t& drawCount(Target t) {
    static std::uint64_t n[kTargetCount] = {0, 0};
    return n[static_cast<int>(t)];
}

// The far corner of the passes at the top of the frame being drawn (none outside a draw).
SDL_Point& layerReach(Target t) {
    static SDL_Point reach[kTargetCount] = {};
    return reach[static_cast<int>(t)];
}

void destroyLayer(Layer& l, std::uint64_t epoch) {
    // Textures of a replaced renderer went with it; only ours may be destroyed.
    if (l.rendererEpoch == epoch) {
        if (l.target) SDL_DestroyTexture(l.target);
        if (l.stream) SDL_DestroyTexture(l.stream);
    }
    l = {};
}

void releaseKept(Target t);

void dropIdleLayers(Target t) {
    releaseKept(t);
    dropIdleTriangleLayer(t);
    const std::uint64_t epoch = rendererGeneration(t);
    bool freed = false;
    for (auto& l : layers(t))
        if (l.target && drawCount(t) - l.usedAt > kIdleDraws) {
            freed = freed || static_cast<std::size_t>(l.w) * l.h * 4 >= kLargeBufferBytes ||
                    l.pixels.capacity() * sizeof(std::uint32_t) >= kLargeBufferBytes;
            destroyLayer(l, epoch);
        }
    if (freed) returnFreedMemory();
}

void drawObject(DrawContext& ctx, const DisplayObject& o, const Affine& parent, double parentAlpha);

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out);
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

std::int64_t area(const SDL_Rect& r) {
    return static_cast<std::int64_t>(r.w) * r.h;
}

SDL_Rect pixelRect(const Bounds& b) {
    const int x0 = static_cast<int>(std::floor(b.xMin)), y0 = static_cast<int>(std::floor(b.yMin));
    const int x1 = static_cast<int>(std::ceil(b.xMax)), y1 = static_cast<int>(std::ceil(b.yMax));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void drawContent(DrawContext& ctx, const DisplayObject& o, const Affine& m, double alpha) {
    o.drawSelf(ctx, m, alpha);
    const Group* g = o.asGroup();
    if (!g) return;
    Bounds clip;
    if (o.clipRect(clip)) {
        DrawContext inner = ctx;
        Bounds px;
        o.boundsIn(m, px);
        if (!intersect(pixelRect(px), ctx.clip, inner.clip)) return;
        intersect(pixelRect(px), ctx.region, inner.region);
        SDL_RenderSetClipRect(ctx.renderer, &inner.clip);
        for (const auto& c : g->children()) drawObject(inner, *c, m, alpha);
        SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
        return;
    }
    for (const auto& c : g->children()) drawObject(ctx, *c, m, alpha);
}

// A scratch target reaching at least to the far corner of `region` (same pixel positions as the
// target, so nothing drawn into it moves; it need not reach beyond what is processed).
Layer* layerFor(DrawContext& ctx, const SDL_Rect& region) {
    auto& list = layers(ctx.target);
    if (static_cast<int>(list.size()) <= ctx.depth) list.resize(ctx.depth + 1);
    Layer& l = list[ctx.depth];
    const int w = region.x + region.w, h = region.y + region.h;
    const std::uint64_t epoch = rendererGeneration(ctx.target);
    if (l.rendererEpoch != epoch || l.w < w || l.h < h || !l.target) {
        const bool grow = l.rendererEpoch == epoch && l.target;
        int nw = grow ? std::max(l.w, w) : w, nh = grow ? std::max(l.h, h) : h;
        // As far as every pass of the frame reaches: a later one reaching further (a tab strip
        // under a page) would otherwise make it again in the same frame.
        if (ctx.depth == 0) nw = std::max(nw, layerReach(ctx.target).x), nh = std::max(nh, layerReach(ctx.target).y);
        destroyLayer(l, epoch);
        l.renderer = ctx.renderer;
        l.rendererEpoch = epoch;
        l.w = nw, l.h = nh;
        l.target = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.w, l.h);
        if (!l.target) return nullptr;
    }
    l.usedAt = drawCount(ctx.target);
    return &l;
}

// The layer's texture for a result drawn once, made on first need.
SDL_Texture* streamFor(Layer& l) {
    if (!l.stream)
        l.stream = SDL_CreateTexture(l.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, l.w, l.h);
    return l.stream;
}

// Channels of a premultiplied ARGB pixel.
inline void unpack(std::uint32_t p, float* c) {
    c[0] = static_cast<float>(p >> 24);
    c[1] = static_cast<float>((p >> 16) & 255);
    c[2] = static_cast<float>((p >> 8) & 255);
    c[3] = static_cast<float>(p & 255);
}

inline std::uint32_t pack(const float* c) {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return q(c[0]) << 24 | q(c[1]) << 16 | q(c[2]) << 8 | q(c[3]);
}

void blur(std::uint32_t* px, int w, int h, int radius, double sigma) {
    std::vector<float> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (auto& k : kernel) k = static_cast<float>(k / sum);
    std::vector<std::uint32_t> tmp(static_cast<size_t>(w) * h);
    // Outside the region is transparent (the region was padded by the radius).
    auto pass = [&](const std::uint32_t* in, std::uint32_t* out, bool horizontal) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = horizontal ? x + k : x, sy = horizontal ? y : y + k;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const std::uint32_t p = in[static_cast<size_t>(sy) * w + sx];
                    if (p == 0) continue;
                    float c[4];
                    unpack(p, c);
                    const float wk = kernel[k + radius];
                    for (int i = 0; i < 4; ++i) acc[i] += c[i] * wk;
                }
                out[static_cast<size_t>(y) * w + x] = pack(acc);
            }
    };
    pass(px, tmp.data(), true);
    pass(tmp.data(), px, false);
}

// Mask units (centred on the mask) to target pixels.
Affine maskToTarget(const DisplayObject& o, const Affine& m) {
    const double rad = o.maskRotation * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // The mask sits on the centre of the object's own area (a group's origin), moved by maskX/Y.
    Bounds area;
    const Point centre = !o.asGroup() && o.localBounds(area) ? area.center() : Point{};
    const Affine maskToLocal{cs * o.maskScaleX, sn * o.maskScaleX,  -sn * o.maskScaleY,
                             cs * o.maskScaleY, centre.x + o.maskX, centre.y + o.maskY};
    return m * maskToLocal;
}

// The pixels the mask can leave visible (a pixel beyond it lies outside the mask), one pixel
// wider on each side.
SDL_Rect maskFootprint(const DisplayObject& o, const Affine& m, const ImageAsset& mask) {
    const Affine toTarget = maskToTarget(o, m);
    const double hw = mask.width / 2.0, hh = mask.height / 2.0;
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (const Point c : {toTarget.apply(-hw, -hh), toTarget.apply(hw, -hh), toTarget.apply(-hw, hh),
                          toTarget.apply(hw, hh)})
        b = {std::min(b.xMin, c.x), std::min(b.yMin, c.y), std::max(b.xMax, c.x), std::max(b.yMax, c.y)};
    return pixelRect({b.xMin - 1, b.yMin - 1, b.xMax + 1, b.yMax + 1});
}

// v * l / 255 rounded, as the pass's float arithmetic gives it, for every channel v and mask
// level l: a table instead of four float products a pixel.
const std::array<std::uint8_t, 256 * 256>& maskLevels() {
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int l = 0; l < 256; ++l)
            for (int v = 0; v < 256; ++v) {
                float c[4] = {static_cast<float>(v), 0, 0, 0};
                c[0] = c[0] * static_cast<std::uint32_t>(l) / 255.0f;
                t[l * 256 + v] = static_cast<std::uint8_t>(pack(c) >> 24);
            }
        return t;
    }();
    return table;
}

void applyMask(std::uint32_t* px, const SDL_Rect& r, const DisplayObject& o, const Affine& m, ImageAsset& mask) {
    const auto& lum = mask.luminance();
    const auto& floor = mask.columnFloor();
    // A mask whose pixels cannot be read leaves the pass as it is.
    if (lum.size() != static_cast<size_t>(mask.width) * mask.height || floor.size() != static_cast<size_t>(mask.width))
        return;
    const Affine toMask = maskToTarget(o, m).inverse();  // target pixels -> mask units
    const double hw = mask.width / 2.0, hh = mask.height / 2.0;
    const auto& levels = maskLevels();
    auto scaled = [&levels](std::uint32_t p, std::uint32_t l) {
        const std::uint8_t* scale = &levels[l * 256];
        return static_cast<std::uint32_t>(scale[p >> 24]) << 24 | static_cast<std::uint32_t>(scale[p >> 16 & 255]) << 16 |
               static_cast<std::uint32_t>(scale[p >> 8 & 255]) << 8 | scale[p & 255];
    };
    if (toMask.b != 0 || toMask.c != 0) {
        for (int j = 0; j < r.h; ++j)
            for (int i = 0; i < r.w; ++i) {
                std::uint32_t& p = px[static_cast<size_t>(j) * r.w + i];
                if (p == 0) continue;
                const Point u = toMask.apply(r.x + i + 0.5, r.y + j + 0.5);
                const int mx = static_cast<int>(std::floor(u.x + hw)), my = static_cast<int>(std::floor(u.y + hh));
                if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) {
                    p = 0;  // outside the mask hides
                    continue;
                }
                const std::uint32_t l = lum[static_cast<size_t>(my) * mask.width + mx];
                if (l != 255) p = scaled(p, l);
            }
        return;
    }
    // Upright, a pixel's column depends on its x alone and its row on its y alone: the mask's
    // column and row of each (-1 outside), and the columns the mask changes at all (a column
    // white all the way down leaves what it covers as it is: an edge fade's whole middle).
    static std::vector<int> columns, rows, changed;
    columns.resize(r.w);
    rows.resize(r.h);
    changed.clear();
    for (int i = 0; i < r.w; ++i) {
        const int mx = static_cast<int>(std::floor(toMask.apply(r.x + i + 0.5, r.y + 0.5).x + hw));
        columns[i] = mx < 0 || mx >= mask.width ? -1 : mx;
        if (columns[i] < 0 || floor[columns[i]] != 255) changed.push_back(i);
    }
    for (int j = 0; j < r.h; ++j) {
        const int my = static_cast<int>(std::floor(toMask.apply(r.x + 0.5, r.y + j + 0.5).y + hh));
        rows[j] = my < 0 || my >= mask.height ? -1 : my;
    }
    for (int j = 0; j < r.h; ++j) {
        std::uint32_t* row = px + static_cast<size_t>(j) * r.w;
        if (rows[j] < 0) {
            std::fill(row, row + r.w, 0u);  // outside the mask hides
            continue;
        }
        const std::uint8_t* levelsRow = &lum[static_cast<size_t>(rows[j]) * mask.width];
        for (const int i : changed) {
            std::uint32_t& p = row[i];
            if (p == 0) continue;
            if (columns[i] < 0) {
                p = 0;
                continue;
            }
            const std::uint32_t l = levelsRow[columns[i]];
            if (l != 255) p = scaled(p, l);
        }
    }
}

void grayscale(std::uint32_t* px, std::size_t count) {
    for (std::uint32_t& p : std::span(px, count)) {
        if (p == 0) continue;
        const std::uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        const std::uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
        p = a << 24 | l << 16 | l << 8 | l;
    }
}

void unpremultiply(std::uint32_t* px, std::size_t count) {
    // min(255, (c * 255 + a / 2) / a) for every alpha and channel: a table instead of three
    // divisions a pixel.
    static const auto table = [] {
        std::vector<std::uint8_t> t(256 * 256);
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c) t[a * 256 + c] = std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
        return t;
    }();
    for (std::uint32_t& p : std::span(px, count)) {
        const std::uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        const std::uint8_t* un = &table[a * 256];
        p = a << 24 | static_cast<std::uint32_t>(un[(p >> 16) & 255]) << 16 |
            static_cast<std::uint32_t>(un[(p >> 8) & 255]) << 8 | un[p & 255];
    }
}

// The processed pixels of a masked or filtered leaf, kept until anything that shapes them
// changes; a leaf that only moves (and is not cut by a clip) is drawn again from it.
struct CompositeCache {
    static constexpr int kKeySize = 32;
    std::array<double, kKeySize> key{};
    SDL_Texture* texture = nullptr;
    Target target = Target::Offscreen;
    std::uint64_t generation = 0;
    int w = 0, h = 0;
    double dx = 0, dy = 0;  // texture corner relative to the object's translation
    // What the kept pixels were drawn from, leaf by leaf (pixels relative to the pass's corner),
    // so that a pass may be done again only where something changed; empty when that cannot
    // be told. The pass's rectangle and the object's place they hold for.
    struct Leaf {
        const DisplayObject* object;
        std::uint64_t stamp;
        SDL_Rect area;
        bool cutExact;  // drawn in part, it gives the same pixels there (an unscaled copy, a fill)
    };
    std::vector<Leaf> leaves;
    SDL_Rect pass{0, 0, 0, 0};
    double tx = 0, ty = 0;
    ~CompositeCache() { release(); }
    void release() {
        if (texture && generation == rendererGeneration(target)) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
};

double bits48(std::uint64_t v) {
    return static_cast<double>(v & 0xFFFFFFFFFFFFu);
}

// What a masked or filtered group shows, as one number, when it can be told from its tree: every
// descendant's own fields and drawing (the group's own place, scale and alpha are applied when
// the kept result is drawn). Absent when the group holds something that changes by itself
// (particles, skeletal figures, native widgets): such a group is processed every frame.
std::optional<std::uint64_t> subtreeStamp(const DisplayObject& o, bool root = true) {
    static constexpr std::string_view kKnown[] = {"group", "container", "image", "sprite", "rect", "text"};
    if (std::find(std::begin(kKnown), std::end(kKnown), std::string_view(o.typeName())) == std::end(kKnown))
        return std::nullopt;
    std::uint64_t h = 1469598103934665603u;
    auto mix = [&h](double v) { h = (h ^ std::hash<double>{}(v)) * 1099511628211u; };
    if (!root)
        for (double v : {o.x, o.y, o.xScale, o.yScale, o.rotation, o.alpha, o.anchorX, o.anchorY,
                         o.isVisible ? 1.0 : 0.0, static_cast<double>(o.blendMode), o.blurSize, o.blurSigma,
                         o.maskX, o.maskY, o.maskScaleX, o.maskScaleY, o.maskRotation})
            mix(v);
    for (double v : {o.fillColor.r, o.fillColor.g, o.fillColor.b, o.fillColor.a, o.width(), o.height()}) mix(v);
    mix(bits48(std::hash<std::string>{}(o.effect)));
    mix(bits48(reinterpret_cast<std::uintptr_t>(o.maskImage().get())));
    mix(bits48(o.drawStampInternal()));
    mix(static_cast<double>(o.drawStampInternal() >> 48));
    if (const Group* g = o.asGroup()) {
        mix(g->numChildren());
        for (const auto& c : g->children()) {
            auto inner = subtreeStamp(*c, false);
            if (!inner) return std::nullopt;
            mix(bits48(*inner));
            mix(static_cast<double>(*inner >> 48));
        }
    }
    return h;
}

std::array<double, CompositeCache::kKeySize> compositeKey(const DrawContext& ctx, const DisplayObject& o,
                                                          const Affine& m, const SDL_Rect& r,
                                                          bool translationFree, std::uint64_t stamp) {
    return {m.a,
            m.b,
            m.c,
            m.d,
            translationFree ? 0 : m.tx,
            translationFree ? 0 : m.ty,
            static_cast<double>(r.w),
            static_cast<double>(r.h),
            translationFree ? 0 : static_cast<double>(r.x),
            translationFree ? 0 : static_cast<double>(r.y),
            ctx.pixelScale,
            static_cast<double>(ctx.target),
            o.blurSize,
            o.blurSigma,
            bits48(std::hash<std::string>{}(o.effect)),
            bits48(reinterpret_cast<std::uintptr_t>(o.maskImage().get())),
            o.maskX,
            o.maskY,
            o.maskScaleX,
            o.maskScaleY,
            o.maskRotation,
            o.fillColor.r,
            o.fillColor.g,
            o.fillColor.b,
            o.fillColor.a,
            o.width(),
            o.height(),
            o.anchorX,
            o.anchorY,
            bits48(stamp),
            static_cast<double>(stamp >> 48),
            0};
}

void drawWithAlpha(DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst,
                   const DisplayObject& o, double alpha) {
    SDL_SetTextureBlendMode(texture, sdlBlend(ctx.renderer, o.blendMode));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    SDL_RenderCopy(ctx.renderer, texture, src, &dst);
}

bool& drawAll() {
    static bool all = false;
    return all;
}

DrawStats& stats() {
    static DrawStats s;
    return s;
}

bool composited(const DisplayObject& o);
void mixInto(std::uint64_t& h, double v);
Bounds mapBounds(const Affine& m, const Bounds& l);

// The leaves a group's pass draws, in order, with what each shows and the pixels it may touch;
// false when a leaf's pixels cannot be told or a masked or filtered object lies within.
bool passLeaves(const DisplayObject& o, const Affine& m, double alpha, const SDL_Rect& clip, double pixelScale,
                const SDL_Rect& corner, std::vector<CompositeCache::Leaf>& out) {
    if (const Group* g = o.asGroup()) {
        SDL_Rect inner = clip;
        Bounds cb;
        if (o.clipRect(cb)) {
            Bounds px;
            o.boundsIn(m, px);
            if (!intersect(pixelRect(px), clip, inner)) return true;
        }
        for (const auto& c : g->children()) {
            if (!c->isVisible || c->alpha <= 0) continue;
            const double a = std::min(1.0, alpha * c->alpha);
            if (invisible(a)) continue;
            if (composited(*c) || !passLeaves(*c, m * c->localTransform(), a, inner, pixelScale, corner, out))
                return false;
        }
        return true;
    }
    const std::string_view type = o.typeName();
    const auto* rect = dynamic_cast<const Rect*>(&o);
    const auto* image = dynamic_cast<const Image*>(&o);
    if (!(image && (type == "image" || type == "sprite")) && !(rect && type == "rect") &&
        !(type == "text" && pixelScale == 1))
        return false;
    Bounds l;
    if (!o.localBounds(l)) return false;
    if (rect && rect->strokeWidth > 0) {
        const double pad = rect->strokeWidth / 2;
        l = {l.xMin - pad, l.yMin - pad, l.xMax + pad, l.yMax + pad};
    }
    const Bounds b = mapBounds(m, l);
    SDL_Rect area{0, 0, 0, 0};
    if (!intersect(pixelRect({b.xMin - 2, b.yMin - 2, b.xMax + 2, b.yMax + 2}), clip, area)) area = {0, 0, 0, 0};
    area.x -= corner.x, area.y -= corner.y;
    const bool upright = m.b == 0 && m.c == 0;
    const bool cutExact =
        (rect && rect->cornerRadius <= 0 && rect->strokeWidth <= 0 && upright) ||
        (image && !image->sheet() && image->asset() && upright && m.a == 1 && m.d == 1 &&
         o.width() == image->asset()->width && o.height() == image->asset()->height);
    std::uint64_t h = 1469598103934665603u;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, static_cast<double>(o.blendMode), o.fillColor.r,
                     o.fillColor.g, o.fillColor.b, o.fillColor.a, o.width(), o.height(), o.anchorX, o.anchorY})
        mixInto(h, v);
    for (int v : {clip.x, clip.y, clip.w, clip.h}) mixInto(h, v);
    mixInto(h, bits48(reinterpret_cast<std::uintptr_t>(o.typeName())));
    mixInto(h, bits48(o.drawStampInternal()));
    mixInto(h, static_cast<double>(o.drawStampInternal() >> 48));
    out.push_back({&o, h, area, cutExact});
    return true;
}

// Where a group's pass must be done again: the pixels of every leaf that changed, grown to
// hold whole every leaf it touches that would not give the same pixels drawn in part. False
// when the leaves are not the same ones in the same order.
bool passDamage(const std::vector<CompositeCache::Leaf>& was, const std::vector<CompositeCache::Leaf>& now,
                SDL_Rect& damage) {
    if (was.size() != now.size()) return false;
    damage = {0, 0, 0, 0};
    auto grow = [&damage](const SDL_Rect& r) {
        if (empty(r)) return;
        if (empty(damage))
            damage = r;
        else
            SDL_UnionRect(&damage, &r, &damage);
    };
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].object != now[i].object) return false;
        if (was[i].stamp != now[i].stamp || !SDL_RectEquals(&was[i].area, &now[i].area)) {
            grow(was[i].area);
            grow(now[i].area);
        }
    }
    for (bool grew = !empty(damage); grew;) {
        grew = false;
        for (const auto& leaf : now)
            if (!leaf.cutExact && SDL_HasIntersection(&leaf.area, &damage)) {
                SDL_Rect u;
                SDL_UnionRect(&leaf.area, &damage, &u);
                if (!SDL_RectEquals(&u, &damage)) damage = u, grew = true;
            }
    }
    return true;
}

// Draws the subtree into the scratch layer over `part` of the pass rectangle `region`, cleared
// first, and reads it back into `into` (part.w a row), or else the layer's pixels; false when
// that fails.
bool passInto(DrawContext& ctx, const DisplayObject& o, const Affine& m, Layer& layer, const SDL_Rect& part,
              const SDL_Rect& region, std::uint32_t* into = nullptr) {
    SDL_Texture* previous = SDL_GetRenderTarget(ctx.renderer);
    SDL_SetRenderTarget(ctx.renderer, layer.target);
    SDL_RenderSetClipRect(ctx.renderer, &part);
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(ctx.renderer, &part);
    DrawContext inner = ctx;
    inner.depth = ctx.depth + 1;
    inner.clip = part;
    inner.region = region;
    inner.surface = nullptr;  // a scratch texture, not the offscreen surface
    inner.holes = nullptr, inner.holeCount = 0;
    drawContent(inner, o, m, 1.0);
    if (!into) {
        layer.pixels.resize(static_cast<size_t>(part.w) * part.h);
        into = layer.pixels.data();
    }
    const bool read = SDL_RenderReadPixels(ctx.renderer, &part, SDL_PIXELFORMAT_ARGB8888, into, part.w * 4) == 0;
    SDL_SetRenderTarget(ctx.renderer, previous);
    SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
    return read;
}

// The pass of a kept group done again over `part` (inside its pass rectangle `r`) into the kept
// texture; false when the scratch target cannot be had or read.
bool redoPass(DrawContext& ctx, const DisplayObject& o, const Affine& m, const SDL_Rect& part, const SDL_Rect& r,
              CompositeCache* cache, ImageAsset* mask) {
    Layer* layer = layerFor(ctx, r);
    if (!layer || !passInto(ctx, o, m, *layer, part, r)) return false;
    std::uint32_t* px = layer->pixels.data();
    const std::size_t count = layer->pixels.size();
    if (o.effect == "filter.grayscale") grayscale(px, count);
    if (mask) applyMask(px, part, o, m, *mask);
    unpremultiply(px, count);
    const SDL_Rect at{part.x - r.x, part.y - r.y, part.w, part.h};
    return SDL_UpdateTexture(cache->texture, &at, px, part.w * 4) == 0;
}

// Draws an object with a mask or an effect: its subtree goes into a scratch target, is read
// back and processed on the CPU, then drawn as one image with the object's alpha and blend.
void drawComposited(DrawContext& ctx, const DisplayObject& o, const Affine& m, double alpha) {
    if (drawnFromPicture(o)) {
        const auto stamp = drawAll() ? std::nullopt : subtreeStamp(o);
        const auto children = [&o](DrawContext& at, const Affine& pose) { drawContent(at, o, pose, 1.0); };
        if (!drawPicture(ctx, o, m, alpha, stamp, children)) drawContent(ctx, o, m, alpha);
        return;
    }
    const bool isBlur = o.effect == "filter.blur" && o.blurSize > 0;
    // blurSize is the kernel's width in points; blurSigma in points (0 = a third of the radius).
    const int radius =
        isBlur ? std::min(64, static_cast<int>(std::ceil(o.blurSize / 2 * ctx.pixelScale))) : 0;
    ImageAsset* mask = o.maskImage().get();
    Bounds b;
    if (!o.boundsIn(m, b)) return;
    b = {b.xMin - radius, b.yMin - radius, b.xMax + radius, b.yMax + radius};
    SDL_Rect whole = pixelRect(b);
    // Without a blur, nothing beyond the mask shows: the pass covers the mask alone, and the
    // transparent rest is not drawn (which changes nothing where transparency leaves the target
    // as it is).
    if (mask && !isBlur && mask->width > 0 && mask->height > 0 &&
        (o.blendMode == BlendMode::Normal || o.blendMode == BlendMode::Add) &&
        !intersect(whole, maskFootprint(o, m, *mask), whole))
        return;
    SDL_Rect r;
    if (!intersect(whole, ctx.clip, r)) return;
    // Processed over all of it that the containers show, though only a part may be drawn.
    if (ctx.region.w > 0 && ctx.region.h > 0) intersect(whole, ctx.region, r);

    CompositeCache* cache = nullptr;
    std::array<double, CompositeCache::kKeySize> key{};
    // A group is kept while its tree tells that nothing in it changed (its own stamp covers it).
    const std::optional<std::uint64_t> stamp = o.asGroup() ? subtreeStamp(o) : o.drawStampInternal();
    if (stamp && !drawAll()) {
        if (!o.renderCacheInternal) o.renderCacheInternal = std::make_shared<CompositeCache>();
        cache = static_cast<CompositeCache*>(o.renderCacheInternal.get());
        key = compositeKey(ctx, o, m, r, SDL_RectEquals(&whole, &r), *stamp);
        if (cache->texture && cache->generation == rendererGeneration(ctx.target) &&
            cache->target == ctx.target && cache->key == key) {
            const SDL_Rect dst{static_cast<int>(std::lround(m.tx + cache->dx)),
                               static_cast<int>(std::lround(m.ty + cache->dy)), cache->w, cache->h};
            drawWithAlpha(ctx, cache->texture, nullptr, dst, o, alpha);
            return;
        }
    }

    // A group whose pixels are kept but whose leaves changed in part (a glow on a masked strip):
    // the pass is done again over what changed alone, as mask and grey treat each pixel alone.
    std::vector<CompositeCache::Leaf> leaves;
    const bool traced = cache && !isBlur && o.asGroup() && !drawAll() &&
                        passLeaves(o, m, 1.0, r, ctx.pixelScale, r, leaves);
    if (traced && cache->texture && cache->generation == rendererGeneration(ctx.target) &&
        cache->target == ctx.target && SDL_RectEquals(&cache->pass, &r) && cache->tx == m.tx && cache->ty == m.ty &&
        std::equal(key.begin(), key.begin() + 29, cache->key.begin())) {
        SDL_Rect damage, part;
        if (passDamage(cache->leaves, leaves, damage)) {
            damage.x += r.x, damage.y += r.y;
            const bool some = intersect(damage, r, part);
            if (!some || area(part) * 2 < area(r)) {
                if (some && !redoPass(ctx, o, m, part, r, cache, mask)) {
                    cache->release();
                    drawContent(ctx, o, m, alpha);
                    return;
                }
                cache->key = key;
                cache->leaves = std::move(leaves);
                ++stats().redone;
                drawWithAlpha(ctx, cache->texture, nullptr, r, o, alpha);
                return;
            }
        }
    }

    Layer* layer = layerFor(ctx, r);
    if (!layer) {
        drawContent(ctx, o, m, alpha);
        return;
    }
    // A kept result on the software renderer is read back straight into its own texture and
    // processed there (the texture is its pixels): no second buffer of its size to fill and copy.
    if (cache && (!cache->texture || cache->generation != rendererGeneration(ctx.target) ||
                  cache->target != ctx.target || cache->w != r.w || cache->h != r.h)) {
        cache->release();
        cache->target = ctx.target;
        cache->generation = rendererGeneration(ctx.target);
        cache->texture = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           ctx.software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, r.w, r.h);
        cache->w = r.w;
        cache->h = r.h;
    }
    std::uint32_t* px = nullptr;
    if (cache && cache->texture && ctx.software) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(cache->texture, nullptr, &pixels, &pitch) == 0) {
            if (pitch == r.w * 4)
                px = static_cast<std::uint32_t*>(pixels);
            else
                SDL_UnlockTexture(cache->texture);
        }
    }
    const bool inTexture = px != nullptr;
    if (!passInto(ctx, o, m, *layer, r, r, px)) {
        if (inTexture) {
            SDL_UnlockTexture(cache->texture);
            cache->release();  // its pixels are no longer what its key says
        }
        return;
    }
    if (!inTexture) px = layer->pixels.data();
    const std::size_t count = static_cast<std::size_t>(r.w) * r.h;
    // Blending into a cleared target leaves premultiplied colours: process them as such.
    if (o.effect == "filter.grayscale") grayscale(px, count);
    if (isBlur)
        blur(px, r.w, r.h, radius,
             o.blurSigma > 0 ? o.blurSigma * ctx.pixelScale : std::max(0.5, radius / 3.0));
    if (mask) applyMask(px, r, o, m, *mask);
    unpremultiply(px, count);
    if (cache && cache->texture) {
        if (inTexture)
            SDL_UnlockTexture(cache->texture);
        else
            SDL_UpdateTexture(cache->texture, nullptr, px, r.w * 4);
        cache->key = key;
        cache->dx = r.x - m.tx;
        cache->dy = r.y - m.ty;
        cache->leaves = std::move(leaves);
        if (!traced) cache->leaves.clear();
        cache->pass = r;
        cache->tx = m.tx, cache->ty = m.ty;
        drawWithAlpha(ctx, cache->texture, nullptr, r, o, alpha);
        return;
    }
    if (SDL_Texture* stream = streamFor(*layer)) {
        SDL_UpdateTexture(stream, &r, px, r.w * 4);
        drawWithAlpha(ctx, stream, &r, r, o, alpha);
    }
}

bool composited(const DisplayObject& o) {
    return o.maskImage() || (!o.effect.empty() && (o.effect != "filter.blur" || o.blurSize > 0)) ||
           drawnFromPicture(o);
}

void drawObject(DrawContext& ctx, const DisplayObject& o, const Affine& parent, double parentAlpha) {
    if (!o.isVisible || o.alpha <= 0) return;
    const double alpha = std::min(1.0, parentAlpha * o.alpha);
    if (invisible(alpha)) return;  // a sensor: hit-tested, never drawn
    const Affine m = parent * o.localTransform();
    if (composited(o))
        drawComposited(ctx, o, m, alpha);
    else
        drawContent(ctx, o, m, alpha);
}

// The top of the tree as a list of draws in drawing order (each object's own area, or a
// masked or filtered object as a whole), so that what lies wholly beneath an opaque draw
// that follows is left out: the same pixels, less drawing.
struct Item {
    const DisplayObject* object;
    Affine m;
    double alpha;
    SDL_Rect clip, region;
    bool composite;
    bool bounded = false;  // `area` holds every pixel it may touch
    SDL_Rect area{0, 0, 0, 0};
    bool hidden = false;  // wholly beneath what follows
    int holesAt = 0, holeCount = 0;
    std::uint64_t stamp = 0;  // what it draws where, as one number
    bool still = false;       // its stamp tells all it draws (nothing changes by itself)
    bool covering = false;    // `cover` holds the pixels it fills opaquely
    SDL_Rect cover{0, 0, 0, 0};
};

struct Plan {
    std::vector<Item> items;
    std::vector<SDL_Rect> holes;
};

void planObject(Plan& plan, const DisplayObject& o, const Affine& parent, double parentAlpha, const SDL_Rect& clip,
                const SDL_Rect& region) {
    if (!o.isVisible || o.alpha <= 0) return;
    const double alpha = std::min(1.0, parentAlpha * o.alpha);
    if (invisible(alpha)) return;
    const Affine m = parent * o.localTransform();
    const bool whole = composited(o);
    plan.items.push_back({&o, m, alpha, clip, region, whole});
    const Group* g = o.asGroup();
    if (whole || !g) return;
    Bounds cb;
    if (o.clipRect(cb)) {
        Bounds px;
        o.boundsIn(m, px);
        SDL_Rect innerClip, innerRegion = region;
        if (!intersect(pixelRect(px), clip, innerClip)) return;
        intersect(pixelRect(px), region, innerRegion);
        for (const auto& c : g->children()) planObject(plan, *c, m, alpha, innerClip, innerRegion);
        return;
    }
    for (const auto& c : g->children()) planObject(plan, *c, m, alpha, clip, region);
}

Bounds mapBounds(const Affine& m, const Bounds& l) {
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (const Point c : {m.apply(l.xMin, l.yMin), m.apply(l.xMax, l.yMin), m.apply(l.xMin, l.yMax),
                          m.apply(l.xMax, l.yMax)})
        b = {std::min(b.xMin, c.x), std::min(b.yMin, c.y), std::max(b.xMax, c.x), std::max(b.yMax, c.y)};
    return b;
}

// Every pixel an item may touch, with slack for rounding; false when it cannot be told (types
// that draw beyond their bounds or by themselves, groups' own drawing).
bool drawnArea(const DrawContext& ctx, const Item& it, SDL_Rect& area) {
    const DisplayObject& o = *it.object;
    const std::string_view type = o.typeName();
    Bounds b;
    if (it.composite) {
        const bool isBlur = o.effect == "filter.blur" && o.blurSize > 0;
        const double radius = isBlur ? std::min(64.0, std::ceil(o.blurSize / 2 * ctx.pixelScale)) : 0;
        if (!o.boundsIn(it.m, b)) {
            area = {0, 0, 0, 0};  // draws nothing
            return true;
        }
        b = {b.xMin - radius, b.yMin - radius, b.xMax + radius, b.yMax + radius};
        if (drawnFromPicture(o) && !pictureBounds(o, it.m, b)) {
            area = {0, 0, 0, 0};
            return true;
        }
    } else if (type == "image" || type == "sprite" || type == "rect" || (type == "text" && ctx.pixelScale == 1)) {
        Bounds l;
        if (!o.localBounds(l)) return false;
        if (const auto* rect = dynamic_cast<const Rect*>(&o); rect && rect->strokeWidth > 0) {
            const double pad = rect->strokeWidth / 2;  // the stroke lies half outside
            l = {l.xMin - pad, l.yMin - pad, l.xMax + pad, l.yMax + pad};
        }
        b = mapBounds(it.m, l);
    } else if (const auto* e = dynamic_cast<const particles::Emitter*>(&o)) {
        if (!e->particleBoundsIn(it.m, b)) {
            area = {0, 0, 0, 0};  // no particle out
            return true;
        }
    } else {
        return false;
    }
    // A text's box is rounded up to whole points; copies and triangles round their corners.
    constexpr double kSlack = 2;
    if (!intersect(pixelRect({b.xMin - kSlack, b.yMin - kSlack, b.xMax + kSlack, b.yMax + kSlack}), it.clip, area))
        area = {0, 0, 0, 0};
    return true;
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels an item fills opaquely whatever lies beneath, a pixel in from every edge (each
// path rounds a float corner its own way); false when none.
bool coverOf(DrawContext& ctx, const Item& it, SDL_Rect& cover) {
    const Affine& m = it.m;
    Bounds l;
    if (it.composite || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 ||
        !it.object->coverInternal(ctx, it.alpha, l))
        return false;
    const Point p0 = m.apply(l.xMin, l.yMin), p1 = m.apply(l.xMax, l.yMax);
    const double x0 = std::ceil(p0.x) + 1, y0 = std::ceil(p0.y) + 1;
    const double x1 = std::floor(p1.x) - 1, y1 = std::floor(p1.y) - 1;
    if (x1 <= x0 || y1 <= y0) return false;
    const double lo = -1e9, hi = 1e9;  // far past any target, short of int overflow
    const SDL_Rect r{static_cast<int>(std::clamp(x0, lo, hi)), static_cast<int>(std::clamp(y0, lo, hi)),
                     static_cast<int>(std::clamp(x1 - x0, 0.0, hi)), static_cast<int>(std::clamp(y1 - y0, 0.0, hi))};
    return intersect(r, it.clip, cover);
}

// Marks what lies wholly beneath the opaque draws that follow it, and hands the rest the parts
// they may leave out. Only the largest few opaque areas are kept: cheap, and a draw is left out
// only where one covers it whole.
void occlude(DrawContext& ctx, Plan& plan) {
    constexpr std::size_t kMostCovers = 8;
    std::vector<SDL_Rect> covers;
    for (auto it = plan.items.rbegin(); it != plan.items.rend(); ++it) {
        if ((it->bounded = drawnArea(ctx, *it, it->area)) && !covers.empty()) {
            it->hidden = empty(it->area) ||
                         std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return inside(it->area, c); });
            if (it->hidden) continue;
            it->holesAt = static_cast<int>(plan.holes.size());
            for (const SDL_Rect& c : covers) {
                SDL_Rect part;
                if (intersect(c, it->area, part)) plan.holes.push_back(part);
            }
            it->holeCount = static_cast<int>(plan.holes.size()) - it->holesAt;
        }
        SDL_Rect cover;
        if (!coverOf(ctx, *it, cover)) continue;
        it->covering = true;
        it->cover = cover;
        if (covers.size() < kMostCovers) {
            covers.push_back(cover);
        } else {
            auto least = std::min_element(covers.begin(), covers.end(),
                                          [](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); });
            if (area(*least) < area(cover)) *least = cover;
        }
    }
}

void mixInto(std::uint64_t& h, double v) {
    h = (h ^ std::hash<double>{}(v)) * 1099511628211u;
}

void mixRect(std::uint64_t& h, const SDL_Rect& r) {
    for (int v : {r.x, r.y, r.w, r.h}) mixInto(h, v);
}

// Each item's stamp: its object, every field its drawing reads, its clip and what is left out
// of it. Objects that change by themselves (particles, skeletal figures, native widgets, and
// composites holding one) are never still.
void stampItems(Plan& plan) {
    static constexpr std::string_view kStill[] = {"group", "container", "image", "sprite", "rect", "text"};
    for (Item& it : plan.items) {
        const DisplayObject& o = *it.object;
        std::uint64_t h = 1469598103934665603u;
        mixInto(h, bits48(reinterpret_cast<std::uintptr_t>(&o)));
        mixInto(h, bits48(reinterpret_cast<std::uintptr_t>(o.typeName())));
        if (it.hidden) {  // what is not drawn cannot change what is drawn
            it.still = true;
            it.stamp = h;
            continue;
        }
        it.still = std::find(std::begin(kStill), std::end(kStill), std::string_view(o.typeName())) != std::end(kStill);
        // A group's own draw shows nothing, and its size is its children's bounds: walking them
        // for every group of a long list costs more than the draw.
        const bool sized = it.composite || !o.asGroup();
        for (double v : {it.m.a, it.m.b, it.m.c, it.m.d, it.m.tx, it.m.ty, it.alpha, static_cast<double>(o.blendMode),
                         o.fillColor.r, o.fillColor.g, o.fillColor.b, o.fillColor.a, sized ? o.width() : 0.0,
                         sized ? o.height() : 0.0, o.anchorX,
                         o.anchorY, it.hidden ? 1.0 : 0.0, it.composite ? 1.0 : 0.0})
            mixInto(h, v);
        mixInto(h, bits48(o.drawStampInternal()));
        mixInto(h, static_cast<double>(o.drawStampInternal() >> 48));
        mixRect(h, it.clip);
        mixRect(h, it.region);
        for (int i = 0; i < it.holeCount; ++i) mixRect(h, plan.holes[it.holesAt + i]);
        if (it.composite) {
            const auto inner = o.asGroup() ? subtreeStamp(o) : std::optional<std::uint64_t>(o.drawStampInternal());
            if (inner) {
                mixInto(h, bits48(*inner));
                mixInto(h, static_cast<double>(*inner >> 48));
            } else {
                it.still = false;
            }
            mixInto(h, bits48(std::hash<std::string>{}(o.effect)));
            mixInto(h, bits48(reinterpret_cast<std::uintptr_t>(o.maskImage().get())));
            for (double v : {o.blurSize, o.blurSigma, o.maskX, o.maskY, o.maskScaleX, o.maskScaleY, o.maskRotation})
                mixInto(h, v);
        }
        it.stamp = h;
    }
}

// The target's pixels after the first draws of the frame, when those stood still since the
// frame before: the next frame copies them back and draws only the rest (the same pixels, as
// drawing is the same on the same pixels). Taken only where the draws cost more than the copy.
struct Kept {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::uint64_t generation = 0;
    int w = 0, h = 0, pitch = 0;
    SDL_Rect clip{0, 0, 0, 0};
    // The pixels of `area` after the draws from `start` on whose stamps follow: the whole target
    // after the first draws, or an opaque draw's cover after it and the draws above it (what
    // lies beneath a cover does not show in it).
    std::size_t start = 0;
    SDL_Rect area{0, 0, 0, 0};
    std::vector<std::uint64_t> stamps;
    std::vector<std::weak_ptr<const DisplayObject>> objects;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint64_t> previous;  // every draw's stamp of the frame before (0: not still)
    std::uint64_t usedAt = 0, takenAt = 0;
    // Pixels taken and not used the frame after (what was still moves again, a list scrolled a
    // step at a time) are not taken again for a while: each taking copies the whole area.
    std::uint64_t restUntil = 0;

    bool fits(const DrawContext& ctx) const {
        return surface == ctx.surface && renderer == ctx.renderer && generation == rendererGeneration(ctx.target) &&
               w == ctx.surface->w && h == ctx.surface->h && pitch == ctx.surface->pitch &&
               SDL_RectEquals(&clip, &ctx.clip);
    }
    void release() {
        std::vector<std::uint8_t>().swap(pixels);
        stamps.clear();
        objects.clear();
    }
};

constexpr std::uint64_t kRestDraws = 30;

Kept& kept(Target t) {
    static Kept k[kTargetCount];
    return k[static_cast<int>(t)];
}

// Kept pixels no draw has used for a while go.
void releaseKept(Target t) {
    Kept& k = kept(t);
    if (!k.pixels.empty() && drawCount(t) - k.usedAt > kIdleDraws) {
        k.release();
        returnFreedMemory();
    }
}

// Do the frame's draws from the kept start on still draw what the kept pixels hold?
bool keptHolds(const Kept& k, const Plan& plan) {
    if (k.pixels.empty() || k.start + k.stamps.size() > plan.items.size()) return false;
    if (k.start > 0 && (!plan.items[k.start].covering || !SDL_RectEquals(&plan.items[k.start].cover, &k.area)))
        return false;
    for (std::size_t i = 0; i < k.stamps.size(); ++i) {
        const Item& it = plan.items[k.start + i];
        // A live object is the one the stamp names (a dead one's address may be reused).
        if (!it.still || it.stamp != k.stamps[i] || k.objects[i].expired()) return false;
    }
    return true;
}

// From `start`, where the draws that stood still since the frame before end (at the first that
// changed or changes by itself); `saved`, how much more they draw in `where` than a copy of it.
std::size_t stillRun(const Kept& k, const Plan& plan, std::size_t start, const SDL_Rect& where,
                     std::int64_t& saved) {
    std::size_t n = start;
    std::int64_t drawn = 0;
    while (n < plan.items.size() && n < k.previous.size() && plan.items[n].still &&
           plan.items[n].stamp == k.previous[n]) {
        const Item& it = plan.items[n];
        SDL_Rect part;
        if (!it.hidden && it.bounded && intersect(it.area, where, part)) drawn += area(part);
        ++n;
    }
    // Blending a pixel costs a few copies of it: twice the area drawn pays for one copy.
    saved = drawn - 2 * area(where);
    return n;
}

void copyPixels(SDL_Surface* s, std::uint8_t* kept, const SDL_Rect& r, bool in) {
    const std::size_t row = static_cast<std::size_t>(r.w) * 4;
    for (int y = 0; y < r.h; ++y) {
        auto* at = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(r.y + y) * s->pitch +
                   static_cast<std::size_t>(r.x) * 4;
        if (in)
            std::memcpy(at, kept + y * row, row);
        else
            std::memcpy(kept + y * row, at, row);
    }
}

// Draws items [from, to), but those wholly inside `skip` (pixels copied back over them).
void drawItems(DrawContext& ctx, const Plan& plan, std::size_t from, std::size_t to, SDL_Rect& clip,
               const SDL_Rect* skip = nullptr) {
    DrawContext at = ctx;
    for (std::size_t i = from; i < to; ++i) {
        const Item& it = plan.items[i];
        if (it.hidden || (skip && it.bounded && inside(it.area, *skip))) continue;
        if (!SDL_RectEquals(&clip, &it.clip)) {
            clip = it.clip;
            SDL_RenderSetClipRect(ctx.renderer, &clip);
        }
        at.clip = it.clip;
        at.region = it.region;
        at.holes = it.holeCount ? plan.holes.data() + it.holesAt : nullptr;
        at.holeCount = it.holeCount;
        if (it.composite) {
            at.holes = nullptr, at.holeCount = 0;
            drawComposited(at, *it.object, it.m, it.alpha);
        } else {
            it.object->drawSelf(at, it.m, it.alpha);
        }
    }
}

void drawPlan(DrawContext& ctx, Plan& plan) {
    SDL_Rect clip = ctx.clip;
    std::size_t from = 0, restored = 0;
    // Kept pixels need the target's own pixels and one whole draw of it (the clear before this).
    if (ctx.surface && ctx.software && !ctx.exactScale && ctx.depth == 0 && !SDL_MUSTLOCK(ctx.surface)) {
        Kept& k = kept(ctx.target);
        stampItems(plan);
        if (!k.fits(ctx)) {
            k.release();
            k.previous.clear();
            k.surface = ctx.surface, k.renderer = ctx.renderer, k.generation = rendererGeneration(ctx.target);
            k.w = ctx.surface->w, k.h = ctx.surface->h, k.pitch = ctx.surface->pitch, k.clip = ctx.clip;
        }
        if (keptHolds(k, plan)) {
            // What lies outside the kept pixels is drawn; they are copied back over the rest.
            const std::size_t end = k.start + k.stamps.size();
            drawItems(ctx, plan, 0, end, clip, &k.area);
            SDL_RenderFlush(ctx.renderer);
            copyPixels(ctx.surface, k.pixels.data(), k.area, true);
            from = end;
            restored = k.stamps.size();
            k.usedAt = drawCount(ctx.target);
        } else {
            const std::uint64_t now = drawCount(ctx.target);
            if (!k.pixels.empty() && k.usedAt == k.takenAt) k.restUntil = now + kRestDraws;
            k.release();
            // The whole target after the first draws, or the largest cover after its draw: whichever
            // stood still for a frame and saves the more.
            const SDL_Rect whole{0, 0, ctx.surface->w, ctx.surface->h};
            std::int64_t saved = 0, coverSaved = 0;
            std::size_t start = 0, end = stillRun(k, plan, 0, whole, saved);
            SDL_Rect where = whole;
            // The largest few covers are tried (a screen's backdrop, the panels over it).
            constexpr std::size_t kTried = 6;
            std::vector<std::size_t> covers;
            for (std::size_t i = 0; i < plan.items.size(); ++i)
                if (plan.items[i].covering && !plan.items[i].hidden) covers.push_back(i);
            const auto larger = [&](std::size_t a, std::size_t b) {
                return area(plan.items[a].cover) > area(plan.items[b].cover);
            };
            if (covers.size() > kTried) {
                std::partial_sort(covers.begin(), covers.begin() + kTried, covers.end(), larger);
                covers.resize(kTried);
            }
            for (const std::size_t at : covers) {
                const SDL_Rect& cover = plan.items[at].cover;
                const std::size_t coverEnd = stillRun(k, plan, at, cover, coverSaved);
                if (coverEnd > at && coverSaved > saved) start = at, end = coverEnd, where = cover, saved = coverSaved;
            }
            if (end > start && saved > 0 && now >= k.restUntil) {
                drawItems(ctx, plan, 0, end, clip);
                SDL_RenderFlush(ctx.renderer);
                k.start = start;
                k.area = where;
                k.pixels.resize(static_cast<std::size_t>(where.w) * where.h * 4);
                copyPixels(ctx.surface, k.pixels.data(), where, false);
                for (std::size_t i = start; i < end; ++i) {
                    k.stamps.push_back(plan.items[i].stamp);
                    k.objects.push_back(plan.items[i].object->weak_from_this());
                }
                k.usedAt = k.takenAt = now;
                from = end;
            }
        }
        k.previous.clear();
        for (const Item& it : plan.items) k.previous.push_back(it.still ? it.stamp : 0);
    }
    drawItems(ctx, plan, from, plan.items.size(), clip);
    if (!SDL_RectEquals(&clip, &ctx.clip)) SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
    DrawStats& st = stats();
    st.draws = static_cast<int>(plan.items.size());
    st.kept = static_cast<int>(restored);
    for (const Item& it : plan.items) st.hidden += it.hidden ? 1 : 0;
}

// Draws the stage at the top of the target, leaving out what lies beneath opaque draws.
void drawTop(DrawContext& ctx, const Affine& m) {
    stats() = {};
    if (drawAll()) {
        drawObject(ctx, *stage(), m, 1.0);
        return;
    }
    static Plan plan;
    plan.items.clear();
    plan.holes.clear();
    planObject(plan, *stage(), m, 1.0, ctx.clip, ctx.region);
    occlude(ctx, plan);
    SDL_Point& reach = layerReach(ctx.target);
    for (const Item& it : plan.items)
        if (it.composite && it.bounded && !it.hidden && !empty(it.area))
            reach = {std::max(reach.x, it.area.x + it.area.w), std::max(reach.y, it.area.y + it.area.h)};
    drawPlan(ctx, plan);
    reach = {0, 0};
}

Offscreen& offscreen() {
    static Offscreen o;
    return o;
}

}  // namespace

Fit fitContent(int w, int h) {
    Fit f;
    if (w <= 0 || h <= 0) return f;
    f.scale = std::min(w / kContentWidth, h / kContentHeight);
    f.offsetX = (w - kContentWidth * f.scale) / 2;
    f.offsetY = (h - kContentHeight * f.scale) / 2;
    return f;
}

namespace {

DrawContext stageContext(SDL_Renderer* renderer, Target target, const Fit& fit, SDL_Surface* surface) {
    DrawContext ctx;
    ctx.renderer = renderer;
    ctx.target = target;
    ctx.surface = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
    setCurrentRenderer(target, renderer);
    ctx.pixelScale = fit.scale;
    setCurrentPixelScale(target, fit.scale);
    SDL_RendererInfo info{};
    ctx.software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    ctx.clip = ctx.region = pixelRect({fit.offsetX, fit.offsetY, fit.offsetX + kContentWidth * fit.scale,
                                       fit.offsetY + kContentHeight * fit.scale});
    return ctx;
}

void drawWhole(DrawContext& ctx, const Fit& fit) {
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    SDL_RenderClear(ctx.renderer);
    SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
    drawTop(ctx, fit.contentToPixels());
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
}

// What was drawn where at the last draw of a target that keeps its pixels: one record a leaf
// (an image, a text, a rectangle, an emitter, or a masked or filtered object as a whole).
struct Drawn {
    SDL_Rect area;                // its pixels, within the clip it was drawn in
    std::uint64_t stamp;          // what it showed
    const DisplayObject* below;   // the leaf drawn just before it
    bool changing;                // changes by itself (particles; a composite holding some)
};

struct Tracker {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t generation = 0;
    int w = 0, h = 0;
    bool valid = false;
    std::unordered_map<const DisplayObject*, Drawn> last;
};

Tracker& tracker(Target t) {
    static Tracker trackers[kTargetCount];
    return trackers[static_cast<int>(t)];
}

struct Collected {
    const DisplayObject* object;
    Drawn drawn;
};

// The leaves in drawing order, as drawObject walks them.
void collect(std::vector<Collected>& out, const DisplayObject& o, const Affine& parent, double parentAlpha,
             const SDL_Rect& clip, double pixelScale) {
    if (!o.isVisible || o.alpha <= 0) return;
    const double alpha = std::min(1.0, parentAlpha * o.alpha);
    if (invisible(alpha)) return;
    const Affine m = parent * o.localTransform();
    const bool picture = drawnFromPicture(o);
    const bool composited =
        o.maskImage() || (!o.effect.empty() && (o.effect != "filter.blur" || o.blurSize > 0)) || picture;
    const Group* g = o.asGroup();
    if (g && !composited) {
        SDL_Rect inner = clip;
        Bounds cb;
        if (o.clipRect(cb)) {
            Bounds px;
            o.boundsIn(m, px);
            if (!intersect(pixelRect(px), clip, inner)) return;
        }
        for (const auto& c : g->children()) collect(out, *c, m, alpha, inner, pixelScale);
        return;
    }
    Drawn d{{0, 0, 0, 0}, 1469598103934665603u, out.empty() ? nullptr : out.back().object, false};
    Bounds b;
    bool has = false;
    if (const auto* e = dynamic_cast<const particles::Emitter*>(&o)) {
        has = e->particleBoundsIn(m, b);
        d.changing = true;
    } else if (picture) {
        has = pictureBounds(o, m, b);
    } else {
        has = o.boundsIn(m, b);
    }
    // A rectangle's stroke lies half outside it (turned with it).
    Bounds l;
    if (const auto* rect = dynamic_cast<const Rect*>(&o); rect && rect->strokeWidth > 0 && rect->localBounds(l)) {
        const double pad = rect->strokeWidth / 2;
        b = {1e300, 1e300, -1e300, -1e300};
        for (const Point c : {m.apply(l.xMin - pad, l.yMin - pad), m.apply(l.xMax + pad, l.yMin - pad),
                              m.apply(l.xMin - pad, l.yMax + pad), m.apply(l.xMax + pad, l.yMax + pad)})
            b = {std::min(b.xMin, c.x), std::min(b.yMin, c.y), std::max(b.xMax, c.x), std::max(b.yMax, c.y)};
    }
    if (composited) {
        const double pad = o.effect == "filter.blur" && o.blurSize > 0
                               ? std::min(64.0, std::ceil(o.blurSize / 2 * pixelScale))
                               : 0;
        b = {b.xMin - pad, b.yMin - pad, b.xMax + pad, b.yMax + pad};
        const auto inner = o.asGroup() ? subtreeStamp(o) : std::optional<std::uint64_t>(o.drawStampInternal());
        if (inner) {
            mixInto(d.stamp, bits48(*inner));
            mixInto(d.stamp, static_cast<double>(*inner >> 48));
        } else {
            d.changing = true;
        }
        mixInto(d.stamp, bits48(std::hash<std::string>{}(o.effect)));
        mixInto(d.stamp, bits48(reinterpret_cast<std::uintptr_t>(o.maskImage().get())));
        for (double v : {o.blurSize, o.blurSigma, o.maskX, o.maskY, o.maskScaleX, o.maskScaleY, o.maskRotation})
            mixInto(d.stamp, v);
    }
    // A pixel of slack around it: copies and triangles round their corners.
    if (has && !intersect(pixelRect({b.xMin - 1, b.yMin - 1, b.xMax + 1, b.yMax + 1}), clip, d.area))
        d.area = {0, 0, 0, 0};
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, static_cast<double>(o.blendMode), o.fillColor.r,
                     o.fillColor.g, o.fillColor.b, o.fillColor.a, o.width(), o.height()})
        mixInto(d.stamp, v);
    mixInto(d.stamp, bits48(reinterpret_cast<std::uintptr_t>(o.typeName())));
    mixInto(d.stamp, bits48(o.drawStampInternal()));
    mixInto(d.stamp, static_cast<double>(o.drawStampInternal() >> 48));
    out.push_back({&o, d});
}

// Overlapping rectangles, and those whose union costs little more than the two, become one.
void mergeDamage(std::vector<SDL_Rect>& rects) {
    constexpr std::size_t kMostRects = 8;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                if (SDL_HasIntersection(&rects[i], &rects[j]) || area(u) <= (area(rects[i]) + area(rects[j])) * 5 / 4) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    if (rects.size() > kMostRects) {
        SDL_Rect u = rects[0];
        for (const auto& r : rects) SDL_UnionRect(&u, &r, &u);
        rects = {u};
    }
}

}  // namespace

void drawStage(SDL_Renderer* renderer, Target target, int w, int h, SDL_Surface* surface) {
    const Fit fit = fitContent(w, h);
    DrawContext ctx = stageContext(renderer, target, fit, surface);
    ++drawCount(target);
    drawWhole(ctx, fit);
    dropIdleLayers(target);
}

bool drawStageChanges(SDL_Renderer* renderer, Target target, int w, int h, SDL_Surface* surface) {
    const Fit fit = fitContent(w, h);
    DrawContext ctx = stageContext(renderer, target, fit, surface);
    ctx.exactScale = true;
    Tracker& t = tracker(target);
    std::vector<Collected> leaves;
    collect(leaves, *stage(), fit.contentToPixels(), 1.0, ctx.clip, fit.scale);
    std::unordered_map<const DisplayObject*, Drawn> now;
    now.reserve(leaves.size());
    for (const auto& l : leaves) now.emplace(l.object, l.drawn);
    const bool whole = !t.valid || t.renderer != renderer || t.generation != rendererGeneration(target) ||
                       t.w != w || t.h != h;
    std::vector<SDL_Rect> damage;
    if (!whole) {
        auto add = [&damage](const SDL_Rect& r) {
            if (!empty(r)) damage.push_back(r);
        };
        for (const auto& l : leaves) {
            const auto was = t.last.find(l.object);
            const Drawn& d = l.drawn;
            if (was == t.last.end()) {
                add(d.area);
            } else if (d.changing || was->second.changing || d.stamp != was->second.stamp ||
                       d.below != was->second.below || !SDL_RectEquals(&d.area, &was->second.area)) {
                add(was->second.area);
                add(d.area);
            }
        }
        for (const auto& [object, d] : t.last)
            if (!now.count(object)) add(d.area);
        if (damage.empty()) {
            t.last = std::move(now);
            return false;
        }
        mergeDamage(damage);
    }
    t = {renderer, rendererGeneration(target), w, h, true, std::move(now)};
    ++drawCount(target);
    std::int64_t damaged = 0;
    for (const auto& r : damage) damaged += area(r);
    if (whole || damaged * 10 >= area(ctx.clip) * 6) {
        drawWhole(ctx, fit);
    } else {
        const SDL_Rect content = ctx.clip;
        for (const auto& r : damage) {
            if (!intersect(r, content, ctx.clip)) continue;
            SDL_RenderSetClipRect(renderer, &ctx.clip);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer, &ctx.clip);
            drawTop(ctx, fit.contentToPixels());
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    dropIdleLayers(target);
    return true;
}

void invalidateStage(Target target) {
    tracker(target).valid = false;
}

void setDrawAllInternal(bool on) {
    drawAll() = on;
}

DrawStats lastDrawStatsInternal() {
    return stats();
}

namespace {
bool makeOffscreen() {
    auto& o = offscreen();
    if (o.renderer) return true;
    o.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kContentWidth), static_cast<int>(kContentHeight),
                                               32, SDL_PIXELFORMAT_ARGB8888);
    if (!o.surface) return false;
    o.renderer = SDL_CreateSoftwareRenderer(o.surface);
    if (!o.renderer) {
        SDL_FreeSurface(o.surface);
        o.surface = nullptr;
        return false;
    }
    rendererChanged(Target::Offscreen);
    return true;
}
}  // namespace

void prepareOffscreen() {
    if (makeOffscreen()) setCurrentRenderer(Target::Offscreen, offscreen().renderer);
}

SDL_Surface* renderOffscreen() {
    if (!makeOffscreen()) return nullptr;
    auto& o = offscreen();
    drawStage(o.renderer, Target::Offscreen, o.surface->w, o.surface->h, o.surface);
    SDL_RenderFlush(o.renderer);
    system::noteFrameDrawn();
    return o.surface;
}

bool screenshot(const std::string& path) {
    SDL_Surface* s = renderOffscreen();
    return s && decode::savePng(s, path);
}

void unpremultiplyInternal(std::vector<std::uint32_t>& pixels) {
    unpremultiply(pixels.data(), pixels.size());
}

}  // namespace engine::render
