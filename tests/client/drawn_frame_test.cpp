// The drawn-frame checks themselves: each fault they exist for is caught and named, and what is
// fine (a modal dialog over a screen, rows scrolled out of a list, outlined text) passes. Then
// kit widgets whose drawing the checks measure: a scroll view given as a parent, the ring.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gui_support.h"
#include "support/drawn/DrawnFrame.h"
#include "ui/module/button.h"
#include "ui/module/circleProgress.h"
#include "ui/module/container.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"

namespace {

class DrawnFrame : public guitest::GuiTest {
  protected:
    // A dark backdrop, as every screen has.
    void SetUp() override {
        GuiTest::SetUp();
        backdrop = engine::display::newRect(375, 667, 750, 1334);
        backdrop->setFillColor(0.1, 0.1, 0.12);
    }
    std::shared_ptr<engine::Text> text(const std::string& name, const std::string& t, double x, double y,
                                       engine::Group* parent = nullptr) {
        auto made = fix::newText({.parent = parent, .text = t, .x = x, .y = y, .fontSize = 28});
        made->name = name;
        return made;
    }
    std::shared_ptr<ui::Button> button(const std::string& name, double x, double y) {
        auto b = ui::newButton({.default_ = "assets/image/button/btn6.png",
                                .over = "assets/image/button/btn6_over.png",
                                .x = x,
                                .y = y});
        b->name = name;
        return b;
    }
    static bool names(const std::vector<drawn::Fault>& faults, const std::string& node,
                      const std::string& what) {
        return std::any_of(faults.begin(), faults.end(), [&](const drawn::Fault& f) {
            return f.node.find(node) != std::string::npos && f.what.find(what) != std::string::npos;
        });
    }
    std::shared_ptr<engine::Rect> backdrop;
};

TEST_F(DrawnFrame, a_plain_readable_screen_passes) {
    text("txtTitle", "官职晋升", 375, 200);
    button("btnOk", 375, 900);
    EXPECT_TRUE(drawn::faults().empty());
    EXPECT_TRUE(drawn::frameIsHonest("plain"));
}

TEST_F(DrawnFrame, texts_off_the_screen_or_cut_by_their_container_are_named) {
    text("txtAway", "一二三四五六七八九十十一", -60, 300);  // starts left of the screen
    text("txtBelow", "底部", 375, 1340);                    // below it
    auto box = ui::newContainer(120, 60);
    box->x = 375;
    box->y = 600;
    text("txtCut", "这一行比它的容器宽得多", 0, 0, box.get());
    const auto faults = drawn::faults();
    EXPECT_TRUE(names(faults, "txtAway", "off the screen"));
    EXPECT_TRUE(names(faults, "txtBelow", "off the screen"));
    EXPECT_TRUE(names(faults, "txtCut", "cut by its clipping parent"));
    const auto verdict = drawn::frameIsHonest("default.testView");
    ASSERT_FALSE(verdict);
    EXPECT_NE(std::string(verdict.message()).find("default.testView"), std::string::npos);
    EXPECT_NE(std::string(verdict.message()).find("txtAway"), std::string::npos);
}

TEST_F(DrawnFrame, rows_scrolled_out_of_a_list_are_not_shown_and_not_checked) {
    auto list = ui::newCusScrollView({.width = 400, .height = 200, .horizontalScrollDisabled = true});
    list->x = 375;
    list->y = 500;
    for (int i = 0; i < 10; ++i) {
        auto row = fix::newText({.text = "第" + std::to_string(i + 1) + "行", .fontSize = 28});
        row->name = "row";
        row->anchorX = 0;
        row->anchorY = 0;
        row->y = i * 50 + 10;  // rows 5 and 6 straddle the bottom edge, the rest beyond it
        list->insert(row);
    }
    EXPECT_TRUE(drawn::frameIsHonest("list"));
    // Horizontally a list that cannot scroll sideways must hold its rows.
    auto wide = fix::newText({.text = "这一行太长了超出了列表的宽度还在继续", .fontSize = 28});
    wide->name = "txtWide";
    wide->anchorX = 0;
    wide->anchorY = 0;
    list->insert(wide);
    EXPECT_TRUE(names(drawn::faults(), "txtWide", "cut by its clipping parent"));
}

TEST_F(DrawnFrame, a_full_screen_sideways_list_cuts_its_buttons_at_the_screen_edge) {
    // A map wider than the screen: its buttons stand where the list has scrolled them.
    auto map = ui::newCusScrollView({.width = 750, .height = 1334, .verticalScrollDisabled = true});
    map->x = 375;
    map->y = 667;
    struct Case {
        const char* name;
        double x, y;  // on the content, which starts at the screen's left edge
    };
    const Case cases[] = {
        {"btnMostlyIn", 720, 300}, {"btnMostlyOut", 790, 500}, {"btnBeyond", 1200, 700}, {"btnIn", 375, 900}};
    for (const auto& c : cases) {
        auto b = button(c.name, c.x, c.y);
        map->insert(b);
    }
    map->insert(engine::display::newRect(nullptr, 900, 667, 1800, 10));  // the content's width
    const auto faults = drawn::faults();
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front().node + ": " + faults.front().what);
    // Across the list's axis it still holds it.
    auto low = button("btnLow", 375, 1320);
    map->insert(low);
    EXPECT_TRUE(names(drawn::faults(), "btnLow", "cut by its clipping parent"));
}

