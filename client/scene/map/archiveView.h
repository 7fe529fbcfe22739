#pragma once
// The achievements: a grid of every achievement with its ring and red dot; a tap opens the list of
// its levels in the common box, where the next level is claimed.
#include <cstdint>
#include <memory>

#include "gamelib/Screen.h"
#include "scene/map/archiveViewModel.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace ui {
class ListView;
}  // namespace ui

namespace scene::map {

struct archiveNodes : ui::Nodes {
    ui::Node<engine::Group> gGrid{this, "gGrid"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

class archiveView : public LayoutScreen<archiveNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createArchiveList(int64_t a);
    // Draws every grid cell again from the model.
    void refreshContent();

  private:
    std::shared_ptr<archiveViewModel> m();
    void createArchiveGrid();
    struct LevelList;
    void claimLevel(const std::weak_ptr<LevelList>& list, int64_t level);
    std::shared_ptr<ui::ListView> grid_;
};

}  // namespace scene::map
