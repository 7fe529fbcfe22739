#pragma once
// The daily missions' model: each configured mission's progress and claim, the activity points
// of the day with the boxes they opened, and the two claims.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace scene::home {

class missionViewModel : public SceneModel {
  public:
    struct Mission {
        int missionID = 0;
        int64_t progress = 0;
        bool claimed = false;
    };
    // A configured mission (the table's row at its position).
    struct Config {
        int missionID = 0;
        std::string name;
        int64_t goal = 0;
        int64_t initGoal = 0;
        userModel::AwardList reward;
        int64_t activePoint = 0;
    };
    // A box of the activity bar, in ascending goal order.
    struct Box {
        int64_t goal = 0;
        userModel::AwardList reward;
    };
    struct Data {
        std::map<int, Mission> mission;
        std::map<int64_t, bool> active;  // claimed boxes by goal
        int64_t curActive = 0;
    } data;
    struct Order {
        std::vector<int> shown;      // claimable, in progress, claimed
        std::vector<int> claimable;
    };

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // "070101": the points and the award of a finished mission.
    void reqGetMissionAward(int missionID, std::function<void()> done);
    // "070102": the award of a reached box; done hears the award list.
    void reqGetActiveAward(int64_t goal, std::function<void(const userModel::AwardList&)> done);

    static std::vector<Config> configs();
    static std::vector<Box> boxes();
    Order getSortMissionIndex() const;
    bool missionIsGet() const;
    bool activeIsGet() const;
    static std::string getAwardToStr(const userModel::AwardList& list);
    // "奖励：" line of a mission row.
    static std::string rewardLine(const Config& c);

    // The bar's fill in percent for the points, the boxes' goals and their nodes' x along a bar
    // of the given width.
    static double barFill(int64_t points, const std::vector<int64_t>& goals, const std::vector<double>& xs,
                          double width);

  private:
    void checkRed() const;
};

}  // namespace scene::home
