// The boss raid: the boss list with its opening popup, the fight screen, the servant picker, the
// result popup and the damage report.
#include <algorithm>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/multiText.h"
#include "util/numlib.h"

namespace scene::map {

using namespace allianceArt;
using namespace allianceParts;
namespace eco = allianceEconomy;

namespace {

// Formats a number of seconds as HH:MM:SS. Hours are not wrapped into days: 3725 gives "01:02:05"
// and 90000 gives "25:00:00". Zero or a negative span gives "00:00:00", so a countdown that has
// run past its end shows no minus signs.
std::string hms(int64_t s) {
    if (s <= 0) return "00:00:00";
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return out;
}

// The picture's name is built from the family and the row's image number, 1 when the row has none.
// Family "boss" without an image number gives "role/boss1.png". The list uses the family "boss",
// the fight screen "fight".
std::string bossPicture(const char* family, const eco::BossRow& row) {
    return art(std::string("role/") + family + std::to_string(row.imageID.value_or(1)) + ".png");
}

// A boss notice: who struck, with which servant, for how much.
std::shared_ptr<gUI::RecordItem> bossNoticeItem(const gUI::Record& record, std::optional<double> width,
                                                std::optional<bool> expanded) {
    auto item = std::make_shared<gUI::RecordItem>();
    engine::stage()->insert(item);
    if (expanded.value_or(false)) return item;
    // The record is read by field number: 2 is the player's name, 3 the servant's id, 5 the
    // damage. A missing number counts as 0.
    const reply::Value v(record);
    const std::vector<ui::MultiTextEntry> texts = {
        {v.text(2), *gColor::getColor("orange")},
        {"属下门客 ", *gColor::getColor("lightWhite")},
        {servantModel::getName(static_cast<int>(v.num(3).value_or(0))), gColor::hex(kGreen)},
        {" 对BOSS造成 ", *gColor::getColor("lightWhite")},
        {std::to_string(v.num(5).value_or(0)), gColor::hex(kBrightRed)},
        {" 伤害", *gColor::getColor("lightWhite")}};
    // A caller that passes a width gets the smaller type, size 24, wrapped at that width. Without
    // one the text is size 26 and wraps at 650.
    item->txtMultiInfo = ui::newMultiText({.texts = texts, .width = width.value_or(650), .size = width ? 24 : 26});
    item->txtMultiInfo->name = "txtRecord";
    item->insert(item->txtMultiInfo);
    return item;
}

// A hit-point bar: background, fill to `percent` and the text.
void bloodBar(engine::Group* parent, double x, double y, int64_t left, int64_t maxBlood) {
    // The child names set here are a contract: fightBlow finds "gBlood" on the fight screen and
    // then "txtBlood", "imgBlood" and "imgBloodTrail" inside it, and skips the update of a part it
    // can't find. Rename them in both places.
    auto bar = ui::newGroup(parent);
    bar->name = "gBlood";
    bar->x = x;
    bar->y = y;
    fix::newImage(bar.get(), art("other/bloodBg.png"))->name = "imgBloodBg";
    // The yellow under-bar trails the bar when a blow lands.
    auto trail = fix::newImage(bar.get(), art("other/bloodTrail.png"));
    trail->name = "imgBloodTrail";
    // The trail starts at the same percentage as the fill. It is created before the fill and so
    // lies under it, hidden until a blow moves the two apart.
    gUI::pakProgress(trail)->setValue(eco::bloodPercent(left, maxBlood));
    auto fill = fix::newImage(bar.get(), art("other/blood.png"));
    fill->name = "imgBlood";
    gUI::pakProgress(fill)->setValue(eco::bloodPercent(left, maxBlood));
    gUI::outlined(bar.get(), {.name = "txtBlood", .text = eco::bloodText(left, maxBlood), .size = 20,
                              .colour = "white", .anchorX = 0.5});
}

}  // namespace

// Opens the list's frame at once and leaves the rows to buildBossRows, which has to wait for a
// reply. The box's own closing is switched off because leaving the list must also refresh the main
// screen; the close button below does both.
void allianceView::openBossList() {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "bossList", .width = 660, .height = 1060,
                        .title = "联盟副本", .closable = false});
    auto* p = box.panel;
    gUI::label(p, {.name = "txtRule", .text = "胜利条件：副本开启当天23:30前击杀Boss", .y = -460, .size = 22,
                   .colour = kInk, .anchorX = 0.5});
    gUI::label(p, {.name = "txtHint", .text = "提升联盟等级，将解锁更多副本！", .y = 470, .size = 22,
                   .colour = kInk, .anchorX = 0.5});
    auto rows = ui::newGroup(p);
    rows->name = "gRows";
    // Set before buildBossRows runs, which finds its target through this member. The pointer is
    // weak, so the member does not keep a closed list alive, and late replies can tell that it has
    // gone.
    bossList_ = rows;
    auto close = gUI::closeButton(p, 300, -500);
    close->name = "btnCloseBoss";
    close->_onRelease = box.dialog->bind(owned(life::with(box.dialog, [this](gUI::Dialog& d, const engine::Event&) {
        gMusic::playEffect("button");
        refresh();
        d.close();
    })));
    buildBossRows();
}

