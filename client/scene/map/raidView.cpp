/*
 * Draws the invasion's main screen and keeps it in step with the clock. createMainView takes the
 * day's window times into times_, builds the groups and starts a one-second timer. Each tick turns
 * the current time into one state per window, rewrites the texts, and compares with the previous
 * states to decide on an entry, a toast or a closing notice. Confirming that notice rebuilds the
 * screen with fresh times. Entering a window asks the model for its data and swaps the main group
 * for a fight view once the reply is in.
 */
#include "scene/map/raidView.h"

#include <cstdlib>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "scene/map/allianceParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"

namespace scene::map {

namespace {

constexpr const char* kLayout = "assets/json/map/raid/raidView.json";
constexpr const char* kGreen = "00d122";
constexpr const char* kRed = "ff5a5a";

// Row 1 with pStart 10 and pEnd 12 reads "10:00 - 12:00"; an unreadable row reads "24:00 - 24:00".
std::string hours(int row) {
    const auto [s, e] = raid::windowHours(row);
    return std::to_string(s) + ":00 - " + std::to_string(e) + ":00";
}

// Two waving flags at the sides, the second from a random frame.
void flags(engine::Group* parent) {
    for (int k = 0; k < 2; ++k) {
        gUI::EffectSpriteOptions o{.name = "flag_1", .time = 500, .loop = 0};
        if (k == 1) o.start = 1 + std::rand() % 8;
        auto flag = gUI::createEffectSprite(o);
        flag->name = k == 0 ? "effFlagLeft" : "effFlagRight";
        flag->x = k == 0 ? 70 : 680;
        flag->y = 420;
        parent->insert(flag);
    }
}

}  // namespace

std::shared_ptr<raidViewModel> raidView::m() const {
    return model<raidViewModel>();
}

void raidView::create(const engine::composer::Params& params) {
    // The reply is mapped first because createMainView reads the killer's name and the ranking
    // award from the model.
    m()->mappingEnter(enterData(params));
    createMainView();
}

void raidView::createMainView() {
    // This also runs as a rebuild, so groups left from the previous build are removed before new
    // ones are made.
    if (auto c = content_.lock()) common::cleanGroups(c);
    content_.reset();
    if (auto old = main_.lock()) common::cleanGroups(old);
    auto g = ui::newGroup(root());
    g->name = "raidMain";
    main_ = g;
    hasEntry_ = false;
    // With no previous states the first tick can raise neither a toast nor a closing notice; those
    // need a change seen while the screen is open.
    prevBoss_.reset();
    prevLegion_.reset();
    // Everything below and the ticks compare against this one table, so it has to be filled before
    // the title is chosen and stays fixed until the next rebuild.
    times_ = raidViewModel::getStartOverTimeTable();
    const int64_t now = timelib::getCurTime();

    fix::newImage(g.get(), "assets/image/bg/bg107.jpg", 375, 667)->name = "imgBattle";
    // Lies at the same place as imgBattle; createRaidEntryView hides it, which leaves the battle
    // picture as the backdrop while a window runs.
    fix::newImage(g.get(), "assets/image/bg/bg131.jpg", 375, 667)->name = "imgCalm";
    flags(g.get());
    // While a window runs the title stays null, since the entry view brings its own at the same
    // spot.
    const char* title = nullptr;
    if (now < times_[2]) title = "assets/image/title/title59.png";
    else if ((times_[3] < now && now < times_[4]) || (times_[5] < now && now < times_[0]))
        title = "assets/image/title/title82.png";
    if (title) fix::newImage(g.get(), title, 375, 150)->name = "imgTitle";

    auto info = ui::newGroup(g.get());
    info->name = "gInfo";
    info->x = 375;
    info->y = 1150;
    fix::newImage(info.get(), "assets/image/bg/raid/infoBox.png")->name = "imgInfo";
    gUI::outlined(info.get(), {.name = "txtLegionName", .text = "蒙古军来袭", .x = -170, .y = -55, .size = 30,
                               .colour = "orange", .anchorX = 0.5});
    gUI::outlined(info.get(), {.name = "txtLegionTime", .text = "袭击时间：每日" + hours(1), .x = -170, .y = 0,
                               .size = 24, .anchorX = 0.5});
    gUI::outlined(info.get(), {.name = "txtBossName", .text = "围剿Dravok", .x = 170, .y = -55, .size = 30,
                               .colour = "orange", .anchorX = 0.5});
    gUI::outlined(info.get(), {.name = "txtBossTime", .text = "围剿时间：每日" + hours(2), .x = 170, .y = 0,
                               .size = 24, .anchorX = 0.5});

    auto plate = ui::newGroup(g.get());
    plate->name = "gWindows";
    plate->x = 375;
    plate->y = 300;
    fix::newImage(plate.get(), "assets/image/bg/raid/plate.png")->name = "imgPlate";
    for (const char* n : {"txtLegionTip", "txtLegionValue", "txtBossTip", "txtBossValue"})
        gUI::outlined(plate.get(), {.name = n, .size = 28});

    // A killer named by the enter reply shows only from the boss window's opening on.
    if (now < times_[4]) m()->data.killerName.clear();
    // Run once directly so the texts and a running window's entry appear without a second's wait.
    // It looks up gWindows and its labels, so it must come after they are inserted.
    tickRaidWindows();

    // The ranking panel opens from the reply's callback, whereas the shop button opens its panel
    // directly.
    allianceParts::textButton(g.get(), "btnRank", "排行榜", 200, 1010, owned([this] {
                                  m()->reqRank(owned([this] { createRaidRankView(); }));
                              }), 200);
    allianceParts::textButton(g.get(), "btnExchange", "积分兑换", 550, 1010, owned([this] { createRaidExchangeView(); }), 200);

    // A timer from an earlier build is stopped first, or two would tick side by side.
    timelib::cancel(timrID_);
    timrID_ = timelib::every(1000, g, owned([this](const engine::timer::TimerEvent&) { tickRaidWindows(); }));

    gUI::closeButton(g.get(), 705, 40)->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });

    // takeBossAward empties the stored list, so a later rebuild does not show the same award
    // again. Its items were credited when the reply was mapped; this is display alone.
    if (!m()->data.bossAward.empty()) {
        const auto split = m()->takeBossAward();
        createRaidResultView({.index = 4, .nPoint = split.points, .tAward = split.rest});
    }
}

