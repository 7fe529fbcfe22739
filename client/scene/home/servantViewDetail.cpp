// The servant detail: figure, honour, level and attributes, levelling with its animation, the
// promotion popup and show, the attribute sheet and the tutorial's pages.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/servantView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

// Types 6 and 7 have backdrops of their own; every other type shares the third. The detail and the
// promotion popup both use this, so they show the same one.
const char* backdropOf(const servantModel::Servant& s) {
    return s.servantType == 6   ? "assets/image/bg/bg_sz/bg286.jpg"
           : s.servantType == 7 ? "assets/image/bg/bg_sz/bg287.jpg"
                                : "assets/image/bg/bg_sz/bg288.jpg";
}

// Moves a percent bar to `to` over `ms`, frame by frame, then calls `then`; tied to the bar.
void tweenBar(const std::shared_ptr<gUI::ProgressBar>& bar, double to, double ms,
              std::function<void()> then) {
    auto image = bar ? bar->image() : nullptr;
    if (!image) return;
    // The start is the bar's value at the time of the call, so a move continues from wherever the
    // bar stands.
    const double from = bar->value();
    // At least one frame, so a very short time still reaches the end and the division below is
    // never by zero.
    const int frames = std::max(1, static_cast<int>(ms / engine::loop::kFrameMs));
    auto step = std::make_shared<int>(0);
    timelib::every(
        ms / frames, image,
        [bar, from, to, frames, step, then](const engine::timer::TimerEvent&) {
            ++*step;
            // Worked out from the start each time and not added up, so the last frame lands on
            // `to`. From 20 to 100 in 4 frames the bar shows 40, 60, 80 and 100.
            bar->setValue(from + (to - from) * *step / frames);
            if (*step == frames && then) then();
        },
        frames);
}

// The exp bar's share of the level above `level` that `exp` fills.
double barShare(const json* above, int64_t exp) {
    const int64_t need = modelTables::intField(above, "exp").value_or(0);
    return need > 0 ? static_cast<double>(exp) / static_cast<double>(need) * 100 : 0;
}

// The items a promotion takes, side by side with held / needed under each; true when one is short.
bool needsRow(engine::Group& panel, const userModel::AwardList& list) {
    bool short_ = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Centres the row about x 0 with 140 between items: two stand at -70 and 70, three at
        // -140, 0 and 140. The halves need the floating-point casts.
        const double x = (static_cast<double>(i) - (static_cast<double>(list.size()) - 1) / 2) * 140;
        if (auto icon = gUI::createAwardIcon(list[i], 90)) {
            panel.insert(icon);
            icon->x = x, icon->y = 210;
        }
        const int64_t held = userModel::getCurNumber(list[i]);
        // One short item is enough to refuse the promotion, but the loop goes on so that every
        // item gets its icon and count.
        if (held < list[i][3]) short_ = true;
        gUI::label(&panel, {.name = "txtNeed" + std::to_string(i + 1),
                            .text = "(" + std::to_string(held) + "/" + std::to_string(list[i][3]) + ")",
                            .x = x,
                            .y = 290,
                            .size = 22,
                            .colour = held < list[i][3] ? "red" : "green",
                            .anchorX = 0.5});
    }
    return short_;
}

// What a promotion changed, a line a head: identity, level cap, book cap and the reward.
void promotionLines(engine::Group& panel, const json* oldRow, const json* newRow) {
    // A missing field is written as 0.
    const auto i = [](const json* r, const char* f) {
        return std::to_string(modelTables::intField(r, f).value_or(0));
    };
    // Without a reward field an empty list is used, so the line still stands.
    const json* reward = modelTables::field(newRow, "rewardFormat");
    const std::pair<std::string, std::string> lines[] = {
        {"门客身份：", modelTables::textField(oldRow, "name") + "→" + modelTables::textField(newRow, "name")},
        {"等级上限：", i(oldRow, "maxServantLV") + "级→" + i(newRow, "maxServantLV") + "级"},
        {"书籍上限：", i(oldRow, "maxBookLV") + "级→" + i(newRow, "maxBookLV") + "级"},
        {"提拔奖励：", gFunc::getAwardToStr(userModel::toAwardList(reward ? *reward : json::array()))}};
    double y = 20;
    int k = 1;
    for (const auto& [head, value] : lines) {
        gUI::label(&panel, {.text = head, .x = -250, .y = y, .size = 26, .colour = "lightWhite"});
        gUI::label(&panel, {.name = "txtShow" + std::to_string(k++),
                            .text = value,
                            .x = -110,
                            .y = y,
                            .size = 26,
                            .colour = "green"});
        y += 50;
    }
}

}  // namespace

