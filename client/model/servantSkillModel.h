#pragma once
// One skill of one servant.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servantSkillModel {

struct Skill {
    int skillID = 0;
    std::string name;
    std::string effectTxt;
    double initial = 0;
    std::vector<int64_t> expList;  // experience cost by level, position = level
    int skillLV = 1;
    int servantID = 0;

    // Copies the `servantSkill` row of id.
    void setSkillID(int id);
    // Cost of the level after lv; nothing at the last level.
    std::optional<int64_t> getUpNeedExp(std::optional<int> lv = std::nullopt) const;
    bool getIsCanUpByExp() const;
    double getValue(std::optional<int> lv = std::nullopt) const;
};

// Both identifiers are required; a missing one throws std::invalid_argument with the player-facing text.
Skill create(std::optional<int> skillID, std::optional<int> servantID);

}  // namespace servantSkillModel
