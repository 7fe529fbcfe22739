/*
 * Draws the contests open now as a list and lets the player enter one. The model takes in the
 * entry reply first, then the rows are built from its open records, and a one-second timer reruns
 * the refresher each drawn row has left in refreshers_. Pressing a row's button records in
 * userModel whether the player takes part, then either jumps to the yamen screen or fetches the
 * district totals and shows the details in gTop. That record must be made before the request goes
 * out, because the request carries it and the details read it again.
 */
#include "scene/active/multiListRankView.h"

#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/multiUI.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/listView.h"
#include "ui/rows.h"

namespace scene::active {

namespace {

struct ContestRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgTitle{this, "imgTitle"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Text> txtState{this, "txtState"};
    ui::Node<ui::Button> btnEnter{this, "btnEnter"};
};

// The colour points at a string literal, so a Status can be copied without owning it.
struct Status {
    std::string text;
    const char* colour;
    bool enabled;
};

// Each countdown runs to the end of the current phase. With aStart 200, aEnd 300 and iEnd 400, a
// clock of 250 is phase 3 and shows 50 left, while 310 is phase 4 and shows 90. The button works
// in these two phases, so rewards stay reachable after the contest has ended.
Status statusOf(int64_t now, const contest::Record& r) {
    switch (contest::checkTime(now, r)) {
        case 1:
            return {"活动尚未开始", "red", false};
        case 2:
            return {"活动开始倒计时：" + timelib::format(static_cast<double>(r.aStart - now)), "red", false};
        case 3:
            return {"活动进行中：" + timelib::format(static_cast<double>(r.aEnd - now)), "green", true};
        case 4:
            return {"领奖结束倒计时：" + timelib::format(static_cast<double>(r.iEnd - now)), "green", true};
        default:
            return {"活动已结束", "red", false};
    }
}

// Runs again on each tick, so it has to work both ways: a row greyed before the start must lose
// its grey once the contest runs. Enabling wipes the effects of the button and its nested
// children, whatever set them.
void paintButton(ui::Button& b, bool enabled) {
    b.setEnabled(enabled);
    if (enabled) {
        // A std::function is used because a plain lambda cannot call itself by name. It captures
        // itself by reference, which holds as it is not kept beyond this block.
        std::function<void(engine::DisplayObject&)> clear = [&clear](engine::DisplayObject& o) {
            o.effect.clear();
            if (auto* g = o.asGroup())
                for (const auto& c : g->children()) clear(*c);
        };
        clear(b);
    } else {
        gUI::fillGrey(b.shared_from_this());
    }
}

// The place of the player's district among the totals sorted high to low: the last place that
// holds its total (2 on a tie); 0 when it is not among them.
int64_t placeOf(const std::vector<multiUI::AreaTotal>& totals, int64_t own) {
    std::optional<int64_t> mine;
    for (const auto& t : totals)
        if (t.first == own) mine = t.second;
    if (!mine) return 0;
    // The district's own total passes the test too, so a district that was found gets at least 1.
    // With totals 900, 700, 700 and 400, a holder of 700 gets 3 and the holder of 400 gets 4.
    int64_t place = 0;
    for (const auto& t : totals)
        if (t.second >= *mine) ++place;
    return place;
}

}  // namespace

void multiListRankView::create(const engine::composer::Params& params) {
    auto m = model<multiListRankViewModel>();
    // Fills the award states that getIsCanJoin looks up when a row is entered.
    m->mappingEnter(enterData(params));
    multiUI::init(m);
    createMainView();
}

void multiListRankView::createMainView() {
    auto m = model<multiListRankViewModel>();
    listed_ = m->getOpenActive();
    // Refreshers left from an earlier list would otherwise still be run by the new timer.
    refreshers_.clear();
    auto list = ui::newListView(
        {.name = "list", .width = 750, .height = 1100, .cellHeight = 480, .count = static_cast<int>(listed_.size()),
         .rowName = "contest"},
        ui::RowTemplate<ContestRowNodes>{
            "assets/json/contest/contestRow.json", owned([this](ui::Row<ContestRowNodes>& row, int k) {
                const contest::Record record = listed_[static_cast<std::size_t>(k - 1)];
                auto& n = row.nodes;
                n.txtTime->setText("活动时间：" + timelib::formatDayHour(record.aStart) + "-" + timelib::formatDayHour(record.aEnd));
                // Keyed by position, so drawing the same row again replaces its refresher instead
                // of adding one. The record is captured by value and does not depend on listed_
                // staying unchanged.
                refreshers_[k] = life::with(n.txtState.get(), n.btnEnter.get(), [record](engine::Text& s, ui::Button& b, int64_t now) {
                    const Status st = statusOf(now, record);
                    s.setText(st.text);
                    gUI::paintLabel(s, st.colour);
                    paintButton(b, st.enabled);
                });
                // Paints the row at once; without this it would show no status until the next
                // tick.
                refreshers_[k](timelib::getCurTime());
                n.btnEnter->_onRelease = owned([this, record](const engine::Event&) { enter(record); });
            })});
    nodes.gList->insert(list);
    list->x = 375;
    list->y = 170 + 550;
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    timelib::every(1000, list, owned([this](const engine::timer::TimerEvent&) {
        const int64_t now = timelib::getCurTime();
        for (auto& [k, refresh] : refreshers_) refresh(now);
    }));
}

void multiListRankView::enter(const contest::Record& record) {
    const int64_t now = timelib::getCurTime();
    if (now < record.aStart) {
        gUI::toast("活动尚未开始");
        return;
    }
    gMusic::playEffect("button");
    auto m = model<multiListRankViewModel>();
    m->getIsCanJoin(record.smallType);
    if (const auto* yamen = screens::find("map.areaYamenView"); yamen && yamen->hasView) {
        gFunc::gotoScene("map.areaYamenView");
        return;
    }
    // Until the cross-server yamen opens its hall, the list shows what that hall shows of the
    // contest: the details, then the two districts' result, and the contest chat.
    const int64_t type = record.smallType;
    gNet::call({.data = {{"cmd", "010100_RC"},
                         {"isPlayer", userModel::data.isPlayer},
                         {"userID", userModel::data.userID},
                         {"areaType", m->areaType}},
                .ackFunc = owned([this, type, record](const gNet::Reply* r) {
                    std::vector<multiUI::AreaTotal> totals;
                    for (const reply::Value row : reply::Value(r)["base"].at(1))
                        if (auto area = row.num(1)) totals.emplace_back(*area, row.num(2).value_or(0));
                    auto m = model<multiListRankViewModel>();
                    const int64_t place = placeOf(totals, m->areaType);
                    common::cleanGroups(nodes.gTop.get(), 0);
                    // Judged when the reply arrives, not when the button was pressed, so a contest
                    // that ends in between already counts as ended.
                    const bool isEnd = record.aEnd <= timelib::getCurTime() && timelib::getCurTime() <= record.iEnd;
                    auto details = multiUI::createActiveDetails(
                        type, userModel::data.isPlayer, place, owned([this, totals, isEnd] {
                            // The totals are copied into the callback because it may run after
                            // this reply handler has returned.
                            auto banner = multiUI::createResultAnimation({.data = totals, .isEnd = isEnd, .isPlay = true});
                            nodes.gTop->insert(banner);
                            banner->y = 800;
                            auto bar = multiUI::chatSystem({.g = view().get(), .cType = 1, .activeType = contest::kYamenContest});
                            bar->y += 33;
                            nodes.gTop->insert(bar);
                        }));
                    nodes.gTop->insert(details);
                })});
}

REGISTER_SCREEN("active.multiListRankView", multiListRankView, multiListRankViewModel,
                .layout = "assets/json/contest/multiListRankView.json", .enter = "200200");

}  // namespace scene::active
