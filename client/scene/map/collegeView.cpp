/*
 * Shows the college's seats as tiles in a scrolling panel and lets the player send servants,
 * collect rewards and buy seats. The model holds the seat records; tSeats maps a seat to its tile,
 * and counting_ holds the seconds left for seats that are studying. When a request is answered,
 * the callbacks rebuild what changed: buildTile for one seat, buildPanel when a seat is added.
 * refreshBtn measures the text that refreshSeat sets, so it has to follow that call. Rewards pass
 * through showEffect, which plays the gain on the tile and then rebuilds it.
 */
#include "scene/map/collegeView.h"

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
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/servantCard.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr const char* kLayout = "assets/json/college/collegeView.json";
constexpr double kPanelW = 750, kPanelH = 930, kTileH = 430;
constexpr double kMiracleGapMs = 1500;

std::string art(const std::string& name) {
    return "assets/image/college/" + name;
}

// Returns a reference, so the empty fallback is static and outlives the call.
const nlohmann::json& rewardOf(const nlohmann::json* row) {
    static const nlohmann::json none = nlohmann::json::array();
    const auto* f = modelTables::field(row, "rewardFormat");
    return f ? *f : none;
}

// The award list as one share of a miracle: each amount divided by the factor.
userModel::AwardList share(userModel::AwardList list, int64_t multiple) {
    // Element 3 is the amount, and multiple must not be 0. An amount of 300 with multiple 3
    // becomes 100; list is this function's own copy, so the caller's awards keep their full
    // amounts.
    for (auto& e : list) e[3] /= multiple;
    return list;
}

}  // namespace

std::shared_ptr<collegeViewModel> collegeView::m() {
    return model<collegeViewModel>();
}

void collegeView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("college");
    m()->mappingEnter(enterData(params));
    nodes.btnBack->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        common::cleanGroups(nodes.gSeats.get(), 0);
        gUI::homeORmap();
    });
    buildPanel();
    refreshSeat();
    refreshBtn();
    refreshOneKey();
}

// Replaces the whole panel. Both maps are cleared with it because their entries belong to the old
// tiles; buildTile fills them again seat by seat.
void collegeView::buildPanel() {
    common::cleanGroups(nodes.gSeats.get(), 0);
    tSeats.clear();
    counting_.clear();
    panel_ = ui::newCusScrollView({.width = kPanelW, .height = kPanelH, .horizontalScrollDisabled = true});
    panel_->name = "seatPanel";
    nodes.gSeats->insert(panel_);
    // The background one unscaled piece a row, so that the panel costs plain copies to draw.
    const auto rows = std::max<std::size_t>((m()->data.seatStatus.size() + 1) / 2, 3);
    // Two seats share a row, rounded up, with at least three rows: 7 seats give 4 rows, 2 seats
    // still give 3. Three rows of 430 are 1290 high and so fill the panel's 930; their centres lie
    // at 215, 645 and 1075.
    for (std::size_t r = 0; r < rows; ++r) {
        auto bg = fix::newImage(panel_.get(), art("panelBg.jpg"), kPanelW / 2, kTileH * (static_cast<double>(r) + 0.5));
        bg->name = "imgPanelBg" + std::to_string(r + 1);
    }
    for (const auto& s : m()->data.seatStatus) buildTile(s.seatID);
    // One timer for every studying tile; it ends with the panel.
    timelib::every(1000, panel_, owned([this](const engine::timer::TimerEvent&) {
        // Finished seats are gathered first and rebuilt after the loop, since buildTile erases
        // from and inserts into counting_, which must not happen while it is being walked.
        std::vector<int64_t> done;
        for (auto& [seatID, left] : counting_) {
            --left;
            auto tile = tSeats.count(seatID) ? tSeats[seatID] : nullptr;
            auto txt = tile ? std::dynamic_pointer_cast<engine::Text>(tile->findPath("txtCount")) : nullptr;
            if (txt) txt->setText(timelib::format(static_cast<double>(std::max<int64_t>(left, 0))));
            if (left <= 0) done.push_back(seatID);
        }
        // If a rebuilt seat still counts as unfinished, buildTile enters it again with the time
        // left, and a later tick tries once more.
        for (auto seatID : done) {
            counting_.erase(seatID);
            buildTile(seatID);
        }
    }));
}

