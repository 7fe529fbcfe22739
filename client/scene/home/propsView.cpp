// The bag screen: its three tabs, the grid of items and the detail of the chosen one.
#include "scene/home/propsView.h"

#include <algorithm>
#include <string>

#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "model/modelTables.h"
#include "model/propIcon.h"
#include "model/reply.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

// Shows the player's items as a grid of ids and a detail for one of them. refreshContent rebuilds
// everything for a tab: it collects the ids in shown_, sorts them, makes the list and opens the
// first item; a tap on a cell leads to showDetail, which lets setUpButton choose the button and
// startCountdown run the clock. shown_ holds ids only, and the records are looked up again at each
// fill, so a refill shows current counts. create has to run first, because it stores the tip text
// and the height that later calls put back.
constexpr const char* kLayout = "assets/json/propsView.json";
constexpr const char* kCellLayout = "assets/json/props/propCell.json";
constexpr double kCell = 140, kListW = 700, kListH = 700;  // five rows of five cells
constexpr int kMinCells = 25;

}  // namespace

void propsView::create(const engine::composer::Params& params) {
    model<propsViewModel>()->mappingEnter(enterData(params));
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    timeTipText_ = nodes.txtTimeTip->text();
    const std::shared_ptr<ui::Group> groups[] = {nodes.gProps, nodes.gMaterial, nodes.gCloth};
    // Tabs count from 0 here but from 1 in refreshContent: 1 is the items, 2 the synthesis, 3 the
    // costumes.
    for (int i = 0; i < 3; ++i)
        tabs_[i] = gUI::pakTab(groups[i], {.listener = owned([this, i] { refreshContent(i + 1); })});
    red_ = fix::newImage(nodes.gMaterial.get().get(), "assets/image/other/red.png", 85, -28);
    if (red_) {
        red_->name = "imgRed";
        red_->isVisible = model<propsViewModel>()->isHadCanCompound(timelib::getCurTime());
    }
    // Read before the first refreshContent, which sets the height back to this value on each
    // change of tab.
    topBgHeight_ = nodes.imgTopBg->height();
    tabs_[0]->setChecked(true);
    refreshContent(1);
}

void propsView::refreshContent(int tab) {
    gMusic::playEffect("button");
    common::cleanGroups(nodes.gContent, 0);
    for (int i = 0; i < 3; ++i)
        if (i != tab - 1) tabs_[i]->setChecked(false);
    nodes.gDetailContent->isVisible = tab != 2;
    nodes.imgTopBg->setHeight(topBgHeight_);
    shown_.clear();
    cells_.clear();
    list_.reset();
    // Set before the grid is built, since fillCell reads it to choose the icon and to grey expired
    // costumes.
    clothTab_ = tab == 3;
    if (tab == 2) return buildSynthesis();
    for (auto* p : tab == 1 ? userModel::getExistProps() : userModel::getClothProps())
        shown_.push_back(p->propID);
    // Items with an equal sort value keep the order in which userModel listed them.
    std::stable_sort(shown_.begin(), shown_.end(),
                     [](int a, int b) { return record(a).sort < record(b).sort; });
    list_ = ui::newListView(
        {.name = "list",
         .width = kListW,
         .height = kListH,
         .cellWidth = kCell,
         .cellHeight = kCell,
         .columns = 5,
         .rowName = "cell",
         .rowsName = "grid"},
        ui::RowTemplate<propCellNodes>{
            kCellLayout, owned([this](ui::Row<propCellNodes>& row, int k) { fillCell(row, k); })});
    nodes.gContent->insert(list_);
    list_->x = 375;
    list_->y = kListH / 2;
    buildGrid();
    showDetail(shown_.empty() ? 0 : shown_.front());
}

// The new ids are not sorted in, so the cells already on screen keep their places until
// refreshContent next runs. The search keeps shown_ free of duplicates; for an item already
// listed, the refill in buildGrid is enough to show its new count.
void propsView::refreshAndAddProps(const userModel::AwardList& fresh) {
    for (const auto& e : fresh) {
        const int id = static_cast<int>(e[1]);
        if (!userModel::data.props.contains(id)) continue;
        if (std::find(shown_.begin(), shown_.end(), id) == shown_.end()) shown_.push_back(id);
    }
    buildGrid();
}

// Whole lines of five cells, twenty-five at least; the list scrolls only beyond them.
void propsView::buildGrid() {
    // list_ shares ownership, so the object can still exist after it was removed from the screen;
    // the second test catches that case.
    if (!list_ || list_->isDead()) return;
    const int n = static_cast<int>(shown_.size());
    // The division rounds up to whole lines: 26 items give 5 * (30 / 5) = 30 cells, while 0 to 25
    // items all give 25.
    const int cells = std::max(kMinCells, 5 * ((n + 4) / 5));
    list_->setCount(cells);
    list_->refillAll();
    list_->setIsLocked(cells == kMinCells, "vertical");
}

