#pragma once
// Number formats that the player sees: large amounts in 万 and 亿, two-decimal percentages,
// Chinese numerals, and the one number-to-text conversion that every screen uses.
//
// Decimals are cut on the decimal value a number shows as (its text, below), in integer
// arithmetic, so that the binary form of a quotient never costs a unit in the last kept place:
// 10030 shows as 1.003万 and a percentage of 29 / 100 * 100 stays 29.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace numlib {

// Exclusive upper bound for numbers the player types: accepted when 0 < n < MaxInt.
inline constexpr std::int64_t MaxInt = 2147483648;  // 2^31

// A value as callers hand it: a whole count (kept exact) or a double.
class Number {
  public:
    Number(double v) : whole_(false), real_(v) {}
    template <std::integral T>
    Number(T v) : whole_(true), int_(static_cast<std::int64_t>(v)) {}

    bool isWhole() const { return whole_; }
    std::int64_t asInt() const { return int_; }
    double asDouble() const { return whole_ ? static_cast<double>(int_) : real_; }

  private:
    bool whole_;
    std::int64_t int_ = 0;
    double real_ = 0;
};

// A number as text: whole counts exactly; doubles in their shortest plain decimal form with at
// most 14 significant digits, no exponent, no trailing zeros and no point when whole
// (29 / 100 * 100 gives "29", 0.15 * 100 gives "15", 15000 / 10000 gives "1.5").
std::string toText(Number n);

// n / 100000000 cut to d decimals followed by "亿" when n >= 100000000; else n as text.
std::string Y(Number n, int d = 3);
// As Y from 100000000; else n / 10000 cut to d decimals followed by "万" when n >= 10000;
// else n as text.
std::string YW(Number n, int d = 3);

// "一" .. "十" for the whole numbers 1 to 10; absent otherwise.
std::optional<std::string> numToCh(Number n);

// The number cut to 2 decimals (the largest multiple of 0.01 not above it).
double numPointTwo(Number n);

// When the number's text is longer than 5 characters: rounded to two decimals, written with
// exactly two, right-aligned in 5 characters (" 3.14"); otherwise the number's text.
std::string pointTwo(Number n);

}  // namespace numlib
