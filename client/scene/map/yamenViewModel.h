#pragma once
// The yamen's model: the day's cases, the battle under way with its duels, buffs and combo
// chest, the notice board, the ranking and the visit records. The screen keeps one model for the
// run, so the rival cache, the hide-buff choice and a loaded battle last between visits.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/reply.h"
#include "model/awardEntry.h"
#include "model/servantModel.h"
#include "wire/Duel.h"

namespace scene::map {

namespace yamen {

// Battle types, with the token each spends (0: none).
enum FightType : int { kRival = 1, kRevenge = 2, kChallenge = 3, kExtra = 4, kHunt = 5 };
int64_t tokenOf(int fightType);

inline constexpr int64_t kPickerLevel = 60;
inline constexpr int kSlots = 3;
inline constexpr int kChestCards = 6;

struct ComboRow {
    int64_t WinTimes = 0;
    int64_t levelID = 0;
};

struct BuffPrice {
    int64_t buffType = 0;
    int64_t levelID = 0;
    int64_t gold = 0;
    int64_t star = 0;
};

struct OpponentSlot {
    int64_t servantID = 0;  // 0: an empty slot that cannot be attacked
    int64_t lv = 0;
    int64_t honorLevel = 0;
};

struct BuffOffer {
    int64_t type = 0;  // 1 attack, 2 crit, 3 hit points
    double value = 0;  // percent
};

struct Notice {
    int64_t userID = 0;
    std::string name;
    int64_t servantID = 0;
    std::string beatenName;
    int64_t beaten = 0;
    std::string date;  // sent back as noticeDate
    int64_t all = 0;   // 0: beat some, else all
    int64_t honor = 0;
    int64_t streak = 0;
    int64_t fightType = 0;
    int64_t area = 0;  // the poster's district (cross-server boards)
};

struct KillHeadline {
    int64_t count = 0;
    std::string name;
    std::string beatenName;
    int64_t area = 0, beatenArea = 0;
};

struct Enemy {
    int64_t userID = 0;
    std::string name;
    int64_t score = 0;
    int64_t officeLV = 0;
    int64_t influence = 0;
    int64_t time = 0;
};

struct Defence {
    std::string name;
    int64_t score = 0;
    int64_t servantID = 0;
    int64_t beaten = 0;
    int64_t time = 0;
    int64_t change = 0;
    int64_t fightType = 0;
    int64_t all = 0;  // 1: every servant of the player beaten
    int64_t streak = 0;
};

struct HuntTarget {
    std::string name;
    int64_t honor = 0;
    int64_t figureID = 0;
    int64_t officeLV = 0;
    int64_t influence = 0;
    int64_t servants = 0;
    int64_t score = 0;
    int64_t rank = 0;
};

struct RankRow {
    std::string nickName;
    int64_t officeLV = 0;
    int64_t score = 0;
    int64_t honor = 0;  // 0 or 84: none
};

// One side of the last duel as the replay draws and computes it.
struct DuelRole {
    int64_t servantID = 0;
    int64_t maxHP = 0;
    duel::Fighter fighter;
};

struct MyInfo {
    double fightAdd = 0;
    double skillAdd = 0;
    int64_t curHP = 0;
    int64_t maxHP = 0;
    int64_t star = 0;
    int buyLevel = 0;
    std::vector<BuffOffer> buff;
    std::shared_ptr<servantModel::Servant> sModel;
};

struct EnemyInfo {
    std::string name;
    std::vector<OpponentSlot> servants;
    int64_t deadServantNum = 0;
    int64_t servantNum = 0;
    int64_t yamenIntegral = 0;
};

struct EffectInfo {
    int64_t seed = 0;
    std::array<int64_t, 3> result{};  // book experience, score change, stars
    std::vector<std::array<int, 2>> books;
};

struct FightInfo {
    MyInfo myInfo;
    EnemyInfo enemyInfo;
    EffectInfo fighgEffectInfo;
    int fightEnemyIndex = 0;
    DuelRole roleOne, roleTwo;
};

// A servant the pickers may send.
struct Candidate {
    int64_t servantID = 0;
    double bookAttr = 0;
};

// The pure rules, on rows in hand.
int getState(int64_t haveAccept, int64_t fightTimes, int64_t normalTimes, int64_t propTimes,
             int64_t nextFightTime, int64_t myServantID, int64_t now);
std::optional<int64_t> getCurNeedWinNum(const std::vector<ComboRow>& rows, int64_t kills);
bool isShowHint(const std::vector<ComboRow>& rows, int64_t kills, int64_t servantNum);
// Not yet sent first, then those sent today; each by book attribute, high first, ties by id.
std::vector<int64_t> orderServants(std::vector<Candidate> ascendingByID, const std::set<int64_t>& sent);
// Card 1 the reward, then five decoys drawn without repeat from the tier, refilled when used up;
// an empty tier leaves empty frames. draw(n) answers a position 1..n.
std::vector<std::optional<userModel::AwardEntry>> awardTable(const userModel::AwardEntry& reward,
                                                             const std::vector<userModel::AwardEntry>& tier,
                                                             const std::function<int(int)>& draw);
// 1..10, never the last one twice in a row.
int nextHurtPosition(int last, const std::function<int(int)>& draw);
extern const std::array<std::string_view, 10> kHurtTexts;
// Board rows as the server sends them ([12] the poster's district on a cross-server board).
std::vector<Notice> noticesOf(const reply::Value& list);

}  // namespace yamen

class yamenViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    struct Data {
        int64_t myServantID = 0;
        int64_t noReadVisitNum = 0;
        int64_t fightTimes = 0;
        int64_t nextFightTime = 0;
        int64_t haveAccept = 0;
        int64_t yamenIntegral = 0;
        int64_t fightType = 0;
        int64_t haveReceive = 0;
        int64_t lastCombo = 0;
        std::vector<int64_t> hadFightList;
        std::vector<yamen::Notice> noticeInfo;
        int64_t noticeConditions = 0;
        int64_t normalTimes = 4;
        int64_t propTimes = 0;
        int64_t isCallPreparations = 0;
        bool hasRival = false;  // a "130101" reply is cached
        int64_t enemyUserID = 0;
        std::string enemyName;
        bool isYaMenShow = false;
        int64_t lastChallengeID = 0;
        std::string lastChallengeName;
        std::optional<yamen::KillHeadline> killInfo;
        std::vector<yamen::Enemy> enemyInfo;
        std::vector<yamen::Defence> defendInfo;
        std::optional<yamen::HuntTarget> chaseInfo;
        int64_t myRank = 0;
        int64_t myScore = 0;
        std::vector<yamen::RankRow> playerRank;
        std::optional<userModel::AwardEntry> tAward;
        // The server's damage of each attack of the last duel; absent where unreadable.
        std::vector<std::optional<int64_t>> sequence;
        yamen::FightInfo fightInfo;
    } data;

