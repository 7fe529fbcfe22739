/*
 * Builds a servant's skill from its servantSkill table row and works out the next level's cost,
 * whether the owner can pay it and the skill's value. The cost comes from the skill's own expList,
 * while the experience to pay with is read from the owner in userModel::data, found through
 * servantID.
 */
#include "model/servantSkillModel.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "model/modelTables.h"
#include "model/userModel.h"

namespace servantSkillModel {

using namespace modelTables;

Skill create(std::optional<int> skillID, std::optional<int> servantID) {
    if (!skillID) throw std::invalid_argument("技能ID为空，技能初始化错误！");
    if (!servantID) throw std::invalid_argument("门客ID为空，技能初始化错误！");
    Skill s;
    s.setSkillID(*skillID);
    s.servantID = *servantID;
    return s;
}

void Skill::setSkillID(int id) {
    skillID = id;
    const auto* row = cfgRow("servantSkill", id);
    // An unknown id leaves a skill with that id and default values, and an empty expList then
    // yields no next cost.
    if (!row) return;
    skillID = static_cast<int>(intField(row, "skillID").value_or(id));
    if (field(row, "name")) name = textField(row, "name");
    if (field(row, "effectTxt")) effectTxt = textField(row, "effectTxt");
    initial = numField(row, "initial").value_or(initial);
    if (const auto* list = field(row, "expList"); list && list->is_array()) {
        expList.clear();
        for (const auto& v : *list) expList.push_back(asInt(&v).value_or(0));
    }
    if (auto lv = intField(row, "skillLV")) skillLV = static_cast<int>(*lv);
}

std::optional<int64_t> Skill::getUpNeedExp(std::optional<int> lv) const {
    const auto* cost = itemAt(expList, static_cast<int64_t>(lv.value_or(skillLV)) + 1);
    return cost ? std::optional<int64_t>(*cost) : std::nullopt;
}

bool Skill::getIsCanUpByExp() const {
    auto cost = getUpNeedExp();
    if (!cost) return false;
    const auto& servants = userModel::data.servants;
    auto it = servants.find(servantID);
    return it != servants.end() && it->second.skillExp >= *cost;
}

double Skill::getValue(std::optional<int> lv) const {
    // initial is a percentage per level: 50 at level 3 gives 50 / 100 * 3 = 1.5.
    return initial / 100 * lv.value_or(skillLV);
}

}  // namespace servantSkillModel
