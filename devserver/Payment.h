#pragma once
// The payment side of the local server: orders placed on the payment server ("000003_R") are
// priced by product id, and the game server's verification ("990100") credits each placed order
// once, answering the player's ingots, VIP level, total recharge and card end times. The
// recharge screen's entry ("000001_R") lists the player's placed orders not yet verified.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class Payment {
  public:
    // The products and VIP thresholds: {"products": [{id, productName, gold, price (fen)}],
    // "vipMinRMB": [yuan reaching level 0, 1, 2, ...] (the VIP table's minRMB), "startGold": n}.
    void load(const nlohmann::json& config);

    // The reply for a successful fixture reply of one of the two commands; others pass through.
    // Replies set at run time are sent as they stand (the server does not call this for them).
    nlohmann::json apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply,
                         std::int64_t gameTime);

  private:
    struct Product {
        std::int64_t gold = 0, price = 0;
    };
    struct Player {
        std::int64_t gold = 0, rmb = 0, monthEnd = 0, yearEnd = 0;
    };
    std::map<std::string, Product> products_;
    std::vector<std::int64_t> vipMinRMB_;
    std::int64_t startGold_ = 0;
    std::map<std::string, std::string> orders_;    // order id -> product id, until verified
    std::map<std::string, std::string> placedBy_;  // order id -> userID of the player who placed it
    std::map<std::string, Player> players_;      // by userID
};

}  // namespace devserver
