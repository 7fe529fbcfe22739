// The welfare hub's frame and tab strip, and its sign-in, first-recharge and card pages.
#include "scene/active/activeView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "engine/time/Transition.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"

namespace scene::active {

namespace {
constexpr double kW = 750, kH = 1334;
// Tab i is centred at 90 + 180(i - 1) inside the strip: 90, 270, 450. Three steps take 540 of the
// 625 width, so a fourth tab shows in part.
constexpr double kStripW = 625, kStripH = 160, kTabGap = 180, kFirstTab = 90;
// The strip's upper edge: 1334 - 160 - 10 = 1164.
constexpr double kStripY = kH - kStripH - 10;
constexpr double kPageTop = 230;  // below the title
constexpr double kColumnGap = 125;
constexpr const char* kStamp = "assets/image/active/stamp.png";
constexpr const char* kSigned = "assets/image/active/stampSigned.png";
constexpr const char* kBought = "assets/image/active/stampBought.png";

std::string tabName(int index) { return "tab" + std::to_string(index); }
}  // namespace

// Tab positions count from 1 throughout this class, and 0 or a position past the end gives null.
// The pointer leads into tabs_, so it holds only until that vector is filled again.
const welfare::Tab* activeView::tabAt(int index) const {
    return index >= 1 && index <= static_cast<int>(tabs_.size()) ? &tabs_[index - 1] : nullptr;
}

// The reply has to be mapped before the model is asked for the opening tab or the tab list. An
// activeType that is not an integer is treated as not given.
void activeView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    std::optional<int64_t> activeType;
    if (params.has("activeType") && params.values["activeType"].is_number_integer())
        activeType = params.values["activeType"].get<int64_t>();
    createMainView(m()->getActiveOrder(activeType));
}

// The insertion order sets the layers: content_ goes in before the top and bottom art, so a page
// lies beneath the frame. content_ and title_ are separate groups so that buildPage can empty them
// without touching the rest.
void activeView::createMainView(int opening) {
    auto root = view();
    fix::newImage(root.get(), "assets/image/active/bg.png", kW / 2, kH / 2);
    content_ = engine::display::newGroup(root.get());
    content_->name = "gContent";
    fix::newImage(root.get(), "assets/image/active/top.png", kW / 2, 60);
    fix::newImage(root.get(), "assets/image/active/bottom.png", kW / 2, kH - 90);
    title_ = engine::display::newGroup(root.get());
    title_->name = "gTitle";
    title_->x = kW / 2;
    title_->y = 150;
    auto close = gUI::closeButton(root.get(), kW - 50, 60);
    close->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });

    // tabs_ and tabButtons_ are filled in the same order, and refreshTabs uses one index for both,
    // so neither may be reordered alone.
    tabs_ = m()->getButtonPath();
    strip_ = ui::newCusScrollView({.width = kStripW, .height = kStripH, .verticalScrollDisabled = true});
    strip_->name = "gTabs";
    strip_->setMask("assets/image/active/stripFade.png");  // the ends fade out
    root->insert(strip_);
    strip_->x = kW / 2;  // a scroll view stands on its centre
    strip_->y = kStripY + kStripH / 2;
    for (bool left : {true, false}) {
        auto arrow = fix::newImage(root.get(), left ? "assets/image/active/arrowLeft.png" : "assets/image/active/arrowRight.png",
                                   left ? 28 : kW - 28, kStripY + kStripH / 2);
        if (arrow) {
            arrow->name = left ? "imgArrowLeft" : "imgArrowRight";
            animations::breathingScale(arrow);
        }
    }
    for (int i = 1; i <= static_cast<int>(tabs_.size()); ++i) {
        const auto& tab = tabs_[i - 1];
        auto btn = gUI::button({.parent = nullptr, .name = tabName(i), .image = tab.label,
                                .onRelease = owned([this, i](const engine::Event&) { selectTab(i, true); })});
        strip_->insert(btn);
        tabButtons_.push_back(btn);
        btn->x = kFirstTab + kTabGap * (i - 1);
        btn->y = kStripH / 2;
        // The dot starts hidden; refreshTabs decides when it shows and finds it by the name given
        // here.
        if (!tab.red.empty()) {
            auto dot = fix::newImage(btn.get(), tab.red, 60, -50);
            if (dot) {
                dot->name = "imgRed";
                dot->isVisible = false;
            }
        }
    }
    // Without tabs there is nothing to select, and std::clamp must not be called with an upper
    // bound of 0 below its lower bound of 1.
    if (tabs_.empty()) return;
    // With six tabs an opening of 9 selects the sixth and 0 the first. The opening selection makes
    // no button sound.
    selectTab(std::clamp(opening, 1, static_cast<int>(tabs_.size())), false);
    // Moves the chosen tab to where the first one stands: tab 3 scrolls by -360.
    strip_->scrollToPosition({.x = -kTabGap * (selected_ - 1), .time = 100});
}

