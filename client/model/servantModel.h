#pragma once
// One servant: level, rank, books, skills, halos, pills, wife bonuses and the attribute formula.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/bookModel.h"
#include "model/recordArt.h"
#include "model/servantSkillModel.h"

namespace servantModel {

struct Pill {
    int propID = 0;
    int64_t count = 0;
};

struct Halo {
    int haloID = 0;
    int haloLV = 0;
};

// The five results of the attribute formula.
struct AttrParts {
    int64_t total = 0;  // whole part, also stored in the attribute field
    double levelAndBook = 0;
    double pills = 0;
    double wife = 0;
    double honorAndHalo = 0;
};

// Honour ratios by the number of owned servants of the type; the last applies beyond the end.
inline constexpr std::array<double, 4> tAdd4{0.15, 0.3, 0.45, 0.6};
inline constexpr std::array<double, 5> tAdd5{0.2, 0.4, 0.6, 0.8, 1};
inline constexpr std::array<double, 1> tAdd6{0.2};
inline constexpr std::array<double, 1> tAdd7{0.2};

inline const std::string kDefaultChat = "何人胆敢与吾争锋！";

class ServantCard;  // model/servantCard.h

struct Servant {
    int isLock = 1;
    int servantID = 0;
    std::string name;
    int lv = 1;
    int64_t exp = 0;
    int isUserServant = 0;
    int specialtyID = 0;
    int servantType = 0;
    int64_t sort = 0;
    int64_t force = 0;
    int64_t brains = 0;
    int64_t political = 0;
    int64_t charm = 0;
    int honorID = 1;  // promotion rank
    int64_t bookExp = 0;
    int64_t skillExp = 0;
    std::map<int, servantSkillModel::Skill> skills;
    std::vector<std::string> tChat{kDefaultChat};
    std::vector<Pill> props;
    std::vector<bookModel::Book> books;
    std::vector<Halo> halos;
    double wifeForce = 0;
    double wifeBrains = 0;
    double wifePolitical = 0;
    double wifeCharm = 0;
    double wifeForceAdd = 0;
    double wifeBrainsAdd = 0;
    double wifePoliticalAdd = 0;
    double wifeCharmAdd = 0;
    int _lastRandomIndex = 0;

    void setServantID(int id);
    // The same from a row in hand (a walk over the table).
    void setServantRow(int id, const nlohmann::json* row);
    // Entries are [haloID, haloLV].
    void initHalo(const std::vector<std::array<int, 2>>& list);
    // Entries are [bookID, bookLV].
    void initBooks(const std::vector<std::array<int, 2>>& list);
    // Entries are [skillID, skillLV].
    void initSkills(const std::vector<std::array<int, 2>>& list);
    double getBookAttr(int specialty) const;
    double getBookTotalAttr() const;
    // Attribute index 1 force, 2 brains, 3 political, 4 charm.
    AttrParts getAttr(int i);
    int64_t getTotalAttr();
    std::string getSpecialtyName() const;
    int64_t getSoldier() const;
    std::vector<std::array<int, 2>> getBriefBooks() const;
    std::optional<int> getMaxLv() const;
    std::optional<int> getBookMaxLV(std::optional<int> rank = std::nullopt) const;
    const nlohmann::json* getHonorConfig(std::optional<int> rank = std::nullopt) const;
    const nlohmann::json* getCurLvConfig(std::optional<int> lv = std::nullopt) const;
    const nlohmann::json* getNextLvConfig(std::optional<int> lv = std::nullopt) const;
    double getCritRatio() const;
    double getCritAdd() const;
    // A battle line; never the same one twice in a row when there is another.
    std::string getRandomChat();
    bool getIsHadHonorAdd(std::optional<int> type = std::nullopt) const;

    std::shared_ptr<ServantCard> newCardImg() const;
    // The card at 0.7 without its level and name.
    std::shared_ptr<ServantCard> createHead() const;

    int64_t* attrField(int i);
    double* wifeField(int i, bool percent);
};

// Resets the fields that a fresh record always starts without (books, halos, wife bonuses, chat index).
void reset(Servant& t);
Servant create();

std::string getName(int servantID);
std::string getSpecialtyName(int specialtyID);
// For the player's servant record id: soldiers × force books + force.
int64_t getFightValue(int servantID);
// The text of a halo effect ([type, attributes, form, _, amount]); empty unless its type raises attributes.
std::string getHaloTableToStr(const nlohmann::json& effect);
// Draws a position from 1 to n for the battle lines; tests replace it.
extern std::function<int(int)> randomDraw;

// Pictures (left on the stage for the caller to insert).
// Cards of the player's servant record (a fresh record for an identifier the player lacks).
std::shared_ptr<ServantCard> newCardImg(int servantID);
std::shared_ptr<ServantCard> createHead(int servantID);
std::shared_ptr<engine::Group> createHeadIcon(int servantID);
// A group whose setFillColor reaches the figure (greying out servants not owned).
std::shared_ptr<engine::Group> createFullBody(int servantID);
std::shared_ptr<engine::Image> createHalfBody(int servantID);
// An empty group when the picture does not exist.
std::shared_ptr<engine::DisplayObject> createImageName(int servantID, const std::string& folder = "name1");
std::shared_ptr<engine::DisplayObject> createImageInfo(int servantID);

}  // namespace servantModel
