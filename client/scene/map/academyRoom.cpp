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
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "scene/map/academyArt.h"
#include "scene/map/academyView.h"
#include "tools/animations.h"
#include "tools/common.h"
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

constexpr double kDeskX[3] = {140, 375, 610};
constexpr double kDeskY = 860;
constexpr double kOwnerY = 430;

std::shared_ptr<engine::Text> text(engine::Group* parent, const std::string& name, const std::string& t, double x,
                                   double y, double size = 24, const char* colour = nullptr) {
    auto txt = fix::newText({.parent = parent, .text = t, .x = x, .y = y, .fontSize = size});
    txt->name = name;
    if (colour) gColor::setColor(txt, colour);
    return txt;
}

// Texts of several colours in one centred row.
std::shared_ptr<ui::Group> richLine(engine::Group* parent, const std::string& name,
                                    const std::vector<std::pair<std::string, const char*>>& pieces, double y,
                                    double size = 24) {
    auto row = ui::newGroup(parent);
    row->name = name;
    row->y = y;
    double x = 0;
    std::vector<std::shared_ptr<engine::Text>> made;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto t = text(row.get(), "txtPart" + std::to_string(i + 1), pieces[i].first, x, 0, size, pieces[i].second);
        t->anchorX = 0;
        x += t->width();
        made.push_back(t);
    }
    for (auto& t : made) t->x -= x / 2;
    return row;
}

// A figure cut to its upper body in a clipping frame of w x h, its top at the frame's top.
std::shared_ptr<ui::Container> upperBody(std::shared_ptr<engine::Group> body, double w, double h, double scale) {
    auto frame = ui::newContainer(w, h);
    if (!body) return frame;
    frame->insert(body);
    body->xScale = body->yScale = scale;
    // The figure stands centred on its origin: lowering it shows its upper half.
    body->y = h * 0.15;
    return frame;
}

// Puts a member figure's name plate below the desk drawn over the figure, in front of it.
void placePlate(engine::Group* desk, const engine::ObjectPtr& figure, double y) {
    auto* f = figure ? figure->asGroup() : nullptr;
    auto plate = f ? f->findPath("gPlate") : nullptr;
    if (!plate) return;
    desk->insert(plate);
    plate->y = y;
}

}  // namespace

