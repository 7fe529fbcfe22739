#include "scene/map/yamenViewModel.h"

#include "gamelib/Screen.h"
#include "model/userModel.h"

namespace scene::map {

bool yamenViewModel::getIsOpen() const {
    return userModel::getExistServants().size() >= 15;
}

REGISTER_MODEL("map.yamenView", yamenViewModel);

}  // namespace scene::map
