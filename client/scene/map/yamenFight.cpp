// The battle's screens: the pre-fight screen and its buff shop, the duel replay, the result panel
// and the combo chest.
#include <fstream>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Easing.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/yamenTexts.h"
#include "scene/map/yamenView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr double kPlaqueY = 105;  // the middle of the plaque the hall picture hangs over the bench

// The value is taken as whole percent already, with no scaling by 100, and the cast drops the
// fraction rather than rounding: 12.9 shows as "12%".
std::string percent(double v) {
    return numlib::toText(static_cast<int64_t>(v)) + "%";
}

}  // namespace

// Builds the whole pre-fight screen from the fight data as it stands at the call. The screen lives
// under pre_, which other handlers test to learn whether it is still up, so a screen left from an
// earlier call is removed before the new group is stored. Tapping an enemy card leads to duel(),
// and the player's half is left to buildOwnPanel().
void yamenView::preFightView(std::optional<bool> openShop) {
    gMusic::rePlayBGM("yamenFight");
    common::cleanGroups(nodes.gMain.get(), 0);
    if (pre_) pre_->removeSelf();
    pre_ = ui::newGroup(nodes.gMain.get().get());
    pre_->name = "preFight";
    auto* g = pre_.get();
    ui::newMaskLayer(g, 1)->name = "mask";
    fix::newImage(g, "assets/image/bg/yamen/yamen_bg5.jpg", 375, 667)->name = "imgBg";
    // The title sits on the hall's plaque.
    gUI::outlined(g, {.name = "txtTitle", .text = "论战", .x = 375, .y = kPlaqueY, .size = 36, .colour = "yellow", .anchorX = 0.5});
    gUI::button({.parent = g, .name = "btnBack", .image = "assets/image/button/btn_back.png", .x = 680, .y = 60,
                 .onRelease = owned([this](const engine::Event&) {
                     // The group has to be detached while pre_ still points to it; the reset then
                     // tells late callbacks that the screen is gone.
                     pre_->removeSelf();
                     pre_.reset();
                     createMainView();
                     gMusic::playEffect("button");
                     gMusic::rePlayBGM("yamen");
                 })});
    const auto& e = m()->data.fightInfo.enemyInfo;
    gUI::outlined(g, {.name = "txtEnemy", .text = showsOpponentScore() ? e.name + "（分数：" + numlib::toText(e.yamenIntegral) + "）" : opponentName(e.name), .x = 375, .y = 175,
                   .size = 28, .colour = "orange", .anchorX = 0.5});
    // Living servants over the total: 10 servants with 3 dead read "7/10".
    gUI::outlined(g, {.name = "txtAlive", .text = numlib::toText(e.servantNum - e.deadServantNum) + "/" + numlib::toText(e.servantNum), .x = 660,
                      .y = 175, .size = 30, .colour = "yellow", .anchorX = 0.5});
    // An empty slot is skipped but still counts in k, so the other cards keep their places at x
    // 155, 375 and 595, and keep their slot numbers. With the middle slot empty there is a gap,
    // and the right-hand card is still slot 3.
    for (std::size_t k = 0; k < e.servants.size(); ++k) {
        const auto& slot = e.servants[k];
        if (slot.servantID == 0) continue;
        auto card = ui::newGroup(g);
        card->name = "slot" + std::to_string(k + 1);
        card->x = 155 + 220 * static_cast<double>(k);
        card->y = 360;
        fix::newImage(card.get(), yamen::cardBgPath(slot.honorLevel).value_or("assets/image/servant/cardBg/1.png"))->name =
            "imgCard";
        auto half = servantModel::createFullBody(static_cast<int>(slot.servantID));
        half->name = "imgHalf";
        // Tall figures are only ever shrunk, with one factor for both axes to keep their
        // proportions: a height of 440 gets 0.5, while a height of 200 stays as it is.
        if (half->height() > 220) half->xScale = half->yScale = 220 / half->height();
        card->insert(half);
        auto frame = fix::newImage(card.get(), "assets/image/bg/yamen/yamen_frame.png");
        frame->name = "imgFrame";
        animations::breathingAlpha(frame, {.showAlpha = 0.8, .hideAlpha = 0, .time = 800});
        gUI::outlined(card.get(), {.name = "txtName", .text = servantModel::getName(static_cast<int>(slot.servantID)) +
                                                                  "（等级：" + numlib::toText(slot.lv) + "）",
                                   .y = 140, .size = 22, .anchorX = 0.5});
        // The handler keeps the index rather than the slot reference, which points into model data
        // and is needed only while building. duel() counts slots from 1, hence k + 1.
        gFunc::setTap(card, owned([this, k] {
            gMusic::playEffect("button");
            duel(static_cast<int>(k + 1));
        }));
    }
    // The player's half has its own group so that a purchase can redraw it without touching the
    // enemy cards. The refresh callbacks find it by the name "gOwn", so a rename must be made
    // there too.
    auto own = ui::newGroup(g);
    own->name = "gOwn";
    buildOwnPanel(own.get());
    // An empty optional does not equal false, so the shop opens by itself only when the caller
    // passes an explicit false; both no value and true leave it closed.
    if (openShop == false) createBuffView(owned([this] { buildOwnPanel(static_cast<engine::Group*>(pre_->findPath("gOwn").get())); }));
}

