/*
 * Builds the street-visiting screen: a top bar of resources, a scrolling street of buildings, and
 * a bottom bar with luck, stamina and one action button. On entry the model is filled first and
 * then the three parts are drawn. A single visit goes from the request through a scroll to the
 * building and its press effect to the result card; a one-key visit dims the street and shows a
 * list. Both redraw the bars from the new data. Many callbacks are tied to an object's life, since
 * replies and fades can outlast it.
 */
#include "scene/map/findView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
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
#include "model/modelTables.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/map/findParts.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::map {

using namespace findParts;

namespace {

constexpr double kStreetTop = 170;
// One factor for the sky, the back row, the buildings and the front row, so they stay in
// proportion to each other when kStreetWidth changes. The coordinates in the table below do not
// use it and would have to be changed by hand.
constexpr double kScale = static_cast<double>(findView::kStreetWidth) / 2048;
constexpr double kPressGrow = 0.3;
constexpr int kClouds = 5;
constexpr double kCloudLine = 150;

struct Place {
    double x, y;        // the building's centre on the street
    double plateDy;     // the name plate above it
};
// By place number 1 to 12.
constexpr std::array<Place, 12> kPlaces = {{{3752, 640, -150},
                                            {1332, 660, -150},
                                            {1789, 620, -160},
                                            {2199, 665, -150},
                                            {2372, 600, -150},
                                            {2531, 670, -140},
                                            {2724, 630, -150},
                                            {3072, 655, -160},
                                            {3471, 625, -150},
                                            {621, 650, -150},
                                            {944, 615, -160},
                                            {281, 660, -150}}};

const Place& placeOf(int place) {
    // The number is clamped before it becomes an index, so 0 reads as place 1 and 15 as place 12.
    // The places do not run from left to right: 12 is the leftmost at x 281 and 1 the rightmost at
    // 3752.
    return kPlaces[static_cast<std::size_t>(std::clamp(place, 1, 12) - 1)];
}

// Up and down by dy, ms each way, for as long as the object lives.
void bob(engine::DisplayObject& obj, double dy, double ms) {
    // Both moves are relative, so each round ends where it began: a plate at -150 goes to -155 and
    // returns. The next round starts from the completion of the last, and life::with ends the
    // chain with the object.
    engine::transition::to(obj, {.props = {{"y", obj.y - dy}},
                                 .time = ms,
                                 .onComplete = life::with(obj, [dy, ms](engine::DisplayObject& o) {
                                     engine::transition::to(o, {.props = {{"y", o.y + dy}},
                                                                .time = ms,
                                                                .onComplete = life::with(o, [dy, ms](engine::DisplayObject& again) {
                                                                    bob(again, dy, ms);
                                                                })});
                                 })});
}

// Scale 1 to `low` and back, ms each way, for as long as the object lives.
void breathe(engine::DisplayObject& obj, double low, double ms) {
    engine::transition::to(obj, {.props = {{"xScale", low}, {"yScale", low}},
                                 .time = ms,
                                 .onComplete = life::with(obj, [low, ms](engine::DisplayObject& o) {
                                     // The way back goes to a fixed 1, so this suits objects whose
                                     // resting scale is 1; a building drawn at kScale would end at
                                     // another size.
                                     engine::transition::to(o, {.props = {{"xScale", 1}, {"yScale", 1}},
                                                                .time = ms,
                                                                .onComplete = life::with(o, [low, ms](engine::DisplayObject& again) {
                                                                    breathe(again, low, ms);
                                                                })});
                                 })});
}

// A street-wide clipped layer and the group in it that drifts with the parallax.
std::shared_ptr<engine::Group> driftLayer(ui::CusScrollView& street, const std::string& clipName,
                                          const std::string& name) {
    const double w = findView::kStreetWidth, h = findView::kStreetHeight;
    // A container places its children around its centre. The clip is centred on the street and the
    // group is shifted back by half its size, so children of the group use street coordinates with
    // 0, 0 at the top left.
    auto clip = engine::display::newContainer(nullptr, w, h, w / 2, h / 2);
    clip->name = clipName;
    street.insert(clip);
    auto g = engine::display::newGroup(clip.get());
    g->name = name;
    g->x = -w / 2;
    g->y = -h / 2;
    return g;
}

bool oneKeyOffered() {
    return userModel::sceneData.oneKeySwitch.oneKeyFind != 0 && userModel::checkLimit(2, userModel::data.vipLV);
}

// The clouds, strewn over the street, drift right and come round again.
void driftClouds(const std::shared_ptr<engine::Group>& clouds, double w) {
    struct Cloud {
        std::weak_ptr<engine::DisplayObject> obj;
        double speed = 0;
    };
    auto drift = std::make_shared<std::vector<Cloud>>();
    for (int n = 1; n <= kClouds; ++n) {
        auto c = fix::newImage(clouds.get(), "assets/image/other/yun" + std::to_string(n) + ".png");
        if (!c) continue;
        c->name = "cloud" + std::to_string(n);
        c->x = fix::random() * w;
        c->y = kCloudLine + static_cast<double>(fix::random(-49, 50));
        drift->push_back({c, fix::random()});
    }
    // The drift ends with the cloud layer, so leaving the screen stops it.
    timelib::onFrame(clouds, [drift, w](const engine::frame::FrameEvent&) {
        for (auto& c : *drift) {
            auto o = c.obj.lock();
            if (!o) continue;
            // The step is per frame and not per millisecond, so the drift speed follows the frame
            // rate.
            o->x += c.speed;
            const double half = o->width() / 2;
            // Half the width is allowed for on both sides, so a cloud leaves the right edge fully
            // before it is moved and comes back from fully outside the left edge, with a new
            // speed.
            if (o->x > w + half) {
                o->x = -half;
                c.speed = fix::random();
            }
        }
    });
}

}  // namespace

