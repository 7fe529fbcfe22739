#pragma once
// Small builders shared by the visit screen's parts.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "gamelib/gUI_boxes.h"
#include "ui/rows.h"

namespace scene::map::findParts {

using json = nlohmann::json;

// A person of a place (assets/json/find/introRow.json): figure, name, identity, story and event.
struct IntroRowNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtID{this, "txtID"};
    ui::Node<engine::Text> txtIntro{this, "txtIntro"};
    ui::Node<engine::Text> txtEvent{this, "txtEvent"};
};
using IntroRow = ui::Row<IntroRowNodes>;
void fillIntroRow(IntroRow& row, int place, int position, const json& person);

}  // namespace scene::map::findParts
