#pragma once
// One wife: intimacy, charm, experience, skills that raise servants, and her children.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/childModel.h"
#include "model/recordArt.h"

namespace wifeModel {

struct WifeSkill {
    int64_t favor = 0;  // intimacy from which it works
    std::string name;
    std::vector<double> effectFormat;  // [kind, servantID, attribute code, form, _, amount per level]
    int maxLV = 0;
    int skillID = 0;
    int skillType = 0;
    int lv = 1;
};

struct Wife {
    int isLock = 1;
    int wifeID = 0;
    std::string name;
    int64_t favor = 1;
    int64_t charm = 1;
    int64_t exp = 0;
    std::string unLock;
    std::vector<std::shared_ptr<childModel::Child>> childs;
    std::string info;
    std::vector<WifeSkill> skill;
    int64_t place = 1;
    std::string sIdentity;

    void setWifeID(int id);
    // The same from a row in hand (a walk over the table).
    void setWifeRow(int id, const nlohmann::json* row);
    void addChild(std::shared_ptr<childModel::Child> child);
    void setFavor(int64_t favor);
    // Entries are [position, level].
    void initSkill(const nlohmann::json& list);
    void setUnLock();
    void callSkill() const;
    // The player's record's name, or this record's own when that has none.
    std::string getWifeName() const;
    int64_t getWifeExp() const;
};

Wife create();

std::string getWifeName(int wifeID);
int64_t getWifeExp(int wifeID);
void playSound(int wifeID);
const std::vector<std::string>& getAllSpeackText(int wifeID);
std::string getSpaeckText(int wifeID);
// Label of a skill's attribute code; empty for an unknown code.
std::string attrCodeLabel(int code);

// Pictures (left on the stage for the caller to insert and place).
std::shared_ptr<engine::Group> createHeadIcon(int wifeID);
std::shared_ptr<engine::Image> createFullBody(int wifeID);
std::shared_ptr<engine::Image> createFullStripBody(int wifeID);
std::shared_ptr<engine::Image> createFullHead(int wifeID);
std::shared_ptr<engine::Image> createNameImg(int wifeID);

}  // namespace wifeModel
