// The worship popup: the worshipped figure fades in, then the bubble; the speech is typed a
// character every 100 ms (a tap shows it whole); a tap then plays the gain, and once it has
// played a tap on the dim closes the popup.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "model/userModel.h"
#include "scene/map/rankView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/module/sprite9Image.h"

namespace scene::map {

namespace {

constexpr double kTypeMs = 100;
constexpr double kSecondGainMs = 500;
constexpr double kFadeMs = 300;  // the engine's default transition time

// What the popup's steps share; lives as long as the popup's group.
struct Popup {
    std::weak_ptr<gUI::Dialog> dialog;
    std::weak_ptr<engine::Group> group;  // the dialog's panel, in screen coordinates
    std::shared_ptr<engine::Text> speech;
    std::shared_ptr<engine::DisplayObject> label;
    std::vector<std::string> chars;
    std::size_t typed = 0;
    engine::timer::TimerId typing = 0;
    bool typingStarted = false, typingDone = false, rewardStarted = false, closable = false;
    std::optional<int> channel;
    WorshipShow show;
};

void fadeIn(const engine::ObjectPtr& obj, std::function<void()> then = {}) {
    if (!obj) return;
    engine::transition::to(*obj, {.props = {{"alpha", 1}}, .time = kFadeMs, .onComplete = std::move(then)});
}

void showAll(Popup& p) {
    timelib::cancel(p.typing);
    p.typing = 0;
    p.typed = p.chars.size();
    std::string all;
    for (const auto& c : p.chars) all += c;
    p.speech->setText(all);
    p.typingDone = true;
}

void startReward(const std::shared_ptr<Popup>& p) {
    auto g = p->group.lock();
    if (!g) return;
    p->label->isVisible = true;
    std::function<void()> closable = life::with(p, [](Popup& q) { q.closable = true; });
    // A named type: the calls below hand it braced award lists.
    const std::function<void(const userModel::AwardList&, std::function<void()>)> play =
        life::with(g, [](engine::Group& popup, const userModel::AwardList& list, std::function<void()> done) {
            auto effect = gUI::createAwardFullEffect(list, std::move(done));
            effect->name = "gainEffect";
            popup.insert(effect);
            effect->x = 375;
            effect->y = 667;
        });
    if (p->show.exp) {
        play({{1, 5, 0, *p->show.exp}}, closable);
        return;
    }
    const auto gains = rankViewModel::goldGains(p->show);
    if (gains.size() < 2) {
        play({{1, 4, 0, gains.empty() ? 0 : gains[0]}}, closable);
        return;
    }
    play({{1, 4, 0, gains[0]}}, {});
    timelib::after(kSecondGainMs, g, [play, closable, second = gains[1]] { play({{1, 4, 0, second}}, closable); });
}

// The figure with its seal or title and its name plate.
auto buildFigure(engine::Group* g, const WorshipShow& show) {
    auto figure = ui::newGroup(g);
    figure->name = "gFigure";
    figure->alpha = 0;
    auto body = userModel::createBody(show.figureID, show.officeLV, show.honorID);
    body->name = "body";
    figure->insert(body);
    body->xScale = body->yScale = 1.8;
    body->x = 375 + (show.honorID == 84 ? -20 : 0);
    body->y = 620 + (show.honorID == 84 ? 100 : 0) - (show.honorID > 0 ? 70 : 0);
    body->setMask("assets/image/other/mask2.jpg");
    body->maskY = 200;
    if (auto seal = userModel::createOfficeOrTitel(show.officeLV, show.honorID)) {
        seal->name = "officeOrTitle";
        figure->insert(seal);
        seal->x = 590;
        seal->y = 470;
    }
    auto plate = fix::newImage(figure.get(), "assets/image/bg/bg16.png", 375, 1060);
    plate->name = "imgNamePlate";
    plate->xScale = plate->yScale = 1.5;
    gUI::label(figure.get(), {.name = "txtName", .text = show.name, .x = 375, .y = 1060, .size = 40, .colour = "lightWhite",
                              .anchorX = 0.5});
    return figure;
}

// The bubble, its speech and the small gain label at its lower right.
auto buildBubble(engine::Group* g, Popup& p, const WorshipShow& show) {
    auto bubble = ui::newGroup(g);
    bubble->name = "gBubble";
    bubble->alpha = 0;
    bubble->x = 75;
    bubble->y = 150;
    ui::newSprite9Image({.path = "assets/image/image9/image3.png", .width = 600, .height = 170, .anchorX = 0,
                         .anchorY = 0, .parent = bubble.get()})
        ->name = "imgBubble";
    fix::newImage(bubble.get(), "assets/image/image9/image3_tail.png", 300, 186)->name = "imgTail";
    for (const auto& c : common::ustring(rankViewModel::speechOf(show.worshipLevel))) p.chars.push_back(c);
    p.speech = engine::display::newText({.parent = bubble.get(), .x = 30, .y = 30, .width = 540, .fontSize = 26});
    p.speech->name = "txtSpeech";
    p.speech->anchorX = p.speech->anchorY = 0;
    p.speech->setFillColor(0, 0, 0);
    p.speech->isVisible = false;
    const userModel::AwardEntry reward = show.exp ? userModel::AwardEntry{1, 5, 0, *show.exp}
                                                  : userModel::AwardEntry{1, 4, 0, show.gold.value_or(0)};
    auto label = gUI::createAwardEffect(reward, 26);
    label->name = "gainLabel";
    g->insert(label);
    label->x = 560;
    label->y = 300;
    label->isVisible = false;
    p.label = label;
    return bubble;
}

// One area over the popup takes every tap: nothing during the fades and the gain, the whole
// speech while it types, the gain once it shows whole, the close once the gain has played.
void addCatcher(engine::Group* g, const std::shared_ptr<Popup>& p) {
    auto clear = [] {
        auto r = engine::display::newRect(0, 0, 750, 1334);
        r->setFillColor(1, 1, 1, 0.01);
        return r;
    };
    auto catcher = ui::newButton({.default_ = clear(), .over = clear(), .parent = g});
    catcher->name = "catcher";
    catcher->x = 375;
    catcher->y = 667;
    catcher->_onRelease = [p](const engine::Event&) {
        if (p->closable) {
            gMusic::playEffect("button");
            gMusic::stopChannel(p->channel);
            if (auto dialog = p->dialog.lock()) dialog->closeNow();
            return;
        }
        if (!p->typingStarted || p->rewardStarted) return;
        gMusic::playEffect("button");
        if (!p->typingDone) {
            showAll(*p);
            return;
        }
        p->rewardStarted = true;
        startReward(p);
    };
}

}  // namespace

std::shared_ptr<engine::Group> createWorshipPopup(engine::Group* parent, const WorshipShow& show) {
    auto p = std::make_shared<Popup>();
    p->show = show;
    p->channel = gMusic::playEffect("up_bgm");
    // Closed by the catcher alone: the dim takes no tap of its own.
    auto dialog = gUI::openOverlay({.parent = parent, .name = "worshipPopup", .maskAlpha = 0.7, .maskName = "dim",
                                    .owner = life::Owner(parent->weak_from_this())});
    auto g = dialog->panel;
    p->dialog = dialog;
    p->group = g;

    dialog->mask->alpha = 0;
    engine::transition::to(*dialog->mask, {.props = {{"alpha", 1}}, .time = kFadeMs});

    auto figure = buildFigure(g.get(), show);
    auto bubble = buildBubble(g.get(), *p, show);
    addCatcher(g.get(), p);
    fadeIn(figure, life::with(g, [p, bubble](engine::Group& group) {
        fadeIn(bubble, life::with(group.shared_from_this(), [p](engine::DisplayObject& obj) {
                   p->typingStarted = true;
                   p->speech->setText("");
                   p->speech->isVisible = true;
                   p->typing = timelib::every(
                       kTypeMs, obj.shared_from_this(),
                       life::with(p, [](Popup& q, const engine::timer::TimerEvent&) {
                           if (q.typingDone) return;
                           q.typed += 1;
                           std::string shown;
                           for (std::size_t i = 0; i < q.typed && i < q.chars.size(); ++i) shown += q.chars[i];
                           q.speech->setText(shown);
                           if (q.typed >= q.chars.size()) q.typingDone = true;
                       }),
                       static_cast<int>(p->chars.size()));
               }));
    }));
    return dialog;
}

}  // namespace scene::map
