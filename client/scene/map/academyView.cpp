/*
 * Shows a scrolling list of study rooms, with popups to raise the academy level, create a room or
 * find one by player number. The entry data goes into the model first; the build then either opens
 * the room the player is already in or lays out the list, the bottom bar and the levels button.
 * Taps check the model, send a request through it, and the reply callback opens a room or redraws
 * from the model's data. Delayed and reply callbacks go through owned or life::with, since the
 * nodes they touch may be gone by the time they run.
 */
#include "scene/map/academyView.h"

#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/academyArt.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/inputField.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

using namespace academyArt;

namespace {

constexpr const char* kLayout = "assets/json/academy/academyView.json";
// The list lies between the top buttons and the bottom bar; its first section fills it.
constexpr double kListTop = 100, kListH = 1085, kStripH = 260, kEndH = 200;

// Top edge of a strip inside the list. Strips count from 1 and start right below the first
// section: strip 1 gives 1085, strip 2 gives 1345, strip 3 gives 1605. Because this is a top edge
// and not a middle, buildStrip has to keep anchorY at 0.
double stripY(int strip) {
    return kListH + kStripH * (strip - 1);
}

}  // namespace

std::shared_ptr<academyViewModel> academyView::m() {
    return model<academyViewModel>();
}

// The levels, create and join popups hang on this group beside mainView, so emptying it for a
// rebuild takes them along.
engine::Group* academyView::main() {
    return nodes.gMain.get().get();
}

// The order matters: mappingEnter has to fill the model before createMainView, which reads the
// room state, the room list, the cooling time and the account state from it.
void academyView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("college");
    // The rooms show players' figures: their sheet decodes while the list is built.
    gUI::preloadSheet("user_figure");
    m()->mappingEnter(enterData(params));
    createMainView();
}

// Starts from an empty group, so it can run again on a view that is already built. A player who is
// in a room gets just that room: mainView, the list and the buttons do not exist then, and code
// that looks for them has to cope, as refreshBtn does.
void academyView::createMainView() {
    common::cleanGroups(nodes.gMain.get(), 0);
    // Emptying the group does not clear these members. Without the resets they would still refer
    // to the previous build, also on the early return below, which makes no new list.
    list_.reset();
    room_.reset();
    if (m()->data.isInRoom == 1) {
        // No list lies behind this room, so back leaves for home or map. Rooms opened from the
        // list pass isHasMap 1 and an empty back instead.
        openRoom({.teamID = m()->data.myRoomID, .isHasMap = 0, .back = [] { gUI::homeORmap(); }});
        return;
    }
    auto g = ui::newGroup(main());
    // refreshBtn finds this group by its name, so the name has to be set before that call.
    g->name = "mainView";
    buildRooms(g.get());
    buildBottom(g.get());
    refreshBtn();
    auto back = fix::newImage(g.get(), art("btnBack.png"), 680, 50);
    back->name = "btnBack";
    gFunc::setTap(back, owned([] {
        gMusic::playEffect("button");
        gUI::homeORmap();
    }));
    // Comes last, once the view behind it is complete. States other than 1 and 2 show nothing
    // here.
    const auto state = m()->data.accountInfo.state;
    if (state == 1 || state == 2) showAccount(1);
}

