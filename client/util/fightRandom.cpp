#include "util/fightRandom.h"

#include <cmath>

namespace fightRandom {
namespace {

std::int64_t state = 1;

// Floored remainder: never negative for a positive modulus, whatever the sign of v.
std::int64_t floorMod(std::int64_t v, std::int64_t m) {
    std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

}  // namespace

void randomseed(std::optional<std::int64_t> seed) {
    state = seed.value_or(1);
}

std::int64_t randomNext() {
    // Reducing the state first gives the same remainder and keeps the product far below 2^63
    // even for a seed of any size.
    state = floorMod(floorMod(state, kModulus) * kMultiplier + kIncrement, kModulus);
    return state;
}

std::int64_t randomNext(std::int64_t n) {
    std::int64_t s = randomNext();
    if (n <= 0) return 1;
    return s % n + 1;
}

std::int64_t getRandomseed() {
    return state;
}

double randomFloat(double a, double b) {
    const double lo = a * kFractionScale;
    const double hi = b * kFractionScale;
    const double span = hi - lo;
    const double s = static_cast<double>(randomNext());
    // The state is non-negative, so the remainder of the doubles equals the floored one.
    const double drawn = span > 0 ? std::fmod(s, span) + 1 : 1;
    return (drawn + lo) / kFractionScale;
}

}  // namespace fightRandom
