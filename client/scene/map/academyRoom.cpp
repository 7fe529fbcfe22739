// The study room of the academy: its head, the owner's desk and three desks, the notices, the
// sit and quarrel flows with the shoe throw and the kick, and the settlement of a study.
#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "scene/map/academyArt.h"
#include "scene/map/academyView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/container.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

using namespace academyArt;
using Member = academyViewModel::Member;

namespace {

// Draws a study room over the hidden rooms list and redraws its desks and notices from the room
// info in the model. Sitting down and robbing a seat send a request, and the state codes in the
// reply choose between a toast, a dialog and an animation. Where an animation plays, the desks are
// redrawn only after it, because it works on the desk nodes that a redraw would replace. When the
// countdown ends, the player confirms, the academy is entered again and the settlement or the main
// view follows. The methods share room_, the team, the cool-down time and the figure about to be
// kicked.
constexpr double kDeskX[3] = {140, 375, 610};
constexpr double kDeskY = 860;
constexpr double kOwnerY = 430;

// A figure cut to its upper body in a clipping frame of w x h, its top at the frame's top.
std::shared_ptr<ui::Container> upperBody(std::shared_ptr<engine::Group> body, double w, double h, double scale) {
    auto frame = ui::newContainer(w, h);
    // A missing body gives back an empty frame, not null, so callers can name, place and insert
    // the result without a check.
    if (!body) return frame;
    frame->insert(body);
    body->xScale = body->yScale = scale;
    // The figure stands centred on its origin: lowering it shows its upper half.
    body->y = h * 0.15;
    return frame;
}

// Puts a member figure's name plate below the desk drawn over the figure, in front of it.
void placePlate(engine::Group* desk, const engine::ObjectPtr& figure, double y) {
    // A null figure, as on the head desk of a room without an owner, ends here quietly.
    auto* f = figure ? figure->asGroup() : nullptr;
    auto plate = f ? f->findPath("gPlate") : nullptr;
    if (!plate) return;
    // Inserting moves the plate from the figure to the desk and makes it the desk's last child, so
    // it's drawn over the desk picture. From then on y counts from the desk: a seat's plate stood
    // at 75 in a figure raised by 60, so at 15 on the desk, and now goes to 170.
    desk->insert(plate);
    plate->y = y;
}

// A desk with its member, the open book and its glow, and the name plate; the owner's head desk
// is the larger one.
void furnishDesk(engine::Group* desk, const engine::ObjectPtr& figure, bool head) {
    // The order of insertion is the order of drawing: figure, desk, book, glow, then the plate.
    // Inserting the figure later would put it in front of its own desk.
    if (figure) desk->insert(figure);
    fix::newImage(desk, art(head ? "headDesk.png" : "desk.png"), 0, head ? 110 : 80)->name = "imgDesk";
    fix::newImage(desk, art("openBook.png"), 0, head ? 90 : 62)->name = "imgBook";
    auto fx = gUI::createEffectSprite({.name = "book_effect", .time = 500, .loop = 0});
    fx->name = "bookEffect";
    desk->insert(fx);
    fx->y = head ? 80 : 55;
    placePlate(desk, figure, head ? 205 : 170);
}

// The two sides face to face, each over its name plate.
void quarrelSides(engine::Group* g, const Member& mem) {
    gUI::label(g, {.name = "txtCaption",
                   .text = "官斗信息",
                   .x = 375,
                   .y = 150,
                   .size = 32,
                   .colour = "deepYellow",
                   .anchorX = 0.5});
    const auto& me = userModel::data;
    auto mine = upperBody(userModel::createBody(me.figureID, me.officeLV, me.honorID), 260, 300, 0.6);
    mine->name = "imgMine";
    g->insert(mine);
    mine->x = 180;
    mine->y = 380;
    auto theirs = upperBody(userModel::createBody(mem.figureID, mem.officeLV, 0), 260, 300, 0.6);
    theirs->name = "imgTheirs";
    g->insert(theirs);
    theirs->x = 570;
    theirs->y = 380;
    fix::newImage(g, art("vs.png"), 375, 380)->name = "imgVs";
    // Side 0 is the player on the left, side 1 the opponent on the right; both plates come from
    // the same code so that they stay level.
    for (int side = 0; side < 2; ++side) {
        auto plate = ui::newGroup(g);
        plate->name = side == 0 ? "gMinePlate" : "gTheirPlate";
        plate->x = side == 0 ? 180 : 570;
        plate->y = 580;
        fix::newImage(plate.get(), art("plate.png"))->name = "imgPlate";
        gUI::label(plate.get(), {.name = "txtName",
                                 .text = side == 0 ? me.nickName : mem.nickName,
                                 .y = -16,
                                 .colour = side == 0 ? "blue2" : "red",
                                 .anchorX = 0.5});
        gUI::label(plate.get(), {.name = "txtOffice",
                                 .text = userModel::getOfficeName(side == 0 ? me.officeLV : mem.officeLV),
                                 .y = 16,
                                 .size = 20,
                                 .colour = "orange",
                                 .anchorX = 0.5});
    }
}

// The room's owner and office, the study's gain a minute and the countdown's label; answers the count.
std::shared_ptr<engine::Text> roomHeader(engine::Group* g, const Member& head) {
    // The rate follows the office of the room's owner, not that of the player who is looking.
    const int64_t rate = academyViewModel::getMinuteAward(head.officeLV);
    auto ownerLine =
        gUI::label(g, {.name = "txtOwner", .text = head.nickName + "：", .x = 40, .y = 130, .size = 26});
    // Each text in the header starts where the measured width of the one before ends, so a long
    // name or a large rate pushes the rest along and doesn't overlap it.
    auto office = gUI::label(g, {.name = "txtOwnerOffice",
                                 .text = userModel::getOfficeName(head.officeLV),
                                 .x = 40 + ownerLine->width(),
                                 .y = 130,
                                 .size = 26,
                                 .colour = "orange"});
    auto effLabel = gUI::label(g, {.name = "txtEffectLabel", .text = "效果：", .x = 40, .y = 175});
    auto eff = gUI::label(g, {.name = "txtEffect",
                              .text = "每分钟" + numlib::toText(rate) + "翰林经验",
                              .x = 40 + effLabel->width(),
                              .y = 175,
                              .colour = "orange"});
    auto countLabel = gUI::label(
        g, {.name = "txtRoomCountLabel", .text = "    倒计时：", .x = eff->x + eff->width(), .y = 175});
    // Created without text; openRoom hands it to the countdown, which writes the remaining time
    // into it.
    auto count = gUI::label(
        g, {.name = "txtRoomCount", .x = countLabel->x + countLabel->width(), .y = 175, .colour = "orange"});
    return count;
}

}  // namespace