// Draws the player's servant, bonuses, health and shop button into g. It clears g first, so it
// serves both the first build and the refresh after a purchase. The group must be held by a
// shared_ptr, since shared_from_this() is called on it.
void yamenView::buildOwnPanel(engine::Group* g) {
    // Callers pass the result of a lookup by name straight in, and that may be null.
    if (!g) return;
    common::cleanGroups(g->shared_from_this(), 0);
    const auto& d = m()->data;
    const auto& my = d.fightInfo.myInfo;
    gUI::label(g, {.name = "txtMe", .text = userModel::data.nickName + "（分数：" + numlib::toText(d.yamenIntegral) + "）", .x = 375,
                   .y = 600, .size = 28, .colour = "orange", .anchorX = 0.5});
    auto body = servantModel::createFullBody(static_cast<int>(d.myServantID));
    body->name = "imgServant";
    g->insert(body);
    // The servant stands beside the bench, not in front of it.
    body->x = 105;
    body->y = 880;
    if (body->height() > 420) body->xScale = body->yScale = 420 / body->height();
    // sModel may be null; the name is then empty and the level and aptitude show 0. The picture
    // does not depend on it, as it is made from myServantID.
    const std::string name = my.sModel ? servantModel::getName(my.sModel->servantID) : "";
    gUI::outlined(g, {.name = "txtServant", .text = name + "（等级：" + numlib::toText(my.sModel ? my.sModel->lv : 0) + "）", .x = 440,
                      .y = 700, .size = 26, .anchorX = 0});
    const double attr = my.sModel ? my.sModel->getBookTotalAttr() : 0;
    gUI::outlined(g, {.name = "txtAttr", .text = "综合资质：" + numlib::toText(static_cast<int64_t>(attr)), .x = 440, .y = 760, .size = 24});
    gUI::outlined(g, {.name = "txtFightAdd", .text = "攻击加成：" + percent(my.fightAdd), .x = 440, .y = 800, .size = 24});
    gUI::outlined(g, {.name = "txtSkillAdd", .text = "技能加成：" + percent(my.skillAdd), .x = 440, .y = 840, .size = 24});
    if (d.fightInfo.enemyInfo.deadServantNum > 0)
        gUI::outlined(g, {.name = "txtKills", .text = numlib::toText(d.fightInfo.enemyInfo.deadServantNum) + "杀", .x = 600, .y = 620,
                          .size = 30, .colour = "red", .anchorX = 0.5});
    fix::newImage(g, "assets/image/bg/yamen/yamen_hpBg.png", 375, 1120)->name = "imgHpBg";
    auto bar = fix::newImage(g, "assets/image/bg/yamen/yamen_hp.png", 125, 1120);
    bar->name = "imgHp";
    bar->anchorX = 0;
    // The bar is anchored at its left end, so scaling it shortens it from the right: 300 of 400
    // health gives 0.75. The casts keep the fraction, and a maximum of 0 yields an empty bar
    // instead of a division by zero.
    bar->xScale = my.maxHP > 0 ? static_cast<double>(my.curHP) / static_cast<double>(my.maxHP) : 0;
    gUI::outlined(g, {.name = "txtHp", .text = numlib::toText(my.curHP) + "/" + numlib::toText(my.maxHP), .x = 375, .y = 1120, .size = 24,
                      .anchorX = 0.5});
    // Until a buff is bought, a glow behind the button breathes; the button itself stays opaque
    // so its label reads whatever the glow shows.
    engine::ObjectPtr glow;
    // The image is created inside the condition, so glow stays null once a buff is bought, and the
    // animation step below relies on that. It is created before the button so that it lies behind
    // it.
    if (my.buyLevel == 0 && (glow = fix::newImage(g, "assets/image/bg/yamen/yamen_buffGlow.png", 600, 1000)))
        glow->name = "imgBuffGlow";
    gUI::button({.parent = g, .name = "btnBuff", .text = "临时加成", .x = 600, .y = 1000,
                             .onRelease = owned([this](const engine::Event&) {
                                 gMusic::playEffect("button");
                                 // The panel is looked up again when the purchase is done, not
                                 // captured now, because pre_ may have been reset or replaced by
                                 // then.
                                 createBuffView(owned([this] {
                                     if (pre_) buildOwnPanel(static_cast<engine::Group*>(pre_->findPath("gOwn").get()));
                                 }));
                             })});
    if (glow) animations::breathingAlpha(glow, {.showAlpha = 1, .hideAlpha = 0, .time = 800});
}

