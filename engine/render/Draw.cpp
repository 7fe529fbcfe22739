#include "engine/render/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/render/Picture.h"

namespace engine::render {
namespace {

Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_Vertex vertex(const Point& p, SDL_Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// Reused between draws: no allocation per object per frame.
std::vector<SDL_Vertex>& scratchVertices() {
    static std::vector<SDL_Vertex> v;
    return v;
}
std::vector<int>& scratchIndices() {
    static std::vector<int> v;
    return v;
}

bool outsideClip(const DrawContext& ctx, float x0, float y0, float x1, float y1) {
    return x1 < ctx.clip.x || y1 < ctx.clip.y || x0 > ctx.clip.x + ctx.clip.w || y0 > ctx.clip.y + ctx.clip.h;
}

// Rows of a scaled copy's visible part, sampled here and blitted by the renderer.
struct Band {
    std::uint64_t generation = 0;
    SDL_Texture* texture = nullptr;
    int w = 0;
};
constexpr int kBandRows = 32;

SDL_Texture* bandFor(const DrawContext& ctx, int w) {
    static Band bands[kTargetCount];
    Band& b = bands[static_cast<int>(ctx.target)];
    const std::uint64_t generation = rendererGeneration(ctx.target);
    if (b.texture && b.generation == generation && b.w >= w) return b.texture;
    if (b.texture && b.generation == generation) SDL_DestroyTexture(b.texture);
    b = {generation, SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, kBandRows),
         w};
    return b.texture;
}

bool gPlainTriangles = true;

// The layer copies drawn as triangles go through, kept per target while in use: its texture, at
// least the copy's size, and the pixels read back from it.
struct TriangleLayer {
    std::uint64_t generation = 0;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    int idle = 0;  // draws since it was last used
};
TriangleLayer& triangleLayer(Target t) {
    static TriangleLayer layers[kTargetCount];
    return layers[static_cast<int>(t)];
}

SDL_Texture* triangleLayerFor(const DrawContext& ctx, int w, int h) {
    TriangleLayer& l = triangleLayer(ctx.target);
    l.idle = 0;
    const std::uint64_t generation = rendererGeneration(ctx.target);
    if (l.texture && l.generation == generation && l.w >= w && l.h >= h) return l.texture;
    const bool same = l.texture && l.generation == generation;
    if (same) SDL_DestroyTexture(l.texture);
    const int lw = std::max(w, same ? l.w : 0), lh = std::max(h, same ? l.h : 0);
    l.generation = generation;
    l.texture = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, lw, lh);
    l.w = lw, l.h = lh;
    return l.texture;
}

// A turned or skewed copy in the normal blend mode goes through SDL's triangle code, which blends
// pixel by pixel in its slow blitter (a nine-slice middle of 770 x 520 turned a quarter: 9.5 ms).
// Drawn unblended and unmodulated into a clear layer it takes SDL's fast path, with the same
// coverage and the same texels; blending those into the target by the slow blitter's own
// arithmetic (modulate, premultiply, blend) then gives the same pixels in about half the time.
// Only wholly inside the clip and the target's own pixels, with one colour for all corners.
bool blendTriangles(const DrawContext& ctx, SDL_Texture* texture, const SDL_Vertex* verts, int count,
                    const int* indices, int indexCount, SDL_Color c) {
    if (!gPlainTriangles || !ctx.software || !ctx.surface || SDL_GetRenderTarget(ctx.renderer)) return false;
    float x0 = verts[0].position.x, y0 = verts[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, verts[i].position.x), x1 = std::max(x1, verts[i].position.x);
        y0 = std::min(y0, verts[i].position.y), y1 = std::max(y1, verts[i].position.y);
    }
    const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                       static_cast<int>(std::ceil(x1) - std::floor(x0)) + 1,
                       static_cast<int>(std::ceil(y1) - std::floor(y0)) + 1};
    const SDL_Rect all{0, 0, ctx.surface->w, ctx.surface->h};
    SDL_Rect in;
    if (box.w <= 1 || box.h <= 1 || box.w * static_cast<long>(box.h) > (4l << 20) || !SDL_IntersectRect(&box, &ctx.clip, &in) ||
        !SDL_RectEquals(&in, &box) || !SDL_IntersectRect(&box, &all, &in) || !SDL_RectEquals(&in, &box))
        return false;
    SDL_Texture* layer = triangleLayerFor(ctx, box.w, box.h);
    if (!layer) return false;

    SDL_Vertex local[8];
    if (count > 8) return false;
    for (int i = 0; i < count; ++i) {
        local[i] = verts[i];
        local[i].position.x -= static_cast<float>(box.x);
        local[i].position.y -= static_cast<float>(box.y);
        local[i].color = {255, 255, 255, 255};
    }
    auto& pixels = triangleLayer(ctx.target).pixels;
    pixels.resize(static_cast<std::size_t>(box.w) * box.h);
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &was);
    bool read = SDL_SetRenderTarget(ctx.renderer, layer) == 0;
    if (read) {
        SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 0);
        const SDL_Rect part{0, 0, box.w, box.h};
        SDL_RenderFillRect(ctx.renderer, &part);  // only what this copy uses of the layer
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        read = SDL_RenderGeometry(ctx.renderer, texture, local, count, indices, indexCount) == 0 &&
               SDL_RenderReadPixels(ctx.renderer, &part, SDL_PIXELFORMAT_ARGB8888, pixels.data(), box.w * 4) == 0;
        SDL_SetTextureBlendMode(texture, was);
        SDL_SetRenderTarget(ctx.renderer, nullptr);
    }
    if (!read) return false;
    SDL_RenderFlush(ctx.renderer);  // what was queued lies beneath
    const bool modulate = c.r != 255 || c.g != 255 || c.b != 255, fade = c.a != 255;
    // x / 255 for x up to 255 * 255, without a division.
    const auto by255 = [](std::uint32_t x) { return (x * 0x8081u) >> 23; };
    auto* target = static_cast<std::uint8_t*>(ctx.surface->pixels);
    for (int y = 0; y < box.h; ++y) {
        const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * box.w;
        auto* to = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(box.y + y) * ctx.surface->pitch) + box.x;
        for (int x = 0; x < box.w; ++x) {
            const std::uint32_t p = from[x];
            std::uint32_t sA = p >> 24;
            if (sA == 0) continue;  // no texel, or a clear one: the slow blitter leaves the pixel as it is
            std::uint32_t sR = (p >> 16) & 255, sG = (p >> 8) & 255, sB = p & 255;
            if (modulate) sR = by255(sR * c.r), sG = by255(sG * c.g), sB = by255(sB * c.b);
            if (fade) sA = by255(sA * c.a);
            if (sA < 255) sR = by255(sR * sA), sG = by255(sG * sA), sB = by255(sB * sA);
            const std::uint32_t d = to[x], keep = 255 - sA;
            const std::uint32_t dA = d >> 24, dR = (d >> 16) & 255, dG = (d >> 8) & 255, dB = d & 255;
            to[x] = ((sA + by255(keep * dA)) << 24) | ((sR + by255(keep * dR)) << 16) |
                    ((sG + by255(keep * dG)) << 8) | (sB + by255(keep * dB));
        }
    }
    return true;
}

