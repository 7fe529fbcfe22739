#pragma once
// The recharge-award screen: the daily recharge, the recharge rebate and the recharge days in
// three tabs, each tier claimed once it is reached, "前往充值" for the rest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Timer.h"
#include "gamelib/Screen.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"

namespace scene::active {

struct rechargeAwardNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

// A tab's column of tier rows, each of its own height, built as they come into view; a hidden
// row takes no room. Rows are named "row" + their configuration row.
class TierColumn {
  public:
    struct Slot {
        int index = 0;
        double height = 0;
        bool shown = true;
        double top = 0;  // in the content, once laid out
        std::weak_ptr<engine::Group> row;
    };
    using Fill = std::function<void(engine::Group* row, int index)>;

    static std::shared_ptr<TierColumn> make(engine::Group* parent, const std::string& name, double gap,
                                            std::vector<Slot> slots, Fill fill);
    // Places the shown rows, sets the scrollable length, builds the rows in view.
    void layout();
    Slot* slot(int index);
    // The row of that configuration row, built now when it was not.
    std::shared_ptr<engine::Group> row(int index);
    double length() const { return length_; }
    // Brings the row's top to the top of the view (within the limits).
    void scrollTo(int index, double ms, std::function<void()> done = {});
    const std::shared_ptr<ui::CusScrollView>& view() const { return view_; }

  private:
    void buildInView();
    std::shared_ptr<ui::CusScrollView> view_;
    std::vector<Slot> slots_;
    double gap_ = 0, length_ = 0;
    Fill fill_;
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
    // The claims with their seal, their award rise and their masks (rechargeAwardClaims.cpp).
    void claimDaily(int index, int64_t rmb);
    void claimRebate(int index, int64_t rmb);
    void claimDays(int index, int64_t day);
    // Shows a hidden row: the column grows, scrolls down to it, then the toast.
    void reveal(int index, bool fade);
    std::shared_ptr<engine::DisplayObject> mask();

    int tab_ = 0;
    std::vector<int> shown_;  // the tab buttons shown, in their places
    engine::timer::TimerId timer_ = 0;
    std::shared_ptr<TierColumn> column_;
};

}  // namespace scene::active
