/*
 * Builds the hall from the view model's data and turns taps into battles. The model must hold the
 * enter data before anything is drawn, because its state number decides which servant, bubble and
 * tap action appear. A tap on servant or bubble goes to actOnState, which asks for a rival,
 * resumes an accepted fight or starts an extra one; the rival dialog and the extra fight share
 * startBattle, which leads on to preFightView. The display holds no data of its own:
 * createMainView rebuilds it whole, refreshMain only inside the existing group. Timers compare the
 * clock with an end time copied when they were built.
 */
#include "scene/map/yamenView.h"

#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/yamenParts.h"
#include "scene/map/yamenTexts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// Negative time counts as zero, so a countdown that runs a moment late never shows a minus sign.
// Hours are not wrapped into days: 3661 gives 01:01:01 and 90000 gives 25:00:00.
std::string hhmmss(int64_t s) {
    s = std::max<int64_t>(s, 0);
    char out[16];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return out;
}

std::vector<gUI::Segment> segmentsOf(const yamen::Pieces& pieces) {
    std::vector<gUI::Segment> out;
    for (const auto& p : pieces) out.emplace_back(p.text, p.colour);
    return out;
}

}  // namespace

std::shared_ptr<yamenViewModel> yamenView::m() {
    return model<yamenViewModel>();
}

// The order matters: the hall and the chest test both read the data that mappingEnter fills in.
// The chest opens over the finished hall, and only if it is still unclaimed and the last streak
// equals a reward target exactly.
void yamenView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("yamen");
    m()->mappingEnter(enterData(params));
    createMainView();
    const auto& d = m()->data;
    if (d.haveReceive == 0 && m()->isChestDue(d.lastCombo)) createComboAwardView(d.lastCombo);
}

// The full rebuild, with sound and guide. The effect's channel is kept in weiwu_ so that the back
// button can stop it if the player leaves early.
void yamenView::createMainView() {
    common::cleanGroups(nodes.gMain.get(), 0);
    const int state = m()->getState();
    if (state == 1 || state == 2) weiwu_ = gMusic::playEffect("weiwu");
    auto g = ui::newGroup(nodes.gMain.get().get());
    g->name = "mainGroup";
    buildHall(g.get(), state);
    createNoticeBoard(g.get());
    if (userModel::data.isYamenGuide == 0) {
        // Set before the guide is built, so a later rebuild of the hall does not start the guide a
        // second time.
        userModel::data.isYamenGuide = 1;
        auto mask = ui::newMaskLayer(g.get(), 0.9);
        mask->name = "guideMask";
        gUI::createGuide({.page = 4, .start = 0, .guideMask = mask, .group = g.get()});
    }
}

// Redraws the hall after a data change without replaying the entrance sound or the guide. The
// group itself stays, so paths through "mainGroup" still resolve; when the hall is not on screen
// there is nothing to do.
void yamenView::refreshMain() {
    auto g = std::dynamic_pointer_cast<engine::Group>(nodes.gMain->findPath("mainGroup"));
    if (!g) return;
    common::cleanGroups(g, 0);
    buildHall(g.get(), m()->getState());
    createNoticeBoard(g.get());
}

