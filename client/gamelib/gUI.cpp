/*
 * Builds the overlays shown over a screen: a toast that removes itself, dialogs made from one JSON
 * layout, and the patch-update dialog with its progress bar. Text dialogs are first reduced to a
 * list of DialogLine plus DialogButtons, and textDialog then measures the lines and places buttons
 * and background from the result; the custom-body dialog does similar arithmetic around a caller's
 * object. Handlers and timers that touch an overlay later hold weak pointers to it. patchFrontend
 * wraps these builders in callbacks for the hot update.
 */
#include "gamelib/gUI.h"

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "hotModel/hotMod.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"
#include "ui/module/progress.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"

namespace gUI {

namespace {

constexpr const char* kDialogLayout = "assets/json/common/dialog.json";
constexpr double kReleaseDelayMs = 2;

engine::transition::Options fade(double alpha, double time, std::function<void()> done = {}) {
    engine::transition::Options o;
    o.props = {{"alpha", alpha}};
    o.time = time;
    o.onComplete = std::move(done);
    return o;
}

// A label node of the dialog layout: an outlined or a plain text.
void setLabel(const engine::ObjectPtr& label, const std::string& text) {
    // The layout's label nodes are untyped, so the concrete class is found at run time; a null
    // label or one of another class is left as it is.
    if (auto stroke = std::dynamic_pointer_cast<ui::StrokeText>(label))
        stroke->setText(text);
    else if (auto plain = std::dynamic_pointer_cast<engine::Text>(label))
        plain->setText(text);
}

// The dialog layout's nodes, every one of them used.
struct DialogNodes : ui::Nodes {
    // The strings are paths inside the layout, with a slash for each nesting level, and must match
    // the names in the JSON. okLabel and cancelLabel carry no type because setLabel accepts either
    // text class.
    ui::Node<ui::Sprite9Image> imgBg{this, "imgBg"};
    ui::Node<ui::Group> gOk{this, "gOk"};
    ui::Node<ui::Button> okButton{this, "gOk/btn"};
    ui::Node<> okLabel{this, "gOk/btnName"};
    ui::Node<ui::Group> gCancel{this, "gCancel"};
    ui::Node<ui::Button> cancelButton{this, "gCancel/btn"};
    ui::Node<> cancelLabel{this, "gCancel/btnName"};
};

// The dialog layout over a 0.2 mask, closed by its buttons without a pop-out.
struct DialogLayout {
    std::shared_ptr<Dialog> dialog;
    std::shared_ptr<DialogNodes> nodes;
    std::shared_ptr<ui::LayoutRoot> layout;
};
DialogLayout dialogLayout() {
    auto dialog = openDialog({.maskAlpha = 0.2, .popOut = false});
    auto nodes = dialog->keep(std::make_shared<DialogNodes>());
    auto layout = ui::load(dialog->panel.get(), kDialogLayout, *nodes);
    return {dialog, nodes, layout};
}

// The button's release closes the dialog 2 ms later, plays "button" and then calls the listener.
void closeOnRelease(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<Dialog>& dialog,
                    std::function<void()> listener) {
    // The handler is stored on a button inside the dialog, so a strong pointer here would make the
    // dialog own itself and never be freed.
    std::weak_ptr<Dialog> weak = dialog;
    button->_onRelease = dialog->bind([weak, listener](const engine::Event&) {
        auto open = weak.lock();
        // The timer puts the close off until the release handler has returned, and the listener
        // travels into close instead of being called here.
        timelib::after(kReleaseDelayMs, open->owner(),
                       life::with(open, [listener](Dialog& d) { d.close(listener); }));
    });
}

}  // namespace

std::shared_ptr<ui::Group> toast(const std::string& text, double ms) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    fix::newImage(group.get(), "assets/image/image9/image41.png");
    ui::StrokeTextOptions label;
    label.text = text;
    label.size = 40;
    label.color = *gColor::getColor("lightWhite");
    label.strokeColor = {0, 0, 0, 1};
    label.offset = 2;
    label.parent = group.get();
    ui::newStrokeText(label);
    // Starts invisible; with the default ms of 1000 the toast is opaque from 100 to 1000 ms and
    // gone at about 1100 ms. A value under 100 starts the fade-out before the fade-in has ended.
    group->alpha = 0;
    engine::transition::to(group, fade(1, 100));
    std::weak_ptr<engine::DisplayObject> weak = group;
    timelib::after(ms, weak, [weak] {
        if (auto g = weak.lock())
            engine::transition::to(g, fade(0, 100, [weak] { common::cleanGroups(weak.lock()); }));
    });
    return group;
}

