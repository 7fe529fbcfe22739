// The stronghold panel: the stronghold's header, the enemy of the current step against the
// player's soldiers, the soldier melee on its battle field and the start of a battle.
#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "model/modelTables.h"
#include "scene/map/fightView.h"
#include "scene/map/strongholdNodes.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/checkBox.h"
#include "ui/module/container.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

using nlohmann::json;
using modelTables::intField;
using modelTables::textField;

// Its node paths must match those bound in StrongholdNodes; a failed load is caught in
// createStrongHold.
constexpr const char* kLayout = "assets/json/mapStronghold.json";
// The battle field image, 660 x 440, lies 12 points below the melee's origin (see the layout).
constexpr double kFieldW = 660, kFieldH = 440, kFieldDy = 12;

// value ÷ full as a bar's share; without a full count (missing or zero in the tables) the bar
// is full while anything is left and empty otherwise.
double share(double value, double full) {
    if (full <= 0) return value > 0 ? 100 : 0;
    // The player's soldiers are measured against the enemy's full count too, so values above full
    // do occur: 150 of 100 is held at 100, while 30 of 120 gives 25.
    return std::clamp(value / full * 100, 0.0, 100.0);
}

// A count shown during the melee: whole, without the 亿 form; held within what a count can be.
std::string whole(double v) {
    // 12.9 becomes "12" and -0.5 becomes "0". The upper bound lies just below int64_t's maximum,
    // so the cast stays defined.
    return std::to_string(static_cast<int64_t>(std::floor(std::clamp(v, 0.0, 9e18))));
}

// The "跳过动画" toggle beside the start button: the player's choice to skip the battle's animation.
void addSkipToggle(engine::Group* role) {
    // Draws the box from isSkipMapAnimations and writes each change back to it. startBattle reads
    // the flag when the reply arrives, so a change made while the request is running still counts.
    auto skip = ui::newGroup(role);
    skip->name = "gSkip";
    // Beside the start button.
    skip->x = 150;
    skip->y = 475;
    auto text = fix::newText({.parent = skip.get(), .text = "跳过动画", .x = 40, .fontSize = 22});
    text->name = "txtSkip";
    text->anchorX = 0;
    auto box = ui::newCheckBox({.default_ = "assets/image/map/stronghold/checkOff.png",
                                .over = "assets/image/map/stronghold/checkOn.png",
                                .check = "assets/image/map/stronghold/checkOn.png",
                                .parent = skip.get(),
                                .status = userModel::data.isSkipMapAnimations ? "over" : "default"});
    box->name = "chkSkip";
    // "over" stands for ticked, both here and in the opening status above; the two must stay in
    // step.
    box->_onRelease = life::with(box, [](ui::CheckBox& bx, const engine::Event&) {
        gMusic::playEffect("button");
        userModel::data.isSkipMapAnimations = bx.status == "over";
    });
}

}  // namespace

// Adds to the layout's nodes one more image, bound by its path, and the loaded root. Dropping this
// object through strongholdNodes_ also tells later callbacks that the panel is gone.
struct fightView::StrongholdNodes : StrongholdLayoutNodes {
    ui::Node<engine::Image> imgShade{this, "gRole/gUser/imgShade"};
    std::shared_ptr<ui::LayoutRoot> root;
};

// Keeps its own copy of the row, since refreshStronghold reads it again after each step, long
// after this call has ended.
void fightView::createStrongHold(const json& row) {
    // A panel still open is closed at once, before stronghold_ is pointed at the new one.
    if (stronghold_) stronghold_->closeNow();
    strongholdRow_ = row;
    // Its close button plays the sound before the map is refreshed.
    stronghold_ = gUI::openDialog({.parent = view().get(), .name = "fightStronghold", .closeSound = "", .owner = owner()});
    stronghold_->mask->name = "strongholdMask";
    auto& panel = stronghold_->panel;
    panel->name = "gPanel";
    strongholdNodes_ = std::make_shared<StrongholdNodes>();
    try {
        strongholdNodes_->root = ui::load(panel.get(), kLayout, *strongholdNodes_);
    } catch (const std::exception& e) {
        // A broken layout file: say so and leave the chapter map as it is.
        gDebug::print(std::string("campaign: ") + e.what());
        gUI::toast("数据异常!");
        stronghold_->closeNow();
        stronghold_.reset();
        return;
    }
    auto& n = *strongholdNodes_;
    n.imgShade->isVisible = false;
    // Checked for presence and range because the number becomes part of an image path; otherwise
    // the panel simply has no picture.
    if (const auto id = intField(&strongholdRow_, "battleImageID"); id && *id >= 0 && *id <= 999999)
        if (auto img = fix::newImage(n.gStrongholdImg.get().get(),
                                     "assets/image/map/stronghold_map/" + std::to_string(*id) + ".jpg"))
            img->name = "imgStronghold";
    n.imgClose->_onRelease = owned([this](const engine::Event&) {
        // A second press while the panel is already closing ends here, so the map isn't refreshed
        // twice.
        if (!stronghold_ || !stronghold_->isOpen()) return;
        gMusic::playEffect("button");
        refreshMainView();
        // Held weakly, so the callback doesn't keep the dialog alive by itself. If another
        // stronghold was opened while this one was closing, the pointers differ and the newer
        // panel is left alone.
        std::weak_ptr<gUI::Dialog> shown = stronghold_;
        stronghold_->close(owned([this, shown] {
            if (shown.lock() == stronghold_) closeStronghold(std::nullopt);
        }));
    });
    refreshStronghold();
    gGuide::checkTrigger({11, 12});
}

