// The boss event's popups: the shop and the storage, the exchange, and the rank awards with their
// bar, rank lists and congratulation.
#include <algorithm>
#include <cmath>

#include "data/clientData.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/render/Picture.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/multiActiveView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::active {

namespace {

// Cell height of both the shop and the storage list. The plates are drawn 12 lower, 173 of 185,
// which leaves a gap between rows.
constexpr double kPropRowH = 185;

// Common box of this event's popups: plate, title band and close button on a dialog tied to the
// screen. Coordinates start at the panel's centre, so at h 1000 the title sits at y -460. The
// caller adds its own content to the returned dialog's panel.
std::shared_ptr<gUI::Dialog> openBox(engine::Group* parent, const std::string& name, const std::string& title,
                                     double w, double h, const life::Owner& owner) {
    auto dialog = gUI::openDialog({.parent = parent, .name = name, .owner = owner});
    // Its large plates pop in from one picture of the panel (its pop-in's end draws it live).
    engine::render::drawFromPicture(dialog->panel);
    auto face = engine::display::newRoundedRect(dialog->panel.get(), 0, 0, w, h, 20);
    face->setFillColor(0.29, 0.16, 0.09, 0.97);
    face->name = "imgBox";
    auto band = engine::display::newRoundedRect(dialog->panel.get(), 0, -h / 2 + 40, w - 40, 60, 12);
    band->setFillColor(0.45, 0.2, 0.08, 1);
    gUI::outlined(dialog->panel.get(), {.name = "txtTitle", .text = title, .y = -h / 2 + 40, .size = 34,
                                        .colour = "lightYellow", .anchorX = 0.5});
    auto close = gUI::closeButton(dialog->panel.get(), w / 2 - 30, -h / 2 + 30);
    dialog->closeOn(close);
    return dialog;
}

// A row of award icons, `perRow` a row, slots beyond the last award drawn as empty frames.
void awardSlots(engine::Group* parent, const userModel::AwardList& awards, double x, double y, bool fill) {
    // With fill, the count is rounded up to whole rows of four and is at least four: 0 or 4 awards
    // give 4 slots, 5 give 8. Without it there are as many slots as awards.
    const std::size_t slots = fill ? std::max<std::size_t>(4, (awards.size() + 3) / 4 * 4) : awards.size();
    for (std::size_t i = 0; i < slots; ++i) {
        // The column comes from the remainder and the row from the integer division, both by four:
        // slot 5 lies 120 right of and 120 below the first.
        const double ix = x + static_cast<double>(i % 4) * 120, iy = y + static_cast<double>(i / 4) * 120;
        if (i >= awards.size()) {
            if (auto f = fix::newImage(parent, "assets/image/box/box7.png", ix, iy)) f->name = "imgEmpty";
            continue;
        }
        // An award for which no icon can be made leaves its place bare, while the later ones keep
        // their positions.
        if (auto icon = gUI::createIconWithNum(awards[i])) {
            parent->insert(icon);
            icon->x = ix;
            icon->y = iy;
        }
    }
}

}  // namespace

// ---- Shop and storage ----

void multiActiveView::openPropPopup(int openIndex, bool slotMode) {
    // Opens the two-tab box. The tabs share one content group that is emptied and refilled on each
    // choice. slotMode decides what a pick in the storage does: it fills the slot of the screen
    // behind, or else opens the event view with that prop.
    auto dialog = openBox(view().get(), "propPopup", "活动道具", 680, 1000, owner());
    auto content = ui::newGroup(dialog->panel.get());
    content->name = "gContent";
    auto tabs = ui::newGroup(dialog->panel.get());
    auto choose = life::with(content, dialog, [this, slotMode](engine::Group& c, gUI::Dialog& d, int tab) {
        common::cleanGroups(c.shared_from_this(), 0);
        // The callback gets plain references, but fillShop and fillStorage need a shared pointer
        // to the dialog for their button handlers.
        const auto held = std::static_pointer_cast<gUI::Dialog>(d.shared_from_this());
        if (tab == 1) fillShop(&c, held);
        else fillStorage(&c, held, slotMode);
    });
    for (int t = 1; t <= 2; ++t) {
        auto b = gUI::button({.parent = tabs.get(), .name = "btnTab" + std::to_string(t), .text = t == 1 ? "商城" : "仓库",
                              .x = -150.0 + 300 * (t - 1), .y = -400});
        b->_onRelease = dialog->bind([choose, t](const engine::Event&) {
            gMusic::playEffect("button");
            choose(t);
        });
    }
    // An openIndex of 2 starts on the storage, any other value on the shop.
    choose(openIndex == 2 ? 2 : 1);
    if (slotMode) {
        // Closing from the slot: the slot takes what the storage would choose now.
        dialog->closeOn(dialog->panel->findPath("btnClose"), owned([this] {
            // Without a selectable prop the slot keeps what it shows.
            if (auto p = m()->getSelectPropID(activeID_)) refreshSlot(*p);
        }));
    }
}

