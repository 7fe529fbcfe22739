// The boss panel: the chapter's boss with its HP, the servant chosen to attack and the attack;
// the servant selection with its order switch and the restore of spent servants.
#include <algorithm>
#include <cmath>

#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/servantCard.h"
#include "model/servantModel.h"
#include "scene/map/fightView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

using nlohmann::json;
using modelTables::intField;
using modelTables::textField;

// Ends in a slash, so names passed to art() start without one and carry their own extension.
constexpr const char* kArt = "assets/image/map/boss/";
constexpr int kRestoreProp = 71;

std::string art(const std::string& name) {
    return std::string(kArt) + name;
}

// HP left as a share of the full HP, in hundredths of a percent, cut (not rounded); a full HP
// of 0 (a missing row) reads as nothing left.
int64_t hundredths(int64_t left, int64_t full) {
    // Comes before the division so that a full HP of 0 can't be divided by; a negative HP left
    // also ends here as 0.
    if (full <= 0 || left <= 0) return 0;
    // Multiplying in floating point keeps left * 10000 from overflowing, which int64_t would do
    // for HP above roughly 9.2e14. With 12345 of 100000 the result is 1234.5, cut to 1234 below,
    // meaning 12.34%.
    const long double v = static_cast<long double>(left) * 10000.0L / static_cast<long double>(full);
    // The cap must stay inside the cast: converting a floating value beyond int64_t's range is
    // undefined. It takes effect if the HP left is vastly larger than the full HP.
    return static_cast<int64_t>(std::floor(std::min(v, 1e12L)));
}

// Turns hundredths into the shortest percent text: 1234 gives "12.34%", 1230 gives "12.3%", 1200
// gives "12%" and 5 gives "0.05%".
std::string percentText(int64_t h) {
    std::string text = std::to_string(h / 100);
    if (const int64_t rest = h % 100) {
        // The added "0" keeps 1205 from reading as 12.5 instead of 12.05. Zeros are stripped
        // inside this branch alone, where a nonzero digit after the point is certain to stop the
        // loop; run on a bare "100" it would leave "1".
        text += "." + std::string(rest < 10 ? "0" : "") + std::to_string(rest);
        while (text.back() == '0') text.pop_back();
    }
    return text + "%";
}

// Looks the item up on every call, so a count read through it is the one held at that moment. When
// the player has none, a created prop with the same ID lets the restore dialog still show what
// would be spent.
propModel::Prop restoreItem() {
    auto it = userModel::data.props.find(kRestoreProp);
    if (it != userModel::data.props.end()) return it->second;
    auto p = propModel::create();
    p.setPropID(kRestoreProp);
    return p;
}

// Whole values are printed without a decimal part (3.0 gives "3"); others go through numPointTwo
// first.
std::string aptitude(double v) {
    const double whole = std::floor(v);
    return whole == v ? std::to_string(static_cast<int64_t>(whole)) : numlib::toText(numlib::numPointTwo(v));
}

}  // namespace

