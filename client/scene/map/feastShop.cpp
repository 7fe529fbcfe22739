// The banquet points shop and the banquet ranking.
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/map/feastParts.h"
#include "scene/map/feastView.h"
#include "scene/map/yamenParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// Width and height of one shop cell; the width also sets the left padding of the list in fillShop.
constexpr double kCardGapX = 210, kCardGapY = 280;

// A player of the banquet ranking (assets/json/feast/rankRow.json); the medal or badge goes in gPlace.
struct RankRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPlace{this, "gPlace"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtScore{this, "txtScore"};
};

}  // namespace

// Fills one card from the offer and the current model state. k is both the row number of the list
// and the shop position, so the same number goes to the model calls and to buy(). It runs again on
// a card already filled when buy() refills the row, so it must set or rebuild everything that can
// change.
void feastView::fillCard(ShopCardNodes& n, int64_t k, const feast::Offer& offer) {
    const bool buyable = m()->isChange(k);
    const int64_t discount = m()->getDiscountValue(k);
    // Emptied first, because the icon, badge and button are inserted anew below and would pile up
    // on a refill.
    for (auto* g : {&n.gIcon, &n.gDiscount, &n.gAction}) common::cleanGroups(g->get(), 0);
    // good[1] serves as the prop id for the name, so an offer needs at least two entries in good.
    n.txtName->setText(propModel::getPropName(static_cast<int>(offer.good[1])));
    auto icon = gUI::createIconWithNum(offer.good);
    icon->name = "imgIcon";
    if (auto num = icon->findPath("txtNum")) num->isVisible = false;
    n.gIcon->insert(icon);
    if (!buyable) gUI::fillGrey(icon);
    // A badge is shown just for values below 10, and the value is part of the image name: 7 loads
    // feast_discount7.png. Each value below 10 that the model can return needs its own image.
    if (discount < 10) {
        auto badge = fix::newImage(n.gDiscount.get().get(), "assets/image/feast/feast_discount" + numlib::toText(discount) + ".png");
        badge->name = "imgDiscount";
        if (!buyable) gUI::fillGrey(badge);
    }
    n.imgRed->isVisible = buyable;
    n.txtOne->isVisible = buyable;
    // A missing price reads as 0 on the card, but buy() still refuses it.
    n.txtPrice->setText(feast::priceText(m()->getPrice(k).value_or(0)) + "积分");
    gUI::button({.parent = n.gAction.get().get(), .name = "btnExchange", .text = "兑换", .size = 24,
                 .onRelease = owned([this, k](const engine::Event&) {
                     gMusic::playEffect("button");
                     buy(k);
                 })});
}

// Builds the shop dialog in the order its parts depend on: panel, points line, two empty groups,
// countdown, then fillShop, which finds those groups by name.
std::shared_ptr<engine::Group> feastView::createExchangeView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "exchangeView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    // Kept so that the replies in buy() and refreshShop() can find the panel again; they lock it
    // first and leave the panel alone when it is gone.
    shop_ = dialog->panel;
    fix::newImage(p, "assets/image/feast/feast_shopBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_shopTitle.png", 0, -500)->name = "imgTitle";
    gUI::segments(p, {.name = "txtPoints", .x = -300, .y = -430, .size = 26},
                  {"宴会积分：", {feast::priceText(m()->data.exchangeInfo.surTotal), "green"}});
    // gGoods and gRefresh hold what a paid refresh replaces. Their names must match the lookups in
    // fillShop, which returns without drawing anything if one is missing.
    auto goods = ui::newGroup(p);
    goods->name = "gGoods";
    auto refresh = ui::newGroup(p);
    refresh->name = "gRefresh";
    // The second part starts empty and is reached as txtPart2; the countdown writes the time into
    // it.
    auto count = gUI::segments(p, {.name = "txtAuto", .x = -300, .y = 470, .size = 24}, {"自动刷新：", {"", "green"}});
    if (auto clock = feast::textAt(count, "txtPart2"))
        feast::countdownTo(clock, m()->nextAutoRefresh(), dialog->bind([close = life::with(dialog, [](gUI::Dialog& d) { d.close(); })] {
                               gUI::showTextOption({.texts = {"兑换列表正在进行刷新"}, .okListener = close, .showType = 2});
                           }));
    gUI::button({.parent = p, .name = "btnRefresh", .text = "刷新", .size = 26, .x = 230, .y = 440,
                 .onRelease = dialog->bind([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     refreshShop();
                 })});
    fillShop(p);
    dialog->closeOn(gUI::closeButton(p, 320, -510));
    return dialog;
}

