/*
 * Draws the ranking screen: a local and a cross door, whose leaves slide apart to a panel of
 * tabbed ranking lists. A tap on a door hands its opening step to a view model request; once the
 * leaves have parted, the panel pops in, and closing it runs the callback that slides them shut
 * again. Showing a tab empties the panel's list and standing groups and rebuilds both from the
 * model and the user's data. Rows read the model again when drawn, so they hold no references into
 * its lists. Worship acts on the panel's current tab, then swaps the button for the worshiped mark
 * before the reward popup appears.
 */
#include "scene/map/rankView.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_home.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "data/runtimeData.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr const char* kArt = "assets/image/bg/rank/";
// At 74 a row, the 820 high list shows about eleven rows. It spans y 262 to 1082, which keeps it
// clear of the hint at 1132 and the standing lines from 1190.
constexpr double kRowHeight = 74;
constexpr double kCardHeight = 190;
constexpr double kListTop = 262;
constexpr double kListHeight = 820;
constexpr double kPanelWidth = 690;

// One layout serves the three local tabs and the cross players. Their columns differ, so the row
// callbacks set the x of txtName, and on the local tabs of gCol3 too, to match the header.
struct RowNodes : ui::Nodes {
    ui::Node<engine::Group> gRank{this, "gRank"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gCol3{this, "gCol3"};
    ui::Node<engine::Text> txtCol4{this, "txtCol4"};
};

// Used by the cross alliance list only, whose cards carry their own captions and so need no header
// strip.
struct CardNodes : ui::Nodes {
    ui::Node<engine::Group> gRank{this, "gRank"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtLeader{this, "txtLeader"};
    ui::Node<engine::Text> txtTotal{this, "txtTotal"};
    ui::Node<engine::Text> txtMembers{this, "txtMembers"};
    ui::Node<engine::Text> txtArea{this, "txtArea"};
};

// Rows 1 to 3 in their medal colours.
std::string rankColour(int k) {
    return k == 1 ? "red" : k == 2 ? "deepYellow" : k == 3 ? "green" : "lightWhite";
}

// Children are numbered from 1 and the rest move down after a removal, so taking the first until
// none is left empties the group. Counting an index upwards instead would skip children.
void clear(engine::Group& g) {
    while (g.numChildren() > 0) g.child(1)->removeSelf();
}

// The medal of rows 1 to 3, else the number on its plate.
void drawRank(engine::Group& g, int k, const std::string& plate = "assets/image/bg/bg68.png") {
    // Emptied first, so drawing the same row again doesn't stack a second medal or number on the
    // old one.
    clear(g);
    // Row 2 loads rank2.png; row 4 gets the plate with a "4" on it. There is no lower bound here:
    // the row callbacks turn away k below 1 before calling.
    if (k <= 3) {
        fix::newImage(&g, "assets/image/other/rank" + std::to_string(k) + ".png")->name = "imgMedal";
        return;
    }
    fix::newImage(&g, plate)->name = "imgPlate";
    gUI::label(&g, {.name = "txtRank", .text = std::to_string(k), .size = 24, .colour = "lightWhite", .anchorX = 0.5});
}

// Text and colour are set together, so a line drawn again for another row doesn't keep a medal
// colour: k = 1 paints red, k = 4 paints lightWhite.
void setLine(engine::Text& t, const std::string& text, int k) {
    t.setText(text);
    gUI::paintLabel(t, rankColour(k));
}

std::string big(int64_t n) {
    return numlib::Y(n);
}

// Label and value pairs of the own standing, two to a line.
void standingLines(engine::Group* g, const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // The remainder picks the column and the whole-number division the line. The fourth pair
        // (i = 3) lands at x 36 + 280 = 316 and y 1190 + 48 = 1238, with its value 74 further
        // right at 390.
        const double x = 36 + 280 * static_cast<double>(i % 2);
        const double y = 1190 + 48 * static_cast<double>(i / 2);
        gUI::label(g, {.name = "txtLabel" + std::to_string(i + 1), .text = pairs[i].first, .x = x, .y = y, .size = 24,
                       .colour = "deepYellow"});
        gUI::label(g, {.name = "txtValue" + std::to_string(i + 1), .text = pairs[i].second, .x = x + 74, .y = y,
                       .size = 24, .colour = "lightWhite"});
    }
}

}  // namespace