void academyView::openRoom(const RoomOptions& o) {
    if (room_) room_->removeSelf();
    // The list stays as it was built, out of sight while a room stands over it.
    setListShown(false);
    auto room = ui::newGroup(main());
    room->name = "roomView";
    room_ = room;
    roomTeam_ = o.teamID > 0 ? o.teamID : m()->data.myRoomID;
    roomCoolTime_ = m()->data.coolTime;
    ui::newMaskLayer(room.get(), 0.01)->name = "roomBlock";
    fix::newImage(room.get(), art("roomBg.jpg"), 375, 667)->name = "imgRoomBg";

    const auto host = academyViewModel::getTeamInfo(m()->data.tRoomInfo).first;
    const Member head = host.value_or(Member{});
    const int64_t rate = academyViewModel::getMinuteAward(head.officeLV);
    auto* g = room.get();
    auto ownerLine = text(g, "txtOwner", head.nickName + "：", 40, 130, 26);
    ownerLine->anchorX = 0;
    auto office = text(g, "txtOwnerOffice", userModel::getOfficeName(head.officeLV), 40 + ownerLine->width(), 130, 26, "orange");
    office->anchorX = 0;
    auto effLabel = text(g, "txtEffectLabel", "效果：", 40, 175);
    effLabel->anchorX = 0;
    auto eff = text(g, "txtEffect", "每分钟" + numlib::toText(rate) + "翰林经验", 40 + effLabel->width(), 175, 24, "orange");
    eff->anchorX = 0;
    auto countLabel = text(g, "txtRoomCountLabel", "    倒计时：", eff->x + eff->width(), 175);
    countLabel->anchorX = 0;
    auto count = text(g, "txtRoomCount", "", countLabel->x + countLabel->width(), 175, 24, "orange");
    count->anchorX = 0;
    const int isHasMap = o.isHasMap;
    gFunc::displayCountdown({.txtObj = count,
                             .iCountSeconds = m()->data.roomTime - timelib::getCurTime(),
                             .onComplete = owned([this, isHasMap, weak = std::weak_ptr<ui::Group>(room)] {
                                 if (!weak.lock()) return;
                                 gUI::showTextOption({.texts = {"学习已结束"},
                                                      .okListener = owned([this, isHasMap] { roomEnded(isHasMap); }),
                                                      .showType = 2});
                             })});

    // The owner at the head desk, larger than the others.
    auto ownerDesk = ui::newGroup(g);
    ownerDesk->name = "gOwner";
    ownerDesk->x = 375;
    ownerDesk->y = kOwnerY;
    engine::ObjectPtr ownerFigure = host ? memberFigure(*host, true) : nullptr;
    if (ownerFigure) ownerDesk->insert(ownerFigure);
    fix::newImage(ownerDesk.get(), art("headDesk.png"), 0, 110)->name = "imgDesk";
    fix::newImage(ownerDesk.get(), art("openBook.png"), 0, 90)->name = "imgBook";
    auto fx = gUI::createEffectSprite({.name = "book_effect", .time = 500, .loop = 0});
    fx->name = "bookEffect";
    ownerDesk->insert(fx);
    fx->y = 80;
    placePlate(ownerDesk.get(), ownerFigure, 205);

    auto deskGroup = ui::newGroup(g);
    deskGroup->name = "gDesks";
    refresh();
    refDown();

    auto back = fix::newImage(g, art("btnBack.png"), 680, 50);
    back->name = "btnRoomBack";
    auto done = o.back;
    gFunc::setTap(back, owned([this, done] {
        gMusic::playEffect("button");
        if (m()->data.isInRoom == 1) {
            if (room_) room_->removeSelf();
            room_.reset();
            return gUI::homeORmap();
        }
        if (done) done();
        if (room_) room_->removeSelf();
        room_.reset();
        setListShown(true);
    }));
    if (o.isCreate == 1) showCreated(g);
}

void academyView::setListShown(bool shown) {
    if (auto list = main()->findPath("mainView")) list->isVisible = shown;
}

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
    bubble->y = -h / 2 - 10;
    fix::newImage(bubble.get(), art("speech.png"))->name = "imgSpeech";
    text(bubble.get(), "txtHanlin", "翰林经验：" + numlib::toText(mem.hanlinExp), 0, 0, 20, "coffee3");
    // Bobs 5 points up and down, 300 ms each way.
    animations::upDownAction(bubble, {.time = 600});
    auto plate = ui::newGroup(g.get());
    plate->name = "gPlate";
    // The caller puts it below the desk it draws over the figure (placePlate).
    plate->y = h / 2;
    fix::newImage(plate.get(), art("plate.png"))->name = "imgPlate";
    text(plate.get(), "txtOffice", userModel::getOfficeName(mem.officeLV), 0, -18, 20, "orange");
    text(plate.get(), "txtName", mem.nickName, 0, 14, 22, me ? "blue1" : nullptr);
    g->y = -60;
    return g;
}


void academyView::refresh() {
    if (!room_) return;
    auto desks = room_->findPath("gDesks");
    auto* g = desks ? desks->asGroup() : nullptr;
    if (!g) return;
    common::cleanGroups(desks, 0);
    for (int desk = 1; desk <= academyViewModel::kDesks; ++desk) buildDesk(desk);
}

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
        if (ownerIsMe || d.isInRoom != 0) return;
        auto arrow = fix::newImage(g.get(), art("arrow.png"), 0, -40);
        arrow->name = "imgArrow";
        animations::upDownAction(arrow, {.time = 600});
        auto tap = engine::display::newRect(g.get(), 0, 20, 200, 200);
        tap->setFillColor(1, 1, 1, 0.01);
        tap->name = "btnSit";
        gFunc::setTap(tap, owned([this, desk] { sitDown(desk); }));
        return;
    }
    const Member mem = *members[static_cast<std::size_t>(desk - 1)];
    auto figure = memberFigure(mem, false);
    g->insert(figure);
    fix::newImage(g.get(), art("desk.png"), 0, 80)->name = "imgDesk";
    fix::newImage(g.get(), art("openBook.png"), 0, 62)->name = "imgBook";
    auto fx = gUI::createEffectSprite({.name = "book_effect", .time = 500, .loop = 0});
    fx->name = "bookEffect";
    g->insert(fx);
    fx->y = 55;
    placePlate(g.get(), figure, 170);
    if (mem.officeLV <= userModel::data.officeLV && mem.userID != userModel::data.userID && d.isInRoom == 0) {
        auto mark = fix::newImage(g.get(), art("fight.png"), 60, -60);
        mark->name = "btnRob";
        animations::breathingScale(mark, {.showScale = 1.5, .hideScale = 1.3, .time = 800});
        gFunc::setTap(mark, owned([this, desk] { rob(desk); }));
    }
}