// SDL's software renderer scales a copy that reaches past the target's edge into a surface of
// its whole destination first, then blits what the clip leaves (a street layer five screens
// wide cost 14 ms). This samples only the visible part, by the same nearest-pixel steps as its
// scaler, and hands it to the same blit: the same pixels. False when it does not apply.
bool copyVisiblePart(const DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_ScaleMode mode{};
    if (!ctx.software || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeNearest)
        return false;
    const SDL_Rect s = src ? *src : SDL_Rect{0, 0, tw, th};
    // The renderer's own rounding of a float destination.
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
    constexpr int kMaxScaled = 65535;  // beyond it SDL draws nothing
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0 || (s.w == d.w && s.h == d.h) || d.w > kMaxScaled ||
        d.h > kMaxScaled || s.x < 0 || s.y < 0 || s.x + s.w > tw || s.y + s.h > th)
        return false;
    int ow = 0, oh = 0;
    float scaleX = 1, scaleY = 1;
    SDL_Rect viewport{};
    SDL_RenderGetScale(ctx.renderer, &scaleX, &scaleY);
    SDL_RenderGetViewport(ctx.renderer, &viewport);
    if (SDL_GetRendererOutputSize(ctx.renderer, &ow, &oh) != 0 || scaleX != 1 || scaleY != 1 || viewport.x != 0 ||
        viewport.y != 0)
        return false;
    // Wholly inside, SDL scales straight into the target (with other steps): leave it that, unless
    // the target is drawn again in parts (SDL's steps start from the clipped part).
    if (!ctx.exactScale && d.x >= 0 && d.y >= 0 && d.x + d.w <= ow && d.y + d.h <= oh) return false;
    const SDL_Rect all{0, 0, ow, oh};
    SDL_Rect cut, visible;
    if (!SDL_IntersectRect(&ctx.clip, &all, &cut) || !SDL_IntersectRect(&d, &cut, &visible)) return true;
    SDL_Texture* band = bandFor(ctx, visible.w);
    void* from = nullptr;
    int fromPitch = 0;
    if (!band || SDL_LockTexture(texture, nullptr, &from, &fromPitch) != 0) return false;
    SDL_UnlockTexture(texture);  // the software renderer's lock is the surface itself
    SDL_BlendMode blend{};
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(band, blend);
    SDL_SetTextureColorMod(band, r, g, b);
    SDL_SetTextureAlphaMod(band, a);
    const std::uint64_t incX = (static_cast<std::uint64_t>(s.w) << 16) / d.w;
    const std::uint64_t incY = (static_cast<std::uint64_t>(s.h) << 16) / d.h;
    static std::vector<int> columns;
    columns.resize(visible.w);
    for (int i = 0; i < visible.w; ++i)
        columns[i] = s.x + static_cast<int>((incX / 2 + static_cast<std::uint64_t>(visible.x - d.x + i) * incX) >> 16);
    for (int y0 = 0; y0 < visible.h; y0 += kBandRows) {
        const int rows = std::min(kBandRows, visible.h - y0);
        const SDL_Rect part{0, 0, visible.w, rows};
        void* to = nullptr;
        int toPitch = 0;
        if (SDL_LockTexture(band, &part, &to, &toPitch) != 0) return true;  // flushes the band before
        for (int j = 0; j < rows; ++j) {
            const std::uint64_t row = static_cast<std::uint64_t>(visible.y - d.y + y0 + j);
            const int sy = s.y + static_cast<int>((incY / 2 + row * incY) >> 16);
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from) +
                                                                    static_cast<std::size_t>(sy) * fromPitch);
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to) +
                                                         static_cast<std::size_t>(j) * toPitch);
            for (int i = 0; i < visible.w; ++i) out[i] = in[columns[i]];
        }
        SDL_UnlockTexture(band);
        const SDL_Rect at{visible.x, visible.y + y0, visible.w, rows};
        SDL_RenderCopy(ctx.renderer, band, &part, &at);
    }
    return true;
}

