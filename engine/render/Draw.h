#pragma once
// Drawing primitives on SDL_Renderer, shared by the window and the offscreen renderer.
// Display types call these from drawSelf(); coordinates are target pixels.
#include <SDL.h>

#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/render/Texture.h"

namespace engine::render {

using Affine = DisplayObject::Affine;

struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    Target target = Target::Offscreen;
    SDL_Rect clip{0, 0, 0, 0};  // current clip in target pixels
    double pixelScale = 1;      // target pixels per content point
    int depth = 0;              // nesting of offscreen composites
    bool software = false;      // the software renderer (see drawTexture)
    // The target's own pixels when they may be written directly (the offscreen surface, not a
    // scratch layer); lets translucent rectangles skip SDL's slow software blend.
    SDL_Surface* surface = nullptr;
    // The clip of the containers alone: `clip` may be narrower, a part of the target drawn again.
    // What is processed as a whole (masks, effects) covers this, so a part drawn again matches.
    SDL_Rect region{0, 0, 0, 0};
    // Scaled copies sample by the same steps whatever part of them is drawn (a target drawn
    // again in parts).
    bool exactScale = false;
    // Pixels that later draws of the frame fill opaquely whatever lies here: a draw may leave
    // them out (target pixels, within the clip).
    const SDL_Rect* holes = nullptr;
    int holeCount = 0;
};

// At or below this alpha an object is an invisible sensor (input blockers use 0.01): it still
// takes touches but is not drawn.
inline constexpr double kInvisibleAlpha = 0.01;
inline bool invisible(double alpha) {
    return alpha <= kInvisibleAlpha + 1e-9;
}

SDL_Color toSdl(const Color& c, double alpha);

// A textured quad: the local rectangle `local` mapped by `m`, sampling `src` (pixels of the
// texture; null = whole). Colours modulate the texture (top and bottom for gradients). An
// `opaque` texture drawn at full alpha is copied without blending (the same pixels, faster).
void drawTexture(DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const Affine& m,
                 const Bounds& local, SDL_Color top, SDL_Color bottom, BlendMode blend,
                 bool opaque = false);
// A filled convex polygon (fan around its first point), points in local units.
void drawConvex(DrawContext& ctx, const Affine& m, const Point* points, int count, SDL_Color color,
                BlendMode blend);
// A closed band between two outlines of equal length (strokes), points in local units.
void drawRing(DrawContext& ctx, const Affine& m, const Point* outer, const Point* inner, int count,
              SDL_Color color, BlendMode blend);

SDL_BlendMode sdlBlend(SDL_Renderer* renderer, BlendMode mode);

// Blends one colour over `rect` of an ARGB8888 surface, exactly as SDL's software renderer
// fills a rectangle in its blend mode, but several times faster. `rect` must lie inside.
void blendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

// Pixel-space AABB of a local rectangle; false when it misses the clip.
bool visibleRect(const DrawContext& ctx, const Affine& m, const Bounds& local);

// Whether every pixel of `src` in a software renderer's ARGB8888 streaming texture is opaque;
// false when its pixels cannot be read.
bool opaqueTexels(const DrawContext& ctx, SDL_Texture* texture, const SDL_Rect& src);

// `rect` less the holes, as at most `most` disjoint rectangles appended to `out`; false (and
// `out` as it was) when it takes more.
bool subtractHoles(const SDL_Rect& rect, const SDL_Rect* holes, int holeCount, std::vector<SDL_Rect>& out,
                   std::size_t most = 16);

// Once a draw: the layer of turned copies goes when no draw has used it for a while.
void dropIdleTriangleLayer(Target t);
// Tests: false draws turned and skewed copies through SDL's own blend (to compare pixels).
void setPlainTrianglesInternal(bool on);

}  // namespace engine::render
