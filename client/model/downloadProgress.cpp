/*
 * Draws a progress bar by resizing a fill rectangle to the share of the maximum reached. Changing
 * the maximum just stores it; the width follows at the next setCurProgress or setProgressValue.
 */
#include "model/downloadProgress.h"

#include <algorithm>

namespace userModel {

DownloadProgress::DownloadProgress() {
    bg = std::make_shared<engine::Rect>(kWidth, kHeight);
    bg->strokeWidth = 5;
    bg->setStrokeColor(0, 0, 0);
    insert(bg);
    fill = std::make_shared<engine::Rect>(0, kHeight);
    // Anchored at its left edge, the fill grows to the right when widened.
    fill->anchorX = 0;
    fill->x = -kWidth / 2;
    insert(fill);
    setProgressValue(cur_);
}

void DownloadProgress::setMaxProgress(double m) {
    max_ = m;
}
void DownloadProgress::addMaxProgress(double d) {
    max_ += d;
}

void DownloadProgress::setCurProgress(std::optional<double> v) {
    if (v) cur_ = *v;
    setProgressValue(cur_);
}

void DownloadProgress::setProgressValue(double v) {
    if (max_ <= 0) {
        fill->setWidth(0);
        return;
    }
    // The inner min keeps clamp's lower bound from passing its upper one when max_ is below 0.01.
    // With a maximum of 200, v = 50 gives a width of 187.5.
    fill->setWidth(std::clamp(v, std::min(0.01, max_), max_) / max_ * kWidth);
}

std::shared_ptr<DownloadProgress> createDownloadProgress() {
    auto bar = std::make_shared<DownloadProgress>();
    engine::stage()->insert(bar);
    return bar;
}

}  // namespace userModel
