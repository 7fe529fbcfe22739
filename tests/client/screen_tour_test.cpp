// The tour's rules: every registered screen has a stop or a reason to be left out, and a stop
// fails naming the screen when it cannot be opened, built and closed cleanly. The walk over the
// game's own screens is the "tour" test (tests/tour/main.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace tourtest {

// A screen with nothing wrong.
class plainView : public Screen {
    void create(const engine::composer::Params&) override {
        engine::display::newText({.parent = view().get(), .text = "平安", .x = 375, .y = 667})->name = "txtPlain";
    }
};
REGISTER_VIEW("tourtest.plainView", plainView);

// A screen whose layout lacks a node it declares.
struct LackingNodes : ui::Nodes {
    ui::Node<engine::Group> gMail{this, "gMail"};
};
class lackingView : public LayoutScreen<LackingNodes> {};
REGISTER_VIEW("tourtest.lackingView", lackingView, .layout = "assets/json/common/dialog.json");

// A screen with a text beyond the screen's left edge.
class offscreenView : public Screen {
    void create(const engine::composer::Params&) override {
        auto t = engine::display::newText({.parent = view().get(), .text = "看不见的字", .x = -200, .y = 600});
        t->name = "txtAway";
    }
};
REGISTER_VIEW("tourtest.offscreenView", offscreenView);

// A screen whose button lies under an opaque picture.
class coveredView : public Screen {
    void create(const engine::composer::Params&) override {
        auto b = ui::newButton({.default_ = "assets/image/button/btn6.png",
                                .over = "assets/image/button/btn6_over.png",
                                .parent = view().get(),
                                .x = 375,
                                .y = 700});
        b->name = "btnHidden";
        if (auto lid = engine::display::newImage(view().get(), "assets/image/image9/image4.png", 375, 700))
            lid->name = "imgLid";
    }
};
REGISTER_VIEW("tourtest.coveredView", coveredView);

// A screen whose leaving fails.
class stickyView : public Screen {
    void create(const engine::composer::Params&) override {}
    void destroy() override { throw std::runtime_error("cannot let go"); }
};
REGISTER_VIEW("tourtest.stickyView", stickyView);

std::string shotsDir() {
    return testsupport::buildDir() + "/shots/tourtest";
}

TEST(Tour, every_screen_of_the_game_has_a_stop_or_a_reason_and_a_screen_without_either_is_named) {
    // Registered here, in no table: the screens of this test program's own tests.
    std::vector<std::string> own;
    for (const auto& name : tour::uncovered(screens::screenNames(), tour::stops(), tour::leftOut()))
        own.push_back(name.substr(0, name.find('.')));
    for (const auto& folder : own) EXPECT_TRUE(folder.ends_with("test")) << folder;

    const std::vector<std::string> registered = {"default.loginView", "home.mailView", "home.shopView"};
    const std::vector<tour::Stop> stops = {{.screen = "default.loginView"}};
    const std::vector<tour::LeftOut> leftOut = {{"home.shopView", "its enter command has no fixture yet"}};
    EXPECT_EQ(tour::uncovered(registered, stops, leftOut), (std::vector<std::string>{"home.mailView"}));

    // The walk names it, and goes on with the others.
    std::ostringstream out;
    const auto outcomes = tour::walk("", out, {"tourtest.plainView"});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].screen, "tourtest.plainView");
    EXPECT_NE(outcomes[0].failure.find("neither a stop of the tour nor left out"), std::string::npos);
    EXPECT_NE(out.str().find("FAIL  tourtest.plainView: registered, but"), std::string::npos) << out.str();
}

TEST(Tour, a_stop_opens_pictures_and_closes_its_screen_or_says_what_went_wrong) {
    struct Case {
        std::string screen;
        std::string failure;  // "" when it passes
    };
    const std::vector<Case> cases = {
        {"tourtest.plainView", ""},
        {"tourtest.lackingView",
         "opening: error.txt: scene build scene.tourtest.lackingView: layout "
         "assets/json/common/dialog.json: missing node gMail"},
        {"tourtest.stickyView", "closing: error.txt: scene destroy scene.tourtest.stickyView: cannot let go"},
        {"tourtest.offscreenView", "drawn: scene.tourtest.offscreenView/txtAway: text \"看不见的字\""},
        {"tourtest.coveredView", "drawn: scene.tourtest.coveredView/btnHidden: button"},
    };
    std::filesystem::remove_all(shotsDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        harness::ClientHarness app;
        const std::string failure = tour::visit(app, {.screen = c.screen, .settleMs = 200}, shotsDir());
        EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << failure;
        if (c.failure.empty()) {
            EXPECT_EQ(failure, "");
        }
        const bool pictured = std::filesystem::exists(shotsDir() + "/" + c.screen + ".png");
        EXPECT_EQ(pictured, !c.failure.starts_with("opening"));
        EXPECT_NE(engine::composer::getSceneName("current"), "scene." + c.screen);
    }
}

TEST(Tour, the_story_line_lies_on_screen_from_its_left_margin) {
    harness::ClientHarness app;
    app.loginAs({{"figureID", 3}});
    gFunc::gotoScene("default.storyView");
    app.advance(2500);
    auto line = app.find("txtLine");
    ASSERT_TRUE(line);
    EXPECT_EQ(app.text("txtLine"), "天下初定，朝廷广纳贤才。");
    const auto b = line->contentBounds();
    EXPECT_NEAR(b.xMin, 25, 2);
    EXPECT_GT(b.yMin, 1334 - 260);
    EXPECT_LT(b.xMax, 750);
}

}  // namespace tourtest
