/*
 * Builds popups and small widgets: the VIP level-up, the rules window, the recharge prompt, framed
 * and hint boxes, the tap-through guide and the skeletal figure. The level-up and the rules each
 * open a dialog and fill its panel from configuration rows, stacking lines by a running y. The
 * other box builders assemble a group and leave what a button does to a callback from the caller.
 * The guide shows one picture at a time, each tap leading to the next. The skeletal figure is
 * loaded once and then driven by a frame listener, which advances its animation before it tells
 * the registered update listeners.
 */
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_labels.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/clientData.h"
#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Frame.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gDebug.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_detail.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"
#include "ui/module/multiText.h"
#include "ui/module/sprite9Image.h"

namespace gUI {
namespace {

void fillNamed(const std::shared_ptr<engine::Text>& t, const char* name) {
    gColor::setColor(t, name);
}

}  // namespace

// ---- VIP level-up ----

std::shared_ptr<VipUpPopup> VIPUp(int64_t oldLV, int64_t newLV) {
    // The channel is kept for onClose, so closing the popup early also cuts the sound off.
    const auto channel = gMusic::playEffect("up_bgm");
    auto popup = openDialog<VipUpPopup>({.maskAlpha = 0.8,
                                         .maskCloses = true,
                                         .closeSound = "",
                                         .onClose = [channel] { gMusic::stopChannel(channel); }});
    // The popup's contents are clipped to 750 x 900 around the centre.
    popup->container = ui::newContainer(750, 900);
    popup->panel->insert(popup->container);
    // A shared pointer captured in `refresh` would make the popup own itself and outlive its
    // closing. The plain one is valid for as long as the popup that holds the lambda.
    VipUpPopup* raw = popup.get();  // refresh is the popup's own member

    // Rebuilds the whole content from an emptied container, so it can be called again with another
    // old level. The new level is fixed when the popup is made.
    popup->refresh = [raw, newLV](int64_t old) {
        auto& box = *raw->container;
        common::cleanGroups(raw->container, 0);
        auto bg = ui::newSprite9Image(
            {.path = "assets/image/image9/image77.png", .width = 640.0, .height = 600.0, .parent = &box});
        bg->name = "imgBg";
        layout::Objects badges;
        auto badge = [&](int64_t lv) {
            return fix::newImage(&box, "assets/image/vip/vip" + std::to_string(lv) + ".png");
        };
        // With no earlier VIP level there is nothing to compare, so only the new badge is shown,
        // without the arrow.
        if (old > 0) {
            badges = {badge(old), fix::newImage(&box, "assets/image/other/directionRight2.png"),
                      badge(newLV)};
        } else {
            badges = {badge(newLV)};
        }
        // A picture that fails to load leaves a null entry; these must go before the layout calls
        // work on the objects.
        std::erase(badges, nullptr);
        layout::centerInX(0, 50, badges);
        layout::setY(-250, badges);
        auto heading = gUI::label(
            &box, {.text = "VIP" + std::to_string(newLV) + "特权:", .y = -180, .size = 30, .anchorX = 0.5});
        fillNamed(heading, "orange");

        const auto* vip = userModel::getVipConfig(newLV);
        auto value = [vip](const char* field) { return modelTables::asText(modelTables::field(vip, field)); };
        std::vector<std::pair<std::string, std::string>> lines = {
            {"红颜生娃概率：", "+" + value("childProperty") + "%"},
            {"寻访体力上限：", value("physical")},
            {"随机传唤精力上限：", value("energy")},
            {"子嗣培养活力上限：", value("vitality")},
            {"寻访逆天转运免费次数：", value("freeLuck")},
        };
        // Adds one line per configured miracle. The names differ but the amount is the same on
        // each, since it comes from the single "miracle" field of the VIP row.
        for (const auto* row : modelTables::cfgRows("miracle"))
            lines.push_back(
                {"神迹【" + modelTables::textField(row, "name") + "】每日次数：", value("miracle")});
        double y = -120;
        // Label and amount are centred together as a pair, so the pairs share a middle line and
        // not a left edge. Rows are 40 apart, which puts the eighth at y = 160.
        for (const auto& [label, amount] : lines) {
            auto l = gUI::label(&box, {.text = label, .size = 30, .anchorX = 0.5});
            auto v = gUI::label(&box, {.text = amount, .size = 30, .anchorX = 0.5});
            fillNamed(v, "green");
            layout::centerInX(0, {l, v});
            layout::setY(y, {l, v});
            y += 40;
        }
        raw->lineCount = static_cast<int>(lines.size());
        // Up to 8 lines fit the base height of 600, and each further line adds 38: 10 lines give
        // 676. The count is known only now, so the background made at the start is resized here.
        raw->bgHeight = 600 + 38 * std::max(0, raw->lineCount - 8);
        bg->setHeight(raw->bgHeight);
    };
    popup->refresh(oldLV);
    return popup;
}

// ---- Rules ----

namespace {
constexpr const char* kRulesTitle = "assets/image/title/title23.png";
}

// Returns the open dialog itself, not its panel. Each rule becomes a row with its label on the
// left and the wrapped paragraph beside it.
std::shared_ptr<ui::Group> systemRules(int id) {
    auto layer = openDialog();
    auto box = layer->panel;
    ui::newSprite9Image(
        {.path = "assets/image/image9/image77.png", .width = 640.0, .height = 500.0, .parent = box.get()});
    fix::newImage(box.get(), "assets/image/image9/image5.png", 0, -250);
    if (auto title = fix::newImage(box.get(), kRulesTitle, 0, -250)) title->name = "imgTitle";
    auto area = ui::newCusScrollView({.width = 550, .height = 330, .horizontalScrollDisabled = true});
    box->insert(area);
    // Placed by its centre: the area's top-left corner lies at (-275, -180) in the box.
    area->x = 0;
    // Gives -15, so the area reaches from -180 to 150 inside a box that spans -250 to 250.
    area->y = -180 + 330 / 2;
    area->name = "svRules";

    // Stays null when the client data has no "systemRules" table.
    const nlohmann::json* entry = nullptr;
    if (auto rules = clientData::data.find("systemRules"); rules != clientData::data.end())
        entry = modelTables::rowOf(&*rules, id);
    double y = 0;
    for (const auto* pair : modelTables::rowsOf(entry)) {
        std::string label, paragraph;
        // A rule needs a label and a paragraph. Anything else is skipped before `y` moves, so it
        // leaves no gap.
        if (pair->is_array() && pair->size() >= 2) {
            label = modelTables::asText(&(*pair)[0]);
            paragraph = modelTables::asText(&(*pair)[1]);
        } else {
            continue;
        }
        auto row = ui::newGroup();
        row->name = "gRule";
        auto l = gUI::label(row.get(), {.text = label, .size = 26});
        // The row's y is its top edge, so label and paragraph are both anchored at the top to
        // start level with each other.
        l->anchorY = 0;
        gColor::setColor(l, "black");
        // The paragraph gets the width its label leaves: a label 130 wide leaves 420 of the 550.
        // The lower bound of 1 keeps the width positive when a label fills the row.
        auto p = ui::newMultiText({.texts = {paragraph},
                                   .width = std::max(1.0, 550 - l->width()),
                                   .size = 26,
                                   .yDis = 10,
                                   .defaultColor = engine::Color{0, 0, 0, 1}});
        row->insert(p);
        ui::setAnchor(p, 0, 0);
        p->x = l->width();
        row->y = y;
        area->insert(row);
        // The taller of the two sets the step: a label 30 high beside a paragraph 100 high moves
        // the next row down by 115.
        y += std::max(l->height(), ui::heightOf(*p)) + 15;
    }

    auto close = ui::newButton({.default_ = "assets/image/button/btn7.png",
                                .over = "assets/image/button/btn7_over.png",
                                .parent = box.get(),
                                .x = 290,
                                .y = -220});
    close->name = "btnClose";
    layer->closeOn(close);
    return layer;
}

std::shared_ptr<ui::Group> createRuleBtn(int id) {
    auto group = ui::newGroup();
    const char* path =
        id == 4 || id == 10 ? "assets/image/button/btn92.png" : "assets/image/button/btn90.png";
    // The tap belongs to the picture, so without a picture the group comes back empty and does
    // nothing.
    if (auto img = fix::newImage(group.get(), path)) {
        img->addEventListener("tap", [id](engine::Event&) {
            detail::playButton();
            systemRules(id);
            return true;
        });
    }
    return group;
}

// ---- Small builders ----

std::shared_ptr<ui::Group> gotoRecharge() {
    // The scene service is looked up when the player confirms, not when the prompt is built.
    return showTextOption({.texts = {"元宝不足,是否前往充值"}, .okListener = [] {
                               common::tryCall(userModel::services.gotoScene, "home.rechargeView");
                           }});
}

std::shared_ptr<ui::Group> createAlphaBox(const AlphaBoxOptions& o) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    auto body = engine::display::newRect(group.get(), 0, 0, o.width, o.height);
    body->setFillColor(0, 0, 0);
    body->alpha = 0.8;
    body->name = "imgBody";
    common::setNoReturn(*body);
    auto frame = ui::newSprite9Image({.path = "assets/image/image9/image83.png",
                                      .width = o.width,
                                      .height = o.height,
                                      .edge = ui::Edge{o.edgeTop, o.edgeRight, o.edgeBottom, o.edgeLeft},
                                      .parent = group.get()});
    // Mirrors the frame, so the edge passed as left appears on the right of the screen and the
    // other way round.
    frame->xScale = -1;
    fix::newImage(group.get(), "assets/image/image9/image5.png", 0, -o.height / 2 + 7);
    fix::newImage(group.get(), o.titlePath, 0, -o.height / 2 + 7);
    auto close = ui::newButton({.default_ = "assets/image/button/btn15.png",
                                .over = "assets/image/button/btn15_over.png",
                                .parent = group.get(),
                                .x = o.width / 2 - 37,
                                .y = -o.height / 2 + 30});
    close->name = "btnClose";
    // Closing only runs the caller's function; removing the box is left to that function. It is
    // copied because the options are only a reference.
    close->_onRelease = [f = o.closeFunc](const engine::Event&) { common::tryCall(f); };
    return group;
}

