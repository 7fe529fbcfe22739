#pragma once
// Reading values out of requests, tables and saved state, whatever their type: a request may carry
// a number as text, a table row may be short. Nothing here throws.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

using nlohmann::json;

// A whole number: an integer, a floored float, or a text of at most 18 digits (with a sign);
// anything else gives the fallback.
std::int64_t whole(const json& v, std::int64_t fallback = 0);
// A text; numbers and other values as their JSON text, null as "".
std::string text(const json& v);
// Position k (from 1) of a list, or null when there is none (or no list).
const json& at(const json& list, std::size_t k);
inline const json& at(const json* list, std::size_t k) {
    static const json none;
    return list ? at(*list, k) : none;
}
// Field of an object, or null.
const json& field(const json& object, const char* name);
// The value itself when it is a list, else an empty list: iterated in place, never copied, so a
// pointer into it stays good.
const json& listOf(const json& v);
// The whole numbers of a list ([] for anything else).
std::vector<std::int64_t> wholes(const json& list);

// Game time: whole seconds since 2016-01-01 00:00 local time.
std::int64_t realGameTime();
// Epoch seconds of a game time, and back.
std::int64_t epochOfGameTime(std::int64_t gameTime);
// A game time in local time by an strftime format ("%H:%M").
std::string gameTimeText(std::int64_t gameTime, const char* format);

inline constexpr std::int64_t kDay = 86400;
// The end of the game day holding t: the next multiple of a day.
inline std::int64_t dayEnd(std::int64_t t) {
    return (t / kDay + 1) * kDay;
}

}  // namespace devserver