std::shared_ptr<rankViewModel> rankView::m() {
    return model<rankViewModel>();
}

void rankView::create(const engine::composer::Params&) {
    createMainView();
}

void rankView::createMainView() {
    auto* g = nodes.gMain.get().get();
    // This button leaves the whole screen; the one createPanel adds at the same place only closes
    // the panel over it.
    gUI::closeButton(g, 690, 70)->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    // The open callback goes to the request, so the leaves stay shut until the model calls it. The
    // panel is built after that, and its lists come from the model's data.
    createDoor({.name = "localDoor",
                .iCountY = 530,
                .dodrPath_L = "assets/image/button/bg_l.png",
                .dodrPath_R = "assets/image/button/bg_r.png",
                .btnPath = "assets/image/button/btn104.png",
                .beforeListener = owned([this](Opener open) { m()->reqLocalRank(open); }),
                .onComplete = owned([this](Opener close) { createLocalRankView(close); })});
    // Grey is settled once, when the door is built. The tap handler reads isOpenCrossRealmRank
    // anew, so the look and the gate are separate checks.
    createDoor({.name = "crossDoor",
                .iCountY = 970,
                .dodrPath_L = "assets/image/button/bg_l1.png",
                .dodrPath_R = "assets/image/button/bg_r1.png",
                .btnPath = "assets/image/button/btn105.png",
                .beforeListener = owned([this](Opener open) { m()->reqCrossRank(open); }),
                .onComplete = owned([this](Opener close) { createCrossRankView(close); }),
                .grey = userModel::data.isOpenCrossRealmRank == 0});
}

