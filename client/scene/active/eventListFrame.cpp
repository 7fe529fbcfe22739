/*
 * Builds the common shell of an event list screen and places rows in it. build puts the layers
 * into the caller's group from back to front and returns the scroll view, which row then fills
 * with one numbered group per call.
 */
#include "scene/active/eventListFrame.h"

#include "engine/display/Rect.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "ui/module/maskLayer.h"

namespace eventListFrame {

namespace {
constexpr double kW = 750, kH = 1334, kListW = 700;
}

std::shared_ptr<ui::CusScrollView> build(const Options& o) {
    auto* g = o.parent;
    ui::newMaskLayer(g, 0.01)->name = "touchLayer";
    fix::newImage(g, o.backdrop, kW / 2, kH / 2);
    fix::newImage(g, o.title, kW / 2, 150);
    auto close = gUI::closeButton(g, kW - 50, 60);
    close->_onRelease = life::actingFor(o.owner, [](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    auto scroll = ui::newCusScrollView({.width = kListW, .height = o.listHeight, .horizontalScrollDisabled = true});
    scroll->name = "gList";
    g->insert(scroll);
    scroll->x = kW / 2;
    scroll->y = o.listTop + o.listHeight / 2;
    return scroll;
}

std::shared_ptr<engine::Group> row(ui::CusScrollView& list, int k, double rowHeight) {
    auto r = engine::display::newGroup(nullptr);
    r->name = "row" + std::to_string(k);
    list.insert(r);
    r->x = kListW / 2;
    // Rows are placed by their centre: at rowHeight 214, row 1 sits at y 107 and row 2 at 321, so
    // k must start at 1.
    r->y = rowHeight / 2 + (k - 1) * rowHeight;
    return r;
}

}  // namespace eventListFrame
