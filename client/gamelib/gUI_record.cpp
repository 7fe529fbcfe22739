// The record ticker: a bar along the bottom edge showing the first record, and a panel sliding up
// above it with every record, numbered, each with its time. The caller draws the records.
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "engine/widget/TableView.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_detail.h"
#include "model/modelTables.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"

namespace gUI {

namespace {

// The panel's y at rest. Its background is anchored at its bottom edge, so this is also where the
// open panel ends.
constexpr double kPanelBottom = 1238;
// Shared by the panel's slide, the mask's fade and the timer in collapse(), which must end
// together; change it here only.
constexpr double kSlideMs = 100;
constexpr double kBarItemWidth = 480;

void setVisible(const engine::ObjectPtr& obj, bool visible) {
    if (obj) obj->isVisible = visible;
}

}  // namespace

// Yields an empty string for anything but an array, and for a size that maps to position 0. Three
// fields read position 3; eight fields read position 6.
std::string recordTime(const Record& record) {
    if (!record.is_array()) return {};
    const std::size_t n = record.size();
    // Records of four or five fields carry no time.
    const int position = n == 3 ? 3 : n >= 6 ? 6 : 0;
    if (!position) return {};
    const auto* v = modelTables::atPosition(record, position);
    return v ? detail::peerText(*v) : std::string();
}

std::shared_ptr<RecordTicker> createRecord(const RecordOptions& o) {
    auto ticker = std::make_shared<RecordTicker>();
    engine::stage()->insert(ticker);
    ticker->name = "gRecord";
    ticker->options_ = o;
    ticker->held_ = o.initData;

    // Children are created in the order mask, panel, bar and then what sits on the bar; keep it,
    // since the panel has to slide between the mask and the bar.
    auto mask = engine::display::newRect(ticker.get(), ui::_MW, ui::_MH, ui::_W, ui::_H);
    mask->name = "imgMask";
    mask->setFillColor(0, 0, 0);
    mask->alpha = 0.5;
    mask->isVisible = false;
    common::setNoReturn(*mask);
    ticker->mask = mask;

    ticker->panel = ui::newGroup(ticker.get());
    ticker->panel->name = "gPanel";
    ticker->panel->x = ui::_MW;
    ticker->panel->y = kPanelBottom;

    auto bar = fix::newImage(ticker.get(), "assets/image/box/box20.png");
    // These sizes stand in when the bar's picture does not load, so the arrow, button and record
    // are still placed. With barH 100 the middle lies 50 above the bottom edge.
    double barW = ui::_W, barH = 100;
    if (bar) {
        bar->name = "imgBar";
        bar->yScale = 0.8;
        bar->anchorY = 1;
        bar->x = ui::_MW;
        bar->y = ui::_H;
        barW = bar->width();
        // height() is taken unscaled, so the 0.8 of yScale is applied by hand.
        barH = bar->height() * 0.8;
    }
    ticker->bar = bar;
    const double barMid = ui::_H - barH / 2;
    const double right = ui::_MW + barW / 2;

    ticker->arrow = fix::newImage(ticker.get(), "assets/image/other/angle.png", right - 40, barMid);
    if (ticker->arrow) {
        ticker->arrow->name = "imgArrow";
        animations::upDownAction(ticker->arrow);
    }
    // The button belongs to the ticker and keeps this handler; a shared pointer in it would make a
    // cycle and the ticker would never be freed.
    std::weak_ptr<RecordTicker> weak = ticker;
    ticker->btnMore = ui::newButton({.default_ = "assets/image/button/btn29.png",
                                     .over = "assets/image/button/btn29_over.png",
                                     .parent = ticker.get(),
                                     .x = right - 110,
                                     .y = barMid});
    ticker->btnMore->name = "btnMore";
    ticker->btnMore->_onRelease = [weak](const engine::Event&) {
        detail::playButton();
        if (auto t = weak.lock()) t->checkMore();
    };
    ticker->barItem = ui::newGroup(ticker.get());
    ticker->barItem->name = "gBarItem";
    ticker->barItem->x = ui::_MW - barW / 2 + 20;
    ticker->barItem->y = barMid;

    ticker->refreshTopMsg(ticker->held_.empty() ? nullptr : &ticker->held_.front());
    return ticker;
}

// Empties the bar first, then fills it from the record. With a null record or no createItem it
// stays empty, with arrow and button hidden.
void RecordTicker::refreshTopMsg(const Record* record, std::optional<bool> expanded) {
    setVisible(arrow, false);
    setVisible(btnMore, false);
    common::cleanGroups(barItem, 0);
    if (!record || !options_.createItem) return;
    // Shown before the item is built, so the list can still be opened when createItem returns
    // null.
    setVisible(arrow, true);
    setVisible(btnMore, true);
    auto item = options_.createItem(*record, kBarItemWidth, expanded);
    if (!item) return;
    barItem->insert(item);
    ui::setAnchor(item, 0, 0.5);
    item->x = 0;
    item->y = 0;
    // The record's own button is for the panel's rows; on the bar it stays hidden.
    setVisible(item->btn, false);
    auto multi = item->txtMultiInfo;
    if (!multi || multi->lineNum <= 1) return;
    // One line: what follows the first is hidden, and "..." says there is more.
    for (int n = 2; n <= multi->lineNum; ++n)
        for (const auto& piece : multi->line(n)) piece->isVisible = false;
    const auto& first = multi->line(1);
    if (first.empty()) return;
    const auto& last = first.back();
    auto more = fix::newText({.parent = multi.get(), .text = "...", .fontSize = 24});
    more->name = "txtMore";
    more->anchorX = 0;
    more->anchorY = last->anchorY;
    // The right edge of the last piece, whatever its anchor: at x 100, 40 wide and anchored at
    // 0.5, the dots start at 120; anchored at 0, at 140.
    more->x = last->x + (1 - last->anchorX) * last->width();
    more->y = last->y;
    multi->y -= 8;
}

// Lays a layer over the ticker for the length of a slide. The caller keeps the pointer and must
// pass it to cleanGroups when the slide ends, or the layer stays.
engine::ObjectPtr RecordTicker::blocker() {
    auto block = ui::newMaskLayer(this);
    block->name = "imgBlock";
    return block;
}

// Builds one numbered row at y and moves y on by the row's height, so successive calls stack
// downwards. Position picks the record and is also the number shown.
void RecordTicker::addPanelRow(engine::Group& into, int position, double& y, const ui::ScrollRef& view,
                               double width) {
    const auto* record = modelTables::itemAt(held_, position);
    // Rows may be asked for after the panel was cleared, hence the check that the background still
    // exists. On this return y is unchanged.
    if (!record || !common::isExist(background_) || !options_.createItem) return;
    auto row = ui::newGroup(&into);
    row->name = "gRow";
    row->y = y;
    auto badge = fix::newImage(row.get(), "assets/image/other/rank4.png");
    double left = 20;
    if (badge) {
        badge->anchorX = 0;
        badge->anchorY = 0;
        badge->x = left;
        // The text column starts right of the badge: a badge 50 wide puts it at 80. Without a
        // badge it stays at 20.
        left += badge->width() + 10;
    }
    auto number = fix::newText({.parent = row.get(), .text = std::to_string(position), .fontSize = 32});
    number->name = "txtRank";
    number->x = badge ? badge->x + badge->width() / 2 : 40;
    number->y = badge ? badge->height() / 2 : 20;
    // Neither a width nor an expanded state is given here, unlike on the bar. If no item comes
    // back, the time and rule are still drawn, measured from 0.
    auto item = options_.createItem(*record, std::nullopt, std::nullopt);
    double itemBottom = 0;
    if (item) {
        row->insert(item);
        ui::setAnchor(item, 0, 0);
        item->x = left;
        item->y = 0;
        itemBottom = ui::heightOf(*item);
        // A drag that starts on the record's button scrolls the list.
        if (item->btn && item->btn->btn) item->btn->btn->view = view;
    }
    auto time = fix::newText({.parent = row.get(), .text = "时间：" + recordTime(*record), .fontSize = 26});
    time->name = "txtTime";
    time->anchorX = 0;
    time->x = left;
    // With an item 80 high and contentSpanY 10, the time stands at 120 and the rule at 150; a rule
    // 4 high then advances y by 154.
    time->y = itemBottom + 30 + options_.contentSpanY;
    auto rule = fix::newImage(row.get(), "assets/image/other/rule2.png");
    if (rule) {
        rule->anchorY = 0;
        rule->x = width / 2;
        rule->y = itemBottom + 60 + options_.contentSpanY;
    }
    y += rule ? rule->y + rule->height() : time->y + time->height();
}

// Rebuilds the panel from held_ in one of two ways: a positive options_.height gives a table with
// rows of that fixed height, otherwise a scroll view stacks rows by their measured height.
void RecordTicker::refreshAllMsg() {
    common::cleanGroups(panel, 0);
    background_ = fix::newImage(panel.get(), "assets/image/image9/image57.png");
    if (!background_) return;
    background_->name = "imgPanelBg";
    background_->anchorY = 1;
    // Leaves a margin of 5 on each side. A background of 700 x 600 spans y -600 to 0, so the list
    // is 690 x 590 from left -345, top -595.
    const double w = background_->width() - 10, h = background_->height() - 10;
    const double left = -w / 2, top = -background_->height() + 5;
    std::weak_ptr<RecordTicker> weak = std::static_pointer_cast<RecordTicker>(shared_from_this());
    if (options_.height > 0) {
        engine::widget::TableViewOptions t;
        t.scroll = {.parent = panel.get(), .left = left, .top = top, .width = w, .height = h, .hideBackground = true};
        t.noLines = true;
        auto table = engine::widget::newTableView(t);
        std::weak_ptr<engine::widget::TableView> weakTable = table;
        // Set before any row is inserted, so no row can be rendered without it. The table owns the
        // handler, which is why it holds the table weakly.
        table->setOnRowRender([weak, weakTable, w](const engine::widget::RowEvent& e) {
            auto self = weak.lock();
            auto tv = weakTable.lock();
            if (!self || !tv || !e.row) return;
            // The table places its rows itself, so each starts at 0 and the advanced value is
            // dropped.
            double y = 0;
            self->addPanelRow(*e.row, e.row->index, y, tv, w);
        });
        table->name = "tvRecords";
        for (std::size_t i = 0; i < held_.size(); ++i)
            table->insertRow({.rowHeight = options_.height, .rowColorDefault = {1, 1, 1, 0}, .rowColorOver = {1, 1, 1, 0}});
        return;
    }
    auto view = engine::widget::newScrollView({.parent = panel.get(),
                                               .left = left,
                                               .top = top,
                                               .width = w,
                                               .height = h,
                                               .topPadding = 20,
                                               .bottomPadding = 20,
                                               .horizontalScrollDisabled = true,
                                               .hideBackground = true});
    view->name = "svRecords";
    std::weak_ptr<engine::widget::ScrollView> weakView = view;
    // The running height lives on the heap because the delayed calls share it after this function
    // has returned.
    auto y = std::make_shared<double>(0);
    gFunc::delayToFunc({.group = shared_from_this(),
                        .delayFunc =
                            [weak, weakView, y](int n) {
                                auto self = weak.lock();
                                auto v = weakView.lock();
                                // collapse() can clear the panel while rows are still being added;
                                // a view that is gone ends the work here.
                                if (!self || !v || !common::isExist(v)) return;
                                auto holder = ui::newGroup();
                                v->insert(holder);
                                self->addPanelRow(*holder, n, *y, v, v->width());
                            },
                        .totalTimes = static_cast<int>(held_.size()),
                        .time = 10});
}

void RecordTicker::checkMore() {
    if (isShow)
        collapse();
    else
        expand();
}

void RecordTicker::expand() {
    isShow = true;
    if (!options_.checkMoreFunc) return;
    std::weak_ptr<RecordTicker> weak = std::static_pointer_cast<RecordTicker>(shared_from_this());
    options_.checkMoreFunc(life::bind(shared_from_this(), [weak](std::vector<Record> list) {
        auto self = weak.lock();
        if (!self) return;
        // The answer replaces the whole list, so the rows and the bar's first record come from the
        // same data.
        self->held_ = std::move(list);
        auto block = self->blocker();
        self->refreshAllMsg();
        // Measured after the rebuild so that the new contents count. A height of 900 starts the
        // panel at 2138, from where it rises to 1238.
        const double drop = ui::heightOf(*self);
        self->panel->y = kPanelBottom + drop;
        engine::transition::to(self->panel, {.props = {{"y", kPanelBottom}},
                                             .time = kSlideMs,
                                             .onComplete = [weak, block] {
                                                 auto s = weak.lock();
                                                 if (!s) return;
                                                 s->refreshTopMsg(s->held_.empty() ? nullptr : &s->held_.front(), true);
                                                 common::cleanGroups(block);
                                                 if (s->arrow) s->arrow->yScale = -1;
                                                 // refreshTopMsg hides the button when the list is
                                                 // empty; it is shown again because it is what closes
                                                 // the panel.
                                                 setVisible(s->btnMore, true);
                                             }});
        self->mask->isVisible = true;
        self->mask->alpha = 0;
        engine::transition::to(self->mask, {.props = {{"alpha", 0.5}}, .time = kSlideMs});
    }));
}

// Slides the panel down and drops the mask at once. The slide's end touches only the panel, the
// timer only the rest, so neither depends on which fires first.
void RecordTicker::collapse() {
    std::weak_ptr<RecordTicker> weak = std::static_pointer_cast<RecordTicker>(shared_from_this());
    const double drop = ui::heightOf(*this);
    engine::transition::to(panel, {.props = {{"y", kPanelBottom + drop}},
                                   .time = kSlideMs,
                                   .onComplete = [weak] {
                                       if (auto s = weak.lock()) {
                                           common::cleanGroups(s->panel, 0);
                                           // Back to the resting place only once emptied, so
                                           // nothing is seen to jump.
                                           s->panel->y = kPanelBottom;
                                       }
                                   }});
    auto block = blocker();
    // A fade still running from expand() would go on changing the alpha.
    engine::transition::cancel(mask.get());
    mask->isVisible = false;
    isShow = false;
    timelib::after(kSlideMs, shared_from_this(), [weak, block] {
        auto s = weak.lock();
        if (!s) return;
        s->mask->alpha = 0.5;
        common::cleanGroups(block);
        if (s->arrow) s->arrow->yScale = 1;
        // Drawn again without the expanded flag, which returns the bar to its closed form.
        s->refreshTopMsg(s->held_.empty() ? nullptr : &s->held_.front());
    });
}

}  // namespace gUI