void LuckFlowers::refresh() {
    const int64_t l = luck ? luck() : 0;
    // One flower for each ten points begun, rounded up: 1 to 10 light one, 11 lights two, 90
    // lights nine and 91 all ten. Zero or less lights none, and values over 100 stay at ten.
    const int64_t on = l <= 0 ? 0 : l > 90 ? 10 : (l + 9) / 10;
    for (std::size_t i = 0; i < lit.size(); ++i)
        if (lit[i]) lit[i]->isVisible = static_cast<int64_t>(i) < on;
}

double findView::placeX(int place) {
    return placeOf(place).x;
}

double findView::scrollTargetOf(int place) {
    // The position is the content's offset, so it is zero or negative. It brings the building to
    // the middle of the 750 wide view: place 4 at x 2199 gives -1824. Place 12 at 281 would give
    // 94 and is held at 0, so no gap opens at the end of the street. kStreetWidth must be at least
    // 750, as std::clamp needs its limits in order.
    return std::clamp(-(placeX(place) - 375), -static_cast<double>(kStreetWidth - 750), 0.0);
}

std::shared_ptr<findViewModel> findView::m() {
    return model<findViewModel>();
}

void findView::create(const engine::composer::Params& params) {
    // The model takes the entry data before anything is drawn, because the bottom bar reads luck
    // and power from it while it is being built.
    m()->mappingEnter(enterData(params));
    gMusic::playBGM("find", true);
    createMainView();
}

void findView::createMainView() {
    auto title = ui::newStrokeText({.text = "寻访", .size = 40, .color = {1, 0.95, 0.8, 1},
                                    .strokeColor = {0.3, 0.1, 0, 1}, .offset = 2});
    title->name = "txtTitle";
    view()->insert(title);
    title->x = 375;
    title->y = 218;
    // The street lies in the city: back leads to the map whichever hub the player came from.
    nodes.btnBack->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene("map.mapView");
    });
    common::cleanGroups(nodes.gRule.get(), 0);
    auto rule = gUI::createRuleBtn(3);
    rule->name = "btnRule";
    nodes.gRule->insert(rule);
    createTopBar();
    createStreet();
    refreshButtom();
    if (userModel::data.isFindGuide == 0) {
        // The flag is set before the first page opens, so the guide is not started again even if
        // the player leaves part way through.
        userModel::data.isFindGuide = 1;
        showGuide(5);
    }
}

