#pragma once
// The city map's model: the invasion look, the red-dot request that refreshes part of the hub
// flags, and the gift-code command of the settings.
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace scene::map {

class mapViewModel : public SceneModel {
  public:
    // The game clock lies strictly inside one of the invasion's two daily windows.
    static bool isOpenRaid();

    // "030102", outside the queue: entries 1 to 10 of its info go to hub flag slots 2, 5, 8, 9,
    // 10, 14, 15, 16, 17 and 18, entry 11 to the claimed VIP welfare levels; then cb. A failed
    // or refused request changes nothing and calls nothing.
    void reqRed(std::function<void()> cb);
    // Writes such a reply into the player record (the request's handler).
    static void mappingRed(const gNet::Reply& reply);

    // Seconds a refused gift code holds the next one back.
    static constexpr int64_t kCDKeyCoolSeconds = 5;
    // "091000" with args["code"] as typed (0 when absent), unless a refused code was sent less
    // than 5 s ago. done gets the pack's award list after a redemption only.
    void reqCDKey(const nlohmann::json& args, std::function<void(const userModel::AwardList&)> done);
};

}  // namespace scene::map
