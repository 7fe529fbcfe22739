#pragma once
// The servant recruitment events (categories 4, 6 and 7).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"

namespace scene::active {

class recruitingViewModel : public SceneModel, public homeContract::RecruitEntry {
  public:
    struct Data {
        int openType = 0;  // the kind shown; the last kind getIsOpen found listed
    };
    // Mutable: the column's const query records the kind it found open.
    mutable Data data;

    // The records of the category with aStart <= now <= iEnd, in table order.
    static std::vector<activeTime::Record> getOpenAcctive(int category);
    // A record of the category with aStart <= now <= iEnd; records the kind when there is one.
    bool getIsOpen(int category) const override;
    // One of those open records names a locked servant whose first unlock cost the player holds.
    bool getIsAddRed(int category) const override;

    // The servant's unlock cost, and its first entry (the one shown and tested).
    static userModel::AwardList unlockCost(int servantID);
    static std::optional<userModel::AwardEntry> firstCost(int servantID);

    // "090600": on success pays the servant's whole unlock cost, unlocks it for the unlock show and
    // calls done; a refusal changes nothing and calls refused (the queue shows the server's message).
    void reqRecruit(int servantID, int recruitType, std::function<void(const nlohmann::json&)> done,
                    std::function<void()> refused = {});
    // What a successful recruit does to the record (also run by the tests).
    static void applyRecruit(int servantID);
};

}  // namespace scene::active
