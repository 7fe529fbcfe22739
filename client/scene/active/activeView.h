#pragma once
// The welfare hub: one page at a time above a scrolling strip of tabs. The frame and the
// sign-in, first-recharge and card pages are in activeView.cpp, the VIP and information pages in
// activeViewPages.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "gamelib/Screen.h"
#include "scene/active/activeViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"

namespace scene::active {

class activeView : public Screen {
  public:
    void create(const engine::composer::Params& params) override;

    // What a page builder is handed: its 1-based position in the strip and the strip's refresh.
    struct PageOptions {
        int index = 1;
        std::function<void()> listener;
    };

  private:
    std::shared_ptr<activeViewModel> m() const { return model<activeViewModel>(); }
    const welfare::Tab* tabAt(int index) const;

    void createMainView(int opening);
    void refreshTabs();
    void selectTab(int index, bool withSound);
    void buildPage(int index);
    void setTitle(const std::string& path);

    // Pages.
    void createSign(const PageOptions& o);
    void createFirstCharge(const PageOptions& o);
    void createMonthCard(const PageOptions& o);
    void VIPWelfare(const PageOptions& o);
    void groupWelfare(const PageOptions& o);
    void weChatWelfare(const PageOptions& o);
    void createMiracle(const PageOptions& o);
    void createUnlock(const PageOptions& o);

    void signToday(std::weak_ptr<engine::Group> column);
    void buyCard(bool yearCard);
    void claimVip(int64_t level, welfare::Unlock unlock);

    // Shared pieces of the pages.
    engine::GroupPtr page() const { return content_; }
    std::shared_ptr<engine::Group> awardRow(const userModel::AwardList& list, double y, bool glow);
    // Stamps the claimed stamp at (x, y) of the page behind an input mask, then runs `then`.
    void stampAt(double x, double y, const std::string& name, std::function<void()> then);
    std::shared_ptr<ui::Button> textButton(const std::string& name, const std::string& text, double x, double y,
                                           std::function<void()> onTap);

    std::vector<welfare::Tab> tabs_;
    int selected_ = 0;
    engine::GroupPtr title_, content_;
    std::shared_ptr<ui::CusScrollView> strip_;
    std::vector<std::weak_ptr<ui::Button>> tabButtons_;
};

}  // namespace scene::active