// Refreshes the chapter map, then takes the panel down without waiting. The argument is the
// stronghold just won, or nullopt when there is none to report.
void fightView::closeStronghold(std::optional<int64_t> clearedStronghold) {
    refreshMainView(clearedStronghold);
    if (stronghold_) stronghold_->closeNow();
    stronghold_.reset();
    // Once this is null, refreshStronghold, refreshBattle and a late battle reply return early;
    // resetting battle_ afterwards lets go of the melee and both bars.
    strongholdNodes_.reset();
    battle_ = Battle{};
}

// Redraws everything that depends on the step, on opening and again after a lost battle or a won
// step, so each part is cleared or overwritten before it is filled.
void fightView::refreshStronghold() {
    if (!strongholdNodes_) return;
    auto& n = *strongholdNodes_;
    // The taunt bubble pops in after 200 ms and goes 3000 ms later.
    const auto& taunts = fightViewModel::getFightDialogue();
    // The random draw is used as counting from 1, the list is indexed from 0.
    n.txtChat->setText(taunts[static_cast<std::size_t>(fix::random(static_cast<int64_t>(taunts.size())) - 1)]);
    n.gChat->isVisible = false;
    timelib::after(200, n.gChat.get(), life::with(n.gChat.get(), [](engine::Group& c) {
        c.isVisible = true;
        animations::popIn(c.shared_from_this(), {.noMask = true});
        timelib::after(3000, c.shared_from_this(), life::with(c, [](engine::Group& shown) { shown.isVisible = false; }));
    }));
    const auto id = intField(&strongholdRow_, "strongholdID").value_or(0);
    n.txtStrongholdName->setText(std::to_string(id) + "." + textField(&strongholdRow_, "addressName"));
    auto* progress = n.gProgress.get().get();
    common::cleanGroups(n.gProgress.get(), 0);
    // A missing value gives no circles, and the upper bound of 20 keeps an odd table entry from
    // flooding the header.
    const int64_t steps = std::clamp<int64_t>(intField(&strongholdRow_, "maxProgress").value_or(0), 0, 20);
    // Without a map the step counts as the first, so no circle is filled.
    const int64_t now = userModel::data.map ? userModel::data.map->progress : 1;
    for (int64_t i = 1; i <= steps; ++i) {
        // Spreads the circles 45 points apart around the middle: with 5 steps x runs -90, -45, 0,
        // 45, 90; with 4 steps it starts at -67.5.
        const double x = (static_cast<double>(i) - (static_cast<double>(steps) + 1) / 2) * 45;
        auto circle = ui::newGroup(progress);
        circle->name = "circle" + std::to_string(i);
        circle->x = x;
        fix::newImage(circle.get(), "assets/image/other/circle_default.png");
        // Steps already won are filled, the current one is not: at step 3 the first two circles
        // are.
        if (i < now)
            if (auto fill = fix::newImage(circle.get(), "assets/image/other/circle_fill.png")) fill->name = "imgFill";
    }
    refreshBattle();
}

