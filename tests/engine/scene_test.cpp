#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

using namespace engine;
using composer::Phase;

namespace {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Logs every scene event as "name:event"; builds a button "btn" at the centre of the screen.
class LogScene : public composer::Scene {
  public:
    LogScene() : currentAtLoad(composer::getSceneName("current")) {}
    void create(const composer::Params& p) override {
        log("create" + (p.has("n") ? "(" + p.values["n"].dump() + ")" : std::string()));
        button = display::newRect(view().get(), kContentWidth / 2, kContentHeight / 2, 200, 100);
        button->name = "btn";
        if (onCreate) onCreate(*this);
    }
    void show(Phase ph) override { log(ph == Phase::Will ? "show will" : "show did"); }
    void hide(Phase ph) override { log(ph == Phase::Will ? "hide will" : "hide did"); }
    void destroy() override { log("destroy"); }

    void log(const std::string& what) { events().push_back(shortName() + ":" + what); }
    std::string shortName() const { return name().substr(name().rfind('.') + 1); }

    std::string currentAtLoad;
    std::shared_ptr<Rect> button;
    int taps = 0;
    static inline std::function<void(LogScene&)> onCreate;
};

std::shared_ptr<LogScene> current() {
    return std::dynamic_pointer_cast<LogScene>(composer::getScene(composer::getSceneName("current")));
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend::initHeadless();
        loop::resetForTests();
        for (const char* n : {"scene.t.a", "scene.t.b", "scene.t.pop", "scene.t.redirect"})
            composer::registerScene(n, [] { return std::make_shared<LogScene>(); });
        events().clear();
        LogScene::onCreate = nullptr;
        // A top-level layer made before any scene, like the alert and loading layers.
        layer = display::newGroup();
        layer->name = "topLayer";
    }
    void TearDown() override {
        LogScene::onCreate = nullptr;
        loop::resetForTests();
    }
    GroupPtr layer;
};

}  // namespace

TEST_F(SceneTest, goto_runs_events_in_order_and_names_current_and_previous) {
    ASSERT_TRUE(composer::gotoScene("scene.t.a", {.params = {.values = {{"n", 1}}}}));
    EXPECT_EQ(events(), (std::vector<std::string>{"a:create(1)", "a:show will", "a:show did"}));
    events().clear();
    ASSERT_TRUE(composer::gotoScene("scene.t.b"));
    EXPECT_EQ(events(), (std::vector<std::string>{"b:create", "a:hide will", "b:show will", "a:hide did",
                                                  "a:destroy", "b:show did"}));
    EXPECT_EQ(current()->currentAtLoad, "scene.t.b");  // current from the moment it loads
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.b");
    EXPECT_EQ(composer::getSceneName("previous"), "scene.t.a");
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    EXPECT_EQ(composer::getSceneName("nonsense"), "");
}

TEST_F(SceneTest, unknown_scene_changes_nothing) {
    composer::gotoScene("scene.t.a");
    events().clear();
    EXPECT_FALSE(composer::gotoScene("scene.t.missing"));
    EXPECT_FALSE(composer::showOverlay("scene.t.missing"));
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.a");
    EXPECT_EQ(composer::getSceneName("overlay"), "");
}

TEST_F(SceneTest, recycle_releases_the_old_scene_and_the_next_visit_builds_afresh) {
    composer::gotoScene("scene.t.a");
    std::weak_ptr<composer::Scene> oldScene = composer::getScene("scene.t.a");
    std::weak_ptr<DisplayObject> oldView = oldScene.lock()->view();
    auto button = current()->button;
    int timerFired = 0;
    bool cancelled = false, completed = false;
    timer::performWithDelay(
        100, [&](const timer::TimerEvent&) { ++timerFired; }, 0, button);
    transition::to(button, {.props = {{"x", 0}},
                            .time = 1000,
                            .onComplete = [&] { completed = true; },
                            .onCancel = [&] { cancelled = true; }});
    composer::gotoScene("scene.t.b");
    EXPECT_TRUE(button->isDead());
    EXPECT_TRUE(cancelled);  // tree release cancels the transitions inside it
    loop::advance(2000);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_TRUE(oldView.expired() || oldView.lock()->isDead());
    EXPECT_EQ(timerFired, 0);
    EXPECT_FALSE(completed);

    events().clear();
    composer::gotoScene("scene.t.a");
    EXPECT_EQ(events().front(), "a:create");  // built again, not re-shown
    EXPECT_NE(composer::getScene("scene.t.a"), nullptr);
}

