#pragma once
// The shop side of the local server: the single items ("090101") and packages ("090102") of the
// configuration tables, sold for ingots, with each player's bought counts ("090100"). Ingots
// here are the shop's own per player, starting at "startGold"; payments do not reach them.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class Shop {
  public:
    // tables: the "020101" fixture (rows of "9012" single items and "9013" packages);
    // config: {"startGold": n, "packageMaxBuyTimes": n}.
    void load(const nlohmann::json& tables, const nlohmann::json& config);

    // The reply for a successful fixture reply of "090100" to "090102"; others pass through.
    nlohmann::json apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply,
                         std::int64_t gameTime);

  private:
    struct Offer {
        std::int64_t cost = 0, startTime = 0, endTime = 0, buyTimes = -1;
    };
    struct Player {
        std::int64_t gold = 0, packagesBought = 0;
        std::map<std::int64_t, std::int64_t> single, packages;
    };
    Player& player(const nlohmann::json& request);

    std::map<std::int64_t, Offer> singles_, packages_;
    std::int64_t startGold_ = 0, packageMax_ = 0;
    std::map<std::string, Player> players_;  // by guid
};

}  // namespace devserver
