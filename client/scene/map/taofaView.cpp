/*
 * Draws the expedition's main screen and leads the player from a card through the fight to the
 * next wave. The frame with its buttons is built once, while the groups top_ and mid_ are emptied
 * and redrawn from the view model and userModel at each refresh. A pressed card sends the request,
 * the reply updates the model, the battle is played with the figures noted beforehand, and its end
 * redraws the screen. The one-key path ends in the same animated redraw. Fighting and opening the
 * one-key chooser first ask refused(), since the cards shown belong to one day only.
 */
#include "scene/map/taofaView.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/ladderPanels.h"
#include "scene/map/taofaViewModel.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// Card centres follow from these: 270 + 145 = 415 for the first, then 301 further down for each
// next one, 716 and 1017. The width serves as the distance the cards slide when they leave.
constexpr double kCardW = 700, kCardH = 290, kCardGap = 11, kCardsTop = 270;

void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

}  // namespace

// A wave below 1 is drawn as 1. The badge is returned at its parent's origin, and the caller moves
// it into place.
engine::GroupPtr createWaveBadge(engine::Group* parent, int64_t n) {
    auto badge = engine::display::newGroup(parent);
    badge->name = "gWaveBadge";
    auto size = engine::display::newRect(badge.get(), 0, 0, 155, 45);
    size->name = "rectSize";
    // The rectangle is invisible and only lends the badge its size of 155 by 45.
    size->alpha = 0;
    auto row = engine::display::newGroup(badge.get());
    row->name = "gRow";
    auto di = fix::newImage(row.get(), "assets/image/num/35/di.png");
    auto digits = gUI::createNumImg({.num = std::max<int64_t>(n, 1), .imgType = 35, .parent = row.get()});
    auto bo = fix::newImage(row.get(), "assets/image/num/35/bo.png");
    named(di, "imgDi");
    named(digits, "gNum");
    named(bo, "imgBo");
    // One row centred on the badge: 第, the digits, 波.
    const double wDi = di ? di->width() : 0, wNum = digits ? digits->contentBounds().width() : 0,
                 wBo = bo ? bo->width() : 0;
    // x walks along the row from its left end. With widths 30, 50 and 30 it starts at -55, the
    // first sign is centred at -40, the digits begin at -25 and the last sign is centred at 40. An
    // image that failed to load counts as width 0, so the others still stand centred.
    double x = -(wDi + wNum + wBo) / 2;
    if (di) di->x = x + wDi / 2;
    x += wDi;
    // The digits group need not have its origin at its left edge, so it is shifted by the distance
    // between its present left bound and x. With its position at 0, a left bound of -25 and x =
    // -25 it stays where it is. The bounds are read before the caller moves the badge.
    if (digits) digits->x = x - digits->contentBounds().xMin + digits->x;
    x += wNum;
    if (bo) bo->x = x + wBo / 2;
    return badge;
}

std::shared_ptr<taofaViewModel> taofaView::m() const {
    return model<taofaViewModel>();
}

void taofaView::create(const engine::composer::Params& params) {
    // The entered state must be mapped before the view is built, because the hint, the cards and
    // the one-key button all read it.
    m()->mappingEnter(enterData(params));
    gMusic::rePlayBGM("card");
    createMainView();
}

