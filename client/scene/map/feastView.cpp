/*
 * Draws the main screen of the banquet district and the dialog for holding a banquet, both from
 * what the view model holds. create maps the enter data first and builds second, because the
 * builders read the model at once. createMainView lays out fixed parts and named empty groups;
 * refreshHouse and refOpenFeast later find those groups by path under main_ and refill them, so
 * they can run again after a reply. Taps send a request through the model and go on in its done
 * callback, when the new data is in place. Walkers and greeters run as endless chains of timers
 * and transitions.
 */
#include "scene/map/feastView.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "scene/map/feastParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"
#include "tools/life.h"

namespace scene::map {

namespace {

// The point where walkers end their way. Starting points must lie below it, since the walking time
// is worked out from the height still to cover.
constexpr double kDoorX = 375, kDoorY = 180;
// The time for the full way, from kContentHeight up to the door; a shorter way takes its share of
// it.
constexpr double kWalkMs = 40000;
// The two column centres, the height of the first row and the distance between rows of the house
// grid.
constexpr double kHouseLeft = 190, kHouseRight = 560, kHouseTop = 615, kHouseGap = 255;
constexpr double kSlide = 500;

// Who walks where and when a greeter speaks: decoration only, the same from run to run.
int between(int lo, int hi) {
    // One generator serves walkers and greeters alike, so an added or removed call shifts the
    // values drawn after it.
    static std::mt19937 gen{20170101};
    return std::uniform_int_distribution<int>(lo, hi)(gen);
}

// A walker from (x, y) to the door at the constant speed; then again from the bottom edge.
void walk(const std::shared_ptr<engine::DisplayObject>& walker, double y) {
    // The start is spread over x 305 to 445, so walkers don't follow one line, yet all of them
    // head for the same point.
    walker->x = kDoorX + between(-70, 70);
    walker->y = y;
    // The time is in proportion to the height left: a start at kContentHeight takes 40000 ms, one
    // halfway up to the door 20000 ms. That keeps the vertical speed equal for all walkers and so
    // keeps their distances.
    const double ms = kWalkMs * (y - kDoorY) / (feast::kContentHeight - kDoorY);
    // The lower bound of 1 ms keeps the time positive even for a start at the door or above it.
    engine::transition::to(walker, {.props = {{"x", kDoorX}, {"y", kDoorY}}, .time = std::max(ms, 1.0),
                                    .onComplete = life::with(walker, [](engine::DisplayObject& w) {
                                        // The next lap starts from the completion of this one, so
                                        // a walker has one transition at a time and the calls
                                        // don't nest.
                                        walk(w.shared_from_this(), feast::kContentHeight);
                                    })});
}

// A greeter's bubble: in after 500..1000 ms, out 1000 ms later, in again 700..1300 ms after.
void greet(const std::shared_ptr<engine::DisplayObject>& bubble, double firstDelay) {
    timelib::after(firstDelay, bubble, life::with(bubble, [](engine::DisplayObject& b) {
        b.isVisible = true;
        // The fade at the end of a round leaves alpha at 0, so it must be set back before the
        // bubble pops in again; in the first round it is isVisible that matters, as startGreeters
        // hides the bubble.
        b.alpha = 1;
        animations::popIn(b.shared_from_this(), {.noMask = true});
        timelib::after(1000, b.weak_from_this(), life::with(b, [](engine::DisplayObject& b) {
            engine::transition::to(b, {.props = {{"alpha", 0}}, .time = 300, .onComplete = life::with(b, [](engine::DisplayObject& b) {
                                           // With 1000 ms shown, a fade of 300 ms and a pause of
                                           // 700 to 1300 ms, a bubble pops in about every 2000 to
                                           // 2600 ms.
                                           greet(b.shared_from_this(), between(700, 1300));
                                       })});
        }));
    }));
}

}  // namespace

std::shared_ptr<feastViewModel> feastView::m() {
    return model<feastViewModel>();
}

void feastView::create(const engine::composer::Params& params) {
    // Must come before createMainView, which reads the house list and the visit counts. Without a
    // reply the model keeps what it had, and the screen is drawn from that.
    m()->mappingEnter(enterData(params));
    gMusic::rePlayBGM("feast");
    createMainView();
}

// Clears gMain first, so a second call replaces the screen instead of stacking another on it. The
// names given to the groups here are the paths that refOpenFeast and refreshHouse look up; a
// renamed group is skipped there without a message.
void feastView::createMainView() {
    common::cleanGroups(nodes.gMain.get(), 0);
    auto g = ui::newGroup(nodes.gMain.get().get());
    g->name = "mainGroup";
    // Set before the calls to refreshHouse and refOpenFeast below, as both return at once when
    // main_ is empty.
    main_ = g;
    fix::newImage(g.get(), "assets/image/feast/feast_title.png", 375, 56)->name = "imgTitle";

    auto host = fix::newImage(g.get(), "assets/image/feast/feast_host.png", 375, 330);
    host->name = "imgHost";
    gFunc::setTap(host, owned([this] {
                      gMusic::playEffect("button");
                      // The flag is read at the tap, not when the screen is built, so the same
                      // handler serves before and after a banquet has been opened.
                      if (m()->data.joinFeastInfo.isOpenFeast == 0) {
                          createHoldView();
                          return;
                      }
                      // The hall shows feastInfo and the guest list, so it is opened only after
                      // the reply has filled them.
                      m()->reqGoMyFeast(owned([this] { openHall(); }));
                  }),
                  1.05);
    auto decoration = ui::newGroup(g.get());
    decoration->name = "gRunning";
    // Created without text; refOpenFeast writes the words that fit the banquet's state.
    auto bubble = feast::bubble(g.get(), "gHostBubble", "", 375, 130);
    animations::upDownAction(bubble);

    auto side = [&](const std::string& name, const std::string& text, const std::string& figure, double x,
                    std::function<void()> onTap) {
        fix::newImage(g.get(), figure, x, 430)->name = name + "Figure";
        // Moves the bubble 12 towards the middle from its figure: the left one from 100 to 112,
        // the right one from 650 to 638.
        auto b = feast::bubble(g.get(), name, text, x < 375 ? x + 12 : x - 12, 250);
        animations::upDownAction(b);
        // Holds its own copy of onTap, because the parameter is gone by the time of a tap.
        gFunc::setTap(b, owned([onTap] {
            gMusic::playEffect("button");
            onTap();
        }));
    };
    side("gMessage", "消息", "assets/image/feast/feast_figure1.png", 100,
         [this] { m()->reqVisitMessage(owned([this] { createMessageView(); })); });
    side("gExchange", "积分兑换", "assets/image/feast/feast_figure2.png", 650,
         [this] { m()->reqIntoExchange(owned([this] { createExchangeView(); })); });

    auto houses = ui::newGroup(g.get());
    houses->name = "gHouses";
    refreshHouse();

    auto walkers = ui::newGroup(g.get());
    walkers->name = "gWalkers";

    createSearchBar(*g);
    gUI::button({.parent = g.get(), .name = "btnRank", .image = "assets/image/feast/feast_rank.png", .x = 680, .y = 140,
                 .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     m()->reqRankList(owned([this] { createFeastRankView(); }));
                 })});
    gUI::closeButton(g.get(), 690, 56)->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    // Stands last because it needs gRunning, gWalkers, gHostBubble and the bottom bar to exist
    // already.
    refOpenFeast();
}