TEST_F(SceneTest, overlay_leaves_the_scene_beneath_alive_and_current) {
    composer::gotoScene("scene.t.a");
    auto beneath = current();
    events().clear();
    bool refreshed = false;
    composer::showOverlay("scene.t.pop", {.params = {.callbacks = {{"refresh", [&] { refreshed = true; }}}}});
    EXPECT_EQ(events(), (std::vector<std::string>{"pop:create", "pop:show will", "pop:show did"}));
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.a");
    EXPECT_EQ(composer::getSceneName("overlay"), "scene.t.pop");
    auto pop = composer::getScene("scene.t.pop");
    ASSERT_NE(pop, nullptr);
    // Stage order: scene, overlay, then the layers made before them.
    auto st = stage();
    EXPECT_EQ(st->child(1), beneath->view());
    EXPECT_EQ(st->child(2), pop->view());
    EXPECT_EQ(st->child(st->numChildren()), layer);

    events().clear();
    pop->params().call("refresh");
    composer::hideOverlay();
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(events(), (std::vector<std::string>{"pop:hide will", "pop:hide did", "pop:destroy"}));
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    EXPECT_FALSE(beneath->view()->isDead());
    EXPECT_EQ(current(), beneath);
    composer::hideOverlay();  // none shown: nothing

    // Going to another scene takes the overlay away first.
    composer::showOverlay("scene.t.pop");
    events().clear();
    composer::gotoScene("scene.t.b");
    EXPECT_EQ(events().front(), "pop:hide will");
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    EXPECT_EQ(composer::getSceneName("previous"), "scene.t.a");
}

TEST_F(SceneTest, modal_overlay_keeps_taps_from_the_scene_beneath) {
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        composer::gotoScene("scene.t.a");
        auto beneath = current();
        beneath->button->addEventListener("tap", [s = beneath.get()](Event&) {
            ++s->taps;
            return true;
        });
        composer::showOverlay("scene.t.pop", {.isModal = modal});
        composer::getScene("scene.t.pop")->view()->findChild("btn")->isVisible = false;
        input::tapAt(kContentWidth / 2, kContentHeight / 2);
        loop::advance(loop::kFrameMs);
        EXPECT_EQ(beneath->taps, modal ? 0 : 1);
        composer::hideOverlay();
        input::tapAt(kContentWidth / 2, kContentHeight / 2);
        loop::advance(loop::kFrameMs);
        EXPECT_EQ(beneath->taps, modal ? 1 : 2);
    }
}

TEST_F(SceneTest, fade_changes_current_at_once_and_recycles_after_the_effect) {
    composer::gotoScene("scene.t.a");
    auto a = current();
    events().clear();
    composer::gotoScene("scene.t.b", {.effect = "fade", .time = 400});
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.b");
    EXPECT_TRUE(composer::isChanging());
    auto b = current();
    loop::advance(200);
    EXPECT_EQ(events().back(), "b:show will");
    loop::advance(200);
    EXPECT_DOUBLE_EQ(b->view()->alpha, 1);
    EXPECT_FALSE(composer::isChanging());
    EXPECT_EQ(stage()->findPath("composer.veil"), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"b:create", "a:hide will", "b:show will", "a:hide did",
                                                  "a:destroy", "b:show did"}));
    EXPECT_TRUE(a->view()->isDead());

    // An overlay may fade in and out; it is current as overlay at once and gone at the end.
    events().clear();
    composer::showOverlay("scene.t.pop", {.effect = "fade", .time = 300});
    auto pop = composer::getScene("scene.t.pop");
    loop::advance(150);
    EXPECT_NEAR(pop->view()->alpha, 0.5, 1e-6);
    loop::advance(150);
    composer::hideOverlay("fade", 200);
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    loop::advance(100);
    EXPECT_NEAR(pop->view()->alpha, 0.5, 1e-6);
    EXPECT_FALSE(pop->view()->isDead());
    loop::advance(100);
    EXPECT_TRUE(pop->view()->isDead());
    EXPECT_EQ(events(), (std::vector<std::string>{"pop:create", "pop:show will", "pop:show did",
                                                  "pop:hide will", "pop:hide did", "pop:destroy"}));

    // A change during a fade completes the fade first.
    composer::gotoScene("scene.t.a", {.effect = "fade"});
    events().clear();
    composer::gotoScene("scene.t.b");
    EXPECT_EQ(events(),
              (std::vector<std::string>{"b:hide did", "b:destroy", "a:show did", "b:create", "a:hide will",
                                        "b:show will", "a:hide did", "a:destroy", "b:show did"}));
}

