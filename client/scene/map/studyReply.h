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
