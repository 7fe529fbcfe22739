#pragma once
// The base of every screen's scene. Leaving a screen destroys its scene: the model that was
// loaded with it is dropped (so the next visit starts from a fresh one) and the engine
// releases the view tree, cancelling the transitions inside it.
#include <functional>
#include <string>

#include "engine/scene/Composer.h"
#include "ui/ui.h"

namespace ui {

class Scene : public engine::composer::Scene, public Widget {
public:
    Scene();
    const char* className() const override { return "Scene"; }

    // The scene manager's current scene name when the scene was made.
    std::string _sceneName;

    void show(engine::composer::Phase phase) override;
    void destroy() override;

    // Scene navigation drops the cached model of a scene by its model name (scene name +
    // "Model"); start-up installs it.
    static void setModelUnloader(std::function<void(const std::string& modelName)> unload);
    // Prints the scene events on the console.
    static bool debug;
};

}  // namespace ui