// Clears the rows, asks for the raid's state and draws one row for each boss shown. It does
// nothing when the list is not open, so the opening popup, the fight screen and the row timers can
// call it without checking first.
void allianceView::buildBossRows() {
    auto rows = bossList_.lock();
    if (!rows) return;
    common::cleanGroups(rows, 0);
    m()->reqRaid(owned([this] {
        // The list may have been closed while the request was under way, so the group is looked up
        // again instead of being captured.
        auto g = bossList_.lock();
        if (!g) return;
        // Cleared a second time: if two requests overlap, the first reply has already drawn its
        // rows, and the second would put its own on top of them.
        common::cleanGroups(g, 0);
        const auto table = eco::bossRows();
        // The loop below indexes the table and the reply's boss list with the same k, so this
        // count must not exceed the size of either.
        const auto n = eco::bossRowCount(table, m()->data.allianceInfo.lv, m()->data.bossList.size());
        // Taken once per build and shared by the rows. Their timers compare the clock with this
        // fixed moment.
        const int64_t midnight = eco::comingMidnight(timelib::getCurTime());
        for (std::size_t k = 0; k < n; ++k) {
            const auto& b = table[k];
            const auto& entry = m()->data.bossList[k];
            // Positions count from 1 while the table and the reply's list count from 0. The
            // requests and the screens opened from here take the position, so the first row is
            // boss 1 and reads table[0].
            const int64_t i = static_cast<int64_t>(k) + 1;
            // The state drives the rest of the row: 0 not opened yet, 1 open for fighting, 2
            // killed, 3 escaped.
            const int64_t state = m()->bossState(entry);
            auto row = ui::newGroup(g.get());
            row->name = "boss" + std::to_string(i);
            // Rows are 220 high and 230 apart, which leaves a gap of 10. The third row sits at
            // -330 + 2 * 230 = 130.
            row->y = -330 + 230.0 * static_cast<double>(k);
            auto bg = fix::newImageRect(row.get(), "assets/image/box/box92.png", 620, 220);
            bg->name = "imgRow";
            auto picture = fix::newImage(row.get(), bossPicture("boss", b), -210, 0);
            picture->name = "imgBoss";
            gUI::label(row.get(), {.name = "txtName", .text = b.bossName, .x = -110, .y = -80, .size = 26,
                                   .colour = "orange"});
            gUI::segments(row.get(), {.name = "gAward", .x = -110, .y = -40, .size = 22, .colour = "white"},
                          {{"胜利奖励："}, {"总贡献+" + std::to_string(b.contribution) + " 联盟经验+" + std::to_string(b.exp),
                                            kGreen}});
            bloodBar(row.get(), 40, 5, m()->bossBlood(entry), b.maxBlood);
            const char* button = state == 0 ? "开启副本" : state == 1 ? "进入副本" : "查看战报";
            if (state == 1) {
                // The frame is 10 larger than the row's ground in both directions, so 5 show on
                // each side.
                auto frame = fix::newImageRect(row.get(), art("other/highlight.png"), 630, 230);
                frame->name = "imgHighlight";
                row->insert(1, frame);  // the glow stands out around the row, behind its ground
                animations::breathingAlpha(frame);
                auto left = gUI::label(row.get(), {.name = "txtCountdown", .x = -110, .y = 55, .size = 22,
                                                   .colour = kBrightRed});
                // The raid ends 1800 seconds before midnight, at 23:30. At 23:00 this shows
                // 00:30:00. The text is set here as well because the row's timer first writes it a
                // second later.
                left->setText("结束倒计时：" + hms(midnight - 1800 - timelib::getCurTime()));
            }
            if (state >= 2) {
                gColor::setGray(picture.get());
                // A killed boss shows no hit-point text. An escaped one keeps it, so players see
                // how much was left.
                if (auto t = row->findPath("gBlood/txtBlood")) t->isVisible = state != 2;
                gUI::label(row.get(), {.name = "txtState", .text = state == 2 ? "BOSS已击杀" : "BOSS已逃跑",
                                       .x = -110, .y = 55, .size = 24, .colour = kBrightRed});
            }
            // The state is captured as it was when the row was drawn. A change reaches the button
            // through a rebuild of the rows.
            textButton(row.get(), "btnBoss", button, 210, 60, owned([this, i, state] {
                           if (state == 0) {
                               // The player's right to open a boss is checked before the popup
                               // appears. The popup checks again for the chosen way of paying.
                               if (!m()->checkCanOpenBoss()) return;
                               return openBossOpening(i);
                           }
                           // Open and finished bosses both go to the fight screen. For a finished
                           // one that screen shows the end banner with the report button. The
                           // first servant not yet in combat is chosen in advance, or 0 when there
                           // is none.
                           const auto idle = m()->getNotCombat();
                           openFight(i, idle.empty() ? 0 : idle.front());
                       }), 170);
            // The row asks again once its time has come: 23:30 for an open boss, midnight else.
            timelib::every(1000, row, life::with(row, [this, state, midnight](ui::Group& r, const engine::timer::TimerEvent&) {
                               const auto tick = eco::bossRowTick(state, midnight, timelib::getCurTime());
                               // Rows that are not open have no countdown text, so the lookup
                               // finds nothing and their ticks just wait for the rebuild.
                               if (auto t = std::dynamic_pointer_cast<engine::Text>(r.findChild("txtCountdown")))
                                   t->setText("结束倒计时：" + tick.countdown);
                               // This comes last because the rebuild clears the group that holds
                               // this very row. Nothing may use the row after it.
                               if (tick.rebuild) buildBossRows();
                           }));
        }
    }));
}

