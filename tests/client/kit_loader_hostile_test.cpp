// Layout values a broken file may hold: a name of another kind and whole numbers beyond an int
// are refused as kit errors naming the key; huge sizes are taken and clamped to pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/display/DisplayObject.h"
#include "kit_support.h"
#include "ui/loader.h"
#include "ui/ui.h"

namespace {

class LoaderHostile : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // The picture exists, so a load that fails does so over the bad value and not over a
        // missing image.
        image("assets/test/r_bg.png", 30, 30);
    }
};

TEST_F(LoaderHostile, wrong_names_and_whole_numbers_beyond_an_int_fail_the_load_by_key) {
    struct Case {
        const char* node;
        const char* message;
    };
    // 3e9 is beyond the largest int, 2147483647, and -1e300 far below the smallest. The third
    // message can't name its node, as the name itself is what is wrong.
    const Case cases[] = {
        {R"({"Class": "Image", "Name": "imgBg", "Path": "assets/test/r_bg.png", "Scale9Enable": true,
            "Edge": [1, 2, 3e9, 4]})",
         "node imgBg: Edge is out of range"},
        {R"({"Class": "Progress", "Name": "bar", "Path": "assets/test/r_bg.png", "Direction": -1e300})",
         "node bar: Direction is out of range"},
        {R"({"Class": "Image", "Name": {"x": 300}, "Path": "assets/test/r_bg.png"})", "Name is not a text"},
    };
    // Taken once for all cases, since each failed load has to leave the stage as it found it.
    const int before = engine::stage()->numChildren();
    int n = 0;
    for (const auto& c : cases) {
        // A path for each case: the loader reads a file once per path, so a reused path could
        // bring back the content of the case before.
        const std::string path = "assets/test/range" + std::to_string(n++) + ".json";
        // A valid Rect comes before the broken node, so something may already be built when the
        // fault is met and has to be taken away again.
        file(path,
             std::string(
                 R"({"Root": {"Children": [{"Class": "Rect", "Name": "r", "Size": {"x": 1, "y": 1}}, )") +
                 c.node + "]}}");
        try {
            ui::load(path);
            ADD_FAILURE() << c.message;
        } catch (const ui::KitError& e) {
            // A part of the message is compared, because the text also carries the path of the
            // layout.
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
        }
        EXPECT_EQ(engine::stage()->numChildren(), before) << c.message;
    }
}

TEST_F(LoaderHostile, texts_with_huge_boxes_and_font_sizes_still_build) {
    file("assets/test/huge_text.json", R"({"Root": {"Children": [
        {"Class": "Text", "Name": "tBox", "LabelText": "宽", "Size": {"x": 1e300, "y": 1}},
        {"Class": "Text", "Name": "tFont", "LabelText": "大", "FontSize": 10000100000000.0},
        {"Class": "Text", "Name": "tNegative", "LabelText": "小", "FontSize": -1e300}]}})");
    auto root = ui::load("assets/test/huge_text.json", {"tBox", "tFont", "tNegative"});
    // The sizes need not have a certain value, but an infinity or a NaN would spoil any later
    // arithmetic on them.
    for (const char* name : {"tBox", "tFont", "tNegative"}) {
        const auto text = root->need(name);
        EXPECT_TRUE(std::isfinite(text->width()) && std::isfinite(text->height())) << name;
    }
}

}  // namespace
