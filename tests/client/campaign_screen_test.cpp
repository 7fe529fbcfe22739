// The campaign screen as a player uses it, against the local server: the chapter map and its
// pins, the stories, the stronghold panel with its melee, the boss panel, the result panel,
// the no-soldier hint, the chapter intro and the prisoner reveal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/fightViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "campaign_support.h"

using nlohmann::json;

namespace {

class CampaignScreen : public ::testing::Test {
  protected:
    void open(const campaigntest::Player& p = {}) {
        campaigntest::login(app, p);
        gFunc::gotoScene("map.fightView");
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.fightView");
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

TEST_F(CampaignScreen, opens_on_the_chapter_map_with_the_current_pin_and_the_synopsis) {
    open();
    ASSERT_EQ(app.server().received("100100").size(), 1u);
    EXPECT_EQ(app.text("gBottom/txtTitle"), "1.剿灭山匪");
    EXPECT_TRUE(visible("gMap/pin1"));
    EXPECT_TRUE(visible("gMap/pin1/imgLight"));
    EXPECT_FALSE(visible("gMap/pin2"));
    shot("campaign_map");
}

}  // namespace
