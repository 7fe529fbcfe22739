#pragma once
// The children screen: the card of the selected seat (mother, speech, figure, name, values,
// vitality, experience, the action), the seat list with its extension row, the seat count and
// the one-key bar; the level-up banner, the one-key tips and the adult reveal.
#include <functional>
#include <memory>
#include <optional>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "scene/home/childViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/listView.h"
#include "ui/nodes.h"

namespace scene::home {

struct childNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gCard{this, "gCard"};
    ui::Node<engine::Group> gList{this, "gList"};
    ui::Node<engine::Text> txtSeat{this, "txtSeat"};
    ui::Node<engine::Group> gOneKey{this, "gOneKey"};
    ui::Node<engine::Group> gRule{this, "gRule"};
};

// A seat of the list (assets/json/child/seatRow.json, a minor's; seatFreeRow.json, a free
// seat's; seatExtendRow.json, the row that builds one more).
struct SeatRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgS{this, "imgS"};
    ui::Node<ui::Button> btn{this, "btn"};
};
struct MinorSeatNodes : SeatRowNodes {
    ui::Node<engine::Group> gPlate{this, "gPlate"};  // the name plate of a child still unnamed
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtLv{this, "txtLv"};
    ui::Node<engine::Text> txtVitality{this, "txtVitality"};
};

class childView : public LayoutScreen<childNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView(int seat);
    void refreshViewState();

  private:
    std::shared_ptr<childViewModel> m();
    childModel::Child* selected();
    void buildCard();
    // The card's parts, drawn in this order.
    void cardBubble(engine::Group* g, const childModel::Child& c);
    void cardFigure(engine::Group* g, const childModel::Child& c);
    void cardName(engine::Group* g, const childModel::Child& c);
    void cardStats(engine::Group* g, const childModel::Child& c);
    void cardProgress(engine::Group* g, const childModel::Child& c);
    void cardAction(engine::Group* g, const childModel::Child& c);
    void cardTick(const childModel::Child& c);
    void buildList();
    void fillSeat(engine::DisplayObject& row, SeatRowNodes& seat, int k);
    void fillMinor(engine::DisplayObject& row, MinorSeatNodes& seat, int k);
    void buildOneKey();
    void drawVitality(const childModel::Child& c);
    void train();
    void oneKeyTrain();
    void oneKeyRestore();
    void restore(int childID);
    void exam(int childID);
    void extend();
    void openName(const childModel::Child& c);
    // What one training shows for the child on the selected seat, then the refresh.
    void afterTraining(int childID, int lvBefore, int64_t vitalityBefore, bool miracle,
                       std::function<void()> then);
    void levelUpBanner();
    void adultReveal(int childID);
    void stopVoice();

    struct Noted {
        int64_t force = 0, brains = 0, political = 0, charm = 0;
    } noted_;
    std::shared_ptr<engine::Group> card_;
    std::shared_ptr<ui::ListView> list_;
    std::shared_ptr<gUI::ProgressBar> bar_;
    std::optional<int> voice_;
    int64_t lastVitality_ = -1;
};

}  // namespace scene::home
