// What a visit found: the result card of one visit and the rising list of a one-key run.
#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/findParts.h"
#include "scene/map/findView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

using namespace findParts;

namespace {

// Counted in tenths of a second. A tap that finds the card's count at 30 or below completes the
// drawing; from 31 on it closes the card.
constexpr int kSkipTenths = 30;
constexpr double kEffectMs = 1000;

const char* baseName(int64_t id) {
    switch (id) {
        case 1: return "士兵";
        case 2: return "金钱";
        case 3: return "粮草";
        default: return "";
    }
}

std::optional<userModel::AwardEntry> firstEntry(const json& list) {
    const auto all = userModel::toAwardList(list);
    if (all.empty()) return std::nullopt;
    return all.front();
}

bool wifeUnlocked(int wifeID) {
    auto it = userModel::data.wives.find(wifeID);
    return it != userModel::data.wives.end() && it->second.isLock == 0;
}

std::string wifeName(int wifeID) {
    auto it = userModel::data.wives.find(wifeID);
    return it != userModel::data.wives.end() ? it->second.name : std::string();
}

void fadeIn(const engine::ObjectPtr& obj, double ms, double delay = 0) {
    obj->alpha = 0;
    engine::transition::to(obj, {.props = {{"alpha", 1}}, .time = ms, .delay = delay});
}

// Releases a display tree that is still there.
void releaseTree(engine::DisplayObject& object) {
    common::cleanGroups(object.shared_from_this());
}

// The card's state shared by its taps and timers; it lives as long as the card's holder.
struct Card {
    int place = 1;
    findView::ResultOptions options;
    findViewModel::Outcome outcome;
    // The card is held by its tap and timer callbacks, which are tied to the display tree. Weak
    // pointers back to the tree keep this from becoming a ring that cannot be freed, so each user
    // must lock and test them.
    std::weak_ptr<ui::Group> holder;
    std::weak_ptr<ui::Group> body;  // mask and card, rebuilt by a skip
    int tenths = 0;
    // Set by the closing tap. From then on further taps and a playEffect still due do nothing,
    // though the card is still shrinking.
    bool closing = false;
    // Chosen once and kept, because a skip rebuilds the card and would otherwise ask for the line
    // again, perhaps getting other words.
    std::string greeting;
};

// The met one's figure and name plate: a wife's full body, else the place's role.
void cardFigures(engine::Group* g, const Card& card, int f, int wifeID, bool shown) {
    auto figures = engine::display::newContainer(g, 640, 720, 0, 0);
    figures->name = "gFigure";
    std::shared_ptr<engine::Image> figure, name;
    if (f == 1) {
        figure = wifeModel::createFullBody(wifeID);
        if (figure) {
            figures->insert(figure);
            figure->xScale = figure->yScale = 0.7;
        }
        name = fix::newImage(figures.get(), "assets/image/find/name2/" + std::to_string(wifeID) + ".png");
    } else {
        figure = fix::newImage(figures.get(), "assets/image/find/role/" + card.options.roleIndex + ".png");
        if (figure) figure->xScale = figure->yScale = 1.4;
        name = fix::newImage(figures.get(), "assets/image/find/name/" + card.options.roleIndex + ".png");
    }
    if (figure) {
        figure->name = "imgFigure";
        // The container is 720 high and centred on the card, so its lower edge is at y 360. The
        // figure stands on that edge, anchored by its bottom, whatever the height of its picture.
        figure->anchorY = 1;
        figure->y = 360;
    }
    if (name) {
        fix::newImage(figures.get(), "assets/image/find/namePlate.png", 240, -120);
        name->name = "imgName";
        // The plate was inserted after the name and would cover it, so the name is brought forward
        // again. Without a name picture no plate is drawn either.
        name->toFront();
        name->x = 240;
        name->y = -120;
    }
    if (!shown) fadeIn(figures, 1000);
}

// The card's result line and its colour: a greeting, the favour, or the gain.
std::pair<std::string, std::string> cardLine(Card& card, const std::shared_ptr<findViewModel>& m, int f, int wifeID) {
    std::string line;
    std::string colour = "ffeece";
    // The order of the tests matters. A type 1 visit that was not won gets a greeting even if the
    // wife is already unlocked; a won one goes on to choose between favour for an unlocked wife
    // and the marriage line for a locked one.
    if (f == 1 && !card.outcome.won()) {
        if (card.greeting.empty()) card.greeting = m ? m->getChat(wifeID, false) : findViewModel::greeting(1);
        line = wifeName(wifeID) + card.greeting;
    } else if (f == 1 && wifeUnlocked(wifeID)) {
        line = "亲密度+1";
        colour = "6cff00";
    } else if (f == 1) {
        line = wifeName(wifeID) + "愿以身相许";
        colour = "6cff00";
    } else if (f == 2 || f == 3) {
        if (auto e = firstEntry(card.options.award)) {
            // An entry holds its kind at 0, its id at 1 and its amount at 3. Kind 1 takes its name
            // from baseName: on a type 2 card, id 2 with amount 50 reads "金钱+50". Other kinds
            // leave the name empty.
            const std::string n = e->at(0) == 1 ? baseName(e->at(1)) : "";
            line = f == 2 ? n + "+" + numlib::toText(e->at(3)) : n + numlib::toText(e->at(3));
        }
        if (f == 3) colour = "df320a";
    }
    return {line, colour};
}

// The drawn card; `shown` builds it fully shown at once.
void buildCard(const std::shared_ptr<Card>& card, const std::shared_ptr<findViewModel>& m, bool shown) {
    auto holder = card->holder.lock();
    if (!holder) return;
    // The old body goes first, so the holder has at most one mask and one card. The holder itself
    // stays, which keeps the timers bound to it running through a skip.
    if (auto old = card->body.lock()) common::cleanGroups(old);
    // wireTap looks up the mask by this name, and onCardTap finds the card as "gCard"; if a name
    // changes here, the lookup there must change with it.
    auto body = gUI::openOverlay({.parent = holder.get(), .name = "gCardBody", .maskName = "resultMask"});
    card->body = body;
    auto g = ui::newGroup(body->panel.get());
    g->name = "gCard";
    g->x = 375;
    g->y = 620;
    const int f = card->outcome.fType;
    const int wifeID = card->outcome.wifeID();
    const auto p = std::to_string(card->place);
    fix::newImage(g.get(), f == 1 ? "assets/image/image9/sz_image/image213.png" : "assets/image/image9/sz_image/image214.png",
                  0, 0);
    if (auto scene = fix::newImage(g.get(), "assets/image/find/scene/" + p + ".jpg", 0, 0)) scene->name = "imgScene";
    fix::newImage(g.get(), f == 1 ? "assets/image/box/box_sz/box152.png" : "assets/image/box/box_sz/box153.png", 0, -390);
    if (auto t = fix::newImage(g.get(), "assets/image/find/title/" + p + ".png", 0, -390)) t->name = "imgTitle";
    if (!shown) {
        g->xScale = g->yScale = 0.3;
        engine::transition::to(g, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 200});
    }

