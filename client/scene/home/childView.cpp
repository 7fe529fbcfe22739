/*
 * Shows the player's minor children as a list of seats, with a card for the selected one, and runs
 * naming, training, restoring, the exam and seat building from there. The selection is a seat
 * number counted from 1 in the model, and selected() turns it into a child each time. Actions send
 * a request through the model and then redraw with refreshViewState, or with createMainView when
 * the selection is set anew. The card owns the one-second vitality timer, so rebuilding it
 * replaces the timer as well. The attributes and vitality noted while building the card are what
 * later changes are measured against.
 */
#include "scene/home/childView.h"

#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/childView.json";
constexpr const char* kArt = "assets/image/wives/child/";
// With rows 100 high, five seats fit into the visible 500; buildList relies on this to decide when
// to scroll.
constexpr double kListW = 700, kListH = 500, kRowH = 100;
constexpr int kVitalityItem = childViewModel::kVitalityProp;
constexpr const char* kBoy = "a9cfff";
constexpr const char* kGirl = "ffafbc";
constexpr const char* kUnnamed = "c40d00";

std::string art(const std::string& name) {
    return std::string(kArt) + name;
}

std::string n(int64_t v) {
    return numlib::toText(v);
}

int64_t vitalityMax() {
    return userModel::getVitalityMax().value_or(0);
}

// Below level 5 all children share one voice. After that the ID picks one of twenty: 47 % 20 + 1
// gives child8, and 40 gives child1.
std::string voiceOf(const childModel::Child& c) {
    return c.lv < 5 ? "child0" : "child" + std::to_string(c.childID % 20 + 1);
}

// Tests for at least the maximum, so a level above it also counts as finished.
bool atCap(const childModel::Child& c) {
    return c.lv >= c.getMaxLV();
}

// When none is held there is no entry in the map. A blank prop with just the ID is made then, so
// the dialogs can still show the item.
propModel::Prop vitalityItem() {
    auto it = userModel::data.props.find(kVitalityItem);
    if (it != userModel::data.props.end()) return it->second;
    auto p = propModel::create();
    p.setPropID(kVitalityItem);
    return p;
}

// The gain of attribute i rising from the figure and fading.
void floatGain(engine::Group* parent, int i, int64_t gain) {
    auto up = ui::newGroup(parent);
    up->name = "gGain" + std::to_string(i);
    up->x = 230;
    up->y = 520;
    fix::newImage(up.get(), art("gainBg.png"), 10, 0);
    fix::newImage(up.get(), art("attr" + std::to_string(i) + ".png"), -40, 0);
    gUI::label(up.get(), {.name = "txtGain", .text = "+" + n(gain), .size = 28});
    // Rises 120 units, from 520 to 400, while it fades, and then removes itself, so nobody has to
    // keep track of it.
    engine::transition::to(up, {.props = {{"y", 400}, {"alpha", 0}},
                                .time = 1500,
                                .onComplete = life::with(up, [](ui::Group& u) { u.removeSelf(); })});
}

}  // namespace

std::shared_ptr<childViewModel> childView::m() {
    return model<childViewModel>();
}

// Null when the selection is a free seat or lies past the list, so every caller has to check. The
// list is fetched on each call because a reply can change it; code that waits for a reply keeps
// the childID and not this pointer.
childModel::Child* childView::selected() {
    const auto minors = childViewModel::getMinorList();
    const int k = m()->data.selectIndex;
    return k >= 1 && k <= static_cast<int>(minors.size()) ? minors[static_cast<std::size_t>(k - 1)] : nullptr;
}

// Forgets the channel after stopping it, so a second call does not stop a channel that may be
// playing something else by then.
void childView::stopVoice() {
    if (voice_) gMusic::stopChannel(voice_);
    voice_.reset();
}

// Picks the starting seat: the one getFirstCanTransIndex gives, unless the caller passes a
// childID. A childID that is not found falls back to seat 1.
void childView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    nodes.btnClose->_onRelease = owned([this](const engine::Event&) {
        stopVoice();
        gMusic::playEffect("button");
        gFunc::gotoScene("home.homeView");
    });
    int seat = childViewModel::getFirstCanTransIndex();
    if (params.has("childID") && params.values["childID"].is_number_integer())
        seat = childViewModel::getchildIdIndex(params.values["childID"].get<int>()).value_or(1);
    createMainView(seat);
}

// Selects a seat and draws everything. The index must be set first, since both the voice and the
// card go through selected().
void childView::createMainView(int seat) {
    m()->data.selectIndex = seat;
    stopVoice();
    if (auto* c = selected()) voice_ = gMusic::playEffect(voiceOf(*c));
    // This method runs again after an exam, so the old rule button is removed before a new one
    // goes in.
    common::cleanGroups(nodes.gRule.get(), 0);
    auto rule = gUI::createRuleBtn(6);
    rule->name = "btnRule";
    nodes.gRule->insert(rule);
    refreshViewState();
}

