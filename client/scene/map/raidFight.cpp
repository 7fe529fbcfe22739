// The invasion's fighting views: the legion wave and the boss, the servant slot, the picker with
// its paid restore, the taunt, the notices, the damage strip and the window's countdown.
#include <algorithm>
#include <cstdlib>

#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/propModel.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceParts.h"
#include "scene/map/raidView.h"
#include "scene/map/yamenParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "ui/rows.h"
#include "util/numlib.h"
#include "tools/particleDesigner.h"

namespace scene::map {

namespace {

constexpr const char* kGreen = "00d122";
constexpr const char* kRowButton = "assets/image/button/yamen_rowBtn.png";
// Height of the servant slot in both fights. The slot's children are placed relative to it, so the
// legion's attack button subtracts it to reach a fixed screen height.
constexpr double kSlotY = 960;

// showRaidTaunt draws an index with % 6, so that number has to change together with the count of
// lines here.
const char* const kTaunts[] = {"马上你们都将臣服于我！", "放弃抵抗吧，你们这是自寻死路！", "只有我，才配统治世间的一切！",
                               "我们生，你们死。",       "全军出击！！！",               "让你们见识我真正的力量！"};

std::string waveArtPath(int64_t wave) {
    return "assets/image/otherRole/raid/raid/enemy" + std::to_string(raid::waveArt(wave)) + ".png";
}

// Gives a bare pointer that keeps nothing alive: callers hold the locked view for as long as they
// use the result. A null object gives null, so the result of findChild can be passed straight in.
engine::Group* groupOf(const engine::ObjectPtr& o) {
    return o ? o->asGroup() : nullptr;
}

// A strip's line at (x, y), left to right: the head ("k.nickname"), the honour badge of the title
// when it has one, then the rest.
void stripLine(engine::Group& row, double x, double y, const std::string& head, int64_t honor,
               const std::vector<gUI::Segment>& rest, const std::string& colour) {
    // The head is built first because its drawn width decides where the badge, or the rest of the
    // line, begins.
    auto first = gUI::segments(&row, {.name = "txtHead", .x = x, .y = y, .size = 22, .colour = colour}, {{head, colour}});
    x += first->width() + 6;
    if (auto badge = honor > 0 ? userModel::createHonorImg(honor) : nullptr) {
        badge->name = "imgHonor";
        row.insert(badge);
        badge->xScale = badge->yScale = 0.5;
        // At half scale a badge 80 wide covers 40, so its centre goes 20 to the right of x and the
        // following text starts 46 further on.
        badge->x = x + badge->width() / 4;
        badge->y = y;
        x += badge->width() / 2 + 6;
    }
    gUI::segments(&row, {.name = "txtRest", .x = x, .y = y, .size = 22, .colour = colour}, rest);
}

// A row of the kill records and of the damage ranking: one line, built by the fill.
struct StripRowNodes : ui::Nodes {
    ui::Node<engine::Group> gLine{this, "gLine"};
};

// A strip's list of one line a row (the line's group stands at the row's left edge); the rows
// are built as they come into view.
template <class Item>
std::shared_ptr<ui::ListView> stripList(engine::Group* parent, const char* name, const char* rowName, double rowHeight,
                                        double y, std::vector<Item> items,
                                        std::function<void(engine::Group& line, const Item& item, int k)> fill) {
    const int count = static_cast<int>(items.size());  // before the fill takes the items
    // Three rows show at a time. refreshBottom counts on this: its rows of 37 make the 111 it uses
    // as the visible height.
    auto list = ui::newListView(
        {.name = name, .width = 700, .height = 3 * rowHeight, .cellHeight = rowHeight, .count = count,
         .rowName = rowName},
        ui::RowTemplate<StripRowNodes>{"assets/json/raid/stripRow.json",
                                       [items = std::move(items), fill](ui::Row<StripRowNodes>& row, int k) {
                                           // Emptied before the fill, so a row that is filled
                                           // again doesn't pile a second line on the first. The 0
                                           // keeps the group itself, which the fill needs.
                                           common::cleanGroups(row.nodes.gLine.get(), 0);
                                           fill(*row.nodes.gLine, items[static_cast<std::size_t>(k - 1)], k);
                                       }});
    parent->insert(list);
    list->x = 375;
    list->y = y;
    return list;
}

}  // namespace

// Replaces whatever fight view stands and makes the new one the target of content_. That member is
// weak: the display tree holds the view, and callbacks that come back later lock content_ to learn
// whether there is still a view to work on.
std::shared_ptr<engine::Group> raidView::fightView(const char* name) {
    if (auto old = content_.lock()) common::cleanGroups(old);
    auto view = ui::newGroup(root());
    view->name = name;
    content_ = view;
    // The fight's sheets and art are made in this frame: its first draw comes in the next.
    engine::composer::noteBuilt();
    ui::newMaskLayer(view.get(), 0.01)->name = "mask";
    fix::newImage(view.get(), "assets/image/bg/bg107.jpg", 375, 667)->name = "imgBattle";
    return view;
}

void raidView::drawField(engine::Group* view) {
    for (int k = 0; k < 2; ++k) {
        gUI::EffectSpriteOptions o{.name = "flag_1", .time = 500, .loop = 0};
        // The second flag starts at a random frame from 1 to 8, so the pair doesn't wave in step.
        if (k == 1) o.start = 1 + std::rand() % 8;
        auto flag = gUI::createEffectSprite(o);
        flag->x = k == 0 ? 70 : 680;
        flag->y = 420;
        view->insert(flag);
    }
    fix::newImage(view, "assets/image/bg/raid/frameTop.png", 375, 60)->name = "imgFrameTop";
    fix::newImage(view, "assets/image/bg/raid/frameBottom.png", 375, 1274)->name = "imgFrameBottom";
}

// Builds the bar with both layers at the same share and leaves the text empty for the caller to
// fill. The trail is inserted before the fill and so lies beneath it, showing as the part just
// lost when the fill drops first. The names matter: moveBar and both attack callbacks find the
// parts through gBlood, imgBlood, imgTrail and txtBlood.
void raidView::healthBar(engine::Group* parent, double share) {
    auto bar = ui::newGroup(parent);
    bar->name = "gBlood";
    bar->x = 375;
    bar->y = 170;
    fix::newImage(bar.get(), "assets/image/bg/raid/bloodBg.png")->name = "imgBloodBg";
    auto trail = fix::newImage(bar.get(), "assets/image/bg/raid/bloodTrail.png");
    trail->name = "imgTrail";
    gUI::pakProgress(trail)->setValue(share);
    auto fill = fix::newImage(bar.get(), "assets/image/bg/raid/blood.png");
    fill->name = "imgBlood";
    gUI::pakProgress(fill)->setValue(share);
    gUI::outlined(bar.get(), {.name = "txtBlood", .size = 22, .anchorX = 0.5});
}

// The bar at a new share at once, its trail following in 1000 ms.
void moveBar(const engine::ObjectPtr& bar, double share) {
    auto* g = groupOf(bar);
    if (!g) return;
    if (auto fill = g->findChild("imgBlood")) gUI::pakProgress(fill)->setValue(share);
    if (auto trail = g->findChild("imgTrail")) {
        auto p = gUI::pakProgress(trail);
        // Starts from what the trail shows now, so the caller needn't pass the earlier share.
        animations::changeValue(trail, {.fromValue = p->value(), .toValue = share, .time = 1000,
                                        .onChange = [p](const animations::ValueEvent& e) { p->setValue(e.value); }});
    }
}

// ---- Countdown ----

void raidView::startCountdown(const std::shared_ptr<engine::Group>& view, int64_t closesAt) {
    // Seconds left, read from the clock once and then lowered by one on each tick. It is shared
    // because the timer callback and the text refresh both work on the same count.
    auto left = std::make_shared<int64_t>(closesAt - timelib::getCurTime());
    // The view is held weakly, since the player may press OK after it has gone; the main view is
    // opened in either case.
    auto fire = owned([this, weak = std::weak_ptr(view)] {
        gUI::showTextOption({.texts = {"蒙古军来袭活动已结束"}, .okListener = owned([this, weak] {
                                 if (auto v = weak.lock()) common::cleanGroups(v);
                                 createMainView();
                             }),
                             .showType = 2});
    });
    auto text = gUI::outlined(view.get(), {.name = "txtCountdown", .x = 375, .y = 110, .size = 24, .anchorX = 0.5});
    text->setText("剩余时间：" + timelib::format(static_cast<double>(*left)));
    // A window already closed when the view is built says so at once.
    if (*left <= 0) return fire();
    timelib::every(1000, view, [left, fire, show = life::with(text, [left](ui::StrokeText& t) {
                                    t.setText("剩余时间：" + timelib::format(static_cast<double>(*left)));
                                })](const engine::timer::TimerEvent& e) {
        *left -= 1;
        show();
        if (*left > 0) return;
        // Cancelled before the notice, so that it comes up once. With 2 seconds left the ticks
        // show 1 and then 0, and the second one ends here.
        timelib::cancel(e.id);
        fire();
    });
}

// ---- Legion ----

void raidView::createLegionView(int64_t servantID) {
    // Builds the view from the state held in the model, so an attack is shown by rebuilding rather
    // than by patching. A servantID of 0 leaves the slot with its choose button. The children's
    // names are used again by drawSlot and attackLegion.
    auto view = fightView("legionView");
    const auto rows = raid::legionRows();
    const auto& state = m()->data.intoCropsData;
    const int64_t wave = state.wave, dealt = state.dealt;
    // Waves count from 1. With 30 rows, wave 31 means all are beaten; a wave below 1 is treated
    // the same way, which also keeps the index wave - 1 in range in the other branch.
    const bool cleared = wave > static_cast<int64_t>(rows.size()) || wave < 1;
    drawField(view.get());
    if (cleared) {
        showRaidNotice(view.get(), 1);
    } else {
        const auto& row = rows[static_cast<std::size_t>(wave - 1)];
        // Held at 0 when the damage dealt exceeds the wave's power: power 1000 with 300 dealt
        // leaves 700, with 1200 dealt leaves 0.
        const int64_t health = std::max<int64_t>(row.power - dealt, 0);
        fix::newImage(view.get(), "assets/image/bg/raid/raid5.png", 375, 760)->name = "imgGround";
        fix::newImage(view.get(), "assets/image/bg/raid/raid4.png", 375, 430)->name = "imgCamp";
        healthBar(view.get(), raid::healthShare(health, row.power));
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(view->findPath("gBlood/txtBlood")))
            t->setText("血量：" + std::to_string(health));
        auto plate = ui::newGroup(view.get());
        plate->name = "gWave";
        plate->x = 375;
        plate->y = 240;
        fix::newImage(plate.get(), "assets/image/bg/raid/plate.png")->name = "imgPlate";
        gUI::outlined(plate.get(), {.name = "txtWave", .text = "第" + std::to_string(wave) + "波 " + row.name, .size = 28,
                                    .colour = "orange", .anchorX = 0.5});
        fix::newImage(view.get(), waveArtPath(wave), 375, 470)->name = "imgEnemy";
        showRaidTaunt(view.get());
        auto slot = ui::newGroup(view.get());
        slot->name = "gSlot";
        slot->x = 375;
        slot->y = kSlotY;
        // Comes after gSlot is in the view, because drawSlot looks the slot up by name through
        // content_ and does nothing without it.
        servantChoose(servantID);
    }
    // The kill records along the bottom; a line stands 20 under its row's top.
    stripList<raid::KillRecord>(
        view.get(), "killList", "kill", 40, 1225, state.kills, [](engine::Group& line, const auto& rec, int k) {
            // A record without an award still gets its line, with an empty name at the end.
            stripLine(line, 0, 0, std::to_string(k) + "." + rec.nickName, rec.honor,
                      {{"击败了第" + std::to_string(rec.wave) + "波蒙古军获得了"},
                       {rec.award ? userModel::getFormatName(*rec.award) : "", kGreen}},
                      "white");
        });
    allianceParts::textButton(view.get(), "btnBack", "返回", 660, 110, owned([this] {
                                  if (auto v = content_.lock()) common::cleanGroups(v);
                                  createMainView();
                              }), 140);
    startCountdown(view, times_[3]);
}

