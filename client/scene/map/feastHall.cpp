// The banquet hall: the host and score at the top, the seats in pairs down a scrolling hall, the
// record of every guest at the bottom; the take-a-seat dialog; the settlement and the offline
// summary of the player's own banquet.
#include <map>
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
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/map/feastParts.h"
#include "scene/map/feastView.h"
#include "scene/map/yamenParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// Height of the visible part of the scroll. The content inside is sized by the number of seat rows
// and can be longer.
constexpr double kHallHeight = 1040;
// Seat rows lie at 350, 610, 870 and so on. createFeastHall sizes the scroll content from the same
// two values that refDesk places the seats with, so a change here moves both together.
constexpr double kFirstRow = 350, kRowHeight = 260;
// The gap is two row heights, 2 * 260 = 520, so a dancer stands after the first row, after the
// third and so on. If kRowHeight changes, this must change with it or the dancers drift onto the
// desks.
constexpr double kFirstDancer = 475, kDancerGap = 520;
constexpr double kLeftX = 190, kRightX = 560;

// One character a line, for the seats' upright name plates.
std::string upright(const std::string& name) {
    std::string out;
    // The line break goes in front of a character once something is already there, so the text
    // neither starts nor ends with an empty line. Splitting goes by character and not by byte,
    // which keeps multi-byte names whole.
    for (const auto& c : common::ustring(name)) out += (out.empty() ? "" : "\n") + c;
    return out;
}

// The guest record's words for a way of taking a seat.
std::pair<std::string, std::string> recordText(int64_t joinType) {
    const auto total = feastViewModel::getFeastTotal(joinType);
    const int64_t score = total ? total->second : 0;
    // Points into total, which lives until the function returns. It is null when the type has no
    // row or the row has no cost, and the texts below then fall back to an empty item name or a 0.
    const auto* first = total && !total->first.empty() ? &total->first.front() : nullptr;
    // The score is written as it stands, without the plus sign the other two texts put in front,
    // since a sabotage is meant to lower it.
    if (joinType == feast::kSabotage) return {"故意在宴会中放老鼠捣乱，宴会分数 " + numlib::toText(score), "red"};
    // Type 3 pays with an item and is worded by the item's name. What falls through to the last
    // line is worded as ingots, with the amount taken from index 3 of the cost entry.
    if (joinType == 3)
        return {"前来赴宴，献上" + (first ? userModel::getFormatName(*first) : std::string()) + "，宴会分数+" + numlib::toText(score), "green"};
    return {"前来赴宴，献上" + numlib::toText(first ? (*first)[3] : 0) + "元宝礼金，宴会分数+" + numlib::toText(score), "green"};
}

// A line of the guest record (assets/json/feast/recordRow.json).
struct RecordRowNodes : ui::Nodes {
    ui::Node<engine::Text> txtLine{this, "txtLine"};
};
// A guest of the offline summary (assets/json/feast/awayRow.json).
struct AwayRowNodes : ui::Nodes {
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtScore{this, "txtScore"};
};
// A guest of the settlement, its place badge built into gPos (assets/json/feast/settleRow.json).
struct SettleRowNodes : AwayRowNodes {
    ui::Node<engine::Group> gPos{this, "gPos"};
};

// Takes the base row type, so the offline summary and the settlement share it: SettleRowNodes
// derives from AwayRowNodes and brings the same two texts.
void showGuest(AwayRowNodes& n, const std::string& name, const std::string& score, const std::string& colour) {
    n.txtName->setText(name);
    n.txtScore->setText(score);
    gUI::paintLabel(*n.txtName.get(), colour);
    gUI::paintLabel(*n.txtScore.get(), colour);
}

}  // namespace

std::shared_ptr<engine::Group> feastView::hall() {
    // The view holds the hall weakly, so this gives null once the hall has been removed. The
    // refresh functions below test for that and do nothing without a hall.
    return hall_.lock();
}

void feastView::openHall() {
    // An open hall is removed first, so that two groups named feastHall never stand side by side
    // with hall_ knowing just the newer one.
    closeHall();
    createFeastHall();
}

void feastView::closeHall() {
    // The 1 is passed where the group itself has to go. The refresh functions pass 0 to empty a
    // group they are about to fill again.
    if (auto h = hall()) common::cleanGroups(h, 1);
}

