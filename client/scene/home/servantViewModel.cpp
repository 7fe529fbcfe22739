#include "scene/home/servantViewModel.h"

#include <string>

#include "gamelib/Screen.h"
#include "gamelib/gMusic.h"

namespace scene::home {

std::optional<int> servantViewModel::getVoice(int servantID) {
    return gMusic::playEffect("servant" + std::to_string(servantID));
}

}  // namespace scene::home

REGISTER_MODEL("home.servantView", scene::home::servantViewModel);
