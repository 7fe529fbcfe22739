#pragma once
// The fixture of the academy's and the college's screen tests.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "academy_support.h"

namespace academytest {

// What the academy's and the college's screen tests share: the scholar logged in, a fresh
// second, visibility, a finger on a dialog button and the review picture with its checks.
class StudyScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { loginScholar(app); }
    int64_t now() { return timelib::getCurTime(); }
    // A fresh second, so that "now" holds for the next few frames.
    void startOfSecond() {
        const double ms = engine::clock::msSinceStart();
        app.advance(1000 - std::fmod(ms, 1000) + 20);
    }
    bool visible(const std::string& path) { return app.drawn(path); }
    // A finger held on a button and lifted, as dialog buttons want it.
    void press(const std::string& path) {
        auto node = app.find(path);
        ASSERT_TRUE(node) << path;
        const auto c = node->contentBounds().center();
        engine::input::injectTouch("began", c.x, c.y, 1);
        app.advance(20);
        engine::input::injectTouch("ended", c.x, c.y, 1);
        app.advance(engine::loop::kFrameMs);
    }
    // Whether a sound of this name ("button", "college") has played since the test began.
    static bool sounded(const std::string& name) {
        for (const auto& r : engine::audio::records())
            if (r.kind == engine::audio::Record::Kind::Play && r.path.find("/" + name + ".") != std::string::npos) return true;
        return false;
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    harness::ClientHarness app;
};

}  // namespace academytest
