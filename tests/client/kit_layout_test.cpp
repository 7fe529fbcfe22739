/*
 * Compares positions set by the layout helpers with coordinates worked out by hand, then follows
 * particle parameters from a JSON file to the running emitter. The row and column helpers change
 * the anchor along their own axis, so the expected positions are the leading edges of the objects
 * and not their centres. The particle test covers how a texture path is derived from the file's
 * name, and how parameters are shared between emitters once loaded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "engine/particles/Emitter.h"
#include "kit_support.h"
#include "tools/layout.h"
#include "tools/particleDesigner.h"

namespace {

class Placement : public kittest::KitTest {};

TEST_F(Placement, rows_start_where_their_kind_says) {
    struct Case {
        const char* what;
        void (*place)(double, double, const layout::Objects&);
        double gap;
        std::vector<double> expectedX;
    };
    // Widths 100 and 50 (the second scaled by 2: extent 100).
    const Case cases[] = {
        {"centred", layout::centerInX, 0, {200, 300}},
        {"centred with gap", layout::centerInX, 20, {190, 310}},
        {"left of x", layout::leftInX, 20, {80, 200}},
        {"right of x", layout::rightInX, 20, {300, 420}},
    };
    // Each row is 100 + gap + 100 long. With gap 20 that is 220: centred on 300 it starts at 190,
    // and the second object follows at 190 + 100 + 20 = 310. Ending at 300 it starts at 80;
    // starting at 300 it has its second object at 420.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = engine::display::newRect(0, 0, 100, 10);
        auto b = engine::display::newRect(0, 0, 50, 10);
        b->xScale = 2;
        c.place(300, c.gap, {a, b});
        EXPECT_DOUBLE_EQ(a->anchorX, 0);
        EXPECT_DOUBLE_EQ(a->anchorY, 0.5);
        EXPECT_DOUBLE_EQ(a->x, c.expectedX[0]);
        EXPECT_DOUBLE_EQ(b->x, c.expectedX[1]);
    }
    // One object and no gap argument: 300 less half of 60 is 270.
    auto one = engine::display::newRect(0, 0, 60, 10);
    layout::centerInX(300, {one});
    EXPECT_DOUBLE_EQ(one->x, 270);
}

TEST_F(Placement, columns_below_and_centre) {
    auto a = engine::display::newRect(0, 0, 10, 40);
    auto b = engine::display::newRect(0, 0, 10, 60);
    // An unusual value, to show that placing a column leaves the horizontal anchor alone.
    a->anchorX = 0.2;
    // The column is 40 + 10 + 60 = 110 high, so it starts at 500 - 55 = 445 and the second object
    // at 445 + 40 + 10 = 495.
    layout::centerInY(500, 10, {a, b});
    EXPECT_DOUBLE_EQ(a->anchorY, 0);
    EXPECT_DOUBLE_EQ(a->anchorX, 0.2);
    EXPECT_DOUBLE_EQ(a->y, 445);
    EXPECT_DOUBLE_EQ(b->y, 495);
    // Without a gap the second object starts right below the first: 100 + 40 = 140.
    layout::bottomInY(100, {a, b});
    EXPECT_DOUBLE_EQ(b->y, 140);

    auto top = engine::display::newRect(0, 100, 10, 40);
    auto under = engine::display::newRect(0, 0, 10, 20);
    layout::bottom(*under, *top);
    EXPECT_DOUBLE_EQ(under->contentBounds().yMin, top->contentBounds().yMax);

    layout::center(*under);
    EXPECT_DOUBLE_EQ(under->x, 375);
    EXPECT_DOUBLE_EQ(under->y, 667);
    layout::samePos(*top, *under);
    EXPECT_DOUBLE_EQ(top->y, 667);
    layout::setX(5, {a, b});
    EXPECT_DOUBLE_EQ(b->x, 5);
}

TEST_F(Placement, particle_textures_and_parameter_cache) {
    // The piece after the first underscore names the texture, or the whole name when there is
    // none. In a_2_3 that piece is 2, and with no folder the result begins with a slash.
    EXPECT_EQ(particleDesigner::textureFor("assets/particle/17_1.json"), "assets/particle/1.png");
    EXPECT_EQ(particleDesigner::textureFor("assets/particle/20_19.json"), "assets/particle/19.png");
    EXPECT_EQ(particleDesigner::textureFor("assets/particle/5.json"), "assets/particle/5.png");
    EXPECT_EQ(particleDesigner::textureFor("a_2_3.json"), "/2.png");

    file("assets/particle/test_7.json", R"({"maxParticles": 20, "textureFileName": "other.png"})");
    auto first = particleDesigner::newEmitter("assets/particle/test_7.json");
    auto second = particleDesigner::newEmitter("assets/particle/test_7.json");
    auto a = std::dynamic_pointer_cast<particleDesigner::Emitter>(first);
    auto b = std::dynamic_pointer_cast<particleDesigner::Emitter>(second);
    ASSERT_TRUE(a && b);
    // Compares pointers: both emitters hold one shared parameter object, not two equal copies.
    EXPECT_EQ(a->params, b->params);
    // The path derived from the name test_7 replaces the "other.png" written in the file.
    EXPECT_EQ((*a->params)["textureFileName"], "assets/particle/7.png");
    auto particles = std::dynamic_pointer_cast<engine::particles::Emitter>(a->child(1));
    ASSERT_TRUE(particles);  // the engine's emitter runs inside the group
    EXPECT_EQ(particles->params().maxParticles, 20);
    EXPECT_EQ(particles->params().textureFileName, "assets/particle/7.png");

    // A file that can't be loaded still gives an object, an empty one that is not an Emitter, so a
    // caller can use it without a null check.
    auto none = particleDesigner::newEmitter("assets/particle/missing.json");
    EXPECT_EQ(std::dynamic_pointer_cast<particleDesigner::Emitter>(none), nullptr);
    EXPECT_EQ(none->numChildren(), 0);
    file("assets/particle/missing.json", R"({"maxParticles": 1})");
    EXPECT_NE(particleDesigner::loadParams("assets/particle/missing.json"), nullptr);  // tried again
}

}  // namespace
