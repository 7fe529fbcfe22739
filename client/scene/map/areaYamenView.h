#pragma once
// The district court of the cross-server contest: the yamen's hall fought against the other
// district, with the two districts' result box, the contest details and chat, the hint box for
// those who do not take part and for the reward period, and the end of the event.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/time/Timer.h"
#include "scene/map/areaYamenViewModel.h"
#include "scene/map/yamenView.h"

namespace scene::map {

class areaYamenView : public yamenView {
  public:
    void create(const engine::composer::Params& params) override;
    // The hall of the district court; it takes the yamen's main view's place wherever that is
    // rebuilt (the pre-fight screen's back button, the end of a finished battle).
    void createMultiMainView();
    void createMainView() override { createMultiMainView(); }

  protected:
    std::string opponentName(const std::string& name) const override;
    bool showsOpponentScore() const override { return false; }
    bool checksRecord() const override { return false; }
    bool mayChallenge(const yamen::Notice& row) const override;
    bool battlesOpen() const override;
    bool showsLastChallenge() const override { return false; }
    bool showsHonour() const override { return false; }
    bool opensEmptyBoard() const override { return true; }
    std::string posterColour(const yamen::Notice& row) const override;
    std::pair<std::string, std::string> headlineColours(const yamen::KillHeadline& k) const override;
    void decorateHuntCard(engine::Group* card) override;

  private:
    std::shared_ptr<areaYamenViewModel> am() const;
    bool takesPart() const;
    void buildContent();
    void buildHint();
    void checkEvent();
    // A slot of the main group ("gContent", "gHint"), emptied; null without a main group.
    std::shared_ptr<engine::Group> emptiedSlot(const std::string& name) const;

    int64_t aEnd_ = 0, iEnd_ = 0;
    bool rewardSeen_ = false;  // this main view found the reward period
    bool firstReward_ = true;  // the reward period's start not yet handled on this main view
    bool endShown_ = false;    // the end dialog, once
    engine::timer::TimerId check_ = 0;
};

}  // namespace scene::map
