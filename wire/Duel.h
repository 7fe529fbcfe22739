#pragma once
// The yamen duel as both ends of the wire compute it: the seeded generator, who opens, the damage
// of one attack and the whole duel. The server decides a duel with these rules and sends its seed;
// the client replays the same attacks from it. Every constant, every draw and the order of the
// double arithmetic are shared with the game servers: change nothing here without them.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace duel {

inline constexpr std::int64_t kMultiplier = 98765;
inline constexpr std::int64_t kIncrement = 10234567;
inline constexpr std::int64_t kModulus = 42949672;
inline constexpr double kFractionScale = 10000000.0;

// s <- (s * 98765 + 10234567) mod 42949672, in exact whole numbers.
class Generator {
  public:
    explicit Generator(std::int64_t seed = 1) : state_(seed) {}

    // No seed means 1.
    void seed(std::optional<std::int64_t> seed = std::nullopt) { state_ = seed.value_or(1); }
    // The seed last set or the last raw value produced.
    std::int64_t state() const { return state_; }

    // Advances once and returns the new state (0 .. kModulus - 1).
    std::int64_t next();
    // Advances once and returns state mod n + 1 (1 .. n). For n <= 0 it still advances and
    // answers 1, so the sequence stays in step with the server.
    std::int64_t next(std::int64_t n);
    // Advances once: (next of (b * 1e7 - a * 1e7) + a * 1e7) / 1e7 in doubles, a value above a
    // up to b on the 1e-7 grid. For b not above a it answers (1 + a * 1e7) / 1e7.
    double nextFloat(double a, double b);

  private:
    std::int64_t state_;
};

// One side of a duel. Percentages as the server keeps them (12.5 is 12.5 %).
struct Fighter {
    std::int64_t level = 0;
    std::int64_t hp = 0;
    double bookAttr = 0;    // total of book level x aptitude over its books
    double critRatio = 0;   // chance of a critical hit
    double critAdd = 0;     // bonus of a critical hit
};

// The bonuses bought or won in the battle; they count for the player's own servant only.
struct OwnBonus {
    double fightAdd = 0;
    double skillAdd = 0;
};

enum class Side { own = 1, enemy = 2 };

struct Blow {
    bool crit = false;
    std::int64_t damage = 0;
};

// p = own * 100 / (own + enemy); the own servant opens when a draw of 1..100 is not above p.
bool isFightFirst(std::int64_t ownLevel, std::int64_t enemyLevel, Generator& random);

// One attack: the crit draw, then the factor draw, on every attack by either side.
Blow strike(const Fighter& attacker, Side side, const OwnBonus& bonus, Generator& random);

struct Attack {
    Side attacker = Side::own;
    Blow blow;
    std::int64_t defenderHP = 0;  // after the blow, never below 0
};

struct Outcome {
    bool ownFirst = false;
    std::vector<Attack> attacks;
    std::int64_t ownHP = 0;
    std::int64_t enemyHP = 0;
    bool ownWon() const { return enemyHP <= 0 && ownHP > 0; }
};

// A duel no server would send (no damage, or hit points beyond reach) stops here rather than run
// for ever; such a duel ends with both still standing.
inline constexpr std::size_t kMaxAttacks = 10000;

// The whole duel from its seed: attacks until one side falls.
Outcome fight(const Fighter& own, const Fighter& enemy, const OwnBonus& bonus, std::int64_t seed);

// The record the server sends with a duel ("sequence"):
// [seed, 1 when the own servant opened else 2, 1 when the own servant won else 2,
//  [[k, attacker side, 1 when critical else 0, damage, defender's hit points after], ...]].
// The client reads the 4th element of each attack only.
nlohmann::json sequenceOf(const Outcome& outcome, std::int64_t seed);

}  // namespace duel
