#pragma once
// The one way a dialog or popup is built: a layer holding a touch-swallowing mask and a panel at
// the content centre, a close that pops the panel out before the layer goes, and a life tied
// to the layer. Whatever a dialog hands out (button handlers, replies, timers) goes through
// bind(), so it does nothing once the dialog is closing or gone; state the dialog's controls
// share is kept by the dialog (keep()) and goes with it.
//
//   auto dialog = gUI::openDialog({.parent = view().get(), .name = "routeList", .owner = owner()});
//   auto box = ui::load(dialog->panel.get(), "assets/json/default/contentUs.json", nodes);
//   dialog->closeOn(nodes.imgClose);
//   nodes.btnBottom->_onRelease = dialog->bind([](const engine::Event&) { ... });
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/life.h"
#include "ui/module/group.h"

namespace ui {
class MaskLayer;
}

namespace gUI {

class Dialog;

struct DialogOptions {
    engine::Group* parent = nullptr;  // where the layer goes; the stage when none
    std::string name{};               // the layer's name ("routeList")
    double maskAlpha = 0.5;           // the mask's dimming; 0.01 blocks without dimming
    bool maskCloses = false;          // a tap on the mask closes the dialog
    bool popIn = true;                // the panel pops in when opened
    bool popOut = true;               // close() pops the panel out before the layer goes
    std::string closeSound = "button";  // played by close(); empty plays nothing
    // What the dialog serves: once it is gone the dialog goes at once, without onClose. Absent:
    // the screen it was opened on (life::shownScreen); a dialog of the whole run says so.
    std::optional<life::Owner> owner{};
    std::function<void(Dialog&)> onShown{};  // once the pop-in is over, while the dialog is open
    std::function<void()> onClose{};  // after the layer has gone by close() or closeNow()
};

class Dialog : public ui::Group {
  public:
    const char* className() const override { return "Dialog"; }

    std::shared_ptr<ui::MaskLayer> mask;
    std::shared_ptr<ui::Group> panel;  // at the content centre; contents go here

    // Pops the panel out (when the dialog does), removes the layer, then runs onClose and
    // `then`. Only the first call while open acts: a second tap during the pop-out does nothing.
    void close(std::function<void()> then = {});
    // The same without the pop-out.
    void closeNow(std::function<void()> then = {});
    // Shown and not closing.
    bool isOpen() const { return !closing_ && !isDead(); }

    // A control that closes the dialog: a button's release, any other object's tap (with a
    // pressed look); `then` runs once the dialog has gone.
    void closeOn(const engine::ObjectPtr& control, std::function<void()> then = {});

    // fn, run only while the dialog is open (a function that answers a value answers a
    // value-initialised one otherwise).
    template <class F>
    auto bind(F fn) {
        std::weak_ptr<const Dialog> weak = std::static_pointer_cast<const Dialog>(shared_from_this());
        return [weak, fn = std::move(fn)](auto&&... args) {
            using Result = std::invoke_result_t<const F&, decltype(args)...>;
            auto d = weak.lock();
            if (!d || !d->isOpen()) {
                if constexpr (std::is_void_v<Result>)
                    return;
                else
                    return Result{};
            }
            return fn(std::forward<decltype(args)>(args)...);
        };
    }
    // The dialog as an owner (requests, timelib): alive until the layer is removed.
    life::Owner owner() { return life::Owner(weak_from_this()); }

    // Keeps state for as long as the dialog lives; what is kept must not hold the dialog.
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> state) {
        kept_.push_back(state);
        return state;
    }

    // Removed without a close (its parent went): what it holds goes with it.
    void markDeadInternal() override;

  private:
    friend void setUpDialog(Dialog& dialog, const DialogOptions& options);
    void finish(bool popOut, std::function<void()> then);
    DialogOptions options_;
    bool closing_ = false;
    std::vector<std::shared_ptr<const void>> kept_;
};

// Builds the layer into an object of type D (Dialog or a class derived from it).
void setUpDialog(Dialog& dialog, const DialogOptions& options);

template <class D = Dialog>
std::shared_ptr<D> openDialog(const DialogOptions& options = {}) {
    static_assert(std::is_base_of_v<Dialog, D>, "a dialog derives from gUI::Dialog");
    auto dialog = std::make_shared<D>();
    setUpDialog(*dialog, options);
    return dialog;
}

struct OverlayOptions {
    engine::Group* parent = nullptr;  // the stage when none
    std::string name{};
    double maskAlpha = 0.7;
    std::string maskName = "mask";  // what a tap on the mask is found by
    bool maskCloses = false;
    bool panelCentred = false;       // the panel at the content centre rather than the origin
    std::string panelName = "panel";
    std::optional<life::Owner> owner{};
    std::function<void()> onClose{};
};
// A show that covers the screen (a reveal, a wedding, a story page): a dialog that comes and goes
// without pop-in, pop-out or sound, whose panel stands at the origin (unless panelCentred), so
// that its contents are placed in screen coordinates. Closed with closeNow() (or close(), which is the same here).
std::shared_ptr<Dialog> openOverlay(const OverlayOptions& options);

}  // namespace gUI
