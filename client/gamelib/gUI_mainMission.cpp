// The main-mission strip at the hub's lower left and its popup: the task, the target with its
// progress, the rewards, and "前往" or "领取".
#include <cmath>

#include "data/clientData.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "gamelib/homeContract.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

using nlohmann::json;

namespace gUI {

namespace {
constexpr double kW = engine::kContentWidth, kH = engine::kContentHeight;

// A mission without a readable first field counts as not finished, because an empty optional never
// equals 1.
bool allDone(const json& m) {
    return reply::Value(m).num(1) == 1;
}

// Extra height for the popup: 100 for each reward row after the first. Adding 3 before dividing
// rounds up, so 4 rewards make 1 row and add 0, while 5 make 2 rows and add 100. No rewards give 0
// rows, and the max keeps the result from going negative.
int64_t extraOf(const json& m) {
    const auto n = userModel::toAwardList(reply::Value(m).at(7).json()).size();
    const int64_t rows = static_cast<int64_t>((n + 3) / 4);
    return std::max<int64_t>(rows - 1, 0) * 100;
}

// The mission's name, task and target with its progress, green once reached.
void missionLines(engine::Group* g, const json& m, int64_t st, double upperY, double upperH) {
    // The lines hang from the panel's upper edge, 25 below it and 40 apart, so they stay at the
    // top when the panel grows with the reward rows.
    const double left = -300, top = upperY - upperH / 2 + 25;
    auto l1 =
        gUI::label(g, {.text = reply::Value(m).text(2) + ".【" + reply::Value(m).text(5) + "】",
                                 .x = left,
                                 .y = top,
                                 .size = 26});
    l1->name = "txtName";
    gColor::setColor(l1.get(), "coffee");
    auto l2 = gUI::label(g,
                         {.text = "任务：" + reply::Value(m).text(9), .x = left, .y = top + 40, .size = 26});
    l2->name = "txtTask";
    gColor::setColor(l2.get(), "black");
    auto l3 = gUI::label(g, {.text = "目标：", .x = left, .y = top + 80, .size = 26});
    l3->name = "txtTarget";
    gColor::setColor(l3.get(), "black");
    std::string progress = reply::Value(m).text(12), goal = reply::Value(m).text(6);
    // When field 11 is 1, the progress and the goal are office numbers rather than amounts, so
    // both are replaced with the names of those offices. A number that can't be read is looked up
    // as 0.
    if (reply::Value(m).num(11).value_or(0) == 1) {
        progress = userModel::getOfficeName(reply::Value(m).num(12).value_or(0));
        goal = userModel::getOfficeName(reply::Value(m).num(6).value_or(0));
    }
    // Outlined: the bright red and green read on the panel whatever its tone.
    auto l4 = ui::newStrokeText({.text = "(" + progress + "/" + goal + ")", .size = 26,
                                 .strokeColor = {0.25, 0.12, 0.03, 1}, .offset = 1.5,
                                 .x = left + l3->width(), .y = top + 80, .parent = g});
    // Anchored at its left edge, because x is the point where the target label ends; any other
    // anchor would push the figures over that label.
    l4->setAnchor(0, 0.5);
    l4->name = "txtProgress";
    const auto fill = gColor::hex(st == 1 ? "00ff00" : "ff0000");  // the text alone, not its outline
    l4->setFillColor(fill.r, fill.g, fill.b);
}

// The rewards under their label, four to a row, each glowing.
void missionRewards(engine::Group* g, const json& m, double left, double lowerY, double lowerH) {
    auto rewardsLabel =
        gUI::label(g, {.text = "奖励：", .x = left, .y = lowerY - lowerH / 2 + 20, .size = 26});
    rewardsLabel->name = "txtRewards";
    gColor::setColor(rewardsLabel.get(), "deepYellow");
    // Only sideways scrolling is switched off, so rows that don't fit the panel's height can still
    // be reached by dragging up and down.
    auto scroll = ui::newCusScrollView({.width = 630, .height = lowerH, .horizontalScrollDisabled = true});
    g->insert(scroll);
    scroll->name = "svRewards";
    scroll->x = 0;
    scroll->y = lowerY;
    const auto rewards = userModel::toAwardList(reply::Value(m).at(7).json());
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        auto icon = createIconWithNum(rewards[i], true);
        // A reward without an icon is skipped but still uses up its index, so its cell stays empty
        // and the later icons keep both their places and their names.
        if (!icon) continue;
        icon->name = "reward" + std::to_string(i + 1);
        // Four columns 150 apart and rows 130 apart, counted from the scroll view's own origin.
        // The sixth reward, i = 5, is in column 1 of row 1 and lands at x = 240, y = 225.
        icon->x = 90 + 150.0 * (i % 4);
        icon->y = 95 + 130.0 * (i / 4);
        scroll->insert(icon);
        if (auto glow = createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) icon->insert(glow);
    }
    // The scroll view was added after the label and would cover it where the two overlap.
    rewardsLabel->toFront();
}

// The way to the mission's screen, lit where the home screen says so.
std::shared_ptr<CommonButton> missionGo(engine::Group* g, const json& m) {
    // The mission's key and the light are fixed when the button is built, while the scene table is
    // read at the tap. If the home screen's model isn't registered or is of another type, the cast
    // gives null and the light is 0.
    const std::string key = reply::Value(m).text(8);
    auto source = std::dynamic_pointer_cast<homeContract::MainMissionSource>(gFunc::getModel("home.homeView"));
    const int light = source ? source->isLightOf(reply::Value(m).at(10).json()) : 0;
    auto btn = createCommonButtonNew({.text = "前往", .width = 151, .height = 64,
                                      .onRelease = [key, light](const engine::Event&) {
                                          gMusic::playEffect("button");
                                          const json& table = clientData::data.value("gotoScene", json());
                                          // The type is checked at each level because value()
                                          // throws on json that isn't an object. A missing table,
                                          // row or address therefore ends in the quiet return
                                          // below instead of an exception inside the tap handler.
                                          const json row = table.is_object() ? table.value(key, json()) : json();
                                          const json address = row.is_object() ? row.value("address", json()) : json();
                                          if (!address.is_string()) return;  // no screen for this mission
                                          gFunc::SceneOptions o;
                                          o.params.values["isLight"] = light;
                                          gFunc::gotoScene(address.get<std::string>(), o);
                                      },
                                      .path = "assets/image/button/sz_btn/btn117.png",
                                      .pathOver = "assets/image/button/sz_btn/btn117_over.png",
                                      .colorHex = "4c220b",
                                      .parent = g});
    btn->name = "btnGo";
    return btn;
}

}  // namespace

