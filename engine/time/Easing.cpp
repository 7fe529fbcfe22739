/*
 * Computes easing curves by splitting each into a shape on [0, 1] and one adapter, apply(), which
 * turns elapsed time, duration, start and change into a call of that shape. A macro defines four
 * public functions per family from its in, out and in-out shapes, with outInShape() building the
 * fourth from the first two. byName() finds these functions by name in a static table. A new
 * family needs a line in the header, in the definitions and in the table.
 */
#include "engine/time/Easing.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine::easing {
namespace {

// Every curve is start + change * f(elapsed / duration); the shapes below are f on [0, 1].
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

template <int N>
double powIn(double u) {
    return std::pow(u, N);
}
template <int N>
double powOut(double u) {
    return 1 - std::pow(1 - u, N);
}
template <int N>
double powInOut(double u) {
    // The scaling makes the halves meet at 0.5. For N = 2, u = 0.25 gives 2 * 0.0625 = 0.125 and u
    // = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return u < 0.5 ? std::pow(2.0, N - 1) * std::pow(u, N) : 1 - std::pow(2 - 2 * u, N) / 2;
}

double sineIn(double u) {
    return 1 - std::cos(u * kPi / 2);
}
double sineOut(double u) {
    return std::sin(u * kPi / 2);
}
double sineInOut(double u) {
    return -(std::cos(kPi * u) - 1) / 2;
}

double expoIn(double u) {
    // The power alone gives 2^-10, about 0.001, at u = 0, so the start is pinned to exactly 0.
    return u == 0 ? 0 : std::pow(2.0, 10 * (u - 1));
}
double expoOut(double u) {
    return u == 1 ? 1 : 1 - std::pow(2.0, -10 * u);
}
double expoInOut(double u) {
    if (u == 0 || u == 1) return u;
    return u < 0.5 ? std::pow(2.0, 20 * u - 10) / 2 : (2 - std::pow(2.0, -20 * u + 10)) / 2;
}

double circIn(double u) {
    // Needs u within [0, 1], else the root is taken of a negative number; apply() limits the time
    // for this.
    return 1 - std::sqrt(1 - u * u);
}
double circOut(double u) {
    return std::sqrt(1 - (u - 1) * (u - 1));
}
double circInOut(double u) {
    return u < 0.5 ? (1 - std::sqrt(1 - 4 * u * u)) / 2 : (std::sqrt(1 - (2 * u - 2) * (2 * u - 2)) + 1) / 2;
}

// Dips below the start before rising, to about -0.1 near u = 0.42.
double backIn(double u) {
    return u * u * ((kBack + 1) * u - kBack);
}
double backOut(double u) {
    const double v = u - 1;
    return 1 + v * v * ((kBack + 1) * v + kBack);
}
double backInOut(double u) {
    // Each half is drawn at half height, so the larger factor keeps the overshoot near 0.1.
    constexpr double s = kBack * 1.525;
    const double v = 2 * u;
    if (v < 1) return v * v * ((s + 1) * v - s) / 2;
    const double w = v - 2;
    return (w * w * ((s + 1) * w + s) + 2) / 2;
}

// Period 0.3 of the duration, amplitude equal to the change.
double elasticIn(double u) {
    if (u == 0 || u == 1) return u;
    // The shift 0.075 is a quarter period, so the sine is -1 at v = 0 and the curve arrives at 1.
    const double v = u - 1;
    return -(std::pow(2.0, 10 * v) * std::sin((v - 0.075) * 2 * kPi / 0.3));
}
double elasticOut(double u) {
    if (u == 0 || u == 1) return u;
    return std::pow(2.0, -10 * u) * std::sin((u - 0.075) * 2 * kPi / 0.3) + 1;
}
double elasticInOut(double u) {
    if (u == 0 || u == 1) return u;
    const double v = 2 * u - 1;
    // Again a quarter-period shift: at v = 0 the wave is -1 and both branches give 0.5.
    const double wave = std::sin((v - 0.1125) * 2 * kPi / 0.45);
    return v < 0 ? -0.5 * std::pow(2.0, 10 * v) * wave : 0.5 * std::pow(2.0, -10 * v) * wave + 1;
}

// Four parabolas with k = w * w, so the first reaches 1 at u = 1 / w. The later ones start and end
// at 1 and bottom out at 0.75, 0.9375 and 0.984375. For u = 0.5 the second applies: 0.015625 +
// 0.75 = 0.765625.
double bounceOut(double u) {
    constexpr double k = 7.5625, w = 2.75;
    if (u < 1 / w) return k * u * u;
    if (u < 2 / w) {
        u -= 1.5 / w;
        return k * u * u + 0.75;
    }
    if (u < 2.5 / w) {
        u -= 2.25 / w;
        return k * u * u + 0.9375;
    }
    u -= 2.625 / w;
    return k * u * u + 0.984375;
}
double bounceIn(double u) {
    return 1 - bounceOut(1 - u);
}
double bounceInOut(double u) {
    return u < 0.5 ? bounceIn(2 * u) / 2 : bounceOut(2 * u - 1) / 2 + 0.5;
}

template <double (*F)(double)>
double apply(double t, double d, double b, double c) {
    // Testing d first avoids a division by zero and sends a zero or negative duration straight to
    // the end value, even for a negative t.
    if (d <= 0 || t >= d) return b + c * F(1);
    if (t <= 0) return b + c * F(0);
    return b + c * F(t / d);
}

template <double (*In)(double), double (*Out)(double)>
double outInShape(double u) {
    // The out shape fills the lower half and the in shape the upper one. For Quad, u = 0.25 gives
    // 0.75 / 2 = 0.375.
    return u < 0.5 ? Out(2 * u) / 2 : 0.5 + In(2 * u - 1) / 2;
}

double identity(double u) {
    return u;
}

}  // namespace