std::shared_ptr<engine::Group> feastView::createFeastHall() {
    const auto& info = m()->data.feastInfo;
    mayJoin_ = m()->getIsCanJoin(info.userID);
    auto h = ui::newGroup(nodes.gTop.get().get());
    h->name = "feastHall";
    // Must be set before refresh runs further down, because the refresh functions reach the hall
    // through hall() and would find nothing to fill.
    hall_ = h;
    ui::newMaskLayer(h.get(), 1)->name = "hallMask";
    const bool official = info.feastType == 2;
    fix::newImage(h.get(), official ? "assets/image/feast/feast_hall2.jpg" : "assets/image/feast/feast_hall1.jpg", 375, 667)
        ->name = "imgHall";

    auto scroll = ui::newCusScrollView({.width = 750, .height = kHallHeight, .horizontalScrollDisabled = true});
    scroll->name = "hallScroll";
    h->insert(scroll);
    scroll->x = 375;
    scroll->y = kHallHeight / 2;
    auto config = feastViewModel::getFeastConfig(info.feastType);
    // A missing config gives no seats, and the clamp bounds how many desks are ever built. refDesk
    // repeats the same clamp; the two have to match or the scroll length and the desks disagree.
    const int64_t seats = config ? std::clamp<int64_t>(config->seatNum, 0, 200) : 0;
    // Two seats share a row and an odd last seat gets a row of its own: 9 seats give (9 + 1) / 2 =
    // 5 rows.
    const int64_t rows = (seats + 1) / 2;
    auto desks = ui::newGroup(nullptr);
    // refDesk and scrollToSeat rely on this group. The names given here and below (hallScroll,
    // gHallTop, gInfo, gRecord) are the paths the refresh functions search for, so renaming one
    // silently stops that part from being drawn.
    desks->name = "gDesks";
    scroll->insert(desks);
    // One dancer for four seats, but none past the last full stretch: 10 seats give j = 1 and 2,
    // at 475 and 995, while 8 seats give j = 1 alone because 2 * 4 is not below 8.
    for (int64_t j = 1; j * 4 < seats; ++j) {
        auto dancer = gUI::createEffectSprite({.name = "dance", .time = 1200, .loop = 0});
        if (!dancer) continue;
        dancer->name = "dancer" + numlib::toText(j);
        // Dancers go into the scroll beside gDesks and not inside it, so refDesk can clear and
        // rebuild the desks without removing them.
        scroll->insert(dancer);
        dancer->x = 375;
        dancer->y = kFirstDancer + kDancerGap * static_cast<double>(j - 1);
    }
    // For 10 seats the content is 350 + 260 * 5 = 1650 high, which leaves a row height of room
    // below the last row at 1390.
    scroll->setContentSize(750, kFirstRow + kRowHeight * static_cast<double>(rows));

    auto top = ui::newGroup(h.get());
    top->name = "gHallTop";
    auto bottom = ui::newGroup(h.get());
    bottom->name = "gInfo";
    fix::newImage(bottom.get(), "assets/image/feast/feast_info.png", 375, 1187)->name = "imgInfo";
    fix::newImage(bottom.get(), "assets/image/feast/feast_infoTitle.png", 375, 1064)->name = "imgInfoTitle";
    auto record = ui::newGroup(bottom.get());
    record->name = "gRecord";
    gUI::closeButton(h.get(), 700, 60)->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        refOpenFeast();
        closeHall();
    });

    // Fills the empty groups built above. The steps after it depend on this: scrollToSeat looks
    // for the seat groups made by refDesk, and showHostSummary for the score label made by refTop.
    // It passes false because nothing has changed the score yet.
    refresh(false);

    scrollToSeat(scroll, *desks, seats);
    // The host sees the settlement or the offline summary here; other players go straight to the
    // hall.
    if (info.userID == userModel::data.userID) showHostSummary(h, info.feastType);
    if (mayJoin_) {
        // The cover lies over the hall while the arrival scene plays and is taken away by its end
        // callback. The callback is tied to the cover, so it does nothing if the hall was closed
        // and the cover went with it.
        auto cover = ui::newMaskLayer(h.get(), 1);
        cover->name = "hallCover";
        showGoingToFeast(info.name, life::with(cover, [](ui::MaskLayer& c) { common::cleanGroups(c.shared_from_this(), 1); }));
    }
    return h;
}

// Scroll to the player's own seat (and let it pulse) or to the first free one.
void feastView::scrollToSeat(const std::shared_ptr<ui::CusScrollView>& scroll, engine::Group& desks, int64_t seats) {
    std::shared_ptr<engine::DisplayObject> target, mine;
    for (int64_t k = 1; k <= seats; ++k) {
        auto seat = desks.findPath("seat" + numlib::toText(k));
        if (!seat) continue;
        bool own = false, taken = false;
        // Scans the whole guest list for this seat. Both flags can be set by the same guest: the
        // player's own seat is taken as well as own.
        for (const auto& g : m()->data.tNotice)
            if (g.seatID == k) taken = true, own = own || g.userID == userModel::data.userID;
        if (own && !mine) mine = seat;
        // Free seats count only while the player may still join; otherwise there is no reason to
        // lead the eye to one. The first match stays, so with seats 1 and 3 taken the target is
        // seat 2.
        if (!taken && mayJoin_ && !target) target = seat;
    }
    // The own seat wins over a free one found earlier: a player sitting on seat 5 is taken there
    // even if seat 2 is free. With neither, the hall stays at the top.
    if (mine) target = mine;
    if (target) {
        gFunc::scrollToItem({.view = scroll, .item = target, .time = 500, .isToDown = true});
        if (mine)
            engine::transition::to(mine, {.props = {{"xScale", 1.04}, {"yScale", 1.04}}, .time = 800,
                                          .onComplete = life::with(mine, [](engine::DisplayObject& s) {
                                              // The pulse is a chain of three steps, up to 1.04,
                                              // down to 0.97 and back to 1, so the seat ends at
                                              // its normal size. Each step is tied to the seat,
                                              // since refDesk may remove it midway.
                                              engine::transition::to(s, {.props = {{"xScale", 0.97}, {"yScale", 0.97}}, .time = 800,
                                                                         .onComplete = life::with(s, [](engine::DisplayObject& back) {
                                                                             engine::transition::to(back, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 400});
                                                                         })});
                                          })});
    }
}

