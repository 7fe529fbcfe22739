// The recruit command: a success pays the servant's whole unlock cost and unlocks it.
#include "data/serverData.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "scene/active/recruitingViewModel.h"

using nlohmann::json;

namespace scene::active {

void recruitingViewModel::applyRecruit(int servantID) {
    const json& servants = serverData::data.is_object() ? serverData::data.value("servants", json()) : json();
    if (servantID >= 1 && servants.is_array() && servantID <= static_cast<int>(servants.size())) {
        const json& row = servants[servantID - 1];
        userModel::AwardList cost = userModel::toAwardList(row.is_object() ? row.value("unLockFormat", json()) : json());
        for (auto& entry : cost) entry[3] = -entry[3];
        userModel::award(cost);
    }
    userModel::unLockServant(servantID);
}

void recruitingViewModel::reqRecruit(int servantID, int recruitType, std::function<void(const json&)> done) {
    gNet::call({.data = {{"cmd", "090600"}, {"guid", userModel::data.guid}, {"servantID", servantID}, {"recruitType", recruitType}},
                .ackFunc = bind([servantID, done](const gNet::Reply* r) {
                    applyRecruit(servantID);
                    if (done) done(r && r->is_object() ? *r : json::object());
                })});
}

}  // namespace scene::active