// x / 255 for the products of two channels (at most 255 * 255), as SDL's blitters divide.
inline std::uint32_t div255(std::uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// Two ARGB8888 pixels, a channel a lane (B, G, R, A in memory order).
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U32x2 = std::uint32_t __attribute__((vector_size(8)));
inline U16x8 div255(U16x8 v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// Blended copies that SDL's software renderer hands to its generic per-pixel blitter (several
// times slower than its plain blend): a scaled copy wholly inside the target, and an unscaled
// one that is tinted or faded. This does the same arithmetic on the same nearest-pixel steps
// straight into the target's pixels, two pixels at a time. False when it does not apply (SDL
// draws it then).
bool blendGeneric(const DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    if (!ctx.software || ctx.exactScale || !ctx.surface || ctx.surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_ScaleMode mode{};
    SDL_BlendMode blend{};
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureScaleMode(texture, &mode) != 0 ||
        mode != SDL_ScaleModeNearest || SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND)
        return false;
    Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
    SDL_GetTextureColorMod(texture, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(texture, &ma);
    const bool modColour = mr != 255 || mg != 255 || mb != 255, modAlpha = ma != 255;
    const SDL_Rect s = src ? *src : SDL_Rect{0, 0, tw, th};
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
    const bool scaled = s.w != d.w || s.h != d.h;
    // Unscaled and neither tinted nor faded, SDL blends with a fast blitter of other roundings.
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0 || (!scaled && !modColour && !modAlpha) || s.x < 0 ||
        s.y < 0 || s.x + s.w > tw || s.y + s.h > th || s.w > 32767 || s.h > 32767)
        return false;
    float scaleX = 1, scaleY = 1;
    SDL_Rect viewport{};
    SDL_RenderGetScale(ctx.renderer, &scaleX, &scaleY);
    SDL_RenderGetViewport(ctx.renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    const SDL_Rect all{0, 0, ctx.surface->w, ctx.surface->h};
    SDL_Rect cut, visible;
    if (!SDL_IntersectRect(&ctx.clip, &all, &cut)) return true;
    // Scaled, SDL's steps start at the copy's own corner only when it is wholly inside.
    if (scaled && (d.x < cut.x || d.y < cut.y || d.x + d.w > cut.x + cut.w || d.y + d.h > cut.y + cut.h))
        return false;
    if (!SDL_IntersectRect(&d, &cut, &visible)) return true;
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &from, &fromPitch) != 0) return false;
    SDL_UnlockTexture(texture);  // the software renderer's lock is the surface itself
    const bool plain = !modColour && !modAlpha;
    const U16x8 colourMod = {mb, mg, mr, 255, mb, mg, mr, 255};
    const U16x8 alphaLanes = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};
    SDL_RenderFlush(ctx.renderer);  // what was queued lies beneath
    // Source column and row of each target pixel of the visible part.
    const std::uint32_t incX = (static_cast<std::uint32_t>(s.w) << 16) / static_cast<std::uint32_t>(d.w);
    const std::uint32_t incY = (static_cast<std::uint32_t>(s.h) << 16) / static_cast<std::uint32_t>(d.h);
    auto sourceOf = [&](int offset, std::uint32_t inc) {
        return scaled ? static_cast<int>((inc / 2 + static_cast<std::uint32_t>(offset) * inc) >> 16) : offset;
    };
    static std::vector<int> columns;
    columns.resize(visible.w);
    for (int i = 0; i < visible.w; ++i) columns[i] = s.x + sourceOf(visible.x - d.x + i, incX);
    // What later draws cover is left out: each pixel's arithmetic is its own.
    static std::vector<SDL_Rect> pieces;
    pieces.clear();
    if (!ctx.holeCount || !subtractHoles(visible, ctx.holes, ctx.holeCount, pieces)) pieces.assign(1, visible);
    for (const SDL_Rect& piece : pieces)
    for (int j = piece.y - visible.y; j < piece.y - visible.y + piece.h; ++j) {
        const int sy = s.y + sourceOf(visible.y - d.y + j, incY);
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from) +
                                                                static_cast<std::size_t>(sy) * fromPitch);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(ctx.surface->pixels) +
                                                     static_cast<std::size_t>(visible.y + j) * ctx.surface->pitch) +
                    piece.x;
        const int* column = columns.data() + (piece.x - visible.x);
        int i = 0;
        for (; i + 2 <= piece.w; i += 2) {
            const U32x2 p = {in[column[i]], in[column[i + 1]]};
            if (plain) {  // an opaque pair is copied, a clear one adds nothing
                if ((p[0] & p[1]) >= 0xff000000u) {
                    std::memcpy(out + i, &p, sizeof p);
                    continue;
                }
                if ((p[0] | p[1]) < 0x01000000u) continue;
            }
            U32x2 a32 = p >> 24;
            if (modAlpha) a32 = (a32 * ma + 1 + ((a32 * ma) >> 8)) >> 8;
            a32 |= a32 << 8;
            a32 |= a32 << 16;
            U8x8 sp, ap, dp;
            std::memcpy(&sp, &p, sizeof sp);
            std::memcpy(&ap, &a32, sizeof ap);
            std::memcpy(&dp, out + i, sizeof dp);
            U16x8 sv = __builtin_convertvector(sp, U16x8);
            const U16x8 a = __builtin_convertvector(ap, U16x8);
            if (modColour) sv = div255(sv * colourMod);
            const U16x8 premultiplied = (a & alphaLanes) | (div255(sv * a) & ~alphaLanes);
            const U16x8 v = premultiplied + div255(__builtin_convertvector(dp, U16x8) * (255 - a));
            const U8x8 o = __builtin_convertvector(v, U8x8);
            std::memcpy(out + i, &o, sizeof o);
        }
        for (; i < piece.w; ++i) {
            const std::uint32_t p = in[column[i]];
            std::uint32_t a = p >> 24, r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
            if (modColour) r = div255(r * mr), g = div255(g * mg), b = div255(b * mb);
            if (modAlpha) a = div255(a * ma);
            r = div255(r * a), g = div255(g * a), b = div255(b * a);
            const std::uint32_t q = out[i], keep = 255 - a;
            out[i] = (a + div255((q >> 24) * keep)) << 24 | (r + div255((q >> 16 & 255) * keep)) << 16 |
                     (g + div255((q >> 8 & 255) * keep)) << 8 | (b + div255((q & 255) * keep));
        }
    }
    return true;
}