// The legion's way into drawSlot, used for the first drawing of the slot; later picks go to
// drawSlot directly.
void raidView::servantChoose(int64_t servantID) {
    drawSlot(raid::kLegion, servantID);
}

// The slot of a window: the placeholder, or the figure with its plate and the attack button. The
// legion's plate shows the fight value in the short form, the boss's the plain number.
void raidView::drawSlot(int kind, int64_t servantID) {
    auto view = content_.lock();
    auto* slot = view ? groupOf(view->findChild("gSlot")) : nullptr;
    if (!slot) return;
    // Empties the slot but keeps the group, so its place and its depth in the view survive each
    // redraw.
    common::cleanGroups(slot->shared_from_this(), 0);
    // The picker hands its choice back to drawSlot with the same kind, so choosing and redrawing
    // can go round as often as the player likes without rebuilding the view.
    auto pick = owned([this, kind] {
        createRaidServantPicker(kind, owned([this, kind](int64_t id) { drawSlot(kind, id); }));
    });
    // 0 stands for no servant chosen: no figure, no plate and no attack button, so nothing can be
    // sent from this state.
    if (servantID == 0) {
        allianceParts::textButton(slot, "btnChoose", "点击选择门客", 0, 0, pick, 260);
        return;
    }
    // When no figure can be made, the plate and the attack button are still drawn. The figure's
    // name is how both attacks find it for the fight animation.
    if (auto body = servantModel::createFullBody(static_cast<int>(servantID))) {
        body->name = "imgServant";
        body->y = -60;
        body->xScale = body->yScale = 0.8;
        slot->insert(body);
        gFunc::setTap(body, pick, 1.0);
    }
    auto plate = ui::newGroup(slot);
    plate->name = "gPlate";
    plate->y = 130;
    const int64_t value = servantModel::getFightValue(static_cast<int>(servantID));
    gUI::segments(plate.get(), {.name = "gFight", .size = 26, .anchorX = 0.5},
                  {{"战斗力："}, {kind == raid::kLegion ? numlib::Y(value) : std::to_string(value), kGreen}});
    gUI::outlined(plate.get(), {.name = "txtChoose", .text = "点击选择门客", .y = 36, .size = 20, .anchorX = 0.5});
    // Taken when the slot is drawn, so the button attacks the wave the player was looking at. A
    // new wave needs a fresh slot, which rebuildLegion provides.
    const int64_t wave = m()->data.intoCropsData.wave;
    // For the legion 667 - 960 gives -293 inside the slot, which is 667 on the screen; for the
    // boss -200 gives 760.
    allianceParts::textButton(slot, "btnAttack", "攻击", 0, kind == raid::kLegion ? 667 - kSlotY : -200,
                              owned([this, kind, wave, servantID] {
                                  if (kind == raid::kLegion) attackLegion(wave, servantID);
                                  else attackBoss(servantID);
                              }), 200);
}

