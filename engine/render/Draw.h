#pragma once
// Drawing primitives on SDL_Renderer, shared by the window and the offscreen renderer.
// Display types call these from drawSelf(); coordinates are target pixels.
#include <SDL.h>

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
};

SDL_Color toSdl(const Color& c, double alpha);

// A textured quad: the local rectangle `local` mapped by `m`, sampling `src` (pixels of the
// texture; null = whole). Colours modulate the texture (top and bottom for gradients).
void drawTexture(DrawContext& ctx, SDL_Texture* texture, const SDL_Rect* src, const Affine& m,
                 const Bounds& local, SDL_Color top, SDL_Color bottom, BlendMode blend);
// A filled convex polygon (fan around its first point), points in local units.
void drawConvex(DrawContext& ctx, const Affine& m, const Point* points, int count, SDL_Color color,
                BlendMode blend);
// A closed band between two outlines of equal length (strokes), points in local units.
void drawRing(DrawContext& ctx, const Affine& m, const Point* outer, const Point* inner, int count,
              SDL_Color color, BlendMode blend);

SDL_BlendMode sdlBlend(SDL_Renderer* renderer, BlendMode mode);

// Pixel-space AABB of a local rectangle; false when it misses the clip.
bool visibleRect(const DrawContext& ctx, const Affine& m, const Bounds& local);

}  // namespace engine::render
