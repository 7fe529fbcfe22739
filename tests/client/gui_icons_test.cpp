/*
 * Runs the award effects, the award icons and the item dialogs on a clock that moves only when a
 * test advances it, then checks what stands on the stage, what was played and which callbacks ran.
 * Timing is read from two places: the loop's clock inside a done callback, and the times stored
 * with the recorded sounds. Widgets inside a dialog are found by name and pressed, so those names
 * are part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "gamelib/gUI_icons.h"
#include "gui_support.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace {

using guitest::GuiTest;

// Each step runs on the first frame at or after its time.
constexpr double kFrames = 1000.0 / 60;

class Gains : public GuiTest {
  protected:
    // Picks the times of one sound out of all recorded ones, in the order they were played; the
    // list is empty if it never sounded.
    std::vector<double> soundTimes(const std::string& name) {
        std::vector<double> t;
        for (const auto& [n, at] : sounds())
            if (n == name) t.push_back(at);
        return t;
    }
    // Three entries, so n is 3 in the expected totals: 800 * 3 = 2400 ms for the standard
    // sequence, 300 * 3 + 700 = 1600 ms for the fast one.
    const userModel::AwardList three = {{1, 2, 0, 100}, {1, 3, 0, 200}, {1, 4, 0, 300}};
};

TEST_F(Gains, the_standard_sequence_sounds_every_800_ms_and_finishes_at_800_n) {
    double doneAt = -1;
    auto group = gUI::createAwardFullEffect(three, [&] { doneAt = engine::loop::now(); });
    const double start = engine::loop::now();
    // The first line is added during the call itself, before any frame has run.
    EXPECT_EQ(group->numChildren(), 1);
    advance(1480);
    EXPECT_EQ(group->numChildren(), 2);  // the first line is still rising
    advance(60);
    EXPECT_EQ(group->numChildren(), 1);  // ... and gone at the end of its rise (1500)
    // Brings the clock from 1540 to one frame past 2400, since the callback may come up to a frame
    // late. The third line, started at 1600, is still rising then.
    advance(2400 - 1540 + kFrames);
    EXPECT_NEAR(doneAt - start, 2400, kFrames);
    advance(800);
    EXPECT_EQ(group->numChildren(), 0);  // the last line goes at 1600 + 1500
    EXPECT_FALSE(group->isDead());       // the caller removes the group
    const auto times = soundTimes("get1");
    // Stops the test before the indexing below if a sound is missing. The times are compared
    // without subtracting start, so they count from the beginning of the test.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0, 1);
    EXPECT_NEAR(times[1], 800, kFrames);
    EXPECT_NEAR(times[2], 1600, kFrames);
}

TEST_F(Gains, the_fast_sequence_removes_its_group_before_calling_done) {
    double doneAt = -1;
    bool groupGoneFirst = false;
    std::shared_ptr<ui::Group> group;
    // Captures group by reference, as it is assigned only when the call returns. That works
    // because done comes long after that, at 1600 ms.
    group = gUI::createAwardFullEffectFast(three, [&] {
        doneAt = engine::loop::now();
        groupGoneFirst = group->isDead();
    });
    const double start = engine::loop::now();
    advance(1500);
    EXPECT_FALSE(group->isDead());
    EXPECT_EQ(group->numChildren(), 3);  // the lines stay, invisible, until the end
    // Moves from 1500 to 1680 ms, across the end at 1600.
    advance(180);
    EXPECT_TRUE(group->isDead());
    EXPECT_TRUE(groupGoneFirst);
    EXPECT_NEAR(doneAt - start, 300 * 3 + 700, kFrames);
    const auto times = soundTimes("get1");
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 300, kFrames);
    EXPECT_NEAR(times[2], 600, kFrames);
}

TEST_F(Gains, a_group_removed_midway_stops_the_sequence_silently) {
    for (bool fast : {false, true}) {
        // Both rounds count the same sound, so the first round's record has to go or the second
        // would find two.
        engine::audio::clearRecords();
        bool done = false;
        auto group = fast ? gUI::createAwardFullEffectFast(three, [&] { done = true; })
                          : gUI::createAwardFullEffect(three, [&] { done = true; });
        // Before the second entry is due in either sequence (300 ms fast, 800 ms standard), so
        // just one sound has played.
        advance(100);
        group->removeSelf();
        // Longer than either full sequence, so a step that survived the removal would show up as a
        // sound or a done call.
        advance(4000);
        EXPECT_EQ(soundTimes("get1").size(), 1u) << fast;
        EXPECT_FALSE(done) << fast;
    }
}

TEST_F(Gains, an_empty_list_finishes_at_once_or_after_700_ms) {
    bool done = false;
    // With n = 0 the standard total is 800 * 0, and done runs before the call returns. The fast
    // one keeps its closing 700 ms, so it is checked at 650 and at 730.
    auto group = gUI::createAwardFullEffect({}, [&] { done = true; });
    EXPECT_TRUE(done);
    done = false;
    auto fast = gUI::createAwardFullEffectFast({}, [&] { done = true; });
    advance(650);
    EXPECT_FALSE(done);
    advance(80);
    EXPECT_TRUE(done);
    EXPECT_TRUE(fast->isDead());
    EXPECT_TRUE(soundTimes("get1").empty());
}

TEST_F(Gains, a_gain_line_shows_its_sign) {
    struct Case {
        int64_t amount;
        std::string text;
    };
    // Zero counts as a gain and gets a plus; a negative amount brings its own minus.
    for (const auto& c : std::vector<Case>{{-50, "-50"}, {0, "+0"}, {1200, "+1200"}}) {
        auto line = gUI::createAwardEffect({1, 2, 0, c.amount});
        auto text = engine::as<ui::StrokeText>(line->findChild("txtAmount"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), c.text);
    }
}

class Icons : public GuiTest {};

TEST_F(Icons, amounts_show_in_short_form) {
    struct Case {
        userModel::AwardEntry award;
        std::string label;
    };
    // From 10000 up the amount is divided by 万 (10000), from larger sums by 亿 (100000000).
    // Decimals are cut after the third, not rounded: 123456 is 12.3456 and shows 12.345. Trailing
    // zeros are dropped, so 2.5 stays 2.5.
    const std::vector<Case> cases = {
        {{1, 2, 0, 123456}, "12.345万"},
        {{1, 4, 0, 250000000}, "2.5亿"},
        {{1, 4, 0, 100100000}, "1.001亿"},
        {{2, 1, 0, 9999}, "9999"},
        {{6, 1, 0, 3}, "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(gUI::iconLabel(c.award), c.label);
}

TEST_F(Icons, an_icon_row_with_amounts) {
    auto row = ui::newGroup();
    const userModel::AwardList awards = {
        {1, 2, 0, 123456}, {1, 3, 0, 250000000}, {1, 4, 0, 88}, {6, 1, 0, 5}};
    double x = 120;
    for (const auto& a : awards) {
        auto icon = gUI::createIconWithNum(a);
        row->insert(icon);
        icon->x = x;
        icon->y = 400;
        x += 170;
        // txtNum isn't always a text, as the empty icon at the end shows, so the cast is checked
        // before the label is used.
        auto label = engine::as<engine::Text>(icon->txtNum);
        ASSERT_TRUE(label);
        // The label sits in the icon's lower right corner.
        EXPECT_LE(label->contentBounds().xMax, icon->icon->contentBounds().xMax);
        EXPECT_LE(label->contentBounds().yMax, icon->icon->contentBounds().yMax);
    }
    shot("award_row");
    EXPECT_TRUE(guitest::drawnAt(120, 400));
    EXPECT_FALSE(guitest::drawnAt(120, 200));
    // Without an award txtNum is still set, but to a group, so code that reaches for it finds an
    // object and not a text.
    auto empty = gUI::createIconWithNumNotTap(std::nullopt);
    EXPECT_STREQ(empty->txtNum->typeName(), "group");
}

TEST_F(Icons, a_disabled_icon_passes_the_tap_on_and_opens_nothing) {
    int beneath = 0;
    auto under = engine::display::newRect(nullptr, 375, 667, 300, 300);
    under->addEventListener("tap", [&](engine::Event&) {
        ++beneath;
        return true;
    });
    auto icon = gUI::createIconWithNum(userModel::AwardEntry{6, 1, 0, 5});
    icon->x = 375;
    icon->y = 667;
    icon->isEnabled = false;
    // A detail popup would add a child to the stage, so an unchanged count means none opened. The
    // button sound is expected even from a disabled icon.
    const int before = engine::stage()->numChildren();
    tap(icon->icon);
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(engine::stage()->numChildren(), before);
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().back().first, "button");
}

TEST_F(Icons, a_base_value_icon_opens_its_detail_popup_and_closes_it) {
    auto icon = gUI::createIconWithNum(userModel::AwardEntry{1, 2, 0, 123456});
    icon->x = 375;
    icon->y = 667;
    const int before = engine::stage()->numChildren();
    tap(icon->icon);
    advance(300);
    EXPECT_EQ(engine::stage()->numChildren(), before + 1);
    auto close = named("imgClose");
    ASSERT_EQ(close.size(), 1u);
    press(close.front());
    advance(400);
    // Back to the count from before the tap: the popup's layer is gone, not just hidden.
    EXPECT_EQ(engine::stage()->numChildren(), before);
}

class ItemFrames : public GuiTest {};

TEST_F(ItemFrames, the_cost_line_is_one_centred_row_and_ok_closes_before_the_listener) {
    propModel::Prop prop = propModel::create();
    prop.propID = 7;
    prop.name = "恢复令";
    prop.number = 12;
    bool dialogGoneFirst = false;
    // Declared ahead of the call so that the listener can refer to it; by the time OK is pressed
    // it holds the dialog.
    std::shared_ptr<ui::Group> dialog;
    dialog = gUI::createItemFrame(
        {.prop = prop, .num = std::int64_t{3}, .text1 = "是否消耗", .text2 = "恢复门客", .okListener = [&] {
             dialogGoneFirst = dialog->isDead();
         }});
    advance(300);
    auto row = named("gCost");
    ASSERT_EQ(row.size(), 1u);
    auto* g = row.front()->asGroup();
    // Children count from 1, so child(2) is the middle one of three: the prop's name, an x and the
    // number to spend.
    ASSERT_EQ(g->numChildren(), 3);
    EXPECT_EQ(engine::as<engine::Text>(g->child(2))->text(), "恢复令x3");
    const auto b = row.front()->contentBounds();
    // The row is centred as a whole, so its outer bounds are measured and not those of one text.
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 375, 1);
    shot("item_cost_dialog");
    auto ok = named("gOk");
    ASSERT_EQ(ok.size(), 1u);
    press(ok.front());
    // No time is advanced after the press: the dialog is dead at once, and was so already when the
    // listener ran.
    EXPECT_TRUE(dialog->isDead());
    EXPECT_TRUE(dialogGoneFirst);
}

TEST_F(ItemFrames, holdings_of_a_base_value_and_a_cancel_without_listener) {
    auto dialog =
        gUI::createItemFrameNew({.format = userModel::AwardEntry{1, 4, 0, 250}, .num = std::int64_t{100}});
    advance(300);
    auto icon = engine::as<gUI::IconGroup>(named("gIcon").front());
    ASSERT_TRUE(icon);
    // The icon shows what is held (250), the cost row below what would be spent (100).
    EXPECT_EQ(engine::as<engine::Text>(icon->txtNum)->text(), "250");
    auto* row = named("gCost").front()->asGroup();
    ASSERT_EQ(row->numChildren(), 2);  // the ingot symbol, then the amount
    EXPECT_STREQ(row->child(1)->typeName(), "image");
    EXPECT_EQ(engine::as<engine::Text>(row->child(2))->text(), "100");
    // No cancel listener was given, and the press must still close the dialog.
    press(named("gCancel").front());
    EXPECT_TRUE(dialog->isDead());
}

}  // namespace
