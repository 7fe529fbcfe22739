#pragma once
// The marriage shrine's model: the adult children lists and their costs, and one request per
// shrine command ("150200" to "150207"). Replies change the child and player records in place.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "model/childModel.h"

namespace scene::home {

// Another player's child as a candidate or an incoming proposal row carries it. Numbers that may
// become image path parts are kept only when they are checked integers.
struct OtherChild {
    std::string father;    // the other player's name
    std::string nickName;  // the child's name
    std::optional<int64_t> sex, identityID, imageID;
    int64_t total = 0;  // total attributes
    std::optional<int64_t> requestID;
};

class marriageViewModel : public SceneModel {
  public:
    static constexpr int64_t kRefreshCost = 100;
    static constexpr int64_t kFreeRefreshAfter = 3600;

    struct Data {
        // Own children whose marriage the enter reply announces: childID and the spouse row.
        std::vector<std::pair<int, nlohmann::json>> tInformMarryChild;
        struct MarryNum {
            int64_t count = 0;  // incoming proposals (the badge)
            int64_t days = 0;   // a proposal's lifetime
        } tMarryNum;
        struct LookInfo {
            int64_t downTime = 0;  // the candidates' last renewal
            std::vector<OtherChild> sideInfo;
        } lookMarryChildInfo;
        std::vector<OtherChild> tMarryInfo;  // incoming proposals
        struct Result {
            int64_t code = 0;
            userModel::AwardList awards;
        } tMarryResult;
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    struct MarryArgs {
        int childID = 0;
        int useType = 2;   // 2 ingots, 1 an item
        int marryType = 2;  // 1 the whole server, 2 one player
        // One player: the number as typed, sent as it stands once gFunc::isCheck accepts it.
        std::string goalUserID;
        userModel::AwardEntry costFormat{};
    };
    // False when refused before sending (own number, too few of the cost).
    bool reqMarry(const MarryArgs& args, std::function<void(const gNet::Reply&)> callback);
    void reqLookMarryObject(int childID, std::function<void(const gNet::Reply&)> callback);
    void reqRefreshMarryObject(int childID, std::function<void(const gNet::Reply&)> callback);
    struct ConsentArgs {
        int childID = 0;
        int64_t requestID = 0;
        int useType = 2;
        int index = 0;  // the candidate's position in sideInfo; 0 for an incoming proposal
        userModel::AwardEntry costFormat{};
    };
    bool reqConsentMarry(const ConsentArgs& args, std::function<void(const gNet::Reply&)> callback);
    // callback(result, returned awards)
    void reqStopMarry(int childID, int64_t requestID,
                      std::function<void(int64_t, const userModel::AwardList&)> callback);
    void reqTurnDownMarry(int64_t requestID, std::function<void(const gNet::Reply&)> callback);
    void reqLookMarry(std::function<void(const gNet::Reply&)> callback);

    struct AdultLists {
        std::vector<childModel::Child*> married, unmarried;
    };
    static AdultLists getadultChildList();
    static std::vector<childModel::Child*> getNoMarry(int order, int sex, int identityID);
    static userModel::AwardList getChildMarryCost(int childID);
    static std::string getCostStr(int identityID);
    static void setLight(int index, const std::vector<engine::ObjectPtr>& entries);

    // When a proposal of status 1 or 2 runs out (requestTime + lifetime).
    int64_t expiryOf(const childModel::Child& c) const;
    // What a countdown shows of `left` seconds: never more than a whole lifetime, since a proposal
    // made ahead of our clock is the clocks disagreeing.
    static double clampLeft(int64_t left, int64_t days);
    // Seconds from now until the game time at, saturated (hostile times never overflow).
    static int64_t secondsUntil(int64_t at);
    // When the candidates may be renewed for free.
    int64_t freeRefreshAt() const;
    static const nlohmann::json* identityRow(int identityID);
    static userModel::AwardList marryReward(int identityID);
    static childModel::Child* child(int childID);

    // A cost option the player can pay; otherwise the refusal is shown.
    static bool canPay(int useType, const userModel::AwardEntry& cost);
    static OtherChild readOther(const nlohmann::json& row, bool candidate);
};

}  // namespace scene::home
