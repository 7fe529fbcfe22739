/*
 * Builds rows on demand inside a scrolling content group. Scrolling and count changes reach
 * update(), which builds the lines in view at once, shows or hides built rows by distance and
 * starts a frame listener, through which buildSome() makes the remaining rows in small portions.
 * Two layouts share this code: a grid computed from cell size and gaps and, when heightOf_ is set,
 * one column whose tops are kept in tops_. built_rows_ and built_kinds_ have one slot per item, so
 * setCount() must run before a row can be built.
 */
#include "ui/module/listView.h"

#include <algorithm>
#include <cmath>

#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"

namespace ui {

namespace {

// Buttons and check boxes of a row hand a dragging finger to the list.
void handDragsTo(engine::DisplayObject& node, const std::shared_ptr<ListView>& list) {
    if (auto* b = dynamic_cast<Button*>(&node)) b->view = list;
    if (auto* c = dynamic_cast<CheckBox*>(&node)) c->view = list;
    if (auto* g = node.asGroup())
        for (const auto& child : g->children()) handDragsTo(*child, list);
}

}  // namespace

ListView::~ListView() {
    stopBuilding();
}

void ListView::markDeadInternal() {
    CusScrollView::markDeadInternal();
    stopBuilding();
    // What fills the rows may hold the screen; it goes with the list.
    rows_ = {};
    heightOf_ = {};
}

int ListView::lines() const {
    // Rounds up, so a partly filled line counts: 7 items in 3 columns give (7 + 2) / 3 = 3 lines.
    return (count_ + columns_ - 1) / columns_;
}

engine::Point ListView::cellCentre(int k) const {
    const int i = k - 1;
    if (heightOf_) {
        if (tops_.empty()) return {cellW_ / 2, 0};
        // Clamped up to count_, not count_ - 1: the extra entry is the end of the content, which
        // is where a k past the last item lands.
        const auto at = static_cast<size_t>(std::clamp(i, 0, count_));
        const double bottom = at + 1 < tops_.size() ? tops_[at + 1] - gapY_ : tops_[at];
        return {cellW_ / 2, (tops_[at] + bottom) / 2};
    }
    return {(i % columns_) * (cellW_ + gapX_) + cellW_ / 2, (i / columns_) * pitchY() + cellH_ / 2};
}

engine::Point ListView::rowOrigin(int k) const {
    if (!heightOf_) return cellCentre(k);
    if (tops_.empty()) return {cellW_ / 2, 0};
    return {cellW_ / 2, tops_[static_cast<size_t>(std::clamp(k - 1, 0, count_))]};
}

int ListView::kindOf(int k) const {
    const int kind = rows_.kindOf ? rows_.kindOf(k) : 1;
    // A kind out of range falls to the nearest existing one, so it can index rows_.kinds as long
    // as that is not empty.
    return std::clamp(kind, 1, std::max(1, static_cast<int>(rows_.kinds.size())));
}

// Heights 30 and 50 with a gap of 10 give tops 0, 40, 100. The last entry includes a gap after the
// last row, which relayout() takes off again for a content height of 90. Negative heights count as
// zero.
void ListView::measure() {
    tops_.assign(static_cast<size_t>(count_) + 1, 0);
    for (int k = 1; k <= count_; ++k)
        tops_[static_cast<size_t>(k)] = tops_[static_cast<size_t>(k - 1)] + std::max(0.0, heightOf_(k)) + gapY_;
}

void ListView::relayout() {
    // Does nothing for a fixed grid, so the refill methods can call it without asking which layout
    // is in use.
    if (!heightOf_ || isDead()) return;
    measure();
    for (int k = 1; k <= static_cast<int>(built_rows_.size()); ++k)
        if (const auto& row = built_rows_[static_cast<size_t>(k - 1)]) {
            const auto at = rowOrigin(k);
            row->x = at.x;
            row->y = at.y;
        }
    // After the rows moved: the scroll range also holds what the rows draw.
    setContentSize(cellW_, count_ > 0 ? tops_.back() - gapY_ : 0);
    // Rows that became shorter may have brought further items into view.
    update();
}

std::pair<int, int> ListView::linesIn(double top, double bottom) const {
    if (heightOf_) {
        if (count_ == 0) return {0, -1};
        // The cell whose band (its gap below included) holds the top, to the last that starts above the bottom.
        const auto first = std::upper_bound(tops_.begin(), tops_.end(), top) - tops_.begin() - 1;
        const auto last = std::lower_bound(tops_.begin(), tops_.end(), bottom) - tops_.begin() - 1;
        return {std::max(0, static_cast<int>(first)), std::min(count_ - 1, static_cast<int>(last))};
    }
    const double pitch = pitchY();
    // A last line below the first makes the callers' loops run zero times.
    if (pitch <= 0 || count_ == 0) return {0, -1};
    // A line whose top lies on the band's bottom edge is outside it.
    const int first = std::max(0, static_cast<int>(std::floor(top / pitch)));
    const int last = std::min(lines() - 1, static_cast<int>(std::ceil(bottom / pitch)) - 1);
    return {first, last};
}

engine::ObjectPtr ListView::rowAt(int k) const {
    if (k < 1 || k > static_cast<int>(built_rows_.size())) return nullptr;
    return built_rows_[static_cast<size_t>(k - 1)];
}

void ListView::build(int k) {
    // Needs k within 1 to count_, as the slots below are indexed unchecked; buildRow() tests
    // numbers from outside. A row already there is left alone.
    if (rowAt(k) || rows_.kinds.empty() || isDead()) return;
    const int kind = kindOf(k);
    const RowMaker& maker = rows_.kinds[static_cast<size_t>(kind - 1)];
    if (!maker.make) return;
    auto row = maker.make();
    if (!row) return;
    if (!rowName_.empty()) row->name = rowName_ + std::to_string(k);
    const auto at = rowOrigin(k);
    row->x = at.x;
    row->y = at.y;
    // Straight into the content: the declared size already gives the scroll range.
    content().insert(row);
    // Stored before the fill, so a fill that asks for rowAt(k) gets this row and cannot cause a
    // second one to be made.
    built_rows_[static_cast<size_t>(k - 1)] = row;
    built_kinds_[static_cast<size_t>(k - 1)] = kind;
    ++built_;
    if (maker.fill) maker.fill(*row, k);
    // After the first fill, so buttons a fill adds by code hand drags on too.
    handDragsTo(*row, std::static_pointer_cast<ListView>(shared_from_this()));
}

engine::ObjectPtr ListView::buildRow(int k) {
    if (k < 1 || k > count_) return nullptr;
    build(k);
    return rowAt(k);
}

void ListView::refillOne(int k) {
    auto row = rowAt(k);
    if (!row) return;
    auto& kind = built_kinds_[static_cast<size_t>(k - 1)];
    if (kind != kindOf(k)) {
        // Made again of its new kind, where the old one stood among the rows.
        const bool shown = row->isVisible;
        row->removeSelf();
        // The slot must be empty, or build() would take the item as done. build() also fills the
        // new row, hence the return below.
        built_rows_[static_cast<size_t>(k - 1)].reset();
        --built_;
        build(k);
        if (auto made = rowAt(k)) made->isVisible = shown;
        return;
    }
    if (const auto& fill = rows_.kinds[static_cast<size_t>(kind - 1)].fill) fill(*row, k);
}

void ListView::refill(int k) {
    refillOne(k);
    relayout();
}

void ListView::refillAll() {
    for (int k = 1; k <= static_cast<int>(built_rows_.size()); ++k) refillOne(k);
    relayout();
}

void ListView::setCount(int count) {
    count_ = std::max(0, count);
    // Rows past the new end are taken out of the content first; resizing alone would drop these
    // pointers while the group still held the rows.
    for (size_t i = static_cast<size_t>(count_); i < built_rows_.size(); ++i)
        if (auto& row = built_rows_[i]) {
            row->removeSelf();
            row.reset();
            --built_;
        }
    built_rows_.resize(static_cast<size_t>(count_));
    built_kinds_.resize(static_cast<size_t>(count_));
    if (heightOf_) {
        relayout();
        return;
    }
    const double width = columns_ * cellW_ + (columns_ - 1) * gapX_;
    const int n = lines();
    // No gap follows the last line: 3 lines of 40 with gaps of 5 give 135 - 5 = 130. An empty list
    // gets 0 instead of a negative height.
    setContentSize(width, n > 0 ? n * pitchY() - gapY_ : 0);
    update();
}

void ListView::scrolled() {
    update();
}

void ListView::update() {
    if (isDead() || built_rows_.empty()) return;
    // Turns the view's offset into content coordinates: at y = -300 with a top padding of 20, the
    // visible band starts at 280.
    const double top = -getView()->y - topPadding(), bottom = top + areaHeight();
    const auto [first, last] = linesIn(top, bottom);
    for (int line = first; line <= last; ++line)
        for (int k = line * columns_ + 1; k <= std::min(count_, (line + 1) * columns_); ++k) build(k);
    // Rows more than a screen away are not drawn.
    const auto [near, far] = linesIn(top - areaHeight(), bottom + areaHeight());
    bool pending = false;
    // Walks all items and not just the band, since rows built earlier may now be far away and have
    // to be hidden.
    for (int k = 1; k <= count_; ++k) {
        const int line = (k - 1) / columns_;
        const bool inBand = line >= near && line <= far;
        if (auto& row = built_rows_[static_cast<size_t>(k - 1)])
            row->isVisible = inBand;
        else if (inBand || buildAll_)
            pending = true;
    }
    // A non-zero builder_ means a listener is already running. It holds the list weakly and so
    // does not keep it alive.
    if (pending && !builder_) {
        auto self = std::static_pointer_cast<ListView>(shared_from_this());
        std::weak_ptr<ListView> weak = self;
        builder_ = timelib::onFrame(self, [weak](const engine::frame::FrameEvent&) {
            if (auto list = weak.lock()) list->buildSome();
        });
    }
}

void ListView::buildSome() {
    // Worked out afresh each frame, because the list may have scrolled since the last portion.
    const double top = -getView()->y - topPadding(), bottom = top + areaHeight();
    const auto [first, last] = linesIn(top, bottom);
    const auto [near, far] = linesIn(top - areaHeight(), bottom + areaHeight());
    // Below the view first (where a finger usually goes), then above it, then the rest.
    std::vector<int> order;
    for (int line = last + 1; line <= far; ++line) order.push_back(line);
    for (int line = first - 1; line >= near; --line) order.push_back(line);
    if (buildAll_)
        for (int line = 0; line < lines(); ++line) order.push_back(line);
    int made = 0;
    for (int line : order)
        for (int k = line * columns_ + 1; k <= std::min(count_, (line + 1) * columns_); ++k) {
            // Rows already there, including those of lines that buildAll_ lists a second time, do
            // not use up the frame's share.
            if (rowAt(k)) continue;
            // Leaves the listener on for the next frame: with 14 rows missing and 6 a frame, the
            // portions are 6, 6 and 2.
            if (made == perFrame_) return;
            build(k);
            if (auto row = rowAt(k)) row->isVisible = buildAll_ ? line >= near && line <= far : true;
            ++made;
        }
    // Reached once the order is worked through; update() starts a new listener when later
    // scrolling leaves rows to build.
    stopBuilding();
}

void ListView::stopBuilding() {
    if (builder_) engine::frame::removeListener(builder_);
    builder_ = 0;
}

std::shared_ptr<ListView> listOf(const engine::DisplayObject& node) {
    // Begins at the parent, so a list passed in yields the list around it, not itself; the nearest
    // one wins.
    for (auto* p = node.parent(); p; p = p->parent())
        if (auto* list = dynamic_cast<ListView*>(p)) return std::static_pointer_cast<ListView>(list->shared_from_this());
    return nullptr;
}

std::shared_ptr<ListView> newListView(const ListOptions& options, RowMaker rows) {
    return newListView(options, RowKinds{.kinds = {std::move(rows)}});
}

std::shared_ptr<ListView> newListView(const ListOptions& options, RowKinds rows) {
    auto list = std::make_shared<ListView>();
    list->setUp({.width = options.width,
                 .height = options.height,
                 .listener = options.listener,
                 .horizontalScrollDisabled = true,
                 .hideBackground = options.hideBackground,
                 .topPadding = options.topPadding,
                 .bottomPadding = options.bottomPadding,
                 .leftPadding = options.leftPadding});
    list->name = options.name;
    list->content().name = options.rowsName;
    list->rows_ = std::move(rows);
    list->rowName_ = options.rowName;
    list->heightOf_ = options.heightOf;
    // Rows of their own heights force a single column. At least one column is needed because
    // lines() divides by it.
    list->columns_ = options.heightOf ? 1 : std::max(1, options.columns);
    list->cellW_ = options.cellWidth > 0 ? options.cellWidth : options.width;
    list->cellH_ = options.cellHeight;
    list->gapX_ = options.gapX;
    list->gapY_ = options.gapY;
    // With zero, buildSome() would return before its first row every frame and never finish.
    list->perFrame_ = std::max(1, options.perFrame);
    list->buildAll_ = options.buildAll;
    // Must follow the settings above: it sizes the content from them and builds the rows in view.
    list->setCount(options.count);
    return list;
}

}  // namespace ui