namespace {

struct DialogLine {
    std::string text;
    engine::Color color;
    double size = 30, gap = 15;
};

// The public text dialogs fill this by position, so a new or moved field must be matched in their
// brace lists. An unset optional leaves the layout's own label or width.
struct DialogButtons {
    int showType = 1;
    std::function<void()> okListener, cancelListener;
    std::optional<std::string> okText, cancelText;
    std::optional<double> okBtnSize;
    bool stacked = false;  // lines with their own gaps (the multi-line dialog)
};

// The dialog layout over a 0.2 mask: a block of lines 45 below the layout's origin, each
// anchored at its top centre `gap` below the one before, the buttons 90 below the block and
// the background 220 higher than it.
std::shared_ptr<ui::Group> textDialog(const std::vector<DialogLine>& lines, const DialogButtons& buttons) {
    auto [dialog, nodes, layout] = dialogLayout();
    const auto& ok = nodes->gOk;
    const auto& cancel = nodes->gCancel;
    const auto& okButton = nodes->okButton;
    if (buttons.okText) setLabel(nodes->okLabel, *buttons.okText);
    if (buttons.cancelText) setLabel(nodes->cancelLabel, *buttons.cancelText);
    // Both images of the button get the width, so that it doesn't change size when it switches to
    // the `over` one.
    if (buttons.okBtnSize) {
        for (auto* image : {okButton->default_.get(), okButton->over.get()})
            image->setWidth(*buttons.okBtnSize);
    }

    auto block = ui::newGroup(layout.get());
    block->name = "gTexts";
    block->y = 45;
    // Plain dialogs put each line 15 below the block's top plus the lines above it, so the
    // buttons end 75 below the last line; stacked lines each keep their own gap.
    double height = 0, bottom = 0;
    for (const auto& line : lines) {
        engine::TextOptions t;
        t.parent = block.get();
        t.text = line.text;
        t.font = ui::_DefaultFont;
        t.fontSize = line.size;
        auto text = fix::newText(t);
        text->setFillColor(line.color.r, line.color.g, line.color.b, line.color.a);
        text->anchorX = 0.5;
        text->anchorY = 0;
        text->y = buttons.stacked ? bottom + line.gap : height + line.gap;
        height += text->height();
        bottom = text->y + text->height();
    }
    double blockHeight = height, buttonsBelow = height;
    if (buttons.stacked) {
        // The first gap is left out of the background's height but not of the buttons' offset. In
        // the stacked example blockHeight is 90 - 10 = 80 and buttonsBelow is 90, so the buttons
        // stand at 45 + 90 + 90 = 225 and the background is 300 high. The empty check keeps
        // front() from being called on an empty list.
        blockHeight = lines.empty() ? 0 : bottom - lines.front().gap;
        buttonsBelow = bottom;
    }
    ok->y = cancel->y = block->y + buttonsBelow + 90;
    if (buttons.showType == 2) {
        cancel->isVisible = false;
        ok->x = 0;
    }
    nodes->imgBg->setHeight(blockHeight + 220);
    ui::setAnchor(layout, 0.5, 0.5);

    closeOnRelease(okButton, dialog, buttons.okListener);
    closeOnRelease(nodes->cancelButton, dialog, buttons.cancelListener);
    return dialog;
}

}  // namespace