double linear(double t, double d, double b, double c) {
    return apply<identity>(t, d, b, c);
}

#define ENGINE_EASING_DEFINE(Name, shapeIn, shapeOut, shapeInOut) \
    double in##Name(double t, double d, double b, double c) {     \
        return apply<shapeIn>(t, d, b, c);                        \
    }                                                             \
    double out##Name(double t, double d, double b, double c) {    \
        return apply<shapeOut>(t, d, b, c);                       \
    }                                                             \
    double inOut##Name(double t, double d, double b, double c) {  \
        return apply<shapeInOut>(t, d, b, c);                     \
    }                                                             \
    double outIn##Name(double t, double d, double b, double c) {  \
        return apply<outInShape<shapeIn, shapeOut>>(t, d, b, c);  \
    }
ENGINE_EASING_DEFINE(Quad, powIn<2>, powOut<2>, powInOut<2>)
ENGINE_EASING_DEFINE(Cubic, powIn<3>, powOut<3>, powInOut<3>)
ENGINE_EASING_DEFINE(Quart, powIn<4>, powOut<4>, powInOut<4>)
ENGINE_EASING_DEFINE(Quint, powIn<5>, powOut<5>, powInOut<5>)
ENGINE_EASING_DEFINE(Sine, sineIn, sineOut, sineInOut)
ENGINE_EASING_DEFINE(Expo, expoIn, expoOut, expoInOut)
ENGINE_EASING_DEFINE(Circ, circIn, circOut, circInOut)
ENGINE_EASING_DEFINE(Back, backIn, backOut, backInOut)
ENGINE_EASING_DEFINE(Elastic, elasticIn, elasticOut, elasticInOut)
ENGINE_EASING_DEFINE(Bounce, bounceIn, bounceOut, bounceInOut)
#undef ENGINE_EASING_DEFINE

Easing byName(std::string_view name) {
// The text and the function come from the same Name, so they cannot disagree. The row ends in a
// comma, so rows follow each other without separators.
#define ENGINE_EASING_ROW(Name)                                                     \
    {"in" #Name, in##Name}, {"out" #Name, out##Name}, {"inOut" #Name, inOut##Name}, \
        {"outIn" #Name, outIn##Name},
    static const std::pair<std::string_view, Easing> table[] = {
        {"linear", linear},
        ENGINE_EASING_ROW(Quad) ENGINE_EASING_ROW(Cubic) ENGINE_EASING_ROW(Quart) ENGINE_EASING_ROW(Quint)
            ENGINE_EASING_ROW(Sine) ENGINE_EASING_ROW(Expo) ENGINE_EASING_ROW(Circ) ENGINE_EASING_ROW(Back)
                ENGINE_EASING_ROW(Elastic) ENGINE_EASING_ROW(Bounce)};
#undef ENGINE_EASING_ROW
    for (const auto& [n, fn] : table)
        if (n == name) return fn;
    // Callers must test for null before calling the result.
    return nullptr;
}

}  // namespace engine::easing
