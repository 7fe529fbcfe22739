#pragma once
// Shared game interface: toasts and dialogs every screen and the request layer use.
// The dialogs sit on top of the whole stage, so they outlive a scene change.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {
class Text;
}
namespace ui {
class Group;
class Progress;
}  // namespace ui
namespace hotMod {
struct Frontend;
}

namespace gUI {

// A one-line notice at the centre of the content area; fades in over 100 ms, starts fading
// out ms milliseconds after the call and is released 100 ms later. Not queued.
std::shared_ptr<ui::Group> toast(const std::string& text, double ms = 1000);

struct TextOption {
    std::vector<std::string> texts{};        // one line each, in order
    std::function<void()> okListener{};      // called after the dialog has closed
    std::function<void()> cancelListener{};  // likewise for Cancel
    int showType = 1;                        // 1: OK and Cancel; 2: OK alone, centred
    double fontSize = 30;
    std::optional<std::string> okText{};      // replaces the OK label
    std::optional<std::string> cancelText{};  // replaces the Cancel label
    std::optional<double> okBtnSize{};        // width given to the OK button
};

// A modal dialog built from "assets/json/common/dialog.json" over a dimming mask; pops in.
// Returns the dialog's group, to which callers may add objects. No queue: several may be open.
std::shared_ptr<ui::Group> showTextOption(const TextOption& options);

// A line of the multi-line dialog: a plain text takes the dialog's defaults.
struct MultiTextLine {
    MultiTextLine(std::string t) : text(std::move(t)) {}
    MultiTextLine(const char* t) : text(t) {}
    MultiTextLine(std::string t, engine::Color c, double s, double g)
        : text(std::move(t)), color(c), size(s), gap(g) {}
    std::string text;
    std::optional<engine::Color> color{};
    std::optional<double> size{};
    std::optional<double> gap{};  // space above the line
};
struct MultiTextOption {
    std::vector<MultiTextLine> texts{};
    std::function<void()> okListener{}, cancelListener{};
    int showType = 1;
    double fontSize = 30;
    std::string defaultColor = "lightWhite";
    double height = 15;  // default gap above a line
};
// The text dialog whose lines have their own colour, size and gap.
std::shared_ptr<ui::Group> showMultiTextOption(const MultiTextOption& options);

struct CusOption {
    engine::ObjectPtr obj{};  // the body; the dialog takes it over
    std::function<void()> okListener{}, cancelListener{};
    int showType = 1;
};
// The dialog around a body the caller built; its buttons act at once on release.
void showCusOption(const CusOption& options);

struct UpdateDownloadOptions {
    int len = 0;                       // number of files to download
    std::function<void()> listener{};  // called when the player confirms
};

// The patch-update dialog. After the player confirms it becomes a progress view whose three
// parts the caller updates while it downloads.
class ProgressBar;
struct UpdateDownloadDialog {
    std::shared_ptr<ui::Group> group;          // the dialog's group (remove it to close)
    std::shared_ptr<engine::Text> txtTip;      // first line
    std::shared_ptr<engine::Text> txtTip2;     // second line
    std::shared_ptr<ProgressBar> imgProgress;  // null until confirmed; value 0..100
};

// Shown at once. The returned handle is shared with the dialog, so imgProgress appears in it
// when the player presses the button.
std::shared_ptr<UpdateDownloadDialog> updateDownload(const UpdateDownloadOptions& options);

// The patch store's dialogs (update dialog, OK dialog, download mask, spinner), which start-up
// wires into the hot update (hotMod::wire).
hotMod::Frontend patchFrontend();

}  // namespace gUI

// The other builder families of the shared interface.
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