// The host's view: the settlement once the feast has ended, else what was earned while away,
// then the whole gain counted in.
void feastView::showHostSummary(const std::shared_ptr<engine::Group>& hallGroup, int64_t feastType) {
    // The first number of result is 1 once the feast is settled. The empty test has to come first,
    // as there is no element to read before a result exists.
    if (!m()->data.result.empty() && m()->data.result[0] == 1) {
        createSettlementView(feastType, owned([this] { closeHall(); }));
    } else {
        // The score is shown in two stages. With a full score of 500 and 120 of it earned while
        // away, the label first reads 380, and after the summary has opened it grows and changes
        // to 500.
        const int64_t away = m()->getLeaveScore();
        const int64_t full = m()->getFeastCalInfo();
        // Parts of a segments label are found by number, so txtPart2 is the coloured value after
        // the caption. refTop must already have built it.
        auto label = feast::textAt(hallGroup, "gHallTop/txtValue/txtPart2");
        auto summary = showOfflineSummary(owned([this, full] {
            // The hall and label are looked up again when the summary is shown, because the hall
            // can have been closed or its top rebuilt since the dialog was opened.
            auto h = hall();
            auto value = h ? h->findPath("gHallTop/txtValue") : nullptr;
            if (!value) return;
            // The wait lets the lowered figure be seen before it jumps. If refTop rebuilds the top
            // in the meantime, this callback lapses with the old label, and the new label already
            // carries the full score.
            timelib::after(300, value, life::with(value, [full](engine::DisplayObject& v) {
                engine::transition::to(v, {.props = {{"xScale", 1.6}, {"yScale", 1.6}}, .time = 600,
                                           .onComplete = life::with(v, [full](engine::DisplayObject& grown) {
                                               if (auto t = feast::textAt(grown.shared_from_this(), "txtPart2")) {
                                                   // The text changes at the largest size, between
                                                   // growing and shrinking, so the new figure appears
                                                   // at the peak of the movement.
                                                   t->setText(numlib::toText(full));
                                                   gUI::paintLabel(*t, full < 0 ? "red" : "green");
                                               }
                                               engine::transition::to(grown, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 500});
                                           })});
            }));
        }));
        // The summary is null when nobody came while the player was away. The label then keeps the
        // full score that refTop wrote, and no growth is played.
        if (summary && label) {
            label->setText(numlib::toText(full - away));
            gUI::paintLabel(*label, full - away < 0 ? "red" : "green");
        }
    }
}

void feastView::refresh(bool pulse) {
    // Worked out anew before the parts are drawn, because refDesk reads it to decide whether free
    // seats get a hand and a tap. After the player has taken a seat it may have changed.
    mayJoin_ = m()->getIsCanJoin(m()->data.feastInfo.userID);
    refTop(pulse);
    refDown();
    refDesk();
}