    if (f != 4) cardFigures(g.get(), *card, f, wifeID, shown);

    auto text = ui::newGroup(g.get());
    text->name = "gText";
    auto strip = engine::display::newRect(text.get(), 0, 250, 640, 220);
    strip->setFillColor(0, 0, 0, 0.6);
    std::string story = card->options.bMarry;
    if (f == 1 && wifeUnlocked(wifeID)) story = card->options.aMarry;
    if (!story.empty()) {
        auto s = fix::newText({.parent = text.get(), .text = story, .x = 0, .y = 150, .width = 600, .fontSize = 26});
        s->name = "txtStory";
        s->anchorY = 0;
    }
    const auto [line, colour] = cardLine(*card, m, f, wifeID);
    if (f != 4) {
        fix::newImage(text.get(), f == 1 ? "assets/image/bg/bg144.png" : "assets/image/bg/bg190.png", 0, 320);
        auto r = fix::newText({.parent = text.get(), .text = line, .x = 0, .y = 318, .fontSize = 32});
        r->name = "txtResult";
        gColor::setColorHex(r.get(), colour);
    }
    if (!shown) fadeIn(text, 1000, 1000);
}

// The gain or favour effect of the card, 1000 ms after it opened.
void playEffect(const std::shared_ptr<Card>& card) {
    // This runs once from a timer on the holder, so a skip neither cancels nor repeats it. The
    // effect is put in the holder and not in the body, so a later skip does not remove it.
    auto holder = card->holder.lock();
    if (!holder || card->closing) return;
    const auto& o = card->outcome;
    if (o.won() && wifeUnlocked(o.wifeID())) {
        gMusic::playEffect("get1");
        auto badge = ui::newGroup(holder.get());
        badge->name = "gFavorBadge";
        badge->x = 375;
        badge->y = 667 + 100;
        fix::newImage(badge.get(), "assets/image/tip/tip112.png", -30, 0);
        gUI::createNumImg({.num = std::string("+1"), .imgType = 25, .parent = badge.get(), .x = 30});
        badge->alpha = 0;
        engine::transition::to(badge, {.props = {{"alpha", 1}}, .time = 100});
        // The badge rises from y 767 to 567 in 900 ms, then fades for 100 ms and is released. The
        // 100 ms fade-in runs alongside the rise, on a different property.
        engine::transition::to(badge, {.props = {{"y", badge->y - 200}}, .time = 900,
                                       .onComplete = life::with(badge, [](ui::Group& b) {
                                           engine::transition::to(b, {.props = {{"alpha", 0}}, .time = 100,
                                                                      .onComplete = life::with(b, releaseTree)});
                                       })});
        return;
    }
    if (o.fType == 2 || o.fType == 3) {
        auto fx = gUI::createAwardFullEffect(userModel::toAwardList(o.data));
        fx->name = "gAwardEffect";
        holder->insert(fx);
        fx->xScale = fx->yScale = 1.3;
        fx->x = 375;
        fx->y = 667 + 100;
    }
}