std::shared_ptr<ui::Group> showTextOption(const TextOption& options) {
    const engine::Color color3 = *gColor::getColor("color3");
    std::vector<DialogLine> lines;
    for (const auto& text : options.texts) lines.push_back({text, color3, options.fontSize, 15});
    return textDialog(lines, {options.showType, options.okListener, options.cancelListener, options.okText,
                              options.cancelText, options.okBtnSize});
}

std::shared_ptr<ui::Group> showMultiTextOption(const MultiTextOption& options) {
    // The colour name comes from the caller, so a null lookup falls back to opaque white instead
    // of being dereferenced.
    const engine::Color* fallback = gColor::getColor(options.defaultColor);
    const engine::Color color = fallback ? *fallback : engine::Color{1, 1, 1, 1};
    std::vector<DialogLine> lines;
    for (const auto& line : options.texts)
        lines.push_back({line.text, line.color.value_or(color), line.size.value_or(options.fontSize),
                         line.gap.value_or(options.height)});
    return textDialog(lines,
                      {options.showType, options.okListener, options.cancelListener, {}, {}, {}, true});
}

void showCusOption(const CusOption& options) {
    auto [dialog, nodes, layout] = dialogLayout();
    const auto& ok = nodes->gOk;
    const auto& cancel = nodes->gCancel;
    double bodyHeight = 0;
    if (options.obj) {
        layout->insert(options.obj);
        ui::setAnchor(options.obj, 0.5, 0);
        options.obj->x = 0;
        options.obj->y = 60;
        // Measured after the insert and the anchoring. A body 200 high spans 60 to 260, puts the
        // buttons at 60 + 200 + 74 = 334 and makes the background 420 high; without a body the
        // height stays 0.
        bodyHeight = ui::heightOf(*options.obj);
    }
    ok->y = cancel->y = 60 + bodyHeight + 74;
    if (options.showType == 2) {
        cancel->isVisible = false;
        ok->x = 0;
    }
    nodes->imgBg->setHeight(bodyHeight + 220);
    ui::setAnchor(layout, 0.5, 0.5);
    // A custom body's buttons act at once.
    dialog->closeOn(nodes->okButton, options.okListener);
    dialog->closeOn(nodes->cancelButton, options.cancelListener);
}

