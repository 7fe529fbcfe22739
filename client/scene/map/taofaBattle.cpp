// The battle of an expedition fight: the stronghold panel over the screen with the two sides'
// cards, and the soldier melee on its field acting out what the server decided. The bars fall
// with every struck figure of the losing side, from the counts before the fight to after it.
#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "model/userModel.h"
#include "scene/map/strongholdNodes.h"
#include "scene/map/taofaView.h"
#include "scene/map/taofaViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/container.h"

namespace scene::map {

namespace {

constexpr const char* kLayout = "assets/json/mapStronghold.json";
constexpr double kFieldW = 660, kFieldH = 440, kFieldDy = 12;

// A bar's share of the enemy's soldiers, within 0..100; a card without soldiers shows full.
double share(double value, double full) {
    if (full <= 0) return 100;
    return std::clamp(value / full * 100, 0.0, 100.0);
}

std::string whole(double v) {
    return std::to_string(static_cast<int64_t>(std::floor(std::clamp(v, 0.0, 9e18))));
}

// What the strikes count down, shared by the hit handler while the overlay lives.
struct Tally {
    double mySoldier = 0, npcSoldier = 0, myLoss = 0, npcLoss = 0;
    std::string losing;
    int leftFigures = 0, rightFigures = 0, leftHits = 0, rightHits = 0;
    std::shared_ptr<gUI::ProgressBar> myBar, npcBar;
    std::weak_ptr<engine::Text> myText, npcText;
};

// Both sides' name plates, soldier counts, bars and heads, the enemy's first.
void fillSides(StrongholdLayoutNodes& n, const taofaView::BattleParams& p, Tally& t) {
    n.enemy.txtName->setText(p.npcName);
    n.enemy.txtForce->setText("武力：" + std::to_string(p.npcPower));
    n.enemy.txtOffice->setText("第" + std::to_string(p.iWave) + "波");
    n.enemy.txtProgress->setText("士兵：" + std::to_string(p.npcSoldier));
    t.npcBar = gUI::pakProgress(n.enemy.imgProgress.get());
    t.npcBar->setValue(100);
    t.npcText = n.enemy.txtProgress.get();
    common::cleanGroups(n.enemy.gHead.get(), 0);
    if (p.npcID >= 0 && p.npcID <= 999999999)
        if (auto head = fix::newImage(n.enemy.gHead.get().get(),
                                      "assets/image/map/npc_head/" + std::to_string(p.npcID) + ".png"))
            head->name = "imgHead";

    n.user.txtName->setText(userModel::data.nickName);
    n.user.txtForce->setText("武力：" + std::to_string(p.myPower));
    n.user.txtOffice->setText("");
    n.user.txtProgress->setText("士兵：" + std::to_string(p.mySoldier));
    t.myBar = gUI::pakProgress(n.user.imgProgress.get());
    t.myBar->setValue(share(t.mySoldier, t.npcSoldier));
    t.myText = n.user.txtProgress.get();
    common::cleanGroups(n.user.gHead.get(), 0);
    // The player's head, at the size of the enemy's in its frame.
    if (auto head = userModel::createHead()) {
        head->name = "imgHead";
        head->xScale = head->yScale = 0.6;
        n.user.gHead->insert(head);
    }
}

// What each side loses over the melee: the losing side all its soldiers, the winner what the server says.
void settleLosses(Tally& t, bool leftWins, double npcCurSoldier) {
    if (leftWins) {
        t.losing = "right";
        t.myLoss = t.mySoldier - static_cast<double>(userModel::data.soldier);
        t.npcLoss = t.npcSoldier;
    } else {
        t.losing = "left";
        t.myLoss = t.mySoldier;
        t.npcLoss = t.npcSoldier - npcCurSoldier;
    }
}

// A figure of side fell: the losing side's fallen share moves both bars and counts.
void countHit(Tally& t, const std::string& side) {
    int& hits = side == "left" ? t.leftHits : t.rightHits;
    ++hits;
    if (side != t.losing) return;
    const int figures = side == "left" ? t.leftFigures : t.rightFigures;
    const double f = figures > 0 ? std::min(1.0, static_cast<double>(hits) / figures) : 1.0;
    const double mine = t.mySoldier - t.myLoss * f;
    const double theirs = t.npcSoldier - t.npcLoss * f;
    auto move = [full = t.npcSoldier](const std::shared_ptr<gUI::ProgressBar>& bar, double value) {
        if (!bar || !bar->image()) return;
        animations::changeValue(bar->image(), {.fromValue = bar->value(),
                                               .toValue = share(value, full),
                                               .time = 200,
                                               .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); }});
    };
    move(t.myBar, mine);
    move(t.npcBar, theirs);
    if (auto text = t.myText.lock()) text->setText("士兵：" + whole(mine));
    if (auto text = t.npcText.lock()) text->setText("士兵：" + whole(theirs));
}

}  // namespace