// Sends the attack, plays the fight on the standing view and then opens the result, whose closing
// rebuilds the legion view. The numbers the animation needs are worked out as soon as the reply is
// in and captured by value, so the later steps don't depend on the model staying as it is.
void raidView::attackLegion(int64_t wave, int64_t servantID) {
    gMusic::playEffect("start");
    // Read before the request, because the reply changes the model's dealt value and the health
    // before the hit could no longer be worked out.
    const int64_t dealtBefore = m()->data.intoCropsData.dealt;
    m()->reqAttackCrops(wave, servantID, owned([this, wave, servantID, dealtBefore] {
        auto view = content_.lock();
        auto* slot = view ? groupOf(view->findChild("gSlot")) : nullptr;
        // The player may have left the view while the request was under way; then there is nothing
        // to animate and no result is shown.
        if (!slot) return;
        // The plate and the button go for the length of the animation, so the same attack can't be
        // sent twice. The figure stays, as the animation moves it.
        if (auto p = slot->findChild("gPlate")) p->removeSelf();
        if (auto b = slot->findChild("btnAttack")) b->removeSelf();
        const auto rows = raid::legionRows();
        const int64_t count = static_cast<int64_t>(rows.size());
        // The model already holds the wave after the attack here, while the captured wave is the
        // one attacked. With 30 rows, beating wave 30 brings 31, which is final.
        const bool final = m()->data.intoCropsData.wave > count;
        // The servant to offer for the following wave, capped at the last row so that a final win
        // doesn't ask for a wave beyond the table. front() needs getNotCombat to return at least
        // one id.
        const int64_t next = m()->getNotCombat(raid::kLegion, std::min(wave + 1, count)).front();
        const auto out = m()->adkValue(wave);
        // Before minus after, so damage comes out negative: 300 dealt before and 500 after give
        // -200. The starting health below relies on this sign.
        const int64_t hurt = dealtBefore - out.dealtAfter;
        const auto result = m()->data.attackResult;
        // A wave outside the table counts as power 0, which keeps the index in range.
        const int64_t power = wave >= 1 && wave <= count ? rows[wave - 1].power : 0;
        gUI::createFightAnimation(
            {.myObj = slot->findChild("imgServant"),
             .enemyObj = view->findChild("imgEnemy"),
             .hurtValue = static_cast<double>(hurt),
             .listener = owned(life::with(view, [this, out, power, result, final, next, wave, hurt](
                                                    engine::Group& v, const gUI::FightAnimationEvent& e) {
                 if (e.phase == "hurt") {
                     // The health counts down to what is left in 1000 ms.
                     if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(v.findPath("gBlood/txtBlood"))) {
                         // Since hurt is dealtBefore - dealtAfter, this comes to power -
                         // dealtBefore, the health before the hit. With power 1000, 300 dealt
                         // before and 500 after, it is 1000 - 500 + 200 = 700, and the text counts
                         // from 700 down to 500.
                         const double from = static_cast<double>(std::max<int64_t>(power - out.dealtAfter - hurt, 0));
                         const double to = static_cast<double>(std::max<int64_t>(power - out.dealtAfter, 0));
                         auto show = life::with(t, [](ui::StrokeText& text, double value) {
                             text.setText("血量：" + std::to_string(static_cast<int64_t>(value)));
                         });
                         // The running values are cut to whole numbers on the way; the last step
                         // sets the exact end value whatever the final change event carried.
                         animations::changeValue(t, {.fromValue = from, .toValue = to, .time = 1000,
                                                     .onChange = [show](const animations::ValueEvent& e) { show(e.value); },
                                                     .onComplete = [show, to](const animations::ValueEvent&) { show(to); }});
                     }
                     moveBar(v.findChild("gBlood"), out.percent);
                     return;
                 }
                 // Phases other than "hurt" and "ended" need nothing from this view.
                 if (e.phase != "ended") return;
                 // Outcome 0 stays on the same wave: closing the result rebuilds it with a servant
                 // picked at that moment. Other outcomes take the second result page and move on
                 // to the next wave.
                 if (out.outcome == 0) {
                     createRaidResultView({.index = 5, .nPoint = result.points, .tAward = result.award, .hurtValue = hurt,
                                           .level = wave, .listener = owned([this, wave] {
                                               rebuildLegion(m()->getNotCombat(raid::kLegion, wave).front());
                                           })});
                     return;
                 }
                 createRaidResultView({.index = 2, .isFinal = final, .nPoint = result.points, .tAward = result.award,
                                       .hurtValue = hurt, .level = wave, .listener = owned([this, final, next] {
                                           // After the last wave the view isn't rebuilt from here,
                                           // as there is no next wave to show.
                                           if (!final) rebuildLegion(next);
                                       })});
             })),
             .iViewID = 1});
        (void)servantID;
    }));
}