void feastView::refTop(bool pulse) {
    auto h = hall();
    auto top = h ? std::dynamic_pointer_cast<engine::Group>(h->findPath("gHallTop")) : nullptr;
    if (!top) return;
    // The whole top is emptied and rebuilt on a refresh, so references to its labels do not
    // survive this call. Look them up again by path afterwards.
    common::cleanGroups(top, 0);
    const auto& info = m()->data.feastInfo;
    auto config = feastViewModel::getFeastConfig(info.feastType);
    fix::newImage(top.get(), "assets/image/feast/feast_hallTop.png", 375, 100)->name = "imgTop";
    fix::newImage(top.get(), info.feastType == 2 ? "assets/image/feast/feast_hallTitle2.png" : "assets/image/feast/feast_hallTitle1.png",
                  375, 34)
        ->name = "imgKindTitle";
    gUI::label(top.get(), {.name = "txtHost", .text = info.name, .x = 40, .y = 80, .size = 26, .colour = "deepYellow"});
    gUI::segments(top.get(), {.name = "txtSeats", .x = 40, .y = 120, .size = 24},
                  {"宴会席位：", {numlib::toText(static_cast<int64_t>(m()->data.tNotice.size())) + "/" + numlib::toText(config ? config->seatNum : 0), "green"}});
    gUI::segments(top.get(), {.name = "txtUser", .x = 40, .y = 160, .size = 24}, {"玩家编号：", {numlib::toText(info.userID), "green"}});
    const int64_t score = m()->getFeastCalInfo();
    auto value = gUI::segments(top.get(), {.name = "txtValue", .x = 360, .y = 120, .size = 24},
                               {"宴会分数：", {numlib::toText(score), score < 0 ? "red" : "green"}});
    // The pulse runs on the label just built, growing it to 1.6 and bringing it back to 1. It
    // marks a score changed by a guest, so plain redraws pass false.
    if (pulse)
        engine::transition::to(value, {.props = {{"xScale", 1.6}, {"yScale", 1.6}}, .time = 500,
                                       .onComplete = life::with(value, [](engine::DisplayObject& v) {
                                           engine::transition::to(v, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 500});
                                       })});
    auto count = gUI::segments(top.get(), {.name = "txtCount", .x = 360, .y = 160, .size = 24}, {"倒计时：", {"", "green"}});
    // A settled feast of the player's own has nothing left to count down, so the caption stays
    // with an empty value. Guests keep the countdown whatever the result holds.
    const bool settled = info.userID == userModel::data.userID && !m()->data.result.empty() && m()->data.result[0] == 1;
    auto clock = feast::textAt(count, "txtPart2");
    if (settled || !clock) return;
    // When the time runs out, the notice comes first and the hall closes from its button: the
    // open-feast display is refreshed, then the hall removed. The same two steps follow the hall's
    // close button.
    feast::countdownTo(clock, m()->getEndTime(), owned([this] {
                           gUI::showTextOption({.texts = {"宴会已结束"}, .okListener = owned([this] {
                                                    refOpenFeast();
                                                    closeHall();
                                                }),
                                                .showType = 2});
                       }));
}

void feastView::refDown() {
    auto h = hall();
    auto record = h ? std::dynamic_pointer_cast<engine::Group>(h->findPath("gInfo/gRecord")) : nullptr;
    if (!record) return;
    common::cleanGroups(record, 0);
    // A copy on purpose: the row filler below keeps it, so the row count and the row contents stay
    // in agreement even if the model's guest list changes while the list is on screen.
    const auto guests = m()->data.tNotice;
    if (guests.empty()) {
        gUI::label(record.get(), {.name = "txtEmpty", .text = "暂无人前来赴宴", .x = 375, .y = 1190, .size = 26, .colour = "lightYellow",
                                  .anchorX = 0.5});
        return;
    }
    auto list = ui::newListView({.name = "recordList", .width = 700, .height = 200, .cellHeight = 40,
                                 .count = static_cast<int>(guests.size()), .rowName = "record"},
                                ui::RowTemplate<RecordRowNodes>{"assets/json/feast/recordRow.json",
                                                                [guests](ui::Row<RecordRowNodes>& row, int k) {
                                                                    // The list numbers its rows from 1 while the vector
                                                                    // starts at 0. Row 1 therefore shows guests[0], and
                                                                    // the number in front of the line is the row's own.
                                                                    const auto& g = guests[static_cast<std::size_t>(k - 1)];
                                                                    const auto [words, colour] = recordText(g.joinType);
                                                                    row.nodes.txtLine->setText(numlib::toText(k) + ". " + g.name + words);
                                                                    gUI::paintLabel(*row.nodes.txtLine.get(), colour);
                                                                }});
    record->insert(list);
    list->x = 375;
    list->y = 1196;
}

