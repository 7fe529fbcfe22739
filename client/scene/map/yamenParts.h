#pragma once
// Pieces the yamen's panels share: the position badge, the servant pickers' dialog and their rows.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/gUI_dialog.h"
#include "scene/map/yamenTexts.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace scene::map::yamen {

// A row's position on a badge.
std::shared_ptr<engine::Group> badge(engine::Group* parent, int64_t position, double x, double y);

// A picker: a dialog dimmed at 0.6 with its box, its title and a close button.
std::shared_ptr<gUI::Dialog> pickerDialog(engine::Group* parent, const std::string& name, const std::string& titlePath);

// A servant of the player in a picker (assets/json/yamen/pickerRow.json): head, name, three
// lines of figures, and what the row offers ("已出使" or a button built into gAction).
struct PickerRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgRowBg{this, "imgRowBg"};
    ui::Node<engine::Group> gHead{this, "gHead"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gLine1{this, "gLine1"};
    ui::Node<engine::Group> gLine2{this, "gLine2"};
    ui::Node<engine::Group> gLine3{this, "gLine3"};
    ui::Node<engine::Text> txtSent{this, "txtSent"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};
using PickerRow = ui::Row<PickerRowNodes>;
inline constexpr const char* kPickerRow = "assets/json/yamen/pickerRow.json";

// Head, name, level, aptitude and attributes of one of the player's servants; false (and an
// empty row) when the player has no such servant.
bool servantLines(PickerRowNodes& row, int64_t servantID);
// The row's button (image, verb) in gAction, or "已出使" for a servant sent today.
void pickerAction(PickerRowNodes& row, bool sent, const std::string& name, const std::string& image,
                  const std::string& verb, std::function<void()> onPick);

}  // namespace scene::map::yamen
