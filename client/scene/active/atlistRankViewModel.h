#pragma once
// The rank-climb events: the player's rank and claim state per rank type, the rank lists and the
// claims. Type 5 ranks alliances and keeps claim states of its own (2 may claim, 3 claimed).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"
#include "scene/active/activeTime.h"

namespace scene::active {

namespace rankClimb {
inline constexpr int kAllianceType = 5;
// The ranking column's heading of a rank type ("" for an unknown type).
std::string typeName(int64_t type);
// A rank as the server sends it: only a value that reads as a number is a rank.
std::optional<int64_t> rankOf(const nlohmann::json& rank);
}  // namespace rankClimb

class atlistRankViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    struct Row {
        nlohmann::json rank;  // my rank as sent (a number, or a text when unranked)
        int64_t state = 0;    // claim state
    };
    struct Data {
        std::map<int64_t, Row> atListinfo;
        nlohmann::json tPlayerData = nlohmann::json::array();
        nlohmann::json tMyData = nlohmann::json::array();
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    std::vector<activeTime::Record> getOpenAcctive() const;
    // A record of category 1 with aStart <= now <= iEnd.
    bool getIsOpen() const override;
    std::optional<activeTime::Record> getRankActiveConfig(int64_t type) const;
    // The type's rankGrowth row (rankGrowth2 for type 5).
    const nlohmann::json* getRankActiveAwardConfig(int64_t type) const;
    // The lowest rank that earns anything: max of the last tier (0 when the type has none).
    int64_t bound(int64_t type) const;
    bool checkInRank(const nlohmann::json& rank, int64_t bound, int64_t type) const;
    bool checkInRankByRankType(const nlohmann::json& rank, int64_t type) const;
    bool rankState(int64_t type) const;
    nlohmann::json myRank(int64_t type) const;
    int64_t claimState(int64_t type) const;
    void setClaimState(int64_t type, int64_t state) { data.atListinfo[type].state = state; }

    // "090701" ("090703" for type 5): the ranking; "090702" ("090704"): the claim.
    void reqRankList(int64_t type, std::function<void(const gNet::Reply&)> done);
    void reqClaim(int64_t type, std::function<void(const nlohmann::json& reward)> done);
};

}  // namespace scene::active