// Redraws from the present data with the selection unchanged and without playing the voice again.
// It destroys the old card and list, so callers must not keep objects from them.
void childView::refreshViewState() {
    const auto minors = childViewModel::getMinorList();
    nodes.txtSeat->setText("当前席位：" + n(static_cast<int64_t>(minors.size())) + "/" + n(userModel::data.childSeat));
    buildList();
    buildCard();
    buildOneKey();
}

// Builds the card from nothing each time. Emptying the group drops the former card together with
// the timer tied to it.
void childView::buildCard() {
    common::cleanGroups(nodes.gCard.get(), 0);
    card_ = ui::newGroup(nodes.gCard.get().get());
    card_->name = "card";
    auto* g = card_.get();
    // Reset before the early return, so that without a selected child afterTraining finds no bar
    // and skips its animation.
    bar_.reset();
    auto* c = selected();
    if (!c) {
        gUI::label(g, {.name = "txtHint",
                       .text = "随机传唤，宠幸红颜知己可触发生子",
                       .x = 375,
                       .y = 420,
                       .size = 28,
                       .anchorX = 0.5});
        return;
    }
    // The attributes as the card shows them. afterTraining subtracts them from the new ones, so it
    // has to do that before the next card overwrites them.
    noted_ = {c->force, c->brains, c->political, c->charm};
    // A child without a known mother simply lacks these two lines.
    if (const auto* mother = c->getMommy()) {
        gUI::label(g, {.name = "txtMother", .text = "母亲：" + mother->name, .x = 40, .y = 170, .size = 26});
        gUI::label(g, {.name = "txtFavor",
                       .text = "亲密：" + n(mother->favor) + "   (亲密度影响孩子升级属性)",
                       .x = 40,
                       .y = 208,
                       .size = 26});
    }
    cardBubble(g, *c);
    cardFigure(g, *c);
    cardName(g, *c);
    cardStats(g, *c);
    cardProgress(g, *c);
    cardAction(g, *c);
    cardTick(*c);
}

void childView::cardBubble(engine::Group* g, const childModel::Child& c) {
    // The speech bubble; a tap pops it in again.
    auto bubble = ui::newGroup(g);
    bubble->name = "gBubble";
    bubble->x = 210;
    bubble->y = 292;
    fix::newImage(bubble.get(), art("bubble.png"));
    // Children below level 5 share one fixed line; older ones get a text chosen by their ID.
    auto line = fix::newText({.parent = bubble.get(), .text = c.lv < 5 ? "呜哇，呜哇~~~" : childModel::spaeckText(c.childID),
                              .width = 300, .fontSize = 22, .align = engine::TextAlign::Center});
    line->name = "txtSpeak";
    gColor::setColorHex(line.get(), "4a2a10");
    // Holds the bubble weakly: the press area inside the bubble keeps this function, and a strong
    // pointer would make the bubble keep itself alive.
    auto popIn = [weak = std::weak_ptr<ui::Group>(bubble)] {
        auto b = weak.lock();
        if (!b) return;
        b->xScale = b->yScale = 0.3;
        engine::transition::to(b, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 200});
    };
    popIn();
    ui::newPressArea(bubble.get(), "btnBubble", 320, 110)->_onRelease = owned([popIn](const engine::Event&) { popIn(); });
}

void childView::cardFigure(engine::Group* g, const childModel::Child& c) {
    auto body = childModel::createChildBody({}, &c);
    if (!body) return;
    body->name = "imgBody";
    g->insert(body);
    body->x = 210;
    body->y = 462;
    // Between the speech bubble and the vitality row.
    const double h = body->height();
    // Only shrinks: a figure 440 high is scaled by 0.5 to 220, while a smaller one keeps its size.
    if (h > 220) body->xScale = body->yScale = 220 / h;
}