// Opens the detail for one servant, replacing one already open. The order matters: the nodes are
// loaded before the bar and the buttons are set up, and the refreshers exist before the first
// refresh fills the screen.
void servantView::createServantDetail(int servantID, std::function<void()> onClose) {
    servantID_ = servantID;
    tab_ = 1;
    // A copy left from another servant's animation would otherwise be drawn instead of this one,
    // since drawn() prefers it.
    levelling_.reset();
    // The channel is kept so that closing the detail can stop the voice.
    voice_ = m()->getVoice(servantID);
    if (detailLayer_) detailLayer_->closeNow();
    // The detail's own background covers the whole screen, so the mask beneath it dims nothing
    // the player sees; it keeps the grid beneath out of play.
    detailLayer_ = gUI::openDialog({.parent = view().get(),
                                    .name = "servantDetail",
                                    .maskAlpha = 0.5,
                                    .popIn = false,
                                    .popOut = false,
                                    .closeSound = "",
                                    .owner = owner()});
    detail_ = detailLayer_->keep(std::make_shared<servantDetailNodes>());
    // The layout is drawn in screen points; the dialog's panel stands at the screen's centre.
    auto root = ui::load(detailLayer_->panel.get(), "assets/json/servant/servantDetailView.json", *detail_);
    // The root moves left and up by half the content size, which puts the layout's origin at the
    // screen's corner instead of its centre.
    root->x = -engine::kContentWidth / 2, root->y = -engine::kContentHeight / 2;
    detail_->imgServantBg.get()->isVisible = false;
    bar_ = gUI::pakProgress(detail_->imgProgress.get());
    wireDetail(std::move(onClose));
    // Set before refreshServantDetail is run, because that calls it. The test for detail_ covers
    // calls made after the detail has closed.
    refreshMoney = owned([this] {
        if (detail_) detail_->txtMoney->setText(numlib::Y(userModel::data.money));
    });
    refreshServantTopDetail = owned([this] { buildTopPanel(); });
    refreshServantDetail = owned([this] {
        buildTopPanel();
        buildTabs();
        refreshMoney();
    });
    refreshServantDetail();
    if (gGuide::guideID() == 7) runGuidePages();
}

void servantView::wireDetail(std::function<void()> onClose) {
    detail_->btnClose->_onRelease = owned([this, onClose](const engine::Event&) {
        gMusic::stopChannel(voice_);
        gMusic::playEffect("button");
        // The layer is held in a local while the members are cleared, so it lives until closeNow
        // at the end. With the members empty, a late buildTopPanel or stepAnimation returns early,
        // and whatever onClose runs already finds the detail closed.
        auto layer = detailLayer_;
        detailLayer_.reset();
        detail_.reset();
        levelling_.reset();
        if (onClose) onClose();
        if (layer) layer->closeNow();
    });
    detail_->btnGet->_onRelease = owned([this](const engine::Event&) { levelUp(); });
    detail_->btnTba->_onRelease = owned([this](const engine::Event&) {
        auto* s = shown();
        // Without a next honour there is nothing to promote to, so the tap does nothing.
        if (!s || !s->getHonorConfig(s->honorID + 1)) return;
        gMusic::playEffect("button");
        openPromotion();
    });
    detail_->btnPart->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        openAttrSheet();
    });
}