// Builds the panel from the current chapter row and the model's npc. bossFull_, hpFrameBar_ and
// hpBar_ are set here and used again by attackBoss and drawBossHp, so those rely on this having
// run. Calling it with a panel already up replaces that panel.
std::shared_ptr<ui::Group> fightView::createBossView(int servantID) {
    if (boss_) boss_->removeSelf();
    boss_ = ui::newGroup(view().get());
    boss_->name = "fightBoss";
    ui::newMaskLayer(boss_.get())->name = "bossBlocker";
    fix::newImage(boss_.get(), "assets/image/map/boss_map/12.jpg", 375, 667);
    const json* chapter = userModel::getCurMapConfig();
    // The ID becomes part of a file path, hence the range check before it is used. With a missing
    // or out-of-range ID the panel is built without an "imgBoss" child.
    const auto bossID = intField(chapter, "bossID");
    if (bossID && *bossID >= 0 && *bossID <= 999999999)
        if (auto body = fix::newImage(boss_.get(), "assets/image/map/npc_body/" + std::to_string(*bossID) + ".png", 375,
                                      520)) {
            // attackBoss finds the enemy figure of the fight animation by this name.
            body->name = "imgBoss";
            body->xScale = body->yScale = 0.8;
        }
    fix::newImage(boss_.get(), art("namePlate.png"), 375, 150);
    gUI::label(boss_.get(), {.name = "txtBossName",
                             .text = textField(chapter, "bossName"),
                             .x = 375,
                             .y = 150,
                             .size = 28,
                             .anchorX = 0.5});

    // Kept as a member because attackBoss measures the HP after the attack against the same full
    // value.
    bossFull_ = fightViewModel::getBossBlood();
    // Without an npc in the model the boss is drawn with no HP left.
    const int64_t left = m()->data.npc ? m()->data.npc->soldier : 0;
    fix::newImage(boss_.get(), art("hpFrame.png"), 375, 215);
    auto frameBar = fix::newImage(boss_.get(), art("hpFrameBar.png"), 375, 215);
    frameBar->name = "imgHpFrame";
    auto bar = fix::newImage(boss_.get(), art("hpBar.png"), 375, 215);
    bar->name = "imgHp";
    hpFrameBar_ = gUI::pakProgress(frameBar);
    hpBar_ = gUI::pakProgress(bar);
    // Bars take a value from 0 to 100: 30 left of 120 gives 25. The clamp covers an HP count above
    // the table's full value, and a full value of 0 skips the division.
    const double share = bossFull_ > 0 ? std::clamp(static_cast<double>(left) / static_cast<double>(bossFull_) * 100, 0.0, 100.0)
                                       : 0;
    // Both bars open at the same value; they part during an attack, when the frame bar jumps and
    // the HP bar glides after it.
    hpFrameBar_->setValue(share);
    hpBar_->setValue(share);
    gUI::label(boss_.get(), {.name = "txtHpLabel", .text = "血量：", .x = 330, .y = 258, .anchorX = 0.5});
    // At the opening a sliver of HP still reads as something left.
    int64_t h = hundredths(left, bossFull_);
    // 1 HP of 1000000 is cut to 0 hundredths and would read "0%"; raised to 1 it reads "0.01%".
    // The floor applies to this text, not to the bars, and attackBoss has none, so a beaten boss
    // can show "0%".
    if (bossFull_ > 0 && h <= 1) h = 1;
    gUI::label(boss_.get(), {.name = "txtHp", .text = percentText(h), .x = 420, .y = 258, .anchorX = 0.5});

    auto back = gUI::button({.parent = boss_.get(),
                             .name = "btnBack",
                             .image = art("btnBack.png"),
                             .text = "",
                             .size = 26,
                             .x = 680,
                             .y = 60});
    // Resetting boss_ matters as much as removing the group: an attack reply or a refreshServant
    // call that arrives afterwards tests the pointer and returns.
    back->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        if (boss_) boss_->removeSelf();
        boss_.reset();
        createMainView();
    });
    // Needs boss_ to be set, as the slot is hung under it. An ID of 0 gives the empty slot with
    // its invitation to choose.
    refreshServant(servantID);
    showBossChat();
    return boss_;
}

// Shows one random line in a bubble that pops in, stays until 2000 ms have passed, fades over 1500
// ms and then removes itself.
void fightView::showBossChat() {
    if (!boss_) return;
    const auto& lines = fightViewModel::getBossChat();
    auto bubble = ui::newGroup(boss_.get());
    bubble->name = "gBossChat";
    bubble->x = 560;
    bubble->y = 420;
    fix::newImage(bubble.get(), art("bubble.png"));
    // fix::random is used here as a draw from 1 to the number of lines, so 1 is taken off to get
    // an index.
    auto text = fix::newText({.parent = bubble.get(),
                              .text = lines[static_cast<std::size_t>(fix::random(static_cast<int64_t>(lines.size())) - 1)],
                              .width = 310,
                              .fontSize = 20,
                              .align = engine::TextAlign::Center});
    text->name = "txtBossChat";
    gColor::setColorHex(text.get(), "4a2a10");
    animations::popIn(bubble, {.noMask = true});
    // Timer, fade and removal are each bound to the bubble through life::with, not to the view, as
    // the bubble can go earlier together with the boss panel.
    timelib::after(2000, bubble, life::with(bubble, [](ui::Group& b) {
                       engine::transition::to(b.shared_from_this(),
                                              {.props = {{"alpha", 0}},
                                               .time = 1500,
                                               .onComplete = life::with(b, [](ui::Group& bb) { bb.removeSelf(); })});
                   }));
}

