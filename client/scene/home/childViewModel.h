#pragma once
// The children screen's model: the minors list and its queries, and one request per children
// command ("150101" to "150107"). Replies change the child and player records in place.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "gamelib/SceneModel.h"
#include "gamelib/childNaming.h"
#include "model/childModel.h"

namespace scene::home {

class childViewModel : public SceneModel, public gUI::ChildNaming {
  public:
    static constexpr int kVitalityProp = 55;
    struct Data {
        int64_t vitalityCoolTime = 10800;
        // The last training reply's marker: a number after one training, a list after one-key.
        nlohmann::json miracle = 0;
        int selectIndex = 0;  // 1-based seat in the minors list
    } data;

    // One one-key result: levels gained, vitality and level before, the name.
    struct OneKeyResult {
        int64_t levels = 0;
        int64_t trainTimesBefore = 0;
        int lvBefore = 0;
        std::string nickName;
    };
    using OneKeyResults = std::map<int, OneKeyResult>;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply*) override {}

    using ChangeName = gUI::ChildNaming::ChangeName;
    // The name dialog's contract (gamelib/childNaming.h).
    void reqChangeName(std::function<void()> callback, const ChangeName& args,
                       std::function<void()> onUnchanged = {}) override;
    void reqCultivate(std::function<void(const gNet::Reply&)> callback, int childID);
    void reqAdult(std::function<void(const gNet::Reply&)> callback, int childID);
    void reqExtension(std::function<void()> callback);
    void reqRecoverVitality(std::function<void()> callback, int childID, int propID);
    void reqOneKey(std::function<void(const OneKeyResults&)> callback);
    struct OneRestore {
        int propID = kVitalityProp;
        int64_t needValue = 0;
    };
    void reqOneRestore(const OneRestore& options, std::function<void()> callback = {});

    // Whether any of the player's children, minor or adult, bears the name.
    bool isSameName(const std::string& name) const;
    static void calTrainTime(childModel::Child& child);
    static std::vector<childModel::Child*> getMinorList();
    static std::optional<int> getchildIdIndex(int childID);
    static int getFirstCanTransIndex();
    static bool isCanTrain();
    static bool isCanRestore();
    static int64_t getRestoreNeedValue();
    // Next seat's ingot price, or nothing at the table's last seat.
    static std::optional<int64_t> nextSeatPrice();
    static int64_t maxSeats();
    static int64_t propNumber(int propID);
    // Shows the highlight "imgS" of entry index (from 1) and hides the others'.
    static void setLight(int index, const std::vector<engine::ObjectPtr>& entries);
};

}  // namespace scene::home
