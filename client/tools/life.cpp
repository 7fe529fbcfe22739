/*
 * Finds the screen that a request serves. Each Acting pushes its screen on one shared stack and
 * pops the top when destroyed, so Acting objects must end in reverse order of creation, as scoped
 * locals do.
 */
#include "tools/life.h"

#include <vector>

#include "engine/scene/Composer.h"

namespace life {

namespace {
std::vector<Owner>& acting() {
    static std::vector<Owner> screens;
    return screens;
}
}  // namespace

Acting::Acting(const Owner& screen) {
    acting().push_back(screen);
}

Acting::~Acting() {
    acting().pop_back();
}

Owner shownScreen() {
    // Only the innermost entry is tested; if it is dead, the composer decides, even when an outer
    // one is alive.
    if (!acting().empty() && acting().back().alive()) return acting().back();
    auto name = engine::composer::getSceneName("overlay");
    if (name.empty()) name = engine::composer::getSceneName("current");
    auto scene = name.empty() ? nullptr : engine::composer::getScene(name);
    if (!scene) return Owner::run();
    return scene->view();
}

}  // namespace life
