#pragma once
// The campaign's model: the opponent and boss records of the current chapter, the four campaign
// commands ("100100" to "100103"), their mapping into the player record, and what the campaign
// screens derive from the position and the chapter tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/gUI_melee.h"
#include "model/awardEntry.h"
#include "model/userModel.h"

namespace scene::map {

// Result kinds of a battle or boss reply, from the old and the new position.
enum JumType { kUnchanged = 1, kNewStep = 2, kNewStronghold = 3, kNewChapter = 4 };

class fightViewModel : public SceneModel {
  public:
    struct Npc {
        int64_t npcID = 0;
        int64_t soldier = 0;     // soldiers left, or the boss's HP left
        std::string passID;      // story mark: 3 digits chapter, 2 digits stronghold; "" none
    };
    struct BossEntry {
        int servantID = 0;
        int64_t fightCount = 0;
        int spent = 0;
    };
    struct Data {
        std::optional<Npc> npc;
        std::vector<BossEntry> servants;
        int upDown = 0;  // 0 strongest first, 1 weakest first
    } data;

    fightViewModel();

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    using Awards = userModel::AwardList;
    void reqFight(std::function<void(int kind, const Awards& awards)> done);
    struct BossResult {
        int kind = kUnchanged;
        Awards awards;
        int64_t hpLeft = 0;
        int64_t damage = 0;
    };
    void reqBoss(int servantID, std::function<void(const BossResult&)> done);
    void reqPassDrama(std::function<void()> done);
    // The restore of a spent servant with item 71; clears its spent flag on success.
    void reqRestore(int servantID, std::function<void()> done);

    // The result kind of a reply's position against the stored one.
    static int getJumType(const std::optional<userModel::MapPosition>& next);
    // A reply's `map`, or absent when it is not a well-formed position.
    static std::optional<userModel::MapPosition> toPosition(const nlohmann::json& map);

    static bool isComplete();
    static std::optional<userModel::MapPosition> getCurMap();
    static const nlohmann::json* getCurMapConfg();
    static const nlohmann::json* getPreCurMapConfg();
    static const nlohmann::json* getCurStrongholdConfig();
    // The first stronghold row of this chapter and stronghold.
    static const nlohmann::json* getStrongholdConfig(int64_t mapID, int64_t strongholdID);
    static std::vector<const nlohmann::json*> getChapterStrongholds(int64_t mapID);
    static const nlohmann::json* getNpcConfig(int64_t npcID);

    static int64_t getCurProgressSoldier();
    static int64_t getCurProgressForce();
    static int64_t getBossBlood();
    // Chapter and stronghold of the story mark.
    std::optional<std::pair<int64_t, int64_t>> getPassID() const;

    int getServantStatus(int servantID) const;
    std::set<int> canBattle() const;
    std::map<int, int> isBattle() const;
    std::vector<int> getServantOrder(int order) const;
    std::vector<int> getNotCombat() const;
    static gUI::melee::Figures getRoleFigure(int64_t mySoldier, int64_t enemySoldier);

    // Fixed texts.
    static const std::vector<std::string>& getFightDialogue();
    static const std::vector<std::string>& getBossChat();
    static const std::vector<std::string>& getWarmHintText();
    struct Point {
        double x = 0, y = 0;
    };
    // The pin of stronghold `strongholdID` on map image `imageID`: its offset from the map's centre.
    static std::optional<Point> getGCenterPoint(int64_t imageID, int64_t strongholdID);

    // Sets the order in the model and in the local save.
    void setUpDown(int upDown);

  private:
    BossEntry* entryOf(int servantID);
    const BossEntry* entryOf(int servantID) const;
    static Npc toNpc(const nlohmann::json& info, const std::optional<Npc>& before);
};

}  // namespace scene::map
