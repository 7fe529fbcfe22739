#pragma once
// A player of the local server's role login with its tables, at the office that opens visits,
// with stamina pills and the visit guide already seen; the city map was the last hub.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "gamelib/gGuide.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

namespace visittest {

inline void loginVisitor(harness::ClientHarness& app, const nlohmann::json& fields = nlohmann::json::object()) {
    nlohmann::json player = {{"guid", "G-VISIT"}, {"vipLV", 3}, {"officeLV", 6}, {"gold", 3000},
                             {"money", 500000}, {"food", 500000}, {"soldier", 20000}};
    for (const auto& [k, v] : fields.items()) player[k] = v;
    app.loginAs(player);
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    // The role login's base block is the local server's player; this one's own fields stand.
    auto& d = userModel::data;
    d.vipLV = player["vipLV"].get<int64_t>();
    d.officeLV = player["officeLV"].get<int64_t>();
    d.gold = player["gold"].get<int64_t>();
    d.money = player["money"].get<int64_t>();
    d.food = player["food"].get<int64_t>();
    d.soldier = player["soldier"].get<int64_t>();
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    userModel::data.isFindGuide = 1;
    userModel::data.props[54].number = 2;
    userModel::sceneData.inHome = false;
    // The outcomes these tests follow (each kind in turn, a relief of each type) are the world's by chance.
    app.pinReplies({"160101", "160102", "160103", "160104"});
}

// A base-info block: luck and stamina with their times, the day's counts, grain and silver,
// the threshold and the resource the server holds.
inline nlohmann::json baseInfo(int64_t luck, int64_t luckTime, int64_t power, int64_t powerTime, int64_t dTimes = 0,
                               int64_t lTimes = 0, int64_t food = 500000, int64_t money = 500000, int autoLuck = 80,
                               int autoType = 0) {
    return {{luck, luckTime}, {power, powerTime}, {dTimes, lTimes}, {food, money}, {autoLuck, autoType}};
}

}  // namespace visittest
