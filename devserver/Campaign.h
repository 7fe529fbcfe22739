#pragma once
// The campaign side of the local server: each player's position, soldiers, the enemy of the
// current step, the boss's HP and the servants that attacked it. Battles are decided here, as a
// game server would: the soldiers against the enemy's, a boss falling after a few attacks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class Campaign {
  public:
    // tables: the "020101" fixture (strongholds "9008", step multipliers "9090");
    // config: "_campaign.json" ({"startSoldier", "winLoss", "loseDamage", "bossShare"}).
    void load(const nlohmann::json& tables, const nlohmann::json& config);

    // The reply for a successful fixture reply of "100100" to "100103" and "100000"; others pass.
    nlohmann::json apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply);

  private:
    struct Stronghold {
        std::int64_t maxProgress = 1, initSoldier = 0;
        bool isBoss = false;
    };
    struct Attacker {
        std::int64_t count = 0;
        int spent = 0;
    };
    struct Player {
        std::int64_t mapID = 1, strongholdID = 1, progress = 1;
        std::int64_t soldier = 0, left = 0;
        std::string passID;
        std::map<std::int64_t, Attacker> servants;
    };
    Player& player(const nlohmann::json& request);
    const Stronghold* at(std::int64_t mapID, std::int64_t strongholdID) const;
    std::int64_t full(const Player& p) const;
    std::int64_t npcID(const Player& p) const;
    void advance(Player& p) const;
    nlohmann::json position(const Player& p) const;
    nlohmann::json npc(const Player& p) const;

    std::map<std::pair<std::int64_t, std::int64_t>, Stronghold> strongholds_;
    std::map<std::int64_t, std::int64_t> chapterSize_;
    std::vector<double> addition_;
    std::int64_t startSoldier_ = 0;
    double winLoss_ = 0.8, loseDamage_ = 0.9, bossShare_ = 0.35;
    std::map<std::string, Player> players_;  // by guid
};

}  // namespace devserver
