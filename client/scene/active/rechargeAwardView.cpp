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
    const int lines = std::max(1, rechargeAwardViewModel::getAwardLayer(static_cast<int64_t>(awards.size())));
    for (int i = 0; i < lines * 5; ++i) {
        const double x = (i % 5 - 2) * pitch, yy = y + (i / 5) * pitch;
        if (i < static_cast<int>(awards.size())) {
            auto icon = gUI::createIconWithNum(awards[static_cast<std::size_t>(i)], true);
            if (!icon) continue;
            g->insert(icon);
            icon->x = x;
            icon->y = yy;
            icon->name = "icon" + std::to_string(i + 1);
            if (lit)
                if (auto glint = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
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
    if (claimed) {
        if (auto seal = fix::newImage(row, "assets/image/tip/tip22.png", x, y)) seal->name = "imgSeal";
    } else if (reached) {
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

// A tab's tiers below its header: item k shows the configuration row listed[k], its row named after it.
using TierFill = std::function<void(engine::Group* row, const reply::Value& cfg, int index)>;
std::shared_ptr<ui::ListView> tierList(engine::Group* g, ui::ListOptions options, std::vector<int> listed,
                                       std::vector<const json*> table, TierFill fill) {
    options.count = static_cast<int>(listed.size());
    options.rowName = "row";
    options.bottomPadding = 20;
    auto list = ui::newListView(options, {.make = [] { return ui::newGroup(); },
                                          .fill = [listed, table, fill](engine::DisplayObject& rowObj, int k) {
                                              auto* row = rowObj.asGroup();
                                              common::cleanGroups(row->shared_from_this(), 0);
                                              const int index = listed[static_cast<std::size_t>(k - 1)];
                                              row->name = "row" + std::to_string(index);
                                              fill(row, reply::Value(*table[static_cast<std::size_t>(index - 1)]), index);
                                          }});
    list->x = 375;
    list->y = 380 + 450;
    g->insert(list);
    return list;
}

}  // namespace

std::shared_ptr<rechargeAwardViewModel> rechargeAwardView::m() { return model<rechargeAwardViewModel>(); }

void rechargeAwardView::create(const engine::composer::Params& params) {
    if (const gNet::Reply* enter = enterData(params)) m()->mappingEnter(enter);
    auto back = engine::display::newRect(nodes.gMain.get().get(), 375, 667, 750, 1334);
    back->setFillColor(0, 0, 0, 1);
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
        btn->name = "tab" + std::to_string(t);
        btn->x = 130 + static_cast<double>(place) * 210;
        btn->y = 120;
        if (auto img = fix::newImage(btn.get(), kTabs[t - 1].normal, 0, 0)) img->name = "imgDefault";
        if (auto img = fix::newImage(btn.get(), kTabs[t - 1].selected, 0, 0)) img->name = "imgOver";
        if (auto dot = fix::newImage(btn.get(), "assets/image/other/red.png", 90, -28)) dot->name = "imgRed";
        gFunc::setTap(btn, owned([this, t] {
            if (t == tab_) return;
            gMusic::playEffect("button");
            selectTab(t);
        }));
    }
    refreshRed();
    selectTab(open);
}

void rechargeAwardView::refreshRed() {
    const auto model = m();
    const bool red[3] = {model->isAddRedEvery(), model->isAddRed(), model->isAccumulativeRedEvery()};
    for (int t = 1; t <= 3; ++t)
        if (auto dot = nodes.gMain->findPath("tab" + std::to_string(t) + "/imgRed")) dot->isVisible = red[t - 1];
}

void rechargeAwardView::selectTab(int tab) {
    tab_ = tab;
    for (int t = 1; t <= 3; ++t) {
        const std::string base = "tab" + std::to_string(t) + "/";
        if (auto o = nodes.gMain->findPath(base + "imgDefault")) o->isVisible = t != tab;
        if (auto o = nodes.gMain->findPath(base + "imgOver")) o->isVisible = t == tab;
    }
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
    std::weak_ptr<engine::Text> weak = status;
    auto ended = std::make_shared<bool>(false);
    auto tick = [weak, iStart, aStart, aEnd, ended] {
        auto t = weak.lock();
        if (!t) return false;
        const auto now = timelib::getCurTime();
        if (iStart <= now && now < aStart) t->setText("距开始时间：" + timelib::format(static_cast<double>(aStart - now)));
        else if (aStart <= now && now < aEnd) t->setText("距结束时间：" + timelib::format(static_cast<double>(aEnd - now)));
        if (now >= aEnd && !*ended) {
            *ended = true;
            gUI::showTextOption({.texts = {"活动已结束"}, .okListener = [] { gFunc::gotoScene("home.homeView"); }, .showType = 2});
        }
        return true;
    };
    tick();
    if (iEnd <= 0) return;
    timer_ = timelib::every(1000, owner(), [tick, this](const engine::timer::TimerEvent&) {
        if (!tick()) timelib::cancel(timer_);
    });
}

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
    std::vector<int> listed;
    for (int i : model->getOpenActiveIndexs()) {
        const reply::Value row(table[static_cast<std::size_t>(i - 1)]);
        if (row.num("unLockRMB").value_or(0) > 0 && !model->getIsPreAward(i)) continue;
        listed.push_back(i);
    }
    auto list = tierList(g, {.name = "dailyList", .width = 750, .height = 900, .cellHeight = 442, .gapY = 10}, listed, table,
         owned([this, dayEnd](engine::Group* row, const reply::Value& cfg, int) {
             const auto model = m();
             const int64_t rmb = cfg.num("RMB").value_or(0), today = model->data.rechargeRMB;
             const bool done = has(model->data.rechargeLevel, rmb);
             auto panel = engine::display::newRoundedRect(row, 0, 0, 712, 430, 16);
             panel->setFillColor(0.24, 0.13, 0.08, 0.95);
             gUI::label(row, {.name = "txtTitle", .text = cfg.text("title"), .x = -330, .y = -185, .size = 30, .colour = "lightYellow"});
             rewardGrid(row, cfg["rewardFormat"].json(), -70, 133, !done);
             gUI::label(row, {.name = "txtCountdown", .text = "倒计时：" + timelib::format(static_cast<double>(dayEnd - timelib::getCurTime())),
                              .x = -330, .y = 150, .size = 24, .colour = "lightWhite"});
             auto track = engine::display::newRoundedRect(row, -80, 190, 400, 26, 13);
             track->setFillColor(0.15, 0.08, 0.05, 1);
             const double pct = rmb > 0 ? std::clamp(static_cast<double>(today) * 100 / static_cast<double>(rmb), 0.0, 100.0) : 100;
             if (pct > 0) {
                 auto fill = engine::display::newRoundedRect(row, -280 + pct * 2, 190, pct * 4, 26, 13);
                 fill->setFillColor(0.55, 0.2, 0.05, 1);
                 fill->name = "barFill";
             }
             gUI::label(row, {.name = "txtProgress", .text = std::to_string(today) + "/" + std::to_string(rmb), .x = -80, .y = 190,
                              .size = 20, .colour = "lightWhite", .anchorX = 0.5});
             tierAction(row, 250, 170, done, rmb <= today, owned([this, rmb] {
                 m()->reqRechargeAward(rmb, owned([this](const json&) { claimed(); }));
             }));
         }));
    // Scrolls to the first reached, unclaimed row, else the first not reached.
    int target = 0;
    for (std::size_t k = 0; k < listed.size() && !target; ++k) {
        const auto rmb = model->dailyRMB(listed[k]).value_or(0);
        if (rmb <= model->data.rechargeRMB && !has(model->data.rechargeLevel, rmb)) target = static_cast<int>(k + 1);
    }
    for (std::size_t k = 0; k < listed.size() && !target; ++k)
        if (model->dailyRMB(listed[k]).value_or(0) > model->data.rechargeRMB) target = static_cast<int>(k + 1);
    if (target > 1) list->scrollToPosition({.y = -(list->cellCentre(target).y - 221)});
    std::weak_ptr<ui::ListView> weakList = list;
    timer_ = timelib::every(1000, owner(), [this, weakList, dayEnd](const engine::timer::TimerEvent&) {
        auto l = weakList.lock();
        if (!l) return void(timelib::cancel(timer_));
        const auto left = dayEnd - timelib::getCurTime();
        if (left <= 0) {
            timelib::cancel(timer_);
            gUI::showTextOption({.texts = {"倒计时已重置"}, .okListener = [] { gUI::homeORmap(); }, .showType = 2});
            return;
        }
        for (int k = 1; k <= l->count(); ++k)
            if (auto r = l->rowAt(k))
                if (auto t = std::dynamic_pointer_cast<engine::Text>(r->asGroup()->findPath("txtCountdown")))
                    t->setText("倒计时：" + timelib::format(static_cast<double>(left)));
    });
}

void rechargeAwardView::claimed() {
    refreshRed();
    gUI::toast("领取成功");
    selectTab(tab_);
}

void rechargeAwardView::buildRebate(engine::Group* g) {
    header(g, 3, "assets/image/tip/tip57.png");
    const auto table = rows("activityRecharge");
    const auto model = m();
    // Unchained rows and the first chained one show; a later chained row once it or the one before is claimed.
    std::vector<int> listed;
    bool firstChained = true;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const reply::Value row(table[i]);
        const int64_t rmb = row.num("RMB").value_or(0);
        bool show = row.num("unLockRMB").value_or(0) == 0;
        if (!show && firstChained) {
            show = true;
            firstChained = false;
        } else if (!show) {
            const bool before = i > 0 && has(model->data.rebateClaimed, reply::Value(table[i - 1]).num("RMB").value_or(-1));
            show = has(model->data.rebateClaimed, rmb) || before;
        }
        if (show) listed.push_back(static_cast<int>(i + 1));
    }
    tierList(g, {.name = "rebateList", .width = 750, .height = 900, .cellHeight = 190, .gapY = 25}, listed, table,
         owned([this](engine::Group* row, const reply::Value& cfg, int) {
             const auto model = m();
             const int64_t rmb = cfg.num("RMB").value_or(0), have = model->data.rebateRMB;
             auto panel = engine::display::newRoundedRect(row, 0, 0, 712, 190, 16);
             panel->setFillColor(0.24, 0.13, 0.08, 0.95);
             gUI::label(row, {.name = "txtTier", .text = "活动期间累计充值¥" + std::to_string(rmb) + "返利", .x = -330, .y = -55,
                              .size = 28, .colour = "lightYellow"});
             gUI::segments(row, {.name = "txtNow", .x = -330, .y = 0, .size = 24},
                           {{"当前充值："}, {"¥" + std::to_string(have) + "/" + std::to_string(rmb), have >= rmb ? "green" : "red"}});
             gUI::label(row, {.name = "txtGold", .text = "充值返利：", .x = -330, .y = 55, .size = 24, .colour = "lightWhite"});
             if (auto ingot = fix::newImage(row, "assets/image/res/4.png", -170, 55)) ingot->name = "imgIngot";
             gUI::label(row, {.name = "txtGoldNum", .text = "x" + std::to_string(cfg.num("gold").value_or(0)), .x = -130, .y = 55,
                              .size = 26, .colour = "lightYellow"});
             tierAction(row, 250, 0, have >= rmb && has(model->data.rebateClaimed, rmb), have >= rmb, owned([this, rmb] {
                 m()->reqRechargeRebateGetAward(rmb, owned([this](const json&) { claimed(); }));
             }));
         }));
}

