#pragma once
// The recharge-award events: the daily recharge (category 5), the recharge rebate (category 3)
// and the accumulated recharge days (category 10), their tiers, dots and claims.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class rechargeAwardViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    struct Data {
        int64_t rebateRMB = 0;              // info[1]: yuan since the rebate event began
        std::vector<int64_t> rebateClaimed;  // info[2]
        int64_t rechargeRMB = 0;            // day[1]: yuan today
        std::vector<int64_t> rechargeLevel;  // day[2]: daily thresholds claimed today
        int64_t chargeDays = 0;             // totalCharge[1]
        std::vector<int64_t> daysClaimed;    // totalCharge[2]
    } data;

    // ---- Windows ----
    bool checkDayRechargeOpen() const;      // some category-5 record: aStart < now < aEnd
    bool checkRechargeRebateOpen() const;   // some category-3 record: aStart < now < aEnd
    bool accumulativeRechargeOpen() const;  // the first category-10 record: aStart <= now <= aEnd
    // The rebate or the daily event runs (the days event plays no part).
    bool getIsOpen() const override;

    // ---- Tiers (rows from 1) ----
    std::vector<int> getOpenActiveIndexs() const;
    bool getIsPreAward(int index) const;
    int isHadNextLevel(int index) const;
    bool getIsAward(int64_t totalDay) const;
    bool getIsToReceive(int index) const;
    static int getAwardLayer(int64_t count);
    int getScrollLayer() const;
    static std::string getDateStr(int64_t start, int64_t end);
    // A tier's key (RMB or totalDay) of row index; absent beyond the table.
    std::optional<int64_t> dailyRMB(int index) const;
    std::optional<int64_t> rebateRMB(int index) const;
    std::optional<int64_t> daysNeeded(int index) const;

    // ---- Dots ----
    bool isAddRedEvery() const;
    bool isAddRed() const;
    bool isAccumulativeRedEvery() const;

    // ---- Requests ----
    void reqEnter(EnterCallback done) override;  // "090001"
    void mappingEnter(const gNet::Reply* reply) override;
    using Done = std::function<void(const nlohmann::json& reply)>;
    // A refusal changes nothing and calls refused (the queue shows the server's message).
    using Refused = std::function<void()>;
    void reqRechargeAward(int64_t rmb, Done done, Refused refused = {});              // "090801"
    void reqRechargeRebateGetAward(int64_t rmb, Done done, Refused refused = {});     // "090901"
    void reqAccumulativeRechargeAward(int64_t day, Done done, Refused refused = {});  // "091400"
    // The claim mappings, also run by the tests.
    void mapDailyClaim(int64_t rmb, const nlohmann::json& reply);
    void mapRebateClaim(int64_t rmb, const nlohmann::json& reply);
    void mapDaysClaim(int64_t day, const nlohmann::json& reply);
};

}  // namespace scene::active