void wireTap(const std::shared_ptr<Card>& card, const std::shared_ptr<findViewModel>& m);

// Within the first 3 s a tap shows the card fully at once; later it closes the card.
void onCardTap(const std::shared_ptr<Card>& card, const std::weak_ptr<findViewModel>& weakModel) {
    auto h = card->holder.lock();
    if (!h || card->closing) return;
    gMusic::playEffect("button");
    // The count is pushed past the limit before the rebuild, so the next tap falls through to
    // closing. Example: a tap at 12 sets 31 and redraws; another one straight after it closes the
    // card.
    if (card->tenths <= kSkipTenths) {
        card->tenths = kSkipTenths + 1;
        auto m = weakModel.lock();
        buildCard(card, m, true);
        wireTap(card, m);
        return;
    }
    card->closing = true;
    auto body = card->body.lock();
    auto shown = body ? body->findPath("gCard") : nullptr;
    // Clears the holder first and then starts marryAnimation and the caller's callback, so what
    // they open does not meet the old card. The lambda holds the card, which keeps outcome and
    // options valid after the tree is gone. If the holder has already been removed, the callback
    // is not run.
    auto finish = [card] {
        auto hh = card->holder.lock();
        if (!hh) return;
        common::cleanGroups(hh);
        auto then = card->options.onComplete;
        findViewModel::marryAnimation(card->outcome);
        if (then) then();
    };
    if (!shown) return finish();
    engine::transition::to(shown, {.props = {{"xScale", 0.3}, {"yScale", 0.3}, {"alpha", 0}}, .time = 200,
                                   .onComplete = finish});
}

// The mask is made anew by a skip, so its tap is wired after every build.
void wireTap(const std::shared_ptr<Card>& card, const std::shared_ptr<findViewModel>& m) {
    auto body = card->body.lock();
    if (!body) return;
    std::weak_ptr<findViewModel> weakModel = m;
    if (auto mask = body->findPath("resultMask")) gFunc::touchRelease(mask, [card, weakModel] { onCardTap(card, weakModel); });
}

// One outcome's line and colour; k counts the wives met so far, whose tags say how it went.
std::pair<std::string, std::string> oneKeyLine(const findViewModel::Outcome& o, std::size_t& k,
                                               const std::vector<findViewModel::WifeEntry>& wives) {
    std::string text;
    std::string colour;
    if (o.fType == 1) {
        // Wives are matched to type 1 outcomes by order, not by ID. For outcomes of types 1, 2, 1
        // the first takes wives[0] and the last wives[1]; past the end of the list the tag counts
        // as 1.
        const auto tag = k < wives.size() ? wives[k].tag : 1;
        ++k;
        const std::string name = wifeName(o.wifeID());
        if (tag == 0) text = name + " 对你以身相许！", colour = "6cff00";
        else if (tag == 2) text = name + " 亲密度 + 1", colour = "6cff00";
        else text = name + " 对你产生好感！", colour = "FFFFFF";
    } else if (o.fType == 2 || o.fType == 3) {
        if (auto e = firstEntry(o.data))
            text = userModel::getFormatName(*e) + (o.fType == 2 ? " + " : " - ") + numlib::toText(e->at(3));
        colour = o.fType == 2 ? "ffeece" : "df320a";
    } else {
        text = "什么都没寻访到";
        colour = "df320a";
    }
    return {text, colour};
}

// A line rising through the clip and fading on its way.
void riseLine(engine::Container& c, const std::string& text, const std::string& colour, int n) {
    gMusic::playEffect("get1");
    // The clip is 820 high and centred on its own origin, so its edges are at y -410 and 410. A
    // line starts at 384, just inside the bottom, and ends at -516, past the top.
    auto t = fix::newText({.parent = &c, .text = text, .x = 0, .y = 410 - 26, .fontSize = 26});
    t->name = "line" + std::to_string(n);
    gColor::setColorHex(t.get(), colour);
    t->alpha = 0;
    engine::transition::to(t, {.props = {{"alpha", 1}}, .time = 300});
    engine::transition::to(t, {.props = {{"alpha", 0}}, .time = 1000, .delay = 2000});
    engine::transition::to(t, {.props = {{"y", t->y - 900}}, .time = 3000, .onComplete = life::with(t, releaseTree)});
}

}  // namespace

