#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "kit_support.h"
#include "support/TestEnv.h"
#include "ui/loader.h"
#include "ui/module/circleProgress.h"
#include "ui/module/multiText.h"
#include "ui/module/progress.h"

namespace {

class Screenshot : public kittest::KitTest {};

// A layout with a nine-slice frame, outlined and shadowed texts, a progress bar and a ring,
// written to the build folder for review.
TEST_F(Screenshot, layout_with_frame_texts_bar_and_ring) {
    picture("assets/test/shot_frame.png", 60, 60, [](int x, int y) {
        const bool edge = x < 12 || y < 12 || x >= 48 || y >= 48;
        return edge ? engine::Color{0.55, 0.3, 0.12, 1} : engine::Color{0.95, 0.89, 0.76, 1};
    });
    picture("assets/test/shot_ring.png", 154, 154, [](int x, int y) {
        const double r = std::hypot(x - 76.5, y - 76.5);
        return r > 52 && r < 74 ? engine::Color{0.2, 0.8, 0.3, 1} : engine::Color{0, 0, 0, 0};
    });
    image("assets/test/shot_bar.png", 400, 24, {0.85, 0.64, 0.25, 1});
    image("assets/test/shot_track.png", 410, 32, {0.23, 0.16, 0.12, 1});
    file("assets/test/shot.json", R"({"Root": {"Children": [
        {"Class": "Rect", "Name": "rBack", "Size": {"x": 750, "y": 1334}, "Position": {"x": 375, "y": 667},
         "Color": [0.2, 0.17, 0.15]},
        {"Class": "Image", "Name": "imgFrame", "Path": "assets/test/shot_frame.png", "Scale9Enable": true,
         "Size": {"x": 640, "y": 900}, "Position": {"x": 375, "y": 640}},
        {"Class": "Text", "Name": "txtTitle", "LabelText": "官职晋升", "FontSize": 48, "OutlineEnabled": true,
         "OutLineColor": [0.3, 0.16, 0.09], "TextColor": [1, 0.63, 0], "Position": {"x": 375, "y": 260}},
        {"Class": "Text", "Name": "txtShadow", "LabelText": "银两 +12345", "FontSize": 36, "ShadowEnabled": true,
         "ShadowColor": [0, 0, 0], "ShadowOffset": [3, 3], "TextColor": [1, 0.91, 0.35],
         "Position": {"x": 375, "y": 360}},
        {"Class": "Image", "Name": "imgTrack", "Path": "assets/test/shot_track.png", "Position": {"x": 375, "y": 470}},
        {"Class": "Progress", "Name": "imgBar", "Path": "assets/test/shot_bar.png", "Value": 60,
         "Position": {"x": 375, "y": 470}}
    ]}})");
    auto root = ui::load("assets/test/shot.json");
    auto ring = ui::newCircleProgress({.path = "assets/test/shot_ring.png", .resourceWidth = 154, .resourceHeight = 154});
    ring->x = 375;
    ring->y = 680;
    ring->setValue(75);
    auto notice = ui::newMultiText({.texts = {"每日登录可领取", ui::MultiTextEntry("元宝×100", {0.42, 1, 0.51, 1}),
                                              "，连续七天还有额外奖励\n明日再来"},
                                    .width = 520,
                                    .size = 28,
                                    .yDis = 6});
    notice->x = 115;
    notice->y = 850;

    const std::string dir = testsupport::buildDir() + "/screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::render::screenshot(dir + "/kit_widgets.png"));

    SDL_Surface* shot = engine::render::renderOffscreen();
    ASSERT_NE(shot, nullptr);
    auto at = [shot](int x, int y) {
        Uint8 r, g, b;
        const auto* row = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * shot->format->BytesPerPixel), shot->format, &r, &g, &b);
        return engine::Color{r / 255.0, g / 255.0, b / 255.0, 1};
    };
    const double sx = shot->w / 750.0, sy = shot->h / 1334.0;
    auto px = [&](double x, double y) { return at(int(x * sx), int(y * sy)); };
    // The bar is filled to 60 % from its left end: at 30 % of its length it shows the fill,
    // at 80 % the track.
    EXPECT_NEAR(px(175 + 120, 470).r, 0.85, 0.05);
    EXPECT_NEAR(px(175 + 320, 470).r, 0.23, 0.05);
    // The ring fills clockwise from the bottom: at 75 % its left half and its upper right
    // quarter show, the lower right quarter does not.
    EXPECT_NEAR(px(375 - 63, 680).r, 0.2, 0.05);
    EXPECT_NEAR(px(375 + 45, 680 - 45).r, 0.2, 0.05);
    EXPECT_NEAR(px(375 + 45, 680 + 45).r, 0.95, 0.05);
    // The frame's corner keeps its border colour at full size.
    EXPECT_NEAR(px(375 - 320 + 4, 640 - 450 + 4).r, 0.55, 0.05);
}

}  // namespace
