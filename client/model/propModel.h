#pragma once
// One item kind and how many of it the player holds.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include "model/awardEntry.h"

namespace propModel {

struct Prop {
    int propID = 1;
    std::string name;
    int64_t sort = 0;
    std::string effect;
    int status = 0;  // -1 and above: bag; -2: wardrobe; -3: neither
    int isExpired = 0;
    int64_t expiredSeconds = 0;
    std::string propUrl;
    int64_t propVer = 2;
    int64_t number = 0;
    int64_t getTime = 0;  // game time of the last gain or spend

    // Copies the `props` row of id and clears the count.
    void setPropID(int id);
};

// Resets the five identity fields of t (the others stay as they are).
void reset(Prop& t);
Prop create();

std::string getPropName(int propID);
std::string getPropEffect(int propID);
// One piece of the item as an award entry.
userModel::AwardEntry getPropFormat(int propID);

}  // namespace propModel