void childView::cardName(engine::Group* g, const childModel::Child& c) {
    const bool unnamed = c.nickName.empty();
    // The red of an unnamed child reads on a light plate.
    if (unnamed) fix::newImage(g, art("namePlate.png"), 560, 265)->name = "imgNamePlate";
    auto name = gUI::label(g, {.name = "txtName",
                               .text = unnamed ? "请大人赐名" : c.nickName,
                               .x = 560,
                               .y = 265,
                               .size = 32,
                               .anchorX = 0.5});
    gColor::setColorHex(name.get(), unnamed ? kUnnamed : (c.sex == 1 ? kBoy : kGirl));
    // An unnamed child gets no underline and no tap area on its name; it is named through the
    // action button instead.
    if (unnamed) return;
    auto rule = fix::newImageRect(g, art("underline.png"), std::max(40.0, name->width()), 3);
    rule->name = "imgUnderline";
    rule->x = 560;
    rule->y = 285;
    // At least 80 wide, so that a very short name can still be hit.
    auto tap = ui::newPressArea(g, "btnName", std::max(80.0, name->width()), 50);
    tap->x = 560;
    tap->y = 265;
    // Keeps the ID and looks the child up at the tap, since the child may have left the map after
    // the card was drawn.
    tap->_onRelease = owned([this, id = c.childID](const engine::Event&) {
        gMusic::playEffect("button");
        auto it = userModel::data.childs.find(id);
        if (it != userModel::data.childs.end() && it->second) openName(*it->second);
    });
}

void childView::cardStats(engine::Group* g, const childModel::Child& c) {
    const double x = 430;
    gUI::label(g, {.name = "txtLv",
                   .text = "等级：" + n(c.lv) + "/" + n(c.getMaxLV()),
                   .x = x,
                   .y = 320,
                   .size = 26});
    gUI::label(g, {.name = "txtAttr", .text = "属性：" + n(c.getTotalAttr()), .x = x, .y = 358, .size = 26});
    gUI::label(g, {.name = "txtForce", .text = "武力：" + n(c.force), .x = x, .y = 396, .size = 26});
    gUI::label(g, {.name = "txtBrains", .text = "智力：" + n(c.brains), .x = x, .y = 434, .size = 26});
    gUI::label(g, {.name = "txtPolitical", .text = "政治：" + n(c.political), .x = x, .y = 472, .size = 26});
    gUI::label(g, {.name = "txtCharm", .text = "魅力：" + n(c.charm), .x = x, .y = 510, .size = 26});
}

// The vitality row and the experience bar.
void childView::cardProgress(engine::Group* g, const childModel::Child& c) {
    const bool capped = atCap(c);
    auto vit = ui::newGroup(g);
    vit->name = "gVitality";
    // Hidden and not left out at the maximum level, because drawVitality looks this group up by
    // name and fills it either way.
    vit->isVisible = !capped;
    gUI::label(vit.get(), {.name = "txtVitality", .text = "活力：", .x = 40, .y = 600, .size = 26});
    // Must come after the group exists: drawVitality finds it under card_ and returns without
    // drawing when it is missing.
    drawVitality(c);

    auto barBg = fix::newImage(g, art("expBg.png"), 375, 650);
    barBg->name = "imgExpBg";
    auto fill = fix::newImage(g, art("expBar.png"), 375, 650);
    fill->name = "imgExp";
    bar_ = gUI::pakProgress(fill);
    // The experience is measured against what the next level needs. With 30 of 120 the bar stands
    // at 25. At the maximum level it is full; without a usable need it stays empty and the text
    // ends in Max.
    const auto need = c.getNeedExp(c.lv + 1);
    std::string expText = "经验:" + n(c.exp) + "/";
    if (capped) {
        expText = "经验:Max";
        bar_->setValue(100);
    } else if (need && *need > 0) {
        expText += n(*need);
        bar_->setValue(static_cast<double>(c.exp) / static_cast<double>(*need) * 100);
    } else {
        expText += "Max";
        bar_->setValue(0);
    }
    gUI::label(g, {.name = "txtExp", .text = expText, .x = 375, .y = 650, .size = 22, .anchorX = 0.5});
}

void childView::cardAction(engine::Group* g, const childModel::Child& c) {
    // Each later rule replaces the earlier ones.
    std::string action = "培养";
    // An unnamed child without vitality therefore offers restoring, and naming comes back once it
    // has some. A child at its maximum level offers the exam whatever else holds.
    if (c.nickName.empty()) action = "赐名";
    if (c.trainTimes <= 0) action = "恢复";
    if (atCap(c)) action = "科举";
    const int id = c.childID;
    auto btn = gUI::createCommonButtonNew(
        {.text = action, .width = 200.0, .height = 66.0, .btnType = 117, .parent = g});
    btn->name = "btnAction";
    btn->x = 560;
    btn->y = 585;
    // The handler goes by the label drawn on the button. That stays right because a change of
    // vitality redraws the screen, and the label with it.
    btn->btn->_onRelease = owned([this, action, id](const engine::Event&) {
        auto it = userModel::data.childs.find(id);
        if (it == userModel::data.childs.end() || !it->second) return;
        // Leaves before the button sound because train() plays it itself.
        if (action == "培养") return train();
        gMusic::playEffect("button");
        if (action == "赐名") return openName(*it->second);
        if (action == "恢复") return restore(id);
        exam(id);
    });
}

