#pragma once
// Copying, joining and sorting of lists. Positions count from 1, as everywhere in the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tablelib {

// The elements at positions from .. to (default: to the end), in order; positions outside the
// list are skipped.
template <class T>
std::vector<T> copy(const std::vector<T>& list, std::int64_t from = 1,
                    std::optional<std::int64_t> to = std::nullopt) {
    const auto n = static_cast<std::int64_t>(list.size());
    std::int64_t last = to.value_or(n);
    if (last > n) last = n;
    if (from < 1) from = 1;
    std::vector<T> out;
    for (std::int64_t pos = from; pos <= last; ++pos) out.push_back(list[static_cast<std::size_t>(pos - 1)]);
    return out;
}

// A deep copy of a data tree; the copy shares nothing with the original.
nlohmann::json deepclone(const nlohmann::json& table);

template <class T>
std::vector<T> reverse(const std::vector<T>& list) {
    return std::vector<T>(list.rbegin(), list.rend());
}

// The elements of the first list, then those of the second, and so on.
template <class T, class... More>
std::vector<T> combineArray(const std::vector<T>& first, const More&... more) {
    std::vector<T> out(first);
    (out.insert(out.end(), more.begin(), more.end()), ...);
    return out;
}

// Sorts in place; before(a, b) true puts a ahead of b. Not stable: ties end in the order this
// exact sequence of swaps gives them, and rankings show ties in that order, so keep it as is.
// Works on std::vector and on JSON arrays alike.
template <class List, class Before>
void bubbleSort(List& list, Before before) {
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    for (std::ptrdiff_t i = n - 1; i >= 1; --i) {
        for (std::ptrdiff_t j = i - 1; j >= 0; --j) {
            auto& a = list[static_cast<std::size_t>(i)];
            auto& b = list[static_cast<std::size_t>(j)];
            if (before(a, b)) std::swap(a, b);
        }
    }
}

}  // namespace tablelib