// Lists the props on offer. A row with sceneID 0 is sold here and gets a buy button with its
// remaining count; any other sceneID marks a prop earned elsewhere, and its button leads to that
// scene.
void multiActiveView::fillShop(engine::Group* content, const std::shared_ptr<gUI::Dialog>& dialog) {
    fix::newImage(content, "assets/image/res/4.png", -250, -330);
    auto gold = gUI::label(content, {.name = "txtGold", .text = numlib::Y(userModel::data.gold), .x = -220, .y = -330,
                                     .size = 28, .colour = "lightYellow"});
    // The offers are copied once and the row callback keeps its own copy, so a later change in the
    // model doesn't shift rows under an open list.
    const json buy = m()->getActivePropConfig(activeID_);
    const int count = static_cast<int>(buy.size());
    // Switching tabs removes the gold label while a purchase may still be waiting for its reply,
    // so the callbacks hold it weakly.
    std::weak_ptr<engine::Text> weakGold = gold;
    auto list = ui::newListView(
        {.name = "shopList", .width = 620, .height = 760, .cellHeight = kPropRowH, .count = count, .rowName = "row"},
        {.make = [] { return ui::newGroup(); },
         .fill = owned([this, buy, weakGold, dialog](engine::DisplayObject& row, int k) {
             auto* g = row.asGroup();
             // A row can come in already filled, so its old children go before the new ones are
             // drawn.
             common::cleanGroups(g->shared_from_this(), 0);
             const reply::Value p = reply::Value(buy).at(k);
             // The upper bound of 1000000000 still fits a 32-bit int, which makes the cast below
             // it lossless. Without a usable number the id is 0.
             const int propID = static_cast<int>(p.num("propID", {0, 1000000000}).value_or(0));
             auto bg = engine::display::newRoundedRect(g, 0, 0, 600, kPropRowH - 12, 12);
             bg->setFillColor(0.42, 0.26, 0.14, 1);
             auto icon = propModel::createIcon(propID);
             if (icon) {
                 g->insert(icon);
                 icon->x = -230;
             }
             gUI::label(g, {.name = "txtName", .text = propModel::getPropName(propID), .x = -160, .y = -58, .size = 28, .colour = "lightYellow"});
             const int64_t sceneID = p.num("sceneID").value_or(0);
             // A cost that isn't a list is treated as no cost at all, and the price then reads as
             // free.
             const json cost = p["costFormat"].isList() ? p["costFormat"].json() : json::array();
             // Entries count from 1 here, so the fourth one is the amount, in the same layout as
             // the {2, propID, 0, 1} passed to dropEffect below.
             std::string price = cost.empty() ? "免费" : reply::rankText(reply::Value(cost).at(4));
             // This overrides the price worked out above: a prop earned elsewhere shows where it
             // comes from, whatever its cost entry says.
             if (sceneID != 0) price = "活动获得";
             auto priceLine = gUI::segments(g, {.name = "txtPrice", .x = -160, .y = -18, .size = 24},
                                            {{"价格："}, {price, cost.empty() && sceneID == 0 ? "green" : "lightYellow"}});
             // Paid offers get a small currency icon between the word and the amount, and the
             // amount moves 44 to the right to make room for it.
             if (!cost.empty() && sceneID == 0)
                 if (auto small = gUI::createAwardIcon(userModel::toAwardEntry(cost), 40)) {
                     g->insert(small);
                     small->x = -75;
                     small->y = -18;
                     if (auto v = priceLine->findPath("txtPart2")) v->x += 44;
                 }
             gUI::label(g, {.name = "txtScore", .text = "分数：" + reply::rankText(p["integral"]), .x = -160, .y = 18, .size = 24, .colour = "lightWhite"});
             gUI::label(g, {.name = "txtEffect", .text = propModel::getPropEffect(propID), .x = -160, .y = 58, .size = 20, .colour = "lightWhite", .width = 300});
             if (sceneID == 0) {
                 // Purchases still allowed, never below 0: a limit of 5 with 2 bought leaves 3,
                 // and a missing limit counts as 0. It is shared so that the tap handler and the
                 // later reply work on the same count.
                 auto left = std::make_shared<int64_t>(std::max<int64_t>(0, p.num("limitTimes").value_or(0) - m()->getBuyPropNum(propID)));
                 auto limit = gUI::label(g, {.name = "txtLimit", .text = "限购数：" + std::to_string(*left), .x = 200, .y = 50, .size = 22, .colour = "lightYellow", .anchorX = 0.5});
                 auto b = gUI::button({.parent = g, .name = "btnBuy", .text = "购买", .x = 200, .y = -15});
                 // The label and the icon may be gone by the time the purchase is answered, so the
                 // handler keeps weak pointers and looks again in the reply.
                 std::weak_ptr<engine::Text> weakLimit = limit;
                 std::weak_ptr<engine::DisplayObject> weakIcon = icon;
                 b->_onRelease = dialog->bind([this, propID, cost, left, weakLimit, weakGold, weakIcon](const engine::Event&) {
                     gMusic::playEffect("button");
                     // Checked at the tap and not when the row is drawn, because the popup can
                     // stay open past the end of the event.
                     if (m()->getTimeStatus(activeID_).status == 2) return void(gUI::toast("活动已结束"));
                     if (*left <= 0) return void(gUI::toast("已达到购买上限"));
                     // The count drops and the gold text changes only in the reply. A purchase
                     // that isn't granted therefore leaves the row as it was.
                     m()->reqBuyItem(activeID_, propID, cost, owned([this, propID, left, weakLimit, weakGold, weakIcon](const json&) {
                         gMusic::playEffect("get1");
                         --*left;
                         if (auto t = weakLimit.lock()) t->setText("限购数：" + std::to_string(*left));
                         if (auto t = weakGold.lock()) t->setText(numlib::Y(userModel::data.gold));
                         if (auto i = weakIcon.lock()) {
                             // The effect is drawn in a layer of its own, so the icon's place
                             // inside the scrolling list is turned into content coordinates.
                             const auto at = i->localToContent(0, 0);
                             dropEffect({2, propID, 0, 1}, at.x, at.y);
                         }
                     }));
                 });
             } else {
                 auto b = gUI::button({.parent = g, .name = "btnGoto", .text = "点击前往", .x = 200, .y = -15});
                 b->_onRelease = dialog->bind([this, sceneID](const engine::Event&) {
                     gMusic::playEffect("button");
                     if (m()->getTimeStatus(activeID_).status == 2) return void(gUI::toast("活动已结束"));
                     // If the client data isn't an object, an empty table stands in, and the
                     // lookup ends in the empty-address branch.
                     const json& table = clientData::data.is_object() ? clientData::data.value("gotoScene", json()) : json();
                     const std::string address = reply::Value(table)[std::to_string(sceneID)].text("address");
                     // A scene without an address is logged and the popup stays as it is, instead
                     // of jumping with an empty target.
                     if (address.empty()) {
                         gDebug::print({"boss shop: no scene row", sceneID});
                         return;
                     }
                     gFunc::gotoScene(address);
                 });
             }
         })});
    list->x = 0;
    list->y = 90;
    content->insert(list);
}

