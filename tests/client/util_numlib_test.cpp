/*
 * Pins down how the game turns numbers into short display text: plain decimals, counts cut to
 * units of 万 and 亿, two-place values and Chinese numerals. Several cases use products such as 29.0
 * / 100 * 100, whose binary value lies just under 29, because the functions must work on the
 * decimal a player would see and not on the stored bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "util/numlib.h"

namespace {

// Doubles are cut to 14 significant digits, which turns 0.30000000000000004 into 0.3. An int64
// skips that step: 9007199254740993 is 2^53 + 1, which no double can hold.
TEST(Numlib, toText_is_shortest_plain_decimal_with_14_digits) {
    struct Case {
        numlib::Number n;
        std::string want;
    };
    const std::vector<Case> cases = {
        {29.0 / 100 * 100, "29"},
        {0.15 * 100, "15"},
        {15000.0 / 10000, "1.5"},
        {20000.0 / 10000, "2"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {0.000012, "0.000012"},
        {1e20, "100000000000000000000"},
        {123456789012345.0, "123456789012340"},                // 14 significant digits, half to even
        {std::int64_t{9007199254740993}, "9007199254740993"},  // whole counts stay exact
        {-0.0, "0"},
        {7, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(numlib::toText(c.n), c.want);
}

// Y starts using units at 100000000, YW already at 10000, and negative values stay plain in both.
// With three places 1.23456789 becomes 1.234 where rounding would give 1.235, and trailing zeros
// are dropped.
TEST(Numlib, Y_and_YW_cut_in_units_without_rounding) {
    struct Case {
        numlib::Number n;
        int d;
        std::string y, yw;
    };
    const std::vector<Case> cases = {
        {99999999, 3, "99999999", "9999.999万"},
        {100000000, 3, "1亿", "1亿"},
        {100100000, 3, "1.001亿", "1.001亿"},
        {123456789, 3, "1.234亿", "1.234亿"},
        {199999999, 3, "1.999亿", "1.999亿"},
        {123456789, 0, "1亿", "1亿"},
        {123456789, 5, "1.23456亿", "1.23456亿"},
        {9999, 3, "9999", "9999"},
        {10000, 3, "10000", "1万"},
        {10030, 3, "10030", "1.003万"},
        {15000, 3, "15000", "1.5万"},
        {10030.0, 3, "10030", "1.003万"},
        {-500000000, 3, "-500000000", "-500000000"},
        {std::int64_t{1234567890123456789}, 3, "12345678901.234亿", "12345678901.234亿"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(numlib::toText(c.n));
        EXPECT_EQ(numlib::Y(c.n, c.d), c.y);
        EXPECT_EQ(numlib::YW(c.n, c.d), c.yw);
    }
    // Leaving out the second argument means three places.
    EXPECT_EQ(numlib::Y(100100000), "1.001亿");
    EXPECT_EQ(numlib::YW(10030), "1.003万");
}

TEST(Numlib, numPointTwo_cuts_on_the_shown_decimal) {
    EXPECT_EQ(numlib::numPointTwo(29.0 / 100 * 100), 29.0);
    EXPECT_EQ(numlib::numPointTwo(45.678), 45.67);
    EXPECT_EQ(numlib::numPointTwo(0.15 * 100), 15.0);
    EXPECT_EQ(numlib::numPointTwo(1.1), 1.1);
    // The cut goes downwards and not towards zero, so -1.234 becomes -1.24.
    EXPECT_EQ(numlib::numPointTwo(-1.234), -1.24);
    EXPECT_EQ(numlib::numPointTwo(7), 7.0);
}

TEST(Numlib, pointTwo_rounds_long_values_into_five_characters) {
    EXPECT_EQ(numlib::pointTwo(45.678912), "45.68");
    EXPECT_EQ(numlib::pointTwo(3.14159), " 3.14");
    EXPECT_EQ(numlib::pointTwo(12.5), "12.5");
    EXPECT_EQ(numlib::pointTwo(100), "100");
    EXPECT_EQ(numlib::pointTwo(10.005), "10.01");  // the shown decimal, not its binary neighbour
    // Five characters is a least width, so short results such as 3.14 are padded on the left,
    // while rounding up to 100.00 yields six.
    EXPECT_EQ(numlib::pointTwo(99.999), "100.00");
}

TEST(Numlib, numToCh_only_for_one_to_ten) {
    const char* const want[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(numlib::numToCh(i), want[i - 1]);
    EXPECT_FALSE(numlib::numToCh(0));
    EXPECT_FALSE(numlib::numToCh(11));
    EXPECT_FALSE(numlib::numToCh(2.5));
    EXPECT_EQ(numlib::numToCh(3.0), "三");
    // This is 2^31, one more than a 32-bit signed int can hold.
    EXPECT_EQ(numlib::MaxInt, 2147483648);
}

}  // namespace
