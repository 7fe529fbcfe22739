#pragma once
// The boss events: their listing for the home column and the enter command.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class multiActiveViewModel : public SceneModel, public homeContract::BossEntry {
  public:
    struct Data {
        int64_t surIntegral = 0;
        int64_t isPrize = 0;
        nlohmann::json exchange = nlohmann::json::array();
        nlohmann::json buy = nlohmann::json::array();
    } data;

    // The boss-event records in their listing window (iStart <= now <= iEnd).
    std::vector<nlohmann::json> getAllOpenActive() const override;
    // The event has a time record.
    bool getIsOpen(int64_t activeID) const override;
    // The event's allpowerful row; absent when none.
    std::optional<nlohmann::json> getMultiActiveConfig(int64_t activeID) const override;
    // "091300"; maps the reply, then calls done with it.
    void reqPowerfulEnter(int64_t activityID, std::function<void(const nlohmann::json&)> done) override;
    void mappingEnter(const gNet::Reply* reply) override;
};

}  // namespace scene::active