// Fills the list in two ways: the first section seats its rooms at fixed desk positions, and the
// strips below take the rest two by two. With no rooms at all, a figure with a speech bubble is
// added as well.
void academyView::buildRooms(engine::Group* parent) {
    list_ = ui::newCusScrollView({.width = 750, .height = kListH, .horizontalScrollDisabled = true});
    list_->name = "roomList";
    parent->insert(list_);
    list_->x = 375;
    // The position is that of the list's middle: 100 + 1085 / 2 = 642.5, which puts its edges at
    // 100 and 1185, above the bottom bar at 1260.
    list_->y = kListTop + kListH / 2;
    auto first = fix::newImageRect(list_.get(), art("listBg.jpg"), 750, kListH);
    first->name = "section1";
    first->anchorY = 0;
    first->x = 375;
    const auto& rooms = m()->data.roomList;
    const auto places = academyViewModel::getMapDeskPos();
    // Stops at the shorter of rooms and desk positions. buildStrip carries on from index 6, so
    // getMapDeskPos has to supply exactly six places; fewer would leave rooms out and more would
    // draw some twice.
    for (std::size_t i = 0; i < rooms.size() && i < places.size(); ++i)
        buildRoom(list_.get(), i, places[i].first, places[i].second);
    // Strips 1 to 3 at once, later ones a moment after; the last number is the closing strip.
    const int sections = static_cast<int>(academyViewModel::getMapNum(static_cast<int64_t>(rooms.size())));
    for (int strip = 1; strip <= sections; ++strip) {
        if (strip <= 3) {
            buildStrip(strip, stripY(strip));
            continue;
        }
        // The delay grows with the number, 40 for strip 4 and 50 for strip 5, which spreads the
        // building of a long list and keeps its order from top to bottom. The wait is tied to the
        // list the strip belongs to.
        timelib::after(10.0 * strip, list_, owned([this, strip] { buildStrip(strip, stripY(strip)); }));
    }
    if (rooms.empty()) {
        // Hangs on the parent and not on the list, so it stays in place while the list scrolls.
        auto empty = ui::newGroup(parent);
        empty->name = "gEmpty";
        fix::newImage(empty.get(), art("emptyFigure.png"), 260, 700)->name = "imgFigure";
        auto bubble = ui::newGroup(empty.get());
        bubble->name = "gBubble";
        bubble->x = 470;
        bubble->y = 520;
        fix::newImage(bubble.get(), art("bubble.png"))->name = "imgBubble";
        auto t = fix::newText({.parent = bubble.get(), .text = "暂无学习队伍，大人\n可自行创建队伍学习", .width = 340,
                               .fontSize = 24, .align = engine::TextAlign::Center});
        t->name = "txtBubble";
        gColor::setColor(t, "coffee3");
        animations::popIn(bubble, {.noMask = true});
        gFunc::setTap(bubble, life::with(bubble, [](ui::Group& b) {
                          animations::popIn(b.shared_from_this(), {.noMask = true});
                      }));
    }
}

// Builds one background with up to two rooms, or the closing picture with none. It may run after a
// delay, so it checks that the list is still there and reads the rooms and the section count
// afresh.
void academyView::buildStrip(int strip, double y) {
    if (!list_ || list_->isDead()) return;
    const auto& rooms = m()->data.roomList;
    const int sections = static_cast<int>(academyViewModel::getMapNum(static_cast<int64_t>(rooms.size())));
    // Strip numbers past the rooms' are the closing strip.
    const bool closing = strip >= sections;
    auto bg = fix::newImageRect(list_.get(), art(closing ? "endBg.jpg" : "stripBg.jpg"), 750, closing ? kEndH : kStripH);
    bg->name = closing ? "stripEnd" : "strip" + std::to_string(strip);
    bg->anchorY = 0;
    bg->x = 375;
    bg->y = y;
    if (closing) return;
    for (std::size_t side = 0; side < 2; ++side) {
        // Strip 1 takes rooms 6 and 7, strip 2 takes 8 and 9, counted from 0. With nine rooms,
        // index 9 fails the test below and the right side of strip 2 stays bare.
        const std::size_t index = 6 + 2 * static_cast<std::size_t>(strip - 1) + side;
        if (index < rooms.size()) buildRoom(list_.get(), index, side == 0 ? 190 : 560, y + 130);
    }
}

