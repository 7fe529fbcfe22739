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
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr double kCardGapX = 210, kCardGapY = 280;

}  // namespace

std::shared_ptr<engine::Group> feastView::createExchangeView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "exchangeView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    shop_ = dialog->panel;
    fix::newImage(p, "assets/image/feast/feast_shopBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_shopTitle.png", 0, -500)->name = "imgTitle";
    gUI::segments(p, {.name = "txtPoints", .x = -300, .y = -430, .size = 26},
                  {"宴会积分：", {feast::priceText(m()->data.exchangeInfo.surTotal), "green"}});
    auto goods = ui::newGroup(p);
    goods->name = "gGoods";
    auto refresh = ui::newGroup(p);
    refresh->name = "gRefresh";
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
    while (offers.count(count + 1) && static_cast<std::size_t>(count) < m()->data.exchangeList.size() &&
           m()->data.exchangeList[static_cast<std::size_t>(count)].position == count + 1)
        ++count;
    yamen::rowList(goods.get(), {.name = "goodsList", .width = 640, .height = 760, .rowHeight = kCardGapY,
                                 .count = (count + 2) / 3, .rowName = "goodsRow", .y = 0,
                                 .fill = owned([this, offers, count](engine::Group& row, int r, double) {
                                     for (int c = 0; c < 3; ++c) {
                                         const int64_t k = (r - 1) * 3 + c + 1;
                                         if (k > count) break;
                                         const auto& offer = offers.at(k);
                                         const bool buyable = m()->isChange(k);
                                         const int64_t discount = m()->getDiscountValue(k);
                                         auto card = ui::newGroup(&row);
                                         card->name = "card" + numlib::toText(k);
                                         card->x = kCardGapX * (c - 1);
                                         card->y = kCardGapY / 2;
                                         fix::newImage(card.get(), "assets/image/feast/feast_card.png")->name = "imgCard";
                                         gUI::label(card.get(), {.name = "txtName", .text = propModel::getPropName(static_cast<int>(offer.good[1])),
                                                                 .y = -105, .size = 22, .colour = "lightYellow", .anchorX = 0.5});
                                         auto icon = gUI::createIconWithNum(offer.good);
                                         icon->name = "imgIcon";
                                         if (auto n = icon->findPath("txtNum")) n->isVisible = false;
                                         card->insert(icon);
                                         icon->y = -25;
                                         if (!buyable) gUI::fillGrey(icon);
                                         if (discount < 10) {
                                             auto badge = fix::newImage(card.get(), "assets/image/feast/feast_discount" + numlib::toText(discount) + ".png", -62, -70);
                                             badge->name = "imgDiscount";
                                             if (!buyable) gUI::fillGrey(badge);
                                         }
                                         auto red = fix::newImage(card.get(), "assets/image/feast/feast_red.png", 62, -70);
                                         red->name = "imgRed";
                                         red->isVisible = buyable;
                                         gUI::label(card.get(), {.name = "txtOne", .text = "1", .x = 62, .y = -72, .size = 18, .anchorX = 0.5})
                                             ->isVisible = buyable;
                                         const auto price = m()->getPrice(k).value_or(0);
                                         gUI::label(card.get(), {.name = "txtPrice", .text = feast::priceText(price) + "积分", .y = 40, .size = 22,
                                                                 .colour = "yellow", .anchorX = 0.5});
                                         gUI::button({.parent = card.get(), .name = "btnExchange", .text = "兑换", .size = 24, .y = 95,
                                                      .onRelease = owned([this, k](const engine::Event&) {
                                                          gMusic::playEffect("button");
                                                          buy(k);
                                                      })});
                                     }
                                 })});
}

