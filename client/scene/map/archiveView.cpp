/*
 * Shows the achievements as a two-column grid of rings and, on a tap, the levels of one
 * achievement in a dialog where awards are claimed. The model holds the records, and the fillers
 * of both lists read it again at each filling, so a change appears after refillAll. An open dialog
 * has its own LevelList, which fixes the order of the levels and carries the next level from one
 * claim to the following drawing. A granted claim updates that state, stamps the row, shows the
 * awards and refills the table. The grid behind is refreshed when the dialog closes.
 */
#include "scene/map/archiveView.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/circleProgress.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"

namespace scene::map {

namespace {

// Title and progress give way to imgDone once the last level is claimed, and imgRed marks an award
// that can be claimed now.
struct CellNodes : ui::Nodes {
    ui::Node<engine::Group> gRing{this, "gRing"};
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Text> txtTitle{this, "txtTitle"};
    ui::Node<engine::Text> txtProgress{this, "txtProgress"};
    ui::Node<engine::Image> imgDone{this, "imgDone"};
    ui::Node<engine::Image> imgRed{this, "imgRed"};
};

// The button and imgNotReached are alternatives for the next level. imgStamp belongs to claimed
// levels and txtUndone to those after the next.
struct LevelNodes : ui::Nodes {
    ui::Node<engine::Image> imgNext{this, "imgNext"};
    ui::Node<engine::Text> txtCaption{this, "txtCaption"};
    ui::Node<engine::Text> txtProgress{this, "txtProgress"};
    ui::Node<engine::Text> txtAward{this, "txtAward"};
    ui::Node<ui::Button> btnClaim{this, "btnClaim"};
    ui::Node<engine::Image> imgNotReached{this, "imgNotReached"};
    ui::Node<engine::Text> txtUndone{this, "txtUndone"};
    ui::Node<engine::Image> imgStamp{this, "imgStamp"};
};

// The grid's height and its centre are both derived from this top edge, so changing it moves the
// top and leaves the bottom where it is.
constexpr double kGridTop = 170;
// The ring picture's size: the two halves the progress turns are cut from it.
constexpr int kRingSize = 150;

// Children count from 1, and removing the first moves the others up, so taking child 1 repeatedly
// empties the group.
void clear(engine::Group& g) {
    while (g.numChildren() > 0) g.child(1)->removeSelf();
}

// The row of one level: its caption, progress and award, and whether it is claimed, next or
// still to come.
void fillLevel(ui::Row<LevelNodes>& row, const archiveViewModel::Level& level, const archiveViewModel::Record& rec,
               int64_t a, int64_t next) {
    const int64_t v = level.level;
    // The rewardID field is used here as the progress the level needs. Without it the need is 0.
    const int64_t need = modelTables::intField(&level.row, "rewardID").value_or(0);
    auto& n = row.nodes;
    n.txtCaption->setText(std::to_string(v) + "." + modelTables::textField(modelTables::cfgRow("achieve", a), "name"));
    n.txtProgress->setText("(" + archiveViewModel::valueText(a, rec.progress) + "/" + archiveViewModel::valueText(a, need) +
                           ")");
    const auto* format = modelTables::field(&level.row, "rewardFormat");
    n.txtAward->setText("奖励：" + archiveViewModel::getAwardToStr(
                                       userModel::toAwardList(format ? *format : nlohmann::json::array())));
    // With claimed 3 and next 4, levels 1 to 3 are claimed, 4 is next and 5 is still to come. The
    // last clause covers the end of the line, where next stays on the final level: with claimed 5
    // and next 5, level 5 counts as claimed and no level is next.
    const bool claimed = v < next || v == rec.claimed || (v == next && rec.claimed >= v);
    const bool isNext = !claimed && v == next;
    const bool reached = rec.progress >= need;
    n.imgNext->isVisible = isNext;
    n.btnClaim->isVisible = isNext && reached;
    n.imgNotReached->isVisible = isNext && !reached;
    // Claimed, next and still to come exclude one another, so a row shows the stamp, this text, or
    // the button or its "not reached" picture.
    n.txtUndone->isVisible = !claimed && !isNext;
    n.imgStamp->isVisible = claimed;
    const char* colour = claimed ? "lightWhite" : isNext ? "lightWhite" : "color1";
    gUI::paintLabel(*n.txtCaption, colour);
    gUI::paintLabel(*n.txtAward, colour);
    // Green or red appears on the next level alone, and the other rows keep the colour of their
    // caption.
    gUI::paintLabel(*n.txtProgress, isNext ? (reached ? "green" : "red") : colour);
    gColor::setEffect(&row, !claimed && !isNext ? "filter.grayscale" : "");
}

}  // namespace

// The state of an open level list: its order, fixed at opening, and the next level.
struct archiveView::LevelList {
    int64_t a = 0;
    // Row k of the table is entry k - 1 here, so the order must not change while the dialog is
    // open.
    std::vector<archiveViewModel::Level> levels;
    int64_t next = 0;
    std::shared_ptr<ui::ListView> table;
    // Empty until the first claim. After a refused claim it stays here hidden, and the next claim
    // uses it again.
    std::shared_ptr<engine::DisplayObject> blocker;
};

std::shared_ptr<archiveViewModel> archiveView::m() {
    return model<archiveViewModel>();
}

void archiveView::create(const engine::composer::Params& params) {
    // The model takes the enter data before the grid is built, because the grid's cell count and
    // contents come from the model.
    m()->mappingEnter(enterData(params));
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    createArchiveGrid();
}

void archiveView::createArchiveGrid() {
    const int count = static_cast<int>(m()->data.archivement.size());
    grid_ = ui::newListView(
        {.name = "grid", .width = 720, .height = 1334 - kGridTop - 20, .cellWidth = 360, .cellHeight = 200,
         .columns = 2, .count = count, .rowName = "cell"},
        ui::RowTemplate<CellNodes>{"assets/json/archive/archiveCell.json", owned([this](ui::Row<CellNodes>& row, int k) {
                                       // The cell number is used directly as the achievement's key
                                       // for the record, the table row and the icon's file name.
                                       const int64_t a = k;
                                       auto model = m();
                                       const auto* rec = model->record(a);
                                       if (!rec) return;
                                       const auto [next, target] = model->getArchiveLevel(a);
                                       auto& n = row.nodes;
                                       // A cell is filled again on each refresh, so the old icon
                                       // and its button are removed first. The ring group gets the
                                       // same treatment.
                                       clear(*n.gIcon);
                                       fix::newImage(n.gIcon.get().get(), "assets/image/other/archive_icon_" + std::to_string(a) + ".png")
                                           ->name = "imgIcon";
                                       auto btn = ui::newPressArea(n.gIcon.get().get(), "btnIcon", 130, 130, grid_);
                                       btn->_onRelease = owned([this, a](const engine::Event&) {
                                           gMusic::playEffect("button");
                                           createArchiveList(a);
                                       });
                                       clear(*n.gRing);
                                       auto ring = ui::newCircleProgress({.path = "assets/image/other/archive_ring.png",
                                                                          .resourceWidth = kRingSize,
                                                                          .resourceHeight = kRingSize});
                                       ring->name = "ring";
                                       n.gRing->insert(ring);
                                       ring->setValue(model->ringPercent(a));
                                       // The next level equals the last claimed one when nothing
                                       // is left to claim, the same rule fillLevel uses. Claimed 3
                                       // with next 4 is therefore not done.
                                       const bool done = rec->claimed == next;
                                       n.txtTitle->setText(modelTables::textField(modelTables::cfgRow("achieve", a), "title"));
                                       n.txtProgress->setText(archiveViewModel::valueText(a, rec->progress) + "/" +
                                                              archiveViewModel::valueText(a, target));
                                       const bool reached = target <= rec->progress;
                                       gUI::paintLabel(*n.txtProgress, reached ? "green" : "red");
                                       n.txtTitle->isVisible = n.txtProgress->isVisible = !done;
                                       n.imgDone->isVisible = done;
                                       // The red mark needs both conditions, since a finished
                                       // achievement also has its target reached.
                                       n.imgRed->isVisible = !done && reached;
                                   })});
    nodes.gGrid->insert(grid_);
    grid_->refillAll();  // the icons' buttons hand their drags to the grid, known only now
    grid_->x = 375;
    // The grid is placed by its centre. Its height is 1334 - 170 - 20 = 1144, so the centre is 170
    // + 572 = 742 and the bottom edge 1314.
    grid_->y = kGridTop + (1334 - kGridTop - 20) / 2;
}

void archiveView::refreshContent() {
    if (grid_) grid_->refillAll();
}

void archiveView::createArchiveList(int64_t a) {
    auto list = std::make_shared<LevelList>();
    list->a = a;
    list->levels = m()->getArchiveDetailList(a);
    list->next = m()->getArchiveLevel(a).first;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "archiveList", .maskAlpha = 0.7, .owner = owner()});
    // The dialog owns the list state, while the claim buttons hold it weakly, so the state goes
    // with the dialog.
    dialog->keep(list);
    auto* p = dialog->panel.get();
    auto box = gUI::createCommonBox(675, 878);
    box->root->name = "box";
    p->insert(box->root);
    box->root->x = box->root->y = 0;
    gUI::label(p, {.name = "txtTitle", .text = modelTables::textField(modelTables::cfgRow("achieve", a), "title"),
                   .y = -440, .size = 30, .anchorX = 0.5});
    // The state holds the table, the table its rows, and a row its claim handler. A strong pointer
    // in that handler would close the ring and keep them all alive.
    std::weak_ptr<LevelList> weak = list;
    list->table = ui::newListView(
        {.name = "levels", .width = 600, .height = 760, .cellHeight = 155, .count = static_cast<int>(list->levels.size()),
         .rowName = "level"},
        ui::RowTemplate<LevelNodes>{
            "assets/json/archive/archiveLevel.json",
            dialog->bind(life::with(list, [this, weak](LevelList& l, ui::Row<LevelNodes>& row, int k) {
                if (k < 1 || k > static_cast<int>(l.levels.size())) return;
                const auto& level = l.levels[static_cast<size_t>(k - 1)];
                const auto* rec = m()->record(l.a);
                if (!rec) return;
                fillLevel(row, level, *rec, l.a, l.next);
                // The level's own number is passed, not the row number, because the claim and the
                // later search for the row both go by level.
                row.nodes.btnClaim->_onRelease = owned([this, weak, v = level.level](const engine::Event&) { claimLevel(weak, v); });
            }))});
    p->insert(list->table);
    list->table->x = 0;
    list->table->y = 15;
    auto close = box->root->findPath("btnClose");
    if (close)
        dialog->closeOn(close, owned([this, dropBlocker = life::with(list, [](LevelList& l) {
                                          // A refused claim left its blocker hidden over the scene.
                                          if (!l.blocker) return;
                                          l.blocker->removeSelf();
                                          l.blocker.reset();
                                      })] {
            gMusic::playEffect("button");
            dropBlocker();
            // Claims made in the dialog change the ring, the progress and the red mark of the cell
            // behind it.
            refreshContent();
        }));
}

