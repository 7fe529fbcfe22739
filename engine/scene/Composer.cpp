#include "engine/scene/Composer.h"

#include <cstdint>
#include <cstdio>
#include <deque>

#include "engine/core/Loop.h"
#include "engine/display/Rect.h"
#include "engine/display/GlyphCache.h"
#include "engine/time/Transition.h"

namespace engine::composer {
namespace {

std::map<std::string, SceneFactory>& registry() {
    static auto& r = *new std::map<std::string, SceneFactory>;  // never destroyed: see loop::shutdown()
    return r;
}

const char* const kEffectTag = "composer.effect";

// Raises the depth for a scope, and lowers it on every way out.
struct Deeper {
    int& depth;
    explicit Deeper(int& d) : depth(d) { ++depth; }
    ~Deeper() { --depth; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
};

std::function<void(const Failure&)>& failureListener() {
    static auto& listener = *new std::function<void(const Failure&)>;  // never destroyed, as the registry
    return listener;
}

// One step of entering a scene through the loop's guard; false when it threw, and then the
// failure listener hears of it.
bool entering(const char* step, const std::string& name, const std::function<void()>& fn) {
    std::string message = "unknown error";
    const bool ok = loop::guarded(std::string("scene ") + step + " " + name, [&] {
        try {
            fn();
        } catch (const std::exception& e) {
            message = e.what();
            throw;
        }
    });
    if (!ok && failureListener()) {
        Failure failure{name, step, message};
        loop::guarded("scene failure " + name, [&] { failureListener()(failure); });
    }
    return ok;
}

// One scene event through the loop's guard; false when the handler threw.
bool event(const char* what, const Scene& scene, const std::function<void()>& fn) {
    return loop::guarded(std::string("scene ") + what + " " + scene.name(), fn);
}

}  // namespace

struct Manager {
    std::string current, previous, overlay;
    std::shared_ptr<Scene> currentScene, overlayScene;
    ObjectPtr modalBlocker;
    // The scene under construction: its constructor takes these.
    std::string loadingName;
    GroupPtr loadingView;
    // A running fade: what completes it.
    std::function<void()> finishEffect;
    // Requests made while scene handlers run.
    int depth = 0;
    std::deque<std::function<void()>> queued;
    bool debug = false;
    // The frame that last built a scene, and the last one that kept the picture before it.
    std::uint64_t builtFrame = 0, heldFrame = 0;
    bool built = false, held = false;

    Manager() {
        loop::addResetHook([this] { reset(); }, loop::Teardown::Scenes);
    }

    // Without scene events: between tests and at exit.
    void reset() {
        debug = false;
        depth = 0;
        built = held = false;
        auto finish = std::move(finishEffect);
        finishEffect = nullptr;
        auto pending = std::move(queued);
        queued.clear();
        for (auto* s : {&currentScene, &overlayScene})
            if (*s && (*s)->view_) (*s)->view_->removeSelf();
        if (modalBlocker) modalBlocker->removeSelf();
        auto scenes = std::make_pair(std::move(currentScene), std::move(overlayScene));
        modalBlocker.reset();
        current.clear();
        previous.clear();
        overlay.clear();
    }

    // Runs a scene operation now, or after the one in progress when called from its handlers.
    template <class Fn>
    void run(Fn fn) {
        if (depth > 0) {
            queued.push_back(std::move(fn));
            return;
        }
        Deeper deeper(depth);
        fn();
        while (!queued.empty()) {
            auto next = std::move(queued.front());
            queued.pop_front();
            next();
        }
    }

    // The scene's constructor runs here; null when it threw (reported through the guard).
    std::shared_ptr<Scene> build(const std::string& name, Params params) {
        auto it = registry().find(name);
        if (it == registry().end() || !it->second) return nullptr;
        loadingName = name;
        loadingView = std::make_shared<Group>();
        std::shared_ptr<Scene> scene;
        entering("build", name, [&] { scene = it->second(); });
        loadingName.clear();
        loadingView.reset();
        if (scene) {
            scene->params_ = std::move(params);
            built = true;
            builtFrame = loop::frameCount();
        }
        return scene;
    }

    static void insertAbove(const ObjectPtr& object, const DisplayObject* below) {
        auto st = stage();
        const int pos = below && below->parent() == st.get() ? st->positionOf(below) + 1 : 1;
        st->insert(pos, object);
    }

    // Destroy event, then the tree goes: transitions inside it are cancelled (so that their
    // cancel handlers can tidy up, e.g. remove a touch blocker), the view is removed. The scene
    // object itself is freed on the next frame: a handler of its own may still be running.
    static void recycle(std::shared_ptr<Scene> scene) {
        if (!scene) return;
        event("destroy", *scene, [&] { scene->destroy(); });
        if (auto& view = scene->view_) {
            transition::cancelWithin(view.get());
            view->removeSelf();
        }
        loop::post([keep = std::move(scene)] {});
        // The glyphs its texts were drawn with would otherwise stay cached until each slot is
        // taken by another character, a heap that grows with every screen shown.
        display::dropGlyphCaches();
    }

