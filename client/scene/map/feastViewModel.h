#pragma once
// The banquets' model: the player's own banquet and attendances, the houses of other players'
// banquets, the banquet on show in the hall with its guests, messages, the search, the points
// shop and the ranking; the rules the screens derive from the three banquet tables. The screen
// keeps one model for the run, so fetched lists last from visit to visit.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"

namespace scene::map {

namespace feast {

// joinType 4 sabotages.
inline constexpr int64_t kSabotage = 4;

struct BaseRow {
    int64_t feastType = 0;
    std::string name;
    int64_t seatNum = 0;
    int64_t holdGold = 0;
    userModel::AwardList holdFormat;
    int64_t expiredSeconds = 0;
};

struct JoinRow {
    int64_t joinType = 0;
    std::string name;
    userModel::AwardList joinFormat;
    int64_t holdScore = 0;
};

struct ExchangeRow {
    int64_t exchangeID = 0;
    userModel::AwardList exchangeFormat;
    userModel::AwardList costFormat;
};

struct HouseEntry {
    std::string name;  // "" once the slot's banquet is over
    int64_t userID = 0;
    int64_t feastType = 0;  // 0: no banquet
    int64_t openTime = 0;
    int64_t flag = 0;
};

struct HouseSlot {
    int64_t slot = 0;
    HouseEntry current;
    std::optional<HouseEntry> leaving;
};

struct Banquet {
    std::string name;
    int64_t feastType = 0;
    int64_t userID = 0;
    int64_t openTime = 0;
    int64_t figureID = 0;
    int64_t officeLV = 0;
    int64_t honorID = 0;
};

struct Guest {
    std::string name;
    int64_t seatID = 0;
    int64_t userID = 0;
    int64_t joinType = 0;
    int64_t figureID = 0;
    int64_t officeLV = 0;
    int64_t honorID = 0;
};

struct AwayArrival {
    std::string name;
    int64_t joinType = 0;
};

struct Good {
    int64_t position = 0;
    int64_t exchangeID = 0;
    int64_t discount = 10;  // tenths
    int64_t bought = 0;
};

struct SearchResult {
    std::string name;
    int64_t feastType = 0;
    int64_t seats = 0;
    int64_t openTime = 0;
};

struct PastBanquet {
    std::string time;  // shown as sent
    int64_t feastType = 0;
    int64_t guests = 0;
    int64_t score = 0;
    int64_t saboteurs = 0;
};

struct Saboteur {
    int64_t userID = 0;
    std::string name;
    userModel::AwardList used;
    int64_t time = 0;
    int64_t feastType = 0;
    int64_t openTime = 0;
};

struct RankRow {
    std::string name;
    std::string score;  // as sent
};

// The good of a shop position with its full price entry.
struct Offer {
    userModel::AwardEntry good{};
    userModel::AwardEntry price{};
};

// A price in points with its half: whole prices without a fraction.
std::string priceText(double price);

}  // namespace feast

class feastViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    struct Data {
        struct {
            std::vector<int64_t> joinNumList;  // [1] allowed, [2] used
            int64_t isOpenFeast = 0;
            int64_t openFeastTime = 0;
            int64_t visitIsRed = 0;
            int64_t isHaveEnemyFeast = 0;
        } joinFeastInfo;
        std::vector<feast::HouseSlot> feastList;
        struct {
            double surTotal = 0;
            std::vector<int64_t> refreshInfo;
            std::vector<int64_t> exchangeRefNumInfo;  // [1] allowed, [2] used, [3] step
        } exchangeInfo;
        std::vector<feast::Good> exchangeList;
        struct {
            std::optional<feast::SearchResult> info;  // absent: no player has the number
            std::string userID;                       // as typed
        } inquireInfo;
        feast::Banquet feastInfo;
        std::vector<feast::Guest> tNotice;
        std::vector<feast::PastBanquet> myFeastListInfo;
        std::vector<feast::Saboteur> myEnemyListInfo;
        std::vector<std::string> myRankInfo;  // [1] rank, [2] score, as sent
        std::vector<feast::RankRow> feastScoreRank;
        std::vector<int64_t> result;
        std::vector<feast::AwayArrival> leave;
    } data;

    // From office level 5.
    bool getIsOpen() const override;

    static std::vector<feast::BaseRow> baseRows();
    static std::vector<feast::JoinRow> joinRows();
    static std::optional<feast::BaseRow> getFeastConfig(int64_t feastType);
    static std::string getFeastTypeName(int64_t feastType);
    // joinFormat and holdScore of the row; absent without one.
    static std::optional<std::pair<userModel::AwardList, int64_t>> getFeastTotal(int64_t joinType);
    static int64_t holdScoreOf(int64_t joinType);
    static std::optional<feast::ExchangeRow> exchangeRow(int64_t exchangeID);

    int64_t getFeastCalInfo() const;
    // The summed score of the guests who came while the host was away.
    int64_t getLeaveScore() const;
    bool getIsCanJoin(int64_t hostUserID) const;
    bool getIsOccupy(int64_t seat) const;
    bool getIsFeastOver(int64_t slot) const;
    static bool isCheck(std::string_view text);
    // Why the search refuses a typed number before sending it ("不能查询自己宴会！" for the own
    // number compared as a number, "玩家编号错误！" for no number); absent: it may be sent.
    static std::optional<std::string> searchRefusal(std::string_view typed);
    bool isChange(int64_t position) const;
    int64_t getDiscountValue(int64_t position) const;
    std::map<int64_t, feast::Offer> getExchangeProp() const;
    // The full price × discount ÷ 10, not rounded; absent without a row.
    std::optional<double> getPrice(int64_t position) const;
    // The hall's banquet ends at its open time plus its kind's duration.
    int64_t getEndTime() const;
    static int64_t endTimeOf(int64_t feastType, int64_t openTime);
    int64_t attendancesLeft() const;
    int64_t attendancesAllowed() const;
    int64_t refreshesLeft() const;
    int64_t refreshesAllowed() const;
    int64_t nextRefreshPrice() const;
    int64_t nextAutoRefresh() const;

    void mappingEnter(const gNet::Reply* reply) override;

    using Done = std::function<void()>;
    void reqIntoExchange(Done done);
    void reqRefExchange(int64_t iType, Done done);
    void reqExchange(int64_t exchangeID, int64_t exchangeIndex, Done done);
    void reqVisitMessage(Done done);
    void reqInquire(const std::string& userID, Done done);
    struct Into {
        nlohmann::json userID;  // a number, or the text typed in the search
        int64_t openTime = 0;
        std::optional<int64_t> deskID;  // the house slot it was opened from
    };
    void reqIntoFeast(const Into& into, Done done);
    struct Join {
        int64_t deskIndex = 0;
        int64_t iFoodType = 0;
        int64_t userID = 0;
        int64_t holdTime = 0;
        userModel::AwardList consumeFormort;
    };
    // done(taken, the awards given).
    void reqJoinFeast(const Join& join, std::function<void(bool, const userModel::AwardList&)> done);
    struct Open {
        int64_t feastType = 0;
        int64_t costGold = 0;
        userModel::AwardList costProp;
        int64_t isOpen = 1;
    };
    void reqOpenFeast(const Open& open, Done done);
    void reqRankList(Done done);
    void reqGoMyFeast(Done done);

  private:
    void mappingExchange(const gNet::Reply& reply);
    void mappingHall(const gNet::Reply& reply);
};

}  // namespace scene::map
