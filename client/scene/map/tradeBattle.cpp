// The contest of a trade: the two sides' silver counting to what the server left them, coins
// pouring onto the balance's pans, the beam swinging and settling to the heavier side; then the
// result panel of a trade or a one-key run.
#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/tradeView.h"
#include "scene/map/tradeViewModel.h"
#include "tools/animations.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::map {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Both boxes share kBoxY, and coins appear 90 lower at kCoinY. Each side's x places its box and
// also centres the spread of its coins.
constexpr double kBoxY = 170, kCoinY = 260, kMyX = 150, kCityX = 600;
constexpr double kLeftPanX = 165, kRightPanX = 585, kPanY = 1014;

void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

// One landing place for a coin, in the pan group's own coordinates, so a landed coin moves with
// the pan. birth is a sideways offset from the owner's box, -50 to 50, which spreads the points
// where the coins appear.
struct Spot {
    double x, y;
    double birth;
};

// One step of the balance. direction 1 lowers the left pan and 2 the right; sTime is in
// milliseconds and angle in degrees. lOffset and rOffset correct the pans' x, and moveScales adds
// 13 more to the correction of the rising pan. isEnd marks the step that hands over to onEnd.
struct Swing {
    int direction;
    double sTime, angle;
    bool isEnd = false;
    double lOffset = 0, rOffset = 0;
};

// The two ordinary swings mirror each other: 3 degrees in 350 ms, with a correction of 10 on the
// pan that sinks.
constexpr Swing kToRight{2, 350, 3, false, 0, 10};
constexpr Swing kToLeft{1, 350, -3, false, -10, 0};

// What the delayed steps of one contest share; each first checks that the overlay is there.
struct Contest;
void swingOn(const std::shared_ptr<Contest>& c);

struct Contest {
    // Weak because pending transitions and timers hold the Contest; a strong pointer here would
    // keep the overlay in memory until the last of them ended.
    std::weak_ptr<engine::Group> overlay;
    engine::GroupPtr pans[2];  // the player's (left), the city's (right)
    engine::ObjectPtr beam;
    std::vector<Spot> spots[2];
    std::vector<Swing> swings;  // the swings in order, the final tilt last
    // Index of the swing to start next. Only one chain of swings may run, since a second would
    // take its steps from this same index.
    std::size_t nextSwing = 0;
    std::function<void()> onEnd;

    bool alive() const {
        auto o = overlay.lock();
        return o && !o->isDead();
    }
};

// One movement of the balance: the beam turns to the angle, the pans follow it; when the left
// pan's move ends the next swing starts (or, after the final tilt, the result panel opens).
void moveScales(const std::shared_ptr<Contest>& c, Swing sw) {
    // sw is a copy, so the corrections added below do not pile up in the planned swings.
    double dx = 0;
    if (sw.direction == 1) {
        // For kToLeft the angle is -3, so dx = 232 - 214 * 0.9986 = 18.3 and dy = 220 * -0.0523 =
        // -11.5. The left pan goes to x 8.3, y 11.5 and sinks; the right goes to x 5.3, y -14.5
        // and rises.
        dx = 232 - 214 * std::cos(sw.angle * kPi / 180);
        sw.rOffset -= 13;
    } else {
        // The sign is dropped here, so a swing to the right may be given with either one: the -12
        // tilt of planSwings turns the beam by +12.
        sw.angle = std::abs(sw.angle);
        dx = -(232 - 214 * std::cos(sw.angle * kPi / 180));
        sw.lOffset += 13;
    }
    const double dy = 220 * std::sin(sw.angle * kPi / 180);
    if (c->beam) engine::transition::to(c->beam, {.props = {{"rotation", sw.angle}}, .time = sw.sTime});
    if (!c->alive()) return;
    engine::transition::to(c->pans[1], {.props = {{"x", dx + sw.rOffset}, {"y", dy - 3}}, .time = sw.sTime});
    // Both pans take the same time, so only this one carries the continuation. If both did, every
    // swing would take two steps from the list.
    engine::transition::to(c->pans[0], {.props = {{"x", dx + sw.lOffset}, {"y", -dy}}, .time = sw.sTime,
                                        .onComplete = [c, end = sw.isEnd] {
                                            if (!c->alive()) return;
                                            if (end) {
                                                if (c->onEnd) c->onEnd();
                                                return;
                                            }
                                            swingOn(c);
                                        }});
}