// The claim of level v: the table stops under the blocker; the request then runs behind the
// queue's own spinner, so a refused claim leaves the list as it was, usable. A granted one stamps
// the row, then the awards show and the table is drawn again.
void archiveView::claimLevel(const std::weak_ptr<LevelList>& list, int64_t v) {
    auto l = list.lock();
    if (!l) return;
    gMusic::playEffect("button");
    if (!l->blocker) {
        // The blocker is put on the scene and not into the dialog, so closing the dialog doesn't
        // take it along and it has to be removed separately.
        l->blocker = ui::newMaskLayer(view().get());
        l->blocker->name = "claimBlocker";
    }
    l->blocker->isVisible = true;
    l->table->scrollToPosition({.time = 0});
    l->blocker->isVisible = false;
    // The last step of a granted claim: the rows are drawn with the new next level, and then the
    // blocker is dropped.
    const auto redraw = life::with(list, [](LevelList& l) {
        l.table->refillAll();
        if (l.blocker) l.blocker->removeSelf();
        l.blocker.reset();
    });
    m()->reqArchiveAwards(l->a, v, owned(life::with(list, [this, list, v, redraw](LevelList& l, const userModel::AwardList& awards) {
        // From here until redraw the blocker covers the scene, so the stamp and the awards play
        // out before another claim can be tapped.
        if (l.blocker) l.blocker->isVisible = true;
        // The model is asked again after the grant, and the following refill uses this value to
        // move the claim button on to the next level.
        l.next = m()->getArchiveLevel(l.a).first;
        // The search gives a position from 0 and rows count from 1, so a level at index 2 is row
        // 3. The row may not be built at that moment, hence the null checks that follow.
        auto built = l.table->rowAt(static_cast<int>(
            std::find_if(l.levels.begin(), l.levels.end(), [v](const auto& x) { return x.level == v; }) - l.levels.begin() + 1));
        auto* r = built ? static_cast<ui::Row<LevelNodes>*>(built.get()) : nullptr;
        // The button is hidden by hand because the row isn't refilled until the stamp has landed.
        if (r) r->nodes.btnClaim->isVisible = false;
        animations::sealEffect({.group = view().get(),
                                .obj = r ? r->nodes.imgStamp.get() : nullptr,
                                .onListener = owned(life::with(list, [this, awards, redraw](LevelList& l) {
                                    auto effect = gUI::createAwardFullEffect(awards);
                                    effect->name = "claimEffect";
                                    view()->insert(effect);
                                    // The effect is centred on the scene: 667 is half of the 1334
                                    // height the grid is laid out for.
                                    effect->x = 375;
                                    effect->y = 667;
                                    timelib::after(10, l.table, redraw);
                                }))});
    })));
}

// Pairs the view with the model that m() returns and with the layout that supplies the close
// button and the grid's group.
REGISTER_SCREEN("map.archiveView", archiveView, archiveViewModel, .layout = "assets/json/archiveView.json",
                .enter = "110100");

}  // namespace scene::map
