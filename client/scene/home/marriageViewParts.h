#pragma once
// Small drawing pieces the shrine's main view and its dialogs share.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "model/awardEntry.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"

namespace scene::home::marriageParts {

inline constexpr const char* kArt = "assets/image/marriage/";
inline constexpr const char* kGreen = "6AFD00";

std::string n(int64_t v);
// Light blue for a boy, pink for a girl.
const char* sexColour(int64_t sex);
// A line under a left-anchored text.
void underline(engine::Group* parent, const engine::Text& text);
// For ever a little larger and back, while the object lives.
void pulse(const engine::ObjectPtr& object);
// Pops a group in from a third of its size.
void popIn(const std::shared_ptr<ui::Group>& group);
// A figure inserted at (x, y), shrunk to at most maxH points high; null when it has no picture.
engine::ObjectPtr figure(engine::Group* parent, const engine::ObjectPtr& body, double x, double y, double maxH);
// The same inside a clipping frame of w x h centred at (x, y).
engine::ObjectPtr framedFigure(engine::Group* parent, const engine::ObjectPtr& body, double x, double y, double w,
                               double h);
// The player's ingots: the symbol and the count ("txtGold").
void goldLine(engine::Group* parent, double x, double y);

// One row per cost option: its icon, "消耗" with the amount and name (row 2 the name alone), the
// player's count, and "选择", which hands on the row's useType (2 ingots on row 1, 1 an item).
struct CostRowsOptions {
    engine::Group* parent = nullptr;
    userModel::AwardList costs;
    double top = 0, gap = 120;
    bool sound = true;  // "选择" plays "button"
    std::function<void(int useType, const userModel::AwardEntry& cost)> onChoose;
};
void costRows(const CostRowsOptions& options);

}  // namespace scene::home::marriageParts
