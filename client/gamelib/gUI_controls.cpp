/*
 * Builds text buttons, a sliding switch, checkable tabs, percentage bars and numbers made of
 * images. Both button families go through one builder and differ in image folder and label. The
 * switch and the bar share a technique: a mask is scaled to cover an image, and moving its maskX
 * changes how much of the image shows. A tab holds its node weakly; setChecked changes its state
 * and then its look through showLook, while hovering goes to showLook alone. The listeners of the
 * switch and the tab run after the new state is stored, so they can read it.
 */
#include "gamelib/gUI_controls.h"

#include <algorithm>
#include <map>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "tools/common.h"
#include "tools/life.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace gUI {
namespace {

constexpr ui::Edge kButtonEdge{15, 40, 40, 40};
constexpr const char* kDefaultButton = "assets/image/button/btn6.png";
constexpr const char* kDefaultButtonOver = "assets/image/button/btn6_over.png";

// A btnType wins over the paths, and the paths count only as a pair: with just one of them given,
// both default images stay. A group made without a parent is left on the stage, where the caller
// has to place it.
std::shared_ptr<CommonButton> buildButton(const CommonButtonOptions& o, bool newer) {
    std::pair<std::string, std::string> pair{kDefaultButton, kDefaultButtonOver};
    if (o.btnType)
        pair = buttonImages(*o.btnType, newer);
    else if (o.path && o.pathOver)
        pair = {*o.path, *o.pathOver};

    auto group = std::make_shared<CommonButton>();
    engine::stage()->insert(group);
    // Both looks get the same width, height and edges, so a button of fixed size keeps that size
    // when pressed.
    auto face = [&](const std::string& path) {
        return ui::newSprite9Image({.path = path, .width = o.width, .height = o.height, .edge = kButtonEdge});
    };
    group->btn = ui::newButton({.default_ = face(pair.first),
                                .over = face(pair.second),
                                .parent = group.get(),
                                .onRelease = o.onRelease});
    const engine::Color fill = gColor::hex(o.colorHex.value_or(newer ? "2c0900" : "FFF9D7"));
    if (newer) {
        auto label = fix::newText(
            {.parent = group.get(), .text = o.text.value_or(""), .fontSize = o.size.value_or(32)});
        label->setFillColor(fill.r, fill.g, fill.b);
        label->y = -4;
        group->txtLabel = label;
    } else {
        group->txtLabel = ui::newStrokeText({.text = o.text.value_or(""),
                                             .size = o.size.value_or(28),
                                             .color = fill,
                                             .strokeColor = gColor::hex("4D2818"),
                                             .parent = group.get()});
    }
    // The same name in both families, so a lookup by name finds the label whichever type it has.
    group->txtLabel->name = "txtLabel";
    if (o.parent) o.parent->insert(group);
    return group;
}

}  // namespace

std::pair<std::string, std::string> buttonImages(int btnType, bool newer) {
    // The newer family with type 113 gives "assets/image/button/sz_btn/btn113.png"; type 112, or
    // 113 in the older family, stays in "assets/image/button/".
    const std::string folder =
        newer && btnType >= 113 ? "assets/image/button/sz_btn/" : "assets/image/button/";
    const std::string stem = folder + "btn" + std::to_string(btnType);
    return {stem + ".png", stem + "_over.png"};
}

std::shared_ptr<ui::Button> button(const ButtonOptions& o) {
    std::string over = o.image;
    // The last ".png" counts. A name without one gets "_over" at its very end, so "a/b.jpg" asks
    // for "a/b.jpg_over".
    const auto dot = over.rfind(".png");
    over.insert(dot == std::string::npos ? over.size() : dot, "_over");
    ui::ButtonOptions b{.default_ = o.image,
                        .over = over,
                        .parent = o.parent,
                        .x = o.x,
                        .y = o.y,
                        .text = o.text,
                        .onRelease = o.onRelease};
    // Set only when given, since an assignment would replace the kit's own default size.
    if (o.size) b.size = *o.size;
    auto made = ui::newButton(b);
    made->name = o.name;
    if (made->textObj) made->textObj->name = "txtLabel";
    return made;
}

std::shared_ptr<ui::Button> closeButton(engine::Group* parent, double x, double y, const std::string& image) {
    // No release handler is passed, so the caller has to set one on the returned button.
    return button({.parent = parent, .name = "btnClose", .image = image, .x = x, .y = y});
}

std::shared_ptr<CommonButton> createCommonButton(const CommonButtonOptions& options) {
    return buildButton(options, false);
}

std::shared_ptr<CommonButton> createCommonButtonNew(const CommonButtonOptions& options) {
    return buildButton(options, true);
}

// ---- Switch ----

double Switch::half() const {
    if (!flag || !on) return 0;
    // How far the flag's centre may move from the middle. With a track 100 wide and a flag 40 wide
    // it is 30: at x 30 the flag's right edge is at 50, the end of the track.
    return (on->width() - flag->width()) / 2;
}