void yamenView::buildHall(engine::Group* g, int state) {
    const auto& d = m()->data;
    fix::newImage(g, "assets/image/bg/yamen/yamen_bg2.png", 375, 60)->name = "imgTop";
    gUI::outlined(g, {.name = "txtTitle", .text = "衙门", .x = 375, .y = 60, .size = 36, .colour = "yellow", .anchorX = 0.5});
    auto presence = fix::newImage(g, "assets/image/bg/yamen/yamen_bg3.png", 375, 640);
    presence->name = "imgPresence";
    auto rule = gUI::createRuleBtn(4);
    g->insert(rule);
    rule->x = 60;
    rule->y = 150;

    // Stays null when there is no servant to show: in state 0, or when the ID is not positive
    // (getState treats -1 as none). The code below must test it before use.
    std::shared_ptr<engine::Group> body;
    if (state != 0 && d.myServantID > 0) {
        body = servantModel::createFullBody(static_cast<int>(d.myServantID));
        body->name = "imgServant";
        g->insert(body);
        body->x = 375;
        body->y = 700;
        // Tall figures are first shrunk to 420 and then everything is enlarged by 1.2, so no
        // figure exceeds 504. A height of 840 gives 0.5 x 1.2 = 0.6, one of 300 gives 1.2. A
        // height of zero skips the division.
        body->xScale = body->yScale = 1.2 * (body->height() > 0 ? std::min(1.0, 420.0 / body->height()) : 1);
        gFunc::setTap(body, owned([this] {
            gMusic::playEffect("button");
            actOnState();
        }));
    }
    // Outside states 1 and 2 the court starts empty, and a check each second fades it in once the
    // cool-down has passed. The end time and fight count are copies from the time of building, so
    // new data takes effect only through a rebuild.
    if (state != 1 && state != 2) {
        presence->alpha = 0;
        if (body) body->alpha = 0;
        const int64_t until = d.nextFightTime;
        const int64_t tried = d.fightTimes;
        timelib::every(1000, g->shared_from_this(), life::with(presence, [until, tried, body](engine::Image& p, const auto&) {
            // The comparison matches getState, which still reports resting when the clock equals
            // the end time. The alpha test keeps the fade from being started again on later ticks.
            // The servant follows only after the background has finished appearing.
            if (timelib::getCurTime() <= until || p.alpha > 0) return;
            if (tried >= 4) return;
            engine::transition::to(p, {.props = {{"alpha", 1}}, .time = 1000, .onComplete = [body] {
                                           if (body) engine::transition::to(body, {.props = {{"alpha", 1}}, .time = 1000});
                                       }});
        }));
    }

    fix::newImage(g, "assets/image/bg/yamen/yamen_bg4.png", 375, 1060)->name = "imgDesk";
    gUI::button({.parent = g, .name = "btnRank", .image = "assets/image/button/yamen_rank.png", .x = 630, .y = 1040,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     createYamenRankView();
                 })});
    buildVisits(g, 120, 1040);
    auto bubble = ui::newGroup(g);
    bubble->name = "gBubble";
    bubble->x = 375;
    bubble->y = 330;
    buildBubble(bubble.get(), state);

    gUI::button({.parent = g, .name = "btnBack", .image = "assets/image/button/btn_back.png", .x = 680, .y = 60,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     gMusic::stopChannel(weiwu_);
                     gUI::homeORmap();
                 })});
}

// Draws the button and, when there are unread visits, a badge up and to the right of it.
void yamenView::buildVisits(engine::Group* g, double x, double y) {
    const auto& d = m()->data;
    gUI::button({.parent = g, .name = "btnVisit", .image = "assets/image/button/yamen_visit.png", .x = x, .y = y,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     m()->reqVisit(owned([this] {
                         // The badge is looked up when the callback runs, not captured, because
                         // the hall may have been rebuilt since the tap. The path also finds
                         // nothing when no badge was drawn, hence the test.
                         if (auto badge = nodes.gMain->findPath("mainGroup/gBadge")) badge->isVisible = false;
                         createVisitView();
                     }));
                 })});
    if (d.noReadVisitNum != 0) {
        auto badge = ui::newGroup(g);
        badge->name = "gBadge";
        badge->x = x + 50;
        badge->y = y - 50;
        fix::newImage(badge.get(), "assets/image/other/redPoint.png")->name = "imgBadge";
        gUI::label(badge.get(), {.name = "txtBadge", .text = numlib::toText(d.noReadVisitNum), .size = 22, .anchorX = 0.5});
        animations::upDownAction(badge, {.time = 1000});
    }
}

