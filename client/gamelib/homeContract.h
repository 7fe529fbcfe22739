#pragma once
// What the home column and the main-mission strip ask of models above them. Each model is
// loaded afresh by its screen name (gFunc::getModel) and answers through one of these faces,
// so the shared interface never names a screen's class.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace homeContract {

// "active.rechargeAwardView", "active.atlistRankView", "active.limitAwardView",
// "active.multiListRankView": whether the activity is offered.
class OpenEntry {
  public:
    virtual ~OpenEntry() = default;
    virtual bool getIsOpen() const = 0;
};

// "active.recruitingView", by category (4, 6 or 7).
class RecruitEntry {
  public:
    virtual ~RecruitEntry() = default;
    virtual bool getIsOpen(int category) const = 0;
    virtual bool getIsAddRed(int category) const = 0;
};

// "active.activeView": the first-recharge or VIP welfare icon.
class WelfareEntry {
  public:
    virtual ~WelfareEntry() = default;
    // -1 first recharge; 2..10 the lowest VIP level whose award is unclaimed; 0 no icon.
    virtual int isOpenVipIcon() const = 0;
    virtual bool getVipAward(int64_t level) const = 0;
};

// "active.multiActiveView": the boss events.
class BossEntry {
  public:
    virtual ~BossEntry() = default;
    virtual std::vector<nlohmann::json> getAllOpenActive() const = 0;
    virtual bool getIsOpen(int64_t activeID) const = 0;
    virtual std::optional<nlohmann::json> getMultiActiveConfig(int64_t activeID) const = 0;
    virtual void reqPowerfulEnter(int64_t activityID, std::function<void(const nlohmann::json&)> done) = 0;
};

// "home.homeView": the main mission's claim and its highlight rule.
class MainMissionSource {
  public:
    virtual ~MainMissionSource() = default;
    virtual int isLightOf(const nlohmann::json& target) const = 0;
    virtual void reqMainMission(std::function<void(bool servantUnlocked)> done, std::function<void()> onFail) = 0;
};

}  // namespace homeContract
