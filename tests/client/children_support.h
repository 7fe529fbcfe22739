#pragma once
// A player with wives and children against the local server: the tables, the role login rows,
// the minors born since (filled by the local server's "150100"), five seats and item 55.
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "gamelib/gGuide.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

namespace childtest {

inline void loginWithChildren(harness::ClientHarness& app) {
    app.loginAs({{"guid", "G-CHILD"}, {"vipLV", 3}, {"gold", 5000}});
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    for (const auto& [id, mommy] : {std::pair{104, 1}, {105, 2}, {106, 1}, {107, 2}}) {
        if (userModel::data.childs.count(id)) continue;
        auto c = std::make_shared<childModel::Child>(childModel::create());
        c->childID = id;
        c->mommy = mommy;
        userModel::data.childs[id] = c;
    }
    userModel::data.props[55].number = 3;
    userModel::data.gold = 5000;
    // The trainings these tests show (their levels, gains and miracles) are the world's by chance.
    app.pinReplies({"150101", "150102", "150103", "150104", "150105", "150106", "150107"});
}

}  // namespace childtest