// Offers the two ways to pay for opening a boss, alliance wealth or the player's gold. The
// position counts from 1, and one outside the table opens nothing.
void allianceView::openBossOpening(int64_t position) {
    const auto table = eco::bossRows();
    if (position < 1 || position > static_cast<int64_t>(table.size())) return;
    const auto b = table[static_cast<std::size_t>(position - 1)];
    auto box = openBox({.parent = main(), .owner = owner(), .name = "bossOpening", .width = 600, .height = 600,
                        .title = "开启副本"});
    auto* p = box.panel;
    gUI::label(p, {.name = "txtBoss", .text = "开启副本：" + b.bossName, .y = -220, .size = 26, .colour = kInk,
                   .anchorX = 0.5});
    // One way of paying. The type is what the rights check and the request receive: 1 for alliance
    // wealth, 2 for gold.
    struct Option {
        int type;
        const char* title;
        std::string need, have;
        double y;
    };
    // The amounts held are read while the popup is being built and are not updated while it stays
    // open.
    const Option options[] = {
        {1, "联盟财富开启", "所需财富：" + std::to_string(b.wealth),
         "当前财富：" + std::to_string(userModel::data.alliance.wealth), -90},
        {2, "元宝开启", "所需元宝：" + std::to_string(b.gold), "当前元宝：" + std::to_string(userModel::data.gold), 110}};
    for (const auto& o : options) {
        auto g = ui::newGroup(p);
        g->name = "option" + std::to_string(o.type);
        g->y = o.y;
        fix::newImageRect(g.get(), "assets/image/box/box92.png", 540, 170)->name = "imgOption";
        gUI::label(g.get(), {.name = "txtTitle", .text = o.title, .x = -240, .y = -45, .size = 26, .colour = "orange"});
        gUI::label(g.get(), {.name = "txtNeed", .text = o.need, .x = -240, .y = 0, .size = 22, .colour = "white"});
        gUI::label(g.get(), {.name = "txtHave", .text = o.have, .x = -240, .y = 40, .size = 22, .colour = "white"});
        textButton(g.get(), "btnChoose", "选择", 170, 0,
                   box.dialog->bind(owned([this, position, type = o.type,
                                           closeNow = life::with(box.dialog, [](gUI::Dialog& d) { d.closeNow(); })] {
                       // The rights are read at the tap, not when the popup opens, so a change of
                       // position in between counts. A refusal shows its reason, sends no request
                       // and leaves the popup open for the other choice.
                       const auto r = m()->rights();
                       if (auto why = eco::openRightRefusal(type, r.isOpenBossWealth, r.isOpenBossGold))
                           return void(gUI::toast(*why));
                       // The popup closes only after the reply. The rows are then asked again so
                       // that the boss shows as open, and the main screen is refreshed.
                       m()->reqOpenRaid(position, type, owned([this, closeNow] {
                           closeNow();
                           buildBossRows();
                           refresh();
                       }));
                   })), 150);
    }
}