// The pixels SDL's software renderer covers with a filled polygon (a fan of triangles), as runs
// of each row. Its rasteriser scans every triangle's whole bounding box, so a rounded plate of
// 40 points costs about 20 times its area a frame; a plate that stands still is rasterised once
// (by SDL itself, into a scratch surface) and its runs filled or blended from then on, as SDL
// fills and blends it. An opaque polygon is taken on its second draw in the same place, so one that moves
// costs nothing more; a translucent one at first sight, as SDL would blend it through a fresh surface per
// triangle (pages faulted in on every first draw).
struct Coverage {
    std::vector<float> key;  // the target size, the clip and the points
    std::vector<SDL_Rect> runs;
    bool made = false;
    std::uint64_t usedAt = 0;
};

// Where polygons are rasterised: kept, so its pages are faulted in once, not on every plate.
struct Raster {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    // At least w x h; null when it cannot be had.
    SDL_Renderer* reaching(int w, int h) {
        if (surface && surface->w >= w && surface->h >= h) return renderer;
        const int nw = surface ? std::max(surface->w, w) : w, nh = surface ? std::max(surface->h, h) : h;
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer && surface) SDL_FreeSurface(surface), surface = nullptr;
        return renderer;
    }
};

// A convex polygon filled the quick way, row by row over the pixels whose centres lie inside
// (SDL's triangles may round an edge a pixel apart: for pictures only, never for a live draw).
void fillSpans(const DrawContext& ctx, const std::vector<SDL_Vertex>& v, SDL_Color color, bool plain) {
    float minY = v[0].position.y, maxY = minY;
    for (const auto& p : v) minY = std::min(minY, p.position.y), maxY = std::max(maxY, p.position.y);
    const SDL_Rect all{0, 0, ctx.surface->w, ctx.surface->h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&ctx.clip, &all, &cut)) return;
    const Uint32 argb = SDL_MapRGBA(ctx.surface->format, color.r, color.g, color.b, color.a);
    const int y0 = std::max(cut.y, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(cut.y + cut.h, static_cast<int>(std::ceil(maxY - 0.5f)));
    const std::size_t n = v.size();
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint a = v[i].position, b = v[(i + 1) % n].position;
            if ((a.y <= yc) == (b.y <= yc)) continue;
            const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            xl = std::min(xl, x), xr = std::max(xr, x);
        }
        const int x0 = std::max(cut.x, static_cast<int>(std::ceil(xl - 0.5f)));
        const int x1 = std::min(cut.x + cut.w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x1 <= x0) continue;
        const SDL_Rect row{x0, y, x1 - x0, 1};
        if (plain)
            SDL_FillRect(ctx.surface, &row, argb);
        else
            blendFill(ctx.surface, row, color);
    }
}

