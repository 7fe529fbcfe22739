#pragma once
// Groups that clip their children to a rectangle centred on their origin; touches outside the
// rectangle never reach the children either.
#include "engine/display/Factory.h"

namespace engine {

class Container : public Group {
  public:
    // Anchored by its own box: with anchor (0, 0) the box's top-left corner is at (x, y), and
    // the children (placed around the box's centre) move with it.
    Container(double w, double h) : w_(w), h_(h) { anchorChildren = true; }
    const char* typeName() const override { return "container"; }
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    Point childrenAnchorOffset() const override { return {(0.5 - anchorX) * w_, (0.5 - anchorY) * h_}; }
    bool clipRect(Bounds& out) const override {
        out = {-w_ / 2, -h_ / 2, w_ / 2, h_ / 2};
        return true;
    }

  private:
    double w_, h_;
};

namespace display {
std::shared_ptr<Container> newContainer(Group* parent, double w, double h, double x = 0, double y = 0);
}

}  // namespace engine
