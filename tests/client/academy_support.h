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

// Seconds since 2016-01-01 00:00 local time, as the local server counts them.
inline int64_t serverGameTime() {
    std::tm start{};
    start.tm_year = 2016 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return static_cast<int64_t>(std::difftime(std::time(nullptr), std::mktime(&start)));
}

inline void loginScholar(harness::ClientHarness& app, const std::string& guid = "G-ACADEMY", int64_t officeLV = 8) {
    app.loginAs({{"guid", guid}});
    harness::loadServerTables();
    std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/010102.json");
    scene::default_::routeViewModel().roleDataMapping(nlohmann::json::parse(in));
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
    timelib::setCurTime(serverGameTime());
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