void taofaView::createMainView() {
    // Children are counted from 1 and removed from the last down, so a second call starts from an
    // empty view.
    auto v = view();
    while (v->numChildren() > 0) v->child(v->numChildren())->removeSelf();
    root_ = engine::display::newGroup(v.get());
    root_->name = "taofa";
    auto* g = root_.get();
    named(fix::newImage(g, "assets/image/bg/bg203.jpg", 375, 667), "imgBg");
    if (auto rule = gUI::createRuleBtn(7)) {
        g->insert(rule);
        rule->name = "btnRule";
        rule->x = 50;
        rule->y = 185;
    }
    // Both groups are created here, before the buttons, and stay in place; a refresh changes only
    // their contents, so the drawing order against the buttons does not shift.
    top_ = engine::display::newGroup(g);
    top_->name = "gTop";
    mid_ = engine::display::newGroup(g);
    mid_->name = "gMid";

    auto oneKey = gUI::button({.parent = g, .name = "btnOneKey", .image = "assets/image/button/taofa_onekey.png",
                               .text = "一键讨伐", .size = 26, .x = 130, .y = 1235,
                               .onRelease = owned([this](const engine::Event&) {
                                   gMusic::playEffect("button");
                                   // The day is checked before the prices are asked for. The
                                   // chooser opens only when that request calls back, and its
                                   // refresh runs after the result panel has closed.
                                   if (refused()) return;
                                   m()->reqEnterOneKey(owned([this] {
                                       createOneKeyView(owned([this] { refreshWithAnimation(); }));
                                   }));
                               })});
    oneKey_ = oneKey;
    // The needed number of wins is written once here; refresh() does not touch this text.
    auto hint = gUI::label(g, {.name = "txtOneKeyHint",
                               .text = "*玩家累计胜场数达" + std::to_string(m()->data.oneKeyNeedWave) +
                                       "场，即可开启一键讨伐",
                               .x = 375, .y = 1300, .size = 22, .colour = "yellow", .anchorX = 0.5});
    hint_ = hint;
    gUI::button({.parent = g, .name = "btnRank", .image = "assets/image/button/taofa_rank.png", .text = "排行",
                 .size = 26, .x = 620, .y = 1235, .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     m()->reqFightRank(owned([this](const gNet::Reply& r) { createTaofaRank(r); }));
                 })});
    gUI::button({.parent = g, .name = "btnBack", .image = "assets/image/button/btn_back.png", .x = 690, .y = 60,
                 .onRelease = [](const engine::Event&) {
                     gMusic::playEffect("button");
                     gUI::homeORmap();
                 }});
    refresh();
    // Either the button or the hint is shown, depending on whether the one-key fight is unlocked.
    // Once the day's waves are done the button is hidden in any case, and with it unlocked neither
    // remains.
    if (!m()->oneKeyUnlocked()) {
        oneKey_->isVisible = false;
    } else {
        hint_->isVisible = false;
    }
    if (m()->dayComplete()) oneKey_->isVisible = false;
}

void taofaView::refresh() {
    refreshTop();
    refreshMid();
}

void taofaView::refreshTop() {
    while (top_->numChildren() > 0) top_->child(top_->numChildren())->removeSelf();
    auto* g = top_.get();
    named(fix::newImage(g, "assets/image/taofa/top.png", 375, 70), "imgTop");
    gUI::label(g, {.name = "txtForce", .text = "武力：" + numlib::Y(userModel::getForce()), .x = 30, .y = 45, .size = 26});
    gUI::label(g, {.name = "txtSoldier", .text = "士兵：" + numlib::Y(userModel::data.soldier), .x = 30, .y = 95,
                   .size = 26});
    gUI::label(g, {.name = "txtMeritLabel", .text = "政绩", .x = 300, .y = 70, .size = 26, .colour = "yellow"});
    named(fix::newImage(g, "assets/image/taofa/bar_bg.png", 490, 70), "imgBarBg");
    auto bar = fix::newImage(g, "assets/image/taofa/bar.png", 490, 70);
    named(bar, "imgBar");
    // No next office means the highest rank is reached: the text ends in MAX and the bar is full.
    const auto* next = userModel::getNextOfficeCfg();
    const int64_t merit = userModel::data.exp;
    const int64_t need = next ? modelTables::intField(next, "exp").value_or(0) : 0;
    std::string text = std::to_string(merit) + "/MAX";
    double share = 100;
    if (next) {
        text = std::to_string(merit) + "/" + std::to_string(need);
        // The share is in percent, so merit 300 of 1200 gives 25. A requirement of 0 or a missing
        // one shows a full bar and avoids dividing by zero.
        share = need > 0 ? static_cast<double>(merit) / static_cast<double>(need) * 100 : 100;
    }
    if (bar) gUI::pakProgress(bar)->setValue(share);
    gUI::outlined(g, {.name = "txtMerit", .text = text, .x = 490, .y = 70, .size = 20, .anchorX = 0.5});
}