// Lists the props the player can use now, or a single line of text when there are none.
void multiActiveView::fillStorage(engine::Group* content, const std::shared_ptr<gUI::Dialog>& dialog, bool slotMode) {
    const auto held = m()->getStoragePorpList(activeID_);
    if (held.empty()) {
        gUI::label(content, {.name = "txtEmpty", .text = "无道具可供使用", .y = 0, .size = 30, .colour = "lightYellow", .anchorX = 0.5});
        return;
    }
    // Holds the dialog weakly, so the rows inside the dialog don't keep it alive through this
    // callback.
    const auto closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
    auto list = ui::newListView(
        {.name = "storageList", .width = 620, .height = 800, .cellHeight = kPropRowH, .count = static_cast<int>(held.size()), .rowName = "row"},
        {.make = [] { return ui::newGroup(); },
         .fill = owned([this, held, closeNow, slotMode](engine::DisplayObject& row, int k) {
             auto* g = row.asGroup();
             common::cleanGroups(g->shared_from_this(), 0);
             // List rows count from 1, the vector from 0.
             const int propID = held[k - 1];
             auto bg = engine::display::newRoundedRect(g, 0, 0, 600, kPropRowH - 12, 12);
             bg->setFillColor(0.42, 0.26, 0.14, 1);
             if (auto icon = propModel::createIconWithNum(propID)) {
                 g->insert(icon);
                 icon->x = -230;
             }
             gUI::label(g, {.name = "txtName", .text = propModel::getPropName(propID), .x = -160, .y = -50, .size = 28, .colour = "lightYellow"});
             // The score shown is what the model computes for this prop in this event, not a field
             // of the shop offer.
             gUI::label(g, {.name = "txtScore", .text = "分数：" + std::to_string(m()->getPropHurt(activeID_, propID)), .x = -160, .y = -5, .size = 24, .colour = "lightWhite"});
             gUI::label(g, {.name = "txtEffect", .text = propModel::getPropEffect(propID), .x = -160, .y = 45, .size = 20, .colour = "lightWhite", .width = 300});
             auto b = gUI::button({.parent = g, .name = "btnChoose", .text = "选择", .x = 200, .y = 0});
             b->_onRelease = owned([this, propID, closeNow, slotMode](const engine::Event&) {
                 gMusic::playEffect("button");
                 // Stricter than the shop, which refuses only status 2: choosing a prop needs
                 // status 1, so it is refused before the event starts as well.
                 if (m()->getTimeStatus(activeID_).status != 1) return void(gUI::toast("不在活动时间内"));
                 // The choice is stored in the model first; the popup then closes, and last the
                 // slot or the event view is given the same prop.
                 m()->data.selectPropID = propID;
                 closeNow();
                 if (slotMode) refreshSlot(propID);
                 else activeView(activeID_, propID);
             });
         })});
    list->x = 0;
    list->y = 70;
    content->insert(list);
}