// The vitality tick: a changed count refreshes the whole screen.
void childView::cardTick(const childModel::Child& c) {
    lastVitality_ = c.trainTimes;
    // Above the maximum no timer is started. At exactly the maximum it still runs.
    if (c.trainTimes > vitalityMax()) return;
    // Tied to card_, so it stops when the card is replaced; each card starts its own, and two
    // never run side by side.
    timelib::every(1000, card_, owned([this, id = c.childID](const engine::timer::TimerEvent&) {
        auto it = userModel::data.childs.find(id);
        if (it == userModel::data.childs.end() || !it->second) return;
        auto& child = *it->second;
        // Updates the child in place, so the count has to be compared with lastVitality_ to notice
        // a change.
        childViewModel::calTrainTime(child);
        const bool changed = child.trainTimes != lastVitality_;
        lastVitality_ = child.trainTimes;
        // The button, the list row and the one-key button all depend on the count, hence the full
        // redraw. It replaces this card, so nothing may touch the card after it.
        if (changed) return refreshViewState();
        // With the count unchanged only the dots and the countdown are drawn again, which keeps
        // the time moving.
        drawVitality(child);
    }));
}

// Called while the card is built and on every tick. It returns quietly when there is no card or no
// vitality group in it.
void childView::drawVitality(const childModel::Child& c) {
    auto vit = card_ ? card_->findPath("gVitality") : nullptr;
    auto* g = vit ? vit->asGroup() : nullptr;
    if (!g) return;
    // Only these two are replaced; the caption of the row stays.
    for (const char* old : {"gDots", "txtCountdown"})
        if (auto o = g->findPath(old)) o->removeSelf();
    auto dots = ui::newGroup(g);
    dots->name = "gDots";
    const int64_t cap = vitalityMax();
    // Dots stand 34 apart from x = 130. With a maximum of 3 they are at 130, 164 and 198, and the
    // countdown starts at 232. With 2 points left the first two are lit.
    for (int64_t i = 1; i <= cap; ++i) {
        auto dot = fix::newImage(dots.get(), art(i <= c.trainTimes ? "dotOn.png" : "dotOff.png"),
                                 130 + static_cast<double>(i - 1) * 34, 600);
        dot->name = "dot" + std::to_string(i);
    }
    // The countdown shows only at zero vitality. With the last gain at 1000 and the clock at 4000,
    // 1000 + 10800 - 4000 leaves 7800.
    if (c.trainTimes <= 0) {
        // A last gain ahead of our clock is the clocks disagreeing: never more than one interval.
        const auto left = std::clamp(static_cast<double>(c.trainTime + 10800 - timelib::getCurTime()), 0.0, 10800.0);
        gUI::label(g, {.name = "txtCountdown",
                       .text = "(" + timelib::format(left) + ")",
                       .x = 130 + static_cast<double>(cap) * 34,
                       .y = 600,
                       .size = 22});
    }
}

void childView::buildList() {
    common::cleanGroups(nodes.gList.get(), 0);
    // The upper limit bounds the work, because every row is built at once. fillSeat applies the
    // same clamp, and the two must agree on which row comes after the seats.
    const int seats = static_cast<int>(std::clamp<int64_t>(userModel::data.childSeat, 0, 1000));
    const int minors = static_cast<int>(childViewModel::getMinorList().size());
    // When there is a price for another seat, one more row is added. With 5 seats and 3 minors,
    // rows 1 to 3 show children, 4 and 5 are free and 6 builds a seat; without a price the list
    // ends at 5.
    const bool extendable = childViewModel::nextSeatPrice().has_value();
    // Free seats and the building row use different layouts but the same nodes, so both go to
    // fillSeat, which tells them apart by the row number.
    const auto seat = [this](const char* layout) {
        return ui::RowTemplate<SeatRowNodes>{layout, owned([this](ui::Row<SeatRowNodes>& row, int k) {
                                                 fillSeat(row, row.nodes, k);
                                             })};
    };
    // Seats by kind: a minor's, a free one, and the row that builds one more after them; few
    // enough to build them all.
    list_ = ui::newListView(
        {.name = "seatList", .width = kListW, .height = kListH, .cellHeight = kRowH,
         .count = seats + (extendable ? 1 : 0), .rowName = "seat", .buildAll = true},
        ui::RowKinds{.kinds = {ui::RowTemplate<MinorSeatNodes>{"assets/json/child/seatRow.json",
                                                               owned([this](ui::Row<MinorSeatNodes>& row, int k) {
                                                                   fillMinor(row, row.nodes, k);
                                                               })},
                               seat("assets/json/child/seatFreeRow.json"), seat("assets/json/child/seatExtendRow.json")},
                     .kindOf = [seats, minors](int k) { return k > seats ? 3 : k > minors ? 2 : 1; }});
    nodes.gList->insert(list_);
    // The selected row comes into view: a row below the visible part rises to its bottom edge.
    const int chosen = m()->data.selectIndex;
    // Seat 7 ends at 700, so the list moves to 500 - 700 = -200. Seats 1 to 5 end within the
    // visible part and cause no scrolling.
    const double bottom = kRowH * chosen;
    if (chosen >= 1 && chosen <= seats && bottom > kListH) list_->scrollToPosition({.y = kListH - bottom, .time = 200});
}