// The selected tab is disabled, so tapping it cannot rebuild its own page. The dots are asked of
// the model afresh, which is why the pages call this again after an award is taken.
void activeView::refreshTabs() {
    for (int i = 1; i <= static_cast<int>(tabButtons_.size()); ++i) {
        auto btn = tabButtons_[i - 1].lock();
        if (!btn) continue;
        btn->setStatus(i == selected_ ? "over" : "default");
        btn->setEnabled(i != selected_);
        if (auto dot = btn->findChild("imgRed"))
            dot->isVisible = m()->getIsCanGetAward(tabs_[i - 1].id, tabs_[i - 1].vipLV);
    }
}

// A bad index returns before anything changes, which lets buildPage use tabAt without a null test.
// selected_ must be set before refreshTabs, which compares each button with it.
void activeView::selectTab(int index, bool withSound) {
    if (!tabAt(index)) return;
    if (withSound) gMusic::playEffect("button");
    selected_ = index;
    refreshTabs();
    buildPage(index);
}

// Pages are not kept: both groups are emptied and the page is built anew, so it starts from the
// model's current state. The choice goes by the tab's id, not its position, and ids without a case
// of their own get the VIP page.
void activeView::buildPage(int index) {
    common::cleanGroups(content_, 0);
    common::cleanGroups(title_, 0);
    const PageOptions o{index, owned([this] { refreshTabs(); })};
    switch (tabAt(index)->id) {
        case 1: return createSign(o);
        case 2: return createFirstCharge(o);
        case 3:
        case 13: return createMonthCard(o);
        case 5: return groupWelfare(o);
        case 6: return createMiracle(o);
        case 14: return createUnlock(o);
        case 17: return weChatWelfare(o);
        default: return VIPWelfare(o);
    }
}

void activeView::setTitle(const std::string& path) {
    if (auto img = fix::newImage(title_.get(), path)) img->name = "imgTitle";
}

// Centres the row on the screen. Three icons take 3 * 110 + 2 * 25 = 380, so the first centre is
// 375 - 190 + 55 = 240, followed by 375 and 510. An empty list is treated apart because size() - 1
// would wrap round.
std::shared_ptr<engine::Group> activeView::awardRow(const userModel::AwardList& list, double y, bool glow) {
    auto row = engine::display::newGroup(content_.get());
    row->name = "gAwards";
    constexpr double kIcon = 110, kGap = 25;
    const double width = list.size() * kIcon + (list.empty() ? 0 : (list.size() - 1) * kGap);
    double x = kW / 2 - width / 2 + kIcon / 2;
    int k = 0;
    for (const auto& a : list) {
        auto icon = gUI::createIconWithNum(a);
        icon->name = "icon" + std::to_string(++k);
        row->insert(icon);
        icon->x = x;
        icon->y = y;
        // The glow goes in at the first place, beneath the icon's own art. The first-recharge page
        // later looks it up by name to hide it.
        if (glow)
            if (auto g = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
                g->name = "glow";
                icon->insert(1, g);
            }
        x += kIcon + kGap;
    }
    return row;
}