void findView::showGuide(int page) {
    // Pages 5 to 7 are shown, each later one opened by a tap on the one before; the tap on 7 asks
    // for 8 and ends here.
    if (page > 7) return;
    auto layer = gUI::openOverlay({.parent = view().get(), .name = "gGuide", .maskAlpha = 0.5});
    auto img =
        fix::newImage(layer->panel.get(), "assets/image/guide/" + std::to_string(page) + ".jpg", 375, 667);
    // If the page's picture cannot be loaded, the mask takes the tap, so the player is not stuck
    // behind the overlay.
    auto tap = img ? engine::ObjectPtr(img) : engine::ObjectPtr(layer->mask);
    tap->name = "imgGuide";
    gFunc::touchRelease(
        tap, owned([this, closeIt = life::with(layer, [](gUI::Dialog& l) { l.closeNow(); }), page] {
            gMusic::playEffect("button");
            closeIt();
            showGuide(page + 1);
        }));
}

// Covers the view with a mask and hands back its group. Nothing here removes it: the caller must
// clean it, as visit does before the card opens and restoreStamina does by a timer.
std::shared_ptr<ui::Group> findView::blocker(const std::string& name) {
    auto g = ui::newGroup(view().get());
    g->name = name;
    ui::newMaskLayer(g.get(), ui::kBlockerAlpha);
    return g;
}

// ---- Top bar ----

void findView::createTopBar() {
    auto* top = nodes.gTop.get().get();
    common::cleanGroups(nodes.gTop.get(), 0);
    fix::newImage(top, "assets/image/find/topBg.png", 375, 85);
    fix::newImage(top, "assets/image/find/headFrame.png", 70, 85);
    if (auto head = userModel::createHead()) {
        head->name = "imgHead";
        top->insert(head);
        head->x = 70;
        head->y = 85;
        gFunc::setTap(head, owned([] {
            gMusic::playEffect("button");
            gFunc::gotoScene("home.userView");
        }));
        if (userModel::getIsCanUp()) {
            if (auto up = gUI::newSpineRole({.sprineName = "lvUp", .x = 70, .y = 35})) {
                up->name = "lvUp";
                top->insert(up);
            }
        }
    }
    if (auto office = userModel::createOfficeNameImg()) {
        top->insert(office);
        office->x = 200;
        office->y = 40;
    }
    // The figures have a group of their own, so refreshTop can redraw them without touching the
    // head, the office picture or the recharge button. The group must exist before refreshTop is
    // called below.
    topValues_ = ui::newGroup(top);
    topValues_->name = "gValues";
    auto recharge = ui::newButton({.default_ = "assets/image/button/btn_recharge.png",
                                   .over = "assets/image/button/btn_recharge_over.png",
                                   .parent = top, .x = 690, .y = 85});
    recharge->name = "btnRecharge";
    recharge->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene("home.rechargeView");
    });
    refreshTop();
}

