#include <gtest/gtest.h>

#include <fstream>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// A root with an arm 100 up; the arm turns 0 -> 90 -> 0 degrees over two seconds ("idle") and
// "wave" moves the root 50 right.
constexpr const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "y": 100}
  ],
  "slots": [
    {"name": "body", "bone": "root", "region": "body"},
    {"name": "hand", "bone": "arm", "region": "hand", "x": 20}
  ],
  "skins": {"gold": {"hand": "body"}},
  "animations": {
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90},
                                          {"time": 2, "angle": 0}]}}},
    "wave": {"bones": {"root": {"translate": [{"time": 0, "x": 50, "y": 0}],
                                "scale": [{"time": 0, "x": 2, "y": 1}]}}}
  }
})";

constexpr const char* kAtlas = "# figure\npage skeleton.png\nregion body 0 0 32 64\nregion hand 32 0 16 16\n";

class SkeletonTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(dir / "assets/bone/fig");
        writeStripes("bone/fig/skeleton.png", 48, 64, {0xFFFF0000, 0xFF00FF00});
        std::ofstream(dir / "assets/bone/fig/skeleton.json") << kSkeleton;
        std::ofstream(dir / "assets/bone/fig/skeleton.atlas") << kAtlas;
    }
    // Screen position of the hand (flipped: y up in the data is y down on screen).
    static Point hand(const Figure& f) {
        const auto& image = *f.skeleton->slotImage(1);
        return {image.x, image.y};
    }
};

TEST_F(SkeletonTest, PoseAtKeyframesAndBetween) {
    auto figure = newFigure("assets/bone/fig", {.x = 375, .y = 667});
    ASSERT_TRUE(figure->skeleton);
    EXPECT_EQ(figure->name, "assets/bone/fig/skeleton.json");
    EXPECT_EQ(figure->state->current(), "idle");
    // Setup pose: hand 20 right of the arm, 100 above the root.
    EXPECT_NEAR(hand(*figure).x, 20, 1e-9);
    EXPECT_NEAR(hand(*figure).y, -100, 1e-9);
    figure->isAnimation = false;  // step by hand
    figure->step(1.0);            // 90 degrees counter-clockwise: the offset points up
    EXPECT_NEAR(hand(*figure).x, 0, 1e-9);
    EXPECT_NEAR(hand(*figure).y, -120, 1e-9);
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 90, 1e-9);
    figure->step(0.5);  // half way back
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 45, 1e-9);
    figure->step(1.0);  // looped: 2.5 s is 0.5 s in
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 45, 1e-9);
    figure->step(0.5);
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 90, 1e-9);
}

TEST_F(SkeletonTest, AdvancesWithTheClockAndCrossfades) {
    auto figure = newFigure("assets/bone/fig", {.x = 375, .y = 667});
    loop::advance(500);
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 45, 1);
    figure->isAnimation = false;
    loop::advance(500);
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 45, 1);  // paused
    figure->isAnimation = true;
    ASSERT_TRUE(figure->state->setAnimationByName(0, "wave", true));
    EXPECT_FALSE(figure->state->setAnimationByName(0, "nope", true));
    figure->isAnimation = false;
    figure->step(0.1);  // half of the 0.2 s mix
    EXPECT_NEAR(figure->skeleton->pose()[0].x, 25, 1e-6);
    EXPECT_NEAR(figure->skeleton->pose()[0].scaleX, 1.5, 1e-6);
    figure->step(0.2);
    EXPECT_NEAR(figure->skeleton->pose()[0].x, 50, 1e-9);
    EXPECT_NEAR(figure->skeleton->pose()[1].rotation, 0, 1e-9);  // idle no longer applies
    EXPECT_NE(render::renderOffscreen(), nullptr);
}

TEST_F(SkeletonTest, SkinsSwapRegions) {
    auto figure = newFigure("assets/bone/fig", {.skin = "gold"});
    ASSERT_TRUE(figure->skeleton);
    EXPECT_DOUBLE_EQ(figure->skeleton->slotImage(1)->width(), 32);  // the hand shows the body region
}

TEST_F(SkeletonTest, MissingOrBadFilesGiveAnEmptyFigure) {
    auto missing = newFigure("assets/bone/none", {.x = 10});
    EXPECT_FALSE(missing->skeleton);
    EXPECT_EQ(missing->numChildren(), 0);
    EXPECT_DOUBLE_EQ(missing->x, 10);
    loop::advance(100);
    struct Case {
        const char* atlas;
        const char* json;
    };
    const Case cases[] = {
        {"region body 0 0 1 1\n", "{}"},                                  // region before a page
        {"page ../../x.png\nregion a 0 0 1 1\n", "{}"},                   // page outside the folder
        {"page missing.png\nregion a 0 0 1 1\n", "{}"},                   // page image missing
        {kAtlas, "{\"bones\": []}"},                                      // no bones
        {kAtlas, "{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}"},  // unknown parent
        {kAtlas, "{\"bones\": [{\"name\": \"a\", \"x\": \"1\"}]}"},       // wrong type
        {kAtlas, "[1]"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "assets/bone/fig/skeleton.atlas") << c.atlas;
        std::ofstream(dir / "assets/bone/fig/skeleton.json") << c.json;
        auto figure = newFigure("assets/bone/fig");
        EXPECT_FALSE(figure->skeleton) << c.atlas << " / " << c.json;
    }
}

}  // namespace
