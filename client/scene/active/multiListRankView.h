#pragma once
// The contest list: the contests inside their listing window, each with its running window, a
// status line refreshed every second and the way into the contest.
#include <map>
#include <memory>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/active/multiListRankViewModel.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace scene::active {

struct multiListRankNodes : ui::Nodes {
    ui::Node<engine::Group> gList{this, "gList"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gTop{this, "gTop"};
};

class multiListRankView : public LayoutScreen<multiListRankNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();

  private:
    void enter(const contest::Record& record);
    std::vector<contest::Record> listed_;
    // One status refresher per drawn row, by the row's position.
    std::map<int, std::function<void(int64_t now)>> refreshers_;
};

}  // namespace scene::active
