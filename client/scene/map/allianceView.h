#pragma once
// The alliance scene: the no-alliance screen with its create form, search and joined popups,
// or the alliance's main screen (header, steward and bubble, notice panel, operation grid, chat
// bar, record ticker), and every alliance dialog above them: the effect and ranking popups, the
// management menu and its dialogs, the members, the daily build, the exchange shop and the boss
// raid. Everything lies in one content group (`gMain`), so switching screens closes the dialogs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/map/allianceViewModel.h"
#include "ui/module/group.h"
#include "ui/nodes.h"

namespace gUI {
class Dialog;
class RecordTicker;
class ChatGroup;
}  // namespace gUI

namespace scene::map {

struct allianceNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
};

class allianceView : public LayoutScreen<allianceNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    // ---- The two screens (allianceView.cpp) ----

    void noAllianceView();
    // The main screen, built afresh (after joining, creating or a transfer).
    void mainView();
    // What the other alliance screens call after their replies.
    void refresh();
    void refreshNotice();
    void refreshOperate();
    void onCloseListener();

    // ---- Joining (allianceViewJoin.cpp) ----

    void openCreate();
    void openSearch();
    void showJoined();

    // ---- Popups (allianceViewPopups.cpp) ----

    // kind 1 level up, 2 created, 3 transferred, 4 assigned; then runs after the popup closed.
    void showEffect(int kind, std::function<void()> then = {});
    // tab 1 the alliance list, 2 the battle ranking.
    void openRanking(int tab);
    // The alliance card of an alliance (0: the player's own).
    void openCard(int64_t allianceID, std::function<void()> onShow = {});

    // ---- Management (allianceViewManage.cpp) ----

    void openManage();
    void openResetPassword();

    // ---- Members, build, shop, bosses (allianceViewMembers.cpp, allianceViewEconomy.cpp,
    //      allianceViewBoss.cpp, allianceViewFight.cpp) ----

    void openMembers();
    void openBuild();
    void openShop();
    void openBossList();
    // The fight screen of the boss at list position i, with a servant chosen (0: none).
    void openFight(int64_t position, int64_t servantID);

  private:
    std::shared_ptr<allianceViewModel> m();
    engine::Group* main();
    // A panel of the main screen, or null when the no-alliance screen is shown.
    engine::Group* part(const char* name);

    // Main screen parts.
    void buildHeader(engine::Group* parent);
    void refreshHeader();
    void buildBubble(engine::Group* parent);
    void refreshBubble();
    void buildNotice(engine::Group* parent);
    void buildOperate(engine::Group* parent);
    void buildSteward(engine::Group* parent);
    void buildTicker(engine::Group* parent);
    void runEntry(allianceRules::Entry entry);
    void switchPanels(bool toGrid);
    // The boss list's rows, asked again (the list's refresh).
    void buildBossRows();
    void openBossOpening(int64_t position);
    void buildFightScreen(int64_t position);
    void attack(int64_t position);
    void endFight(int64_t position);
    void fightBlow(int64_t position, const allianceViewModel::Attack& a);
    void refreshServantArea(int64_t position);
    void openServantPicker(int64_t position);
    void openDamage(int64_t position, const std::string& killer, int64_t state);
    void showFightResult(int64_t position, const allianceViewModel::Attack& attack, std::function<void()> then);
    // The ranking's two tabs.
    struct RankingLists;
    void drawWarRanking(engine::Group& g, const std::shared_ptr<RankingLists>& s);
    void drawAllianceRanking(engine::Group& g, const std::shared_ptr<RankingLists>& s);
    // Management dialogs.
    void openInfo(engine::Group* layer);
    void drawInfoUpper(ui::Group& g, const std::weak_ptr<std::function<void()>>& redraw);
    void openRename(const std::weak_ptr<std::function<void()>>& redraw);
    void openApplications(engine::Group* layer, std::function<void()> onAnswer);
    void showApplications(engine::Group& layer, const std::vector<allianceViewModel::MemberRow>& reply,
                          const std::function<void()>& onAnswer);
    void slideAnswered(ui::Group& list, const std::shared_ptr<std::vector<allianceViewModel::MemberRow>>& rows,
                       const std::weak_ptr<std::function<void()>>& draw, const std::function<void()>& onAnswer,
                       int64_t userID, int opType);
    void openTransfer(engine::Group* layer);
    void confirmDissolve();
    void openPosition(int64_t userID, std::function<void()> redraw);

    bool gridShown_ = false;
    int64_t fightServant_ = 0;
    std::shared_ptr<gUI::RecordTicker> ticker_;
    std::weak_ptr<gUI::ChatGroup> chat_;
    std::weak_ptr<engine::Group> screen_, bossList_, fight_;
};

}  // namespace scene::map