// Fills one window's pair of texts, its music and its phase. The pairs share one line on the
// plate, so a pair with nothing to say is returned empty: the boss pair stays blank until the
// legion window is over, and the legion pair goes blank from then on. With a legion window of 10
// to 12 and a boss window of 20 to 21, 11:00 shows the legion's arrival and 13:00 a seven-hour
// countdown to the boss.
raidView::Window raidView::getRaidWindowState(bool boss, int64_t now) const {
    Window w;
    const int64_t S = boss ? times_[4] : times_[2];
    const int64_t E = boss ? times_[5] : times_[3];
    w.state = raid::windowPhase(now, S, E);
    const std::string& killer = m()->data.killerName;
    if (!boss) {
        if (w.state == 1) w = {"预计来袭时间：", timelib::format(static_cast<double>(S - now)), false, false, "raid", 1};
        else if (w.state == 2) w = {"蒙古军已抵达战场", "", true, false, "raidFight", 2};
        return w;
    }
    if (w.state == 1) {
        if (times_[3] < now) w = {"预计围剿时间：", timelib::format(static_cast<double>(S - now)), false, false, "raid", 1};
        return w;
    }
    if (w.state == 2) {
        if (killer.empty()) w = {"Dravok已抵达战场", "", true, false, "raidFight", 2};
        else w = {"击杀者：", killer, false, true, "raidFight", 2};
        return w;
    }
    if (E < now && now < times_[0]) {
        // The null music leaves the running tune alone once the boss has been killed.
        if (killer.empty()) w = {"Dravok已逃跑", "", false, false, "raid", 3};
        else w = {"击杀者：", killer, false, true, nullptr, 3};
        return w;
    }
    // Reached at the exact closing second, or from the day's end on. The state is still 3, so the
    // closing notice in tickRaidWindows works while the labels stay untouched.
    w.keepTexts = true;
    return w;
}

// Centres the four labels as one line around the plate's origin. It measures their widths, so it
// has to run after the texts are set. Widths 100, 60, 0 and 0 start the line at -80 and put the
// second label at 20.
void raidView::layoutWindowTexts() {
    auto g = main_.lock();
    if (!g) return;
    auto plate = g->findChild("gWindows");
    if (!plate || !plate->asGroup()) return;
    const char* order[] = {"txtLegionTip", "txtLegionValue", "txtBossTip", "txtBossValue"};
    double total = 0;
    for (const char* n : order)
        if (auto t = plate->asGroup()->findChild(n)) total += t->width();
    double x = -total / 2;
    for (const char* n : order)
        if (auto t = plate->asGroup()->findChild(n)) {
            t->x = x;  // each starts where the one before ended
            x += t->width();
        }
}

