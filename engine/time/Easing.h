#pragma once
// Easing curves in the usual form f(elapsed, duration, start, change): the value at
// `elapsed` ms of a change from `start` to `start + change` over `duration` ms.
#include <string_view>

namespace engine::easing {

using Easing = double (*)(double t, double d, double b, double c);

double linear(double t, double d, double b, double c);

#define ENGINE_EASING_FAMILY(Name)                              \
    double in##Name(double t, double d, double b, double c);    \
    double out##Name(double t, double d, double b, double c);   \
    double inOut##Name(double t, double d, double b, double c); \
    double outIn##Name(double t, double d, double b, double c);
ENGINE_EASING_FAMILY(Quad)
ENGINE_EASING_FAMILY(Cubic)
ENGINE_EASING_FAMILY(Quart)
ENGINE_EASING_FAMILY(Quint)
ENGINE_EASING_FAMILY(Sine)
ENGINE_EASING_FAMILY(Expo)
ENGINE_EASING_FAMILY(Circ)
ENGINE_EASING_FAMILY(Back)
ENGINE_EASING_FAMILY(Elastic)
ENGINE_EASING_FAMILY(Bounce)
#undef ENGINE_EASING_FAMILY

// Easing by name ("linear", "inQuad", "outInBounce", ...), null when unknown.
Easing byName(std::string_view name);

}  // namespace engine::easing