void raidView::rebuildLegion(int64_t servantID) {
    if (auto v = content_.lock()) common::cleanGroups(v);
    // Forgets the view just cleaned, so that fightView doesn't clean it a second time.
    content_.reset();
    createLegionView(servantID);
}

// ---- Boss ----

void raidView::createRaidBossView(int64_t servantID) {
    // Comes before the boss's health is read below, so the view is drawn from the state this call
    // leaves behind.
    m()->rollBossDay();
    auto view = fightView("bossView");
    drawField(view.get());
    const auto& blood = m()->data.bossBlood;
    // The health is a pair of current and full. Data of another size gives 0 of 0, which is not
    // taken for a dead boss: the test below asks for a real pair as well.
    const int64_t cur = blood.size() == 2 ? blood[0] : 0, full = blood.size() == 2 ? blood[1] : 0;
    // Made without a parent because its depth differs: under the notice when the boss is dead,
    // above the boss and the taunt when it lives.
    auto slot = ui::newGroup(nullptr);
    slot->name = "gSlot";
    slot->x = 375;
    slot->y = kSlotY;
    if (blood.size() == 2 && cur <= 0) {
        view->insert(slot);
        showRaidNotice(view.get(), 2);
    } else {
        fix::newImage(view.get(), "assets/image/bg/raid/raid5.png", 375, 760)->name = "imgGround";
        auto camp = ui::newGroup(view.get());
        camp->name = "gCamp";
        fix::newImage(camp.get(), "assets/image/bg/raid/raid3.png", 375, 430)->name = "imgCamp";
        auto smoke = gUI::createEffectSprite({.name = "soldierSmoke", .time = 800, .loop = 0});
        smoke->x = 375;
        smoke->y = 430;
        camp->insert(smoke);
        // Smoke, boss and fire share one group in drawing order from back to front. The fight
        // animation can then treat them as one enemy, and emptying the group after the kill clears
        // all three.
        auto boss = ui::newGroup(view.get());
        boss->name = "gBoss";
        auto behind = gUI::createEffectSprite({.name = "smoke", .time = 800, .loop = 0});
        behind->x = 375;
        behind->y = 520;
        boss->insert(behind);
        fix::newImage(boss.get(), "assets/image/otherRole/raid/boss/enemy0.png", 375, 540)->name = "imgBoss";
        auto fire = gUI::createEffectSprite({.name = "fire", .time = 800, .loop = 0});
        fire->x = 375;
        fire->y = 760;
        boss->insert(fire);
        auto plate = ui::newGroup(view.get());
        plate->name = "gName";
        plate->x = 375;
        plate->y = 240;
        fix::newImage(plate.get(), "assets/image/bg/raid/plate.png")->name = "imgPlate";
        gUI::outlined(plate.get(), {.name = "txtName", .text = raid::kBossName, .size = 30, .colour = "orange", .anchorX = 0.5});
        healthBar(view.get(), raid::healthShare(cur, full));
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(view->findPath("gBlood/txtBlood")))
            t->setText("血量：" + raid::healthPercent(cur, full, true) + "%");
        showRaidTaunt(view.get());
        view->insert(slot);  // above the boss and its fire
        refreshServant(servantID);
    }
    // The ranking has a group of its own, so refreshBottom can redraw it after an attack while the
    // rest of the view stays. It must be in the view before that call, which finds it by name.
    auto strip = ui::newGroup(view.get());
    strip->name = "gStrip";
    refreshBottom();
    allianceParts::textButton(view.get(), "btnBack", "返回", 660, 110, owned([this] {
                                  if (auto v = content_.lock()) common::cleanGroups(v);
                                  createMainView();
                              }), 140);
    startCountdown(view, times_[5]);
}

