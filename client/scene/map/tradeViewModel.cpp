#include "scene/map/tradeViewModel.h"

#include "gamelib/Screen.h"
#include "model/userModel.h"

namespace scene::map {

bool tradeViewModel::getIsOpen() const {
    return userModel::data.officeLV > 9;
}

REGISTER_MODEL("map.tradeView", tradeViewModel);

}  // namespace scene::map