// Drops an award icon from the given point to the bottom of the screen. Three transitions run side
// by side on it: the vertical path, the drift sideways and the fade. An award without an icon
// shows nothing.
void multiActiveView::dropEffect(const userModel::AwardEntry& award, double x, double y) {
    auto fx = nodes.gEffect.get();
    // The layer is raised on each call, so the falling icon passes over popups opened since the
    // last one.
    fx->toFront();
    auto icon = gUI::createIconWithNumNotTap(award);
    if (!icon) return;
    fx->insert(icon);
    icon->x = x;
    icon->y = y;
    // The remainder is 0 to 200, so the target lies between 275 and 475, around the middle of the
    // 750-wide screen.
    const double toX = 375 + (std::rand() % 201 - 100);
    // The icon rises 80 in 100 ms and then falls for 350 ms, started from the first step's end so
    // that the two never pull on y at once. Together they take the 450 ms of the sideways move.
    engine::transition::to(icon, {.props = {{"y", y - 80}}, .time = 100, .easing = engine::easing::outQuad, .onComplete = [icon] {
        engine::transition::to(icon, {.props = {{"y", 1334.0}}, .time = 350, .easing = engine::easing::inQuad});
    }});
    engine::transition::to(icon, {.props = {{"x", toX}}, .time = 450});
    // The fade runs from 300 to 500 ms, just past the end of the fall at 450, so removing the icon
    // here can't cut another transition short.
    engine::transition::to(icon, {.props = {{"alpha", 0.0}}, .time = 200, .delay = 300, .onComplete = [icon] { icon->removeSelf(); }});
}

// ---- Exchange ----

void multiActiveView::openExchange() {
    // Shows the offers three to a row, with the points balance above. Balance, badge and icon are
    // brought up to date in the reply to an exchange, without rebuilding the list.
    auto dialog = openBox(view().get(), "exchangePopup", "积分兑换", 680, 980, owner());
    auto points = gUI::segments(dialog->panel.get(), {.name = "txtPoints", .y = -370, .size = 28, .anchorX = 0.5},
                                {{"活动积分："}, {std::to_string(m()->data.surIntegral), "green"}});
    const json offers = m()->getActiveExchageConfig(activeID_);
    const int count = static_cast<int>(offers.size());
    // The balance line is held weakly, as the reply can come after the popup was closed.
    std::weak_ptr<ui::Group> weakPoints = points;
    auto list = ui::newListView(
        {.name = "exchangeList", .width = 630, .height = 780, .cellWidth = 210, .cellHeight = 300, .columns = 3, .count = count, .rowName = "cell"},
        {.make = [] { return ui::newGroup(); },
         .fill = owned([this, offers, weakPoints, dialog](engine::DisplayObject& row, int k) {
             auto* g = row.asGroup();
             common::cleanGroups(g->shared_from_this(), 0);
             const reply::Value x = reply::Value(offers).at(k);
             const int64_t id = x.num("exchangeID").value_or(0);
             const int64_t cost = x.num("integral", {0, 1000000000000}).value_or(0);
             // May be empty when the entry can't be read: the cell then has no name, and an
             // exchange plays no gain effect.
             const auto gain = userModel::toAwardEntry(x["exchangeFormat"].json());
             auto bg = engine::display::newRoundedRect(g, 0, 0, 196, 286, 12);
             bg->setFillColor(0.42, 0.26, 0.14, 1);
             gUI::label(g, {.name = "txtName", .text = gain ? propModel::getPropName(static_cast<int>((*gain)[1])) : "", .x = 0, .y = -120, .size = 24, .colour = "lightYellow", .anchorX = 0.5});
             auto icon = gUI::createIcon(gain);
             if (icon) {
                 g->insert(icon);
                 icon->y = -40;
             }
             gUI::label(g, {.name = "txtCost", .text = std::to_string(cost) + "积分", .x = 0, .y = 40, .size = 24, .colour = "lightWhite", .anchorX = 0.5});
             // Exchanges still allowed, never below 0: a limit of 3 with 1 used leaves 2. The tap
             // handler, the reply and refresh share this one number.
             auto left = std::make_shared<int64_t>(std::max<int64_t>(0, x.num("limitTimes").value_or(0) - m()->getExchangeNum(id)));
             auto badge = ui::newGroup(g);
             badge->name = "gBadge";
             badge->x = 55;
             badge->y = -80;
             auto dot = engine::display::newRoundedRect(badge.get(), 0, 0, 44, 36, 18);
             dot->setFillColor(0.8, 0.1, 0.1, 1);
             auto num = gUI::label(badge.get(), {.name = "txtLeft", .text = std::to_string(*left), .size = 22, .colour = "white", .anchorX = 0.5});
             // Sets everything that depends on the remaining count: above 0 the badge shows the
             // number, at 0 the badge disappears and the icon turns grey. It runs once for the
             // first look and again after a granted exchange.
             auto refresh = [badge, icon, num, left] {
                 badge->isVisible = *left > 0;
                 num->setText(std::to_string(*left));
                 bossEvent::grey(icon, *left <= 0);
             };
             refresh();
             auto b = gUI::button({.parent = g, .name = "btnExchange", .text = "兑换", .x = 0, .y = 100});
             std::weak_ptr<ui::Button> weakBtn = b;
             b->_onRelease = dialog->bind([this, id, cost, left, refresh, weakPoints, weakBtn, gain](const engine::Event&) {
                 gMusic::playEffect("button");
                 // The count is tested before the points, so a used-up offer says so even to a
                 // player who couldn't afford it.
                 if (*left <= 0) return void(gUI::toast("已无可兑换次数！"));
                 if (m()->data.surIntegral < cost) return void(gUI::toast("积分不足"));
                 // The request carries just the offer's id. The cost was needed for the check
                 // above, and the new balance is read back from the model in the reply.
                 m()->reqExchangeItem(activeID_, id, owned([this, left, refresh, weakPoints, weakBtn, gain](const json&) {
                     --*left;
                     refresh();
                     if (auto p = weakPoints.lock())
                         if (auto v = std::dynamic_pointer_cast<engine::Text>(p->findPath("txtPart2"))) v->setText(std::to_string(m()->data.surIntegral));
                     // The effect is placed in the button's own parent, so the button's x and y
                     // can be used without converting them.
                     if (auto btn = weakBtn.lock(); btn && gain)
                         if (auto fx = gUI::createAwardFullEffect(userModel::AwardList{*gain})) {
                             btn->parent()->insert(fx);
                             fx->x = btn->x;
                             fx->y = btn->y;
                         }
                 }));
             });
         })});
    list->x = 0;
    list->y = 60;
    dialog->panel->insert(list);
}

