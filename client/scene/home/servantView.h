#pragma once
// The servant screen: the grid of unlocked servants and the servant detail overlay (figure,
// honour, level, attributes, levelling, promotion), with the books, skills and halos tabs and
// the book upgrade popup in its lower half.
//   servantView.cpp         the screen and its grid
//   servantViewDetail.cpp   the detail: its top panel, levelling and its animation, promotion
//   servantViewTabs.cpp     the detail's lower half: books, skills, halos
//   servantViewBook.cpp     the book upgrade popup
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "scene/home/servantViewModel.h"
#include "ui/loader.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/listView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace scene::home {

struct servantNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

// A card of the grid (assets/json/servant/servantCell.json); the card picture goes beneath it.
struct servantCellNodes : ui::Nodes {
    ui::Node<ui::Button> card{this, "card"};
    ui::Node<engine::DisplayObject> imgRed{this, "imgRed"};
};

// A book of the first tab (assets/json/servant/bookCell.json); its icon and stars go into
// their groups.
struct bookCellNodes : ui::Nodes {
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Text> txtBookName{this, "txtBookName"};
    ui::Node<engine::Group> gStars{this, "gStars"};
    ui::Node<engine::Text> txtBookAttr{this, "txtBookAttr"};
    ui::Node<engine::DisplayObject> imgRed{this, "imgRed"};
    ui::Node<ui::Button> btnBook{this, "btnBook"};
};

// A row of the skills or halo tab (assets/json/servant/skillRow.json, haloRow.json: one row,
// its texts named after the kind, "txtSkillName", "txtHaloCost"); its picture, sparkle and
// rise button go into their groups.
struct trainRowNodes : ui::Nodes {
    explicit trainRowNodes(const std::string& kind)
        : txtName{this, "txt" + kind + "Name"}, txtValue{this, "txt" + kind + "Value"},
          txtNext{this, "txt" + kind + "Next"}, txtCost{this, "txt" + kind + "Cost"}, txtMax{this, "txt" + kind + "Max"} {}
    ui::Node<engine::Group> gPicture{this, "gPicture"};
    ui::Node<engine::Group> gSparkle{this, "gSparkle"};
    ui::Node<engine::Text> txtCostHead{this, "txtCostHead"};
    ui::Node<engine::Text> txtName, txtValue, txtNext, txtCost, txtMax;
    ui::Node<engine::Group> gUp{this, "gUp"};
};
struct skillRowNodes : trainRowNodes {
    skillRowNodes() : trainRowNodes("Skill") {}
};
struct haloRowNodes : trainRowNodes {
    haloRowNodes() : trainRowNodes("Halo") {}
};

// The detail layout; the lower half (gBottom) holds the training tabs.
struct servantDetailNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Text> txtMoney{this, "money/txtValue"};
    ui::Node<engine::Group> gCenter{this, "gCenter"};
    ui::Node<engine::Group> gRole{this, "gCenter/gRole"};
    ui::Node<engine::Group> gHonor{this, "gCenter/gHonor"};
    ui::Node<engine::DisplayObject> imgServantBg{this, "gCenter/imgServantBg"};
    ui::Node<engine::Group> gServantRole{this, "gCenter/gServantRole"};
    ui::Node<engine::Text> txtName{this, "gCenter/txtName"};
    ui::Node<engine::Text> txtLv{this, "gCenter/txtLv"};
    ui::Node<engine::Text> txtAttr{this, "gCenter/txtAttr"};
    ui::Node<engine::Text> txtSpec{this, "gCenter/txtSpec"};
    ui::Node<engine::Text> txtForce{this, "gCenter/txtForce"};
    ui::Node<engine::Text> txtBrains{this, "gCenter/txtBrains"};
    ui::Node<engine::Text> txtPolitical{this, "gCenter/txtPolitical"};
    ui::Node<engine::Text> txtCharm{this, "gCenter/txtCharm"};
    ui::Node<engine::DisplayObject> imgProgress{this, "gCenter/imgProgress"};
    ui::Node<engine::Text> txtProgress{this, "gCenter/txtProgress"};
    ui::Node<ui::Button> btnGet{this, "gCenter/btnGet"};
    ui::Node<ui::Button> btnTba{this, "gCenter/btnTba"};
    ui::Node<engine::Text> txtBtnTip{this, "gCenter/txtBtnTip"};
    ui::Node<engine::DisplayObject> imgRedTba{this, "gCenter/imgRedTba"};
    ui::Node<ui::Button> btnPart{this, "gCenter/btnPart"};
    ui::Node<engine::Text> txtTitle{this, "gBottom/txtTitle"};
    ui::Node<engine::Text> txtTitleValue{this, "gBottom/txtTitleValue"};
    ui::Node<engine::Group> gScroll{this, "gBottom/gScroll"};
    ui::Node<ui::Group> gBtnAttr{this, "gBottom/gTabs/gBtnAttr"};
    ui::Node<ui::Group> gBtnSkill{this, "gBottom/gTabs/gBtnSkill"};
    ui::Node<ui::Group> gBtnHalo{this, "gBottom/gTabs/gBtnHalo"};
    ui::Node<engine::DisplayObject> redAttr{this, "gBottom/gTabs/gBtnAttr/imgRed"};
    ui::Node<engine::DisplayObject> redSkill{this, "gBottom/gTabs/gBtnSkill/imgRed"};
    ui::Node<engine::DisplayObject> redHalo{this, "gBottom/gTabs/gBtnHalo/imgRed"};
};

