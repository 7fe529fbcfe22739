#pragma once
// How every number from outside is read (replies, saves, configuration rows, patches): a JSON
// number or its text ("12", "-3", "2.5"). Anything else, empty or partly numeric text included,
// is absent; absent is never folded into 0 here.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace numText {

// Whole numbers stay exact; a fraction gives its floor. Values beyond the int64 range, NaN and
// infinities are absent.
std::optional<std::int64_t> toInt(const nlohmann::json& value);
std::optional<std::int64_t> toInt(const nlohmann::json* value);

// The value as a double (finite only).
std::optional<double> toNumber(const nlohmann::json& value);
std::optional<double> toNumber(const nlohmann::json* value);

}  // namespace numText