void raidView::tickRaidWindows() {
    auto g = main_.lock();
    if (!g) return;
    // Both states come from one reading of the clock, so they cannot disagree across a second's
    // edge.
    const int64_t now = timelib::getCurTime();
    const Window b = getRaidWindowState(true, now);
    const Window l = getRaidWindowState(false, now);
    auto* plate = g->findChild("gWindows") ? g->findChild("gWindows")->asGroup() : nullptr;
    auto show = [plate](const char* tip, const char* value, const Window& w) {
        if (!plate || w.keepTexts) return;
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(plate->findChild(tip))) {
            t->setText(w.tip);
            gUI::paintLabel(*t, w.tipGreen ? kGreen : "white");
        }
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(plate->findChild(value))) {
            t->setText(w.value);
            gUI::paintLabel(*t, w.valueRed ? kRed : "white");
        }
    };
    show("txtBossTip", "txtBossValue", b);
    show("txtLegionTip", "txtLegionValue", l);
    layoutWindowTexts();
    if (b.music) gMusic::rePlayBGM(b.music);
    if (l.music) gMusic::rePlayBGM(l.music);

    // One entry is drawn per build, and the boss goes first should both windows run. Without the
    // flag each tick would stack another entry.
    if (!hasEntry_) {
        if (b.state == 2) createRaidEntryView(2);
        else if (l.state == 2) createRaidEntryView(1);
        const char* toast = nullptr;
        // A toast needs the step from 1 to 2 during this build. Opening the screen inside a
        // running window shows the entry without toast or fade.
        if (prevBoss_ == 1 && b.state == 2) toast = "Dravok来袭！";
        else if (prevLegion_ == 1 && l.state == 2) toast = "蒙古军团来袭！";
        if (toast && hasEntry_) {
            if (auto entry = g->findChild("gEntry")) {
                entry->alpha = 0;
                engine::transition::to(entry, {.props = {{"alpha", 1}}, .time = 200});
            }
            gUI::toast(toast);
        }
    }
    const char* ended = nullptr;
    if (prevBoss_ == 2 && b.state == 3) ended = "围剿Dravok活动已结束";
    else if (prevLegion_ == 2 && l.state == 3) ended = "蒙古军来袭活动已结束";
    // Stored after the toast and closing checks, which both need the state of the tick before.
    prevBoss_ = b.state;
    prevLegion_ = l.state;
    if (ended) {
        // Ticking stops while the notice is up; the rebuild behind its button starts a new timer
        // and clears hasEntry_, so a window already open then gets its entry.
        timelib::cancel(timrID_);
        timrID_ = 0;
        gUI::showTextOption({.texts = {ended}, .okListener = owned([this] { rebuildRaidMainView(); }), .showType = 2});
    }
}

void raidView::rebuildRaidMainView() {
    timelib::cancel(timrID_);
    timrID_ = 0;
    createMainView();
}

void raidView::createRaidEntryView(int kind) {
    auto g = main_.lock();
    if (!g) return;
    hasEntry_ = true;
    if (auto calm = g->findChild("imgCalm")) calm->isVisible = false;
    auto entry = ui::newGroup(g.get());
    entry->name = "gEntry";
    fix::newImage(entry.get(), "assets/image/bg/raid/raid2.png", 375, 760)->name = "imgGround";
    fix::newImage(entry.get(), kind == 1 ? "assets/image/title/title59.png" : "assets/image/title/title60.png", 375, 150)
        ->name = "imgEntryTitle";
    fix::newImage(entry.get(), kind == 1 ? "assets/image/bg/raid/raid4.png" : "assets/image/bg/raid/raid3.png", 375, 560)
        ->name = "imgCamp";
    auto enter = gUI::button({.parent = entry.get(), .name = "btnEnter", .image = "assets/image/bg/raid/btnEnter.png",
                              .x = 375, .y = 820, .onRelease = owned([this, kind](const engine::Event&) {
                                  enterWindow(kind);
                              })});
    animations::breathingScale(enter, {.showScale = 1, .hideScale = 0.9, .time = 800});
}

// The main group is cleaned inside the callbacks, so a request that brings no reply leaves the
// main screen standing.
void raidView::enterWindow(int kind) {
    gMusic::rePlayBGM("raidFight");
    gMusic::playEffect("button");
    if (kind == 1) {
        m()->reqIntoCrops(owned([this] {
            if (auto g = main_.lock()) common::cleanGroups(g);
            const auto rows = raid::legionRows();
            // A wave past the last configured row is held to that row, so the servant is picked
            // against the last legion's health. front() is valid because the list holds at least
            // the 0 entry.
            const int64_t wave = std::min<int64_t>(m()->data.intoCropsData.wave, static_cast<int64_t>(rows.size()));
            createLegionView(m()->getNotCombat(raid::kLegion, wave).front());
        }));
        return;
    }
    m()->reqBoss(owned([this] {
        if (auto g = main_.lock()) common::cleanGroups(g);
        createRaidBossView(m()->getNotCombat(raid::kBoss).front());
    }));
}

REGISTER_SCREEN("map.raidView", raidView, raidViewModel, .layout = kLayout, .enter = "140000",
                .modelLife = ModelLife::Run);

}  // namespace scene::map
