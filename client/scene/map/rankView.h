#pragma once
// The ranking hall: two double doors, the local rankings above and the cross-server ones below.
// Opening a door fetches its lists, slides the leaves apart and lays a panel over the hall with
// tabs, rows, the player's own standing and the day's worship, which opens the worship popup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/Screen.h"
#include "scene/map/rankViewModel.h"
#include "tools/life.h"
#include "ui/nodes.h"

namespace engine {
class Image;
}
namespace gUI {
class Tab;
}
namespace ui {
class Button;
class ListView;
}  // namespace ui

namespace scene::map {

struct rankNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
};

class rankView : public LayoutScreen<rankNodes> {
  public:
    using Opener = std::function<void()>;
    struct DoorOptions {
        std::string name;
        double iCountY = 0;
        std::string dodrPath_L, dodrPath_R, btnPath;
        std::function<void(Opener open)> beforeListener;
        std::function<void(Opener close)> onComplete;
        bool grey = false;
    };

    void create(const engine::composer::Params& params) override;
    void createMainView();
    std::shared_ptr<engine::Group> createDoor(const DoorOptions& options);
    void createLocalRankView(Opener close);
    void createCrossRankView(Opener close);

  private:
    // The parts of an open panel that its tabs rebuild.
    struct Panel {
        std::shared_ptr<engine::Group> layer, list, standing;
        std::shared_ptr<ui::Button> btnWorship;
        std::shared_ptr<engine::Image> imgWorshiped;
        std::vector<std::shared_ptr<gUI::Tab>> tabs;
        bool cross = false;
        int tab = 1;
        life::Token life;  // what a worship's reply serves
    };
    std::shared_ptr<Panel> panel_;
    std::shared_ptr<rankViewModel> m();
    std::shared_ptr<Panel> createPanel(const std::string& name, double fromY, const std::string& hint,
                                       const std::vector<std::string>& tabs, Opener close, bool cross);
    void showLocalTab(Panel& panel, int tab);
    void showCrossTab(Panel& panel, int tab);
    std::shared_ptr<ui::ListView> crossPlayers(Panel& panel, int total);
    std::shared_ptr<ui::ListView> crossAlliances(Panel& panel, int total);
    void setWorshiped(Panel& panel, bool worshiped);
    void worship(Panel& panel);
    void afterWorship(Panel& panel, const WorshipShow& show);
};

// The worship popup over parent: the figure, the typed speech, the gain; a tap closes it.
std::shared_ptr<engine::Group> createWorshipPopup(engine::Group* parent, const WorshipShow& show);

}  // namespace scene::map