// Draws the upper half from drawn(), so during levelling it shows the level the animation has
// reached. It is called after every step; the figure, backdrop and badge groups are emptied first
// so that pictures do not pile up.
void servantView::buildTopPanel() {
    auto* s = drawn();
    if (!s || !detail_) return;
    auto& n = *detail_;
    common::cleanGroups(n.gRole, 0);
    common::cleanGroups(n.gServantRole, 0);
    fix::newImage(n.gServantRole.get().get(), backdropOf(*s));
    if (auto body = servantModel::createFullBody(s->servantID)) {
        n.gRole->insert(body);
        body->xScale = body->yScale = 0.8;
    }
    common::cleanGroups(n.gHonor, 0);
    // Badges start at honour 2; below that the group stays empty.
    if (s->honorID >= 2)
        fix::newImage(n.gHonor.get().get(),
                      "assets/image/servant/honor/" + std::to_string(s->honorID) + ".png");
    n.txtName->setText(s->name);
    n.txtLv->setText("等级：" + std::to_string(s->lv));
    n.txtAttr->setText("属性：" + std::to_string(s->getTotalAttr()));
    n.txtSpec->setText("特长：" + s->getSpecialtyName());
    const char* names[] = {"武力：", "智力：", "政治：", "魅力："};
    const ui::Node<engine::Text>* texts[] = {&n.txtForce, &n.txtBrains, &n.txtPolitical, &n.txtCharm};
    // The attributes are numbered from 1 to 4 in the order of these labels, hence i + 1.
    for (int i = 0; i < 4; ++i) (*texts[i])->setText(names[i] + std::to_string(s->getAttr(i + 1).total));
    showLevelState(*s);
}

// The level bar and what the button under it offers: levelling, promotion or nothing more.
void servantView::showLevelState(servantModel::Servant& s) {
    auto& n = *detail_;
    auto tip = n.txtBtnTip.get();
    const auto cap = s.getMaxLv();
    gColor::setColor(tip, "lightWhite");
    // A servant without a known cap is treated as able to level. At the cap, the button turns into
    // promotion if a next honour exists, and otherwise only the red notice remains.
    if (!cap || s.lv < *cap) {
        const auto* next = s.getNextLvConfig();
        const int64_t need = modelTables::intField(next, "exp").value_or(0);
        if (bar_) bar_->setValue(barShare(next, s.exp));
        // Clamped at 0: with 120 gained of 100 needed it shows 0 and not -20.
        n.txtProgress->setText("升级所需：" + std::to_string(std::max<int64_t>(0, need - s.exp)) + "银两");
        n.btnGet->isVisible = true;
        n.btnTba->isVisible = false;
        n.imgRedTba->isVisible = false;
        tip->setText("升级");
        tip->isVisible = true;
        return;
    }
    // A full bar at the top, whatever servant the detail showed before.
    if (bar_) bar_->setValue(100);
    n.txtProgress->setText("升级所需：MAX");
    n.btnGet->isVisible = false;
    // The next honour is what decides here; the red dot alone depends on whether the promotion can
    // be made now.
    if (s.getHonorConfig(s.honorID + 1)) {
        n.btnTba->isVisible = true;
        tip->setText("提拔");
        n.imgRedTba->isVisible = m()->isCanUpHonnor(s.servantID);
    } else {
        n.btnTba->isVisible = false;
        n.imgRedTba->isVisible = false;
        tip->setText("等级已达上限");
        gColor::setColor(tip, "red");
    }
}

// Sends one levelling request and, on the reply, plays the rise from the old level to the new one.
// The cap is tested before the silver, so a servant at the cap gets the notice even with an empty
// purse.
void servantView::levelUp() {
    auto* s = shown();
    if (!s) return;
    gMusic::playEffect("button");
    if (auto cap = s->getMaxLv(); cap && s->lv >= *cap) {
        gUI::showTextOption({.texts = {"已达等级上限！"}, .showType = 2});
        return;
    }
    // Only an empty purse is stopped here. A smaller sum than the level needs is still sent, and
    // the reply may leave the level as it was.
    if (userModel::data.money == 0) return offerSilver();
    // The old level and the id are copied now, because the record may already hold the new level
    // when the reply is handled.
    const int before = s->lv;
    const int id = s->servantID;
    m()->reqUpServantLV(*s, owned([this, before, id] {
        gGuide::checkRun({7});
        // The player may have opened another servant meanwhile, and the animation must not run on
        // that panel. The tutorial check stands above this test, so it is made either way.
        if (id != servantID_) return;
        auto* now = shown();
        if (!now) return;
        if (m()->data.miracle > 0) {
            const int64_t multiple =
                modelTables::intField(modelTables::cfgRow("miracle", 3), "multiple").value_or(1);
            // The banner is drawn in screen points, above the whole detail.
            if (auto banner = gUI::miracle(3)) detailLayer_->insert(banner);
            // Adds multiple - 1 sounds, 350 ms apart, the time a bar takes to fill in
            // stepAnimation. A multiple of 3 adds two, at 350 and 700 ms.
            for (int64_t k = 1; k < multiple; ++k)
                timelib::after(350.0 * static_cast<double>(k), owner(),
                               [] { gMusic::playEffect("up_success"); });
        }
        // The record has the new level; the panel counts up to it from the old one.
        levelling_ = *now;
        // Only the level is put back; the copy has the record's new values for all else,
        // experience included.
        levelling_->lv = before;
        stepAnimation(before, now->lv);
    }));
}

