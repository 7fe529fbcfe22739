/*
 * Draws the voyage map: a long strip of pages seen through a screen-sized window, with the houses
 * of one page and a boat that sails between them. The strip's y is the scroll position, and shown_
 * is the city that decides which page is drawn and where the boat lies, so it must be set before
 * the map, houses or boat are placed. Tapping the current house opens its dialog, whose fight
 * leads to the contest; a win then redraws the houses and sends the boat on. A one-key run instead
 * ends in refreshAll, which places everything anew.
 */
#include "scene/map/tradeView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/ladderPanels.h"
#include "scene/map/tradeViewModel.h"
#include "tools/animations.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::map {

namespace {

constexpr double kScreenH = 1334;
constexpr double kPage = tradeViewModel::kPageHeight;
// Sailing time by distance: a leg of 100 points takes 700 ms.
constexpr double kMsPerPoint = 7;
constexpr double kScrollMs = 1000;
// Minus half the screen height, because children of the window count from its centre. A point y of
// the strip thus shows at screen y plus the view offset.
constexpr double kStripY = -667;  // the strip's y at view offset 0, inside its window
constexpr double kLastPageRedrawMs = 3700;

void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

// Division rounding down for negative a too, with b positive: floorDiv(-1, 20) is -1, where plain
// division gives 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The page a city lies on, counting at most 200 cities.
int64_t pageOf(int64_t city) {
    // Counted from 0, with twenty cities a page: city 20 is on page 0, 21 on page 1, and 200 or
    // more on page 9.
    return floorDiv(std::clamp<int64_t>(city, 1, tradeViewModel::kMaxCities) - 1, tradeViewModel::kPerPage);
}

// An image number from a table: a whole number in range, else none.
std::optional<int64_t> imageNumber(const json* row, const char* field) {
    // The number becomes part of an image path, so a missing or out-of-range value yields no image
    // at all.
    const auto v = modelTables::intField(row, field);
    if (!v || *v < 1 || *v > 9999) return std::nullopt;
    return v;
}

std::shared_ptr<engine::Sprite> newBoat(engine::Group* parent) {
    engine::SheetOptions options{.sheetContentWidth = 128, .sheetContentHeight = 256};
    for (const auto& f : tradeViewModel::getBoatSheetInfo())
        options.frames.push_back({.x = f.x, .y = f.y, .width = f.width, .height = f.height});
    auto sheet = engine::display::newImageSheet("assets/image/scene/trade/boat/boat.png", options);
    // The sequence is the facing: frames 1 to 5 show facings 1, 2, 4, 3 and 0.
    const std::pair<const char*, int> facings[] = {{"0", 5}, {"1", 1}, {"2", 2}, {"3", 4}, {"4", 3}};
    // Each sequence is a single still frame named by its facing, so a leg's state can be passed to
    // setSequence as text.
    std::vector<engine::SpriteSequence> sequences;
    for (const auto& [name, frame] : facings) sequences.push_back({.name = name, .frames = {frame}});
    return engine::display::newSprite(parent, sheet, sequences);
}

}  // namespace

std::shared_ptr<tradeViewModel> tradeView::m() const {
    return model<tradeViewModel>();
}

// How far the strip has moved down from its start; one screen further along the voyage is 1334
// more.
double tradeView::viewOffset() const {
    return strip_ ? strip_->y - kStripY : 0;
}

void tradeView::create(const engine::composer::Params& params) {
    // The model takes in the reply first, because createMainView reads the current city and the
    // prices' threshold from it.
    m()->mappingEnter(enterData(params));
    if (layout()) layout()->name = "trade";
    createMainView();
    gMusic::rePlayBGM("raid");
}