// Rebuilds one tile from the seat's record in one of three forms: empty with a bubble that opens
// the servant list, studying with a countdown, or finished with a tap that collects. The old tile
// and its countdown go first, so the call can be repeated; an unknown seat or a missing panel
// changes nothing.
void collegeView::buildTile(int64_t seatID) {
    const auto* s = m()->seat(seatID);
    if (!s || !panel_) return;
    if (auto old = tSeats[seatID]) old->removeSelf();
    counting_.erase(seatID);
    const auto k = static_cast<double>(seatID - 1);
    auto tile = ui::newGroup(panel_.get());
    tile->name = "seat" + std::to_string(seatID);
    // Seat numbers count from 1 and fill rows of two, left then right. Seat 4 has k = 3, hence x =
    // 560 and y = 430 * 1.5 = 645.
    tile->x = (static_cast<int64_t>(k) % 2 == 0) ? 190 : 560;
    tile->y = kTileH * (std::floor(k / 2) + 0.5);
    tSeats[seatID] = tile;
    auto* g = tile.get();
    fix::newImage(g, art("desk.png"), 0, 120)->name = "imgDesk";
    gUI::label(
        g,
        {.name = "txtSeatNo", .text = "席位" + numlib::toText(seatID), .y = 200, .size = 22, .anchorX = 0.5});

    if (s->servantID <= 0) {
        auto bubble = ui::newGroup(g);
        bubble->name = "gBubble";
        bubble->y = -40;
        fix::newImage(bubble.get(), art("bubble.png"))->name = "imgBubble";
        auto t = gUI::label(
            bubble.get(),
            {.name = "txtBubble", .text = "点击派遣门客学习", .y = -6, .colour = "coffee3", .anchorX = 0.5});
        gFunc::setTap(bubble, owned([this, seatID] {
            gMusic::playEffect("button");
            openDispatch(seatID);
        }));
        gFunc::tapFields(bubble).view = panel_;
        return;
    }

    const int servantID = static_cast<int>(s->servantID);
    auto body = servantModel::createFullBody(servantID);
    body->name = "imgBody";
    g->insert(body);
    body->y = -40;
    if (body->height() > 300) body->xScale = body->yScale = 300 / body->height();
    if (!collegeViewModel::isFinished(*s)) {
        fix::newImage(g, art("book.png"), 0, 110)->name = "imgBook";
        auto fx = gUI::createEffectSprite({.name = "book_effect", .time = 500, .loop = 0});
        fx->name = "bookEffect";
        g->insert(fx);
        fx->y = 100;
        fix::newImage(g, art("barBg.png"), 0, 160)->name = "imgBar";
        const int64_t left = std::max<int64_t>(s->endTime - timelib::getCurTime(), 0);
        auto count = gUI::label(g, {.name = "txtCount",
                                    .text = timelib::format(static_cast<double>(left)),
                                    .y = 160,
                                    .colour = "yellow4",
                                    .anchorX = 0.5});
        // This entry is what makes the panel's timer count the tile down and rebuild it at the
        // end; without it the text would stand still.
        counting_[seatID] = left;
        return;
    }
    fix::newImage(g, art("barDone.png"), 0, 160)->name = "imgBarDone";
    auto light = fix::newImage(g, art("barLight.png"), 0, 160);
    light->name = "imgLight";
    animations::breathingAlpha(light, {.showAlpha = 1, .hideAlpha = 0.3, .time = 800});
    auto doneText = gUI::label(
        g,
        {.name = "txtDone", .text = "已完成", .y = 160, .size = 26, .colour = "greenLight", .anchorX = 0.5});
    gFunc::setTap(body, owned([this, seatID] {
        gMusic::playEffect("button");
        collect(seatID);
    }));
    gFunc::tapFields(body).view = panel_;
}

void collegeView::refreshSeat() {
    nodes.txtSeat->setText("当前席位：" + numlib::toText(m()->getSecNumState()) + "/" +
                           numlib::toText(static_cast<int64_t>(m()->data.seatStatus.size())));
}

void collegeView::refreshBtn() {
    common::cleanGroups(nodes.gAdd.get(), 0);
    auto add = fix::newImage(nodes.gAdd.get().get(), art("btnAdd.png"));
    add->name = "btnAdd";
    // The count's right edge, then the button beside it.
    nodes.txtSeat->anchorX = 0;
    // The button's position is relative to gAdd, so gAdd's own offset is taken off. With the text
    // at 100, 200 wide, and gAdd at 50, the button lands at 290.
    add->x = nodes.txtSeat->x + nodes.txtSeat->width() + 40 - nodes.gAdd->x;
    add->y = nodes.txtSeat->y - nodes.gAdd->y;
    animations::breathingScale(add, {.showScale = 1, .hideScale = 0.9, .time = 600});
    gFunc::setTap(add, owned([this] {
        gMusic::playEffect("button");
        addSeat();
    }));
}

