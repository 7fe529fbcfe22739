#pragma once
// City visits: the top bar, the street of twelve places that scrolls sideways, the bottom bar
// with luck, stamina and the visit buttons, the place popup, the relief popup with the
// auto-relief settings, the result card and the one-key result list.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/map/findViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/nodes.h"

namespace scene::map {

struct findNodes : ui::Nodes {
    ui::Node<engine::Group> gStreet{this, "gStreet"};
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Group> gBottom{this, "gBottom"};
    ui::Node<engine::Group> gRule{this, "gRule"};
    ui::Node<ui::Button> btnBack{this, "btnBack"};
};

// A luck flower row: ten slots, lit by tens of luck.
class LuckFlowers : public ui::Group {
  public:
    std::function<int64_t()> luck;
    void refresh();
    std::vector<engine::ObjectPtr> lit;
};

class findView : public LayoutScreen<findNodes> {
  public:
    // x of each place on the street, by place number.
    static constexpr int kStreetWidth = 3951;
    static constexpr int kStreetHeight = 950;
    static constexpr int kStreetOpen = -936;
    static double placeX(int place);
    // The scroll position that centres a place, held within the street.
    static double scrollTargetOf(int place);

    void create(const engine::composer::Params& params) override;
    void createMainView();

    std::shared_ptr<LuckFlowers> createLuckFlowers(int style);
    void createStreet();
    std::shared_ptr<engine::Group> streetBuilding(engine::Group* buildings, int i, const ui::ScrollRef& ref);
    void scrollToBuild(int place, std::function<void()> then);
    void showTouchEffect(int place, std::function<void()> then);
    void showPlaceIntro(int place);
    void refreshPoints();
    void showReliefView(std::function<void()> listener);
    struct ResultOptions {
        int fType = 4;
        std::string roleIndex;
        std::string bMarry, aMarry;
        nlohmann::json award = nlohmann::json::array();
        std::function<void()> onComplete{};
    };
    void showFindResult(int place, ResultOptions options);
    struct OneKeyOptions {
        std::vector<findViewModel::Outcome> tResult;
        std::vector<findViewModel::WifeEntry> tUnLockWife;
        std::function<void()> onComplete{};
    };
    void showOneKeyResult(OneKeyOptions options);

  private:
    std::shared_ptr<findViewModel> m();
    void createTopBar();
    void refreshTop();
    void refreshButtom();
    void oneKeyToggle(engine::Group* g);
    void visit();
    void oneKeyVisit();
    void restoreStamina();
    void showGuide(int page);
    void dimStreet(bool on);
    std::shared_ptr<ui::Group> blocker(const std::string& name);

    std::shared_ptr<ui::CusScrollView> street_;
    std::vector<std::shared_ptr<engine::Group>> builds_;  // by place - 1
    std::shared_ptr<LuckFlowers> flowers_;
    std::shared_ptr<engine::Group> topValues_;
    std::shared_ptr<engine::Text> txtPower_;
    std::shared_ptr<engine::Group> btnVisit_, btnRestore_, btnOneKey_;
    std::shared_ptr<engine::Group> streetDim_;
    int oneKeyRun_ = 0;
};

}  // namespace scene::map