// Sets up the room from what the model already holds; no request is sent here. The room and its
// gDesks group must exist before refresh and refDown are called, since both return without drawing
// when they don't find what they need.
void academyView::openRoom(const RoomOptions& o) {
    // Opening a room while another stands replaces it, so there is one room at a time and room_
    // points to it.
    if (room_) room_->removeSelf();
    // The list stays as it was built, out of sight while a room stands over it.
    setListShown(false);
    auto room = ui::newGroup(main());
    room->name = "roomView";
    room_ = room;
    // A team ID of 0 or below means the player's own room. The result is kept because the sit and
    // rob requests, sent much later, need it.
    roomTeam_ = o.teamID > 0 ? o.teamID : m()->data.myRoomID;
    // Taken once when the room opens. sitDown and rob both compare the clock with this copy, not
    // with the model.
    roomCoolTime_ = m()->data.coolTime;
    ui::newMaskLayer(room.get(), 0.01)->name = "roomBlock";
    fix::newImage(room.get(), art("roomBg.jpg"), 375, 667)->name = "imgRoomBg";

    // A room without an owner falls back to a default Member for the header, while the head desk
    // is drawn without a figure. The optional itself is kept to tell the two cases apart.
    const auto host = academyViewModel::getTeamInfo(m()->data.tRoomInfo).first;
    const Member head = host.value_or(Member{});
    auto* g = room.get();
    auto count = roomHeader(g, head);
    const int isHasMap = o.isHasMap;
    gFunc::displayCountdown({.txtObj = count,
                             .iCountSeconds = m()->data.roomTime - timelib::getCurTime(),
                             .onComplete = owned([this, isHasMap, weak = std::weak_ptr<ui::Group>(room)] {
                                 // The countdown may finish after this room has been replaced or
                                 // closed. The weak pointer then no longer locks, and the message
                                 // about the ended study isn't shown over another screen.
                                 if (!weak.lock()) return;
                                 gUI::showTextOption({.texts = {"学习已结束"},
                                                      .okListener = owned([this, isHasMap] { roomEnded(isHasMap); }),
                                                      .showType = 2});
                             })});

    auto ownerDesk = ui::newGroup(g);
    ownerDesk->name = "gOwner";
    ownerDesk->x = 375;
    ownerDesk->y = kOwnerY;
    furnishDesk(ownerDesk.get(), host ? memberFigure(*host, true) : nullptr, true);

    auto deskGroup = ui::newGroup(g);
    deskGroup->name = "gDesks";
    refresh();
    refDown();

    auto back = fix::newImage(g, art("btnBack.png"), 680, 50);
    back->name = "btnRoomBack";
    auto done = o.back;
    gFunc::setTap(back, owned([this, done] {
        gMusic::playEffect("button");
        // Read at the moment of the tap, because the player may have sat down since the room
        // opened. Someone who is studying leaves for the home or map screen; anyone else returns
        // to the list.
        if (m()->data.isInRoom == 1) {
            if (room_) room_->removeSelf();
            room_.reset();
            return gUI::homeORmap();
        }
        if (done) done();
        if (room_) room_->removeSelf();
        room_.reset();
        // Undoes the hiding done when the room opened. Without it the player would come back to a
        // screen with no list.
        setListShown(true);
    }));
    if (o.isCreate == 1) showCreated(g);
}

