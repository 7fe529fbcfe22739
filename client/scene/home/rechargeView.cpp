// The recharge screen: the player's ingots and VIP progress on top, then either the six ingot
// packs or the cards of every VIP level. Paid but unverified orders are verified on entry.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/rechargeViewModel.h"
#include "scene/home/vipLevels.h"
#include "sdks/sdk.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/rechargeView.json";
constexpr int kPacks = 6;  // entries 7 and 8 (the cards) are sold on the welfare screens
constexpr double kTileW = 320, kTileH = 260, kColumnGap = 20, kRowGap = 30;
// The two tile columns lie symmetrically around kCenterX. A 700-wide card centred in the 720-wide
// VIP list leaves 10 on either side.
constexpr double kCenterX = 375, kContentW = 720, kContentH = 884;
// kCardH covers the six fixed lines, the last of which sits at 100 + 5 * 38 = 290. A miracle row
// adds 40 to the card and 38 to the text, so with three rows the card is 450 high and its last
// line is at 404. Growth below the line gap would in time push text out of the frame.
constexpr double kLineGap = 38, kMiracleGrow = 40, kCardGap = 10, kCardW = 700, kCardH = 330;

// "¥6.00": yuan, then the fen as two digits.
std::string priceText(int64_t fen) {
    // Integer division keeps the amount exact: 1205 gives yuan 12 and rest 5, and the added zero
    // makes it "¥12.05" rather than "¥12.5".
    const int64_t yuan = fen / 100, rest = std::llabs(fen % 100);
    return "¥" + std::to_string(yuan) + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// A pack's double tag together with the product it depends on. The weak pointer lets copies
// outlive the tile: once the tag group is gone, refreshDouble finds nothing to lock and does
// nothing.
struct Tile {
    std::weak_ptr<engine::Group> doubleTag;
    int64_t productID = 0;
    // Hides the double tag once the product counts as bought.
    void refreshDouble() const {
        // isDouble is true for a product already bought, so the negation shows the tag just for
        // packs whose first purchase is still ahead.
        if (auto tag = doubleTag.lock()) tag->isVisible = !rechargeViewModel::isDouble(productID);
    }
};

// The layout's nodes the screen needs.
struct rechargeNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gObj{this, "gObj"};
    ui::Node<ui::Group> gRecharge{this, "gObj/gRecharge"};
    ui::Node<ui::Group> gVip{this, "gObj/gVip"};
    ui::Node<engine::Group> gTopContent{this, "gObj/gTopContent"};
    ui::Node<engine::Image> imgProgress{this, "gObj/imgProgress"};
    ui::Node<ui::StrokeText> txtProgress{this, "gObj/txtProgress"};
    ui::Node<engine::Text> txtGold{this, "gObj/txtGold"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

}  // namespace

// userModel::data holds the real ingots and level, shownGold_ and shownVip_ the ones on display.
// Verification on entry and after a purchase both end in refreshAfterPay, which animates from the
// shown values to the real ones and then redraws the header.
class rechargeView : public LayoutScreen<rechargeNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        auto m = model<rechargeViewModel>();
        sdk::goStore();
        // Has to precede recheckOrderList at the end of create, which sends the orders stored here
        // and does nothing when there are none.
        m->mappingEnter(enterData(params));

        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
        topContent_ = nodes.gTopContent;
        txtGold_ = nodes.txtGold;
        content_ = nodes.gContent;
        bar_ = gUI::pakProgress(nodes.imgProgress);

        shownGold_ = userModel::data.gold;
        shownVip_ = userModel::data.vipLV;
        txtGold_->setText(numlib::toText(shownGold_));
        refreshTopMsg();

        recharge_ = gUI::pakTab(nodes.gRecharge, {.listener = owned([this] { switchTab(true); })});
        vip_ = gUI::pakTab(nodes.gVip, {.listener = owned([this] { switchTab(false); })});
        recharge_->setChecked(true);
        buildRecharge();

        // Read before the request goes out, because userModel::data.vipLV may already hold the new
        // level when the callback runs and VIPUp takes both the old and the new one.
        const int64_t before = userModel::data.vipLV;
        m->recheckOrderList(owned([this, before](const RechargeResult& r) {
            refreshAfterPay(owned([before, changed = r.vipChanged] {
                if (changed) gUI::VIPUp(before, userModel::data.vipLV);
            }));
        }));
    }

    // The badge, the bar and the hint towards the next level.
    void refreshTopMsg() {
        // This runs again after payments, so the earlier badge and hint must go first or a second
        // set would be drawn over them.
        common::cleanGroups(topContent_, 0);
        const int64_t lv = userModel::data.vipLV, rmb = userModel::data.RMB;
        fix::newImage(topContent_.get(), "assets/image/vip/vip" + std::to_string(lv) + ".png", -250, 0);
        const auto next = vipLevels::next(lv);
        if (!next) {
            bar_->setValue(0);
            setProgressText(numlib::toText(rmb) + "/Max");
            return;
        }
        bar_->setValue(vipLevels::share(rmb, *next));
        setProgressText(numlib::toText(rmb) + "/" + numlib::toText(next->minRMB));
        // A level the record already passed asks for nothing more.
        const int64_t more = std::max<int64_t>(0, next->minRMB - rmb);
        // With 60 paid and the next level at 100, the hint asks for 40 more. It is split into
        // three labels so that just the level name is yellow.
        auto a = gUI::label(topContent_.get(),
                            {.text = "再充值 " + numlib::toText(more) + " 元，即可解锁 ", .size = 26});
        auto b = gUI::label(topContent_.get(),
                            {.text = "VIP" + numlib::toText(next->vipLV), .size = 26, .colour = "yellow"});
        auto c = gUI::label(topContent_.get(), {.text = " 特权", .size = 26});
        a->name = "txtHint";
        layout::rightInX(-180, {a, b, c});
    }

  private:
    void setProgressText(const std::string& text) { nodes.txtProgress->setText(text); }

    // Unchecks the other tab, empties the content group both pages share, then builds the chosen
    // page anew from the current user data.
    void switchTab(bool toRecharge) {
        gMusic::playEffect("button");
        (toRecharge ? vip_ : recharge_)->setChecked(false);
        common::cleanGroups(content_, 0);
        tiles_.clear();
        if (toRecharge)
            buildRecharge();
        else
            buildVip();
    }

    void buildRecharge() {
        const auto& products = sdk::getProductList();
        // index counts from 1, as pay expects, so the list is read at index - 1. A product list
        // shorter than kPacks gives fewer tiles.
        for (int index = 1; index <= kPacks && index <= static_cast<int>(products.size()); ++index) {
            const auto& product = products[index - 1];
            auto tile = ui::newGroup(content_.get());
            tile->name = "tile" + std::to_string(index);
            fix::newImage(tile.get(), "assets/image/bg/bg38.png");
            // Pack pictures run from bg32 for the first pack to bg37 for the sixth. A seventh
            // would pick bg38, which is the tile's own background.
            fix::newImage(tile.get(), "assets/image/bg/bg" + std::to_string(31 + index) + ".png", 0, -30);
            fix::newImage(tile.get(), "assets/image/bg/bg39.png", 0, 95);
            auto gold = ui::newStrokeText({.text = numlib::toText(product.gold) + "元宝",
                                           .size = 24,
                                           .strokeColor = {0.302, 0.157, 0.094, 1},
                                           .y = 55,
                                           .parent = tile.get()});
            gold->name = "txtGold";
            auto price = gUI::createNumImg({.num = priceText(product.price), .imgType = 4, .parent = tile.get()});
            price->name = "gPrice";
            layout::centerInX(0, {price});
            price->y = 95;
            auto tag = ui::newGroup(tile.get());
            tag->name = "gDouble";
            tag->x = -kTileW / 2 + 45;
            tag->y = -kTileH / 2 + 45;
            fix::newImage(tag.get(), "assets/image/bg/bg40.png");
            fix::newImage(tag.get(), "assets/image/tip/tip14.png");
            // Two columns, filled left to right. Pack 4 gives col 1 and row 1, hence x = 375 + 170
            // = 545 and y = 130 + 290 = 420; the left column lies at x = 205.
            const int col = (index - 1) % 2, row = (index - 1) / 2;
            tile->x = kCenterX + (col == 0 ? -1 : 1) * (kTileW + kColumnGap) / 2;
            tile->y = kTileH / 2 + row * (kTileH + kRowGap);
            Tile t{tag, product.id};
            t.refreshDouble();
            tiles_.push_back(t);
            // The closure carries its own copy of t, so a purchase still knows its tag and product
            // after a tab change has cleared tiles_.
            gFunc::setTap(tile, owned([this, index, t] { buy(index, t); }));
        }
    }

    // The callback runs once the verification is answered. By then pay has recorded the product,
    // so refreshDouble hides the tag; a chain that stops earlier leaves the screen as it was.
    void buy(int index, const Tile& tile) {
        gMusic::playEffect("button");
        const int64_t before = userModel::data.vipLV;
        model<rechargeViewModel>()->pay(index, owned([this, before, tile](bool changed) {
            tile.refreshDouble();
            refreshAfterPay(owned([before, changed] {
                if (changed) gUI::VIPUp(before, userModel::data.vipLV);
            }));
        }));
    }

    // Counts the ingots up, runs the bar to its target, redraws the header, then `then`.
    void refreshAfterPay(std::function<void()> then) {
        // A nearly transparent mask laid over the view while the half-second animation runs; the
        // bar's onComplete takes it off.
        auto blocker = ui::newMaskLayer(view().get(), 0.01);
        blocker->name = "blocker";
        const int64_t gold = userModel::data.gold, lv = userModel::data.vipLV;
        // The count passes through fractional values, which floor turns into whole ingots;
        // onComplete then writes the exact integer instead of the animated double.
        animations::changeValue(
            txtGold_,
            {.fromValue = static_cast<double>(shownGold_),
             .toValue = static_cast<double>(gold),
             .time = 500,
             .onChange = life::with(txtGold_, [](engine::Text& t, const animations::ValueEvent& e) {
                 t.setText(numlib::toText(std::floor(e.value)));
             }),
             .onComplete = life::with(txtGold_, [gold](engine::Text& t, const animations::ValueEvent&) {
                 t.setText(numlib::toText(gold));
             })});
        // The target is settled in steps, and later ones win. Same level: the share towards the
        // next one. Level changed: a full bar, which refreshTopMsg afterwards sets to the share
        // for the new level. Shown level already the top: 0, the value refreshTopMsg uses there
        // too.
        double target = 0;
        if (auto next = vipLevels::next(lv)) target = vipLevels::share(userModel::data.RMB, *next);
        if (lv != shownVip_) target = 100;  // the bar fills up first
        // From the top level there is no next level to fill towards.
        if (!vipLevels::next(shownVip_)) target = 0;
        animations::changeValue(
            bar_->image(),
            {.fromValue = bar_->value(),
             .toValue = target,
             .time = 500,
             .onChange = life::with(
                 bar_, [](gUI::ProgressBar& b, const animations::ValueEvent& e) { b.setValue(e.value); }),
             .onComplete = owned([this, target, then, unblock = life::with(blocker, [](ui::MaskLayer& b) {
                                      b.removeSelf();
                                  })](const animations::ValueEvent&) {
                 // The order matters: the bar lands on its target, the mask goes, the header is
                 // redrawn, and the caller's step comes last, so a level-up popup opens after the
                 // header shows the new level.
                 bar_->setValue(target);
                 unblock();
                 refreshTopMsg();
                 if (then) then();
             })});
        // Set at once, not when the animation ends, so that a further call counts and compares
        // from these values.
        shownGold_ = gold;
        shownVip_ = lv;
    }

    void buildVip() {
        auto view = ui::newCusScrollView({.width = kContentW,
                                          .height = kContentH,
                                          .horizontalScrollDisabled = true,
                                          .bottomPadding = 40});
        view->name = "vipList";
        content_->insert(view);
        view->x = kCenterX;
        view->y = kContentH / 2;
        const auto miracles = modelTables::cfgRows("miracle");
        const int64_t mine = userModel::data.vipLV;
        double top = 0;
        // Stays null when no listed level equals the player's, in which case the list isn't
        // scrolled.
        engine::ObjectPtr current;
        for (const auto& level : vipLevels::all()) {
            const bool unlocked = level.vipLV <= mine;
            const double height = kCardH + kMiracleGrow * static_cast<double>(miracles.size());
            auto card = ui::newGroup();
            card->name = "card" + std::to_string(level.vipLV);
            view->insert(card);
            card->x = kContentW / 2;
            card->y = top;
            ui::newSprite9Image({.path = unlocked ? "assets/image/box/box8.png" : "assets/image/image9/image32.png",
                                 .width = kCardW,
                                 .height = height,
                                 .anchorY = 0,
                                 .parent = card.get()});
            if (level.vipLV == mine) current = card;
            // Advanced before the badge check below, so a card left with its frame alone still
            // keeps its room and the next one doesn't land on it.
            top += height + kCardGap;
            auto badge = fix::newImage(card.get(), "assets/image/vip/vip" + std::to_string(level.vipLV) + ".png", 0, 45);
            if (!badge) continue;  // the frame alone
            badge->name = "imgBadge";
            const char* color = unlocked ? "lightWhite" : "gray";
            if (!unlocked) {
                gColor::setGray(badge.get());
                // One picture serves both sides: at -150 it is drawn as it is, at 150 with xScale
                // -1, which mirrors it.
                for (double side : {-1.0, 1.0}) {
                    auto ornament = fix::newImage(card.get(), "assets/image/other/rule6.png", side * 150, 45);
                    if (!ornament) continue;
                    ornament->xScale = -side;
                    gColor::setGray(ornament.get());
                }
            }
            std::vector<std::string> lines = {
                "累计充值" + numlib::toText(level.minRMB) + "元即可享受该级特权",
                "红颜生娃概率\u3000+" + level.text("childProperty") + "%",
                "寻访体力上限：" + level.text("physical") + "次",
                "随机传唤精力上限：" + level.text("energy") + "次",
                "寻访逆天转运免费次数：" + level.text("freeLuck") + "次",
                "子嗣培养活力上限：" + level.text("vitality") + "次",
            };
            // Each miracle gets a line with its own name, but the daily count comes from the
            // level's single "miracle" field and is the same on all of them.
            for (const auto* miracle : miracles)
                lines.push_back("神迹【" + modelTables::textField(miracle, "name") + "】每日次数：" +
                                level.text("miracle") + "次");
            double y = 100;
            for (const auto& text : lines) {
                gUI::label(card.get(),
                           {.text = text, .x = -kCardW / 2 + 40, .y = y, .size = 26, .colour = color})
                    ->name = "txtLine";
                y += kLineGap;
            }
        }
        // The player's own level at the top of the view, at once.
        if (current) view->setViewPosition(0, -current->y);
    }

    std::shared_ptr<engine::Group> topContent_, content_;
    std::shared_ptr<engine::Text> txtGold_;
    std::shared_ptr<gUI::ProgressBar> bar_;
    std::shared_ptr<gUI::Tab> recharge_, vip_;
    std::vector<Tile> tiles_;
    int64_t shownGold_ = 0, shownVip_ = 0;
};

REGISTER_SCREEN("home.rechargeView", rechargeView, rechargeViewModel, .layout = kLayout, .enter = "000001_R");

}  // namespace scene::home
