/*
 * Checks particle emitters by counting live particles as loop::advance moves a clock in
 * milliseconds. Emitters come either from Params set in code or from a JSON file written beneath
 * the fixture's assets directory. A file that loads leaves an entry in particles::records, and one
 * that is refused gives a null emitter and no entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/particles/Emitter.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class ParticlesTest : public enginetest::HeadlessTest {
  protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // returned path is used.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / "assets" / name) << text;
        return "assets/" + name;
    }
};

TEST_F(ParticlesTest, CountsFollowRateLifetimeAndCap) {
    particles::Params p;
    p.emissionRate = 60;  // one a frame
    p.lifetime = 0.5;
    p.maxParticles = 100;
    auto emitter = particles::newEmitter(nullptr, p);
    loop::advance(250);
    // 60 a second for 0.25 s gives 15, and none has yet reached its 0.5 s lifetime.
    EXPECT_NEAR(emitter->particleCount(), 15, 1);
    loop::advance(1000);  // steady state: rate x lifetime
    EXPECT_NEAR(emitter->particleCount(), 30, 1);
    emitter->stop();
    loop::advance(600);
    EXPECT_EQ(emitter->particleCount(), 0);
    // The cap holds however fast the rate.
    p.emissionRate = 1000;
    // With the lifetime still 0.5 s, 300 ms at this rate would leave about 300 alive without the
    // cap.
    p.maxParticles = 20;
    auto capped = particles::newEmitter(nullptr, p);
    loop::advance(300);
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticlesTest, DurationEndsEmissionAndRemovalStopsTheFrameWork) {
    particles::Params p;
    p.emissionRate = 100;
    p.lifetime = 0.2;
    // Emission ends at 100 ms while particles live 200 ms, so some outlast it; by 400 ms the last
    // of them has expired.
    p.duration = 0.1;
    auto emitter = particles::newEmitter(nullptr, p);
    loop::advance(100);
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_GT(emitter->particleCount(), 0);
    loop::advance(300);
    EXPECT_EQ(emitter->particleCount(), 0);
    emitter->start();
    loop::advance(50);
    EXPECT_GT(emitter->particleCount(), 0);
    emitter->removeSelf();
    loop::advance(100);  // no frame work on a dead emitter
    SUCCEED();
}

TEST_F(ParticlesTest, FromFileIsRecordedWithItsParameters) {
    const std::string path = writeFile("5.json", R"({"textureFileName": "assets/particle/5.png",
        "maxParticles": 50, "emissionRate": 20, "lifetime": 2, "speed": 80, "angle": 270,
        "angleVariance": 20, "gravityY": 30, "startColor": [1, 0.5, 0], "finishColor": [1, 1, 1, 0.5],
        "startSize": 40, "finishSize": 4, "duration": -1, "blend": "normal", "comment": "ignored"})");
    auto emitter = particles::newEmitter(nullptr, path);
    ASSERT_NE(emitter, nullptr);
    // An assertion that stops the test, because the next line indexes the first record.
    ASSERT_EQ(particles::records().size(), 1u);
    const auto& rec = particles::records()[0];
    EXPECT_EQ(rec.path, path);
    EXPECT_EQ(rec.params.maxParticles, 50);
    EXPECT_DOUBLE_EQ(rec.params.angle, 270);
    EXPECT_DOUBLE_EQ(rec.params.startColor.g, 0.5);
    EXPECT_DOUBLE_EQ(rec.params.finishColor.a, 0.5);
    EXPECT_EQ(rec.params.blend, BlendMode::Normal);
    EXPECT_EQ(particles::toJson(rec.params)["textureFileName"], "assets/particle/5.png");
    // Heading down (270 degrees) with gravity: particles end up below the emitter. The texture
    // is missing, so they draw as squares, which a screenshot must survive.
    emitter->x = 375;
    emitter->y = 300;
    // 20 a second for one second gives 20: the 2 s lifetime and the cap of 50 do not come into
    // play.
    loop::advance(1000);
    EXPECT_NEAR(emitter->particleCount(), 20, 1);
    EXPECT_NE(render::renderOffscreen(), nullptr);
}

// The inputs fail at different points: no file, text that is not JSON, a string for a number, a
// colour with one component, and an array at the top level.
TEST_F(ParticlesTest, BadFilesGiveNoEmitter) {
    EXPECT_EQ(particles::newEmitter(nullptr, "assets/none.json"), nullptr);
    EXPECT_EQ(particles::newEmitter(nullptr, writeFile("a.json", "{not json")), nullptr);
    EXPECT_EQ(particles::newEmitter(nullptr, writeFile("b.json", R"({"speed": "fast"})")), nullptr);
    EXPECT_EQ(particles::newEmitter(nullptr, writeFile("c.json", R"({"startColor": [1]})")), nullptr);
    EXPECT_EQ(particles::newEmitter(nullptr, writeFile("d.json", R"([1, 2])")), nullptr);
    EXPECT_TRUE(particles::records().empty());
}

}  // namespace
