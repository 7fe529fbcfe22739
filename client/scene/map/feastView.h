#pragma once
// The banquet district: the player's host building, the houses of other players' banquets, the
// hall of one banquet with its seats, the take-a-seat and host dialogs, the search by number, the
// messages, the visit effects, the settlement and offline summary, the points shop and the ranking.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "scene/map/feastViewModel.h"
#include "ui/nodes.h"

namespace ui {
class CusScrollView;
}

namespace scene::map {

struct feastNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
    ui::Node<engine::Group> gTop{this, "gTop"};
};

// A card of the points shop (assets/json/feast/goodsCard.json): the icon, the discount badge and
// the button are built into its groups.
struct ShopCardNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Group> gDiscount{this, "gDiscount"};
    ui::Node<engine::Image> imgRed{this, "imgRed"};
    ui::Node<engine::Text> txtOne{this, "txtOne"};
    ui::Node<engine::Text> txtPrice{this, "txtPrice"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};

// The hall's host thanks: who thanks and what the guest received.
struct HostThanks {
    std::string name;
    int64_t figureID = 0, officeLV = 0, honorID = 0;
    userModel::AwardList tAward;
};

class feastView : public LayoutScreen<feastNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();
    void createSearchBar(engine::Group& main);
    void refOpenFeast();
    void refreshHouse();
    void createHoldView();

    std::shared_ptr<engine::Group> createFeastHall();
    void scrollToSeat(const std::shared_ptr<ui::CusScrollView>& scroll, engine::Group& desks, int64_t seats);
    void showHostSummary(const std::shared_ptr<engine::Group>& hallGroup, int64_t feastType);
    void refTop(bool pulse);
    void refDown();
    void refDesk();
    void refresh(bool pulse);
    void createJoinView(int64_t seat, const std::shared_ptr<engine::Group>& seatGroup, std::function<void()> onDone);

    void createSearchView(engine::Group* mainGroup);
    std::shared_ptr<engine::Group> createMessageView();
    void showGoingToFeast(const std::string& host, std::function<void()> onDone);
    void showHostThanks(const HostThanks& thanks, std::function<void()> onClose);
    void shakeSeat(const std::shared_ptr<engine::Group>& seat, std::function<void()> onDone);

    std::shared_ptr<engine::Group> showFeastReady(int64_t feastType);
    // Nothing when nobody came while the host was away.
    std::shared_ptr<engine::Group> showOfflineSummary(std::function<void()> onShown);
    std::shared_ptr<engine::Group> createSettlementView(int64_t feastType, std::function<void()> onClose);

    std::shared_ptr<engine::Group> createExchangeView();
    std::shared_ptr<engine::Group> createFeastRankView();

  private:
    std::shared_ptr<feastViewModel> m();
    std::shared_ptr<engine::Group> hall();
    void startWalkers(engine::Group* g);
    void startGreeters(engine::Group* g);
    void buildHouse(engine::Group* grid, const feast::HouseSlot& slot);
    void openHall();
    void closeHall();
    void takeSeat(int64_t seat, int64_t joinType, const std::shared_ptr<engine::Group>& seatGroup,
                  const std::shared_ptr<engine::Group>& dialog, std::function<void()> onDone);
    void fillShop(engine::Group* box);
    void fillCard(ShopCardNodes& n, int64_t position, const feast::Offer& offer);
    void buy(int64_t position);
    void refreshShop();
    void showMessageTab(int tab);
    void goToBanquet(int64_t userID, int64_t openTime, const std::shared_ptr<engine::Group>& dialog);

    std::weak_ptr<engine::Group> main_;     // the main screen's group
    std::weak_ptr<engine::Group> hall_;     // the open hall
    std::weak_ptr<engine::Group> shop_;     // the open shop's box
    std::weak_ptr<engine::Group> message_;  // the messages dialog
    bool mayJoin_ = false;
};

}  // namespace scene::map