// The bar along the bottom: the visits made and the search by player number.
void feastView::createSearchBar(engine::Group& main) {
    auto bottom = ui::newGroup(&main);
    bottom->name = "gBottom";
    fix::newImage(bottom.get(), "assets/image/feast/feast_bottom.png", 375, 1284)->name = "imgBottom";
    // The second segment stays empty here. refOpenFeast finds it as txtPart2 and fills in the
    // visits left and allowed.
    gUI::segments(bottom.get(), {.name = "txtSubNum", .x = 24, .y = 1284, .size = 24}, {"赴宴次数：", {"", "green"}});
    gUI::label(bottom.get(), {.name = "txtCaption", .text = "通过玩家编号查询宴会", .x = 212, .y = 1284, .size = 22,
                              .colour = "lightYellow"});
    gUI::button({.parent = bottom.get(), .name = "btnSearch", .text = "编号赴宴", .size = 26, .x = 630, .y = 1284,
                 .onRelease = owned(life::with(main, [this](engine::Group& g, const engine::Event&) {
                     gMusic::playEffect("button");
                     createSearchView(&g);
                 }))});
}

// Brings the main screen in line with isOpenFeast and the visit counts. It can be called at any
// time: without a main screen, or without the two decoration groups, it does nothing.
void feastView::refOpenFeast() {
    auto g = main_.lock();
    if (!g) return;
    auto running = std::dynamic_pointer_cast<engine::Group>(g->findPath("gRunning"));
    auto walkers = std::dynamic_pointer_cast<engine::Group>(g->findPath("gWalkers"));
    if (!running || !walkers) return;
    // Emptied before the state is looked at, so that a closed banquet loses its decoration and a
    // repeated call doesn't double it.
    common::cleanGroups(running, 0);
    common::cleanGroups(walkers, 0);
    // Shows the visits left before the visits allowed: with 5 allowed and 2 used the text is 3/5.
    if (auto sub = std::dynamic_pointer_cast<engine::Text>(g->findPath("gBottom/txtSubNum/txtPart2")))
        sub->setText(numlib::toText(m()->attendancesLeft()) + "/" + numlib::toText(m()->attendancesAllowed()));
    const bool open = m()->data.joinFeastInfo.isOpenFeast > 0;
    if (auto text = std::dynamic_pointer_cast<engine::Text>(g->findPath("gHostBubble/txtBubble")))
        text->setText(open ? "点击进入宴会" : "点击举办宴会");
    // Lanterns, greeters and walkers belong to an open banquet only; the texts above are set in
    // both states.
    if (!open) return;
    fix::newImage(running.get(), "assets/image/feast/feast_lanterns.png", 375, 250)->name = "imgLanterns";
    startGreeters(running.get());
    startWalkers(walkers.get());
}