void taofaView::refreshMid() {
    while (mid_->numChildren() > 0) mid_->child(mid_->numChildren())->removeSelf();
    // refreshWithAnimation fades this group in from 0, so a redraw sets full opacity itself and
    // does not rely on a fade having ended.
    mid_->alpha = 1;
    const auto& d = m()->data;
    // With the day's waves done, two lines of text replace badge and cards, and the one-key button
    // goes too, as this state can be reached while the screen is open.
    if (m()->dayComplete()) {
        if (oneKey_) oneKey_->isVisible = false;
        gUI::label(mid_.get(), {.name = "txtDone1", .text = "恭喜大人已通关讨伐战", .x = 375, .y = 600, .size = 36,
                                .colour = "orange", .anchorX = 0.5});
        gUI::label(mid_.get(), {.name = "txtDone2", .text = "请明日再战", .x = 375, .y = 660, .size = 36,
                                .colour = "orange", .anchorX = 0.5});
        return;
    }
    auto badge = createWaveBadge(mid_.get(), d.curWaveNum);
    badge->x = 375;
    badge->y = 230;
    // Cards are numbered from 1; that number goes into the card's name and into the request of its
    // fight button.
    for (std::size_t k = 0; k < d.npcList.size(); ++k)
        buildCard(mid_.get(), d.npcList[k], static_cast<int>(k) + 1,
                  kCardsTop + kCardH / 2 + static_cast<double>(k) * (kCardH + kCardGap));
}

void taofaView::buildCard(engine::Group* parent, const TaofaCard& card, int k, double y) {
    auto c = engine::display::newGroup(parent);
    // refreshWithAnimation finds the cards by the start of this name, so the two must be changed
    // together.
    c->name = "card" + std::to_string(k);
    c->x = 375;
    c->y = y;
    auto* g = c.get();
    named(fix::newImage(g, "assets/image/taofa/card_bg.png"), "imgCard");
    // The container cuts the half-size figure to a window of 180 by 250.
    auto window = engine::display::newContainer(g, 180, 250, -250, 0);
    window->name = "gBody";
    // An id outside this range gets no picture, and neither does one whose image fails to load;
    // the rest of the card is drawn all the same.
    if (card.npcID >= 0 && card.npcID <= 999999999)
        if (auto body = fix::newImage(window.get(), "assets/image/map/npc_body/" + std::to_string(card.npcID) + ".png", 0, 20)) {
            body->name = "imgBody";
            body->xScale = body->yScale = 0.5;
        }
    named(fix::newImage(g, "assets/image/taofa/soldier_plate.png", -250, 105), "imgPlate");
    gUI::label(g, {.name = "txtSoldier", .text = "士兵：" + numlib::Y(card.soldier), .x = -250, .y = 105, .size = 22,
                   .anchorX = 0.5});
    const auto* npc = taofaViewModel::getNpcConfig(card.npcID);
    gUI::label(g, {.name = "txtName", .text = modelTables::textField(npc, "name"), .x = -140, .y = -105, .size = 30,
                   .colour = "yellow"});
    // Score and merit come from the shared state and are the same on each card; only the possible
    // drops differ by enemy.
    const auto& d = m()->data;
    gUI::label(g, {.name = "txtReward",
                   .text = "奖励：分数 +" + std::to_string(d.score) + "、政绩 +" + std::to_string(d.userExp),
                   .x = -140, .y = -60, .size = 22});
    gUI::label(g, {.name = "txtDrops", .text = "有概率获得以下道具：", .x = -140, .y = -20, .size = 22});
    // Five slots are drawn whatever the list holds: those beyond its end get an empty entry, and
    // drops after the fifth are not shown. The slots stand at x = -90, 0, 90, 180 and 270, and it
    // is the icon's parent that is moved.
    for (int i = 1; i <= 5; ++i) {
        std::optional<userModel::AwardEntry> entry;
        if (i <= static_cast<int>(card.awardFormat.size())) entry = card.awardFormat[static_cast<std::size_t>(i - 1)];
        auto icon = ladder::dropSlot(g, i, entry, 0.7);
        icon->parent()->x = -90 + 90.0 * (i - 1);
        icon->parent()->y = 60;
        if (icon->txtNum) icon->txtNum->isVisible = false;
        if (icon->imgBgRect) icon->imgBgRect->isVisible = false;
    }
    // The button keeps the card's number, not the card, so fightCard looks the enemy up at the
    // moment of the press.
    auto btn = gUI::createCommonButton({.text = "讨伐", .width = 151, .height = 64, .size = 28,
                                        .onRelease = owned([this, k](const engine::Event&) { fightCard(k); }),
                                        .btnType = 36});
    g->insert(btn);
    btn->name = "btnFight";
    btn->x = 245;
    btn->y = -95;
}

