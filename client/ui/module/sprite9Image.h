#pragma once
// A nine-slice frame: corners keep their size, edges stretch along one axis, the centre along
// both. Assigning width or height re-lays the pieces.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Image.h"
#include "ui/ui.h"

namespace ui {

// Heights of the top and bottom rows and widths of the right and left columns, in pixels.
struct Edge {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const Edge&) const = default;
};

// {floor(h/3), floor(w/3), h - 2 floor(h/3), w - 2 floor(w/3)}: odd pixels go to the bottom
// row and the left column.
Edge defaultEdge(int width, int height);

struct Sprite9ImageOptions {
    std::string path{};
    std::optional<double> width{}, height{};  // the image's own size when absent
    std::optional<Edge> edge{};
    double anchorX = 0.5, anchorY = 0.5;
    double x = 0, y = 0;
    engine::Group* parent = nullptr;
};

class Sprite9Image : public engine::Group, public Widget {
  public:
    const char* className() const override { return "Sprite9Image"; }
    bool setOwnAnchor(double ax, double ay) override {
        setAnchor(ax, ay);
        return true;
    }
    bool hasOwnFill() const override { return true; }

    // Pieces 1..9 in reading order at subImg[n - 1].
    std::array<std::shared_ptr<engine::Image>, 9> subImg;
    // The same pieces by kind: corners 1, 3, 9, 7; edges 2, 6, 8, 4; the centre 5.
    std::array<std::shared_ptr<engine::Image>, 4> corner_t, border_t;
    std::shared_ptr<engine::Image> center;
    Edge edge;

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { setSize(w, std::nullopt); }
    void setHeight(double h) override { setSize(std::nullopt, h); }

    void setFillColor(double r = 1, double g = 1, double b = 1, double a = 1) override;
    // An absent size keeps the current one.
    void setSize(std::optional<double> width, std::optional<double> height);
    void setAnchor(double ax, double ay);

  private:
    double w_ = 0, h_ = 0;
};

std::shared_ptr<Sprite9Image> newSprite9Image(const Sprite9ImageOptions& options);

}  // namespace ui