void tradeView::createMainView() {
    auto* frame = nodes.gFrame.get().get();
    named(fix::newImage(frame, "assets/image/scene/trade/other/top.png", 375, 75), "imgTopBorder");
    named(fix::newImage(frame, "assets/image/scene/trade/other/bottom.png", 375, 1314), "imgBottomBorder");
    named(fix::newImage(frame, "assets/image/scene/trade/other/title.png", 375, 40), "imgTitle");
    gUI::button({.parent = frame, .name = "btnRank", .image = "assets/image/scene/trade/other/btn_rank.png",
                 .text = "排行", .size = 26, .x = 80, .y = 200, .onRelease = owned([this](const engine::Event&) {
                     gMusic::playEffect("button");
                     m()->reqRank(owned([this](const gNet::Reply& r) { createTradeRank(r); }));
                 })});
    refreshTop();
    if (auto rule = gUI::createRuleBtn(9)) {
        frame->insert(rule);
        rule->name = "btnRule";
        rule->x = 670;
        rule->y = 200;
    }
    auto hint = gUI::outlined(frame, {.name = "txtOneKeyHint",
                                      .text = "*单日最高通商胜利" + std::to_string(m()->data.oneKeyNeedWave) +
                                              "场解锁一键通商",
                                      .x = 730, .y = 1314, .size = 22, .colour = "yellow", .anchorX = 1});
    hint_ = hint;

    // The strip's window clips it to the screen; its children sit about the window's centre.
    auto window = engine::display::newContainer(nodes.gMap.get().get(), 750, kScreenH, 375, kScreenH / 2);
    window->name = "gWindow";
    strip_ = engine::display::newGroup(window.get());
    strip_->name = "gStrip";
    // Undoes the window's centring across, so children of the strip use screen x from 0 to 750.
    strip_->x = -375;
    // Two background images serve the whole voyage; coverPages moves them to the pages in use.
    for (int k = 0; k < 2; ++k) {
        bg_[k] = fix::newImage(strip_.get(), "assets/image/scene/trade/bg/bg1.jpg", 375, 0);
        named(bg_[k], "imgPage" + std::to_string(k + 1));
    }
    coverPages(0);
    named(fix::newImage(strip_.get(), "assets/image/scene/trade/bg/bg3.jpg", 375, 1552), "imgShore");
    // Set ahead of placeVoyageMap, which scrolls to shown_.
    shown_ = restCity();
    placeVoyageMap();

    boat_ = newBoat(strip_.get());
    named(boat_, "boat");
    houses_ = engine::display::newGroup(strip_.get());
    houses_->name = "gHouse";
    auto oneKey = gUI::button({.parent = frame, .name = "btnOneKey", .image = "assets/image/scene/trade/other/btn_onekey.png",
                               .text = "一键通商", .size = 26, .x = 100, .y = 1290,
                               .onRelease = owned([this](const engine::Event&) {
                                   gMusic::playEffect("button");
                                   if (refused()) return;
                                   m()->reqEnterOneKey(owned([this] { createOneKeyView(owned([this] { refreshAll(); })); }));
                               })});
    // Hidden until refreshHouse finds that the one-key trade is earned. Button, hint and house
    // group must all exist before that call, since it uses them unchecked.
    oneKey->isVisible = false;
    oneKey_ = oneKey;
    refreshHouse();
    // Comes after refreshHouse, which settles shown_, the city the boat is placed at.
    refreshBoatState();
    gUI::button({.parent = frame, .name = "btnBack", .image = "assets/image/button/btn_back.png", .x = 690, .y = 60,
                 .onRelease = [](const engine::Event&) {
                     gMusic::playEffect("button");
                     gUI::homeORmap();
                 }});
}

// Empties the bar and builds it again, so it has to be called after each change of money.
void tradeView::refreshTop() {
    auto* top = nodes.gTop.get().get();
    while (top->numChildren() > 0) top->child(top->numChildren())->removeSelf();
    named(fix::newImage(top, "assets/image/scene/trade/other/bar.png", 375, 120), "imgBar");
    gUI::outlined(top, {.name = "txtBrains", .text = "智力：" + numlib::Y(userModel::getBrains()), .x = 60, .y = 120,
                        .size = 26});
    gUI::outlined(top, {.name = "txtMoney", .text = "银两：" + numlib::Y(userModel::data.money), .x = 400, .y = 120,
                        .size = 26});
}

// Puts the two backgrounds on page first and the one after it. Pages stack upward, so a higher
// page has a smaller y.
void tradeView::coverPages(int64_t first) {
    for (int k = 0; k < 2; ++k) {
        bgPage_[k] = first + k;
        if (bg_[k]) bg_[k]->y = -kPage * static_cast<double>(first + k);
    }
}

