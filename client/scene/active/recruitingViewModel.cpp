// The recruit command: a success pays the servant's whole unlock cost and unlocks it.
#include "data/serverData.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "scene/active/recruitingViewModel.h"

using nlohmann::json;

namespace scene::active {

// Servant ids count from 1 and the table from 0, so id 3 reads row 2. An id below 1 or past the
// end gives an empty cost.
userModel::AwardList recruitingViewModel::unlockCost(int servantID) {
    const json& servants = serverData::data.is_object() ? serverData::data.value("servants", json()) : json();
    if (servantID < 1 || !servants.is_array() || servantID > static_cast<int>(servants.size())) return {};
    const json& row = servants[static_cast<std::size_t>(servantID - 1)];
    return userModel::toAwardList(row.is_object() ? row.value("unLockFormat", json()) : json());
}

std::optional<userModel::AwardEntry> recruitingViewModel::firstCost(int servantID) {
    auto cost = unlockCost(servantID);
    if (cost.empty()) return std::nullopt;
    return cost.front();
}

void recruitingViewModel::applyRecruit(int servantID) {
    userModel::AwardList cost = unlockCost(servantID);
    // Turns the price into a charge: an entry whose fourth field is 80 is awarded as -80. Only
    // this copy changes, not the table.
    for (auto& entry : cost) entry[3] = -entry[3];
    if (!cost.empty()) userModel::award(cost);
    userModel::unLockServant(servantID);
}

void recruitingViewModel::reqRecruit(int servantID, int recruitType, std::function<void(const json&)> done,
                                     std::function<void()> refused) {
    std::function<void()> fail;
    // Bound only when given, so that omitting refused leaves onFail empty instead of wrapping an
    // empty function.
    if (refused) fail = bind(std::move(refused));
    gNet::call({.data = {{"cmd", "090600"}, {"guid", userModel::data.guid}, {"servantID", servantID}, {"recruitType", recruitType}},
                .ackFunc = bind([servantID, done](const gNet::Reply* r) {
                    // Runs before done, which therefore finds the cost paid and the servant
                    // unlocked; a reply that isn't an object reaches it as {}.
                    applyRecruit(servantID);
                    if (done) done(r && r->is_object() ? *r : json::object());
                }),
                .onFail = std::move(fail)});
}

}  // namespace scene::active
