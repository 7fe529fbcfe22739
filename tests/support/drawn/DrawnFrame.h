#pragma once
// Checks on the frame as it is drawn, not on the values the code set: where a node lands in
// content coordinates, whether a text can be read where it stands, whether a button can be hit,
// how much of a bar is filled. Usable by any test on the headless engine; the screen tour runs
// `frameIsHonest` on every screen.
//
//   EXPECT_TRUE(drawn::frameIsHonest("default.routeView"));
//   EXPECT_TRUE(drawn::landsAt(app.find("gList"), {100, 200, 650, 800}));
//   EXPECT_NEAR(drawn::fill(bar->image()).fraction, 0.4, 0.02);
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayObject.h"

namespace drawn {

inline constexpr double kMinContrast = 3.0;

// One thing wrong on the drawn frame: the node's path from the stage and what is wrong.
struct Fault {
    std::string node;
    std::string what;
};

struct CheckOptions {
    engine::GroupPtr root{};  // the subtree checked; the stage when null
    double minContrast = kMinContrast;
    // Node names whose subtrees are left out: by default the debug build's system overlay.
    std::vector<std::string> skip{"systemInfo"};
};

// Every visible text lies on the screen and inside its clipping parents (a text scrolled
// wholly out of a list's view is not shown and not checked); every visible text contrasts with
// the mean of what is drawn beneath it (an outlined or shadowed text may contrast with its
// outline instead); the centre of every enabled button or tap target hits it: nothing that
// takes touches or is opaque lies over it. A target beneath a full-screen layer that swallows
// touches (a modal dialog's mask) is not in play and not checked. Labels the art generator baked
// into pictures (a plate's name, a button's face) are judged like texts: the label against the
// picture's face under it, as tinted and faded on the screen.
std::vector<Fault> faults(const CheckOptions& options = {});
// The same as a test assertion naming the screen and every faulty node.
::testing::AssertionResult frameIsHonest(const std::string& screen, const CheckOptions& options = {});

// Where the node is drawn, in content coordinates (a text: its inked lines, not its box).
engine::Bounds landing(const engine::ObjectPtr& node);
::testing::AssertionResult landsAt(const engine::ObjectPtr& node, const engine::Bounds& expected,
                                   double tolerance = 1);
// The node lies wholly inside the area.
::testing::AssertionResult liesInside(const engine::ObjectPtr& node, const engine::Bounds& area,
                                      double tolerance = 1);

// How much of the node shows along the horizontal line through its middle: the frame drawn with
// and without the node, compared column by column over the node's full bounds.
struct Fill {
    double fraction = 0;        // changed columns / all columns
    double xMin = 0, xMax = 0;  // content x of the first and the last changed column
};
Fill fill(const engine::ObjectPtr& node);

// Mean colour drawn in a content rectangle, with the given nodes hidden for the drawing.
engine::Color meanColour(const engine::Bounds& area, const std::vector<engine::ObjectPtr>& hidden = {});
// Contrast ratio of two opaque colours, 1 to 21.
double contrast(const engine::Color& a, const engine::Color& b);

// Labels baked into the pictures on the screen, where they are drawn (pictures shown, on the
// screen, not scrolled away): what a player can read there.
struct BakedLabel {
    std::string node;   // the picture's path from the stage
    std::string image;  // its resource path ("assets/image/city/name/1.png")
    std::string text;
    engine::Bounds at;  // content coordinates
};
std::vector<BakedLabel> bakedLabels();

// The drawn frame inside content rectangles as grey levels 0..1, `scale` pixels a point (the
// frame is drawn once for all of them).
struct Grey {
    int width = 0, height = 0;
    std::vector<float> level;
};
std::vector<Grey> greyOf(const std::vector<engine::Bounds>& areas, double scale);

// The node's path from the stage ("routeList/box/btnClose"); unnamed steps show their type.
std::string pathOf(const engine::DisplayObject* node);

// Writes the stage to <build>/screenshots/<name>.png and answers the file's path ("" when it
// could not be written).
std::string screenshot(const std::string& name);

// A picture for review, written as above, and the frame checked as drawn (frameIsHonest).
::testing::AssertionResult shotAndCheck(const std::string& name);

}  // namespace drawn
