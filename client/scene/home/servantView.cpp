// The servant screen and its grid of cards.
#include "scene/home/servantView.h"

#include <algorithm>
#include <string>

#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_labels.h"
#include "model/servantCard.h"
#include "model/userModel.h"

namespace scene::home {

namespace {

// In screen points the list spans y 224 to 1334, being 1110 high.
constexpr double kGridTop = 224, kGridH = 1110;
constexpr const char* kCellLayout = "assets/json/servant/servantCell.json";

}  // namespace

std::shared_ptr<servantViewModel> servantView::m() {
    return model<servantViewModel>();
}

// Looks the record up afresh on each call and gives null when no servant has that id, so callers
// must test the result. Code that waits for a reply calls it again instead of holding the old
// pointer.
servantModel::Servant* servantView::shown() {
    auto& all = userModel::data.servants;
    auto it = all.find(servantID_);
    return it == all.end() ? nullptr : &it->second;
}

// While levelling_ holds a copy, the top panel is drawn from that copy; otherwise this is shown(),
// null included.
servantModel::Servant* servantView::drawn() {
    return levelling_ ? &*levelling_ : shown();
}

// The grid is built first, so buildGrid reads the tutorial step before checkRun({5}) is called
// here.
void servantView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    createView();
    gGuide::checkRun({5}, owned([](bool) { gGuide::checkTrigger({6}); }));
}

// Can run again on the same screen: the old grid holder and count label are removed first, or a
// second set would lie over them.
void servantView::createView() {
    if (gridHolder_) gridHolder_->removeSelf();
    if (auto count = view()->findPath("txtCount")) count->removeSelf();
    gUI::label(view().get(), {.name = "txtCount",
                              .text = "门客数量：" + std::to_string(userModel::getUnLockServant().size()),
                              .x = 375,
                              .y = 170,
                              .size = 26,
                              .anchorX = 0.5});
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene(userModel::sceneData.inHome ? "home.homeView" : "map.mapView");
    });
    gridHolder_ = ui::newGroup(view().get());
    gridHolder_->name = "servantGrid";
    // Rebuilds the grid alone; the count label above it is made only in createView.
    refreshServant = owned([this] { buildGrid(); });
    buildGrid();
}

void servantView::buildGrid() {
    common::cleanGroups(gridHolder_, 0);
    // gridIDs_ must be refilled before the list is made: its size is the cell count, and fillCell
    // turns a cell number into a servant through it.
    gridIDs_.clear();
    for (const auto* s : m()->getUnLockServantsBySort()) gridIDs_.push_back(s->servantID);
    // Three cards of 220 x 300 to a line, 25 apart, 15 between lines.
    grid_ = ui::newListView(
        {.name = "grid",
         .width = 750,
         .height = kGridH,
         .cellWidth = 220,
         .cellHeight = 300,
         .columns = 3,
         .gapX = 25,
         .gapY = 15,
         .count = static_cast<int>(gridIDs_.size()),
         .bottomPadding = 20,
         .leftPadding = 20},
        ui::RowTemplate<servantCellNodes>{
            kCellLayout, owned([this](ui::Row<servantCellNodes>& row, int k) { fillCell(row, k); })});
    gridHolder_->insert(grid_);
    // The view is placed by its centre.
    grid_->x = engine::kContentWidth / 2;
    grid_->y = kGridTop + kGridH / 2;
    if (gGuide::guideID() == 5) grid_->setIsLocked(true);
    blinkFresh();
}

// Cells count from 1 and gridIDs_ from 0, so cell 1 takes gridIDs_[0]. A servant no longer in the
// records leaves the cell untouched.
void servantView::fillCell(ui::Row<servantCellNodes>& row, int k) {
    const int id = gridIDs_[static_cast<std::size_t>(k - 1)];
    auto& all = userModel::data.servants;
    auto it = all.find(id);
    if (it == all.end()) return;
    row.name = "cell" + std::to_string(id);
    // The card picture lies beneath the cell's tap area and dot.
    if (auto old = row.findChild("gCard")) old->removeSelf();
    if (auto card = it->second.newCardImg()) {
        card->name = "gCard";
        row.insert(1, card);
    }
    row.nodes.card->name = "card" + std::to_string(id);
    // The handler keeps the servant's id and not the cell number, so it still opens the right
    // servant if the order changes. Closing the detail runs the callback, which rebuilds the grid
    // with its new figures and dots.
    row.nodes.card->_onRelease = owned([this, id](const engine::Event&) {
        gGuide::checkRun({6});
        gMusic::playEffect("button");
        createServantDetail(id, owned([this] {
                                if (refreshServant) refreshServant();
                            }));
    });
    row.nodes.imgRed->isVisible = m()->isCanShowRed(id);
}

// Cards gained since the grid was last shown blink once; the grid goes to its last card.
void servantView::blinkFresh() {
    const auto fresh = m()->takeFreshServants();
    if (fresh.empty() || gridIDs_.empty()) return;
    for (std::size_t i = 0; i < gridIDs_.size(); ++i) {
        if (std::find(fresh.begin(), fresh.end(), gridIDs_[i]) == fresh.end()) continue;
        // Rows count from 1, hence i + 1: the servant at index 0 is in row 1.
        auto* cell = grid_->buildRow(static_cast<int>(i) + 1)->asGroup();
        auto frame = fix::newImage(cell, "assets/image/servant/cardFrame.png");
        if (!frame) continue;
        frame->name = "imgBlink";
        using engine::transition::to;
        // The delays chain the three fades: out from 500 to 1000 ms, in until 1500, out until
        // 2000. The frame ends invisible but stays in its cell.
        to(frame, {.props = {{"alpha", 0}}, .time = 500, .delay = 500});
        to(frame, {.props = {{"alpha", 1}}, .time = 500, .delay = 1000});
        to(frame, {.props = {{"alpha", 0}}, .time = 500, .delay = 1500});
    }
    gFunc::scrollToItem({.view = grid_, .item = grid_->buildRow(static_cast<int>(gridIDs_.size()))});
}

}  // namespace scene::home

REGISTER_SCREEN("home.servantView", scene::home::servantView, scene::home::servantViewModel,
                .layout = "assets/json/servant/servantView.json", .enter = "040100");
