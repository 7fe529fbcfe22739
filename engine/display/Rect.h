/*
 * Declares a rectangle whose size, corner radius and stroke are plain values that drawSelf reads
 * at draw time, along with factories that create one and place it under a parent. The properties
 * can be set directly or by name through setProperty, which writes the same fields.
 */
#pragma once
// Rectangles and rounded rectangles with fill and stroke.
#include "engine/display/Factory.h"

namespace engine {

class Rect : public DisplayObject {
  public:
    Rect(double w, double h, double radius = 0) : cornerRadius(radius), w_(w), h_(h) {}
    const char* typeName() const override { return "rect"; }

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }

    // Limited to half the shorter side when drawn, not when stored, so a large radius takes full
    // effect again if the rectangle grows.
    double cornerRadius = 0;
    // The stroke straddles the edge (half inside, half outside); 0 = none.
    double strokeWidth = 0;
    Color strokeColor{1, 1, 1, 1};
    // Leaving out the alpha makes the stroke opaque again, whatever it was before.
    void setStrokeColor(double r, double g, double b, double a = 1) { strokeColor = {r, g, b, a}; }

    bool getProperty(std::string_view prop, double& out) const override;
    bool setProperty(std::string_view prop, double value) override;
    void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const override;
    std::uint64_t drawStampInternal() const override;
    bool coverInternal(render::DrawContext& ctx, double alpha, Bounds& out) const override;

  private:
    double w_, h_;
};

namespace display {

GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
// The same without a parent: it passes null on to the five-argument form.
inline std::shared_ptr<Rect> newRect(double x, double y, double w, double h) {
    return newRect(nullptr, x, y, w, h);
}
std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);

}  // namespace display
}  // namespace engine