// Builds a door centred on iCountY and two callbacks that need each other: open slides the leaves
// apart and gives close to onComplete, so whoever fills the opening decides when the door shuts.
std::shared_ptr<engine::Group> rankView::createDoor(const DoorOptions& o) {
    auto door = ui::newGroup(nodes.gMain.get().get());
    door->name = o.name;
    door->x = 375;
    door->y = o.iCountY;
    auto frame = fix::newImage(door.get(), std::string(kArt) + "rank_door.png");
    frame->name = "imgFrame";
    fix::newImage(door.get(), std::string(kArt) + "rank_doorBg.png")->name = "imgBack";
    // The leaves sit in a container of their own, which cuts them off at its edges as they slide
    // outwards. The open and close steps find them by the path "leaves/...", so these names must
    // stay in step.
    auto clip = engine::display::newContainer(door.get(), 665, 364);
    clip->name = "leaves";
    // Both leaves are placed at x 8, the left one anchored by its right edge and the right one by
    // its left edge, so they meet in a seam there. The button sits on the same x.
    auto left = fix::newImage(clip.get(), o.dodrPath_L, 8, 0);
    left->name = "imgLeft";
    left->anchorX = 1;
    auto right = fix::newImage(clip.get(), o.dodrPath_R, 8, 0);
    right->name = "imgRight";
    right->anchorX = 0;
    auto btn = gUI::button({.parent = door.get(), .name = "btnDoor", .image = o.btnPath, .x = 8, .y = 0});
    // Only the look changes: a grey door still takes taps, and its handler answers with a toast.
    // The image behind the leaves keeps its colours.
    if (o.grey)
        for (engine::DisplayObject* part : {static_cast<engine::DisplayObject*>(frame.get()),
                                            static_cast<engine::DisplayObject*>(left.get()),
                                            static_cast<engine::DisplayObject*>(right.get()),
                                            static_cast<engine::DisplayObject*>(btn.get())})
            gColor::setGray(part);

    // The gate depends on the door's name, so renaming "crossDoor" in createMainView alone would
    // let taps past the check on the realm flag.
    const bool cross = o.name == "crossDoor";
    auto close = life::with(door, [](engine::Group& d) {
        auto l = d.findPath("leaves/imgLeft");
        auto r = d.findPath("leaves/imgRight");
        // Without both leaves nothing moves, and the button isn't brought back either, since that
        // happens at the end of the right leaf's slide.
        if (!l || !r) return;
        engine::transition::to(*l, {.props = {{"x", 8}}, .time = 700});
        // Both slides take 700 ms, so one completion is enough and the right leaf carries it. The
        // button returns only when the leaves have met at x 8, stamped on by the seal animation.
        engine::transition::to(*r, {.props = {{"x", 8}}, .time = 700, .onComplete = life::with(d.shared_from_this(), [](engine::DisplayObject& dd) {
                                                            auto* g = dd.asGroup();
                                                            auto b = g ? g->findPath("btnDoor") : nullptr;
                                                            if (!b) return;
                                                            b->isVisible = true;
                                                            animations::seal(b);
                                                        })});
    });
    auto open = owned(life::with(door, [this, close, onComplete = o.onComplete](engine::Group& d) {
        // The mask covers the whole view, not just this door, while the leaves move; it comes off
        // when the slide ends, before the panel is built.
        auto blocker = ui::newMaskLayer(view().get());
        blocker->name = "doorBlocker";
        if (auto b = d.findPath("btnDoor")) b->isVisible = false;
        auto l = d.findPath("leaves/imgLeft");
        auto r = d.findPath("leaves/imgRight");
        if (!l || !r) return;
        engine::transition::to(*l, {.props = {{"x", -300}}, .time = 700});
        const auto unblock = life::with(blocker, [](ui::MaskLayer& b) { b.removeSelf(); });
        // The order matters: the mask is removed first, then onComplete builds the panel with a
        // callback that shuts this door. The panel must keep that callback and call it, or the
        // door stays open with its button hidden.
        engine::transition::to(*r, {.props = {{"x", 300}}, .time = 700, .onComplete = owned([unblock, close, onComplete] {
                                                            unblock();
                                                            if (onComplete) onComplete([close] { close(); });
                                                        })});
    }));
    btn->_onRelease = owned([cross, open, before = o.beforeListener](const engine::Event&) {
        gMusic::playEffect("button");
        // Tested before the request, so a closed cross ranking sends nothing and leaves the door
        // shut.
        if (cross && userModel::data.isOpenCrossRealmRank == 0) {
            gUI::toast("请等待官方开启");
            return;
        }
        // A door without a beforeListener opens at once; with one, opening is left to the
        // listener, which may call back much later.
        if (before)
            before([open] { open(); });
        else
            open();
    });
    return door;
}

