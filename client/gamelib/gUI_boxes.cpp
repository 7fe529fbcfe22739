/*
 * Builds the panels, frames and row lists that screens fill with their own content. The frames are
 * centred on their own origin and sized from the outer width and height, with inner layers a fixed
 * amount smaller, so edges lie at plus or minus half a dimension. createRowView picks one of three
 * list kinds from its options; two of them get their rows in batches from buildRows, which
 * reschedules itself on a timer, while the third manages its rows itself. Timers and render
 * callbacks share one copy of the options and hold the list weakly, so a removed list simply
 * stops. Row lists and the big box go onto the stage at once, and the caller may move them into
 * another group.
 */
#include "gamelib/gUI_boxes.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_detail.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"

namespace gUI {
namespace {

// Buttons of a table's row hand a dragging finger to the table.
void handDragsTo(engine::DisplayObject& node, const std::shared_ptr<engine::widget::TableView>& table) {
    // Buttons can sit at any depth of a row, so the walk goes through all child groups. A button
    // missed here would not know the table that a drag starting on it belongs to.
    if (auto* b = dynamic_cast<ui::Button*>(&node)) b->view = table;
    if (auto* g = node.asGroup())
        for (const auto& child : g->children()) handDragsTo(*child, table);
}

// Adds a stretchable image centred at x 0 of the parent, with the same edge size on all four
// sides.
engine::ObjectPtr nine(engine::Group* parent, const std::string& path, double w, double h, int edge,
                       double y = 0) {
    auto img = ui::newSprite9Image({.path = path,
                                    .width = w,
                                    .height = h,
                                    .edge = ui::Edge{edge, edge, edge, edge},
                                    .y = y,
                                    .parent = parent});
    return img;
}

std::shared_ptr<ui::Button> closeButton(engine::Group* parent, const std::string& normal,
                                        const std::string& over, double x, double y,
                                        std::function<void()> onClose) {
    auto btn = ui::newButton({.default_ = normal, .over = over, .parent = parent, .x = x, .y = y});
    // The handler keeps its own copy of onClose, since the button lives on after the options it
    // came from. The click sound starts before the callback, which may take the button away.
    btn->_onRelease = [onClose](const engine::Event&) {
        detail::playButton();
        common::tryCall(onClose);
    };
    btn->name = "btnClose";
    return btn;
}

// An empty size leaves that dimension as it is, and a missing object is ignored. Nine-part images
// must go through their own setSize, so they are told apart before the general setters are used.
void setSize(const engine::ObjectPtr& obj, std::optional<double> w, std::optional<double> h) {
    if (!obj) return;
    if (auto* nine = dynamic_cast<ui::Sprite9Image*>(obj.get())) return nine->setSize(w, h);
    if (w) obj->setWidth(*w);
    if (h) obj->setHeight(*h);
}

}  // namespace

// ---- Standard panel ----

std::shared_ptr<CommonBox> createCommonBox(std::optional<double> width, std::optional<double> height) {
    auto box = std::make_shared<CommonBox>();
    box->root = ui::load("assets/json/common/commonBox.json",
                         {"gBack/imgBlack", "gBack/imgBg", "gBack/imgBgFlower", "gBack/gContainer",
                          "gBack/gContainer/imgFlower", "gBack/imgTitlebg", "btnClose"});
    box->root->x = ui::_MW;
    box->root->y = ui::_MH;
    // The flower hangs from its top edge, because setHeight sets its y to the top of the
    // container.
    ui::setAnchor(box->root->find("gBack/gContainer/imgFlower"), 0.5, 0);
    // A size that isn't given keeps the one from the JSON layout.
    if (height) box->setHeight(*height);
    if (width) box->setWidth(*width);
    return box;
}

void CommonBox::setHeight(double h) {
    // The title plate and the close button keep their place on the background's top edge.
    if (auto bg = root->find("gBack/imgBg"); bg && bg->height() > 0) {
        // This must be worked out before the background is resized below, as it needs the old
        // height. Growing from 1000 to 1100 gives -50, so plate and button move up 50 with the top
        // edge; shrinking moves them down.
        const double moved = (bg->height() - h) / 2;
        for (const char* path : {"gBack/imgTitlebg", "btnClose"})
            if (auto node = root->find(path)) node->y += moved;
    }
    // The layers keep fixed differences to the background: the black one is 15 larger, the flower
    // layer and the container 15 smaller. setWidth uses the same amounts.
    setSize(root->find("gBack/imgBlack"), std::nullopt, h + 15);
    setSize(root->find("gBack/imgBg"), std::nullopt, h);
    setSize(root->find("gBack/imgBgFlower"), std::nullopt, h - 15);
    auto container = root->find("gBack/gContainer");
    setSize(container, std::nullopt, h - 15);
    if (auto flower = root->find("gBack/gContainer/imgFlower")) flower->y = -(h - 15) / 2;
}

void CommonBox::setWidth(double w) {
    setSize(root->find("gBack/imgBlack"), w + 15, std::nullopt);
    setSize(root->find("gBack/imgBg"), w, std::nullopt);
    setSize(root->find("gBack/imgBgFlower"), w - 15, std::nullopt);
    setSize(root->find("gBack/gContainer"), w - 15, std::nullopt);
    // The button's right edge ends 8 outside the panel. For a width of 650 and a button 60 wide, x
    // is 325 - 30 + 8 = 303, so the button reaches 333 where the panel ends at 325.
    if (auto close = root->find("btnClose")) close->x = w / 2 - ui::widthOf(*close) / 2 + 8;
}

// The title plate is sized apart from the panel, as setWidth leaves it unchanged.
void CommonBox::setTitleWidth(double w) {
    setSize(root->find("gBack/imgTitlebg"), w, std::nullopt);
}

// ---- Decorated frames ----

std::shared_ptr<ui::Group> createTailorFlower(const TailorFlowerOptions& o) {
    auto group = ui::newGroup();
    // The picture is used as a sheet of 750 by 1334 with a single frame cut from its top left
    // corner. The pattern is therefore cropped to the wanted size and not squeezed into it.
    engine::SheetOptions sheet{.frames = {{0, 0, static_cast<int>(o.width), static_cast<int>(o.height)}},
                               .sheetContentWidth = 750,
                               .sheetContentHeight = 1334};
    // Without a positive width and height there is no frame to cut. The caller still gets a group,
    // just an empty one, and can insert it without a test.
    if (o.width > 0 && o.height > 0)
        if (auto s = engine::display::newImageSheet(o.path, sheet)) fix::newImage(group.get(), s, 1);
    return group;
}

std::shared_ptr<ui::Group> createCommonFlowerBox(double width, double height) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    nine(group.get(), "assets/image/image9/sz_image/image177.png", width, height, 30);
    group->insert(createTailorFlower({"assets/image/image9/sz_image/image178.png", width, height}));
    // The inner frame leaves 20 at either side and 90 above and below: a box of 700 by 1000 gets
    // an inner frame of 660 by 820, and its flower is cut to the same size.
    nine(group.get(), "assets/image/image9/sz_image/image160.png", width - 40, height - 180, 10);
    group->insert(
        createTailorFlower({"assets/image/image9/sz_image/image161.png", width - 40, height - 180}));
    if (auto title = fix::newImage(group.get(), "assets/image/box/box_sz/box127.png")) {
        // Anchored at its top, the title hangs 10 below the box's upper edge, at y -490 for a
        // height of 1000.
        title->anchorY = 0;
        title->y = -height / 2 + 10;
    }
    return group;
}