// Enters the raid and puts the fight screen up when the reply comes. Servant 0 means that none is
// chosen yet and the player has to pick one on the screen.
void allianceView::openFight(int64_t position, int64_t servantID) {
    // Stored before the request because buildFightScreen, run by the reply, reads the servant from
    // this member and not from a parameter.
    fightServant_ = servantID;
    m()->reqEnterRaid(position, owned([this, position] {
        // The list stays, empty, under the fight screen once it has come up.
        timelib::after(100, owner(), life::with(bossList_, [](engine::Group& r) { common::cleanGroups(r.shared_from_this(), 0); }));
        auto overlay = gUI::openOverlay({.parent = main(), .name = "fight", .maskAlpha = 0.9, .owner = owner()});
        // The screen's content goes into the overlay's panel. This must be set before
        // buildFightScreen, which returns at once without it.
        fight_ = std::static_pointer_cast<engine::Group>(overlay->panel);
        buildFightScreen(position);
        // Fixed when the screen opens. Worked out afresh on each tick, the coming midnight would
        // keep moving ahead and the test below would not come true.
        const int64_t midnight = eco::comingMidnight(timelib::getCurTime());
        timelib::every(1000, overlay, life::with(overlay, [this, midnight](gUI::Dialog& d, const engine::timer::TimerEvent&) {
                           if (timelib::getCurTime() < midnight) return;
                           d.closeNow();
                           buildBossRows();
                       }));
    }));
}

// Draws the whole fight screen from the boss data in the view model. It runs on entry and again
// after a blow, so it clears the old content first and must not rely on anything drawn before.
void allianceView::buildFightScreen(int64_t position) {
    auto g = fight_.lock();
    if (!g) return;
    common::cleanGroups(g, 0);
    const auto table = eco::bossRows();
    if (position < 1 || position > static_cast<int64_t>(table.size())) return;
    const auto b = table[static_cast<std::size_t>(position - 1)];
    fix::newImage(g.get(), art("bg/bg3.jpg"), 375, 667)->name = "imgFightBg";
    auto back = gUI::closeButton(g.get(), 700, 60);
    back->name = "btnBack";
    back->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        // The stored group is the overlay's panel, so its parent is the dialog to close. The rows
        // are rebuilt afterwards because openFight emptied the list underneath.
        if (auto f = fight_.lock())
            if (auto layer = std::dynamic_pointer_cast<gUI::Dialog>(f->parent()->shared_from_this())) layer->closeNow();
        buildBossRows();
    });
    const auto& boss = m()->data.boss;
    // State 1 gives the boss, its bar and the servant; any other state gives the end banner. The
    // same call therefore serves as the fight screen and as the end screen.
    const int64_t state = m()->bossState(boss);
    if (state == 1) {
        auto effect = gUI::createEffectSprite(
            {.name = b.imageID.value_or(1) <= 3 ? "allianceBoss1" : "allianceBoss3", .time = 600, .loop = 0});
        effect->name = "effBoss";
        effect->x = 375;
        effect->y = 420;
        g->insert(effect);
        auto figure = fix::newImage(g.get(), bossPicture("fight", b), 375, 420);
        // fightBlow looks this figure up by name to redden it and to aim the animation at it.
        figure->name = "imgBossFight";
        gUI::outlined(g.get(), {.name = "txtBossName", .text = b.bossName, .x = 375, .y = 170, .size = 30,
                                .colour = "orange", .anchorX = 0.5});
        bloodBar(g.get(), 375, 220, m()->bossBlood(boss), b.maxBlood);
        refreshServantArea(position);
    } else {
        auto banner = ui::newGroup(g.get());
        banner->name = "gEnd";
        banner->x = 375;
        banner->y = 560;
        fix::newImageRect(banner.get(), "assets/image/box/box92.png", 620, 220)->name = "imgEnd";
        gUI::label(banner.get(), {.name = "txtEnd",
                                  .text = state == 3 ? "BOSS已逃跑，请查看副本战报" : "BOSS已被击杀，请查看副本战报",
                                  .y = -40, .size = 28, .colour = "white", .anchorX = 0.5});
        // Field 6 of the boss entry is the killer's name. It is copied now and handed to the
        // report, which uses it in the headline of a killed boss.
        const std::string killer = reply::Value(boss).text(6);
        textButton(banner.get(), "btnReport", "查看", 0, 50,
                   owned([this, position, killer, state] { openDamage(position, killer, state); }));
    }
    // The ticker takes its own copy of the notices. When it asks for more, it is given the
    // complete list again, not just the new entries.
    std::vector<gUI::Record> notes;
    for (const auto& n : m()->data.tBossRecord) notes.push_back(n);
    auto ticker = gUI::createRecord({.initData = notes,
                                     .createItem = bossNoticeItem,
                                     .checkMoreFunc = owned([this, position](std::function<void(std::vector<gUI::Record>)> done) {
                                         m()->reqTranNotice(position, owned([this, done] {
                                             std::vector<gUI::Record> all(m()->data.tBossRecord.begin(),
                                                                          m()->data.tBossRecord.end());
                                             done(all);
                                         }));
                                     })});
    ticker->name = "bossTicker";
    g->insert(ticker);
}

