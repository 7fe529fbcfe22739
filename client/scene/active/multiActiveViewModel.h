#pragma once
// The boss events: their listing for the home column, the day's hours, the boss and time
// statuses, and the ten commands of one event.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"

namespace scene::active {

namespace bossEvent {

// Today's hours of an event: from pStart to pEnd o'clock of the day that ends at `midnight`.
struct Window {
    int64_t start = 0, end = 0;
};
Window dailyWindow(const nlohmann::json& timeRecord, int64_t midnight);

// The HP share as shown: two decimals only when the plain text runs past five characters.
std::string hpText(int64_t left, int64_t full);
// The boss figure (1..4) of an HP share: one per quarter, at least 1.
int rolePicture(int64_t left, int64_t full);

// A server text with one "%s" (or "%d") placeholder filled with `value`; everything else stays
// literal, so the text can never act as a format.
std::string fill(const std::string& format, const std::string& value);

}  // namespace bossEvent

class multiActiveViewModel : public SceneModel, public homeContract::BossEntry {
  public:
    // Claim states of a rank type.
    static constexpr int kNotQualified = 1, kMayClaim = 2, kClaimed = 3;
    // Boss statuses.
    static constexpr int kAlive = 0, kDead = 1, kBoxOpened = 2, kHoursOver = 3;

    struct Data {
        int64_t surIntegral = 0;
        int64_t isPrize = 0;
        nlohmann::json exchange = nlohmann::json::array();
        nlohmann::json buy = nlohmann::json::array();
        int64_t txtBloodValue = 0;
        nlohmann::json perDataInfo;  // null until 091301 or 091302 answers
        nlohmann::json rankOneTopTen = nlohmann::json::array();
        nlohmann::json allianceRankTopTen = nlohmann::json::array();
        nlohmann::json todoNotice = nlohmann::json::array();
        int64_t isMykill = 0;
        std::string killText;
        nlohmann::json tReward = nlohmann::json::array();
        nlohmann::json myInfo = nlohmann::json::array();
        nlohmann::json myRankInfo = nlohmann::json::array();
        nlohmann::json rankList = nlohmann::json::array();
        int selectPropID = 0;
    } data;

    // ---- Entry (the home column) ----
    // The boss-event records in their listing window (iStart <= now <= iEnd).
    std::vector<nlohmann::json> getAllOpenActive() const override;
    // The event has a time record.
    bool getIsOpen(int64_t activeID) const override;
    // The event's allpowerful row; absent when none.
    std::optional<nlohmann::json> getMultiActiveConfig(int64_t activeID) const override;
    // "091300"; maps the reply, then calls done with it.
    void reqPowerfulEnter(int64_t activityID, std::function<void(const nlohmann::json&)> done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // ---- Lookups ----
    nlohmann::json getMultiActiveTimeConfig(int64_t activeID) const;  // null when none
    nlohmann::json getActivePropConfig(int64_t activeID) const;       // the buy list ([] when none)
    nlohmann::json getActiveExchageConfig(int64_t activeID) const;    // the exchange list
    nlohmann::json getListAwardConfig(int64_t activeID, int rankType) const;
    int64_t getPropHurt(int64_t activeID, int64_t propID) const;
    // The event props the player holds, in the buy list's order.
    std::vector<int> getStoragePorpList(int64_t activeID) const;
    std::optional<int> propIndex(int64_t activeID) const;
    std::optional<int> getSelectPropID(int64_t activeID) const;
    int64_t getBuyPropNum(int64_t propID) const;
    int64_t getExchangeNum(int64_t exchangeID) const;
    // The pair [rank, claim state] of a rank type (1 personal, 2 alliance), as sent.
    nlohmann::json myInfoOf(int rankType) const;
    int claimStateOf(int rankType) const;

    // ---- Rules (now is the game clock) ----
    // A prop may be used now; otherwise the refusal's toast is shown.
    bool checkCanDropPropTime(int64_t activeID) const;
    // The refusal checkCanDropPropTime shows; absent within today's hours (both bounds included).
    std::optional<std::string> dropRefusal(int64_t activeID) const;
    int getBossStatus(int64_t activeID) const;
    struct TimeStatus {
        int status = 2;   // 0 before today's hours, 1 from their start, 2 after the event
        int64_t left = 0;  // status 0: seconds until today's start
    };
    TimeStatus getTimeStatus(int64_t activeID) const;

    // ---- Commands: each callback runs after a successful reply, once the model is updated ----
    using Done = std::function<void(const nlohmann::json& reply)>;
    void reqIntoActive(int64_t activityID, Done done);                  // 091301
    void reqPropAck(int64_t activityID, int propID, Done done);         // 091302
    void reqMyInfo(int64_t activityID, Done done);                      // 091303
    void reqlookRankListDetails(int64_t activityID, int rankType, Done done);  // 091304
    void reqOnceAward(int64_t activityID, Done done);                   // 091305
    void reqAllianceAward(int64_t activityID, Done done);               // 091306
    void reqAllclothingAward(int64_t activityID, Done done);            // 091307
    void reqBuyItem(int64_t activityID, int propID, const nlohmann::json& format, Done done);  // 091308
    void reqExchangeItem(int64_t activityID, int64_t exchangeID, Done done);                  // 091309

    // The reply mappings, also run by the tests.
    void mapTopLists(const nlohmann::json& reply);
    void mapPropUse(const nlohmann::json& reply, int propID);
    void mapPurchase(int propID, const nlohmann::json& format);
    void mapExchange(const nlohmann::json& reply, int64_t exchangeID);
    void mapClaim(const nlohmann::json& reply, int rankType);

  private:
    void send(const char* cmd, nlohmann::json fields, std::function<void(const nlohmann::json&)> onReply);
};

}  // namespace scene::active
