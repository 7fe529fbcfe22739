// The duel replay, the result panel and the combo chest. The replay computes the whole duel up
// front, checks each attack against the server's record just before it is shown, and runs the
// attacks as one chain of timers owned by a group of its own: removing that group and stopping the
// replay's transitions ends it at once (skip, a disagreement, leaving the screen).
#include <algorithm>
#include <optional>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Easing.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/yamenTexts.h"
#include "scene/map/yamenView.h"
#include "tools/animations.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// Length of one blow on the replay's clock, in milliseconds. runAttack sends the attacker back 200
// ms before this point and starts the next blow at it, so no other step may fall later: the hurt
// line goes at 1200 + 1400 = 2600 in a normal blow and at 2000 + 1400 = 3400 in a crit.
constexpr double kNormalMs = 2800;
constexpr double kCritMs = 3600;

// Builds one side of the court. The later steps keep no pointers to its parts but look them up by
// name from the replay group (gOwn, gEnemy, imgRole, imgHpFront, imgHpRear, txtHp), so renaming a
// child here silently drops its animation.
std::shared_ptr<engine::Group> fighter(engine::Group* parent, const yamen::DuelRole& role, bool own) {
    auto g = ui::newGroup(parent);
    g->name = own ? "gOwn" : "gEnemy";
    g->x = 375;
    g->y = own ? 900 : 380;
    auto body = servantModel::createFullBody(static_cast<int>(role.servantID));
    body->name = "imgRole";
    // The figure's own scale on screen, fitted to its half when the picture is taller.
    const double fit = body->height() > 0 ? std::min(1.0, (own ? 380.0 : 300.0) / body->height()) : 1;
    // A picture 760 high on the own side gives fit = 380 / 760 = 0.5 and a scale of 1.45 * 0.5 =
    // 0.725; one of 380 or less keeps 1.45. A height of 0 skips the division.
    body->xScale = body->yScale = (own ? 1.45 : 0.85) * fit;
    g->insert(body);
    const std::string name = servantModel::getName(static_cast<int>(role.servantID));
    gUI::outlined(g.get(), {.name = "txtInfo", .text = name + "（等级：" + numlib::toText(role.fighter.level) + "）", .x = 0,
                            .y = own ? 150 : -220, .size = 24, .anchorX = 0.5});
    gUI::outlined(g.get(), {.name = "txtAttr", .text = "综合资质：" + numlib::toText(static_cast<int64_t>(role.fighter.bookAttr)),
                            .y = own ? 185 : -185, .size = 22, .anchorX = 0.5});
    // The bar along the screen's edge: a rear bar that follows the front one.
    const double barY = own ? 360 : -330;
    fix::newImage(g.get(), "assets/image/bg/yamen/yamen_hpBg.png", 0, barY)->name = "imgHpBg";
    // Hit points over the maximum, held to 0..1, so 900 of 1200 gives 0.75. A maximum of zero or
    // less gives an empty bar instead of a division by zero.
    const double share = role.maxHP > 0 ? std::clamp(static_cast<double>(role.fighter.hp) / static_cast<double>(role.maxHP), 0.0, 1.0) : 0;
    for (const char* name : {"imgHpRear", "imgHpFront"}) {
        auto bar = fix::newImage(g.get(), name == std::string("imgHpRear") ? "assets/image/bg/yamen/yamen_hpRear.png"
                                                                             : "assets/image/bg/yamen/yamen_hp.png",
                                 -250, barY);
        bar->name = name;
        // Anchored at its left end, so that changing xScale alone shortens the bar from the right.
        bar->anchorX = 0;
        bar->xScale = share;
    }
    gUI::outlined(g.get(), {.name = "txtHp", .text = numlib::toText(role.fighter.hp) + "/" + numlib::toText(role.maxHP),
                            .y = barY, .size = 24, .colour = "white", .anchorX = 0.5});
    return g;
}

std::string chatOf(int64_t servantID) {
    auto s = servantModel::create();
    // The id is held to 0..100000 before it is narrowed, since a 64-bit value too large for int
    // would change in the cast.
    s.setServantID(static_cast<int>(std::clamp<int64_t>(servantID, 0, 100000)));
    return s.getRandomChat();
}

// A speech bubble beside a figure: two ideographic spaces, then the line.
std::shared_ptr<engine::Group> bubble(engine::Group* parent, const std::string& name, const std::string& image,
                                      const std::string& line, double x, double y, const std::string& colour) {
    // The caller picks the name because a bubble does not remove itself: afterSpeech takes gTalk
    // away and a later step of runAttack takes gHurt away, each by that name.
    auto g = ui::newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    fix::newImage(g.get(), image)->name = "imgBubble";
    gUI::label(g.get(), {.name = "txtLine", .text = "\u3000\u3000" + line, .x = -150, .size = 24, .colour = colour,
                         .width = 300});
    animations::popIn(g, {.noMask = true});
    return g;
}