// Redraws the servant's part of the fight screen alone, so choosing another servant leaves the
// boss, its bar and the ticker untouched. It does nothing once the fight screen has gone.
void allianceView::refreshServantArea(int64_t position) {
    auto g = fight_.lock();
    if (!g) return;
    if (auto old = g->findChild("gServant")) common::cleanGroups(old);
    auto area = ui::newGroup(g.get());
    area->name = "gServant";
    area->x = 375;
    area->y = 900;
    const int64_t s = fightServant_;
    // Without a servant there is a picture to tap and no attack button, so an attack can't be sent
    // with servant 0.
    if (s == 0) {
        fix::newImage(area.get(), art("other/choose.png"))->name = "imgChoose";
    } else {
        auto body = servantModel::createFullBody(static_cast<int>(s));
        // When no body can be made for the servant, the value and the attack button still appear;
        // the animation is then handed no figure for the player's side.
        if (body) {
            body->name = "imgServant";
            area->insert(body);
            body->xScale = body->yScale = 0.7;
        }
        gUI::segments(area.get(), {.name = "gFightValue", .y = 140, .size = 24, .colour = "white", .anchorX = 0.5},
                      {{"战斗力："}, {std::to_string(servantModel::getFightValue(static_cast<int>(s))), kGreen}});
        textButton(area.get(), "btnAttack", "攻击", 0, 200, owned([this, position] { attack(position); }));
    }
    gUI::outlined(area.get(), {.name = "txtChoose", .text = "点击选择门客", .y = 90, .size = 24, .colour = "yellow",
                               .anchorX = 0.5});
    // The whole area opens the picker, so a servant already chosen can be swapped by tapping it.
    gFunc::setTap(area, owned([this, position] { openServantPicker(position); }), 1.0);
}

// Sends the blow first and animates afterwards: the reply already holds the damage and the blood
// left. fightPlan then decides from the time and the outcome whether there is a blow to show or
// the screen goes straight to its end state.
void allianceView::attack(int64_t position) {
    gMusic::playEffect("start");
    m()->reqFight(position, fightServant_, owned([this, position](const allianceViewModel::Attack& a) {
        const auto plan = eco::fightPlan(timelib::getCurTime(), a.fightValue, a.bloodLeft, a.kill);
        if (plan == eco::FightPlan::endNow) return endFight(position);
        fightBlow(position, a);
    }));
}