// One trader's box: the name, the brains and the money counter running from what they had to
// what they have.
struct Side {
    const char* name;
    double x;
    int box;
    std::string who;
    int64_t brains, from, to;
};

void drawSide(engine::Group* g, const Side& s, int k, double time) {
    auto side = engine::display::newGroup(g);
    side->name = s.name;
    named(fix::newImage(side.get(), "assets/image/scene/trade/box/box" + std::to_string(s.box) + ".png", s.x, kBoxY),
          "imgBox");
    gUI::outlined(side.get(), {.name = "txtName", .text = s.who, .x = s.x, .y = kBoxY - 39, .size = 24,
                               .colour = "yellow", .anchorX = 0.5});
    gUI::outlined(side.get(), {.name = "txtBrains", .text = "智力：" + numlib::Y(s.brains), .x = s.x, .y = kBoxY - 6,
                               .size = 20, .anchorX = 0.5});
    const double counterX = s.x - 30 + (k == 1 ? 2 : 0);
    gUI::outlined(side.get(), {.name = "txtMoneyLabel", .text = "银两：", .x = counterX, .y = kBoxY + 27, .size = 20,
                               .anchorX = 1});
    auto counter = gUI::outlined(side.get(), {.name = "txtMoney", .text = numlib::Y(s.from), .x = counterX,
                                              .y = kBoxY + 27, .size = 20, .colour = "yellow"});
    // The counters run linearly in whole numbers and settle on the short form of the end value.
    animations::changeValue(counter, {.fromValue = static_cast<double>(s.from), .toValue = static_cast<double>(s.to),
                                      .time = time,
                                      .onChange = life::with(counter, [](ui::StrokeText& t, const animations::ValueEvent& e) {
                                          t.setText(std::to_string(static_cast<int64_t>(std::floor(e.value))));
                                      }),
                                      .onComplete = life::with(counter, [end = s.to](ui::StrokeText& t, const animations::ValueEvent&) {
                                          t.setText(numlib::Y(end));
                                      })});
}

// The scales: the stand, the pans, the beam, and each pan's 30 spots: the 25 lower ones
// shuffled, the 5 top ones after them in order.
void buildScales(engine::Group* g, Contest& c, std::mt19937& random) {
    named(fix::newImage(g, "assets/image/scene/trade/other/mid.png", 375, 1027), "imgStand");
    const char* panNames[2] = {"gLeftPan", "gRightPan"};
    const char* panImages[2] = {"assets/image/scene/trade/other/left.png", "assets/image/scene/trade/other/right.png"};
    const double panX[2] = {kLeftPanX, kRightPanX};
    for (int k = 0; k < 2; ++k) {
        c.pans[k] = engine::display::newGroup(g);
        c.pans[k]->name = panNames[k];
        named(fix::newImage(c.pans[k].get(), panImages[k], panX[k], kPanY), "imgPan");
    }
    if (auto beam = fix::newImage(g, "assets/image/scene/trade/other/up.png")) {
        beam->name = "imgBeam";
        // The anchor is the pivot, 58 of 119 across and 30 of 256 down the image, so x and y below
        // place the pivot and the rotation turns the beam about it.
        beam->anchorX = 58.0 / 119;
        beam->anchorY = 30.0 / 256;
        beam->x = 370;
        beam->y = 777;
        c.beam = beam;
    }
    for (int k = 0; k < 2; ++k) {
        std::vector<std::pair<double, double>> lower = tradeViewModel::getAdjustPos(false);
        tradeViewModel::disruptionOfOrder(lower, random);
        // The top spots go last, so they are filled only by coins 26 to 30, which fall on the
        // winner's pan in the wide contest alone. Shuffling them in with the others would leave
        // coins lying on gaps.
        for (const auto& top : tradeViewModel::getAdjustPos(true)) lower.push_back(top);
        for (const auto& [ox, oy] : lower) {
            // Drawn once per spot, so a coin and its companion start from nearly the same point.
            const double birth = static_cast<double>(std::uniform_int_distribution<int>(-50, 50)(random));
            c.spots[k].push_back({panX[k] + ox, kPanY + oy, birth});
        }
    }
}

// Starts the next planned swing. The index moves on before the movement begins, and a closed
// overlay or a finished list ends the chain quietly.
void swingOn(const std::shared_ptr<Contest>& c) {
    if (!c->alive() || c->nextSwing >= c->swings.size()) return;
    moveScales(c, c->swings[c->nextSwing++]);
}