// The server's record of a blow must be the blow the seed computes; a difference is logged.
bool recordDiffers(const std::vector<std::optional<int64_t>>& seq, std::size_t k, const duel::Attack& a) {
    // An attack passes only when the record has an entry at k and that entry equals the computed
    // damage. An empty entry compares unequal to a number, so it counts as a difference, as does a
    // record that is too short; both are logged as "none". The log counts attacks from 1.
    if (k < seq.size() && seq[k] == a.blow.damage) return false;
    const std::string entry = k < seq.size() && seq[k] ? numlib::toText(*seq[k]) : "none";
    gDebug::writeError("服务端问题！ attack " + std::to_string(k + 1) + " record " + entry + " computed " +
                       numlib::toText(a.blow.damage));
    return true;
}

// The blow lands: the defender tinted, flashed, shrunk and back.
void strike(const std::shared_ptr<engine::Group>& defender, const engine::ObjectPtr& defenderBody, bool crit) {
    if (!defenderBody) return;
    gColor::setColorT(defenderBody.get(), crit ? engine::Color{1, 0, 0, 1} : engine::Color{1, 0.4, 0.4, 1});
    // The blow's flash, once in 700 ms, above the figure and one larger than it.
    if (auto hit = gUI::createEffectSprite({.name = crit ? "bong6" : "bong7", .time = 700})) {
        hit->name = crit ? "bong6" : "bong7";
        defender->insert(hit);
        hit->y = defenderBody->y - 100;
        // Read before the shrink below begins, so an own figure at 1.45 gets a flash at 2.45.
        hit->xScale = hit->yScale = defenderBody->xScale + 1;
    }
    // With delta set, the props are amounts to add, so no starting scale has to be stored: 1.45
    // goes to 1.25 and back to 1.45. The way back starts from the first half's completion, which
    // keeps the two from working on the same property at once.
    engine::transition::to(defenderBody, {.props = {{"xScale", -0.2}, {"yScale", -0.2}}, .time = 200,
                                          .tag = "yamenReplay", .delta = true,
                                          .onComplete = [defenderBody] {
                                              engine::transition::to(defenderBody, {.props = {{"xScale", 0.2}, {"yScale", 0.2}},
                                                                                    .time = 200, .tag = "yamenReplay",
                                                                                    .delta = true});
                                          }});
}

// The damage rising over the defender, its bar and its count running down.
void showDamage(engine::Group& defender, const engine::ObjectPtr& defenderBody, const duel::Attack& a, int64_t maxHP,
                int64_t hpBefore) {
    // White clears the tint that strike laid on 400 ms earlier.
    if (defenderBody) gColor::setColorT(defenderBody.get(), {1, 1, 1, 1});
    auto dmg = gUI::createNumImg({.num = "-" + numlib::toText(a.blow.damage), .imgType = 19, .parent = &defender});
    dmg->name = "numDamage";
    // The digits run to the right from their group's origin, so half the width to the left centres
    // them on the figure.
    dmg->x = -dmg->width() / 2;
    dmg->y = -120;
    engine::transition::to(dmg, {.props = {{"y", -220}, {"alpha", 0}}, .time = 900, .tag = "yamenReplay"});
    const double share = maxHP > 0 ? std::clamp(static_cast<double>(a.defenderHP) / static_cast<double>(maxHP), 0.0, 1.0) : 0;
    // The front bar jumps to its new length while the rear one takes 500 ms to reach it, which
    // leaves the lost part visible for that time. With 300 of 1200 left, both end at 0.25.
    if (auto front = defender.findPath("imgHpFront")) front->xScale = share;
    if (auto rear = defender.findPath("imgHpRear"))
        engine::transition::to(rear, {.props = {{"xScale", share}}, .time = 500, .tag = "yamenReplay"});
    // The count runs over the same 500 ms as the rear bar, and each value on the way is cut to
    // whole points.
    if (auto t = std::dynamic_pointer_cast<engine::Text>(defender.findPath("txtHp")))
        animations::changeValue(t, {.fromValue = static_cast<double>(hpBefore), .toValue = static_cast<double>(a.defenderHP),
                                    .time = 500, .onChange = [t, maxHP](const animations::ValueEvent& e) {
                                        t->setText(numlib::toText(static_cast<int64_t>(e.value)) + "/" + numlib::toText(maxHP));
                                    }});
}