void feastView::refDesk() {
    auto h = hall();
    auto desks = h ? std::dynamic_pointer_cast<engine::Group>(h->findPath("hallScroll/gDesks")) : nullptr;
    if (!desks) {
        auto scroll = h ? std::dynamic_pointer_cast<ui::CusScrollView>(h->findPath("hallScroll")) : nullptr;
        // Second way to the desks: what is inserted in a scroll may sit inside its inner view,
        // where the direct path does not reach. If both fail there is nothing to draw on and the
        // refresh stops.
        desks = scroll ? std::dynamic_pointer_cast<engine::Group>(scroll->getView()->findPath("gDesks")) : nullptr;
    }
    if (!desks) return;
    common::cleanGroups(desks, 0);
    const auto& info = m()->data.feastInfo;
    auto config = feastViewModel::getFeastConfig(info.feastType);
    const int64_t seats = config ? std::clamp<int64_t>(config->seatNum, 0, 200) : 0;
    std::map<int64_t, feast::Guest> bySeat;
    // Indexing by seat number spares a search of the guest list for each desk. emplace keeps the
    // first entry, so if two guests carry the same seat, the earlier one in the list is drawn.
    for (const auto& g : m()->data.tNotice) bySeat.emplace(g.seatID, g);
    const std::string kind = info.feastType == 2 ? "2" : "1";
    for (int64_t k = 1; k <= seats; ++k) {
        const bool left = k % 2 == 1;
        // Integer division puts two seats on one line: seats 1 and 2 give 0 and lie at 350, seats
        // 3 and 4 give 1 and lie at 610. Odd seats stand on the left.
        const double y = kFirstRow + kRowHeight * static_cast<double>((k - 1) / 2);
        // The floor spans the row, so it is drawn once, with the left seat. It goes in before both
        // seat groups of that row, and an odd last seat still gets its floor.
        if (left) fix::newImage(desks.get(), "assets/image/feast/feast_floor" + kind + ".png", 375, y)->name = "imgFloor" + numlib::toText(k);
        auto seat = ui::newGroup(desks.get());
        // scrollToSeat finds the seat by this name, so both must build it the same way from the
        // seat number.
        seat->name = "seat" + numlib::toText(k);
        seat->x = left ? kLeftX : kRightX;
        seat->y = y;
        auto it = bySeat.find(k);
        const bool sabotage = it != bySeat.end() && it->second.joinType == feast::kSabotage;
        // A sabotaged seat has one picture for both sides and both kinds of feast. The other desks
        // combine side and kind, so a left desk of the second kind uses feast_deskL2.png.
        fix::newImage(seat.get(), sabotage ? "assets/image/feast/feast_deskOver.png"
                                           : "assets/image/feast/feast_desk" + std::string(left ? "L" : "R") + kind + ".png",
                      0, 40)
            ->name = "imgDesk";
        if (it != bySeat.end()) {
            const auto& g = it->second;
            // Dishes are drawn for types 1 to 3; a type outside that range leaves the desk without
            // one instead of asking for a picture by a number that was not expected.
            if (g.joinType >= 1 && g.joinType <= 3)
                fix::newImage(seat.get(), "assets/image/feast/feast_dish" + numlib::toText(g.joinType) + ".png", 0, 30)->name = "imgDish";
            // The name plate stands on the outer side of the desk, left of a left seat and right
            // of a right one, so the middle of the hall stays free for the dancers.
            const double plateX = left ? -130 : 130;
            fix::newImage(seat.get(), "assets/image/feast/feast_seatPlate.png", plateX, 10)->name = "imgPlate";
            gUI::label(seat.get(), {.name = "txtGuest", .text = upright(g.name), .x = plateX, .y = 10, .size = 22,
                                    .colour = sabotage ? "red" : "lightYellow", .anchorX = 0.5, .align = engine::TextAlign::Center});
            auto head = ui::newGroup(seat.get());
            head->name = "gHead";
            head->y = -70;
            auto frame = fix::newImage(head.get(), "assets/image/feast/feast_headFrame.png");
            frame->name = "imgFrame";
            // One frame picture serves both sides; a negative scale mirrors it for the left seats.
            if (left) frame->xScale = -1;
            // The head can be null, and the seat then shows the empty frame. It is inserted after
            // the frame and shrunk to half size to fit it.
            if (auto face = userModel::createHead(g.figureID, g.officeLV, g.honorID)) {
                head->insert(face);
                face->name = "imgHead";
                face->xScale = face->yScale = 0.5;
            }
            animations::breathingScale(head);
            // A taken seat ends here, so it gets neither the guiding hand nor a tap handler.
            continue;
        }
        if (!mayJoin_) continue;
        auto hand = fix::newImage(seat.get(), "assets/image/feast/feast_hand.png", 0, -60);
        hand->name = "imgGuide";
        animations::upDownAction(hand);
        // The handler is tied to the seat group, which refDesk replaces on each redraw, so a tap
        // can't act on a seat that is no longer there. The group is passed on because a sabotage
        // shakes it later.
        gFunc::setTap(seat, owned(life::with(seat, [this, k, left](engine::Group& s) {
            gMusic::playEffect("button");
            createJoinView(k, std::static_pointer_cast<engine::Group>(s.shared_from_this()),
                           owned([this, left] { refresh(!left); }));
        })), 1.0);
    }
}

