#pragma once
// Text with an outline made of eight shifted copies: the usual look of titles, names and
// numbers drawn over images.
#include <array>
#include <memory>
#include <string>

#include "engine/display/Text.h"
#include "ui/ui.h"

namespace ui {

struct StrokeTextOptions {
    std::string text{};
    std::string font = _DefaultFont;
    double size = 22;
    engine::Color color{1, 1, 1, 1};
    engine::Color strokeColor{0.5, 0.5, 0.5, 1};
    double offset = 1;             // distance of each copy from the main text
    double width = 0, height = 0;  // 0: one line; a width wraps
    double x = 0, y = 0;
    engine::Group* parent = nullptr;  // null: the stage
};

class StrokeText : public engine::Group, public Widget {
  public:
    const char* className() const override { return "StrokeText"; }
    bool setOwnAnchor(double ax, double ay) override {
        setAnchor(ax, ay);
        return true;
    }
    bool hasOwnFill() const override { return true; }
    engine::Text* mainText() override { return textObj.get(); }

    // Copies at 0, 45, ..., 315 degrees, sharing the main text's layout.
    std::array<std::shared_ptr<engine::Text>, 8> strokeObjects;
    std::shared_ptr<engine::Text> textObj;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setFillColor(double r, double g, double b, double a = 1) override;
    void setStrokeColor(double r, double g, double b, double a = 1);
    void setAnchor(double ax, double ay);

  private:
    std::string text_;
};

std::shared_ptr<StrokeText> newStrokeText(const StrokeTextOptions& options);

// A text of the widgets: the patched constructor, in font and size, boxed when width is set.
std::shared_ptr<engine::Text> makeWidgetText(engine::Group& parent, const std::string& text,
                                             const std::string& font, double size, double width = 0,
                                             double height = 0);

}  // namespace ui