void findView::refreshTop() {
    if (!common::isExist(topValues_)) return;
    common::cleanGroups(topValues_, 0);
    auto* g = topValues_.get();
    auto influence = gUI::createNumImg({.num = numlib::Y(userModel::getInfluence()), .imgType = 1, .parent = g,
                                        .x = 290, .y = 40});
    influence->name = "numInfluence";
    const auto& d = userModel::data;
    struct Box {
        // The id picks the icon while the amount is paired with it by hand, so the two must be
        // changed together. The list is not in id order: money (2) and soldiers (1) make the upper
        // row, food (3) and gold (4) the lower.
        int id;
        int64_t amount;
        double x, y;
    } boxes[] = {{2, d.money, 250, 110}, {1, d.soldier, 440, 110}, {3, d.food, 250, 150}, {4, d.gold, 440, 150}};
    for (const auto& b : boxes) {
        auto box = ui::newGroup(g);
        box->name = "res" + std::to_string(b.id);
        box->x = b.x;
        box->y = b.y;
        fix::newImage(box.get(), "assets/image/find/resBox.png", 85, 0);
        if (auto icon = fix::newImage(box.get(), "assets/image/res/" + std::to_string(b.id) + ".png", 10, 0))
            icon->xScale = icon->yScale = 0.6;
        auto t = gUI::label(
            box.get(),
            {.name = "txtNum", .text = numlib::Y(b.amount), .x = 36, .size = 24, .colour = "fff3c8"});
    }
}

// ---- Street ----

// One building of the street, its tap opening the place, its name plate bobbing.
std::shared_ptr<engine::Group> findView::streetBuilding(engine::Group* buildings, int i, const ui::ScrollRef& ref) {
    const auto& p = placeOf(i);
    auto b = engine::display::newGroup(buildings);
    b->name = "build" + std::to_string(i);
    b->x = p.x;
    b->y = p.y;
    auto img = fix::newImage(b.get(), "assets/image/find/button/" + std::to_string(i) + ".png");
    // Without its picture the building becomes a plain 190 by 230 rectangle, so the place can
    // still be tapped and still has an "imgBuild" for showTouchEffect to find.
    engine::ObjectPtr body = img ? engine::ObjectPtr(img) : engine::ObjectPtr(engine::display::newRect(b.get(), 0, 0, 190, 230));
    body->name = "imgBuild";
    body->xScale = body->yScale = kScale;
    gFunc::setTap(body, owned([this, i] {
                      gMusic::playEffect("button");
                      showPlaceIntro(i);
                  }),
                  kScale + kPressGrow, kScale);
    gFunc::tapFields(body).view = ref;
    auto plate = engine::display::newGroup(b.get());
    plate->name = "gPlate";
    plate->y = p.plateDy;
    if (auto bg = fix::newImage(plate.get(), "assets/image/bg/bg_sz/bg281.png")) bg->xScale = bg->yScale = 0.8;
    if (auto nm = fix::newImage(plate.get(), "assets/image/find/place/" + std::to_string(i) + ".png"))
        nm->xScale = nm->yScale = 0.9;
    bob(*plate, 5, 1000);
    return b;
}