// Fills what all kinds of row have in common: the selection mark and the tap. fillMinor calls it
// first and then adds the child's own texts.
void childView::fillSeat(engine::DisplayObject& row, SeatRowNodes& seat, int k) {
    const int seats = static_cast<int>(std::clamp<int64_t>(userModel::data.childSeat, 0, 1000));
    if (k > seats) {
        // The row after the seats builds one more.
        row.name = "seatExtend";
        seat.imgS->isVisible = false;
        seat.btn->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            extend();
        });
        return;
    }
    seat.imgS->isVisible = k == m()->data.selectIndex;
    // A tap changes the selection and rebuilds only the card. The list stays as it is, with its
    // scroll position, and its rows are handed to setLight along with the new seat.
    seat.btn->_onRelease = owned([this, k](const engine::Event&) {
        gMusic::playEffect("button");
        m()->data.selectIndex = k;
        stopVoice();
        std::vector<engine::ObjectPtr> entries;
        // Bounded by the seats owned, so the building row is not among them, and by the rows that
        // the list has.
        for (int i = 1; i <= userModel::data.childSeat && i <= list_->count(); ++i)
            if (auto r = list_->rowAt(i)) entries.push_back(r);
        childViewModel::setLight(k, entries);
        buildCard();
    });
}

void childView::fillMinor(engine::DisplayObject& row, MinorSeatNodes& seat, int k) {
    fillSeat(row, seat, k);
    const auto minors = childViewModel::getMinorList();
    // Guards the access below in case the minors have become fewer since the row kinds were
    // decided.
    if (k > static_cast<int>(minors.size())) return;
    const auto& c = *minors[static_cast<std::size_t>(k - 1)];
    const bool unnamed = c.nickName.empty();
    const char* colour = c.sex == 1 ? kBoy : kGirl;
    // Empties the plate first, so filling the row again for a child that has a name by then does
    // not leave the old plate.
    common::cleanGroups(seat.gPlate.get(), 0);
    if (unnamed) fix::newImage(seat.gPlate.get().get(), art("namePlate.png"))->name = "imgNamePlate";
    seat.txtName->setText(unnamed ? "请大人赐名" : c.nickName);
    gColor::setColorHex(seat.txtName.get().get(), unnamed ? kUnnamed : colour);
    seat.txtLv->setText("等级:" + n(c.lv) + "/" + n(c.getMaxLV()));
    gColor::setColorHex(seat.txtLv.get().get(), colour);
    // At the maximum level vitality no longer matters, so the row says that the child awaits the
    // exam.
    seat.txtVitality->setText(atCap(c) ? "等待科举" : "活力:" + n(c.trainTimes) + "/" + n(vitalityMax()));
    gColor::setColorHex(seat.txtVitality.get().get(), colour);
}

// Shows at most one thing: the hint that more seats are needed, the training button or the
// restoring button. Training wins when both are possible, and with neither the group stays empty.
void childView::buildOneKey() {
    common::cleanGroups(nodes.gOneKey.get(), 0);
    if (userModel::sceneData.oneKeySwitch.oneKeyChild != 1) return;
    auto* g = nodes.gOneKey.get().get();
    if (!userModel::checkLimit(3, userModel::data.childSeat)) {
        gUI::label(g, {.name = "txtLimit", .text = "*席位达5个解锁一键培养", .size = 24});
        return;
    }
    const bool train = childViewModel::isCanTrain();
    if (!train && !childViewModel::isCanRestore()) return;
    auto btn = gUI::createCommonButtonNew(
        {.text = train ? "一键培养" : "一键恢复", .width = 200.0, .height = 66.0, .btnType = 117, .parent = g});
    btn->name = train ? "btnOneKey" : "btnOneRestore";
    btn->x = 100;
    // Keeps the choice made when the button was drawn, so the action always fits its label.
    btn->btn->_onRelease = owned([this, train](const engine::Event&) {
        gMusic::playEffect("button");
        train ? oneKeyTrain() : oneKeyRestore();
    });
}