// The servant's blow against the boss; at the impact the boss reddens and its bar falls, at
// the end the result (or the end state when the boss is down).
void allianceView::fightBlow(int64_t position, const allianceViewModel::Attack& a) {
    auto g = fight_.lock();
    auto area = g ? std::dynamic_pointer_cast<engine::Group>(g->findChild("gServant")) : nullptr;
    // Without the servant's area there is nothing to animate. endFight redraws the screen, or does
    // nothing if the screen itself has been closed.
    if (!area) return endFight(position);
    // The button goes before the animation starts, so a second attack can't be sent from it while
    // the first is playing. The redraw after the result brings it back if a servant is chosen.
    if (auto b = area->findChild("btnAttack")) b->removeSelf();
    if (auto v = area->findChild("gFightValue")) v->isVisible = false;
    const auto table = eco::bossRows();
    const int64_t maxBlood = position >= 1 && position <= static_cast<int64_t>(table.size())
                                 ? table[static_cast<std::size_t>(position - 1)].maxBlood
                                 : 0;
    // The listener is called in phases. "hurt" changes the boss and its bar, "ended" moves on to
    // the result, and other phases are ignored. The reply is captured by value because it is
    // needed long after attack's callback has returned.
    gUI::createFightAnimation(
        {.myObj = area->findChild("imgServant"),
         .enemyObj = g->findChild("imgBossFight"),
         .hurtValue = static_cast<double>(a.fightValue),
         .listener = owned(life::with(g, [this, position, a, maxBlood](engine::Group& f, const gUI::FightAnimationEvent& e) {
             if (e.phase == "hurt") {
                 if (auto boss = f.findChild("imgBossFight")) {
                     boss->setFillColor(1, 0.2, 0.2);
                     // The boss stays red for 600 ms and then gets its plain colour back. It may
                     // be redrawn or closed within that time, so it is reached through life::with.
                     timelib::after(600, owner(), life::with(boss, [](auto& b) { b.setFillColor(1, 1, 1); }));
                 }
                 if (auto bar = std::dynamic_pointer_cast<engine::Group>(f.findChild("gBlood"))) {
                     if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(bar->findChild("txtBlood")))
                         t->setText(eco::bloodText(a.bloodLeft, maxBlood));
                     const double to = eco::bloodPercent(a.bloodLeft, maxBlood);
                     // The fill drops to the new value at once, while the trail below takes a
                     // second to follow. The gap between them shows the size of the blow.
                     if (auto fill = bar->findChild("imgBlood")) gUI::pakProgress(fill)->setValue(to);
                     // The width is checked because it is the divisor in the next step.
                     if (auto trail = bar->findChild("imgBloodTrail"); trail && trail->width() > 0) {
                         // Turns the mask's offset from the bar's centre back into a percentage.
                         // With a width of 400 and an offset of 100, (100 + 200) / 400 * 100 = 75.
                         // An offset of -200 would be 0 percent, one of 200 would be 100.
                         const double from = (trail->maskX + trail->width() / 2) / trail->width() * 100;
                         animations::changeValue(trail, {.fromValue = from, .toValue = to, .time = 1000,
                                                         .onChange = life::with(trail, [](auto& t, const auto& e) {
                                                             gUI::pakProgress(t.shared_from_this())->setValue(e.value);
                                                         })});
                     }
                 }
                 return;
             }
             if (e.phase != "ended") return;
             if (a.bloodLeft <= 0) {
                 // The end screen is drawn first and the victory popup opened afterwards. The
                 // popup appears only if this blow was the kill; its closing needs no further
                 // step, hence the empty callback.
                 endFight(position);
                 if (a.kill == 1) showFightResult(position, a, {});
                 return;
             }
             // When the popup closes, the next servant not in combat is chosen, or 0 when none is
             // left, and the screen is redrawn. The order matters: the redraw reads fightServant_.
             showFightResult(position, a, owned([this, position] {
                 const auto idle = m()->getNotCombat();
                 fightServant_ = idle.empty() ? 0 : idle.front();
                 buildFightScreen(position);
             }));
         }))});
}

// Ending is a plain redraw. The end banner appears because the boss's state is no longer 1, not
// because of anything set here.
void allianceView::endFight(int64_t position) {
    buildFightScreen(position);
}

