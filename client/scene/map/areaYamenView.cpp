/*
 * Builds the district court's main view and moves it from the running contest through the reward
 * period to the end. create loads the enter reply into the model and calls createMultiMainView,
 * which rebuilds the frame with two named slots, gHint and gContent; buildHint and buildContent
 * empty and refill these without touching the rest. A timer runs checkEvent each second, which
 * compares the clock with aEnd_ and iEnd_ and sets rewardSeen_ and the model's isActiveOver. The
 * overrides near the end give the inherited yamen code this contest's names, colours and challenge
 * rules.
 */
#include "scene/map/areaYamenView.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_labels.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/active/multiUI.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

namespace multiUI = scene::active::multiUI;

constexpr int64_t kContestType = 3;
constexpr double kResultY = 250;
constexpr double kHintY = 640;

std::vector<gUI::Segment> segmentsOf(const yamen::Pieces& pieces) {
    std::vector<gUI::Segment> out;
    for (const auto& p : pieces) out.emplace_back(p.text, p.colour);
    return out;
}

}  // namespace

std::shared_ptr<areaYamenViewModel> areaYamenView::am() const {
    return model<areaYamenViewModel>();
}

bool areaYamenView::takesPart() const {
    return userModel::data.isPlayer == 1;
}

// Looks the slot up by name at each call, since createMultiMainView replaces mainGroup and a kept
// pointer would lead to the old one. Earlier children are cleaned out first, so callers can refill
// a slot repeatedly.
std::shared_ptr<engine::Group> areaYamenView::emptiedSlot(const std::string& name) const {
    auto g = std::dynamic_pointer_cast<engine::Group>(nodes.gMain->findPath("mainGroup"));
    auto slot = g ? std::dynamic_pointer_cast<engine::Group>(g->findChild(name)) : nullptr;
    if (slot) common::cleanGroups(slot, 0);
    return slot;
}

void areaYamenView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("yamen");
    am()->mappingEnter(enterData(params));
    createMultiMainView();
    const auto& d = am()->data;
    // Only an enter reply that names a last combo offers the chest.
    const auto* reply = enterData(params);
    const bool named = reply && reply::Value(*reply)["info"].num(11).has_value();
    if (named && d.haveReceive == 0 && am()->isChestDue(d.lastCombo)) createComboAwardView(d.lastCombo);
}

void areaYamenView::createMultiMainView() {
    common::cleanGroups(nodes.gMain.get(), 0);
    // The earlier main view's timer has to stop before check_ takes the new id. rewardSeen_ and
    // firstReward_ start again because the new slots are empty and checkEvent must fill the hint
    // box once more; endShown_ is left alone, which keeps the end dialog to one showing.
    timelib::cancel(check_);
    check_ = 0;
    rewardSeen_ = false;
    firstReward_ = true;
    auto model = am();
    if (takesPart()) {
        const int state = model->getState();
        if (state == 1 || state == 2) weiwu_ = gMusic::playEffect("weiwu");
    }
    // Without a time record both ends keep their values; at their initial 0, windowAt answers over
    // for the present time.
    if (auto times = areaYamenViewModel::eventTimes()) {
        aEnd_ = times->aEnd;
        iEnd_ = times->iEnd;
    }
    auto g = ui::newGroup(nodes.gMain.get().get());
    g->name = "mainGroup";
    ui::newMaskLayer(g.get(), 0.2)->name = "mask";
    fix::newImage(g.get(), "assets/image/bg/areaYamen/areaYamen_bg.jpg", 375, 667)->name = "imgBg";
    fix::newImage(g.get(), "assets/image/bg/yamen/yamen_bg2.png", 375, 60)->name = "imgTop";
    fix::newImage(g.get(), "assets/image/scene/multiListRank/title/yamen_3.png", 375, 60)->name = "imgTitle";
    gUI::button({.parent = g.get(),
                 .name = "btnDetails",
                 .image = "assets/image/button/areaYamen_details.png",
                 .x = 70,
                 .y = 60,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     nodes.gTop->insert(multiUI::createActiveDetails(kContestType, userModel::data.isPlayer,
                                                                     am()->getAreaRank()));
                 })});
    ui::newGroup(g.get())->name = "gHint";
    ui::newGroup(g.get())->name = "gContent";
    // Runs before buildContent so that rewardSeen_ and isActiveOver are settled when the content
    // reads them. In the reward period checkEvent has already built the content by then, and the
    // second build replaces it because the slot is emptied first.
    checkEvent();
    check_ = timelib::every(1000, g, owned([this](const engine::timer::TimerEvent&) { checkEvent(); }));
    buildContent();
    // isShowDetails and isFirstEnterYaMen sit in the model, which is kept for the run, so the
    // details open by themselves once and not on each rebuild.
    if (model->area.isShowDetails) {
        g->insert(multiUI::createActiveDetails(
            kContestType, userModel::data.isPlayer, model->getAreaRank(), owned([this] {
                auto m = am();
                auto slot = std::dynamic_pointer_cast<engine::Group>(
                    nodes.gMain->findPath("mainGroup/gContent/gResult"));
                // buildContent leaves gResult empty while isFirstEnterYaMen is set. This callback
                // puts the playing result box there and clears the flag, after which rebuilds
                // insert the still one.
                if (!m->area.isFirstEnterYaMen || !slot) return;
                slot->insert(multiUI::createResultAnimation(
                    {.data = m->area.aeraTotalInfo, .isEnd = rewardSeen_, .isPlay = true}));
                m->area.isFirstEnterYaMen = false;
            })));
        model->area.isShowDetails = false;
    }
}

