/*
 * Keeps a column of rows stacked by running top offsets and builds display objects just for those
 * near the visible band. Adding a row, reloading or a change of scroll position leads to
 * renderVisible(), which drops far rows, builds missing ones and fires their render event. Touches
 * and taps handed over by the base class become row positions through rowAt() and go out through
 * rowEvent(). Positions count from 1 while rows_ is indexed from 0, and 0 means no row. drop()
 * leaves rendered_ alone, so its callers keep that set in step.
 */
#include "engine/widget/TableView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Loop.h"

namespace engine::widget {
namespace {

// A press turns into a scroll once the finger has moved this far.
constexpr double kPressSlop = 10;

// The static lives on after the call, so params() can return a reference even for a row inserted
// without any.
const nlohmann::json& nullJson() {
    static const nlohmann::json empty;
    return empty;
}

ScrollViewOptions verticalOnly(ScrollViewOptions o) {
    o.horizontalScrollDisabled = true;
    return o;
}

}  // namespace

const nlohmann::json& TableRow::params() const {
    return paramsPtr ? *paramsPtr : nullJson();
}

TableView::TableView(const TableViewOptions& o)
    : ScrollView(verticalOnly(o.scroll)),
      onRowRender_(o.onRowRender),
      onRowTouch_(o.onRowTouch),
      noLines_(o.noLines) {}

void TableView::insertRow(const RowOptions& options) {
    RowData row;
    row.options = options;
    row.top = total_;
    total_ += options.rowHeight;
    rows_.push_back(std::move(row));
    // An explicit height replaces the measured one, which would see just the built rows, so the
    // paddings are added here.
    setScrollHeight(padTop() + total_ + padBottom());
    renderVisible();
}

void TableView::deleteAllRows() {
    // The rows must go from the display while rows_ still holds them, so this comes before the
    // clearing.
    for (int position : std::set<int>(rendered_)) drop(rows_[position - 1]);
    rendered_.clear();
    rows_.clear();
    total_ = 0;
    pressed_ = 0;
    setScrollHeight(0);
    setContentPosition(0, 0);
}

void TableView::reloadData() {
    for (int position : std::set<int>(rendered_)) drop(rows_[position - 1]);
    rendered_.clear();
    renderVisible();
}

TableRow* TableView::renderedRow(int index) const {
    if (index < 1 || index > getNumRows()) return nullptr;
    return rows_[index - 1].rendered.get();
}

int TableView::renderedCount() const {
    return static_cast<int>(rendered_.size());
}

// y is a content position, so it is negative further down: with rows of 40 and no top padding,
// -400 brings row 11 to the top.
void TableView::scrollToY(const ScrollToYOptions& o) {
    scrollToPosition({.x = std::nullopt, .y = o.y, .time = o.time, .onComplete = o.onComplete});
}

int TableView::rowAt(double contentY) const {
    // Tops ascend because insertRow() stacks them, so a binary search works. With two rows of 40
    // the tops are 0 and 40: 39 gives row 1, 40 gives row 2, and 80 lies past the end and gives 0.
    auto it = std::upper_bound(rows_.begin(), rows_.end(), contentY,
                               [](double y, const RowData& r) { return y < r.top; });
    if (it == rows_.begin()) return 0;
    const int position = static_cast<int>(it - rows_.begin());
    const RowData& r = rows_[position - 1];
    return contentY < r.top + r.options.rowHeight ? position : 0;
}

void TableView::renderVisible() {
    if (isDead() || rows_.empty()) return;
    const double top = -view()->y - padTop(), bottom = top + height();
    // Rows come into being when they touch the visible band and go once a whole view
    // height away from it, so a small back-and-forth does not rebuild them.
    for (int position : std::set<int>(rendered_)) {
        // With a height of 400 and a band of 1000 to 1400, a row goes when it ends before 600 or
        // starts after 1800. The loop runs over a copy because erase() would invalidate the
        // iterator.
        RowData& r = rows_[position - 1];
        if (r.top + r.options.rowHeight < top - height() || r.top > bottom + height()) {
            drop(r);
            rendered_.erase(position);
        }
    }
    // Pulled past the top, the band starts below 0, where rowAt() finds nothing; the two clamps
    // make the scan start at row 1.
    int first = std::max(rowAt(std::max(top, 0.0)), 1);
    for (int position = first; position <= getNumRows(); ++position) {
        const RowData& r = rows_[position - 1];
        if (r.top > bottom) break;
        if (r.top + r.options.rowHeight >= top && !r.rendered) build(position);
        // The render listener may have removed the table.
        if (isDead()) return;
    }
}

void TableView::build(int position) {
    RowData& r = rows_[position - 1];
    auto row = std::make_shared<TableRow>();
    row->index = position;
    row->rowWidth = width();
    row->rowHeight = r.options.rowHeight;
    row->table = this;
    row->paramsPtr = r.options.params;
    row->y = r.top;
    row->background = std::make_shared<Rect>(width(), r.options.rowHeight);
    row->background->x = width() / 2;
    row->background->y = r.options.rowHeight / 2;
    row->background->fillColor = r.options.rowColorDefault;
    row->background->isHitTestable = true;  // transparent rows still take touches
    row->insert(row->background);
    if (!noLines_) {
        auto line = std::make_shared<Rect>(width(), 1);
        line->x = width() / 2;
        line->y = r.options.rowHeight - 0.5;
        line->fillColor = r.options.lineColor;
        row->insert(line);
    }
    // Registered and inserted before the event, so renderedRow() already finds the row inside the
    // render listener.
    r.rendered = row;
    rendered_.insert(position);
    content()->insert(row);
    rowEvent("render", row.get());
}

void TableView::drop(RowData& row) {
    if (!row.rendered) return;
    // A press ends silently when its row is removed; no "cancelled" is sent.
    if (pressed_ == row.rendered->index) pressed_ = 0;
    row.rendered->removeSelf();
    row.rendered.reset();
}

void TableView::rowEvent(const std::string& phase, TableRow* row) {
    const RowListener& fn = phase == "render" ? onRowRender_ : onRowTouch_;
    if (!fn || !row) return;
    RowEvent e{phase, row, this};
    // The copy keeps the function alive if the listener replaces itself through a setter.
    auto keep = fn;
    loop::guarded(phase == "render" ? "table row render" : "table row touch", [&] { keep(e); });
}

void TableView::touchHook(const Event& e, bool dragging) {
    auto pressedRow = [this]() -> TableRow* { return pressed_ ? renderedRow(pressed_) : nullptr; };
    auto release = [&](const char* phase) {
        TableRow* row = pressedRow();
        const int position = pressed_;
        // Cleared before the event, so a press is reported as finished once.
        pressed_ = 0;
        if (!row) return;
        row->background->fillColor = rows_[position - 1].options.rowColorDefault;
        rowEvent(phase, row);
    };
    if (e.phase == "began") {
        pressed_ = rowAt(content()->contentToLocal(e.x, e.y).y);
        if (TableRow* row = pressedRow()) {
            row->background->fillColor = rows_[pressed_ - 1].options.rowColorOver;
            rowEvent("press", row);
        }
    } else if (dragging) {
        // Checked per axis: a move of exactly 10 keeps the press, 10.5 cancels it.
        if (pressed_ && (std::abs(e.x - e.xStart) > kPressSlop || std::abs(e.y - e.yStart) > kPressSlop))
            release("cancelled");
    } else {
        release(e.phase == "ended" ? "release" : "cancelled");
    }
}

bool TableView::tapHook(const Event& e) {
    const int position = rowAt(content()->contentToLocal(e.x, e.y).y);
    if (position) rowEvent("tap", renderedRow(position));
    return true;
}

std::shared_ptr<TableView> newTableView(const TableViewOptions& options) {
    auto view = std::make_shared<TableView>(options);
    (options.scroll.parent ? options.scroll.parent : stage().get())->insert(view);
    return view;
}

}  // namespace engine::widget