// Redraws only the slot. The boss view stays up from one attack to the next, unlike the legion's,
// which is rebuilt each time.
void raidView::refreshServant(int64_t servantID) {
    drawSlot(raid::kBoss, servantID);
}

// Sends the attack and plays it on the standing view. Closing the result then redraws the slot and
// the ranking, and swaps the boss for the notice if this attack or another player's has killed it.
void raidView::attackBoss(int64_t servantID) {
    gMusic::playEffect("start");
    m()->reqBossFight(servantID, owned([this, servantID](const userModel::AwardList& award) {
        auto view = content_.lock();
        auto* slot = view ? groupOf(view->findChild("gSlot")) : nullptr;
        if (!slot) return;
        // The boss is dead but killBoss is 0, so the kill belongs to someone else: the killer is
        // named, no fight is played, and the view is rebuilt in its dead state.
        if (m()->bossDead() && m()->data.killBoss == 0) {
            gUI::showTextOption({.texts = {"BOSS已被 " + m()->data.killerName + " 击杀！"}, .okListener = owned([this] {
                                     if (auto v = content_.lock()) common::cleanGroups(v);
                                     createRaidBossView(0);
                                 }),
                                 .showType = 2});
            return;
        }
        if (auto p = slot->findChild("gPlate")) p->removeSelf();
        if (auto b = slot->findChild("btnAttack")) b->removeSelf();
        // The damage shown is the servant's own fight value, not a figure taken from the reply.
        const int64_t value = servantModel::getFightValue(static_cast<int>(servantID));
        gUI::createFightAnimation(
            {.myObj = slot->findChild("imgServant"),
             .enemyObj = view->findChild("gBoss"),
             .hurtValue = static_cast<double>(value),
             .listener = owned(life::with(view, [this, value, award](engine::Group& v, const gUI::FightAnimationEvent& e) {
                 // Read anew at each phase from the model, which the reply has already updated, so
                 // the bar moves to the health left after the attack.
                 const auto& blood = m()->data.bossBlood;
                 const int64_t cur = blood.size() == 2 ? blood[0] : 0, full = blood.size() == 2 ? blood[1] : 0;
                 if (e.phase == "hurt") {
                     if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(v.findPath("gBlood/txtBlood")))
                         t->setText("血量：" + raid::healthPercent(cur, full) + "%");
                     moveBar(v.findChild("gBlood"), raid::healthShare(cur, full));
                     return;
                 }
                 if (e.phase != "ended") return;
                 createRaidResultView(
                     {.index = raidViewModel::getPage(m()->data.killBoss), .nPoint = m()->data.getPoint, .tAward = award,
                      .hurtValue = value, .listener = owned([this] {
                          // Offers the next free servant for the boss. If the boss turns out to be
                          // dead, the slot filled here is emptied again below.
                          refreshServant(m()->getNotCombat(raid::kBoss).front());
                          refreshBottom();
                          if (!m()->bossDead()) return;
                          auto view = content_.lock();
                          if (!view) return;
                          // The notice calls this back at once, so the boss, the slot and the name
                          // plate vanish as it begins to slide in. The groups themselves stay,
                          // empty, and later lookups by name still find them.
                          showRaidNotice(view.get(), 2, owned([this] {
                              auto v = content_.lock();
                              if (!v) return;
                              for (const char* n : {"gBoss", "gSlot", "gName"})
                                  if (auto o = groupOf(v->findChild(n))) common::cleanGroups(o->shared_from_this(), 0);
                          }));
                      })});
             }))});
    }));
}

