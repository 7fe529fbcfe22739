#include "scene/map/taofaViewModel.h"

#include "gamelib/Screen.h"
#include "model/userModel.h"

namespace scene::map {

bool taofaViewModel::getIsOpen() const {
    return userModel::data.map && userModel::data.map->mapID > kOpenChapter;
}

REGISTER_MODEL("map.taofaView", taofaViewModel);

}  // namespace scene::map