void Switch::setIsON(bool value) {
    isON = value;
    const double x = value ? half() : -half();
    if (flag) flag->x = x;
    // The mask's edge stays under the flag's centre, so the border between the two looks is hidden
    // behind the flag. Code that moves one must move the other.
    if (off) off->maskX = x;
}

void Switch::markDeadInternal() {
    ui::Group::markDeadInternal();
    listener = nullptr;
}

// The images are inserted in the order on, off, flag: the off look covers the on look, and the
// flag lies above both. The switch stays on the stage until the caller inserts it elsewhere.
std::shared_ptr<Switch> createSwitch(const SwitchOptions& options) {
    auto sw = std::make_shared<Switch>();
    engine::stage()->insert(sw);
    sw->on = fix::newImage(sw.get(), "assets/image/other/on.png");
    sw->off = fix::newImage(sw.get(), "assets/image/other/off.png");
    sw->flag = fix::newImage(sw.get(), "assets/image/other/flag.png");
    if (sw->off) {
        // Mirrored, the mask shows the off look right of the flag only: on, the flag stands at
        // the right end and the on look fills the track.
        sw->off->setMask("assets/image/other/mask.jpg");
        if (const auto& mask = sw->off->maskImage(); mask && mask->width > 0 && mask->height > 0) {
            // The minus sign does the mirroring. An off image 100 wide with a mask 50 wide gives
            // -5: the mask is then 250 wide and reaches 125 to each side, enough to cover the
            // track with the flag at either end.
            sw->off->maskScaleX = -2.5 * sw->off->width() / mask->width;
            sw->off->maskScaleY = 1.5 * sw->off->height() / mask->height;
        }
    }
    sw->listener = options.listener;
    // The handler is stored on the switch itself, so a shared pointer captured in it would form a
    // cycle and the switch would never be freed.
    Switch* raw = sw.get();
    auto touch = [raw](engine::Event& e) {
        if (!raw->flag) return true;
        const double half = raw->half();
        const auto local = raw->contentToLocal(e.x, e.y);
        if (e.phase == "began") {
            engine::input::setFocus(raw->shared_from_this(), e.id);
            // Keeps the grabbed point under the finger. With the flag at 30 and the finger at 35
            // the offset is -5, so a finger at 10 puts the flag at 5 instead of making it jump.
            raw->offset_ = raw->flag->x - local.x;
            raw->dragged_ = false;
            raw->pressed_ = true;
        } else if (!raw->pressed_) {
            return false;  // a finger that went down elsewhere and slid onto the switch
        } else if (e.phase == "moved") {
            raw->flag->x = std::clamp(local.x + raw->offset_, -half, half);
            if (raw->off) raw->off->maskX = raw->flag->x;
            raw->dragged_ = true;
        } else {
            // Reached by every phase other than began and moved, so a cancelled touch also gives
            // back the focus and settles the switch.
            engine::input::setFocus(nullptr, e.id);
            raw->pressed_ = false;
            // After a drag the flag goes to the end on its side of the middle; exactly 0 counts as
            // on.
            double target = raw->flag->x >= 0 ? half : -half;
            if (!raw->dragged_) target = raw->isON ? -half : half;  // a tap always flips
            engine::transition::to(*raw->flag, {.props = {{"x", target}}, .time = 50});
            if (raw->off) engine::transition::to(*raw->off, {.props = {{"maskX", target}}, .time = 50});
            raw->isON = target > 0;
            // Called on each release, even when a drag ends where it began. The flag may still be
            // sliding then, so a listener should read isON and not the flag's position.
            common::tryCall(raw->listener, SwitchEvent{raw});
        }
        return true;
    };
    // The group hears the touches of its images, and keeps hearing them once it holds the focus.
    sw->addEventListener("touch", touch);
    sw->setIsON(options.isON);
    return sw;
}

// ---- Tabs ----

void Tab::showLook(bool checkedLook, bool quiet) {
    auto n = node.lock();
    if (!n) return;
    if (!quiet) common::tryCall(checkedLook ? options.onHover : options.outHover);
    // A node with both images only swaps them; its label keeps its colours and its place.
    if (imageMode) {
        if (auto d = n->f("imgDefault")) d->isVisible = !checkedLook;
        if (auto o = n->f("imgOver")) o->isVisible = checkedLook;
        return;
    }
    auto label = n->f<ui::StrokeText>("btnName");
    if (!label) return;
    // A null result for a colour name leaves that colour of the label as it was.
    const auto* fill = gColor::getColor(checkedLook ? options.overColor : options.defaultColor);
    const auto* stroke = gColor::getColor(checkedLook ? options.overStrokeColor : options.defaultStrokeColor);
    if (fill) label->setFillColor(fill->r, fill->g, fill->b);
    if (stroke) label->setStrokeColor(stroke->r, stroke->g, stroke->b);
    label->y = checkedLook ? options.overNameY : options.defaultNameY;
}