// The bubble goes, the defender brightens; a crit darkens the court and its banner sweeps.
void afterSpeech(engine::Group& replay, const std::shared_ptr<engine::Group>& attackerSide, const engine::ObjectPtr& defenderBody,
                 bool crit, bool own) {
    if (auto talk = attackerSide ? attackerSide->findPath("gTalk") : nullptr) talk->removeSelf();
    // In a normal blow strike is due at the same 1200 ms. runAttack schedules this step first,
    // because white set after strike would wipe out the red tint.
    if (defenderBody) gColor::setColorT(defenderBody.get(), {1, 1, 1, 1});
    // A normal blow lands at this moment, so its sound plays here. A crit lands later, and
    // runAttack plays the same sound for it at 2200 ms.
    if (!crit) {
        gMusic::playEffect("raidHit");
        return;
    }
    if (auto dark = replay.findPath("darkMask")) dark->isVisible = true;
    if (auto banner = replay.findPath(own ? "imgBannerOwn" : "imgBannerEnemy")) {
        const double home = banner->x;
        // The target mirrors the waiting place about the screen's middle at 375: a home of 1350
        // gives -600. Once across, the banner is put back at home, or the next crit would take the
        // left side for home and sweep backwards.
        engine::transition::to(banner, {.props = {{"x", -home + 750}}, .time = 1000, .tag = "yamenReplay",
                                        .onComplete = [banner, home] { banner->x = home; }});
    }
}

}  // namespace

// Builds the court, computes the duel into outcome_ and starts the chain at attack 0. isOver is
// kept until the result panel closes, when finishReplay picks the next screen by it. A second call
// first removes the replay still on screen, and chain_ goes with it as its child.
void yamenView::fightAnimations(bool isOver) {
    isOver_ = isOver;
    if (replay_) replay_->removeSelf();
    replay_ = ui::newGroup(nodes.gTop.get().get());
    replay_->name = "replay";
    chain_ = ui::newGroup(replay_.get());
    chain_->name = "chain";
    // finishReplay leaves this set. It must be cleared before runAttack(0), which returns at once
    // while it is true.
    replayOver_ = false;
    auto* g = replay_.get();
    ui::newMaskLayer(g, 1)->name = "mask";
    fix::newImage(g, "assets/image/bg/yamen/yamen_bg6.jpg", 375, 667)->name = "imgBg";
    const auto& f = m()->data.fightInfo;
    // Added after the background and before the figures, since the children go in from back to
    // front: the dim falls on the court and leaves both fighters bright.
    auto dark = ui::newMaskLayer(g, 0.9);
    dark->name = "darkMask";
    dark->isVisible = false;
    // A banner waits beyond the right edge, 6 times wide and 1.6 times high, and sweeps on a crit.
    auto banner = [g](const std::string& name, double y) {
        auto b = fix::newImage(g, "assets/image/bg/yamen/yamen_bg13.png", 0, y);
        b->name = name;
        b->xScale = 6;
        b->yScale = 1.6;
        // Half the scaled width past the right edge. With a picture 200 wide this is 750 + 600 =
        // 1350, which puts the banner's left edge exactly at 750.
        b->x = 750 + b->width() * 6 / 2;
    };
    banner("imgBannerEnemy", 380);
    fighter(g, f.roleTwo, false);
    fix::newImage(g, "assets/image/bg/yamen/yamen_bg12.png", 375, 640)->name = "imgDesk";
    banner("imgBannerOwn", 900);
    fighter(g, f.roleOne, true);
    gUI::button({.parent = g, .name = "btnSkip", .text = "跳过", .x = 640, .y = 1240,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     finishReplay();
                 })});
    // Filled before the first runAttack, which reads it, and left in place during the replay so
    // that each blow can look back at the earlier ones.
    outcome_ = m()->replayDuel();
    runAttack(0);
}

