#pragma once
// Groups drawn from a kept picture: while flagged, a group's children are drawn once, in its rest
// pose at full alpha, and the picture is copied scaled and faded frame by frame (a whole panel
// popping in costs one draw of it, not one a frame). Any change inside takes the picture again at
// once, so a stale one never shows; what changes by itself (particles, figures) is drawn live.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Draw.h"

namespace engine::render {

// Flags a group (nothing for other objects): from now on it is drawn from a picture taken at
// these scales. drawLive() drops the flag and the picture.
void drawFromPicture(const ObjectPtr& group, double restXScale = 1, double restYScale = 1);
void drawLive(const DisplayObject& group);

// A group drawn from its picture now: flagged and alive, with no mask or effect of its own
// (those are processed as they are).
bool drawnFromPicture(const DisplayObject& o);

// Draws the children of `o` into the context at the transform given, at full alpha.
using DrawChildren = std::function<void(DrawContext&, const Affine&)>;

// Draws a flagged group at `m` (its current transform) and `alpha` from its picture, taken now
// when there is none yet or `stamp` (what the children show, absent when that cannot be told)
// changed. False when no picture can be had: the caller draws the group live.
bool drawPicture(DrawContext& ctx, const DisplayObject& o, const Affine& m, double alpha,
                 std::optional<std::uint64_t> stamp, const DrawChildren& drawChildren);

// Where a flagged group's picture lands at `m`, in target pixels (the children's bounds when it
// is drawn live); false when nothing shows.
bool pictureBounds(const DisplayObject& o, const Affine& m, Bounds& out);

// Tests: how many pictures have been taken since the start.
int picturesTakenInternal();

// Engine internal: set while a picture is drawn, whose draws come again in the same place at
// rest (a plate's pixel runs are worth keeping at first sight).
bool& drawnAgainInternal();
// Engine internal: makes, within about budgetMs, the pixel runs of plates drawn into a picture.
void makeLaterCoverageInternal(double budgetMs);

// Engine internal: straight alpha from the premultiplied pixels a draw into a cleared target leaves.
void unpremultiplyInternal(std::vector<std::uint32_t>& pixels);

}  // namespace engine::render
