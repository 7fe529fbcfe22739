#pragma once
// A player the voyage is open to: office 10, the scholar's servants for brains, silver enough
// for the first pages; and the voyage the world holds for the day before the screen opens.
#include <string>

#include "client/academy_support.h"
#include "model/userModel.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"

namespace tradetest {

inline void loginVoyager(harness::ClientHarness& app, const std::string& guid, int64_t money = 100000000) {
    academytest::loginScholar(app, guid, 10);
    userModel::data.money = money;
    userModel::data.isOpenTrade = 1;
    app.shareRecord();
}

// The day's voyage standing at city `cur` with `best` wins on the player's best day.
inline void voyageAt(harness::ClientHarness& app, int64_t cur, int64_t best = 0) {
    app.server().enter(harness::ClientHarness::area(), userModel::data.guid,
                       {{"modules", {{"trade", {{"dayEnd", timelib::get24Sec()}, {"cur", cur}, {"dayWins", cur - 1},
                                                {"best", std::max(best, cur - 1)}, {"score", 5 * (cur - 1)}}}}}});
}

}  // namespace tradetest
