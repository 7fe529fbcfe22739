#pragma once
// The configuration tables the client syncs at login: one file a table,
// fixtures/config/<tableId>.json = {"version": n, "rows": [...]} (with "common": true for a table of
// the common list rather than the area's). "020100" lists them with their versions, "020101" sends
// those asked for, and the login's "ver" is the total of the versions, so a feature adds its tables
// by adding files.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class Config {
  public:
    // Reads every "*.json" of the folder; the problems found, each naming its file.
    std::vector<std::string> load(const std::string& dir);

    // "020100": {"stat": 1, "info_Area": [[id, version], ...], "info_Common": [...]}.
    nlohmann::json versionsReply() const;
    // "020101": the tables named in `action` (every table when it is no list), and the total.
    nlohmann::json tablesReply(const nlohmann::json& action) const;
    std::int64_t totalVersion() const;

    // The rows of a table ([] when there is none).
    const nlohmann::json& rows(const std::string& id) const;
    // The row of a table whose first position is `key`, or null.
    const nlohmann::json* row(const std::string& id, std::int64_t key) const;

  private:
    struct Table {
        std::int64_t version = 0;
        bool common = false;
        nlohmann::json rows = nlohmann::json::array();
    };
    std::map<std::string, Table> tables_;
};

}  // namespace devserver