void academyView::setListShown(bool shown) {
    if (auto list = main()->findPath("mainView")) list->isVisible = shown;
}

// Returns a group without a parent; the caller inserts it into a desk and then moves its plate
// with placePlate. The owner and the desk members differ only in scale and frame size, so both are
// built here.
engine::ObjectPtr academyView::memberFigure(const Member& mem, bool isOwner) {
    auto g = ui::newGroup(nullptr);
    g->name = "gMember";
    const bool me = mem.userID == userModel::data.userID;
    const double scale = isOwner ? 0.45 : 0.33;
    const double w = isOwner ? 220 : 160, h = isOwner ? 200 : 150;
    auto body = upperBody(userModel::createBody(mem.figureID, mem.officeLV, mem.honorID), w, h, scale);
    body->name = "imgBody";
    g->insert(body);
    auto bubble = ui::newGroup(g.get());
    bubble->name = "gBubble";
    // Sits 10 above the top of the body frame: at -110 for the owner's frame of 200 and at -85 for
    // a seat's frame of 150.
    bubble->y = -h / 2 - 10;
    fix::newImage(bubble.get(), art("speech.png"))->name = "imgSpeech";
    gUI::label(bubble.get(), {.name = "txtHanlin",
                              .text = "翰林经验：" + numlib::toText(mem.hanlinExp),
                              .size = 20,
                              .colour = "coffee3",
                              .anchorX = 0.5});
    // Bobs 5 points up and down, 300 ms each way.
    animations::upDownAction(bubble, {.time = 600});
    auto plate = ui::newGroup(g.get());
    plate->name = "gPlate";
    // The caller puts it below the desk it draws over the figure (placePlate).
    plate->y = h / 2;
    fix::newImage(plate.get(), art("plate.png"))->name = "imgPlate";
    gUI::label(plate.get(), {.name = "txtOffice",
                             .text = userModel::getOfficeName(mem.officeLV),
                             .y = -18,
                             .size = 20,
                             .colour = "orange",
                             .anchorX = 0.5});
    gUI::label(plate.get(), {.name = "txtName",
                             .text = mem.nickName,
                             .y = 14,
                             .size = 22,
                             .colour = me ? "blue1" : "",
                             .anchorX = 0.5});
    // Raises the whole figure above the desk's origin, so the desk picture drawn over it covers
    // its lower part and it appears to sit behind.
    g->y = -60;
    return g;
}


// Throws the three desks away and builds them anew from the model. Whatever an animation has added
// to a desk goes with it, so it's called at the end of one. Without a room it does nothing, which
// lets late replies call it freely.
void academyView::refresh() {
    if (!room_) return;
    auto desks = room_->findPath("gDesks");
    auto* g = desks ? desks->asGroup() : nullptr;
    if (!g) return;
    // The old desks have to go first: the new ones reuse the names "desk1" to "desk3", and sitDown
    // and kickAnimation look them up by those names.
    common::cleanGroups(desks, 0);
    for (int desk = 1; desk <= academyViewModel::kDesks; ++desk) buildDesk(desk);
}