void feastView::buy(int64_t position) {
    if (!m()->isChange(position)) {
        gUI::toast("兑换次数不足");
        return;
    }
    const auto price = m()->getPrice(position);
    if (!price || m()->data.exchangeInfo.surTotal < *price) {
        gUI::toast("积分不足");
        return;
    }
    const auto* good = modelTables::itemAt(m()->data.exchangeList, position);
    if (!good) return;
    m()->reqExchange(good->exchangeID, position, owned([this, position] {
                         auto box = shop_.lock();
                         if (!box) return;
                         if (auto points = feast::textAt(box, "txtPoints/txtPart2")) points->setText(feast::priceText(m()->data.exchangeInfo.surTotal));
                         const auto offers = m()->getExchangeProp();
                         auto card = std::dynamic_pointer_cast<engine::Group>(
                             box->findPath("gGoods/goodsList/goodsRow" + numlib::toText((position + 2) / 3) + "/card" + numlib::toText(position)));
                         if (!card) {
                             if (auto list = std::dynamic_pointer_cast<ui::CusScrollView>(box->findPath("gGoods/goodsList")))
                                 card = std::dynamic_pointer_cast<engine::Group>(
                                     list->getView()->findPath("goodsRow" + numlib::toText((position + 2) / 3) + "/card" + numlib::toText(position)));
                         }
                         if (!card) return;
                         if (auto it = offers.find(position); it != offers.end()) {
                             gMusic::playEffect("get1");
                             auto effect = gUI::createAwardEffect(it->second.good);
                             effect->name = "award";
                             card->insert(effect);
                             effect->y = 40;
                             animations::upToDisappera(effect, {.y = 60, .time = 900});
                         }
                         if (!m()->isChange(position)) {
                             if (auto icon = card->findPath("imgIcon")) gUI::fillGrey(icon);
                             if (auto badge = card->findPath("imgDiscount")) gUI::fillGrey(badge);
                             if (auto red = card->findPath("imgRed")) red->isVisible = false;
                             if (auto one = card->findPath("txtOne")) one->isVisible = false;
                         }
                     }));
}

void feastView::refreshShop() {
    if (m()->refreshesLeft() <= 0) {
        gUI::toast("刷新次数已达上限！");
        return;
    }
    const int64_t price = m()->nextRefreshPrice();
    gUI::ItemFrameOptions o{.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold}, .num = price};
    o.text1 = "是否使用";
    o.text2 = "刷新物品？";
    o.okListener = owned([this, price] {
        if (price > userModel::data.gold) {
            gUI::gotoRecharge();
            return;
        }
        m()->reqRefExchange(1, owned([this] {
                                gUI::toast("刷新成功！");
                                if (auto box = shop_.lock()) fillShop(box.get());
                            }));
    });
    gUI::createItemFrame(o);
}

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
    const auto rows = m()->data.feastScoreRank;
    if (rows.empty()) {
        gUI::label(p, {.name = "txtEmpty", .text = "暂无相关信息", .y = -20, .size = 34, .colour = "lightYellow", .anchorX = 0.5});
    } else {
        static const char* kTop[] = {"red", "deepYellow", "green"};
        yamen::rowList(p, {.name = "rankList", .width = 620, .height = 690, .rowHeight = 75, .count = static_cast<int>(rows.size()),
                           .rowName = "rank", .y = -10, .fill = [rows, xs](engine::Group& row, int k, double) {
                               const auto& r = rows[static_cast<std::size_t>(k - 1)];
                               const std::string colour = k <= 3 ? kTop[k - 1] : "lightYellow";
                               if (k <= 3)
                                   fix::newImage(&row, "assets/image/feast/feast_medal" + numlib::toText(k) + ".png", xs[0], 37)->name = "imgMedal";
                               else
                                   yamen::badge(&row, k, xs[0], 37);
                               gUI::label(&row, {.name = "txtName", .text = r.name, .x = xs[1], .y = 37, .size = 26, .colour = colour, .anchorX = 0.5});
                               gUI::label(&row, {.name = "txtScore", .text = r.score, .x = xs[2], .y = 37, .size = 26, .colour = colour, .anchorX = 0.5});
                           }});
    }
    const auto& mine = m()->data.myRankInfo;
    gUI::segments(p, {.name = "txtMine", .y = 420, .size = 26, .anchorX = 0.5},
                  {"昵称：" + userModel::data.nickName + "  排名：", {mine.size() > 0 ? mine[0] : "", "green"}, "  宴会分数：",
                   {mine.size() > 1 ? mine[1] : "", "green"}});
    dialog->closeOn(gUI::closeButton(p, 320, -480));
    return dialog;
}

}  // namespace scene::map