TEST_F(DrawnFrame, a_text_that_melts_into_what_lies_beneath_is_named_with_its_contrast) {
    auto pale = engine::display::newRect(375, 400, 600, 120);
    pale->setFillColor(0.95, 0.9, 0.8);
    auto t = text("txtPale", "看不清的字", 375, 400);  // lightWhite on cream
    auto outlined = ui::newStrokeText({.text = "描边的字",
                                       .size = 28,
                                       .color = {1, 0.95, 0.88, 1},
                                       .strokeColor = {0.3, 0.16, 0.09, 1},
                                       .offset = 2,
                                       .x = 375,
                                       .y = 440});
    outlined->name = "txtOutlined";
    const auto faults = drawn::faults();
    EXPECT_TRUE(names(faults, "txtPale", "contrast of 1."));
    EXPECT_FALSE(names(faults, "txtOutlined", "contrast"));  // its outline carries it
    t->setFillColor(0.2, 0.1, 0.05);
    EXPECT_TRUE(drawn::frameIsHonest("pale panel, dark text"));
}

// A label drawn into a picture is judged as a text is: the city's name plate reads on the map, but
// faded into a pale ground, or tinted dark, its name melts into its face.
TEST_F(DrawnFrame, a_label_baked_into_a_picture_is_judged_as_it_is_drawn) {
    auto plate = engine::display::newImage(nullptr, "assets/image/city/name/1.png", 375, 400);
    ASSERT_TRUE(plate);
    plate->name = "imgName";
    EXPECT_TRUE(drawn::frameIsHonest("a name plate"));

    backdrop->setFillColor(0.95, 0.92, 0.85);
    plate->alpha = 0.3;
    EXPECT_TRUE(names(drawn::faults(), "imgName", "label \"府宅\" baked into the picture has a contrast of 1."));

    backdrop->setFillColor(0.1, 0.1, 0.12);
    plate->alpha = 1;
    plate->setFillColor(0.15, 0.15, 0.15);
    EXPECT_TRUE(names(drawn::faults(), "imgName", "baked into the picture"));
}

