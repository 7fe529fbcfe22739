/*
 * Formats numbers by turning them into an integer mantissa and a power of ten, changing those, and
 * writing the digits out. toDecimal builds the pair, cut floors it, roundTo rounds it and toText
 * prints it; Y, YW, numPointTwo and pointTwo are chains of these steps. NaN and infinities have no
 * such pair, so isFinite must be tested before toDecimal is called.
 */
#include "util/numlib.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace numlib {
namespace {

constexpr int kSignificantDigits = 14;

// value = mantissa * 10^exponent, exactly.
struct Decimal {
    __int128 mantissa = 0;
    int exponent = 0;
};

// Integer division truncates towards zero, so a negative remainder needs one step down: -15 gives
// -2, not -1.
__int128 floorDiv10(__int128 v) {
    __int128 q = v / 10;
    if (v % 10 < 0) --q;
    return q;
}

// Strips trailing zeros, so 1500 becomes 15 with exponent 2. Zero would loop forever and is
// handled first.
void normalise(Decimal& d) {
    if (d.mantissa == 0) {
        d.exponent = 0;
        return;
    }
    while (d.mantissa % 10 == 0) {
        d.mantissa /= 10;
        ++d.exponent;
    }
}

// Only for finite values.
Decimal toDecimal(Number n) {
    Decimal d;
    if (n.isWhole()) {
        d.mantissa = n.asInt();
    } else {
        // "%.13e" gives exactly 14 significant digits: d.ddddddddddddde±x.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, n.asDouble());
        const char* p = buf;
        bool negative = *p == '-';
        if (negative) ++p;
        __int128 m = 0;
        for (; *p && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
        }
        int exp = *p == 'e' ? std::atoi(p + 1) : 0;
        d.mantissa = negative ? -m : m;
        // The digits were read as one whole number with the point skipped, so the exponent drops
        // by 13: 28.999999999999996 prints as 2.9000000000000e+01, which is 29000000000000 with
        // exponent -12, and normalises to 29.
        d.exponent = exp - (kSignificantDigits - 1);
    }
    normalise(d);
    return d;
}

std::string digits(__int128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

std::string toText(const Decimal& d) {
    bool negative = d.mantissa < 0;
    std::string s = digits(negative ? -d.mantissa : d.mantissa);
    if (d.mantissa != 0) {
        if (d.exponent >= 0) {
            s.append(static_cast<std::size_t>(d.exponent), '0');
        } else {
            std::size_t frac = static_cast<std::size_t>(-d.exponent);
            // Pads so that a digit stands before the point: 5 with exponent -2 becomes "005", then
            // "0.05".
            if (s.size() <= frac) s.insert(0, frac - s.size() + 1, '0');
            s.insert(s.size() - frac, ".");
        }
    }
    return negative ? "-" + s : s;
}

// The largest multiple of 10^-places not above the value.
Decimal cut(Decimal d, int places) {
    // At two places -1.234 goes from -1234 to -124, that is -1.24.
    while (d.exponent < -places) {
        d.mantissa = floorDiv10(d.mantissa);
        ++d.exponent;
    }
    normalise(d);
    return d;
}

// Rounded half away from zero to exactly `places` decimals; the result has exponent -places.
Decimal roundTo(Decimal d, int places) {
    bool negative = d.mantissa < 0;
    __int128 m = negative ? -d.mantissa : d.mantissa;
    int e = d.exponent;
    bool roundUp = false;
    while (e < -places) {
        if (m == 0) break;
        roundUp = (m % 10) >= 5;
        m /= 10;
        ++e;
    }
    // Digits go from the right, so the last one dropped is the first behind the kept place:
    // it alone decides, which is rounding half away from zero.
    if (e < -places) {
        // The digits ran out before the kept place was reached, so the value is below half a unit:
        // 0.0009 at two places gives 0.
        e = -places;
        roundUp = false;
    }
    if (roundUp) ++m;
    while (e > -places) {
        m *= 10;
        --e;
    }
    return {negative ? -m : m, -places};
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

bool isFinite(Number n) {
    return n.isWhole() || std::isfinite(n.asDouble());
}

bool atLeast(Number n, std::int64_t bound) {
    return n.isWhole() ? n.asInt() >= bound : n.asDouble() >= static_cast<double>(bound);
}

// n / 10^shift cut to d decimals, followed by the unit word.
std::string inUnit(Number n, int shift, int d, const char* unit) {
    // Dividing by the unit only moves the exponent: 10030 is 1003 with exponent 1, and a shift of
    // 4 makes that -3, so it reads 1.003.
    Decimal dec = toDecimal(n);
    dec.exponent -= shift;
    return toText(cut(dec, d < 0 ? 0 : d)) + unit;
}

}  // namespace

std::string toText(Number n) {
    if (!isFinite(n)) return nonFinite(n.asDouble());
    return toText(toDecimal(n));
}

std::string Y(Number n, int d) {
    if (isFinite(n) && atLeast(n, 100000000)) return inUnit(n, 8, d, "亿");
    return toText(n);
}

std::string YW(Number n, int d) {
    if (isFinite(n) && atLeast(n, 100000000)) return inUnit(n, 8, d, "亿");
    if (isFinite(n) && atLeast(n, 10000)) return inUnit(n, 4, d, "万");
    return toText(n);
}

std::optional<std::string> numToCh(Number n) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    std::int64_t k = 0;
    if (n.isWhole()) {
        k = n.asInt();
    } else {
        double v = n.asDouble();
        // The negated range test also turns NaN away, and it comes before the cast so that the
        // cast stays in range.
        if (!(v >= 1 && v <= 10) || v != std::floor(v)) return std::nullopt;
        k = static_cast<std::int64_t>(v);
    }
    if (k < 1 || k > 10) return std::nullopt;
    return kNumerals[k - 1];
}

double numPointTwo(Number n) {
    if (!isFinite(n)) return n.asDouble();
    return std::strtod(toText(cut(toDecimal(n), 2)).c_str(), nullptr);
}

std::string pointTwo(Number n) {
    std::string text = toText(n);
    // 3.14 has four characters and returns unpadded, while 3.14159 goes on and becomes " 3.14".
    if (text.size() <= 5 || !isFinite(n)) return text;
    Decimal r = roundTo(toDecimal(n), 2);
    bool negative = r.mantissa < 0;
    __int128 m = negative ? -r.mantissa : r.mantissa;
    std::string frac = digits(m % 100);
    // A remainder of 5 hundredths must be written "05".
    if (frac.size() < 2) frac.insert(0, "0");
    std::string out = (negative && m != 0 ? "-" : "") + digits(m / 100) + "." + frac;
    if (out.size() < 5) out.insert(0, 5 - out.size(), ' ');
    return out;
}

}  // namespace numlib