// Draws one desk in one of its forms: empty, empty with an arrow to sit down, or taken, with a
// mark to rob it if the player may. Desks are numbered from 1, while the position table and the
// member slots count from 0, hence the desk - 1 throughout.
void academyView::buildDesk(int desk) {
    auto desks = room_ ? room_->findPath("gDesks") : nullptr;
    auto* parent = desks ? desks->asGroup() : nullptr;
    if (!parent) return;
    const auto [host, members] = academyViewModel::getTeamInfo(m()->data.tRoomInfo);
    const auto empty = academyViewModel::getDeskEmpty(members);
    auto g = ui::newGroup(parent);
    g->name = "desk" + std::to_string(desk);
    g->x = kDeskX[desk - 1];
    g->y = kDeskY;
    const auto& d = m()->data;
    const bool ownerIsMe = host && host->userID == userModel::data.userID;
    if (empty[static_cast<std::size_t>(desk - 1)] == 1) {
        fix::newImage(g.get(), art("desk.png"), 0, 80)->name = "imgDesk";
        // The owner already has the head desk, and a player who is in a room can't take a second
        // seat, so neither is given the arrow or the tap area.
        if (ownerIsMe || d.isInRoom != 0) return;
        auto arrow = fix::newImage(g.get(), art("arrow.png"), 0, -40);
        arrow->name = "imgArrow";
        animations::upDownAction(arrow, {.time = 600});
        // A separate, almost clear rectangle takes the tap, so the player can hit the whole 200 by
        // 200 area and needn't catch the bobbing arrow.
        auto tap = engine::display::newRect(g.get(), 0, 20, 200, 200);
        tap->setFillColor(1, 1, 1, 0.01);
        tap->name = "btnSit";
        gFunc::setTap(tap, owned([this, desk] { sitDown(desk); }));
        return;
    }
    // The slot is read without a check: this relies on getDeskEmpty having marked each slot
    // without a member as 1, which returned above. The copy also outlives the local list.
    const Member mem = *members[static_cast<std::size_t>(desk - 1)];
    auto figure = memberFigure(mem, false);
    furnishDesk(g.get(), figure, false);
    // The mark needs an office equal to or below the player's own. A player at level 5 sees it on
    // members at 5 and 4 but not at 6. It's also left off the player's own seat and while the
    // player is in a room.
    if (mem.officeLV <= userModel::data.officeLV && mem.userID != userModel::data.userID && d.isInRoom == 0) {
        auto mark = fix::newImage(g.get(), art("fight.png"), 60, -60);
        mark->name = "btnRob";
        animations::breathingScale(mark, {.showScale = 1.5, .hideScale = 1.3, .time = 800});
        gFunc::setTap(mark, owned([this, desk] { rob(desk); }));
    }
}

void academyView::refDown() {
    if (!room_) return;
    // The panel is replaced as a whole, so repeated calls don't stack lists on top of each other.
    if (auto old = room_->findPath("gNotice")) old->removeSelf();
    auto panel = ui::newGroup(room_.get());
    panel->name = "gNotice";
    panel->x = 375;
    panel->y = 1200;
    fix::newImage(panel.get(), art("noticeBg.png"))->name = "imgNoticeBg";
    constexpr double kW = 710, kH = 230, kRow = 36;
    auto list = ui::newCusScrollView({.width = kW, .height = kH, .horizontalScrollDisabled = true});
    list->name = "noticeList";
    panel->insert(list);
    const auto notices = m()->getNoticeSort();
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const auto& n = notices[i];
        // Stays empty for a kind the switch doesn't know; the row then reads as the actor followed
        // directly by the tail.
        std::string action;
        switch (n.kind) {
            case 1: action = " 消耗翰林令牌x1，开始学习"; break;
            case 2: action = " 前来入席"; break;
            case 3: action = " 将 " + n.other + " 逼迫离席，强行占位"; break;
            case 4: action = " 前来捣乱，被 " + n.other + " 呵斥离开"; break;
            default: break;
        }
        auto row = gUI::label(list.get(), {.name = "notice" + std::to_string(i + 1),
                                           .text = std::to_string(i + 1) + ". " + n.actor + action + n.tail,
                                           .x = 10,
                                           .y = kRow * (static_cast<double>(i) + 0.5) + 4,
                                           .size = 22,
                                           .colour = n.kind == 3 ? "red" : ""});
    }
    // Six rows of 36 fit into the height of 230; with more, the list opens at its end. Ten rows
    // give 230 - 360 - 8 = -138. The last row ends at 364, so it's seen at 226, just inside the
    // lower edge.
    if (notices.size() > 6) list->setViewPosition(0, kH - kRow * static_cast<double>(notices.size()) - 8);
}

