#pragma once
// The trade voyage: the day's chain of trading cities, the contests the server decides, the
// one-key costs, the ranking, and the fixed geometry of the voyage map (city points, the boat's
// routes and sheet, the coin spots of the contest's scales).
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"

namespace scene::map {

struct BoatLeg {
    int state = 0;  // the facing at rest at the leg's start
    double angle = 0;
    double x = 0, y = 0;
    int tState = 0;  // the facing while sailing
    double objX = 0, objY = 0;
    int objState = 0;  // the facing on arrival
    double objAngle = 0;
    bool isMoveMap = false;  // the view moves up when the leg ends
};

struct BoatFrame {
    int x, y, width, height;
};

class tradeViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    static constexpr int64_t kMaxCities = 200;
    static constexpr int64_t kPerPage = 20;
    static constexpr double kPageHeight = 2668;

    struct Data {
        int64_t curMap = 1;
        int64_t score = 1;
        int64_t hisMaxMapNum = 0;
        int64_t oneKeyNeedWave = 0;
        int64_t maxMapNum = 0;
        int64_t myScore = 0;
        int64_t myMoney = 0;
        userModel::AwardList nextAward;
        int isWin = 1;
        int64_t awardScore = 0;
        int64_t useMoney = 0;
        userModel::AwardList awardWin;
        int64_t refTime = 0;
        std::optional<std::vector<int64_t>> oneKeyData;
        int64_t cityMoneyAfter = 0;  // the city's silver after the last contest
    } data;

    // From office level 10.
    bool getIsOpen() const override;

    // The tradeLevel rows, in city order.
    static std::vector<const nlohmann::json*> getCityConfig();
    // The row of city n (by levelNum); null when the table lacks it.
    static const nlohmann::json* getCity(int64_t n);
    // A page-0 y on the current city's page.
    double getMapY(double y) const;
    static const std::vector<std::pair<double, double>>& getCityPoint();
    static const std::vector<BoatFrame>& getBoatSheetInfo();
    static const std::vector<std::vector<BoatLeg>>& getBoatTravelInfo();
    // Degrees of rotation that turn the facing's frame onto the heading from `from` to `to`.
    static double countCuttingAngle(std::pair<double, double> from, std::pair<double, double> to, int facing);
    // The 25 lower and the 5 top coin spots, offsets from a pan's centre.
    static const std::vector<std::pair<double, double>>& getAdjustPos(bool top);
    template <class T>
    static std::vector<T>& disruptionOfOrder(std::vector<T>& list, std::mt19937& random) {
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
            std::swap(list[i], list[j]);
        }
        return list;
    }
    // 1 clear win, 2 narrow win, 3 clear loss, 4 narrow loss.
    static int getAnimationsStatus(int isWin, int64_t myLastMoney, int64_t enemyMoney);
    // The city's place on its page, 1 to 20.
    static int64_t placeOnPage(int64_t n) {
        const int64_t k = n % kPerPage;
        return k == 0 ? kPerPage : k;
    }
    // Every city of the table is won (a table shorter than 200 ends earlier).
    bool allCleared() const;
    bool dayOver() const;
    // The one-key button: shown once the player's best day of wins (hisMaxMapNum) reaches the
    // threshold, and while the current city is within the server's one-key range.
    bool oneKeyUnlocked() const;
    // The wins half of it: the button's hint gives way once earned.
    bool oneKeyEarned() const;
    std::optional<int64_t> oneKeyCost(int64_t city) const;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void reqFight(int64_t tradeID, std::function<void(const gNet::Reply&)> done);
    void reqEnterOneKey(std::function<void()> done);
    void reqOneKeyFight(int64_t levelNum, std::function<void(int64_t)> done);
    void reqRank(std::function<void(const gNet::Reply&)> done);
};

}  // namespace scene::map
