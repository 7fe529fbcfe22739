#include "support/harness/ServerTables.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "support/TestEnv.h"

namespace harness {

void loadServerTables() {
    std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/020101.json");
    const nlohmann::json reply = nlohmann::json::parse(in, nullptr, false);
    serverData::data = nlohmann::json::object();
    if (!reply.is_object() || !reply.contains("info")) return;
    for (const auto& row : reply["info"]) {
        const auto& entry = serverData::schema()[row[0].get<std::string>()];
        serverData::data[entry["name"].get<std::string>()] = serverData::mapConfig(row);
    }
}

}  // namespace harness
