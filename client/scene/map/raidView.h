#pragma once
// The daily invasion ("map.raidView"): the main screen with the day's two windows, their
// countdowns and entries; the legion view and the boss view with the servant picker, the taunt,
// the notices and the result panel; the points shop, the rankings and the boss's damage ranking.
// Every view and panel lies in the scene's one group (`gRaid`), so leaving removes them all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/Timer.h"
#include "gamelib/Screen.h"
#include "model/awardEntry.h"
#include "scene/map/raidViewModel.h"
#include "ui/nodes.h"

namespace scene::map {

struct raidNodes : ui::Nodes {
    ui::Node<engine::Group> gRaid{this, "gRaid"};
};

class raidView : public LayoutScreen<raidNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    // ---- Main screen (raidView.cpp) ----
    void createMainView();

    // ---- Fights (raidFight.cpp) ----
    void createLegionView(int64_t servantID);
    void createRaidBossView(int64_t servantID);

    // ---- Panels (raidPanels.cpp) ----
    struct ResultOptions {
        int index = 1;  // 1 boss hit, 2 wave beaten, 3 boss killed, 4 ranking award, 5 wave stands
        bool isFinal = false;
        int64_t nPoint = 0;
        userModel::AwardList tAward;
        int64_t hurtValue = 0;
        int64_t level = 0;
        std::function<void()> listener;
    };
    void createRaidResultView(const ResultOptions& options);
    void createRaidExchangeView();
    void createRaidRankView();
    void createBossDamageRankView();

  private:
    std::shared_ptr<raidViewModel> m() const;
    engine::Group* root() { return nodes.gRaid.get().get(); }

    // Main screen.
    struct Window {
        std::string tip, value;
        bool tipGreen = false, valueRed = false;
        const char* music = nullptr;
        int state = 1;
        bool keepTexts = false;  // the texts stand as they were
    };
    Window getRaidWindowState(bool boss, int64_t now) const;
    void tickRaidWindows();
    void createRaidEntryView(int kind);
    void rebuildRaidMainView();
    void layoutWindowTexts();
    void enterWindow(int kind);

    // Fights.
    std::shared_ptr<engine::Group> fightView(const char* name);
    void drawField(engine::Group* view);
    void servantChoose(int64_t servantID);
    void drawSlot(int kind, int64_t servantID);
    void refreshServant(int64_t servantID);
    void refreshBottom();
    void attackLegion(int64_t wave, int64_t servantID);
    void attackBoss(int64_t servantID);
    void rebuildLegion(int64_t servantID);
    void createRaidServantPicker(int kind, std::function<void(int64_t)> listener);
    void showRaidTaunt(engine::Group* parent);
    std::shared_ptr<engine::Group> showRaidNotice(engine::Group* parent, int kind, std::function<void()> then = {});
    void startCountdown(const std::shared_ptr<engine::Group>& view, int64_t closesAt);
    void healthBar(engine::Group* parent, double share);

    // Panels.
    void fillExchange(engine::Group* box);
    void fillRank(engine::Group* box, int tab);

    std::weak_ptr<engine::Group> main_, content_;
    engine::timer::TimerId timrID_ = 0;
    raidViewModel::Times times_{};
    std::optional<int> prevBoss_, prevLegion_;
    bool hasEntry_ = false;
};

}  // namespace scene::map