// k counts from 1. The same cell can be filled again, so the old icon is cleared and the button's
// visibility is set both ways. With 7 items, cells 1 to 7 hold icons and 8 to 25 get an empty
// frame.
void propsView::fillCell(ui::Row<propCellNodes>& row, int k) {
    auto& n = row.nodes;
    common::cleanGroups(n.gIcon, 0);
    const bool held = k <= static_cast<int>(shown_.size());
    n.btn->isVisible = held;
    if (!held) {
        n.gIcon->insert(gUI::createIconWithNumNotTap(std::nullopt));
        return;
    }
    const auto& item = record(shown_[static_cast<std::size_t>(k - 1)]);
    // Laid out like an award entry: the id at index 1, where refreshAndAddProps reads it, and the
    // count at index 3.
    const userModel::AwardEntry entry{2, item.propID, 0, item.number};
    // Costumes show no count; an expired one is greyed like a used-up one.
    engine::ObjectPtr icon = clothTab_ ? gUI::createIcon(entry) : gUI::createIconWithNumNotTap(entry);
    icon->name = "icon";
    n.gIcon->insert(icon);
    const bool past = clothTab_ && propsViewModel::isPast(item, timelib::getCurTime()) < 0;
    if (item.number <= 0 || past) gColor::setGray(icon.get());
    n.btn->_onRelease = owned([this, id = item.propID](const engine::Event&) {
        gMusic::playEffect("button");
        showDetail(id);
    });
}

// Puts back all that the previous item may have changed before filling anything in: hidden or
// blanked texts, the editor button, and the place of btnUse, which setUpCostume moves aside. An id
// of 0 stands for an empty tab; then txtTime carries the message and the other texts are blanked.
void propsView::showDetail(int propID) {
    common::cleanGroups(nodes.gPropImg, 0);
    if (editor_) editor_->removeSelf();
    editor_.reset();
    nodes.btnUse->x = 375;
    // Must be set before startCountdown, whose step stops as soon as its own id differs from this
    // one.
    shownID_ = propID;
    auto& n = nodes;
    n.btnUse->isVisible = true;
    n.txtPropTip1->setText("效果：");
    n.txtTimeTip->setText(timeTipText_);
    for (const auto& o : {n.txtPropTip1.get(), n.txtEffect.get(), n.txtTimeTip.get(), n.txtTime.get()})
        o->isVisible = true;
    if (propID == 0) {
        for (const auto& t : {n.txtPropName.get(), n.txtPropNum.get(), n.txtPropTip1.get(), n.txtEffect.get(),
                              n.txtTimeTip.get()})
            t->setText("");
        n.btnUse->isVisible = false;
        n.txtTime->setText("暂时无可使用道具");
        gColor::setColor(n.txtTime.get(), "lightWhite");
        return;
    }
    const auto& item = record(propID);
    auto icon = propModel::createIcon(propID);
    icon->name = "icon";
    n.gPropImg->insert(icon);
    n.txtPropName->setText("《" + item.name + "》");
    n.txtPropNum->setText("(数量：" + numlib::toText(item.number) + ")");
    n.txtEffect->setText(item.effect);
    // isExpired marks an item with a time limit, not one that has run out; startCountdown finds
    // out the latter.
    if (item.isExpired == 1) {
        startCountdown(icon, propID);
    } else {
        n.txtTimeTip->isVisible = false;
        n.txtTime->isVisible = false;
    }
    setUpButton(item);
}

// The expiring item's time left, a second at a time while its icon is shown.
void propsView::startCountdown(const engine::ObjectPtr& icon, int propID) {
    auto step = std::make_shared<std::function<void()>>();
    // The step holds itself only weakly: the timer it schedules keeps it.
    *step = life::with(
        icon, owned([this, propID,
                     weakStep = std::weak_ptr<std::function<void()>>(step)](engine::DisplayObject& still) {
            if (shownID_ != propID) return;
            const auto& item = record(propID);
            if (item.number <= 0) {
                nodes.txtTimeTip->isVisible = false;
                nodes.txtTime->isVisible = false;
            }
            // isPast answers the time left, not a flag. Zero is still shown as a time; below zero
            // the text changes and no further step is scheduled.
            const int64_t left = propsViewModel::isPast(item, timelib::getCurTime());
            if (left < 0) return void(nodes.txtTime->setText("已过期"));
            nodes.txtTime->setText(timelib::format(static_cast<double>(left)));
            if (auto self = weakStep.lock())
                timelib::after(1000,
                               std::static_pointer_cast<engine::DisplayObject>(still.shared_from_this()),
                               [self] { (*self)(); });
        }));
    (*step)();
    // The first run above has already filled the text, without a second's wait. The field keeps
    // the step until the next expiring item replaces it.
    countdown_ = step;
}

// status picks the button: 0 and anything below -2 hide it, -1 uses the item, -2 hands over to
// setUpCostume. One button serves all items, so its handler is replaced each time.
void propsView::setUpButton(const propModel::Prop& item) {
    auto& n = nodes;
    if (item.status == 0) return void(n.btnUse->isVisible = false);
    // Shown again one by one, because the servant check at the end hides these two and not the
    // group around them.
    n.btn->isVisible = true;
    n.btnTip->isVisible = true;
    if (item.status > 0) {
        n.btnTip->setText("出售");
        n.btn->_onRelease = [](const engine::Event&) {};
    } else if (item.status == -1) {
        n.btnTip->setText("使用");
        n.btn->_onRelease = owned([this, id = item.propID](const engine::Event&) { use(id); });
    } else if (item.status == -2) {
        setUpCostume(item);
    } else {
        n.btnUse->isVisible = false;
    }
    // An item that unlocks a servant the player already has cannot be used again.
    const auto sid =
        reply::Value(modelTables::clientTable("getServantProp")).num(std::to_string(item.propID));
    // An id without an entry in the table unlocks no servant, and its button stays as set above.
    if (!sid) return;
    auto s = userModel::data.servants.find(static_cast<int>(*sid));
    if (s != userModel::data.servants.end() && s->second.isLock == 0) {
        n.btn->isVisible = false;
        n.btnTip->isVisible = false;
    }
}

}  // namespace scene::home

REGISTER_SCREEN("home.propsView", scene::home::propsView, scene::home::propsViewModel,
                .layout = scene::home::kLayout, .enter = "050102");
