#pragma once
// A player with servants against the local server: its tables mapped, the servants' login
// rows of tests/fixtures/servant/login.json, the tutorial over.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/audio/Audio.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"

namespace servanttest {

// The local server's configuration tables, mapped as the sync maps them.
inline void loadServerTables() {
    const nlohmann::json& reply = harness::serverTables();
    for (const auto& row : reply["info"]) {
        const auto& entry = serverData::schema()[row[0].get<std::string>()];
        serverData::data[entry["name"].get<std::string>()] = serverData::mapConfig(row);
    }
    // The level-up miracle row, as the miracle table gives it.
    serverData::data["miracle"] = nlohmann::json::array(
        {{{"miracleID", 1}, {"multiple", 2}, {"text", "商产翻倍"}},
         {{"miracleID", 2}, {"multiple", 2}, {"text", "书院翻倍"}},
         {{"miracleID", 3}, {"multiple", 3}, {"text", "贵人相助，门客升级翻倍！"}}});
}

inline int played(const std::string& effect) {
    const auto& path = gMusic::effectData.at(effect);
    int n = 0;
    for (const auto& r : engine::audio::records())
        if (r.kind == engine::audio::Record::Kind::Play && r.path.find(path) != std::string::npos) ++n;
    return n;
}

inline void loginWithServants(harness::ClientHarness& app) {
    app.loginAs({{"guid", "G-SERVANT"}});
    loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(harness::fixture("servant/login.json"));
    app.shareRecord();
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    engine::audio::clearRecords();
}

}  // namespace servanttest
