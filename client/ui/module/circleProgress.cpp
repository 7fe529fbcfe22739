#include "ui/module/circleProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

#include "gamelib/fix.h"

namespace ui {

void CircleProgress::setValue(double value) {
    value_ = std::clamp(value, 0.01, 100.0);
    const double angle = value_ * 3.6;
    left->maskRotation = angle > 180 ? 180 : angle;
    right->maskRotation = angle > 180 ? angle : 180;
}

std::shared_ptr<CircleProgress> newCircleProgress(const CircleProgressOptions& options) {
    const int half = options.resourceWidth / 2;
    // Each half reaches one pixel into the other, so that the two meet without a seam at 12 and
    // 6 o'clock at any scale; the overlap is drawn twice, with the same colour.
    const int overlap = half > 1 ? 1 : 0;
    const int cut = half + overlap;
    engine::SheetOptions sheet;
    sheet.frames = {{0, 0, cut, options.resourceHeight}, {half - overlap, 0, cut, options.resourceHeight}};
    auto frames = engine::display::newImageSheet(options.path, sheet);
    if (!frames) throw KitError("Failed to find image '" + options.path + "'");
    auto ring = std::make_shared<CircleProgress>();
    engine::stage()->insert(ring);
    ring->left = fix::newImage(ring.get(), frames, 1);
    ring->right = fix::newImage(ring.get(), frames, 2);
    // The seam (the ring's centre line) stays on the group's origin.
    ring->left->anchorX = double(half) / cut;
    ring->right->anchorX = double(overlap) / cut;
    // The mask's centre sits on the ring's centre, 1 point past the seam, mirrored (mask
    // positions count from the centre of the half image). Its split
    // line is all that matters, so a mask too small to cover a turned half is scaled up.
    const double reach = 2 * std::hypot(half, options.resourceHeight / 2.0) + 4;
    const double pastSeam = cut / 2.0 - overlap + 1;
    for (auto& [image, side] : {std::pair{ring->left, pastSeam}, std::pair{ring->right, -pastSeam}}) {
        image->setMask(kMaskPath);
        const auto& mask = image->maskImage();
        const double cover = mask ? std::max(1.0, reach / std::min(mask->width, mask->height)) : 1.0;
        image->maskScaleX = -cover;
        image->maskScaleY = cover;
        image->maskX = side;
    }
    ring->setValue(options.value);
    return ring;
}

}  // namespace ui