// Builds the parts the tabs share: background, hint, close button, worship button and tab bar. The
// list and standing groups are left empty, so the caller has to show a tab afterwards. It also
// needs the door's own y as fromY, 530 or 970 here.
std::shared_ptr<rankView::Panel> rankView::createPanel(const std::string& name, double fromY, const std::string& hint,
                                                       const std::vector<std::string>& tabs, Opener close, bool cross) {
    auto panel = std::make_shared<Panel>();
    panel->cross = cross;
    // The blocker and the body both hang on this layer, so removing it on close takes the whole
    // panel away in one step.
    auto layer = ui::newGroup(view().get());
    layer->name = name;
    panel->layer = layer;
    ui::newMaskLayer(layer.get(), 0.01)->name = "blocker";
    auto pop = ui::newGroup(layer.get());
    pop->name = "body";
    // The body's origin sits on the door, so the pop animation is centred there, while the content
    // is shifted back by the same amount and can use plain screen coordinates. With fromY 530,
    // something at y 1236 is drawn at 530 - 530 + 1236 = 1236.
    pop->x = 375;
    pop->y = fromY;
    auto inner = ui::newGroup(pop.get());
    inner->name = "content";
    inner->x = -375;
    inner->y = -fromY;
    animations::popIn(pop, {.time = 210});
    auto* g = inner.get();
    fix::newImage(g, std::string(kArt) + "rank_panel.jpg", 375, 667)->name = "imgBg";
    fix::newImage(g, std::string(kArt) + "rank_bottom.png", 375, 1214)->name = "imgBottom";
    gUI::label(g, {.name = "txtHint", .text = hint, .x = 36, .y = 1132, .size = 22, .colour = "deepYellow"});
    gUI::closeButton(g, 690, 70)->_onRelease = life::with(pop, [close, removeLayer = life::with(layer, [](engine::Group& l) {
                                                                    l.removeSelf();
                                                                })](engine::Group& p, const engine::Event&) {
        gMusic::playEffect("button");
        // The layer goes only after the pop-out has finished, and the door starts to shut after
        // that, so the slide isn't hidden behind the panel. An empty close is allowed and skipped.
        animations::popOut(p.shared_from_this(), {.time = 210, .onComplete = [close, removeLayer] {
                                                     removeLayer();
                                                     if (close) close();
                                                 }});
    });
    // The list and the standing have groups of their own because a tab change clears them whole;
    // the background, the buttons and the tabs lie outside and survive it.
    auto listArea = ui::newGroup(g);
    listArea->name = "gList";
    panel->list = listArea;
    auto standing = ui::newGroup(g);
    standing->name = "gStanding";
    panel->standing = standing;
    // The button and the worshiped mark share one spot. Both exist from the start, and
    // setWorshiped shows one and hides the other as soon as a tab is drawn.
    panel->btnWorship = gUI::button({.parent = g, .name = "btnWorship", .text = "膜拜", .x = 610, .y = 1236,
                                     .onRelease = owned(life::with(panel, [this](Panel& p, const engine::Event&) {
                                         worship(p);
                                     }))});
    panel->imgWorshiped = fix::newImage(g, "assets/image/other/worshiped.png", 610, 1236);
    panel->imgWorshiped->name = "imgWorshiped";
    // Keeps the panel alive once the function that created it has returned and dropped its own
    // pointer. Opening another panel replaces it.
    panel_ = panel;  // the open panel; a door opens one at a time

    auto tabBar = ui::newGroup(g);
    tabBar->name = "gTabs";
    const double step = 200;
    // Centres the tabs on x 375 whatever their number: three stand at 175, 375 and 575, two at 275
    // and 475.
    const double x0 = 375 - step * (static_cast<double>(tabs.size()) - 1) / 2;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto node = ui::newGroup(tabBar.get());
        node->name = "tab" + std::to_string(i + 1);
        node->x = x0 + step * static_cast<double>(i);
        node->y = 160;
        // The tab finds its parts by tag.
        node->insertWithTag("btn", gUI::button({.parent = node.get(), .name = "btn", .image = "assets/image/button/rank_tab.png"}));
        node->insertWithTag("btnName", gUI::outlined(node.get(), {.name = "btnName", .text = tabs[i], .size = 28, .anchorX = 0.5}));
        // Tabs count from 1, the numbering that localList, localRank, localFlag and the worship
        // requests are given.
        const int tab = static_cast<int>(i) + 1;
        panel->tabs.push_back(gUI::pakTab(node, {.listener = owned(life::with(panel, [this, tab](Panel& p) {
                                                   gMusic::playEffect("button");
                                                   // Unchecks the other tabs so that one stays lit. The
                                                   // loop runs over p.tabs as it is at the tap, so it
                                                   // reaches tabs added after this one; entries may be
                                                   // null and are skipped.
                                                   for (std::size_t j = 0; j < p.tabs.size(); ++j)
                                                       if (static_cast<int>(j) + 1 != tab && p.tabs[j]) p.tabs[j]->setChecked(false);
                                                   if (p.cross)
                                                       showCrossTab(p, tab);
                                                   else
                                                       showLocalTab(p, tab);
                                               }))}));
    }
    // Lights the first tab to match the caller, which draws tab 1 right after this returns.
    if (!panel->tabs.empty() && panel->tabs[0]) panel->tabs[0]->setChecked(true);
    return panel;
}

