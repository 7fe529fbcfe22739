#pragma once
// Frames of popups and panels, their flower decoration, the grey filter for locked things, the
// vertical row list, and the hole mask of the tutorial.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/widget/TableView.h"
#include "ui/loader.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"

namespace gUI {

// The standard panel of "assets/json/common/commonBox.json", centred; callers wire btnClose.
class CommonBox {
  public:
    std::shared_ptr<ui::LayoutRoot> root;
    void setWidth(double w);
    void setHeight(double h);
    void setTitleWidth(double w);
};
std::shared_ptr<CommonBox> createCommonBox(std::optional<double> width = std::nullopt,
                                           std::optional<double> height = std::nullopt);

std::shared_ptr<ui::Group> createCommonFlowerBox(double width = 626, double height = 413);

class BigBox : public ui::Group {
  public:
    void setWidth(double w) override;
    void setHeight(double h) override;
    engine::ObjectPtr outer, inner, flower, title;
};
std::shared_ptr<BigBox> createCommonBigBox(double width, double height);

struct TailorFlowerOptions {
    std::string path{};
    double width = 0, height = 0;
};
// The top-left width x height of a decoration laid out on the full 750 x 1334 content.
std::shared_ptr<ui::Group> createTailorFlower(const TailorFlowerOptions& options);

// Greys every leaf of the tree that has a fill.
void fillGrey(const engine::ObjectPtr& obj);

struct RedCommonBoxOptions {
    double width = 655, height = 500;
    std::function<void()> btnClose{};
    std::string titlePath{};
    std::optional<std::string> bgPath{};
    std::optional<std::string> default_{}, over{};  // close button images (newer form)
};
std::shared_ptr<ui::Group> createRedCommonBox(const RedCommonBoxOptions& options);
std::shared_ptr<ui::Group> createRedCommonBoxNew(const RedCommonBoxOptions& options);

// What a row builder receives.
class RowGroup : public ui::Group {
  public:
    int index = 0;                                   // from 1
    std::weak_ptr<ui::CusScrollView> view;           // scroll view mode
    std::weak_ptr<engine::widget::TableView> table;  // table view mode
};
struct RowViewOptions {
    double width = 0, height = 0, rowHeight = 0;
    int rowNum = 0;
    std::function<void(RowGroup&)> createItemFunc{};
    // Rows from a template (ui/rows.h) instead: each row's origin at its row's centre. The scroll
    // mode's view is then a ui::ListView, whose rows are built as they come into view.
    ui::RowMaker row{};
    bool isTableView = false;
    int delayRow = 0;  // rows per batch, a batch every 10 ms; 0 = all at once
    double topPadding = 0, bottomPadding = 0;
    bool hideBackground = true;
    double left = 0, top = 0;
};
class RowView : public ui::Group {
  public:
    std::shared_ptr<ui::CusScrollView> view;           // scroll view mode
    std::shared_ptr<engine::widget::TableView> table;  // table view mode: rows drawn on demand
    int rowsBuilt = 0;                                 // rows made, or inserted into the table
};
std::shared_ptr<RowView> createRowView(const RowViewOptions& options);

// Four black bands over the content area around a width x height hole centred at (x, y); they
// swallow touches, the hole lets them through. Not inserted anywhere.
std::shared_ptr<engine::Group> createCanTouchArea(double x, double y, double width, double height);

}  // namespace gUI
