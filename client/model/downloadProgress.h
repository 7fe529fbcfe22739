#pragma once
// The full-width download bar: a black-bordered background and a fill growing from the left.
#include <memory>
#include <optional>

#include "engine/display/Rect.h"

namespace userModel {

class DownloadProgress : public engine::Group {
  public:
    static constexpr double kWidth = 750;
    static constexpr double kHeight = 10;

    DownloadProgress();
    void setMaxProgress(double m);
    void addMaxProgress(double d);
    // Shows v, or the last value when absent.
    void setCurProgress(std::optional<double> v = std::nullopt);
    void setProgressValue(double v);

    double maxProgress() const { return max_; }
    double curProgress() const { return cur_; }
    std::shared_ptr<engine::Rect> bg, fill;

  private:
    double max_ = 100;
    double cur_ = 0;
};

std::shared_ptr<DownloadProgress> createDownloadProgress();

}  // namespace userModel