// Fills the strip from the current mission and remembers its state, which open() later hands to
// the popup. It only adds objects, so whoever calls it a second time must empty content first, or
// the old picture and text stay underneath. A finished chain or a mission that isn't a filled
// array draws nothing and leaves the state as it was.
void MissionStrip::refreshMian() {
    const json& m = userModel::sceneData.mainMission;
    if (!content || content->isDead() || allDone(m) || !m.is_array() || m.empty()) return;
    state = reply::Value(m).num(3).value_or(0);
    auto bg = engine::display::newImage(content.get(), "assets/image/bg/bg_sz/bg282.png");
    if (bg) bg->name = "imgBg";
    auto t =
        gUI::label(content.get(),
                   {.text = reply::Value(m).text(2) + "." + reply::Value(m).text(5), .x = -48, .size = 24});
    t->name = "txtMission";
    gColor::setColorHex(t.get(), state == 1 ? "00ff00" : "ff0000");
    auto icon = engine::display::newImage(content.get(), state == 1 ? "assets/image/other/finish.png"
                                                                   : "assets/image/other/question.png",
                                          -95, 0);
    if (icon) {
        icon->name = "imgState";
        animations::breathingScale(icon, {.showScale = 1, .hideScale = 0.7, .time = 800});
    }
    if (auto light = engine::display::newImage(content.get(), "assets/image/light/light8.png", -115, -20))
        light->name = "imgLight";
}

