#pragma once
// The platform table view: a vertical scroll view of rows that are built only while they are
// near the visible area. A row that scrolls far away is removed; `onRowRender` builds it again
// when it comes back, so lists of thousands of rows cost only what is on screen.
#include <memory>
#include <set>

#include <nlohmann/json_fwd.hpp>

#include "engine/widget/ScrollView.h"

namespace engine::widget {

class TableView;

// One rendered row: a group whose origin is the row's top-left corner.
class TableRow : public Group {
  public:
    const char* typeName() const override { return "tableRow"; }
    int index = 0;  // position in the table, from 1
    double rowWidth = 0, rowHeight = 0;
    TableView* table = nullptr;
    // What insertRow was given (null json when nothing).
    const nlohmann::json& params() const;
    std::shared_ptr<const nlohmann::json> paramsPtr;
    std::shared_ptr<Rect> background;  // the row's fill, behind what onRowRender adds
};

struct RowEvent {
    // Render: "render". Touch: "press", "release" (the finger lifted on the row without
    // dragging), "tap", "cancelled" (a drag took over, or the touch was cancelled).
    std::string phase;
    TableRow* row = nullptr;
    TableView* target = nullptr;
};
using RowListener = std::function<void(const RowEvent&)>;

struct TableViewOptions {
    ScrollViewOptions scroll{};  // horizontal scrolling is always off
    RowListener onRowRender{};
    RowListener onRowTouch{};
    bool noLines = false;
};

struct RowOptions {
    double rowHeight = 40;
    Color rowColorDefault{1, 1, 1, 1};
    Color rowColorOver{0.118, 0.565, 1, 1};
    Color lineColor{0.863, 0.863, 0.863, 1};
    std::shared_ptr<const nlohmann::json> params{};
};

struct ScrollToYOptions {
    double y = 0;
    double time = 400;
    std::function<void()> onComplete{};
};

class TableView : public ScrollView {
  public:
    explicit TableView(const TableViewOptions& options);
    const char* typeName() const override { return "tableView"; }

    void insertRow(const RowOptions& options = {});
    void deleteAllRows();
    // Rebuilds the rendered rows (onRowRender runs again for each).
    void reloadData();
    int getNumRows() const { return static_cast<int>(rows_.size()); }
    // The rendered row at a position (1..n), null when it is not built right now.
    TableRow* renderedRow(int index) const;
    int renderedCount() const;
    void scrollToY(const ScrollToYOptions& options);
    void setOnRowRender(RowListener fn) { onRowRender_ = std::move(fn); }
    void setOnRowTouch(RowListener fn) { onRowTouch_ = std::move(fn); }

  protected:
    void positionChanged() override { renderVisible(); }
    void touchHook(const Event& e, bool dragging) override;
    bool tapHook(const Event& e) override;

  private:
    struct RowData {
        RowOptions options;
        double top = 0;
        std::shared_ptr<TableRow> rendered;
    };
    void renderVisible();
    void build(int position);
    void drop(RowData& row);
    int rowAt(double contentY) const;
    void rowEvent(const std::string& phase, TableRow* row);

    RowListener onRowRender_, onRowTouch_;
    bool noLines_;
    std::vector<RowData> rows_;
    std::set<int> rendered_;  // positions (from 1) that are built
    double total_ = 0;
    int pressed_ = 0;
};

std::shared_ptr<TableView> newTableView(const TableViewOptions& options);

}  // namespace engine::widget