// A change of scene fades through black, each scene as one picture: a panel on a coloured
// ground darkens to grey, the ground never showing through it.
TEST_F(SceneTest, a_scene_change_fades_each_scene_through_black_as_one_picture) {
    LogScene::onCreate = [](LogScene& s) {
        const double cx = kContentWidth / 2, cy = kContentHeight / 2;
        auto ground = display::newRect(s.view().get(), cx, cy, kContentWidth, kContentHeight);
        ground->setFillColor(s.shortName() == "a" ? 1 : 0, 0, s.shortName() == "a" ? 0 : 1);
        ground->toBack();
        s.button->setFillColor(1, 1, 1);  // the panel at the centre
    };
    composer::gotoScene("scene.t.a");
    loop::advance(loop::kFrameMs);
    // The centre (the panel) and a corner (the ground) of the drawn frame.
    auto pixels = [] {
        SDL_Surface* s = render::renderOffscreen();
        EXPECT_NE(s, nullptr);
        auto at = [s](int x, int y) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        return std::make_pair(at(s->w / 2, s->h / 2), at(4, 4));
    };
    composer::gotoScene("scene.t.b", {.effect = "fade", .time = 400});
    struct Step {
        double ms;       // after the change
        int panel;       // the panel's grey level, each channel
        int ground;      // the ground's one channel
    };
    for (const Step& step : {Step{100, 128, 128}, Step{200, 0, 0}, Step{300, 128, 128}, Step{400, 255, 255}}) {
        SCOPED_TRACE(step.ms);
        loop::advance(100);
        const auto [panel, ground] = pixels();
        for (int c : panel) EXPECT_NEAR(c, step.panel, 3);
        const bool onA = step.ms < 200;
        EXPECT_NEAR(ground[onA ? 0 : 2], step.ground, 3);
        EXPECT_EQ(ground[onA ? 2 : 0], 0);
    }
    EXPECT_FALSE(composer::isChanging());
}

