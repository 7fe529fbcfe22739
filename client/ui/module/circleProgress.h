#pragma once
// A ring filled by turning a mirrored mask over each half: the left half over the values up
// to 50, the right half above.
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "ui/ui.h"

namespace ui {

struct CircleProgressOptions {
    std::string path{};  // the whole ring
    int resourceWidth = 0, resourceHeight = 0;
    double value = 0;
};

class CircleProgress : public engine::Group, public Widget {
  public:
    const char* className() const override { return "CircleProgress"; }

    std::shared_ptr<engine::Image> left, right;

    double value() const { return value_; }
    // Clamps to 0.01..100.
    void setValue(double value);

  private:
    double value_ = 0;
};

// Made on the stage.
std::shared_ptr<CircleProgress> newCircleProgress(const CircleProgressOptions& options);

}  // namespace ui
