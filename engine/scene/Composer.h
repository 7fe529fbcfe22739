#pragma once
// The scene manager. Scenes are found by full name ("scene.home.homeView") in a registry and
// are recycled on every change: leaving a scene destroys it and releases its view tree, and
// the next visit builds it afresh. One overlay may stand above the current scene; the scene
// beneath stays alive and current.
//
// Scene views sit at the bottom of the stage: every other top-level layer stays above them.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"

namespace engine::composer {

enum class Phase { Will, Did };

// What a caller hands to the scene's create handler.
struct Params {
    nlohmann::json values = nlohmann::json::object();             // plain values, enterData
    std::map<std::string, std::function<void()>> callbacks = {};  // e.g. "refresh"
    std::any extra = {};                                          // one typed value that is not JSON
    bool has(const std::string& key) const { return values.is_object() && values.contains(key); }
    void call(const std::string& name) const {
        auto it = callbacks.find(name);
        if (it != callbacks.end() && it->second) it->second();
    }
};

inline constexpr double kDefaultEffectMs = 500;

// Base of every scene. The view group and the name are ready in the constructor (a scene is
// built by the manager only), so a screen may build its tree there or in create.
class Scene {
  public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const GroupPtr& view() const { return view_; }
    const Params& params() const { return params_; }

    // Scene events, in this order over a scene's life: create(params) once, show(Will),
    // show(Did), hide(Will), hide(Did), destroy. After destroy the manager releases the view
    // tree (cancelling the transitions inside it) and drops the scene.
    virtual void create(const Params&) {}
    virtual void show(Phase) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}

  private:
    friend struct Manager;
    std::string name_;
    GroupPtr view_;
    Params params_;
};

using SceneFactory = std::function<std::shared_ptr<Scene>()>;

// Registers a scene under its full name; a second registration of a name replaces the first.
// Answers true so that it can initialise a static.
bool registerScene(const std::string& name, SceneFactory factory);
// Forgets a registration (tests that register scenes of their own).
void unregisterScene(const std::string& name);
bool isRegistered(const std::string& name);
std::vector<std::string> registeredScenes();

// Registration at namespace scope in a scene's source file. The client library is a static
// library: its executable must link it whole (CMake: $<LINK_LIBRARY:WHOLE_ARCHIVE,clientlib>)
// or the linker drops scene files that nothing else references.
#define COMPOSER_CONCAT_INNER(a, b) a##b
#define COMPOSER_CONCAT(a, b) COMPOSER_CONCAT_INNER(a, b)
#define COMPOSER_SCENE(NAME, Type)                                                      \
    [[maybe_unused]] static const bool COMPOSER_CONCAT(composerRegistered_, __LINE__) = \
        ::engine::composer::registerScene(NAME, [] { return std::make_shared<Type>(); })

struct GotoOptions {
    Params params = {};
    std::string effect = {};  // "" immediate; "fade": the old view fades out, then the new one in
    double time = kDefaultEffectMs;
};

struct OverlayOptions {
    Params params = {};
    bool isModal = false;     // touches never reach the scene beneath
    std::string effect = {};  // "" or "fade"
    double time = kDefaultEffectMs;
};

// Enters a scene: hides and removes an overlay, builds the new scene (which counts as current
// from then on), shows it and recycles the old one. False when the name is not registered
// (nothing changes). A change asked for from inside a scene handler runs once the current one
// has been carried out, in the same call.
bool gotoScene(const std::string& name, GotoOptions options = {});
bool showOverlay(const std::string& name, OverlayOptions options = {});
void hideOverlay(const std::string& effect = "", double time = kDefaultEffectMs);

// "current", "previous" or "overlay"; "" when there is none.
std::string getSceneName(std::string_view which);
// A live scene (current or overlay) by name, or null.
std::shared_ptr<Scene> getScene(const std::string& name);

// Destroys a scene and releases its tree, also when it is shown (it is then no longer current).
void removeScene(const std::string& name);
// Destroys every scene that is not shown. Scenes are recycled on every change, so only a scene
// still fading out can be hidden; that change is completed.
void removeHidden();
// True while a fade runs.
bool isChanging();

// True in a frame that built a new scene or overlay: that frame presents the picture before it
// (nothing of the new screen is seen half-built) and the first draw of the new one comes in the
// next frame, so a screen's build and its first draw never share a frame. Never two frames in a
// row, so a screen changing every frame still shows. Frame draws (the window) ask it; screenshots
// always draw what stands.
bool holdsPicture();
// A popup or page built outside a scene change (a dialog opened on a tap or a reply): its frame
// holds the picture before it too, as a new scene's does.
void noteBuilt();

// A scene that could not be entered or shown: its constructor or its create handler failed
// (the loop's guard has logged it), and the scene before stays current and shown.
struct Failure {
    std::string scene;    // "scene.home.mailView"
    std::string step;     // "build" or "create"
    std::string message;  // what the failing code raised
};
// Called after every such failure, so that the player learns of it; the game sets it.
void setFailureListener(std::function<void(const Failure&)> listener);

// The manager's debug switch (off by default): scenes may print their events while it is on.
void setDebug(bool on);
bool isDebug();

}  // namespace engine::composer
