#include "scene/map/feastViewModel.h"

#include "gamelib/Screen.h"
#include "model/userModel.h"

namespace scene::map {

bool feastViewModel::getIsOpen() const {
    return userModel::data.officeLV > 4;
}

REGISTER_MODEL("map.feastView", feastViewModel);

}  // namespace scene::map
