#pragma once
// The prison: the strip of caught prisoners, the current prisoner with its HP bar and taunts,
// the prestige bar, punishing with the plank and the award scatter, the prisoner cards and the
// brought-in pop-up.
#include <memory>
#include <string>

#include "gamelib/Screen.h"
#include "model/awardEntry.h"

namespace ui {
class Progress;
}

namespace scene::map {

class prisonerViewModel;
struct Prisoner;

// HP left, in hundredths of a per cent, truncated; 0 for a prisoner without punishments.
int64_t prisonerHpHundredths(int64_t maxTimes, int64_t fightTimes);
// "血量：66.66%" and the like.
std::string prisonerHpText(int64_t hundredths);

class prisonerView : public Screen {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();

    // The five taunt lines and the three tip lines the screen picks from.
    static const std::vector<std::string>& tauntLines();
    static const std::vector<std::string>& tipLines();

    // Opens the card of the caught prisoner at that position; the brought-in pop-up of it.
    void openCard(int64_t position);
    void openBroughtIn(int64_t position);

  private:
    std::shared_ptr<prisonerViewModel> m() const;
    void buildStrip();
    void buildHp(bool animate);
    void buildFigure();
    void buildPrestige(bool hideForHit);
    void punish();
    void onPunished(const userModel::AwardList& awards, bool tapHintShown);
    void scatter(const userModel::AwardList& awards);
    void setFigureLook(bool hit);

    engine::GroupPtr root_, strip_, hp_, figure_, prestige_, effects_;
    std::shared_ptr<ui::Progress> hpFront_, hpBack_;
    int figureBuilds_ = 0;
    int lastTip_ = -1;
};

}  // namespace scene::map