// Redraws the ranking from the model: the scrolling list of all rows, and below it the player's
// own line, which hides while the list is already showing that player. It runs when the boss view
// is built and after each attack result.
void raidView::refreshBottom() {
    auto view = content_.lock();
    auto* strip = view ? groupOf(view->findChild("gStrip")) : nullptr;
    if (!strip) return;
    common::cleanGroups(strip->shared_from_this(), 0);
    gUI::outlined(strip, {.name = "txtHead", .text = "伤害排行：", .x = 40, .y = 1150, .size = 24, .colour = "orange"});
    // A copy, as the list takes the rows by value and the search for the player's own row below
    // needs them too.
    const auto rows = m()->data.bossDamageRank;
    const int64_t self = userModel::data.userID;
    // A line stands 18 under its row's top, half a point above the row's middle.
    auto list = stripList<raid::RankRow>(
        strip, "damageList", "damage", 37, 1220, rows, [self](engine::Group& line, const auto& d, int k) {
            const std::string colour = d.userID == self ? kGreen : "white";
            stripLine(line, 0, -0.5, std::to_string(k) + "." + d.nickName, d.honor,
                      {{"对Dravok造成了" + std::to_string(d.value) + "点伤害", colour}}, colour);
        });
    // A pair: the player's rank first, the damage dealt second.
    const auto& my = m()->data.myInfo;
    auto own = ui::newGroup(strip);
    own->name = "txtOwn";
    stripLine(*own, 35, 1300, std::to_string(my[0]) + "." + userModel::data.nickName, userModel::data.honorID,
              {{"对Dravok造成了" + std::to_string(my[1]) + "点伤害", kGreen}}, kGreen);
    // A player who has dealt no damage gets no line of their own, whatever the alpha set on each
    // frame.
    own->isVisible = my[1] != 0;
    // Counted from 1; 0 means the player isn't among the listed rows, and then the own line stays
    // opaque.
    int ownRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].userID == self) ownRow = static_cast<int>(i + 1);
    // Transparent while the list itself draws the player's row; cheap, and gone with the line.
    timelib::onFrame(own, life::with(own, [weakList = std::weak_ptr(list), ownRow](ui::Group& o, const engine::frame::FrameEvent&) {
        // Held weakly, so the frame callback doesn't keep a replaced list alive.
        auto l = weakList.lock();
        bool inView = false;
        if (l && ownRow > 0) {
            const double top = 37.0 * (ownRow - 1), bottom = top + 37.0;
            // The content's y falls below 0 as the list scrolls down, so the sign is turned to get
            // the distance scrolled.
            const double scrolled = -l->getContentPosition().y;
            // A row showing in part counts as in view. Row 5 spans 148 to 185: unscrolled, the
            // window ends at 111 and the row is out; scrolled by 40 it ends at 151 and the row is
            // in.
            inView = bottom > scrolled && top < scrolled + 111;
        }
        o.alpha = inView ? 0 : 1;
    }));
}