    // Position 1..n from the ordinary random source (not the duel's); tests replace it.
    std::function<int(int)> draw;

    yamenViewModel();

    // At least 15 servants unlocked.
    bool getIsOpen() const override;

    int getState() const;
    int getState(int64_t now) const;
    // The caption of a battle under way; absent for other types.
    std::optional<std::string> getHaveAccept() const;
    std::set<int64_t> isBattle() const;
    std::vector<int64_t> getServantOrder() const;
    std::vector<int64_t> getServantChase() const { return getServantOrder(); }
    // The combo target for a kill count; absent without targets.
    std::optional<int64_t> getCurNeedWinNum(int64_t kills) const;
    // A chest is due at exactly the target.
    bool isChestDue(int64_t kills) const;
    bool isShowHint(int64_t kills) const;
    std::vector<std::optional<userModel::AwardEntry>> getAwardTable(int64_t target) const;
    std::vector<yamen::BuffPrice> getTempAttribute(int level) const;
    bool buffEnough(int level) const;
    std::string getHurtText();
    // Position (from 1) of the first notice posted by this player.
    std::optional<int> getNoticeInfoIndex(int64_t userID) const;
    static bool isCheck(std::string_view text);
    static std::string getVisitTime(int64_t time);
    const std::vector<yamen::Enemy>& getEnemyListTimes();
    const std::vector<yamen::Defence>& getDefendListTimes();
    static bool getIsFightFirst(int64_t ownLevel, int64_t enemyLevel, duel::Generator& random);

    // The duel servants as the replay computes them: books by the table's aptitude without the
    // academy's bonus; the own crit from skills 1 and 2, the opponent's as the server sent it.
    static yamen::DuelRole ownRole(const servantModel::Servant& battleServant, int64_t curHP, int64_t maxHP);
    static yamen::DuelRole enemyRole(const yamen::OpponentSlot& slot, int64_t hp, double critAdd, double critRatio,
                                     const std::vector<std::array<int, 2>>& books);
    // The last duel from its seed, roles and the battle's bonuses.
    duel::Outcome replayDuel() const;
    // The first attack (from 1) whose damage the server's record lacks or differs from.
    static std::optional<std::size_t> firstMismatch(const duel::Outcome& outcome,
                                                    const std::vector<std::optional<int64_t>>& sequence);

    // The configuration the rules read.
    static std::vector<yamen::ComboRow> comboRows();
    static std::vector<userModel::AwardEntry> comboReward(int64_t levelID);
    static std::vector<yamen::BuffPrice> buffRows(bool beforeFirstKill);

    // The commands and what their replies change (one request per command).
    void mappingEnter(const gNet::Reply* reply) override;
    void mappingMyServantModel(const reply::Value& servant);
    void mappingPreFightData(const reply::Value& reply);
    // True when the duel ended the battle.
    bool mappingFightData(const reply::Value& reply);

    // The rival of the day, from the cache when it holds one.
    void reqRival(std::function<void()> done);
    void reqEnterPreFight(std::function<void()> done);
    struct Ready {
        int fightType = yamen::kRival;
        int64_t enemyUserID = 0;
        int64_t servantID = 0;
        int index = 0;  // the challenged player's notice row (type 3)
    };
    // Checks the battle under way, asks for the token of the type, then starts the battle.
    void reqReady(const Ready& ready, std::function<void()> done);
    // done(isOver).
    void reqFight(int index, std::function<void(bool)> done);
    void reqBuff(int level, std::function<void()> done);
    void reqAward(std::function<void()> done, std::function<void()> onFail = {});
    void reqVisit(std::function<void()> done);
    void reqNotice(std::function<void(bool hasRows)> done, std::function<void()> onFail = {});
    void reqRank(std::function<void()> done);
    void reqEnemy(int64_t goalUserID, std::function<void()> done);

  protected:
    // What a district court changes of the yamen's commands: the body of a command named by its
    // yamen code, whether a board challenge names its notice row, and what every handled reply
    // (but the enter reply) adds to the model before its completion runs.
    virtual nlohmann::json command(std::string_view yamenCode) const;
    virtual bool namesNoticeRow() const { return true; }
    virtual void refreshData(std::string_view yamenCode, const reply::Value& reply);
    // The last "130101" reply, kept until a battle starts; a cached answer replays it.
    nlohmann::json rivalReply_;

  private:
    int lastHurt_ = 0;
};

}  // namespace scene::map