// Input is masked until the stamp animation ends, and only then does the follow-up run.
void activeView::stampAt(double x, double y, const std::string& name, std::function<void()> then) {
    auto mask = ui::newMaskLayer(view().get());
    mask->name = "inputMask";
    auto stamp = fix::newImage(content_.get(), kStamp, x, y);
    // Without the stamp picture no animation would ever finish, so the mask is taken away and the
    // follow-up runs at once.
    if (!stamp) {
        mask->removeSelf();
        if (then) then();
        return;
    }
    stamp->name = name;
    // The animation holds the mask weakly, so it does not keep the mask alive if the view goes
    // first.
    std::weak_ptr<ui::MaskLayer> weakMask = mask;
    animations::seal(stamp, {.onComplete = owned([weakMask, then] {
                                 if (auto mk = weakMask.lock()) mk->removeSelf();
                                 if (then) then();
                             })});
}

// The button lives in content_, so it disappears with its page. An empty onTap leaves just the
// sound.
std::shared_ptr<ui::Button> activeView::textButton(const std::string& name, const std::string& text, double x, double y,
                                                   std::function<void()> onTap) {
    return gUI::button({.parent = content_.get(), .name = name, .text = text, .size = 30, .x = x, .y = y,
                        .onRelease = owned([onTap](const engine::Event&) {
                            gMusic::playEffect("button");
                            if (onTap) onTap();
                        })});
}

// ---- daily sign-in ----

void activeView::createSign(const PageOptions&) {
    setTitle("assets/image/active/title1.png");
    fix::newImage(content_.get(), "assets/image/active/signBg.png", kW / 2, kH / 2);
    auto strip = ui::newCusScrollView({.width = kW, .height = 1000, .verticalScrollDisabled = true});
    strip->name = "gSign";
    strip->setMask("assets/image/active/signFade.png");  // the ends fade out
    content_->insert(strip);
    strip->x = kW / 2;
    strip->y = kPageTop + 500;
    // Both are read once, so that the columns are all drawn for the same day even though the model
    // is asked for each column's awards.
    const int64_t today = m()->data.curDay;
    const bool signedToday = m()->data.isSign == 1;
    for (int i = 1; i <= welfare::kSignColumns; ++i) {
        // The column number, the day it shows and the sign day that selects its awards are three
        // separate numbers; the comparisons with today use the day.
        const int64_t day = m()->getItemDay(i);
        auto col = engine::display::newGroup(nullptr);
        col->name = "day" + std::to_string(i);
        strip->insert(col);
        // 125 apart (not 130) so that the sixth column stays wholly on the screen.
        col->x = kColumnGap * i - 60;
        col->y = 0;
        if (i > 1)
            if (auto rope = fix::newImage(col.get(), "assets/image/active/rope.png", -65, 90)) rope->name = "imgRope";
        fix::newImage(col.get(), "assets/image/active/signColumn.png", 0, 430);
        auto num = gUI::createNumImg({.num = day, .imgType = 11, .parent = col.get(), .y = 90});
        num->name = "gDay";
        layout::centerInX(0, {num});
        auto awards = engine::display::newGroup(col.get());
        awards->name = "gAwards";
        double y = 230;
        for (const auto& a : m()->getSignAwards(m()->getSignDay(day))) {
            // A covered day's gifts take no taps.
            auto icon = day > today ? gUI::createIconWithNumNotTap(a) : gUI::createIconWithNum(a);
            icon->xScale = icon->yScale = 0.8;
            awards->insert(icon);
            icon->y = y;
            y += 150;
            // Only today's gifts glow; the light goes in at the first place to lie beneath the
            // icon.
            if (day == today)
                if (auto g = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) icon->insert(1, g);
        }
        auto stamp = fix::newImage(col.get(), kSigned, 0, 430);
        if (stamp) {
            stamp->name = "imgStamp";
            stamp->xScale = stamp->yScale = 0.6;
            // Past days are stamped, today only once signed: with today 5 and unsigned, days up to
            // 4 carry the stamp and 5 does not.
            stamp->isVisible = day < today || (day == today && signedToday);
        }
        // The stamp stands in for the gifts. If its picture could not be made, the gifts stay
        // visible.
        awards->isVisible = !(stamp && stamp->isVisible);
        // The highlight lies beneath the button, so the button stays the one that takes the tap.
        auto light = day == today ? fix::newImage(col.get(), "assets/image/active/signLight.png", 0, 780) : nullptr;
        auto btn = gUI::button({.parent = col.get(), .name = "btnSign", .image = "assets/image/active/signBtn.png",
                                .text = "签到", .size = 24, .y = 780});
        // Other days keep a visible but disabled button; today's is hidden altogether once signed.
        btn->setEnabled(day == today && !signedToday);
        if (day == today) {
            btn->isVisible = !signedToday;
            if (light) {
                light->name = "imgLight";
                // The light pulses only while there is something to sign; signToday stops it.
                if (!signedToday) animations::breathingAlpha(light, {.showAlpha = 1, .hideAlpha = 0.6});
            }
            // The handler is stored in a button inside the column, so a strong pointer here would
            // make the column keep itself alive.
            std::weak_ptr<engine::Group> weakCol = col;
            btn->_onRelease = owned([this, weakCol](const engine::Event&) {
                gMusic::playEffect("button");
                signToday(weakCol);
            });
        } else if (day > today) {
            // Added last so that it covers the gifts and the button. At 126 wide against a step of
            // 125, neighbouring covers meet without a gap.
            auto dark = engine::display::newRect(col.get(), 0, 430, 126, 860);
            dark->name = "rectDark";
            dark->setFillColor(0, 0, 0, 0.6);
        }
    }
    // Brings the later columns near the middle of the screen at 375: column 4 at 440 lands on 360,
    // column 5 at 565 on 355, and column 6 at 690 on 350. Up to day 3 the strip stays at its
    // start.
    const double shift = today > 5 ? 340 : today == 5 ? 210 : today == 4 ? 80 : 0;
    strip->scrollToPosition({.x = -shift, .time = 0});
}

