/*
 * Shows a percentage by scaling the bar's image along x, at once or through a transition. The
 * image's anchorX stays pinned to the fixed end, so scaling moves only the other end, and
 * setAnchor shifts the image instead.
 */
#include "ui/module/progress.h"

#include <algorithm>

#include "engine/time/Transition.h"

namespace ui {

void Progress::transitionToValue(double value, double time, std::function<void()> onComplete) {
    value_ = std::clamp(value, 0.0, 100.0);
    engine::transition::Options motion;
    motion.props = {{"xScale", value_ / 100}};
    motion.time = time;
    motion.onComplete = std::move(onComplete);
    engine::transition::to(img, std::move(motion));
}

void Progress::setValue(double value) {
    // The floor keeps the scale above zero: 0 is stored as 0.01, xScale 0.0001.
    value_ = std::clamp(value, 0.01, 100.0);
    img->xScale = value_ / 100;
}

void Progress::setAnchor(double ax, double ay) {
    // For a 200 wide image and ax 0.5, x is -100 with direction 0 and 100 with direction 1.
    img->x = -(ax - direction) * img->width();
    img->anchorY = ay;
}

void Progress::setFillColor(double r, double g, double b, double a) {
    img->setFillColor(r, g, b, a);
}

std::shared_ptr<Progress> newProgress(const ProgressOptions& options) {
    auto bar = std::make_shared<Progress>();
    parentOrStage(options.parent).insert(bar);
    bar->img = parseImage(options.path);
    bar->insert(bar->img);
    if (options.width) bar->img->setWidth(*options.width);
    bar->direction = options.direction;
    bar->img->anchorX = options.direction;
    bar->setValue(options.value);
    bar->setAnchor(0.5, 0.5);
    return bar;
}

}  // namespace ui
