/*
 * Builds the ranking dialog from one Options value: the dialog's panel receives a framed box, the
 * title and headings, a scrolling list and the footer lines. Rows must arrive in rank order,
 * because a row's place in the array is the rank it shows. No state is kept here; the caller gets
 * the dialog back and can work with it further.
 */
#include "scene/active/activeRankPopup.h"

#include "engine/display/Rect.h"
#include "gamelib/fix.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_labels.h"
#include "ui/module/cusScrollView.h"

namespace activeRankPopup {

std::shared_ptr<gUI::Dialog> open(const Options& o) {
    auto popup = gUI::openDialog(
        {.parent = o.parent, .name = "rankPopup", .maskAlpha = o.maskAlpha, .owner = o.owner, .onClose = o.onClose});
    auto* p = popup->panel.get();
    auto box = gUI::createCommonBox(706, 1090);
    // The close button is found inside the box, so it is wired here; without a box the rest of the
    // popup is still built.
    if (box && box->root) {
        p->insert(box->root);
        box->root->x = box->root->y = 0;
        box->root->name = "box";
        if (auto close = box->root->findChild("btnClose")) popup->closeOn(close);
    }
    fix::newImage(p, o.title, 0, -500);
    auto heading = [p](const char* name, const std::string& text, double x) {
        gUI::label(p, {.name = name, .text = text, .x = x, .y = -420, .size = 26, .colour = "deepCoffee", .anchorX = 0.5});
    };
    heading("txtHeadRank", "排名", -250);
    heading("txtHeadName", o.nameHeading, 0);
    heading("txtHeadValue", o.valueHeading, 230);
    // The rows stand on a dark field, so that the three colours read.
    engine::display::newRect(p, 0, -20, 650, 710)->setFillColor(0.2, 0.12, 0.08, 0.92);
    auto list = ui::newCusScrollView({.width = 640, .height = 700, .horizontalScrollDisabled = true});
    list->name = "gRank";
    p->insert(list);
    list->y = -20;
    static const char* const kTop[] = {"red", "yellow", "green"};
    int k = 0;
    for (const reply::Value r : reply::Value(o.rows)) {
        ++k;
        auto g = engine::display::newGroup(nullptr);
        g->name = "rank" + std::to_string(k);
        list->insert(g);
        // Half the list's 640 width, so that the x offsets of the labels count from the middle of
        // the row.
        g->x = 320;
        // Rows are placed by their centres: 35, 105, 175 and so on, which makes row k fill the
        // band from 70(k - 1) to 70k.
        g->y = 35 + (k - 1) * 70.0;
        const std::string colour = k <= 3 ? kTop[k - 1] : "lightWhite";
        if (k <= 3)
            fix::newImage(g.get(), "assets/image/active/rank" + std::to_string(k) + ".png", -250, 0);
        else
            gUI::label(g.get(), {.name = "txtRank", .text = std::to_string(k), .x = -250, .size = 26, .colour = colour,
                                 .anchorX = 0.5});
        gUI::label(g.get(), {.name = "txtName", .text = r.text(1), .x = -20, .size = 24, .colour = colour, .anchorX = 0.5});
        // A caller's valueText gets the whole third field and can format it; without one the field
        // is shown as plain text.
        gUI::label(g.get(), {.name = "txtValue", .text = o.valueText ? o.valueText(r.at(3)) : r.text(3), .x = 210,
                             .size = 24, .colour = colour, .anchorX = 0.5});
    }
    gUI::label(p, {.name = "txtMyName", .text = o.myName, .x = -280, .y = 380, .size = 24, .colour = "deepCoffee"});
    gUI::label(p, {.name = "txtMyRank", .text = o.myRank, .x = 120, .y = 380, .size = 24, .colour = "deepCoffee"});
    gUI::label(p, {.name = "txtMyValue", .text = o.myValue, .x = -280, .y = 420, .size = 24, .colour = "deepCoffee"});
    return popup;
}

}  // namespace activeRankPopup
