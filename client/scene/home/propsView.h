#pragma once
// The bag: every item the player holds in a grid, the detail of the chosen one, and its use with
// the dialog its rule picks and the popup that shows what it gave.
//   propsView.cpp           the screen, its tabs, the grid and the detail
//   propsViewUse.cpp        using an item: the count, the servant picker, what it gave
//   propsViewRoles.cpp      the rename card and the figure picker
//   propsViewSynthesis.cpp  the synthesis tab and its dialog
//   propsViewCostume.cpp    costumes: wearing, the show, the declaration
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/propsViewModel.h"
#include "ui/module/listView.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace scene::home {

// The layout's nodes the screen needs.
struct propsNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<ui::Group> gProps{this, "gProps"};
    ui::Node<ui::Group> gMaterial{this, "gMaterial"};
    ui::Node<ui::Group> gCloth{this, "gCloth"};
    ui::Node<engine::DisplayObject> imgTopBg{this, "gSceneBg/imgTopBg"};
    ui::Node<engine::Group> gDetailContent{this, "gDetailContent"};
    ui::Node<engine::Text> txtPropName{this, "gDetailContent/txtPropName"};
    ui::Node<engine::Text> txtPropNum{this, "gDetailContent/txtPropNum"};
    ui::Node<engine::Group> btnUse{this, "gDetailContent/btnUse"};
    ui::Node<ui::Button> btn{this, "gDetailContent/btnUse/btn"};
    ui::Node<ui::StrokeText> btnTip{this, "gDetailContent/btnUse/btnTip"};
    ui::Node<engine::Text> txtPropTip1{this, "gDetailContent/txtPropTip1"};
    ui::Node<engine::Text> txtEffect{this, "gDetailContent/txtEffect"};
    ui::Node<engine::Text> txtTimeTip{this, "gDetailContent/txtTimeTip"};
    ui::Node<engine::Text> txtTime{this, "gDetailContent/txtTime"};
    ui::Node<engine::Group> gPropImg{this, "gDetailContent/gPropImg"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

// A cell of the grid (assets/json/props/propCell.json): the item's icon and its tap area.
struct propCellNodes : ui::Nodes {
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<ui::Button> btn{this, "btn"};
};

// A servant the item can be used on (assets/json/props/pickerRow.json).
struct PickerRowNodes : ui::Nodes {
    ui::Node<engine::Group> gHead{this, "gHead"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtLevel{this, "txtLevel"};
    ui::Node<engine::Text> txtValue{this, "txtValue"};
};
using PickerRow = ui::Row<PickerRowNodes>;

class propsView : public LayoutScreen<propsNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void refreshContent(int tab);
    // Items gained by a use that the list did not hold yet go after its last item.
    void refreshAndAddProps(const userModel::AwardList& fresh);

  private:
    struct RecipeCell {
        nlohmann::json recipe;
        std::weak_ptr<engine::DisplayObject> glow;
    };
    struct FigurePicker;

    static propModel::Prop& record(int propID) { return userModel::data.props[propID]; }
    // The framed box of a popup, centred on its panel.
    static std::shared_ptr<ui::Group> frame(engine::Group* panel, double w, double h);

    // The grid and the detail (propsView.cpp).
    void buildGrid();
    void fillCell(ui::Row<propCellNodes>& row, int k);
    void showDetail(int propID);
    void startCountdown(const engine::ObjectPtr& icon, int propID);
    void setUpButton(const propModel::Prop& item);

    // Using an item (propsViewUse.cpp).
    void use(int propID);
    void byCount(int propID, std::function<void(int64_t)> then);
    void useCall(int propID, int64_t count, const std::string& attach,
                 std::function<void(const nlohmann::json&)> done);
    void showAwards(const std::string& name, int64_t count, const nlohmann::json& awards);
    void openServantPicker(int propID);
    void fillPickerRow(gUI::Dialog& d, PickerRow& row, int propID, int servantID);
    std::shared_ptr<gUI::Dialog> openWithSound(gUI::DialogOptions options);
    void openAwardBox(const std::string& name, int64_t count, const userModel::AwardList& awards);
    void openFigureBoard(const std::string& name, int64_t count, const userModel::AwardList& awards);

    // The rename card and the figure picker (propsViewRoles.cpp).
    void openRename(int propID);
    std::shared_ptr<gUI::Dialog> createRole(std::function<void(int)> onPick);
    void openFigurePicker(int propID);

    // Synthesis (propsViewSynthesis.cpp).
    void buildSynthesis();
    void refreshLights();
    void openSynthesis(const nlohmann::json& recipe);

    // Costumes (propsViewCostume.cpp).
    void setUpCostume(const propModel::Prop& item);
    void wear(int id, bool worn);
    void costumeShow(int id, int64_t before);
    static void costumeTitle(ui::Group& show, int id);
    static void costumeScroll(ui::Group& show, int id);
    void openDeclare(int propID);

    std::shared_ptr<gUI::Tab> tabs_[3];
    std::shared_ptr<ui::ListView> list_;
    std::vector<int> shown_;
    int shownID_ = 0;
    std::string timeTipText_;
    std::shared_ptr<std::function<void()>> countdown_;
    std::vector<RecipeCell> cells_;
    std::shared_ptr<engine::Image> red_;
    std::shared_ptr<gUI::CommonButton> editor_;
    double topBgHeight_ = 0;
    bool clothTab_ = false;
};

}  // namespace scene::home
