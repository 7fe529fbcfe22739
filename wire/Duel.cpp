#include "wire/Duel.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace duel {
namespace {

// Floored remainder: never negative for a positive modulus, whatever the sign of v.
std::int64_t floorMod(std::int64_t v, std::int64_t m) {
    std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// Damage is a whole number the server keeps in a double; beyond 2^53 (only from tables no server
// sends) it stops there instead of leaving the range of a whole number.
constexpr double kLargestWhole = 9007199254740992.0;

std::int64_t wholeOf(double v) {
    if (std::isnan(v)) return 0;
    if (v > kLargestWhole) v = kLargestWhole;
    if (v < -kLargestWhole) v = -kLargestWhole;
    return static_cast<std::int64_t>(v);
}

std::int64_t hpAfter(std::int64_t hp, std::int64_t damage) {
    std::int64_t left = 0;
    if (__builtin_sub_overflow(hp, damage, &left)) {
        left = damage > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return left < 0 ? 0 : left;
}

}  // namespace

std::int64_t Generator::next() {
    // Reducing the state first gives the same remainder and keeps the product far below 2^63
    // even for a seed of any size.
    state_ = floorMod(floorMod(state_, kModulus) * kMultiplier + kIncrement, kModulus);
    return state_;
}

std::int64_t Generator::next(std::int64_t n) {
    const std::int64_t s = next();
    if (n <= 0) return 1;
    return s % n + 1;
}

double Generator::nextFloat(double a, double b) {
    const double lo = a * kFractionScale;
    const double hi = b * kFractionScale;
    const double span = hi - lo;
    const double s = static_cast<double>(next());
    // The state is non-negative, so the remainder of the doubles equals the floored one.
    const double drawn = span > 0 ? std::fmod(s, span) + 1 : 1;
    return (drawn + lo) / kFractionScale;
}

bool isFightFirst(std::int64_t ownLevel, std::int64_t enemyLevel, Generator& random) {
    const double own = static_cast<double>(ownLevel);
    const double sum = own + static_cast<double>(enemyLevel);
    const double d = static_cast<double>(random.next(100));
    // Levels adding up to 0 (never sent) open as the server's division by zero would: the own
    // servant on a positive share, the opponent otherwise.
    if (sum == 0) return own > 0;
    return d <= own * 100 / sum;
}

Blow strike(const Fighter& attacker, Side side, const OwnBonus& bonus, Generator& random) {
    const bool own = side == Side::own;
    double damage = 200 + attacker.bookAttr * 90;
    if (own) damage = damage * (1 + bonus.fightAdd / 100);
    const auto c = random.next(10000);
    // The threshold stays the double it computes to: a chance of 12.34 % hits on 1234 and below.
    const bool crit = static_cast<double>(c) <= attacker.critRatio * 100;
    if (crit) {
        damage = damage * (1 + attacker.critAdd / 100);
        if (own) damage = damage * (1 + bonus.skillAdd / 100);
    }
    const double f = random.nextFloat(0.9, 1.1);
    return {crit, wholeOf(std::floor(damage * f))};
}

Outcome fight(const Fighter& own, const Fighter& enemy, const OwnBonus& bonus, std::int64_t seed) {
    Generator random(seed);
    Outcome out;
    out.ownHP = own.hp;
    out.enemyHP = enemy.hp;
    out.ownFirst = isFightFirst(own.level, enemy.level, random);
    Side side = out.ownFirst ? Side::own : Side::enemy;
    while (out.attacks.size() < kMaxAttacks) {
        const bool byOwn = side == Side::own;
        const Blow blow = strike(byOwn ? own : enemy, side, bonus, random);
        std::int64_t& hp = byOwn ? out.enemyHP : out.ownHP;
        hp = hpAfter(hp, blow.damage);
        out.attacks.push_back({side, blow, hp});
        if (hp == 0) break;
        side = byOwn ? Side::enemy : Side::own;
    }
    return out;
}

nlohmann::json sequenceOf(const Outcome& outcome, std::int64_t seed) {
    auto attacks = nlohmann::json::array();
    std::int64_t k = 0;
    for (const auto& a : outcome.attacks) {
        attacks.push_back({++k, static_cast<int>(a.attacker), a.blow.crit ? 1 : 0, a.blow.damage, a.defenderHP});
    }
    return {seed, outcome.ownFirst ? 1 : 2, outcome.ownWon() ? 1 : 2, std::move(attacks)};
}

}  // namespace duel