// keptOnly: the runs when they are made already, else nothing (and nothing is noted).
const std::vector<SDL_Rect>* coverageOf(const DrawContext& ctx, const std::vector<SDL_Vertex>& v,
                                        const std::vector<int>& idx, bool atFirstSight, bool keptOnly = false) {
    static std::vector<Coverage> cache;
    static std::uint64_t uses = 0;
    constexpr std::size_t kKept = 64;
    float scaleX = 1, scaleY = 1;
    SDL_Rect viewport{};
    SDL_RenderGetScale(ctx.renderer, &scaleX, &scaleY);
    SDL_RenderGetViewport(ctx.renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != ctx.surface->w ||
        viewport.h != ctx.surface->h)
        return nullptr;  // the scratch renderer would place it otherwise
    std::vector<float> key = {static_cast<float>(ctx.surface->w), static_cast<float>(ctx.surface->h),
                              static_cast<float>(ctx.clip.x), static_cast<float>(ctx.clip.y),
                              static_cast<float>(ctx.clip.w), static_cast<float>(ctx.clip.h)};
    for (const auto& p : v) key.insert(key.end(), {p.position.x, p.position.y});
    ++uses;
    auto it = std::find_if(cache.begin(), cache.end(), [&](const Coverage& c) { return c.key == key; });
    if (keptOnly && (it == cache.end() || !it->made)) return nullptr;
    if (it == cache.end()) {
        if (cache.size() >= kKept)
            it = std::min_element(cache.begin(), cache.end(),
                                  [](const Coverage& a, const Coverage& b) { return a.usedAt < b.usedAt; });
        else
            it = cache.insert(cache.end(), Coverage{});
        *it = Coverage{std::move(key), {}, false, uses};
        if (!atFirstSight) return nullptr;
    }
    it->usedAt = uses;
    if (it->made) return &it->runs;
    // Rasterise it once, opaque white on clear, with SDL's own fill, into a
    // scratch surface over the points' bounds only (a fresh full-target surface faults in 4 MB).
    // Its origin lies at or before every point (or at 0), so moving them onto it is exact.
    float minX = 0, minY = 0, maxX = static_cast<float>(ctx.surface->w), maxY = static_cast<float>(ctx.surface->h);
    if (std::all_of(v.begin(), v.end(), [](const SDL_Vertex& p) {
            return std::isfinite(p.position.x) && std::isfinite(p.position.y);
        }) && !v.empty()) {
        const auto [lx, hx] = std::minmax_element(v.begin(), v.end(), [](const SDL_Vertex& a, const SDL_Vertex& b) {
            return a.position.x < b.position.x;
        });
        const auto [ly, hy] = std::minmax_element(v.begin(), v.end(), [](const SDL_Vertex& a, const SDL_Vertex& b) {
            return a.position.y < b.position.y;
        });
        minX = lx->position.x, maxX = hx->position.x, minY = ly->position.y, maxY = hy->position.y;
    }
    const int ox = static_cast<int>(std::clamp(std::floor(minX), 0.0f, static_cast<float>(ctx.surface->w)));
    const int oy = static_cast<int>(std::clamp(std::floor(minY), 0.0f, static_cast<float>(ctx.surface->h)));
    const int sw = static_cast<int>(std::clamp(std::ceil(maxX) + 1, 0.0f, static_cast<float>(ctx.surface->w))) - ox;
    const int sh = static_cast<int>(std::clamp(std::ceil(maxY) + 1, 0.0f, static_cast<float>(ctx.surface->h))) - oy;
    if (sw <= 0 || sh <= 0) {
        it->made = true;  // nothing of it on the target
        return &it->runs;
    }
    static Raster raster;
    SDL_Renderer* r = raster.reaching(sw, sh);
    if (!r) return nullptr;
    SDL_Surface* scratch = raster.surface;
    std::vector<SDL_Vertex> white = v;
    for (auto& p : white) {
        p.color = {255, 255, 255, 255};
        p.position.x -= static_cast<float>(ox);
        p.position.y -= static_cast<float>(oy);
    }
    const SDL_Rect area{0, 0, sw, sh};
    SDL_Rect kept;  // the fill keeps to the surface's clip, which the last plate's draw left
    SDL_GetClipRect(scratch, &kept);
    SDL_SetClipRect(scratch, nullptr);
    SDL_FillRect(scratch, &area, 0);
    SDL_SetClipRect(scratch, &kept);
    const SDL_Rect shifted{ctx.clip.x - ox, ctx.clip.y - oy, ctx.clip.w, ctx.clip.h};
    SDL_Rect clip{};
    if (!SDL_IntersectRect(&shifted, &area, &clip)) {
        it->made = true;  // clipped away
        return &it->runs;
    }
    SDL_RenderSetClipRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, nullptr, white.data(), static_cast<int>(white.size()), idx.data(),
                       static_cast<int>(idx.size()));
    SDL_RenderFlush(r);
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(scratch->pixels) +
                                                                 static_cast<std::size_t>(y) * scratch->pitch);
        for (int x = 0; x < sw;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < sw && row[x]) ++x;
            it->runs.push_back({x0 + ox, y + oy, x - x0, 1});
        }
    }
    it->made = true;
    return &it->runs;
}

}  // namespace

SDL_Color toSdl(const Color& c, double alpha) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

