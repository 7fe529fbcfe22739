#pragma once
// The punitive expedition: the day's ladder of waves, the cards of the wave to fight, the fights
// and sweeps the server decides, the one-key prices, the ranking, and the melee's figures.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/gUI_melee.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"

namespace scene::map {

struct TaofaCard {
    int64_t npcID = 0;
    int64_t soldier = 0;
    userModel::AwardList awardFormat;
    int64_t npcPower = 0;
};

class taofaViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // The chapter that must be cleared first: open from the next one on.
    static constexpr int64_t kOpenChapter = 80;
    // The melee's own time limit.
    static constexpr double kMeleeMs = 30000;

    struct Data {
        int64_t curWaveNum = 3;
        int64_t maxWaveNum = 200;
        int64_t hisMaxWaveNum = 0;
        int64_t oneKeyNeedWave = 0;
        int64_t score = 0;
        int64_t userExp = 0;
        int64_t myScore = 0;
        std::vector<TaofaCard> npcList;
        std::optional<std::vector<int64_t>> oneKeyData;  // absent until asked in this visit
        int64_t refTime = 0;
        userModel::AwardList awardWin;
        int64_t awardExpAndScore[2] = {0, 0};  // merit gained, score gained
        int isWin = 0;
        int64_t npcCurSoldier = 0;
    } data;

    bool getIsOpen() const override;
    int64_t openChapter() const { return kOpenChapter; }
    static const nlohmann::json* getNpcConfig(int64_t npcID);
    // The melee's figure lists; the player's tiers follow the soldiers the record holds now.
    static gUI::melee::Figures getRoleFigure(int64_t mySoldier, int64_t enemySoldier);
    // The enemy's battle-figure sheet number: its npcID up to 6, else 7.
    static int enemyArt(int64_t npcID);

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // enemyID: the card's position in npcList (from 1).
    void reqFight(int64_t enemyID, std::function<void()> done);
    void reqEnterOneKey(std::function<void()> done);
    // done gets the number of waves advanced.
    void reqOneKeyFight(int64_t iWaveNum, std::function<void(int64_t)> done);
    void reqFightRank(std::function<void(const gNet::Reply&)> done);

    // The day the state belongs to has ended.
    bool dayOver() const;
    bool dayComplete() const { return data.curWaveNum > data.maxWaveNum; }
    bool oneKeyUnlocked() const { return data.oneKeyNeedWave <= data.hisMaxWaveNum; }
    // The soldiers a sweep up to wave w costs; absent outside the price list.
    std::optional<int64_t> oneKeyPrice(int64_t w) const;
};

}  // namespace scene::map
