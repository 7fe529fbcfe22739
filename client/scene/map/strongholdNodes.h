/*
 * Binds the nodes of a loaded layout to typed members by their slash-separated paths. The struct
 * is handed to ui::load together with the layout file, and its nodes are used only after that
 * call; the expedition's battle goes straight to the result if loading throws.
 */
#pragma once
// The nodes of the stronghold panel's layout ("assets/json/mapStronghold.json"), which the
// campaign's stronghold and the expedition's battle both load.
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace scene::map {

// The paths have to match the names in the layout file, so a node renamed or moved there must be
// changed here too.
struct StrongholdLayoutNodes : ui::Nodes {
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<engine::Group> gStrongholdImg{this, "gBack/gStrongholdImg"};
    ui::Node<engine::Image> topBg{this, "gBack/topBg"};
    ui::Node<engine::Text> txtStrongholdName{this, "gBack/txtStrongholdName"};
    ui::Node<engine::Group> gProgress{this, "gBack/gProgress"};
    ui::Node<engine::Group> gFight{this, "gBack/gFight"};
    ui::Node<engine::Group> gChat{this, "gChat"};
    ui::Node<engine::Text> txtChat{this, "gChat/txtChat"};
    ui::Node<engine::Group> gRole{this, "gRole"};
    ui::Node<engine::Group> gEnemy{this, "gRole/gEnemy"};
    ui::Node<engine::Group> gUser{this, "gRole/gUser"};
    ui::Node<ui::Button> btnStart{this, "gRole/btnStart"};
    // Bound as a button despite its prefix.
    ui::Node<ui::Button> imgClose{this, "imgClose"};
    // One side's card: its bar, counts, name, force, office and head.
    struct Card {
        ui::Node<engine::Image> imgProgress;
        ui::Node<engine::Text> txtProgress, txtName, txtForce, txtOffice;
        ui::Node<engine::Group> gHead;
        // Card is not a Nodes itself, so it passes on the owning struct and puts its prefix before
        // each name: "gRole/gEnemy" gives "gRole/gEnemy/txtName".
        Card(ui::Nodes* n, const std::string& at)
            : imgProgress{n, at + "/imgProgress"},
              txtProgress{n, at + "/txtProgress"},
              txtName{n, at + "/txtName"},
              txtForce{n, at + "/txtForce"},
              txtOffice{n, at + "/txtOffice"},
              gHead{n, at + "/gHead"} {}
    };
    Card enemy{this, "gRole/gEnemy"};
    Card user{this, "gRole/gUser"};
};

}  // namespace scene::map
