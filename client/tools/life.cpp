#include "tools/life.h"

#include "engine/scene/Composer.h"

namespace life {

Owner shownScreen() {
    auto name = engine::composer::getSceneName("overlay");
    if (name.empty()) name = engine::composer::getSceneName("current");
    auto scene = name.empty() ? nullptr : engine::composer::getScene(name);
    if (!scene) return Owner::run();
    return scene->view();
}

}  // namespace life