void findView::createStreet() {
    common::cleanGroups(nodes.gStreet.get(), 0);
    // The old buildings have just been cleaned away, so their handles go too. The loop below
    // refills the list in order, which showTouchEffect relies on: place i is builds_[i - 1].
    builds_.clear();
    street_ = ui::newCusScrollView({.width = 750, .height = kStreetHeight, .verticalScrollDisabled = true});
    nodes.gStreet->insert(street_);
    street_->name = "street";
    street_->x = 375;
    street_->y = kStreetTop + kStreetHeight / 2.0;
    const double w = kStreetWidth, h = kStreetHeight;

    // Sky and clouds lie in clipped layers so that their drift never widens the street.
    auto sky = driftLayer(*street_, "skyLayer", "gSky");
    if (auto img = fix::newImage(sky.get(), "assets/image/find/bg/bg2.jpg")) {
        img->anchorX = img->anchorY = 0;
        img->xScale = img->yScale = kScale;
    }
    // Later inserts are drawn on top, so the order here is the depth: sky, back row, buildings,
    // front row, clouds.
    if (auto back = fix::newImage(nullptr, "assets/image/find/bg/bg1.png")) {
        back->anchorX = 0;
        back->anchorY = 1;
        back->xScale = back->yScale = kScale;
        back->x = 0;
        back->y = h;
        back->name = "imgBackRow";
        street_->insert(back);
    }
    auto buildings = engine::display::newGroup(nullptr);
    buildings->name = "gBuilds";
    street_->insert(buildings);
    const ui::ScrollRef ref(street_);
    for (int i = 1; i <= findViewModel::kPlaces; ++i) {
        builds_.push_back(streetBuilding(buildings.get(), i, ref));
    }
    if (auto front = fix::newImage(nullptr, "assets/image/find/bg/bg3.png")) {
        front->anchorX = 0;
        front->anchorY = 1;
        front->xScale = front->yScale = kScale;
        front->y = h;
        front->name = "imgFrontRow";
        // The front row lies over the buildings; without this it would take the taps meant for
        // them.
        front->isHitTestable = false;
        street_->insert(front);
    }
    auto clouds = driftLayer(*street_, "cloudLayer", "gClouds");
    driftClouds(clouds, w);
    // Sky and clouds follow the street at 0.7 of its speed.
    const auto follow = [w](engine::Group& g, double x) { g.x = -w / 2 - 0.3 * x; };
    // The content position is zero or negative. At -1000 the street has moved 1000 to the left
    // while the sky group moves 300 to the right inside it, which leaves 700 on screen. The -w / 2
    // in follow is the resting place set by driftLayer.
    street_->_listener = life::with(street_, [sky = life::with(sky, follow), clouds = life::with(clouds, follow)](
                                                 ui::CusScrollView& s) {
        const double x = s.getContentPosition().x;
        sky(x);
        clouds(x);
    });
    street_->setViewPosition(kStreetOpen, 0);

    // Lies in the same group as the street and is made after it, so it covers it. The mask is
    // created at alpha 1; the darkness comes from the group's alpha, which dimStreet moves between
    // 0 and 0.7.
    streetDim_ = engine::display::newGroup(nodes.gStreet.get().get());
    streetDim_->name = "gStreetDim";
    auto dim = ui::newMaskLayer(streetDim_.get(), 1);
    dim->setWidth(750);
    dim->setHeight(kStreetHeight);
    dim->x = 375;
    dim->y = kStreetTop + kStreetHeight / 2.0;
    streetDim_->alpha = 0;
    streetDim_->isVisible = false;
}

void findView::scrollToBuild(int place, std::function<void()> then) {
    if (!street_) return;
    street_->scrollToPosition({.x = scrollTargetOf(place),
                               .time = 1000,
                               .onComplete = owned([then] {
                                   if (then) then();
                               }),
                               .transition = engine::easing::outSine});
}

void findView::showTouchEffect(int place, std::function<void()> then) {
    // Both early ways out still run `then`, because visit removes its blocker and opens the card
    // there.
    if (place < 1 || place > static_cast<int>(builds_.size())) {
        if (then) then();
        return;
    }
    auto body = builds_[static_cast<std::size_t>(place - 1)]->findPath("imgBuild");
    if (!body) {
        if (then) then();
        return;
    }
    auto back = owned(life::with(body, [then](engine::DisplayObject& b) {
        engine::transition::to(b, {.props = {{"xScale", kScale}, {"yScale", kScale}},
                                   .time = 100,
                                   .onComplete = [then] {
                                       if (then) then();
                                   }});
    }));
    engine::transition::to(body, {.props = {{"xScale", kScale + kPressGrow}, {"yScale", kScale + kPressGrow}},
                                  .time = 100,
                                  .onComplete = back});
}

// ---- Place popup ----