// Builds the popup's whole contents for the state st, and can run again on the same popup because
// it clears it first. All heights come from the reward rows: with one row the box is 500 high, the
// upper panel is centred at -250 + 90 + 67.5 = -92.5 and ends at -25, and the lower one is centred
// at -25 + 10 + 70 = 55.
void MissionStrip::refresh(int64_t st) {
    if (!popup || popup->isDead()) return;
    const json m = userModel::sceneData.mainMission;
    common::cleanGroups(popup, 0);
    const int64_t extra = extraOf(m);
    const double boxH = 500 + extra;
    auto box = createCommonFlowerBox(700, boxH);
    popup->insert(box);
    box->name = "box";
    box->x = box->y = 0;  // the builder centres it on the screen; the popup is centred already
    if (auto title = engine::display::newImage(popup.get(), "assets/image/title/title112.png", 0, -boxH / 2 + 45))
        title->name = "imgTitle";
    // Upper panel: the mission, the task and the target.
    const double upperH = 135 + extra, lowerH = 140 + extra;
    const double upperY = -boxH / 2 + 90 + upperH / 2;
    ui::newSprite9Image({.path = "assets/image/image9/sz_image/image163.png", .width = 630, .height = upperH,
                         .y = upperY, .parent = popup.get()})
        ->name = "imgUpper";
    missionLines(popup.get(), m, st, upperY, upperH);
    // Lower panel: the rewards, four to a row.
    const double lowerY = upperY + upperH / 2 + 10 + lowerH / 2;
    ui::newSprite9Image({.path = "assets/image/image9/sz_image/image164.png", .width = 630, .height = lowerH,
                         .y = lowerY, .parent = popup.get()})
        ->name = "imgLower";
    missionRewards(popup.get(), m, -300, lowerY, lowerH);
    // The main button.
    std::weak_ptr<MissionStrip> weak = std::static_pointer_cast<MissionStrip>(shared_from_this());
    const double btnY = 210 + extra;
    // State 0 offers the way to the mission's screen; any other value offers the claim.
    if (st == 0) {
        missionGo(popup.get(), m)->y = btnY;
    } else {
        auto btn = createCommonButtonNew({.text = "领取", .width = 151, .height = 64,
                                          .onRelease = [weak](const engine::Event&) {
                                              // The button lives inside the popup that the strip
                                              // holds, so its handler keeps only a weak pointer; a
                                              // strong one would make the strip and its own button
                                              // keep each other alive.
                                              if (auto s = weak.lock()) s->claim();
                                          },
                                          .path = "assets/image/button/sz_btn/btn115.png",
                                          .pathOver = "assets/image/button/sz_btn/btn115_over.png",
                                          .colorHex = "4b2501",
                                          .parent = popup.get()});
        btn->name = "btnClaim";
        btn->y = btnY;
    }
    // Close: the popup leaves; after the last mission the strip goes with it.
    auto close = ui::newButton({.default_ = std::string("assets/image/button/sz_btn/btn118.png"),
                                .over = std::string("assets/image/button/sz_btn/btn118_over.png"),
                                .parent = popup.get(), .x = 320, .y = -boxH / 2 + 20});
    close->name = "btnClose";
    // Each refresh makes a new close button, so it has to be tied to the dialog again every time.
    if (auto d = dialog.lock()) d->closeOn(close);
}

// Opens the popup once: while popup is set a further tap does nothing, and the dialog's onClose
// resets it so that the next tap can open it again.
void MissionStrip::open() {
    auto parent = parentGroup.lock();
    if (!parent || popup) return;
    gMusic::playEffect("button");
    std::weak_ptr<MissionStrip> weak = std::static_pointer_cast<MissionStrip>(shared_from_this());
    auto d = openDialog({.parent = parent.get(),
                         .name = "missionPopup",
                         .maskAlpha = 0.7,
                         .owner = life::Owner(weak_from_this()),
                         .onClose = [weak] {
                             auto s = weak.lock();
                             if (!s) return;
                             s->popup.reset();
                             s->effects.reset();
                             // Read at closing time, not when the popup was opened, because a
                             // claim made in between may have ended the chain.
                             if (allDone(userModel::sceneData.mainMission)) s->removeSelf();
                         }});
    dialog = d;
    popup = d->panel;
    // The gain lines get a group in the dialog beside the panel, not inside it. refresh() empties
    // the panel shortly after a claim and would cut off gains that are still rising.
    effects = engine::display::newGroup(d.get());
    effects->name = "missionEffects";
    effects->x = kW / 2;
    effects->y = kH / 2 - 200;
    refresh(state);
}