// A oneKeyCollege switch of 0 leaves the slot empty. Otherwise the player sees the note while the
// seat count fails checkLimit, and the button once it passes. It has to run again after a seat is
// added, as that can reach the limit.
void collegeView::refreshOneKey() {
    common::cleanGroups(nodes.gOneKey.get(), 0);
    if (userModel::sceneData.oneKeySwitch.oneKeyCollege == 0) return;
    if (!userModel::checkLimit(6, static_cast<int64_t>(m()->data.seatStatus.size()))) {
        nodes.txtNote->setText("*席位达5个解锁一键完成");
        return;
    }
    nodes.txtNote->setText("");
    auto btn = gUI::createCommonButtonNew(
        {.text = "一键完成", .width = 220.0, .height = 70.0, .btnType = 117, .parent = nodes.gOneKey.get().get()});
    btn->name = "btnOneKey";
    btn->btn->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        oneKey();
    });
}

void collegeView::openDispatch(int64_t seatID) {
    const auto* row = collegeViewModel::getSeatConfig(seatID);
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "dispatchList", .maskAlpha = 0.6, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImageRect(p, art("listBg.png"), 680, 900)->name = "imgListBg";
    fix::newImage(p, art("listTitle.png"), 0, -420)->name = "imgTitle";
    auto close = fix::newImage(p, art("btnClose.png"), 300, -420);
    close->name = "btnClose";
    dialog->closeOn(close);
    gUI::label(p, {.name = "txtGain",
                   .text = "预计收益：" + gFunc::getAwardToStr(userModel::toAwardList(rewardOf(row))),
                   .y = -350,
                   .anchorX = 0.5});
    gUI::label(p, {.name = "txtTime",
                   .text = "学习时长：" +
                           collegeViewModel::getSecToUp(modelTables::intField(row, "seconds").value_or(0)),
                   .y = -310,
                   .anchorX = 0.5});
    // By id: the rows are built as they come into view, after the records may have changed.
    std::vector<int> servants;
    for (const auto* s : m()->getServantWithSort()) servants.push_back(s->servantID);
    auto list = ui::newListView(
        {.name = "servantList", .width = 640, .height = 700, .cellHeight = 100, .gapY = 10,
         .count = static_cast<int>(servants.size()), .topPadding = 5},
        ui::RowTemplate<DispatchRowNodes>{
            "assets/json/college/dispatchRow.json",
            owned([this, servants, seatID, seated = m()->getHadSetServant(),
                   dialogOf = life::with(dialog, [](gUI::Dialog& d) { return &d; })](DispatchRow& row, int k) {
                // k counts from 1, so row 1 shows servants[0]. A servant no longer found in
                // userModel leaves the row unfilled.
                const int id = servants[static_cast<std::size_t>(k - 1)];
                const auto s = userModel::data.servants.find(id);
                if (s == userModel::data.servants.end()) return;
                if (auto* d = dialogOf()) fillDispatchRow(*d, row, s->second, seated.count(id) > 0, seatID);
            })});
    p->insert(list);
    list->y = 60;
}

void collegeView::fillDispatchRow(gUI::Dialog& dialog, DispatchRow& r, const servantModel::Servant& s, bool seated,
                                  int64_t seatID) {
    auto& n = r.nodes;
    const int id = s.servantID;
    // Rows are named by servant, so that a row is found by who it shows.
    r.name = "row" + std::to_string(id);
    // The row may have been filled before; without this the old head and button would stay beside
    // the new ones.
    for (const char* old : {"imgHead", "btnSend"})
        if (auto o = r.root->findChild(old)) o->removeSelf();
    if (auto head = s.createHead()) {
        head->name = "imgHead";
        r.root->insert(2, head);
        // Fits the row, whatever the card's own size.
        const double h = head->height();
        // A height of 176 gives a scale of 0.5. Scaling comes before contentBounds is read,
        // because the centring below needs the bounds of the size shown.
        head->xScale = head->yScale = h > 0 ? 88 / h : 1;
        const auto b = head->contentBounds();
        const auto at = r.root->localToContent(0, 0);
        // Moves the centre of the visible bounds, not the head's own origin, to x = -250 and y = 0
        // of the row. If the bounds run from 110 to 190 and the row's origin is at 100, the centre
        // is 50 off and x becomes -300.
        head->x = -250 - ((b.xMin + b.xMax) / 2 - at.x);
        head->y = -((b.yMin + b.yMax) / 2 - at.y);
    }
    n.txtName->setText(s.name);
    n.txtSkillExp->setText("技能经验：" + numlib::toText(s.skillExp));
    n.txtSent->isVisible = seated;
    n.txtSent->setText(seated ? "已派遣" : "");
    gUI::paintLabel(*n.txtSent, "red");
    if (seated) return;
    // The shared button is built by code.
    auto btn = gUI::createCommonButtonNew({.text = "派遣", .width = 140.0, .height = 60.0, .btnType = 117, .parent = r.root.get()});
    btn->name = "btnSend";
    btn->x = 220;
    // The handler is bound to the dialog as well as to this screen. closeList reaches the dialog
    // through life::with, since the answer may come after the dialog has gone.
    btn->btn->_onRelease = dialog.bind(owned([this, id, seatID, closeList = life::with(dialog, [](gUI::Dialog& d) {
                                                  d.closeNow();
                                              })](const engine::Event&) {
        gMusic::playEffect("button");
        m()->reqSetServant(id, seatID, owned([this, seatID, closeList] {
            closeList();
            buildTile(seatID);
            refreshSeat();
            refreshBtn();
        }));
    }));
}