// ---- Picker ----

void raidView::createRaidServantPicker(int kind, std::function<void(int64_t)> listener) {
    // The picker serves both fights; kind decides the order, the status of each servant and where
    // a restore is sent. The listener gets the chosen id once the picker has closed.
    auto picker = yamen::pickerDialog(root(), "servantPicker", "assets/image/title/title62.png");
    auto box = picker->panel;
    // Redraws the rows; after a restore the list stays scrolled where it was.
    auto draw = std::make_shared<std::function<void(bool)>>();
    // The function refers to itself through this weak pointer; a strong one would be a cycle that
    // never frees it. The order button's handler holds the strong one that keeps it alive after
    // this method returns.
    std::weak_ptr<std::function<void(bool)>> weakDraw = draw;
    *draw = owned(life::with(box, [this, kind, listener, weakLayer = std::weak_ptr(picker), weakDraw](engine::Group& b,
                                                                                                        bool keepScroll) {
        gMusic::playEffect("button");
        double scrolled = 0;
        if (auto old = b.findChild("pickList")) {
            // Read before the old list is removed, since the position goes with it.
            if (auto list = std::dynamic_pointer_cast<ui::CusScrollView>(old)) scrolled = list->getContentPosition().y;
            old->removeSelf();
        }
        // Kept by the row callback as its own copy, so row k still means the same servant if the
        // model's order changes while the list is up.
        const auto order = m()->getServantOrder(kind, m()->data.upDown);
        auto list = ui::newListView(
            {.name = "pickList", .width = 650, .height = 760, .cellHeight = 180, .count = static_cast<int>(order.size()), .rowName = "pick"},
            ui::RowTemplate<yamen::PickerRowNodes>{
                yamen::kPickerRow, owned([this, order, kind, listener, weakLayer, weakDraw](yamen::PickerRow& row, int k) {
                    const int64_t id = order[static_cast<std::size_t>(k - 1)];
                    auto& n = row.nodes;
                    // Fills the whole row first; the second and third lines are then emptied and
                    // written anew, so this has to come before them.
                    yamen::servantLines(n, id);
                    // The raid shows force and fighting strength in the lines of aptitude and attributes.
                    common::cleanGroups(n.gLine2.get(), 0);
                    common::cleanGroups(n.gLine3.get(), 0);
                    const auto it = userModel::data.servants.find(static_cast<int>(id));
                    // A servant the player's record lacks shows a force of 0.
                    const int64_t force = it == userModel::data.servants.end() ? 0 : static_cast<int64_t>(it->second.getBookAttr(1));
                    gUI::segments(n.gLine2.get().get(), {.name = "txtForce", .size = 24}, {"武力资质：", {std::to_string(force), "green"}});
                    gUI::segments(n.gLine3.get().get(), {.name = "txtFight", .size = 24},
                                  {"战斗力：", {numlib::Y(servantModel::getFightValue(static_cast<int>(id))), "green"}});
                    const int status = m()->getServantStatus(id, kind);
                    // Status 2 leaves the row without a button, so that servant can be neither
                    // sent nor restored. 0 offers the fight, and other values offer the restore.
                    if (status == 2) return void(common::cleanGroups(n.gAction.get(), 0));
                    const bool ready = status == 0;
                    yamen::pickerAction(
                        n, false, ready ? "btnFight" : "btnRestore", kRowButton, ready ? "出战" : "恢复",
                        owned([this, ready, id, kind, listener, weakLayer, weakDraw] {
                            if (ready) {
                                // The picker closes before the listener runs, so the slot is
                                // redrawn with no dialog left above it.
                                if (auto l = weakLayer.lock()) l->removeSelf();
                                if (listener) listener(id);
                                return;
                            }
                            auto item = propModel::create();
                            item.setPropID(static_cast<int>(raid::kRestoreItem));
                            gUI::createItemFrame(
                                {.prop = item, .num = std::int64_t{1}, .text1 = "是否消耗",
                                 .text2 = "恢复门客",
                                 .okListener = owned([this, id, kind, weakDraw] {
                                     // Checked when the player confirms, not when the row is
                                     // drawn, so items used up in the meantime count. With none
                                     // left nothing is sent.
                                     if (userModel::getCurNumber({2, raid::kRestoreItem, 0, 1}) <= 0)
                                         return void(gUI::toast("道具不足！！"));
                                     m()->reqRestore(id, kind, owned([weakDraw] {
                                         gUI::toast("恢复成功！");
                                         // If the picker was closed while the request was under
                                         // way the function is gone, and the toast is all that
                                         // happens.
                                         if (auto d = weakDraw.lock()) (*d)(true);
                                     }));
                                 })});
                        }));
                })});
        b.insert(list);
        list->y = 10;
        // Put back after the list is in place, so that the restored servant's row stays under the
        // player's eyes. A change of order starts from the top instead.
        if (keepScroll) list->scrollToPosition({.y = scrolled, .time = 1});
    }));
    // Made without a handler because the handler needs the button's label, which doesn't exist
    // until the button does.
    auto order = allianceParts::textButton(box.get(), "btnOrder", m()->data.upDown == 0 ? "战力降序" : "战力升序", 0, 440,
                                           nullptr, 200);
    // The rebuilt box plays the button sound.
    order->btn->_onRelease = owned([this, draw, label = std::weak_ptr(order->txtLabel)](const engine::Event&) {
        // Flipped first: the label and the redraw both read upDown afterwards and have to agree on
        // the new order.
        m()->flipUpDown();
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(label.lock()))
            t->setText(m()->data.upDown == 0 ? "战力降序" : "战力升序");
        (*draw)(false);
    });
    (*draw)(false);
}

