#include "ui/module/scene.h"

#include "gamelib/gDebug.h"

namespace ui {

namespace {
std::function<void(const std::string&)>& unloader() {
    static std::function<void(const std::string&)> fn;
    return fn;
}
}  // namespace

bool Scene::debug = false;

Scene::Scene() {
    _sceneName = name().empty() ? engine::composer::getSceneName("current") : name();
}

void Scene::show(engine::composer::Phase phase) {
    if (phase == engine::composer::Phase::Will && debug) gDebug::print({_sceneName, "had create"});
}

void Scene::destroy() {
    if (debug) gDebug::print({_sceneName, "had destroy"});
    tryCall(unloader(), _sceneName + "Model");
}

void Scene::setModelUnloader(std::function<void(const std::string& modelName)> unload) {
    unloader() = std::move(unload);
}

}  // namespace ui
