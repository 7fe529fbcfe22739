/*
 * Parses JSON only after one pass over its brackets has shown that it nests within the limit;
 * syntax, such as mismatched bracket kinds, is left to the parser.
 */
#include "engine/codec/Json.h"

namespace codec {

Nesting scanNesting(std::string_view text, std::size_t from, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[[1]]" stops at index 1, the second bracket.
            if (++depth > maxDepth) return {i, true};
        } else if ((c == ']' || c == '}') && depth > 0 && --depth == 0) {
            // Text after the first closed value is not scanned; parseJson still refuses it,
            // because the parser accepts a single value.
            return {i + 1, false};
        }
    }
    return {text.size(), false};
}

bool nestsWithin(std::string_view text, std::size_t maxDepth) {
    return !scanNesting(text, 0, maxDepth).tooDeep;
}

nlohmann::json parseJson(std::string_view text, std::size_t maxDepth) {
    // The library's parser itself is iterative; the bound protects whoever walks the result.
    if (!nestsWithin(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    try {
        return nlohmann::json::parse(text, nullptr, false);
    } catch (const std::bad_alloc&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace codec