// Buys the offer when the player can pay; a heal past full health asks first.
void yamenView::buyBuff(int level, const yamen::BuffOffer& offer, std::function<void()> done, gUI::Dialog* d) {
    // Held as a function because it runs either at once or later, when the player confirms. Its
    // captures are copies, since the parameters are gone by the time a confirmation arrives.
    auto buy = [this, level, done, d] {
        m()->reqBuff(level, owned([done, d] {
            d->closeNow();
            if (done) done();
        }));
    };
    // Checked before the health question, so the player is not asked to confirm an offer that
    // cannot be paid for.
    if (!m()->buffEnough(level)) {
        gUI::showTextOption({.texts = {"费用不足，无法购买"}, .showType = 2});
        return;
    }
    // Type 3 is the heal, with its value in percent of full health: at 80 of 100 health an offer
    // of 30 makes 110 and asks, while one of 20 makes exactly 100 and goes straight through. The
    // maxHP test guards the division.
    const auto& my = m()->data.fightInfo.myInfo;
    if (offer.type == 3 && my.maxHP > 0 &&
        static_cast<double>(my.curHP) / static_cast<double>(my.maxHP) * 100 + offer.value > 100) {
        gUI::showTextOption({.texts = {"血量超出上限，是否购买？"}, .okListener = buy});
        return;
    }
    buy();
}

