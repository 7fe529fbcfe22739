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

// A whole draw leaves out what lies wholly beneath an opaque draw that follows it (a panel's
// face), and when the first draws of a frame stood still since the frame before and cost more
// than a copy of the target, copies back the pixels they left and draws only the rest; a kept
// masked or filtered group is processed again only where something in it changed.
// Tests: every object drawn the whole way instead (the pixels are the same).
void setDrawAllInternal(bool on);
struct DrawStats {
    int draws = 0;   // of the last whole draw
    int hidden = 0;  // left out, wholly beneath an opaque draw
    int kept = 0;    // not drawn but copied back with the pixels they left
    int redone = 0;  // masked or filtered groups processed again only where they changed
};
DrawStats lastDrawStatsInternal();

// Headless: draws the stage into the offscreen surface and returns it (owned here, valid until
// the next call); null when no software renderer can be made.
SDL_Surface* renderOffscreen();
// Writes the stage as a PNG; false on failure.
bool screenshot(const std::string& path);

}  // namespace engine::render