// Used both when the dialog opens and after a paid refresh. It replaces the contents of the two
// groups only, so the points line and the running countdown stay as they are.
void feastView::fillShop(engine::Group* box) {
    auto goods = std::dynamic_pointer_cast<engine::Group>(box->findPath("gGoods"));
    auto refresh = std::dynamic_pointer_cast<engine::Group>(box->findPath("gRefresh"));
    if (!goods || !refresh) return;
    common::cleanGroups(goods, 0);
    common::cleanGroups(refresh, 0);
    const int64_t left = m()->refreshesLeft();
    gUI::segments(refresh.get(), {.name = "txtRefresh", .x = -300, .y = 420, .size = 24},
                  {"元宝刷新：", {numlib::toText(left) + "/" + numlib::toText(m()->refreshesAllowed()), left <= 0 ? "red" : "green"}});
    // Positions 1, 2, 3, ... as long as they follow without a gap.
    const auto offers = m()->getExchangeProp();
    int count = 0;
    // A position counts only if it is among the offers and the list entry at that index carries
    // the same number. Entries with positions 1, 2, 4 give count 2, since the third should be 3.
    // The size test has to come before the index. This is also why offers.at(k) below finds each
    // row.
    while (offers.count(count + 1) && static_cast<std::size_t>(count) < m()->data.exchangeList.size() &&
           m()->data.exchangeList[static_cast<std::size_t>(count)].position == count + 1)
        ++count;
    // Three columns of 210 take 630 of the 640 width, and the padding of 320 - 315 = 5 centres
    // them. The row function keeps its own copy of the offers, while fillCard reads stock and
    // price from the model at each fill.
    auto list = ui::newListView({.name = "goodsList", .width = 640, .height = 760, .cellWidth = kCardGapX, .cellHeight = kCardGapY,
                                 .columns = 3, .count = count, .rowName = "card", .leftPadding = 320 - kCardGapX * 1.5},
                                ui::RowTemplate<ShopCardNodes>{"assets/json/feast/goodsCard.json", owned([this, offers](ui::Row<ShopCardNodes>& row, int k) {
                                    fillCard(row.nodes, k, offers.at(k));
                                })});
    goods->insert(list);
}

// Checks stock first, then points, and sends the request only when both pass. Points equal to the
// price are enough.
void feastView::buy(int64_t position) {
    if (!m()->isChange(position)) {
        gUI::toast("兑换次数不足");
        return;
    }
    const auto price = m()->getPrice(position);
    // The empty price is tested before it is dereferenced, and it gives the same message as too
    // few points.
    if (!price || m()->data.exchangeInfo.surTotal < *price) {
        gUI::toast("积分不足");
        return;
    }
    // The request needs the exchangeID of the list entry, not just the position; without an entry
    // the tap ends silently.
    const auto* good = modelTables::itemAt(m()->data.exchangeList, position);
    if (!good) return;
    // Only the position is captured. Panel, points, card and offers are looked up again in the
    // callback, because the dialog may have been closed or refilled since the tap.
    m()->reqExchange(good->exchangeID, position, owned([this, position] {
                         auto box = shop_.lock();
                         if (!box) return;
                         if (auto points = feast::textAt(box, "txtPoints/txtPart2")) points->setText(feast::priceText(m()->data.exchangeInfo.surTotal));
                         auto list = std::dynamic_pointer_cast<ui::ListView>(box->findPath("gGoods/goodsList"));
                         auto card = list ? std::dynamic_pointer_cast<engine::Group>(list->rowAt(static_cast<int>(position))) : nullptr;
                         // Without a card there is nothing to animate or refill; the points line
                         // has already been updated by then.
                         if (!card) return;
                         const auto offers = m()->getExchangeProp();
                         // If the position is no longer offered, the award effect is skipped but
                         // the row is still refilled.
                         if (auto it = offers.find(position); it != offers.end()) {
                             gMusic::playEffect("get1");
                             auto effect = gUI::createAwardEffect(it->second.good);
                             effect->name = "award";
                             // The effect hangs on the card itself and not in one of the groups
                             // that fillCard empties, so the refill below does not clear it
                             // through them.
                             card->insert(effect);
                             effect->y = 40;
                             animations::upToDisappera(effect, {.y = 60, .time = 900});
                         }
                         // A card bought out greys.
                         list->refill(static_cast<int>(position));
                     }));
}

