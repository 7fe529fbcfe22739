#pragma once
// A player the expedition is open to: beyond chapter 80, an army of a hundred million, the
// scholar's servants for force; and the fights the world has seen before the screen opens.
#include <string>

#include "client/academy_support.h"
#include "client/yamen_support.h"
#include "model/userModel.h"
#include "support/harness/ClientHarness.h"

namespace taofatest {

inline void loginExpedition(harness::ClientHarness& app, const std::string& guid, int64_t soldier = 100000000) {
    academytest::loginScholar(app, guid);
    userModel::data.map = userModel::MapPosition{"0810101", 81, 1, 1};
    userModel::data.soldier = soldier;
    app.shareRecord();
}

// Fights won in the world beforehand (the sweep opens at ten).
inline void winFights(harness::ClientHarness& app, int n) {
    app.server().ask("100300");
    for (int k = 0; k < n; ++k) app.server().ask("100301", {{"enemyId", 1}});
}

}  // namespace taofatest