void feastView::startWalkers(engine::Group* g) {
    // The first walker starts at y 400 to 550, and each further one 150 to 300 lower, so the fifth
    // is at 1750 at the lowest. All starts are thus below the door, as walk needs.
    double y = 250 + between(150, 300);
    for (int k = 1; k <= 5; ++k) {
        auto walker = gUI::createEffectSprite({.name = "walkFeast", .time = 1500, .loop = 0});
        // A sprite that could not be made is left out before y moves on, so the next walker takes
        // its place and no gap opens.
        if (!walker) continue;
        walker->name = "walker" + std::to_string(k);
        g->insert(walker);
        walk(walker, y);
        y += between(150, 300);
    }
}

void feastView::startGreeters(engine::Group* g) {
    static const char* kWords[] = {"欢迎光临", "恭迎老爷", "恭迎老爷", "欢迎光临"};
    for (int k = 0; k < 4; ++k) {
        // Places the four at x 205, 318, 431 and 544, evenly about the middle of the screen; the
        // outer pair and the inner pair use different pictures.
        const double x = 205 + 113.0 * k;
        const bool outer = k == 0 || k == 3;
        auto greeter = ui::newGroup(g);
        greeter->name = "greeter" + std::to_string(k + 1);
        greeter->x = x;
        greeter->y = 520;
        fix::newImage(greeter.get(), outer ? "assets/image/feast/feast_greeter1.png" : "assets/image/feast/feast_greeter2.png")
            ->name = "imgGreeter";
        auto bubble = feast::bubble(greeter.get(), "gSay", kWords[k], 0, -110, 20);
        // Hidden until its first delay is over. Each greeter draws a delay of its own, so the four
        // don't speak in step.
        bubble->isVisible = false;
        greet(bubble, between(500, 1000));
    }
}