// The height grows with the text: three lines give 175 + 135 = 310, which puts the button at y =
// 100.
std::shared_ptr<ui::Group> createWarmHint(const std::vector<std::string>& lines, std::function<void()> onGo) {
    auto group = ui::newGroup();
    const double height = 175 + 45.0 * static_cast<double>(lines.size());
    auto box = ui::newSprite9Image({.path = "assets/image/box/box123.png",
                                    .width = 749.0,
                                    .height = height,
                                    .edge = ui::Edge{80, 80, 40, 40},
                                    .parent = group.get()});
    box->name = "imgBox";
    auto block = ui::newGroup(group.get());
    block->name = "gLines";
    std::shared_ptr<engine::Text> previous, first;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the spacing of 50 matters here, because the finished block is centred as a whole
        // below.
        auto line =
            gUI::label(block.get(), {.text = lines[i], .y = 50.0 * static_cast<double>(i + 1), .size = 30});
        if (!first) first = line;
        // Separators go between lines, so the first line gets none and n lines have n - 1.
        if (previous) {
            auto sep = fix::newImage(block.get(), "assets/image/other/line9.png");
            if (sep) {
                sep->name = "imgLine";
                sep->anchorY = 0;
                // Centred on the first line whatever the width of the others, so that the
                // separators stay in one column.
                sep->x = first->x + first->width() / 2;
                // Starts 8 below the previous line's bottom edge; the top anchor set above makes y
                // the separator's upper side.
                sep->y = previous->y + previous->height() / 2 + 8;
            }
        }
        previous = line;
    }
    // Done after the lines are in, because the block's centre depends on its content.
    ui::setAnchor(block, 0.5, 0.5);
    block->x = 0;
    block->y = -20;
    auto button = createCommonButton({.text = "前往经营",
                                      .onRelease = [onGo](const engine::Event&) { common::tryCall(onGo); },
                                      .parent = group.get()});
    button->y = height / 2 - 55;
    return group;
}