    void completeEffect() {
        if (auto finish = std::move(finishEffect)) {
            finishEffect = nullptr;
            transition::cancelTag(kEffectTag);
            finish();
        }
    }

    // Fades `out` away, then `in` up (each half the time when both are there), then finishes.
    // A change of scene (`veiled`) fades through black: a black veil over both scenes rises,
    // then falls from the new one. The scenes stay opaque beneath it, so each fades as one
    // picture (no layer shows through the one above it) and draws as cheaply as at rest. An
    // overlay fades itself, over the scene it shows on.
    void runEffect(const std::string& effect, double time, const GroupPtr& out, const GroupPtr& in,
                   std::function<void()> finish, bool veiled = false) {
        if (effect != "fade" || time <= 0) {
            finish();
            return;
        }
        ObjectPtr veil;
        if (veiled && (out || in)) {
            auto black = std::make_shared<Rect>(kContentWidth, kContentHeight);
            black->x = kContentWidth / 2;
            black->y = kContentHeight / 2;
            black->setFillColor(0, 0, 0);
            black->alpha = out ? 0 : 1;
            black->name = "composer.veil";
            insertAbove(black, (in ? in : out).get());
            veil = black;
        }
        finishEffect = [this, finish = std::move(finish), in, veil] {
            if (in) in->alpha = 1;
            if (veil) veil->removeSelf();
            {
                Deeper deeper(depth);
                finish();
            }
            drain();
        };
        const double half = out && in ? time / 2 : time;
        auto done = [this] { completeEffect(); };
        auto fadeIn = [this, in, out, veil, half, done] {
            if (!finishEffect) return;
            if (!in) return done();
            if (veil) {  // wholly black now: the new scene takes the old one's place beneath
                if (out) out->alpha = 0;
                in->alpha = 1;
            }
            transition::to(veil ? veil : in, {.props = {{"alpha", veil ? 0 : 1}},
                                              .time = half,
                                              .tag = kEffectTag,
                                              .onComplete = done,
                                              .onCancel = done});
        };
        if (in) in->alpha = 0;
        if (out)
            transition::to(veil ? veil : out, {.props = {{"alpha", veil ? 1 : 0}},
                                               .time = half,
                                               .tag = kEffectTag,
                                               .onComplete = fadeIn,
                                               .onCancel = done});
        else
            fadeIn();
    }

    void drain() {
        if (depth > 0) return;
        run([] {});
    }

    void dropOverlay(const std::string& effect, double time) {
        if (!overlayScene) return;
        auto scene = std::move(overlayScene);
        overlay.clear();
        auto blocker = std::move(modalBlocker);
        event("hide", *scene, [&] { scene->hide(Phase::Will); });
        runEffect(effect, time, scene->view_, nullptr, [scene, blocker] {
            event("hide", *scene, [&] { scene->hide(Phase::Did); });
            if (blocker) blocker->removeSelf();
            recycle(scene);
        });
    }

    void enter(const std::string& name, GotoOptions options) {
        completeEffect();
        dropOverlay("", 0);
        const std::string before = current;
        current = name;  // current from the moment it starts loading
        auto scene = build(name, std::move(options.params));
        if (!scene) {
            current = before;
            std::fprintf(stderr, "composer: cannot build scene %s\n", name.c_str());
            return;
        }
        const std::string previousBefore = previous;
        previous = before;
        auto leaving = std::move(currentScene);
        currentScene = scene;
        insertAbove(scene->view_, leaving ? leaving->view_.get() : nullptr);
        if (!entering("create", scene->name(), [&] { scene->create(scene->params_); })) {
            // Not entered: the scene before stays current and shown.
            current = before;
            previous = previousBefore;
            currentScene = std::move(leaving);
            recycle(scene);
            return;
        }
        if (leaving) event("hide", *leaving, [&] { leaving->hide(Phase::Will); });
        event("show", *scene, [&] { scene->show(Phase::Will); });
        runEffect(
            options.effect, options.time, leaving ? leaving->view_ : nullptr, scene->view_,
            [leaving, scene] {
                if (leaving) {
                    event("hide", *leaving, [&] { leaving->hide(Phase::Did); });
                    recycle(leaving);
                }
                event("show", *scene, [&] { scene->show(Phase::Did); });
            },
            true);
    }

