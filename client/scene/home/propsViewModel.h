#pragma once
// The bag's model: the declarations and synthesis counts kept for the login, the synthesis and
// declaration requests, and the rules the bag screen asks of its items.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "model/propModel.h"

namespace servantModel {
struct Servant;
}

namespace scene::home {

class propsViewModel : public SceneModel {
  public:
    static constexpr int kStewardCostume = 99;  // the steward's costume item
    struct Data {
        nlohmann::json mix = nlohmann::json::array();  // [mixID, times done] pairs
    } data;

    // "050102", once per login: later visits answer at once from the cache with no reply.
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // Seconds left before the item expires at the end of its game day; -1 when none is held.
    static int64_t isPast(const propModel::Prop& item, int64_t now);
    // 3: a servant or wife first; 2: several entries; 1: one entry; none for an empty list.
    static std::optional<int> getWindomType(const nlohmann::json& awards);
    // The unlocked servants, highest book total first (a stable order among equals).
    static std::vector<int> getUnLockServantsBySort();
    // The recipes on offer at `now`: the limited ones inside their window, then the plain ones.
    static std::vector<nlohmann::json> getCompoundConfig(int64_t now);
    static bool isOpenLimit(const nlohmann::json& recipe, int64_t now);
    static bool isMaterialEnough(const nlohmann::json& materials);
    // The description of an award entry: an item's effect, a base value's explanation.
    static std::string itemExplain(const userModel::AwardEntry& entry);
    int64_t getHadCompoundTimes(int64_t mixID) const;
    bool isCanCompound(const nlohmann::json& recipe) const;
    bool isHadCanCompound(int64_t now) const;

    // "050101": the product given, the materials taken, the count raised for limited recipes.
    void reqCompound(const nlohmann::json& recipe, std::function<void(const gNet::Reply*)> done);
    // What a used item changes in the player's record once the server took it: the name of
    // the rename card, the figure of the figure card, the steward's costume put on or off.
    static void applyRename(const std::string& name);
    static void applyFigure(int figureID);
    static void applyStewardCostume(bool wearing);

    // "050103": the declaration as typed, after the content and length checks.
    void reqEditDeclare(int propID, const std::string& text, std::function<void(const gNet::Reply*)> done);
};

}  // namespace scene::home
