#pragma once
// Text over one shifted shadow copy.
#include <memory>
#include <string>

#include "engine/display/Text.h"
#include "ui/ui.h"

namespace ui {

struct ShadowTextOptions {
    std::string text{};
    std::string font = _DefaultFont;
    double size = 22;
    engine::Color color{1, 1, 1, 1};
    double width = 0, height = 0;
    double x = 0, y = 0;
    engine::Color shadowColor{0.5, 0.5, 0.5, 1};
    engine::Point offset{2, 2};  // the shadow's shift
};

class ShadowText : public engine::Group, public Widget {
  public:
    const char* className() const override { return "ShadowText"; }
    bool setOwnAnchor(double ax, double ay) override {
        setAnchor(ax, ay);
        return true;
    }
    bool hasOwnFill() const override { return true; }
    engine::Text* mainText() override { return textObj.get(); }

    std::shared_ptr<engine::Text> shadowObj, textObj;
    // Only stores a value; setText changes what is shown.
    std::string text;

    void setFillColor(double r, double g, double b, double a = 1) override;
    void setText(const std::string& text);
    void setAnchor(double ax, double ay);
};

// Made on the stage.
std::shared_ptr<ShadowText> newShadowText(const ShadowTextOptions& options);

}  // namespace ui