void findView::showPlaceIntro(int place) {
    const json* rows = modelTables::clientRow("findIntro", place);
    std::vector<std::pair<int, const json*>> shown;  // position in the place's list, row
    if (rows && rows->is_array()) {
        int k = 0;
        for (const auto& r : *rows) {
            // The count includes rows that are skipped, so the position passed to fillIntroRow
            // stays that of the full list. If the second of three rows is dropped, the other two
            // keep 1 and 3.
            ++k;
            if (!r.is_object()) continue;
            const int64_t wifeID = modelTables::intField(&r, "wifeID").value_or(0);
            // A row with wifeID 0 or none is kept as it is; others need a row in the wife table.
            // The list stores pointers into the loaded tables, not copies, so those tables must
            // stay in place while the popup is open.
            if (wifeID == 0 || modelTables::cfgRow("wife", wifeID)) shown.emplace_back(k, &r);
        }
    }
    if (shown.empty()) {
        gUI::toast("敬请期待！");
        return;
    }
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "placeIntro", .maskAlpha = 0.7, .owner = owner()});
    auto box = gUI::createCommonFlowerBox(700, 1000);
    dialog->panel->insert(box);
    box->x = box->y = 0;
    if (auto t = fix::newImage(dialog->panel.get(), "assets/image/find/title/" + std::to_string(place) + ".png", 0, -460))
        t->name = "imgTitle";
    auto list = gUI::createRowView({.width = 700, .height = 800, .rowHeight = 280,
                                    .rowNum = static_cast<int>(shown.size()),
                                    .row = ui::RowTemplate<IntroRowNodes>{
                                        "assets/json/find/introRow.json", [shown, place](IntroRow& row, int k) {
                                            const auto& [pos, r] = shown[static_cast<std::size_t>(k - 1)];
                                            fillIntroRow(row, place, pos, *r);
                                        }}});
    list->name = "introList";
    dialog->panel->insert(list);
    list->x = -350;
    list->y = -380;
    auto close = gUI::createCommonButtonNew({.text = "关闭", .width = 160.0, .height = 60.0, .btnType = 117});
    close->name = "btnClose";
    dialog->panel->insert(close);
    close->y = 460;
    dialog->closeOn(close->btn);
}

// ---- Bottom bar ----

std::shared_ptr<LuckFlowers> findView::createLuckFlowers(int style) {
    auto row = std::make_shared<LuckFlowers>();
    row->name = "gFlowers";
    row->luck = life::with(m(), [](findViewModel& mm) { return mm.luck(); });
    for (int i = 0; i < 10; ++i) {
        const double x = i * 42;
        auto slot = fix::newImage(row.get(), "assets/image/other/flowerFindempty" + std::to_string(style) + ".png", x, 0);
        if (slot) slot->name = "empty" + std::to_string(i + 1);
        auto on = fix::newImage(row.get(), "assets/image/other/flowerFind.png", x, 0);
        if (on) on->name = "lit" + std::to_string(i + 1);
        row->lit.push_back(on);
    }
    row->refresh();
    return row;
}

// Where one-key visits are switched on: the VIP level they need, or their check box.
void findView::oneKeyToggle(engine::Group* g) {
    // refreshButtom has already tested the feature switch before calling this, so what is left to
    // decide here is the VIP limit.
    if (!userModel::checkLimit(2, userModel::data.vipLV)) {
        auto note = gUI::label(g, {.name = "txtOneKeyNote",
                                   .text = "*VIP2解锁一键寻访",
                                   .x = 300,
                                   .y = 1250,
                                   .size = 24,
                                   .colour = "ffd27a"});
    } else {
        auto one = ui::newGroup(g);
        one->name = "gOneKey";
        one->x = 330;
        one->y = 1250;
        auto box = ui::newCheckBox({.default_ = "assets/image/other/check_default.png",
                                    .over = "assets/image/other/check_over.png",
                                    .check = "assets/image/other/check_over.png",
                                    .parent = one.get(),
                                    .status = userModel::sceneData.isOneFind ? "over" : "default"});
        box->name = "chkOneKey";
        box->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            // The choice lives in sceneData and not in the check box, so a rebuilt bottom bar
            // shows it again through .status above. refreshPoints then swaps the visit button.
            userModel::sceneData.isOneFind = !userModel::sceneData.isOneFind;
            refreshPoints();
        });
        gUI::label(one.get(), {.name = "txtOneKey", .text = "一键寻访", .x = 26, .size = 26});
    }
}