// The flower is a cropped picture, so only its position is set here; it keeps the size cut by
// createCommonBigBox. The 8 is the same downward shift the inner frame gets when it is made.
void BigBox::setHeight(double h) {
    setSize(outer, std::nullopt, h);
    setSize(inner, std::nullopt, h - 80);
    if (inner) inner->y = 8;
    if (flower) flower->y = 8;
    if (title) title->y = -h / 2;
}

void BigBox::setWidth(double w) {
    setSize(outer, w, std::nullopt);
    setSize(inner, w - 40, std::nullopt);
}

std::shared_ptr<BigBox> createCommonBigBox(double width, double height) {
    auto box = std::make_shared<BigBox>();
    // Unlike createCommonFlowerBox, this box is on the stage before its parts are added, so the
    // caller doesn't have to insert it.
    engine::stage()->insert(box);
    box->x = ui::_MW;
    box->y = ui::_MH;
    box->outer = nine(box.get(), "assets/image/image9/sz_image/image159.png", width, height, 30);
    box->inner = nine(box.get(), "assets/image/image9/sz_image/image160.png", width - 40, height - 80, 30, 8);
    box->flower = createTailorFlower({"assets/image/image9/sz_image/image161.png", width - 40, height - 80});
    box->insert(box->flower);
    box->title = fix::newImage(box.get(), "assets/image/box/box_sz/box127.png");
    // The title gets its y only in setHeight, so this call has to come after the parts have been
    // stored in the box.
    box->setHeight(height);
    box->setWidth(width);
    return box;
}