// One blow's timeline, kept whole: its four steps share the blow's timings.
// One blow's timeline, kept whole: its steps share one clock.
void yamenView::runAttack(std::size_t k) {
    // Attack k, counted from 0. A call schedules its steps and returns, and the last step calls
    // the next attack, so one blow runs at a time. The timers fall at 200, 1200, 1200, 1600, 2600,
    // 2600 and 2800 ms in a normal blow, and at 200, 1200, 2000, 2200, 2400, 3400, 3400 and 3600
    // ms in a crit.
    if (replayOver_ || !replay_) return;
    // Past the last attack, or at once when the duel has none, the result panel opens.
    if (k >= outcome_.attacks.size()) {
        finishReplay();
        return;
    }
    const auto& seq = m()->data.sequence;
    const auto& a = outcome_.attacks[k];
    // Checked before anything of this blow is drawn or scheduled. The result panel reads fightInfo
    // and not outcome_, so a replay cut short here still shows the result held there.
    if (checksRecord() && recordDiffers(seq, k, a)) {
        finishReplay();
        return;
    }
    const bool own = a.attacker == duel::Side::own;
    const bool crit = a.blow.crit;
    auto attackerSide = std::dynamic_pointer_cast<engine::Group>(replay_->findPath(own ? "gOwn" : "gEnemy"));
    auto attacker = replay_->findPath(own ? "gOwn/imgRole" : "gEnemy/imgRole");
    auto defender = std::dynamic_pointer_cast<engine::Group>(replay_->findPath(own ? "gEnemy" : "gOwn"));
    auto defenderBody = defender ? defender->findPath("imgRole") : nullptr;
    const auto& f = m()->data.fightInfo;
    const int64_t maxHP = own ? f.roleTwo.maxHP : f.roleOne.maxHP;
    // The defender's hit points before this blow: after its last blow taken, else its start.
    int64_t hpBefore = own ? f.roleTwo.fighter.hp : f.roleOne.fighter.hp;
    // Attacks by the same attacker hit the same defender, so the latest earlier one tells where
    // the count stands. If own strikes at j = 0 leaving 700 and at j = 2 leaving 400, its attack
    // at k = 4 starts from 400.
    for (std::size_t j = 0; j < k; ++j)
        if (outcome_.attacks[j].attacker == a.attacker) hpBefore = outcome_.attacks[j].defenderHP;
    // 1. the defender dims; the attacker swells and speaks
    if (defenderBody) gColor::setColorT(defenderBody.get(), {0.5, 0.5, 0.5, 1});
    if (crit) gMusic::playEffect("raidHit2");
    // Added to the present scale and taken off again in step 4. The two amounts must stay equal,
    // or the figure would change size from blow to blow.
    if (attacker)
        engine::transition::to(attacker, {.props = {{"xScale", 0.3}, {"yScale", 0.3}}, .time = 200, .tag = "yamenReplay",
                                          .delta = true});
    const int64_t speaker = own ? f.roleOne.servantID : f.roleTwo.servantID;
    timelib::after(200, chain_, [attackerSide, crit, speaker, own] {
        if (!attackerSide) return;
        bubble(attackerSide.get(), "gTalk", crit ? "assets/image/bg/yamen/crit_bubble.png" : "assets/image/bg/yamen/talk_bubble.png",
               chatOf(speaker), 170, own ? -200 : 120, "coffee3");
    });
    // 2. the bubble goes, the defender brightens; a crit darkens the court and its banner sweeps
    timelib::after(1200, chain_, [this, attackerSide, defenderBody, crit, own] {
        afterSpeech(*replay_, attackerSide, defenderBody, crit, own);
    });
    if (crit) timelib::after(2200, chain_, [] { gMusic::playEffect("raidHit"); });
    // 3. injured: tinted, shrunk and back, the damage rising, the bar and its count, a hurt line
    const double hitAt = crit ? 2000 : 1200;
    timelib::after(hitAt, chain_, [defender, defenderBody, crit] {
        strike(defender, defenderBody, crit);
    });
    // In runAttack a is a reference into outcome_, but the capture copies the attack, so this step
    // holds its own numbers.
    timelib::after(hitAt + 400, chain_, [this, defender, defenderBody, a, maxHP, hpBefore, own] {
        if (!defender) return;
        showDamage(*defender, defenderBody, a, maxHP, hpBefore);
        bubble(defender.get(), "gHurt", "assets/image/bg/yamen/hurt_bubble.png", m()->getHurtText(), own ? -170 : 170,
               own ? 100 : -150, "coffee3");
    });
    timelib::after(hitAt + 1400, chain_, [defender] {
        if (auto hurt = defender ? defender->findPath("gHurt") : nullptr) hurt->removeSelf();
    });
    // 4. the attacker returns; the court brightens
    timelib::after(crit ? kCritMs - 200 : kNormalMs - 200, chain_, [attacker] {
        if (attacker)
            engine::transition::to(attacker, {.props = {{"xScale", -0.3}, {"yScale", -0.3}}, .time = 200,
                                              .tag = "yamenReplay", .delta = true});
    });
    // Clears what this blow left behind before the next one starts. The damage number has only
    // faded to invisible, so it is removed here by name; otherwise every blow would leave one more
    // numDamage on the figure.
    timelib::after(crit ? kCritMs : kNormalMs, chain_, [this, k, defender, a] {
        if (auto dark = replay_->findPath("darkMask")) dark->isVisible = false;
        if (auto dmg = defender ? defender->findPath("numDamage") : nullptr) dmg->removeSelf();
        // A defender with nothing left ends the chain. The figure fades for 500 ms before the
        // result panel opens; with no figure to fade, the panel opens at once.
        if (a.defenderHP <= 0) {
            if (auto body = defender ? defender->findPath("imgRole") : nullptr)
                engine::transition::to(body, {.props = {{"alpha", 0}}, .time = 500, .tag = "yamenReplay",
                                              .onComplete = owned([this] { finishReplay(); })});
            else
                finishReplay();
            return;
        }
        runAttack(k + 1);
    });
}

