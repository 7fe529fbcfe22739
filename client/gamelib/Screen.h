#pragma once
// The view half of a screen, and the registry that finds screens and models by their screen
// name ("home.mailView"). Registration by name is the only way a screen or its model is found;
// nothing is ever loaded by a name built from server data but through this registry.
//
// A screen's contract is declared with its registration: its layout file and enter command
// (ScreenOptions), and the layout's mandatory nodes with their kit types (the view's Nodes,
// see LayoutScreen). The layout is loaded and its nodes bound before create runs; a layout
// that lacks a node, or has it of another type, fails the screen's load: the player is told
// and stays where they were, and the error goes to "error.txt".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Composer.h"
#include "gamelib/SceneModel.h"
#include "ui/module/scene.h"
#include "ui/nodes.h"

namespace ui {
class LayoutRoot;
}

// How long the model a screen draws from lives.
enum class ModelLife {
    Scene,  // one fresh model per visit; leaving the screen drops it
    Run,    // one model for the run, kept from visit to visit until hidden scenes are freed
};

// What a screen declares beside its view and model.
struct ScreenOptions {
    // Its layout file ("assets/json/home/mailView.json"), loaded into the view before create;
    // empty for a screen drawn by code alone. A view with declared nodes must name one.
    std::string layout = {};
    // The command its model's enter request sends ("080100"); empty when it has none. A model
    // that does not write its own reqEnter sends this command with no fields of its own.
    std::string enter = {};
    ModelLife modelLife = ModelLife::Scene;
    // The images its code loads beside the layout's ("assets/image/..."), as the player's state
    // stands now: decoded ahead with the layout's (preloadImages). Only the costly ones matter.
    std::function<std::vector<std::string>()> images = {};
};

namespace screens {

using ModelFactory = std::function<std::shared_ptr<SceneModel>()>;
using NodesFactory = std::function<std::unique_ptr<ui::Nodes>()>;

struct Entry {
    std::string name{};        // "home.mailView"
    ModelFactory makeModel{};  // empty: the screen has no model
    bool isPop = false;        // the model opens its screen as an overlay
    bool hasView = false;      // false: a model others load by name, no screen of its own
    ScreenOptions options{};
    NodesFactory makeNodes{};            // the view's declared nodes; empty when it has none
    std::shared_ptr<SceneModel> kept{};  // ModelLife::Run: the screen's own model
};

// Registers a view under "scene." + name with the engine's scene manager and its model (when
// given) under the same screen name. Answers true so that it can initialise a static.
bool registerScreen(const std::string& name, engine::composer::SceneFactory view, ModelFactory model,
                    bool isPop, ScreenOptions options, NodesFactory nodes = {});
// Starts decoding the images the screen's layout names, and those it declares, on worker
// threads, so that building it finds them ready (navigation calls it before the enter request;
// a screen that leads to another may call it while the player is still on it).
void preloadImages(const std::string& name);
// The same spread over the frames to come, a few images a frame, while the owner lives: for a
// screen that plays while the next one's images decode.
void preloadImagesAhead(const std::string& name, const life::Owner& owner);
// From now on a screen that cannot be built or created tells the player why (the shared text
// dialog); start-up calls it.
void showLoadFailures();
// Takes a screen out of the registry and the scene manager (tests that register their own).
void unregisterScreen(const std::string& name);
// A model without a screen of its own (a helper model other screens load by name).
bool registerModel(const std::string& name, ModelFactory model, bool isPop = false);

// The entry of a screen name ("home.mailView"), or null.
Entry* find(const std::string& name);
// The screen name of a full module name: "scene.home.mailView" -> "home.mailView".
std::string screenName(const std::string& moduleName);
// Every registered name, models without a screen included.
std::vector<std::string> names();
// The names of registered screens (those with a view), in name order.
std::vector<std::string> screenNames();

// Loads a screen's declared layout on its own and binds a fresh set of its declared nodes, the
// way opening the screen does; the load error, or "" when the contract holds.
std::string checkLayout(const std::string& name);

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

// The declared nodes of a view (its LayoutScreen's Nodes), or none.
template <class V>
NodesFactory nodesOf() {
    if constexpr (requires { typename V::DeclaredNodes; })
        return [] { return std::unique_ptr<ui::Nodes>(std::make_unique<typename V::DeclaredNodes>()); };
    else
        return {};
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
    // the call (replies, timers, widget callbacks that capture `this`) goes through it. While it
    // runs, requests and popups that name no owner serve this screen, overlay above it or not.
    template <class F>
    auto owned(F fn) const {
        return life::actingFor(owner(), std::move(fn));
    }

    // The enter reply navigation handed over, or null.
    static const gNet::Reply* enterData(const engine::composer::Params& params);

    // Closes this screen when it is an overlay, then runs the opener's `refresh` callback.
    void closeOverlay(const engine::composer::Params& params);

    // The declared layout's tree, the view's first child (null for a screen without one).
    const std::shared_ptr<ui::LayoutRoot>& layout() const { return layout_; }

    // The registry's: loads the declared layout into the view and binds the declared nodes.
    // Raises ui::KitError naming the file and the node when the layout breaks the contract.
    void loadLayout(const std::string& name, const std::string& path);

  protected:
    // The nodes the view declares (LayoutScreen answers its own).
    virtual ui::Nodes* declaredNodes() { return nullptr; }

  private:
    std::shared_ptr<SceneModel> model_{};
    std::shared_ptr<ui::LayoutRoot> layout_{};
};

// A screen built on a layout file: N is a struct of the layout's mandatory nodes (ui/nodes.h),
// bound before create runs, so create and everything after reach them as `nodes.btnClose`.
//
//   struct mailNodes : ui::Nodes {
//       ui::Node<ui::Group> gMail{this, "gMail"};
//       ui::Node<ui::StrokeText> txtCount{this, "gMail/txtCount"};
//   };
//   class mailView : public LayoutScreen<mailNodes> { ... };
//   REGISTER_SCREEN("home.mailView", mailView, mailViewModel,
//                   .layout = "assets/json/home/mailView.json", .enter = "080100");
template <class N>
class LayoutScreen : public Screen {
    static_assert(std::is_base_of_v<ui::Nodes, N>, "a screen's nodes derive from ui::Nodes");

