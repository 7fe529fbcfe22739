#pragma once
// Draws the display tree. The window backend draws every frame; headless draws only when a
// screenshot is asked for, into an offscreen software renderer of the content size.
#include <string>

#include "engine/render/Draw.h"

namespace engine::render {

// Where the 750 x 1334 content area sits in a target of w x h pixels: scaled uniformly and
// centred, bars around it ("zoomLetter").
struct Fit {
    double scale = 1, offsetX = 0, offsetY = 0;
    Affine contentToPixels() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
    Point toContent(double px, double py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
};
Fit fitContent(int w, int h);

// Draws the stage into `renderer` (current target, w x h pixels), bars black. `surface`: the
// software renderer's own target surface, when the caller owns it (faster translucent fills).
void drawStage(SDL_Renderer* renderer, Target target, int w, int h, SDL_Surface* surface = nullptr);

// For a target that keeps its pixels from one draw to the next (the software renderer's window):
// draws again only the parts of the stage that changed since the last call for that target,
// with the same pixels a whole draw gives; everything the first time, after a change of size or
// renderer, or after invalidateStage(). Answers false when nothing changed (nothing was drawn).
bool drawStageChanges(SDL_Renderer* renderer, Target target, int w, int h, SDL_Surface* surface = nullptr);
// The target's pixels were lost (a window shown again): the next drawStageChanges draws it whole.
void invalidateStage(Target target);

// Headless: draws the stage into the offscreen surface and returns it (owned here, valid until
// the next call); null when no software renderer can be made.
SDL_Surface* renderOffscreen();
// Writes the stage as a PNG; false on failure.
bool screenshot(const std::string& path);

}  // namespace engine::render