// Checks what can be known locally, then asks the server. After a success the player's figure is
// added to the desk by hand and faded in, and the real redraw waits until the tip has faded.
void academyView::sitDown(int desk) {
    gMusic::playEffect("button");
    // The comparison includes equality, so the seat opens one tick after the cool-down time and
    // not at it.
    if (timelib::getCurTime() <= roomCoolTime_) return void(gUI::toast("冷却时间未到，先休息一下吧"));
    if (m()->data.isInRoom == 1) return void(gUI::toast("你已经在学习中"));
    m()->reqSitDown(roomTeam_, desk, owned([this, desk](const gNet::Reply&) {
        const auto code = m()->data.sitState;
        // Codes 1 and 2 mean the desks on screen are out of date, so they are redrawn together
        // with the notices and no animation plays.
        if (code == 1 || code == 2) {
            gUI::toast(code == 1 ? "该席位已有玩家入座" : "该房间学习已结束");
            refresh();
            return refDown();
        }
        refDown();
        // The player may have left the room while the request was under way; there is then nothing
        // left to animate.
        if (!room_) return;
        // Blocks the room while the animation plays and is removed by the tip's last transition,
        // together with the redraw.
        auto block = ui::newMaskLayer(room_.get(), 0.01);
        block->name = "sitBlock";
        auto deskNode = room_->findPath("gDesks/desk" + std::to_string(desk));
        auto* g = deskNode ? deskNode->asGroup() : nullptr;
        if (!g) return refresh();
        if (auto arrow = g->findPath("imgArrow")) arrow->isVisible = false;
        const auto& me = userModel::data;
        // Built from the player's own data. The hanlin experience starts at 0 because the study
        // has only just begun.
        auto fig = memberFigure({.seat = desk, .userID = me.userID, .nickName = me.nickName, .figureID = me.figureID,
                                 .officeLV = me.officeLV, .exp = me.exp, .honorID = me.honorID, .hanlinExp = 0},
                                false);
        g->insert(fig);
        // Has to follow the insertion and the making of the figure: it takes the plate out of the
        // figure, which also means the figure's fade below doesn't hide the plate.
        placePlate(g, fig, 170);
        fig->alpha = 0;
        namespace tr = engine::transition;
        tr::to(fig, {.props = {{"alpha", 1}}, .time = 300, .delay = 300});
        auto tip = fix::newImage(g, art("sitTip.png"), 0, 0);
        tip->name = "imgSitTip";
        tip->alpha = 0;
        std::weak_ptr<ui::MaskLayer> weakBlock = block;
        // Three transitions overlap on the tip: it appears in 100 ms, climbs 200 points in 900 ms,
        // then fades from 900 to 1800 ms. The figure is fully visible at 600 ms, so ending on the
        // last fade covers both.
        tr::to(tip, {.props = {{"alpha", 1}}, .time = 100});
        tr::to(tip, {.props = {{"y", -200}}, .time = 900});
        tr::to(tip, {.props = {{"alpha", 0}}, .time = 900, .delay = 900, .onComplete = owned([this, weakBlock] {
                         if (auto b = weakBlock.lock()) b->removeSelf();
                         refresh();
                     })});
    }));
}

void academyView::rob(int desk) {
    gMusic::playEffect("button");
    if (timelib::getCurTime() <= roomCoolTime_) return void(gUI::toast("冷却时间未到，先休息一下吧"));
    const auto members = academyViewModel::getTeamInfo(m()->data.tRoomInfo).second;
    // The mark was drawn from an earlier state of the room, so the slot is checked again before
    // it's used; a seat that has emptied since is ignored.
    const auto& slot = members[static_cast<std::size_t>(desk - 1)];
    if (!slot) return;
    const Member mem = *slot;
    // Kept for kickAnimation. By the time it runs, the reply may have changed the room info, and
    // the model would no longer tell who was sitting there.
    kickFigure_ = {mem.figureID, mem.officeLV};
    m()->reqRobSit(roomTeam_, desk, mem.userID, owned([this, desk, mem](const gNet::Reply&) { afterRob(desk, mem); }));
}

