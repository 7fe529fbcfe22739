#pragma once
// A player of office 8 with the local server's tables, its role login reply (servants 1, 3, 5
// and 39), two Hanlin tokens and the client clock on the local server's game time, so that the
// fixtures' "${gameTime+N}" count down as they would in play.
#include <ctime>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"
#include "tools/timelib.h"

namespace academytest {

inline void loginScholar(harness::ClientHarness& app, const std::string& guid = "G-ACADEMY", int64_t officeLV = 8) {
    app.loginAs({{"guid", guid}, {"userID", 90017}, {"nickName", "老玩家"}});  // the scholar the academy's rooms name
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    // Every unlock hint seen already: the hub the tests pass through shows none.
    userModel::data.tLockScene.clear();
    for (int64_t id = 1; id <= 11; ++id) userModel::data.tLockScene.push_back(id);
    gHint::init();
    userModel::data.guid = guid;
    userModel::data.officeLV = officeLV;
    userModel::data.exp = 12000;
    userModel::data.gold = 5000;
    auto token = propModel::create();
    token.setPropID(184);
    token.number = 2;
    userModel::data.props[184] = token;
    app.shareRecord();
}

// The scholar's academy as the world keeps it: its level and Hanlin exp.
inline void studied(harness::ClientHarness& app, int64_t level, int64_t exp) {
    app.server().enter(harness::ClientHarness::area(), userModel::data.guid,
                       {{"modules", {{"academy", {{"level", level}, {"exp", exp}}}}}});
}

// The scholar at desk 2 of the regulars' room 501, as a sit at it leaves him.
inline void seated(harness::ClientHarness& app) {
    app.server().ask("210102", {{"teamID", 501}, {"seatID", 2}});
}

// Whether some text at or below the node contains the piece.
inline bool holdsText(const engine::ObjectPtr& node, const std::string& piece) {
    if (!node) return false;
    if (auto t = std::dynamic_pointer_cast<engine::Text>(node))
        if (t->text().find(piece) != std::string::npos) return true;
    if (auto* g = node->asGroup())
        for (const auto& c : g->children())
            if (holdsText(c, piece)) return true;
    return false;
}

}  // namespace academytest
