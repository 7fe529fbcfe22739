/*
 * Reads the time records of one category from the loaded configuration and tests them against a
 * time the caller supplies. records() yields raw copies and read() turns one into a Record; the
 * other lookups combine these two. Nothing is cached, so a call sees the table as serverData holds
 * it at that moment.
 */
#include "scene/active/activeTime.h"

#include "data/serverData.h"
#include "model/reply.h"

using nlohmann::json;

namespace activeTime {

std::vector<json> records(int category) {
    std::vector<json> out;
    // value() throws on anything but an object, hence the test. It returns a copy, which this
    // reference keeps alive while entry points into it.
    const json& table = serverData::data.is_object() ? serverData::data.value("activeTime", json()) : json();
    const json* entry = nullptr;
    const std::string key = std::to_string(category);
    if (table.is_object() && table.contains(key)) entry = &table[key];
    if (!entry || !entry->is_object()) return out;
    const json detail = entry->value("activeDetail", json());
    if (detail.is_array()) {
        for (const auto& r : detail) {
            // In an array the first non-object marks the end of the list; in an object such
            // entries are merely skipped.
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

namespace activeTime {

std::optional<Record> read(const json& record) {
    const reply::Value in(record);
    Record r;
    auto type = in.num("smallType"), iStart = in.num("iStart"), aStart = in.num("aStart"), aEnd = in.num("aEnd"),
         iEnd = in.num("iEnd");
    // One absent window time rejects the whole record, whereas the three fields below have
    // defaults.
    if (!type || !iStart || !aStart || !aEnd || !iEnd) return std::nullopt;
    r.smallType = *type;
    r.iStart = *iStart;
    r.aStart = *aStart;
    r.aEnd = *aEnd;
    r.iEnd = *iEnd;
    r.computeTime = in.num("computeTime").value_or(0);
    r.pStart = in.num("pStart").value_or(0);
    r.pEnd = in.num("pEnd").value_or(24);
    return r;
}

std::vector<Record> list(int category) {
    std::vector<Record> out;
    for (const auto& j : records(category))
        if (auto r = read(j)) out.push_back(*r);
    return out;
}

std::optional<Record> firstOfType(int category, int64_t s) {
    for (const auto& r : list(category))
        if (r.smallType == s) return r;
    return std::nullopt;
}

// Positions count from 1, so s = 3 reads all[2]. The raw records are used because list() drops
// unreadable ones, which would shift the positions after them.
std::optional<Record> atPosition(int category, int64_t s) {
    const auto all = records(category);
    if (s < 1 || s > static_cast<int64_t>(all.size())) return std::nullopt;
    return read(all[static_cast<std::size_t>(s - 1)]);
}

}  // namespace activeTime
