#pragma once
// A scrolling list of cells (one column, or a grid) whose rows are built only as they come into
// view: its scroll range covers every item from the start, the rows in view are built at once,
// those within one more screen of it a few a frame, and rows far away are hidden (not drawn) until
// they come back. A row is made once per cell and filled with its item, again when told that the
// item changed. Rows usually come from a layout file (ui/rows.h: ui::RowTemplate).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Frame.h"
#include "ui/module/cusScrollView.h"

namespace ui {

// What a list shows in a cell: `make` builds an empty row, `fill` shows item k (from 1) in it.
struct RowMaker {
    std::function<engine::ObjectPtr()> make{};
    std::function<void(engine::DisplayObject& row, int k)> fill{};
};

// Rows of several kinds (an accordion's closed and open items): a maker per kind, and the kind
// item k takes now (from 1; none: every item the first). A built row whose item has changed kind
// is made again, of its new kind, when refilled.
struct RowKinds {
    std::vector<RowMaker> kinds{};
    std::function<int(int k)> kindOf{};
};

struct ListOptions {
    std::string name{};
    double width = 0, height = 0;          // the visible area
    double cellWidth = 0, cellHeight = 0;  // a cell's size; no width: the area's width
    int columns = 1;
    double gapX = 0, gapY = 0;  // between cells, none after the last
    int count = 0;              // items
    std::string rowName{};      // rows are named rowName + k ("slot3"); a fill may rename its row
    std::string rowsName{};     // the name of the group the rows stand in
    double topPadding = 0, bottomPadding = 0, leftPadding = 0;
    // Rows built a frame beyond those in view.
    int perFrame = 6;
    // For lists that need every row (a search, a total drawn from the rows): perFrame a frame
    // until all are built.
    bool buildAll = false;
    bool hideBackground = true;
    std::function<void()> listener{};  // after every move of the content
    // Rows of their own heights (one column): the height of item k's cell, asked again whenever
    // rows are refilled. Each row's origin stands at the top of its cell, in the middle of its
    // width, so a row's layout grows downwards.
    std::function<double(int k)> heightOf{};
};

class ListView : public CusScrollView {
  public:
    const char* className() const override { return "ListView"; }
    ~ListView() override;

    int count() const { return count_; }
    // A new number of items: the scroll range follows at once, rows beyond it go; rows that stay
    // keep what they show until refilled.
    void setCount(int count);
    // The row of item k when it is built, else null.
    engine::ObjectPtr rowAt(int k) const;
    // The row of item k, built now when it was not (to scroll to it, to act on it).
    engine::ObjectPtr buildRow(int k);
    // Shows item k again in its row (when built) / in every built row; rows of their own
    // heights are laid out again.
    void refill(int k);
    void refillAll();
    int rowsBuilt() const { return built_; }
    // Where the centre of cell k lies in the content (after the paddings).
    engine::Point cellCentre(int k) const;

    void markDeadInternal() override;

  protected:
    void scrolled() override;

  private:
    friend std::shared_ptr<ListView> newListView(const ListOptions& options, RowKinds rows);
    int lines() const;
    double pitchY() const { return cellH_ + gapY_; }
    int kindOf(int k) const;
    // Where row k's origin stands: its cell's centre, or its top for rows of their own heights.
    engine::Point rowOrigin(int k) const;
    // Cell tops of rows of their own heights, and the content's height.
    void measure();
    void relayout();
    void refillOne(int k);
    // Lines (from 0) that a content band touches.
    std::pair<int, int> linesIn(double top, double bottom) const;
    void update();
    void build(int k);
    void buildSome();
    void stopBuilding();

    RowKinds rows_;
    std::function<double(int)> heightOf_;
    std::vector<double> tops_;                   // rows of their own heights: item k's top at k - 1, the end last
    std::vector<engine::ObjectPtr> built_rows_;  // by item, from 0
    std::vector<int> built_kinds_;
    std::string rowName_;
    int count_ = 0, columns_ = 1, perFrame_ = 6, built_ = 0;
    double cellW_ = 0, cellH_ = 0, gapX_ = 0, gapY_ = 0;
    bool buildAll_ = false;
    engine::frame::FrameListenerId builder_ = 0;
};

// Made on the stage, with the rows in view built.
std::shared_ptr<ListView> newListView(const ListOptions& options, RowKinds rows);
std::shared_ptr<ListView> newListView(const ListOptions& options, RowMaker rows);

// The list a row, or a node of one, stands in; null when it stands in none.
std::shared_ptr<ListView> listOf(const engine::DisplayObject& node);

}  // namespace ui