// Draws one room around the given point: the names above, the table in the middle, the countdown
// beneath. The index has to be valid for roomList, as it is not checked here; both callers test it
// first. Nodes added later lie over earlier ones, so the order of the calls is part of the
// picture.
void academyView::buildRoom(engine::Group* parent, std::size_t index, double x, double y) {
    const auto r = m()->data.roomList[index];
    auto g = ui::newGroup(parent);
    g->name = "room" + std::to_string(index + 1);
    g->x = x;
    g->y = y;
    auto name = fix::newText({.parent = g.get(), .text = r.nickName, .y = -110, .fontSize = 26});
    name->name = "txtName";
    auto office = fix::newText({.parent = g.get(), .text = "官品：" + userModel::getOfficeName(r.officeLV), .y = -76,
                                .fontSize = 22});
    office->name = "txtOffice";
    gColor::setColor(office, "deepYellow");
    // Two members at the table's ends, the third behind it: in front it would cover the countdown.
    for (int64_t k = 1; k < r.people && k <= academyViewModel::kDesks; ++k) {
        // The loop starts at 1, so a room with one person shows no figure, and one with four shows
        // three, if kDesks allows: k 1 at (-145, 10), k 2 at (145, 10) and k 3 at (95, -40).
        const double side = k == 1 ? -1 : 1;
        auto fig = fix::newImage(g.get(), art("smallFigure.png"), side * (k == 3 ? 95 : 145), k == 3 ? -40 : 10);
        fig->name = "imgMember" + std::to_string(k);
    }
    // Added after the figures so that the table covers them where they overlap.
    fix::newImage(g.get(), art("table.png"))->name = "imgTable";
    auto scroll = fix::newImage(g.get(), art("scroll.png"), 0, -10);
    scroll->name = "btnRoom";
    auto label = fix::newText({.parent = g.get(), .text = "倒计时：", .x = -40, .y = 80, .fontSize = 22});
    label->name = "txtCountLabel";
    auto count = fix::newText({.parent = g.get(), .text = "", .x = 50, .y = 80, .fontSize = 22});
    count->name = "txtCount";
    gColor::setColor(count, "orange");
    // endTime is a point in time, so the current time is taken off to get the seconds left. At the
    // end the label hides and the count moves to the centre as a red notice. The two callbacks are
    // nested because each text is reached through its own life::with.
    gFunc::displayCountdown({.txtObj = count,
                             .iCountSeconds = r.endTime - timelib::getCurTime(),
                             .onComplete = life::with(label, [ended = life::with(count, [](engine::Text& c) {
                                                           c.x = 0;
                                                           c.setText("已结束");
                                                           gColor::setColor(&c, "red");
                                                       })](engine::Text& l) {
                                 l.isVisible = false;
                                 ended();
                             })});
    // Copied out so that the tap does not depend on roomList, which may have changed by then. The
    // end is compared at the moment of the tap, so a room that ran out while the list was on show
    // is refused without a request.
    const int64_t teamID = r.teamID, end = r.endTime;
    gFunc::setTap(scroll, owned([this, teamID, end] {
        gMusic::playEffect("button");
        if (timelib::getCurTime() > end) return void(gUI::toast("该房间学习已结束"));
        m()->reqEnterRoom(teamID, owned([this, teamID](const gNet::Reply&) {
            openRoom({.teamID = teamID, .isHasMap = 1, .back = {}});
        }));
    }));
    gFunc::tapFields(scroll).view = list_;
}

// Holds the create and join buttons, plus the cooling countdown when there is one. Both buttons
// merely open a popup; the requests are sent from there.
void academyView::buildBottom(engine::Group* parent) {
    auto bar = ui::newGroup(parent);
    bar->name = "gBottom";
    bar->y = 1260;
    fix::newImage(bar.get(), art("bottomBar.png"), 375, 0)->name = "imgBar";
    // coolTime is a point in time like endTime above, with zero meaning that no countdown is
    // shown. When the count ends, label and number are removed and the rest of the bar stays.
    if (m()->data.coolTime > 0) {
        auto label = fix::newText({.parent = bar.get(), .text = "冷却时间：", .x = 90, .y = -40, .fontSize = 22});
        label->name = "txtCoolLabel";
        auto count = fix::newText({.parent = bar.get(), .text = "", .x = 200, .y = -40, .fontSize = 22});
        count->name = "txtCool";
        gColor::setColor(count, "orange");
        const auto remove = [](engine::Text& t) { t.removeSelf(); };
        gFunc::displayCountdown({.txtObj = count,
                                 .iCountSeconds = m()->data.coolTime - timelib::getCurTime(),
                                 .onComplete = [dropLabel = life::with(label, remove), dropCount = life::with(count, remove)] {
                                     dropLabel();
                                     dropCount();
                                 }});
    }
    auto create = gUI::createCommonButtonNew({.text = "创建队伍", .width = 200.0, .height = 66.0, .btnType = 117, .parent = bar.get()});
    create->name = "btnCreate";
    create->x = 430;
    create->y = 15;
    create->btn->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        openCreate();
    });
    auto join = gUI::createCommonButtonNew({.text = "编号加入", .width = 200.0, .height = 66.0, .btnType = 117, .parent = bar.get()});
    join->name = "btnJoin";
    join->x = 640;
    join->y = 15;
    join->btn->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        openJoin();
    });
}