// Throws the slot away and builds it again for the given servant, which is also how the attack
// button comes back after a fight. attackBoss looks up "gSlot", "imgServant", "gPlate" and
// "btnAttack" by name, so those names must match there.
void fightView::refreshServant(int servantID) {
    if (!boss_) return;
    slotServant_ = servantID;
    if (auto old = boss_->findChild("gSlot")) old->removeSelf();
    auto slot = ui::newGroup(boss_.get());
    slot->name = "gSlot";
    slot->x = 375;
    slot->y = 1030;
    // Choosing a servant in the dialog leads back into refreshServant with the new ID. The same
    // callback serves the empty button, the figure and the plate.
    auto open = owned([this] { createServantSelect(owned([this](int id) { refreshServant(id); })); });
    // An ID the player doesn't hold is treated like 0, since the figure and the fight value below
    // are asked for by that ID.
    if (servantID == 0 || !userModel::data.servants.count(servantID)) {
        // attackBoss reads slotServant_, so an ID that was turned down must not stay in it.
        slotServant_ = 0;
        auto empty = ui::newButton({.default_ = art("btnEmpty.png"), .parent = slot.get()});
        empty->name = "btnEmpty";
        gUI::label(slot.get(), {.name = "txtChoose", .text = "点击选择门客", .size = 26, .anchorX = 0.5});
        empty->_onRelease = [open](const engine::Event&) { open(); };
        return;
    }
    auto figure = servantModel::createFullBody(servantID);
    figure->name = "imgServant";
    slot->insert(figure);
    figure->xScale = figure->yScale = 0.8;
    figure->y = -130;
    gFunc::setTap(figure, open);
    auto plate = ui::newGroup(slot.get());
    plate->name = "gPlate";
    plate->y = 110;
    fix::newImage(plate.get(), art("slotPlate.png"));
    gUI::label(plate.get(), {.name = "txtFight",
                             .text = "战斗力：" + std::to_string(servantModel::getFightValue(servantID)),
                             .anchorX = 0.5});
    gUI::label(plate.get(),
               {.name = "txtChoose", .text = "点击选择门客", .y = 45, .size = 22, .anchorX = 0.5});
    gFunc::setTap(plate, open);
    auto attack = gUI::button({.parent = slot.get(),
                               .name = "btnAttack",
                               .image = art("btnAttack.png"),
                               .text = "",
                               .size = 26,
                               .x = 0,
                               .y = 225});
    attack->_onRelease = owned([this](const engine::Event&) { attackBoss(); });
}

// Takes a percentage from 0 to 100. The frame bar jumps to it at once; with animate set, the HP
// bar follows within 1000 ms, which makes the lost part visible for a moment.
void fightView::drawBossHp(double percent, bool animate) {
    if (hpFrameBar_) hpFrameBar_->setValue(percent);
    if (!hpBar_ || !hpBar_->image()) return;
    if (!animate) {
        hpBar_->setValue(percent);
        return;
    }
    // The local copy is captured by the animation, so the bar object outlives a createBossView
    // call that replaces hpBar_ halfway through.
    auto bar = hpBar_;
    animations::changeValue(bar->image(), {.fromValue = bar->value(),
                                           .toValue = percent,
                                           .time = 1000,
                                           .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); }});
}