void areaYamenView::buildContent() {
    auto content = emptiedSlot("gContent");
    if (!content) return;
    auto* c = content.get();
    auto model = am();
    const auto& d = model->data;
    const bool over = model->area.isActiveOver;
    if (takesPart()) {
        const int state = model->getState();
        if (state != 0 && d.myServantID > 0 && !over) {
            auto body = servantModel::createFullBody(static_cast<int>(d.myServantID));
            body->name = "imgServant";
            c->insert(body);
            body->x = 375;
            body->y = 780;
            // Bodies taller than 420 are shrunk to that height, and the result is enlarged by a
            // tenth: height 600 gives 0.7 * 1.1 = 0.77, height 300 gives 1.1. A height of 0 skips
            // the division.
            body->xScale = body->yScale =
                1.1 * (body->height() > 0 ? std::min(1.0, 420.0 / body->height()) : 1);
            gFunc::setTap(body, owned([this] {
                              gMusic::playEffect("button");
                              actOnState();
                          }));
            // In states other than 1 and 2 the servant starts invisible and waits for
            // nextFightTime. After it, the body fades in if fewer than 4 fights were made and
            // stays hidden otherwise; either way the timer then ends, so the fade starts once.
            // Both values are copies, so a change in the model shows after a rebuild.
            if (state != 1 && state != 2) {
                body->alpha = 0;
                const int64_t until = d.nextFightTime;
                const int64_t tried = d.fightTimes;
                timelib::every(1000, body, life::with(body, [until, tried](engine::Group& b, const auto& e) {
                                   if (timelib::getCurTime() <= until || b.alpha > 0) return;
                                   if (tried < 4)
                                       engine::transition::to(b, {.props = {{"alpha", 1}}, .time = 1000});
                                   timelib::cancel(e.id);
                               }));
            }
        }
        buildVisits(c, 110, 1050);
        if (!over) {
            auto bubble = ui::newGroup(c);
            bubble->name = "gBubble";
            bubble->x = 375;
            bubble->y = 470;
            buildBubble(bubble.get(), state);
        }
    } else {
        buildHint();
    }
    auto result = ui::newGroup(c);
    result->name = "gResult";
    result->y = kResultY;
    if (!model->area.isFirstEnterYaMen)
        result->insert(multiUI::createResultAnimation(
            {.data = model->area.aeraTotalInfo, .isEnd = rewardSeen_, .isPlay = false}));
    if (auto chat = multiUI::chatSystem({.g = c, .cType = 1, .activeType = kContestType}))
        chat->name = "gChat";
    gUI::button({.parent = c,
                 .name = "btnBack",
                 .image = "assets/image/button/btn_back.png",
                 .x = 680,
                 .y = 60,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     gMusic::stopChannel(weiwu_);
                     gFunc::gotoScene("active.multiListRankView");
                 })});
    createNoticeBoard(c);
}

