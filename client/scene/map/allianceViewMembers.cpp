// The members screen with the position popup, the daily build and the exchange shop.
#include <algorithm>

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

namespace scene::map {

using namespace allianceArt;
using namespace allianceParts;
namespace rules = allianceRules;
namespace eco = allianceEconomy;

constexpr double kGainMs = 1500;  // one gain line's rise

// ---- Members ----

void allianceView::openMembers() {
    // The box is built inside reqMember's callback, so its rows are first drawn from data.members
    // once the answer has come. All row drawing sits in one stored closure, redraw, which runs
    // once at the end here and again when the position popup reports a change.
    m()->reqMember(owned([this] {
        auto box = openBox({.parent = main(), .owner = owner(), .name = "members", .width = 660, .height = 1060,
                            .title = "联盟成员"});
        auto dialog = box.dialog;
        auto* p = box.panel;
        auto count = gUI::label(p, {.name = "txtCount", .x = -290, .y = -470, .size = 24, .colour = kInk});
        gUI::label(p, {.name = "txtFootnote", .text = "*盟主超过15天未上线，联盟自动转让给历史贡献最高玩家",
                       .y = 470, .size = 20, .colour = kDeepRed, .anchorX = 0.5});
        // The quit button exists just for positions whose rights allow quitting. Pressing it only
        // asks; the request goes out from the popup's OK, and its answer switches to the screen
        // for players without an alliance.
        if (m()->rights().isAllianceQuit)
            textButton(p, "btnQuit", "退出联盟", 200, -470, dialog->bind(owned([this] {
                           gUI::showTextOption({.texts = {"是否退出联盟", "退出联盟将会扣除50%个人贡献"},
                                                .okListener = owned([this] {
                                                    m()->reqQuit(owned([this] { noAllianceView(); }));
                                                })});
                       })), 180);
        auto list = column(p, "listMembers", 620, 860, 0);
        // The function object is allocated empty and filled below, because the closure needs a
        // pointer to the object that holds it. That pointer is weak: a strong one would make the
        // function own itself and never be freed. The dialog is given the object to keep, since
        // the closures don't hold it.
        auto redraw = dialog->keep(std::make_shared<std::function<void()>>());
        // The count is read from the model when this runs, not when it is made, so a redraw after
        // an expulsion shows the current number.
        const auto showCount = owned(life::with(count, [this](engine::Text& c) {
            c.setText("联盟人数：" + std::to_string(m()->data.allianceInfo.curMemberNum) + "/" +
                      std::to_string(m()->caps().maxNum));
        }));
        *redraw = dialog->bind(owned(life::with(list, [this, showCount, self = std::weak_ptr(redraw)](
                                                          engine::Group& listGroup) {
            const auto content = std::static_pointer_cast<engine::Group>(listGroup.shared_from_this());
            const auto& a = m()->data.allianceInfo;
            showCount();
            // Old rows go first; without this each redraw would lay a second set over the first.
            common::cleanGroups(content, 0);
            const int64_t own = a.position;
            const int64_t me = userModel::data.userID;
            double y = 0;
            bool first = true;
            for (const auto& r : m()->data.members) {
                // The first row alone may carry the fifth line, and just when the alliance has a
                // VX text. It is then 20 taller to make room; the other rows keep 210.
                const bool vx = first && !a.VX.empty();
                const double h = vx ? 230 : 210;
                auto row = ui::newGroup(content.get());
                row->name = "member" + std::to_string(r.userID);
                row->x = 310;
                // A row is placed by its centre while y tracks the top edge. With plain rows the
                // centres fall at 105 and 335; with a tall first row they fall at 115 and 355,
                // since y moves on by the row's own height plus 20.
                row->y = y + h / 2;
                fix::newImageRect(row.get(), "assets/image/box/box92.png", 610, h)->name = "imgRow";
                auto head = userModel::createHead(r.figureID, r.officeLV, r.honorID);
                row->insert(head);
                head->x = -230;
                head->xScale = head->yScale = 0.8;
                // The ID is copied into the handler. A reference to r would point into
                // data.members, which may have been replaced by the time the head is tapped.
                gFunc::setTap(head, [id = r.userID] { gUI::playerInfo(id); });
                auto name = gUI::label(row.get(), {.name = "txtName",
                                                   .text = r.nickName + "（" + m()->getPositionName(r.position) + "）",
                                                   .x = -160, .y = -h / 2 + 30, .size = 26,
                                                   .colour = r.userID == me ? "deepYellow" : "blue1"});
                if (r.buildID > 0) {
                    // The tip follows the measured width of the name, so the name must be created
                    // first. A name 200 wide puts the tip at -160 + 200 + 40 = 80.
                    auto tip = fix::newImage(row.get(), art("tip/build/tip" + std::to_string(r.buildID) + ".png"),
                                             name->x + name->width() + 40, name->y);
                    tip->name = "imgBuildTip";
                }
                const std::pair<const char*, std::string> lines[] = {
                    {"势力：", numlib::Y(r.influence)},
                    {"官品：", userModel::getOfficeName(r.officeLV)},
                    {"贡献：", std::to_string(r.contribution) + "/" + std::to_string(r.contributionAll)},
                    {"登录时间：",
                     timelib::allianceParseToCn(static_cast<double>(timelib::getCurTime() - r.lastLogin)) + "前"},
                    {"VX：", a.VX}};
                // The VX line is last in the table, so stopping at four leaves it out. Offsets
                // start from the row's top: in a plain row the lines sit at -35, -1, 33 and 67, in
                // the tall one at -45 down to 91.
                for (std::size_t i = 0; i < (vx ? 5u : 4u); ++i)
                    gUI::segments(row.get(), {.name = "gLine" + std::to_string(i + 1), .x = -160,
                                              .y = -h / 2 + 70 + 34.0 * static_cast<double>(i), .size = 22,
                                              .colour = "white"},
                                  {{lines[i].first}, {lines[i].second, kGreen}});
                // A smaller number is a higher position. A player at 2 gets the button on rows at
                // 3 and 4, but not on equals, which also rules out the player's own row.
                if (r.position > own && m()->rights().isChangeInfo)
                    textButton(row.get(), "btnPosition", "职位变更", 200, 50,
                               owned([this, id = r.userID, self] {
                                   // The popup gets a callback that looks the redraw function up
                                   // through the weak pointer, so it does nothing once the members
                                   // dialog has let go of it.
                                   openPosition(id, [self] {
                                       if (auto f = self.lock()) (*f)();
                                   });
                               }), 160);
                y += h + 20;
                first = false;
            }
        })));
        (*redraw)();
    }));
}

// Shows the positions a member can be given, plus the expel button. The body is drawn by a stored
// closure that runs again after an appointment, so the marks and the disabled choices follow the
// new state. The redraw argument refreshes the member list underneath and may be empty.
void allianceView::openPosition(int64_t userID, std::function<void()> redraw) {
    const auto* found = [&]() -> const allianceViewModel::MemberRow* {
        for (const auto& r : m()->data.members)
            if (r.userID == userID) return &r;
        return nullptr;
    }();
    // A member who is no longer in the list opens no popup at all.
    if (!found) return;
    auto box = openBox({.parent = main(), .owner = owner(), .name = "position", .width = 480, .height = 620,
                        .title = "职位变更"});
    auto dialog = box.dialog;
    auto* p = box.panel;
    auto body = ui::newGroup(p);
    body->name = "gChoices";
    auto draw = dialog->keep(std::make_shared<std::function<void()>>());
    *draw = dialog->bind(owned(life::with(body, [this, userID, redraw, self = std::weak_ptr(draw),
                                                 dialog = std::weak_ptr(dialog)](ui::Group& bodyGroup) {
        const auto g = std::static_pointer_cast<ui::Group>(bodyGroup.shared_from_this());
        common::cleanGroups(g, 0);
        // The member is looked up afresh at each draw, as an appointment changes the position and
        // a reload may move the records. If the member has gone, the body stays empty, for it was
        // cleaned just above.
        const allianceViewModel::MemberRow* r = nullptr;
        for (const auto& row : m()->data.members)
            if (row.userID == userID) r = &row;
        if (!r) return;
        // The handlers below take this copy, not the pointer, because they run later, when
        // data.members may hold other records.
        const auto member = *r;
        const int64_t own = m()->data.allianceInfo.position;
        // The choices depend on how many members hold positions 2 and 3 now and on the caps of the
        // alliance's level, so they are worked out again at each draw.
        const auto choices = rules::positionChoices(own, member.position, m()->countOf(2), m()->countOf(3),
                                                    m()->caps());
        double y = -180;
        for (const auto& c : choices) {
            // The button is made without a handler; an enabled choice gets its own below, which
            // therefore plays the button sound itself.
            auto b = textButton(g.get(), "btnPosition" + std::to_string(c.position), c.label, 0, y, nullptr, 300);
            if (c.current)
                gUI::label(g.get(), {.name = "txtCurrent", .text = "当前职位", .x = 170, .y = y, .size = 18,
                                     .colour = "red"});
            if (!c.enabled) {
                // A choice that can't be taken is greyed and also made deaf to touches, and it has
                // no release handler either.
                gColor::setGray(b.get());
                b->btn->isHitTestable = false;
            } else
                b->btn->_onRelease = owned([this, member, own, p = c.position, redraw, self, dialog](const engine::Event&) {
                    gMusic::playEffect("button");
                    // The refusal is worked out at the press, from the target position, the
                    // player's own position and the contribution that position needs. A refusal is
                    // shown as a toast and no request is sent.
                    if (auto why = rules::appointRefusal(p, own, m()->needOf(p), member.contributionAll))
                        return void(gUI::toast(*why));
                    m()->reqPosition(member.userID, p, owned([this, p, redraw, self, dialog] {
                        // The popup redraws as soon as the answer comes, ahead of the notice. The
                        // member list and the main view wait until the player presses OK, and then
                        // this dialog closes at once.
                        if (auto f = self.lock()) (*f)();
                        gUI::showTextOption({.texts = {"已任命为" + m()->getPositionName(p)},
                                             .okListener = owned([this, redraw, dialog] {
                                                 if (redraw) redraw();
                                                 refresh();
                                                 if (auto d = dialog.lock()) d->closeNow();
                                             }),
                                             .showType = 2});
                    }));
                });
            // Each choice takes 110, and the expel button uses the y left after the last one.
            // Three choices sit at -180, -70 and 40, which puts the expel button at 150.
            y += 110;
        }
        textButton(g.get(), "btnExpel", "逐出联盟", 0, y, owned([this, member, own, redraw, dialog] {
                       // The right to expel is checked before the question is asked, so a player
                       // who may not do it sees the reason and no confirmation.
                       if (auto why = rules::expelRefusal(member.position, own)) return void(gUI::toast(*why));
                       gUI::showTextOption({.texts = {"是否将其逐出联盟？"},
                                            .okListener = owned([this, member, redraw, dialog] {
                                                m()->reqOut(member.userID, owned([this, redraw, dialog] {
                                                    // The member list is redrawn first. The main view is
                                                    // refreshed from the dialog's close callback, and
                                                    // not before closing has been asked for.
                                                    if (redraw) redraw();
                                                    const auto done = owned([this] { refresh(); });
                                                    if (auto d = dialog.lock()) d->close(done);
                                                }));
                                            })});
                   }), 300);
    })));
    (*draw)();
}

namespace {

// A build's row: its picture, name, cost and effect.
void drawBuildRow(engine::Group* row, const eco::BuildRow& r) {
    fix::newImageRect(row, "assets/image/box/box92.png", 610, 185)->name = "imgRow";
    // Builds priced in ingots have a picture of their own, chosen by build ID. The others show the
    // item they cost, as an icon that can't be tapped.
    const bool ingots = eco::pricedInIngots(r.buildID);
    if (ingots) fix::newImage(row, art("other/gold" + std::to_string(r.buildID) + ".png"), -220, 0)->name = "imgBuild";
    else {
        auto icon = gUI::createIconWithNumNotTap(r.cost);
        icon->name = "imgBuild";
        row->insert(icon);
        icon->x = -220;
    }
    gUI::label(row, {.name = "txtName", .text = r.buildName, .x = -130, .y = -55, .size = 26,
                           .colour = "orange"});
    gUI::label(row, {.name = "txtCost", .text = "费用：" + eco::buildCostText(r), .x = -130, .y = -10,
                           .size = 22, .colour = "white"});
    gUI::label(row, {.name = "txtEffect", .text = "效果：" + gFunc::getAwardToStr(r.reward), .x = -130,
                           .y = 35, .size = 22, .colour = "white", .width = 300});
}

}  // namespace

// ---- The daily build ----

void allianceView::openBuild() {
    // The rows are built once. A buildID of 0 means nothing is built yet, and each row then gets a
    // button; otherwise there are no buttons and the row matching buildID shows its mark. A
    // successful build changes the open rows in place instead of drawing the list again.
    auto box = openBox({.parent = main(), .owner = owner(), .name = "build", .width = 660, .height = 1000,
                        .title = "联盟建设"});
    auto dialog = box.dialog;
    auto* p = box.panel;
    auto head = ui::newGroup(p);
    head->name = "gGold";
    head->y = -430;
    fix::newImage(head.get(), "assets/image/res/4.png", -60, 0)->xScale = 0.6;
    auto gold = gUI::label(head.get(), {.name = "txtGold", .text = std::to_string(userModel::data.gold), .x = -20,
                                        .size = 26, .colour = kInk});
    const auto rows = eco::buildRows();
    auto list = column(p, "listBuild", 620, 820, 20);
    auto content = list;
    const int64_t built = m()->data.allianceInfo.buildID;
    // All button handlers share this one list, which is still being filled while they are made, so
    // a build in one row can hide the buttons of every row. The entries are weak because the
    // handlers own the list: strong ones would close a cycle from button to handler to list and
    // back.
    auto buttons = dialog->keep(std::make_shared<std::vector<std::weak_ptr<gUI::CommonButton>>>());
    double y = 0;
    for (const auto& r : rows) {
        const int64_t i = r.buildID;
        auto row = ui::newGroup(content.get());
        row->name = "build" + std::to_string(i);
        row->x = 310;
        // Rows are 185 high with a step of 195, which leaves 10 between them; the centres fall at
        // 95, 290, 485 and so on.
        row->y = y + 95;
        drawBuildRow(row.get(), r);
        auto done = gUI::label(row.get(), {.name = "txtBuilt", .text = "已建设", .x = 210, .size = 30, .colour = "red",
                                           .anchorX = 0.5});
        done->isVisible = built == i;
        if (built == 0) {
            // An award is an indexed record with its amount at index 3. The label is put in the
            // row itself, at the place where the button was.
            const auto showGain = life::with(row, [](engine::Group& built, const auto& e) {
                auto t = gUI::label(&built, {.name = "txtGain",
                                             .text = userModel::getFormatName(e) + "+" + std::to_string(e[3]),
                                             .x = 210, .size = 24, .colour = kGreen, .anchorX = 0.5});
                animations::upToDisappera(t);
            });
            // Reads the gold when called, so it shows the balance as it stands after the build's
            // answer.
            const auto showGold = life::with(gold, [](engine::Text& g) { g.setText(std::to_string(userModel::data.gold)); });
            // The mark is made visible and its animation started; the gold, the main view and the
            // notices are then updated without waiting for it. The rewards wait for the animation
            // to end.
            const auto stamp = life::with(done, [this, r, showGain, showGold](engine::Text& seal) {
                seal.isVisible = true;
                animations::seal(seal.shared_from_this(),
                                 {.onComplete = owned([this, r, showGain] {
                                      gMusic::playEffect("seal");
                                      int k = 0;
                                      for (const auto& e : r.reward) {
                                          ++k;
                                          // The gains share one spot, so they are spaced in time:
                                          // k starts at 1, and three rewards appear 300, 600 and
                                          // 900 ms after the seal lands. Each timer copies its own
                                          // reward, as the loop's reference is gone by then.
                                          timelib::after(300.0 * k, owner(), [e, showGain] {
                                              gMusic::playEffect("get1");
                                              showGain(e);
                                          });
                                      }
                                  })});
                showGold();
                refresh();
                refreshNotice();
            });
            // Nothing on the screen changes until the answer comes. Then the buttons of all rows
            // go, and the mark takes the place of the pressed one.
            const auto send = owned([this, r, buttons, stamp] {
                m()->reqBuild(r.buildID, owned([buttons, stamp] {
                    for (const auto& b : *buttons)
                        if (auto x = b.lock()) x->isVisible = false;
                    stamp();
                }));
            });
            auto b = textButton(row.get(), "btnBuild", "建设", 210, 0, dialog->bind([r, send] {
                                    // A build paid in ingots is sent at once, with no question and
                                    // no check of the balance here.
                                    if (eco::pricedInIngots(r.buildID)) return send();
                                    gUI::showTextOption({.texts = {"是否消耗" + userModel::getFormatName(r.cost) +
                                                                   "x1进行建设"},
                                                         .okListener = [r, send] {
                                                             // The item count is read when OK is pressed, not
                                                             // when the question opens. A build takes a single
                                                             // item, so having more than zero is enough.
                                                             if (userModel::getCurNumber(r.cost) <= 0)
                                                                 return void(gUI::toast("道具不足！"));
                                                             send();
                                                         }});
                                }), 150);
            buttons->push_back(b);
        }
        y += 195;
    }
}

// ---- The exchange shop ----

namespace {

// The gain rises from the button above every cell (the list clips its cells), and goes once it
// has risen.
template <class Reward>
void riseOver(engine::Group& top, const engine::DisplayObject& button, const Reward& reward) {
    // The button's centre is taken in content coordinates and turned into the panel's own below.
    // The cell may have been scrolled, so a fixed offset from the cell would miss the button.
    const auto at = button.contentBounds().center();
    auto fx = gUI::createAwardFullEffect(userModel::AwardList{reward});
    // No effect for this reward means nothing to show, and the exchange itself is already done.
    if (!fx) return;
    fx->name = "gGain";
    top.insert(fx);
    const auto local = top.contentToLocal(at.x, at.y);
    fx->x = local.x;
    fx->y = local.y;
    // The effect is taken down by this timer 1500 ms after it appears; otherwise one would stay on
    // the panel after each exchange.
    timelib::after(kGainMs, fx, life::with(fx, [](ui::Group& f) { f.removeSelf(); }));
}

// A cell of a level to come: a cover that takes every tap, the level it opens at and the hints.
void coverLocked(engine::Group* cell, int64_t lv) {
    // The cover is as large as the cell's box, 200 by 270. The digits and hints are inserted after
    // it so that they are drawn above the dark layer.
    auto cover = std::make_shared<engine::Rect>(200, 270);
    cover->name = "imgLocked";
    cell->insert(cover);
    gColor::setColorT(cover, {0, 0, 0, 1});
    cover->alpha = 0.8;
    cover->addEventListener("tap", [](engine::Event&) { return true; });
    cover->addEventListener("touch", [](engine::Event&) { return true; });
    auto digits = gUI::createNumImg({.num = lv, .imgType = 31, .parent = cell});
    digits->name = "gLevel";
    // The digits are shifted left by half their width and 30 more, to leave room for the hint at
    // 40. Digits 40 wide go to x = -50.
    digits->x = -digits->width() / 2 - 30;
    fix::newImage(cell, art("tip/tip6.png"), 40, 0)->name = "imgLockHint";
    fix::newImage(cell, art("tip/tip5.png"), 0, 50)->name = "imgLockHint2";
}

}  // namespace

// Lists the goods of the present level, followed by locked ones of a level to come. The box has no
// close control of its own, because closing here must also refresh the main view; the button at
// the end does both.
void allianceView::openShop() {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "shop", .width = 660, .height = 1000,
                        .title = "联盟商店", .maskAlpha = 0.5, .closable = false});
    auto dialog = box.dialog;
    auto* p = box.panel;
    // Kept as a function so that the same text serves the first drawing and each update after an
    // exchange, with the contribution read anew.
    const auto own = [] {
        const auto& a = userModel::data.alliance;
        return "个人贡献：" + std::to_string(a.contribution) + "/" + std::to_string(a.contributionAll);
    };
    auto line = gUI::label(p, {.name = "txtContribution", .text = own(), .x = -290, .y = -430, .size = 24,
                               .colour = kInk});
    const auto lists = m()->getExchange();
    // The flag tells whether the cell is locked. Open goods are added first, so they fill the grid
    // before the locked ones.
    std::vector<std::pair<eco::ExchangeRow, bool>> cells;
    for (const auto& r : lists.own) cells.emplace_back(r, false);
    for (const auto& r : lists.next) cells.emplace_back(r, true);
    auto list = column(p, "listShop", 630, 840, 20);
    auto content = list;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& [r, locked] = cells[k];
        auto cell = ui::newGroup(content.get());
        cell->name = "cell" + std::to_string(r.exchangeID);
        cell->x = 105 + 210.0 * static_cast<double>(k % 3);
        cell->y = 135 + 280.0 * static_cast<double>(k / 3);
        fix::newImageRect(cell.get(), "assets/image/box/box92.png", 200, 270)->name = "imgCell";
        gUI::label(cell.get(), {.name = "txtName", .text = userModel::getFormatName(r.reward), .y = -110, .size = 22,
                                .colour = "orange", .anchorX = 0.5});
        // A locked cell's cover takes every tap: its icon shows the award without details.
        auto icon = locked ? gUI::createIconWithNumNotTap(r.reward) : gUI::createIconWithNum(r.reward);
        icon->name = "icon";
        cell->insert(icon);
        icon->y = -35;
        if (auto n = icon->findChild("txtNum")) n->isVisible = false;
        gUI::label(cell.get(), {.name = "txtPrice", .text = std::to_string(r.contribution) + "贡献", .y = 45,
                                .size = 22, .colour = "white", .anchorX = 0.5});
        auto dot = ui::newGroup(cell.get());
        dot->name = "gRemaining";
        dot->x = 45;
        dot->y = -75;
        fix::newImage(dot.get(), "assets/image/other/red.png");
        auto left = gUI::label(dot.get(), {.name = "txtRemaining", .size = 18, .colour = "white", .anchorX = 0.5});
        // The cell's parts stand while the cell does.
        const auto show = life::with(dot, left, icon, [this, r, locked](ui::Group& d, engine::Text& t, engine::DisplayObject& i) {
            const int64_t n = m()->remainingOf(r);
            d.isVisible = !locked && n > 0;
            t.setText(std::to_string(n));
            if (n <= 0) gColor::setGray(&i);
        });
        show();
        auto b = textButton(cell.get(), "btnExchange", "兑换", 0, 100, nullptr, 150);
        b->isVisible = !locked;  // under the cover it could never be pressed
        // The panel is passed along with the cell, since the gain has to be put outside the
        // clipped list. The button is found by name when the gain is due.
        const auto rise = life::with(cell, *p, [reward = r.reward](ui::Group& c, engine::Group& top) {
            if (auto button = c.findChild("btnExchange")) riseOver(top, *button, reward);
        });
        b->btn->_onRelease = dialog->bind(owned([this, r, show, line = std::weak_ptr(line), own, rise](const engine::Event&) {
            gMusic::playEffect("button");
            // The remaining number is checked at each press, because earlier exchanges in this
            // same dialog may have used it up.
            if (m()->remainingOf(r) <= 0) return void(gUI::toast("已无可兑换次数！"));
            m()->reqExchange(r, owned([show, line, own, rise] {
                show();
                if (auto t = line.lock()) t->setText(own());
                rise();
            }));
        }));
        // This comes last so that the cover lies over the name, icon and price already in the
        // cell.
        if (locked) coverLocked(cell.get(), r.lv);
    }
    auto close = gUI::closeButton(p, 300, -470);
    close->name = "btnCloseShop";
    close->_onRelease = dialog->bind(owned(life::with(dialog, [this](gUI::Dialog& d, const engine::Event&) {
        gMusic::playEffect("button");
        refresh();
        d.close();
    })));
}

}  // namespace scene::map
