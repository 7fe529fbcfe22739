#pragma once
// The duel generator that the game server runs too: seeded with the server's seed and drawn in
// the server's order, it replays a duel exactly. It is the shared generator of wire/Duel.h behind
// the one state the battles draw from; do not change its constants or arithmetic.
#include <cstdint>
#include <optional>

#include "wire/Duel.h"

namespace fightRandom {

inline constexpr std::int64_t kMultiplier = duel::kMultiplier;
inline constexpr std::int64_t kIncrement = duel::kIncrement;
inline constexpr std::int64_t kModulus = duel::kModulus;
inline constexpr double kFractionScale = duel::kFractionScale;

// Sets the state; no seed means 1.
void randomseed(std::optional<std::int64_t> seed = std::nullopt);

// Advances once and returns the new state (0 .. kModulus - 1).
std::int64_t randomNext();
// Advances once and returns state mod n + 1 (1 .. n). For n <= 0 (never asked by the duels) it
// still advances and answers 1, so the sequence stays in step with the server.
std::int64_t randomNext(std::int64_t n);

// The seed last set or the last raw value produced; does not advance.
std::int64_t getRandomseed();

// Advances once and returns a value above a and up to b on the 1e-7 grid, computed in doubles in
// the server's order. For b not above a it answers (1 + a * 1e7) / 1e7.
double randomFloat(double a, double b);

}  // namespace fightRandom