// ---- Rank awards ----

void multiActiveView::openRankAwards() {
    // The tab number doubles as the rank type passed on to fillRankTab and the model: 1 for
    // players, 2 for alliances.
    auto dialog = openBox(view().get(), "rankPopup", "排名奖励", 680, 1100, owner());
    auto content = ui::newGroup(dialog->panel.get());
    content->name = "gContent";
    // The content group is held weakly: a tab tapped after the group has gone fills nothing.
    auto choose = life::with(content, [this](engine::Group& c, int t) { fillRankTab(&c, t); });
    for (int t = 1; t <= 2; ++t) {
        auto b = gUI::button({.parent = dialog->panel.get(), .name = "btnTab" + std::to_string(t),
                              .text = t == 1 ? "个人排名" : "联盟排名", .x = -150.0 + 300 * (t - 1), .y = -450});
        b->_onRelease = dialog->bind([choose, t](const engine::Event&) {
            gMusic::playEffect("button");
            choose(t);
        });
    }
    choose(1);
}

namespace {

// The tier's label: a medal for the first three places, else the word images around the place
// or the range.
void tierLabel(engine::Group* g, int64_t minRank, int64_t maxRank, double y) {
    static const char* const kMedals[] = {"first", "second", "third"};
    // The range test also guards the array index below, since minRank 1 to 3 maps to entries 0 to
    // 2. A missing rank arrives as 0 and takes the text branch.
    if (minRank >= 1 && minRank <= 3) {
        if (auto img = fix::newImage(g, std::string("assets/image/other/") + kMedals[minRank - 1] + ".png", 0, y)) img->name = "imgMedal";
        return;
    }
    // A tier from 4 to 10 reads "4~10", and one from 5 to 5 just "5".
    const std::string num = minRank == maxRank ? std::to_string(maxRank) : std::to_string(minRank) + "~" + std::to_string(maxRank);
    gUI::segments(g, {.name = "txtTier", .x = 0, .y = y, .size = 28, .colour = "lightYellow", .anchorX = 0.5},
                  {{"第"}, {num, "yellow"}, {"名"}});
}

}  // namespace

// Fills a tab with the award tiers and, below them, the player's own bar. It first measures all
// tiers, because the list takes a single height for its cells.
void multiActiveView::fillRankTab(engine::Group* content, int rankType) {
    common::cleanGroups(content->shared_from_this(), 0);
    const json tiers = m()->getListAwardConfig(activeID_, rankType);
    const int count = static_cast<int>(tiers.size());
    // Cells grow by a row of icons per further four awards: the list's cells take the tallest.
    double cellH = 0;
    for (const reply::Value t : reply::Value(tiers)) {
        std::size_t rows = 0;
        // A player tier is one flat award list. An alliance tier has two parts, each with its
        // awards in the first entry, and their rows add up.
        if (rankType == 1) {
            rows = (userModel::toAwardList(t["rewardFormat"].json()).size() + 3) / 4;
        } else {
            for (int k = 1; k <= 2; ++k)
                rows += std::max<std::size_t>(1, (userModel::toAwardList(t["rewardFormat"].at(k).at(1).json()).size() + 3) / 4);
        }
        // One row of player awards gives 80 + 120 = 200. An alliance tier has at least one row per
        // part, so it starts at 80 + 240 + 60 = 380.
        cellH = std::max(cellH, 80 + 120.0 * static_cast<double>(std::max<std::size_t>(1, rows)) + (rankType == 2 ? 60 : 0));
    }
    // The row callback works on copies of the tiers, the type and the height and doesn't touch the
    // screen, so it needs no owned wrapper.
    auto list = ui::newListView(
        {.name = "tierList", .width = 620, .height = 720, .cellHeight = cellH, .gapY = 20, .count = count, .rowName = "tier"},
        {.make = [] { return ui::newGroup(); },
         .fill = [tiers, rankType, cellH](engine::DisplayObject& row, int k) {
             auto* g = row.asGroup();
             common::cleanGroups(g->shared_from_this(), 0);
             const reply::Value t = reply::Value(tiers).at(k);
             // A cell's origin is its centre, so positions are measured from this upper edge.
             const double top = -cellH / 2;
             auto bg = engine::display::newRoundedRect(g, 0, 0, 600, cellH - 6, 12);
             bg->setFillColor(0.42, 0.26, 0.14, 1);
             tierLabel(g, t.num("minRank").value_or(0), t.num("maxRank").value_or(0), top + 32);
             if (rankType == 1) {
                 awardSlots(g, userModel::toAwardList(t["rewardFormat"].json()), -180, top + 125, true);
                 return;
             }
             double y = top + 95;
             for (int n = 1; n <= 2; ++n) {
                 fix::newImage(g, "assets/image/tip/tip13" + std::to_string(n) + ".png", 0, y);
                 const auto awards = userModel::toAwardList(t["rewardFormat"].at(n).at(1).json());
                 awardSlots(g, awards, -180, y + 90, true);
                 // Steps past the heading and the icon rows just drawn: 180 for up to four awards,
                 // 300 for five to eight. The row count is rounded as in awardSlots; if the two
                 // differ, the second heading lands on icons.
                 y += 60 + 120.0 * static_cast<double>(std::max<std::size_t>(1, (awards.size() + 3) / 4));
             }
         }});
    list->x = 0;
    list->y = -40;
    content->insert(list);
    // The bar has a group of its own, so that buildRankBar can clear and redraw it while the tier
    // list keeps its place.
    auto bar = ui::newGroup(content);
    bar->name = "gBar";
    bar->y = 420;
    buildRankBar(bar.get(), rankType);
}

