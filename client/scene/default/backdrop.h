#pragma once
// The login and area screens' common backdrop: the area layout with its endless sky, the title
// and the version text.
#include <memory>

#include "ui/loader.h"

namespace scene::default_ {

// Builds "assets/json/routeView.json" into parent; the sky moves `speed` points a frame.
std::shared_ptr<ui::LayoutRoot> buildBackdrop(engine::Group* parent, double speed, bool bobTitle);
// Clears the tutorial and unlock-hint overlays of a previous game.
void clearOverlays();

}  // namespace scene::default_