// Serves both the first name and a later change. A first name starts from a generated suggestion,
// a change from the present name.
void childView::openName(const childModel::Child& c) {
    const bool first = c.nickName.empty();
    auto dialog = gUI::rename({.birth = first ? 1 : 2,
                               .childID = c.childID,
                               .defaultName = first ? gFunc::getName() : c.nickName,
                               .onComplete = owned([this, first](const std::string&, const std::function<void()>&) {
                                   // The dialog is found by name because this handler is created
                                   // before the dialog itself exists.
                                   if (auto d = view()->findPath("renameDialog")) d->removeSelf();
                                   gUI::toast(first ? "赐名成功！" : "改名成功！");
                                   refreshViewState();
                               })});
    if (dialog) {
        dialog->name = "renameDialog";
        view()->insert(dialog);
    }
}

// The ID, level and vitality are copied before the request, since the reply may change the child
// and afterTraining needs the state from before.
void childView::train() {
    gMusic::playEffect("button");
    auto* c = selected();
    if (!c) return;
    const int id = c->childID, lvBefore = c->lv;
    const int64_t vitBefore = c->trainTimes;
    m()->reqCultivate(owned([this, id, lvBefore, vitBefore](const gNet::Reply&) {
                          // For a single training a miracle is reported as a number, and only a
                          // value above 0 counts; oneKeyTrain gets an array instead.
                          const auto& mir = m()->data.miracle;
                          afterTraining(id, lvBefore, vitBefore, mir.is_number() && mir.get<double>() > 0, {});
                      }),
                      id);
}

// Shared end of single and one-key training: celebrates a level gained, runs the bar to its new
// place, then redraws. On every path it calls then, if given, and only after the redraw, so then
// may rely on the new list.
void childView::afterTraining(int childID, int lvBefore, int64_t vitalityBefore, bool miracle,
                              std::function<void()> then) {
    if (miracle) gUI::miracle(4);
    auto* c = selected();
    const auto minors = childViewModel::getMinorList();
    // The player may have picked another seat during the request, or the child may no longer be a
    // minor. The effects would then belong to the wrong card, so only the redraw is done.
    if (m()->data.selectIndex > static_cast<int>(minors.size()) || !c || c->childID != childID) {
        refreshViewState();
        if (then) then();
        return;
    }
    const bool rose = c->lv > lvBefore;
    if (rose && vitalityBefore > 0) {
        gMusic::playEffect("get");
        levelUpBanner();
        // Must be taken before any refreshViewState, which notes the new values. With a force of
        // 12 noted and 15 now, the gain is 3.
        const int64_t gains[4] = {c->force - noted_.force, c->brains - noted_.brains,
                                  c->political - noted_.political, c->charm - noted_.charm};
        for (int i = 1; i <= 4; ++i) {
            // The four gains start 300 ms apart, at 300, 600, 900 and 1200 ms. Each is copied into
            // its timer, as the noted values will have changed by then.
            timelib::after(300.0 * i, owner(), owned([this, i, gain = gains[i - 1]] { floatGain(view().get(), i, gain); }));
        }
    }
    // At the maximum level, or when there is no bar, there is nothing to animate.
    if (atCap(*c) || !bar_) {
        refreshViewState();
        if (then) then();
        return;
    }
    // Takes the input during the short animation and also carries its timer, so removing the mask
    // would end both.
    auto block = ui::newMaskLayer(view().get());
    block->name = "trainBlock";
    double to = 0;
    // After a level gained the bar runs full, and the redraw then shows the share within the new
    // level. Otherwise it goes to the new share directly, or to 0 when no need is known.
    if (rose) {
        to = 100;
    } else if (auto need = c->getNeedExp(c->lv + 1); need && *need > 0) {
        to = static_cast<double>(c->exp) / static_cast<double>(*need) * 100;
    }
    // A copy of the pointer, because a redraw during the animation replaces bar_.
    auto bar = bar_;
    const double from = bar->value();
    auto step = std::make_shared<int>(0);
    constexpr int kFrames = 6;
    // Weak, so that the timer's function does not keep the mask it is tied to alive.
    std::weak_ptr<ui::MaskLayer> weakBlock = block;
    timelib::every(100.0 / kFrames, block,
                   owned([this, bar, from, to, step, weakBlock, then](const engine::timer::TimerEvent&) {
                       ++*step;
                       // Six equal steps within about 100 ms: from 20 to 50 the bar goes 25, 30,
                       // 35, 40, 45, 50.
                       bar->setValue(from + (to - from) * *step / kFrames);
                       if (*step < kFrames) return;
                       if (auto b = weakBlock.lock()) b->removeSelf();
                       refreshViewState();
                       if (then) then();
                   }),
                   kFrames);
}

