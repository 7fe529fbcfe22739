// The shop: single items with their limits and the limited-time packages, bought for ingots.
// What was bought flies down the screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/shopViewModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/shopView.json";
constexpr const char* kSingleRow = "assets/json/common/shopSingleItem.json";
constexpr const char* kPackageRow = "assets/json/common/shopPackageItem.json";
constexpr double kCenterX = 375, kListW = 720;
constexpr double kListH = 906;  // six single rows: no row stands half out of the list at the start
constexpr double kSingleGap = 151, kPackageGap = 490;
constexpr double kFreedSpace = 52;  // the time line's height in a package row

// Scales an icon to fit a square of the given side.
void fit(const engine::ObjectPtr& icon, double side) {
    const double w = icon->width(), h = icon->height();
    if (w > side || h > side) icon->xScale = icon->yScale = side / std::max(w, h);
}

// A looping glint behind an award icon's picture: an opaque glow frame must not hide the item.
void addGlint(const engine::ObjectPtr& icon) {
    auto* group = icon ? icon->asGroup() : nullptr;
    if (!group) return;
    if (auto glint = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
        glint->name = "imgGlint";
        group->insert(1, glint);
    }
}

std::string limitText(int64_t left) {
    return "限购数：" + numlib::toText(left);
}

// The layout's nodes the screen needs.
struct shopNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gTitle{this, "gTitle"};
    ui::Node<engine::Text> txtTitle{this, "gTitle/txtTitle"};
    ui::Node<engine::Group> gContentObjs{this, "gContentObjs"};
    ui::Node<engine::Text> txtGold{this, "gContentObjs/txtGold"};
    ui::Node<ui::Button> btnGold{this, "gContentObjs/btnGold"};
    ui::Node<ui::Group> gSingle{this, "gContentObjs/gSingle"};
    ui::Node<ui::Group> gPackage{this, "gContentObjs/gPackage"};
    ui::Node<engine::Group> gContent{this, "gContentObjs/gContent"};
};

}  // namespace

