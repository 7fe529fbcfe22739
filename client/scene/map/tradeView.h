#pragma once
// The trade voyage: the map strip of the day's cities in half-page windows, the boat sailing
// its routes, the houses of the current page and the trade dialog (tradeView.cpp), the contest
// of silver on the balance and its result panel (tradeBattle.cpp), the one-key chooser and the
// ranking (tradePanels.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Sprite.h"
#include "gamelib/Screen.h"
#include "model/awardEntry.h"
#include "ui/nodes.h"

namespace scene::map {

class tradeViewModel;

struct tradeNodes : ui::Nodes {
    ui::Node<engine::Group> gMap{this, "gMap"};      // the strip's window, behind the frame
    ui::Node<engine::Group> gFrame{this, "gFrame"};  // borders, title and the buttons
    ui::Node<engine::Group> gTop{this, "gTop"};      // brains and silver
};

class tradeView : public LayoutScreen<tradeNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    std::shared_ptr<tradeViewModel> m() const;

    // The strip's view offset V: the screen shows map y from -V to -V + 1334.
    double viewOffset() const;
    // The page each of the two backgrounds covers.
    int64_t backgroundPage(int k) const { return bgPage_[k]; }
    int64_t shownCity() const { return shown_; }
    std::shared_ptr<engine::Sprite> boat() const { return boat_; }
    // The contest's coin order and start offsets follow this (a replay in tests).
    std::mt19937 contestRandom{std::random_device{}()};

  private:
    // ---- The voyage map (tradeView.cpp) ----
    void createMainView();
    void refreshTop();
    void refreshBoatState();
    void moveBoat(int route, std::size_t leg, std::function<void()> onMoveMap);
    void refreshHouse();
    void buildHouse(const nlohmann::json& row, int64_t page);
    // Houses outside the view's window are not drawn.
    void cullHouses();
    void placeVoyageMap();
    void advanceVoyageMap();
    void coverPages(int64_t first);
    void scrollTo(double offset, double ms);
    void raiseBlocker();
    void dropBlocker();
    void createTradeDialog(const nlohmann::json& row, engine::ObjectPtr stamp, engine::ObjectPtr frame);
    void sailOn(int64_t j, engine::ObjectPtr stamp, engine::ObjectPtr frame);
    void refreshAll();
    int64_t restCity() const;
    // True (and the notice shown) once the day of the last reply has ended.
    bool refused();
    void showRefreshNotice();

    // ---- The contest and its result (tradeBattle.cpp) ----
    void createTradeBattle(const nlohmann::json& reply, const nlohmann::json& city, int64_t myLastMoney,
                           std::function<void()> onComplete);
    void createTradeResult(int iType, int64_t iWave, const std::string& name, const userModel::AwardList& award,
                           std::function<void()> listener);

    // ---- One key and the ranking (tradePanels.cpp) ----
    void createOneKeyView(std::function<void()> refresh);
    void createTradeRank(const nlohmann::json& reply);

    engine::GroupPtr strip_, houses_;
    std::shared_ptr<engine::Sprite> boat_;
    engine::ObjectPtr bg_[2];
    int64_t bgPage_[2] = {0, 1};
    engine::ObjectPtr oneKey_, hint_;
    std::weak_ptr<engine::DisplayObject> blocker_;
    int64_t shown_ = 1;
    struct HouseSpan {
        std::weak_ptr<engine::Group> group;
        double top, bottom;  // strip y of the marker's top and the plate's foot
        bool shown;
    };
    std::vector<HouseSpan> houseSpans_;
};

}  // namespace scene::map
