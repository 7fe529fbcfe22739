/*
 * Rebuilds serverData::data from the local server's configuration reply: the rows the server sends
 * go in first, then the client's built-in rows whose ids it did not send.
 */
#include "support/harness/ServerTables.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "data/fixationConfig.h"
#include "data/serverData.h"
#include "support/harness/ClientHarness.h"

namespace harness {

void loadServerTables() {
    const nlohmann::json& reply = serverTables();
    serverData::data = nlohmann::json::object();
    auto load = [](const std::string& id, const nlohmann::json& row) {
        const auto& entry = serverData::schema()[id];
        // A row whose schema entry has no name is skipped, as the tables are keyed by that name.
        if (entry.contains("name")) serverData::data[entry["name"].get<std::string>()] = serverData::mapConfig(row);
    };
    std::set<std::string> sent;
    for (const auto& row : reply.value("info", nlohmann::json::array())) {
        sent.insert(row[0].get<std::string>());
        load(row[0].get<std::string>(), row);
    }
    // The client's built-in tables (the campaign's chapters) stand where the server sends none.
    for (const auto& [id, row] : fixationConfig::data().items())
        if (!sent.contains(id)) load(id, row);
}

}  // namespace harness