// The text comes in from 100 to 600 ms and leaves from 900 to 1400 ms. The light brightens, dims
// from 500 ms and fades out from 1400 to 1700 ms. Being the last to end, that fade removes the
// whole banner; lengthening another part means moving the removal too.
void childView::levelUpBanner() {
    gMusic::playEffect("up_success");
    auto banner = ui::newGroup(view().get());
    banner->name = "gLevelUp";
    // Over the figure, clear of the card's buttons.
    banner->x = 210;
    banner->y = 440;
    auto light = fix::newImage(banner.get(), art("lightSmall.png"));
    light->name = "imgLight";
    light->alpha = 0;
    auto tip = fix::newImage(banner.get(), art("levelUp.png"), 0, 120);
    tip->name = "imgLevelUp";
    tip->alpha = 0;
    namespace tr = engine::transition;
    tr::to(light, {.props = {{"alpha", 0.8}}, .time = 500});
    tr::to(light, {.props = {{"alpha", 0.5}}, .time = 500, .delay = 500});
    tr::to(tip, {.props = {{"y", 0}, {"alpha", 1}}, .time = 500, .delay = 100});
    tr::to(tip, {.props = {{"y", -120}, {"alpha", 0}}, .time = 500, .delay = 900});
    tr::to(light, {.props = {{"alpha", 0}},
                   .time = 300,
                   .delay = 1400,
                   .onComplete = life::with(banner, [](ui::Group& b) { b.removeSelf(); })});
}

// Trains all minors in one request, but the level and bar effects are shown only for the selected
// one. Without a selected child the ID is 0 and afterTraining does no more than redraw.
void childView::oneKeyTrain() {
    if (childViewModel::getMinorList().empty()) return void(gUI::toast("无可培养子嗣"));
    auto* c = selected();
    const int id = c ? c->childID : 0, lvBefore = c ? c->lv : 0;
    const int64_t vitBefore = c ? c->trainTimes : 0;
    m()->reqOneKey(owned([this, id, lvBefore, vitBefore](const childViewModel::OneKeyResults& result) {
        const auto& mir = m()->data.miracle;
        const bool miracle = mir.is_array() && !mir.empty();
        // Passed as then, so the tips are placed after the redraw, on rows that belong to the new
        // list.
        afterTraining(id, lvBefore, vitBefore, miracle, owned([this, result] {
                          // Tips float over the rows of the minors that were trainable.
                          const auto minors = childViewModel::getMinorList();
                          for (std::size_t k = 0; k < minors.size(); ++k) {
                              auto it = result.find(minors[k]->childID);
                              if (it == result.end()) continue;
                              const auto& r = it->second;
                              // Judged by the state before the training: a child without vitality,
                              // at its maximum level or without a name gets no tip.
                              if (r.trainTimesBefore <= 0 || r.lvBefore >= minors[k]->getMaxLV() ||
                                  r.nickName.empty())
                                  continue;
                              auto row = list_ ?     list_->rowAt(static_cast<int>(k + 1)) : nullptr;
                              if (!row) continue;
                              gMusic::playEffect("up_success");
                              // The tip hangs on the view and not on the row, so the row's place
                              // is converted first. It stays above the list and is not clipped
                              // with it.
                              const auto at = row->localToContent(0, 0);
                              auto tip = ui::newGroup(view().get());
                              tip->name = "gTip" + std::to_string(k + 1);
                              tip->x = at.x + 290;
                              tip->y = at.y;
                              // A child that gained at least one level gets a different picture
                              // from one that was only trained.
                              fix::newImage(tip.get(), art(r.levels > 0 ? "tipLevel.png" : "tipTrain.png"));
                              engine::transition::to(
                                  tip, {.props = {{"y", at.y - 50}, {"alpha", 0}},
                                        .time = 1000,
                                        .onComplete = life::with(tip, [](ui::Group& t) { t.removeSelf(); })});
                          }
                      }));
    }));
}

void childView::oneKeyRestore() {
    const int64_t need = childViewModel::getRestoreNeedValue();
    // Every restorable minor below 0: nothing to restore, nothing to ask for.
    if (need <= 0) return void(gUI::toast("无可培养子嗣"));
    gUI::createItemFrameNew({.prop = vitalityItem(),
                             .num = need,
                             .text1 = "是否消耗",
                             .text2 = "一键恢复活力",
                             .okListener = owned([this, need] {
                                 // Sends the need shown in the dialog, so the player confirms
                                 // exactly that number.
                                 m()->reqOneRestore({.propID = kVitalityItem, .needValue = need}, owned([this] {
                                                        gUI::toast("恢复成功！");
                                                        refreshViewState();
                                                    }));
                             })});
}