// Without silver: the toast and the hint that leads to the estate.
void servantView::offerSilver() {
    gUI::toast("银两不足，无法升级");
    auto dialog = gUI::openDialog(
        {.parent = view().get(), .name = "warmHint", .maskAlpha = 0.5, .maskCloses = true, .owner = owner()});
    dialog->panel->insert(gUI::createWarmHint(m()->getWarmHintText(), life::with(dialog, [](gUI::Dialog& d) {
                                                  // The hint closes before the scene changes.
                                                  d.closeNow();
                                                  gFunc::gotoScene("home.producingView");
                                              })));
}

// Plays one level per call and calls itself until `from` reaches `to`. From 4 to 6 the bar fills
// twice, showing 5 and then 6, and a last call moves it to the experience left. If the level did
// not change, only that last part runs.
void servantView::stepAnimation(int from, int to) {
    auto* s = drawn();
    // With the detail closed or the servant gone, the copy is dropped and the chain ends.
    if (!s || !detailLayer_) return levelling_.reset();
    // Each step lays its own mask so that the detail takes no taps while the bar moves. `finish`
    // takes it away before the next step lays another.
    auto block = ui::newMaskLayer(detailLayer_.get());
    block->name = "stepBlock";
    auto finish = life::with(block, [](ui::MaskLayer& b) { b.removeSelf(); });
    if (from < to) {
        // The copy gets its new level now, but the panel shows it only when buildTopPanel runs
        // after the bar is full.
        s->lv = from + 1;
        tweenBar(bar_, 100, 350, owned([this, finish, from, to] {
                     finish();
                     levelFlash();
                     refreshMoney();
                     buildTopPanel();
                     // Must follow buildTopPanel, which sets the bar to the servant's real share.
                     // The next fill has to start from 0.
                     if (bar_) bar_->setValue(0);
                     stepAnimation(from + 1, to);
                 }));
        return;
    }
    // The last step: the panel shows the record again.
    levelling_.reset();
    s = shown();
    const auto* above = s ? s->getCurLvConfig(to + 1) : nullptr;
    // With no level above there is no share to move to, so the panel is drawn at once.
    if (!above || !bar_) {
        finish();
        refreshMoney();
        buildTopPanel();
        return;
    }
    // A fuller bar moves for a shorter time: 200 ms from empty, 140 ms from 60, and never less
    // than one frame.
    tweenBar(bar_, barShare(above, s->exp), std::max(engine::loop::kFrameMs, 200 - bar_->value()),
             owned([this, finish] {
                 finish();
                 refreshMoney();
                 // Redrawn even after the bar has moved: at a level cap this sets the bar to full
                 // and changes the button.
                 buildTopPanel();
             }));
}

