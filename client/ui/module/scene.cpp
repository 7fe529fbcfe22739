/*
 * Gives a scene its name when it is made, logs its creation and removal when debug is on, and on
 * destroy passes a model name to one callback shared by all scenes.
 */
#include "ui/module/scene.h"

#include <iostream>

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
    if (phase == engine::composer::Phase::Will && debug) std::clog << _sceneName << " had create\n";
}

void Scene::destroy() {
    if (debug) std::clog << _sceneName << " had destroy\n";
    // A scene named "home" asks for "homeModel" to be dropped.
    tryCall(unloader(), _sceneName + "Model");
}

void Scene::setModelUnloader(std::function<void(const std::string& modelName)> unload) {
    unloader() = std::move(unload);
}

}  // namespace ui