void tradeView::placeVoyageMap() {
    const auto& d = m()->data;
    const int64_t c = std::clamp<int64_t>(shown_, 1, tradeViewModel::kMaxCities);
    // A scroll still running would overwrite the y set next.
    engine::transition::cancel(strip_.get());
    // Ten cities fill one screen: city 15 gives floorDiv(14, 10) = 1, an offset of 1334. Before
    // the first win the view sits 400 lower, to show the shore.
    strip_->y = kStripY + (d.curMap == 1 ? -400 : kScreenH * static_cast<double>(floorDiv(c - 1, 10)));
    if (d.curMap <= 20)
        coverPages(0);
    else if (d.curMap <= 40)
        coverPages(1);
    else
        coverPages(pageOf(c) - 1);
    cullHouses();
}

// Shows a house only when its whole span lies on the screen and its city is not ahead. It runs
// after a redraw and at the end of a scroll, not during one. Houses already removed are skipped
// through their weak pointers.
void tradeView::cullHouses() {
    const double v = viewOffset();
    for (const auto& h : houseSpans_)
        if (auto g = h.group.lock()) g->isVisible = h.shown && h.top + v >= 0 && h.bottom + v <= kScreenH;
}

void tradeView::scrollTo(double offset, double ms) {
    engine::transition::to(strip_, {.props = {{"y", kStripY + offset}}, .time = ms,
                                    .onComplete = owned([this] { cullHouses(); })});
}

void tradeView::advanceVoyageMap() {
    // The city just passed, as the model has already moved on to the next.
    const int64_t n = m()->data.curMap - 1;
    // Brings the view up from the shore position, -400, to the first screen.
    if (n == 1) scrollTo(0, kScrollMs);
    // The backgrounds move before the scroll starts, so the next page is there to scroll onto.
    // After city 60 they cover pages 2 and 3; after 20 no move is needed, as pages 0 and 1 are
    // already covered.
    if (n % 20 == 0 && n > 25) coverPages(n / 20 - 1);
    // After city 10 the view goes to 1334, the same place placeVoyageMap gives for city 11.
    if (n % 10 == 0) scrollTo(kScreenH * static_cast<double>(n / 10), kScrollMs);
}

void tradeView::refreshHouse() {
    auto model = m();
    const auto& d = model->data;
    while (houses_->numChildren() > 0) houses_->child(houses_->numChildren())->removeSelf();
    // The spans belong to the houses just removed and are filled again by buildHouse.
    houseSpans_.clear();
    shown_ = d.curMap;
    if (model->oneKeyEarned()) {
        oneKey_->isVisible = true;
        hint_->isVisible = false;
    }
    // Comes after the earned check, so past the last city the button stays hidden even if earned.
    if (d.curMap > d.maxMapNum) oneKey_->isVisible = false;
    const auto rows = tradeViewModel::getCityConfig();
    if (model->allCleared()) {
        shown_ = restCity();
        gUI::toast("已通关所有通商城市，请明日再来");
    }
    const int64_t page = pageOf(shown_);
    for (int64_t k = 1; k <= tradeViewModel::kPerPage; ++k) {
        const auto at = static_cast<std::size_t>(page * tradeViewModel::kPerPage + k - 1);
        // A table may end in the middle of a page.
        if (at >= rows.size()) break;
        buildHouse(*rows[at], page);
    }
    cullHouses();
}