// Empties the group and fills it again for the given state, so it serves both the first build and
// the change at the end of the cool-down. States 1 and 2 use the speech bubble, the others the
// placard, which also pulses.
void yamenView::buildBubble(engine::Group* g, int state) {
    common::cleanGroups(g->shared_from_this(), 0);
    const auto& d = m()->data;
    const bool balloon = state == 1 || state == 2;
    fix::newImage(g, balloon ? "assets/image/bg/yamen/yamen_bubble.png" : "assets/image/bg/yamen/yamen_placard.png")
        ->name = "imgBubble";
    auto line = [g](const std::string& name, std::vector<gUI::Segment> pieces, double y) {
        gUI::segments(g, {.name = name, .y = y, .size = 28, .anchorX = 0.5}, pieces);
    };
    switch (state) {
        case 0:
            line("txtState", {"无60级的门客可出使"}, 0);
            break;
        case 1:
            line("txtState", {"大人门下", {servantModel::getName(static_cast<int>(d.myServantID)), "orange"}, "前来参见!"}, 0);
            break;
        case 2: {
            // An unknown fight type has no caption; the empty text then leaves just the moving
            // dots.
            const std::string caption = m()->getHaveAccept().value_or("");
            auto t = gUI::label(g, {.name = "txtState", .text = caption, .size = 28, .anchorX = 0.5});
            // Shared so that the count survives from tick to tick. It runs 1, 2, 3, 0, so the
            // caption gains up to three dots and then starts bare again.
            auto dots = std::make_shared<int>(0);
            timelib::every(300, t, life::with(t, [caption, dots](engine::Text& text, const auto&) {
                *dots = (*dots + 1) % 4;
                text.setText(caption + std::string(static_cast<std::size_t>(*dots), '.'));
            }));
            break;
        }
        case 3: {
            line("txtState", {"退堂休息中..."}, -20);
            const int64_t until = d.nextFightTime;
            auto t = gUI::label(g, {.name = "txtCool", .text = "冷却:" + hhmmss(until - timelib::getCurTime()), .y = 20,
                                    .size = 28, .colour = "green", .anchorX = 0.5});
            timelib::every(1000, t, owned([this, until, gp = std::static_pointer_cast<engine::Group>(g->shared_from_this())](const auto&) {
                const int64_t left = until - timelib::getCurTime();
                auto t = std::dynamic_pointer_cast<engine::Text>(gp->findPath("txtCool"));
                // Strictly below zero: at exactly zero getState still answers 3, and a rebuild
                // would only produce the same countdown. The rebuild removes the text this timer
                // belongs to, so the callback must return without touching it.
                if (left < 0) {
                    buildBubble(gp.get(), m()->getState());
                    return;
                }
                if (t) t->setText("冷却:" + hhmmss(left));
            }));
            break;
        }
        case 4: {
            line("txtState", {"今日审案已达上限"}, -36);
            line("txtAsk", {"是否增加额外次数?"}, 0);
            // Extra fights left are the extra allowance minus the fights beyond the normal ones.
            // With 4 normal, 5 extra and 6 fought, 2 extras are used and the line reads (3/5).
            // State 4 guarantees at least one is left.
            const int64_t left = d.propTimes - (d.fightTimes - d.normalTimes);
            line("txtLeft", {{"(" + numlib::toText(left) + "/" + numlib::toText(d.propTimes) + ")", "green"}}, 36);
            break;
        }
        default:
            line("txtState", {"今日已无案件可审！"}, 0);
    }
    if (!balloon) animations::breathingScale(g->shared_from_this(), {.showScale = 1, .hideScale = 0.95, .time = 800});
    gFunc::setTap(g->shared_from_this(), owned([this] {
        gMusic::playEffect("button");
        actOnState();
    }));
}