// Rebuilds the whole grid from feastList rather than changing single houses, since buildHouse
// takes a house's place from the number of groups already in the grid.
void feastView::refreshHouse() {
    auto g = main_.lock();
    if (!g) return;
    auto grid = std::dynamic_pointer_cast<engine::Group>(g->findPath("gHouses"));
    if (!grid) return;
    common::cleanGroups(grid, 0);
    for (const auto& slot : m()->data.feastList) buildHouse(grid.get(), slot);
}

void feastView::buildHouse(engine::Group* grid, const feast::HouseSlot& slot) {
    // Counted before the new group is added, so the first house gets k = 1. The grid must be empty
    // when the first slot is built.
    const int64_t k = std::max<int64_t>(static_cast<int64_t>(grid->numChildren()) + 1, 1);
    auto group = ui::newGroup(grid);
    group->name = "house" + std::to_string(slot.slot);
    group->x = k % 2 == 1 ? kHouseLeft : kHouseRight;
    // Whole-number division puts two houses in a row: k = 1 and 2 give y 615, k = 3 and 4 give y
    // 870, with odd k on the left.
    group->y = kHouseTop + kHouseGap * static_cast<double>((k - 1) / 2);
    auto draw = [&](const feast::HouseEntry& e, const std::string& name) -> std::shared_ptr<engine::Group> {
        // A type of 0 or less means there is no house. The slot's group stays in the grid all the
        // same, so the houses after it keep their places.
        if (e.feastType <= 0) return nullptr;
        auto house = ui::newGroup(group.get());
        house->name = name;
        const bool official = e.feastType == 2;
        fix::newImage(house.get(), official ? "assets/image/feast/feast_house2.png" : "assets/image/feast/feast_house1.png")
            ->name = "imgHouse";
        fix::newImage(house.get(), official ? "assets/image/feast/feast_plate2.png" : "assets/image/feast/feast_plate1.png", 0, 92)
            ->name = "imgPlate";
        gUI::label(house.get(), {.name = "txtName", .text = e.name, .y = 92, .size = 22,
                                 .colour = official ? "deepYellow" : (e.flag == 1 ? "blue1" : "white"), .anchorX = 0.5});
        return house;
    };
    auto current = draw(slot.current, "gCurrent");
    if (current) {
        // The handler needs copies: slot refers into feastList, and the reply to reqIntoFeast
        // replaces that list before the callback runs.
        const auto e = slot.current;
        const int64_t number = slot.slot;
        gFunc::setTap(current, owned([this, e, number] {
            gMusic::playEffect("button");
            m()->reqIntoFeast({.userID = e.userID, .openTime = e.openTime, .deskID = number}, owned([this, number] {
                                  // The reply also brings a new house list. If the slot has no
                                  // name in it any more, the banquet ended between drawing and
                                  // tap, so the houses are redrawn and no hall is opened.
                                  if (m()->getIsFeastOver(number)) {
                                      refreshHouse();
                                      return;
                                  }
                                  openHall();
                              }));
        }));
    }
    // Without a departing house there is nothing to animate. The type check also makes sure that
    // draw returns a group below, which the transition needs.
    if (!slot.leaving || slot.leaving->feastType <= 0) return;
    // The slot changes hands: the old house slides out, the new one in, touches held meanwhile.
    auto leaving = draw(*slot.leaving, "gLeaving");
    gUI::toast("宴会正在刷新！");
    // Lies over the screen from now until the old house is gone, 200 ms of delay and 300 ms of
    // sliding later.
    auto blocker = ui::newMaskLayer(nodes.gTop.get().get(), 0.01);
    blocker->name = "houseBlocker";
    // Odd slots slide out to the left, to -500, and even ones to the right; the new house comes in
    // from the same side.
    const double side = slot.slot % 2 == 1 ? -kSlide : kSlide;
    if (current) current->isVisible = false;
    // Weak references, since the houses may be cleared while the slide is still running. If the
    // slot has no new house, this one is empty from the start.
    std::weak_ptr<engine::Group> weakCurrent = current;
    std::weak_ptr<engine::DisplayObject> weakBlocker = blocker;
    engine::transition::to(leaving, {.props = {{"x", side}}, .time = 300, .delay = 200,
                                     .onComplete = [weakCurrent, weakBlocker, side, leavingWeak = std::weak_ptr(leaving)] {
                                         // Must come before the early return below, or a slot that
                                         // ends up empty would leave the blocker over the screen.
                                         if (auto b = weakBlocker.lock()) common::cleanGroups(b, 1);
                                         if (auto l = leavingWeak.lock()) l->isVisible = false;
                                         auto c = weakCurrent.lock();
                                         if (!c) return;
                                         // Placed outside before it is shown, so that it doesn't
                                         // flash at its final place for a moment.
                                         c->x = side;
                                         c->isVisible = true;
                                         engine::transition::to(c, {.props = {{"x", 0}}, .time = 300});
                                     }});
}