void findView::refreshButtom() {
    auto* g = nodes.gBottom.get().get();
    common::cleanGroups(nodes.gBottom.get(), 0);
    fix::newImage(g, "assets/image/find/bottomBg.png", 375, 1227);
    gUI::label(g, {.name = "txtLuckLabel", .text = "运势：", .x = 30, .y = 1170, .size = 28});
    flowers_ = createLuckFlowers(1);
    g->insert(flowers_);
    flowers_->x = 130;
    flowers_->y = 1170;
    auto relief = ui::newButton({.default_ = "assets/image/find/btnRelief.png", .over = "assets/image/find/btnRelief.png",
                                 .parent = g, .x = 600, .y = 1170});
    relief->name = "btnRelief";
    breathe(*relief, 0.8, 800);
    relief->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        showReliefView(owned([this] {
            refreshPoints();
            refreshTop();
        }));
    });
    gUI::label(g, {.name = "txtPowerLabel", .text = "体力：", .x = 30, .y = 1250, .size = 28});
    txtPower_ = gUI::label(g, {.name = "txtPower", .x = 110, .y = 1250, .size = 28});
    gColor::setColorHex(txtPower_.get(), "fff3c8");

    // All three buttons are put on the same spot, x 645 and y 1262; refreshPoints shows one and
    // hides the others. The handler is a member function pointer, so one lambda serves all three.
    auto button = [this, g](const std::string& name, const std::string& text, void (findView::*fn)()) {
        auto b = gUI::createCommonButtonNew({.text = text, .width = 170.0, .height = 66.0, .btnType = 117, .parent = g});
        b->name = name;
        b->x = 645;
        b->y = 1262;
        b->btn->_onRelease = owned([this, fn](const engine::Event&) { (this->*fn)(); });
        return std::static_pointer_cast<engine::Group>(b);
    };
    btnVisit_ = button("btnVisit", "寻访", &findView::visit);
    btnRestore_ = button("btnRestore", "恢复体力", &findView::restoreStamina);
    btnOneKey_ = button("btnOneKey", "一键寻访", &findView::oneKeyVisit);

    if (userModel::sceneData.oneKeySwitch.oneKeyFind != 0) oneKeyToggle(g);
    refreshPoints();
    // The timer is bound to txtPower_, which goes when the bar is emptied, so a rebuild leaves no
    // second timer running. One call a second keeps the stamina countdown moving.
    timelib::every(1000, txtPower_, owned([this](const engine::timer::TimerEvent&) { refreshPoints(); }));
}

void findView::refreshPoints() {
    auto mm = m();
    // All are hidden first, so each path below has to show just one, and two are not seen together
    // on the same spot.
    for (auto* b : {&btnVisit_, &btnRestore_, &btnOneKey_})
        if (*b) (*b)->isVisible = false;
    mm->refreshCounters();
    if (common::isExist(txtPower_)) {
        if (mm->power() <= 0) {
            txtPower_->setText(timelib::format(static_cast<double>(mm->powerWait())));
            if (btnRestore_) btnRestore_->isVisible = true;
        } else {
            txtPower_->setText(numlib::toText(mm->power()) + "/" + numlib::toText(findViewModel::physicalMax()));
            auto& shown = oneKeyOffered() && userModel::sceneData.isOneFind ? btnOneKey_ : btnVisit_;
            if (shown) shown->isVisible = true;
        }
    }
    if (flowers_) flowers_->refresh();
}

// ---- Actions ----