// Needs both nodes, so it can run only once createPanel has made them.
void rankView::setWorshiped(Panel& panel, bool worshiped) {
    panel.btnWorship->isVisible = !worshiped;
    panel.imgWorshiped->isVisible = worshiped;
}

void rankView::createLocalRankView(Opener close) {
    auto panel = createPanel("localPanel", 530, "膜拜榜单可获得元宝奖励，每天一次", {"势力榜", "关卡榜", "亲密榜"}, close, false);
    showLocalTab(*panel, 1);
}

void rankView::createCrossRankView(Opener close) {
    auto panel = createPanel("crossPanel", 970, "膜拜榜单可获得政绩，每天一次", {"跨服势力", "跨服联盟"}, close, true);
    showCrossTab(*panel, 1);
}

namespace {

// The header strip with its column titles at the rows' column places.
void drawHeader(engine::Group* g, const std::vector<std::pair<std::string, double>>& columns) {
    // Column offsets count from the middle, 375, as the rows' do: -280 puts a title at x 95. The
    // strip goes into the list group, so the next tab change clears it along with the rows.
    auto header = ui::newGroup(g);
    header->name = "gHeader";
    fix::newImage(header.get(), std::string(kArt) + "rank_header.png", 375, 236);
    for (std::size_t i = 0; i < columns.size(); ++i)
        gUI::label(header.get(), {.name = "txtHead" + std::to_string(i + 1), .text = columns[i].first,
                                  .x = 375 + columns[i].second, .y = 236, .size = 24, .colour = "deepYellow",
                                  .anchorX = 0.5});
}

}  // namespace