  public:
    using DeclaredNodes = N;

  protected:
    N nodes;
    ui::Nodes* declaredNodes() override { return &nodes; }
};

#define SCREEN_CONCAT_INNER(a, b) a##b
#define SCREEN_CONCAT(a, b) SCREEN_CONCAT_INNER(a, b)

// REGISTER_SCREEN("home.mailView", mailView, mailViewModel,
//                 .layout = "assets/json/home/mailView.json", .enter = "080100");
// REGISTER_SCREEN("map.raidView", raidView, raidViewModel, .modelLife = ModelLife::Run);
#define REGISTER_SCREEN(NAME, View, Model, ...)                                             \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) =         \
        ::screens::registerScreen(                                                          \
            NAME, [] { return std::make_shared<View>(); },                                  \
            [] { return std::static_pointer_cast<SceneModel>(std::make_shared<Model>()); }, \
            ::screens::modelIsPop<Model>(), ScreenOptions{__VA_ARGS__}, ::screens::nodesOf<View>())

// A screen without a model: REGISTER_VIEW("default.loginView", loginView, .layout = "...").
#define REGISTER_VIEW(NAME, View, ...)                                                       \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) =          \
        ::screens::registerScreen(                                                           \
            NAME, [] { return std::make_shared<View>(); }, {}, false, ScreenOptions{__VA_ARGS__}, \
            ::screens::nodesOf<View>())

// A model that other modules load by name without a screen of its own.
#define REGISTER_MODEL(NAME, Model)                                                               \
    [[maybe_unused]] static const bool SCREEN_CONCAT(screenRegistered_, __LINE__) =               \
        ::screens::registerModel(                                                                 \
            NAME, [] { return std::static_pointer_cast<SceneModel>(std::make_shared<Model>()); }, \
            ::screens::modelIsPop<Model>())