// Sorts the reply in order: refusals first, then the cool-down, then a quarrel won or lost, and a
// plain redraw for the rest. The order matters, as sitSuccess is looked at only once sitState has
// ruled out a refusal.
void academyView::afterRob(int desk, const Member& mem) {
    const auto& d = m()->data;
    const char* refused = d.sitState == 2   ? "该席位已被其他玩家抢走"
                          : d.sitState == 3 ? "该玩家官品升级，无法抢位"
                          : d.sitState == 4 ? "该房间学习已结束"
                                            : nullptr;
    if (refused) {
        gUI::toast(refused);
        refresh();
        return refDown();
    }
    if (d.sitState == 5) {
        // A cool-down that has just run out would give a negative time; it's held at 0.
        const auto left = std::max<int64_t>(d.robCoolTime - timelib::getCurTime(), 0);
        auto body = ui::newGroup(nullptr);
        body->name = "robCoolBody";
        gUI::label(body.get(), {.name = "txtRobCool",
                                .text = "打压失败，" + timelib::formatMinuteCeil(static_cast<double>(left)) +
                                        "内无法打压同一玩家",
                                .y = -20,
                                .size = 26,
                                .anchorX = 0.5});
        gUI::showCusOption({.obj = body, .showType = 2});
        return;
    }
    if (d.sitSuccess == 1 || d.sitSuccess == 2) {
        const bool won = d.sitSuccess == 1;
        // The callback runs when the player taps the result away. After a defeat it redraws at
        // once. After a victory the steps follow one another: 300 ms pause, 700 ms for the shoe,
        // 600 ms for the kick, and only then the redraw, since the kick needs the old member's
        // figure on the desk.
        quarrel(mem, owned([this, won, desk] {
            if (!won) {
                refresh();
                return refDown();
            }
            timelib::after(300, owner(), owned([this, desk] {
                // The 300 ms timer belongs to the scene's owner and not to the room, so the room
                // may be gone when it fires.
                if (!room_) return;
                gMusic::playEffect("drop");
                auto shoe = gUI::newSpineRole({.sprineName = "throwShoe", .x = kDeskX[desk - 1], .y = kDeskY - 80});
                shoe->name = "throwShoe";
                room_->insert(shoe);
                std::weak_ptr<gUI::SpineRole> weakShoe = shoe;
                // This timer hangs on the shoe itself, and the callback holds the shoe only
                // weakly, so the pending timer doesn't keep it alive.
                timelib::after(700, shoe, owned([this, desk, weakShoe] {
                    if (auto s = weakShoe.lock()) s->removeSelf();
                    kickAnimation(desk, owned([this] {
                        refresh();
                        refDown();
                    }));
                }));
            }));
        }));
        return;
    }
    refresh();
    refDown();
}

// Sends a copy of the member flying out of the room and then calls done. Callers rely on done for
// their redraw, so it's also called when the desk or its figure can't be found.
void academyView::kickAnimation(int desk, std::function<void()> done) {
    auto deskNode = room_ ? room_->findPath("gDesks/desk" + std::to_string(desk)) : nullptr;
    auto* g = deskNode ? deskNode->asGroup() : nullptr;
    auto figure = g ? g->findPath("gMember") : nullptr;
    if (!figure) {
        if (done) done();
        return;
    }
    // Hidden and not removed: its position is still needed just below, and the redraw after the
    // kick discards it anyway.
    figure->isVisible = false;
    auto copy = ui::newGroup(room_.get());
    copy->name = "kicked";
    // The copy hangs from the room and not from the desk, so it's drawn over all the desks. The
    // figure's place therefore has to be taken in content coordinates.
    const auto at = figure->localToContent(0, 0);
    copy->x = at.x;
    copy->y = at.y;
    // The member who sat there before the reply: the desks are rebuilt only after the kick.
    copy->insert(upperBody(userModel::createBody(kickFigure_.first, kickFigure_.second, 0), 160, 150, 0.33));
    copy->xScale = copy->yScale = 0.5;
    std::weak_ptr<ui::Group> weak = copy;
    engine::transition::to(copy, {.props = {{"x", -200}, {"rotation", -360}, {"xScale", 0.6}, {"yScale", 0.6}},
                                  .time = 600,
                                  .onComplete = [weak, done] {
                                      if (auto c = weak.lock()) c->removeSelf();
                                      if (done) done();
                                  }});
}