namespace {
// What holding a banquet takes, each with the count at hand; true when all of it is there.
bool drawNeeds(engine::Group& panel, const userModel::AwardList& needs) {
    // Starts as true, so a banquet that asks for no items counts as affordable.
    bool held = true;
    for (std::size_t j = 0; j < needs.size(); ++j) {
        const auto& need = needs[j];
        const int64_t have = userModel::getCurNumber(need);
        // The fourth element of an entry is the amount asked for. With 3 at hand and 5 needed,
        // held turns false and stays so, and the label reads (3/5) in red.
        held = held && have >= need[3];
        auto icon = gUI::createIconWithNumNotTap(need);
        icon->name = "imgNeed" + std::to_string(j + 1);
        // The icon's own number is hidden because the label below shows it together with the
        // amount at hand.
        if (auto num = icon->findPath("txtNum")) num->isVisible = false;
        panel.insert(icon);
        icon->xScale = icon->yScale = 0.7;
        icon->x = 110 + 110.0 * static_cast<double>(j);
        icon->y = -5;
        gUI::label(&panel, {.name = "txtNeed" + std::to_string(j + 1),
                            .text = "(" + numlib::toText(have) + "/" + numlib::toText(need[3]) + ")",
                            .x = icon->x, .y = 52, .size = 22, .colour = have >= need[3] ? "green" : "red", .anchorX = 0.5});
    }
    return held;
}
}  // namespace