// The two sides, each count running for as long as its pan takes to settle.
void drawSides(engine::Group* g, const json& city, int64_t myLastMoney, int64_t myMoney, int64_t cityMoneyAfter,
               int status) {
    // The starting amount is the table's, while the amount after the contest is handed in; a row
    // without money counts from 0.
    const int64_t cityMoney = modelTables::intField(&city, "money").value_or(0);
    const Side sides[2] = {
        {"gUser", kMyX, 5, userModel::data.nickName, userModel::getBrains(), myLastMoney, myMoney},
        {"gCity", kCityX, 6, modelTables::textField(&city, "levelName"), modelTables::intField(&city, "brains").value_or(0),
         cityMoney, cityMoneyAfter}};
    const bool wide = status == 1 || status == 3;
    // Status 1 and 2 give the player the longer count, the others the city. In the wide contest
    // the winner's last coin lands at 1250 + 30 * 30 + 100 + 500 = 2750 ms and the loser's at 1250
    // + 11 * 30 + 600 = 2180, so the counts stop 60 ms before them.
    const double times[2] = {status <= 2 ? (wide ? 2690.0 : 3000.0) : (wide ? 2120.0 : 2400.0),
                             status <= 2 ? (wide ? 2120.0 : 2400.0) : (wide ? 2690.0 : 3000.0)};
    for (int k = 0; k < 2; ++k) drawSide(g, sides[k], k, times[k]);
}

// The beam's swings, toward the winner's pan W last, then its tilt.
void planSwings(Contest& c, bool wide, int W) {
    // W is a pan index, 0 for the left and 1 for the right, and toW is the swing that lowers that
    // pan.
    const Swing toW = W == 0 ? kToLeft : kToRight, toL = W == 0 ? kToRight : kToLeft;
    Swing tilt;
    if (wide) {
        // Four swings of 350 ms and a tilt of 300 make 1700 ms.
        c.swings = {toW, toL, toW, toL};
        tilt = W == 0 ? Swing{1, 300, -12, true} : Swing{2, 300, -12, true};
    } else {
        // Six swings of 350 ms and a tilt of 220 make 2320 ms. The last swing already leans to W,
        // and the tilt takes it further the same way.
        c.swings = {toL, toW, toL, toW, toL, toW};
        tilt = W == 0 ? Swing{1, 220, -10, true} : Swing{2, 220, 10, true};
    }
    c.swings.push_back(tilt);
}

// A coin on pan's plate, hidden and small until it falls.
std::shared_ptr<engine::Image> newCoin(Contest& c, int pan, double x, double y, const std::string& name) {
    auto coin = fix::newImage(c.pans[pan].get(), "assets/image/res/2.png", x, y);
    named(coin, name);
    if (coin) {
        coin->alpha = 0;
        coin->xScale = coin->yScale = 0.5;
    }
    return coin;
}

// One coin (and, for odd i, its companion) falling from the owner's box onto spot i of pan;
// `landed` runs as the first one lands.
void dropCoin(Contest& c, int pan, int i, double origin, double delay, std::mt19937& random, std::function<void()> landed) {
    // i counts from 1 and must not pass the number of spots, 30 a pan.
    const Spot& spot = c.spots[pan][static_cast<std::size_t>(i - 1)];
    const double ox = origin + spot.birth;
    auto coin = newCoin(c, pan, ox, kCoinY, "coin");
    if (!coin) return;
    // Coins follow one another by delay. With a delay of 90, coin 3 starts to show at 270 ms,
    // begins its fall at 370 and lands at 870.
    const double at = delay * i;
    engine::transition::to(coin, {.props = {{"alpha", 1}}, .time = 100, .delay = at});
    engine::transition::to(coin, {.props = {{"x", spot.x}, {"y", spot.y + 100}}, .time = 500, .delay = at + 100,
                                  .onComplete = std::move(landed)});
    // The companion starts and lands 5 higher, so it lies on top of the first coin. It carries no
    // callback, which keeps the sound to one for each i.
    if (i % 2 == 1) {
        const double jitter = static_cast<double>(std::uniform_int_distribution<int>(-2, 2)(random));
        if (auto twin = newCoin(c, pan, ox + jitter, kCoinY - 5, "coinTwin")) {
            engine::transition::to(twin, {.props = {{"alpha", 1}}, .time = 100, .delay = at});
            engine::transition::to(twin, {.props = {{"x", spot.x}, {"y", spot.y + 95}}, .time = 500, .delay = at + 100});
        }
    }
}

