#pragma once
// The alliance commands of the local server ("180000" to "180801"), answered from the world's
// alliances: every successful reply carries `uBase` [allianceID, position], the alliance's
// `aBase` (empty without one) and the player's next push message.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/AllianceState.h"

namespace devserver::alliance {

class Commands {
  public:
    // warRank: the battle ranking's rows [areaType, name, 0, score], best first.
    Commands(State& state, nlohmann::json warRank = nlohmann::json::array());

    // The reply for an alliance command of the player; nothing for a command that is not one.
    std::optional<nlohmann::json> answer(const std::string& cmd, const nlohmann::json& request, std::int64_t userID,
                                         std::int64_t now);
    // The servant restore ("100000") of the boss raid (attackType 4).
    nlohmann::json restore(const nlohmann::json& request, std::int64_t userID);

  private:
    // The fields every enter-style reply carries.
    void enterStyle(nlohmann::json& reply, std::int64_t userID) const;
    nlohmann::json finish(nlohmann::json reply, std::int64_t userID, bool onEnter);

    State& state_;
    nlohmann::json warRank_;
};

}  // namespace devserver::alliance
