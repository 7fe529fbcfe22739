// The dialog helper: a mask and a centred panel, a close that pops the panel out and then
// releases the layer, and a life tied to the layer: what it handed out does nothing once it is
// closing or gone, what it kept goes with it, and it goes at once when what it serves is gone.
#include <gtest/gtest.h>

#include "engine/display/Rect.h"
#include "engine/input/Input.h"
#include "gamelib/gUI_dialog.h"
#include "gui_support.h"
#include "tools/common.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"

namespace {

using guitest::GuiTest;

// Fixture on top of GuiTest: the tests open a dialog, step time with advance() and then look at
// its panel, its mask and two separate states. isOpen() turns false as soon as a close begins,
// isDead() turns true once the layer is released.
class DialogHelper : public GuiTest {
  protected:
    // A close control of 100 x 60 at the panel's top right.
    static std::shared_ptr<engine::Rect> closeBox(gUI::Dialog& dialog) {
        auto box = engine::display::newRect(dialog.panel.get(), 200, -200, 100, 60);
        box->name = "imgClose";
        return box;
    }
};

TEST_F(DialogHelper, the_mask_covers_the_screen_the_panel_pops_in_at_the_centre_and_swallows_what_lies_beneath) {
    int beneath = 0;
    // Centred on the 750 x 1334 screen and just as large, so a tap that got through the mask would
    // raise the counter wherever it landed.
    auto under = engine::display::newRect(nullptr, 375, 667, 750, 1334);
    under->addEventListener("tap", [&](engine::Event&) {
        ++beneath;
        return true;
    });
    auto dialog = gUI::openDialog({.name = "sample", .maskAlpha = 0.5});
    // Placed at the panel's own origin, so the centre of its stage bounds tells where the panel
    // is: 400 wide, from 175 to 575, gives 375.
    engine::display::newRect(dialog->panel.get(), 0, 0, 400, 300)->name = "body";
    EXPECT_EQ(dialog->name, "sample");
    EXPECT_DOUBLE_EQ(dialog->panel->xScale, 0.01);  // the pop-in starts small
    advance(300);
    EXPECT_DOUBLE_EQ(dialog->panel->xScale, 1.0);
    const auto body = named("body").front()->contentBounds();
    EXPECT_DOUBLE_EQ((body.xMin + body.xMax) / 2, 375);
    EXPECT_DOUBLE_EQ((body.yMin + body.yMax) / 2, 667);
    const auto mask = dialog->mask->contentBounds();
    EXPECT_DOUBLE_EQ(mask.xMin, 0);
    EXPECT_DOUBLE_EQ(mask.yMax, 1334);
    EXPECT_TRUE(guitest::drawnAt(375, 667));
    // A tap beside the panel lands on the mask: nothing beneath hears it, the dialog stays.
    engine::input::tapAt(20, 20);
    advance(50);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(dialog->isOpen());
    dialog->closeNow();
    // The listener refers to the local counter, so the rectangle leaves the stage before the
    // counter goes out of scope.
    under->removeSelf();
}

TEST_F(DialogHelper, close_pops_the_panel_out_then_releases_the_layer_once_and_runs_what_follows) {
    struct Case {
        const char* what;
        bool popOut;
        double goneAfterMs;  // when the layer is released
    };
    // The wait after the presses adds 50 ms to these times: 250 ms in all with the pop-out, 50 ms
    // without it.
    const Case cases[] = {{"with the pop-out", true, 200}, {"without it", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int closed = 0, then = 0;
        auto dialog = gUI::openDialog({.popOut = c.popOut, .onClose = [&] { ++closed; }});
        auto close = closeBox(*dialog);
        // onClose belongs to the dialog, this second function to the one control; each must run
        // exactly once despite the two presses.
        dialog->closeOn(close, [&] { ++then; });
        advance(300);
        press(close, 20);
        press(close, 20);  // a second tap while it goes does nothing more
        if (c.popOut) {
            EXPECT_FALSE(dialog->isOpen());
            EXPECT_FALSE(dialog->isDead());  // still popping out
            EXPECT_EQ(closed, 0);
        }
        advance(c.goneAfterMs + 50);
        EXPECT_TRUE(dialog->isDead());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(then, 1);
        // Guards back() below, which must not be called on an empty list. No closeSound is given,
        // so the name checked is what a dialog plays by default.
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds().back().first, "button");
    }
}

TEST_F(DialogHelper, a_tap_on_the_mask_closes_only_a_dialog_that_asks_for_it) {
    for (bool maskCloses : {true, false}) {
        SCOPED_TRACE(maskCloses ? "mask closes" : "mask only blocks");
        auto dialog = gUI::openDialog({.maskCloses = maskCloses});
        advance(300);
        engine::input::tapAt(20, 20);
        advance(300);
        EXPECT_EQ(dialog->isDead(), maskCloses);
        // In the first round the dialog is already dead here, so closeNow() must also bear a call
        // after the release; in the second it takes down the dialog that stayed open.
        dialog->closeNow();
    }
}

TEST_F(DialogHelper, what_a_dialog_hands_out_does_nothing_once_it_closes_and_what_it_keeps_goes_with_it) {
    int taps = 0;
    auto dialog = gUI::openDialog({.popOut = true});
    auto kept = dialog->keep(std::make_shared<int>(7));
    std::weak_ptr<int> watched = kept;
    // Drops the test's own reference. From here on the dialog's is the one that counts, so watched
    // expires when the dialog lets go of the value.
    kept.reset();
    auto count = dialog->bind([&] { ++taps; });
    auto answer = dialog->bind([] { return 42; });
    advance(300);
    count();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(answer(), 42);
    EXPECT_FALSE(watched.expired());
    dialog->close();
    count();  // during the pop-out
    EXPECT_EQ(taps, 1);
    // A bound function with a result still returns something once the dialog is closing: a default
    // value, here 0 in place of 42.
    EXPECT_EQ(answer(), 0);
    advance(300);
    EXPECT_TRUE(dialog->isDead());
    EXPECT_TRUE(watched.expired());
    count();
    EXPECT_EQ(taps, 1);
}

TEST_F(DialogHelper, a_dialog_whose_owner_is_gone_goes_at_once_without_its_close_listeners) {
    struct Case {
        const char* what;
        bool insideOwner;  // the dialog lies in its owner's group
    };
    for (const auto& c : {Case{"on the stage", false}, Case{"inside its owner", true}}) {
        SCOPED_TRACE(c.what);
        int closed = 0;
        auto owner = engine::display::newGroup(nullptr);
        // On the stage, the owner link alone can end the dialog. Inside the owner, removing the
        // owner takes the dialog's parent away as well, and the outcome must be the same.
        auto dialog = gUI::openDialog(
            {.parent = c.insideOwner ? owner.get() : nullptr, .owner = owner, .onClose = [&] { ++closed; }});
        auto kept = std::weak_ptr<int>(dialog->keep(std::make_shared<int>(1)));
        std::weak_ptr<gUI::Dialog> weak = dialog;
        // Only weak pointers remain in the test, so the assertion after the wait shows that an
        // open dialog stays alive without a handle held here.
        dialog.reset();
        advance(300);
        ASSERT_FALSE(weak.expired());
        owner->removeSelf();
        owner.reset();
        advance(50);
        // Either outcome counts: the object is destroyed, or it is dead while something still
        // holds it. The order of the || matters, as an expired pointer would make lock() return
        // null.
        EXPECT_TRUE(weak.expired() || weak.lock()->isDead());
        EXPECT_TRUE(kept.expired());
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(DialogHelper, a_button_closes_through_its_release_and_derived_dialogs_are_built_alike) {
    // A derived type with a field of its own. onShown receives the base reference and may cast it
    // down, because the template argument of openDialog fixes the real type.
    struct Popup : gUI::Dialog {
        int shown = 0;
    };
    auto popup = gUI::openDialog<Popup>(
        {.popIn = false, .closeSound = "", .onShown = [](gUI::Dialog& d) { ++static_cast<Popup&>(d).shown; }});
    EXPECT_EQ(popup->shown, 1);  // no pop-in: shown at once
    EXPECT_DOUBLE_EQ(popup->panel->xScale, 1.0);
    auto button = ui::newButton({.default_ = "assets/image/button/btn7.png",
                                 .over = "assets/image/button/btn7_over.png",
                                 .parent = popup->panel.get()});
    popup->closeOn(button);
    press(button);
    advance(300);
    EXPECT_TRUE(popup->isDead());
    EXPECT_TRUE(common::isExist(engine::stage()));
}

TEST_F(DialogHelper, an_overlay_shows_at_once_its_panel_at_the_origin_or_centred_under_the_name_asked) {
    struct Case {
        const char* what;
        gUI::OverlayOptions options;
        const char* panelName;
        double centreX, centreY;
    };
    // The body is 100 x 100 at the panel's origin. With the panel at 0, 0 it spans -50 to 50,
    // centre 0; with the panel centred it spans 325 to 425 across, centre 375.
    const Case cases[] = {
        {"in screen coordinates", {.name = "show"}, "panel", 0, 0},
        {"centred and renamed", {.name = "show", .maskAlpha = 0.5, .panelCentred = true, .panelName = "view"}, "view",
         375, 667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto overlay = gUI::openOverlay(c.options);
        engine::display::newRect(overlay->panel.get(), 0, 0, 100, 100)->name = "body";
        EXPECT_EQ(overlay->panel->name, c.panelName);
        EXPECT_DOUBLE_EQ(overlay->panel->xScale, 1.0);  // no pop-in
        // The first case sets no maskAlpha, so there the mask is compared with the option's own
        // default.
        EXPECT_DOUBLE_EQ(overlay->mask->alpha, c.options.maskAlpha);
        const auto body = named("body").front()->contentBounds();
        EXPECT_DOUBLE_EQ((body.xMin + body.xMax) / 2, c.centreX);
        EXPECT_DOUBLE_EQ((body.yMin + body.yMax) / 2, c.centreY);
        // Closing within the loop also takes this round's body away, so the next lookup by name
        // finds the new one.
        overlay->closeNow();
        EXPECT_TRUE(overlay->isDead());  // no pop-out
    }
}

}  // namespace