// Runs in stages: request, strike animation, result box, then a fresh slot or the way into the
// next chapter. Each later stage runs in a callback and therefore checks boss_ again where it
// needs the panel.
void fightView::attackBoss() {
    const int servantID = slotServant_;
    if (!boss_ || servantID == 0) return;
    gMusic::playEffect("start");
    m()->reqBoss(servantID, owned([this](const fightViewModel::BossResult& r) {
        // The player may have gone back to the main view while the request was under way.
        if (!boss_) return;
        auto slot = std::dynamic_pointer_cast<engine::Group>(boss_->findChild("gSlot"));
        if (!slot) return;
        // With the button gone, no second attack can be started during the animation;
        // refreshServant builds a new one once the result box is done.
        if (auto attack = slot->findChild("btnAttack")) attack->removeSelf();
        if (auto plate = slot->findChild("gPlate")) plate->isVisible = false;
        // Text and bar both come from this one cut value, so they agree: 2500 left of 20000 gives
        // 1250, shown as "12.5%" with the bar at 12.5.
        const int64_t h = hundredths(r.hpLeft, bossFull_);
        const double share = std::clamp(static_cast<double>(h) / 100, 0.0, 100.0);
        // The listener copies r, h and share because it runs after this reply callback has
        // returned, when the reference r may no longer be valid.
        gUI::createFightAnimation(
            {.myObj = slot->findChild("imgServant"),
             .enemyObj = boss_->findChild("imgBoss"),
             .hurtValue = static_cast<double>(r.damage),
             .listener = owned([this, r, h, share](const gUI::FightAnimationEvent& e) {
                 // The HP display changes at the moment of the blow, not when the reply arrives,
                 // so the outcome isn't given away early.
                 if (e.phase == "hurt") {
                     if (auto t = boss_ ? std::dynamic_pointer_cast<engine::Text>(boss_->findChild("txtHp")) : nullptr)
                         t->setText(percentText(h));
                     drawBossHp(share, true);
                     return;
                 }
                 if (e.phase != "ended") return;
                 // Any kind other than kUnchanged counts as a win, while isAllGo is reserved for
                 // the step into a new chapter.
                 createFightResult({.isWin = r.kind != kUnchanged,
                                    .award = r.awards,
                                    .isAllGo = r.kind == kNewChapter,
                                    .isBoss = 1,
                                    .isHurt = r.damage,
                                    .onComplete = owned([this, kind = r.kind] {
                                        // For a new chapter the prisoner scene and the chapter
                                        // intro follow one another through their onComplete
                                        // callbacks, and the boss panel is dropped at the very
                                        // end, just before the main view is created.
                                        if (kind == kNewChapter && boss_) {
                                            gUI::openOverlay({.parent = boss_.get(), .name = "bossDone", .maskAlpha = 0.1});
                                            // Without a map in the user data the scene gets map ID
                                            // 0.
                                            showPrisonerCaught(
                                                {.mapID = userModel::data.map ? userModel::data.map->mapID : 0,
                                                 .onComplete = owned([this] {
                                                     showChapterIntro(owned([this] {
                                                         if (boss_) boss_->removeSelf();
                                                         boss_.reset();
                                                         createMainView();
                                                     }));
                                                 })});
                                        }
                                        // Also runs when the chapter sequence has just been
                                        // started, not as its alternative. It puts the first
                                        // servant that getNotCombat lists into the slot.
                                        refreshServant(m()->getNotCombat().front());
                                    })});
             })});
    }));
}

// Opens the selection and hands the chosen ID to the listener. The whole content sits in one
// stored function, so switching the order simply runs it again.
void fightView::createServantSelect(std::function<void(int)> listener) {
    // The box's close button plays the sound itself.
    auto dialog = gUI::openDialog(
        {.parent = view().get(), .name = "servantSelect", .maskAlpha = 0.6, .closeSound = "", .owner = owner()});
    auto draw = std::make_shared<std::function<void()>>();
    // The drawing holds itself only weakly through the dialog, which keeps it.
    dialog->keep(draw);
    // This wrapper is captured by the very function that draw points to; a strong pointer in its
    // place would form a cycle that is never freed.
    const auto redraw = life::with(draw, [](std::function<void()>& fn) { fn(); });
    *draw = owned(life::with(dialog, [this, redraw, listener](gUI::Dialog& d) {
        // Sounds on the first drawing and on each redraw, which is why the order button's handler
        // plays nothing itself.
        gMusic::playEffect("button");
        common::cleanGroups(d.panel, 0);
        auto box = gUI::createRedCommonBoxNew({.width = 706,
                                               .height = 1080,
                                               .btnClose = life::with(d, [](gUI::Dialog& dd) { dd.close(); }),
                                               .titlePath = art("selectTitle.png")});
        box->name = "selectBox";
        d.panel->insert(box);
        box->x = box->y = 0;
        auto model = m();
        // The row callback below captures this list by value, so row numbers keep matching the
        // same servants until the next redraw.
        const auto order = model->getServantOrder(model->data.upDown);
        auto orderButton = gUI::button({.parent = d.panel.get(),
                                        .name = "btnOrder",
                                        .image = art("btnOrder.png"),
                                        .text = model->data.upDown == 0 ? "战力降序" : "战力升序",
                                        .size = 26,
                                        .x = 200,
                                        .y = 480});
        // 1 - upDown swaps 0 and 1. The model must be changed before the redraw, because the
        // drawing reads both the order and the button's text from it.
        orderButton->_onRelease = d.bind([this, redraw](const engine::Event&) {
            m()->setUpDown(1 - m()->data.upDown);
            redraw();
        });
        const auto closeNow = life::with(d, [](gUI::Dialog& dd) { dd.closeNow(); });
        auto list = gUI::createRowView(
            {.width = 640,
             .height = 800,
             .rowHeight = 180,
             .rowNum = static_cast<int>(order.size()),
             .row = ui::RowTemplate<BossServantRowNodes>{"assets/json/fight/bossServantRow.json",
                                                         owned([this, order, closeNow, listener](BossServantRow& row, int k) {
                                                             // Rows are numbered from 1, the list from 0: row 1
                                                             // shows order[0].
                                                             row.name = "servant" + std::to_string(k);
                                                             fillSelectRow(row, order[static_cast<std::size_t>(k - 1)],
                                                                           closeNow, listener);
                                                         })},
             .isTableView = true,
             .left = -320,
             .top = -370});
        list->name = "servantList";
        d.panel->insert(list);
    }));
    (*draw)();
}

