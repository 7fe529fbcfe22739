/*
 * Sends command "030400" with the player's guid and writes the reply into the shared
 * userModel::data. The first-promotion test, the new office and the servant lookup must run in
 * that order, because the first needs the old office and the last comes after the new one is
 * stored.
 */
#include "scene/home/userViewModel.h"

#include <nlohmann/json.hpp>

#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/userModel.h"

namespace scene::home {

void userViewModel::reqOfficeUp(std::function<void()> done) {
    gNet::call({.data = {{"cmd", "030400"}, {"guid", userModel::data.guid}},
                .ackFunc =
                    [done](const gNet::Reply* reply) {
                        // Without a reply nothing changes and done is not called.
                        if (!reply) return;
                        const nlohmann::json* info =
                            reply->is_object() && reply->contains("info") ? &(*reply)["info"] : nullptr;
                        const auto office = modelTables::asInt(modelTables::atPosition(info, 1));
                        const auto merit = modelTables::asInt(modelTables::atPosition(info, 2));
                        auto& d = userModel::data;
                        // Compares the old office with the new one, so it has to stand before
                        // officeLV is overwritten below.
                        if (office && d.officeLV == 1 && *office == 2)
                            if (auto wife = d.wives.find(1); wife != d.wives.end()) wife->second.setUnLock();
                        if (office && *office >= 1) d.officeLV = *office;
                        if (merit) d.exp = *merit;
                        const auto servant =
                            modelTables::intField(userModel::getOfficeCfg(), "unLockServantID");
                        // The upper bound keeps the cast to int from losing digits.
                        if (servant && *servant > 0 && *servant <= 1000000)
                            userModel::unLockServant(static_cast<int>(*servant));
                        if (done) done();
                    },
                // The promotion is the player's whatever screen shows when the reply comes.
                .owner = life::Owner::run()});
}

}  // namespace scene::home
