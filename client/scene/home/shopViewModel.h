#pragma once
// The shop's model: what the player has bought of the single items and packages, the two
// purchase commands, and the rows of the two sale tables.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace scene::home {

// A row of the single-item table.
struct ShopGift {
    int64_t giftID = 0;
    std::optional<userModel::AwardEntry> prop{};  // what one purchase gives
    int64_t startTime = 0, endTime = 0, cost = 0;
    int64_t buyTimes = -1;  // -1: unlimited
    int64_t vip = 0;
};

// A row of the package table.
struct ShopPackage {
    int64_t giftID = 0;
    std::string name{};
    nlohmann::json giftFormat = nlohmann::json::array();
    userModel::AwardList shown{};  // the entries that can be drawn, in order
    int64_t cost = 0, startTime = 0, endTime = 0;
    int64_t buyTimes = -1;  // negative: no limit text; only -1 lifts the limit
    int64_t vip = 0;
};

class shopViewModel : public SceneModel {
  public:
    struct Data {
        std::map<int64_t, int64_t> single;  // item offer -> bought count
        int64_t packageMaxBuyTimes = 0, packageBuyTimes = 0;
        std::vector<std::pair<int64_t, int64_t>> favour;  // package -> bought count
    } data;

    // "090100".
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // "090101": awards the row, takes the ingots and the count from the reply.
    void reqBuySingle(const ShopGift& gift, std::function<void()> done);
    // "090102": awards the package, takes the ingots and the total; the package's own count
    // goes up by one.
    void reqBuyPackage(const ShopPackage& package, std::function<void()> done);

    // What a limit leaves after `used` purchases, kept inside the number range (counts come
    // from outside).
    static int64_t left(int64_t limit, int64_t used);

    int64_t getSingleCount(int64_t giftID) const;
    int64_t getBagLimitNum(int64_t giftID) const;
    // The package that ends last among all rows of the walk, on sale or not; 1 without rows.
    static int64_t getOpenBagId();

    // The single items on sale at `now`, in table order.
    static std::vector<ShopGift> singlesOnSale(int64_t now);
    // The packages from number 1 up to the first missing one.
    static std::vector<ShopPackage> packages();
    static std::optional<ShopPackage> package(int64_t giftID);
};

}  // namespace scene::home
