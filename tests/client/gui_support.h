#pragma once
// Fixture of the shared-interface tests: the headless engine over the build's resource folder
// (the project's assets with generated placeholders), a fresh player record, sounds recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace guitest {

// The colour the stage draws at a content point (red, green, blue).
struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb pixelAt(int x, int y);
// Whether the stage draws anything but black at a content point.
bool drawnAt(int x, int y);
// A screenshot of the stage for review, under build/gui_shots/; answers its path.
std::string shot(const std::string& name);

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static void advance(double ms);
    // Sounds played since the test began (file names without folder and extension), with the
    // time each started, in ms from the start of the test.
    static std::vector<std::pair<std::string, double>> sounds();
    // Every object of the stage's tree whose name is `name`, depth first.
    static std::vector<engine::ObjectPtr> named(const std::string& name);
    // Taps the object's centre and lets the frame run.
    static void tap(const engine::ObjectPtr& object);
    // Presses and releases at the object's centre (touch began, ended), then runs frames.
    static void press(const engine::ObjectPtr& object, double holdMs = 20);
    static std::string shot(const std::string& name) { return guitest::shot(name); }

  private:
    static double start_;
};

}  // namespace guitest
