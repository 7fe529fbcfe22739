#pragma once
// A member of one of the local server's alliances, logged in as the road leaves a player, holding
// two items of the second plan. The battles of those alliances stand in different phases
// (devserver/fixtures/content/allianceFight.json).
#include <cstdint>

#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"

namespace alliancefighttest {

inline constexpr int64_t kPreparing = 501;   // preparation ends in two hours
inline constexpr int64_t kPending = 502;     // fight day, decided in an hour and a half
inline constexpr int64_t kFought = 503;      // fought two hours ago, the player among the fighters
inline constexpr int64_t kUnopposed = 504;   // no opponent
inline constexpr int64_t kDissolved = 505;   // the opponent dissolved without a member

inline void loginMember(harness::ClientHarness& app, int64_t allianceID, int position = 4,
                        const char* guid = "G-BATTLE") {
    app.loginAs({{"guid", guid}, {"userID", 100001}, {"nickName", "我"},
                 {"alliance", {{"allianceID", allianceID}, {"position", position}}}});
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
    userModel::data.tLockScene.clear();
    for (int64_t id = 1; id <= 11; ++id) userModel::data.tLockScene.push_back(id);
    gHint::init();
    userModel::data.guid = guid;
    userModel::data.alliance.allianceID = allianceID;
    userModel::data.alliance.position = position;
    auto plan = propModel::create();
    plan.setPropID(202);
    plan.number = 2;
    userModel::data.props[202] = plan;
    app.shareRecord();
}

}  // namespace alliancefighttest
