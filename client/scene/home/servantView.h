#pragma once
// The servant screen: the grid of unlocked servants and the servant detail overlay (figure,
// honour, level, attributes, levelling, promotion), with the books, skills and halos tabs and
// the book upgrade popup in its lower half.
#include <functional>
#include <memory>
#include <optional>

#include "gamelib/Screen.h"
#include "gamelib/gUI_controls.h"
#include "scene/home/servantViewModel.h"
#include "ui/loader.h"
#include "ui/module/cusScrollView.h"

namespace scene::home {

class servantView : public Screen {
  public:
    void create(const engine::composer::Params& params) override;

    void createView();
    void createServantDetail(int servantID, std::function<void()> onClose);
    void createBookUpLv(int bookID);

    // Refreshers other parts of the screen call.
    std::function<void()> refreshServant, refreshServantDetail, refreshServantTopDetail, refreshMoney,
        refreshBottom, refreshServantBook, refreshSkill, refreshHalo;

  private:
    std::shared_ptr<servantViewModel> m();
    servantModel::Servant* shown();
    void buildGrid();
    void buildTopPanel();
    void buildTabs();
    void fillBooks();
    void fillSkills();
    void fillHalo();
    void levelUp();
    void stepAnimation(int from, int to);
    void levelFlash();
    void haloFlash(int haloID);
    void openPromotion();
    void promotionShow();
    void openAttrSheet();
    void runGuidePages();
    std::shared_ptr<ui::CusScrollView> newTabScroll();

    std::shared_ptr<ui::LayoutRoot> root_, detail_;
    std::shared_ptr<engine::Group> gridHolder_, detailLayer_;
    std::shared_ptr<ui::CusScrollView> grid_;
    std::shared_ptr<gUI::ProgressBar> bar_;
    std::vector<std::shared_ptr<gUI::Tab>> tabs_;
    std::optional<int> voice_;
    int servantID_ = 0;
    int tab_ = 1;
};

}  // namespace scene::home
