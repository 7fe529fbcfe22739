#pragma once
// The login and area screens' common backdrop: the area layout with its endless sky, the title
// and the version text.
#include <memory>

#include "engine/display/Text.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace scene::default_ {

inline constexpr const char* kBackdropLayout = "assets/json/routeView.json";

// The nodes of the backdrop's layout, which both screens declare.
struct BackdropNodes : ui::Nodes {
    ui::Node<engine::Group> gSky{this, "gSky"};
    ui::Node<> gRoute{this, "gRoute"};
    ui::Node<> gChangeArea{this, "gRoute/gChangeArea"};
    ui::Node<engine::Text> txtAreaName{this, "gRoute/gChangeArea/txtAreaName"};
    ui::Node<ui::Button> btnEnter{this, "gRoute/btnEnter"};
    ui::Node<engine::Text> txtVersion{this, "txtVersion"};
    ui::Node<> imgChangeAct{this, "imgChangeAct"};
    ui::Node<> imgContant{this, "imgContant"};
};

// Dresses the loaded backdrop: the endless sky moving `speed` points a frame, the title (bobbing
// when asked) and the version text.
void dressBackdrop(ui::LayoutRoot& root, const BackdropNodes& nodes, double speed, bool bobTitle);
// Clears the tutorial and unlock-hint overlays of a previous game.
void clearOverlays();

}  // namespace scene::default_