void collegeView::addSeat() {
    const auto* next = m()->getNextSeatConfig();
    if (!next) return void(gUI::toast("席位个数已达上限！"));
    const int64_t price = std::max<int64_t>(modelTables::intField(next, "gold").value_or(0), 0);
    gUI::createItemFrameNew({.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold},
                             .num = price,
                             .text1 = "是否消耗",
                             .text2 = "扩建书院？",
                             .okListener = owned([this, price] {
                                 // Gold is compared at the moment of confirming, not when the
                                 // question opens, so what was spent or gained in between counts.
                                 // With a price of 500 and 300 gold no request is sent.
                                 if (price > userModel::data.gold) return void(gUI::gotoRecharge());
                                 m()->reqAddSeat(owned([this](const gNet::Reply&) {
                                     gUI::toast("扩建成功！");
                                     refreshSeat();
                                     buildPanel();
                                     refreshBtn();
                                     refreshOneKey();
                                 }));
                             })});
}

void collegeView::collect(int64_t seatID) {
    m()->reqGetReward(seatID, owned([this, seatID](const userModel::AwardList& reward) {
        showEffect(seatID, reward, m()->data.miracle);
    }));
}

void collegeView::oneKey() {
    m()->reqOneGetReward(owned([this](const std::vector<collegeViewModel::Collected>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A copy, because the timer fires after this callback has returned and list is just a
            // reference. The effects start 100 ms apart: the first at 0, the third at 200.
            const auto c = list[i];
            timelib::after(100.0 * static_cast<double>(i), owner(),
                           owned([this, c] { showEffect(c.seatID, c.award, c.miracle); }));
        }
    }));
}

void collegeView::showEffect(int64_t seatID, const userModel::AwardList& award, const nlohmann::json& miracle) {
    auto it = tSeats.find(seatID);
    auto tile = it != tSeats.end() ? it->second : nullptr;
    // The tile may have been removed while the request was under way; there is then nothing to
    // play the effect on.
    if (!tile || tile->isDead()) return;
    counting_.erase(seatID);
    const bool multiplied = collegeViewModel::isMiracle(miracle);
    const int64_t times = multiplied ? collegeViewModel::miracleMultiple() : 1;
    if (multiplied) view()->insert(gUI::miracle(2));
    // Taps on the tile wait for its rebuild.
    auto cover = ui::newMaskLayer(tile.get(), 0.01);
    cover->name = "cover";
    cover->x = cover->y = 0;
    cover->setWidth(360);
    cover->setHeight(kTileH);
    const auto shown = share(award, times);
    // Share k of the gain, in place of the one before it.
    auto effect = life::with(tile, [shown](engine::Group& t, int64_t k, std::function<void()> onDone) {
        if (auto old = t.findPath("awardEffect" + std::to_string(k - 1))) old->removeSelf();
        auto fx = gUI::createAwardFullEffect(shown, std::move(onDone));
        fx->name = "awardEffect" + std::to_string(k);
        t.insert(fx);
    });
    // Without a miracle the whole gain is shown once, and the effect's onDone rebuilds the tile.
    if (!multiplied) {
        refreshSeat();
        effect(1, owned([this, seatID] { buildTile(seatID); }));
        return;
    }
    // The shares start 1500 ms apart and the rebuild follows one gap after the last: with times =
    // 3 they come at 0, 1500 and 3000, and the tile is rebuilt at 4500. The timers are tied to the
    // tile, since they act on it alone.
    for (int64_t k = 1; k <= times; ++k)
        timelib::after(kMiracleGapMs * static_cast<double>(k - 1), tile, [effect, k] { effect(k, std::function<void()>{}); });
    timelib::after(kMiracleGapMs * static_cast<double>(times), tile, owned([this, seatID] {
        buildTile(seatID);
        refreshSeat();
    }));
}

REGISTER_SCREEN("map.collegeView", collegeView, collegeViewModel, .layout = kLayout, .enter = "040200");

}  // namespace scene::map