namespace {

// A count of the time left to `until`, ticking every second; once past it the state part is
// evaluated again.
void addCountdown(engine::Group* state, const std::string& head, int64_t until,
                  const std::weak_ptr<std::function<void()>>& again) {
    const int64_t now = timelib::getCurTime();
    // The remaining time is floored at 0, so a bound already passed never shows as a negative
    // time.
    auto line = gUI::segments(state, {.name = "txtCountdown", .size = 24},
                              {{head, "gray"}, {timelib::format(static_cast<double>(std::max<int64_t>(0, until - now))), "green"}});
    // The timer is tied to the line, so whoever clears the state part also ends the countdown.
    timelib::every(1000, line, life::with(line, [until, again](ui::Group& l, const engine::timer::TimerEvent&) {
        const int64_t t = timelib::getCurTime();
        if (auto v = std::dynamic_pointer_cast<engine::Text>(l.findPath("txtPart2")))
            v->setText(timelib::format(static_cast<double>(std::max<int64_t>(0, until - t))));
        // The test is strict, like the aEnd and settled comparisons in showClaimState. At t ==
        // until the line shows zero for one more tick; the evaluation after it then finds the next
        // phase instead of the same one again.
        if (t > until)
            if (auto e = again.lock()) (*e)();  // clears the line, and with it this timer
    }));
}

// The claim window of the event: its end, the settling after it, the end of the claims.
struct ClaimWindow {
    // The three bounds of the claim phases, in the same time unit as timelib::getCurTime.
    int64_t aEnd = 0, iEnd = 0, settled = 0;
};

ClaimWindow claimWindowOf(const json& recordJson) {
    const reply::Value record(recordJson);
    const int64_t aEnd = record.num("aEnd").value_or(0);
    // With aEnd 1000 and computeTime 600, settling lasts until 1600. Without a computeTime settled
    // equals aEnd, and the settling phase drops out.
    return {aEnd, record.num("iEnd").value_or(0), aEnd + record.num("computeTime").value_or(0)};
}

// The state part and the claim button for the claim state at this moment.
void showClaimState(const std::shared_ptr<ui::Button>& claim, engine::Group* state, int claimState, const ClaimWindow& w,
                    const std::weak_ptr<std::function<void()>>& again) {
    // Starts from a clean slate, with an empty state part and a visible, enabled, coloured button,
    // because the same bar is evaluated repeatedly. The branches below then take away what doesn't
    // apply.
    common::cleanGroups(state->shared_from_this(), 0);
    claim->isVisible = true;
    claim->setEnabled(true);
    bossEvent::grey(claim, false);
    auto disable = [&] {
        claim->setEnabled(false);
        bossEvent::grey(claim, true);
    };
    const int64_t now = timelib::getCurTime();
    // Tested before any time bound, so a claimed award shows its stamp in every phase. The state
    // part sits at x -300, which puts the stamp at 200, where the hidden button is.
    if (claimState == multiActiveViewModel::kClaimed) {
        claim->isVisible = false;
        if (auto stamp = fix::newImage(state, "assets/image/tip/tip22.png", 500, 0)) stamp->name = "imgClaimed";
        return;
    }
    // The second condition keeps a record without iEnd, read as 0, from counting as over while the
    // event still runs.
    if (now >= w.iEnd && now > w.aEnd) {
        // The claim window is over: said once, with nothing left to count.
        gUI::label(state, {.name = "txtOver", .text = "领奖时间已结束", .size = 24, .colour = "gray"});
        disable();
        return;
    }
    // Claims open here. With aEnd 1000, settled 1600 and iEnd 5000, time 900 counts down to 1000,
    // time 1200 to 1600 and time 2000 to 5000; from 5000 on, the branch above has already
    // returned.
    if (w.aEnd < now && w.settled < now) {
        if (claimState == multiActiveViewModel::kNotQualified) {
            gUI::label(state, {.name = "txtState", .text = "尚未达到领奖要求", .size = 24, .colour = "gray"});
            disable();
        } else if (claimState == multiActiveViewModel::kMayClaim) {
            // The button stays enabled from the reset above, and the line counts the time left for
            // claiming.
            addCountdown(state, "领奖时间：", w.iEnd, again);
        }
        return;
    }
    // Before settling is over nobody can claim, whatever the claim state says. The line counts to
    // the end of settling if the event itself has ended, else to the end of the event.
    disable();
    if (w.aEnd < now) addCountdown(state, "统计倒计时：", w.settled, again);
    else addCountdown(state, "活动倒计时：", w.aEnd, again);
}

}  // namespace