void areaYamenView::buildHint() {
    auto hint = emptiedSlot("gHint");
    if (!hint) return;
    hint->y = kHintY;
    fix::newImage(hint.get(), "assets/image/bg/areaYamen/areaYamen_hintBox.png", 375, 0)->name = "imgBox";
    const int64_t now = timelib::getCurTime();
    const auto window = areaYamen::windowAt(now, aEnd_, iEnd_);
    // Turns the window into the kind noEntryHint expects: 2 while running, 1 in the reward period,
    // 0 afterwards, which gives no lines and no countdown.
    const int kind = window == areaYamen::Window::running ? 2 : window == areaYamen::Window::reward ? 1 : 0;
    const auto lines = am()->getNoEntryHint(kind);
    // Spreads the lines around the box's centre, lifted by 20 to leave room for the countdown.
    // Three lines stand at -87.5, -42.5 and 2.5, and the countdown follows at 62.5.
    double y = -45.0 * static_cast<double>(lines.size()) / 2 - 20;
    int k = 0;
    for (const auto& line : lines) {
        gUI::segments(hint.get(),
                      {.name = "txtHint" + std::to_string(++k), .x = 375, .y = y, .size = 28, .anchorX = 0.5},
                      segmentsOf(line));
        y += 45;
    }
    if (kind == 0) return;
    const bool running = kind == 2;
    const std::string caption = running ? "活动倒计时：" : "领奖倒计时：";
    const int64_t until = running ? aEnd_ : iEnd_;
    auto t = gUI::label(hint.get(), {.name = "txtCountdown",
                                     .text = caption + timelib::format(static_cast<double>(until - now)),
                                     .x = 375,
                                     .y = y + 15,
                                     .size = 28,
                                     .colour = "green",
                                     .anchorX = 0.5});
    // Reads the clock at each tick instead of subtracting one second, so late ticks add no drift.
    timelib::every(
        1000, t, life::with(t, [caption, until](engine::Text& text, const auto&) {
            text.setText(caption + timelib::format(static_cast<double>(until - timelib::getCurTime())));
        }));
}

void areaYamenView::checkEvent() {
    const int64_t now = timelib::getCurTime();
    switch (areaYamen::windowAt(now, aEnd_, iEnd_)) {
        case areaYamen::Window::reward:
            rewardSeen_ = true;
            am()->area.isActiveOver = true;
            // The reward period can begin while the hall is open, so the first tick that sees it
            // rebuilds both slots: the hint box appears, and the servant and bubble go. Later
            // ticks must not rebuild, or the content would start afresh each second.
            if (firstReward_) {
                firstReward_ = false;
                buildHint();
                buildContent();
            }
            break;
        case areaYamen::Window::over:
            timelib::cancel(check_);
            check_ = 0;
            // The call from createMultiMainView comes before the timer exists, so the first tick
            // can arrive here again; endShown_ keeps that from opening a second dialog.
            if (!endShown_) {
                endShown_ = true;
                gUI::showTextOption({.texts = {"跨服衙门活动已结束"},
                                     .okListener = [] { gFunc::gotoScene("home.homeView"); },
                                     .showType = 2});
            }
            break;
        case areaYamen::Window::running:
            break;
    }
}

std::string areaYamenView::opponentName(const std::string& name) const {
    return am()->districtLabel() + name;
}

bool areaYamenView::mayChallenge(const yamen::Notice& row) const {
    auto m = am();
    return row.userID != userModel::data.userID && row.area != m->areaType && takesPart() &&
           !m->area.isActiveOver;
}

bool areaYamenView::battlesOpen() const {
    return !am()->area.isActiveOver;
}

std::string areaYamenView::posterColour(const yamen::Notice& row) const {
    return row.area == am()->areaType ? "blue1" : "red";
}

std::pair<std::string, std::string> areaYamenView::headlineColours(const yamen::KillHeadline& k) const {
    const int64_t own = am()->areaType;
    // A headline that does not involve the own district keeps the yamen's colours; otherwise the
    // own side is blue1 and the other red, whether it won or lost.
    if (k.area != own && k.beatenArea != own) return yamenView::headlineColours(k);
    return {k.area == own ? "blue1" : "red", k.beatenArea == own ? "blue1" : "red"};
}

void areaYamenView::decorateHuntCard(engine::Group* card) {
    auto plate = ui::newGroup(card);
    plate->name = "gDistrict";
    plate->x = -150;
    plate->y = 330;
    fix::newImage(plate.get(), "assets/image/image9/image141.png")->name = "imgPlate";
    auto digits = gUI::createNumImg({.num = std::to_string(gFunc::getPlat(am()->area.enemyAreaType)) + "q",
                                     .imgType = 43,
                                     .parent = plate.get()});
    digits->name = "gNum";
    digits->x = -digits->width() / 2;
}

REGISTER_SCREEN("map.areaYamenView", areaYamenView, areaYamenViewModel,
                .layout = "assets/json/yamen/areaYamenView.json", .enter = "010100_RC",
                .modelLife = ModelLife::Run);

}  // namespace scene::map
