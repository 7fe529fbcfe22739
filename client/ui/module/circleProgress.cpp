#include "ui/module/circleProgress.h"

#include <algorithm>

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
    engine::SheetOptions sheet;
    sheet.frames = {{0, 0, half, options.resourceHeight}, {half, 0, half, options.resourceHeight}};
    auto frames = engine::display::newImageSheet(options.path, sheet);
    if (!frames) throw KitError("Failed to find image '" + options.path + "'");
    auto ring = std::make_shared<CircleProgress>();
    engine::stage()->insert(ring);
    ring->left = fix::newImage(ring.get(), frames, 1);
    ring->right = fix::newImage(ring.get(), frames, 2);
    ring->left->anchorX = 1;
    ring->right->anchorX = 0;
    // The mask's centre sits on the ring's centre, 1 point past the seam, mirrored.
    for (auto& [image, side] : {std::pair{ring->left, 1.0}, std::pair{ring->right, -1.0}}) {
        image->setMask(kMaskPath);
        image->maskScaleX = -1;
        image->maskX = side;
    }
    ring->setValue(options.value);
    return ring;
}

}  // namespace ui