// Collects the state before the battle in a local Battle and moves it into battle_ once the melee
// exists. onStrike later counts down from these noted numbers, as the model already holds the
// result by then.
void fightView::refreshBattle() {
    if (!strongholdNodes_) return;
    auto& n = *strongholdNodes_;
    auto model = m();
    Battle b;
    b.full = fightViewModel::getCurProgressSoldier();
    b.mySoldier = userModel::data.soldier;
    b.enemySoldier = model->data.npc ? model->data.npc->soldier : 0;
    b.fightValue = userModel::getFightValue();
    const int64_t npcID = model->data.npc ? model->data.npc->npcID : 0;

    // Removed first, or each refresh would lay another toggle over the last one.
    if (auto old = n.gRole->findChild("gSkip")) old->removeSelf();
    if (userModel::sceneData.oneKeySwitch.oneKeyMap == 1) addSkipToggle(n.gRole.get().get());

    const json* npc = fightViewModel::getNpcConfig(npcID);
    n.enemy.txtName->setText(textField(npc, "name"));
    n.enemy.txtForce->setText("武力：" + std::to_string(fightViewModel::getCurProgressForce()));
    n.enemy.txtOffice->setText("无");
    n.enemy.txtProgress->setText("士兵：" + std::to_string(b.enemySoldier));
    b.enemyBar = gUI::pakProgress(n.enemy.imgProgress.get());
    b.enemyBar->setValue(share(static_cast<double>(b.enemySoldier), static_cast<double>(b.full)));
    common::cleanGroups(n.enemy.gHead.get(), 0);
    if (npcID >= 0 && npcID <= 999999999)
        if (auto head = fix::newImage(n.enemy.gHead.get().get(),
                                      "assets/image/map/npc_head/" + std::to_string(npcID) + ".png"))
            head->name = "imgHead";

    n.user.txtName->setText(userModel::data.nickName);
    n.user.txtForce->setText("武力：" + std::to_string(userModel::getForce()));
    n.user.txtOffice->setText(userModel::getOfficeName());
    n.user.txtProgress->setText("士兵：" + numlib::Y(b.mySoldier));
    b.myBar = gUI::pakProgress(n.user.imgProgress.get());
    // Uses the enemy's full count as its scale, like the enemy's bar, so the two lengths can be
    // compared directly.
    b.myBar->setValue(share(static_cast<double>(b.mySoldier), static_cast<double>(b.full)));
    common::cleanGroups(n.user.gHead.get(), 0);
    auto window = ui::newContainer(100, 170);
    window->name = "gWindow";
    n.user.gHead->insert(window);
    if (auto body = userModel::createBody(userModel::data.figureID, userModel::data.officeLV, userModel::getHonor())) {
        body->name = "imgBody";
        window->insert(body);
        body->y = 150;
        if (userModel::data.figureID > 1000) body->xScale = body->yScale = 0.9;
    }

    auto* field = n.gFight.get().get();
    common::cleanGroups(n.gFight.get(), 0);
    auto figures = fightViewModel::getRoleFigure(b.mySoldier, b.enemySoldier);
    // Every enemy figure takes the npc's own ID. The clamp comes before the cast to int, which a
    // larger ID might not fit.
    std::fill(figures.right.begin(), figures.right.end(),
              static_cast<int>(std::clamp<int64_t>(npcID, 0, 1000000)));
    // onStrike divides the strikes by these counts to learn how far the losing side has fallen.
    b.leftFigures = static_cast<int>(figures.left.size());
    b.rightFigures = static_cast<int>(figures.right.size());
    b.melee = createSoldierBattle({.lFigure = figures.left,
                                   .rFigure = figures.right,
                                   .onRoleDeadFunc = owned([this](const std::string& side) { onStrike(side); })});
    b.melee->name = "soldierBattle";
    // The formation's far columns stand beyond the field: they show only once they walk onto it.
    auto clip = engine::display::newContainer(field, kFieldW, kFieldH, 0, kFieldDy);
    clip->name = "fieldClip";
    clip->insert(b.melee);
    // Undoes the clip's own shift: 12 down and 12 up leave the melee's origin where it would be
    // without the clip.
    b.melee->y = -kFieldDy;
    battle_ = std::move(b);

    n.btnStart->isVisible = true;
    // startBattle cancels the breathing at whatever scale it has reached, so the scale is set back
    // to 1 before a new one begins.
    animations::cancel(n.btnStart.get());
    n.btnStart->xScale = n.btnStart->yScale = 1;
    animations::breathingScale(n.btnStart.get(), {.hideScale = 0.9});
    n.btnStart->_onRelease = owned([this](const engine::Event&) { startBattle(); });
}

// Sets the view as the parent of the melee's blocker, overriding whatever the caller put there.
std::shared_ptr<gUI::melee::SoldierBattle> fightView::createSoldierBattle(gUI::melee::Options options) {
    options.blockerParent = view();
    return gUI::melee::createSoldierBattle(std::move(options));
}