// Four icons a row, 130 apart from x 178 of the screen; fewer are centred 15 apart.
engine::GroupPtr awardIcons(const userModel::AwardList& award) {
    auto content = engine::display::newGroup();
    const std::size_t n = award.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto icon = gUI::createIconWithNum(award[i]);
        content->insert(icon);
        icon->name = "icon" + std::to_string(i + 1);
        const double w = std::max(100.0, icon->contentBounds().width());
        // Three icons up to 100 wide stand at x 260, 375 and 490. From four on the columns are
        // fixed at 178, 308, 438 and 568, and a fifth icon starts the second row at y 195.
        icon->x = n < 4 ? (static_cast<double>(i) - (static_cast<double>(n) - 1) / 2) * (w + 15) + 375
                        : 178 + static_cast<double>(i % 4) * 130;
        icon->y = 65 + static_cast<double>(i / 4) * 130;
    }
    return content;
}

}  // namespace

// The contest's timeline after its parts are drawn: the coins' fall and the scales' swings share
// their timings, so they stay together here.
void tradeView::createTradeBattle(const json& reply, const json& city, int64_t myLastMoney,
                                  std::function<void()> onComplete) {
    (void)reply;
    auto model = m();
    const auto& d = model->data;
    auto overlay = gUI::openOverlay({.parent = view().get(), .name = "tradeBattle", .owner = owner()});
    auto* g = overlay->panel.get();
    named(fix::newImage(g, "assets/image/scene/trade/bg/bg2.jpg", 375, 667), "imgBg");
    named(fix::newImage(g, "assets/image/scene/trade/other/contest_title.png", 375, 60), "imgTitle");
    if (auto vs = fix::newImage(g, "assets/image/scene/multiListRank/other/vs.png", 375, 180)) {
        vs->name = "imgVs";
        vs->xScale = vs->yScale = 0.9;
    }
    const int64_t cityMoney = modelTables::intField(&city, "money").value_or(0);
    // Worked out from the same table amount that drawSides counts from. Odd statuses are the wide
    // contest, with more coins for the winner and fewer, larger movements.
    const int status = tradeViewModel::getAnimationsStatus(d.isWin, myLastMoney, cityMoney);
    const bool wide = status == 1 || status == 3;
    drawSides(g, city, myLastMoney, d.myMoney, d.cityMoneyAfter, status);

    auto c = std::make_shared<Contest>();
    c->overlay = overlay;
    buildScales(g, *c, contestRandom);

    const int resultType = d.isWin == 1 ? 1 : 2;
    const int64_t levelNum = modelTables::intField(&city, "levelNum").value_or(0);
    const std::string levelName = modelTables::textField(&city, "levelName");
    // City, result and award are copied into onEnd, which runs only after the contest has played.
    const userModel::AwardList award = d.awardWin;
    auto closeOverlay = life::with(overlay, [](gUI::Dialog& o) { o.closeNow(); });
    // The result panel opens over the contest. Closing it first takes the overlay away and then
    // runs onComplete, so whatever the caller starts there, such as the boat's voyage, is seen on
    // the map.
    c->onEnd = owned([this, resultType, levelNum, levelName, award, closeOverlay, onComplete] {
        createTradeResult(resultType, levelNum, levelName, award, owned([closeOverlay, onComplete] {
                              closeOverlay();
                              if (onComplete) onComplete();
                          }));
    });

    // W is the pan that wins and L the other; both index pans, spots and origins.
    const int W = status <= 2 ? 0 : 1, L = 1 - W;
    planSwings(*c, wide, W);

    const double origins[2] = {kMyX, kCityX};
    auto* self = this;
    // Every coin that lands plays the sound, but only one call may pass startsSwings, or two
    // chains would share nextSwing. The overlay is checked both before the drop and at the
    // landing.
    auto drop = [self, c, origins](int pan, int i, double delay, bool startsSwings) {
        if (!c->alive()) return;
        dropCoin(*c, pan, i, origins[pan], delay, self->contestRandom, self->owned([self, c, startsSwings] {
                     if (!c->alive()) return;
                     gMusic::playEffect("goldDrop");
                     if (startsSwings) swingOn(c);
                 }));
    };
    if (wide) {
        // The winner's first coin lands at 90 + 600 = 690 ms and sets the scales moving.
        drop(W, 1, 90, true);
        for (int i = 2; i <= 9; ++i) {
            drop(W, i, 90, false);
            drop(L, i, 90, false);
        }
        // The rest come faster. Their delays still count from i, so coin 10 shows at 1250 + 10 *
        // 30 = 1550 ms; the loser gets just two more while the winner's pan fills all 30 spots.
        timelib::after(1250, owner(), owned([c, drop, W, L] {
            if (!c->alive()) return;
            for (int i = 10; i <= 30; ++i) {
                drop(W, i, 30, false);
                if (i <= 11) drop(L, i, 30, false);
            }
        }));
    } else {
        // The winner gets 25 coins and the loser 19. They land up to 3100 and 2500 ms, 100 after
        // the counters stop.
        for (int i = 1; i <= 25; ++i) {
            drop(W, i, 100, i == 1);
            if (i < 20) drop(L, i, 100, false);
        }
    }
}