// Sends the claim and plays its sequence: the reply, the stamp in place of the button, the rising
// gains, and 500 ms later the next mission. The blocker covers the screen throughout and also
// serves as the guard against a second claim, so it must be dropped on each path that leaves the
// strip in use.
void MissionStrip::claim() {
    auto parent = parentGroup.lock();
    if (!parent || blocker) return;
    blocker = engine::display::newGroup(parent.get());
    blocker->name = "claimBlocker";
    auto r = engine::display::newRect(blocker.get(), kW / 2, kH / 2, kW, kH);
    r->alpha = 0.01;
    // Returning true from both handlers ends the event here, so neither taps nor touches get
    // through to the popup or the hub below.
    r->addEventListener("tap", [](engine::Event&) { return true; });
    r->addEventListener("touch", [](engine::Event&) { return true; });
    // The rewards and the extra height are taken before the request, because the callbacks read
    // the shared mission again and by then expect it to be the next one.
    const json before = userModel::sceneData.mainMission;
    const auto rewards = userModel::toAwardList(reply::Value(before).at(7).json());
    const int64_t extra = extraOf(before);
    std::weak_ptr<MissionStrip> weak = std::static_pointer_cast<MissionStrip>(shared_from_this());
    // Can be called more than once: after the first call the blocker is empty and the rest is
    // skipped.
    auto dropBlocker = [weak] {
        auto s = weak.lock();
        if (!s || !s->blocker) return;
        s->blocker->removeSelf();
        s->blocker.reset();
    };
    auto model = std::dynamic_pointer_cast<homeContract::MainMissionSource>(gFunc::getModel("home.homeView"));
    if (!model) return dropBlocker();
    model->reqMainMission(
        [weak, rewards, extra, dropBlocker](bool servant) {
            auto s = weak.lock();
            if (!s || s->isDead()) return;
            if (s->onClaim) s->onClaim();
            gMusic::playEffect("button");
            // With the popup closed there is nothing to stamp, so only the strip is redrawn for
            // the new mission.
            if (!s->popup) {
                dropBlocker();
                common::cleanGroups(s->content, 0);
                s->refreshMian();
                return;
            }
            // The stamp takes the height of the button it replaces. If neither button is found, it
            // falls back to 210 + extra, the same height refresh() gives them.
            engine::ObjectPtr where;
            for (const char* n : {"btnClaim", "btnGo"})
                for (const auto& c : s->popup->children())
                    if (c->name == n) where = c;
            const double y = where ? where->y : 210 + extra;
            if (where) where->removeSelf();
            auto stamp = engine::display::newImage(s->popup.get(), "assets/image/tip/tip22.png", 0, y);
            if (!stamp) return dropBlocker();
            stamp->name = "imgStamp";
            stamp->xScale = stamp->yScale = 0.7;
            animations::seal(stamp, {.time = 400, .onComplete = [weak, rewards, extra, servant, dropBlocker] {
                                         auto s2 = weak.lock();
                                         if (!s2 || !s2->popup) return dropBlocker();
                                         if (s2->effects) {
                                             auto fx = createAwardFullEffect(rewards);
                                             s2->effects->insert(fx);
                                             // The effects group sits 200 above the screen's
                                             // centre, and the added 200 cancels that. With extra
                                             // 0 the gains start at 410 in the group, which is 210
                                             // below the centre, at the button's height.
                                             fx->y = 210 + extra + 200;
                                         }
                                         if (servant) s2->onServantUnlock();
                                         timelib::after(500, s2->popup, [weak, dropBlocker] {
                                             dropBlocker();
                                             auto s3 = weak.lock();
                                             if (!s3 || !s3->popup) return;
                                             const json& now = userModel::sceneData.mainMission;
                                             // After the last mission the popup stays open with
                                             // its stamp; closing it runs onClose, which then
                                             // removes the strip.
                                             if (allDone(now)) {
                                                 toast("所有主线任务已完成！");
                                                 return;
                                             }
                                             // The strip goes first with an empty content, as
                                             // refreshMian() only adds. It also updates the stored
                                             // state, so a popup opened later matches the one
                                             // rebuilt here.
                                             common::cleanGroups(s3->content, 0);
                                             s3->refreshMian();
                                             s3->refresh(reply::Value(now).num(3).value_or(0));
                                         });
                                     }});
        },
        dropBlocker);
}

// Creates the strip under the parent, or on the stage when there is none, and keeps the same
// choice in parentGroup for the popup and the blocker.
std::shared_ptr<MissionStrip> mainMission(engine::Group* parent, std::function<void()> onClaim) {
    auto strip = std::make_shared<MissionStrip>();
    strip->name = "gMainMission";
    (parent ? parent : engine::stage().get())->insert(strip);
    strip->parentGroup = parent ? std::static_pointer_cast<engine::Group>(parent->shared_from_this())
                                : engine::stage();
    strip->onClaim = std::move(onClaim);
    strip->x = 135;
    strip->y = 1100;
    strip->content = engine::display::newGroup(strip.get());
    strip->content->name = "content";
    strip->refreshMian();
    std::weak_ptr<MissionStrip> weak = strip;
    // The tap belongs to content, which stays in place while its children are replaced, so it is
    // registered just once. Whether the missions are finished is checked at each tap.
    gFunc::setTap(strip->content, [weak] {
        if (auto s = weak.lock(); s && !allDone(userModel::sceneData.mainMission)) s->open();
    });
    return strip;
}

}  // namespace gUI
