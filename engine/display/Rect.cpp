/*
 * Draws plain, rounded and stroked rectangles, and holds the factories that build groups,
 * containers and rectangles. drawSelf takes the local bounds, has outline turn them into point
 * lists and passes those to the render helpers; the points are worked out afresh on each call, so
 * no geometry has to be kept in step with the properties. coverInternal limits the corner radius
 * in the same way as outline, so the opaque area it reports matches the fill that is drawn.
 */
#include "engine/display/Rect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/display/Container.h"
#include "engine/render/Draw.h"

namespace engine {
namespace {

constexpr int kCornerSegments = 8;

// Outline of a rectangle grown by `grow` on every side, corners rounded by radius + grow.
void outline(std::vector<Point>& out, const Bounds& b, double radius, double grow) {
    out.clear();
    const double x0 = b.xMin - grow, y0 = b.yMin - grow, x1 = b.xMax + grow, y1 = b.yMax + grow;
    const double r = std::clamp(radius + grow, 0.0, std::max(0.0, std::min(x1 - x0, y1 - y0) / 2));
    // Tests the radius asked for, not r: a rounded outline has 36 points (4 corners of 9) even
    // when r shrinks to 0. The outer and inner outlines of a stroke therefore have equal counts
    // and can be paired by index.
    if (radius <= 0) {
        out = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return;
    }
    const Point centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        // Clockwise from the top edge: corner 0 runs from (x1 - r, y0) at -90 degrees to (x1, y0 +
        // r) at 0. Both ends of the arc are included, so the straight sides arise between one
        // corner's last point and the next one's first.
        const double start = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        for (int i = 0; i <= kCornerSegments; ++i) {
            const double t = start + (std::numbers::pi / 2) * i / kCornerSegments;
            out.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
        }
    }
}

}  // namespace

bool Rect::getProperty(std::string_view prop, double& out) const {
    if (prop == "cornerRadius") {
        out = cornerRadius;
    } else if (prop == "strokeWidth") {
        out = strokeWidth;
    } else {
        return DisplayObject::getProperty(prop, out);
    }
    return true;
}

// Values are stored unchecked; a negative radius or stroke width then draws like 0.
bool Rect::setProperty(std::string_view prop, double value) {
    if (prop == "cornerRadius") {
        cornerRadius = value;
    } else if (prop == "strokeWidth") {
        strokeWidth = value;
    } else {
        return DisplayObject::setProperty(prop, value);
    }
    return true;
}

std::uint64_t Rect::drawStampInternal() const {
    std::uint64_t h = 0;
    for (double v : {cornerRadius, strokeWidth, strokeColor.r, strokeColor.g, strokeColor.b, strokeColor.a})
        h = h * 1000003u ^ std::hash<double>{}(v);
    return h;
}

void Rect::drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const {
    Bounds b;
    localBounds(b);
    if (cornerRadius <= 0 && strokeWidth <= 0) {
        if (render::invisible(fillColor.a * alpha)) return;  // a sensor
        const Point quad[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
        render::drawConvex(ctx, m, quad, 4, render::toSdl(fillColor, alpha), blendMode);
        return;
    }
    // Reused between calls to save allocations. outline refills each one before it is read, but
    // sharing them means that drawing must stay on one thread.
    static std::vector<Point> fill, outer, inner;
    if (!render::invisible(fillColor.a * alpha)) {
        outline(fill, b, cornerRadius, 0);
        render::drawConvex(ctx, m, fill.data(), static_cast<int>(fill.size()),
                           render::toSdl(fillColor, alpha), blendMode);
    }
    if (strokeWidth > 0 && !render::invisible(strokeColor.a * alpha)) {
        outline(outer, b, cornerRadius, strokeWidth / 2);
        // The inward growth stops at half the shorter side, or the inner outline would turn inside
        // out. For a 10 x 4 rectangle with stroke width 6, the outer edge grows by 3 while the
        // inner one shrinks by only 2, to zero height.
        outline(inner, b, cornerRadius, -std::min(strokeWidth / 2, std::min(b.width(), b.height()) / 2));
        if (outer.size() == inner.size())
            render::drawRing(ctx, m, outer.data(), inner.data(), static_cast<int>(outer.size()),
                             render::toSdl(strokeColor, alpha), blendMode);
    }
}

bool Rect::coverInternal(render::DrawContext&, double alpha, Bounds& out) const {
    // The alpha is tested after conversion to the byte that gets drawn. The stroke needs no test,
    // since normal blending over an opaque fill leaves it opaque.
    if (blendMode != BlendMode::Normal || render::toSdl(fillColor, alpha).a != 255) return false;
    Bounds b;
    localBounds(b);
    // A rounded plate fills its band between the corners' arcs from top to bottom.
    const double r = std::clamp(cornerRadius, 0.0, std::max(0.0, std::min(b.width(), b.height()) / 2));
    // A 100 x 40 plate with radius 10 covers x from 10 to 90 at full height. A 40 x 40 one with
    // radius 20 is a circle, leaves an empty band and returns false.
    out = {b.xMin + r, b.yMin, b.xMax - r, b.yMax};
    return out.xMax > out.xMin && out.yMax > out.yMin;
}

namespace display {

std::string resolvePath(const std::string& path, BaseDir base) {
    // An absolute path ignores the base. The empty test comes first because front() on an empty
    // string is undefined.
    if (!path.empty() && path.front() == '/') return path;
    switch (base) {
        case BaseDir::Resource:
            return paths::resource(path);
        case BaseDir::Documents:
            return paths::document(path);
        case BaseDir::Temporary:
            return paths::tempDir() + "/" + path;
    }
    return path;
}

GroupPtr newGroup(Group* parent) {
    return place(parent, std::make_shared<Group>(), 0, 0);
}

std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h) {
    return place(parent, std::make_shared<Rect>(w, h), x, y);
}

// The size comes before the position here, the reverse of newRect.
std::shared_ptr<Container> newContainer(Group* parent, double w, double h, double x, double y) {
    return place(parent, std::make_shared<Container>(w, h), x, y);
}

std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
    return place(parent, std::make_shared<Rect>(w, h, radius), x, y);
}

}  // namespace display
}  // namespace engine
