#pragma once
// One item kind and how many of it the player holds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include "model/awardEntry.h"
#include "model/recordArt.h"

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
    // The same from a row in hand (a walk over the table): its own propID names the record.
    void setPropRow(int id, const nlohmann::json* row);
};

// Resets the five identity fields of t (the others stay as they are).
void reset(Prop& t);
Prop create();

// The item's configured record with the count the player holds (0 when none); the player's
// record is left as it is.
Prop heldRecord(int propID);

std::string getPropName(int propID);
std::string getPropEffect(int propID);
// One piece of the item as an award entry.
userModel::AwardEntry getPropFormat(int propID);

class PropIcon;  // model/propIcon.h
// The built-in icon "assets/image/props/icon/<id>.png" in a group; without one, the downloaded
// icon of a fresh record set to the identifier (the file cache's item icon).
std::shared_ptr<engine::Group> createIcon(int propID);
// The icon with its count in the short number form at the lower right.
std::shared_ptr<PropIcon> createIconWithNum(int propID, std::optional<int64_t> count = std::nullopt);

}  // namespace propModel
