#pragma once
// Plane geometry for figures that turn towards and walk to their targets. Display coordinates:
// y grows downward.
#include "engine/display/DisplayObject.h"

namespace mathlib {

using Point = engine::Point;

Point p(double x, double y);
// a - b
Point pSub(const Point& a, const Point& b);
// Angle of v from the x axis in degrees, -180 .. 180 (two-argument arc tangent of y and x).
double pGetBaseAngle(const Point& v);
// Angle of a - b.
double pGetAngle(const Point& a, const Point& b = {});
double pGetBaseDistance(const Point& v);
double pGetDistance(const Point& a, const Point& b = {});

}  // namespace mathlib
