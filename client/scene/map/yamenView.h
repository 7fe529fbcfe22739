#pragma once
// The yamen: the hall with the day's servant and its bubble, the rival and verdict dialogs, the
// pre-fight screen with the buff shop, the duel replay, the result panel and the combo chest.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/map/yamenViewModel.h"
#include "engine/display/Text.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace gUI {
class Dialog;
}

namespace scene::map {

// A notice of the board's list (assets/json/yamen/noticeRow.json): the position badge, the
// poster's title picture, the wrapped notice and the challenge button are built into its groups.
struct NoticeRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPos{this, "gPos"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gTitle{this, "gTitle"};
    ui::Node<engine::Group> gNotice{this, "gNotice"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};

struct yamenNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
    ui::Node<engine::Group> gTop{this, "gTop"};
};

class yamenView : public LayoutScreen<yamenNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    // The hall; the pre-fight screen's back button and the end of a finished battle rebuild it.
    virtual void createMainView();
    void createRivalDialog(int64_t servantID, bool verdict = false);
    // Opens the buff shop at once when the flag is exactly false.
    void preFightView(std::optional<bool> openShop = std::nullopt);
    void createBuffView(std::function<void()> done);
    void buyBuff(int level, const yamen::BuffOffer& offer, std::function<void()> done, gUI::Dialog* d);
    void fightAnimations(bool isOver);
    void createFightEndView(std::function<void()> then);
    void createComboAwardView(int64_t target, std::function<void()> then = {});
    // The board along the bottom of the hall; rebuilt with every main view, closed.
    std::shared_ptr<engine::Group> createNoticeBoard(engine::Group* mainGroup);
    void createYamenRankView();
    // Mode 1 challenges, 2 takes revenge; opened in parent, the caller starts the battle on a pick.
    void createServantPicker(engine::Group* parent, std::function<void(int64_t)> pick, int mode);
    std::shared_ptr<engine::Group> createVisitView();
    void createHuntPicker(const std::string& name, int64_t userID);

  protected:
    // What the district court changes of the yamen's panels.
    // An opponent's name as the dialogs, the pre-fight screen and the visit lists show it.
    virtual std::string opponentName(const std::string& name) const { return name; }
    // Whether the opponent panel and the visit rows add the opponent's score.
    virtual bool showsOpponentScore() const { return true; }
    // Whether the replay stops at an attack the server recorded otherwise.
    virtual bool checksRecord() const { return true; }
    // Whether a board row offers its challenge, revenge and hunt buttons show, the last
    // challenger's block shows.
    virtual bool mayChallenge(const yamen::Notice& row) const;
    virtual bool battlesOpen() const { return true; }
    virtual bool showsLastChallenge() const { return true; }
    virtual bool showsHonour() const { return true; }
    // Whether a refreshed board without rows opens empty (else the hall is rebuilt).
    virtual bool opensEmptyBoard() const { return false; }
    // What the found player's card adds below its figure.
    virtual void decorateHuntCard(engine::Group*) {}
    // The colour of a board row's poster and of the headline's two names ("" the text's own).
    virtual std::string posterColour(const yamen::Notice&) const { return "orange"; }
    virtual std::pair<std::string, std::string> headlineColours(const yamen::KillHeadline&) const {
        return {"", "green"};
    }

    std::shared_ptr<yamenViewModel> m();
    // The names of visit rows as shown, in row order.
    template <class Row>
    std::vector<std::string> shownNames(const std::vector<Row>& rows) const;
    // The visits button at (x, y) with its unread badge.
    void buildVisits(engine::Group* g, double x, double y);
    void buildBubble(engine::Group* g, int state);
    void actOnState();
    std::shared_ptr<engine::Group> pre_;  // the pre-fight screen
    std::optional<int> weiwu_;

  private:
    void buildHall(engine::Group* g, int state);
    void startBattle(const yamenViewModel::Ready& ready);
    void buildOwnPanel(engine::Group* g);
    void duel(int slot);
    void runAttack(std::size_t k);
    void finishReplay();
    void refreshMain();
    void refreshBoard(bool open);
    void toggleBoard();
    std::shared_ptr<engine::Group> buildNoticeList();
    void fillNotice(NoticeRowNodes& n, const yamen::Notice& notice, int k);
    void challenge(int64_t userID, std::optional<int> index);
    void showVisitTab(int tab);
    void buildDefence(engine::Group* g);
    void buildEnemies(engine::Group* g);
    void revengeButton(engine::Group* g, int64_t enemyUserID);
    void buildHunt(engine::Group* g);
    void query(const std::string& typed);
    void refreshRole(bool show);

    std::shared_ptr<engine::Group> replay_;  // the duel replay
    std::shared_ptr<engine::Group> chain_;   // owns the replay's timers; removed to stop them
    duel::Outcome outcome_;
    bool replayOver_ = true;
    bool isOver_ = false;
    std::weak_ptr<engine::Group> board_;
    bool boardOpen_ = false;
    std::weak_ptr<engine::Group> visit_;  // the visit view's layer
    int64_t lookedUp_ = 0;                // the hunt's looked-up player
};

}  // namespace scene::map