void yamenView::finishReplay() {
    // Reached from the skip button, the end of the attacks, a record that disagrees and a beaten
    // fighter. replayOver_ lets only the first of them through, so the result panel opens once per
    // replay.
    if (replayOver_ || !replay_) return;
    replayOver_ = true;
    // The timers go first so that no further step can start a transition, then the transitions
    // already running are stopped. Removing the chain alone would not stop those, as they act on
    // the figures and not on the chain.
    if (chain_) chain_->removeSelf();
    chain_.reset();
    engine::transition::cancelWithin(replay_.get());
    // The court stays in place under the result panel, and under the chest if one follows, and
    // goes only when the last of them closes. Then isOver_ leads to the main view with the rival
    // dialog on top, and otherwise to preFightView.
    createFightEndView(owned([this] {
        if (replay_) replay_->removeSelf();
        replay_.reset();
        if (isOver_) {
            gMusic::rePlayBGM("yamen");
            createMainView();
            createRivalDialog(m()->data.myServantID, true);
        } else {
            preFightView(m()->data.isYaMenShow);
        }
    }));
}

namespace {

// One line of the result panel's kill hint: its caption picture and, when given, the number in
// the digits of the blows, centred together.
void killHintLine(engine::Group* panel, const std::string& name, const std::string& caption,
                  std::optional<int64_t> number, double y) {
    auto line = engine::display::newGroup(panel);
    line->name = name;
    line->y = y;
    auto cap = fix::newImage(line.get(), caption);
    // Without the caption there is nothing to centre on, so the line stays an empty group and the
    // number is not drawn either.
    if (!cap) return;
    cap->name = "imgCaption";
    std::shared_ptr<ui::Group> digits;
    if (number) digits = gUI::createNumImg({.num = *number, .imgType = 19, .parent = line.get()});
    if (digits) digits->name = "gNum";
    const double gap = 10;
    const double dw = digits ? digits->width() : 0;
    const double total = cap->width() + (digits ? gap + dw : 0);
    // The caption is placed by its middle and the digits by their left end. With a caption 200
    // wide and digits 60 wide, total is 270: the caption's middle is at -135 + 100 = -35, and the
    // digits run from -135 + 200 + 10 = 75 to 135.
    cap->x = -total / 2 + cap->width() / 2;
    if (digits) digits->x = -total / 2 + cap->width() + gap;
}

}  // namespace

