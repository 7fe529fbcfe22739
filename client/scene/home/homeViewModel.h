#pragma once
// The home hub's model: the enter command spreads the hub flags, the salary and VIP-welfare
// state, the newly unlocked wives and the main mission over the player record; the claim of
// the main mission; the courtyard figures' speech bubbles.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::home {

// Number of flag slots the hub reads from its enter reply.
inline constexpr std::size_t kHubFlagSlots = 20;
// Slot (from 1) holding the list of claimed VIP welfare levels.
inline constexpr std::size_t kVipWelfareSlot = 19;

// A positional flags array as the player record keeps it: every slot a number (absent, text
// that is no number or a list read as 0), at least kHubFlagSlots long.
std::vector<int64_t> readFlags(const nlohmann::json& info);
// Whole numbers of a list (anything else dropped).
std::vector<int64_t> readNumbers(const nlohmann::json& list);
// Value of slot `slot` (from 1) of the hub flags; 0 when absent.
int64_t hubFlag(std::size_t slot);

class homeViewModel : public SceneModel, public homeContract::MainMissionSource {
  public:
    struct Data {
        std::vector<int64_t> centerButtonTip;  // the flags of the last enter reply mapped here
        std::vector<int> unLockWives;          // wives named by that reply, in its order
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    struct Chat {
        bool shown = false;
        std::string text;
    };
    // Whether the courtyard figure of `key` shows a bubble, and its text. Keys 1, 3 and 4 answer
    // nothing (absent) when their slot is not 1.
    std::optional<Chat> getIsNeedShowChat(int key) const;

    // 1 when the target pair asks its screen to highlight (2 with 11, 12 or 29), else 0.
    static int isLight(const nlohmann::json& target);
    int isLightOf(const nlohmann::json& target) const override { return isLight(target); }

    // "070200": applies the claimed mission's rewards, replaces the record with the next mission
    // and calls back with whether those rewards unlocked a servant. A refused claim calls
    // `onFail` (after the queue's dialog) and changes nothing.
    void reqMainMission(std::function<void(bool servantUnlocked)> done, std::function<void()> onFail = {}) override;
};

}  // namespace scene::home
