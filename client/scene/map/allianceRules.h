#pragma once
// The alliance's rules that need neither the server nor a screen: positions and their rights,
// the form checks, the joining cool-downs, the level table, the main screen's grid, the
// management menu, what a leader may appoint, the push messages and the ticker's texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace scene::map::allianceRules {

// ---- Positions ----

inline constexpr int64_t kLeader = 1, kDeputy = 2, kElite = 3, kMember = 4;

struct Rights {
    bool isOpenBossGold = false;
    bool isOpenBossWealth = false;
    bool isChangeInfo = false;
    bool isAllianceClose = false;
    bool isAlliancePsw = false;
    bool isAllianceQuit = false;
    bool operator==(const Rights&) const = default;
};

// From the client table "alliancePosition"; a position the table has no row for may do nothing
// and has no name.
Rights rightsOf(int64_t position);
std::string positionName(int64_t position);
// The name padded to three characters, for aligned lists.
std::string paddedPositionName(int64_t position);

// ---- Form checks ----

enum class Field { qq = 1, vx = 2, password = 3, declaration = 4, notice = 5, name = 6 };
// The refusal of the first rule the text breaks, or nothing. Lengths count characters.
std::optional<std::string> fieldError(std::string_view text, Field kind);

// The two forms whose texts are searched for spaces, backslashes and double quotes: the create
// form (name, VX, QQ, password, declaration) and the info dialog (VX, QQ, notice, declaration).
enum class Form { create, info };
std::optional<std::string> forbiddenCharacter(const std::vector<std::string>& fields, Form form);

// The info dialog's four texts (VX, QQ, notice, declaration) by their kinds, in that order.
std::optional<std::string> infoFieldsError(const std::vector<std::string>& fields);
// The create form: forbidden characters first, then the cost, then each field by its kind.
std::optional<std::string> createFormError(const std::vector<std::string>& fields, int64_t gold, int64_t createCost);

// An alliance number as a player types it: ASCII digits, blanks around them trimmed.
struct TypedID {
    std::optional<int64_t> id;
    std::string refusal;  // set when id is absent
};
TypedID typedAllianceID(std::string_view text);

// ---- Joining ----

inline constexpr int64_t kRandomJoinCoolSeconds = 10;
inline constexpr double kQueryFreshMs = 10000;

int64_t exitCanEnterTime(int64_t exitTime, int64_t coolTime);
// Refused before a random join or an application while the player may not join yet.
std::optional<std::string> rejoinRefusal(int64_t now, int64_t exitTime, int64_t coolTime);
inline bool queryIsFresh(double storedMs, double nowMs) {
    return nowMs - storedMs < kQueryFreshMs;
}

// ---- Levels (configuration table "alliance", one row per level) ----

int64_t topLevel();
struct LevelCaps {
    int64_t maxNum = 0, deputyNum = 0, eliteNum = 0;
};
LevelCaps capsOf(int64_t lv);
// The experience the next level needs; absent at the top level.
std::optional<int64_t> nextLevelExp(int64_t lv);
struct ExpBar {
    std::string text;  // "exp/need", or "MAX"
    double fill = 1;   // 0 to 1
};
ExpBar expBar(int64_t lv, int64_t exp);
// A level gained since the pair saved at the last visit of the same alliance.
inline bool levelUpShows(int64_t savedID, int64_t savedLV, int64_t allianceID, int64_t lv) {
    return savedID == allianceID && savedLV < lv;
}

// ---- Main screen's grid and the management menu ----

enum class Entry { management = 1, build, members, exchange, boss, battle, ranking };
struct GridEntry {
    Entry entry;
    int64_t badge = 0;  // pending applications, at most 99; 0 none
    bool highlight = false;
    bool grey = false;
};
struct GridState {
    Rights rights;
    int64_t enterNum = 0, buildID = 0, isOpenBoss = 0, isHintAllianceFight = 1;
    int64_t lv = 1, allianceFightOpenLv = 3;
    int isOpenAllianceFight = 1;
};
std::vector<GridEntry> gridEntries(const GridState& state);

enum class MenuEntry { info, applications, transfer, dissolve };
std::vector<MenuEntry> menuEntries(int64_t position, int isOpenAllianceAssign);

// ---- Members and positions ----

// Whether the player may open the position popup for a member.
inline bool offersPositionChange(int64_t memberPosition, int64_t ownPosition, const Rights& own) {
    return own.isChangeInfo && memberPosition > ownPosition;
}
struct PositionChoice {
    int64_t position = 0;
    std::string label;
    bool enabled = true;
    bool current = false;
};
// The buttons of the position popup, expel aside: the deputy only for the leader.
std::vector<PositionChoice> positionChoices(int64_t ownPosition, int64_t memberPosition, int64_t deputies,
                                            int64_t elites, const LevelCaps& caps);
// need: the total contribution position p asks for (absent: none).
std::optional<std::string> appointRefusal(int64_t position, int64_t ownPosition, std::optional<int64_t> need,
                                          int64_t memberContributionAll);
std::optional<std::string> expelRefusal(int64_t memberPosition, int64_t ownPosition);

// ---- Push messages ----

struct Push {
    int64_t type = 0;
    std::string text;
    bool dialog = true;  // type 5 shows none
    bool leaves = false;  // types 1 to 4: OK leaves the alliance scene, the handler never runs
};
// myMsg [type, params]; nothing for an absent, empty or malformed one.
std::optional<Push> pushMessage(const nlohmann::json& myMsg);

// ---- Ticker records [type, params, time text] ----

enum class Tone { plain, name, system, green };
struct Piece {
    std::string text;
    Tone tone = Tone::plain;
    bool operator==(const Piece&) const = default;
};
struct TickerText {
    std::vector<Piece> head, body;
};
// Names and texts players wrote stay pieces of their own: nothing in them is read as markup.
// Nothing for a type the ticker does not show.
std::optional<TickerText> tickerText(const nlohmann::json& record);
// The records the ticker shows, in order.
std::vector<nlohmann::json> shownRecords(const nlohmann::json& records);

// "5分钟前" and the like, for a last login.
std::string loginAgo(int64_t now, int64_t lastLogin);

// ---- Rankings ----

// The battle ranking's line for the player's own alliance: `rank` slot 2 is [place, score];
// with no place that is a number, place and score read "暂无名次".
struct BattlePlace {
    std::string place, score;
    bool ranked = false;
};
BattlePlace battlePlace(const nlohmann::json& rank);

}  // namespace scene::map::allianceRules
