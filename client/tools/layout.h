#pragma once
// Screen placement: rows and columns with a gap between neighbours, one object below another,
// copied positions, and centring on the content area.
#include <vector>

#include "engine/display/DisplayObject.h"

namespace layout {

using Objects = std::vector<engine::ObjectPtr>;

// Rows: each object anchored at its left edge and vertical middle, laid out left to right with
// gap between neighbours: centred on x, ending at x (leftInX) or starting at x (rightInX).
void centerInX(double x, double gap, const Objects& objects);
void leftInX(double x, double gap, const Objects& objects);
void rightInX(double x, double gap, const Objects& objects);
inline void centerInX(double x, const Objects& objects) { centerInX(x, 0, objects); }
inline void leftInX(double x, const Objects& objects) { leftInX(x, 0, objects); }
inline void rightInX(double x, const Objects& objects) { rightInX(x, 0, objects); }

// Columns: each object anchored at its top edge, stacked downward, centred on y or starting at y.
void centerInY(double y, double gap, const Objects& objects);
void bottomInY(double y, double gap, const Objects& objects);
inline void centerInY(double y, const Objects& objects) { centerInY(y, 0, objects); }
inline void bottomInY(double y, const Objects& objects) { bottomInY(y, 0, objects); }

// Puts a below b.
void bottom(engine::DisplayObject& a, const engine::DisplayObject& b);
void samePos(engine::DisplayObject& a, const engine::DisplayObject& b);
void setX(double x, const Objects& objects);
void setY(double y, const Objects& objects);
// Anchors obj at its centre and puts it at the centre of the content area.
void center(engine::DisplayObject& obj);

}  // namespace layout
