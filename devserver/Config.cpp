/*
 * Loads the configuration tables from a folder and serves them in two ways: as replies listing
 * versions or sending rows, and as lookups for other server code. load() comes first, since
 * everything else reads the map it fills.
 */
#include "devserver/Config.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "devserver/Values.h"
#include "engine/codec/Json.h"

namespace devserver {
namespace fs = std::filesystem;

std::vector<std::string> Config::load(const std::string& dir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};  // a world without tables
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const auto parsed = codec::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
        const json& rows = field(parsed, "rows");
        // A bad file is reported and skipped, while the remaining files still load.
        if (parsed.is_discarded() || !rows.is_array() || !field(parsed, "version").is_number_integer()) {
            problems.push_back("configuration table is not {\"version\": n, \"rows\": [...]}: " +
                               entry.path().string());
            continue;
        }
        // The file name without its extension is the table's id.
        tables_[entry.path().stem().string()] =
            Table{parsed["version"].get<std::int64_t>(), field(parsed, "common") == true, rows};
    }
    return problems;
}

json Config::versionsReply() const {
    json area = json::array(), common = json::array();
    // Both targets are arrays, so each pair is added as [id, version]; pushed onto an object it
    // would become a key and value.
    for (const auto& [id, t] : tables_) (t.common ? common : area).push_back({id, t.version});
    return {{"stat", 1}, {"info_Area", area}, {"info_Common", common}};
}

json Config::tablesReply(const json& action) const {
    std::set<std::string> asked;
    if (action.is_array())
        for (const auto& id : action) asked.insert(text(id));
    json info = json::array();
    // Unknown ids are passed over without an error. An empty list sends no tables, and "ver" still
    // totals all of them.
    for (const auto& [id, t] : tables_)
        if (!action.is_array() || asked.contains(id)) info.push_back({id, t.version, t.rows});
    return {{"stat", 1}, {"info", info}, {"ver", totalVersion()}};
}

std::int64_t Config::totalVersion() const {
    std::int64_t total = 0;
    for (const auto& [id, t] : tables_) total += t.version;
    return total;
}

const json& Config::rows(const std::string& id) const {
    // Static, so the returned reference stays valid after the call.
    static const json none = json::array();
    auto it = tables_.find(id);
    return it == tables_.end() ? none : it->second.rows;
}

// Scans in file order and returns the first match. The pointer refers into the stored table, so it
// must not be kept across a load() that replaces that table.
const json* Config::row(const std::string& id, std::int64_t key) const {
    for (const auto& r : rows(id))
        if (r.is_array() && !r.empty() && whole(r[0], -1) == key) return &r;
    return nullptr;
}

}  // namespace devserver
