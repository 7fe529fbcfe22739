#pragma once
// The alliance battle overlay's model: the week's battle state from the enter reply, the plan
// table, one request per battle command ("180900" to "180908"), and the duel chain run on the
// fight and playback replies. Every command goes through the alliance model's wrapper.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "scene/map/allianceFightState.h"
#include "wire/AllianceDuel.h"

namespace gNet {
struct Request;
}

namespace scene::map {

class allianceViewModel;

class allianceFightViewModel : public SceneModel {
  public:
    static constexpr bool isPop = true;
    using Done = std::function<void(const gNet::Reply& reply)>;

    allianceFightViewModel();

    allianceFight::BattleState data;
    // Built when the model is made, from the tables current then.
    allianceFight::PlanConfig planConfig;
    allianceDuel::Rules rules;
    // Set by the view from its navigation parameters.
    std::shared_ptr<allianceViewModel> allianceModel;
    std::function<void()> refreshExp;
    std::function<void(int rankType)> allianceRank;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // "180901": the award status, both award lists and the opponent.
    void reqPersonAward(Done done);
    // "180902" (1 alliance award, 2 personal award): refused with a toast at or before the
    // opening time; the award applied without its alliance experience and wealth; `done` gets
    // the whole list.
    void reqGetAward(int64_t receiveType, std::function<void(const userModel::AwardList& reward)> done);
    // "180903": the roster and the player's used servants.
    void reqCheckJoin(Done done);
    // "180904": dispatches a servant (0 withdraws the player's).
    void reqCheckServant(int64_t servantID, Done done);
    // "180905": the plan for the player's row (with the ambush servant for plan 1); one item of
    // `propID` spent.
    void reqUsePlan(int64_t planID, int64_t servantID, int64_t propID, Done done);
    // "180906": the line-ups of the current battle and its outcome.
    void reqEnterFight(std::function<void()> done);
    // "180907": the battle records.
    void reqGetNotice(std::function<void(const std::vector<allianceFight::BattleRecord>&)> done);
    // "180908": a recorded battle's line-ups and its duels.
    void reqFightPlayback(const allianceFight::BattleRecord& record, Done done);

    // The plan's item and how many of it the player holds.
    int64_t planProp(int64_t planID) const;
    int64_t planCount(int64_t planID) const;

    int64_t getAllianceAdd(int64_t allianceLV, int64_t position) const;
    // A random line of the plan's, "" for a plan without lines.
    std::string getPlanChat(int64_t planID) const;
    // The dispatch picker's order over the player's unlocked servants.
    std::vector<int64_t> getServantOrder(int64_t upDown) const;

    // Reading reply records (tests, and the local server's fixtures are checked with them).
    static allianceDuel::Member memberOf(const nlohmann::json& row);
    static allianceFight::TeamRecord teamOf(const nlohmann::json& record);
    static allianceFight::BattleRecord recordOf(const nlohmann::json& record);

  private:
    std::map<int64_t, int64_t> planProps_;  // planID -> its item
    void send(gNet::Request request);
    void mapEnemy(const nlohmann::json& enemy, bool awardInfo);
    void mapStatus(const nlohmann::json& status);
    void mapRoster(const nlohmann::json& rows);
};

}  // namespace scene::map