class shopView : public LayoutScreen<shopNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        auto m = model<shopViewModel>();
        m->mappingEnter(enterData(params));
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
        title_ = nodes.gTitle;
        txtTitle_ = nodes.txtTitle;
        txtGold_ = nodes.txtGold;
        content_ = nodes.gContent;
        startTitle();
        refreshGold();
        nodes.btnGold->_onRelease =
            owned([](const engine::Event&) { gFunc::gotoScene("home.rechargeView"); });

        single_ = gUI::pakTab(nodes.gSingle, {.listener = owned([this] { switchTab(true); })});
        package_ = gUI::pakTab(nodes.gPackage, {.listener = owned([this] { switchTab(false); })});
        single_->setChecked(true);
        build(true);
    }

    void refreshGold() { txtGold_->setText(numlib::toText(userModel::data.gold)); }

  private:
    // The countdown to the end of the package that ends last.
    void startTitle() {
        const auto pkg = shopViewModel::package(shopViewModel::getOpenBagId());
        hasTitle_ = pkg.has_value();
        if (!pkg) {
            // No package row at all: nothing to count down to.
            txtTitle_->setText("");
            return;
        }
        const int64_t end = pkg->endTime;
        txtTitle_->setText("距离结束时间：" + timelib::format(static_cast<double>(end - timelib::getCurTime())));
        std::weak_ptr<engine::Text> text = txtTitle_;
        timelib::every(1000, txtTitle_, [text, end](const engine::timer::TimerEvent&) {
            auto t = text.lock();
            if (!t) return;
            const int64_t left = end - timelib::getCurTime();
            t->setText(left < 0 ? "已结束" : "距离结束时间：" + timelib::format(static_cast<double>(left)));
        });
    }

    void switchTab(bool toSingle) {
        gMusic::playEffect("button");
        (toSingle ? package_ : single_)->setChecked(false);
        build(toSingle);
    }

    void build(bool singles) {
        common::cleanGroups(content_, 0);
        title_->isVisible = !singles && hasTitle_;
        list_ = ui::newCusScrollView(
            {.width = kListW, .height = kListH, .horizontalScrollDisabled = true, .bottomPadding = 40});
        list_->name = "list";
        content_->insert(list_);
        list_->x = kCenterX;
        list_->y = kListH / 2;
        if (singles)
            buildSingles();
        else
            buildPackages();
    }

    void buildSingles() {
        auto m = model<shopViewModel>();
        double y = kSingleGap / 2;
        int n = 0;
        for (const auto& gift : shopViewModel::singlesOnSale(timelib::getCurTime())) {
            auto row = ui::load(kSingleRow, {"txtName", "txtEffect", "txtPrice", "btn", "txtLimit", "btnName"});
            row->name = "row" + std::to_string(++n);
            list_->insert(row);
            row->x = kListW / 2;
            row->y = y;
            y += kSingleGap;

            auto icon = gUI::createIconWithNum(gift.prop);
            icon->name = "icon";
            row->insert(icon);
            icon->x = -270;
            addGlint(icon);
            fit(icon, 120);
            if (gift.vip > 0) {
                auto corner = ui::newGroup(row.get());
                corner->name = "gVip";
                // Over the icon's upper left, clear of its centre so the icon stays tappable.
                corner->x = -305;
                corner->y = -38;
                corner->xScale = corner->yScale = 0.8;
                fix::newImage(corner.get(), "assets/image/other/labelVip.png");
                auto t = fix::newText({.parent = corner.get(), .text = "VIP" + numlib::toText(gift.vip), .fontSize = 20});
                t->rotation = -45;
            }
            const int propID = gift.prop ? static_cast<int>((*gift.prop)[1]) : 0;
            // The item's own record, whether or not the player holds any.
            auto item = propModel::create();
            item.setPropID(propID);
            row->need<engine::Text>("txtName")->setText(item.name);
            row->need<engine::Text>("txtEffect")->setText(item.effect);
            row->need<engine::Text>("txtPrice")->setText(numlib::toText(gift.cost));
            auto limit = row->need<engine::Text>("txtLimit");
            auto btn = row->need<ui::Button>("btn");
            auto btnName = row->find("btnName");
            if (gift.buyTimes == -1) {
                limit->isVisible = false;
                btn->y = btnName->y = row->need<engine::DisplayObject>("txtEffect")->y;
            } else {
                limit->setText(limitText(shopViewModel::left(gift.buyTimes, m->getSingleCount(gift.giftID))));
            }
            btn->view = list_;
            std::weak_ptr<engine::Text> weakLimit = limit;
            std::weak_ptr<gUI::IconGroup> weakIcon = icon;
            btn->_onRelease = owned([this, gift, weakLimit, weakIcon](const engine::Event&) {
                buySingle(gift, weakLimit, weakIcon);
            });
        }
    }

    void buySingle(const ShopGift& gift, std::weak_ptr<engine::Text> limit, std::weak_ptr<gUI::IconGroup> icon) {
        gMusic::playEffect("button");
        auto m = model<shopViewModel>();
        const auto& d = userModel::data;
        if (gift.vip > d.vipLV) return void(gUI::toast("当前VIP等级不足！"));
        if (gift.cost > d.gold) return void(gUI::gotoRecharge());
        if (gift.buyTimes != -1 && shopViewModel::left(gift.buyTimes, m->getSingleCount(gift.giftID)) <= 0)
            return void(gUI::toast("购买次数已达上限！"));
        m->reqBuySingle(gift, owned([this, gift, limit, icon] {
            gMusic::playEffect("get1");
            if (auto t = limit.lock(); t && gift.buyTimes != -1)
                t->setText(limitText(shopViewModel::left(gift.buyTimes, model<shopViewModel>()->getSingleCount(gift.giftID))));
            refreshGold();
            if (auto i = icon.lock(); i && gift.prop) flyOut(i, *gift.prop);
        }));
    }

    void buildPackages() {
        auto m = model<shopViewModel>();
        const int64_t now = timelib::getCurTime();
        double y = kPackageGap / 2;
        int n = 0;
        for (const auto& pkg : shopViewModel::packages()) {
            if (pkg.startTime > now || now > pkg.endTime) continue;
            auto row = ui::load(kPackageRow,
                                {"txtName", "btn", "txtTime", "imgTimeBg", "imgSpecialTip", "imgSpecialBg", "imgGold"});
            row->name = "row" + std::to_string(++n);
            list_->insert(row);
            row->x = kListW / 2;
            row->y = y;
            y += kPackageGap;

            auto txtTime = row->need<engine::Text>("txtTime");
            txtTime->setText(packageLimit(pkg));
            row->need<engine::Text>("txtName")->setText(pkg.name);
            auto gold = row->need<engine::DisplayObject>("imgGold");
            auto price = gUI::createNumImg({.num = pkg.cost, .imgType = 5, .parent = row.get()});
            price->name = "gPrice";
            price->x = gold->x + 30;
            price->y = gold->y;
            if (pkg.buyTimes < 0) {
                txtTime->isVisible = false;
                row->need<engine::DisplayObject>("imgTimeBg")->isVisible = false;
                for (const auto& moved : {row->find("imgSpecialTip"), row->find("imgSpecialBg"), gold,
                                          engine::ObjectPtr(price)})
                    moved->y += kFreedSpace;
            }
            std::vector<std::weak_ptr<gUI::IconGroup>> icons;
            for (int slot = 1; slot <= 8; ++slot) {
                const double sx = -225 + ((slot - 1) % 4) * 150, sy = -100 + ((slot - 1) / 4) * 125;
                for (const char* path : {"assets/image/image9/image35.png", "assets/image/box/box7.png"})
                    if (auto img = fix::newImage(row.get(), path, sx, sy)) fit(img, 112);
                if (slot > static_cast<int>(pkg.shown.size())) continue;
                auto icon = gUI::createIconWithNum(pkg.shown[slot - 1]);
                icon->name = "icon";
                row->insert(icon);
                icon->x = sx;
                icon->y = sy;
                addGlint(icon);
                fit(icon, 100);
                icons.push_back(icon);
            }
            if (pkg.vip > 0) {
                auto corner = ui::newGroup(row.get());
                corner->name = "gVip";
                corner->x = 280;
                corner->y = -190;
                corner->rotation = 40;
                fix::newImage(corner.get(), "assets/image/other/vip_titel.png");
                fix::newImage(corner.get(), "assets/image/other/vip_limit.png", 0, 32);
                fix::newImage(corner.get(), "assets/image/other/vip.png", -14, -2);
                gUI::createNumImg({.num = pkg.vip, .imgType = 36, .parent = corner.get(), .x = 14, .y = -2});
            }
            auto btn = row->need<ui::Button>("btn");
            btn->view = list_;
            std::weak_ptr<engine::Text> weakTime = txtTime;
            btn->_onRelease = owned([this, pkg, weakTime, icons](const engine::Event&) {
                buyPackage(pkg, weakTime, icons);
            });
        }
        if (n == 0) {
            auto t = fix::newText({.text = "暂无特惠礼包活动 请等待官方开启", .fontSize = 28});
            t->name = "txtEmpty";
            list_->insert(t);
            t->x = kListW / 2;
            t->y = 200;
        }
    }

    std::string packageLimit(const ShopPackage& pkg) const {
        if (pkg.endTime < timelib::getCurTime()) return "已结束";
        return limitText(shopViewModel::left(pkg.buyTimes, model<shopViewModel>()->getBagLimitNum(pkg.giftID)));
    }

    void buyPackage(const ShopPackage& pkg, std::weak_ptr<engine::Text> time,
                    const std::vector<std::weak_ptr<gUI::IconGroup>>& icons) {
        gMusic::playEffect("button");
        auto m = model<shopViewModel>();
        const auto& d = userModel::data;
        if (pkg.cost > d.gold) return void(gUI::gotoRecharge());
        if (pkg.endTime <= timelib::getCurTime()) return void(gUI::toast("特惠礼包已过期！"));
        if (m->data.packageBuyTimes >= m->data.packageMaxBuyTimes) return void(gUI::toast("购买次数已达上限！"));
        if (pkg.buyTimes != -1 && pkg.buyTimes <= m->getBagLimitNum(pkg.giftID))
            return void(gUI::toast("该礼包购买次数已达上限！"));
        if (pkg.vip > d.vipLV) return void(gUI::toast("未达到购买要求！"));
        m->reqBuyPackage(pkg, owned([this, pkg, time, icons] {
            for (std::size_t i = 0; i < icons.size() && i < pkg.shown.size(); ++i) {
                auto icon = icons[i].lock();
                if (!icon) continue;
                const auto award = pkg.shown[i];
                std::weak_ptr<gUI::IconGroup> weak = icon;
                // The sound plays whatever happened to the row; the copy flies only from a live icon.
                timelib::after(static_cast<double>(fix::random(1, 500)), owner(), owned([this, weak, award] {
                                   gMusic::playEffect("get1");
                                   if (auto i = weak.lock(); i && !i->isDead()) flyOut(i, award);
                               }));
            }
            if (auto t = time.lock()) t->setText(packageLimit(pkg));
            refreshGold();
        }));
    }

    // A copy of the bought icon jumps up, falls to the bottom edge drifting to the centre and fades.
    void flyOut(const std::shared_ptr<gUI::IconGroup>& icon, const userModel::AwardEntry& award) {
        if (!effects_ || effects_->isDead()) {
            effects_ = ui::newGroup(view().get());
            effects_->name = "gFly";
        }
        effects_->toFront();
        auto group = ui::newGroup(effects_.get());
        group->toBack();
        auto copy = gUI::createIconWithNumNotTap(award);
        group->insert(copy);
        const auto at = icon->localToContent(0, 0);
        copy->x = at.x;
        copy->y = at.y;
        const double toX = ui::_MW - copy->width() / 2 + static_cast<double>(fix::random(-100, 100));
        namespace tr = engine::transition;
        tr::to(copy, {.props = {{"y", at.y - 80}}, .time = 100, .easing = engine::easing::outQuint});
        tr::to(copy, {.props = {{"y", ui::_H}}, .time = 350, .delay = 100, .easing = engine::easing::inCubic});
        tr::to(copy, {.props = {{"x", toX}}, .time = 450, .easing = engine::easing::inCubic});
        std::weak_ptr<engine::Group> weak = group;
        tr::to(copy, {.props = {{"alpha", 0}}, .time = 200, .delay = 300, .onComplete = [weak] {
                          if (auto g = weak.lock()) g->removeSelf();
                      }});
    }

    std::shared_ptr<engine::Group> title_, content_, effects_;
    std::shared_ptr<engine::Text> txtTitle_, txtGold_;
    std::shared_ptr<ui::CusScrollView> list_;
    std::shared_ptr<gUI::Tab> single_, package_;
    bool hasTitle_ = false;
};

REGISTER_SCREEN("home.shopView", shopView, shopViewModel, .layout = kLayout, .enter = "090100");

}  // namespace scene::home
