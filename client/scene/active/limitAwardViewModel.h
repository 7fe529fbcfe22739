#pragma once
// The limited-time goal events: progress and claimed goals per goal type, the progress ranking
// and the claims.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"
#include "scene/active/activeTime.h"

namespace scene::active {

class limitAwardViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    struct Progress {
        int64_t progress = 0;
        std::vector<int64_t> claimed;  // goal values
    };
    struct Goal {
        int64_t goal = 0;
        userModel::AwardList awards;
    };
    struct Data {
        std::map<int64_t, Progress> limit;
        nlohmann::json limitRank = nlohmann::json::array();
        nlohmann::json limitInfo = nlohmann::json::array();
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    std::vector<activeTime::Record> getOpenAcctive() const;
    // A record of category 2 with aStart <= now <= iEnd.
    bool getIsOpen() const override;
    const nlohmann::json* getLimitActiveConfig(int64_t type) const;
    // The type's goals in list order.
    std::vector<Goal> goals(int64_t type) const;
    // "03月05日-03月12日".
    std::string getLimitActiveDate(const activeTime::Record& r) const;
    bool getRed(const activeTime::Record& r);
    bool getIsGetAward(int64_t type, int goalPosition) const;
    int64_t progressOf(int64_t type) const;

    void reqGetLimitRank(int64_t type, std::function<void(const gNet::Reply&)> done);
    void reqGetLimitAward(int64_t type, int64_t goal, std::function<void(const nlohmann::json& reward)> done);
};

}  // namespace scene::active
