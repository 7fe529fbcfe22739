#pragma once
// The one JSON parse for text from outside: replies, saves, patches, layouts, fixtures. Nesting is
// limited, so that every later walk over the parsed value (copies, dumps, mappings, masking) is
// bounded by the same depth and cannot exhaust the stack.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace codec {

// Deepest nesting of arrays and objects accepted; the top-level value counts as level 1.
inline constexpr std::size_t kMaxJsonDepth = 256;

// The parsed value, or a discarded value (`is_discarded()`) for text that is not JSON or nests
// deeper than maxDepth: callers treat both as "not JSON". Never throws.
nlohmann::json parseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// True when the arrays and objects of `text` nest at most maxDepth deep (brackets inside
// strings do not count). Exact for valid JSON; anything else fails to parse anyway.
bool nestsWithin(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Follows the brackets of JSON text from `from`, strings skipped, to just past the bracket that
// closes the first one opened (the text's end when none does), or to the bracket that goes
// deeper than maxDepth.
struct Nesting {
    std::size_t end = 0;
    bool tooDeep = false;
};
Nesting scanNesting(std::string_view text, std::size_t from, std::size_t maxDepth);

}  // namespace codec
