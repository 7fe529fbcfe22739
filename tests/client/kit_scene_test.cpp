/*
 * Registers two scenes with the composer and checks what a switch from one to the other releases:
 * the model name handed to the unloader, and the MaskLayer that a running pop-in keeps on the
 * stage. The first scene starts its pop-in while it is created, so the test only moves the clock
 * into the animation and then changes scene.
 */
#include <gtest/gtest.h>

#include "kit_support.h"
#include "tools/animations.h"
#include "ui/module/maskLayer.h"
#include "ui/module/scene.h"

namespace {

class KitSceneA : public ui::Scene {
public:
    void create(const engine::composer::Params&) override {
        auto box = engine::display::newRect(view().get(), 375, 667, 100, 100);
        animations::popIn(box);
    }
};
class KitSceneB : public ui::Scene {};

COMPOSER_SCENE("kittest.sceneA", KitSceneA);
COMPOSER_SCENE("kittest.sceneB", KitSceneB);

class Scenes : public kittest::KitTest {
protected:
    // The unloader set by the test captures a local vector by reference, so it must be cleared
    // here, before a later scene change could call it.
    void TearDown() override {
        ui::Scene::setModelUnloader({});
        KitTest::TearDown();
    }
};

TEST_F(Scenes, leaving_a_scene_drops_its_model_and_its_pop_in_blocker) {
    std::vector<std::string> unloaded;
    ui::Scene::setModelUnloader([&](const std::string& name) { unloaded.push_back(name); });
    ASSERT_TRUE(engine::composer::gotoScene("kittest.sceneA"));
    auto scene = std::dynamic_pointer_cast<ui::Scene>(engine::composer::getScene("kittest.sceneA"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->className(), std::string("Scene"));
    EXPECT_EQ(scene->_sceneName, "kittest.sceneA");
    advance(50);  // mid pop-in: its blocker is up
    int blockers = 0;
    for (const auto& c : engine::stage()->children()) blockers += ui::className(c) == "MaskLayer";
    EXPECT_EQ(blockers, 1);

    engine::composer::gotoScene("kittest.sceneB");
    advance(20);
    // The unloader gets the scene name with "Model" appended, once per scene left.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"kittest.sceneAModel"}));
    blockers = 0;
    for (const auto& c : engine::stage()->children()) blockers += ui::className(c) == "MaskLayer";
    EXPECT_EQ(blockers, 0);  // the released tree cancelled the pop-in, which took its blocker along
}

}  // namespace