// Draws the bar afresh from the model: the own rank, the button to the full list, and the claim
// button with its state. It is also called when the rank list closes.
void multiActiveView::buildRankBar(engine::Group* bar, int rankType) {
    common::cleanGroups(bar->shared_from_this(), 0);
    const std::string myRank = reply::rankText(reply::Value(m()->myInfoOf(rankType)).at(1));
    addRankLine(bar, rankType, myRank);
    auto claim = gUI::button({.parent = bar, .name = "btnClaim", .text = "领取奖励", .x = 200, .y = 40});
    auto state = ui::newGroup(bar);
    state->name = "gState";
    state->x = -300;
    state->y = 40;
    // The evaluator runs once while it is being made, so the button already has its right look
    // when the handler is attached.
    armClaim(claim, state, rankType, myRank, claimStateEvaluator(claim, state, rankType));
}

void multiActiveView::addRankLine(engine::Group* bar, int rankType, const std::string& myRank) {
    gUI::label(bar, {.name = "txtMyRank", .text = "我的排名：" + myRank, .x = -300, .y = -50, .size = 26, .colour = "lightYellow"});
    auto listBtn = gUI::button({.parent = bar, .name = "btnList", .text = rankType == 1 ? "个人榜单" : "联盟榜单", .x = 200, .y = -50});
    // Holds the bar weakly: if the tab was switched while the rank list was open, closing the list
    // redraws nothing.
    auto rebuild = owned(life::with(*bar, [this, rankType](engine::Group& b) { buildRankBar(&b, rankType); }));
    listBtn->_onRelease = owned([this, rankType, rebuild](const engine::Event&) {
        gMusic::playEffect("button");
        openRankList(rankType, rebuild);
    });
}

// Makes the function that redraws the claim state, runs it once and hands it back. It holds itself
// weakly, since a shared pointer inside its own closure would never be freed. The caller must
// therefore keep the returned pointer, or a countdown that runs out finds nothing to call.
std::shared_ptr<std::function<void()>> multiActiveView::claimStateEvaluator(const std::shared_ptr<ui::Button>& claim,
                                                                             const std::shared_ptr<ui::Group>& state,
                                                                             int rankType) {
    // Evaluated now and again by a countdown that has counted past its bound.
    auto evaluate = std::make_shared<std::function<void()>>();
    *evaluate = life::with(claim, state, [this, rankType, again = std::weak_ptr<std::function<void()>>(evaluate)](
                                             ui::Button& claimed, ui::Group& st) {
        // The claim state and the time record are read anew on every run, so a repeat after a
        // countdown sees the present values.
        showClaimState(std::static_pointer_cast<ui::Button>(claimed.shared_from_this()), &st, m()->claimStateOf(rankType),
                       claimWindowOf(m()->getMultiActiveTimeConfig(activeID_)), again);
    });
    (*evaluate)();
    return evaluate;
}

// Attaches the claim request to the button and prepares what follows a grant. The rank text is the
// one shown in the bar, so the congratulation names the same place.
void multiActiveView::armClaim(const std::shared_ptr<ui::Button>& claim, const std::shared_ptr<ui::Group>& state,
                               int rankType, const std::string& myRank, std::shared_ptr<std::function<void()>> evaluate) {
    // A granted claim: the stamp over the state part, then the congratulation.
    auto claimed = owned(life::with(claim, state, [this, myRank](ui::Button& c, ui::Group& st, const json&) {
        c.isVisible = false;
        // Clearing the state part also ends its countdown, so no later tick can evaluate the state
        // again and clear the fresh stamp.
        common::cleanGroups(st.shared_from_this(), 0);
        auto stamp = fix::newImage(&st, "assets/image/tip/tip22.png", 500, 0);
        // If the stamp art can't be loaded, the congratulation follows at once instead of waiting
        // for an animation that never starts.
        if (!stamp) return showCongratulation(myRank);
        stamp->name = "imgClaimed";
        animations::seal(stamp, {.onComplete = owned([this, myRank] { showCongratulation(myRank); })});
    }));
    // The claim button holds the evaluation for as long as the bar stands.
    claim->_onRelease = owned([this, rankType, claimed, evaluate](const engine::Event&) {
        gMusic::playEffect("button");
        // Players and alliances claim through separate requests, but both end in the same
        // callback.
        if (rankType == 1) m()->reqOnceAward(activeID_, claimed);
        else m()->reqAllianceAward(activeID_, claimed);
    });
}

