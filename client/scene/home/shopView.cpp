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
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/shopViewModel.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/shopView.json";
constexpr const char* kSingleRow = "assets/json/common/shopSingleItem.json";
constexpr const char* kPackageRow = "assets/json/common/shopPackageItem.json";
constexpr double kCenterX = 375, kListW = 720;
// The height is 6 × 151 = 906, so a change to kSingleGap needs a matching change here. Package
// rows are 490 tall, so just under two of them show at once.
constexpr double kListH = 906;  // six single rows: no row stands half out of the list at the start
constexpr double kSingleGap = 151, kPackageGap = 490;
constexpr double kFreedSpace = 52;  // the time line's height in a package row

// Scales an icon to fit a square of the given side.
void fit(const engine::ObjectPtr& icon, double side) {
    // Only shrinks: an icon already within the square keeps its scale. Both axes get the same
    // factor, taken from the longer side, so proportions hold: 200 × 160 fitted to 100 gives 0.5,
    // hence 100 × 80.
    const double w = icon->width(), h = icon->height();
    if (w > side || h > side) icon->xScale = icon->yScale = side / std::max(w, h);
}

// A looping glint behind an award icon's picture: an opaque glow frame must not hide the item.
void addGlint(const engine::ObjectPtr& icon) {
    // A null icon, or one that is not a group, is left as it is, since the glint needs a group to
    // go into.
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

// A row of single items (assets/json/common/shopSingleItem.json).
struct ShopSingleNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtEffect{this, "txtEffect"};
    ui::Node<engine::Text> txtPrice{this, "txtPrice"};
    ui::Node<engine::Text> txtLimit{this, "txtLimit"};
    ui::Node<ui::Button> btn{this, "btn"};
    ui::Node<engine::DisplayObject> btnName{this, "btnName"};
};

// A row of a package (assets/json/common/shopPackageItem.json).
struct ShopPackageNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::DisplayObject> imgTimeBg{this, "imgTimeBg"};
    ui::Node<engine::DisplayObject> imgSpecialTip{this, "imgSpecialTip"};
    ui::Node<engine::DisplayObject> imgSpecialBg{this, "imgSpecialBg"};
    ui::Node<engine::DisplayObject> imgGold{this, "imgGold"};
    ui::Node<ui::Button> btn{this, "btn"};
};
using SingleRow = ui::Row<ShopSingleNodes>;
using PackageRow = ui::Row<ShopPackageNodes>;

// The icons of a row, in slot order.
std::vector<std::shared_ptr<gUI::IconGroup>> iconsOf(const engine::Group& row) {
    // Looks at direct children only and picks them by the name "icon", which fillSingle and
    // fillPackage set. The order is that of insertion, and buyPackage relies on it to pair icon i
    // with award i of the package. A row without icons gives an empty vector.
    std::vector<std::shared_ptr<gUI::IconGroup>> out;
    for (const auto& c : row.children())
        if (auto icon = std::dynamic_pointer_cast<gUI::IconGroup>(c); icon && icon->name == "icon")
            out.push_back(icon);
    return out;
}

// The layout's nodes the screen needs.
struct shopNodes : ui::Nodes {
    // The strings are node names in the layout, with a slash stepping into a nested group, so
    // renaming a node there means changing its path here.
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

// Shows one tab at a time: build() throws the old list away and makes a new one from gifts_ or
// packages_, whose entries the row callbacks pick by index. A row's button leads to buySingle or
// buyPackage, which check the purchase locally and then send a request through the model. The
// reply may come after the row has gone, so the callbacks reach rows through life::with or weak
// pointers, while the gold is refreshed in either case.
class shopView : public LayoutScreen<shopNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        auto m = model<shopViewModel>();
        // Runs first, so the model has the entry data before build() fills rows that ask it for
        // purchase counts.
        m->mappingEnter(enterData(params));
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
        // These members must be set before the calls below: startTitle writes to txtTitle_,
        // refreshGold to txtGold_, and build uses title_ and content_.
        title_ = nodes.gTitle;
        txtTitle_ = nodes.txtTitle;
        txtGold_ = nodes.txtGold;
        content_ = nodes.gContent;
        // Has to come before build(), which reads the hasTitle_ flag set here.
        startTitle();
        refreshGold();
        nodes.btnGold->_onRelease =
            owned([](const engine::Event&) { gFunc::gotoScene("home.rechargeView"); });