void yamenView::createFightEndView(std::function<void()> then) {
    const auto& d = m()->data;
    const auto& f = d.fightInfo;
    const bool won = f.myInfo.curHP > 0;
    const bool hunt = d.fightType == yamen::kHunt;
    gMusic::playEffect(won ? "fight_success" : "fight_fail");
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "fightEnd", .maskAlpha = 0.6,
                                   .closeSound = "", .owner = owner()});
    auto* p = dialog->panel.get();
    auto bg = fix::newImage(p, won ? "assets/image/bg/bg57.png" : "assets/image/bg/bg56.png");
    bg->name = "imgBg";
    if (hunt) bg->yScale = 1.2;
    fix::newImage(p, won ? "assets/image/tip/tip25.png" : "assets/image/tip/tip24.png", 0, -150)->name = "imgTitle";
    // Positions in the result: r[0] is book experience, r[1] the score and r[2] the stars. A win
    // puts a plus sign before each; a loss shows the score alone, as it stands.
    const auto& r = f.fighgEffectInfo.result;
    const int64_t kills = f.enemyInfo.deadServantNum;
    bool chest = false;
    // Height of the next line. A hunt puts its own line first and moves the rest down by 40, so
    // the score stands at -60 in other fights and at -20 in a won hunt.
    double y = -60;
    if (won) {
        if (auto burst = particleDesigner::newEmitter("assets/particle/4.json")) {
            burst->name = "particles";
            p->insert(burst);
            burst->y = -150;
        }
        if (hunt) {
            gUI::label(p, {.name = "txtHunt", .text = "追杀加成：敌方扣分翻倍", .y = y, .size = 24, .colour = "red", .anchorX = 0.5});
            y += 40;
        }
        gUI::segments(p, {.name = "txtScore", .y = y, .size = 26, .anchorX = 0.5},
                      {"衙门分数", {"+" + numlib::toText(r[1]), "green"}});
        gUI::segments(p, {.name = "txtExp", .y = y + 40, .size = 26, .anchorX = 0.5},
                      {"书籍经验", {"+" + numlib::toText(r[0]), "green"}});
        gUI::segments(p, {.name = "txtStar", .y = y + 80, .size = 26, .anchorX = 0.5}, {"星星", {"+" + numlib::toText(r[2]), "green"}});
        if (m()->isShowHint(kills)) {
            // Kills still needed: with 7 made and 10 needed, left is 3 and the second line shows
            // 3. With no needed count value_or(kills) makes it 0. Zero alone does not bring a
            // chest, as isChestDue has to agree.
            const int64_t left = m()->getCurNeedWinNum(kills).value_or(kills) - kills;
            chest = left == 0 && m()->isChestDue(kills);
            killHintLine(p, "imgKills", "assets/image/tip/tip61.png", kills, y + 130);
            if (chest)
                killHintLine(p, "imgChest", "assets/image/tip/tip62.png", std::nullopt, y + 185);
            else
                killHintLine(p, "imgNeed", "assets/image/tip/tip63.png", left, y + 185);
        }
    } else {
        gUI::segments(p, {.name = "txtScore", .y = y, .size = 26, .anchorX = 0.5}, {"衙门分数", {numlib::toText(r[1]), "red"}});
        gUI::label(p, {.name = "txtTry", .text = "请官老爷再接再厉哦", .y = y + 50, .size = 26, .anchorX = 0.5});
    }
    auto ready = std::make_shared<bool>(false);
    // Taps on the dim are ignored for the first half second, so a tap carried over from the replay
    // does not close the panel unseen.
    timelib::after(500, dialog->owner(), [ready] { *ready = true; });
    gFunc::touchRelease(dialog->mask, dialog->bind([this, ready, chest, kills, then, d = dialog.get()] {
        if (!*ready) return;
        // When a chest is due, then is handed on instead of called. The chest view runs it on
        // closing, so the next screen waits for both panels.
        d->closeNow([this, chest, kills, then] {
            if (chest)
                createComboAwardView(kills, then);
            else if (then)
                then();
        });
    }));
}