struct bookUpNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gFlower{this, "gBack/gFlower"};
    ui::Node<engine::Group> gTopTxt{this, "gTopTxt"};
    ui::Node<engine::Text> txtBookName{this, "gTopTxt/txtBookName"};
    ui::Node<engine::Text> txtAcademyLv{this, "gTopTxt/txtAcademyLv"};
    ui::Node<engine::Text> txtCurtAttr{this, "gTopTxt/txtCurtAttr"};
    ui::Node<engine::Text> txtCurtAttrValue{this, "gTopTxt/txtCurtAttrValue"};
    ui::Node<engine::Text> txtUpAttr{this, "gTopTxt/txtUpAttr"};
    ui::Node<engine::Text> txtUpAttrValue{this, "gTopTxt/txtUpAttrValue"};
    ui::Node<engine::Group> gBook{this, "gTopTxt/gBook"};
    ui::Node<engine::Group> gIcon1{this, "gBottom/gItem1/gIcon"};
    ui::Node<engine::Text> txtNeedNum1{this, "gBottom/gItem1/txtNeedNum"};
    ui::Node<engine::Text> txtUpRatio1{this, "gBottom/gItem1/txtUpRatio"};
    ui::Node<ui::Button> btnGet1{this, "gBottom/gItem1/btnGet"};
    ui::Node<engine::Group> gIcon2{this, "gBottom/gItem2/gIcon"};
    ui::Node<engine::Text> txtNeedNum2{this, "gBottom/gItem2/txtNeedNum"};
    ui::Node<engine::Text> txtUpRatio2{this, "gBottom/gItem2/txtUpRatio"};
    ui::Node<ui::Button> btnGet2{this, "gBottom/gItem2/btnGet"};
};

class servantView : public LayoutScreen<servantNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    void createView();
    void createServantDetail(int servantID, std::function<void()> onClose);
    void createBookUpLv(int bookID);

    // Refreshers other parts of the screen call.
    std::function<void()> refreshServant, refreshServantDetail, refreshServantTopDetail, refreshMoney,
        refreshBottom, refreshServantBook, refreshSkill, refreshHalo;

  private:
    struct BookUp;

    std::shared_ptr<servantViewModel> m();
    servantModel::Servant* shown();
    // What the top panel shows: the record, or the servant as the levelling animation has it.
    servantModel::Servant* drawn();

    // The grid (servantView.cpp).
    void buildGrid();
    void fillCell(ui::Row<servantCellNodes>& row, int k);
    void blinkFresh();

    // The detail (servantViewDetail.cpp).
    void wireDetail(std::function<void()> onClose);
    void buildTopPanel();
    void showLevelState(servantModel::Servant& s);
    void levelUp();
    void offerSilver();
    void stepAnimation(int from, int to);
    void levelFlash();
    void openPromotion();
    void promotionShow();
    void openAttrSheet();
    void runGuidePages();

    // The lower half (servantViewTabs.cpp).
    void buildTabs();
    void fillBooks();
    void fillBook(ui::Row<bookCellNodes>& row, int k);
    void fillSkills();
    void fillSkill(ui::Row<skillRowNodes>& row, int k);
    void fillHalo();
    void fillHaloRow(ui::Row<haloRowNodes>& row, int k);
    bool fillHaloSet(ui::Row<haloRowNodes>& row, servantModel::Servant& s);
    void fillHaloLevel(ui::Row<haloRowNodes>& row, const servantModel::Halo& halo);
    void upHalo(int haloID, const userModel::AwardEntry& cost);
    void haloFlash(int haloID);
    std::shared_ptr<ui::CusScrollView> newTabScroll();
    void placeTabScroll(const std::shared_ptr<ui::CusScrollView>& scroll);

    // The book upgrade popup (servantViewBook.cpp).
    void showBook(BookUp& up);
    void bookResult(const std::shared_ptr<BookUp>& up, bool success);
    void bookRises(const std::shared_ptr<BookUp>& up, int star);
    bool refuseAtCap(const BookUp& up);

    std::shared_ptr<servantDetailNodes> detail_;
    std::shared_ptr<gUI::Dialog> detailLayer_;
    std::shared_ptr<engine::Group> gridHolder_;
    std::shared_ptr<ui::ListView> grid_;
    std::vector<int> gridIDs_;  // the servants of the grid's cells, in order
    std::shared_ptr<gUI::ProgressBar> bar_;
    std::vector<std::shared_ptr<gUI::Tab>> tabs_;
    // The servant as the levelling animation shows it, a level at a time; the record keeps
    // its real level meanwhile.
    std::optional<servantModel::Servant> levelling_;
    std::optional<int> voice_;
    int servantID_ = 0;
    int tab_ = 1;
};

}  // namespace scene::home