void fightView::startBattle() {
    gMusic::playEffect("button");
    // Tests the value noted by refreshBattle and stops before any request is sent.
    if (battle_.fightValue <= 0) {
        gUI::toast("兵力不足，无法开战！");
        showWarmHint();
        return;
    }
    // Noted before the request: after a win the model may already point to the next stronghold,
    // while closeStronghold needs the one just cleared.
    const int64_t noted = userModel::data.map ? userModel::data.map->strongholdID : 0;
    m()->reqFight(owned([this, noted](int kind, const userModel::AwardList& awards) {
        gGuide::checkRun({11});
        // The panel may have been closed while the request was running; without its nodes there is
        // nothing left to animate.
        if (!strongholdNodes_) return;
        auto& btn = strongholdNodes_->btnStart;
        animations::cancel(btn.get());
        btn->isVisible = false;
        auto& b = battle_;
        // A lost battle costs the player all soldiers, and the enemy whatever the model no longer
        // holds: 500 before and 320 now is a loss of 180.
        if (kind == kUnchanged) {
            b.losing = "left";
            b.myLoss = b.mySoldier;
            b.enemyLoss = b.enemySoldier - (m()->data.npc ? m()->data.npc->soldier : 0);
        } else {
            // In a victory it is the other way round: the enemy loses everything, the player the
            // difference, such as 1000 - 700 = 300. These fields must be filled before the melee
            // starts, as onStrike works from them.
            b.losing = "right";
            b.myLoss = b.mySoldier - userModel::data.soldier;
            b.enemyLoss = b.enemySoldier;
        }
        auto result = owned([this, kind, awards, noted] { afterBattle(kind, awards, noted); });
        // Skipping goes straight to the result; onStrike then isn't needed, because a refresh or
        // the closing of the panel follows anyway.
        if (userModel::data.isSkipMapAnimations || !b.melee) {
            result();
        } else {
            b.melee->showAnimations(kind != kUnchanged, result);
        }
    }));
}

// Called for each fallen figure. Strikes are counted for both sides, but the numbers move only
// with the losing side, and both armies shrink by the same fraction of their loss.
void fightView::onStrike(const std::string& side) {
    auto& b = battle_;
    int& strikes = side == "left" ? b.leftStrikes : b.rightStrikes;
    ++strikes;
    if (side != b.losing || !strongholdNodes_) return;
    const int figures = side == "left" ? b.leftFigures : b.rightFigures;
    // With 4 figures the third strike gives 0.75, so a loss of 300 from 1000 shows 775. The
    // fraction is held at 1, and a side without figures counts as finished.
    const double f = figures > 0 ? std::min(1.0, static_cast<double>(strikes) / figures) : 1.0;
    const double mine = static_cast<double>(b.mySoldier) - static_cast<double>(b.myLoss) * f;
    const double theirs = static_cast<double>(b.enemySoldier) - static_cast<double>(b.enemyLoss) * f;
    // Each glide starts from the bar's present value, so a strike that comes before the last glide
    // has ended causes no jump.
    auto move = [full = static_cast<double>(b.full)](const std::shared_ptr<gUI::ProgressBar>& bar, double value) {
        if (!bar || !bar->image()) return;
        animations::changeValue(bar->image(), {.fromValue = bar->value(),
                                               .toValue = share(value, full),
                                               .time = 200,
                                               .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); }});
    };
    move(b.myBar, mine);
    move(b.enemyBar, theirs);
    auto& n = *strongholdNodes_;
    n.user.txtProgress->setText("士兵：" + whole(mine));
    n.enemy.txtProgress->setText("士兵：" + whole(theirs));
}

// Shows the result box and, when it is done, chooses the way on. A defeat or a new step redraws
// the panel, which also brings back the start button; a cleared stronghold closes it.
void fightView::afterBattle(int kind, const userModel::AwardList& awards, int64_t strongholdID) {
    createFightResult({.isWin = kind != kUnchanged,
                       .award = awards,
                       .isAllGo = kind == kNewChapter,
                       .onComplete = owned([this, kind, strongholdID] {
                           if (kind == kUnchanged || kind == kNewStep) {
                               refreshStronghold();
                           } else if (kind == kNewStronghold) {
                               closeStronghold(strongholdID);
                           } else {
                               // For a new chapter the panel stays up behind the intro and is
                               // closed when that ends.
                               showChapterIntro(owned([this] { closeStronghold(std::nullopt); }));
                           }
                           // Runs right after the branch was taken, so in the new chapter case it
                           // doesn't wait for the intro to finish.
                           gGuide::checkTrigger({12});
                       })});
}

}  // namespace scene::map