void tradeView::buildHouse(const json& row, int64_t page) {
    const auto n = modelTables::intField(&row, "levelNum");
    if (!n || *n < 1) return;
    const int64_t cur = m()->data.curMap;
    // The point list is indexed by place on the page, from 1, so a row without a number of at
    // least 1 is left out above.
    const auto& point = tradeViewModel::getCityPoint()[static_cast<std::size_t>(tradeViewModel::placeOnPage(*n) - 1)];
    const double x = point.first, y = point.second + 32 - kPage * static_cast<double>(page);
    auto house = engine::display::newGroup(houses_.get());
    house->name = "house" + std::to_string(*n);
    auto* g = house.get();
    engine::ObjectPtr build;
    if (auto id = imageNumber(&row, "imageID")) {
        build = fix::newImage(g, "assets/image/scene/trade/build/" + std::to_string(*id) + ".png", x, y);
        named(build, "imgBuild");
        if (build) build->xScale = build->yScale = *id <= 3 ? 0.4 : 0.6;
    }
    auto plate = engine::display::newGroup(g);
    plate->name = "gPlate";
    plate->x = x;
    plate->y = y + 40;
    auto back = fix::newImageRect(plate.get(), "assets/image/scene/trade/other/plate.png", 160, 35);
    named(back, "imgPlate");
    auto text = gUI::outlined(plate.get(), {.name = "txtName",
                                            .text = std::to_string(*n) + "." + modelTables::textField(&row, "levelName"),
                                            .size = 22, .anchorX = 0.5});
    // The plate grows with its text: a name 200 wide gives 220, and the clamp below then keeps its
    // centre between 110 and 640.
    const double plateW = std::max(160.0, text->width() + 20);
    if (back) back->setWidth(plateW);
    // A plate near the strip's edge (city 8 of a page) is kept whole on the screen.
    plate->x = std::clamp(x, plateW / 2, 750 - plateW / 2);
    auto stamp = fix::newImage(plate.get(), "assets/image/scene/trade/other/pass.png", plateW / 2 - 35, -32);
    named(stamp, "imgPass");
    if (stamp) stamp->isVisible = false;
    auto frame = fix::newImage(plate.get(), "assets/image/scene/trade/other/frame.png");
    named(frame, "imgFrame");
    if (frame) frame->isVisible = false;
    auto marker = fix::newImage(g, "assets/image/scene/trade/other/marker.png", x, y - 60);
    named(marker, "imgMarker");
    if (marker) {
        marker->xScale = marker->yScale = 0.8;
        marker->isVisible = false;
    }
    // Drawn while it is not ahead of the current city and wholly in the view (marker to plate).
    houseSpans_.push_back({house, y - 100, y + 65, *n <= cur});
    // Houses ahead stay hidden, passed ones get the stamp, and only the current city gets the
    // marker, the blinking frame and the taps.
    if (*n > cur) {
        house->isVisible = false;
        return;
    }
    if (*n < cur) {
        if (stamp) stamp->isVisible = true;
        return;
    }
    if (marker) {
        marker->isVisible = true;
        animations::upDownAction(marker);
    }
    if (frame) {
        frame->isVisible = true;
        // Fits the frame to the plate with 3 percent of its own width to spare; the lower limit of
        // 1 avoids dividing by zero.
        frame->xScale = plateW / std::max(1.0, frame->width()) + 0.03;
        animations::breathingAlpha(frame, {.showAlpha = 1, .hideAlpha = 0, .time = 800});
    }
    // The row is copied, as the dialog may open long after this call. Stamp and frame go along so
    // that sailOn can change them without a redraw.
    auto open = owned([this, row, stamp, frame] {
        gMusic::playEffect("button");
        createTradeDialog(row, stamp, frame);
    });
    if (build) gFunc::setTap(build, open, 0.35);
    gFunc::setTap(plate, open, 0.95);
}

int64_t tradeView::restCity() const {
    // Past the last city the boat rests at it and its page stands all passed (a table may end
    // before 200).
    if (!m()->allCleared()) return m()->data.curMap;
    // An empty table gives city 1 through the clamp.
    const auto rows = static_cast<int64_t>(tradeViewModel::getCityConfig().size());
    return std::clamp<int64_t>(rows, 1, tradeViewModel::kMaxCities);
}

// Covers the view with a nearly invisible layer while the boat sails. The old one is dropped
// first, so there is one at most, and moveBoat removes it when its route is done.
void tradeView::raiseBlocker() {
    dropBlocker();
    auto blocker = ui::newMaskLayer(view().get(), 0.01);
    blocker->name = "sailBlocker";
    blocker_ = blocker;
}

void tradeView::dropBlocker() {
    if (auto b = blocker_.lock()) b->removeSelf();
    blocker_.reset();
}

void tradeView::refreshBoatState() {
    const auto& d = m()->data;
    // Route k starts at the k-th city of a page, so the first point of that route is where the
    // boat rests. Route 0 is the opening trip to the first city.
    const int route = d.curMap == 1 ? 0 : static_cast<int>(tradeViewModel::placeOnPage(shown_));
    const auto& legs = tradeViewModel::getBoatTravelInfo()[static_cast<std::size_t>(route)];
    engine::transition::cancel(boat_.get());
    boat_->x = legs.front().x;
    boat_->y = legs.front().y - kPage * static_cast<double>(pageOf(shown_));
    boat_->rotation = 0;
    boat_->setSequence(std::to_string(legs.front().state));
    boat_->play();
    // Only at the first city does the boat set off by itself; elsewhere it waits for a win.
    if (d.curMap != 1) return;
    raiseBlocker();
    gMusic::playEffect("boat");
    moveBoat(0, 1, {});
}

