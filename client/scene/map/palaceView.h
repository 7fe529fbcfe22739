#pragma once
// The palace: one honour title at a time with its holder (or a silhouette when vacant), the strip
// of title buttons, the arrows that step through them, a holder's card and the daily salary.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/map/palaceViewModel.h"
#include "ui/nodes.h"

namespace ui {
class CusScrollView;
class Button;
}  // namespace ui

namespace scene::map {

struct palaceNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
};

class palaceView : public LayoutScreen<palaceNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    // Titles of the strip, in order: those of the honour set whose button art exists.
    const std::vector<int64_t>& titles() const { return titles_; }
    int currentIndex() const { return index_; }

  private:
    std::shared_ptr<palaceViewModel> m();
    void buildStrip();
    void scrollStrip(double offset);
    std::shared_ptr<engine::Group> buildFigure(int64_t title);
    void switchTo(int k);
    void openCard(int64_t figureID, int64_t title);
    void buildSalary();
    void claimSalary();

    std::vector<int64_t> titles_;
    std::vector<std::pair<engine::DisplayObject*, engine::DisplayObject*>> lights_;  // {light, dark}
    std::shared_ptr<ui::CusScrollView> strip_;
    std::shared_ptr<engine::Group> figures_, figure_;
    int index_ = 1;
};

}  // namespace scene::map
