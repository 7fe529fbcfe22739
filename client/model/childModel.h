#pragma once
// One child of the player, and the spouse record of a married child.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/recordArt.h"

namespace wifeModel {
struct Wife;
}

namespace childModel {

// The fields every child record has; a spouse is one of these.
struct Record {
    int childID = 0;
    std::string nickName;
    int isAdult = 0;
    int imageID = 0;
    int sex = 0;  // 1 boy, else girl
    int64_t special = 0;
    int64_t trainTimes = 0;
    int64_t trainTime = 0;
    int identityID = 0;  // exam rank 1..7, 0 before the exam
    int lv = 0;
    int mommy = 0;  // the mother's wifeID
    int talentLV = 0;
    int64_t twinID = 0;
    int64_t requestID = 0;
    int64_t exp = 0;
    int64_t force = 0;
    int64_t brains = 0;
    int64_t political = 0;
    int64_t charm = 0;
    int status = 0;  // marriage status; 5 and 6 are married
    int64_t requestUserID = 0;
    int64_t requestTime = 0;
    std::string requestName;
    int64_t marriageTime = 0;  // set on spouse records

    int64_t getTotalAttr() const;
    int getMaxLV(std::optional<int> talent = std::nullopt) const;
    bool getIsMarriage() const;
    std::optional<int64_t> getNeedExp(std::optional<int> lv = std::nullopt) const;
    wifeModel::Wife* getMommy() const;
    std::optional<std::string> getIdentityName(std::optional<int> rank = std::nullopt) const;
    const nlohmann::json* getIdentityConfig(std::optional<int> rank = std::nullopt) const;
    void calIdentityID();
};

struct Child : Record {
    Record family;  // the spouse

    // The 13-position spouse row; absent or empty gives a blank spouse.
    void initFamily(const nlohmann::json& row);
    // The 20-position child row.
    void initData(const nlohmann::json& row);
};

Child create();

// Exam rank names, position = rank.
std::optional<std::string> getIdentityName(int rank);
// Plays the child's voice; nothing for a child the player does not have.
void playSound(int childID);
std::string spaeckText(int childID);

// Values of another child's picture; absent ones come from the record.
struct BodyOptions {
    std::optional<int> identityID, imageID, isAdult, sex, lv;
    std::optional<std::string> nickName;
};
// Image path of the child's picture.
std::string childBodyPath(const BodyOptions& o, const Record* self = nullptr);
// The picture itself, left on the stage for the caller to insert and place.
std::shared_ptr<engine::Image> createChildBody(const BodyOptions& o, const Record* self = nullptr);

}  // namespace childModel