void allianceView::showFightResult(int64_t position, const allianceViewModel::Attack& a,
                                   std::function<void()> then) {
    const auto table = eco::bossRows();
    const std::string name = position >= 1 && position <= static_cast<int64_t>(table.size())
                                 ? table[static_cast<std::size_t>(position - 1)].bossName
                                 : std::string();
    // The follow-up runs as the dialog's close handler, so the next round waits until the player
    // has dismissed the result, which a tap on the mask also does.
    auto dialog = gUI::openDialog({.parent = main(), .name = "fightResult", .maskAlpha = 0.7, .maskCloses = true,
                                   .owner = owner(), .onClose = then});
    auto* p = dialog->panel.get();
    const bool kill = a.kill == 1;
    fix::newImage(p, art(kill ? "tip/victory.png" : "tip/damage.png"), 0, -120)->name = "imgResult";
    gUI::label(p, {.name = "txtResult",
                   .text = kill ? "恭喜大人成功击杀" + name : "对" + name + "造成了" + std::to_string(a.damage) + "点伤害",
                   .y = 10, .size = 28, .colour = "white", .anchorX = 0.5});
    gUI::segments(p, {.name = "gContribution", .y = 60, .size = 26, .colour = "white", .anchorX = 0.5},
                  {{"个人贡献+"}, {std::to_string(a.contribution), kGreen}});
    // The award may be empty, and then no icon is drawn. Of several awards the first is shown.
    if (!a.award.empty()) {
        auto icon = gUI::createIconWithNumNotTap(a.award.front());
        icon->name = "iconAward";
        p->insert(icon);
        icon->y = 160;
    }
    gMusic::playEffect("fight_success");
}

// Lists the servants in the view model's order with a button for each one's status. Choosing one
// stores it and redraws the servant's area; the boss and its bar stay as they are.
void allianceView::openServantPicker(int64_t position) {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "servantPicker", .width = 640, .height = 1000,
                        .title = "选择门客", .maskAlpha = 0.6});
    auto dialog = box.dialog;
    auto* p = box.panel;
    auto rows = ui::newGroup(p);
    rows->name = "gRows";
    // The drawing function is kept by the dialog and refers to itself through a weak pointer. A
    // strong one would make the function own itself and outlive the dialog.
    auto draw = dialog->keep(std::make_shared<std::function<void()>>());
    *draw = dialog->bind(owned(life::with(rows, [this, position, self = std::weak_ptr(draw),
                                                 close = life::with(dialog, [](gUI::Dialog& d) { d.close(); })](ui::Group& list) {
        common::cleanGroups(list.shared_from_this(), 0);
        double y = -340;
        for (const int64_t id : m()->getServantOrder()) {
            // Rows start at -340 and lie 140 apart. The sixth sits at 360, and the next would be
            // at 500, past the limit, so drawing stops there.
            if (y > 380) break;
            auto row = ui::newGroup(&list);
            row->name = "servant" + std::to_string(id);
            row->y = y;
            fix::newImageRect(row.get(), "assets/image/box/box92.png", 580, 130)->name = "imgRow";
            const int sid = static_cast<int>(id);
            gUI::label(row.get(), {.name = "txtName", .text = servantModel::getName(sid), .x = -260, .y = -40,
                                   .size = 26, .colour = "orange"});
            // A servant absent from the user's data is shown with level 1 instead of failing the
            // lookup.
            gUI::segments(row.get(), {.name = "gLevel", .x = -260, .y = 0, .size = 22, .colour = "white"},
                          {{"等级："}, {std::to_string(userModel::data.servants.count(sid) ? userModel::data.servants.at(sid).lv : 1), kGreen}});
            gUI::segments(row.get(), {.name = "gFight", .x = -260, .y = 35, .size = 22, .colour = "white"},
                          {{"战斗力："}, {numlib::Y(servantModel::getFightValue(sid)), kGreen}});
            // Status 0 can be sent to fight and status 1 can be restored with an item. Any other
            // status gets no button.
            const int status = m()->getServantStatus(id);
            if (status == 0)
                textButton(row.get(), "btnFight", "出战", 190, 0, owned([this, id, position, close] {
                               // Stored before the area is redrawn, since refreshServantArea takes
                               // the servant from this member.
                               fightServant_ = id;
                               close();
                               refreshServantArea(position);
                           }), 150);
            else if (status == 1)
                textButton(row.get(), "btnRestore", "恢复", 190, 0, owned([this, id, self] {
                               gUI::showTextOption({.texts = {"是否消耗" + userModel::getFormatName({2, 71, 0, 1}) +
                                                              "x1恢复门客"},
                                                    .okListener = owned([this, id, self] {
                                                        // The item is counted when the player confirms, not
                                                        // when the question appears. With none left, no
                                                        // request is sent.
                                                        if (userModel::getCurNumber({2, 71, 0, 1}) <= 0)
                                                            return void(gUI::toast("道具不足！！"));
                                                        m()->reqRestore(id, owned([self] {
                                                            gUI::toast("恢复成功！");
                                                            // Redraws the list after the restore so that the
                                                            // servant's new status brings the matching button.
                                                            // If the picker has been closed meanwhile, the weak
                                                            // pointer is empty and nothing happens.
                                                            if (auto f = self.lock()) (*f)();
                                                        }));
                                                    })});
                           }), 150);
            y += 140;
        }
    })));
    textButton(p, "btnOrder", m()->data.upDown == 0 ? "战力降序" : "战力升序", 200, 450,
               dialog->bind(owned([this, draw, p] {
                   // The order is flipped first, since both the button's label and the redraw read
                   // the new setting.
                   m()->flipUpDown();
                   if (auto t = std::dynamic_pointer_cast<engine::Text>(p->findPath("btnOrder/txt")))
                       t->setText(m()->data.upDown == 0 ? "战力降序" : "战力升序");
                   (*draw)();
               })), 180);
    (*draw)();
}