void rankView::showLocalTab(Panel& panel, int tab) {
    panel.tab = tab;
    clear(*panel.list);
    clear(*panel.standing);
    // Tab 2 has three columns, so its name and third column sit at -90 and 180 instead of -130 and
    // 70. Tab 3 uses the wide layout but leaves the third column empty and puts its number in the
    // fourth.
    const bool four = tab != 2;
    const double nameX = four ? -130 : -90, col3X = four ? 70 : 180;
    if (tab == 1) drawHeader(panel.list.get(), {{"排名", -280}, {"玩家昵称", nameX}, {"官品", col3X}, {"势力", 240}});
    if (tab == 2) drawHeader(panel.list.get(), {{"排名", -280}, {"玩家昵称", nameX}, {"关卡", col3X}});
    if (tab == 3) drawHeader(panel.list.get(), {{"排名", -280}, {"玩家昵称", nameX}, {"亲密度", 240}});
    auto model = m();
    const auto& rows = model->localList(tab);
    auto list = ui::newListView(
        {.name = "list", .width = kPanelWidth, .height = kListHeight, .cellHeight = kRowHeight,
         .count = static_cast<int>(rows.size()), .rowName = "row"},
        ui::RowTemplate<RowNodes>{"assets/json/rank/rankRow.json",
                                  owned([this, tab, nameX, col3X](ui::Row<RowNodes>& row, int k) {
                                      // The list is fetched again for each row drawn, not
                                      // captured, so the row shows what the model holds now. If it
                                      // has become shorter than the count set below the header,
                                      // the check on k leaves the extra rows untouched.
                                      const auto& list = m()->localList(tab);
                                      if (k < 1 || k > static_cast<int>(list.size())) return;
                                      const auto& r = list[static_cast<size_t>(k - 1)];
                                      auto& n = row.nodes;
                                      drawRank(*n.gRank, k);
                                      n.txtName->x = nameX;
                                      n.gCol3->x = col3X;
                                      setLine(*n.txtName, r.nickname, k);
                                      // The id is copied into the handler because r refers to an
                                      // entry of the model's list, which may have changed by the
                                      // time of the tap.
                                      gFunc::setTap(n.txtName.get(), owned([id = r.userID] {
                                                        gMusic::playEffect("button");
                                                        gUI::playerInfo(id);
                                                    }));
                                      // The third column gets new nodes on each draw, so the old
                                      // ones must go first. The fourth is blanked because tab 2
                                      // never writes it.
                                      clear(*n.gCol3);
                                      n.txtCol4->setText("");
                                      if (tab == 1) {
                                          // When the honour resolves to 0 the office name is
                                          // written as text; otherwise the title's picture stands
                                          // in its place, looked up by the row's own honorID.
                                          if (userModel::getHonorID(r.honorID) == 0) {
                                              auto t = gUI::label(n.gCol3.get().get(), {.name = "txtOffice", .text = userModel::getOfficeName(r.officeLV),
                                                                                         .size = 26, .anchorX = 0.5});
                                              gUI::paintLabel(*t, rankColour(k));
                                          } else {
                                              fix::newImage(n.gCol3.get().get(), "assets/image/user/title/" + std::to_string(r.honorID) + ".png")
                                                  ->name = "imgTitle";
                                          }
                                          // A row without a value shows as 0.
                                          setLine(*n.txtCol4, big(r.value.value_or(0)), k);
                                      } else if (tab == 2) {
                                          auto t = gUI::label(n.gCol3.get().get(), {.name = "txtPoint", .text = gFunc::getPointName(r.valueText),
                                                                                     .size = 26, .anchorX = 0.5});
                                          gUI::paintLabel(*t, rankColour(k));
                                      } else {
                                          setLine(*n.txtCol4, big(r.value.value_or(0)), k);
                                      }
                                  })});
    panel.list->insert(list);
    list->x = 375;
    // The list is placed by its middle: 262 + 820 / 2 = 672, which puts its top edge just below
    // the header.
    list->y = kListTop + kListHeight / 2;

    // The player's own figure comes from the user's data and not from the list, so it shows even
    // for a player who isn't ranked. Without map data, an empty id goes to getPointName.
    const std::string mine = tab == 1   ? std::to_string(userModel::getInfluence())
                             : tab == 2 ? gFunc::getPointName(userModel::data.map ? userModel::data.map->mapDetailID : "")
                                        : std::to_string(userModel::getFavor());
    const char* label = tab == 1 ? "势力：" : tab == 2 ? "关卡：" : "亲密：";
    standingLines(panel.standing.get(), {{"昵称：", userModel::data.nickName},
                                          {"官品：", userModel::getOfficeName()},
                                          {"排名：", model->localRank(tab).shown},
                                          {label, mine}});
    // A flag of 1 means this tab has been worshipped already; other values leave the button in
    // place.
    setWorshiped(panel, model->localFlag(tab) == 1);
}

// Starts with at most ten rows, so that building a long list doesn't hold up the tab change, and
// lets a timer add the rest.
void rankView::showCrossTab(Panel& panel, int tab) {
    panel.tab = tab;
    clear(*panel.list);
    clear(*panel.standing);
    const auto& cross = m()->data.crossRank;
    const int total = static_cast<int>(tab == 1 ? cross.fluence.size() : cross.alliance.size());
    auto list = tab == 1 ? crossPlayers(panel, total) : crossAlliances(panel, total);
    panel.list->insert(list);
    list->x = 375;
    // The alliance tab has no header, so its list starts 56 higher and is 56 taller. Both end at
    // the same place: 262 + 820 = 1082 and 206 + 876 = 1082.
    list->y = tab == 1 ? kListTop + kListHeight / 2 : kListTop - 56 + (kListHeight + 56) / 2;
    // The cross lists grow ten rows every 10 ms until whole; the timer goes with the list.
    if (total > 10)
        timelib::every(10, list, life::with(list, [total](ui::ListView& l, const engine::timer::TimerEvent&) {
                           // With 37 entries the timer runs (37 - 10 + 9) / 10 = 3 times and the
                           // count goes 20, 30, 37; the minimum stops the last step from passing
                           // the total.
                           if (l.count() < total) l.setCount(std::min(total, l.count() + 10));
                       }),
                       (total - 10 + 9) / 10);
    // The worship flags are stored from 0 while tabs count from 1, hence the minus one.
    setWorshiped(panel, cross.worship[tab - 1] == 1);
}