void taofaView::createTaofaBattle(BattleParams p) {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "taofaBattle", .maskAlpha = 0.7,
                                   .popIn = false, .closeSound = "", .owner = owner()});
    auto nodes = dialog->keep(std::make_shared<StrongholdLayoutNodes>());
    try {
        dialog->keep(ui::load(dialog->panel.get(), kLayout, *nodes));
    } catch (const std::exception& e) {
        // A broken layout: say so, and go straight to the result the server gave.
        gDebug::print(std::string("taofa: ") + e.what());
        dialog->closeNow();
        createTaofaResult(p.isLeftWin == 1 ? 1 : 2, p.iWave, p.npcName, p.onComplete);
        return;
    }
    auto& n = *nodes;
    n.btnStart->isVisible = false;
    n.gChat->isVisible = false;
    n.topBg->isVisible = false;
    n.txtStrongholdName->isVisible = false;
    n.imgClose->isVisible = false;
    common::cleanGroups(n.gStrongholdImg.get(), 0);
    if (auto img = fix::newImage(n.gStrongholdImg.get().get(), "assets/image/map/stronghold_map/1.jpg"))
        img->name = "imgStronghold";
    common::cleanGroups(n.gFight.get(), 0);

    auto tally = dialog->keep(std::make_shared<Tally>());
    tally->mySoldier = static_cast<double>(p.mySoldier);
    tally->npcSoldier = static_cast<double>(p.npcSoldier);

    fillSides(n, p, *tally);

    auto figures = taofaViewModel::getRoleFigure(p.mySoldier, p.npcSoldier);
    std::fill(figures.right.begin(), figures.right.end(), taofaViewModel::enemyArt(p.npcID));
    tally->leftFigures = static_cast<int>(figures.left.size());
    tally->rightFigures = static_cast<int>(figures.right.size());
    settleLosses(*tally, p.isLeftWin == 1, static_cast<double>(m()->data.npcCurSoldier));
    auto onHit = life::with(tally, [](Tally& t, const std::string& side) { countHit(t, side); });
    auto melee = gUI::melee::createSoldierBattle({.lFigure = figures.left,
                                                  .rFigure = figures.right,
                                                  .onRoleDeadFunc = onHit,
                                                  .timeLimitMs = taofaViewModel::kMeleeMs,
                                                  .allowSkip = false,
                                                  .seed = meleeSeed,
                                                  .blockerParent = view()});
    melee->name = "soldierBattle";
    melee_ = melee;
    // The far columns stand beyond the field: they show once they walk onto it.
    auto clip = engine::display::newContainer(n.gFight.get().get(), kFieldW, kFieldH, 0, kFieldDy);
    clip->name = "fieldClip";
    clip->insert(melee);
    melee->y = -kFieldDy;

    const int type = p.isLeftWin == 1 ? 1 : 2;
    auto result = owned([this, type, wave = p.iWave, name = p.npcName, done = p.onComplete,
                         closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); })] {
        createTaofaResult(type, wave, name, [closeNow, done] {
            closeNow();
            if (done) done();
        });
    });
    // The pop-in of the panel ends, then the melee runs; set after loading so it hears the end.
    animations::popIn(dialog->panel, {.onComplete = life::with(melee, [win = p.isLeftWin == 1, result](
                                                                          gUI::melee::SoldierBattle& battle) {
                                          battle.showAnimations(win, result);
                                      })});
}

}  // namespace scene::map
