/*
 * Draws modal alert boxes from ordinary display objects and reports how they were answered.
 * showAlert builds a full-screen layer and appends it to a shared list, oldest first; that order
 * also sets the stacking and which alert is the newest. A tap, cancelAlert and answerAlert all end
 * in close, which takes the alert off the list and then tells its listener. Hooks added on first
 * use keep the layers on top each frame and drop open alerts on a reset.
 */
#include "engine/widget/Alert.h"

#include <algorithm>
#include <memory>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"

namespace engine::widget {
namespace {

constexpr double kBoxWidth = 560;
constexpr double kTextWidth = 500;
constexpr double kButtonHeight = 88;

struct OpenAlert {
    AlertInfo info;
    AlertListener listener;
    GroupPtr layer;
};

struct AlertState {
    std::vector<OpenAlert> open;
    AlertId nextId = 1;
    bool installed = false;
};

AlertState& alerts() {
    static AlertState& s = *new AlertState;  // never destroyed: see loop::shutdown()
    return s;
}

// The flag is not cleared by the reset hook, so the hooks are added once however many alerts are
// shown.
void install() {
    auto& s = alerts();
    if (s.installed) return;
    s.installed = true;
    // Layers made after an alert must not cover it: keep the open ones on top.
    loop::addHook(loop::Phase::Frame, [] {
        auto& open = alerts().open;
        const auto& kids = stage()->children();
        for (std::size_t i = 0; i < open.size(); ++i) {
            // The open layers should be the last children of the stage in list order: with 5
            // children and 2 alerts, at positions 3 and 4. If there are fewer children than
            // alerts, the unsigned subtraction wraps to a huge number, and the range check then
            // leads to restacking.
            const std::size_t want = kids.size() - open.size() + i;
            if (want >= kids.size() || kids[want] != open[i].layer) {
                // Raising them oldest first leaves the newest on top.
                for (auto& a : open) a.layer->toFront();
                break;
            }
        }
    });
    loop::addResetHook(
        [] {
            auto dropped = std::move(alerts().open);  // listeners' destructors may call back in
            alerts().open.clear();
            // Numbering starts over, so an id kept from before a reset must not be used after it.
            alerts().nextId = 1;
        },
        loop::Teardown::Work);
}

// The entry leaves the list before the listener runs. The listener may therefore show or cancel
// alerts freely, and a second close of the same id finds nothing, so it is called at most once.
void close(AlertId id, const std::string& action, int index) {
    auto& open = alerts().open;
    auto it = std::find_if(open.begin(), open.end(), [id](const OpenAlert& a) { return a.info.id == id; });
    if (it == open.end()) return;
    OpenAlert alert = std::move(*it);
    open.erase(it);
    alert.layer->removeSelf();
    if (alert.listener) loop::guarded("alert listener", [&] { alert.listener({action, index, id}); });
}

std::shared_ptr<Text> label(Group* parent, const std::string& text, double size, double y, double width) {
    TextOptions o;
    o.parent = parent;
    o.text = text;
    o.fontSize = size;
    o.width = width;
    o.font = kSystemFont;
    o.align = TextAlign::Center;
    o.y = y;
    auto t = display::newText(o);
    t->setFillColor(0.1, 0.1, 0.1);
    return t;
}

}  // namespace

AlertId showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttonLabels,
                  AlertListener listener) {
    install();
    // Guarantees at least one button, which the division by n below relies on.
    if (buttonLabels.empty()) buttonLabels = {"OK"};
    const AlertId id = alerts().nextId++;
    auto layer = display::newGroup(nullptr);
    layer->name = "nativeAlert";
    // The blocker swallows every touch and tap beneath the box.
    auto blocker =
        display::newRect(layer.get(), kContentWidth / 2, kContentHeight / 2, kContentWidth, kContentHeight);
    blocker->setFillColor(0, 0, 0, 0.4);
    blocker->addEventListener("touch", [](Event&) { return true; });
    blocker->addEventListener("tap", [](Event&) { return true; });
    auto box = display::newGroup(layer.get());
    box->x = kContentWidth / 2;
    box->y = kContentHeight / 2;
    auto titleText = label(box.get(), title, 32, 0, kTextWidth);
    auto messageText = label(box.get(), message, 26, 0, kTextWidth);
    // The labels are made first because the box height depends on their measured heights; the
    // panel comes later and is sent behind them. Coordinates are relative to the centre of the
    // box. With heights 40 and 60 the text takes 116 and the box 284; the title is centred at -90,
    // the message at -24 and the buttons at 98.
    const double textHeight = titleText->height() + 16 + messageText->height();
    const double boxHeight = 48 + textHeight + 32 + kButtonHeight;
    auto panel = display::newRoundedRect(box.get(), 0, 0, kBoxWidth, boxHeight, 18);
    panel->setFillColor(0.96, 0.96, 0.96);
    panel->toBack();
    titleText->y = -boxHeight / 2 + 32 + titleText->height() / 2;
    messageText->y = titleText->y + titleText->height() / 2 + 16 + messageText->height() / 2;
    const int n = static_cast<int>(buttonLabels.size());
    // Buttons share the width equally: two are 280 wide, centred at -140 and 140, with the divider
    // at 0.
    const double bw = kBoxWidth / n, by = boxHeight / 2 - kButtonHeight / 2;
    auto line = display::newRect(box.get(), 0, by - kButtonHeight / 2, kBoxWidth, 1);
    line->setFillColor(0.75, 0.75, 0.75);
    for (int i = 0; i < n; ++i) {
        auto button = display::newGroup(box.get());
        button->name = "button" + std::to_string(i + 1);
        auto face = display::newRect(button.get(), -kBoxWidth / 2 + bw * (i + 0.5), by, bw, kButtonHeight);
        // Almost transparent, so the panel shows through while the face covers the whole button
        // area for touches.
        face->setFillColor(1, 1, 1, 0.01);
        auto text = label(button.get(), buttonLabels[i], 30, by, 0);
        text->x = face->x;
        text->setFillColor(0.0, 0.48, 1.0);
        const int position = i + 1;
        face->addEventListener("touch", [](Event&) { return true; });
        // Captures the id rather than the entry, whose place in the list changes as other alerts
        // open and close.
        face->addEventListener("tap", [id, position](Event&) {
            close(id, "clicked", position);
            return true;
        });
        if (i > 0) {
            auto divider = display::newRect(box.get(), -kBoxWidth / 2 + bw * i, by, 1, kButtonHeight);
            divider->setFillColor(0.75, 0.75, 0.75);
        }
    }
    alerts().open.push_back({{id, title, message, std::move(buttonLabels)}, std::move(listener), layer});
    return id;
}

void cancelAlert(AlertId id) {
    close(id, "cancelled", 0);
}

std::vector<AlertInfo> openAlerts() {
    std::vector<AlertInfo> out;
    for (const auto& a : alerts().open) out.push_back(a.info);
    return out;
}

// Goes straight to close without creating touch events. The index is checked first, so with two
// buttons 0 and 3 are refused and the alert stays open.
bool answerAlert(int index, AlertId id) {
    const auto& open = alerts().open;
    if (open.empty()) return false;
    // Copied out, since close erases the entry.
    const AlertId target = id ? id : open.back().info.id;
    auto it =
        std::find_if(open.begin(), open.end(), [target](const OpenAlert& a) { return a.info.id == target; });
    if (it == open.end() || index < 1 || index > static_cast<int>(it->info.buttons.size())) return false;
    close(target, "clicked", index);
    return true;
}

}  // namespace engine::widget