// Asks for the damage ranking and opens the report once it has arrived. If nobody took part, a
// short message appears instead of an empty table.
void allianceView::openDamage(int64_t position, const std::string& killer, int64_t state) {
    m()->reqBossRank(position, owned([this, position, killer, state](const std::vector<eco::DamageRow>& rows) {
        if (rows.empty()) return void(gUI::toast("无人参战"));
        auto box = openBox({.parent = main(), .owner = owner(), .name = "damage", .width = 640, .height = 960,
                            .title = "副本战报"});
        auto* p = box.panel;
        const auto table = eco::bossRows();
        const int64_t exp = position >= 1 && position <= static_cast<int64_t>(table.size())
                                ? table[static_cast<std::size_t>(position - 1)].exp
                                : 0;
        // Only a killed boss has a killer to name and alliance experience to announce. An escaped
        // one gets the plain headline, and the killer passed in is not used.
        if (state == 2)
            gUI::segments(p, {.name = "gHeadline", .y = -400, .size = 26, .colour = "white", .anchorX = 0.5},
                          {{killer, "red"}, {"击杀了" + std::to_string(position) + "级BOSS,", "yellow"},
                           {"联盟经验+" + std::to_string(exp)}});
        else
            gUI::label(p, {.name = "txtHeadline", .text = "无人击杀", .y = -400, .size = 26, .colour = "white",
                           .anchorX = 0.5});
        const char* heads[] = {"排名", "名称", "伤害", "贡献"};
        // Headings and cells use the same formula for x, so the columns line up at -220, -70, 80
        // and 230. Change both together.
        for (int k = 0; k < 4; ++k)
            gUI::label(p, {.name = "txtHead", .text = heads[k], .x = -220 + 150.0 * k, .y = -340, .size = 24,
                           .colour = "orange", .anchorX = 0.5});
        double y = -290;
        int place = 0;
        for (const auto& r : rows) {
            // Rows start at -290 and lie 45 apart, so the fourteenth, at 295, is the last one
            // drawn.
            if (y > 300) break;
            ++place;
            const std::string cells[] = {std::to_string(place), r.nickName, numlib::Y(r.damage),
                                         std::to_string(r.contribution)};
            for (int k = 0; k < 4; ++k)
                gUI::label(p, {.name = "txtCell", .text = cells[k], .x = -220 + 150.0 * k, .y = y, .size = 22,
                               .colour = "white", .anchorX = 0.5});
            y += 45;
        }
        // The player's own line is worked out from the complete ranking and not from the rows
        // drawn, so a place below the visible part is still reported.
        const auto own = eco::ownDamage(rows, userModel::data.userID);
        gUI::label(p, {.name = "txtOwn", .text = "我的排名：" + own.place + "  伤害：" + own.damage + "  贡献：" +
                                                  own.contribution,
                       .y = 400, .size = 22, .colour = kInk, .anchorX = 0.5});
    }));
}

}  // namespace scene::map