std::shared_ptr<UpdateDownloadDialog> updateDownload(const UpdateDownloadOptions& options) {
    auto handle = std::make_shared<UpdateDownloadDialog>();
    auto dialog = openDialog({.maskAlpha = 0.7});
    handle->group = dialog;
    auto box = dialog->panel;
    ui::newSprite9Image(
        {.path = "assets/image/image9/image4.png", .width = 600, .height = 420, .parent = box.get()});
    ui::newSprite9Image(
        {.path = "assets/image/image9/image9.png", .width = 620, .height = 440, .parent = box.get()});
    auto textBox = ui::newSprite9Image({.path = "assets/image/image9/image24.png",
                                        .width = 540,
                                        .height = 150,
                                        .y = -40,
                                        .parent = box.get()});
    fix::newImage(box.get(), "assets/image/image9/image5.png", 0, -220);
    fix::newImage(box.get(), "assets/image/title/title136.png", 0, -220);
    handle->txtTip = label(box.get(), {.text = "发现更新包需要下载", .y = -60, .size = 26, .anchorX = 0.5});
    handle->txtTip2 =
        label(box.get(), {.text = "(建议在WIFI环境下更新)", .y = -20, .size = 26, .anchorX = 0.5});

    // The handle owns the dialog's group, while the dialog's button knows the handle only weakly.
    // A caller must therefore keep the handle: once it is dropped, the confirm still calls the
    // listener but no progress view is built.
    std::weak_ptr<UpdateDownloadDialog> weakHandle = handle;
    std::weak_ptr<engine::DisplayObject> weakBox = box, weakText = textBox;
    auto button = createCommonButton({.text = "确定", .parent = box.get()});
    button->y = 140;
    button->name = "btnOk";
    std::weak_ptr<engine::DisplayObject> weakButton = button;
    button->btn->_onRelease = dialog->bind([weakHandle, weakButton, weakBox, weakText, options](const engine::Event&) {
        if (auto b = weakButton.lock()) b->removeSelf();
        // The listener runs before the progress view exists, and it may close the dialog, which is
        // why the handle and the box are checked only afterwards. During this call imgProgress is
        // still null, and a tip it sets is overwritten below.
        common::tryCall(options.listener);
        auto h = weakHandle.lock();
        auto boxNow = std::dynamic_pointer_cast<engine::Group>(weakBox.lock());
        if (!h || !common::isExist(boxNow)) return;
        h->txtTip->setText("总文件数：1/" + std::to_string(options.len));
        h->txtTip->y -= 20;
        if (auto t = weakText.lock()) t->y += 70;
        h->txtTip2->setText("正在下载：");
        h->txtTip2->y += 20;
        auto track = fix::newImage(boxNow.get(), "assets/image/progress/progress2_bg1.png", 0, 90);
        if (track) {
            track->setWidth(500);
            track->name = "imgTrack";
        }
        // Without the track image the bar is still built; without the bar image imgProgress stays
        // null, and patchFrontend's setter ignores later progress values.
        auto bar = fix::newImage(boxNow.get(), "assets/image/progress/progress2.png", 0, 90);
        if (!bar) return;
        bar->setWidth(490);
        bar->name = "imgProgress";
        h->imgProgress = pakProgress(bar);
        h->imgProgress->setValue(0);
    });
    return handle;
}

hotMod::Frontend patchFrontend() {
    hotMod::Frontend f;
    f.updateDownload = [](int len, std::function<void()> listener) -> hotMod::UpdateDialog {
        auto dialog = updateDownload({.len = len, .listener = std::move(listener)});
        // The setters hold the handle weakly and the close callback holds it strongly, so the
        // handle lives at least as long as a copy of that callback does. The setters also test for
        // null parts, because imgProgress is empty until the player confirms.
        std::weak_ptr<UpdateDownloadDialog> weak = dialog;
        return {.setTip =
                    [weak](const std::string& text) {
                        if (auto d = weak.lock(); d && d->txtTip) d->txtTip->setText(text);
                    },
                .setTip2 =
                    [weak](const std::string& text) {
                        if (auto d = weak.lock(); d && d->txtTip2) d->txtTip2->setText(text);
                    },
                .setProgress =
                    [weak](double value) {
                        if (auto d = weak.lock(); d && d->imgProgress) d->imgProgress->setValue(value);
                    },
                // The dialog owns the handle; the closure keeps it alive until it is closed.
                .close =
                    [dialog] {
                        if (dialog->group) common::cleanGroups(engine::ObjectPtr(dialog->group));
                    }};
    };
    f.showOk = [](const std::vector<std::string>& lines, std::function<void()> onOk) {
        showTextOption({.texts = lines, .okListener = std::move(onOk), .showType = 2});
    };
    // The input blocker of a download.
    auto mask = std::make_shared<std::shared_ptr<ui::MaskLayer>>();
    // The outer shared pointer is one slot that both mask callbacks, and copies of them, use.
    // Repeated shows keep the mask that is up; a mask that died some other way is replaced.
    f.showMask = [mask] {
        if (!*mask || (*mask)->isDead()) *mask = ui::newMaskLayer();
    };
    f.hideMask = [mask] {
        if (*mask) (*mask)->removeSelf();
        mask->reset();
    };
    f.showLoading = [] { gNet::showLoading(); };
    f.hideLoading = [] { gNet::hideLoading(); };
    return f;
}

}  // namespace gUI
