/*
 * Reads sceneData.inHome at the moment of leaving and switches scene accordingly.
 */
#include "scene/home/householdExit.h"

#include "gamelib/gFunc.h"
#include "model/userModel.h"

namespace scene::home {

void leaveHousehold() {
    gFunc::gotoScene(userModel::sceneData.inHome ? "home.homeView" : "map.mapView");
}

}  // namespace scene::home
