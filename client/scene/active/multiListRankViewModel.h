#pragma once
// The cross-server contests: which are listed and in which state, whether the player takes part,
// the award states and claims, the personal rank and the rank list of the two districts.
#include <array>
#include <map>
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

namespace contest {

inline constexpr int kYamenContest = 3;

// One contest's time record (category 9 of activeTime); all four times present.
struct Record {
    int64_t smallType = 0;
    int64_t iStart = 0, aStart = 0, aEnd = 0, iEnd = 0;
};
std::optional<Record> recordOf(const nlohmann::json& row);

// 1 not yet listed, 2 listed not begun, 3 running (aEnd included), 4 claims open, 5 ended.
int checkTime(int64_t now, const Record& record);

struct Tier {
    int64_t min = 0, max = 0;
    nlohmann::json rewardFormat = nlohmann::json::array();
};

// A row of the personal rank list; its rank is its position.
struct RankRow {
    std::optional<int64_t> areaType;
    std::string nickName;
    std::optional<int64_t> growth;  // a number or a text of digits
    std::optional<int64_t> userID;
};

struct AwardState {
    std::array<int64_t, 2> claimed{0, 0};  // area award, personal award; not 0: claimed
    int64_t propID = 0;
};

struct DetailsText {
    std::string areaRule, personalRule;
    std::array<std::string, 2> notJoined;
};

}  // namespace contest

class multiListRankViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    multiListRankViewModel();

    // The player's contest area, fixed when the model is made: the contest area when one is
    // known, else the area logged in to.
    int64_t areaType = 0;

    struct Data {
        std::map<int64_t, contest::AwardState> awardState;
        // The player's personal rank: a whole number, or absent ("10000+", a text, none).
        std::optional<int64_t> perRank;
        std::string perRankShown;  // as it came ("" when none)
        bool perRankKnown = false;
        std::string myRankShown;  // tMyData[1] as it came
        std::optional<int64_t> myGrowth;
        std::vector<contest::RankRow> tPlayerData;
        int64_t iAreaRank = 0;
    } data;

    bool getIsOpen() const override;
    // The yamen contest's records inside their listing window, in list order.
    std::vector<contest::Record> getOpenActive() const;
    std::optional<contest::Record> getRankActiveConfig(int64_t type) const;
    // The record at position type of the category (the details panel's reading).
    std::optional<contest::Record> getRecordAt(int64_t type) const;
    void getIsCanJoin(int64_t type) const;
    int64_t heldQualifying(int64_t type) const;
    std::string qualifyingName(int64_t type) const;
    contest::DetailsText getActiveDetailsText(int64_t type) const;
    std::vector<contest::Tier> getRankActiveAwardConfig(int64_t type) const;
    // Row 1 the winners' list, row 2 the losers'.
    std::array<nlohmann::json, 2> getAreaAwardLists(int64_t type) const;
    int getMyRankType(int64_t type) const;
    // 0 claimed, 1 may claim, 2 not qualified.
    int rankState(int64_t type, int kind) const;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void mappingAwardList(const gNet::Reply* reply);  // 010111_RC
    void mappingRankList(const gNet::Reply* reply);   // 010113_RC
    using Done = std::function<void(const nlohmann::json& reply)>;
    void reqAwardList(int64_t activeType, Done done);
    void reqRankList(int64_t activeType, Done done);
    void reqGetAtListAward(int64_t rankType, int awardType, Done done);
};

}  // namespace scene::active