// Replaces the levels button, so the glow behind it matches the model again. It runs when the main
// view is built and whenever the levels popup closes, since a raise can change what
// getIsBookUpgrade says. Without a mainView, as when the player is in a room, it does nothing.
void academyView::refreshBtn() {
    auto mainView = main()->findPath("mainView");
    auto* g = mainView ? mainView->asGroup() : nullptr;
    if (!g) return;
    if (auto old = g->findPath("btnLevels")) old->removeSelf();
    auto btn = ui::newGroup(g);
    btn->name = "btnLevels";
    btn->x = 120;
    btn->y = 50;
    if (m()->getIsBookUpgrade()) {
        // The glow has to go in before the button picture, or it would pulse on top of it.
        auto light = fix::newImage(btn.get(), art("btnLevelsLight.png"));
        light->name = "imgLight";
        animations::breathingAlpha(light, {.showAlpha = 0.8, .hideAlpha = 0.2, .time = 800});
    }
    fix::newImage(btn.get(), art("btnLevels.png"))->name = "imgButton";
    gFunc::setTap(btn, owned([this] {
        gMusic::playEffect("button");
        openLevels();
    }));
}

// ---- Academy levels ----

void academyView::openLevels() {
    auto dialog = gUI::openDialog({.parent = main(), .name = "levels", .maskAlpha = 0.7, .popOut = false, .owner = owner(),
                                   .onClose = owned([this] { refreshBtn(); })});
    auto* p = dialog->panel.get();
    fix::newImage(p, art("panel.png"), 0, 0)->name = "imgPanel";
    fix::newImage(p, art("title.png"), 0, -350)->name = "imgTitle";
    fix::newText({.parent = p, .text = "翰林等级", .y = -350, .fontSize = 30})->name = "txtTitle";
    auto close = fix::newImage(p, art("btnClose.png"), 290, -350);
    close->name = "btnClose";
    dialog->closeOn(close);
    refreshRow(p);
}

// Rebuilds the experience line and the list on the same panel. It serves both the opening of the
// popup and the redraw after a raise, so it first removes what an earlier call left; everything
// else on the panel stays.
void academyView::refreshRow(engine::Group* p) {
    for (const char* old : {"txtExp", "rowList"})
        if (auto o = p->findPath(old)) o->removeSelf();
    const auto& d = m()->data;
    auto exp = fix::newText({.parent = p, .text = "翰林经验：" + numlib::toText(d.academyExp), .y = -290, .fontSize = 24});
    exp->name = "txtExp";
    gColor::setColor(exp, "deepYellow");
    const auto books = m()->getBookInfo();
    constexpr double kRowH = 160;
    // Row numbers handed to the callback start at 1, hence the k - 1. The callback keeps its own
    // copy of books, so filling a row does not lean on this method's locals.
    auto list = ui::newListView({.name = "rowList", .width = 620, .height = 620, .cellHeight = kRowH,
                                 .count = static_cast<int>(books.size()), .rowName = "row"},
                                ui::RowTemplate<LevelRowNodes>{
                                    "assets/json/academy/levelRow.json",
                                    owned([this, p, books](LevelRow& row, int k) {
                                        fillLevelRow(p, row, books[static_cast<std::size_t>(k - 1)]);
                                    })});
    p->insert(list);
    list->y = 60;
    // Back to where the last raise left the list, then on to the next level's row.
    const int64_t next = d.academyLevel + 1;
    // The position is kept in the view because the list itself is new on each call. Setting it
    // first makes the scroll below start where the player was and not at the top.
    list->setViewPosition(0, levelsScrollY_);
    // Leaves two rows above the next level where possible. At level 5 with ten books, next is 6,
    // row is 4 and y is -480; the lowest position is 620 - 1600 = -980, so -480 stands. At level
    // 9, y would be -1120 and is held at -980. With three books the lowest is 0 and the list does
    // not move.
    const int64_t row = std::max<int64_t>(1, next - 2);
    const double y = -kRowH * static_cast<double>(row - 1);
    const double lowest = std::min(0.0, 620 - kRowH * static_cast<double>(books.size()));
    list->scrollToPosition({.y = std::max(y, lowest), .time = 1000});
}