void feastView::createJoinView(int64_t seat, const std::shared_ptr<engine::Group>& seatGroup, std::function<void()> onDone) {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "joinView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_box.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_joinTitle.png", 0, -420)->name = "imgTitle";
    feast::ingots(p, 0, -350);
    const auto rows = feastViewModel::joinRows();
    // The way of joining is the position in the table plus one, so the order of joinRows decides
    // which type a button sends. The panel has room for four rows, at -220, -42, 136 and 314.
    for (std::size_t i = 0; i < rows.size() && i < 4; ++i) {
        const auto& row = rows[i];
        const int64_t joinType = static_cast<int64_t>(i + 1);
        auto panel = ui::newGroup(p);
        panel->name = "join" + numlib::toText(joinType);
        panel->y = -220 + 178.0 * static_cast<double>(i);
        fix::newImage(panel.get(), "assets/image/feast/feast_joinRow.png")->name = "imgRow";
        gUI::outlined(panel.get(), {.name = "txtName", .text = row.name, .x = -280, .y = -50, .size = 28, .colour = "deepYellow"});
        // A row without a cost falls back to a default entry, so the lines below can read cost[3]
        // without testing again.
        const auto cost = row.joinFormat.empty() ? userModel::AwardEntry{} : row.joinFormat.front();
        gUI::label(panel.get(), {.name = "txtCostLabel", .text = "花费：", .x = -280, .y = 0, .size = 24});
        // Types 1 and 2 are paid in ingots and the others with an item. The press handler below
        // splits at the same number, so what is shown and what is tested must be changed together.
        if (joinType <= 2) {
            fix::newImage(panel.get(), "assets/image/feast/feast_gold" + numlib::toText(joinType) + ".png", -170, 5)->name = "imgGold";
            gUI::label(panel.get(), {.name = "txtCost", .text = "元宝 " + numlib::toText(cost[3]), .x = -120, .y = 0, .size = 24, .colour = "yellow"});
        } else {
            auto icon = gUI::createIconWithNumNotTap(cost);
            // The icon's own count is hidden because the cost text beside it already gives the
            // amount.
            if (auto n = icon->findPath("txtNum")) n->isVisible = false;
            panel->insert(icon);
            icon->name = "imgItem";
            icon->xScale = icon->yScale = 0.55;
            icon->x = -170;
            icon->y = 5;
            gUI::label(panel.get(), {.name = "txtCost", .text = userModel::getFormatName(cost) + " x" + numlib::toText(cost[3]), .x = -120, .y = 0,
                                     .size = 24, .colour = "yellow"});
        }
        gUI::segments(panel.get(), {.name = "txtEffect", .x = -280, .y = 50, .size = 24},
                      {"效果：", joinType == feast::kSabotage ? gUI::Segment{"宴会分数 " + numlib::toText(row.holdScore), "red"}
                                                             : gUI::Segment{"宴会分数 +" + numlib::toText(row.holdScore), "green"}});
        gUI::button({.parent = panel.get(), .name = "btnJoin", .text = joinType == feast::kSabotage ? "捣乱" : "赴宴", .size = 28,
                     .x = 190, .y = 0, .onRelease = dialog->bind(life::with(dialog, [this, seat, joinType, cost, seatGroup, onDone](gUI::Dialog& d, const engine::Event&) {
                         gMusic::playEffect("button");
                         // Tested at the press and not when the dialog is built, since ingots,
                         // items and attendances can change while it is open. A failed test
                         // returns early, sends nothing and leaves the dialog up for another
                         // choice.
                         if (joinType <= 2 && userModel::data.gold < cost[3]) {
                             gUI::gotoRecharge();
                             return;
                         }
                         if (joinType > 2 && userModel::getCurNumber(cost) <= 0) {
                             gUI::toast("道具不足！");
                             return;
                         }
                         if (m()->attendancesLeft() <= 0) {
                             gUI::toast("赴宴次数不足！");
                             return;
                         }
                         // The dialog is handed over as a plain group and takeSeat turns it back
                         // into a dialog, because it must stay open until the reply tells whether
                         // the seat was won.
                         takeSeat(seat, joinType, seatGroup, std::static_pointer_cast<engine::Group>(d.shared_from_this()), onDone);
                     }))});
    }
    dialog->closeOn(gUI::closeButton(p, 320, -430));
}