// Plays the light, the rising tip and a burst for one level gained. All of it is put into gCenter
// itself and not into the groups buildTopPanel empties, so the redraw right after does not cut it
// off. Quick levels overlap, each with its own pictures.
void servantView::levelFlash() {
    if (!detail_) return;
    gMusic::playEffect("up_success");
    auto center = detail_->gCenter.get();
    auto light = fix::newImage(center.get(), "assets/image/servant/light.png", 240, 390);
    auto tip = fix::newImage(center.get(), "assets/image/tip/tip29.png", 240, 510);
    if (light) {
        light->alpha = 0;
        // Fades in over 500 ms, then pulses until the timer below stops it.
        engine::transition::to(light, {.props = {{"alpha", 0.8}}, .time = 500, .onComplete = [light] {
                                           animations::breathingAlpha(light);
                                       }});
        timelib::after(1100, light, [light] {
            // The pulse must stop before the fade out, as both change alpha. The light is gone at
            // about 1400 ms.
            animations::cancel(light);
            engine::transition::to(light, {.props = {{"alpha", 0}}, .time = 300, .onComplete = [light] {
                                               light->removeSelf();
                                           }});
        });
    }
    if (tip) {
        tip->name = "imgLevelTip";
        tip->alpha = 0.2;
        // Rises from 510 to 390 between 100 and 600 ms while it appears; the second move takes it
        // on to 270 and fades it out by 1100.
        engine::transition::to(tip, {.props = {{"y", 390}, {"alpha", 1}}, .time = 500, .delay = 100});
        engine::transition::to(
            tip, {.props = {{"y", 270}, {"alpha", 0}}, .time = 500, .delay = 600, .onComplete = [tip] {
                      tip->removeSelf();
                  }});
    }
    // The burst comes as the tip disappears, at the place of the light, and is removed a second
    // later.
    timelib::after(1100, center, [center] {
        if (auto burst = particleDesigner::newEmitter("assets/particle/1.json")) {
            center->insert(burst);
            burst->x = 240, burst->y = 390;
            timelib::after(1000, burst, [burst] { burst->removeSelf(); });
        }
    });
}

// Shows the present honour beside the next one with the items it takes. At the highest honour, or
// without a servant, nothing opens.
void servantView::openPromotion() {
    auto* s = shown();
    if (!s) return;
    const auto* C = s->getHonorConfig();
    const auto* N = s->getHonorConfig(s->honorID + 1);
    if (!N) return;
    auto dialog =
        gUI::openDialog({.parent = view().get(), .name = "promotion", .maskAlpha = 0.7, .owner = owner()});
    auto* panel = dialog->panel.get();
    fix::newImage(panel, "assets/image/servant/promoteBg.png");
    if (auto img = fix::newImage(panel, backdropOf(*s), 0, -200)) img->xScale = img->yScale = 0.7;
    if (auto body = servantModel::createFullBody(s->servantID)) {
        panel->insert(body);
        body->y = -200, body->xScale = body->yScale = 0.5;
    }
    const auto cap = [](const json* row) {
        return "等级上限：" + std::to_string(modelTables::intField(row, "maxServantLV").value_or(0));
    };
    gUI::label(panel, {.text = s->name, .y = -380, .size = 30, .anchorX = 0.5});
    gUI::label(panel, {.text = "当前身份：" + modelTables::textField(C, "name"), .x = -250, .y = 20});
    gUI::label(panel, {.text = cap(C), .x = 40, .y = 20});
    gUI::label(panel, {.name = "txtNextHonor",
                       .text = "提拔身份：" + modelTables::textField(N, "name"),
                       .x = -250,
                       .y = 60,
                       .colour = "green"});
    gUI::label(panel, {.text = cap(N), .x = 40, .y = 60, .colour = "green"});
    gUI::label(panel, {.text = "提拔所需道具", .y = 120, .size = 26, .anchorX = 0.5});
    // A copy and not a pointer into the table, because the button's handler keeps it for the
    // request. Without the field the list is empty, and nothing counts as short.
    const json needs =
        modelTables::field(N, "needFormat") ? *modelTables::field(N, "needFormat") : json::array();
    // Worked out once, when the popup opens; the button uses this answer and not a new count.
    const bool short_ = needsRow(*panel, userModel::toAwardList(needs));
    // The request goes by id, so the handler holds no pointer to a record that may change before
    // the tap.
    const int id = s->servantID;
    gUI::button({.parent = panel, .name = "btnPromote", .text = "提拔", .size = 28, .y = 380})->_onRelease =
        dialog->bind(
            life::with(dialog, owned([this, short_, id, needs](gUI::Dialog& d, const engine::Event&) {
                           gMusic::playEffect("button");
                           if (short_) {
                               gUI::toast("道具不足！");
                               return;
                           }
                           // Promoted whether or not the popup is still open when the reply comes.
                           auto closeIt = life::with(d, [](gUI::Dialog& open) { open.closeNow(); });
                           m()->reqPromote(id, needs, owned([this, closeIt] {
                                               closeIt();
                                               // The detail shows the new honour first; the show
                                               // follows 100 ms later, on the screen's owner and
                                               // not the popup's, since the popup is being closed.
                                               if (refreshServantDetail) refreshServantDetail();
                                               timelib::after(100, owner(), [this] { promotionShow(); });
                                           }));
                       })));
    dialog->closeOn(gUI::button(
        {.parent = panel, .name = "btnPromoteClose", .image = gUI::kCloseCross, .x = 280, .y = -420}));
}