void findView::showFindResult(int place, ResultOptions options) {
    auto holder = ui::newGroup(view().get());
    holder->name = "gFindResult";
    auto card = std::make_shared<Card>();
    card->place = std::clamp(place, 1, findViewModel::kPlaces);
    // The award is copied before options is moved into the card below; swapped round, the outcome
    // would read a moved-from value. An award that is not an array becomes an empty one.
    card->outcome = {options.fType, options.award.is_array() ? options.award : json::array()};
    // Type 1 needs two values, the first being the wife's ID. A shorter award becomes [0, 0], so
    // the wife lookups get ID 0 and not a missing element.
    if (card->outcome.fType == 1 && card->outcome.data.size() < 2) card->outcome.data = json::array({0, 0});
    card->options = std::move(options);
    card->holder = holder;
    buildCard(card, m(), false);
    wireTap(card, m());
    timelib::every(100, holder, [card](const engine::timer::TimerEvent&) {
        if (card->tenths <= kSkipTenths) ++card->tenths;
    }, kSkipTenths + 1);
    timelib::after(kEffectMs, holder, [card] { playEffect(card); });
}

void findView::showOneKeyResult(OneKeyOptions options) {
    auto list = ui::newGroup(view().get());
    list->name = "gOneKeyResult";
    auto clip = engine::display::newContainer(list.get(), 700, 820, 375, 667);
    clip->name = "gLines";
    bool blocks = false;
    // Tags 0 and 1 lead to a marriage animation or a result card after the lines, so a mask covers
    // the screen while the lines rise. A run with only tag 2 wives gets no mask.
    for (const auto& w : options.tUnLockWife) blocks = blocks || w.tag == 0 || w.tag == 1;
    std::shared_ptr<ui::MaskLayer> block;
    if (blocks) {
        block = ui::newMaskLayer(list.get(), ui::kBlockerAlpha);
        block->name = "oneKeyBlock";
    }
    std::size_t k = 0;  // fType 1 outcomes so far
    int n = 0;
    for (const auto& o : options.tResult) {
        const auto line = oneKeyLine(o, k, options.tUnLockWife);
        ++n;
        timelib::after(200.0 * n, clip, life::with(clip, [text = line.first, colour = line.second, n](engine::Container& c) {
            riseLine(c, text, colour, n);
        }));
    }
    // The wives in turn once the lines have risen.
    struct Sequence {
        std::vector<findViewModel::WifeEntry> wives;
        std::size_t next = 0;
        std::function<void()> onComplete;
        std::weak_ptr<ui::Group> list;
    };
    auto seq = std::make_shared<Sequence>();
    seq->wives = options.tUnLockWife;
    seq->onComplete = options.onComplete;
    seq->list = list;
    auto step = std::make_shared<std::function<void()>>();
    *step = owned([this, seq, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        // The function reaches itself through a weak pointer; a strong one stored inside it would
        // keep it alive for good. While an animation or card is open, `again` holds the strong
        // one.
        auto self = weakStep.lock();
        auto l = seq->list.lock();
        if (!self || !l) return;
        while (seq->next < seq->wives.size()) {
            // The index moves on before anything is opened, so `again` continues with the
            // following wife. Tag 2 wives match neither branch and are passed over: tags 2, 0, 1
            // give one animation, then one card.
            const auto w = seq->wives[seq->next++];
            auto again = [self] { (*self)(); };
            if (w.tag == 0) {
                gUI::marryAnimations(w.wifeID, again);
                return;
            }
            if (w.tag == 1) {
                const auto b = findViewModel::getFindbuild(1, w.wifeID).value_or(findViewModel::Build{});
                showFindResult(b.place, {.fType = 1, .roleIndex = b.name, .bMarry = b.bMarry, .aMarry = b.aMarry,
                                         .award = json::array({w.wifeID, 0}), .onComplete = again});
                return;
            }
        }
        auto done = seq->onComplete;
        common::cleanGroups(l);
        if (done) done();
    });
    // With 10 outcomes the last line starts at 2000 ms and fades from 4000 to 5000; this runs at
    // 4700, when it is almost gone. The mask is lifted just before the first wife is shown, and
    // the timer is bound to the list.
    timelib::after(200.0 * (n + 1) + 2500, list, [step, unblock = life::with(block, releaseTree)] {
        unblock();
        (*step)();
    });
}

}  // namespace scene::map