// The awards are fetched before the request and captured by value, so the gain effect shows what
// was offered at the tap, whatever the reply does to the model.
void activeView::signToday(std::weak_ptr<engine::Group> column) {
    const int64_t day = m()->data.curDay;
    const auto awards = m()->getSignAwards(m()->getSignDay(day));
    m()->reqSignInfo(owned([this, column, awards](const gNet::Reply&) {
        refreshTabs();
        // The player may have changed tabs while waiting, which removes the column. The dots are
        // therefore refreshed first, and the rest is given up when the column is gone.
        auto g = column.lock();
        if (!g) return;
        if (auto a = g->findChild("gAwards")) a->isVisible = false;
        if (auto b = std::dynamic_pointer_cast<ui::Button>(g->findChild("btnSign"))) b->setEnabled(false);
        // Cancelling the pulse leaves the light at whatever alpha it had reached, so full strength
        // is set by hand.
        if (auto light = g->findChild("imgLight")) {
            engine::transition::cancel(light.get());
            light->alpha = 1;
        }
        auto stamp = g->findChild("imgStamp");
        if (!stamp) return;
        stamp->isVisible = true;
        animations::seal(stamp, {.onComplete = owned(life::with(stamp, [this, awards](engine::DisplayObject& s) {
                                     // The stamp sits in a scrolled strip but the effect goes into
                                     // the view, so the position has to be converted to content
                                     // coordinates.
                                     const auto at = s.localToContent(0, 0);
                                     auto gain = gUI::createAwardFullEffect(awards);
                                     gain->name = "gGain";
                                     view()->insert(gain);
                                     gain->x = at.x;
                                     gain->y = at.y;
                                 }))});
    }));
}

// ---- first recharge ----