// ---- Taunt and notices ----

void raidView::showRaidTaunt(engine::Group* parent) {
    auto bubble = ui::newGroup(parent);
    bubble->name = "gTaunt";
    bubble->x = 595;
    bubble->y = 320;
    fix::newImage(bubble.get(), "assets/image/bg/raid/bubble.png")->name = "imgBubble";
    gUI::label(bubble.get(), {.name = "txtTaunt", .text = kTaunts[std::rand() % 6], .y = -8, .size = 22, .colour = "ffd24a",
                              .anchorX = 0.5, .width = 260, .align = engine::TextAlign::Center});
    animations::popIn(bubble, {.noMask = true});
    // The bubble stands for 2000 ms, fades over 1500 and is then removed, so it is gone about 3.5
    // seconds after it was made.
    timelib::after(2000, bubble, life::with(bubble, [](engine::Group& b) {
        engine::transition::to(b.shared_from_this(), {.props = {{"alpha", 0}}, .time = 1500,
                                                      .onComplete = life::with(b, [](engine::Group& g) { g.removeSelf(); })});
    }));
}

// Shared by both fights: kind 1 announces the beaten legion, other kinds the dead boss with its
// killer, the number of players who took part and the way to the ranking.
std::shared_ptr<engine::Group> raidView::showRaidNotice(engine::Group* parent, int kind, std::function<void()> then) {
    auto notice = ui::newGroup(parent);
    notice->name = "gNotice";
    notice->x = 375;
    // Starts at -140, above the upper edge, and slides down to 560.
    notice->y = 560 - 700;
    engine::transition::to(notice, {.props = {{"y", 560}}, .time = 500});
    fix::newImage(notice.get(), "assets/image/bg/raid/notice.png")->name = "imgNotice";
    fix::newImage(notice.get(), kind == 1 ? "assets/image/tip/tip78.png" : "assets/image/tip/tip68.png", 0, -150)->name = "imgTip";
    // The emitter is decoration: without one the notice goes on as usual.
    if (auto p = particleDesigner::newEmitter("assets/particle/3.json")) {
        p->y = -150;
        notice->insert(p);
    }
    if (kind == 1) {
        gUI::outlined(notice.get(), {.name = "txtNotice", .text = "蒙古军团已被全部歼灭", .size = 30, .anchorX = 0.5});
    } else {
        gUI::segments(notice.get(), {.name = "txtKiller", .y = -40, .size = 28, .anchorX = 0.5},
                      {{"击杀者："}, {m()->data.killerName, "ff5a5a"}});
        gUI::segments(notice.get(), {.name = "txtCount", .y = 10, .size = 28, .anchorX = 0.5},
                      {{"参与人数："}, {std::to_string(m()->data.killerCount) + "人", kGreen}});
        // One opener for both the tap and the automatic showing below. The ranking view is created
        // in the request's callback, so it comes up once the reply is in.
        auto open = owned([this] {
            gMusic::playEffect("button");
            m()->reqDamage(owned([this] { createBossDamageRankView(); }));
        });
        // The ranking's title art is the button.
        auto btn = fix::newImage(notice.get(), "assets/image/title/title63.png", 0, 100);
        btn->name = "btnDamage";
        gFunc::setTap(btn, open, 1.0);
        // Waits 600 ms so that the 500 ms slide has finished. The flag is read only then and
        // cleared before opening, so the ranking opens by itself once per setting of showRank;
        // after that the player has to tap.
        timelib::after(600, notice, owned([this, open] {
            if (m()->data.showRank != 1) return;
            m()->data.showRank = 0;
            open();
        }));
    }
    // Runs while the notice is still sliding in, not when it has arrived; the boss view uses it to
    // clear the field beneath.
    if (then) then();
    return notice;
}

}  // namespace scene::map