// Must run after the promotion is in the record: it takes the present honour as the new one and
// the one below it as the old. With honour 3 it shows the change from 2 to 3.
void servantView::promotionShow() {
    auto* s = shown();
    if (!s) return;
    const int H = s->honorID;
    const auto* oldRow = s->getHonorConfig(H - 1);
    const auto* newRow = s->getHonorConfig(H);
    // The channel is kept so that closing the show also stops its music.
    const auto channel = gMusic::playEffect("up_bgm");
    auto dialog = gUI::openDialog({.parent = view().get(),
                                   .name = "promotionShow",
                                   .maskAlpha = 0.7,
                                   .closeSound = "button",
                                   .owner = owner(),
                                   .onClose = [channel] { gMusic::stopChannel(channel); }});
    dialog->mask->name = "showMask";
    auto panel = ui::newGroup(dialog->panel.get());
    panel->y = -100;
    fix::newImage(panel.get(), "assets/image/servant/promoteBg.png", 0, -50);
    fix::newImage(panel.get(), "assets/image/servant/cardBg/" + std::to_string(H) + ".png", 0, -200);
    if (auto half = servantModel::createHalfBody(s->servantID)) {
        panel->insert(half);
        half->y = -200;
    }
    fix::newImage(panel.get(), "assets/image/servant/name/" + std::to_string(s->servantID) + ".png", -150,
                  -200);
    std::shared_ptr<engine::Image> oldBadge;
    // The old honour has a badge only from 2 up, so a rise to honour 2 has none to fade out.
    if (H - 1 >= 2)
        oldBadge = fix::newImage(panel.get(), "assets/image/servant/honor/" + std::to_string(H - 1) + ".png",
                                 150, -330);
    auto badge =
        fix::newImage(panel.get(), "assets/image/servant/honor/" + std::to_string(H) + ".png", 150, -330);
    // Created hidden in the same place as the old badge, and made visible only when it seals.
    if (badge) badge->isVisible = false;
    if (auto p = particleDesigner::newEmitter("assets/particle/3.json")) panel->insert(p);
    promotionLines(*panel, oldRow, newRow);
    // Honour 1 has no badge: the new one seals at once; otherwise the old one fades out first.
    const double sealAt = H == 2 ? 100 : 1100;
    if (oldBadge)
        timelib::after(100, oldBadge, [oldBadge] {
            engine::transition::to(oldBadge, {.props = {{"alpha", 0}}, .time = 1000});
        });
    // Tied to the dialog's owner and not to the badge, which may be null if its picture did not
    // load.
    timelib::after(sealAt, dialog->owner(), [badge] {
        if (badge) {
            badge->isVisible = true;
            animations::seal(badge);
        }
    });
    // Half a second after the seal a tap anywhere closes the show.
    timelib::after(sealAt + 500, dialog->owner(), life::with(dialog, [](gUI::Dialog& d) {
                       gFunc::setTap(d.mask, d.bind(life::with(d, [](gUI::Dialog& shown) {
                           // The mask fades on its own beside the closing of the dialog.
                           engine::transition::to(shown.mask, {.props = {{"alpha", 0}}, .time = 100});
                           shown.close();
                       })));
                   }));
}

