#pragma once
// The recharge-award screen: the daily recharge, the recharge rebate and the recharge days in
// three tabs, each tier claimed once it is reached, "前往充值" for the rest.
#include <memory>
#include <vector>

#include "engine/time/Timer.h"
#include "gamelib/Screen.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "ui/nodes.h"

namespace scene::active {

struct rechargeAwardNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

class rechargeAwardView : public LayoutScreen<rechargeAwardNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();
    void refreshRed();
    void selectTab(int tab);
    int tab() const { return tab_; }

  private:
    std::shared_ptr<rechargeAwardViewModel> m();
    void buildDaily(engine::Group* g);
    void buildRebate(engine::Group* g);
    void buildDays(engine::Group* g);
    void header(engine::Group* g, int category, const char* banner);
    // After a claim: the dots, then the tab afresh from the model.
    void claimed();

    int tab_ = 0;
    std::vector<int> shown_;  // the tab buttons shown, in their places
    engine::timer::TimerId timer_ = 0;
};

}  // namespace scene::active