SDL_BlendMode sdlBlend(SDL_Renderer* renderer, BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen: {
            // 1 - (1 - s)(1 - d) = s + d(1 - s). The software renderer has no custom modes; add is
            // the closest it can do.
            static SDL_Renderer* probed = nullptr;
            static bool supported = false;
            const SDL_BlendMode screen = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
            if (probed != renderer) {
                probed = renderer;
                SDL_BlendMode old;
                SDL_GetRenderDrawBlendMode(renderer, &old);
                supported = SDL_SetRenderDrawBlendMode(renderer, screen) == 0;
                SDL_SetRenderDrawBlendMode(renderer, old);
            }
            return supported ? screen : SDL_BLENDMODE_ADD;
        }
    }
    return SDL_BLENDMODE_BLEND;
}

bool& drawnAgainInternal() {
    static bool again = false;
    return again;
}

namespace {

// Plates drawn into a picture before their pixel runs were made: the runs are made a few a
// frame while the picture shows, so that the live draw at rest finds them.
struct LaterCoverage {
    DrawContext ctx;
    std::uint64_t generation = 0;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
};
std::vector<LaterCoverage>& laterCoverage() {
    static std::vector<LaterCoverage> later;
    return later;
}

}  // namespace

void makeLaterCoverageInternal(double budgetMs) {
    auto& later = laterCoverage();
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
    std::size_t done = 0;
    for (; done < later.size(); ++done) {
        if (done > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) > budgetMs * perMs) break;
        const LaterCoverage& c = later[done];
        if (c.generation == rendererGeneration(c.ctx.target) && !SDL_GetRenderTarget(c.ctx.renderer))
            coverageOf(c.ctx, c.v, c.idx, true);
    }
    later.erase(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(done));
}

bool visibleRect(const DrawContext& ctx, const Affine& m, const Bounds& l) {
    const Point p[4] = {m.apply(l.xMin, l.yMin), m.apply(l.xMax, l.yMin), m.apply(l.xMin, l.yMax),
                        m.apply(l.xMax, l.yMax)};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return !outsideClip(ctx, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                        static_cast<float>(y1));
}

bool opaqueTexels(const DrawContext& ctx, SDL_Texture* texture, const SDL_Rect& src) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    // A software renderer's streaming texture locks as its own pixels; others do not read back.
    if (!ctx.software || !texture || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888 || src.w <= 0 || src.h <= 0 ||
        src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th)
        return false;
    void* from = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &from, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    std::uint32_t all = 0xff000000u;
    for (int y = src.y; y < src.y + src.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from) +
                                                                 static_cast<std::size_t>(y) * pitch);
        for (int x = src.x; x < src.x + src.w; ++x) all &= row[x];
        if (all < 0xff000000u) return false;
    }
    return true;
}

bool subtractHoles(const SDL_Rect& rect, const SDL_Rect* holes, int holeCount, std::vector<SDL_Rect>& out,
                   std::size_t most) {
    const std::size_t start = out.size();
    out.push_back(rect);
    for (int h = 0; h < holeCount; ++h) {
        for (std::size_t i = start; i < out.size();) {
            SDL_Rect cut;
            if (!SDL_IntersectRect(&out[i], &holes[h], &cut)) {
                ++i;
                continue;
            }
            const SDL_Rect r = out[i];
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            // Above and below the hole across the whole width, then beside it.
            const SDL_Rect parts[4] = {{r.x, r.y, r.w, cut.y - r.y},
                                       {r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h},
                                       {r.x, cut.y, cut.x - r.x, cut.h},
                                       {cut.x + cut.w, cut.y, r.x + r.w - cut.x - cut.w, cut.h}};
            for (const SDL_Rect& p : parts)
                if (p.w > 0 && p.h > 0) out.push_back(p);
        }
        if (out.size() - start > most) {
            out.resize(start);
            return false;
        }
    }
    return true;
}

void blendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color c) {
    // SDL blends each channel as dst * (255 - a) / 255 + src * a / 255 in integers, and the
    // alpha channel as dst * (255 - a) / 255 + a. For the products here x / 255 equals
    // (x + 1 + (x >> 8)) >> 8, which vectorises; the sum never passes 255.
    using U8x8 = std::uint8_t __attribute__((vector_size(8)));
    using U16x8 = std::uint16_t __attribute__((vector_size(16)));
    const unsigned a = c.a, keep = 255 - a;
    const std::uint32_t add = a << 24 | (c.r * a / 255) << 16 | (c.g * a / 255) << 8 | (c.b * a / 255);
    const std::uint32_t adds[2] = {add, add};
    U8x8 addv;
    std::memcpy(&addv, adds, sizeof addv);
    const U16x8 keepv = U16x8{} + static_cast<std::uint16_t>(keep);
    auto scalar = [&](std::uint32_t p) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned v = (p >> shift & 255) * keep;
            out |= ((v + 1 + (v >> 8)) >> 8) << shift;
        }
        return out + add;
    };
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                    static_cast<size_t>(rect.x) * 4;
        int x = 0;
        for (; x + 2 <= rect.w; x += 2) {
            U8x8 p;
            std::memcpy(&p, row + x * 4, sizeof p);
            U16x8 v = __builtin_convertvector(p, U16x8) * keepv;
            v = (v + 1 + (v >> 8)) >> 8;
            const U8x8 out = __builtin_convertvector(v, U8x8) + addv;
            std::memcpy(row + x * 4, &out, sizeof out);
        }
        if (x < rect.w) {
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            p = scalar(p);
            std::memcpy(row + x * 4, &p, 4);
        }
    }
}

