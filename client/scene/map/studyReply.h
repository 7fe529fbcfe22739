#pragma once
// Reading the replies of the academy and the college: a reply's member, positions of a list
// counted from 1 (numbers or numeric text, absent otherwise), and the request with its guid.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "model/modelTables.h"
#include "model/userModel.h"

namespace scene::map::studyReply {

inline const nlohmann::json& member(const nlohmann::json& reply, const char* name) {
    static const nlohmann::json none;
    const auto found = reply.is_object() ? reply.find(name) : reply.end();
    return reply.is_object() && found != reply.end() ? *found : none;
}

inline std::optional<int64_t> num(const nlohmann::json& list, int64_t k) {
    return modelTables::asInt(modelTables::atPosition(list, k));
}

// Game times and counts from a reply, held where sums with the clock cannot overflow: 0 to
// about 3000 years of seconds. Absent stays absent.
inline constexpr int64_t kMaxTime = 100000000000;
inline std::optional<int64_t> bounded(const nlohmann::json& list, int64_t k, int64_t low = 0, int64_t high = kMaxTime) {
    auto v = num(list, k);
    if (v) *v = *v < low ? low : (*v > high ? high : *v);
    return v;
}

inline std::string text(const nlohmann::json& list, int64_t k) {
    return modelTables::asText(modelTables::atPosition(list, k));
}

inline nlohmann::json request(const char* cmd) {
    return {{"cmd", cmd}, {"guid", userModel::data.guid}};
}

// The list itself, or an empty one for anything else.
inline const nlohmann::json& listOf(const nlohmann::json& v) {
    static const nlohmann::json empty = nlohmann::json::array();
    return v.is_array() ? v : empty;
}

}  // namespace scene::map::studyReply
