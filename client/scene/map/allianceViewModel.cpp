#include "scene/map/allianceViewModel.h"

#include "gamelib/Screen.h"
#include "model/userModel.h"

namespace scene::map {

bool allianceViewModel::getIsOpen() const {
    return userModel::data.officeLV > 5;
}

REGISTER_MODEL("map.allianceView", allianceViewModel);

}  // namespace scene::map
