#pragma once
// The daily invasion's model: the day's windows, the legion and boss states the server sends, the
// points, purchases and rankings, and which servants may attack. The screen keeps one model for
// the run; the boss's state is stamped with its game day so a client left running past midnight
// meets the next day's boss.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "scene/map/raidRules.h"

namespace scene::map {

namespace raid {

struct KillRecord {
    std::string nickName;
    int64_t wave = 0;
    std::optional<userModel::AwardEntry> award;
    int64_t honor = 0;
};
struct LegionState {
    int64_t wave = 0;   // from 1; above the legion rows once every wave is beaten
    int64_t dealt = 0;  // damage already dealt to the wave
    std::vector<ServantUse> uses;
    std::vector<KillRecord> kills;
};
struct AttackResult {
    int64_t outcome = 0;  // 0 the wave still stands
    int64_t points = 0;
    userModel::AwardList award;
};
// A ranking row: the nickname, the number (damage, score) or the text (kill time), and for the
// boss's live ranking the userID and honour title.
struct RankRow {
    std::string nickName;
    int64_t value = 0;
    std::string text;
    int64_t userID = 0;
    int64_t honor = 0;
};
struct AttackOutcome {
    int64_t outcome = 0;
    int64_t dealtAfter = 0;
    double percent = 0;
};

}  // namespace raid

class raidViewModel : public SceneModel {
  public:
    using Times = raid::Times;
    using Done = std::function<void()>;

    struct Data {
        raid::LegionState intoCropsData;
        bool hasLegion = false;
        raid::LegionState attackInfo;
        raid::AttackResult attackResult;
        std::vector<int64_t> bossBlood;  // [current, full]; empty until a boss reply
        std::string killerName;          // bossKiller position 1
        int64_t killerCount = 0;         // bossKiller position 2
        std::array<int64_t, 2> myInfo{};  // place, total damage
        std::vector<raid::ServantUse> servantInfo;
        std::vector<raid::RankRow> bossDamageRank;
        int64_t getPoint = 0;
        int64_t killBoss = 0;
        int64_t showRank = 0;
        int64_t myDamageRank = 0, myDamage = 0;
        std::vector<raid::RankRow> damageRank;
        bool hadCall140202 = false;
        int64_t bossRank = 0;
        userModel::AwardList bossAward;
        int64_t myPoint = 0;
        std::vector<std::array<int64_t, 2>> exchange;  // [sort, times]
        int64_t myRank = 0, myScore = 0;
        std::vector<raid::RankRow> scoreRank, killRank;
        int upDown = 0;
        int64_t bossDay = 0;  // the end of the game day the boss state belongs to
    } data;

    raidViewModel();

    void mappingEnter(const gNet::Reply* reply) override;
    static Times getStartOverTimeTable();

    // kind 1 legion window, any other the boss window.
    const std::vector<raid::ServantUse>& usesOf(int kind) const;
    int getServantStatus(int64_t servantID, int kind) const;
    std::map<int64_t, int> isBattle(int kind) const;
    std::set<int64_t> canBattle(int kind) const;
    std::vector<int64_t> getServantOrder(int kind, int order) const;
    // wave 0: the boss window.
    std::vector<int64_t> getNotCombat(int kind, int64_t wave = 0) const;
    raid::AttackOutcome adkValue(int64_t wave) const;
    static int getPage(int64_t killBoss) { return killBoss == 0 ? 1 : 3; }
    std::map<int64_t, int64_t> getHadExchangeDic() const;
    static raid::Split getIntergralNunInReward(const userModel::AwardList& list) {
        return raid::getIntergralNunInReward(list);
    }
    // Whether the boss is known dead for the model's day.
    bool bossDead() const { return !data.bossBlood.empty() && data.bossBlood[0] <= 0; }
    // Clears the boss's state when the game day moved on since it was stamped.
    void rollBossDay();
    // Takes the award the screens still show: its split, bossAward emptied.
    raid::Split takeBossAward();
    void flipUpDown();

    void reqIntoCrops(Done done);
    void reqAttackCrops(int64_t wave, int64_t servantID, Done done);
    void reqBoss(Done done);
    void reqBossFight(int64_t servantID, std::function<void(const userModel::AwardList&)> done);
    void reqDamage(Done done);
    void reqRank(Done done);
    void reqExchange(int64_t sort, Done done);
    void reqRestore(int64_t servantID, int kind, Done done);

  private:
    std::vector<raid::OwnedServant> ownedServants() const;
    void send(const char* cmd, nlohmann::json fields, std::function<void(const gNet::Reply&)> done);
    void mapBoss(const gNet::Reply& r);
};

}  // namespace scene::map
