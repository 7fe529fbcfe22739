/*
 * Shows the city as one wide picture that scrolls sideways, with invisible touch areas laid over
 * its painted buildings. A single static table describes the buildings; drawing, the unlock test
 * and the tap all work from it. Moves of the map end in onMove, which stores the offset in
 * userModel::sceneData and shows or hides the edge arrows, so the next build of the screen starts
 * where the player left it. Tutorial step 9 keeps the scrolling locked, and an unlock hint lifts
 * that lock just long enough to move the map.
 */
#include "scene/map/mapView.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/homeContract.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/mapViewModel.h"
#include "scene/map/prisonerViewModel.h"
#include "scene/map/taofaViewModel.h"
#include "tools/animations.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;

namespace scene::map {

namespace {

// One row of the city. A row without a model never fails the unlock test, so its toast can stay
// empty; a row that names a model should bring a toast for the locked case.
struct Building {
    int slot;
    double x, y;                  // on the picture
    double w, h, ox, oy;          // touch bounds, offset from the position
    const char* scene;
    const char* model = nullptr;  // the screen whose model answers the unlock test
    std::function<std::string()> toast = {};
    // A pointer rather than a value: the table is built once, but the flag is read again each time
    // the buildings are drawn. Null means the building is not subject to removal.
    const int* removedWhenZero = nullptr;
};

// Chapter 12 named X gives "解锁条件：通关 12.X". Without a row only the leading words remain, and a row
// without a readable mapID leaves the number out.
std::string chapterToast(const std::optional<json>& row) {
    std::string out = "解锁条件：通关 ";
    if (!row) return out;
    const auto id = modelTables::intField(&*row, "mapID");
    return out + (id ? std::to_string(*id) : "") + "." + modelTables::textField(&*row, "name");
}

// Slots are identifiers, not positions: there is no 4, so rows must be looked up through
// buildingOf. The slot also picks the image files and names the display group. Toasts are
// functions so that their text is worked out at the tap, from the player's data at that moment.
const std::vector<Building>& buildingTable() {
    static const std::vector<Building> table = {
        {1, 820, 1080, 260, 130, 0, -30, "home.homeView"},
        {2, 1145, 1005, 80, 120, 0, 0, "map.fightView"},
        {3, 400, 700, 120, 100, 0, 0, "map.rankView"},
        {5, 880, 710, 150, 100, 10, -10, "map.yamenView", "map.yamenView", [] { return "解锁条件：解锁十五个门客"; }},
        {6, 1430, 1055, 200, 200, 0, 0, "map.raidView"},
        {7, 1025, 925, 150, 101, 0, 0, "map.collegeView"},
        {8, 897, 571, 100, 150, 0, 0, "map.prisonerView", "map.prisonerView",
         [] { return chapterToast(prisonerViewModel::getFirstPrisonerMap()); }},
        {9, 720, 790, 180, 180, 0, 0, "map.findView", "map.findView",
         [] { return "解锁条件：官品达到" + userModel::getOfficeName(userModel::data.findOpenOfficeLV); }},
        {10, 1310, 580, 500, 280, 0, 0, "map.palaceView"},
        {11, 1310, 860, 250, 140, 0, -20, "map.allianceView", "map.allianceView",
         [] { return "解锁条件：官品达到正七品"; }, &userModel::data.isOpenAlliance},
        {12, 240, 1107, 180, 180, 0, 0, "map.taofaView", "map.taofaView",
         [] {
             // The row arrives as a pointer that may be null; it is turned into an optional copy
             // so that chapterToast can serve the prisoner building as well.
             const auto* row = userModel::getCurMapConfig(taofaViewModel::kOpenChapter);
             return chapterToast(row ? std::optional<json>(*row) : std::nullopt);
         },
         &userModel::data.isOpenTaofa},
        {13, 370, 920, 280, 180, 0, -10, "map.feastView", "map.feastView", [] { return "解锁条件：官品达到从七品"; },
         &userModel::data.isOpenFeast},
        {14, 515, 365, 160, 160, 0, 0, "map.tradeView", "map.tradeView", [] { return "解锁条件：官品达到正五品"; },
         &userModel::data.isOpenTrade},
        {15, 1680, 700, 160, 100, -40, -30, "map.academyView", "map.academyView",
         [] { return "解锁条件：官品达到从六品"; }, &userModel::data.isOpenAcademy},
    };
    return table;
}

// The pointer leads into the static table and stays valid; an unknown slot gives null.
const Building* buildingOf(int slot) {
    for (const auto& b : buildingTable())
        if (b.slot == slot) return &b;
    return nullptr;
}

// A feature whose model is not built yet, or does not answer the test, counts as open.
bool passes(const Building& b) {
    if (!b.model) return true;
    auto model = gFunc::getModel(std::string(b.model));
    // The cast yields null both for a missing model and for one without the OpenEntry interface,
    // so the two cases share the open answer below.
    const auto* entry = dynamic_cast<const homeContract::OpenEntry*>(model.get());
    return !entry || entry->getIsOpen();
}

// Where each unlock hint puts the map, so that its building lies under the highlight.
constexpr std::array<std::pair<int, double>, 8> kHintOffsets = {
    {{4, -500}, {5, -300}, {6, -400}, {7, -100}, {8, -1000}, {9, 0}, {10, -300}, {11, kMinMapX}}};

// Folder "city", slot 6 and suffix "_1" give "assets/image/city/city/6_1.png".
std::string slotPath(const char* folder, int slot, const char* suffix = "") {
    return std::string("assets/image/city/") + folder + "/" + std::to_string(slot) + suffix + ".png";
}

}  // namespace

void mapView::create(const engine::composer::Params&) {
    gMusic::rePlayBGM("map");
    userModel::sceneData.inHome = false;
    layout()->name = "map";
    buildCity();
    // homeTop returns the function that redraws the top bar; it is kept for onMailClosed.
    refreshTopMsg = gUI::homeTop(nodes.gTop.get());
    gUI::homeBottom(view().get(), nodes.gBottom.get());
    // The bottom bar has just been drawn without waiting for this request; the callback draws it a
    // second time once the model reports back.
    model<mapViewModel>()->reqRed(owned(life::with(nodes.gBottom.get(), [this](engine::Group& b) {
        gUI::homeBottom(view().get(), std::static_pointer_cast<engine::Group>(b.shared_from_this()));
    })));
    refreshLittleBtns();
    // The cross-server banner lies across the settings button: the chat goes beneath the little
    // buttons, which stay whole and take their taps; the banner's own middle stays clear of them.
    for (int channel : {1, 3}) gUI::chatSystem(view().get(), channel, nodes.gLittleBtns.get());
    gGuide::checkTrigger({9});
    gUI::showUnLockServant(false);
}

void mapView::buildCity() {
    city_ = ui::newCusScrollView({.width = 750, .height = 1334, .verticalScrollDisabled = true});
    nodes.gImgBg->insert(city_);
    city_->name = "city";
    city_->x = engine::kContentWidth / 2;
    city_->y = engine::kContentHeight / 2;
    // One clipping layer of the content's size: clouds drifting past the edge never widen it.
    auto layer = engine::display::newContainer(nullptr, kCityWidth, kCityHeight, kCityWidth / 2, kCityHeight / 2);
    layer->name = "cityLayer";
    city_->insert(layer);
    // The layer's origin is its centre. Shifting the content by half the size makes child
    // coordinates count from the top left corner, which is how the building table gives them.
    auto content = engine::display::newGroup(layer.get());
    content->name = "content";
    content->x = -kCityWidth / 2;
    content->y = -kCityHeight / 2;
    if (auto bg = engine::display::newImage(content.get(), "assets/image/city/bg/bg1.jpg")) {
        bg->name = "imgBg";
        bg->anchorX = bg->anchorY = 0;
        // Aligns the picture with the bottom of the content; any difference in height is left at
        // the top.
        bg->y = kCityHeight - kCityPictureHeight;
    }
    // Inserted after the picture and before the buildings, so the clouds lie between the two.
    buildClouds(content);
    auto buildings = engine::display::newGroup(content.get());
    buildings->name = "buildings";
    buildBuildings(buildings);

    for (int side : {-1, 1}) {
        // The arrows belong to the background node and not to the scrolled content, so they stay
        // in place while the city moves. One image serves both sides, turned by 180 degrees for
        // the left.
        auto a = engine::display::newImage(nodes.gImgBg.get().get(), "assets/image/other/directionRight.png",
                                           side < 0 ? 30 : 720, engine::kContentHeight / 2);
        // A missing image leaves that member empty, which onMove allows for.
        if (!a) continue;
        if (side < 0) a->rotation = 180;
        a->name = side < 0 ? "imgArrowLeft" : "imgArrowRight";
        animations::breathingScale(a, {.showScale = 1, .hideScale = 0.8, .time = 800});
        (side < 0 ? arrowLeft_ : arrowRight_) = a;
    }
    city_->_listener = owned([this] { onMove(); });
    // The stored offset is brought back into range before use: 0 shows the left end and kMinMapX
    // the far right, so a stored 50 would become 0. onMove then runs explicitly, so the arrows and
    // the stored offset fit the starting position whether or not the listener fired.
    city_->setViewPosition(std::clamp(static_cast<double>(userModel::sceneData.mapScrollX), kMinMapX, 0.0), 0);
    onMove();

    // Locked only after the starting position has been set.
    if (gGuide::guideID() == 9) city_->setIsLocked(true);
    // These ids need a row in kHintOffsets; showHint does nothing for an id it does not find
    // there.
    gHint::checkTrigger({4, 5, 6, 7, 8, 9, 10, 11}, owned([this](int id) { showHint(id); }));
}

void mapView::buildBuildings(const std::shared_ptr<engine::Group>& layer) {
    ui::ScrollRef scroll(city_);
    const bool raid = mapViewModel::isOpenRaid();
    for (const auto& b : buildingTable()) {
        // A zero flag leaves the building without picture, name or touch area. This differs from a
        // failed unlock test, which greys it and keeps it tappable.
        if (b.removedWhenZero && *b.removedWhenZero == 0) continue;
        auto g = engine::display::newGroup(layer.get());
        g->name = "building" + std::to_string(b.slot);
        g->x = b.x;
        g->y = b.y;
        // Only slot 6 changes its look: while the raid is open, a separate picture and an animated
        // figure are laid over the painted building.
        if (b.slot == 6 && raid) {
            if (auto look = engine::display::newImage(g.get(), slotPath("city", 6, "_1"))) look->name = "imgRaid";
            auto figure = gUI::newSpineRole({.sprineName = "effect/fuben", .x = -100, .y = 105});
            g->insert(figure);
            figure->name = "spineRaid";
        }
        // The building is part of the picture; pressed, its silhouette pulses in black over it.
        auto rest = engine::display::newRect(nullptr, 0, 0, 1, 1);
        // An invisible 1 by 1 rectangle serves as the button's resting look. The touch area comes
        // from the bounds passed to the button, not from this size.
        rest->alpha = 0;
        auto over = engine::display::newImage(nullptr, slotPath("city", b.slot));
        // Without a silhouette image the button uses the invisible rectangle for the pressed state
        // too, and still takes taps.
        if (over) {
            over->setFillColor(0, 0, 0, 1);
            animations::breathingAlpha(over, {.showAlpha = 0.5, .hideAlpha = 0, .time = 500});
        }
        auto btn = ui::newButton({.default_ = engine::ObjectPtr(rest),
                                  .over = over ? engine::ObjectPtr(over) : engine::ObjectPtr(rest),
                                  .parent = g.get(),
                                  .bounds = ui::HitBounds{b.w, b.h, b.ox, b.oy}});
        btn->name = "btnBuilding";
        btn->view = scroll;
        // The handler carries the slot number and looks the row up again in tapBuilding.
        const int slot = b.slot;
        btn->_onRelease = owned([this, slot](const engine::Event&) { tapBuilding(slot); });
        // Places the name 10 right of the bounds' right edge and 10 below their top. Slot 1, 260
        // by 130 and offset by (0, -30), gets (140, -85).
        auto label = engine::display::newImage(g.get(), slotPath("name", b.slot), b.ox + b.w / 2 + 10,
                                               b.oy - b.h / 2 + 10);
        if (label) label->name = "imgName";
        if (!passes(b))
            gColor::setGray(g.get());  // still tappable: the tap answers with the toast
        else if (label)
            animations::upDownAction(label, {.time = 1000});
    }
}

// Rows without a model open their scene at once. The others are tested again here, not judged by
// how they were drawn, because the player may have met the condition since; a failed test ends in
// the toast.
void mapView::tapBuilding(int slot) {
    const Building* b = buildingOf(slot);
    if (!b) return;
    gMusic::playEffect("button");
    const std::string scene = b->scene;
    if (!b->model) {
        gFunc::gotoScene(scene);
        return;
    }
    if (city_) city_->setIsLocked(false);
    if (!passes(*b)) {
        gUI::toast(b->toast ? b->toast() : std::string());
        return;
    }
    // Slot 15 opens directly after passing the test and does not go through gHint::checkRun.
    if (slot == 15) {
        gFunc::gotoScene(scene);
        return;
    }
    // The flag given to the callback is ignored: the scene opens with either value.
    gHint::checkRun([scene](bool) { gFunc::gotoScene(scene); });
}

void mapView::showHint(int id) {
    for (const auto& [hint, offset] : kHintOffsets) {
        if (hint != id || !city_) continue;
        // The lock is lifted for the move and put back only during guide step 9; at other times
        // the map is left free to scroll.
        const bool locked = gGuide::guideID() == 9;
        city_->setIsLocked(false);
        city_->setViewPosition(offset, 0);
        if (locked) city_->setIsLocked(true);
        onMove();
    }
}

// Called by the scroll listener and directly after moves made in code. It can run before the view
// exists or after it has died, hence the first test.
void mapView::onMove() {
    if (!city_ || city_->isDead()) return;
    const double x = city_->getContentPosition().x;
    // Rounded to a whole number, since that is what sceneData stores; buildCity reads it back on
    // the next visit.
    userModel::sceneData.mapScrollX = static_cast<int64_t>(std::lround(x));
    // The offset falls from 0 towards kMinMapX as the map moves right, so a high value hides the
    // left arrow and a low one the right arrow.
    if (arrowLeft_) arrowLeft_->isVisible = !(x >= kLeftArrowHideFrom);
    if (arrowRight_) arrowRight_->isVisible = !(x < kRightArrowHideBelow);
}

// Walks the groups under gLittleBtns and gives the "imgBtn" in each its tap; children that are no
// group or hold no such image are passed over. The group's name decides the action, and a name
// without a branch of its own is shown as a toast. Safe to call repeatedly, as onMailClosed does.
void mapView::refreshLittleBtns() {
    gFunc::forEach(nodes.gLittleBtns.get(), [this](int, const engine::ObjectPtr& child) {
        auto* g = child->asGroup();
        if (!g) return;
        engine::ObjectPtr img;
        for (const auto& c : g->children())
            if (c->name == "imgBtn") img = c;
        if (!img) return;
        // Copied because the tap handler outlives this walk over the children.
        const std::string name = child->name;
        // setTap keeps the first handler: redrawing adds none.
        gFunc::setTap(img, owned([this, name] {
            gMusic::playEffect("button");
            if (name == "gSetting") {
                createSetting();
            } else if (name == "gMail") {
                engine::composer::Params params;
                params.callbacks["refresh"] = owned([this] { onMailClosed(); });
                gFunc::gotoScene("home.mailView", {.params = std::move(params)});
            } else {
                gUI::toast(name);
            }
        }));
    });
    // Set on each call, so the mail mark follows readState when the mail screen reports back.
    nodes.imgMailRed->isVisible = userModel::data.readState > 0;
}

// Runs as the mail screen's "refresh" callback and redraws the top bar as well as the mail mark.
void mapView::onMailClosed() {
    refreshTopMsg();
    refreshLittleBtns();
}

// startX runs once per cloud, so the two begin at independent random places in the left half of
// the city, at fixed heights of 300 and 520. A cloud 400 wide restarts at x = -500, which puts its
// right side at -300.
void mapView::buildClouds(const std::shared_ptr<engine::Group>& layer) {
    auto startX = [] { return static_cast<double>(fix::random(0, static_cast<int64_t>(kCityWidth / 2))); };
    // A cloud past 200 short of the right edge starts again with its right side 300 left of the picture.
    cloudListener_ = gUI::driftClouds(layer.get(), {.clouds = {{"assets/image/city/bg/yun1.png", {startX(), 300}},
                                                               {"assets/image/city/bg/yun2.png", {startX(), 520}}},
                                                    .wrapBeyond = kCityWidth - 200,
                                                    .restartX = [](double w) { return -300 - w / 2; }})
                         .listener;
}

// Tutorial step 9: the steward sends the player to the campaign building, shown at the map's
// first offset (-540), where the hole lies over it.
REGISTER_GUIDE_STEPS({{.id = 9,
                       .sceneID = 6,
                       .actions = {{.guidFunc = "dialogue",
                                    .roleName = "管家",
                                    .roleImg = "assets/image/servant/full/1.png",
                                    .plain = {"城外匪患猖獗，百姓苦不堪言。大人快去关卡剿灭山贼，还一方太平吧！"}},
                                   {.guidFunc = "doAction",
                                    .canTouchArea = std::array<double, 4>{1145 + kStartMapX, 1005, 120, 150}}}}});

REGISTER_SCREEN("map.mapView", mapView, mapViewModel, .layout = "assets/json/mapView.json");

}  // namespace scene::map