// Sails one leg, counted from 1, and calls itself for the next when that ends. The call past the
// last leg lifts the blocker, so each voyage has to run to its end.
void tradeView::moveBoat(int route, std::size_t leg, std::function<void()> onMoveMap) {
    const auto& routes = tradeViewModel::getBoatTravelInfo();
    const auto& legs = routes[static_cast<std::size_t>(std::clamp(route, 0, 20))];
    // Past the last city (200, or the end of a shorter table) the boat stays where it is.
    if (leg < 1 || leg > legs.size() || m()->allCleared()) {
        dropBlocker();
        return;
    }
    const BoatLeg& l = legs[leg - 1];
    // The route belongs to the page of the city being left, while shown_ is already the next one.
    // With shown_ at 21, floorDiv(19, 20) = 0 keeps the boat on page 0.
    const double shift = route == 0 ? 0 : kPage * static_cast<double>(floorDiv(shown_ - 2, tradeViewModel::kPerPage));
    const std::pair<double, double> from{l.x, l.y - shift}, to{l.objX, l.objY - shift};
    // The last leg of a longer route turns to the angle the table gives; other legs get theirs
    // from their two points.
    const double turn = legs.size() >= 2 && leg == legs.size()
                            ? l.objAngle
                            : tradeViewModel::countCuttingAngle(from, to, l.tState);
    const double length = std::hypot(to.first - from.first, to.second - from.second);
    boat_->x = from.first;
    boat_->y = from.second;
    boat_->rotation = l.angle;
    boat_->setSequence(std::to_string(l.tState));
    boat_->play();
    engine::transition::to(boat_, {.props = {{"x", to.first}, {"y", to.second}, {"rotation", turn}},
                                   .time = kMsPerPoint * length,
                                   .onComplete = owned([this, route, leg, onMoveMap, objState = l.objState,
                                                        move = l.isMoveMap] {
                                       boat_->setSequence(std::to_string(objState));
                                       boat_->play();
                                       // The map moves at the end of the flagged leg, before the
                                       // next leg begins.
                                       if (move && onMoveMap) onMoveMap();
                                       moveBoat(route, leg + 1, onMoveMap);
                                   })});
}