// The quarrel's timeline, kept whole: the panel, the lines sliding in one by one, the result.
// The quarrel's outcome over the show; a tap closes both.
void academyView::quarrelResult(gUI::Dialog& s, int64_t result, std::optional<int> outcome, const std::function<void()>& done) {
    // The result is opened inside the quarrel's own panel, so closing the quarrel takes the result
    // with it and one tap is enough for both.
    auto result_ = gUI::openOverlay({.parent = s.panel.get(), .name = "result", .maskAlpha = 0.5});
    const auto& panel = result_->panel;
    const auto& mask = result_->mask;
    const bool won = result == 1;
    auto sound =
        std::make_shared<std::optional<int>>(gMusic::playEffect(won ? "up_bgm" : "fight_fail"));
    auto light = fix::newImage(panel.get(), art("light.png"), 375, 560);
    light->name = "imgLight";
    animations::circle(light, {.time = 8000});
    fix::newImage(panel.get(), art(won ? "win.png" : "lose.png"), 375, 560)->name = "imgTitle";
    if (won) {
        if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
            burst->name = "particles";
            panel->insert(burst);
            burst->x = 375;
            burst->y = 560;
        }
    }
    gUI::label(panel.get(), {.name = "txtResult",
                             .text = won ? "恭喜大人打压成功" : "打压失败",
                             .x = 375,
                             .y = 700,
                             .size = 30,
                             .colour = won ? "green" : "red",
                             .anchorX = 0.5});
    // An empty outcome isn't equal to 2, so it gets the line for equal offices, as a defeat does.
    gUI::label(panel.get(),
               {.name = "txtRule",
                .text = won && outcome == 2 ? "不同官品，官品较高者胜利" : "同官品政绩较高者获胜",
                .x = 375,
                .y = 750,
                .anchorX = 0.5});
    gFunc::touchRelease(
        mask,
        owned([this, closeIt = life::with(s, [](gUI::Dialog& sh) { sh.closeNow(); }), sound, done] {
            gMusic::playEffect("button");
            gMusic::stopChannel(*sound);
            // The quarrel is closed before done runs, so the shoe and the kick that follow a
            // victory are seen on the open room and not behind the overlay.
            closeIt();
            if (done) done();
            refDown();
        }));
}

// Shows both sides, lets the lines slide in and ends with the result panel. The caller's done
// isn't called here but passed on to quarrelResult, which runs it on the closing tap. If the room
// is gone nothing opens and done isn't called.
void academyView::quarrel(const Member& mem, std::function<void()> done) {
    if (!room_) return;
    const int64_t result = m()->data.sitSuccess;
    const auto outcome = academyViewModel::getVictorydefeat(result, mem);
    // Without an outcome there is no dialogue; the empty list makes the chain below go straight to
    // the result.
    const auto lines = outcome ? academyViewModel::getDialogue(*outcome, mem) : std::vector<academyViewModel::Line>{};
    auto show = gUI::openOverlay({.parent = room_.get(), .name = "quarrel"});
    auto* g = show->panel.get();
    quarrelSides(g, mem);
    auto area = ui::newCusScrollView({.width = 750, .height = 520, .horizontalScrollDisabled = true});
    area->name = "gLines";
    g->insert(area);
    area->x = 375;
    area->y = 920;
    auto resultPanel = life::with(
        show, owned([this, result, outcome, done](gUI::Dialog& s) {
            quarrelResult(s, result, outcome, done);
        }));
    // Lines slide in one after another, odd ones from the left, even ones from the right.
    auto next = std::make_shared<std::function<void(std::size_t, double)>>();
    // The local pointer ends with this function, but the first line starts before that, and its
    // slide takes a strong hold on the chain. Each slide passes it to the next, so it lives
    // exactly as long as lines are moving and is freed afterwards.
    std::weak_ptr<std::function<void(std::size_t, double)>> weakNext = next;
    *next = life::with(area, [lines, resultPanel, weakNext](ui::CusScrollView& a, std::size_t i, double y) {
        // The end of the chain. With three lines the indexes 0, 1 and 2 slide for 900 ms each, and
        // the call with 3 opens the result after 2700 ms.
        if (i >= lines.size()) return resultPanel();
        auto t = fix::newText({.parent = &a,
                               .text = lines[i].content,
                               .x = i % 2 == 0 ? -750.0 : 750.0,
                               .y = y,
                               .width = 720,
                               .fontSize = 20});
        t->name = "line" + std::to_string(i + 1);
        t->anchorX = 0;
        t->anchorY = 0;
        gColor::setColor(t, lines[i].color);
        // The next line starts below the measured height of this one, so a wrapped text pushes the
        // rest down. A first line at 10 with a height of 24 puts the second at 49.
        const double below = y + t->height() + 15;
        // The running slide holds the chain; the chain holds itself only weakly.
        engine::transition::to(t, {.props = {{"x", 15}}, .time = 900, .onComplete = [self = weakNext.lock(), i, below] {
                                       if (self) (*self)(i + 1, below);
                                   }});
    });
    (*next)(0, 10);
}

