#pragma once
// Small builders shared by the visit screen's parts.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "gamelib/gUI_boxes.h"

namespace scene::map::findParts {

using json = nlohmann::json;

// One person of a place: figure, name, identity, story and event.
void buildIntroRow(gUI::RowGroup& row, int place, int position, const json& person);

}  // namespace scene::map::findParts