void findView::visit() {
    gMusic::playEffect("button");
    // An outcome that cannot be read shows no card, but the bars take the luck and stamina spent.
    const auto unreadable = owned([this] {
        refreshPoints();
        refreshTop();
    });
    m()->reqReward(owned([this](const gNet::Reply&) {
        auto mm = m();
        const auto build = mm->getFindbuild().value_or(findViewModel::Build{});
        // Outcome, build and options are copied before the animation and travel by value, so the
        // card about 1200 ms later shows this visit even if the model has changed by then.
        const findViewModel::Outcome outcome{mm->data.fType, mm->data.award};
        auto mask = blocker("visitBlock");
        ResultOptions options{.fType = outcome.fType,
                              .roleIndex = build.name,
                              .bMarry = build.bMarry,
                              .aMarry = build.aMarry,
                              .award = outcome.data};
        const int place = build.place;
        // The chain is scroll 1000 ms, press 200 ms, then the card. The top bar is redrawn at the
        // end, so its figures do not give the result away while the street still moves.
        scrollToBuild(place, owned([this, place, mask, options, won = outcome.won()] {
            showTouchEffect(place, owned([this, place, mask, options, won] {
                common::cleanGroups(mask);
                showFindResult(place, options);
                gMusic::playEffect(won ? "findBeauty" : "findHouse");
                refreshPoints();
                refreshTop();
            }));
        }));
    }), unreadable);
}

void findView::dimStreet(bool on) {
    if (!common::isExist(streetDim_)) return;
    // A fade still running is stopped first. Otherwise the end of an earlier fade-out could hide
    // the layer after a new run has just shown it.
    engine::transition::cancel(streetDim_.get());
    if (on) {
        streetDim_->isVisible = true;
        engine::transition::to(streetDim_, {.props = {{"alpha", 0.7}}, .time = 300});
        return;
    }
    engine::transition::to(streetDim_, {.props = {{"alpha", 0}},
                                        .time = 300,
                                        .onComplete = life::with(streetDim_, [](engine::Group& d) { d.isVisible = false; })});
}

void findView::oneKeyVisit() {
    gMusic::playEffect("button");
    m()->reqOneReward(owned([this](const std::vector<findViewModel::Outcome>& outcomes,
                                   const std::vector<findViewModel::WifeEntry>& wives) {
        // Each run takes a number, and its ending lifts the dim only if no newer run has begun. If
        // run 2 starts while run 1 is still going, the end of run 1 changes nothing and run 2
        // clears the dim.
        const int run = ++oneKeyRun_;
        dimStreet(true);
        showOneKeyResult({.tResult = outcomes, .tUnLockWife = wives, .onComplete = owned([this, run] {
                              if (run == oneKeyRun_) dimStreet(false);
                          })});
        refreshPoints();
        refreshTop();
    }));
}

void findView::restoreStamina() {
    gMusic::playEffect("button");
    auto it = userModel::data.props.find(findViewModel::kStaminaPill);
    if (it == userModel::data.props.end() || it->second.number <= 0) {
        gUI::toast("道具不足！");
        return;
    }
    auto mask = blocker("restoreBlock");
    // The mask goes after 800 ms whether or not the reply has come; until then it keeps a quick
    // second tap from repeating the action.
    timelib::after(800, mask, life::with(mask, [](ui::Group& g) { common::cleanGroups(g.shared_from_this()); }));
    auto send = owned([this] {
        m()->reqProp(owned([this](const gNet::Reply&) {
            gUI::toast("体力已恢复！");
            refreshPoints();
        }));
    });
    // In one-key mode the pill is used without asking. Otherwise the item frame asks first and
    // send runs as its ok listener.
    if (userModel::sceneData.isOneFind && oneKeyOffered()) {
        send();
        return;
    }
    gUI::createItemFrameNew({.prop = it->second, .num = std::int64_t{1}, .text1 = "是否使用", .text2 = "恢复体力！",
                             .okListener = send});
}

}  // namespace scene::map

// Ties the screen's name to its view, model and layout. The model class named here must be the one
// m() asks for.
REGISTER_SCREEN("map.findView", scene::map::findView, scene::map::findViewModel, .layout = "assets/json/findView.json",
                .enter = "160100");
