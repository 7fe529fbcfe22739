// Scene navigation on the headless engine against the local server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "support/harness/ClientHarness.h"

using nlohmann::json;

namespace frametest {

// A full screen with an enter request ("080200") and an overlay with one ("080100"), a screen
// without an enter request and one without a model.
struct Seen {
    static inline std::vector<std::string> created;
    static inline json lastEnter;
};

class listViewModel : public SceneModel {
  public:
    struct Data {
        int count = 0;
    } data;
    void reqEnter(EnterCallback done) override {
        gNet::call({.data = {{"cmd", "080200"}}, .ackFunc = [done](const gNet::Reply* r) { done(r); }});
    }
    void mappingEnter(const gNet::Reply* r) override {
        if (r) data.count = static_cast<int>((*r)["info"].size());
    }
};
class listView : public Screen {
    void create(const engine::composer::Params& params) override {
        auto m = model<listViewModel>();
        m->mappingEnter(enterData(params));
        Seen::created.push_back(name());
        Seen::lastEnter = enterData(params) ? *enterData(params) : json();
        auto t = engine::display::newText(
            {.parent = view().get(), .text = "rows " + std::to_string(m->data.count)});
        t->name = "txtRows";
    }
};
REGISTER_SCREEN("frametest.listView", listView, listViewModel);

class mailViewModel : public SceneModel {
  public:
    static constexpr bool isPop = true;
    void reqEnter(EnterCallback done) override {
        gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [done](const gNet::Reply* r) { done(r); }});
    }
};
class mailView : public Screen {
    void create(const engine::composer::Params& params) override {
        Seen::created.push_back(name());
        Seen::lastEnter = enterData(params) ? *enterData(params) : json();
    }
};
REGISTER_SCREEN("frametest.mailView", mailView, mailViewModel);

class plainViewModel : public SceneModel {
  public:
    struct Data {
        int visits = 0;
    } data;
};
class plainView : public Screen {
    void create(const engine::composer::Params& params) override {
        Seen::created.push_back(name());
        Seen::lastEnter = enterData(params) ? *enterData(params) : json();
        ++model<plainViewModel>()->data.visits;
    }
};
REGISTER_SCREEN("frametest.plainView", plainView, plainViewModel);
REGISTER_SCREEN("frametest.keptView", plainView, plainViewModel, .modelLife = ModelLife::Run);

class storyView : public Screen {
    void create(const engine::composer::Params&) override { Seen::created.push_back(name()); }
};
REGISTER_VIEW("frametest.storyView", storyView);

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        Seen::created.clear();
        Seen::lastEnter = nullptr;
    }
    harness::ClientHarness app;
};

TEST_F(Navigation, a_screen_with_an_enter_request_opens_after_the_reply_with_it_as_enter_data) {
    app.server().reply("080200", {{"stat", 1}, {"info", {1, 2, 3}}});
    app.loginAs({});
    gFunc::gotoScene("frametest.listView");
    EXPECT_TRUE(Seen::created.empty());  // nothing opens before the reply
    app.advance(200);
    ASSERT_EQ(Seen::created, std::vector<std::string>{"scene.frametest.listView"});
    EXPECT_EQ(Seen::lastEnter["info"], json({1, 2, 3}));
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.frametest.listView");
    EXPECT_EQ(app.text("txtRows"), "rows 3");
    EXPECT_EQ(app.server().received("080200").size(), 1u);
}

TEST_F(Navigation, an_overlay_opens_above_the_current_scene_which_stays_live) {
    app.server().reply("080100", {{"stat", 1}, {"info", json::array()}});
    app.loginAs({});
    gFunc::gotoScene("frametest.plainView");
    app.advance(50);
    auto beneath = engine::composer::getScene("scene.frametest.plainView");
    ASSERT_TRUE(beneath);
    gFunc::gotoScene("frametest.mailView");
    app.advance(200);
    EXPECT_EQ(engine::composer::getSceneName("overlay"), "scene.frametest.mailView");
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.frametest.plainView");
    EXPECT_EQ(engine::composer::getScene("scene.frametest.plainView"), beneath);
    EXPECT_FALSE(beneath->view()->isDead());
    // Without a name, getModel loads the model of the screen beneath the overlay.
    EXPECT_TRUE(std::dynamic_pointer_cast<plainViewModel>(gFunc::getModel()));
}

TEST_F(Navigation, a_failed_enter_request_leaves_the_player_where_they_were) {
    app.server().reply("080200", {{"stat", 0}, {"msg", "功能未开启"}});
    app.loginAs({});
    gFunc::gotoScene("frametest.plainView");
    app.advance(50);
    Seen::created.clear();
    gFunc::gotoScene("frametest.listView");
    app.advance(300);
    EXPECT_TRUE(Seen::created.empty());
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.frametest.plainView");
    EXPECT_TRUE(app.shows("功能未开启"));
}

TEST_F(Navigation, screens_without_an_enter_request_or_a_model_open_at_once_and_keep_their_params) {
    gFunc::SceneOptions options;
    options.params.values["enterData"] = {{"boss", 1}};
    gFunc::gotoScene("frametest.plainView", options);
    EXPECT_EQ(Seen::lastEnter, json({{"boss", 1}}));  // kept: the model has no enter request
    gFunc::gotoScene("frametest.storyView");
    EXPECT_EQ(Seen::created.back(), "scene.frametest.storyView");
    EXPECT_FALSE(gFunc::getModel("frametest.storyView"));
    EXPECT_FALSE(gFunc::getModel("no.suchView"));
}

TEST_F(Navigation, every_getModel_is_a_fresh_instance) {
    auto a = gFunc::getModel<plainViewModel>("frametest.plainView");
    auto b = gFunc::getModel<plainViewModel>("frametest.plainView");
    ASSERT_TRUE(a && b);
    a->data.visits = 5;
    EXPECT_NE(a, b);
    EXPECT_EQ(b->data.visits, 0);
}

TEST_F(Navigation, a_screen_model_lives_per_visit_or_for_the_run_as_the_screen_chooses) {
    for (int i = 0; i < 2; ++i) {
        gFunc::gotoScene("frametest.plainView");
        gFunc::gotoScene("frametest.storyView");
    }
    gFunc::gotoScene("frametest.plainView");
    EXPECT_EQ(engine::composer::getScene("scene.frametest.plainView")->view() != nullptr, true);
    auto perVisit =
        std::dynamic_pointer_cast<Screen>(engine::composer::getScene("scene.frametest.plainView"));
    EXPECT_EQ(perVisit->model<plainViewModel>()->data.visits, 1);

    for (int i = 0; i < 3; ++i) {
        gFunc::gotoScene("frametest.keptView");
        gFunc::gotoScene("frametest.storyView");
    }
    gFunc::gotoScene("frametest.keptView");
    auto kept = std::dynamic_pointer_cast<Screen>(engine::composer::getScene("scene.frametest.keptView"));
    EXPECT_EQ(kept->model<plainViewModel>()->data.visits, 4);
}

}  // namespace frametest
