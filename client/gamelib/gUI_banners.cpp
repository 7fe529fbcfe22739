// The miracle banner and the wife arrival popup.
#include <string>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gDebug.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_celebrateLayer.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/sprite9Image.h"

namespace gUI {
namespace {

namespace tr = engine::transition;

// The result can be empty, so callers that go on to change the image test it first.
engine::ObjectPtr put(engine::Group* parent, const std::string& path, double x, double y) {
    return fix::newImage(parent, path, x, y);
}

}  // namespace

// ---- Miracle banner ----

std::shared_ptr<ui::Group> miracle(int miracleID) {
    // The steps follow one another on a fixed schedule. The strip slides in during the first 500
    // ms, the label row is stamped at 500, the trigger at 1300 while the text box fades in until
    // 2100, then box and text rise until 2900. After a pause of 1300 the banner fades for 1000 and
    // is removed at about 5200 ms.
    constexpr double kStripY = 150, kBoxY = 350;
    gMusic::playEffect("miracle");
    auto banner = ui::newGroup();
    banner->name = "miracleBanner";
    engine::Group* g = banner.get();
    // The strip starts as far left of the screen's edge as the screen's middle lies right of it,
    // then slides to the middle.
    if (auto strip = put(g, "assets/image/box/box54.png", -ui::_MW, kStripY)) {
        strip->name = "imgStrip";
        tr::to(strip, {.props = {{"x", ui::_MW}}, .time = 500});
    }
    auto box = put(g, "assets/image/box/box55.png", ui::_MW, kBoxY);
    if (box) {
        box->name = "imgTextBox";
        box->alpha = 0;
    }
    // Text and image path are worked out now and copied into the timers, which run long after this
    // function has returned.
    const std::string text = modelTables::textField(modelTables::cfgRow("miracle", miracleID), "text");
    const std::string triggerPath = "assets/image/tip/miracle/trigger" + std::to_string(miracleID) + ".png";

    // Steps run on timers of the banner, so none runs once it is gone.
    auto trigger = std::make_shared<engine::ObjectPtr>();
    // The callbacks hold weak references, so a waiting step doesn't keep a removed banner alive;
    // each one locks the reference again before it uses the banner.
    std::weak_ptr<ui::Group> weak = banner;
    timelib::after(500, banner, [weak, trigger, triggerPath] {
        auto b = weak.lock();
        if (!common::isExist(b)) return;
        layout::Objects row;
        auto label = put(b.get(), "assets/image/tip/tip111.png", 0, 0);
        if (label) {
            label->name = "imgLabel";
            row.push_back(label);
        }
        // The trigger is made here but stays hidden until the next timer. It already takes part in
        // the centring, so the label doesn't shift when the trigger appears. The shared slot is
        // how the later timer reaches the image made in this one.
        if ((*trigger = put(b.get(), triggerPath, 0, 0))) {
            (*trigger)->name = "imgTrigger";
            (*trigger)->isVisible = false;
            row.push_back(*trigger);
        }
        layout::centerInX(ui::_MW, row);
        layout::setY(kStripY - 15, row);
        animations::seal(label);
    });
    std::weak_ptr<engine::DisplayObject> weakBox = box;
    timelib::after(1300, banner, [weak, weakBox, trigger, text] {
        // The slot is still empty if the image could not be made; the sequence then goes straight
        // on to the text box.
        if (*trigger) {
            (*trigger)->isVisible = true;
            animations::seal(*trigger);
        }
        auto textBox = weakBox.lock();
        if (!textBox) return;
        tr::to(textBox,
               {.props = {{"alpha", 1}}, .time = 800, .onComplete = [weak, weakBox, text] {
                    auto b = weak.lock();
                    auto boxNow = weakBox.lock();
                    // The fade took 800 ms, in which the banner may have been removed, so both
                    // objects are checked again.
                    if (!common::isExist(b) || !boxNow) return;
                    auto line = fix::newText(
                        {.parent = b.get(), .text = text, .x = ui::_MW, .y = kBoxY - 4, .fontSize = 28});
                    line->name = "txtMiracle";
                    // Text and box move by the same 100 in the same 800 ms, so the text stays in
                    // place on the box: it goes from y 346 to 246 while the box goes from 350 to
                    // 250.
                    tr::to(line, {.props = {{"y", line->y - 100}}, .time = 800});
                    tr::to(boxNow, {.props = {{"y", boxNow->y - 100}}, .time = 800, .onComplete = [weak] {
                                        auto b2 = weak.lock();
                                        if (!b2) return;
                                        // The delay keeps the text readable before the fade. The
                                        // group is cleaned up only when the fade completes, since
                                        // removing it earlier would cut the animation short.
                                        tr::to(b2,
                                               {.props = {{"alpha", 0}},
                                                .time = 1000,
                                                .delay = 1300,
                                                .onComplete = [weak] { common::cleanGroups(weak.lock()); }});
                                    }});
                }});
    });
    return banner;
}

// ---- Wife arrival ----

namespace {

// The greeting's bubble, hidden until the popup has faded in.
std::shared_ptr<ui::Group> greetingBubble(engine::Group* c) {
    // The parts are placed around the bubble's own origin, so the caller can show and pop the
    // whole bubble as one object.
    auto bubble = ui::newGroup(c);
    bubble->name = "bubble";
    bubble->x = 560;
    bubble->y = 260;
    bubble->isVisible = false;
    ui::newSprite9Image(
        {.path = "assets/image/image9/image72.png", .width = 280.0, .height = 110.0, .parent = bubble.get()});
    // The body is 110 high, which puts its lower edge at y 55. The tail hangs from there with an
    // overlap of 2 to hide the seam: a tail 20 high is centred at 63.
    if (auto tail = put(bubble.get(), "assets/image/chat/chat8.png", -60, 0))
        tail->y = 55 + tail->height() / 2 - 2;
    auto greeting = fix::newText({.parent = bubble.get(), .text = "老爷，请多指教！", .fontSize = 26});
    gColor::setColorHex(greeting.get(), "4f000e");
    return bubble;
}

// The wife's identity, charm and story on the panel, each line under the last.
void wifeLines(engine::Group* c, const wifeModel::Wife& wife, double panelY, double panelW, double panelH) {
    const double left = ui::_MW - panelW / 2 + 40;
    // y is the top of the next line and is carried forward by the lambda below. With the panel
    // centred at 1110 and 330 high, the first line starts at 990.
    double y = panelY - panelH / 2 + 45;
    // A head and its value after it, the value wrapped within `wrap`; each line under the last.
    auto line = [&](const std::string& head, const std::string& value, const char* name, double wrap) {
        auto l = label(c, {.text = head, .x = left, .y = y, .size = 28, .colour = "fffcdd"});
        // Anchoring at the top lets a wrapped value grow downwards from y instead of spreading
        // into the line above.
        l->anchorY = 0;
        auto v = label(c, {.name = name,
                           .text = value,
                           .x = left + l->width(),
                           .y = y,
                           .size = 28,
                           .colour = "eb5e7b",
                           .width = wrap});
        v->anchorY = 0;
        // The step follows the height of the value, not of the head, because the value is the part
        // that can wrap. A value 34 high moves the next line down by 48.
        y += v->height() + 14;
    };
    line("身份：", wife.sIdentity, "txtIdentity", 0);
    line("魅力：", std::to_string(wife.charm), "txtCharm", 0);
    // The story wraps within 690 - 80 - 84 = 526: the panel's width less a margin of 40 on both
    // sides and the three characters of the head at size 28.
    line("列传：", wife.info, "txtInfo", panelW - 80 - 28 * 3);
}

}  // namespace

void marryAnimations(int wifeID, std::function<void()> onDone) {
    // The wife must already be among the player's wives. If she isn't, nothing is shown, but
    // onDone still runs so that whatever waits for the popup can go on.
    auto found = userModel::data.wives.find(wifeID);
    if (found == userModel::data.wives.end()) {
        gDebug::print({"marryAnimations: no wife", std::to_string(wifeID)});
        common::tryCall(onDone);
        return;
    }
    // This reference points into the player's data and is used only while the popup is built; the
    // callbacks below don't capture it.
    const wifeModel::Wife& wife = found->second;
    constexpr double kFigureY = ui::_MH - 150, kPanelY = 1110, kPanelW = 690, kPanelH = 330;

    auto popup = detail::celebrationLayer("wifeArrival", 0.8);
    auto content = ui::newGroup(popup->panel.get());
    content->name = "content";
    // Everything is put into one transparent group, so a single transition fades in the whole
    // scene.
    content->alpha = 0;
    engine::Group* c = content.get();
    auto particles = particleDesigner::newEmitter("assets/particle/5.json");
    c->insert(particles);
    particles->x = ui::_MW;
    particles->y = ui::_MH;
    put(c, "assets/image/light/light5.png", ui::_MW, kFigureY);
    if (auto figure = wifeModel::createFullBody(wifeID)) {
        c->insert(figure);
        figure->name = "imgWife";
        figure->x = ui::_MW;
        figure->y = kFigureY;
        figure->xScale = figure->yScale = 0.8;
    }
    put(c, "assets/image/box/box42.png", 90, 330);
    if (auto name = wifeModel::createNameImg(wifeID)) {
        c->insert(name);
        name->x = 90;
        name->y = 330;
    }
    ui::newSprite9Image({.path = "assets/image/image9/image71.png",
                         .width = kPanelW,
                         .height = kPanelH,
                         .x = ui::_MW,
                         .y = kPanelY,
                         .parent = c});

    auto bubble = greetingBubble(c);

    wifeLines(c, wife, kPanelY, kPanelW, kPanelH);

    // The popup's own callbacks refer to it weakly; a strong reference there would let the popup
    // keep itself alive.
    std::weak_ptr<Dialog> weakPopup = popup;
    std::weak_ptr<ui::Group> weakBubble = bubble;
    // The bubble pops in only when the scene is fully visible. If the popup was closed during the
    // fade, the bubble is gone and nothing happens.
    tr::to(content, {.props = {{"alpha", 1}}, .time = 1000, .onComplete = popup->bind([weakBubble] {
                         auto b = weakBubble.lock();
                         if (!b) return;
                         b->isVisible = true;
                         animations::popIn(b, {.noMask = true});
                     })});
    // Only the first close acts, so onDone runs once.
    auto close = popup->bind([weakPopup, onDone = std::move(onDone)](engine::Event&) {
        if (auto open = weakPopup.lock()) open->closeNow(onDone);
        return true;
    });
    // The mask gets its listener after 100 ms, so an earlier tap doesn't reach this handler. From
    // then on a tap closes the popup, even while the scene is still fading in.
    timelib::after(100, popup->owner(), [weakPopup, close] {
        if (auto p = weakPopup.lock()) p->mask->addEventListener("tap", close);
    });
}

}  // namespace gUI