// Touches this tab only: in a row of tabs the caller unchecks the others. The button is disabled
// while checked, so it takes no second tap. onLoseCheck runs on every call with false, even if the
// tab was not checked.
void Tab::setChecked(bool flag) {
    auto n = node.lock();
    if (!n) return;
    auto btn = n->f<ui::Button>("btn");
    checked_ = flag;
    if (btn) {
        btn->setEnabled(!flag);
        btn->setStatus(flag ? "over" : "default");
    }
    showLook(flag);
    if (!flag) common::tryCall(options.onLoseCheck);
}

void Tab::check() {
    // Comes first so that isChecked() is already true inside the listener. With the node gone the
    // state stays as it was, but the listener still runs.
    setChecked(true);
    common::tryCall(options.listener);
}

std::shared_ptr<Tab> pakTab(const std::shared_ptr<ui::Group>& node, const TabOptions& options) {
    if (!node) return nullptr;
    auto btn = node->f<ui::Button>("btn");
    if (!btn) return nullptr;
    auto tab = std::make_shared<Tab>();
    tab->node = node;
    tab->options = options;
    // Both images are needed; with only one the tab works through its label.
    tab->imageMode = node->f("imgDefault") && node->f("imgOver");
    // The tab's looks replace the button's own while the finger is on it.
    btn->_onHover = life::with(tab, [](Tab& t, const engine::Event&) { t.showLook(true); });
    btn->_outHover = life::with(tab, [](Tab& t, const engine::Event&) { t.showLook(false); });
    // The release handler keeps the tab alive for as long as its button exists.
    btn->_onRelease = [tab](const engine::Event&) {
        if (!tab->isChecked()) tab->check();
    };
    tab->showLook(false, true);
    return tab;
}

// ---- Progress ----

ProgressBar::ProgressBar(engine::ObjectPtr image) : image_(image) {
    // The mask is attached once, here, but gets its scale and place only in setValue, so a new bar
    // needs a first call even for 0.
    if (image) image->setMask(ui::kMaskPath);
}

void ProgressBar::setValue(double v) {
    auto img = image_.lock();
    // Returns before value_ is stored, so value() keeps the last percentage that was really shown.
    if (!img || img->isDead() || img->width() <= 0) return;
    value_ = std::clamp(v, 0.0, 100.0);
    // The mask shows what lies left of its centre line. It sits on the image's centre, so the
    // line goes to the bar's left end plus v percent; scaled so that its white half covers the
    // whole bar, whatever the size of the mask image.
    const double w = img->width(), h = img->height();
    if (const auto& mask = img->maskImage(); mask && mask->width > 0 && mask->height > 0) {
        // At 100 percent the line is at the right end and the white half must reach back over the
        // full width; 2.5 widths give it 1.25.
        img->maskScaleX = 2.5 * w / mask->width;
        img->maskScaleY = 1.5 * std::max(1.0, h) / mask->height;
    }
    // For a width of 200, 25 percent gives -100 + 50 = -50, 0 gives the left end at -100 and 100
    // the right end at 100.
    img->maskX = -w / 2 + w * value_ / 100;
}

std::shared_ptr<ProgressBar> pakProgress(const engine::ObjectPtr& image) {
    return std::make_shared<ProgressBar>(image);
}

// ---- Number images ----

std::string numImageName(const std::string& c) {
    static const std::map<std::string, std::string> names = {
        {"/", "gang"}, {".", "dot"}, {"亿", "y"}, {"万", "w"}, {"+", "add"}, {"-", "sub"},
        {"¥", "rmb"},  {"A", "a"},   {"B", "b"},  {"区", "q"}, {"折", "z"},
    };
    auto it = names.find(c);
    // An unlisted character is its own file name, so "7" leads to "7.png".
    return it == names.end() ? c : it->second;
}

std::shared_ptr<ui::Group> createNumImg(const NumImgOptions& o) {
    std::string text;
    if (auto* s = std::get_if<std::string>(&o.num))
        text = *s;
    else if (auto* i = std::get_if<std::int64_t>(&o.num))
        text = numlib::toText(*i);
    else
        text = numlib::toText(std::get<double>(o.num));

    auto group = ui::newGroup(o.parent);
    const std::string folder = "assets/image/num/" + std::to_string(o.imgType) + "/";
    double offset = 0;
    const bool vertical = o.diret == "vertical";
    // Goes by whole characters and not bytes, so that "万" reaches the name table in one piece.
    for (const auto& c : common::ustring(text)) {
        const std::string name = numImageName(c);
        // Only plain file names reach the file system.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            continue;
        auto img = fix::newImage(group.get(), folder + name + ".png");
        // Skipped before the offset grows, so a missing image leaves no gap.
        if (!img) continue;
        // x now means the left edge, so widths simply add up: images 20 wide with an xSpan of 2
        // stand at 0, 22 and 44.
        img->anchorX = 0;
        if (vertical) {
            img->y = offset;
            offset += img->height() + o.ySpan;
        } else {
            img->x = offset;
            offset += img->width() + o.xSpan;
        }
    }
    // The group's origin is the left edge of the first character, not the middle of the number; a
    // caller that wants it centred has to shift it.
    group->x = o.x;
    group->y = o.y;
    return group;
}

}  // namespace gUI