// Sets a row to one of three states by comparing its level with the next one: below it the raised
// mark, equal to it the cost and the button, above it the locked mark. Pictures and button are
// cleared before they are added, so filling the same row twice does not stack them.
void academyView::fillLevelRow(engine::Group* p, LevelRow& row, const academyViewModel::Book& b) {
    auto& n = row.nodes;
    // Rows are named by level, which is what the player reads.
    row.name = "row" + std::to_string(b.academyLv);
    const int64_t next = m()->data.academyLevel + 1;
    // The value picks a picture file and a digit style, so it is held within 1 to 4. A specialtyID
    // of 7 becomes 4 and gives rowBg4.png with imgType 48; a 0 becomes 1 and gives rowBg1.png with
    // 45.
    const int64_t spec = std::clamp<int64_t>(b.specialtyID, 1, 4);
    common::cleanGroups(n.gBg.get(), 0);
    fix::newImage(n.gBg.get().get(), art("rowBg" + std::to_string(spec) + ".png"))->name = "imgRowBg";
    common::cleanGroups(n.gLevel.get(), 0);
    gUI::createNumImg({.num = b.academyLv, .imgType = static_cast<int>(44 + spec), .parent = n.gLevel.get().get(),
                       .x = -270, .y = -40})
        ->name = "imgLevel";
    n.txtEffect->setText("升级效果：所有门客《" + b.name + "》等级+1");
    gColor::setColor(n.txtEffect.get(), b.academyLv < next ? "deepYellow" : "lightWhite");
    n.imgRaised->isVisible = b.academyLv < next;
    n.txtNeed->isVisible = b.academyLv == next;
    n.imgLocked->isVisible = n.txtLocked->isVisible = b.academyLv > next;
    if (auto old = row.root->findChild("btnUp")) old->removeSelf();
    if (b.academyLv != next) return;
    n.txtNeed->setText("升级所需：" + numlib::toText(b.academyExp) + "翰林经验");
    // Experience equal to the cost counts as enough: the text is green then, and the test in the
    // button below lets the raise through.
    gColor::setColor(n.txtNeed.get(), b.academyExp <= m()->data.academyExp ? "green" : "red");
    // The shared button is built by code, on the next level's row only.
    auto up = gUI::createCommonButtonNew({.text = "升级", .width = 120.0, .height = 56.0, .btnType = 117, .parent = row.root.get()});
    up->name = "btnUp";
    up->x = 230;
    up->y = 20;
    // Cost, book number and name are copied, as b belongs to the list's data. The raw panel
    // pointer p is used under life::with on the row: the row lies inside that panel, so a living
    // row means a living panel. The experience is read again at the tap, not taken from when the
    // row was filled.
    up->btn->_onRelease = owned(life::with(row, [this, p, needExp = b.academyExp, bookID = b.bookID,
                                                 bookName = b.name](LevelRow& r, const engine::Event&) {
        gMusic::playEffect("button");
        if (m()->data.academyExp < needExp) return void(gUI::toast("经验不足，无法升级"));
        m()->reqReserch(owned(life::with(r, [this, p, bookID, bookName](LevelRow& raised, const gNet::Reply&) {
            if (auto list = std::dynamic_pointer_cast<ui::ListView>(p->findChild("rowList")))
                levelsScrollY_ = list->getContentPosition().y;
            // The scroll position has to be saved before this call, because the animation ends in
            // refreshRow, which throws the list away.
            playRaise(p, raised, bookID, bookName);
        })));
    }));
}