// Requests the ranking and opens the dialog from the reply, so a request that isn't answered opens
// nothing. The closed callback is run when the dialog closes; the bar passes its own redraw here.
void multiActiveView::openRankList(int rankType, std::function<void()> closed) {
    m()->reqlookRankListDetails(activeID_, rankType, owned([this, rankType, closed](const json&) {
        auto dialog = gUI::openDialog({.parent = view().get(), .name = "rankList", .owner = owner(), .onClose = closed});
        auto face = engine::display::newRoundedRect(dialog->panel.get(), 0, 0, 660, 1000, 20);
        face->setFillColor(0.29, 0.16, 0.09, 0.97);
        fix::newImage(dialog->panel.get(), std::string("assets/image/title/title") + (rankType == 1 ? "125" : "124") + ".png", 0, -460);
        dialog->closeOn(gUI::closeButton(dialog->panel.get(), 300, -470));
        const char* heads[] = {"排名", rankType == 1 ? "玩家昵称" : "联盟昵称", "活动分数"};
        for (int i = 0; i < 3; ++i)
            gUI::label(dialog->panel.get(), {.name = "txtHead" + std::to_string(i + 1), .text = heads[i], .x = -220.0 + 220 * i,
                                             .y = -390, .size = 26, .colour = "lightYellow", .anchorX = 0.5});
        // The rows are copied, because the model's list can be replaced by another request while
        // this dialog is still open.
        const json rows = m()->data.rankList;
        auto list = ui::newListView(
            {.name = "rankRows", .width = 620, .height = 700, .cellHeight = 70, .count = static_cast<int>(rows.size()), .rowName = "row"},
            {.make = [] { return ui::newGroup(); },
             .fill = [rows](engine::DisplayObject& row, int k) {
                 auto* g = row.asGroup();
                 common::cleanGroups(g->shared_from_this(), 0);
                 const reply::Value r = reply::Value(rows).at(k);
                 // The place shown is the row's position in the list, not a field of the row. The
                 // first three have art of their own; from the fourth on, the number is written
                 // over a common plate.
                 if (k <= 3) {
                     fix::newImage(g, "assets/image/other/rank" + std::to_string(k) + ".png", -220, 0);
                 } else {
                     fix::newImage(g, "assets/image/other/rank4.png", -220, 0);
                     gUI::outlined(g, {.name = "txtPlace", .text = std::to_string(k), .x = -220, .y = 0, .size = 26, .anchorX = 0.5});
                 }
                 gUI::label(g, {.name = "txtName", .text = r.text(1), .x = 0, .y = 0, .size = 26, .colour = "lightWhite", .anchorX = 0.5});
                 gUI::label(g, {.name = "txtScore", .text = reply::rankText(r.at(3)), .x = 220, .y = 0, .size = 26, .colour = "lightYellow", .anchorX = 0.5});
                 auto sep = engine::display::newRect(g, 0, 34, 600, 2);
                 sep->setFillColor(0.6, 0.45, 0.3, 0.6);
             }});
        list->x = 0;
        list->y = -10;
        dialog->panel->insert(list);
        // The own entry is laid out differently from the list rows: place, score and name are
        // fields 1, 2 and 3, while a row has the name in 1 and the score in 3.
        const reply::Value mine(m()->data.myRankInfo);
        // An empty name is replaced by a word meaning none, so that the line doesn't show a bare
        // heading.
        const std::string myName = mine.text(3).empty() ? "无" : mine.text(3);
        gUI::segments(dialog->panel.get(), {.name = "txtMine", .y = 400, .size = 26, .colour = "lightYellow", .anchorX = 0.5},
                      {{"昵称：" + myName + "  排名："}, {reply::rankText(mine.at(1)), "green"},
                       {"  活动分数："}, {reply::rankText(mine.at(2)), "green"}});
    }));
}

// Last step of a claim, reached after the stamp or directly without it. The rank comes in as text,
// while the awards are read from the model's tReward at this moment.
void multiActiveView::showCongratulation(const std::string& rank) {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "congratulation", .maskCloses = true, .owner = owner()});
    auto face = engine::display::newRoundedRect(dialog->panel.get(), 0, 0, 620, 440, 20);
    face->setFillColor(0.3, 0.16, 0.08, 0.97);
    gUI::outlined(dialog->panel.get(), {.name = "txtTitle", .text = "恭喜大人夺得排行第" + rank + "名", .y = -160, .size = 32,
                                        .colour = "lightYellow", .anchorX = 0.5});
    bossEvent::iconRows(dialog->panel.get(), userModel::toAwardList(m()->data.tReward), -20);
}

}  // namespace scene::active

REGISTER_SCREEN("active.multiActiveView", scene::active::multiActiveView, scene::active::multiActiveViewModel,
                .layout = "assets/json/active/multiActiveView.json");