// The cross players' list (its first ten rows) and the player's own standing.
std::shared_ptr<ui::ListView> rankView::crossPlayers(Panel& panel, int total) {
    const auto& cross = m()->data.crossRank;
    drawHeader(panel.list.get(), {{"排名", -280}, {"玩家昵称", -130}, {"区服", 70}, {"势力", 240}});
    auto list = ui::newListView(
        {.name = "list", .width = kPanelWidth, .height = kListHeight, .cellHeight = kRowHeight,
         .count = std::min(total, 10), .rowName = "row"},
        ui::RowTemplate<RowNodes>{"assets/json/rank/rankRow.json", owned([this](ui::Row<RowNodes>& row, int k) {
                                      // Read from the model at draw time, because the rows appear
                                      // in batches and the list could have changed since the first
                                      // ten.
                                      const auto& rows = m()->data.crossRank.fluence;
                                      if (k < 1 || k > static_cast<int>(rows.size())) return;
                                      const auto& r = rows[static_cast<size_t>(k - 1)];
                                      auto& n = row.nodes;
                                      drawRank(*n.gRank, k);
                                      n.txtName->x = -130;
                                      setLine(*n.txtName, r.nickname, k);
                                      // The area goes along with the id, since a player here may
                                      // belong to another realm. Both are copied, and a missing id
                                      // is passed as 0.
                                      gFunc::setTap(n.txtName.get(), owned([id = r.userID, area = r.areaType] {
                                                        gMusic::playEffect("button");
                                                        gUI::playerInfo(id.value_or(0), area);
                                                    }));
                                      clear(*n.gCol3);
                                      auto t = gUI::label(n.gCol3.get().get(), {.name = "txtArea", .text = gFunc::getPlatString(r.areaType.value_or(0)),
                                                                                 .size = 26, .anchorX = 0.5});
                                      gUI::paintLabel(*t, rankColour(k));
                                      setLine(*n.txtCol4, big(r.influence), k);
                                  })});
    // Without a rank of their own, the player sees the condition for being listed instead of the
    // standing. It is a separate label at x 170, because this caption is longer than the others
    // and would run into a value at 36 + 74 = 110.
    if (!cross.ownRank) {
        standingLines(panel.standing.get(), {{"上榜条件：", ""}});
        gUI::label(panel.standing.get(), {.name = "txtCondition", .text = "势力需先进入本区榜单前100名", .x = 170, .y = 1190,
                                           .size = 24, .colour = "lightWhite"});
    } else {
        standingLines(panel.standing.get(), {{"昵称：", userModel::data.nickName},
                                              {"区服：", gFunc::getPlatString(runtimeData::data.areaType.value_or(0))},
                                              {"排名：", cross.ownRank->shown},
                                              {"势力值：", big(userModel::getInfluence())}});
    }
    return list;
}