void activeView::createFirstCharge(const PageOptions& o) {
    // The page has three states: not recharged shows the way to the recharge scene, recharged and
    // claimed shows the stamp with the glows off, and recharged but unclaimed shows the claim
    // button. The first two return early, so the order of the tests matters.
    setTitle("assets/image/active/title2.png");
    fix::newImage(content_.get(), "assets/image/active/firstBg.png", kW / 2, kH / 2);
    if (auto body = servantModel::createFullBody(welfare::kFirstRechargeServant)) {
        body->name = "gServant";
        content_->insert(body);
        body->xScale = body->yScale = 1.3;
        body->x = kW / 2;
        body->y = 620;
    }
    const auto awards = activeViewModel::firstRechargeAwards();
    auto row = awardRow(awards, 900, true);
    const double y = 1060;
    if (m()->firstRecharged() <= 0) {
        gUI::button({.parent = content_.get(), .name = "btnRecharge", .image = "assets/image/active/btnRecharge.png",
                     .x = kW / 2, .y = y, .onRelease = owned([](const engine::Event&) {
                         gMusic::playEffect("button");
                         gFunc::gotoScene("home.rechargeView");
                     })});
        return;
    }
    if (m()->firstClaimed() != 0) {
        if (auto s = fix::newImage(content_.get(), kStamp, kW / 2, y)) s->name = "imgStamp";
        for (const auto& icon : row->children())
            if (auto* g = icon->asGroup())
                if (auto glow = g->findChild("glow")) glow->isVisible = false;
        return;
    }
    // buildPage's PageOptions is gone by the time the button is tapped, so the listener is copied
    // instead of reaching for o later.
    auto listener = o.listener;
    textButton("btnClaim", "领取奖励", kW / 2, y, [this, listener, awards] {
        m()->reqFirstChargeInfo(owned([this, listener, awards] {
            if (listener) listener();
            if (auto b = content_->findChild("btnClaim")) b->isVisible = false;
            // stampAt removes its own mask as soon as the seal is done. This second one keeps
            // input blocked through the gain effect too, until the unlock display opens.
            auto block = ui::newMaskLayer(view().get());
            block->name = "unlockMask";
            std::weak_ptr<ui::MaskLayer> weakBlock = block;
            // The 1060 repeats y above, which these callbacks do not capture; the two have to
            // change together.
            stampAt(kW / 2, 1060, "imgStamp", owned([this, awards, weakBlock] {
                auto gain = gUI::createAwardFullEffect(awards);
                gain->name = "gGain";
                view()->insert(gain);
                gain->x = kW / 2;
                gain->y = 900;
                // The row is looked up again by name, because the page may have been emptied since
                // the tap.
                if (auto row = content_->findChild("gAwards"))
                    if (auto* g = row->asGroup())
                        for (const auto& icon : g->children())
                            if (auto* ig = icon->asGroup())
                                if (auto glow = ig->findChild("glow")) glow->isVisible = false;
                // Gives the gain effect two seconds. The mask goes first, so that it does not lie
                // over the unlock display.
                timelib::after(2000, owner(), [weakBlock] {
                    if (auto b = weakBlock.lock()) b->removeSelf();
                    gUI::showUnLockServant(true);
                });
            }));
        }));
    });
}

// ---- month and year cards ----

