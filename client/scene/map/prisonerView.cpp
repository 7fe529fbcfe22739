/*
 * Draws the prison screen and plays one punishment from tap to award. create maps the enter data
 * and builds the strip of heads, the health bar, the figure and the prestige bar, each in a group
 * of its own that can be rebuilt by itself. A tap runs punish, the model sends the fight, and
 * onPunished then refreshes the parts from the model's data. When a prisoner is finished, the
 * strip, figure and health bar wait for the award effect to end before they show the next one.
 */
#include "scene/map/prisonerView.h"

#include <algorithm>

#include <utf8.h>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/prisonerViewModel.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"
#include "ui/module/progress.h"
#include "ui/module/sprite9Image.h"

namespace scene::map {

namespace {

constexpr double kFigureX = 375, kFigureY = 760;
// Added to the figure's place for the final position, which puts it at (489, 702) instead of (375,
// 760).
constexpr double kFinalDX = 114, kFinalDY = -58;
constexpr double kHpY = 420;
constexpr double kStripY = 300;
constexpr double kSlotGap = 100;
constexpr double kTypeMs = 50;

// Art that failed to load is logged by the engine and left out here.
void named(const engine::ObjectPtr& object, const char* name) {
    if (object) object->name = name;
}

// The slot is a reference to the caller's member, so it points at the new group afterwards, while
// the old one leaves the screen with its children. An empty slot or one holding a dead group is
// accepted.
engine::GroupPtr freshGroup(engine::GroupPtr& slot, engine::Group* parent, const char* name) {
    if (slot && !slot->isDead()) slot->removeSelf();
    slot = engine::display::newGroup(parent);
    slot->name = name;
    return slot;
}

// A group at (x, y) holding the bubble's frame, w x h, centred on it.
engine::GroupPtr speechBubble(engine::Group* parent, const char* name, double x, double y, double w, double h) {
    auto g = engine::display::newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    ui::newSprite9Image({.path = "assets/image/image9/image85.png",
                         .width = w,
                         .height = h,
                         .edge = ui::Edge{20, 20, 20, 20},
                         .parent = g.get()})
        ->name = "imgBubble";
    return g;
}

// A random position among n, never `avoid`.
int pickOther(int n, int avoid) {
    // With one choice or none the answer is 0, whatever `avoid` is. Otherwise the draw covers one
    // value fewer and steps over the gap: among 3 with avoid = 1 it yields 0 or 1, and the 1
    // becomes 2. A negative `avoid` excludes nothing.
    if (n <= 1) return 0;
    int k = static_cast<int>(fix::random(1, n - (avoid >= 0 ? 1 : 0))) - 1;
    if (avoid >= 0 && k >= avoid) ++k;
    return k;
}

}  // namespace

// The share left in hundredths of a percent, rounded down: 1 punishment of 3 leaves 2, and 20000 /
// 3 gives 6666. The clamp holds a count beyond the maximum at 0 and a negative count at full
// health.
int64_t prisonerHpHundredths(int64_t maxTimes, int64_t fightTimes) {
    if (maxTimes <= 0) return 0;  // a prisoner that takes no punishment has nothing left
    const int64_t left = std::clamp<int64_t>(maxTimes - fightTimes, 0, maxTimes);
    // left <= maxTimes, so left * 10000 stays far from overflow for any sane table; guard anyway.
    if (left > INT64_MAX / 10000) return 10000;
    return left * 10000 / maxTimes;
}

// Expects a value from 0 up and drops trailing zeros of the fraction: 5000 reads 50%, 6650 reads
// 66.5% and 6605 reads 66.05%. The digits come from integers, so no floating-point rounding gets
// in.
std::string prisonerHpText(int64_t h) {
    std::string out = "血量：" + std::to_string(h / 100);
    if (const int64_t frac = h % 100; frac != 0) {
        out += "." + std::string(1, static_cast<char>('0' + frac / 10));
        if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
    return out + "%";
}

// The spaces at the end of a line are typed like other characters and so hold the finished bubble
// open; ten of them at 50 ms last half a second.
const std::vector<std::string>& prisonerView::tauntLines() {
    static const std::vector<std::string> lines = {
        "大人饶命啊，小的再也不敢了！          ",
        "有本事放我出去，咱们再比划比划！           ",
        "哎哟，轻点儿，小的知错了！          ",
        "我上头可是有人的，你给我等着！           ",
        "冤枉啊大人，小的是被逼的！          ",
    };
    return lines;
}

// Keep at least one line here: pickOther answers 0 even for an empty list, and buildPrestige
// indexes with that answer.
const std::vector<std::string>& prisonerView::tipLines() {
    static const std::vector<std::string> lines = {
        "今日犯人已全部惩罚完毕！大人可通关更多关卡来抓捕更多犯人！",
        "通关的关卡越多，每日获得的名望就越多。",
        "惩罚的犯人不同，获得的奖励也会有所不同。",
    };
    return lines;
}

std::shared_ptr<prisonerViewModel> prisonerView::m() const {
    return model<prisonerViewModel>();
}

void prisonerView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("prisoner");
    // The parts read the model while they are being built, so the reply is mapped and the model's
    // list prepared before createMainView.
    m()->mappingEnter(enterData(params));
    m()->progressHadPrisonerConfig();
    createMainView();
}

void prisonerView::createMainView() {
    auto v = view();
    while (v->numChildren() > 0) v->child(v->numChildren())->removeSelf();
    // With the count back at 0, the figure built below appears silently; rebuilds after it speak a
    // taunt.
    figureBuilds_ = 0;
    root_ = engine::display::newGroup(v.get());
    root_->name = "prison";
    auto g = root_.get();
    const auto& model = *m();

    if (auto bg = engine::display::newImage(g, "assets/image/otherRole/prisoner/bg.jpg", 375, 667)) bg->name = "imgBg";
    if (auto top = engine::display::newImage(g, "assets/image/bg/prisoner_top.png", 375, 90)) top->name = "imgTop";
    if (auto title = engine::display::newImage(g, "assets/image/title/prisoner.png", 375, 70)) title->name = "imgTitle";
    if (auto bottom = engine::display::newImage(g, "assets/image/bg/prisoner_bottom.png", 375, 1224))
        bottom->name = "imgBottom";
    named(engine::display::newImage(g, "assets/image/otherRole/prisoner/role2.png", 110, 760), "imgJailerLeft");
    named(engine::display::newImage(g, "assets/image/otherRole/prisoner/role3.png", 640, 760), "imgJailerRight");

    const std::size_t caught = model.data.hadPrisonerConfig.size();
    // The footer gains the unlocking hint when the switch is on but checkLimit refuses the number
    // of caught prisoners. With the switch off there is neither check box nor hint.
    std::string suffix;
    if (userModel::sceneData.oneKeySwitch.oneKeyPrisoner == 1) {
        if (userModel::checkLimit(5, static_cast<int64_t>(caught))) {
            auto box = engine::display::newGroup(g);
            box->name = "gOneKey";
            box->x = 560;
            box->y = 1140;
            gUI::label(box.get(), {.text = "一键惩罚", .size = 26});
            auto check = ui::newCheckBox({.default_ = "assets/image/other/checkBox.png",
                                          .over = "assets/image/other/checkBox_over.png",
                                          .check = "assets/image/other/checkBox.png",
                                          .parent = box.get(),
                                          .status = userModel::sceneData.isOnePrisoner ? "over" : "default",
                                          .x = 140});
            check->name = "checkOneKey";
            // The choice is kept in sceneData, where onPunished reads it at each hit and where a
            // rebuilt screen finds the box's first state.
            check->_onRelease = life::with(check, [](ui::CheckBox& c, const engine::Event&) {
                gMusic::playEffect("button");
                userModel::sceneData.isOnePrisoner = c.status == "over";
            });
        } else {
            suffix = "，抓捕4名犯人解锁一键惩罚";
        }
    }
    gUI::label(g, {.text = "*战胜关卡可获得更多名望" + suffix,
                   .x = 730,
                   .y = 1300,
                   .size = 22,
                   .colour = "yellow",
                   .anchorX = 1})
        ->name = "txtFooter";

    auto back = ui::newButton({.default_ = "assets/image/button/btn_back.png",
                               .over = "assets/image/button/btn_back_over.png",
                               .parent = g,
                               .x = 60,
                               .y = 60});
    back->name = "btnBack";
    back->_onRelease = [](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    };

    buildStrip();
    buildHp(false);
    buildFigure();
    // Comes last because it may open the brought-in dialog, which has to lie over the parts built
    // before it.
    buildPrestige(false);
}

void prisonerView::buildStrip() {
    const auto& d = m()->data;
    auto strip = freshGroup(strip_, root_.get(), "gStrip");
    const int64_t n = static_cast<int64_t>(d.hadPrisonerConfig.size());
    // If prisonerID lies past the list, the count stays at n/n, while the cross test below uses
    // prisonerID itself: with 4 caught and prisonerID 5 the strip reads 4/4 and all four heads are
    // crossed out.
    const int64_t cur = std::min(d.prisonerID, n);
    gUI::label(strip.get(), {.text = "收押犯人：", .x = 80, .y = kStripY - 96, .size = 26})->name =
        "txtTitle";
    gUI::label(strip.get(), {.text = std::to_string(cur) + "/" + std::to_string(n),
                             .x = 210,
                             .y = kStripY - 96,
                             .size = 26,
                             .colour = "deepYellow"})
        ->name = "txtCount";

    // Three unknown slots after the last head are what the 600-wide window needs: with n = 6 and
    // head 6 current, the window covers 300 to 900, the end of slot 9. Lists shorter than three
    // get five.
    const int64_t slots = n + (n < 3 ? 5 : 3);
    auto row = ui::newCusScrollView({.width = 600, .height = 150, .verticalScrollDisabled = true});
    strip->insert(row);
    row->name = "row";
    row->x = 375;
    row->y = kStripY;
    const double first = 50;
    // The content spans every slot, so the current head can stand third from the left.
    auto span = engine::display::newRect(nullptr, 0, 0, static_cast<double>(slots) * kSlotGap, 150);
    span->anchorX = span->anchorY = 0;
    span->alpha = 0;
    row->insert(span);
    auto line = engine::display::newRect(nullptr, first, 73, static_cast<double>(slots - 1) * kSlotGap, 4);
    line->anchorX = 0;
    line->setFillColor(0.55, 0.45, 0.3);
    line->name = "line";
    row->insert(line);
    for (int64_t i = 1; i <= slots; ++i) {
        auto slot = engine::display::newGroup(nullptr);
        slot->name = "slot" + std::to_string(i);
        slot->x = first + static_cast<double>(i - 1) * kSlotGap;
        slot->y = 75;
        row->insert(slot);
        if (i > n) {
            auto q = gUI::label(slot.get(), {.text = "?", .size = 56, .colour = "gray", .anchorX = 0.5});
            q->name = "txtUnknown";
            continue;
        }
        const auto& p = d.hadPrisonerConfig[static_cast<std::size_t>(i - 1)];
        auto head = engine::display::newGroup(slot.get());
        head->name = "head";
        named(engine::display::newImage(head.get(), "assets/image/map/head_frame.png"), "imgFrame");
        if (auto img = engine::display::newImage(
                head.get(), "assets/image/map/npc_head/" + std::to_string(p.imageID) + ".png"))
            img->name = "imgHead";
        if (i < d.prisonerID) {
            gColor::setGray(head.get());
            named(engine::display::newImage(head.get(), "assets/image/other/x.png"), "imgCross");
        }
        if (i == cur) {
            head->xScale = head->yScale = 1.5;
            animations::breathingScale(head, {.showScale = 1.5, .hideScale = 1.35, .time = 800});
        }
        gFunc::setTap(head, owned([this, i] { openCard(i); }));
        gFunc::tapFields(head).view = ui::ScrollRef(row);
    }
    // Head 5 sits at 50 + 400 = 450, and a view position of -200 brings it to 250, where the third
    // slot stands unscrolled. The first three heads need no scrolling.
    if (cur > 3) row->setViewPosition(static_cast<double>(3 - cur) * kSlotGap, 0);
}

void prisonerView::buildHp(bool animate) {
    const auto& d = m()->data;
    const Prisoner* p = m()->current();
    // Neither the final position nor an empty prison has a health bar. Clearing the pointer as
    // well makes a later call build a new bar, even with `animate` set.
    if (!p || m()->isFinalPosition(d.prisonerID)) {
        if (hp_ && !hp_->isDead()) hp_->removeSelf();
        hp_.reset();
        return;
    }
    const int64_t hp = prisonerHpHundredths(p->maxTimes, d.fightTimes);
    const double value = static_cast<double>(hp) / 100.0;
    if (animate && hp_ && !hp_->isDead() && hpFront_ && hpBack_) {
        // The front bar drops at once and the back one follows over a second, so the loss shows
        // between them. This needs the live bars: new ones would both start at the new value and
        // leave no trail.
        hpFront_->setValue(value);
        hpBack_->transitionToValue(value, 1000);
    } else {
        auto bar = freshGroup(hp_, root_.get(), "gHp");
        bar->x = 375;
        bar->y = kHpY;
        named(engine::display::newImage(bar.get(), "assets/image/prisoner/hp_bg.png"), "imgHpBg");
        // The trail goes in before the health bar, so that the latter covers it and just the lost
        // part stays visible.
        hpBack_ = ui::newProgress({.path = "assets/image/prisoner/hp_back.png", .value = value, .parent = bar.get()});
        hpBack_->name = "barTrail";
        hpFront_ = ui::newProgress({.path = "assets/image/prisoner/hp_front.png", .value = value, .parent = bar.get()});
        hpFront_->name = "barHp";
        for (const auto& b : {hpBack_, hpFront_}) b->setAnchor(0.5, 0.5);
    }
    // The label is replaced on both paths; without the removal, a reused bar would gather one more
    // text at each call.
    for (const auto& c : hp_->children())
        if (c->name == "txtHp") c->removeSelf();
    gUI::label(hp_.get(), {.text = prisonerHpText(hp), .size = 22, .anchorX = 0.5})->name = "txtHp";
}

void prisonerView::buildFigure() {
    const auto& d = m()->data;
    // The count goes up before the early return below, so a call with no current prisoner counts
    // as a build too.
    const bool rebuild = ++figureBuilds_ > 1;
    auto fig = freshGroup(figure_, root_.get(), "gFigure");
    if (!m()->current()) return;
    const bool final = m()->isFinalPosition(d.prisonerID);
    fig->x = kFigureX + (final ? kFinalDX : 0);
    fig->y = kFigureY + (final ? kFinalDY : 0);
    const std::string base = std::string("assets/image/otherRole/prisoner/") + (final ? "role4" : "role1");
    named(engine::display::newImage(fig.get(), base + ".png"), "imgRole");
    // The struck look is loaded beside the normal one and kept hidden. setFigureLook swaps the two
    // by name, so these names and the ones it tests must agree.
    if (auto over = engine::display::newImage(fig.get(), base + "_over.png")) {
        over->name = "imgRoleHit";
        over->isVisible = false;
    }
    if (!rebuild) return;

    // The taunt, typed one character every 50 ms; it closes on the tick after the last one.
    const auto& lines = tauntLines();
    // The draw runs from 1 to the number of lines, and the subtraction turns it into an index from
    // 0.
    const std::string line = lines[static_cast<std::size_t>(fix::random(1, static_cast<int64_t>(lines.size())) - 1)];
    auto bubble = speechBubble(fig.get(), "gTaunt", 0, -250, 420, 80);
    auto typed = gUI::label(bubble.get(), {.x = -190, .size = 22, .colour = "black"});
    typed->name = "txtTaunt";
    auto chars = std::make_shared<std::vector<std::string>>();
    // Splits by code point: a Chinese character here takes three bytes in UTF-8, and adding single
    // bytes would put broken text on the label.
    for (auto it = line.begin(); it != line.end();) {
        auto start = it;
        utf8::next(it, line.end());
        chars->emplace_back(start, it);
    }
    // Shared, because the timer's callback goes on counting from tick to tick after this method
    // has returned.
    auto shown = std::make_shared<std::size_t>(0);
    timelib::every(kTypeMs, typed, [chars, shown, typed, dropBubble = life::with(bubble, [](engine::Group& b) {
                                        b.removeSelf();
                                    })](const engine::timer::TimerEvent&) {
        if (*shown >= chars->size()) return dropBubble();
        typed->setText(typed->text() + (*chars)[(*shown)++]);
    });
}

void prisonerView::setFigureLook(bool hit) {
    // Called from timers, so it works on whatever group figure_ holds by then, which may be one
    // built after the hit began. Art that failed to load has no child to switch.
    if (!figure_ || figure_->isDead()) return;
    for (const auto& c : figure_->children()) {
        if (c->name == "imgRole") c->isVisible = !hit;
        if (c->name == "imgRoleHit") c->isVisible = hit;
    }
}

void prisonerView::buildPrestige(bool hideForHit) {
    const auto& d = m()->data;
    auto bar = freshGroup(prestige_, root_.get(), "gPrestige");
    // A missing map configuration counts as a daily output of 0. The limit shown below is twice
    // the output, so 300 a day reads as x/600.
    const auto daily = modelTables::intField(userModel::getPreMapConfig(), "prestige").value_or(0);
    auto line1 = engine::display::newGroup(bar.get());
    line1->name = "gNow";
    auto lead = gUI::label(line1.get(), {.text = "当前名望：", .x = 40, .y = 1150, .size = 26});
    gUI::label(line1.get(), {.text = std::to_string(d.prestige) + "/" + std::to_string(daily * 2),
                             .x = 40 + lead->width(),
                             .y = 1150,
                             .size = 26,
                             .colour = "deepYellow"})
        ->name = "txtPrestige";
    gUI::label(bar.get(),
               {.text = "每日产出：" + std::to_string(daily) + "名望", .x = 40, .y = 1200, .size = 26})
        ->name = "txtDaily";

    // Position 1 with no punishment yet is the untouched first prisoner, announced whenever the
    // bar is built in that state. Later prisoners are announced by onPunished.
    if (d.prisonerID == 1 && d.fightTimes == 0) openBroughtIn(1);

    const Prisoner* p = m()->current();
    if (p) {
        // The touch area belongs to this group and not to the figure's, so a new figure leaves it
        // alone, and it is there just while the bar was built with a current prisoner.
        auto touch = engine::display::newRect(bar.get(), kFigureX, kFigureY, 280, 400);
        touch->name = "touchPrisoner";
        touch->alpha = 0.01;
        gFunc::touchRelease(touch, owned([this] { punish(); }));
        auto plate = engine::display::newGroup(bar.get());
        plate->name = "gPlate";
        plate->x = kFigureX;
        plate->y = kFigureY + 240;
        named(engine::display::newImage(plate.get(), "assets/image/prisoner/name_plate.png"), "imgPlate");
        if (auto name = engine::display::newImage(
                plate.get(), "assets/image/map/nac_name1/" + std::to_string(d.prisonerID) + ".png"))
            name->name = "imgName";
        engine::ObjectPtr hint;
        // The hint stays null when the prestige falls short or its art is missing, which is why
        // the fade-in below tests each object.
        if (d.prestige >= p->needPrestige) {
            hint = engine::display::newImage(bar.get(), "assets/image/prisoner/tap.png", kFigureX + 90, kFigureY - 120);
            named(hint, "imgTapHint");
            if (hint) animations::upDownAction(hint, {.time = 1000});
        }
        if (hideForHit) {
            // Back after the hit: both fade in three seconds after the bar was rebuilt.
            for (const auto& o : {engine::ObjectPtr(plate), hint}) {
                if (!o) continue;
                o->alpha = 0;
                timelib::after(3000, o, [o] { engine::transition::to(o, {.props = {{"alpha", 1}}, .time = 1000}); });
            }
        }
        return;
    }
    // Nobody left: a tip, another one (never the same) at each touch that ends on it.
    auto tip = speechBubble(bar.get(), "gTip", kFigureX, kFigureY - 60, 480, 150);
    // -1 lets the first pick be any of the tips; later picks leave out the one on show.
    lastTip_ = pickOther(static_cast<int>(tipLines().size()), -1);
    auto t = fix::newText({.parent = tip.get(), .text = tipLines()[static_cast<std::size_t>(lastTip_)], .width = 420,
                           .fontSize = 26});
    gColor::setColor(t.get(), "black");
    t->name = "txtTip";
    gFunc::touchRelease(tip, owned(life::with(tip, [this, shownText = life::with(t, [](engine::Text& txt) {
                                                        return std::static_pointer_cast<engine::Text>(txt.shared_from_this());
                                                    })](engine::Group& g) {
        auto txt = shownText();
        // The label may be gone by the time of the touch. Testing it before the new pick leaves
        // lastTip_ matching the text last shown.
        if (!txt) return;
        lastTip_ = pickOther(static_cast<int>(tipLines().size()), lastTip_);
        txt->setText(tipLines()[static_cast<std::size_t>(lastTip_)]);
        animations::popIn(g.shared_from_this(), {.noMask = true});
        gMusic::playEffect("button");
    })));
}

// A refusal ends here with a toast and sends no request. Otherwise the work goes on in onPunished,
// once the model hands over the awards.
void prisonerView::punish() {
    auto model = m();
    const auto& d = model->data;
    const Prisoner* p = model->current();
    if (!p) {
        gUI::toast("所有犯人已惩罚！");
        return;
    }
    if (p->needPrestige > d.prestige) {
        gUI::toast("名望不足！");
        return;
    }
    // Taken before the request goes out, with the prestige the player tapped with; the callback
    // carries the result along.
    const bool hintShown = d.prestige >= p->needPrestige;
    model->reqFight(owned([this, hintShown](const userModel::AwardList& awards) { onPunished(awards, hintShown); }));
}

// The model has already moved on when this runs: d holds the state after the hit, so buildPrestige
// shows the new amount and, after a finishing hit, the next prisoner's name plate.
void prisonerView::onPunished(const userModel::AwardList& awards, bool tapHintShown) {
    const auto& d = m()->data;
    const bool oneKey = userModel::sceneData.isOnePrisoner;
    // Until the award effect is over, nothing else can be tapped.
    auto mask = ui::newMaskLayer(root_.get(), 0.01);
    mask->name = "punishMask";
    if (prestige_)
        for (const auto& c : prestige_->children())
            if (c->name == "gPlate" || c->name == "imgTapHint") c->isVisible = false;

    // The plank.
    auto fx = freshGroup(effects_, root_.get(), "gPlank");
    fx->x = figure_ ? figure_->x : kFigureX;
    fx->y = (figure_ ? figure_->y : kFigureY) - 100;
    // The one-key hit waits 500 ms, the same time the plank's group takes to grow further down, so
    // change the two together.
    const double delay = oneKey ? 500 : 0;
    timelib::after(delay, fx, owned(life::with(fx, [this](engine::Group& g) {
        gMusic::playEffect("prisonerHit");
        auto plank = gUI::createEffectSprite({.name = "plank", .time = 300, .loop = 1, .noRemove = true});
        g.insert(plank);
        plank->name = "plank";
        // The struck look starts as the plank's 300 ms are up and lasts 100 ms. Counted from this
        // method's start, that is 300 to 400 ms, or 800 to 900 ms with one key.
        timelib::after(300, g.shared_from_this(), owned([this, plank] {
            setFigureLook(true);
            engine::transition::to(plank, {.props = {{"alpha", 0}}, .time = 100});
            timelib::after(100, plank, owned([this] { setFigureLook(false); }));
        }));
    })));
    if (oneKey)  // the plank's group grows while the hit waits
        engine::transition::to(fx, {.props = {{"xScale", 1.5}, {"yScale", 1.5}, {"y", fx->y - 40}}, .time = 500});

    buildPrestige(tapHintShown);
    const auto merged = gFunc::conbineFormat(awards);
    // A count of 0 straight after a punishment is taken as the sign that the model has gone on to
    // the next position.
    const bool done = d.fightTimes == 0;
    // Runs when the award effect is over. After a finishing hit this is the first time the strip,
    // figure and health bar take up the next prisoner; after other hits they are refreshed a
    // second time, which brings another taunt.
    auto effect = gUI::createAwardFullEffectFast(merged, owned([this, done, dropMask = life::with(mask, [](ui::MaskLayer& mk) {
                                                                   mk.removeSelf();
                                                               })] {
        if (done && m()->current()) openBroughtIn(m()->data.prisonerID);
        dropMask();
        if (figure_) figure_->isVisible = true;
        buildStrip();
        buildFigure();
        buildHp(true);
    }));
    root_->insert(effect);
    effect->name = "gAwardEffect";
    effect->x = engine::kContentWidth / 2;
    effect->y = engine::kContentHeight / 2;
    scatter(merged);

    // After a finishing hit the bar is run down to 0 by hand, because buildHp would read the next
    // prisoner's count from the model. The other parts wait for the callback above.
    if (done) {
        if (hpFront_ && hp_ && !hp_->isDead()) {
            hpFront_->setValue(0);
            hpBack_->transitionToValue(0, 1000);
            for (const auto& c : hp_->children())
                if (auto t = engine::as<engine::Text>(c); t && c->name == "txtHp") t->setText(prisonerHpText(0));
        }
        // Hides the finished prisoner while the effect plays; the callback then has buildFigure
        // put the next one in place.
        if (figure_) figure_->isVisible = false;
    } else {
        buildStrip();
        buildFigure();
        buildHp(true);
    }
    // The effect, the icons and the rebuilt groups were inserted after the mask and lie above it,
    // so it must come forward again to catch the taps.
    mask->toFront();
}

void prisonerView::scatter(const userModel::AwardList& awards) {
    auto layer = engine::display::newGroup(root_.get());
    layer->name = "gScatter";
    for (const auto& entry : awards) {
        // Entries whose first number is 1 burst into 3 to 10 icons, others get a single one. The
        // number is drawn for show and doesn't follow the amount awarded.
        const int64_t count = entry[0] == 1 ? fix::random(3, 10) : 1;
        for (int64_t i = 0; i < count; ++i) {
            auto icon = gUI::createAwardIcon(entry, 50);
            layer->insert(icon);
            icon->name = "icon";
            icon->x = engine::kContentWidth / 2;
            icon->y = engine::kContentHeight / 2;
            const double x = static_cast<double>(fix::random(50, 700));
            const double y = static_cast<double>(fix::random(975, 1075));
            engine::transition::to(icon, {.props = {{"x", x}, {"y", y}}, .time = 400});
        }
    }
    // The icons land after 400 ms and rest for two seconds; the layer then fades for 500 ms and is
    // gone at 2900 ms. No member holds it, so it has to remove itself here.
    timelib::after(2400, layer, [layer] {
        engine::transition::to(layer, {.props = {{"alpha", 0}}, .time = 500});
        timelib::after(500, layer, [layer] { layer->removeSelf(); });
    });
}

void prisonerView::openCard(int64_t position) {
    const auto& list = m()->data.hadPrisonerConfig;
    // Positions count from 1, as in the strip, and one outside the list opens nothing.
    if (position < 1 || position > static_cast<int64_t>(list.size())) return;
    const Prisoner p = list[static_cast<std::size_t>(position - 1)];
    auto dialog = gUI::openDialog({.parent = root_.get(), .name = "gPrisonerCard", .owner = owner()});
    auto box = gUI::createCommonBox(730, 530);
    dialog->panel->insert(box->root);
    box->root->x = box->root->y = 0;  // the panel is centred already
    if (auto close = box->root->findPath("btnClose")) dialog->closeOn(close);
    auto g = dialog->panel.get();
    named(engine::display::newImage(g, "assets/image/title/prisoner_card.png", 0, -225), "imgCardTitle");
    auto body = engine::display::newImage(
        g, "assets/image/map/npc_body/" + std::to_string(p.imageID) + ".png", -200, 20);
    if (body) {
        body->name = "imgBody";
        body->xScale = body->yScale = 0.85;
    }
    named(engine::display::newImage(g, "assets/image/prisoner/banner.png", -60, 10), "imgBanner");
    double y = -100;
    for (const auto& piece : prisonerViewModel::getSplitName(p.name)) {
        gUI::label(g, {.text = piece, .x = -60, .y = y, .size = 26, .anchorX = 0.5})->name = "txtName";
        y += 40;
    }
    // The rows on a dark plate of their own, readable over the box's art.
    ui::newSprite9Image({.path = "assets/image/image9/image4.png",
                         .width = 340,
                         .height = 280,
                         .edge = ui::Edge{20, 20, 20, 20},
                         .parent = g})
        ->name = "imgRows";
    // Centred at 185 with a width of 340, the plate covers x from 15 to 355 and so frames the
    // rows, which run from 30 to 330.
    for (const auto& c : g->children())
        if (c->name == "imgRows") {
            c->x = 185;
            c->y = -30;
        }
    double rowY = -140;
    // Both layouts end at x = 330. Beside a caption 120 wide the value starts at 150 and has 180
    // to wrap in; on its own line it starts at 30 and has 300. rowY is captured by reference and
    // carries the next row's place from call to call.
    auto row = [&](const std::string& label, const std::string& value, const char* colour, const char* name,
                   bool ownLine) {
        auto l = gUI::label(g, {.text = label, .x = 30, .y = rowY});
        const double x = ownLine ? 30 : 30 + l->width();
        if (ownLine) rowY += 36;
        auto v = fix::newText({.parent = g, .text = value, .width = 330 - x, .fontSize = 24});
        v->anchorX = 0;
        v->anchorY = 0;
        v->x = x;
        v->y = rowY - l->height() / 2;
        gColor::setColor(v.get(), colour);
        v->name = name;
        // A row takes at least 50, and a wrapped value 60 tall moves the next row down by 76, so
        // long texts don't run into it.
        rowY += std::max(50.0, v->height() + 16);
    };
    row("惩罚消耗：", std::to_string(p.needPrestige) + "名望", "lightWhite", "txtCost", false);
    // The final position gets no row for the limit, just as buildHp gives it no bar.
    if (!m()->isFinalPosition(position))
        row("惩罚上限：", std::to_string(p.maxTimes), "lightWhite", "txtMax", false);
    row("有几率获得：", prisonerViewModel::getAwardToStr(p.rewardFormat), "yellow", "txtReward", true);
}

void prisonerView::openBroughtIn(int64_t position) {
    const auto& list = m()->data.hadPrisonerConfig;
    if (position < 1 || position > static_cast<int64_t>(list.size())) return;
    // A reference is enough, since the closing callback below doesn't use p and the texts are set
    // before this method returns.
    const Prisoner& p = list[static_cast<std::size_t>(position - 1)];
    // The dialog's own pop-in is off because the picture brings its own entrance, a slide from y =
    // -100 with a fade.
    auto dialog = gUI::openDialog({.parent = root_.get(), .name = "gBroughtIn", .popIn = false, .owner = owner()});
    auto pic = engine::display::newGroup(dialog->panel.get());
    pic->name = "picture";
    named(engine::display::newImage(pic.get(), "assets/image/prisoner/popup_bg.png"), "imgBackdrop");
    if (auto body = engine::display::newImage(
            pic.get(), "assets/image/map/npc_body/" + std::to_string(p.imageID) + ".png", 0, 20))
        body->name = "imgBody";
    if (auto n = engine::display::newImage(
            pic.get(), "assets/image/num/23/" + std::to_string(position) + ".png", 0, -300))
        n->name = "imgNumber";
    auto line = engine::display::newGroup(pic.get());
    line->name = "gLine";
    line->y = 290;
    auto a = gUI::label(line.get(), {.text = "启禀大人，犯人"});
    auto b = gUI::label(line.get(), {.text = p.name + " ", .x = a->width(), .colour = "yellow"});
    b->name = "txtName";
    auto c = gUI::label(line.get(), {.text = "已押到！听候大人发落", .x = a->width() + b->width()});
    // The three labels stand end to end from x = 0, and the group moves back by half their total:
    // widths of 200, 100 and 300 give -300.
    line->x = -(a->width() + b->width() + c->width()) / 2;
    pic->y = -100;
    pic->alpha = 0;
    // The mask closes the dialog only once the 700 ms entrance is over, so an early tap on it
    // doesn't cut the picture short. isOpen covers a dialog that was closed by other means in the
    // meantime.
    engine::transition::to(pic, {.props = {{"y", 0}, {"alpha", 1}},
                                 .time = 700,
                                 .onComplete = life::with(dialog, [](gUI::Dialog& d) {
                                     if (d.isOpen()) d.closeOn(d.mask);
                                 })});
}

REGISTER_SCREEN("map.prisonerView", prisonerView, prisonerViewModel, .enter = "100200",
                .modelLife = ModelLife::Run);

}  // namespace scene::map