void tradeView::createTradeDialog(const json& row, engine::ObjectPtr stamp, engine::ObjectPtr frame) {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "tradeDialog", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    auto box = gUI::createCommonBox(720, 520);
    box->root->name = "box";
    p->insert(box->root);
    box->root->x = box->root->y = 0;
    if (auto close = box->root->findPath("btnClose")) dialog->closeOn(close);
    const auto num = imageNumber(&row, "levelNum");
    const auto band = box->root->findPath("gBack/imgTitlebg");
    if (num)
        if (auto title = fix::newImage(p, "assets/image/scene/trade/name/" + std::to_string(*num) + ".png")) {
            title->name = "imgTitle";
            title->y = band ? band->y : -260;
            // A title image up to 250 wide gets a band of 300; a wider one gets its own width plus
            // 50.
            box->setTitleWidth(title->width() > 250 ? title->width() + 50 : 300);
        }
    named(fix::newImage(p, "assets/image/scene/trade/other/glow.png", -220, -50), "imgGlow");
    if (auto id = imageNumber(&row, "imageID"))
        if (auto build = fix::newImage(p, "assets/image/scene/trade/build/" + std::to_string(*id) + ".png", -220, -50)) {
            build->name = "imgBuild";
            // Shrinks the building to at most 200 wide, so 400 is drawn at half size, and never
            // enlarges it.
            build->xScale = build->yScale = std::min(1.0, 200 / std::max(1.0, build->width()));
        }
    gUI::label(p, {.name = "txtBrains", .text = "智力：" + numlib::Y(modelTables::intField(&row, "brains").value_or(0)),
                   .x = -300, .y = 110, .size = 26, .colour = "deepCoffee"});
    gUI::label(p, {.name = "txtMoney", .text = "银两：" + numlib::Y(modelTables::intField(&row, "money").value_or(0)),
                   .x = -300, .y = 150, .size = 26, .colour = "deepCoffee"});
    gUI::label(p, {.name = "txtDrops", .text = "有概率获得以下道具：", .x = -70, .y = -150, .size = 24,
                   .colour = "deepCoffee"});
    const auto& awards = m()->data.nextAward;
    for (int i = 1; i <= 6; ++i) {
        std::optional<userModel::AwardEntry> entry;
        // All six slots are drawn; those beyond the award list get no entry.
        if (i <= static_cast<int>(awards.size())) entry = awards[static_cast<std::size_t>(i - 1)];
        auto icon = ladder::dropSlot(p, i, entry, 0.75);
        // Three columns, two rows: slot 5 is column 1 of row 1, at x 85, y 45.
        icon->parent()->x = -20 + 105.0 * ((i - 1) % 3);
        icon->parent()->y = -60 + 105.0 * ((i - 1) / 3);
    }
    // Weak, since the reply may come after the dialog has gone, and a strong pointer in its own
    // button would keep it alive.
    std::weak_ptr<gUI::Dialog> weak = dialog;
    auto go = gUI::createCommonButton(
        {.text = "进行通商", .width = 160, .height = 70, .size = 28,
         .onRelease = dialog->bind([this, row, stamp, frame, weak](const engine::Event&) {
             gMusic::playEffect("button");
             if (refused()) return;
             // Taken before the request, because the contest counts from this amount to the one
             // left after the trade.
             const int64_t before = userModel::data.money;
             if (before <= 0) {
                 gUI::toast("银两不足！");
                 return;
             }
             const int64_t city = modelTables::intField(&row, "levelNum").value_or(0);
             m()->reqFight(city, owned([this, row, stamp, frame, weak, before](const gNet::Reply& reply) {
                 std::function<void()> done = [] {};
                 if (m()->data.isWin == 1) {
                     // Set now because sailOn may delay the house redraw, and moveBoat needs the
                     // new city to find its page.
                     shown_ = m()->data.curMap;
                     const int64_t j = tradeViewModel::placeOnPage(m()->data.curMap - 1);
                     // The boat leaves only when the result panel has closed; after a loss done
                     // does nothing and the map stays as it is.
                     done = owned([this, j, stamp, frame] { sailOn(j, stamp, frame); });
                 }
                 createTradeBattle(reply, row, before, done);
                 refreshTop();
                 if (auto d = weak.lock()) d->closeNow();
             }));
         }),
         .btnType = 36});
    p->insert(go);
    go->name = "btnTrade";
    go->x = 160;
    go->y = 170;
}

// j is the place on its page of the city just won, and also the number of the route that leaves
// it.
void tradeView::sailOn(int64_t j, engine::ObjectPtr stamp, engine::ObjectPtr frame) {
    raiseBlocker();
    // After the last city of a page a redraw would swap in the next page's houses at once. So the
    // old page is stamped by hand and redrawn 3700 ms later.
    if (j == 20) {
        if (stamp) stamp->isVisible = true;
        if (frame) frame->isVisible = false;
        timelib::after(kLastPageRedrawMs, owner(), owned([this] { refreshHouse(); }));
    } else {
        refreshHouse();
    }
    gMusic::playEffect("boat");
    auto advance = owned([this] { advanceVoyageMap(); });
    // At the middle and the end of a page the view has to scroll, and the route's flagged leg
    // decides when.
    if (j == 10 || j == 20) {
        moveBoat(static_cast<int>(j), 1, advance);
        return;
    }
    // Place 1 comes round on every page, at city 21 too, but only the first city of the voyage
    // leaves the shore view.
    if (j == 1 && m()->data.curMap == 2) advanceVoyageMap();
    moveBoat(static_cast<int>(j), 1, {});
}

// Used after a one-key run, which may skip many cities: everything is placed at once without
// sailing. shown_ comes first because placeVoyageMap reads it.
void tradeView::refreshAll() {
    shown_ = restCity();
    placeVoyageMap();
    refreshTop();
    refreshHouse();
    refreshBoatState();
}

// True when the day has ended, with the notice already shown, so callers simply return before
// sending a request.
bool tradeView::refused() {
    if (!m()->dayOver()) return false;
    showRefreshNotice();
    return true;
}

void tradeView::showRefreshNotice() {
    gUI::showTextOption({.texts = {"通商刷新中！"}, .okListener = [] { gUI::homeORmap(); }, .showType = 2});
}

REGISTER_SCREEN("map.tradeView", tradeView, tradeViewModel, .layout = "assets/json/trade/tradeView.json",
                .enter = "100400", .modelLife = ModelLife::Run);

}  // namespace scene::map