        single_ = gUI::pakTab(nodes.gSingle, {.listener = owned([this] { switchTab(true); })});
        package_ = gUI::pakTab(nodes.gPackage, {.listener = owned([this] { switchTab(false); })});
        single_->setChecked(true);
        // Calls build itself and not switchTab, which would also play the button sound and uncheck
        // the other tab.
        build(true);
    }

    // Shows whatever userModel holds at that moment, so after a purchase it is called from the
    // reply and not when the request is sent.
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
        // Copied out because the timer callback outlives the local pkg.
        const int64_t end = pkg->endTime;
        // Written once right away, so the line is not blank or stale until the timer first fires.
        txtTitle_->setText("距离结束时间：" + timelib::format(static_cast<double>(end - timelib::getCurTime())));
        timelib::every(
            1000, txtTitle_, life::with(txtTitle_, [end](engine::Text& t, const engine::timer::TimerEvent&) {
                // Worked out from the clock on each tick instead of counted down, so late ticks
                // cause no drift. At exactly 0 the time is still shown; the ended text starts
                // below 0.
                const int64_t left = end - timelib::getCurTime();
                t.setText(left < 0 ? "已结束"
                                   : "距离结束时间：" + timelib::format(static_cast<double>(left)));
            }));
    }

    // Clears the check of the other tab only, then rebuilds. The rebuild reads the offers and the
    // clock again, so sales that began or ended meanwhile appear or drop out.
    void switchTab(bool toSingle) {
        gMusic::playEffect("button");
        (toSingle ? package_ : single_)->setChecked(false);
        build(toSingle);
    }

    void build(bool singles) {
        // Comes before the new list is inserted, or the previous tab's list would remain in
        // content_ with it.
        common::cleanGroups(content_, 0);
        // The countdown concerns packages, so it is hidden on the singles tab, and on both tabs
        // when startTitle found no package.
        title_->isVisible = !singles && hasTitle_;
        if (singles)
            buildSingles();
        else
            buildPackages();
        list_->name = "list";
        content_->insert(list_);
        list_->x = kCenterX;
        // Positions refer to the list's centre: y = 453 puts the top edge at 0 in content_, and x
        // = 375 with a width of 720 spans 15 to 735.
        list_->y = kListH / 2;
    }

    void buildSingles() {
        // Filled before the list is made, since the row count comes from it and the rows index
        // into it. It must keep its order and size for as long as this list is in use.
        gifts_ = shopViewModel::singlesOnSale(timelib::getCurTime());
        list_ = ui::newListView(
            {.width = kListW,
             .height = kListH,
             .cellHeight = kSingleGap,
             .count = static_cast<int>(gifts_.size()),
             .rowName = "row",
             .bottomPadding = 40},
            ui::RowTemplate<ShopSingleNodes>{kSingleRow, owned([this](SingleRow& row, int k) {
                                                 // Row numbers start at 1 and the vector at 0, so row
                                                 // 1 takes gifts_[0].
                                                 fillSingle(row, gifts_[static_cast<std::size_t>(k - 1)]);
                                             })});
    }

    void fillSingle(SingleRow& row, const ShopGift& gift) {
        auto& n = row.nodes;
        auto icon = gUI::createIconWithNum(gift.prop);
        // iconsOf finds the icon by this name; without it a purchase would have nothing to fly.
        icon->name = "icon";
        row.insert(icon);
        icon->x = -270;
        addGlint(icon);
        fit(icon, 120);
        if (gift.vip > 0) {
            auto corner = ui::newGroup(&row);
            corner->name = "gVip";
            // Over the icon's upper left, clear of its centre so the icon stays tappable.
            corner->x = -305;
            corner->y = -38;
            corner->xScale = corner->yScale = 0.8;
            fix::newImage(corner.get(), "assets/image/other/labelVip.png");
            gUI::label(corner.get(), {.text = "VIP" + numlib::toText(gift.vip), .size = 20, .anchorX = 0.5})
                ->rotation = -45;
        }
        // Element 1 of the prop entry is used as the item id; a gift without a prop falls back to
        // id 0.
        const int propID = gift.prop ? static_cast<int>((*gift.prop)[1]) : 0;
        // The item's own record, whether or not the player holds any.
        auto item = propModel::create();
        item.setPropID(propID);
        n.txtName->setText(item.name);
        n.txtEffect->setText(item.effect);
        n.txtPrice->setText(numlib::toText(gift.cost));
        // A buyTimes of -1 means no limit. The limit text is hidden, and the button and its
        // caption, which are separate nodes, both move level with the effect text.
        if (gift.buyTimes == -1) {
            n.txtLimit->isVisible = false;
            n.btn->y = n.btnName->y = n.txtEffect->y;
        } else {
            n.txtLimit->setText(limitText(
                shopViewModel::left(gift.buyTimes, model<shopViewModel>()->getSingleCount(gift.giftID))));
        }
        // The gift is captured by value because a rebuild replaces gifts_. The row is captured as
        // a lookup that gives null once it is gone, which buySingle tests for.
        n.btn->_onRelease = owned([this, gift, shown = life::with(row, [](SingleRow& r) { return &r; })](
                                      const engine::Event&) { buySingle(gift, shown()); });
    }

    void buySingle(const ShopGift& gift, SingleRow* row) {
        gMusic::playEffect("button");
        auto m = model<shopViewModel>();
        const auto& d = userModel::data;
        if (!row) return;
        // The VIP level is checked before the gold, so a player who lacks both gets the toast and
        // is not sent to recharge. Gold equal to the cost is enough.
        if (gift.vip > d.vipLV) return void(gUI::toast("当前VIP等级不足！"));
        if (gift.cost > d.gold) return void(gUI::gotoRecharge());
        if (gift.buyTimes != -1 && shopViewModel::left(gift.buyTimes, m->getSingleCount(gift.giftID)) <= 0)
            return void(gUI::toast("购买次数已达上限！"));
        // The sound and the gold whatever became of the row; its limit and the flight only from a live one.
        auto bought = life::with(*row, [this, gift](SingleRow& r) {
            if (gift.buyTimes != -1)
                r.nodes.txtLimit->setText(limitText(
                    shopViewModel::left(gift.buyTimes, model<shopViewModel>()->getSingleCount(gift.giftID))));
            return iconsOf(r);
        });
        m->reqBuySingle(gift, owned([this, gift, bought] {
                            gMusic::playEffect("get1");
                            const auto icons = bought();
                            refreshGold();
                            if (!icons.empty() && gift.prop) flyOut(icons.front(), *gift.prop);
                        }));
    }

    void buildPackages() {
        // One reading of the clock serves the whole loop, and both ends are inclusive: a package
        // running from 100 to 200 is listed at 100 and at 200, but not at 201.
        const int64_t now = timelib::getCurTime();
        packages_.clear();
        for (const auto& pkg : shopViewModel::packages())
            if (pkg.startTime <= now && now <= pkg.endTime) packages_.push_back(pkg);
        list_ = ui::newListView({.width = kListW,
                                 .height = kListH,
                                 .cellHeight = kPackageGap,
                                 .count = static_cast<int>(packages_.size()),
                                 .rowName = "row",
                                 .bottomPadding = 40},
                                ui::RowTemplate<ShopPackageNodes>{
                                    kPackageRow, owned([this](PackageRow& row, int k) {
                                        fillPackage(row, packages_[static_cast<std::size_t>(k - 1)]);
                                    })});
        // The list is created even with zero rows, because build() inserts list_ unconditionally;
        // the notice then goes inside it.
        if (!packages_.empty()) return;
        auto t = gUI::label(nullptr, {.name = "txtEmpty",
                                      .text = "暂无特惠礼包活动 请等待官方开启",
                                      .x = kListW / 2,
                                      .y = 200,
                                      .size = 28,
                                      .anchorX = 0.5});
        list_->insert(t);
    }

    // A package row is filled once: what it moves stays moved.
    void fillPackage(PackageRow& row, const ShopPackage& pkg) {
        auto& n = row.nodes;
        n.txtTime->setText(packageLimit(pkg));
        n.txtName->setText(pkg.name);
        auto price = gUI::createNumImg({.num = pkg.cost, .imgType = 5, .parent = &row});
        price->name = "gPrice";
        // The price is placed beside the gold picture before the shift below. Both then move by
        // the same 52, so they stay aligned.
        price->x = n.imgGold->x + 30;
        price->y = n.imgGold->y;
        if (pkg.buyTimes < 0) {
            n.txtTime->isVisible = false;
            n.imgTimeBg->isVisible = false;
            for (const auto& moved :
                 {n.imgSpecialTip.get(), n.imgSpecialBg.get(), n.imgGold.get(), engine::ObjectPtr(price)})
                moved->y += kFreedSpace;
        }
        // Eight slots in two rows of four, using integer division for the row. Slot 6 has column 5
        // % 4 = 1 and row 5 / 4 = 1, giving x = -75 and y = 25. Awards beyond the eighth get no
        // icon.
        for (int slot = 1; slot <= 8; ++slot) {
            const double sx = -225 + ((slot - 1) % 4) * 150, sy = -100 + ((slot - 1) / 4) * 125;
            for (const char* path : {"assets/image/image9/image35.png", "assets/image/box/box7.png"})
                if (auto img = fix::newImage(&row, path, sx, sy)) fit(img, 112);
            // The check follows the frame pictures, so unused slots still show an empty frame.
            if (slot > static_cast<int>(pkg.shown.size())) continue;
            auto icon = gUI::createIconWithNum(pkg.shown[slot - 1]);
            icon->name = "icon";
            row.insert(icon);
            icon->x = sx;
            icon->y = sy;
            addGlint(icon);
            // An icon of at most 100 inside a frame of at most 112 leaves a rim of about 6 on each
            // side.
            fit(icon, 100);
        }
        if (pkg.vip > 0) vipCorner(row, pkg.vip);
        n.btn->_onRelease = owned([this, pkg, shown = life::with(row, [](PackageRow& r) { return &r; })](
                                      const engine::Event&) { buyPackage(pkg, shown()); });
    }

    // All pictures go into one group so that they turn together; their offsets are in the group's
    // own, unrotated coordinates.
    static void vipCorner(engine::Group& row, int64_t vip) {
        auto corner = ui::newGroup(&row);
        corner->name = "gVip";
        corner->x = 280;
        corner->y = -190;
        corner->rotation = 40;
        fix::newImage(corner.get(), "assets/image/other/vip_titel.png");
        fix::newImage(corner.get(), "assets/image/other/vip_limit.png", 0, 32);
        fix::newImage(corner.get(), "assets/image/other/vip.png", -14, -2);
        gUI::createNumImg({.num = vip, .imgType = 36, .parent = corner.get(), .x = 14, .y = -2});
    }

    // Used when the row is filled and again after a purchase, so a package that ran out in between
    // changes to the ended text then.
    std::string packageLimit(const ShopPackage& pkg) const {
        if (pkg.endTime < timelib::getCurTime()) return "已结束";
        return limitText(shopViewModel::left(pkg.buyTimes, model<shopViewModel>()->getBagLimitNum(pkg.giftID)));
    }

    void buyPackage(const ShopPackage& pkg, PackageRow* row) {
        gMusic::playEffect("button");
        auto m = model<shopViewModel>();
        const auto& d = userModel::data;
        if (!row) return;
        if (pkg.cost > d.gold) return void(gUI::gotoRecharge());
        // The list is filtered only when built, so a package can expire while its row is still on
        // screen.
        if (pkg.endTime <= timelib::getCurTime()) return void(gUI::toast("特惠礼包已过期！"));
        // This counter is kept once in the model and not per giftID, so it also stops packages
        // that have no limit of their own.
        if (m->data.packageBuyTimes >= m->data.packageMaxBuyTimes) return void(gUI::toast("购买次数已达上限！"));
        // With 3 allowed, 2 bought passes and 3 bought is refused.
        if (pkg.buyTimes != -1 && pkg.buyTimes <= m->getBagLimitNum(pkg.giftID))
            return void(gUI::toast("该礼包购买次数已达上限！"));
        if (pkg.vip > d.vipLV) return void(gUI::toast("未达到购买要求！"));
        // Weak pointers, so a pending request does not keep the icons of a discarded list alive.
        std::vector<std::weak_ptr<gUI::IconGroup>> icons;
        for (const auto& icon : iconsOf(*row)) icons.push_back(icon);
        auto time = life::with(row->nodes.txtTime.get(),
                               [this, pkg](engine::Text& t) { t.setText(packageLimit(pkg)); });
        m->reqBuyPackage(pkg, owned([this, pkg, time, icons] {
            // Bounded by both sizes: with ten awards only the eight icons made by fillPackage take
            // part.
            for (std::size_t i = 0; i < icons.size() && i < pkg.shown.size(); ++i) {
                auto icon = icons[i].lock();
                if (!icon) continue;
                // The sound plays whatever happened to the row; the copy flies only from a live icon.
                timelib::after(
                    static_cast<double>(fix::random(1, 500)), owner(),
                    owned([this, fly = life::with(icon, [this, award = pkg.shown[i]](gUI::IconGroup& from) {
                                     flyOut(std::static_pointer_cast<gUI::IconGroup>(from.shared_from_this()),
                                            award);
                                 })] {
                        gMusic::playEffect("get1");
                        fly();
                    }));
            }
            // The limit text and the gold are updated at once, without waiting for the delayed
            // flights.
            time();
            refreshGold();
        }));
    }

    // A copy of the bought icon jumps up, falls to the bottom edge drifting to the centre and fades.
    void flyOut(const std::shared_ptr<gUI::IconGroup>& icon, const userModel::AwardEntry& award) {
        // All flights share one group, made on first use and again if the old one is dead. It
        // hangs on the view and not on content_, so switching tabs does not cut a flight short.
        if (!effects_ || effects_->isDead()) {
            effects_ = ui::newGroup(view().get());
            effects_->name = "gFly";
        }
        effects_->toFront();
        auto group = ui::newGroup(effects_.get());
        // Each new copy goes beneath those already flying.
        group->toBack();
        auto copy = gUI::createIconWithNumNotTap(award);
        group->insert(copy);
        // The copy sits in a different group from the icon, so the starting point is taken in
        // content coordinates.
        const auto at = icon->localToContent(0, 0);
        copy->x = at.x;
        copy->y = at.y;
        const double toX = ui::_MW - copy->width() / 2 + static_cast<double>(fix::random(-100, 100));
        namespace tr = engine::transition;
        // The two moves along y must not overlap: up 80 from 0 to 100 ms, then down from 100 to
        // 450 ms. The sideways drift runs alongside for the full 450 ms.
        tr::to(copy, {.props = {{"y", at.y - 80}}, .time = 100, .easing = engine::easing::outQuint});
        tr::to(copy, {.props = {{"y", ui::_H}}, .time = 350, .delay = 100, .easing = engine::easing::inCubic});
        tr::to(copy, {.props = {{"x", toX}}, .time = 450, .easing = engine::easing::inCubic});
        // Fades from 300 to 500 ms, ending 50 ms after the fall. As the last transition to finish,
        // it is the one that removes the group, so no other is cut off.
        tr::to(copy, {.props = {{"alpha", 0}},
                      .time = 200,
                      .delay = 300,
                      .onComplete = life::with(group, [](ui::Group& g) { g.removeSelf(); })});
    }

    std::shared_ptr<engine::Group> title_, content_, effects_;
    std::shared_ptr<engine::Text> txtTitle_, txtGold_;
    std::shared_ptr<ui::ListView> list_;
    std::vector<ShopGift> gifts_;
    std::vector<ShopPackage> packages_;
    std::shared_ptr<gUI::Tab> single_, package_;
    // Set once by startTitle and read on every build, so tab switches do not look the package up
    // again.
    bool hasTitle_ = false;
};

// The string is the name a scene change uses, in the same form as "home.rechargeView" above.
REGISTER_SCREEN("home.shopView", shopView, shopViewModel, .layout = kLayout, .enter = "090100");

}  // namespace scene::home
