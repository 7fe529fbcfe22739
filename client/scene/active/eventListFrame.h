#pragma once
// The frame the timed-event lists share: a layer that takes every touch, the backdrop and the
// title, the close button back to the hub or the map, and the scrolling list of event rows.
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "tools/life.h"
#include "ui/module/cusScrollView.h"

namespace eventListFrame {

struct Options {
    engine::Group* parent = nullptr;
    life::Owner owner;       // the screen: the close button does nothing once it was left
    std::string backdrop;    // full-screen art
    std::string title;       // title art, centred at y 150
    double listTop = 0;      // where the list begins
    double listHeight = 0;
};
std::shared_ptr<ui::CusScrollView> build(const Options& o);

// Row k (from 1) of the list, rows `rowHeight` apart, centred in the 700-wide list.
std::shared_ptr<engine::Group> row(ui::CusScrollView& list, int k, double rowHeight);

}  // namespace eventListFrame