void feastView::createHoldView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "holdView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_box.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_holdTitle.png", 0, -420)->name = "imgTitle";
    feast::ingots(p, 0, -350);
    // Shared by the check box, which changes it, and the button handlers, which read it at the
    // tap. It starts at 1 to match the box, which starts ticked.
    auto isOpen = dialog->keep(std::make_shared<int64_t>(1));
    const auto rows = feastViewModel::baseRows();
    // The dialog has room for two rows, at y -170 and 160; further configured kinds are not shown.
    for (std::size_t k = 0; k < rows.size() && k < 2; ++k) {
        const auto& row = rows[k];
        auto panel = ui::newGroup(p);
        panel->name = "row" + std::to_string(k + 1);
        panel->y = -170 + 330.0 * static_cast<double>(k);
        fix::newImage(panel.get(), "assets/image/feast/feast_row.png")->name = "imgRow";
        fix::newImage(panel.get(), "assets/image/feast/feast_kind" + std::to_string(row.feastType == 2 ? 2 : 1) + ".png", -200, -10)
            ->name = "imgKind";
        gUI::outlined(panel.get(), {.name = "txtName", .text = row.name, .x = -200, .y = -120, .size = 30, .colour = "deepYellow",
                                    .anchorX = 0.5});
        gUI::outlined(panel.get(), {.name = "txtSeats", .text = numlib::toText(row.seatNum) + "席", .x = -200, .y = 100,
                                    .size = 30, .colour = "yellow", .anchorX = 0.5});
        gUI::segments(panel.get(), {.name = "txtGold", .x = -60, .y = -100, .size = 26}, {"举办花费：", {numlib::toText(row.holdGold), "yellow"}, "元宝"});
        gUI::label(panel.get(), {.name = "txtCondition", .text = "举办条件：", .x = -60, .y = -40, .size = 26});
        // Worked out once, when the row is drawn, and kept by the button's handler. Gold, in
        // contrast, is compared at the tap.
        const bool held = drawNeeds(*panel, row.holdFormat);
        if (row.feastType == 1) {
            auto box = feast::checkBox(panel.get(), "gPublic", "公开宴会", -60, 120, true, dialog->bind([isOpen](bool on) {
                                           *isOpen = on ? 1 : 0;
                                       }));
            (void)box;
        }
        // The handler belongs to a button inside the dialog, so a strong reference here would make
        // the dialog hold itself.
        std::weak_ptr<gUI::Dialog> weak = dialog;
        gUI::button({.parent = panel.get(), .name = "btnHold", .text = "举办", .size = 28, .x = 190, .y = 118,
                     .onRelease = dialog->bind([this, row, held, isOpen, weak](const engine::Event&) {
                         gMusic::playEffect("button");
                         // Missing items are reported before missing gold, so the way to the
                         // recharge screen opens only when gold is all that is lacking.
                         if (!held) {
                             gUI::toast("未满足举办条件");
                             return;
                         }
                         if (userModel::data.gold < row.holdGold) {
                             gUI::gotoRecharge();
                             return;
                         }
                         m()->reqOpenFeast({.feastType = row.feastType, .costGold = row.holdGold, .costProp = row.holdFormat,
                                            .isOpen = *isOpen},
                                           owned([this, weak, type = row.feastType] {
                                               if (auto d = weak.lock()) d->closeNow();
                                               openHall();
                                               showFeastReady(type);
                                               refOpenFeast();
                                           }));
                     })});
    }
    dialog->closeOn(gUI::closeButton(p, 320, -430));
}

std::shared_ptr<engine::Group> feastView::showFeastReady(int64_t feastType) {
    gMusic::playEffect("miracle");
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "feastReady", .maskAlpha = 0.5, .maskCloses = true,
                                   .popOut = false, .closeSound = "", .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_readyBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_ready.png", 0, -90)->name = "imgReady";
    // Only type 2 gets the official name; any other value is worded as a family banquet.
    const std::string kind = feastType == 2 ? "官宴" : "家宴";
    gUI::label(p, {.name = "txtReady", .text = "    老爷，【" + kind + "】已经准备就绪，快快邀请亲朋好友通过编号前来赴宴吧~", .x = -275,
                   .y = 60, .size = 26, .colour = "yellow", .width = 550});
    gUI::segments(p, {.name = "txtNumber", .y = 170, .size = 26, .anchorX = 0.5},
                  {"玩家编号：", {numlib::toText(userModel::data.userID), "green"}});
    // A tap on the panel itself closes the dialog as well, in addition to one on the mask around
    // it.
    gFunc::touchRelease(p->shared_from_this(), dialog->bind(life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); })));
    return dialog;
}

REGISTER_SCREEN("map.feastView", feastView, feastViewModel, .layout = "assets/json/feast/feastView.json", .enter = "190100",
                .modelLife = ModelLife::Run);

}  // namespace scene::map