void feastView::takeSeat(int64_t seat, int64_t joinType, const std::shared_ptr<engine::Group>& seatGroup,
                         const std::shared_ptr<engine::Group>& dialogGroup, std::function<void()> onDone) {
    auto dialog = std::dynamic_pointer_cast<gUI::Dialog>(dialogGroup);
    // A group that is not a dialog ends the call before anything is sent.
    if (!dialog) return;
    const auto& info = m()->data.feastInfo;
    const auto row = feastViewModel::getFeastTotal(joinType);
    const auto close = life::with(dialog, [](gUI::Dialog& d) { d.close(); });
    const auto closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
    // The seat shaken by a sabotage, or null once it is gone.
    const auto seatNow = life::with(seatGroup, [](engine::Group& g) {
        return std::static_pointer_cast<engine::Group>(g.shared_from_this());
    });
    // The host's details are copied now. info refers to the model's data, which may hold something
    // else by the time the reply arrives and the thanks are shown.
    const HostThanks host{info.name, info.figureID, info.officeLV, info.honorID, {}};
    m()->reqJoinFeast({.deskIndex = seat, .iFoodType = joinType, .userID = info.userID, .holdTime = info.openTime,
                       .consumeFormort = row ? row->first : userModel::AwardList{}},
                      dialog->bind([this, seat, joinType, close, closeNow, seatNow, onDone, host](bool, const userModel::AwardList& awards) {
                          // Asked first, since the seat may have gone to another guest between
                          // opening the dialog and the reply. The notice then takes the place of
                          // the thanks, and its button closes the dialog and runs onDone so the
                          // caller redraws the hall.
                          if (m()->getIsOccupy(seat)) {
                              gUI::showTextOption({.texts = {"该席位已被占用！"}, .okListener = [close, onDone] {
                                                       close();
                                                       if (onDone) onDone();
                                                   },
                                                   .showType = 2});
                              return;
                          }
                          // Closed at once, without waiting for the end of a closing movement, so
                          // the shaken seat or the host's thanks are not hidden behind it.
                          closeNow();
                          if (joinType == feast::kSabotage) {
                              // The hall may have been redrawn or closed since the tap. Without
                              // the seat there is nothing to shake, but onDone still has to run,
                              // as the caller's refresh hangs on it.
                              auto s = seatNow();
                              if (!s) {
                                  if (onDone) onDone();
                                  return;
                              }
                              // The hand invites a tap on a free seat; it is hidden so that it
                              // does not shake along with a seat that has just been used.
                              if (auto hand = s->findPath("imgGuide")) hand->isVisible = false;
                              shakeSeat(s, [onDone] {
                                  gUI::toast("捣乱成功！");
                                  if (onDone) onDone();
                              });
                              return;
                          }
                          // A captured copy is const inside this callback, so the awards from the
                          // reply go into a second copy.
                          HostThanks thanks = host;
                          thanks.tAward = awards;
                          showHostThanks(thanks, onDone);
                      }));
}

std::shared_ptr<engine::Group> feastView::showOfflineSummary(std::function<void()> onShown) {
    const auto rows = m()->data.leave;
    // With nobody to report, no dialog opens and onShown is never called. The caller reads the
    // null as a sign to leave the score label alone.
    if (rows.empty()) return nullptr;
    int64_t saboteurs = 0;
    const int64_t total = m()->getLeaveScore();
    // A guest counts as a saboteur when the score of the way he joined is below 0, so the figure
    // follows the config table and not a fixed type number.
    for (const auto& r : rows) saboteurs += feastViewModel::holdScoreOf(r.joinType) < 0 ? 1 : 0;
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "offlineSummary", .maskAlpha = 0.5, .owner = owner(),
                                   .onShown = [onShown](gUI::Dialog&) {
                                       if (onShown) onShown();
                                   }});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_summaryBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_summaryTitle.png", 0, -280)->name = "imgTitle";
    gUI::wrappedText(p, {.name = "txtSummary", .x = -275, .y = -220, .size = 26, .colour = "lightYellow", .width = 550},
                     {"大人离线期间，共有 ", {numlib::toText(static_cast<int64_t>(rows.size())), "green"}, " 人前来赴宴，其中有 ",
                      {numlib::toText(saboteurs), "red"}, " 捣乱,宴会分数",
                      total > 0 ? gUI::Segment{"+" + numlib::toText(total), "green"} : gUI::Segment{numlib::toText(total), "red"}});
    gUI::label(p, {.name = "txtHeadName", .text = "赴宴昵称", .x = -150, .y = -120, .size = 26, .colour = "deepYellow", .anchorX = 0.5});
    gUI::label(p, {.name = "txtHeadScore", .text = "宴会分数", .x = 150, .y = -120, .size = 26, .colour = "deepYellow", .anchorX = 0.5});
    auto list = ui::newListView({.name = "summaryList", .width = 560, .height = 360, .cellHeight = 60,
                                 .count = static_cast<int>(rows.size()), .rowName = "away"},
                                ui::RowTemplate<AwayRowNodes>{"assets/json/feast/awayRow.json",
                                                              [rows](ui::Row<AwayRowNodes>& row, int k) {
                                                                  const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                                                  const int64_t score = feastViewModel::holdScoreOf(r.joinType);
                                                                  showGuest(row.nodes, r.name, feast::signedScore(score),
                                                                            score < 0 ? "red" : "green");
                                                              }});
    p->insert(list);
    list->y = 100;
    dialog->closeOn(gUI::closeButton(p, 300, -290));
    return dialog;
}