// Shows the offers, prices and current bonuses as they are on opening. Nothing here redraws them
// after a purchase, because buyBuff() closes the dialog and then runs done; closing by the button
// does not run done.
void yamenView::createBuffView(std::function<void()> done) {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "buffShop", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/bg/yamen/yamen_shop.png")->name = "imgBox";
    gUI::outlined(p, {.name = "txtTitle", .text = "临时属性加成", .y = -420, .size = 32, .colour = "yellow", .anchorX = 0.5});
    const auto& my = m()->data.fightInfo.myInfo;
    gUI::label(p, {.name = "txtGold", .text = "元宝：" + numlib::toText(userModel::data.gold), .x = -250, .y = -350, .size = 26});
    gUI::label(p, {.name = "txtStar", .text = "星星：" + numlib::toText(my.star), .x = 80, .y = -350, .size = 26});
    // Levels count from 1 and the list from 0. The loop stops at three rows or at the end of a
    // shorter list, and the rows sit at y -220, -70 and 80.
    for (int level = 1; level <= 3 && level <= static_cast<int>(my.buff.size()); ++level) {
        const auto offer = my.buff[static_cast<std::size_t>(level - 1)];
        auto row = ui::newGroup(p);
        row->name = "offer" + std::to_string(level);
        row->y = -220 + 150 * (level - 1);
        fix::newImage(row.get(), "assets/image/bg/yamen/yamen_offer.png")->name = "imgRow";
        fix::newImage(row.get(), yamen::buffIconPath(offer.type, level).value_or("assets/image/props/yamen_skill/0_0.png"), -230, 0)
            ->name = "imgIcon";
        gUI::label(row.get(), {.name = "txtName", .text = yamen::buffGrade(level) + yamen::buffName(offer.type), .x = -160,
                               .y = -40, .size = 26, .colour = "yellow"});
        gUI::label(row.get(), {.name = "txtValue", .text = "临时" + yamen::buffName(offer.type) + percent(offer.value),
                               .x = -160, .y = 0, .size = 24});
        const auto prices = m()->getTempAttribute(level);
        // Only the first price is shown, in gold if its gold part is not zero and in stars
        // otherwise: gold 0 and star 5 read "5 星星". Without a price the line is left out.
        if (!prices.empty()) {
            const auto& price = prices.front();
            const bool gold = price.gold != 0;
            gUI::label(row.get(), {.name = "txtPrice", .text = "消耗：      " + numlib::toText(gold ? price.gold : price.star) +
                                                                  (gold ? " 元宝" : " 星星"),
                                   .x = -160, .y = 40, .size = 24});
        }
        if (my.buyLevel == level)
            gUI::outlined(row.get(), {.name = "txtBought", .text = "已购买", .x = 200, .size = 28, .colour = "red", .anchorX = 0.5});
        // Buying is offered only while no level is bought. With buyLevel 2, row 2 carries the
        // bought mark and rows 1 and 3 show neither mark nor button.
        if (my.buyLevel == 0)
            gUI::button({.parent = row.get(), .name = "btnBuy", .text = "购买", .x = 200, .y = 0,
                         .onRelease = dialog->bind([this, level, offer, done, d = dialog.get()](const engine::Event&) {
                             gMusic::playEffect("button");
                             buyBuff(level, offer, done, d);
                         })});
    }
    gUI::label(p, {.name = "txtFightAdd", .text = "攻击加成:" + percent(my.fightAdd), .x = -250, .y = 230, .size = 24});
    gUI::label(p, {.name = "txtSkillAdd", .text = "技能加成:" + percent(my.skillAdd), .x = 40, .y = 230, .size = 24});
    // hpPercent() is given its sign here, whereas percent() adds its own.
    gUI::label(p, {.name = "txtHp", .text = "血量:" + yamen::hpPercent(my.curHP, my.maxHP) + "%", .x = -250, .y = 280, .size = 24});
    auto hide = gUI::button({.parent = p, .name = "btnHide",
                             .text = std::string(m()->data.isYaMenShow ? "☑" : "☐") + "隐藏临时属性加成", .size = 24,
                             .x = 0, .y = 350});
    // Set after creation because the handler needs the button itself. It holds a raw pointer, as a
    // shared one stored inside the button would keep the button alive for good.
    hide->_onRelease = dialog->bind([this, h = hide.get()](const engine::Event&) {
        gMusic::playEffect("button");
        // True means the hide box is ticked. The flag changes in the model first, and the label is
        // then written from the new value.
        m()->data.isYaMenShow = !m()->data.isYaMenShow;
        if (auto t = std::dynamic_pointer_cast<engine::Text>(h->findPath("txtLabel")))
            t->setText(std::string(m()->data.isYaMenShow ? "☑" : "☐") + "隐藏临时属性加成");
    });
    auto close = gUI::closeButton(p, 300, -420);
    dialog->closeOn(close);
}

// Starts the fight against the enemy card with this number, counted from 1. The pre-fight screen
// stays up until reqFight() calls back; it is then taken down before fightAnimations() begins.
void yamenView::duel(int slot) {
    const auto& d = m()->data.fightInfo;
    auto go = owned([this, slot] {
        m()->reqFight(slot, owned([this](bool over) {
            if (pre_) pre_->removeSelf();
            pre_.reset();
            fightAnimations(over);
        }));
    });
    // The warning about fighting without a buff comes only before the first kill: with one enemy
    // servant dead, the duel starts at once even if nothing was bought.
    if (d.myInfo.buyLevel == 0 && d.enemyInfo.deadServantNum == 0) {
        gUI::showTextOption({.texts = {"未购买临时属性加成，是否继续战斗？"}, .okListener = go});
        return;
    }
    go();
}

}  // namespace scene::map
