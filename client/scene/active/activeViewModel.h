#pragma once
// The welfare hub: its tabs, the daily sign-in, the first recharge, the month and year cards, the
// VIP welfare claims and the texts of its information pages; and the first-recharge and VIP
// welfare icon of the home column.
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

namespace welfare {
// Ids the hub's pages name.
inline constexpr int kFirstRechargeServant = 24;  // the first-recharge gift's servant
inline constexpr int kGroupServant = 23;          // pictured on the group page
inline constexpr int kWeChatWife = 25;            // pictured on the official-account page
inline constexpr int64_t kFanPageGameID = 2003;   // this game id shows the fan page, not the group
inline constexpr int kMonthCardIndex = 7, kYearCardIndex = 8;  // positions in the product list
inline constexpr int64_t kMonthCardGold = 280, kYearCardGold = 2880;
inline constexpr const char* kMonthCardPrice = "¥28";
inline constexpr const char* kYearCardPrice = "¥288";
inline constexpr int64_t kWifeGateOffice = 2;  // a VIP gift with a wife needs this office
inline constexpr const char* kWifeGateText = "官品达到正九品即可领取";
inline constexpr const char* kWifeGateNote = "（官品达到正九品可领取）";
inline constexpr const char* kDefaultWeChat = "Tarnvale";
inline constexpr int kSignColumns = 11;

// One row of the tab table: [tab id, label art, VIP level, red-dot art].
struct Tab {
    int id = 0;
    std::string label;
    int vipLV = 1;
    std::string red;  // empty: the tab never shows a dot
};
const std::vector<Tab>& tabTable();
// What a VIP level unlocks: kind 3 servant id, 4 wife id, 5 servant id and wife second id.
struct Unlock {
    int kind = 0;
    int id = 0;
    int otherID = 0;
};
std::optional<Unlock> vipUnlock(int64_t level);
// Tabs 4, 7 to 12, 15 and 16: the VIP welfare pages.
bool isVipTab(int id);
// The VIP tab of a level (2 -> 7, 3 -> 4, ...), 0 for a level without one.
int vipTabOf(int64_t level);
}  // namespace welfare

class activeViewModel : public SceneModel, public homeContract::WelfareEntry {
  public:
    struct Data {
        int isSign = 0;
        int64_t curDay = 1;
        nlohmann::json activeInfo = nlohmann::json::array();
        std::string wxChat = welfare::kDefaultWeChat;
        std::vector<int64_t> buttonSort;
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // -1: the first-recharge offer; 2..10: the lowest VIP level whose welfare is unclaimed; 0: none.
    int isOpenVipIcon() const override;
    // The welfare award of that VIP level is unclaimed.
    bool getVipAward(int64_t level) const override;

    // The visible tabs in display order.
    std::vector<welfare::Tab> getButtonPath() const;
    // The 1-based position the hub opens at.
    int getActiveOrder(std::optional<int64_t> tabID) const;
    int64_t getItemDay(int column) const;
    int64_t getSignDay(int64_t day) const;
    userModel::AwardList getSignAwards(int64_t cycleDay) const;
    bool getIsCanGetAward(int tabID, int vipLV) const;
    // Unlock-preview rows (sceneUnlockConfig), locked first and unlocked second.
    std::pair<std::vector<nlohmann::json>, std::vector<nlohmann::json>> getUnlockTable() const;

    // Read from activeInfo: [recharged, claimed] of the first recharge, the card ends, the group.
    int64_t firstRecharged() const;
    int64_t firstClaimed() const;
    int64_t cardEnd(bool yearCard) const;
    std::string groupNumber() const;
    // The fan-page entry [caption, link], when the reply has one.
    std::optional<std::pair<std::string, std::string>> fanPage() const;

    // The first-recharge gift and a VIP level's gift, from rechargeReward.
    static userModel::AwardList firstRechargeAwards();
    static userModel::AwardList vipAwards(int64_t level);

    void reqSignInfo(std::function<void(const gNet::Reply&)> done);
    void reqFirstChargeInfo(std::function<void()> done);
    void reqVIP3(int64_t vipLV, const userModel::AwardList& award, std::function<void(int kind, welfare::Unlock)> done);
    // Buys a card: the order, the channel payment, the verification; done(VIP level changed).
    void reqMonthCardInfo(int rechargeIndex, std::function<void(bool vipChanged)> done);

  private:
    int64_t infoNum(int64_t k, int64_t sub = 0) const;
};

}  // namespace scene::active
