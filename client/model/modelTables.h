#pragma once
// Reading configuration and client tables for the records: rows by position or key, typed fields.
// Every reader answers "absent" for a missing table, row or field, or a value of the wrong type.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace modelTables {

// The client tables the records read (servantProps, servantPropsIndex, baseAttr, book):
// clientData::data unless a test points it at a fixture.
extern const nlohmann::json* clientTables;

// Position k (from 1) of a json list, or absent.
const nlohmann::json* atPosition(const nlohmann::json& list, int64_t k);
const nlohmann::json* atPosition(const nlohmann::json* list, int64_t k);
// Position k (from 1) of any list or array, or null.
template <class List>
auto* itemAt(List& list, int64_t k) {
    using Item = std::remove_reference_t<decltype(list[0])>;
    if (k < 1 || k > static_cast<int64_t>(std::size(list))) return static_cast<Item*>(nullptr);
    return &list[static_cast<size_t>(k - 1)];
}

// Field of an object, or absent.
const nlohmann::json* field(const nlohmann::json* row, std::string_view name);

// A list table is addressed by position, a keyed table by its key column's value (as text).
const nlohmann::json* rowOf(const nlohmann::json* table, int64_t key);
// Every row: a list in order, a keyed table by ascending numeric key.
std::vector<const nlohmann::json*> rowsOf(const nlohmann::json* table);

const nlohmann::json* cfgTable(std::string_view name);
const nlohmann::json* cfgRow(std::string_view table, int64_t key);
std::vector<const nlohmann::json*> cfgRows(std::string_view table);
const nlohmann::json* clientTable(std::string_view name);
const nlohmann::json* clientRow(std::string_view table, int64_t key);

// Numbers or numeric text, as a reply is read (model/reply.h).
std::optional<int64_t> asInt(const nlohmann::json* v);
std::optional<double> asNum(const nlohmann::json* v);
std::string asText(const nlohmann::json* v);  // "" unless a text (numbers are written out)

std::optional<int64_t> intField(const nlohmann::json* row, std::string_view name);
std::optional<double> numField(const nlohmann::json* row, std::string_view name);
std::string textField(const nlohmann::json* row, std::string_view name);

}  // namespace modelTables