void childView::restore(int childID) {
    gUI::createItemFrameNew({.prop = vitalityItem(),
                             .num = int64_t{1},
                             .text1 = "是否使用",
                             .text2 = "恢复活力？",
                             .okListener = owned([this, childID] {
                                 // Checked on confirming and not before, so the dialog opens even
                                 // when none is held.
                                 if (childViewModel::propNumber(kVitalityItem) <= 0)
                                     return void(gUI::toast("道具不足！"));
                                 m()->reqRecoverVitality(owned([this] {
                                                             gUI::toast("恢复成功！");
                                                             refreshViewState();
                                                         }),
                                                         childID, kVitalityItem);
                             })});
}

void childView::exam(int childID) {
    m()->reqAdult(owned([this, childID](const gNet::Reply&) { adultReveal(childID); }), childID);
}

// Draws the grown child over the screen. The child is looked up again because the reply arrives
// later; when it is gone, the screen goes straight back to seat 1.
void childView::adultReveal(int childID) {
    auto it = userModel::data.childs.find(childID);
    if (it == userModel::data.childs.end() || !it->second) return createMainView(1);
    const auto& c = *it->second;
    gMusic::playEffect("get1");
    auto reveal = gUI::openOverlay({.parent = view().get(), .name = "adultReveal", .maskAlpha = 0.8});
    auto g = ui::newGroup(reveal->panel.get());
    g->name = "gReveal";
    g->alpha = 0;
    fix::newImage(g.get(), art("light.png"), 375, 420)->name = "imgLight";
    if (auto body = childModel::createChildBody({}, &c)) {
        body->name = "imgBody";
        g->insert(body);
        body->x = 375;
        body->y = 450;
        // Larger than on the card but with the same rule: a figure 840 high is halved to 420, and
        // a smaller one is left alone.
        if (body->height() > 420) body->xScale = body->yScale = 420 / body->height();
    }
    fix::newImage(g.get(), art("id/" + std::to_string(c.identityID) + ".png"), 375, 700)->name = "imgRank";
    fix::newImage(g.get(), art("adultTitle.png"), 375, 180)->name = "imgTitle";
    gUI::label(g.get(),
               {.name = "txtName", .text = c.nickName, .x = 375, .y = 770, .size = 34, .anchorX = 0.5});
    // Collected first and placed by index, so without a mother the other lines move up and leave
    // no gap. They start at 830 and stand 44 apart: 830, 874, 918 and so on.
    std::vector<std::string> lines;
    if (const auto* mother = c.getMommy()) lines.push_back("母   亲：" + mother->name);
    lines.push_back("总属性：" + n(c.getTotalAttr()));
    lines.push_back("武   力：" + n(c.force));
    lines.push_back("智   力：" + n(c.brains));
    lines.push_back("政   治：" + n(c.political));
    lines.push_back("魅   力：" + n(c.charm));
    for (std::size_t i = 0; i < lines.size(); ++i)
        gUI::label(g.get(), {.name = "txtLine" + std::to_string(i + 1),
                             .text = lines[i],
                             .x = 260,
                             .y = 830 + 44 * static_cast<double>(i),
                             .size = 28});
    engine::transition::to(g, {.props = {{"alpha", 1}}, .time = 1500});
    // Closing is offered from 100 ms after the fade-in.
    timelib::after(1600, owner(),
                   life::with(reveal, owned([this](gUI::Dialog& shown) {
                                  auto close =
                                      ui::newPressArea(shown.panel.get(), "btnCloseReveal", ui::_W, ui::_H);
                                  // A press area is placed by its centre, so half the width and
                                  // height make it cover the whole screen.
                                  close->x = ui::_W / 2;
                                  close->y = ui::_H / 2;
                                  close->_onRelease = life::with(
                                      shown, owned([this](gUI::Dialog& open, const engine::Event&) {
                                          gMusic::playEffect("button");
                                          open.closeNow();
                                          // The overlay closes first. Seat 1 is then selected
                                          // because the old selection may now point at another
                                          // child or at nothing.
                                          createMainView(1);
                                      }));
                              })));
}

// Without a next price there is nothing left to build. The price is fixed here, so the dialog, the
// check and the player's consent all refer to the same cost.
void childView::extend() {
    auto price = childViewModel::nextSeatPrice();
    if (!price) return;
    const int64_t cost = *price;
    gUI::createItemFrameNew({.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold},
                             .num = cost,
                             .text1 = "是否使用",
                             .text2 = "扩建席位？",
                             .okListener = owned([this, cost] {
                                 // Compared with the gold held when the player confirms. If it is
                                 // short, the way leads to the recharge and no request is sent.
                                 if (cost > userModel::data.gold) return void(gUI::gotoRecharge());
                                 m()->reqExtension(owned([this] {
                                     gUI::toast("扩建成功！");
                                     refreshViewState();
                                 }));
                             })});
}

REGISTER_SCREEN("home.childView", childView, childViewModel, .layout = kLayout);

}  // namespace scene::home