    void openOverlay(const std::string& name, OverlayOptions options) {
        completeEffect();
        dropOverlay("", 0);
        auto scene = build(name, std::move(options.params));
        if (!scene) {
            std::fprintf(stderr, "composer: cannot build scene %s\n", name.c_str());
            return;
        }
        overlay = name;
        overlayScene = scene;
        const DisplayObject* beneath = currentScene ? currentScene->view_.get() : nullptr;
        if (options.isModal) {
            auto blocker = std::make_shared<Rect>(kContentWidth, kContentHeight);
            blocker->x = kContentWidth / 2;
            blocker->y = kContentHeight / 2;
            blocker->alpha = 0.01;
            blocker->setFillColor(0, 0, 0);
            blocker->addEventListener("touch", [](Event&) { return true; });
            blocker->addEventListener("tap", [](Event&) { return true; });
            insertAbove(blocker, beneath);
            beneath = blocker.get();
            modalBlocker = blocker;
        }
        insertAbove(scene->view_, beneath);
        if (!entering("create", scene->name(), [&] { scene->create(scene->params_); })) {
            // Not shown: nothing stays above the current scene.
            overlay.clear();
            overlayScene.reset();
            if (modalBlocker) modalBlocker->removeSelf();
            modalBlocker.reset();
            recycle(scene);
            return;
        }
        event("show", *scene, [&] { scene->show(Phase::Will); });
        runEffect(options.effect, options.time, nullptr, scene->view_,
                  [scene] { event("show", *scene, [&] { scene->show(Phase::Did); }); });
    }

    void remove(const std::string& name) {
        if (name.empty()) return;
        if (overlayScene && name == overlay) {
            overlay.clear();
            if (modalBlocker) modalBlocker->removeSelf();
            modalBlocker.reset();
            recycle(std::move(overlayScene));
        }
        if (currentScene && name == current) {
            previous = current;
            current.clear();
            recycle(std::move(currentScene));
        }
    }
};

Manager& manager() {
    static Manager& m = *new Manager;  // never destroyed: see loop::shutdown()
    return m;
}

Scene::Scene() {
    auto& m = manager();
    name_ = m.loadingName;
    view_ = m.loadingView ? m.loadingView : std::make_shared<Group>();
    view_->name = name_;
}

Scene::~Scene() = default;

bool registerScene(const std::string& name, SceneFactory factory) {
    registry()[name] = std::move(factory);
    return true;
}

void unregisterScene(const std::string& name) {
    registry().erase(name);
}

void setFailureListener(std::function<void(const Failure&)> listener) {
    failureListener() = std::move(listener);
}

bool isRegistered(const std::string& name) {
    return registry().count(name) > 0;
}

std::vector<std::string> registeredScenes() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : registry()) names.push_back(name);
    return names;
}

bool gotoScene(const std::string& name, GotoOptions options) {
    if (!isRegistered(name)) {
        std::fprintf(stderr, "composer: no scene named %s\n", name.c_str());
        return false;
    }
    auto& m = manager();
    m.run([&m, name, options = std::move(options)]() mutable { m.enter(name, std::move(options)); });
    return true;
}

bool showOverlay(const std::string& name, OverlayOptions options) {
    if (!isRegistered(name)) {
        std::fprintf(stderr, "composer: no scene named %s\n", name.c_str());
        return false;
    }
    auto& m = manager();
    m.run([&m, name, options = std::move(options)]() mutable { m.openOverlay(name, std::move(options)); });
    return true;
}

void hideOverlay(const std::string& effect, double time) {
    auto& m = manager();
    m.run([&m, effect, time] {
        m.completeEffect();
        m.dropOverlay(effect, time);
    });
}

std::string getSceneName(std::string_view which) {
    auto& m = manager();
    if (which == "current") return m.current;
    if (which == "previous") return m.previous;
    if (which == "overlay") return m.overlay;
    return {};
}

std::shared_ptr<Scene> getScene(const std::string& name) {
    auto& m = manager();
    if (m.currentScene && m.current == name) return m.currentScene;
    if (m.overlayScene && m.overlay == name) return m.overlayScene;
    return nullptr;
}

void removeScene(const std::string& name) {
    auto& m = manager();
    m.run([&m, name] { m.remove(name); });
}

void removeHidden() {
    auto& m = manager();
    m.run([&m] { m.completeEffect(); });
}

void setDebug(bool on) {
    manager().debug = on;
}
bool isDebug() {
    return manager().debug;
}

bool isChanging() {
    return static_cast<bool>(manager().finishEffect);
}

void noteBuilt() {
    auto& m = manager();
    m.built = true;
    m.builtFrame = loop::frameCount();
}

bool holdsPicture() {
    auto& m = manager();
    const std::uint64_t frame = loop::frameCount();
    if (m.held && m.heldFrame == frame) return true;
    if (!m.built || m.builtFrame != frame || (m.held && m.heldFrame + 1 == frame)) return false;
    m.held = true;
    m.heldFrame = frame;
    return true;
}

}  // namespace engine::composer
