/*
 * Builds a dialog's layer and takes it down again along a single path. setUpDialog() inserts the
 * layer, adds the mask and then the panel in front of it, and starts a watch on the owner the
 * dialog serves. close(), closeNow() and that watch all end in finish(), which marks the dialog as
 * closing before anything else happens, so bound handlers and repeated closes stop at once.
 * Callbacks stored by animations, timers and controls hold the dialog weakly and look it up again
 * when they run.
 */
#include "gamelib/gUI_dialog.h"

#include "engine/scene/Composer.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_detail.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"

namespace gUI {

void setUpDialog(Dialog& dialog, const DialogOptions& options) {
    // Its build and its first draw come in frames of their own, as a new screen's do.
    engine::composer::noteBuilt();
    dialog.options_ = options;
    dialog.name = options.name;
    // shared_from_this() needs a shared_ptr that already owns the dialog, so openDialog() calls
    // make_shared first and this function cannot run from a constructor.
    ui::parentOrStage(options.parent).insert(dialog.shared_from_this());
    std::weak_ptr<Dialog> weak = std::static_pointer_cast<Dialog>(dialog.shared_from_this());

    dialog.mask = std::make_shared<ui::MaskLayer>();
    dialog.mask->name = "mask";
    dialog.mask->alpha = options.maskAlpha;
    // The closing tap before the swallowing listeners, so that it runs first.
    if (options.maskCloses)
        dialog.mask->addEventListener("tap", [weak](engine::Event&) {
            if (auto d = weak.lock()) d->close();
            return true;
        });
    common::setNoReturn(*dialog.mask);
    dialog.insert(dialog.mask);

    dialog.panel = ui::newGroup(&dialog);
    dialog.panel->name = "panel";
    dialog.panel->x = ui::_MW;
    dialog.panel->y = ui::_MH;

    const life::Owner served = options.owner ? *options.owner : life::shownScreen();
    // The watch calls finish() and not closeNow(), which would return early on a dialog already
    // popping out; this way that one goes at once too.
    if (!served.lastsTheRun())
        timelib::onFrame(dialog.owner(), [weak, owner = served](const engine::frame::FrameEvent&) {
            auto d = weak.lock();
            if (!d || owner.alive()) return;
            // What it served is gone: nothing of it runs any more.
            d->options_.onClose = nullptr;
            d->finish(false, {});
        });

    auto shown = [weak] {
        auto d = weak.lock();
        if (d && d->isOpen() && d->options_.onShown) d->options_.onShown(*d);
    };
    // Without a pop-in, onShown runs before openDialog() has returned, so it must use the Dialog&
    // it is given and not the caller's still unassigned pointer.
    if (options.popIn)
        animations::popIn(dialog.panel, {.onComplete = shown});
    else if (options.onShown)
        shown();
}

void Dialog::markDeadInternal() {
    ui::Group::markDeadInternal();
    // Moved out first: a closure's destructor may reach this dialog again.
    auto kept = std::move(kept_);
    auto options = std::move(options_);
    kept_.clear();
    options_ = {};
}

std::shared_ptr<Dialog> openOverlay(const OverlayOptions& o) {
    auto layer = openDialog({.parent = o.parent,
                             .name = o.name,
                             .maskAlpha = o.maskAlpha,
                             .maskCloses = o.maskCloses,
                             .popIn = false,
                             .popOut = false,
                             .closeSound = "",
                             .owner = o.owner,
                             .onClose = o.onClose});
    layer->mask->name = o.maskName;
    layer->panel->name = o.panelName;
    if (!o.panelCentred) layer->panel->x = layer->panel->y = 0;
    return layer;
}

void Dialog::close(std::function<void()> then) {
    if (!isOpen()) return;
    if (!options_.closeSound.empty()) gMusic::playEffect(options_.closeSound);
    finish(options_.popOut, std::move(then));
}

void Dialog::closeNow(std::function<void()> then) {
    if (!isOpen()) return;
    finish(false, std::move(then));
}

void Dialog::finish(bool popOut, std::function<void()> then) {
    closing_ = true;
    std::weak_ptr<Dialog> weak = std::static_pointer_cast<Dialog>(shared_from_this());
    auto gone = [weak, then = std::move(then)] {
        auto d = weak.lock();
        if (!d) return;
        // Taken out before the layer is removed, because markDeadInternal() empties options_ and
        // the callback would be lost with it.
        auto onClose = std::move(d->options_.onClose);
        d->kept_.clear();
        common::cleanGroups(d);
        common::tryCall(onClose);
        common::tryCall(then);
    };
    if (popOut && common::isExist(panel))
        animations::popOut(panel, {.onComplete = gone});
    else
        gone();
}

void Dialog::closeOn(const engine::ObjectPtr& control, std::function<void()> then) {
    if (!control) return;
    std::weak_ptr<Dialog> weak = std::static_pointer_cast<Dialog>(shared_from_this());
    // Repeated taps are harmless: close() returns while the dialog is closing, so `then` is passed
    // on by the first one only.
    auto closing = [weak, then] {
        if (auto d = weak.lock()) d->close(then);
    };
    if (auto button = std::dynamic_pointer_cast<ui::Button>(control)) {
        button->_onRelease = [closing](const engine::Event&) { closing(); };
        return;
    }
    detail::setCloseTap(control, closing);
}

}  // namespace gUI
