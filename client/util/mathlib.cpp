/*
 * Stateless vector helpers in which the two-point forms subtract first and then use the one-vector
 * forms.
 */
#include "util/mathlib.h"

#include <cmath>
#include <numbers>

namespace mathlib {

Point p(double x, double y) {
    return {x, y};
}

Point pSub(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y};
}

double pGetBaseAngle(const Point& v) {
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

// The angle points from b to a: a (0, 10) with b (0, 0) gives 90.
double pGetAngle(const Point& a, const Point& b) {
    return pGetBaseAngle(pSub(a, b));
}

double pGetBaseDistance(const Point& v) {
    return std::hypot(v.x, v.y);
}

double pGetDistance(const Point& a, const Point& b) {
    return pGetBaseDistance(pSub(a, b));
}

}  // namespace mathlib
