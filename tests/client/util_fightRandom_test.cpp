/*
 * Checks a seeded linear congruential generator against fixed sequences that must match exactly.
 * The generator has a single global state: randomseed sets it, each draw replaces it with the new
 * raw value, and getRandomseed reads it back. Every test therefore seeds before it draws, and the
 * order of the draws matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/fightRandom.h"

namespace {

// The three lists describe the same draws from one seed. For seed 1 the first raw value is 98765 +
// 10234567 = 10333332; modulo 10000, plus 1, it gives 3333, and modulo the 2000000 steps between
// 0.9 and 1.1, plus 1, it gives 0.9333333.
struct SeedCase {
    std::int64_t seed;
    std::vector<std::int64_t> raw;     // randomNext()
    std::vector<std::int64_t> ranged;  // randomNext(10000)
    std::vector<double> factor;        // randomFloat(0.9, 1.1)
};

// The sequences the server produces for these seeds.
const std::vector<SeedCase> kCases = {
    {1, {10333332, 11663483, 980350}, {3333, 3484, 351}, {0.9333333, 1.0663484, 0.9980351}},
    {0, {10234567, 6713802, 41852761}, {4568, 3803, 2762}, {0.9234568, 0.9713803, 1.0852762}},
    {7, {10925922, 41361569, 13443916}, {5923, 1570, 3917}, {0.9925923, 1.036157, 1.0443917}},
    {12345, {26897676, 36092163, 1735950}, {7677, 2164, 5951}, {0.9897677, 0.9092164, 1.0735951}},
    {-1000, {40318583, 39194754, 26176017}, {8584, 4755, 6018}, {0.9318584, 1.0194755, 0.9176018}},
};

TEST(FightRandom, sequences_match_the_server_for_each_seed) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seed);
        fightRandom::randomseed(c.seed);
        EXPECT_EQ(fightRandom::getRandomseed(), c.seed);
        for (auto want : c.raw) {
            EXPECT_EQ(fightRandom::randomNext(), want);
            EXPECT_EQ(fightRandom::getRandomseed(), want);
        }
        // Seeding again restarts the sequence, so the ranged draws come from the raw values
        // checked above.
        fightRandom::randomseed(c.seed);
        for (auto want : c.ranged) EXPECT_EQ(fightRandom::randomNext(10000), want);
        fightRandom::randomseed(c.seed);
        for (std::size_t i = 0; i < c.factor.size(); ++i) {
            EXPECT_EQ(fightRandom::randomFloat(0.9, 1.1), c.factor[i]);  // exact, as the server
            EXPECT_EQ(fightRandom::getRandomseed(), c.raw[i]);
        }
    }
}

TEST(FightRandom, absent_seed_is_one_and_degenerate_ranges_still_advance) {
    // Another seed goes in first, so the 1 read below can only come from the call without an
    // argument.
    fightRandom::randomseed(99);
    fightRandom::randomseed();
    EXPECT_EQ(fightRandom::getRandomseed(), 1);
    EXPECT_EQ(fightRandom::randomNext(1), 1);
    EXPECT_EQ(fightRandom::getRandomseed(), 10333332);
    // A range of zero or less yields 1, yet the state still moves on, here from 10333332 to
    // 11663483. Skipping the step would shift every later draw.
    EXPECT_EQ(fightRandom::randomNext(0), 1);
    EXPECT_EQ(fightRandom::getRandomseed(), 11663483);
    EXPECT_EQ(fightRandom::randomNext(-5), 1);
    EXPECT_EQ(fightRandom::getRandomseed(), 980350);
    EXPECT_EQ(fightRandom::randomFloat(1.0, 1.0), (1 + 1.0 * 1e7) / 1e7);
}

TEST(FightRandom, huge_seeds_use_the_exact_floored_remainder) {
    // (s * a + c) mod m taken exactly, however large the seed.
    const std::int64_t seed = 9'000'000'000'000'000'000;
    // The product is near 8.9e23, far beyond 64 bits. C++ gives a negative remainder for a
    // negative dividend, so the modulus is added and the remainder taken again.
    const __int128 want = ((static_cast<__int128>(seed) * 98765 + 10234567) % 42949672 + 42949672) % 42949672;
    fightRandom::randomseed(seed);
    EXPECT_EQ(fightRandom::randomNext(), static_cast<std::int64_t>(want));
    fightRandom::randomseed(-seed);
    const __int128 wantNeg =
        ((static_cast<__int128>(-seed) * 98765 + 10234567) % 42949672 + 42949672) % 42949672;
    EXPECT_EQ(fightRandom::randomNext(), static_cast<std::int64_t>(wantNeg));
}

TEST(FightRandom, factor_stays_within_its_bounds) {
    fightRandom::randomseed(12345);
    for (int i = 0; i < 2000; ++i) {
        double f = fightRandom::randomFloat(0.9, 1.1);
        // The lower bound is strict because the smallest step is 1, which gives 0.9000001; the
        // upper bound itself can be reached.
        ASSERT_GT(f, 0.9);
        ASSERT_LE(f, 1.1);
    }
}

}  // namespace
