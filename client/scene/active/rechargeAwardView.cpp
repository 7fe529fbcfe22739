/*
 * Shows the recharge-award screen, with up to three tabs that each hold a scrolling column of
 * reward tiers. Choosing a tab clears the old content and timer, then turns a config table into
 * slots and hands them to a TierColumn, which builds a row only when it comes near the visible
 * area. Rows read the model at the moment they are built, and their claim buttons lead into the
 * claim methods, which later find the seal, button and lights by child name. The list and the
 * countdown timer are shared by all tabs through column_ and timer_, so only one of each is
 * current at a time. Row indices are 1-based throughout and the config vectors 0-based, hence the
 * many index - 1.
 */
#include "scene/active/rechargeAwardView.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"

using nlohmann::json;

namespace scene::active {

namespace {

constexpr const char* kLayout = "assets/json/active/rechargeAwardView.json";
struct TabArt {
    const char* normal;
    const char* selected;
};
constexpr TabArt kTabs[3] = {{"assets/image/tip/tip53.png", "assets/image/tip/tip54.png"},
                             {"assets/image/tip/tip55.png", "assets/image/tip/tip56.png"},
                             {"assets/image/tip/tip161.png", "assets/image/tip/tip162.png"}};

std::vector<const json*> rows(const char* table) { return modelTables::cfgRows(table); }

// Gives an empty object when the category has no record, so the date fields read through value_or
// become 0.
json firstRecord(int category) {
    const auto r = activeTime::records(category);
    return r.empty() ? json::object() : r.front();
}

bool has(const std::vector<int64_t>& list, int64_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void goRecharge() {
    gMusic::playEffect("button");
    gFunc::gotoScene("home.rechargeView");
}

// Award icons five to a line, 133 apart, the last line filled with empty boxes.
void rewardGrid(engine::Group* g, const json& format, double y, double pitch, bool lit) {
    const auto awards = userModel::toAwardList(format);
    // At least one line is drawn, so a tier without awards shows five empty boxes.
    const int lines = std::max(1, rechargeAwardViewModel::getAwardLayer(static_cast<int64_t>(awards.size())));
    for (int i = 0; i < lines * 5; ++i) {
        // Columns run from -2 to 2 around the row's centre. With a pitch of 133, i = 6 falls in
        // column 1 of the second line: x = (1 - 2) * 133 = -133 and yy = y + 133.
        const double x = (i % 5 - 2) * pitch, yy = y + (i / 5) * pitch;
        if (i < static_cast<int>(awards.size())) {
            auto icon = gUI::createIconWithNum(awards[static_cast<std::size_t>(i)], true);
            // An award without an icon leaves its cell blank; the others keep their places.
            if (!icon) continue;
            g->insert(icon);
            icon->x = x;
            icon->y = yy;
            icon->name = "icon" + std::to_string(i + 1);
            if (lit)
                if (auto glint = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
                    // dimLights looks this name up to put the light out after a claim.
                    glint->name = "imgGlint";
                    icon->insert(1, glint);
                }
        } else if (auto box = fix::newImage(g, "assets/image/box/box7.png", x, yy)) {
            box->name = "imgEmpty";
        }
    }
}

// A claimed tier's seal, else its claim button when reached, else "前往充值".
void tierAction(engine::Group* row, double x, double y, bool claimed, bool reached, std::function<void()> claim) {
    // The seal mark stands hidden where the claim stamps it.
    if (auto seal = fix::newImage(row, "assets/image/tip/tip22.png", x, y)) {
        // The claim methods look for this child and stop early if it is absent, so it is created
        // for unclaimed tiers as well.
        seal->name = "imgSeal";
        seal->isVisible = claimed;
    }
    if (claimed) {
        return;
    } else if (reached) {
        // The claim methods hide and restore the button by this name.
        auto b = gUI::button({.parent = row, .name = "btnGet", .text = "领取奖励", .x = x, .y = y});
        b->_onRelease = [claim](const engine::Event&) {
            gMusic::playEffect("button");
            claim();
        };
    } else {
        auto b = gUI::button({.parent = row, .name = "btnRecharge", .image = gUI::buttonImages(13, false).first,
                              .text = "前往充值", .x = x, .y = y});
        b->_onRelease = [](const engine::Event&) { goRecharge(); };
    }
}

constexpr double kListW = 750, kListH = 900, kListTop = 380;
// A daily row with three lines of rewards is 309 + 2 * 133 = 575 high.
constexpr double kDailyH = 309, kRewardLine = 133;  // one line of rewards, then per further line
constexpr double kRebateH = 190;
constexpr double kDaysH = 190, kDaysLine = 130;

// Counts lines exactly as rewardGrid does, so that a row's height fits the grid drawn in it.
int rewardLines(const reply::Value& cfg) {
    const auto n = userModel::toAwardList(cfg["rewardFormat"].json()).size();
    return std::max(1, rechargeAwardViewModel::getAwardLayer(static_cast<int64_t>(n)));
}

}  // namespace

// Creates the list and builds the first rows at once, so fill already runs before make returns. A
// fill callback must therefore not use the view's column_ directly, as that still holds the
// earlier tab's list or nothing; using it in a later tap is fine.
std::shared_ptr<TierColumn> TierColumn::make(engine::Group* parent, const std::string& name, double gap,
                                             std::vector<Slot> slots, Fill fill) {
    auto c = std::make_shared<TierColumn>();
    c->gap_ = gap;
    c->slots_ = std::move(slots);
    c->fill_ = std::move(fill);
    c->view_ = ui::newCusScrollView({.width = kListW, .height = kListH,
                                     .listener = life::with(c, [](TierColumn& col) { col.buildInView(); }),
                                     .horizontalScrollDisabled = true,
                                     .bottomPadding = 20});
    c->view_->name = name;
    parent->insert(c->view_);
    c->view_->x = kListW / 2;
    c->view_->y = kListTop + kListH / 2;
    c->layout();
    return c;
}

// Stacks the shown slots and must be called after any change to a shown flag. A hidden slot takes
// no room: with three slots of height 309, a gap of 10 and the middle one hidden, the tops are 0,
// 319 and 319 and the length is 638, which includes the gap after the last row.
void TierColumn::layout() {
    double y = 0;
    for (auto& s : slots_) {
        s.top = y;
        // Rows not built yet are skipped; row() places them from top when it makes them.
        if (auto r = s.row.lock()) {
            r->isVisible = s.shown;
            r->y = y + s.height / 2;
        }
        if (s.shown) y += s.height + gap_;
    }
    length_ = std::max(0.0, y);
    view_->setContentSize(kListW, length_);
    // Moving the slots can bring unbuilt rows into view without any scrolling, so the check is
    // repeated here.
    buildInView();
}

// Returns a pointer into slots_, which stays valid as long as the vector is not resized. The
// methods here change slots in place only. Searches by index and not by position, because the
// daily list may leave out tiers.
TierColumn::Slot* TierColumn::slot(int index) {
    for (auto& s : slots_)
        if (s.index == index) return &s;
    return nullptr;
}

// Returns the row, building it on first use even if it is hidden or far out of view, and null for
// an unknown index. The scroll view owns the row and the slot only watches it, so a removed row is
// built afresh at the next call.
std::shared_ptr<engine::Group> TierColumn::row(int index) {
    Slot* s = slot(index);
    if (!s) return nullptr;
    if (auto r = s->row.lock()) return r;
    auto r = ui::newGroup();
    r->name = "row" + std::to_string(index);
    view_->insert(r);
    r->x = kListW / 2;
    r->y = s->top + s->height / 2;
    r->isVisible = s->shown;
    // Stored before fill_ runs, so a lookup of the same index during filling finds this row
    // instead of building another.
    s->row = r;
    fill_(r.get(), index);
    return r;
}

// Called by the scroll listener and by layout(). It only adds rows and takes none away.
void TierColumn::buildInView() {
    // The content position is negative when scrolled down. At y = -400 with an area height of 900
    // the window is 400 to 1300, and rows are built if they start above 1750 and end below 400, so
    // half a screen below is ready in advance.
    const double from = -view_->getContentPosition().y, to = from + view_->areaHeight();
    for (const auto& s : slots_)
        if (s.shown && s.row.expired() && s.top < to + kListH / 2 && s.top + s.height > from) row(s.index);
}

// Puts the slot at the top of the area as far as the list's end allows. An unknown index scrolls
// to the top, and done is still passed on.
void TierColumn::scrollTo(int index, double ms, std::function<void()> done) {
    Slot* s = slot(index);
    // The 20 matches the bottomPadding given in make. With a length of 2000 and an area of 900 the
    // limit is 1120, so a slot at 1500 stops there; a list shorter than the area stays at 0.
    const double most = std::max(0.0, length_ + 20 - view_->areaHeight());
    const double y = s ? std::clamp(s->top, 0.0, most) : 0;
    view_->scrollToPosition({.y = -y, .time = ms, .onComplete = std::move(done)});
}

std::shared_ptr<rechargeAwardViewModel> rechargeAwardView::m() { return model<rechargeAwardViewModel>(); }

void rechargeAwardView::create(const engine::composer::Params& params) {
    // The entry data goes into the model before the main view is built, because the open checks
    // and red dots read the model.
    if (const gNet::Reply* enter = enterData(params)) m()->mappingEnter(enter);
    auto back = engine::display::newRect(nodes.gMain.get().get(), 375, 667, 750, 1334);
    back->setFillColor(0, 0, 0, 1);
    // The empty tap handler makes the backdrop take taps that would otherwise fall through to
    // whatever lies beneath.
    gFunc::setTap(back, [] {});
    createMainView();
}

void rechargeAwardView::createMainView() {
    auto* root = nodes.gMain.get().get();
    if (auto bg = fix::newImage(root, "assets/image/bg/bg91.jpg", 375, 667)) bg->name = "imgBg";
    auto close = gUI::closeButton(root, 700, 45);
    close->name = "btnClose";
    close->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    // The opening rule: at most one tab is hidden.
    const auto model = m();
    std::vector<int> shown{1, 2, 3};
    int open = 1;
    // The checks stop at the first closed activity, so the later ones are not asked. The daily tab
    // is the only one whose closing moves the opening tab, from 1 to 2.
    if (!model->checkDayRechargeOpen()) {
        shown = {2, 3};
        open = 2;
    } else if (!model->checkRechargeRebateOpen()) {
        shown = {1, 3};
    } else if (!model->accumulativeRechargeOpen()) {
        shown = {1, 2};
    }
    shown_ = shown;
    for (std::size_t place = 0; place < shown.size(); ++place) {
        const int t = shown[place];
        auto btn = ui::newGroup(root);
        // Named by tab number and not by place. With tabs 1 and 3 shown, "tab3" stands in the
        // second place at x = 340, and code that looks for "tab2" finds nothing and skips it.
        btn->name = "tab" + std::to_string(t);
        btn->x = 130 + static_cast<double>(place) * 210;
        btn->y = 120;
        if (auto img = fix::newImage(btn.get(), kTabs[t - 1].normal, 0, 0)) img->name = "imgDefault";
        if (auto img = fix::newImage(btn.get(), kTabs[t - 1].selected, 0, 0)) img->name = "imgOver";
        if (auto dot = fix::newImage(btn.get(), "assets/image/other/red.png", 90, -28)) dot->name = "imgRed";
        gFunc::setTap(btn, owned([this, t] {
            // Tapping the current tab must not rebuild it, as that would lose the scroll position.
            if (t == tab_) return;
            gMusic::playEffect("button");
            selectTab(t);
        }));
    }
    // Both calls find the buttons by name, so they have to come after the loop that creates them.
    refreshRed();
    selectTab(open);
}

// Reads the dots' state from the model again; the claim methods call it after a successful reply.
// The array follows the tab order: daily, rebate, days.
void rechargeAwardView::refreshRed() {
    const auto model = m();
    const bool red[3] = {model->isAddRedEvery(), model->isAddRed(), model->isAccumulativeRedEvery()};
    for (int t = 1; t <= 3; ++t)
        if (auto dot = nodes.gMain->findPath("tab" + std::to_string(t) + "/imgRed")) dot->isVisible = red[t - 1];
}

// Rebuilds the tab's content from scratch. Callbacks of a claim still running hold the old column
// and row weakly, so they must allow for both being gone after this.
void rechargeAwardView::selectTab(int tab) {
    tab_ = tab;
    for (int t = 1; t <= 3; ++t) {
        const std::string base = "tab" + std::to_string(t) + "/";
        if (auto o = nodes.gMain->findPath(base + "imgDefault")) o->isVisible = t != tab;
        if (auto o = nodes.gMain->findPath(base + "imgOver")) o->isVisible = t == tab;
    }
    // The old timer is stopped before its labels are removed. Zeroing timer_ matters because
    // header() may start no new one, which would leave a stale handle behind.
    timelib::cancel(timer_);
    timer_ = 0;
    auto* content = nodes.gContent.get().get();
    common::cleanGroups(content->shared_from_this(), 0);
    auto g = ui::newGroup(content);
    g->name = "tabView" + std::to_string(tab);
    if (tab == 1) buildDaily(g.get());
    else if (tab == 2) buildRebate(g.get());
    else buildDays(g.get());
}

// Draws the banner, the date line and the status line shared by the rebate and days tabs. The a
// times bound the activity itself and are the ones displayed; from iStart until aStart the status
// counts down to the opening.
void rechargeAwardView::header(engine::Group* g, int category, const char* banner) {
    if (auto b = fix::newImage(g, banner, 375, 230)) b->name = "imgBanner";
    const json record = firstRecord(category);
    const reply::Value r(record);
    const int64_t aStart = r.num("aStart", reply::kTimes).value_or(0), aEnd = r.num("aEnd", reply::kTimes).value_or(0);
    gUI::label(g, {.name = "txtDate",
                   .text = "活动日期：" + timelib::formatDate(aStart) + "-" + timelib::formatDate(aEnd),
                   .x = 375, .y = 315, .size = 24, .colour = "lightYellow", .anchorX = 0.5});
    auto status = gUI::label(g, {.name = "txtStatus", .text = "", .x = 375, .y = 350, .size = 24, .colour = "green", .anchorX = 0.5});
    const int64_t iStart = r.num("iStart", reply::kTimes).value_or(0), iEnd = r.num("iEnd", reply::kTimes).value_or(0);
    // Shared on purpose: tick is called once directly and then copied into the timer. A plain bool
    // would be copied with it, and the ended message could appear once from each copy.
    auto ended = std::make_shared<bool>(false);
    auto tick = life::with(status, [iStart, aStart, aEnd, ended](engine::Text& t) {  // false once the label is gone
        const auto now = timelib::getCurTime();
        // Before iStart and after aEnd neither branch applies and the text stays as it was. With
        // aStart 1000 and aEnd 5000, a now of 4000 shows 1000 seconds to the end.
        if (iStart <= now && now < aStart) t.setText("距开始时间：" + timelib::format(static_cast<double>(aStart - now)));
        else if (aStart <= now && now < aEnd) t.setText("距结束时间：" + timelib::format(static_cast<double>(aEnd - now)));
        if (now >= aEnd && !*ended) {
            *ended = true;
            gUI::showTextOption({.texts = {"活动已结束"}, .okListener = [] { gFunc::gotoScene("home.homeView"); }, .showType = 2});
        }
        return true;
    });
    // Called at once, so the label is not blank for the first second.
    tick();
    if (iEnd <= 0) return;
    timer_ = timelib::every(1000, owner(), [tick, this](const engine::timer::TimerEvent&) {
        if (!tick()) timelib::cancel(timer_);
    });
}

// Builds the tab for today's recharge. Which tiers take part comes from getOpenActiveIndexs, so
// the slots may skip numbers of the config table.
void rechargeAwardView::buildDaily(engine::Group* g) {
    const auto model = m();
    if (auto b = fix::newImage(g, "assets/image/tip/tip43.png", 375, 230)) b->name = "imgBanner";
    if (model->checkDayRechargeOpen()) {
        const json record = firstRecord(5);
        const reply::Value r(record);
        gUI::label(g, {.name = "txtDate",
                       .text = "活动日期：" + rechargeAwardViewModel::getDateStr(r.num("aStart", reply::kTimes).value_or(0), r.num("aEnd", reply::kTimes).value_or(0)) +
                               "（注：充值金额每日凌晨重置）",
                       .x = 375, .y = 315, .size = 22, .colour = "lightYellow", .anchorX = 0.5});
    }
    const int64_t today = model->data.rechargeRMB;
    gUI::label(g, {.name = "txtToday", .text = "本日充值：" + std::to_string(today) + "元", .x = 375, .y = 350, .size = 24,
                   .colour = "green", .anchorX = 0.5});
    const auto dayEnd = timelib::get24Sec();
    const auto table = rows("activityDayRecharge");
    // A chained tier shows once the tier before it is claimed; the others always.
    std::vector<TierColumn::Slot> slots;
    for (int i : model->getOpenActiveIndexs()) {
        const reply::Value row(table[static_cast<std::size_t>(i - 1)]);
        const bool shown = row.num("unLockRMB").value_or(0) <= 0 || model->getIsPreAward(i);
        slots.push_back({.index = i, .height = kDailyH + (rewardLines(row) - 1) * kRewardLine, .shown = shown});
    }
    // table is a copy of pointers only, so the config rows must outlive the list. The model is
    // read inside the callback because a row may be built long after the tab was opened, when more
    // tiers have been claimed.
    column_ = TierColumn::make(g, "dailyList", 10, slots, owned([this, table, dayEnd](engine::Group* row, int index) {
        const reply::Value cfg(*table[static_cast<std::size_t>(index - 1)]);
        const auto model = m();
        const int64_t rmb = cfg.num("RMB").value_or(0), today = model->data.rechargeRMB;
        const bool done = has(model->data.rechargeLevel, rmb);
        const int lines = rewardLines(cfg);
        const double h = kDailyH + (lines - 1) * kRewardLine, top = -h / 2, bottom = h / 2;
        auto panel = engine::display::newRoundedRect(row, 0, 0, 712, h, 16);
        panel->setFillColor(0.24, 0.13, 0.08, 0.95);
        panel->name = "panel";
        gUI::label(row, {.name = "txtTitle", .text = cfg.text("title"), .x = -330, .y = top + 32, .size = 30, .colour = "lightYellow"});
        rewardGrid(row, cfg["rewardFormat"].json(), top + 120, kRewardLine, !done);
        gUI::label(row, {.name = "txtCountdown", .text = "倒计时：" + timelib::format(static_cast<double>(dayEnd - timelib::getCurTime())),
                         .x = -330, .y = bottom - 72, .size = 24, .colour = "lightWhite"});
        auto track = engine::display::newRoundedRect(row, -80, bottom - 32, 400, 26, 13);
        track->setFillColor(0.15, 0.08, 0.05, 1);
        // A tier without a positive amount counts as full, which also avoids dividing by zero.
        const double pct = rmb > 0 ? std::clamp(static_cast<double>(today) * 100 / static_cast<double>(rmb), 0.0, 100.0) : 100;
        if (pct > 0) {
            // The bar is placed by its centre, so the centre moves with the width to hold the left
            // edge at -280, where the track begins. At 30 percent the width is 120 and the centre
            // is -280 + 60 = -220.
            auto fill = engine::display::newRoundedRect(row, -280 + pct * 2, bottom - 32, pct * 4, 26, 13);
            fill->setFillColor(0.55, 0.2, 0.05, 1);
            fill->name = "barFill";
        }
        gUI::label(row, {.name = "txtProgress", .text = std::to_string(today) + "/" + std::to_string(rmb), .x = -80, .y = bottom - 32,
                         .size = 20, .colour = "lightWhite", .anchorX = 0.5});
        tierAction(row, 250, bottom - 55, done, rmb <= today, owned([this, index, rmb] { claimDaily(index, rmb); }));
    }));
    // Scrolls to the first reached, unclaimed row, else the first not reached.
    int target = 0;
    for (const auto& s : slots)
        if (!target && s.shown) {
            const auto rmb = model->dailyRMB(s.index).value_or(0);
            if (rmb <= model->data.rechargeRMB && !has(model->data.rechargeLevel, rmb)) target = s.index;
        }
    // Runs to effect only when the first pass found no claimable row. If every shown tier is
    // reached and claimed, target stays 0 and the list remains at the top.
    for (const auto& s : slots)
        if (!target && s.shown && model->dailyRMB(s.index).value_or(0) > model->data.rechargeRMB) target = s.index;
    // A non-zero target means that slots has at least one entry, so front() is valid. The first
    // row is already in place and needs no scroll.
    if (target && target != slots.front().index) column_->scrollTo(target, 0);
    // Goes with the list.
    timer_ = timelib::every(1000, column_->view(), owned(life::with(column_, [this, dayEnd](TierColumn& col, const engine::timer::TimerEvent&) {
        const auto left = dayEnd - timelib::getCurTime();
        if (left <= 0) {
            // Stopped before the message is shown, or a new message would open each second.
            timelib::cancel(timer_);
            gUI::showTextOption({.texts = {"倒计时已重置"}, .okListener = [] { gUI::homeORmap(); }, .showType = 2});
            return;
        }
        // Only rows already built are visited. One built later works out its own countdown while
        // it is being filled.
        for (auto& r : col.view()->getView()->children())
            if (auto t = std::dynamic_pointer_cast<engine::Text>(r->asGroup() ? r->asGroup()->findChild("txtCountdown") : nullptr))
                t->setText("倒计时：" + timelib::format(static_cast<double>(left)));
    })));
}

// Builds the rebate tab, whose tiers open one after another as they are claimed.
void rechargeAwardView::buildRebate(engine::Group* g) {
    header(g, 3, "assets/image/tip/tip57.png");
    const auto table = rows("activityRecharge");
    const auto model = m();
    // Unchained rows and the first chained one show; a later chained row once it or the one before is claimed.
    std::vector<TierColumn::Slot> slots;
    // Take five rows where the last three have an unLockRMB and only row 3 is claimed. Rows 1 and
    // 2 show as unchained, row 3 as the first chained one, row 4 because row 3 is claimed, and row
    // 5 stays hidden. Claiming row 4 then reveals row 5 through claimRebate.
    bool firstChained = true;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const reply::Value row(table[i]);
        const int64_t rmb = row.num("RMB").value_or(0);
        bool show = row.num("unLockRMB").value_or(0) == 0;
        if (!show && firstChained) {
            show = true;
            firstChained = false;
        } else if (!show) {
            // The fallback of -1 keeps a previous row without an amount from being matched with a
            // claimed tier whose amount is 0.
            const bool before = i > 0 && has(model->data.rebateClaimed, reply::Value(table[i - 1]).num("RMB").value_or(-1));
            show = has(model->data.rebateClaimed, rmb) || before;
        }
        slots.push_back({.index = static_cast<int>(i + 1), .height = kRebateH, .shown = show});
    }
    column_ = TierColumn::make(g, "rebateList", 25, slots, owned([this, table](engine::Group* row, int index) {
        const reply::Value cfg(*table[static_cast<std::size_t>(index - 1)]);
        const auto model = m();
        const int64_t rmb = cfg.num("RMB").value_or(0), have = model->data.rebateRMB;
        auto panel = engine::display::newRoundedRect(row, 0, 0, 712, kRebateH, 16);
        panel->setFillColor(0.24, 0.13, 0.08, 0.95);
        panel->name = "panel";
        gUI::label(row, {.name = "txtTier", .text = "活动期间累计充值¥" + std::to_string(rmb) + "返利", .x = -330, .y = -55,
                         .size = 28, .colour = "lightYellow"});
        gUI::segments(row, {.name = "txtNow", .x = -330, .y = 0, .size = 24},
                      {{"当前充值："}, {"¥" + std::to_string(have) + "/" + std::to_string(rmb), have >= rmb ? "green" : "red"}});
        gUI::label(row, {.name = "txtGold", .text = "充值返利：", .x = -330, .y = 55, .size = 24, .colour = "lightWhite"});
        if (auto ingot = fix::newImage(row, "assets/image/res/4.png", -170, 55)) ingot->name = "imgIngot";
        gUI::label(row, {.name = "txtGoldNum", .text = "x" + std::to_string(cfg.num("gold").value_or(0)), .x = -130, .y = 55,
                         .size = 26, .colour = "lightYellow"});
        tierAction(row, 250, 0, have >= rmb && has(model->data.rebateClaimed, rmb), have >= rmb,
                   owned([this, index, rmb] { claimRebate(index, rmb); }));
    }));
    // The first row with a claim button, if any.
    for (const auto& s : slots) {
        const int64_t rmb = reply::Value(table[static_cast<std::size_t>(s.index - 1)]).num("RMB").value_or(0);
        if (s.shown && rmb <= model->data.rebateRMB && !has(model->data.rebateClaimed, rmb)) {
            // Only the first claimable row counts. Unlike the daily tab, there is no fallback to
            // the next tier not yet reached.
            if (s.index != slots.front().index) column_->scrollTo(s.index, 0);
            break;
        }
    }
}

// Builds the tab that counts days with a recharge. Every row of the table gets a slot, so here
// index and table position always differ by exactly one.
void rechargeAwardView::buildDays(engine::Group* g) {
    header(g, 10, "assets/image/tip/tip163.png");
    const auto table = rows("accumulativeRechargeConfig");
    std::vector<TierColumn::Slot> slots;
    for (std::size_t i = 0; i < table.size(); ++i)
        slots.push_back({.index = static_cast<int>(i + 1), .height = kDaysH + rewardLines(reply::Value(table[i])) * kDaysLine});
    column_ = TierColumn::make(g, "daysList", 0, slots, owned([this, table](engine::Group* row, int index) {
        const reply::Value cfg(*table[static_cast<std::size_t>(index - 1)]);
        const auto model = m();
        const int64_t need = cfg.num("totalDay").value_or(0), have = model->data.chargeDays;
        const bool done = model->getIsToReceive(index);
        // The panel is 30 lower than its slot, which makes the space between rows and is why the
        // gap passed to make is 0. With two reward lines the slot is 190 + 260 = 450 and the panel
        // 420, leaving 15 above and below.
        const double h = kDaysH - 30 + rewardLines(cfg) * kDaysLine, top = -h / 2;
        auto panel = engine::display::newRoundedRect(row, 0, 0, 712, h, 16);
        panel->setFillColor(0.24, 0.13, 0.08, 0.95);
        panel->name = "panel";
        gUI::segments(row, {.name = "txtTitle", .x = -330, .y = top + 30, .size = 28},
                      {{cfg.text("title"), "lightYellow"},
                       {"(" + std::to_string(have) + "/" + std::to_string(need) + ")", have >= need ? "green" : "lightWhite"}});
        // The worth line: "价值", the number image, "元宝" on their plate.
        auto worth = ui::newGroup(row);
        worth->name = "gWorth";
        worth->x = -170;
        worth->y = top + 85;
        fix::newImage(worth.get(), "assets/image/box/box121.png", 0, 0);
        fix::newImage(worth.get(), "assets/image/tip/tip164.png", -115, 0);
        auto value = gUI::createNumImg({.num = cfg.num("packageValue").value_or(0), .imgType = 1, .parent = worth.get(), .x = -75});
        value->name = "numWorth";
        // The closing word follows the number's width so that it does not overlap long values: a
        // width of 100 puts its centre at -75 + 100 + 42 = 67.
        fix::newImage(worth.get(), "assets/image/tip/tip165.png", -75 + value->width() + 42, 0);
        rewardGrid(row, cfg["rewardFormat"].json(), top + 195, kDaysLine, !done);
        tierAction(row, 250, top + 45, done, have >= need, owned([this, index, need] { claimDays(index, need); }));
    }));
    const int target = m()->getScrollLayer();
    // Layer 1 is already at the top, so only a later one needs a scroll. claimDays asks for the
    // same layer again after a claim.
    if (target > 1) column_->scrollTo(target, 0);
}

}  // namespace scene::active

// The model type named here has to be the one that m() asks for.
REGISTER_SCREEN("active.rechargeAwardView", scene::active::rechargeAwardView, scene::active::rechargeAwardViewModel,
                .layout = "assets/json/active/rechargeAwardView.json");