// The raise of a row: the stamp on its mark, then one rising line for each servant with the
// book, then the rows again from the new level. A blocker inside the popup keeps taps away
// meanwhile; it goes with the popup whatever happens.
void academyView::playRaise(engine::Group* popup, LevelRow& row, int64_t bookID, const std::string& bookName) {
    // The blocker goes on the panel's parent, so it lies over the whole panel. If there is no
    // parent, the method returns before anything is shown, and the rows are not redrawn either.
    auto* layer = popup ? popup->parent() : nullptr;
    if (!layer) return;
    auto block = ui::newMaskLayer(layer, 0.01);
    block->name = "levelBlock";
    if (auto btnUp = row.root->findChild("btnUp")) btnUp->isVisible = false;
    // The common end of both paths, with or without lines. It frees the taps at once, then waits
    // 600 before the redraw; the redraw runs through the row's life::with because popup is a raw
    // pointer and may be gone after the wait.
    const auto finish = owned([this, popup, dropBlock = life::with(block, [](ui::MaskLayer& b) { b.removeSelf(); }),
                               again = life::with(row, [this, popup](LevelRow&) { refreshRow(popup); })] {
        dropBlock();
        timelib::after(600, owner(), owned(again));
    });
    std::vector<std::string> lines;
    // A book with no entry in bookServants leaves lines empty, and the raise then finishes right
    // after the stamp.
    auto it = userModel::data.bookServants.find(static_cast<int>(bookID));
    if (it != userModel::data.bookServants.end())
        for (const auto& [servantID, name] : it->second) lines.push_back(name + "《" + bookName + "》+1");
    animations::sealEffect({.group = &row, .obj = row.nodes.imgRaised.get(),
                            .onListener = life::with(row, [lines, finish](LevelRow& r) {
        r.nodes.imgRaised->isVisible = true;
        gUI::toast("升级成功");
        if (lines.empty()) return finish();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines start 200 apart: three of them at 0, 200 and 400. The last one calls finish,
            // so the taps stay blocked until 400 and the rows are redrawn at 1000. Each callback
            // holds its own copy of its line, as the loop is long over by then.
            timelib::after(200.0 * static_cast<double>(i), r.shared_from_this(),
                           life::with(r, [line = lines[i], last = i + 1 == lines.size(), finish](LevelRow& rr) {
                gMusic::playEffect("bookLvUp");
                auto t = fix::newText({.parent = &rr, .text = line, .x = -60, .y = -10, .fontSize = 24});
                t->name = "txtBookUp";
                gColor::setColor(t, "green");
                animations::upToDisappera(t, {.y = 200, .time = 900});
                if (last) finish();
            }));
        }
    })});
}

// ---- Create a room ----

void academyView::openCreate() {
    auto dialog = gUI::openDialog({.parent = main(), .name = "createRoom", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    auto box = gUI::createCommonBox(600, 520);
    box->root->name = "box";
    p->insert(box->root);
    box->root->x = box->root->y = 0;
    if (auto close = box->root->findPath("btnClose")) close->isVisible = false;
    gUI::label(p, {.name = "txtTitle", .text = "创建队伍", .y = -235, .size = 30, .anchorX = 0.5});
    // A dark plate under the lines keeps their colours readable on the frame.
    auto plate = fix::newImageRect(p, art("inner.png"), 530, 280);
    plate->name = "imgInner";
    plate->y = -60;
    gUI::label(p, {.name = "txtHint",
                   .text = "创建人官品越高，学习收益越高",
                   .x = -240,
                   .y = -150,
                   .colour = "deepYellow"});
    gUI::label(p, {.name = "txtOffice",
                   .text = "我的官品：" + userModel::getOfficeName(userModel::data.officeLV),
                   .x = -240,
                   .y = -90});
    gUI::label(
        p, {.name = "txtGain",
            .text = "学习收益：每分钟 " +
                    numlib::toText(academyViewModel::getMinuteAward(userModel::data.officeLV)) + " 翰林经验",
            .x = -240,
            .y = -30});
    // This count is for display: three tokens read "(3/1)" in green, none reads "(0/1)" in red.
    // The button asks tokenCount again when pressed, so a change while the popup is open is taken
    // into account.
    const int64_t count = academyViewModel::tokenCount();
    gUI::label(p, {.name = "txtCostLabel", .text = "创建消耗：", .x = -240, .y = 30});
    const std::string prop = modelTables::textField(modelTables::cfgRow("props", academyViewModel::kTokenProp), "name");
    gUI::label(p, {.name = "txtCost",
                   .text = prop + " (" + numlib::Y(count) + "/1)",
                   .x = -120,
                   .y = 30,
                   .colour = count > 0 ? "green" : "red"});
    auto ok = gUI::createCommonButtonNew({.text = "创建", .width = 180.0, .height = 66.0, .btnType = 117, .parent = p});
    ok->name = "btnOk";
    ok->x = -130;
    ok->y = 150;
    ok->btn->_onRelease = dialog->bind(owned(
        [this, closeIt = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); })](const engine::Event&) {
            gMusic::playEffect("button");
            if (academyViewModel::tokenCount() <= 0) return void(gUI::toast("道具不足！"));
            // The popup stays up until the reply comes and is closed before the room opens. The
            // reply is not read here, so the room opens with teamID 0 and isCreate 1 in place of a
            // known number.
            m()->reqCreateRoom(owned([this, closeIt](const gNet::Reply&) {
                closeIt();
                openRoom({.teamID = 0, .isHasMap = 1, .isCreate = 1, .back = {}});
            }));
        }));
    auto cancel = gUI::createCommonButtonNew({.text = "取消", .width = 180.0, .height = 66.0, .btnType = 117, .parent = p});
    cancel->name = "btnCancel";
    cancel->x = 130;
    cancel->y = 150;
    dialog->closeOn(cancel->btn);
}

