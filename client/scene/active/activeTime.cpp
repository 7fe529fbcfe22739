#include "scene/active/activeTime.h"

#include "data/serverData.h"
#include "model/reply.h"

using nlohmann::json;

namespace activeTime {

std::vector<json> records(int category) {
    std::vector<json> out;
    const json& table = serverData::data.is_object() ? serverData::data.value("activeTime", json()) : json();
    const json* entry = nullptr;
    const std::string key = std::to_string(category);
    if (table.is_object() && table.contains(key)) entry = &table[key];
    if (!entry || !entry->is_object()) return out;
    const json detail = entry->value("activeDetail", json());
    if (detail.is_array()) {
        for (const auto& r : detail) {
            if (!r.is_object()) break;
            out.push_back(r);
        }
    } else if (detail.is_object()) {
        for (const auto& [k, r] : detail.items())
            if (r.is_object()) out.push_back(r);
    }
    return out;
}

bool within(const json& record, const char* lo, const char* hi, int64_t now) {
    const reply::Value in(record);
    auto a = in.num(lo), b = in.num(hi);
    return a && b && *a <= now && now <= *b;
}

bool strictlyWithin(const json& record, const char* lo, const char* hi, int64_t now) {
    const reply::Value in(record);
    auto a = in.num(lo), b = in.num(hi);
    return a && b && *a < now && now < *b;
}

}  // namespace activeTime
