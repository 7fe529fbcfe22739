#pragma once
// Fixture of the widget kit tests: the headless engine with a private resource folder holding
// generated images and the project's layout files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace kittest {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resource folder of this test binary (its "assets/json" is the project's).
    static const std::string& root();
    // A solid PNG at a resource path ("assets/image/a.png").
    static void image(const std::string& path, int width, int height, engine::Color color = {1, 1, 1, 1});
    // A PNG whose pixels a function gives.
    static void picture(const std::string& path, int width, int height,
                        const std::function<engine::Color(int x, int y)>& pixel);
    // A silent WAV of the given length at a resource path.
    static void sound(const std::string& path, int ms);
    // Paths of the sounds played since the test began.
    static std::vector<std::string> played();
    // A text file at a resource path.
    static void file(const std::string& path, const std::string& content);

    static void advance(double ms);
};

}  // namespace kittest