std::shared_ptr<engine::Group> feastView::createSettlementView(int64_t feastType, std::function<void()> onClose) {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "settlement", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    // Moves the whole panel, so the positions below stay relative to its centre.
    p->y -= 40;
    fix::newImage(p, "assets/image/feast/feast_settleBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_settleTitle.png", 0, -400)->name = "imgTitle";
    fix::newImage(p, feastType == 1 ? "assets/image/feast/feast_settleKind1.png" : "assets/image/feast/feast_settleKind2.png", 0, -330)
        ->name = "imgKind";
    const auto guests = m()->data.tNotice;
    gUI::label(p, {.name = "txtGuests", .text = "共有" + numlib::toText(static_cast<int64_t>(guests.size())) + "名玩家进行赴宴", .y = -265,
                   .size = 26, .colour = "lightYellow", .anchorX = 0.5});
    const int64_t score = m()->getFeastCalInfo();
    const std::string colour = score >= 0 ? "green" : "red";
    // A total of 0 counts as a gain here and reads +0 in green. The minus sign of a negative score
    // comes from the number itself.
    const std::string shown = score >= 0 ? "+" + numlib::toText(score) : numlib::toText(score);
    auto values = ui::newGroup(p);
    values->name = "gValues";
    auto left = gUI::segments(values.get(), {.name = "txtScore", .x = -130, .y = -210, .size = 28, .anchorX = 0.5}, {"宴会分数", {shown, colour}});
    // Score and points show the same figure. Both labels are kept in variables because the button
    // below sends them upwards together.
    auto right = gUI::segments(values.get(), {.name = "txtPoints", .x = 130, .y = -210, .size = 28, .anchorX = 0.5}, {"宴会积分", {shown, colour}});
    const double xs[] = {-220, 0, 200};
    const char* heads[] = {"序号", "玩家昵称", "宴会分数"};
    for (int k = 0; k < 3; ++k)
        gUI::label(p, {.name = "txtHead" + numlib::toText(k + 1), .text = heads[k], .x = xs[k], .y = -150, .size = 26, .colour = "deepYellow",
                       .anchorX = 0.5});
    if (guests.empty()) {
        gUI::label(p, {.name = "txtNobody", .text = "    本次宴会无人赴宴", .y = 20, .size = 28, .colour = "lightYellow", .anchorX = 0.5});
        gUI::label(p, {.name = "txtInvite", .text = "大人可要努力邀请别人哦！", .y = 70, .size = 28, .colour = "lightYellow", .anchorX = 0.5});
    } else {
        auto list = ui::newListView({.name = "guestList", .width = 560, .height = 420, .cellHeight = 70,
                                     .count = static_cast<int>(guests.size()), .rowName = "guest"},
                                    ui::RowTemplate<SettleRowNodes>{"assets/json/feast/settleRow.json",
                                                                    [guests, xs](ui::Row<SettleRowNodes>& row, int k) {
                                                                        const auto& g = guests[static_cast<std::size_t>(k - 1)];
                                                                        const int64_t s = feastViewModel::holdScoreOf(g.joinType);
                                                                        const std::string c = s > 0 ? "green" : "red";
                                                                        // The place badge is built by hand into gPos, unlike
                                                                        // the texts, which are just overwritten. Emptying
                                                                        // the group first keeps badges from piling up when a
                                                                        // row is filled again.
                                                                        common::cleanGroups(row.nodes.gPos.get(), 0);
                                                                        yamen::badge(row.nodes.gPos.get().get(), k, xs[0], 0);
                                                                        showGuest(row.nodes, g.name, numlib::toText(s), c);
                                                                    }});
        p->insert(list);
        list->y = 85;
    }
    gUI::button({.parent = p, .name = "btnOk", .text = "确定", .size = 28, .y = 360,
                 .onRelease = dialog->bind(life::with(dialog, [this, left, right, onClose](gUI::Dialog& d, const engine::Event&) {
                     gMusic::playEffect("button");
                     // An almost clear mask lies over the screen while the labels rise and the
                     // dialog closes, so a second press cannot start the sequence again. It is
                     // added to gTop and not to the dialog, as it has to outlast it.
                     auto blocker = ui::newMaskLayer(nodes.gTop.get().get(), 0.01);
                     blocker->name = "settleBlocker";
                     const auto unblock = life::with(blocker, [](ui::MaskLayer& b) { common::cleanGroups(b.shared_from_this(), 1); });
                     animations::upToDisappera(left, {.y = 200, .time = 900});
                     // Both labels take the same time, so just one carries the end callback; with
                     // two, the dialog would be closed twice.
                     animations::upToDisappera(right, {.y = 200, .time = 900, .onComplete = owned(life::with(d, [this, unblock, onClose](gUI::Dialog& dd) {
                                                           dd.close([this, unblock, onClose] {
                                                               // The order after closing: onClose first, which
                                                               // removes the hall when the host's summary opened
                                                               // this view, then the mask goes and the open-feast
                                                               // display is refreshed last, with the hall already
                                                               // out of the way.
                                                               if (onClose) onClose();
                                                               unblock();
                                                               refOpenFeast();
                                                           });
                                                       }))});
                 }))});
    return dialog;
}

}  // namespace scene::map
