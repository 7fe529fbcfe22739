#pragma once
// Pieces the yamen's panels share: wrapped texts of coloured pieces, lists of rows of their own
// heights, the position badge and a servant's lines in the pickers.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "scene/map/yamenTexts.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/multiText.h"

namespace scene::map::yamen {

struct WrappedOptions {
    std::string name{};
    Pieces pieces{};
    double width = 0, size = 26;
    std::string colour = "lightWhite";  // of the pieces without their own
    double x = 0, y = 0;                // the top-left corner
};
std::shared_ptr<ui::MultiText> wrappedText(engine::Group* parent, const WrappedOptions& options);

struct RowListOptions {
    std::string name{};
    double width = 0, height = 0, rowHeight = 0;
    std::function<double(int)> height_of{};  // a row's own height, when rows differ
    int count = 0;
    std::string rowName{};  // rows are rowName + k
    double x = 0, y = 0;    // the list's centre
    // Row k (from 1): its origin at the middle of its top edge.
    std::function<void(engine::Group& row, int k, double height)> fill{};
};
std::shared_ptr<ui::CusScrollView> rowList(engine::Group* parent, const RowListOptions& options);

// A row's position on a badge.
std::shared_ptr<engine::Group> badge(engine::Group* parent, int64_t position, double x, double y);
// A picker: a layer with a mask of 0.6 and a box that pops in and out by its close button.
struct Picker {
    std::shared_ptr<engine::Group> layer, box;
};
Picker pickerBox(const std::string& name, const std::string& titlePath);
struct PickerRow {
    int64_t servantID = 0;
    double height = 0;
    bool sent = false;  // sent today: "已出使" and no button
    std::string image{}, verb{};
    std::function<void()> onPick{};
};
void pickerRow(engine::Group& row, const PickerRow& options);
// Head, name, level, aptitude and attributes of one of the player's servants.
void servantLines(engine::Group& row, int64_t servantID, double height);

}  // namespace scene::map::yamen
