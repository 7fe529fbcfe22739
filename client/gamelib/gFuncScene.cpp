// Scene navigation: models from the screen registry, enter requests before the scene change.
#include <nlohmann/json.hpp>

#include "gamelib/Screen.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"

namespace gFunc {

// Callers need only one null test: a screen without a model factory and a factory that throws a
// std::exception both end there, the latter with its text in the debug log.
std::shared_ptr<SceneModel> getModel(std::optional<std::string> name) {
    const std::string screen = name ? *name : screens::screenName(engine::composer::getSceneName("current"));
    const screens::Entry* entry = screens::find(screen);
    if (!entry || !entry->makeModel) {
        gDebug::print({"no model for scene", screen});
        return nullptr;
    }
    try {
        return entry->makeModel();
    } catch (const std::exception& e) {
        gDebug::print({"model of", screen, "failed to load:", e.what()});
        return nullptr;
    }
}

namespace {

// isModal goes to overlays alone; a full scene change drops it.
void open(const std::string& module, bool asOverlay, SceneOptions options) {
    if (asOverlay) {
        engine::composer::showOverlay(module, {.params = std::move(options.params),
                                               .isModal = options.isModal,
                                               .effect = options.effect,
                                               .time = options.time});
    } else {
        engine::composer::gotoScene(
            module, {.params = std::move(options.params), .effect = options.effect, .time = options.time});
    }
}

}  // namespace

void gotoScene(const std::string& name, SceneOptions options) {
    const std::string module = "scene." + name;
    const screens::Entry* entry = screens::find(name);
    if (!engine::composer::isRegistered(module)) gDebug::print({"no scene", module});
    screens::preloadImages(name);
    std::shared_ptr<SceneModel> model = getModel(name);
    const bool isPop = model && entry && entry->isPop;
    if (model) {
        // The instance lives until its reply has come, then goes: the screen loads its own.
        auto holder = std::make_shared<SceneOptions>(std::move(options));
        // The callback keeps the model alive until the reply, and it moves the options out of the
        // holder, so it can open the screen with them once.
        const bool sent = model->startEnter([module, isPop, holder, model](const gNet::Reply* reply) {
            // Keyed access throws in nlohmann::json on an array, a number or a string, so such
            // values give way to an empty object.
            if (!holder->params.values.is_object()) holder->params.values = nlohmann::json::object();
            if (reply)
                holder->params.values["enterData"] = *reply;
            else
                holder->params.values.erase("enterData");
            open(module, isPop, std::move(*holder));
        });
        if (sent) return;
        // No request went out, so the options come back from the holder that took them over;
        // without this the screen would open with moved-from params.
        options = std::move(*holder);
    }
    open(module, isPop, std::move(options));
}

}  // namespace gFunc
