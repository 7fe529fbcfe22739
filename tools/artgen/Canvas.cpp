/*
 * Draws shapes through a cairo context and edits or reads the same surface's pixels directly where
 * cairo has no fitting operation. The usual order is a path method, then a fill or stroke, which
 * uses up the path unless keep is set. Pixels are 32-bit words with alpha in the top byte and
 * colour premultiplied by it, so no channel may exceed its alpha. Code that touches the pixels
 * flushes the surface first, and marks it dirty after writing. Colours are plain on the way in,
 * and mean and toSurface divide the alpha back out.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
void source(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void finish(cairo_t* cr, bool keep) {
    if (keep)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel. The members depend on each other in
// declaration order: size, surface, context.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::rect(const Box& b) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
}

// The radius is limited to half the shorter side: a 100 x 40 box asked for 30 gets 20, which makes
// its short ends half circles. Only the corners are drawn, clockwise from the top right, because
// cairo_arc joins each arc to the previous point with a straight line.
void Canvas::roundRect(const Box& b, double radius) {
    const double r = std::clamp(radius, 0.0, std::min(b.w, b.h) / 2);
    cairo_new_path(cr_);
    if (r <= 0) {
        cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
        return;
    }
    cairo_arc(cr_, b.right() - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, b.right() - r, b.bottom() - r, r, 0, M_PI / 2);
    cairo_arc(cr_, b.x + r, b.bottom() - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    // The path is already cleared, so a fill after this paints nothing. A zero scale would put the
    // context into a lasting error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape once the matrix is restored, and a later stroke gets an even line
    // width instead of one stretched with the ellipse.
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

void Canvas::polygon(std::initializer_list<std::pair<double, double>> points) {
    cairo_new_path(cr_);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
        first = false;
    }
    cairo_close_path(cr_);
}

void Canvas::fill(const Colour& c, bool keep) {
    source(cr_, c);
    finish(cr_, keep);
}

void Canvas::stroke(const Colour& c, double width, bool keep) {
    source(cr_, c);
    cairo_set_line_width(cr_, width);
    if (keep)
        cairo_stroke_preserve(cr_);
    else
        cairo_stroke(cr_);
}

// The gradient runs between y0 and y1, not over the shape's own height. Beyond those two the end
// colours continue.
void Canvas::fillVertical(const Colour& top, const Colour& bottom, double y0, double y1, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    finish(cr_, keep);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(double cx, double cy, double radius, const Colour& inner, const Colour& outer, bool keep) {
    // The minimum of 0.5 keeps the gradient from shrinking to a point. Outside the radius the
    // outer colour continues.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(radius, 0.5));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    finish(cr_, keep);
    cairo_pattern_destroy(p);
}

// Works in a space scaled so that the ellipse is a unit circle, which lets one round gradient
// serve both radii.
void Canvas::glow(double cx, double cy, double rx, double ry, const Colour& c, double falloff) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Several stops so the light falls off smoothly rather than in a cone.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        // With a falloff of 1.6 the alpha halfway out is about 0.33 of the centre's, where a
        // straight ramp would have 0.5. At the rim it reaches 0 for any positive falloff.
        const double a = c.a * std::pow(1 - t, falloff);
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, a);
    }
    cairo_set_source(cr_, p);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

// Shifts the three colour channels of a pixel by the same random amount, so brightness varies and
// alpha stays. The same seed, area and strength on the same picture give the same result.
void Canvas::grain(const Box& area, std::uint32_t seed, double strength) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The xorshift generator below would stay at zero forever if started there. Setting the low
    // bit means seeds 4 and 5 give the same grain.
    std::uint32_t s = seed | 1;
    const int x0 = std::clamp(int(area.x), 0, width_), x1 = std::clamp(int(std::ceil(area.right())), 0, width_);
    const int y0 = std::clamp(int(area.y), 0, height_), y1 = std::clamp(int(std::ceil(area.bottom())), 0, height_);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x1; ++x) {
            // Stepped before the transparent pixels are skipped, so the pattern depends on the
            // position in the area and not on what is drawn there.
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const std::uint32_t px = row[x];
            const int a = px >> 24;
            if (a == 0) continue;
            // Scaled by alpha to suit premultiplied channels: a random byte of 228 at strength 0.1
            // gives 10, and at alpha 128 that becomes 5.
            const int d = int((int(s & 0xff) - 128) * strength) * a / 255;
            auto ch = [&](int shift) {
                // The upper limit is a, not 255, to keep the pixel validly premultiplied.
                const int v = std::clamp(int((px >> shift) & 0xff) + d, 0, a);
                return std::uint32_t(v) << shift;
            };
            row[x] = (px & 0xff000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// Pixels the box only partly covers count in full, and parts outside the canvas are left out.
Colour Canvas::mean(const Box& b) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int x0 = std::clamp(int(std::floor(b.x)), 0, width_), x1 = std::clamp(int(std::ceil(b.right())), 0, width_);
    const int y0 = std::clamp(int(std::floor(b.y)), 0, height_), y1 = std::clamp(int(std::ceil(b.bottom())), 0, height_);
    double r = 0, g = 0, bl = 0, a = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t px = row[x];
            a += (px >> 24) / 255.0;
            r += ((px >> 16) & 0xff) / 255.0;  // premultiplied sums
            g += ((px >> 8) & 0xff) / 255.0;
            bl += (px & 0xff) / 255.0;
            ++n;
        }
    }
    // Covers a box with no pixels on the canvas as well as a fully transparent one, where the
    // divisions below would be by zero.
    if (n == 0 || a <= 0) return {0, 0, 0, 0};
    // Dividing by the summed alpha weights each pixel by its coverage: one opaque red and one
    // transparent pixel give full red at alpha 0.5, not a darkened red.
    return {r / a, g / a, bl / a, a / n};
}

// Translating before scaling keeps x and y in this canvas's units: at scale 0.5 a 200-wide picture
// covers 100 from x. The restore also brings back the earlier source.
void Canvas::paint(const Canvas& other, double x, double y, double scale, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, other.surface(), 0, 0);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

SDL_Surface* Canvas::toSurface() const {
    cairo_surface_flush(surface_);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    // Callers must be ready for null when SDL cannot create the surface.
    if (!s) return nullptr;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        auto* out = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t px = in[x];
            const int a = px >> 24;
            auto un = [&](int shift) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: 64 at alpha
                // 128 becomes 128. Fully transparent pixels come out as 0 instead of dividing by
                // zero.
                const int v = (px >> shift) & 0xff;
                return Uint8(a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a));
            };
            // RGBA32 means this byte order in memory on any machine, so the channels are written
            // byte by byte.
            out[4 * x + 0] = un(16);
            out[4 * x + 1] = un(8);
            out[4 * x + 2] = un(0);
            out[4 * x + 3] = Uint8(a);
        }
    }
    return s;
}

}  // namespace artgen