namespace {

// The chest's cards once a claim is granted: the tapped card turns first, then the other five
// together, each shrinking to nothing (300 ms) and widening face up (400 ms); a skip puts every
// card face up at once.
struct ChestTurn {
    // Entry 0 goes to whichever card was tapped, wherever it lies in the grid. An empty entry
    // gives a face without an award.
    std::vector<std::optional<userModel::AwardEntry>> cards;
    int tapped = 0;  // from 0
    // Set once the tapped card has been replaced by its face. Until then skipTurn does nothing.
    bool skippable = false;
    // Set when the faces are up. After that late callbacks return early and a tap on the dim
    // closes the chest.
    bool done = false;
    // Weak, because handlers held by the dialog's own cards hold this turn; a strong pointer back
    // would close a cycle and keep both alive.
    std::weak_ptr<gUI::Dialog> dialog;
};

constexpr double kCardScale = 1.5;
constexpr double kShrinkMs = 300;
constexpr double kWidenMs = 400;

// Null once the dialog is gone. The transitions' callbacks can outlast it, so callers test the
// result before touching a card.
engine::Group* panelOf(const ChestTurn& t) {
    auto d = t.dialog.lock();
    return d ? d->panel.get() : nullptr;
}

// Card j (from 0) face up with card `which` of the list.
std::shared_ptr<engine::Group> faceUp(engine::Group* panel, const ChestTurn& t, int j, std::size_t which, double x, double y) {
    // The face takes the place of card j and carries the same number, so skipTurn can tell by name
    // which cards have already turned.
    auto face = ui::newGroup(panel);
    face->name = "face" + std::to_string(j + 1);
    face->x = x;
    face->y = y;
    fix::newImage(face.get(), "assets/image/button/btn32_over.png")->name = "imgFace";
    if (which < t.cards.size() && t.cards[which]) {
        auto icon = gUI::createAwardEffect(*t.cards[which], 22);
        icon->name = "award";
        face->insert(icon);
    }
    // Starts with no width, as the card it replaces ended. The caller widens it with a transition,
    // or sets the full scale at once on a skip.
    face->xScale = 0;
    face->yScale = kCardScale;
    return face;
}

// Entry 0 is taken by the tapped card, so the cards before it shift up by one. With tapped = 2,
// places 0, 1, 3, 4 and 5 take entries 1, 2, 3, 4 and 5. Callers must leave out j == tapped.
std::size_t decoyOf(const ChestTurn& t, int j) {
    // The other cards in grid order take cards 2 to 6.
    return static_cast<std::size_t>(j < t.tapped ? j + 1 : j);
}

void finishTurn(const std::shared_ptr<ChestTurn>& t) {
    // Shared ending of the full turn and of a skip. Setting done lets the dim's handler close the
    // chest, and the two layers laid over it for the turn are taken away.
    t->done = true;
    if (auto* p = panelOf(*t))
        if (auto m = p->findPath("chestMask")) m->removeSelf();
    if (auto d = t->dialog.lock())
        if (auto skip = d->findPath("skipLayer")) skip->removeSelf();
}

void showGot(engine::Group* panel, const std::optional<userModel::AwardEntry>& got) {
    // Shown once: a skip after the tapped card has finished would otherwise write the same line
    // twice.
    if (!got || panel->findPath("txtGot")) return;
    gUI::label(panel, {.name = "txtGot", .text = "获得" + userModel::getFormatName(*got) + "+" + numlib::toText((*got)[3]),
                       .y = 330, .size = 28, .colour = "yellow", .anchorX = 0.5});
}

void turnOthers(const std::shared_ptr<ChestTurn>& t) {
    auto* p = panelOf(*t);
    if (!p) return;
    // One counter shared by the five turns. Each face that reaches full width takes one off, and
    // the one that brings it to 0 finishes the turn.
    auto left = std::make_shared<int>(yamen::kChestCards - 1);
    for (int j = 0; j < yamen::kChestCards; ++j) {
        if (j == t->tapped) continue;
        auto card = p->findPath("card" + std::to_string(j + 1));
        if (!card) continue;
        // The callback holds the card weakly, so a pending transition does not keep it alive, and
        // it gives up if the card or dialog has gone or a skip has finished the turn.
        engine::transition::to(card, {.props = {{"xScale", 0}}, .time = kShrinkMs, .tag = "yamenChest",
                                      .onComplete = [t, j, left, weak = std::weak_ptr<engine::DisplayObject>(card)] {
                                          auto c = weak.lock();
                                          auto* panel = panelOf(*t);
                                          if (!c || !panel || t->done) return;
                                          const double x = c->x, y = c->y;
                                          c->removeSelf();
                                          auto face = faceUp(panel, *t, j, decoyOf(*t, j), x, y);
                                          engine::transition::to(face, {.props = {{"xScale", kCardScale}}, .time = kWidenMs,
                                                                        .tag = "yamenChest", .onComplete = [t, left] {
                                                                            if (--*left == 0 && !t->done) finishTurn(t);
                                                                        }});
                                      }});
    }
}

void skipTurn(const std::shared_ptr<ChestTurn>& t, const std::optional<userModel::AwardEntry>& got) {
    auto* p = panelOf(*t);
    if (!p || t->done || !t->skippable) return;
    // Stopped before any card is touched, so that no half-done turn can run its completion and add
    // a second face. Each place then holds either a face, which is set to full size, or a card,
    // which is swapped for one.
    engine::transition::cancelWithin(p);
    for (int j = 0; j < yamen::kChestCards; ++j) {
        const std::string n = std::to_string(j + 1);
        if (auto face = p->findPath("face" + n)) {
            face->xScale = face->yScale = kCardScale;
            continue;
        }
        if (auto card = p->findPath("card" + n)) {
            const double x = card->x, y = card->y;
            card->removeSelf();
            auto face = faceUp(p, *t, j, j == t->tapped ? 0 : decoyOf(*t, j), x, y);
            face->xScale = kCardScale;
        }
    }
    // The cancel above also dropped the completion that starts the breathing and shows the award
    // line, or the breathing itself if it had begun, so both are done here.
    if (auto mine = p->findPath("face" + std::to_string(t->tapped + 1)))
        animations::breathingScale(mine, {.showScale = kCardScale, .hideScale = kCardScale * 0.9, .time = 800});
    showGot(p, got);
    finishTurn(t);
}

// The tapped card shrinks to nothing and widens face up, then the others turn.
void flipTapped(const std::shared_ptr<ChestTurn>& turn, const engine::ObjectPtr& card, int k,
                const std::optional<userModel::AwardEntry>& got) {
    // Takes 300 ms for the card and 400 ms for the face; turnOthers then needs another 700, so an
    // unskipped turn lasts 1400 ms in all.
    engine::transition::to(card, {.props = {{"xScale", 0}}, .time = kShrinkMs, .tag = "yamenChest",
                                  .onComplete = [turn, k, got, weak = std::weak_ptr<engine::DisplayObject>(card)] {
        auto c = weak.lock();
        auto* panel = panelOf(*turn);
        if (!c || !panel || turn->done) return;
        const double x = c->x, y = c->y;
        c->removeSelf();
        auto face = faceUp(panel, *turn, k, 0, x, y);
        // From here, 300 ms after the flip starts, a skip is accepted, because the tapped place
        // now holds a face.
        turn->skippable = true;
        engine::transition::to(face, {.props = {{"xScale", kCardScale}}, .time = kWidenMs,
                                      .tag = "yamenChest",
                                      .onComplete = [turn, got, weak = std::weak_ptr<engine::Group>(face)] {
                                          auto f = weak.lock();
                                          auto* panel = panelOf(*turn);
                                          if (!f || !panel || turn->done) return;
                                          animations::breathingScale(
                                              f, {.showScale = kCardScale, .hideScale = kCardScale * 0.9, .time = 800});
                                          showGot(panel, got);
                                          turnOthers(turn);
                                      }});
    }});
}

// The chest drops in from above, overshoots and settles.
void dropIn(const std::shared_ptr<ui::Group>& panel) {
    // The height runs from -900 to 727, back to 607 and then to 667, in 200 + 80 + 80 = 360 ms.
    // Each leg starts from the completion of the one before.
    panel->y = -900;
    engine::transition::to(panel, {.props = {{"y", 667 + 60}}, .time = 200, .easing = engine::easing::inQuad,
                                           .onComplete = [panel] {
                                               engine::transition::to(panel, {.props = {{"y", 667 - 60}}, .time = 80,
                                                                              .easing = engine::easing::outQuad,
                                                                              .onComplete = [panel] {
                                                                                  engine::transition::to(panel, {.props = {{"y", 667}}, .time = 80, .easing = engine::easing::inQuad});
                                                                              }});
                                           }});
}

}  // namespace

