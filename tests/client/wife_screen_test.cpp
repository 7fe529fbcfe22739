// The wives screen as a player uses it, against the local server: the two tabs, the detail with
// intimacy, gifts and skills, and the tutorial steps it completes and shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/wifeViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "wife_support.h"

using nlohmann::json;

namespace {

class WivesScreen : public ::testing::Test {
  protected:
    void SetUp() override { wifetest::loginWithWives(app); }
    void open(json params = json::object()) {
        gFunc::gotoScene("home.wifeView", {.params = {.values = params}});
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.wifeView");
    }
    bool visible(const std::string& path) {
        auto node = app.find(path);
        return node && node->isVisible;
    }
    void shot(const std::string& name) {
        EXPECT_FALSE(drawn::screenshot(name).empty());
        EXPECT_TRUE(drawn::frameIsHonest(name));
    }
    harness::ClientHarness app;
};

TEST_F(WivesScreen, opens_on_the_won_wives_with_the_summons_panel) {
    open();
    ASSERT_EQ(app.server().received("060100").size(), 1u);
    EXPECT_EQ(app.text("wifeList/row1/gFavor/txtValue"), "50");
    shot("wives_screen");
}

}  // namespace
