#pragma once
// City visits: luck and stamina, the five visit commands ("160100" to "160104"), relief prices,
// the auto-relief choice and the one-key estimate. Replies change the player record in place;
// the unsent auto-relief choice outlives the screen in sceneData.findData.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/gFunc.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class findViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    static constexpr int kStaminaPill = 54;
    static constexpr int64_t kLuckCap = 90;
    static constexpr int64_t kLuckCeiling = 100;  // no relief at or above it
    static constexpr int64_t kReliefStep = 20000;
    static constexpr int64_t kVisitLuck = 2;  // luck a visit takes and a silver or grain relief gives
    static constexpr int kPlaces = 12;

    enum Relief { kSilver = 2, kGrain = 3, kIngots = 4 };
    enum AutoType { kAutoNone = 0, kAutoBoth = 1, kAutoSilver = 2, kAutoGrain = 3 };

    struct Data {
        std::optional<gFunc::Point> luck;   // empty until a base-info block brings it
        std::optional<gFunc::Point> power;  // stamina
        int64_t dTimes = 0;
        int64_t lTimes = 0;
        int64_t luckCoolTime = 900;
        int64_t physicsCoolTime = 1800;
        std::vector<std::pair<int, int>> findWife;  // wifeID, greeting stage 1..5
        int autoType = kAutoNone;
        int autoLuck = 80;
        int fType = 0;
        nlohmann::json award = nlohmann::json::array();
    } data;

    // One visit's outcome as the server chose it.
    struct Outcome {
        int fType = 4;
        nlohmann::json data = nlohmann::json::array();
        int wifeID() const;
        bool won() const;  // a wife's won meeting
    };
    // Tags of the one-key wife list: 0 won and unlocked now, 1 met only, 2 won with favour +1.
    struct WifeEntry {
        int tag = 1;
        int wifeID = 0;
        bool operator==(const WifeEntry&) const = default;
    };
    // Place and story of an outcome.
    struct Build {
        int place = 1;
        std::string name;  // the wife's id, or the figure and name image key
        std::string bMarry, aMarry;
    };

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void mappintBaseInfo(const nlohmann::json& info);

    // One visit: the pre-check, then "160101"; done gets the reply once it is applied.
    // unreadable: after the bars' values are taken from a reply whose outcome cannot be read.
    void reqReward(std::function<void(const gNet::Reply&)> done, std::function<void()> unreadable = {});
    // A stamina pill ("160102").
    void reqProp(std::function<void(const gNet::Reply&)> done);
    // One relief ("160103"); done gets the luck the server gave.
    void reqRelieve(int reliefType, std::function<void(int64_t gained)> done);
    // One-key visits: the pre-check, then "160104"; done gets the outcomes and the wife list.
    void reqOneReward(std::function<void(const std::vector<Outcome>&, const std::vector<WifeEntry>&)> done);

    bool checkCanLook() const;
    // The price of one relief; for ingots, nothing when no findLuckGold row covers the luck.
    std::optional<int64_t> getNeedValue(std::optional<int> kind = std::nullopt);
    // What the auto-relief of a one-key run costs (saturates instead of overflowing).
    int64_t getNeedValueOne() const;
    bool isFreeLuck() const;

    bool getIsOpen() const override;
    void setAutoType(bool silver, bool grain);
    void setAutoLuck(int threshold);

    std::optional<Build> getFindbuild() const;
    static std::optional<Build> getFindbuild(int fType, int wifeID);
    // Her greeting line; the first build of a card raises her stage.
    std::string getChat(int wifeID, bool rebuilt);
    static const std::string& greeting(int stage);
    // The card's closing step: a won meeting with a still locked wife brings her in.
    static void marryAnimation(const Outcome& outcome, std::function<void()> onDone = {});

    // Luck and stamina advanced to the game clock.
    void refreshCounters();
    int64_t luck() const { return data.luck ? data.luck->count : 0; }
    int64_t power() const { return data.power ? data.power->count : 0; }
    static int64_t physicalMax();
    // Seconds until the next stamina point.
    int64_t powerWait() const;

    // Reads a reply's outcome pair; nothing when it is not [1..4, data].
    static std::optional<Outcome> toOutcome(const nlohmann::json& pair);
};

}  // namespace scene::map