// Lies over the given room and tells the player which number to pass on to others.
void academyView::showCreated(engine::Group* room) {
    gMusic::playEffect("miracle");
    // A touch on the mask lets the panel pop out.
    auto layer = gUI::openDialog({.parent = room, .name = "created", .closeSound = ""});
    auto* panel = layer->panel.get();
    panel->y = 600;
    fix::newImageRect(panel, art("inner.png"), 620, 320)->name = "imgPanel";
    fix::newImage(panel, art("createdTitle.png"), 0, -120)->name = "imgTitle";
    gUI::label(panel, {.name = "txtCreated",
                       .text = "    大人，队伍已经创建成功，快快邀请官场同僚通过编号前来学习吧~",
                       .y = -10,
                       .size = 26,
                       .colour = "yellow",
                       .anchorX = 0.5,
                       .width = 560});
    // This is the player's own number and not a room number, because the join popup looks rooms up
    // by player.
    gUI::label(panel, {.name = "txtUserID",
                       .text = "玩家编号：" + numlib::toText(userModel::data.userID),
                       .y = 90,
                       .size = 28,
                       .colour = "green",
                       .anchorX = 0.5});
    gFunc::touchRelease(layer->mask, layer->bind(life::with(layer, [](gUI::Dialog& d) { d.close(); })));
}

// ---- Join by number ----