// Has to work on a row that was filled before, both when the table draws it again and after a
// restore. The old head and button are therefore cleared first, ahead of any early return.
void fightView::fillSelectRow(BossServantRow& row, int id, const std::function<void()>& closeSelect,
                              const std::function<void(int)>& listener) {
    auto& n = row.nodes;
    common::cleanGroups(n.gHead.get(), 0);
    // A row drawn again keeps handing drags to its table.
    ui::ScrollRef drags;
    // The scroll reference is saved before the old button goes and is handed to its successor
    // further down.
    if (auto old = std::dynamic_pointer_cast<ui::Button>(row.root->findChild("btnAction"))) {
        drags = old->view;
        old->removeSelf();
    }
    auto it = userModel::data.servants.find(id);
    // For a servant no longer held the row is left without a head or a button, and its texts stay
    // untouched.
    if (it == userModel::data.servants.end()) return;
    auto& s = it->second;
    if (auto head = s.createHead()) {
        head->name = "imgHead";
        n.gHead->insert(head);
        head->xScale = head->yScale = 0.7;
    }
    n.txtName->setText(s.name);
    n.txtLv->setText("等级：" + std::to_string(s.lv));
    n.txtAptitude->setText("武力资质：" + aptitude(s.getBookAttr(1)));
    n.txtFight->setText("战斗力：" + numlib::Y(servantModel::getFightValue(id)));
    // The status picks the button: 0 offers the fight, 2 gives none, and anything else offers the
    // restore.
    const int state = m()->getServantStatus(id);
    if (state == 2) return;
    // The shared button is built by code.
    auto b = gUI::button({.parent = row.root.get(),
                          .name = "btnAction",
                          .image = art("btnRow.png"),
                          .text = state == 0 ? "出战" : "恢复",
                          .size = 26,
                          .x = 220,
                          .y = 15});
    b->view = drags;
    if (state == 0) {
        b->_onRelease = [closeSelect, listener, id](const engine::Event&) {
            gMusic::playEffect("button");
            // The dialog is closed before the listener runs, so the slot is rebuilt with the
            // selection already out of the way. The listener may be empty.
            closeSelect();
            if (listener) listener(id);
        };
        return;
    }
    // After a restore, again fills just this row; the status is then read anew and the button
    // changes with it. It is bound to the row, which may be gone by the time the reply comes.
    b->_onRelease = owned([this, id, again = life::with(row, [this, id, closeSelect, listener](BossServantRow& r) {
                               // The row keeps its place until the list is drawn anew.
                               fillSelectRow(r, id, closeSelect, listener);
                           })](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::createItemFrame({.prop = restoreItem(),
                              .num = std::int64_t{1},
                              .text1 = "是否消耗",
                              .text2 = "恢复门客",
                              .okListener = owned([this, id, again] {
                                  // Counted when the player confirms, not when the frame opens, so
                                  // a count that changed in between is respected and no request is
                                  // sent without the item.
                                  if (restoreItem().number <= 0) {
                                      gUI::toast("道具不足！！");
                                      return;
                                  }
                                  m()->reqRestore(id, owned([again] {
                                      gUI::toast("恢复成功！");
                                      again();
                                  }));
                              })});
    });
}

}  // namespace scene::map