TEST_F(DrawnFrame, a_covered_button_is_named_with_what_covers_it_and_a_modal_mask_is_fine) {
    auto covered = button("btnCovered", 200, 700);
    auto lid = fix::newImage(nullptr, "assets/image/image9/image4.png", 200, 700);
    ASSERT_TRUE(lid);
    lid->name = "imgLid";
    auto taker = button("btnFree", 550, 700);
    auto area = engine::display::newRect(550, 700, 80, 40);
    area->alpha = 0.01;  // invisible, but it takes the button's touches
    area->name = "rTaker";
    area->addEventListener("touch", [](engine::Event&) { return true; });
    auto faults = drawn::faults();
    EXPECT_TRUE(names(faults, "btnCovered", "covered by imgLid"));
    EXPECT_TRUE(names(faults, "btnFree", "covered by rTaker (takes its touches)"));
    // Under a dialog's mask they are not in play; the dialog's own button is.
    auto dialog = engine::display::newGroup();
    ui::newMaskLayer(dialog.get(), 0.7);
    auto ok = button("btnDialogOk", 375, 667);
    dialog->insert(ok);
    EXPECT_TRUE(drawn::frameIsHonest("dialog over the screen"));
    auto cover = engine::display::newRect(dialog.get(), 375, 667, 300, 120);
    cover->name = "rOverOk";
    EXPECT_TRUE(names(drawn::faults(), "btnDialogOk", "/rOverOk"));
}

TEST_F(DrawnFrame, landing_measures_the_drawn_place_of_texts_and_images) {
    auto t = text("txtLeft", "左", 0, 0);
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = 100;
    t->y = 200;
    const auto b = drawn::landing(t);
    EXPECT_NEAR(b.xMin, 100, 0.5);
    EXPECT_NEAR(b.yMin, 200, 0.5);
    EXPECT_TRUE(drawn::liesInside(t, {90, 190, 200, 260}));
    EXPECT_FALSE(drawn::liesInside(t, {110, 190, 200, 260}));
    auto img = fix::newImage(nullptr, "assets/image/progress/progress2.png", 375, 667);
    ASSERT_TRUE(img);
    EXPECT_TRUE(drawn::landsAt(img, {375 - img->width() / 2, 667 - img->height() / 2, 375 + img->width() / 2,
                                     667 + img->height() / 2}));
    EXPECT_NEAR(drawn::fill(img).fraction, 1, 0.02);
}

// A kit scroll view handed to a kit constructor as its parent takes the child into its scrolled,
// clipped content.
TEST_F(DrawnFrame, a_kit_scroll_view_as_parent_holds_the_child_in_its_content) {
    auto list = ui::newCusScrollView({.width = 400, .height = 300, .horizontalScrollDisabled = true});
    list->x = 375;
    list->y = 600;
    auto label = ui::newStrokeText({.text = "内容", .size = 28, .x = 200, .y = 20, .parent = list.get()});
    label->name = "txtInside";
    // Content coordinates: (200, 20) from the area's top-left corner.
    const auto at = drawn::landing(label).center();
    EXPECT_NEAR(at.x, 375 - 200 + 200, 1);
    EXPECT_NEAR(at.y, 600 - 150 + 20, 2);
    auto tall = engine::display::newRect(nullptr, 200, 400, 10, 800);
    list->insert(tall);
    list->setViewPosition(0, -100);
    EXPECT_NEAR(drawn::landing(label).center().y, 600 - 150 + 20 - 100, 2);  // it scrolls with the list
    EXPECT_TRUE(drawn::frameIsHonest("scroll view parent"));
}

// The ring's two halves meet without a gap at 12 and 6 o'clock, also when scaled.
TEST_F(DrawnFrame, a_full_ring_has_no_seam_at_any_scale) {
    auto ring = ui::newCircleProgress(
        {.path = "assets/image/other/flag.png", .resourceWidth = 50, .resourceHeight = 50, .value = 100});
    for (const double scale : {1.0, 1.37, 2.3, 0.83}) {
        ring->xScale = ring->yScale = scale;
        ring->x = 375.3;
        ring->y = 667;
        // The column through the centre, above and below it: the ring's colour, no backdrop.
        for (const double dy : {-15.0, 15.0}) {
            const double y = 667 + dy * scale;
            const auto seam = drawn::meanColour({374.8, y - 0.5, 375.8, y + 0.5});
            EXPECT_GT(seam.r, 0.8) << "scale " << scale << " dy " << dy;
        }
    }
}

}  // namespace
