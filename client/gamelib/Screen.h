#pragma once
// The view half of a screen, and the registry that finds screens and models by their screen
// name ("home.mailView"). Registration by name is the only way a screen or its model is found;
// nothing is ever loaded by a name built from server data but through this registry.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Composer.h"
#include "gamelib/SceneModel.h"
#include "ui/module/scene.h"

// How long the model a screen draws from lives.
enum class ModelLife {
    Scene,  // one fresh model per visit; leaving the screen drops it
    Run,    // one model for the run, kept from visit to visit until hidden scenes are freed
};

struct ScreenOptions {
    ModelLife modelLife = ModelLife::Scene;
};

namespace screens {

using ModelFactory = std::function<std::shared_ptr<SceneModel>()>;

struct Entry {
    std::string name{};        // "home.mailView"
    ModelFactory makeModel{};  // empty: the screen has no model
    bool isPop = false;        // the model opens its screen as an overlay
    ScreenOptions options{};
    std::shared_ptr<SceneModel> kept{};  // ModelLife::Run: the screen's own model
};

// Registers a view under "scene." + name with the engine's scene manager and its model (when
// given) under the same screen name. Answers true so that it can initialise a static.
bool registerScreen(const std::string& name, engine::composer::SceneFactory view, ModelFactory model,
                    bool isPop, ScreenOptions options);
// A model without a screen of its own (a helper model other screens load by name).
bool registerModel(const std::string& name, ModelFactory model, bool isPop = false);

// The entry of a screen name ("home.mailView"), or null.
Entry* find(const std::string& name);
// The screen name of a full module name: "scene.home.mailView" -> "home.mailView".
std::string screenName(const std::string& moduleName);
std::vector<std::string> names();

// Drops the models kept for the run (memory warning; tests).
void freeKeptModels();

// Every screen of the game by its screen name, whether this build registers it yet or not: the
// names that tables (the client table gotoScene, activity rows) may send navigation to.
const std::vector<std::string>& gameScreenNames();

template <class M>
constexpr bool modelIsPop() {
    if constexpr (requires { M::isPop; })
        return M::isPop;
    else
        return false;
}

}  // namespace screens

// Base of every screen's view. It obtains its model once, when it is made: a full screen's
// model is the current scene's, an overlay names itself. create() should hand
// params.enterData to the model's mappingEnter before anything is drawn (enterData() below).
class Screen : public ui::Scene {
  public:
    Screen();

    // The model this screen draws from; null for a screen without one.
    const std::shared_ptr<SceneModel>& sceneModel() const { return model_; }
    template <class M>
    std::shared_ptr<M> model() const {
        return std::dynamic_pointer_cast<M>(model_);
    }

    // The screen as an owner (its view): what is tied to it does nothing once it was left.
    life::Owner owner() const { return view(); }
    // fn, run only while the screen is shown. Every callback a view hands out that may outlive
    // the call (replies, timers, widget callbacks that capture `this`) goes through it.
    template <class F>
    auto owned(F fn) const {
        return life::bind(owner(), std::move(fn));
    }

    // The enter reply navigation handed over, or null.
    static const gNet::Reply* enterData(const engine::composer::Params& params);

    // Closes this screen when it is an overlay, then runs the opener's `refresh` callback.
    void closeOverlay(const engine::composer::Params& params);

  private:
    std::shared_ptr<SceneModel> model_{};
};

#define SCREEN_CONCAT_INNER(a, b) a##b
#define SCREEN_CONCAT(a, b) SCREEN_CONCAT_INNER(a, b)

// REGISTER_SCREEN("home.mailView", mailView, mailViewModel);
// REGISTER_SCREEN("map.raidView", raidView, raidViewModel, {.modelLife = ModelLife::Run});
#define REGISTER_SCREEN(NAME, View, Model, ...)                                             \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) =         \
        ::screens::registerScreen(                                                          \
            NAME, [] { return std::make_shared<View>(); },                                  \
            [] { return std::static_pointer_cast<SceneModel>(std::make_shared<Model>()); }, \
            ::screens::modelIsPop<Model>(), ScreenOptions{__VA_ARGS__})

// A screen without a model ("default.storyView").
#define REGISTER_VIEW(NAME, View)                                                   \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) = \
        ::screens::registerScreen(                                                  \
            NAME, [] { return std::make_shared<View>(); }, {}, false, ScreenOptions{})

// A model that other modules load by name without a screen of its own.
#define REGISTER_MODEL(NAME, Model)                                                               \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) =               \
        ::screens::registerModel(                                                                 \
            NAME, [] { return std::static_pointer_cast<SceneModel>(std::make_shared<Model>()); }, \
            ::screens::modelIsPop<Model>())
