#pragma once
// The boss event: the main view (art, dates, countdown, the ways in), the fight view over it (boss,
// prop slot, uses and their animations, the box, top lists, ticker) and the popups of the shop
// and storage, the exchange and the rank awards. The event's art comes from its downloaded folder;
// a file it lacks is drawn from the bundled art of every event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/time/Timer.h"
#include "gamelib/Screen.h"
#include "ui/module/button.h"
#include "ui/module/group.h"
#include "scene/active/multiActiveViewModel.h"
#include "ui/nodes.h"

namespace gUI {
class Dialog;
class ProgressBar;
}  // namespace gUI

namespace scene::active {

namespace bossEvent {
// Greys a control and what it holds, or gives back its colours.
void grey(const engine::ObjectPtr& obj, bool on);
// Award icons in rows of four, a short row centred, the first row's centre at y.
void iconRows(engine::Group* parent, const userModel::AwardList& awards, double y);
}  // namespace bossEvent

struct multiActiveNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
    ui::Node<engine::Group> gFight{this, "gFight"};
    ui::Node<engine::Group> gEffect{this, "gEffect"};
};

class multiActiveView : public LayoutScreen<multiActiveNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView(int64_t activeID);
    // 091301, then the fight view over the main view; shopPropID is the storage's choice.
    void activeView(int64_t activeID, std::optional<int> shopPropID = std::nullopt);

    // The art file of the event: its downloaded folder, else the bundled one.
    std::shared_ptr<engine::Image> artImage(engine::Group* parent, const std::string& file, double x, double y,
                                            double w = 0, double h = 0);

  private:
    std::shared_ptr<multiActiveViewModel> m();
    std::string eventName() const;
    // Main view.
    void showStartCountdown(int64_t left);
    // Fight view.
    void buildMiddle();
    void buildBoss();
    void refreshSlot(std::optional<int> prop = std::nullopt);
    void useProp();
    void onUsed(int propID);
    void playUse(int propID, std::function<void()> ended);
    void showHit(engine::Group* layer, int kind, int64_t points, int64_t full);
    void playKindEffect(engine::Group& layer, int kind, const std::string& effect, const std::function<void()>& finish);
    void afterUse();
    void buildBox();
    void selectTab(int tab);
    void buildTicker();
    void showGain(int64_t points, std::function<void()> then);
    void dropEffect(const userModel::AwardEntry& award, double x, double y);
    // Popups.
    void openPropPopup(int openIndex, bool slotMode);
    void fillShop(engine::Group* content, const std::shared_ptr<gUI::Dialog>& dialog);
    void fillStorage(engine::Group* content, const std::shared_ptr<gUI::Dialog>& dialog, bool slotMode);
    void openExchange();
    void openRankAwards();
    void fillRankTab(engine::Group* content, int rankType);
    void buildRankBar(engine::Group* bar, int rankType);
    void addRankLine(engine::Group* bar, int rankType, const std::string& myRank);
    std::shared_ptr<std::function<void()>> claimStateEvaluator(const std::shared_ptr<ui::Button>& claim,
                                                                const std::shared_ptr<ui::Group>& state, int rankType);
    void armClaim(const std::shared_ptr<ui::Button>& claim, const std::shared_ptr<ui::Group>& state, int rankType,
                  const std::string& myRank, std::shared_ptr<std::function<void()>> evaluate);
    void openRankList(int rankType, std::function<void()> closed);
    void showCongratulation(const std::string& rank);

    int64_t activeID_ = 0;
    std::string folder_;
    std::optional<int> entryProp_, slotProp_;
    int tab_ = 1;
    std::shared_ptr<engine::Group> fight_, middle_, slot_, boss_, list_, strip_;
    std::shared_ptr<ui::Button> useBtn_;
    std::shared_ptr<gUI::ProgressBar> hpBar_;
    std::shared_ptr<engine::DisplayObject> hpText_;
    double stripWidth_ = 0, stripNextX_ = 0;
    nlohmann::json shownNotice_ = nlohmann::json::array();  // the ticker rows of the last build
    engine::timer::TimerId tickerTimer_ = 0, countdown_ = 0;
};

}  // namespace scene::active
