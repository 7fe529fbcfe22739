#pragma once
// A player with wives against the local server: the configuration tables and the role login
// rows mapped as the road maps them, ingots, gift items and energy pills; the tutorial over.
#include <fstream>

#include <nlohmann/json.hpp>

#include "gamelib/fix.h"
#include "gamelib/gGuide.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

namespace wifetest {

inline void loginWithWives(harness::ClientHarness& app, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json player = {{"guid", "G-WIFE"}, {"vipLV", 3}, {"gold", 5000}};
    player.update(fields);
    app.loginAs(player);
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    for (const auto& [id, count] : {std::pair{22, 3}, {29, 1}, {47, 0}, {48, 0}, {53, 2}})
        userModel::data.props[id].number = count;
    // Five wives won, with their favour, charm and experience: the world takes them as they are.
    struct Won {
        int id;
        int64_t favor, charm, exp;
    };
    for (const auto& w : {Won{1, 50, 18, 1200}, Won{2, 20, 12, 300}, Won{3, 10, 11, 0}, Won{4, 15, 13, 0}, Won{6, 5, 10, 0}}) {
        auto& wife = userModel::data.wives.at(w.id);
        wife.isLock = 0;
        wife.setFavor(w.favor);
        wife.charm = w.charm;
        wife.exp = w.exp;
    }
    userModel::initWifeAdd();
    // The meetings these tests show (a birth, a miracle, the one-key rows) are the world's by chance.
    app.pinReplies({"060101", "060102", "060103", "060104", "060105", "060106"});
    userModel::data.gold = player["gold"].get<int64_t>();
    userModel::data.vipLV = player["vipLV"].get<int64_t>();
    fix::seed(7);
}

}  // namespace wifetest
