#pragma once
// A straight bar filled by squeezing its image about the fixed end.
#include <functional>
#include <memory>
#include <optional>

#include "ui/ui.h"

namespace ui {

struct ProgressOptions {
    ImageSource path{};
    double value = 100;
    std::optional<double> width{};  // the image's own width when absent
    int direction = 0;              // fixed end: 0 left (grows right), 1 right (grows left)
    engine::Group* parent = nullptr;
};

class Progress : public engine::Group, public Widget {
  public:
    const char* className() const override { return "Progress"; }
    bool setOwnAnchor(double ax, double ay) override {
        setAnchor(ax, ay);
        return true;
    }
    bool hasOwnFill() const override { return true; }

    engine::ObjectPtr img;
    int direction = 0;

    double value() const { return value_; }
    // Clamps to 0..100 and animates the fill there; the stored value changes at once.
    void transitionToValue(double value, double time, std::function<void()> onComplete = {});
    // Clamps to 0.01..100 and redraws at once.
    void setValue(double value);
    // The point at fraction ax of the full length and ay of the height sits on the origin.
    void setAnchor(double ax, double ay);
    double getValue() const { return value_; }
    void setFillColor(double r, double g, double b, double a = 1) override;

  private:
    double value_ = 100;
};

std::shared_ptr<Progress> newProgress(const ProgressOptions& options);

}  // namespace ui
