#pragma once
// The home hub: the courtyard with the household's figures, the two bars, the activity column,
// the main-mission strip, the chat bar, the notice board and the wife-unlock stories.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "ui/module/button.h"

namespace gUI {
class ActiveColumn;
class MissionStrip;
}  // namespace gUI
namespace ui {
class CusScrollView;
}

namespace scene::home {

// The nodes of "assets/json/homeView.json" the hub and its bars need.
struct homeNodes : ui::Nodes {
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Text> txtNickName{this, "gTop/txtNickName"};
    ui::Node<engine::Group> gHead{this, "gTop/gHead"};
    ui::Node<engine::Group> gInfluence{this, "gTop/gInfluence"};
    ui::Node<engine::Group> gOffice{this, "gTop/gOffice"};
    ui::Node<ui::Button> btnRecharge{this, "gTop/btnRecharge"};
    ui::Node<engine::Group> gResource{this, "gTop/gResource"};
    ui::Node<engine::Group> gBottom{this, "gBottom"};
    ui::Node<engine::Group> gButton{this, "gBottom/gButton"};
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

// The courtyard's offset range: 0 is its left end, -586 its right end (750 - 1336).
inline constexpr double kCourtyardWidth = 1336;
inline constexpr double kMinScrollX = 750 - kCourtyardWidth;
// Below this offset the right arrow hides (before the very end).
inline constexpr double kRightArrowHideAt = -447;

class homeView : public LayoutScreen<homeNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    // Redraws the nickname, influence and resources of the top bar.
    std::function<void()> refreshTopMsg = [] {};
    // Locks the courtyard where unlock hint 2 (children) or 3 (marriage) points; others nothing.
    void createHint(int id);

    std::shared_ptr<ui::CusScrollView> courtyard() const { return courtyard_; }

  private:
    void buildCourtyard(const std::shared_ptr<engine::Group>& back);
    void buildFigures(const std::shared_ptr<engine::Group>& layer);
    void buildClouds(const std::shared_ptr<engine::Group>& layer);
    void lockAt(double x);
    void onMove();

    std::shared_ptr<ui::CusScrollView> courtyard_;
    engine::ObjectPtr arrowLeft_, arrowRight_;
};

// The notice board once per run, else (and after it) the tutorial and hint triggers.
void showNoticeOrTriggers(homeView& view);
// The board's larger pictures when it is due, else none.
std::vector<std::string> noticeImages();
// The start-up triggers alone.
void runStartTriggers(homeView& view);
// The stories of the wives the enter reply unlocked, each closed by her arrival popup.
void playWifeStories(homeView& view, const std::vector<int>& wives);

}  // namespace scene::home