// Asks for the state at the moment of the tap, not the one the hall was drawn with, so a tap after
// the cool-down has run out already acts on the new state. States without a case ignore the tap.
void yamenView::actOnState() {
    auto model = m();
    switch (model->getState()) {
        case 1:
            model->reqRival(owned([this] {
                // No opponent came back when the ID is zero, and then no dialog opens.
                if (m()->data.enemyUserID != 0) createRivalDialog(m()->data.myServantID);
            }));
            break;
        case 2:
            model->reqEnterPreFight(owned([this] { preFightView(); }));
            break;
        case 4:
            // An extra fight skips the rival dialog and names no opponent: the zero goes out with
            // the request.
            startBattle({.fightType = yamen::kExtra, .enemyUserID = 0, .servantID = model->data.myServantID});
            break;
        default:
            break;
    }
}

void yamenView::startBattle(const yamenViewModel::Ready& ready) {
    m()->reqReady(ready, owned([this] {
        // Reached from the dialog or directly from the hall, so the dialog may not exist. It has
        // to go before the pre-fight screen appears, since it hangs in gTop.
        if (auto dialog = std::dynamic_pointer_cast<gUI::Dialog>(nodes.gTop->findPath("rivalDialog"))) dialog->closeNow();
        preFightView();
    }));
}

// One dialog with two uses. As a proposal it offers to start the fight or put it off; as a verdict
// it reports the finished fight from the remaining HP and the number of beaten servants, and its
// single button just closes it.
void yamenView::createRivalDialog(int64_t servantID, bool verdict) {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "rivalDialog", .maskAlpha = 0.7,
                                   .popIn = false, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/bg/yamen/yamen_dialog.png", 0, 0)->name = "imgDialog";
    auto body = servantModel::createFullBody(static_cast<int>(servantID));
    body->name = "imgServant";
    p->insert(body);
    body->x = -170;
    body->y = -60;
    auto panel = fix::newImage(p, "assets/image/bg/yamen/yamen_text.png", 120, -120);
    panel->name = "imgText";
    panel->alpha = 0.8;
    const auto& d = m()->data;
    yamen::Pieces text;
    std::string first = "1.准奏";
    if (verdict) {
        const auto v = yamen::verdict(d.fightInfo.myInfo.curHP, d.fightInfo.enemyInfo.deadServantNum,
                                      opponentName(d.fightInfo.enemyInfo.name));
        text = v.text;
        first = v.button;
    } else {
        text = {{"启禀大人，是否要将", ""}, {opponentName(d.enemyName), "green"}, {"所属门客缉拿!", ""}};
    }
    gUI::wrappedText(p, {.name = "txtRival", .x = -20, .y = -220, .size = 28, .width = 300}, text);
    // The handlers hold the dialog as a plain pointer: a shared one stored in the dialog's own
    // button would make it keep itself alive.
    gUI::button({.parent = p, .name = "btnApprove", .text = first, .size = 26, .x = 120, .y = 60,
                 .onRelease = dialog->bind([this, verdict, d = dialog.get()](const engine::Event&) {
                     gMusic::playEffect("button");
                     if (verdict) {
                         d->closeNow();
                         return;
                     }
                     startBattle({.fightType = yamen::kRival, .enemyUserID = m()->data.enemyUserID,
                                  .servantID = m()->data.myServantID});
                 })});
    if (!verdict)
        gUI::button({.parent = p, .name = "btnLater", .text = "2.再议", .size = 26, .x = 120, .y = 160,
                     .onRelease = dialog->bind([d = dialog.get()](const engine::Event&) {
                         gMusic::playEffect("button");
                         d->closeNow();
                     })});
    // The panel starts 200 above its place and invisible, then slides down. The target is computed
    // after the shift, so adding 200 gives back the original position: from 0 to -200 and back to
    // 0.
    p->y -= 200;
    p->alpha = 0;
    engine::transition::to(dialog->panel, {.props = {{"y", p->y + 200}, {"alpha", 1}}, .time = 500});
}

REGISTER_SCREEN("map.yamenView", yamenView, yamenViewModel, .layout = "assets/json/yamen/yamenView.json",
                .enter = "130100", .modelLife = ModelLife::Run);

}  // namespace scene::map
