/*
 * Places display objects by their size, scale and anchor. The row and column functions share two
 * helpers that make two passes: the first sets the anchors and adds up the sizes, the second hands
 * out positions from the start that the total gives. The remaining functions set coordinates
 * directly.
 */
#include "tools/layout.h"

#include <cmath>

#include "ui/ui.h"

namespace layout {

namespace {

double extentX(const engine::DisplayObject& o) { return ui::widthOf(o) * o.xScale; }
double extentY(const engine::DisplayObject& o) { return ui::heightOf(o) * o.yScale; }

enum class Start { Centre, End, Begin };

// Widths 100 and 50 with gap 10 make a total of 160. For x = 200, Centre puts the objects at 120
// and 230, End at 40 and 150, Begin at 200 and 310.
void row(double x, double gap, const Objects& objects, Start start) {
    double total = 0;
    for (const auto& o : objects) {
        ui::setAnchor(o, 0, 0.5);
        total += extentX(*o);
    }
    // size() is unsigned, so for an empty list size() - 1 would wrap round to a huge number.
    if (objects.empty()) return;
    total += (objects.size() - 1) * gap;
    double at = start == Start::Centre ? x - total / 2 : start == Start::End ? x - total : x;
    for (const auto& o : objects) {
        o->x = at;
        at += extentX(*o) + gap;
    }
}

void column(double y, double gap, const Objects& objects, Start start) {
    double total = 0;
    for (const auto& o : objects) {
        // Only the vertical anchor changes; each object keeps its horizontal anchor and its x,
        // whereas row sets both anchors.
        ui::setAnchor(o, o->anchorX, 0);
        total += extentY(*o);
    }
    if (objects.empty()) return;
    total += (objects.size() - 1) * gap;
    double at = start == Start::Centre ? y - total / 2 : y;
    for (const auto& o : objects) {
        o->y = at;
        at += extentY(*o) + gap;
    }
}

}  // namespace

void centerInX(double x, double gap, const Objects& objects) { row(x, gap, objects, Start::Centre); }
void leftInX(double x, double gap, const Objects& objects) { row(x, gap, objects, Start::End); }
void rightInX(double x, double gap, const Objects& objects) { row(x, gap, objects, Start::Begin); }
void centerInY(double y, double gap, const Objects& objects) { column(y, gap, objects, Start::Centre); }
void bottomInY(double y, double gap, const Objects& objects) { column(y, gap, objects, Start::Begin); }

void bottom(engine::DisplayObject& a, const engine::DisplayObject& b) {
    a.y = b.y + ui::heightOf(b) * (std::abs(b.yScale) - b.anchorY) + ui::heightOf(a) * (std::abs(a.yScale) - a.anchorY);
}

void samePos(engine::DisplayObject& a, const engine::DisplayObject& b) {
    a.x = b.x;
    a.y = b.y;
}

void setX(double x, const Objects& objects) {
    for (const auto& o : objects) o->x = x;
}

void setY(double y, const Objects& objects) {
    for (const auto& o : objects) o->y = y;
}

void center(engine::DisplayObject& obj) {
    // x and y place the anchor point, so the middle of obj lands on the content centre only with
    // this anchor.
    ui::setAnchor(&obj, 0.5, 0.5);
    obj.x = ui::_MW;
    obj.y = ui::_MH;
}

}  // namespace layout