void rechargeAwardView::buildDays(engine::Group* g) {
    header(g, 10, "assets/image/tip/tip163.png");
    const auto table = rows("accumulativeRechargeConfig");
    std::vector<int> all(table.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i + 1);
    auto list = tierList(g, {.name = "daysList", .width = 750, .height = 900, .cellHeight = 450}, all, table,
         owned([this](engine::Group* row, const reply::Value& cfg, int k) {
             const auto model = m();
             const int64_t need = cfg.num("totalDay").value_or(0), have = model->data.chargeDays;
             const bool done = model->getIsToReceive(k);
             auto panel = engine::display::newRoundedRect(row, 0, 0, 712, 420, 16);
             panel->setFillColor(0.24, 0.13, 0.08, 0.95);
             gUI::segments(row, {.name = "txtTitle", .x = -330, .y = -180, .size = 28},
                           {{cfg.text("title"), "lightYellow"},
                            {"(" + std::to_string(have) + "/" + std::to_string(need) + ")", have >= need ? "green" : "lightWhite"}});
             gUI::label(row, {.name = "txtWorth", .text = "价值" + std::to_string(cfg.num("packageValue").value_or(0)) + "元宝",
                              .x = -330, .y = -130, .size = 24, .colour = "lightYellow"});
             rewardGrid(row, cfg["rewardFormat"].json(), -40, 130, !done);
             tierAction(row, 250, 150, done, have >= need, owned([this, need] {
                 m()->reqAccumulativeRechargeAward(need, owned([this](const json&) { claimed(); }));
             }));
         }));
    const int target = m()->getScrollLayer();
    if (target > 1) list->scrollToPosition({.y = -(list->cellCentre(target).y - 225)});
}

}  // namespace scene::active

REGISTER_SCREEN("active.rechargeAwardView", scene::active::rechargeAwardView, scene::active::rechargeAwardViewModel,
                .layout = "assets/json/active/rechargeAwardView.json");
