/*
 * Forwards every call to one generator shared by all callers, so an extra draw in one place
 * changes what later draws return.
 */
#include "util/fightRandom.h"

namespace fightRandom {
namespace {

duel::Generator state;

}  // namespace

void randomseed(std::optional<std::int64_t> seed) {
    state.seed(seed);
}

std::int64_t randomNext() {
    return state.next();
}

std::int64_t randomNext(std::int64_t n) {
    return state.next(n);
}

std::int64_t getRandomseed() {
    return state.state();
}

double randomFloat(double a, double b) {
    return state.nextFloat(a, b);
}

}  // namespace fightRandom
