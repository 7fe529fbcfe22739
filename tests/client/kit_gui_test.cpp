/*
 * Opens the shared toasts and dialogs and checks both their object trees and the frame as drawn.
 * Dialogs are reached through the layout inside their panel, by paths such as "gOk/btn", and used
 * with real taps. Since a pop-in blocks touches, a test has to advance past it before a tap can
 * reach a button.
 */
#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "support/TestEnv.h"

#include <filesystem>
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "kit_support.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/common.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/progress.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

namespace {

// Fixture for dialog tests; the button sound is set up here because tapping a dialog button plays
// it.
class SharedDialogs : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        sound("assets/music/common/button.wav", 50);
    }
    // The layout in the dialog's panel.
    static std::shared_ptr<ui::LayoutRoot> layoutOf(const std::shared_ptr<ui::Group>& dialog) {
        // Returns null for a group that is not a gUI::Dialog or has no layout in its panel, so a
        // caller should check the result before using it.
        auto d = std::dynamic_pointer_cast<gUI::Dialog>(dialog);
        if (!d) return nullptr;
        for (const auto& c : d->panel->children())
            if (auto root = std::dynamic_pointer_cast<ui::LayoutRoot>(c)) return root;
        return nullptr;
    }
    // The tap's frame, and the next one for what the release delays by a few ms.
    static void tap(const engine::ObjectPtr& object) {
        engine::input::tapObject(object);
        advance(2 * engine::loop::kFrameMs);
    }
};

// The same message three times gives three separate toasts, started at 0, 300 and 600 ms. After
// the loop the clock is at 900, and the next wait takes it to 1120: past the first end at 1100,
// before the second at 1400. Another 600 reaches 1720, past the third at 1700.
TEST_F(SharedDialogs, toasts_fade_in_and_go_on_their_own_timers) {
    std::vector<std::shared_ptr<ui::Group>> toasts;
    for (int i = 0; i < 3; ++i) {
        toasts.push_back(gUI::toast("道具不足！"));
        advance(300);
    }
    const auto label = toasts[0]->children().back();
    EXPECT_EQ(std::dynamic_pointer_cast<ui::StrokeText>(label)->text(), "道具不足！");
    EXPECT_DOUBLE_EQ(toasts[0]->x, 375);
    EXPECT_TRUE(drawn::liesInside(label, {0, 0, 750, 1334}));
    EXPECT_TRUE(drawn::frameIsHonest("toasts"));
    // The first went up at 0 and is gone 1100 ms later; the others keep their own times.
    advance(1100 - 900 + 20);
    EXPECT_FALSE(common::isExist(toasts[0]));
    EXPECT_TRUE(common::isExist(toasts[1]));
    advance(600);
    EXPECT_FALSE(common::isExist(toasts[2]));
}

// The dialog grows with its text: buttons sit at 45 + lines + 90 and the background is lines + 220
// high. Without text that is 135 and 220. Type 2 hides Cancel and moves OK to the middle, though
// the hidden button is still laid out and named.
TEST_F(SharedDialogs, text_dialog_places_lines_and_buttons) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        int showType;
    };
    const Case cases[] = {{"no lines, two buttons", {}, 1}, {"two lines, OK alone", {"第一行", "第二行"}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = gUI::showTextOption({.texts = c.texts, .showType = c.showType, .okText = "前往"});
        auto layout = layoutOf(dialog);
        ASSERT_TRUE(layout);
        double lines = 0;
        // The text lines are the last child of the layout; their real heights are summed, so the
        // check does not depend on the font's line height.
        auto block = std::dynamic_pointer_cast<engine::Group>(layout->children().back());
        for (const auto& t : block->children()) lines += t->height();
        EXPECT_EQ(block->numChildren(), static_cast<int>(c.texts.size()));
        EXPECT_DOUBLE_EQ(layout->f("gOk")->y, 45 + lines + 90);
        EXPECT_DOUBLE_EQ(layout->f("gCancel")->y, 45 + lines + 90);
        EXPECT_DOUBLE_EQ(layout->need<ui::Sprite9Image>("imgBg")->height(), lines + 220);
        EXPECT_EQ(layout->f("gCancel")->isVisible, c.showType != 2);
        if (c.showType == 2) {
            EXPECT_DOUBLE_EQ(layout->f("gOk")->x, 0);
        }
        EXPECT_EQ(layout->need<ui::StrokeText>("gOk/btnName")->text(), "前往");
        EXPECT_EQ(layout->need<ui::StrokeText>("gCancel/btnName")->text(), "取消");
        // Removes this dialog so that the next case starts without it.
        common::cleanGroups(dialog);
    }
}

