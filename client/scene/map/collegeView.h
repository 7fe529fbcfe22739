#pragma once
// The college: the seat panel (two tiles a row in a scroll), the seat count with the add-seat
// button, the one-key collect, the dispatch list and the collect effect.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "scene/map/collegeViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace gUI {
class Dialog;
}

namespace scene::map {

struct collegeNodes : ui::Nodes {
    ui::Node<engine::Group> gSeats{this, "gSeats"};
    ui::Node<engine::Text> txtSeat{this, "txtSeat"};
    ui::Node<engine::Group> gAdd{this, "gAdd"};
    ui::Node<engine::Group> gOneKey{this, "gOneKey"};
    ui::Node<engine::Text> txtNote{this, "txtNote"};
    ui::Node<ui::Button> btnBack{this, "btnBack"};
};

// A servant in the dispatch list (assets/json/college/dispatchRow.json).
struct DispatchRowNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtSkillExp{this, "txtSkillExp"};
    ui::Node<engine::Text> txtSent{this, "txtSent"};
};
using DispatchRow = ui::Row<DispatchRowNodes>;

class collegeView : public LayoutScreen<collegeNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void refreshSeat();
    void refreshBtn();
    void refreshOneKey();
    // Plays the collect effect on the tile of a seat; nothing when the tile is gone.
    void showEffect(int64_t seatID, const userModel::AwardList& award, const nlohmann::json& miracle);

  private:
    std::shared_ptr<collegeViewModel> m();
    void buildPanel();
    void buildTile(int64_t seatID);
    void openDispatch(int64_t seatID);
    void fillDispatchRow(gUI::Dialog& dialog, DispatchRow& row, const servantModel::Servant& servant, bool seated,
                         int64_t seatID);
    void addSeat();
    void oneKey();
    void collect(int64_t seatID);

    std::shared_ptr<ui::CusScrollView> panel_;
    // The seat panel's tiles by seat number.
    std::map<int64_t, std::shared_ptr<engine::Group>> tSeats;
    // Studying tiles still counting: seconds left by seat.
    std::map<int64_t, int64_t> counting_;
};

}  // namespace scene::map
