#pragma once
// The servant recruitment events (categories 4, 6 and 7).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::active {

class recruitingViewModel : public SceneModel, public homeContract::RecruitEntry {
  public:
    // A record of the category with aStart <= now <= iEnd.
    bool getIsOpen(int category) const override;
    // One of those open records names a locked servant whose first unlock cost the player holds.
    bool getIsAddRed(int category) const override;

    // "090600": on success pays the servant's whole unlock cost, unlocks it for the unlock show and
    // calls done; a refusal changes nothing.
    void reqRecruit(int servantID, int recruitType, std::function<void(const nlohmann::json&)> done);
    // What a successful recruit does to the record (also run by the tests).
    static void applyRecruit(int servantID);
};

}  // namespace scene::active