namespace {

// Shows page `k`, counted from 1, and calls itself for the next. Pictures are numbered start + k,
// so `start` is one less than the first: start = 4 opens with 5.jpg.
void showGuidePage(std::shared_ptr<const GuideOptions> o, int k, std::weak_ptr<engine::Group> parent) {
    // Past the last page the mask is cleared, which ends the guide. A page count of 0 gets here at
    // once.
    if (k > o->page) {
        common::cleanGroups(o->guideMask);
        return;
    }
    // The parent is held weakly between taps, so a guide whose group has gone just stops.
    auto group = parent.lock();
    if (!group || group->isDead()) return;
    auto picture = fix::newImage(group.get(), "assets/image/guide/" + std::to_string(o->start + k) + ".jpg",
                                 ui::_MW, ui::_MH);
    // A missing picture is passed over so that the guide cannot stall on it. `k` rises with each
    // call, which bounds the recursion.
    if (!picture) {
        showGuidePage(o, k + 1, parent);
        return;
    }
    picture->name = "imgGuide";
    // The listener is stored in the picture, so capturing the shared pointer there would keep the
    // picture alive.
    engine::DisplayObject* raw = picture.get();
    picture->addEventListener("tap", [o, k, parent, raw](engine::Event&) {
        detail::playButton();
        raw->removeSelf();
        showGuidePage(o, k + 1, parent);
        return true;
    });
}

}  // namespace