void fillGrey(const engine::ObjectPtr& obj) {
    if (!obj) return;
    // A group without a fill of its own can't take the effect, so its children are visited
    // instead. A group that has a fill gets the effect itself and its children are not visited.
    // Leaves without a fill are skipped.
    if (auto* group = obj->asGroup(); group && !gColor::hasFill(obj.get())) {
        for (const auto& child : group->children()) fillGrey(child);
        return;
    }
    if (gColor::hasFill(obj.get())) gColor::setEffect(obj.get(), "filter.grayscale");
}

// ---- Framed panels ----

std::shared_ptr<ui::Group> createRedCommonBox(const RedCommonBoxOptions& o) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    nine(group.get(), o.bgPath.value_or("assets/image/image9/image77.png"), o.width, o.height, 20);
    // The border image is turned by 90 degrees, so width and height are swapped on purpose. For a
    // 600 by 800 box it is made 800 wide and 600 high, and after the turn it covers 600 by 800.
    auto border = nine(group.get(), "assets/image/image9/image73.png", o.height, o.width, 40);
    border->rotation = 90;
    if (auto plate = fix::newImage(group.get(), "assets/image/image9/image5.png")) plate->y = -o.height / 2;
    if (auto title = fix::newImage(group.get(), o.titlePath)) title->y = -o.height / 2;
    auto close = closeButton(group.get(), "assets/image/button/btn7.png", "assets/image/button/btn7_over.png",
                             0, 0, o.btnClose);
    // The button is created at 0, 0 and placed now, because its position depends on its own size.
    // In a box 600 wide, a button of 60 gets x 300 - 20 - 30 = 250, which leaves 20 to the edge.
    close->x = o.width / 2 - 20 - ui::widthOf(*close) / 2;
    close->y = -o.height / 2 + 20 + ui::heightOf(*close) / 2;
    return group;
}

// Same structure as createRedCommonBox without the turned border. Plate and title sit 50 below the
// upper edge instead of on it, and the caller may choose the close button's images.
std::shared_ptr<ui::Group> createRedCommonBoxNew(const RedCommonBoxOptions& o) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    nine(group.get(), o.bgPath.value_or("assets/image/image9/sz_image/image159.png"), o.width, o.height, 20);
    if (auto box = fix::newImage(group.get(), "assets/image/box/box_sz/box127.png"))
        box->y = -o.height / 2 + 50;
    if (auto title = fix::newImage(group.get(), o.titlePath)) title->y = -o.height / 2 + 50;
    auto close = closeButton(group.get(), o.default_.value_or("assets/image/button/sz_btn/btn118.png"),
                             o.over.value_or("assets/image/button/sz_btn/btn118_over.png"), 0, 0, o.btnClose);
    close->x = o.width / 2 - 35 - ui::widthOf(*close) / 2;
    close->y = -o.height / 2 + 80;
    return group;
}

// ---- Row list ----

namespace {

void buildRows(const std::weak_ptr<RowView>& weak, std::shared_ptr<const RowViewOptions> o, int from) {
    auto list = weak.lock();
    // Batches run on timers, so the list may have been removed since the last one; stopping here
    // ends the whole chain.
    if (!common::isExist(list)) return;
    const int batch = o->delayRow > 0 ? o->delayRow : o->rowNum;
    // Rows count from 1 and both ends are included. With 12 rows and a batch of 5 the calls build
    // 1 to 5, 6 to 10 and 11 to 12. Without a delayRow the batch is all rows, so one call does
    // everything.
    const int to = std::min(o->rowNum, from + batch - 1);
    for (int i = from; i <= to; ++i) {
        if (list->table) {
            // In table mode this only announces a row of the given height; its content is made by
            // onRowRender when the table asks for it.
            list->table->insertRow(
                {.rowHeight = o->rowHeight, .rowColorDefault = {1, 1, 1, 0}, .rowColorOver = {1, 1, 1, 0}});
        } else {
            auto row = std::make_shared<RowGroup>();
            row->index = i;
            row->view = list->view;
            list->view->insert(row);
            // The row is filled before it is anchored and positioned, so the anchor is applied to
            // its finished content.
            common::tryCall(o->createItemFunc, *row);
            ui::setAnchor(row, 0.5, 0);
            row->x = o->width / 2;
            // With the anchor at the top, y is the row's upper edge: at a row height of 60, row 3
            // starts at 120.
            row->y = (i - 1) * o->rowHeight;
        }
        list->rowsBuilt = i;
    }
    if (to < o->rowNum) timelib::after(10, list, [weak, o, to] { buildRows(weak, o, to + 1); });
}

}  // namespace

