#pragma once
// The campaign screen: the chapter map with its stronghold pins, the top bar and the chapter's
// synopsis; the stories before a stronghold, the result panel, the no-soldier hint, the chapter
// intro and the prisoner reveal; the stronghold panel with its soldier melee (fightStronghold.cpp)
// and the boss panel with the servant selection (fightBoss.cpp).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_melee.h"
#include "scene/map/fightViewModel.h"
#include "ui/module/button.h"
#include "ui/module/group.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace scene::map {

// A servant in the boss's selection table (assets/json/fight/bossServantRow.json).
struct BossServantRowNodes : ui::Nodes {
    ui::Node<engine::Group> gHead{this, "gHead"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtLv{this, "txtLv"};
    ui::Node<engine::Text> txtAptitude{this, "txtAptitude"};
    ui::Node<engine::Text> txtFight{this, "txtFight"};
};
using BossServantRow = ui::Row<BossServantRowNodes>;

struct fightNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<engine::Group> gTitle{this, "gBack/gTitle"};
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Group> gHead{this, "gTop/gHead"};
    ui::Node<engine::Group> gOffice{this, "gTop/gOffice"};
    ui::Node<engine::Group> gInfluence{this, "gTop/gInfluence"};
    ui::Node<engine::Image> imgInfluenceTip{this, "gTop/imgInfluenceTip"};
    ui::Node<engine::Image> imgOfficeTip{this, "gTop/imgOfficeTip"};
    ui::Node<engine::Group> gResource{this, "gTop/gResource"};
    ui::Node<engine::Text> forceValue{this, "gTop/gResource/force/txtValue"};
    ui::Node<engine::Text> soldierValue{this, "gTop/gResource/soldier/txtValue"};
    ui::Node<ui::StrokeText> expValue{this, "gTop/gResource/exp/txtValue"};
    ui::Node<engine::Image> expBar{this, "gTop/gResource/exp/imgProgress"};
    ui::Node<engine::Group> gCenter{this, "gCenter"};
    ui::Node<engine::Group> gMap{this, "gCenter/gMap"};
    ui::Node<engine::Group> gBottom{this, "gBottom"};
    ui::Node<engine::Text> txtTitle{this, "gBottom/txtTitle"};
    ui::Node<engine::Text> txtContent{this, "gBottom/txtContent"};
};

class fightView : public LayoutScreen<fightNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    void createMainView();
    void refreshMainView(std::optional<int64_t> clearedStronghold = std::nullopt);
    void removeMainView();

    struct PassStoryOptions {
        int64_t bgID = 1;
        std::function<void()> onComplete{};
    };
    void showPassStory(PassStoryOptions options);

    struct FightResultOptions {
        bool isWin = false;
        userModel::AwardList award{};
        bool isAllGo = false;
        int isBoss = 0;
        int64_t isHurt = 0;
        std::function<void()> onComplete{};
    };
    void createFightResult(FightResultOptions options);
    void showWarmHint();
    void showChapterIntro(std::function<void()> followUp = {});
    struct PrisonerOptions {
        int64_t mapID = 0;
        double time = 400;
        std::function<void()> onComplete{};
    };
    void showPrisonerCaught(PrisonerOptions options);

    // The stronghold panel (fightStronghold.cpp).
    void createStrongHold(const nlohmann::json& row);
    void refreshStronghold();
    void refreshBattle();
    std::shared_ptr<gUI::melee::SoldierBattle> createSoldierBattle(gUI::melee::Options options);

    // The boss panel (fightBoss.cpp).
    std::shared_ptr<ui::Group> createBossView(int servantID);
    void refreshServant(int servantID = 0);
    void createServantSelect(std::function<void(int)> listener);
    void fillSelectRow(BossServantRow& row, int servantID, const std::function<void()>& closeSelect,
                       const std::function<void(int)>& listener);
    void showBossChat();

    // A melee seed for the next stronghold battles (replays in tests); absent: a fresh one.
    static void setMeleeSeedForTests(std::optional<std::uint32_t> seed);

  private:
    std::shared_ptr<fightViewModel> m() const;
    void refreshTop();
    void refreshChapterMap(std::optional<int64_t> clearedStronghold);
    std::shared_ptr<engine::Group> createKnives(engine::Group* parent, bool swinging);
    void stampStronghold(int64_t strongholdID);
    void openStronghold(const nlohmann::json* row);
    void showStoryLine(const std::shared_ptr<ui::Group>& dialog, const nlohmann::json& lines, std::size_t k);
    void closeStronghold(std::optional<int64_t> clearedStronghold);
    void startBattle();
    void onStrike(const std::string& side);
    void afterBattle(int kind, const userModel::AwardList& awards, int64_t strongholdID);
    void drawBossHp(double percent, bool animate);
    void attackBoss();

    std::vector<std::shared_ptr<ui::Group>> pins_;

    // The stronghold panel and the battle block now drawn.
    struct Battle {
        int64_t full = 0;            // E: the enemy's full soldiers at this step
        int64_t mySoldier = 0, enemySoldier = 0, fightValue = 0;
        int leftFigures = 0, rightFigures = 0;
        int leftStrikes = 0, rightStrikes = 0;
        std::string losing;          // "left" or "right" once the reply came
        int64_t myLoss = 0, enemyLoss = 0;
        std::shared_ptr<gUI::ProgressBar> myBar, enemyBar;
        std::shared_ptr<gUI::melee::SoldierBattle> melee;
    };
    std::shared_ptr<gUI::Dialog> stronghold_;
    struct StrongholdNodes;
    std::shared_ptr<StrongholdNodes> strongholdNodes_;
    nlohmann::json strongholdRow_;
    Battle battle_;

    // The boss panel.
    std::shared_ptr<ui::Group> boss_;
    int64_t bossFull_ = 0;
    int slotServant_ = 0;
    std::shared_ptr<gUI::ProgressBar> hpBar_, hpFrameBar_;
};

}  // namespace scene::map
