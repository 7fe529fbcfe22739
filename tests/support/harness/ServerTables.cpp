#include "support/harness/ServerTables.h"

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "support/harness/ClientHarness.h"

namespace harness {

void loadServerTables() {
    const nlohmann::json& reply = serverTables();
    serverData::data = nlohmann::json::object();
    for (const auto& row : reply.value("info", nlohmann::json::array())) {
        const auto& entry = serverData::schema()[row[0].get<std::string>()];
        if (entry.contains("name")) serverData::data[entry["name"].get<std::string>()] = serverData::mapConfig(row);
    }
}

}  // namespace harness