std::shared_ptr<RowView> createRowView(const RowViewOptions& options) {
    auto list = std::make_shared<RowView>();
    engine::stage()->insert(list);
    // One copy of the options is shared by the callbacks and batches, which go on after the
    // caller's own options may be gone.
    auto o = std::make_shared<const RowViewOptions>(options);
    if (options.isTableView) {
        engine::widget::TableViewOptions t;
        t.scroll = {.parent = list.get(),
                    .left = options.left,
                    .top = options.top,
                    .width = options.width,
                    .height = options.height,
                    .topPadding = options.topPadding,
                    .bottomPadding = options.bottomPadding,
                    .hideBackground = options.hideBackground};
        t.noLines = true;
        // The list owns the table and the table owns this callback, so a strong reference here
        // would form a ring that is never freed.
        std::weak_ptr<RowView> weak = list;
        t.onRowRender = [weak, o](const engine::widget::RowEvent& e) {
            auto l = weak.lock();
            if (!l || !e.row) return;
            // A row template takes precedence over createItemFunc. Its content is placed by the
            // middle of the row, while the RowGroup made further down hangs from the row's top.
            if (o->row.make) {
                auto made = o->row.make();
                if (!made) return;
                e.row->insert(made);
                made->x = o->width / 2;
                made->y = o->rowHeight / 2;
                if (o->row.fill) o->row.fill(*made, e.row->index);
                // This runs after the fill, so buttons added while filling are included.
                handDragsTo(*made, l->table);
                return;
            }
            auto row = std::make_shared<RowGroup>();
            row->index = e.row->index;
            row->table = l->table;
            e.row->insert(row);
            common::tryCall(o->createItemFunc, *row);
            ui::setAnchor(row, 0.5, 0);
            row->x = o->width / 2;
            row->y = 0;
        };
        // The table is stored before buildRows inserts rows at the end, so the render callback
        // finds it set when it hands it to the rows.
        list->table = engine::widget::newTableView(t);
    } else if (options.row.make) {
        list->view = ui::newListView({.width = options.width,
                                      .height = options.height,
                                      .cellHeight = options.rowHeight,
                                      .count = options.rowNum,
                                      .topPadding = options.topPadding,
                                      .bottomPadding = options.bottomPadding,
                                      .perFrame = std::max(1, options.delayRow > 0 ? options.delayRow : 6),
                                      .hideBackground = options.hideBackground},
                                     options.row);
        list->insert(list->view);
        // This view too is placed by its centre: left -270 with width 540 gives x 0, and top 80
        // with height 400 gives y 280.
        list->view->x = options.left + options.width / 2;
        list->view->y = options.top + options.height / 2;
        // This kind was given the row count and the template above and makes its own rows.
        // Returning here keeps buildRows from adding a second set.
        return list;
    } else {
        list->view = ui::newCusScrollView({.width = options.width,
                                           .height = options.height,
                                           .horizontalScrollDisabled = true,
                                           .hideBackground = options.hideBackground,
                                           .topPadding = options.topPadding,
                                           .bottomPadding = options.bottomPadding});
        list->insert(list->view);
        // The kit's scroll view is placed by its centre; (left, top) is its top-left corner, as
        // in table mode.
        list->view->x = options.left + options.width / 2;
        list->view->y = options.top + options.height / 2;
    }
    // The first batch is built before the list is returned, so createItemFunc can run before the
    // caller holds the result. With no rows the list stays empty.
    if (options.rowNum > 0) buildRows(list, o, 1);
    return list;
}

// ---- Hole mask ----

std::shared_ptr<engine::Group> createCanTouchArea(double x, double y, double w, double h) {
    // x and y are the centre of the hole in screen coordinates. Four rectangles surround it and
    // leave the hole itself uncovered.
    auto group = std::make_shared<engine::Group>();
    auto band = [&](double left, double top, double right, double bottom) {
        // A hole that reaches past the screen would give a band a negative size, so it is held at
        // 0. With y 50 and h 200 the upper band would run from 0 to -50 and gets no height.
        auto rect = std::make_shared<engine::Rect>(std::max(0.0, right - left), std::max(0.0, bottom - top));
        rect->x = (left + right) / 2;
        rect->y = (top + bottom) / 2;
        rect->setFillColor(0, 0, 0);
        common::setNoReturn(*rect);
        group->insert(rect);
    };
    // The upper and lower bands are only as wide as the hole, while the side bands take the full
    // height. For a hole inside the screen they meet without overlapping, so no part would look
    // darker if the mask is made translucent.
    band(x - w / 2, 0, x + w / 2, y - h / 2);       // above
    band(x - w / 2, y + h / 2, x + w / 2, ui::_H);  // below
    band(0, 0, x - w / 2, ui::_H);                  // left
    band(x + w / 2, 0, ui::_W, ui::_H);             // right
    return group;
}

}  // namespace gUI
