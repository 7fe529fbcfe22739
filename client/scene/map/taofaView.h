#pragma once
// The punitive expedition: the wave badge and its enemy cards, the top bar of force, soldiers and
// merit, the melee of a fight (taofaBattle.cpp), the result panel, the one-key chooser and the
// ranking (taofaPanels.cpp), and the notice once the day has turned.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/Screen.h"
#include "gamelib/gUI_melee.h"

namespace gUI {
class ProgressBar;
}

namespace scene::map {

class taofaViewModel;
struct TaofaCard;

class taofaView : public Screen {
  public:
    void create(const engine::composer::Params& params) override;

    // What a fight shows: the counts before it, the enemy, the wave, who won.
    struct BattleParams {
        int64_t npcID = 0;
        std::string npcName;
        int64_t npcSoldier = 0, npcPower = 0;
        int64_t mySoldier = 0, myPower = 0;
        int isLeftWin = 0;
        int64_t iWave = 1;
        std::function<void()> onComplete;
    };
    // The melee seed of the next battle (a replay in tests); absent: a fresh one.
    std::optional<std::uint32_t> meleeSeed;
    std::shared_ptr<gUI::melee::SoldierBattle> melee() const { return melee_.lock(); }

    void refresh();
    void refreshWithAnimation();
    std::shared_ptr<taofaViewModel> m() const;

  private:
    void createMainView();
    void refreshTop();
    void refreshMid();
    void buildCard(engine::Group* parent, const TaofaCard& card, int k, double y);
    void fightCard(int k);
    // True (and the notice shown) once the day of the state has ended.
    bool refused();
    void showRefreshNotice();

    void createTaofaBattle(BattleParams p);
    void createTaofaResult(int type, int64_t wave, const std::string& enemyName, std::function<void()> done);
    void createOneKeyView(std::function<void()> done);
    void createTaofaRank(const nlohmann::json& reply);

    engine::GroupPtr root_, top_, mid_;
    engine::ObjectPtr oneKey_, hint_;
    std::weak_ptr<gUI::melee::SoldierBattle> melee_;
};

// The wave badge 第n波 (n 1 when none): 155 x 45, centred on its origin.
engine::GroupPtr createWaveBadge(engine::Group* parent, int64_t n = 1);

}  // namespace scene::map