void academyView::openJoin() {
    // Takes a player number, asks for that player's room and shows the answer in gResult. That
    // group stays for as long as the popup and is emptied for each query, so the answers replace
    // one another.
    auto dialog = gUI::openDialog({.parent = main(), .name = "join", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    auto box = gUI::createCommonBox(600, 620);
    box->root->name = "box";
    p->insert(box->root);
    box->root->x = box->root->y = 0;
    if (auto close = box->root->findPath("btnClose")) dialog->closeOn(close);
    fix::newText({.parent = p, .text = "编号加入", .y = -285, .fontSize = 30})->name = "txtTitle";
    auto inputBg = fix::newImageRect(p, art("inputBg.png"), 420, 60);
    inputBg->name = "imgInputBg";
    inputBg->y = -190;
    auto input = ui::newInputField({.width = 400, .height = 50, .y = -190, .holder = "请输入玩家编号", .align = "center", .size = 26});
    input->name = "inputID";
    p->insert(input);
    auto plate = fix::newImageRect(p, art("inner.png"), 530, 270);
    plate->name = "imgInner";
    plate->y = 70;
    auto result = ui::newGroup(p);
    result->name = "gResult";
    auto query = gUI::createCommonButtonNew({.text = "查询", .width = 160.0, .height = 60.0, .btnType = 117, .parent = p});
    query->name = "btnQuery";
    query->y = -110;
    // What the reply fills: the result group while the popup is open.
    const auto show = life::with(result, [this, openDialog = life::with(dialog, [](gUI::Dialog& d) {
                                              return d.isOpen() ? d.shared_from_this() : nullptr;
                                          })](ui::Group& r) {
        if (auto d = std::static_pointer_cast<gUI::Dialog>(openDialog())) showInquiry(r, d);
    });
    query->btn->_onRelease = dialog->bind(owned(life::with(input, [this, result = life::with(result, [](ui::Group& g) {
                                                                    return &g;
                                                                }),
                                                                show](ui::InputField& in, const engine::Event&) {
        gMusic::playEffect("button");
        auto* res = result();
        if (!res) return;
        engine::widget::setKeyboardFocus(nullptr);
        // Emptied before the input is checked, so a rejected number does not leave the previous
        // player's room and its button on show.
        common::cleanGroups(res->shared_from_this(), 0);
        const std::string typed = in.text();
        // The typed text first, then its number, so "0123" cannot look up oneself either.
        if (typed == std::to_string(userModel::data.userID)) return void(gUI::toast("不能查询自己！"));
        const auto number = gFunc::checkedNumber(typed);
        if (!number) return void(gUI::toast("玩家编号错误！"));
        if (*number == userModel::data.userID) return void(gUI::toast("不能查询自己！"));
        // The text goes out as typed; the parsed number serves the checks alone. The reply itself
        // is passed over, since showInquiry reads inquireInfo from the model.
        m()->reqInquire(typed, owned([show](const gNet::Reply&) { show(); }));
    })));
}

// The looked-up room: its rows, the time left counting down, and "前往" into it.
void academyView::showInquiry(engine::Group& result, const std::shared_ptr<gUI::Dialog>& dialog) {
    const auto& info = m()->data.inquireInfo;
    if (!info) return void(gUI::toast("该玩家当前无开设组队"));
    std::vector<std::pair<std::string, std::string>> rows;
    // State 0 is a room the player created and lists five rows; other states show the player as a
    // guest elsewhere, with three. The time left has to be last in both, because the loop below
    // attaches the countdown to the last row.
    if (info->state == 0) {
        rows = {{"创建人：", info->nickName},
                {"官品：", userModel::getOfficeName(info->officeLV)},
                {"当前人数：", numlib::toText(info->people) + "/4"},
                {"队伍收益：", numlib::toText(info->rate) + "翰林经验/分钟"},
                {"剩余时间：", ""}};
    } else {
        rows = {{"该玩家正在他人队伍学习中", ""}, {"当前人数：", numlib::toText(info->people) + "/4"}, {"剩余时间：", ""}};
    }
    // Shared by the countdown, which sets it, and the button, which reads it, so it outlives this
    // call. It starts as true if the time is already up, and each query gets a flag of its own.
    auto ended = std::make_shared<bool>(info->endTime <= timelib::getCurTime());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows step down by 48: five of them lie at -20, 28, 76, 124 and 172, clear of the button
        // at 240.
        const double y = -20 + 48 * static_cast<double>(i);
        auto l = fix::newText({.parent = &result, .text = rows[i].first, .x = -220, .y = y, .fontSize = 24});
        l->name = "txtLabel" + std::to_string(i + 1);
        l->anchorX = 0;
        // The value starts where the label ends, which works because both are anchored at their
        // left edge and the label's width is known by now.
        auto v = fix::newText({.parent = &result, .text = rows[i].second, .x = -220 + l->width(), .y = y, .fontSize = 24});
        v->name = "txtValue" + std::to_string(i + 1);
        v->anchorX = 0;
        gColor::setColor(v, i == 0 ? "deepYellow" : "green");
        if (i + 1 == rows.size())
            gFunc::displayCountdown({.txtObj = v,
                                     .iCountSeconds = info->endTime - timelib::getCurTime(),
                                     .onComplete = [ended] { *ended = true; }});
    }
    auto go = gUI::createCommonButtonNew({.text = "前往", .width = 160.0, .height = 60.0, .btnType = 117, .parent = &result});
    go->name = "btnGo";
    go->y = 240;
    // Copied because info refers into the model, where a later query can replace it.
    const int64_t teamID = info->teamID;
    go->btn->_onRelease = dialog->bind(owned([this, ended, teamID, close = life::with(dialog, [](gUI::Dialog& d) {
                                                  d.closeNow();
                                              })](const engine::Event&) {
        gMusic::playEffect("button");
        if (*ended) return void(gUI::toast("当前房间已结束！"));
        // Here the popup closes before the request goes out, unlike in openCreate, which waits for
        // the reply.
        close();
        m()->reqEnterRoom(teamID, owned([this, teamID](const gNet::Reply&) {
            openRoom({.teamID = teamID, .isHasMap = 1, .back = {}});
        }));
    }));
}

// The layout path is handed over here and used nowhere else in the view's own code; the level rows
// name their layout themselves in refreshRow.
REGISTER_SCREEN("map.academyView", academyView, academyViewModel, .layout = kLayout, .enter = "210100");

}  // namespace scene::map
