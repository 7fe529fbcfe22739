#pragma once
// A picture being drawn: a cairo image surface with the few shapes every family uses.
#include <cairo.h>

#include <SDL.h>

#include "tools/artgen/Colour.h"

namespace artgen {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Box inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
};

class Canvas {
  public:
    Canvas(int width, int height);  // transparent
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Box box() const { return {0, 0, double(width_), double(height_)}; }

    // Paths (replace the current path).
    void rect(const Box& b);
    void roundRect(const Box& b, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    void polygon(std::initializer_list<std::pair<double, double>> points);

    // Painting the current path; the *Keep forms keep it for a stroke after the fill.
    void fill(const Colour& c, bool keep = false);
    void stroke(const Colour& c, double width, bool keep = false);
    void fillVertical(const Colour& top, const Colour& bottom, double y0, double y1, bool keep = false);
    void fillRadial(double cx, double cy, double radius, const Colour& inner, const Colour& outer,
                    bool keep = false);

    // A soft glow: `c` at the centre fading to nothing at the radius (scaled to an ellipse).
    void glow(double cx, double cy, double rx, double ry, const Colour& c, double falloff = 1.6);
    // Fine grain over what is drawn inside the area (paper, wood, plaster); `strength` 0..1.
    void grain(const Box& area, std::uint32_t seed, double strength);

    // Mean colour of a rectangle, not premultiplied; alpha is the mean coverage.
    Colour mean(const Box& b) const;
    // Copy of another canvas drawn with its top-left corner at (x, y), scaled.
    void paint(const Canvas& other, double x, double y, double scale = 1, double alpha = 1);

    // A new RGBA surface of the picture (caller frees).
    SDL_Surface* toSurface() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// cairo_save / cairo_restore for one scope.
class Saved {
  public:
    explicit Saved(const Canvas& c) : cr_(c.cr()) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

  private:
    cairo_t* cr_;
};

}  // namespace artgen