// Later pages are shown from tap listeners, long after this call returns, so they share one copy
// of the options. A given group must already be owned by a shared pointer, or shared_from_this
// throws.
void createGuide(const GuideOptions& options) {
    auto o = std::make_shared<const GuideOptions>(options);
    std::weak_ptr<engine::Group> parent;
    if (options.group)
        parent = std::static_pointer_cast<engine::Group>(options.group->shared_from_this());
    else
        parent = engine::stage();
    showGuidePage(o, 1, parent);
}

// ---- Skeletal figure ----

void SpineRole::setAnimationByName(int track, const std::string& animation, bool loop) {
    // Without loaded data there is no state, and the call does nothing.
    if (state) state->setAnimationByName(track, animation, loop);
}

// Returns the id stored with the listener. Ids only count up, so a removed listener's id is not
// handed out again.
SpineRole::ListenerId SpineRole::addUpdateListener(UpdateListener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void SpineRole::removeUpdateListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// The order matters: time moves first, then the pose is applied to the bones, and the world
// transforms are computed from that pose.
void SpineRole::advance(double seconds) {
    if (!skeleton || !state) return;
    state->update(seconds);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
}

void SpineRole::onFrame(const engine::frame::FrameEvent& event) {
    const double last = lastTime_;
    // Updated even while the animation is paused; otherwise the first frame after resuming would
    // jump by the whole pause.
    lastTime_ = event.time;
    if (!isAnimation || last < 0) return;
    // Event times are in milliseconds and the animation takes seconds: frames at 1000 and 1033
    // advance it by 0.033.
    advance((event.time - last) / 1000);
    auto listeners = listeners_;  // a listener may remove itself
    // Runs over the copy, so a listener removed during this loop may still be called this frame,
    // and one added in it first hears the next.
    for (const auto& [id, fn] : listeners)
        if (fn) fn(event);
}

// The result is not null even when loading fails: the caller then gets an empty figure, already on
// the stage, whose animation calls do nothing.
std::shared_ptr<SpineRole> newSpineRole(const SpineRoleOptions& o) {
    auto role = std::make_shared<SpineRole>();
    engine::stage()->insert(role);
    role->x = o.x;
    role->y = o.y;
    const std::string folder = "assets/bone/" + o.sprineName + "/";
    role->name = folder + "skeleton.json";
    std::string error;
    auto atlas = engine::skeleton::Atlas::load(folder + "skeleton.atlas", folder, error);
    std::shared_ptr<engine::skeleton::SkeletonData> data;
    if (atlas) data = engine::skeleton::SkeletonData::load(folder + "skeleton.json", atlas, o.scale, error);
    // Covers both failures, since a missing atlas leaves the data null too; `error` holds the text
    // of whichever load was tried last.
    if (!data) {
        gDebug::print("skeletal figure " + o.sprineName + ": " + error);
        return role;
    }
    role->skeleton = std::make_unique<engine::skeleton::Skeleton>(data);
    // Skeleton data has y pointing up, while y grows downwards on the display.
    role->skeleton->flipY = true;
    if (o.skin) role->skeleton->setSkin(*o.skin);
    role->insert(role->skeleton->group());
    role->state = std::make_unique<engine::skeleton::AnimationState>(data, 0.2);
    role->setAnimationByName(0, "idle", true);
    // Poses the figure at once, one second into its idle animation, so it does not wait for frame
    // events to take a pose.
    role->advance(1);
    SpineRole* raw = role.get();
    // Tied to the figure itself: it stops with the figure.
    timelib::onFrame(role, [raw](const engine::frame::FrameEvent& e) { raw->onFrame(e); });
    return role;
}

}  // namespace gUI