// The cross alliances' list (its first ten cards) and the player's alliance's standing.
std::shared_ptr<ui::ListView> rankView::crossAlliances(Panel& panel, int total) {
    const auto& cross = m()->data.crossRank;
    auto list = ui::newListView(
        {.name = "list", .width = kPanelWidth, .height = kListHeight + 56, .cellHeight = kCardHeight,
         .count = std::min(total, 10), .rowName = "card"},
        ui::RowTemplate<CardNodes>{"assets/json/rank/rankCard.json", owned([this](ui::Row<CardNodes>& row, int k) {
                                       const auto& rows = m()->data.crossRank.alliance;
                                       if (k < 1 || k > static_cast<int>(rows.size())) return;
                                       const auto& r = rows[static_cast<size_t>(k - 1)];
                                       auto& n = row.nodes;
                                       // Ranks from 4 on use a plate of their own here in place of
                                       // drawRank's default; the first three keep the common
                                       // medals.
                                       drawRank(*n.gRank, k, "assets/image/other/rank4.png");
                                       setLine(*n.txtName, r.name + "（Lv:" + std::to_string(r.level) + "）", k);
                                       n.txtLeader->setText("盟主：" + r.leader);
                                       n.txtTotal->setText("总势力：" + big(r.influence));
                                       // The member limit isn't part of the ranking entry but
                                       // comes from the alliance table by level. If no limit is
                                       // found, the card shows 0 after the slash.
                                       const auto maxNum = modelTables::intField(modelTables::cfgRow("alliance", r.level), "maxNum");
                                       n.txtMembers->setText("人数：" + std::to_string(r.members) + "/" +
                                                             std::to_string(maxNum.value_or(0)));
                                       n.txtArea->setText("区服：" + gFunc::getPlatString(r.areaType.value_or(0)));
                                   })});
    // Judged by the alliance's rank alone, apart from the player's own, so one cross tab can show
    // a standing while the other shows its condition.
    if (!cross.ownAllianceRank) {
        standingLines(panel.standing.get(), {{"上榜条件：", ""}});
        gUI::label(panel.standing.get(), {.name = "txtCondition", .text = "联盟需先进入本区榜单前10名", .x = 170, .y = 1190,
                                           .size = 24, .colour = "lightWhite"});
    } else {
        standingLines(panel.standing.get(), {{"昵称：", cross.ownAllianceName.value_or("")},
                                              {"区服：", gFunc::getPlatString(runtimeData::data.areaType.value_or(0))},
                                              {"排名：", cross.ownAllianceRank->shown}});
    }
    return list;
}

// Sends the worship for the tab now shown. The reply handler refers to the panel by plain
// reference, so it is bound to the panel's life; without that, a reply arriving after the panel is
// gone would touch freed memory.
void rankView::worship(Panel& panel) {
    gMusic::playEffect("button");
    auto done = owned(life::bind(panel.life.owner(), [this, &panel](const WorshipShow& show) { afterWorship(panel, show); }));
    // Cross tabs 1 and 2 are sent as 4 and 5, following on from the local tabs' 1 to 3; the plain
    // tab number goes along as the second argument.
    if (panel.cross)
        m()->reqCrossWorship(panel.tab + 3, panel.tab, done);
    else
        m()->reqWorship(panel.tab, done);
}

void rankView::afterWorship(Panel& panel, const WorshipShow& show) {
    // Done before the animation, because the mark being stamped is hidden until this shows it.
    setWorshiped(panel, true);
    auto blocker = ui::newMaskLayer(view().get());
    blocker->name = "worshipBlocker";
    animations::seal(panel.imgWorshiped, {.time = 400, .onComplete = owned([this, show, unblock = life::with(blocker, [](ui::MaskLayer& b) {
                                                                                 b.removeSelf();
                                                                             })] {
                                              // The mask lasts for the 400 ms stamp and comes off
                                              // before the popup is built in the same view.
                                              unblock();
                                              createWorshipPopup(view().get(), show);
                                              // Inserted after the popup, and only when the reply
                                              // has a miracle count above 0 and carries no exp.
                                              if (show.miracle > 0 && !show.exp) view()->insert(gUI::miracle(5));
                                          })});
}

// Ties the screen name to this view, its model and its layout. The model type named here must be
// the one m() asks for.
REGISTER_SCREEN("map.rankView", rankView, rankViewModel, .layout = "assets/json/rank/rankView.json");

}  // namespace scene::map
