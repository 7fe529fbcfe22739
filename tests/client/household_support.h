#pragma once
// A player of the household screens against the local server: the configuration tables, the
// attribute totals set through one grown child's record, and items with their records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/childModel.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"
#include "tools/timelib.h"

namespace householdtest {

inline constexpr int64_t kNow = harness::kGameStart;  // the harness's game time at login

inline void login(harness::ClientHarness& app, nlohmann::json player = nlohmann::json::object()) {
    if (!player.contains("guid")) player["guid"] = "G-HOUSE";
    app.loginAs(player);
    harness::loadServerTables();
}

// The four attribute totals, carried by one record so that every total is exactly as given.
inline void setAttributes(int64_t force, int64_t brains, int64_t political, int64_t charm) {
    userModel::data.servants.clear();
    userModel::data.childs.clear();
    auto c = std::make_shared<childModel::Child>(childModel::create());
    c->childID = 1;  // the records are walked from identifier 1
    c->isAdult = 1;
    c->force = force;
    c->brains = brains;
    c->political = political;
    c->charm = charm;
    userModel::data.childs[1] = c;
}

inline void giveItem(int propID, int64_t count) {
    auto item = propModel::create();
    item.setPropID(propID);
    item.number = count;
    userModel::data.props[propID] = item;
}

inline int64_t itemCount(int propID) {
    auto it = userModel::data.props.find(propID);
    return it == userModel::data.props.end() ? 0 : it->second.number;
}

// Opens a screen through navigation and lets its enter reply arrive.
inline void open(harness::ClientHarness& app, const std::string& screen, double settleMs = 300) {
    gFunc::gotoScene(screen);
    app.advance(settleMs);
}

inline std::string current() {
    return engine::composer::getSceneName("current");
}

inline bool visible(harness::ClientHarness& app, const std::string& path) {
    auto node = app.find(path);
    return node && node->isVisible && !node->isDead();
}

inline void shot(const std::string& name, std::vector<std::string> skip = {"systemInfo"}) {
    EXPECT_FALSE(drawn::screenshot(name).empty());
    EXPECT_TRUE(drawn::frameIsHonest(name, {.skip = std::move(skip)}));
}

}  // namespace householdtest
