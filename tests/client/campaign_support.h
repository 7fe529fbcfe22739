#pragma once
// A player on the campaign against the local server: the server's tables with the built-in
// chapters, the role login's servants, a campaign position and soldiers; the tutorial over.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/fixationConfig.h"
#include "data/serverData.h"
#include "gamelib/gGuide.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

namespace campaigntest {

struct Player {
    std::string guid = "G-CAMPAIGN";
    nlohmann::json map = {"0010101", 1, 1, 1};
    int64_t soldier = 600000;
};

inline userModel::MapPosition position(const nlohmann::json& map) {
    return {map[0].get<std::string>(), map[1].get<int64_t>(), map[2].get<int64_t>(), map[3].get<int64_t>()};
}

inline void login(harness::ClientHarness& app, const Player& p = {}) {
    app.loginAs({{"guid", p.guid}, {"nickName", "林大人"}, {"officeLV", 3}});
    harness::loadServerTables();
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    userModel::data.guid = p.guid;
    userModel::data.map = position(p.map);
    userModel::data.soldier = p.soldier;
}

}  // namespace campaigntest