void yamenView::createComboAwardView(int64_t target, std::function<void()> then) {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "comboChest", .maskAlpha = 0.5,
                                   .popIn = false, .closeSound = "", .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/bg/bg102.png")->name = "imgBg";
    fix::newImage(p, "assets/image/title/title56.png", 0, -330)->name = "imgTitle";
    auto turn = dialog->keep(std::make_shared<ChestTurn>());
    turn->dialog = dialog;
    // True while a claim is on its way and after one is granted; only a refusal clears it. This
    // keeps a second tap from sending a second claim.
    auto asked = std::make_shared<bool>(false);
    auto refused = std::make_shared<bool>(false);
    for (int k = 0; k < yamen::kChestCards; ++k) {
        // Three columns and two rows, filled row by row: k = 4 gives column 1 and row 1, which is
        // x = 0 and y = 130.
        auto card = gUI::button({.parent = p, .name = "card" + std::to_string(k + 1), .image = "assets/image/button/btn32.png",
                                 .x = -210 + 210 * (k % 3), .y = -130 + 260 * (k / 3)});
        card->xScale = card->yScale = kCardScale;
        card->_onRelease = dialog->bind([this, k, asked, refused, target, turn, d = dialog.get()](const engine::Event&) {
            if (*asked) return;
            gMusic::playEffect("button");
            *asked = true;
            // A refused claim leaves the cards face down for another tap.
            m()->reqAward(owned([this, k, target, turn, d] {
                              // The cards and the tapped place have to be set before flipTapped,
                              // as faceUp and decoyOf read them.
                              turn->cards = m()->getAwardTable(target);
                              turn->tapped = k;
                              auto cover = ui::newMaskLayer(d->panel.get());
                              cover->name = "chestMask";
                              auto skip = ui::newMaskLayer(d);
                              skip->name = "skipLayer";
                              // A copy, so the line shown at the end of the turn does not depend
                              // on tAward staying unchanged meanwhile.
                              const auto got = m()->data.tAward;
                              gFunc::touchRelease(skip, [turn, got] { skipTurn(turn, got); });
                              auto card = d->panel->findPath("card" + std::to_string(k + 1));
                              if (!card) return;
                              flipTapped(turn, card, k, got);
                          }),
                          [asked, refused] {
                              *asked = false;
                              *refused = true;
                          });
        });
    }
    // Closed by a tap on the dim once every card is face up; after a refused claim too, so that
    // the player is not held by a chest the server will not open (the next entry offers it again).
    gFunc::touchRelease(dialog->mask, dialog->bind([turn, asked, refused, then, d = dialog.get()] {
        // Closes when the turn is done, or when a claim was refused and no new one is pending.
        // After a refusal followed by a granted claim asked stays true, so the dim waits for the
        // cards again.
        if (!turn->done && !(*refused && !*asked)) return;
        d->closeNow(then);
    }));
    // Replaces the dialog's usual entrance, which popIn = false switches off above.
    dropIn(dialog->panel);
}

}  // namespace scene::map