void drawTexture(DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const Affine& m,
                 const Bounds& l, SDL_Color top, SDL_Color bottom, BlendMode blend, bool opaque) {
    if (!texture || (top.a == 0 && bottom.a == 0)) return;
    const bool gradient = top.r != bottom.r || top.g != bottom.g || top.b != bottom.b || top.a != bottom.a;
    SDL_SetTextureBlendMode(texture, sdlBlend(ctx.renderer, blend));
    if (m.isAxisAligned() && !gradient) {
        const Point p0 = m.apply(l.xMin, l.yMin), p1 = m.apply(l.xMax, l.yMax);
        SDL_FRect dst{static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
                      static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
        if (outsideClip(ctx, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return;
        // An opaque image at full alpha covers what lies beneath: a plain copy gives the same pixels.
        if (opaque && top.a == 255 && blend == BlendMode::Normal)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, top.r, top.g, top.b);
        SDL_SetTextureAlphaMod(texture, top.a);
        if (flip)
            SDL_RenderCopyExF(ctx.renderer, texture, src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        else if (!copyVisiblePart(ctx, texture, src, dst) && !blendGeneric(ctx, texture, src, dst))
            SDL_RenderCopyF(ctx.renderer, texture, src, &dst);
        return;
    }
    if (!visibleRect(ctx, m, l)) return;
    // Turned (not skewed): a rotated copy, far cheaper than textured triangles in software.
    // Quarter turns (a nine-slice border on its side) stay on the triangles, whose pixel
    // coverage they have always had; the renderer's turn would move such an edge by a pixel.
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const double angle = std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    const bool quarter = std::abs(angle - std::round(angle / 90) * 90) < 1e-6;
    if (!gradient && !quarter && sx > 0 && sy > 0 && std::abs(m.a * m.c + m.b * m.d) <= 1e-9 * sx * sy) {
        const Point centre = m.apply((l.xMin + l.xMax) / 2, (l.yMin + l.yMax) / 2);
        const double w = sx * l.width(), h = sy * l.height();
        const SDL_FRect dst{static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                            static_cast<float>(w), static_cast<float>(h)};
        // A negative determinant mirrors the local y axis: flip before turning.
        const bool mirrored = m.a * m.d - m.b * m.c < 0;
        SDL_SetTextureColorMod(texture, top.r, top.g, top.b);
        SDL_SetTextureAlphaMod(texture, top.a);
        SDL_RenderCopyExF(ctx.renderer, texture, src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw == 0 || th == 0) return;
    const SDL_Rect whole{0, 0, tw, th};
    const SDL_Rect& s = src ? *src : whole;
    const float u0 = static_cast<float>(s.x) / tw, u1 = static_cast<float>(s.x + s.w) / tw;
    const float v0 = static_cast<float>(s.y) / th, v1 = static_cast<float>(s.y + s.h) / th;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color middle{
        static_cast<Uint8>((top.r + bottom.r) / 2), static_cast<Uint8>((top.g + bottom.g) / 2),
        static_cast<Uint8>((top.b + bottom.b) / 2), static_cast<Uint8>((top.a + bottom.a) / 2)};
    const SDL_Vertex verts[5] = {
        vertex(m.apply(l.xMin, l.yMin), top, u0, v0), vertex(m.apply(l.xMax, l.yMin), top, u1, v0),
        vertex(m.apply(l.xMin, l.yMax), bottom, u0, v1), vertex(m.apply(l.xMax, l.yMax), bottom, u1, v1),
        vertex(m.apply((l.xMin + l.xMax) / 2, (l.yMin + l.yMax) / 2), middle, (u0 + u1) / 2, (v0 + v1) / 2)};
    // The software renderer turns two triangles that cover an upright rectangle into a plain
    // copy and loses a quarter turn; four triangles around the centre never look like one.
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    static const int kFan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    if (ctx.software) {
        const bool uniform = top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a;
        if (!uniform || blend != BlendMode::Normal || !blendTriangles(ctx, texture, verts, 5, kFan, 12, top))
            SDL_RenderGeometry(ctx.renderer, texture, verts, 5, kFan, 12);
    } else
        SDL_RenderGeometry(ctx.renderer, texture, verts, 4, kQuad, 6);
}

void drawConvex(DrawContext& ctx, const Affine& m, const Point* points, int count, SDL_Color color,
                BlendMode blend) {
    if (count < 3 || color.a == 0) return;
    // Opaque over anything is the colour itself: no blend needed, the same pixels.
    const bool plain = color.a == 255 && blend == BlendMode::Normal;
    SDL_SetRenderDrawBlendMode(ctx.renderer, plain ? SDL_BLENDMODE_NONE : sdlBlend(ctx.renderer, blend));
    if (count == 4 && m.isAxisAligned() && points[0].y == points[1].y && points[1].x == points[2].x &&
        points[2].y == points[3].y && points[3].x == points[0].x) {
        const Point p0 = m.apply(points[0].x, points[0].y), p1 = m.apply(points[2].x, points[2].y);
        const SDL_FRect r{static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
                          static_cast<float>(std::abs(p1.x - p0.x)),
                          static_cast<float>(std::abs(p1.y - p0.y))};
        if (outsideClip(ctx, r.x, r.y, r.x + r.w, r.y + r.h)) return;
        if (ctx.surface && !plain && blend == BlendMode::Normal) {
            // The pixels SDL's software fill would touch: truncated corner, truncated size (at
            // least 1), inside the clip.
            const SDL_Rect px{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                              std::max(static_cast<int>(r.h), 1)};
            SDL_Rect cut;
            if (!SDL_IntersectRect(&px, &ctx.clip, &cut)) return;
            const SDL_Rect all{0, 0, ctx.surface->w, ctx.surface->h};
            if (!SDL_IntersectRect(&cut, &all, &cut)) return;
            SDL_RenderFlush(ctx.renderer);  // what was queued lies beneath
            static std::vector<SDL_Rect> pieces;
            pieces.clear();
            if (ctx.holeCount && subtractHoles(cut, ctx.holes, ctx.holeCount, pieces)) {
                for (const SDL_Rect& piece : pieces) blendFill(ctx.surface, piece, color);
                return;
            }
            blendFill(ctx.surface, cut, color);
            return;
        }
        SDL_SetRenderDrawColor(ctx.renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(ctx.renderer, &r);
        return;
    }
    auto& v = scratchVertices();
    auto& idx = scratchIndices();
    v.clear();
    idx.clear();
    for (int i = 0; i < count; ++i) v.push_back(vertex(m.apply(points[i].x, points[i].y), color));
    for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {0, i, i + 1});
    const bool picture = drawnAgainInternal();
    if (ctx.software && ctx.surface && (plain || blend == BlendMode::Normal) && !ctx.exactScale) {
        const auto* runs = coverageOf(ctx, v, idx, !plain, picture);
        if (!runs && picture) {
            // In a picture, drawn at once the quick way; its own runs are made later, for the
            // live draw.
            auto& later = laterCoverage();
            constexpr std::size_t kMostLater = 64;
            if (later.size() < kMostLater) {
                LaterCoverage c{ctx, rendererGeneration(ctx.target), v, idx};
                c.ctx.holes = nullptr, c.ctx.holeCount = 0;
                later.push_back(std::move(c));
            }
            SDL_RenderFlush(ctx.renderer);  // what was queued lies beneath
            fillSpans(ctx, v, color, plain);
            return;
        }
        if (runs) {
            SDL_RenderFlush(ctx.renderer);  // what was queued lies beneath
            const Uint32 argb = SDL_MapRGBA(ctx.surface->format, color.r, color.g, color.b, color.a);
            if (plain) {
                for (const auto& run : *runs) SDL_FillRect(ctx.surface, &run, argb);
                return;
            }
            // SDL blends a filled triangle as a blit of the colour: the same blit, a run at a time.
            SDL_Surface* row = SDL_CreateRGBSurfaceWithFormat(0, ctx.surface->w, 1, 32, SDL_PIXELFORMAT_ARGB8888);
            if (row) {
                SDL_FillRect(row, nullptr, argb);
                SDL_SetSurfaceBlendMode(row, SDL_BLENDMODE_BLEND);
                SDL_Rect keep;
                SDL_GetClipRect(ctx.surface, &keep);
                SDL_SetClipRect(ctx.surface, nullptr);
                for (const auto& run : *runs) {
                    const SDL_Rect from{0, 0, run.w, 1};
                    SDL_Rect to = run;
                    SDL_BlitSurface(row, &from, ctx.surface, &to);
                }
                SDL_SetClipRect(ctx.surface, &keep);
                SDL_FreeSurface(row);
                return;
            }
        }
    }
    SDL_RenderGeometry(ctx.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void drawRing(DrawContext& ctx, const Affine& m, const Point* outer, const Point* inner, int count,
              SDL_Color color, BlendMode blend) {
    if (count < 2 || color.a == 0) return;
    SDL_SetRenderDrawBlendMode(ctx.renderer, color.a == 255 && blend == BlendMode::Normal
                                                 ? SDL_BLENDMODE_NONE
                                                 : sdlBlend(ctx.renderer, blend));
    auto& v = scratchVertices();
    auto& idx = scratchIndices();
    v.clear();
    idx.clear();
    for (int i = 0; i < count; ++i) {
        v.push_back(vertex(m.apply(outer[i].x, outer[i].y), color));
        v.push_back(vertex(m.apply(inner[i].x, inner[i].y), color));
    }
    for (int i = 0; i < count; ++i) {
        const int a = 2 * i, b = 2 * ((i + 1) % count);
        idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    SDL_RenderGeometry(ctx.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void dropIdleTriangleLayer(Target t) {
    constexpr int kIdleDraws = 30;
    TriangleLayer& l = triangleLayer(t);
    if (!l.texture || ++l.idle <= kIdleDraws) return;
    if (l.generation == rendererGeneration(t)) SDL_DestroyTexture(l.texture);  // else it went with its renderer
    l = {};
}

void setPlainTrianglesInternal(bool on) {
    gPlainTriangles = on;
}

}  // namespace engine::render