void activeView::createMonthCard(const PageOptions& o) {
    // Tabs 3 and 13 share this page; the id alone tells the year card from the month card.
    const bool year = tabAt(o.index)->id == 13;
    setTitle(year ? "assets/image/active/title13.png" : "assets/image/active/title3.png");
    fix::newImage(content_.get(), year ? "assets/image/active/card13.png" : "assets/image/active/card3.png", kW / 2,
                  640);
    if (!year) fix::newImage(content_.get(), "assets/image/active/card3Over.png", kW / 2, 640);
    auto gold = gUI::createNumImg({.num = year ? welfare::kYearCardGold : welfare::kMonthCardGold, .imgType = 11,
                                   .diret = "vertical", .parent = content_.get(), .x = 170, .y = 420});
    gold->name = "gGold";
    auto hundred = gUI::createNumImg({.num = int64_t{100}, .imgType = 11, .diret = "vertical", .parent = content_.get(),
                                      .x = 580, .y = 420});
    hundred->name = "gDaily";
    gUI::label(content_.get(), {.name = "txtNote",
                                .text = year ? "*年卡元宝请到任务列表中领取" : "*月卡元宝请到任务列表中领取",
                                .x = kW - 40, .y = 1000, .size = 20, .anchorX = 1});
    const int64_t end = m()->cardEnd(year);
    auto expiry = gUI::label(content_.get(), {.name = "txtExpiry", .text = "有效期至：" + timelib::formatDate(end),
                                              .x = kW / 2, .y = 1060, .size = 28, .colour = year ? "yellow" : "red",
                                              .anchorX = 0.5});
    // The expiry text and the stamp are created even when no card runs, and only hidden, because
    // buyCard finds them by name and reveals them.
    auto stamp = fix::newImage(content_.get(), kBought, 560, 900);
    if (stamp) stamp->name = "imgBought";
    // The card still counts as running at the exact moment it ends.
    const bool running = timelib::getCurTime() <= end;
    expiry->isVisible = running;
    if (stamp) stamp->isVisible = running;
    if (running) return;
    auto buy = gUI::button({.parent = content_.get(), .name = "btnBuy", .image = "assets/image/active/btnBuy.png",
                            .x = kW / 2, .y = 1060, .onRelease = owned([this, year](const engine::Event&) {
                                gMusic::playEffect("button");
                                buyCard(year);
                            })});
    // The price is a child of the button, so hiding the button after the purchase hides both.
    auto price = gUI::createNumImg({.num = std::string(year ? welfare::kYearCardPrice : welfare::kMonthCardPrice),
                                    .imgType = 12, .parent = buy.get()});
    price->name = "gPrice";
    price->xScale = price->yScale = 0.5;
    layout::centerInX(0, {price});
}

// The VIP level is noted before the request, since the player record may already hold the new one
// when the reply arrives and VIPUp needs both.
void activeView::buyCard(bool year) {
    const int64_t before = userModel::data.vipLV;
    m()->reqMonthCardInfo(year ? welfare::kYearCardIndex : welfare::kMonthCardIndex,
                          owned([this, year, before](bool changed) {
                              refreshTabs();
                              if (auto b = content_->findChild("btnBuy")) b->isVisible = false;
                              auto stamp = content_->findChild("imgBought");
                              // Kept as one closure because it runs either after the seal
                              // animation or straight away when there is no stamp.
                              auto after = owned([this, year, before, changed] {
                                  if (auto e = std::dynamic_pointer_cast<engine::Text>(content_->findChild("txtExpiry"))) {
                                      // The end date is read again here, so the text shows the
                                      // model's value after the purchase and not the one the page
                                      // was built with.
                                      e->setText("有效期至：" + timelib::formatDate(m()->cardEnd(year)));
                                      // The text was hidden by visibility, not alpha. It is made
                                      // transparent before it is shown, so that it fades in
                                      // without a flash.
                                      e->alpha = 0;
                                      e->isVisible = true;
                                      engine::transition::to(e, {.props = {{"alpha", 1}}, .time = 300});
                                  }
                                  gMusic::playEffect("get1");
                                  auto gain = gUI::createAwardEffect(
                                      {1, 4, 0, year ? welfare::kYearCardGold : welfare::kMonthCardGold});
                                  gain->name = "gGain";
                                  view()->insert(gain);
                                  gain->x = kW / 2;
                                  gain->y = kH / 2;
                                  gain->alpha = 0;
                                  // The steps overlap: fading in takes 0 to 200 ms, rising by 100
                                  // runs from 200 to 1200, and fading out from 1000 to 1200, so
                                  // the gain vanishes just as it stops.
                                  engine::transition::to(gain, {.props = {{"alpha", 1}}, .time = 200});
                                  engine::transition::to(gain, {.props = {{"y", kH / 2 - 100}}, .time = 1000, .delay = 200});
                                  engine::transition::to(gain, {.props = {{"alpha", 0}}, .time = 200, .delay = 1000});
                                  if (changed) gUI::VIPUp(before, userModel::data.vipLV);
                              });
                              if (!stamp) return after();
                              stamp->isVisible = true;
                              animations::seal(stamp, {.onComplete = after});
                          }));
}

}  // namespace scene::active

REGISTER_SCREEN("active.activeView", scene::active::activeView, scene::active::activeViewModel, .enter = "090000");