// Asks before spending: the limit is checked first, then the confirm frame shows the price, and
// the request goes out only from its OK.
void feastView::refreshShop() {
    if (m()->refreshesLeft() <= 0) {
        gUI::toast("刷新次数已达上限！");
        return;
    }
    // Read once, so the price shown in the frame is the one compared with the gold on OK.
    const int64_t price = m()->nextRefreshPrice();
    gUI::ItemFrameOptions o{.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold}, .num = price};
    o.text1 = "是否使用";
    o.text2 = "刷新物品？";
    o.okListener = owned([this, price] {
        // The gold is read again here, since it may have changed while the frame was open. With a
        // price of 50, 50 gold goes on to the request and 49 leads to the recharge screen.
        if (price > userModel::data.gold) {
            gUI::gotoRecharge();
            return;
        }
        m()->reqRefExchange(1, owned([this] {
                                gUI::toast("刷新成功！");
                                // The message appears even if the shop was closed meanwhile; only
                                // the redraw needs the panel.
                                if (auto box = shop_.lock()) fillShop(box.get());
                            }));
    });
    gUI::createItemFrame(o);
}

// Builds the ranking from the model data present at the call; it sends no request, so the data
// must be loaded before.
std::shared_ptr<engine::Group> feastView::createFeastRankView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "rankView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_rankBox.png")->name = "imgBox";
    auto tab = ui::newGroup(p);
    tab->name = "tab1";
    tab->y = -470;
    fix::newImage(tab.get(), "assets/image/feast/feast_tab_on.png")->name = "imgChosen";
    gUI::outlined(tab.get(), {.name = "txtName", .text = "宴会榜", .size = 26, .colour = "lightWhite", .anchorX = 0.5});
    const double xs[] = {-220, 0, 210};
    const char* heads[] = {"排名", "玩家昵称", "宴会分数"};
    for (int k = 0; k < 3; ++k)
        gUI::label(p, {.name = "txtHead" + numlib::toText(k + 1), .text = heads[k], .x = xs[k], .y = -400, .size = 28, .colour = "deepYellow",
                       .anchorX = 0.5});
    // A copy, which the row function copies again, so rows drawn later do not depend on the
    // model's list staying unchanged.
    const auto rows = m()->data.feastScoreRank;
    if (rows.empty()) {
        gUI::label(p, {.name = "txtEmpty", .text = "暂无相关信息", .y = -20, .size = 34, .colour = "lightYellow", .anchorX = 0.5});
    } else {
        // Static, so the row function can use it without a capture and after this method has
        // returned.
        static const char* kTop[] = {"red", "deepYellow", "green"};
        auto list = ui::newListView({.name = "rankList", .width = 620, .height = 690, .cellHeight = 75, .count = static_cast<int>(rows.size()),
                                     .rowName = "rank"},
                                    ui::RowTemplate<RankRowNodes>{"assets/json/feast/rankRow.json", [rows](ui::Row<RankRowNodes>& row, int k) {
                                        // Rows count from 1 and the vector from 0: row 1 shows
                                        // rows[0].
                                        const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                        auto& n = row.nodes;
                                        // Rows 1 to 3 take kTop[0] to kTop[2]; from row 4 on the
                                        // test keeps the index inside the array.
                                        const std::string colour = k <= 3 ? kTop[k - 1] : "lightYellow";
                                        // Clears the previous medal or badge, so that filling the
                                        // same row twice does not stack them.
                                        common::cleanGroups(n.gPlace.get(), 0);
                                        if (k <= 3)
                                            fix::newImage(n.gPlace.get().get(), "assets/image/feast/feast_medal" + numlib::toText(k) + ".png")->name = "imgMedal";
                                        else
                                            yamen::badge(n.gPlace.get().get(), k, 0, 0);
                                        n.txtName->setText(r.name);
                                        n.txtScore->setText(r.score);
                                        gUI::paintLabel(*n.txtName.get(), colour);
                                        gUI::paintLabel(*n.txtScore.get(), colour);
                                    }});
        p->insert(list);
        list->y = -10;
    }
    // Entry 0 is shown as the rank and entry 1 as the score. The size tests leave a part blank
    // when its entry is missing, so an empty list still gives a valid line.
    const auto& mine = m()->data.myRankInfo;
    gUI::segments(p, {.name = "txtMine", .y = 420, .size = 26, .anchorX = 0.5},
                  {"昵称：" + userModel::data.nickName + "  排名：", {mine.size() > 0 ? mine[0] : "", "green"}, "  宴会分数：",
                   {mine.size() > 1 ? mine[1] : "", "green"}});
    dialog->closeOn(gUI::closeButton(p, 320, -480));
    return dialog;
}

}  // namespace scene::map
