#pragma once
// The academy: the rooms list with the levels, create-room and join-by-number popups, and the
// study room with its desks, the quarrel show, the notices and the settlement. Everything the
// academy draws lies in one group, so building the main view also closes its panels.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "scene/map/academyViewModel.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace gUI {
class Dialog;
}

namespace scene::map {

struct academyNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
};

// A level of the academy in the levels popup (assets/json/academy/levelRow.json).
struct LevelRowNodes : ui::Nodes {
    ui::Node<engine::Group> gBg{this, "gBg"};
    ui::Node<engine::Group> gLevel{this, "gLevel"};
    ui::Node<engine::Text> txtEffect{this, "txtEffect"};
    ui::Node<engine::Text> txtNeed{this, "txtNeed"};
    ui::Node<engine::DisplayObject> imgRaised{this, "imgRaised"};
    ui::Node<engine::DisplayObject> imgLocked{this, "imgLocked"};
    ui::Node<engine::Text> txtLocked{this, "txtLocked"};
};
using LevelRow = ui::Row<LevelRowNodes>;

class academyView : public LayoutScreen<academyNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();

    // The study room over the list (isHasMap 1) or in its place (0); back runs `back` when the
    // player does not study there.
    struct RoomOptions {
        int64_t teamID = 0;
        int isHasMap = 1;
        int isCreate = 0;
        std::function<void()> back{};
    };
    void openRoom(const RoomOptions& options);
    // Rebuilds the desks and the notices of the open room from the model.
    void refresh();
    void refDown();
    void kickAnimation(int desk, std::function<void()> done);
    void showAccount(int isHasMap);

  private:
    std::shared_ptr<academyViewModel> m();
    engine::Group* main();
    // The rooms list.
    void buildRooms(engine::Group* parent);
    void buildRoom(engine::Group* parent, std::size_t index, double x, double y);
    void buildStrip(int strip, double y);
    void buildBottom(engine::Group* parent);
    void refreshBtn();
    void openLevels();
    void refreshRow(engine::Group* popup);
    void fillLevelRow(engine::Group* popup, LevelRow& row, const academyViewModel::Book& book);
    void playRaise(engine::Group* popup, LevelRow& row, int64_t bookID, const std::string& bookName);
    void openCreate();
    void openJoin();
    void showInquiry(engine::Group& result, const std::shared_ptr<gUI::Dialog>& dialog);
    void showCreated(engine::Group* room);
    // The room.
    void buildDesk(int desk);
    engine::ObjectPtr memberFigure(const academyViewModel::Member& member, bool owner);
    void sitDown(int desk);
    void rob(int desk);
    void afterRob(int desk, const academyViewModel::Member& member);
    void quarrel(const academyViewModel::Member& member, std::function<void()> done);
    void quarrelResult(gUI::Dialog& show, int64_t result, std::optional<int> outcome, const std::function<void()>& done);
    void roomEnded(int isHasMap);
    void setListShown(bool shown);

    std::shared_ptr<ui::CusScrollView> list_;
    std::shared_ptr<engine::Group> room_;
    int64_t roomTeam_ = 0;
    int64_t roomCoolTime_ = 0;
    double levelsScrollY_ = 0;
    // Figure and office of the member a quarrel was started against, for the kick.
    std::pair<int64_t, int64_t> kickFigure_{1, 1};
};

}  // namespace scene::map