// The room stays up until the reply arrives and is then taken down before anything else is shown.
// isHasMap was given when the room opened and decides what follows: the settlement alone for 1, a
// freshly built main view otherwise.
void academyView::roomEnded(int isHasMap) {
    m()->reqEnter(owned([this, isHasMap](const gNet::Reply*) {
        if (room_) room_->removeSelf();
        room_.reset();
        setListShown(true);
        if (isHasMap == 1) return showAccount(1);
        createMainView();
    }));
}

// Shows how a study ended, by the state in the account info: 2 for a player kicked off the seat,
// with the name of the one who did it, and 1 for a study completed. Any other state shows nothing.
void academyView::showAccount(int) {
    const auto acc = m()->data.accountInfo;
    const std::string minutes = timelib::formatMinute(static_cast<double>(acc.time));
    const std::string award = numlib::toText(acc.award);
    if (acc.state == 2) {
        auto body = ui::newGroup(nullptr);
        body->name = "accountBody";
        gUI::segments(body.get(), {.name = "txtLine1", .y = -60, .anchorX = 0.5},
                      {{acc.enemyName, "red"}, {"气焰嚣张一脚将大人踹飞离席"}});
        gUI::segments(body.get(), {.name = "txtLine2", .y = 0, .anchorX = 0.5},
                      {{"大人本次学习" + minutes + ",获得"}, {award, "green"}, {"翰林经验"}});
        gUI::label(body.get(), {.name = "txtLine3",
                                .text = "（被抢座后60分钟内无法入席）",
                                .y = 60,
                                .colour = "green",
                                .anchorX = 0.5});
        gUI::showCusOption({.obj = body, .showType = 2});
        return;
    }
    if (acc.state != 1) return;
    auto layer = gUI::openDialog({.parent = main(), .name = "account", .maskAlpha = 0.7, .closeSound = ""});
    const auto& panel = layer->panel;
    // The children are laid out around the panel's origin, so moving the panel moves the light,
    // title, texts and button together.
    panel->y = 640;
    auto light = fix::newImage(panel.get(), art("light.png"), 0, -160);
    light->name = "imgLight";
    animations::circle(light, {.time = 8000});
    fix::newImage(panel.get(), art("accountTitle.png"), 0, -160)->name = "imgTitle";
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        burst->name = "particles";
        panel->insert(burst);
    }
    gUI::label(panel.get(), {.name = "txtDone",
                             .text = "恭喜大人完成本次编修",
                             .y = -40,
                             .size = 28,
                             .colour = "deepYellow",
                             .anchorX = 0.5});
    gUI::segments(panel.get(), {.name = "txtGain", .y = 10, .anchorX = 0.5},
                  {{"共学习" + minutes + "，获得"}, {award, "green"}, {"翰林经验"}});
    auto ok = gUI::createCommonButtonNew({.text = "确定", .width = 180.0, .height = 66.0, .btnType = 117, .parent = panel.get()});
    ok->name = "btnOk";
    ok->y = 120;
    // The gain rises off the panel, then the panel pops out.
    ok->btn->_onRelease = layer->bind(life::with(layer, [award](gUI::Dialog& d, const engine::Event&) {
        gMusic::playEffect("button");
        // Starts at 80, just above the button at 120, and the dialog closes from its completion
        // callback; closing it directly would take the rising text away, as it's a child of the
        // same panel.
        auto rise = gUI::label(d.panel.get(), {.name = "txtRise",
                                               .text = "翰林经验+" + award,
                                               .y = 80,
                                               .size = 26,
                                               .colour = "green",
                                               .anchorX = 0.5});
        animations::upToDisappera(rise,
                                  {.onComplete = life::with(d, [](gUI::Dialog& open) { open.close(); })});
    }));
}

}  // namespace scene::map