// Checks the day, then the soldiers, then the card number, and sends nothing if one of them fails.
// k counts from 1.
void taofaView::fightCard(int k) {
    gMusic::playEffect("button");
    if (refused()) return;
    if (userModel::data.soldier <= 0) {
        gUI::toast("兵力不足！");
        return;
    }
    const auto& d = m()->data;
    if (k < 1 || k > static_cast<int>(d.npcList.size())) return;
    // The card is copied because mapping the reply clears npcList before the battle is shown.
    const TaofaCard card = d.npcList[static_cast<std::size_t>(k - 1)];
    // Soldiers, force and wave are noted before the request, since the reply overwrites soldiers
    // and wave while the battle has to start from the old counts.
    BattleParams p{.npcID = card.npcID,
                   .npcName = modelTables::textField(taofaViewModel::getNpcConfig(card.npcID), "name"),
                   .npcSoldier = card.soldier,
                   .npcPower = card.npcPower,
                   .mySoldier = userModel::data.soldier,
                   .myPower = userModel::getForce(),
                   .iWave = d.curWaveNum};
    // The request carries the card's position, not the npcID. The winner is known only once the
    // reply is mapped, so it is added to a copy of the noted figures.
    m()->reqFight(k, owned([this, noted = p] {
        BattleParams p = noted;
        p.isLeftWin = m()->data.isWin;
        // The outcome is captured by value, as p itself is moved into the battle. A win brings a
        // new wave and its animation; a defeat only redraws the changed counts.
        p.onComplete = owned([this, win = p.isLeftWin] {
            if (win == 1)
                refreshWithAnimation();
            else
                refresh();
        });
        createTaofaBattle(std::move(p));
    }));
}

void taofaView::refreshWithAnimation() {
    // A nearly invisible mask covers the screen until the fade-in ends, so no card or button is
    // pressed while the old cards are leaving.
    auto blocker = ui::newMaskLayer(view().get(), 0.01);
    blocker->name = "advanceBlocker";
    int k = 0;
    for (const auto& card : mid_->children()) {
        if (card->name.rfind("card", 0) != 0) continue;
        // Cards leave one after the other: with three of them the delays are 0, 150 and 300 ms,
        // and the last has gone after 700 ms, before the redraw at 900.
        engine::transition::to(card, {.props = {{"x", card->x + kCardW}}, .time = 400, .delay = 150.0 * k});
        ++k;
    }
    // A button that is still hidden although the unlock now holds means this advance has just
    // reached it, so the toast appears once. A completed day keeps the button hidden.
    if (m()->oneKeyUnlocked() && oneKey_ && !oneKey_->isVisible && !m()->dayComplete()) {
        oneKey_->isVisible = true;
        if (hint_) hint_->isVisible = false;
        gUI::toast("开启一键讨代功能！");
    }
    timelib::after(900, owner(), owned([this, unblock = life::with(blocker, [](ui::MaskLayer& b) { b.removeSelf(); })] {
        refresh();
        // After the last wave there is no badge, as refreshMid drew the closing text instead.
        if (auto badge = mid_->findChild("gWaveBadge")) animations::seal(badge);
        // This must follow refresh(), which sets the opacity back to 1. The end of the fade
        // removes the mask.
        mid_->alpha = 0;
        engine::transition::to(mid_, {.props = {{"alpha", 1}}, .onComplete = unblock});
    }));
}

// On true the notice is already up and the caller must stop at once.
bool taofaView::refused() {
    if (!m()->dayOver()) return false;
    showRefreshNotice();
    return true;
}

void taofaView::showRefreshNotice() {
    // Confirming the notice leaves the screen, so the outdated cards are not played on.
    gUI::showTextOption({.texts = {"讨伐刷新中！"}, .okListener = [] { gUI::homeORmap(); }, .showType = 2});
}

REGISTER_SCREEN("map.taofaView", taofaView, taofaViewModel, .enter = "100300", .modelLife = ModelLife::Run);

}  // namespace scene::map
