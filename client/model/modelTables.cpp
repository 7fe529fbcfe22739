/*
 * Turns loosely shaped JSON tables into typed values without copying rows: a table is found by
 * name, a row by position or key, a field by name, and reply::Value does the conversion. Each
 * lookup accepts the null pointer that the one before may return, so calls nest without checks in
 * between. The pointers handed out reach into the tables themselves and are valid only while those
 * stay unchanged.
 */
#include "model/modelTables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/clientData.h"
#include "data/serverData.h"
#include "model/reply.h"
#include "util/numText.h"

namespace modelTables {

const nlohmann::json* clientTables = &clientData::data;

const nlohmann::json* atPosition(const nlohmann::json& list, int64_t k) {
    // Positions start at 1: in a list of 3, k = 3 reads index 2, while 0 and 4 give null. A JSON
    // null inside the range is still returned as an element, whereas field and a keyed rowOf treat
    // it as missing.
    if (!list.is_array() || k < 1 || k > static_cast<int64_t>(list.size())) return nullptr;
    return &list[static_cast<size_t>(k - 1)];
}

const nlohmann::json* atPosition(const nlohmann::json* list, int64_t k) {
    return list ? atPosition(*list, k) : nullptr;
}

const nlohmann::json* field(const nlohmann::json* row, std::string_view name) {
    if (!row || !row->is_object()) return nullptr;
    auto it = row->find(name);
    if (it == row->end() || it->is_null()) return nullptr;
    return &*it;
}

const nlohmann::json* rowOf(const nlohmann::json* table, int64_t key) {
    if (!table) return nullptr;
    if (table->is_array()) return atPosition(*table, key);
    if (!table->is_object()) return nullptr;
    // Object keys are text, so key 12 is looked up as "12".
    auto it = table->find(std::to_string(key));
    if (it == table->end() || it->is_null()) return nullptr;
    return &*it;
}

std::vector<const nlohmann::json*> rowsOf(const nlohmann::json* table) {
    std::vector<const nlohmann::json*> out;
    if (!table) return out;
    if (table->is_array()) {
        for (const auto& r : *table) out.push_back(&r);
        return out;
    }
    if (!table->is_object()) return out;
    // A JSON object iterates its keys in text order, where "10" comes before "2"; sorting by the
    // parsed number gives 2, 10. Keys that do not read as numbers are left out.
    std::vector<std::pair<int64_t, const nlohmann::json*>> keyed;
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (auto k = numText::toInt(nlohmann::json(it.key()))) keyed.emplace_back(*k, &it.value());
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [k, r] : keyed) out.push_back(r);
    return out;
}

const nlohmann::json* cfgTable(std::string_view name) {
    return field(&serverData::data, name);
}
const nlohmann::json* cfgRow(std::string_view table, int64_t key) {
    return rowOf(cfgTable(table), key);
}
std::vector<const nlohmann::json*> cfgRows(std::string_view table) {
    return rowsOf(cfgTable(table));
}
const nlohmann::json* clientTable(std::string_view name) {
    return field(clientTables, name);
}
const nlohmann::json* clientRow(std::string_view table, int64_t key) {
    return rowOf(clientTable(table), key);
}

std::optional<double> asNum(const nlohmann::json* v) {
    return reply::Value(v).real();
}

std::optional<int64_t> asInt(const nlohmann::json* v) {
    return reply::Value(v).num();
}

std::string asText(const nlohmann::json* v) {
    return reply::Value(v).text();
}

std::optional<int64_t> intField(const nlohmann::json* row, std::string_view name) {
    return asInt(field(row, name));
}
std::optional<double> numField(const nlohmann::json* row, std::string_view name) {
    return asNum(field(row, name));
}
std::string textField(const nlohmann::json* row, std::string_view name) {
    return asText(field(row, name));
}

}  // namespace modelTables
