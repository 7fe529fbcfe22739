// The welfare hub's VIP welfare pages and its information pages: the group (or fan page), the
// official account, the miracles and the unlock preview.
#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/system/System.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/active/activeView.h"
#include "scene/active/welfareLinks.h"
#include "sdks/sdk.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;

namespace scene::active {

namespace {
// Page coordinates are laid out on a 750 by 1334 area, so kW / 2 (375) is the horizontal centre
// used for most images and labels here.
constexpr double kW = 750, kH = 1334;

// Names the figure, puts it under the parent and applies one scale to both axes. A null body is
// skipped, so a page whose figure could not be built still shows its other parts.
void placeFigure(engine::Group* parent, const engine::ObjectPtr& body, const std::string& name, double x, double y,
                 double scale) {
    if (!body) return;
    body->name = name;
    parent->insert(body);
    body->x = x;
    body->y = y;
    body->xScale = body->yScale = scale;
}

// Goes two levels down, from the row to each icon group to that icon's child named "glow", and
// hides the glow without removing it. A null row, a row that is not a group and icons without a
// glow are all passed over.
void stopGlows(const engine::ObjectPtr& row) {
    auto* g = row ? row->asGroup() : nullptr;
    if (!g) return;
    for (const auto& icon : g->children())
        if (auto* ig = icon->asGroup())
            if (auto glow = ig->findChild("glow")) glow->isVisible = false;
}
}  // namespace

// ---- VIP welfare ----

void activeView::VIPWelfare(const PageOptions& o) {
    const auto* tab = tabAt(o.index);
    const int64_t level = tab->vipLV;
    // A level with no unlock entry gets a default Unlock, so the kind checks below need no
    // separate test for a missing value.
    const auto unlock = welfare::vipUnlock(level).value_or(welfare::Unlock{});
    setTitle("assets/image/active/titleVip.png");
    fix::newImage(content_.get(), "assets/image/active/vipBg" + std::to_string(tab->id) + ".png", kW / 2, kH / 2);
    // The kind selects the figures: 3 is a servant, 4 a wife and 5 both. For kind 5 the servant
    // comes from id and the wife from otherID, and the reward callback further down has to read
    // the two fields the same way.
    if (unlock.kind == 3) placeFigure(content_.get(), servantModel::createFullBody(unlock.id), "gServant", kW / 2, 600, 1);
    if (unlock.kind == 4) placeFigure(content_.get(), wifeModel::createFullBody(unlock.id), "gWife", kW / 2, 600, 0.7);
    if (unlock.kind == 5) {
        placeFigure(content_.get(), servantModel::createFullBody(unlock.id), "gServant", 220, 600, 0.8);
        placeFigure(content_.get(), wifeModel::createFullBody(unlock.otherID), "gWife", 530, 600, 0.55);
        fix::newImage(content_.get(), "assets/image/other/txtleft" + std::to_string(level) + ".png", 90, 420);
        fix::newImage(content_.get(), "assets/image/other/txtright" + std::to_string(level) + ".png", kW - 90, 420);
        fix::newImage(content_.get(), "assets/image/active/gift.png", kW / 2, 760);
    }
    const auto awards = activeViewModel::vipAwards(level);
    // The returned row is kept so that its glows can be switched off at once when the award turns
    // out to be taken already.
    auto row = awardRow(awards, 900, true);
    const double y = 1060;
    // A false result means there is nothing left to claim at this level: the page gets its stamp,
    // the icons stop glowing, and neither the recharge note nor a button is built.
    if (!m()->getVipAward(level)) {
        if (auto s = fix::newImage(content_.get(), "assets/image/active/stamp.png", kW / 2, y)) s->name = "imgStamp";
        stopGlows(row);
        return;
    }
    const bool givesWife = unlock.kind == 4 || unlock.kind == 5;
    const auto* vip = userModel::getVipConfig(level);
    // Clamped at zero so that a player past the threshold does not see a negative amount. With
    // minRMB 100, a player at 70 sees 30 and a player at 120 sees 0. A config row without minRMB
    // counts as 0.
    const int64_t need = std::max<int64_t>(0, modelTables::intField(vip, "minRMB").value_or(0) - userModel::data.RMB);
    auto line = gUI::label(content_.get(), {.name = "txtNeed",
                                            .text = "距离VIP" + std::to_string(level) + "还需充值：" +
                                                    std::to_string(need) + "元" + (givesWife ? welfare::kWifeGateNote : ""),
                                            .x = kW / 2, .y = 980, .size = 24, .colour = "grayYellow", .anchorX = 0.5});
    // The note is hidden on levels above 2 when the player is more than one level short. For level
    // 5 it is hidden at VIP 3 and shown at VIP 4, while levels 1 and 2 show it to everyone.
    line->isVisible = !(level > 2 && userModel::data.vipLV < level - 1);
    // Below the required level the button leads to the recharge screen, and the early return keeps
    // the claim button from being built as well.
    if (userModel::data.vipLV < level) {
        gUI::button({.parent = content_.get(), .name = "btnRecharge", .image = "assets/image/active/btnRecharge.png",
                     .x = kW / 2, .y = y, .onRelease = owned([](const engine::Event&) {
                         gMusic::playEffect("button");
                         gFunc::gotoScene("home.rechargeView");
                     })});
        return;
    }
    // Copied out of o because o is a reference to the caller's options and the claim callback runs
    // after this method has returned.
    auto listener = o.listener;
    textButton("btnClaim", "领取奖励", kW / 2, y, [this, level, unlock, givesWife, awards, listener] {
        // The office level is read at the moment of the tap, so a player promoted while the page
        // is open passes without a rebuild. Rewards of kind 3 are not gated.
        if (givesWife && userModel::data.officeLV < welfare::kWifeGateOffice) {
            gUI::toast(welfare::kWifeGateText);
            return;
        }
        // The reply hands over its own Unlock, u, and the reveal below follows that one instead of
        // the unlock looked up when the page was built.
        m()->reqVIP3(level, awards, owned([this, listener, awards](int, welfare::Unlock u) {
            if (listener) listener();
            // Note and button go before the stamp is played, so a second tap cannot send another
            // claim and the stamp does not land on top of the button.
            for (const char* n : {"txtNeed", "btnClaim"})
                if (auto node = content_->findChild(n)) common::cleanGroups(node);
            // The mask stays over the view from the stamp until the timer below removes it, two
            // seconds after the award effect starts.
            auto block = ui::newMaskLayer(view().get());
            block->name = "unlockMask";
            // Held weakly so that the pending callbacks do not keep the mask alive if the view is
            // torn down first. The timer locks it and skips the removal when it is gone.
            std::weak_ptr<ui::MaskLayer> weakBlock = block;
            // Uses the same position and name as the stamp drawn for an award already taken, so
            // the page looks the same now as when it is next opened.
            stampAt(kW / 2, 1060, "imgStamp", owned([this, awards, weakBlock, u] {
                stopGlows(content_->findChild("gAwards"));
                auto gain = gUI::createAwardFullEffect(awards);
                gain->name = "gGain";
                view()->insert(gain);
                gain->x = kW / 2;
                gain->y = 1000;
                // The mask is removed before the reveal starts. For kind 5 the servant reveal is
                // passed to the wife's animation as its callback instead of being started beside
                // it, so the two are not launched together.
                timelib::after(2000, owner(), [weakBlock, u] {
                    if (auto b = weakBlock.lock()) b->removeSelf();
                    if (u.kind == 3) gUI::showUnLockServant(true);
                    if (u.kind == 4) gUI::marryAnimations(u.id);
                    if (u.kind == 5) gUI::marryAnimations(u.otherID, [] { gUI::showUnLockServant(true); });
                });
            }));
        }));
    });
    (void)unlock;
}

// ---- group (or fan page) ----

void activeView::groupWelfare(const PageOptions&) {
    // One page serves two layouts. The game ID picks the title and caption images here and,
    // further down, either the group number with a copy button or the fan page link.
    const bool fan = sdk::getGameID() == welfare::kFanPageGameID;
    setTitle(fan ? "assets/image/active/titleFan.png" : "assets/image/active/title5.png");
    fix::newImage(content_.get(), "assets/image/active/groupBg.png", kW / 2, kH / 2);
    fix::newImage(content_.get(), "assets/image/active/groupLight.png", kW / 2, 560);
    placeFigure(content_.get(), servantModel::createFullBody(welfare::kGroupServant), "gServant", kW / 2, 680, 1.2);
    fix::newImage(content_.get(), fan ? "assets/image/active/captionFan.png" : "assets/image/active/caption5.png",
                  kW / 2 - 30, 250);
    auto days = gUI::createNumImg({.num = int64_t{24}, .imgType = 28, .parent = content_.get(), .x = 540, .y = 250});
    days->name = "gNum";
    if (!fan) {
        gUI::label(content_.get(), {.name = "txtNote", .text = "请留意官方群的入群公告，领取礼包码即可获得此门客",
                                    .x = kW / 2, .y = 900, .size = 26, .anchorX = 0.5});
        fix::newImage(content_.get(), "assets/image/active/groupBox.png", kW / 2, 980);
        gUI::label(content_.get(), {.name = "txtGroup", .text = "官方QQ群：" + m()->groupNumber(), .x = kW / 2,
                                    .y = 980, .size = 30, .colour = "yellow", .anchorX = 0.5});
        // The number is copied into the button's handler, so what lands on the clipboard is the
        // value that was current when the page was built.
        const std::string number = m()->groupNumber();
        gUI::button({.parent = content_.get(), .name = "btnCopy", .image = "assets/image/active/btnCopy.png",
                     .x = kW / 2, .y = 1080, .onRelease = owned([number](const engine::Event&) {
                         gMusic::playEffect("button");
                         gUI::toast("已复制群号");
                         // The clipboard is emptied before the new text is written, so earlier
                         // content does not remain beside the group number.
                         engine::system::clearClipboard();
                         engine::system::setClipboardText(number);
                     })});
        return;
    }
    gUI::label(content_.get(), {.name = "txtNote", .text = "点赞并关注粉丝页后，私信客服即可领取此门客的礼包码",
                                .x = kW / 2, .y = 900, .size = 26, .anchorX = 0.5});
    // Without a fan page entry the page ends after the note, with no button and no caption.
    // Otherwise the entry's first part is the caption shown and its second part the link to open.
    const auto entry = m()->fanPage();
    if (!entry) return;
    const std::string link = entry->second;
    gUI::button({.parent = content_.get(), .name = "btnFan", .image = "assets/image/active/btnFan.png", .x = kW / 2,
                 .y = 1020, .onRelease = owned([link](const engine::Event&) {
                     gMusic::playEffect("button");
                     welfareLinks::open(link);
                 })});
    gUI::label(content_.get(), {.name = "txtFan", .text = entry->first, .x = kW / 2, .y = 1100, .size = 24,
                                .anchorX = 0.5});
}

// ---- official account ----

void activeView::weChatWelfare(const PageOptions&) {
    setTitle("assets/image/active/title17.png");
    fix::newImage(content_.get(), "assets/image/active/weChatBg.png", kW / 2, kH / 2);
    // The wife is fixed by a constant and does not depend on the player. If her figure cannot be
    // built, the account box below is still drawn.
    placeFigure(content_.get(), wifeModel::createFullBody(welfare::kWeChatWife), "gWife", kW / 2, 600, 0.65);
    gUI::label(content_.get(), {.name = "txtNote", .text = "关注官方公众号后，点击福利菜单即可获得此红颜",
                                .x = kW / 2, .y = 930, .size = 26, .anchorX = 0.5});
    fix::newImage(content_.get(), "assets/image/active/groupBox.png", kW / 2, 1010);
    gUI::label(content_.get(), {.name = "txtAccount", .text = m()->data.wxChat, .x = kW / 2, .y = 1010, .size = 30,
                                .colour = "yellow", .anchorX = 0.5});
}

// ---- miracles ----

void activeView::createMiracle(const PageOptions&) {
    setTitle("assets/image/active/title6.png");
    fix::newImage(content_.get(), "assets/image/active/miracleBg.png", kW / 2, kH / 2);
    const auto rows = modelTables::cfgRows("miracle");
    // Daily triggers come from the row of the player's current VIP level and are the same for
    // every miracle listed. The value is kept as text because it is also spliced into the
    // explanations; a missing field gives "0".
    const std::string count =
        std::to_string(modelTables::intField(userModel::getVipConfig(userModel::data.vipLV), "miracle").value_or(0));
    auto list = ui::newCusScrollView({.width = 700, .height = 820, .horizontalScrollDisabled = true, .topPadding = 30});
    list->name = "gMiracles";
    content_->insert(list);
    list->x = kW / 2;
    // The second term is half of the list's 820 height, so changing the height means changing this
    // as well. The unlock list below uses the same pattern, with 430 for 860.
    list->y = 250 + 410;
    // Rows are placed by their middle line: the first sits at 100 and the next ones at 300 and
    // 500, which matches the step of 200 at the end of the loop.
    double y = 100;
    int k = 0;
    for (const json* row : rows) {
        auto g = engine::display::newGroup(nullptr);
        g->name = "row" + std::to_string(++k);
        list->insert(g);
        g->y = y;
        fix::newImage(g.get(), "assets/image/active/miracleRow.png", 350, 0);
        // A row without a miracleID keeps its texts and just lacks the picture.
        if (auto id = modelTables::intField(row, "miracleID"))
            fix::newImage(g.get(), "assets/image/tip/miracle/" + std::to_string(*id) + ".png", 90, 0);
        gUI::segments(g.get(), {.name = "txtDaily", .x = 190, .y = -40, .size = 24},
                      {{"每日触发："}, {count + "次", "deepYellow"}});
        std::string explain = modelTables::textField(row, "explain");
        // Replaces each "times" (5 characters) in the explanation with the count. With count "3",
        // "times/times" becomes "3/3". The search resumes behind the inserted text, so what was
        // just written is not scanned again.
        for (std::size_t at = explain.find("times"); at != std::string::npos; at = explain.find("times", at + count.size()))
            explain.replace(at, 5, count);
        gUI::label(g.get(), {.name = "txtLabel", .text = "神迹效果：", .x = 190, .y = -5, .size = 24});
        gUI::label(g.get(), {.name = "txtExplain", .text = explain, .x = 190, .y = 50, .size = 22,
                             .colour = "deepYellow", .width = 480});
        y += 200;
    }
    gUI::label(content_.get(), {.name = "txtMore", .text = "*提升VIP等级可额外获得次数", .x = kW / 2, .y = 1100,
                                .size = 22, .anchorX = 0.5});
}

// ---- unlock preview ----

void activeView::createUnlock(const PageOptions&) {
    setTitle("assets/image/active/title14.png");
    fix::newImage(content_.get(), "assets/image/active/unlockBg.png", kW / 2, kH / 2);
    // The first list holds the locked systems and the second the open ones. They are drawn in that
    // order, so what can still be unlocked stands on top.
    auto [locked, open] = m()->getUnlockTable();
    // This local hides the member function view() for the rest of the method, including inside the
    // panel lambda.
    auto view = ui::newCusScrollView({.width = kW, .height = 860, .horizontalScrollDisabled = true, .bottomPadding = 20});
    view->name = "gUnlock";
    content_->insert(view);
    view->x = kW / 2;
    view->y = 250 + 430;
    double y = 0;
    // Draws one framed block and moves the shared y below it, so the order of the calls decides
    // the order on the page. An empty list returns early and leaves neither a heading nor a gap.
    auto panel = [&](const std::string& name, const std::vector<json>& rows, double rowH, bool isLocked) {
        if (rows.empty()) return;
        auto g = engine::display::newGroup(nullptr);
        g->name = name;
        view->insert(g);
        g->y = y;
        // 90 for the heading plus the rows. Three locked rows give 90 + 3 * 130 = 480, so with the
        // gap of 20 the next panel starts at 500.
        const double h = 90 + rows.size() * rowH;
        auto frame = engine::display::newRect(g.get(), kW / 2, h / 2, 700, h);
        frame->setFillColor(0.24, 0.16, 0.1, 0.85);
        // A second, translucent black rectangle over the same frame dims the locked panel. It is
        // drawn before the heading and the rows, which therefore keep their full brightness.
        if (isLocked) {
            auto dark = engine::display::newRect(g.get(), kW / 2, h / 2, 700, h);
            dark->setFillColor(0, 0, 0, 0.25);
        }
        fix::newImage(g.get(), isLocked ? "assets/image/active/unlockHeadLocked.png" : "assets/image/active/unlockHead.png",
                      kW / 2, 45);
        if (!isLocked) {
            fix::newImage(g.get(), "assets/image/active/ornament.png", 150, 45);
            fix::newImage(g.get(), "assets/image/active/ornament.png", kW - 150, 45);
        }
        double ry = 110;
        int k = 0;
        for (const auto& row : rows) {
            auto r = engine::display::newGroup(g.get());
            r->name = "row" + std::to_string(++k);
            r->y = ry;
            // The type is checked before the read because get<std::string>() throws on a value
            // that is not a string. A missing, null or numeric name ends up as an empty label.
            const std::string name = row.value("name", json()).is_string() ? row["name"].get<std::string>() : "";
            const std::string text = row.value("text", json()).is_string() ? row["text"].get<std::string>() : "";
            gUI::label(r.get(), {.name = "txtName", .text = name, .x = 60, .y = 0, .size = 26,
                                 .colour = isLocked ? "gray" : "orange"});
            if (isLocked) {
                // A missing id is looked up as 0, and when no condition text exists the red part
                // stays empty while its grey caption is still shown.
                const auto id = modelTables::intField(&row, "id").value_or(0);
                gUI::segments(r.get(), {.name = "txtCondition", .x = 60, .y = 36, .size = 22},
                              {{"解锁条件：", "gray"}, {gFunc::getSceneUnlockStr(id).value_or(""), "red"}});
                gUI::label(r.get(), {.name = "txtText", .text = "系统简介：" + text, .x = 60, .y = 70, .size = 22,
                                     .colour = "gray", .width = 620});
                // The divider follows the row height: at 130 it sits 108 below the row's origin,
                // under the description and above the next row.
                engine::display::newRect(r.get(), kW / 2, rowH - 22, 640, 2)->setFillColor(0.5, 0.45, 0.4, 1);
            } else {
                gUI::label(r.get(), {.name = "txtText", .text = "系统简介：" + text, .x = 60, .y = 36, .size = 22,
                                     .colour = "deepYellow", .width = 620});
            }
            ry += rowH;
        }
        y += h + 20;
    };
    // Row heights differ because a locked row carries the extra condition line: 130 against 110.
    panel("gLocked", locked, 130, true);
    panel("gOpen", open, 110, false);
}

}  // namespace scene::active