// The dialog variable is captured by reference, since it is assigned only after the listener has
// been built; the listener first runs on a tap, when it is set. Closing first lets a listener open
// another dialog without the old one still up.
TEST_F(SharedDialogs, text_dialog_closes_before_its_listener_runs) {
    int ok = 0, cancel = 0;
    bool goneWhenCalled = false;
    std::shared_ptr<ui::Group> dialog;
    dialog = gUI::showTextOption({.texts = {"元宝不足,是否前往充值"},
                                  .okListener =
                                      [&] {
                                          ++ok;
                                          goneWhenCalled = !common::isExist(dialog);
                                      },
                                  .cancelListener = [&] { ++cancel; }});
    auto layout = layoutOf(dialog);
    auto okButton = layout->need<ui::Button>("gOk/btn");

    tap(okButton);  // during the pop-in nothing reaches the buttons
    EXPECT_EQ(ok, 0);
    // Outlasts the pop-in, so the same button that ignored the first tap now answers.
    advance(200);
    std::filesystem::create_directories(testsupport::buildDir() + "/screenshots");
    EXPECT_TRUE(engine::render::screenshot(testsupport::buildDir() + "/screenshots/kit_dialog.png"));
    tap(engine::display::newRect(0, 0, 1, 1));  // the dimmed area does nothing
    EXPECT_TRUE(common::isExist(dialog));
    tap(okButton);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(goneWhenCalled);
    ASSERT_FALSE(played().empty());
    EXPECT_TRUE(played().back().ends_with("button.wav"));

    // OK alone: the hidden Cancel never calls its listener.
    auto single =
        gUI::showTextOption({.texts = {"网络连接失败!"}, .cancelListener = [&] { ++cancel; }, .showType = 2});
    advance(200);
    // Taps where the hidden button is; the dialog must stay open for the OK tap that follows.
    tap(layoutOf(single)->need<ui::Button>("gCancel/btn"));
    EXPECT_EQ(cancel, 0);
    tap(layoutOf(single)->need<ui::Button>("gOk/btn"));
    EXPECT_FALSE(common::isExist(single));
    EXPECT_EQ(cancel, 0);
}

// The confirm button exists only until it is tapped, and the progress bar only from then on. The
// same two text objects are reused for the file count and the download line.
TEST_F(SharedDialogs, update_dialog_turns_into_a_progress_view) {
    int confirmed = 0;
    auto update = gUI::updateDownload({.len = 1, .listener = [&] { ++confirmed; }});
    EXPECT_EQ(update->txtTip->text(), "发现更新包需要下载");
    EXPECT_EQ(update->txtTip2->text(), "(建议在WIFI环境下更新)");
    EXPECT_EQ(update->imgProgress, nullptr);
    advance(200);
    // The shared button, readable and reachable on the drawn dialog.
    auto confirm = std::dynamic_pointer_cast<gUI::CommonButton>(update->group->findPath("btnOk"));
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(drawn::frameIsHonest("update dialog"));
    tap(confirm->btn);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(common::isExist(confirm));
    EXPECT_EQ(update->txtTip->text(), "总文件数：1/1");
    EXPECT_EQ(update->txtTip2->text(), "正在下载：");
    ASSERT_TRUE(update->imgProgress);
    EXPECT_DOUBLE_EQ(update->imgProgress->value(), 0);
    // The bar starts empty and fills from its left end.
    auto bar = update->imgProgress->image();
    EXPECT_LT(drawn::fill(bar).fraction, 0.02);
    update->imgProgress->setValue(40);
    const auto shown = drawn::fill(bar);
    EXPECT_NEAR(shown.fraction, 0.4, 0.02);
    EXPECT_NEAR(shown.xMin, drawn::landing(bar).xMin, 2);
    EXPECT_TRUE(drawn::frameIsHonest("update dialog, downloading"));
    drawn::screenshot("update_dialog_downloading");
}

}  // namespace
