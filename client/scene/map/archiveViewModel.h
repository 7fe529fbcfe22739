#pragma once
// The achievements' model: the player's progress and claimed level of every achievement
// ("110100"), the next level of each, the level list in its order and the claim of the next level
// ("110101"). Levels are claimed strictly in order.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace scene::map {

class archiveViewModel : public SceneModel {
  public:
    struct Record {
        int64_t progress = 0;  // for achievement 2 an office level
        int64_t claimed = 0;   // the highest level claimed, 0 when none
    };
    struct Level {
        int64_t level = 0;
        nlohmann::json row;  // a copy of the level's row: rewardID, rewardFormat
    };
    struct Data {
        std::vector<Record> archivement;  // position = the achievement's number
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // The next level and its target; all claimed: the claimed level and its target; (0, 0)
    // without levels.
    std::pair<int64_t, int64_t> getArchiveLevel(int64_t a) const;
    // Unclaimed levels ascending, then claimed levels ascending.
    std::vector<Level> getArchiveDetailList(int64_t a) const;
    void reqArchiveAwards(int64_t achieveID, int64_t index, std::function<void(const userModel::AwardList&)> done);
    static std::string getAwardToStr(const userModel::AwardList& list);

    // The number of levels of achievement a (0 without a row or levels).
    static int64_t levelCount(int64_t a);
    static int64_t targetOf(int64_t a, int64_t level);
    // The ring's share in per cent: the claimed part, full once all are claimed or when there
    // are no levels at all (nothing is left to reach).
    int ringPercent(int64_t a) const;
    // Progress and target as the list shows them: office names for achievement 2.
    static std::string valueText(int64_t a, int64_t value);
    const Record* record(int64_t a) const;
};

}  // namespace scene::map