// Lists where each attribute comes from. It reads the record and not the animation's copy, so its
// totals are the real ones.
void servantView::openAttrSheet() {
    auto* s = shown();
    if (!s) return;
    auto dialog =
        gUI::openDialog({.parent = view().get(), .name = "attrSheet", .maskAlpha = 0.7, .owner = owner()});
    auto* panel = dialog->panel.get();
    fix::newImage(panel, "assets/image/servant/attrBg.png");
    gUI::label(panel, {.name = "txtAttrTotal",
                       .text = "综合属性：" + std::to_string(s->getTotalAttr()),
                       .y = -400,
                       .size = 30,
                       .anchorX = 0.5});
    const char* heads[] = {"武力属性：", "智力属性：", "政治属性：", "魅力属性："};
    // Parts are rounded down for display, 12.9 to 12, so the parts shown may add up to less than
    // the total.
    const auto part = [](const char* head, double v) { return head + numlib::toText(std::floor(v)); };
    double y = -340;
    // Each attribute takes 34 + 30 + 50 = 114 in height, so the heads stand at -340, -226, -112
    // and 2.
    for (int i = 1; i <= 4; ++i) {
        const auto a = s->getAttr(i);
        gUI::label(panel, {.text = heads[i - 1] + std::to_string(a.total),
                           .x = -260,
                           .y = y,
                           .size = 26,
                           .colour = "deepYellow"});
        y += 34;
        gUI::label(panel, {.text = part("资质加成：", a.levelAndBook), .x = -240, .y = y, .size = 22});
        gUI::label(panel, {.text = part("红颜技能：", a.wife), .x = 20, .y = y, .size = 22});
        y += 30;
        gUI::label(panel, {.text = part("丹丸加成：", a.pills), .x = -240, .y = y, .size = 22});
        // The halo part is listed only while the honour feature is open; the space for its line is
        // the same either way.
        if (userModel::data.isOpenServantHonor == 1)
            gUI::label(panel, {.name = "txtHaloAdd",
                               .text = part("光环加成：", a.honorAndHalo),
                               .x = 20,
                               .y = y,
                               .size = 22});
        y += 50;
    }
    dialog->closeOn(gUI::button(
        {.parent = panel, .name = "btnAttrClose", .image = gUI::kCloseCross, .x = 270, .y = -420}));
}

// Pages 8 to 11, one at a time over the whole screen, each tapped away; then step 7 points at
// the level-up button.
void servantView::runGuidePages() {
    // The nearly clear mask covers the detail until the last page is gone, so the buttons beneath
    // cannot be tapped in between.
    auto mask = ui::newMaskLayer(detailLayer_.get(), 0.01);
    mask->name = "guidePagesMask";
    // The function calls itself for the next page through a shared pointer. It holds itself and
    // the mask only weakly, or it would keep itself alive for good.
    auto showPage = std::make_shared<std::function<void(int)>>();
    *showPage = life::with(detailLayer_, [mask = std::weak_ptr<ui::MaskLayer>(mask),
                                          weakShow = std::weak_ptr<std::function<void(int)>>(showPage)](
                                             gUI::Dialog& layer, int page) {
        // Tapping page 11 asks for page 12, which ends the chain: the mask goes first, so the
        // level-up button can be tapped when step 7 starts.
        if (page > 11) {
            if (auto m = mask.lock()) m->removeSelf();
            gGuide::checkTrigger({7});
            return;
        }
        auto img = fix::newImage(&layer, "assets/image/guide/" + std::to_string(page) + ".jpg",
                                 engine::kContentWidth / 2, engine::kContentHeight / 2);
        if (!img) return;
        img->name = "guidePage";
        gFunc::setTap(img, life::with(img, [weakShow, page](engine::Image& shownPage) {
                          gMusic::playEffect("button");
                          // Held here: removing the page drops this handler.
                          auto show = weakShow.lock();
                          shownPage.removeSelf();
                          if (show) (*show)(page + 1);
                      }));
    });
    // The mask's tap keeps the pages' chain for as long as the mask lies there.
    auto started = std::make_shared<bool>(false);
    gFunc::setTap(mask, [showPage, started] {
        if (*started) return;
        *started = true;
        (*showPage)(8);
    });
}

}  // namespace scene::home
