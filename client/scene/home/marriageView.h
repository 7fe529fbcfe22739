#pragma once
// The marriage shrine: the adult children on two tabs (unmarried, married) with the selected
// child's panel, the incoming-proposals button, the announcements and the wedding show; the
// proposing and withdrawing dialogs; the candidate list, the incoming proposals, the child
// picker and the consent cost choice. Every shrine dialog lies in the screen layer, so a
// rebuild of the main view closes them all.
#include <functional>
#include <memory>
#include <optional>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "scene/home/marriageViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace scene::home {

struct marriageNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gRule{this, "gRule"};
    ui::Node<engine::Group> gLayer{this, "gLayer"};
    ui::Node<engine::Text> txtTitle{this, "txtTitle"};
};

// A proposal made to the player (assets/json/marriage/incomingRow.json).
struct IncomingRowNodes : ui::Nodes {
    ui::Node<engine::Group> gFigure{this, "gFigure"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtAttr{this, "txtAttr"};
    ui::Node<engine::Text> txtFather{this, "txtFather"};
    ui::Node<engine::Text> txtFee{this, "txtFee"};
    ui::Node<engine::Group> gCoin{this, "gCoin"};
    ui::Node<engine::Text> txtCost{this, "txtCost"};
};
using IncomingRow = ui::Row<IncomingRowNodes>;

// A match offered to a child (assets/json/marriage/candidateRow.json); the figure and the
// shared button are built into their groups.
struct CandidateRowNodes : ui::Nodes {
    ui::Node<engine::Group> gFigure{this, "gFigure"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtFather{this, "txtFather"};
    ui::Node<engine::Text> txtIdentity{this, "txtIdentity"};
    ui::Node<engine::Text> txtAttr{this, "txtAttr"};
    ui::Node<engine::Group> gMarry{this, "gMarry"};
};
// A child of the unmarried tab (assets/json/marriage/childRow.json).
struct ChildRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgS{this, "imgS"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtInfo{this, "txtInfo"};
    ui::Node<engine::Group> gIcon{this, "gIcon"};  // the proposal's state, pulsing
    ui::Node<ui::Button> btn{this, "btn"};
};
// A married child beside the spouse (assets/json/marriage/marriedRow.json).
struct MarriedRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgS{this, "imgS"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtIdentity{this, "txtIdentity"};
    ui::Node<engine::Text> txtAttr{this, "txtAttr"};
    ui::Node<engine::Text> txtSpouseName{this, "txtSpouseName"};
    ui::Node<engine::Text> txtSpouseIdentity{this, "txtSpouseIdentity"};
    ui::Node<engine::Text> txtSpouseAttr{this, "txtSpouseAttr"};
    ui::Node<engine::Text> txtInLaw{this, "txtInLaw"};
    ui::Node<engine::Text> txtDate{this, "txtDate"};
    ui::Node<ui::Button> btn{this, "btn"};
};

class marriageView : public LayoutScreen<marriageNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView(int tab = 1);
    // number: the announcement's position in tInformMarryChild, none for other callers.
    void showWedding(int childID, std::optional<int> number, std::function<void()> completion);

    void showMarryChooser(int childID, std::function<void()> completion);
    void showProposeDialog(int childID, std::function<void()> onSent);
    void stopMarry(int childID);
    void showCandidates(int childID);
    void candidateRow(engine::Group* g, std::size_t i, const OtherChild& o, int childID);
    void showIncomingProposals(std::function<void()> onClose);
    void fillIncomingRow(IncomingRow& row, int k, const std::function<void()>& onClose);
    void showChildPicker(int sex, int identityID, int64_t requestID, std::function<void()> completion);
    void showConsentCost(int childID, int64_t requestID, int index, std::function<void()> completion);

  private:
    std::shared_ptr<marriageViewModel> m();
    engine::Group* layer();
    void announce(std::size_t i);
    void showTab(int tab);
    void buildUnmarried();
    void buildMarried();
    void buildTop(int childID);
    // The top's parts, drawn in this order.
    void topName(engine::Group* g, const childModel::Child& c);
    void topStats(engine::Group* g, const childModel::Child& c);
    void topAction(engine::Group* g, const childModel::Child& c);
    void topBubble(engine::Group* g, const childModel::Child& c);
    void topCountdown(engine::Group* g, const childModel::Child& c);
    void buildMarriedTop(int childID);
    void fillChildRow(ChildRowNodes& n, int position);
    void fillMarriedRow(MarriedRowNodes& n, int position);
    // The shown tab's list, its rows from the layout, filled by the member.
    template <class N>
    void makeList(double rowHeight, const char* layout, void (marriageView::*fill)(N&, int));
    void selectRow(int position);
    void drawBadge();
    void afterOwnFlow(int childID);
    void stopResult(int childID, int64_t result, const userModel::AwardList& back);
    std::shared_ptr<gUI::Dialog> openBox(const std::string& name, double w, double h, const std::string& title);

    int tab_ = 1;
    int selected_ = 1;  // the selected row of the tab shown
    std::vector<int> list_;  // the shown tab's children, as taken at the build
    std::shared_ptr<engine::Group> main_, tabArea_, top_;
    std::shared_ptr<ui::ListView> rows_;
    std::shared_ptr<gUI::Tab> tabs_[2];
};

}  // namespace scene::home