void academyView::refDown() {
    if (!room_) return;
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
        std::string action;
        switch (n.kind) {
            case 1: action = " 消耗翰林令牌x1，开始学习"; break;
            case 2: action = " 前来入席"; break;
            case 3: action = " 将 " + n.other + " 逼迫离席，强行占位"; break;
            case 4: action = " 前来捣乱，被 " + n.other + " 呵斥离开"; break;
            default: break;
        }
        auto row = text(list.get(), "notice" + std::to_string(i + 1),
                        std::to_string(i + 1) + ". " + n.actor + action + n.tail, 10, kRow * (static_cast<double>(i) + 0.5) + 4,
                        22, n.kind == 3 ? "red" : nullptr);
        row->anchorX = 0;
    }
    if (notices.size() > 6) list->setViewPosition(0, kH - kRow * static_cast<double>(notices.size()) - 8);
}

void academyView::sitDown(int desk) {
    gMusic::playEffect("button");
    if (timelib::getCurTime() <= roomCoolTime_) return void(gUI::toast("冷却时间未到，先休息一下吧"));
    if (m()->data.isInRoom == 1) return void(gUI::toast("你已经在学习中"));
    m()->reqSitDown(roomTeam_, desk, owned([this, desk](const gNet::Reply&) {
        const auto code = m()->data.sitState;
        if (code == 1 || code == 2) {
            gUI::toast(code == 1 ? "该席位已有玩家入座" : "该房间学习已结束");
            refresh();
            return refDown();
        }
        refDown();
        if (!room_) return;
        auto block = ui::newMaskLayer(room_.get(), 0.01);
        block->name = "sitBlock";
        auto deskNode = room_->findPath("gDesks/desk" + std::to_string(desk));
        auto* g = deskNode ? deskNode->asGroup() : nullptr;
        if (!g) return refresh();
        if (auto arrow = g->findPath("imgArrow")) arrow->isVisible = false;
        const auto& me = userModel::data;
        auto fig = memberFigure({.seat = desk, .userID = me.userID, .nickName = me.nickName, .figureID = me.figureID,
                                 .officeLV = me.officeLV, .exp = me.exp, .honorID = me.honorID, .hanlinExp = 0},
                                false);
        g->insert(fig);
        placePlate(g, fig, 170);
        fig->alpha = 0;
        namespace tr = engine::transition;
        tr::to(fig, {.props = {{"alpha", 1}}, .time = 300, .delay = 300});
        auto tip = fix::newImage(g, art("sitTip.png"), 0, 0);
        tip->name = "imgSitTip";
        tip->alpha = 0;
        std::weak_ptr<ui::MaskLayer> weakBlock = block;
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
    const auto& slot = members[static_cast<std::size_t>(desk - 1)];
    if (!slot) return;
    const Member mem = *slot;
    kickFigure_ = {mem.figureID, mem.officeLV};
    m()->reqRobSit(roomTeam_, desk, mem.userID, owned([this, desk, mem](const gNet::Reply&) { afterRob(desk, mem); }));
}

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
        const auto left = std::max<int64_t>(d.robCoolTime - timelib::getCurTime(), 0);
        auto body = ui::newGroup(nullptr);
        body->name = "robCoolBody";
        text(body.get(), "txtRobCool", "打压失败，" + timelib::formatMinuteCeil(static_cast<double>(left)) + "内无法打压同一玩家", 0,
             -20, 26);
        gUI::showCusOption({.obj = body, .showType = 2});
        return;
    }
    if (d.sitSuccess == 1 || d.sitSuccess == 2) {
        const bool won = d.sitSuccess == 1;
        quarrel(mem, owned([this, won, desk] {
            if (!won) {
                refresh();
                return refDown();
            }
            timelib::after(300, owner(), owned([this, desk] {
                if (!room_) return;
                gMusic::playEffect("drop");
                auto shoe = gUI::newSpineRole({.sprineName = "throwShoe", .x = kDeskX[desk - 1], .y = kDeskY - 80});
                shoe->name = "throwShoe";
                room_->insert(shoe);
                std::weak_ptr<gUI::SpineRole> weakShoe = shoe;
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

void academyView::kickAnimation(int desk, std::function<void()> done) {
    auto deskNode = room_ ? room_->findPath("gDesks/desk" + std::to_string(desk)) : nullptr;
    auto* g = deskNode ? deskNode->asGroup() : nullptr;
    auto figure = g ? g->findPath("gMember") : nullptr;
    if (!figure) {
        if (done) done();
        return;
    }
    figure->isVisible = false;
    auto copy = ui::newGroup(room_.get());
    copy->name = "kicked";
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

void academyView::quarrel(const Member& mem, std::function<void()> done) {
    if (!room_) return;
    const int64_t result = m()->data.sitSuccess;
    const auto outcome = academyViewModel::getVictorydefeat(result, mem);
    const auto lines = outcome ? academyViewModel::getDialogue(*outcome, mem) : std::vector<academyViewModel::Line>{};
    auto show = ui::newGroup(room_.get());
    show->name = "quarrel";
    ui::newMaskLayer(show.get(), 0.7)->name = "mask";
    auto* g = show.get();
    text(g, "txtCaption", "官斗信息", 375, 150, 32, "deepYellow");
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
    for (int side = 0; side < 2; ++side) {
        auto plate = ui::newGroup(g);
        plate->name = side == 0 ? "gMinePlate" : "gTheirPlate";
        plate->x = side == 0 ? 180 : 570;
        plate->y = 580;
        fix::newImage(plate.get(), art("plate.png"))->name = "imgPlate";
        text(plate.get(), "txtName", side == 0 ? me.nickName : mem.nickName, 0, -16, 24, side == 0 ? "blue2" : "red");
        text(plate.get(), "txtOffice", userModel::getOfficeName(side == 0 ? me.officeLV : mem.officeLV), 0, 16, 20, "orange");
    }
    auto area = ui::newCusScrollView({.width = 750, .height = 520, .horizontalScrollDisabled = true});
    area->name = "gLines";
    g->insert(area);
    area->x = 375;
    area->y = 920;
    std::weak_ptr<ui::Group> weakShow = show;
    std::weak_ptr<ui::CusScrollView> weakArea = area;
    auto resultPanel = owned([this, weakShow, result, outcome, done] {
        auto s = weakShow.lock();
        if (!s) return;
        auto panel = ui::newGroup(s.get());
        panel->name = "result";
        auto mask = ui::newMaskLayer(panel.get(), 0.5);
        mask->name = "mask";
        const bool won = result == 1;
        auto sound = std::make_shared<std::optional<int>>(gMusic::playEffect(won ? "up_bgm" : "fight_fail"));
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
        text(panel.get(), "txtResult", won ? "恭喜大人打压成功" : "打压失败", 375, 700, 30, won ? "green" : "red");
        text(panel.get(), "txtRule", won && outcome == 2 ? "不同官品，官品较高者胜利" : "同官品政绩较高者获胜", 375, 750, 24);
        gFunc::touchRelease(mask, owned([this, weakShow, sound, done] {
            gMusic::playEffect("button");
            gMusic::stopChannel(*sound);
            if (auto sh = weakShow.lock()) sh->removeSelf();
            if (done) done();
            refDown();
        }));
    });
    // Lines slide in one after another, odd ones from the left, even ones from the right.
    auto next = std::make_shared<std::function<void(std::size_t, double)>>();
    std::weak_ptr<std::function<void(std::size_t, double)>> weakNext = next;
    *next = [weakArea, lines, resultPanel, weakNext](std::size_t i, double y) {
        auto a = weakArea.lock();
        if (!a) return;
        if (i >= lines.size()) return resultPanel();
        auto t = fix::newText({.parent = a.get(), .text = lines[i].content, .x = i % 2 == 0 ? -750.0 : 750.0, .y = y,
                               .width = 720, .fontSize = 20});
        t->name = "line" + std::to_string(i + 1);
        t->anchorX = 0;
        t->anchorY = 0;
        gColor::setColor(t, lines[i].color);
        const double below = y + t->height() + 15;
        // The running slide holds the chain; the chain holds itself only weakly.
        engine::transition::to(t, {.props = {{"x", 15}}, .time = 900, .onComplete = [self = weakNext.lock(), i, below] {
                                       if (self) (*self)(i + 1, below);
                                   }});
    };
    (*next)(0, 10);
}

void academyView::roomEnded(int isHasMap) {
    m()->reqEnter(owned([this, isHasMap](const gNet::Reply*) {
        if (room_) room_->removeSelf();
        room_.reset();
        setListShown(true);
        if (isHasMap == 1) return showAccount(1);
        createMainView();
    }));
}

void academyView::showAccount(int) {
    const auto acc = m()->data.accountInfo;
    const std::string minutes = timelib::formatMinute(static_cast<double>(acc.time));
    const std::string award = numlib::toText(acc.award);
    if (acc.state == 2) {
        auto body = ui::newGroup(nullptr);
        body->name = "accountBody";
        richLine(body.get(), "txtLine1", {{acc.enemyName, "red"}, {"气焰嚣张一脚将大人踹飞离席", nullptr}}, -60);
        richLine(body.get(), "txtLine2", {{"大人本次学习" + minutes + ",获得", nullptr}, {award, "green"}, {"翰林经验", nullptr}}, 0);
        text(body.get(), "txtLine3", "（被抢座后60分钟内无法入席）", 0, 60, 24, "green");
        gUI::showCusOption({.obj = body, .showType = 2});
        return;
    }
    if (acc.state != 1) return;
    auto layer = ui::newGroup(main());
    layer->name = "account";
    ui::newMaskLayer(layer.get(), 0.7)->name = "mask";
    auto panel = ui::newGroup(layer.get());
    panel->name = "panel";
    panel->x = 375;
    panel->y = 640;
    auto light = fix::newImage(panel.get(), art("light.png"), 0, -160);
    light->name = "imgLight";
    animations::circle(light, {.time = 8000});
    fix::newImage(panel.get(), art("accountTitle.png"), 0, -160)->name = "imgTitle";
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        burst->name = "particles";
        panel->insert(burst);
    }
    text(panel.get(), "txtDone", "恭喜大人完成本次编修", 0, -40, 28, "deepYellow");
    richLine(panel.get(), "txtGain", {{"共学习" + minutes + "，获得", nullptr}, {award, "green"}, {"翰林经验", nullptr}}, 10);
    auto ok = gUI::createCommonButtonNew({.text = "确定", .width = 180.0, .height = 66.0, .btnType = 117, .parent = panel.get()});
    ok->name = "btnOk";
    ok->y = 120;
    animations::popIn(panel);
    std::weak_ptr<ui::Group> weakLayer = layer, weakPanel = panel;
    ok->btn->_onRelease = [weakLayer, weakPanel, award](const engine::Event&) {
        gMusic::playEffect("button");
        auto p = weakPanel.lock();
        if (!p) return;
        auto rise = text(p.get(), "txtRise", "翰林经验+" + award, 0, 80, 26, "green");
        animations::upToDisappera(rise, {.onComplete = [weakLayer, weakPanel] {
                                      auto pp = weakPanel.lock();
                                      if (!pp) return;
                                      animations::popOut(pp, {.onComplete = [weakLayer] {
                                                                  if (auto l = weakLayer.lock()) l->removeSelf();
                                                              }});
                                  }});
    };
}

}  // namespace scene::map