TEST_F(SceneTest, button_may_remove_its_own_scene_in_its_release_handler) {
    struct Case {
        const char* what;
        std::function<void()> leave;
        const char* currentAfter;
    };
    const Case cases[] = {
        {"goto another scene", [] { composer::gotoScene("scene.t.b"); }, "scene.t.b"},
        {"remove the current scene", [] { composer::removeScene(composer::getSceneName("current")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        composer::gotoScene("scene.t.a");
        auto scene = current().get();  // raw: the handler must not keep it alive by itself
        auto button = scene->button;
        button->addEventListener("tap", [scene, &c](Event& e) {
            c.leave();
            // The scene and its button are still valid until the handler returns.
            ++scene->taps;
            EXPECT_EQ(e.target, scene->button.get());
            EXPECT_TRUE(scene->button->isDead());
            return true;
        });
        button.reset();
        input::tapAt(kContentWidth / 2, kContentHeight / 2);
        loop::advance(loop::kFrameMs);
        EXPECT_EQ(composer::getSceneName("current"), c.currentAfter);
        EXPECT_EQ(composer::getScene("scene.t.a"), nullptr);
        loop::advance(loop::kFrameMs);
    }
}

TEST_F(SceneTest, change_asked_for_inside_a_scene_handler_runs_after_the_current_one) {
    LogScene::onCreate = [](LogScene& s) {
        if (s.shortName() == "redirect") composer::gotoScene("scene.t.b");
    };
    composer::gotoScene("scene.t.redirect");
    EXPECT_EQ(events(),
              (std::vector<std::string>{"redirect:create", "redirect:show will", "redirect:show did",
                                        "b:create", "redirect:hide will", "b:show will", "redirect:hide did",
                                        "redirect:destroy", "b:show did"}));
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.b");
    EXPECT_EQ(composer::getSceneName("previous"), "scene.t.redirect");
}

TEST_F(SceneTest, remove_scene_and_remove_hidden) {
    composer::gotoScene("scene.t.a");
    composer::showOverlay("scene.t.pop");
    events().clear();
    composer::removeHidden();  // both are shown
    EXPECT_TRUE(events().empty());
    composer::removeScene("scene.t.pop");
    EXPECT_EQ(events(), (std::vector<std::string>{"pop:destroy"}));
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.a");
    composer::removeScene("scene.t.nothing");
    composer::removeScene("scene.t.a");
    EXPECT_EQ(composer::getSceneName("current"), "");
    EXPECT_EQ(stage()->numChildren(), 1);  // only the top layer is left
}

TEST_F(SceneTest, timer_and_transition_callbacks_may_change_scene) {
    struct Case {
        const char* what;
        void (*start)(LogScene& scene, std::function<void()> leave);
    };
    const Case cases[] = {
        {"timer",
         [](LogScene& s, std::function<void()> leave) {
             timer::performWithDelay(
                 100, [leave](const timer::TimerEvent&) { leave(); }, 0, s.button);
         }},
        {"transition",
         [](LogScene& s, std::function<void()> leave) {
             transition::to(s.button, {.props = {{"x", 0}}, .time = 100, .onComplete = leave});
             // A sibling transition in the same tree, due in the same frame.
             transition::to(s.view(), {.props = {{"y", 5}}, .time = 100});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        composer::gotoScene("scene.t.a");
        LogScene* scene = current().get();
        int after = 0;
        c.start(*scene, [scene, &after] {
            composer::gotoScene("scene.t.b");
            after = ++scene->taps;  // still valid until the callback returns
        });
        loop::advance(500);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(composer::getSceneName("current"), "scene.t.b");
    }
}

TEST_F(SceneTest, a_scene_whose_create_throws_is_not_entered_and_the_manager_goes_on) {
    loop::setGuard({});  // reported on standard error
    composer::gotoScene("scene.t.a");
    auto before = current();
    LogScene::onCreate = [](LogScene& s) {
        if (s.shortName() != "b") return;
        composer::gotoScene("scene.t.redirect");  // queued behind the failing change
        throw std::runtime_error("no node gTop/txtGold");
    };
    events().clear();
    composer::gotoScene("scene.t.b");
    // b is recycled; a stays current and shown until the queued change enters redirect.
    EXPECT_EQ(events(), (std::vector<std::string>{"b:create", "b:destroy", "redirect:create", "a:hide will",
                                                  "redirect:show will", "a:hide did", "a:destroy",
                                                  "redirect:show did"}));
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.redirect");
    EXPECT_EQ(composer::getSceneName("previous"), "scene.t.a");

    // The same for an overlay, and with nothing queued the scene beneath stays as it was.
    LogScene::onCreate = [](LogScene& s) {
        if (s.shortName() == "pop") throw std::runtime_error("no image");
    };
    events().clear();
    composer::showOverlay("scene.t.pop", {.isModal = true});
    EXPECT_EQ(events(), (std::vector<std::string>{"pop:create", "pop:destroy"}));
    EXPECT_EQ(composer::getSceneName("overlay"), "");
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.redirect");
    ASSERT_EQ(layer->parent(), stage().get());
    EXPECT_EQ(stage()->numChildren(), 2);  // the current view and the top layer: no blocker, no pop view
    loop::advance(loop::kFrameMs);
    events().clear();
    composer::gotoScene("scene.t.a");
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.a");
    EXPECT_EQ(events().front(), "a:create");
}

// The window's frame that builds a new screen or popup shows the picture before it; the next frame draws
// the new one, and taps land on the screen the player sees (the new one from the next frame).
TEST_F(SceneTest, the_frame_that_builds_a_screen_or_popup_keeps_the_old_picture_and_the_next_draws_the_new) {
    render::rendererChanged(render::Target::Window);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 375, 667, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    const double cx = kContentWidth / 2, cy = kContentHeight / 2;
    std::vector<std::string> tapped;
    LogScene::onCreate = [&tapped](LogScene& s) {
        s.button->setFillColor(s.shortName() == "a" ? 1 : 0, 0, s.shortName() == "a" ? 0 : 1);
        s.button->addEventListener("tap", [&tapped, name = s.shortName()](Event&) {
            tapped.push_back(name);
            return true;
        });
    };
    // One frame, then the window's draw of it; the pixel at the centre ("" when nothing was drawn).
    auto frame = [&] {
        loop::advance(loop::kFrameMs);
        if (!backend::drawWindowFrame(renderer, true)) return std::string();
        SDL_RenderFlush(renderer);
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[333 * surface->pitch / 4 + 187] & 0xFFFFFF;
        return std::string(p == 0xFF0000 ? "red" : p == 0x0000FF ? "blue" : "other");
    };
    composer::gotoScene("scene.t.a");  // between frames: its frame is the next one, drawn
    EXPECT_EQ(frame(), "red");
    EXPECT_EQ(frame(), "");  // nothing changed

    // A reply opens b: its frame presents a's picture; a tap of that frame was a's.
    input::tapAt(cx, cy);
    loop::post([] { composer::gotoScene("scene.t.b"); });
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(composer::getSceneName("current"), "scene.t.b");
    EXPECT_EQ(tapped, (std::vector<std::string>{"a"}));
    EXPECT_EQ(frame(), "blue");
    input::tapAt(cx, cy);
    frame();
    EXPECT_EQ(tapped, (std::vector<std::string>{"a", "b"}));

    // Screens changing frame after frame: never two frames in a row keep the old picture.
    loop::post([] { composer::gotoScene("scene.t.a"); });
    EXPECT_EQ(frame(), "");
    loop::post([] { composer::showOverlay("scene.t.pop"); });
    EXPECT_NE(frame(), "");
    EXPECT_EQ(composer::getSceneName("overlay"), "scene.t.pop");

    // A popup a reply builds on the standing screen holds its frame the same way.
    frame();
    loop::post([] {
        std::dynamic_pointer_cast<LogScene>(composer::getScene("scene.t.pop"))->button->setFillColor(1, 0, 0);
        composer::noteBuilt();
    });
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "red");

    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    render::rendererChanged(render::Target::Window);
}