// iType 1 is a won trade, 2 a lost one and 3 a one-key run. iWave is the city's number for type 1
// and the count of cities for type 3. The listener runs as the dialog's onClose, so the caller's
// next step waits for the player.
void tradeView::createTradeResult(int iType, int64_t iWave, const std::string& name, const userModel::AwardList& award,
                                  std::function<void()> listener) {
    const auto& d = m()->data;
    // iType indexes the three banners below, so it is kept within 1 to 3.
    iType = std::clamp(iType, 1, 3);
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "tradeResult", .maskAlpha = 0.6, .maskCloses = true,
                                   .owner = owner(), .onClose = std::move(listener)});
    auto* p = dialog->panel.get();
    p->y -= 100;
    auto bg = fix::newImageRect(p, iType == 2 ? "assets/image/bg/bg56.png" : "assets/image/bg/bg57.png", 600, 330);
    named(bg, "imgResultBg");
    const char* banners[] = {"assets/image/tip/tip25.png", "assets/image/tip/tip24.png", "assets/image/tip/tip154.png"};
    auto banner = fix::newImage(p, banners[iType - 1]);
    named(banner, "imgBanner");
    // A tap on the panel's face passes to the mask beneath, which closes it; the icons open
    // their awards.
    if (iType == 2) {
        // A loss keeps the plain 330-high panel and shows neither silver, score nor award.
        if (banner) banner->y = -165;
        gMusic::playEffect("fight_fail");
        gUI::label(p, {.name = "txtResult", .text = "请官老爷再接再厉哦", .y = 10, .size = 30, .colour = "yellow",
                       .anchorX = 0.5});
        return;
    }
    gMusic::playEffect("fight_success");
    // The silver spent and the score are read from the model, unlike the award, which the caller
    // passes in.
    auto spent = gUI::label(p, {.name = "txtSpent", .text = "大人消耗 " + numlib::Y(d.useMoney) + " 银两", .size = 26,
                                .anchorX = 0.5});
    const std::string line = iType == 1 ? "成功通商 " + std::to_string(iWave) + "." + name
                                        : "成功通商" + std::to_string(iWave) + "个国家，获得以下奖励";
    auto result = gUI::label(p, {.name = "txtResult", .text = line, .size = 28, .colour = "yellow", .anchorX = 0.5});
    auto score = gUI::label(p, {.name = "txtScore", .text = "通商分数+" + std::to_string(d.awardScore), .size = 26,
                                .colour = "green", .anchorX = 0.5});
    auto content = awardIcons(award);
    const std::size_t n = award.size();
    double iconsH = 0;
    // Rows are rounded up: 5 icons make (5 + 3) / 4 = 2 rows, 260 high, so the panel is 590 high
    // and its top is at -295. Beyond 500 the list stops growing and scrolls.
    if (n > 0) iconsH = 130 * static_cast<double>((n + 3) / 4);
    const double h = std::min(iconsH, 500.0);
    const double bgH = 330 + h;
    if (bg) bg->setHeight(bgH);
    const double top = -bgH / 2;
    if (banner) banner->y = top;
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        p->insert(burst);
        burst->y = top;
        burst->name = "particle";
    }
    spent->y = top + 95;
    result->y = top + 150;
    score->y = top + 205;
    // Without awards the panel stays at its base height and needs no list.
    if (n == 0) return;
    auto scroll = ui::newCusScrollView({.width = 600, .height = h, .horizontalScrollDisabled = true,
                                        .verticalScrollDisabled = iconsH <= 300});
    scroll->name = "awardScroll";
    p->insert(scroll);
    scroll->y = top + 250 + h / 2;
    content->x = -75;  // screen x 178 onto the 600-wide area centred on 375
    scroll->insert(content);
}

}  // namespace scene::map
