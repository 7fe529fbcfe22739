/*
 * Reads JSON values as numbers. toInt tries the exact integer route first and sends fractions
 * through fromDouble; toInt and toNumber both parse decimal text with textNumber, and their
 * pointer overloads treat null as absent.
 */
#include "util/numText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace numText {
namespace {

// Floors before the range check, so -2.5 gives -3 and the cast below only sees values that fit.
std::optional<std::int64_t> fromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    d = std::floor(d);
    // 2^63 is exactly representable; everything below it fits.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<double> textNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double d = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, d);
    // The whole text must be used up, so "12a" is absent; from_chars also reads "inf" and "nan",
    // hence the finite check.
    if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace

std::optional<std::int64_t> toInt(const nlohmann::json& value) {
    // Unsigned values also pass is_number_integer, so they are tested first, against the int64
    // maximum.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return fromDouble(value.get<double>());
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::int64_t n = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // Whole text skips the double, which cannot hold 9007199254740993 exactly.
    if (!text.empty() && ec == std::errc() && ptr == end) return n;
    // Leaving here matters: as a double, "-9223372036854775809" would round to the int64 minimum
    // and pass.
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    auto d = textNumber(text);
    return d ? fromDouble(*d) : std::nullopt;
}

std::optional<std::int64_t> toInt(const nlohmann::json* value) {
    return value ? toInt(*value) : std::nullopt;
}

std::optional<double> toNumber(const nlohmann::json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.is_string()) return textNumber(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> toNumber(const nlohmann::json* value) {
    return value ? toNumber(*value) : std::nullopt;
}

}  // namespace numText
