// The visit view: who argued against the player's servants, the enemies to take revenge on, and
// the hunt of a player by number with its own servant picker.
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/propModel.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/yamenParts.h"
#include "scene/map/yamenTexts.h"
#include "scene/map/yamenView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/group.h"
#include "ui/module/inputField.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"
#include "tools/life.h"

namespace scene::map {

namespace {

// Prop id of the warrant: the hunt picker shows its held count and checks it again before asking
// for a battle.
constexpr int64_t kWarrant = 115;

// Gives null once the dialog is gone. Taps and replies can come after the view has closed, so the
// code here locks the weak pointer each time it needs the dialog and gives up quietly on null.
std::shared_ptr<gUI::Dialog> dialogOf(const std::weak_ptr<engine::Group>& weak) {
    return std::dynamic_pointer_cast<gUI::Dialog>(weak.lock());
}

// The number of a row's position on its badge (gBadge of the row layouts), drawn in the list style.
void positionBadge(engine::Group& badge, int k) {
    // The same badge may be filled again for another position, so the former digits are found by
    // name and removed; without this the numbers would lie on top of each other.
    if (auto old = badge.findChild("imgPos")) old->removeSelf();
    auto digits = gUI::createNumImg({.num = std::int64_t{k}, .imgType = 10, .parent = &badge});
    digits->name = "imgPos";
    // Moves the digits left by half their width: a number 40 wide is put at -20, and a wider one
    // moves further.
    digits->x = -digits->width() / 2;
}

// A defence record (assets/json/yamen/defenceRow.json, 180 high); a streak of more than two adds a
// line and 40 points (defenceStreakRow.json). Rows grow from the top of their cells.
struct DefenceRowNodes : ui::Nodes {
    // The strings name nodes of the row layout, so a node renamed there has to be renamed here
    // too.
    ui::Node<engine::Group> gBadge{this, "gBadge"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Group> gAccount{this, "gAccount"};
    ui::Node<engine::Group> gScore{this, "gScore"};
};
// Derived from the plain row so that fillDefence can fill the shared nodes of both kinds; only the
// streak line is extra.
struct DefenceStreakRowNodes : DefenceRowNodes {
    ui::Node<engine::Text> txtStreak{this, "txtStreak"};
};

// Fills the part that both row kinds share. The name comes in ready-made, because how it reads
// depends on the view (see shownNames).
void fillDefence(DefenceRowNodes& n, const yamen::Defence& r, const std::string& name, int k) {
    positionBadge(*n.gBadge.get(), k);
    n.txtName->setText(name);
    n.txtTime->setText(yamenViewModel::getVisitTime(r.time));
    // Text is added to these two groups as new children, so a row filled a second time must be
    // emptied first.
    common::cleanGroups(n.gAccount.get(), 0);
    common::cleanGroups(n.gScore.get(), 0);
    gUI::wrappedText(n.gAccount.get().get(), {.name = "txtAccount", .size = 26, .colour = "pinkGray", .width = 560},
                     yamen::defenceAccount(r));
    gUI::segments(n.gScore.get().get(), {.name = "txtScore", .size = 24}, yamen::defenceScore(r));
}

// An enemy (assets/json/yamen/enemyRow.json): the revenge button is built into gAction.
struct EnemyRowNodes : ui::Nodes {
    ui::Node<engine::Group> gBadge{this, "gBadge"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Text> txtOffice{this, "txtOffice"};
    ui::Node<engine::Text> txtInfluence{this, "txtInfluence"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};

}  // namespace

// Builds the frame, the tabs and an empty gContent group that showVisitTab fills. The lists are
// read from the model as it stands; nothing here asks the server, so reqVisit's data has to be
// there already.
std::shared_ptr<engine::Group> yamenView::createVisitView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "visitView", .maskAlpha = 0.6, .owner = owner()});
    // Stored before the first showVisitTab, which reaches the dialog only through visit_.
    visit_ = dialog;
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/bg/yamen/yamen_visitBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/bg/yamen/yamen_inner.png", 0, 40)->name = "imgInner";
    fix::newImage(p, "assets/image/title/yamen_visit.png", 0, -450)->name = "imgTitle";
    auto content = ui::newGroup(p);
    content->name = "gContent";
    // The hunt tab is offered only when it is open to the player. It has to stay last, since
    // positions are tab numbers and showVisitTab ties 3 to the hunt.
    const std::vector<std::string> labels = userModel::data.isOpenYamenChase == 0
                                                ? std::vector<std::string>{"防守消息", "仇人"}
                                                : std::vector<std::string>{"防守消息", "仇人", "追杀"};
    // Centres the tabs around 0 at steps of 180: two of them stand at -90 and 90, three at -180, 0
    // and 180.
    const double first = -180.0 * static_cast<double>(labels.size() - 1) / 2;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        auto tab = ui::newGroup(p);
        tab->name = "tab" + std::to_string(k + 1);
        tab->x = first + 180.0 * static_cast<double>(k);
        tab->y = -370;
        // Counted from 1 to agree with the node names and with showVisitTab, and copied into the
        // tap handler because k changes as the loop goes on.
        const int position = static_cast<int>(k + 1);
        fix::newImage(tab.get(), "assets/image/button/yamen_tab.png")->name = "imgTab";
        // Lies over the plain picture and stays hidden until showVisitTab selects the tab.
        auto chosen = fix::newImage(tab.get(), "assets/image/button/yamen_tab_on.png");
        chosen->name = "imgChosen";
        chosen->isVisible = false;
        gFunc::setTap(tab, owned([this, position] {
            gMusic::playEffect("button");
            showVisitTab(position);
        }));
        gUI::outlined(tab.get(), {.name = "txtName", .text = labels[k], .size = 26, .colour = "lightWhite", .anchorX = 0.5});
    }
    dialog->closeOn(gUI::closeButton(p, 340, -460));
    showVisitTab(1);
    return dialog;
}

// Throws the old content away and builds the chosen tab anew, so a number typed on the hunt tab
// and its card are lost on each switch. Tapping the current tab rebuilds it as well.
void yamenView::showVisitTab(int tab) {
    auto dialog = dialogOf(visit_);
    if (!dialog) return;
    auto* p = dialog->panel.get();
    auto content = std::dynamic_pointer_cast<engine::Group>(p->findPath("gContent"));
    if (!content) return;
    common::cleanGroups(content, 0);
    // Always tries three tabs; when the hunt tab was not made its path finds nothing and is
    // skipped.
    for (int k = 1; k <= 3; ++k)
        if (auto chosen = p->findPath("tab" + std::to_string(k) + "/imgChosen")) chosen->isVisible = k == tab;
    if (tab == 1) buildDefence(content.get());
    if (tab == 2) buildEnemies(content.get());
    if (tab == 3) buildHunt(content.get());
}

// Gives the name to show for each row, in the order of the rows, so callers use one index for
// both. The opponent's score is added when showsOpponentScore says so; otherwise opponentName
// decides the form. It serves enemies and defence records alike, needing just name and score. As
// the body stands in this source file, other files cannot instantiate it.
template <class Row>
std::vector<std::string> yamenView::shownNames(const std::vector<Row>& rows) const {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(showsOpponentScore() ? r.name + " (衙门分数：" + numlib::toText(r.score) + ")" : opponentName(r.name));
    return out;
}

void yamenView::buildDefence(engine::Group* g) {
    // A copy, not a reference: the row callbacks keep it, so a later reqVisit that refills the
    // model cannot shift or shorten the rows of a list on screen.
    const auto rows = m()->getDefendListTimes();
    if (rows.empty()) {
        gUI::label(g, {.name = "txtEmpty", .text = "暂无防守信息", .y = 40, .size = 38, .anchorX = 0.5});
        return;
    }
    // One rule decides both the height and the layout of a row, so the two cannot disagree. k
    // counts from 1: a streak of 3 gives the 220-high row with the extra line, a streak of 2 the
    // plain one of 180.
    const auto streaks = [rows](int k) { return rows[static_cast<std::size_t>(k - 1)].streak > 2; };
    // Worked out before the list is made, so the row callbacks hold only copies and no pointer to
    // the view.
    const auto names = shownNames(rows);
    const auto fill = [rows, names](DefenceRowNodes& n, int k) {
        fillDefence(n, rows[static_cast<std::size_t>(k - 1)], names[static_cast<std::size_t>(k - 1)], k);
    };
    // kindOf answers a position in kinds counted from 1, so the order of the two templates must
    // stay plain first, streak second.
    auto list = ui::newListView(
        {.name = "defenceList", .width = 660, .height = 780, .count = static_cast<int>(rows.size()), .rowName = "defence",
         .heightOf = [streaks](int k) { return streaks(k) ? 220.0 : 180.0; }},
        ui::RowKinds{.kinds = {ui::RowTemplate<DefenceRowNodes>{"assets/json/yamen/defenceRow.json",
                                                                [fill](ui::Row<DefenceRowNodes>& row, int k) { fill(row.nodes, k); }},
                               ui::RowTemplate<DefenceStreakRowNodes>{
                                   "assets/json/yamen/defenceStreakRow.json",
                                   [fill, rows](ui::Row<DefenceStreakRowNodes>& row, int k) {
                                       fill(row.nodes, k);
                                       row.nodes.txtStreak->setText("完成了" + numlib::toText(rows[static_cast<std::size_t>(k - 1)].streak) + "连杀");
                                   }}},
                     .kindOf = [streaks](int k) { return streaks(k) ? 2 : 1; }});
    g->insert(list);
    list->y = 60;
}

// Works like the defence list with a single row kind, but its callback uses the view for the
// button and is therefore wrapped in owned.
void yamenView::buildEnemies(engine::Group* g) {
    const auto rows = m()->getEnemyListTimes();
    if (rows.empty()) {
        gUI::label(g, {.name = "txtEmpty", .text = "暂无仇人信息", .y = 40, .size = 38, .anchorX = 0.5});
        return;
    }
    auto list = ui::newListView({.name = "enemyList", .width = 660, .height = 780, .cellHeight = 150,
                                 .count = static_cast<int>(rows.size()), .rowName = "enemy"},
                                ui::RowTemplate<EnemyRowNodes>{"assets/json/yamen/enemyRow.json",
                                                               owned([this, rows, names = shownNames(rows)](ui::Row<EnemyRowNodes>& row, int k) {
                                                                   const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                                                   auto& n = row.nodes;
                                                                   positionBadge(*n.gBadge.get(), k);
                                                                   n.txtName->setText(names[static_cast<std::size_t>(k - 1)]);
                                                                   n.txtTime->setText(yamenViewModel::getVisitTime(r.time));
                                                                   n.txtOffice->setText("官品：" + userModel::getOfficeName(r.officeLV));
                                                                   n.txtInfluence->setText("势力：" + numlib::toText(r.influence));
                                                                   // A reused row would otherwise keep the button of
                                                                   // the enemy it showed before, which carries that
                                                                   // enemy's user id.
                                                                   common::cleanGroups(n.gAction.get(), 0);
                                                                   // While battles are closed the enemy is still
                                                                   // listed, only without a button.
                                                                   if (battlesOpen()) revengeButton(n.gAction.get().get(), r.userID);
                                                               })});
    g->insert(list);
    list->y = 60;
}

// Leads from the tap through the servant picker to reqReady, and from there to the battle view.
// The enemy's id is copied into each step, because the row may show someone else by the time the
// player has chosen.
void yamenView::revengeButton(engine::Group* g, int64_t id) {
    gUI::button({.parent = g, .name = "btnRevenge", .image = "assets/image/button/yamen_revenge.png", .text = "复仇", .size = 26,
                 .onRelease = owned([this, id](const engine::Event&) {
                     // Checked before the picker opens to spare the player a useless choice;
                     // reqReady checks again when the servant has been picked.
                     if (m()->data.haveAccept == 1) {
                         gUI::toast("已有门客正在战斗中！");
                         return;
                     }
                     auto dialog = dialogOf(visit_);
                     if (!dialog) return;
                     createServantPicker(dialog.get(),
                                         owned([this, id](int64_t servantID) {
                                             m()->reqReady({.fightType = yamen::kRevenge, .enemyUserID = id, .servantID = servantID},
                                                           owned([this] {
                                                               // Runs once the server has accepted the battle, so a
                                                               // refused start leaves the visit view open. The
                                                               // dialog is looked up again because it may have been
                                                               // closed while the request was under way.
                                                               if (auto d = dialogOf(visit_)) d->closeNow();
                                                               preFightView();
                                                           }));
                                         }),
                                         2);
                 })});
}

// Lays out the number field, the empty card that refreshRole fills, and the hunt button. The
// looked-up data lives in the model, while lookedUp_ tells whether it belongs to the search made
// in this tab.
void yamenView::buildHunt(engine::Group* g) {
    // The model's chaseInfo lasts between visits. Without this reset the button would accept a
    // target from an earlier search although the card is empty.
    lookedUp_ = 0;
    auto hunt = ui::newGroup(g);
    hunt->name = "gHunt";
    gUI::label(hunt.get(), {.name = "txtNote", .text = "*被追杀者将被扣除双倍衙门分数", .y = -300, .size = 22, .colour = "red",
                            .anchorX = 0.5});
    fix::newImage(hunt.get(), "assets/image/title/yamen_huntLabel1.png", 0, -250)->name = "imgLabel1";
    fix::newImage(hunt.get(), "assets/image/bg/yamen/yamen_inputFrame.png", -60, -180)->name = "imgInputFrame";
    auto input = ui::newInputField({.width = 480, .height = 55, .x = -60, .y = -180, .textColor = {1, 0.95, 0.85, 1},
                                    .holder = "请输入玩家编号", .holderColor = {0.75, 0.7, 0.62, 1}, .align = "center",
                                    .size = 30});
    input->name = "inputHunt";
    hunt->insert(input);
    gUI::button({.parent = hunt.get(), .name = "btnQuery", .text = "查询", .size = 26, .x = 250, .y = -180,
                 .onRelease = owned(life::with(input, [this](ui::InputField& in, const engine::Event&) {
                     gMusic::playEffect("button");
                     engine::widget::setKeyboardFocus(nullptr);
                     query(in.text());
                 }))});
    fix::newImage(hunt.get(), "assets/image/title/yamen_huntLabel2.png", 0, -115)->name = "imgLabel2";
    // Stays empty until a lookup succeeds. refreshRole finds it by path, so the names gContent,
    // gHunt and huntCard have to match the path there.
    auto card = ui::newGroup(hunt.get());
    card->name = "huntCard";
    // While battles are closed a player can still be looked up, but not hunted.
    if (battlesOpen()) {
        gUI::button({.parent = hunt.get(), .name = "btnHunt", .text = "追杀", .size = 26, .x = 0, .y = 400,
                     .onRelease = owned([this](const engine::Event&) {
                         gMusic::playEffect("button");
                         engine::widget::setKeyboardFocus(nullptr);
                         // Both are needed: lookedUp_ is the number that will be sent, chaseInfo
                         // supplies the name shown in the picker.
                         if (lookedUp_ == 0 || !m()->data.chaseInfo) {
                             gUI::toast("请输入玩家编号");
                             return;
                         }
                         createHuntPicker(m()->data.chaseInfo->name, lookedUp_);
                     })});
    }
}

// Checks the typed text and looks the player up. The target changes only when the reply has come,
// so during a request, or after a refused one, the card and the hunt button still agree on the
// former player.
void yamenView::query(const std::string& typed) {
    const auto input = yamen::checkHuntInput(typed, userModel::data.userID);
    if (!input.number) {
        gUI::toast(input.refusal);
        // Typing the own number only shows the toast and keeps the present target; any other
        // refusal clears the card and the target. The test compares the message itself, so the
        // wording here must stay identical to the one checkHuntInput returns.
        if (input.refusal != "追杀对象不能为自己") {
            refreshRole(false);
            lookedUp_ = 0;
        }
        return;
    }
    const int64_t number = *input.number;
    // The card already shows this player, so no request is spent.
    if (number == lookedUp_) return;
    // By now reqEnemy has stored the reply in chaseInfo, which refreshRole draws. Card and number
    // are set in the same completion, so if two lookups overlap, the reply that comes last decides
    // both.
    m()->reqEnemy(number, owned([this, number] {
        refreshRole(true);
        lookedUp_ = number;
    }));
}

// Empties the card and, when show is set and a target is held, draws it again: figure on the left;
// title or stamp, name and four figures on the right. With false it just clears, leaving the
// model's chaseInfo as it is.
void yamenView::refreshRole(bool show) {
    auto dialog = dialogOf(visit_);
    if (!dialog) return;
    auto card = std::dynamic_pointer_cast<engine::Group>(dialog->panel->findPath("gContent/gHunt/huntCard"));
    if (!card) return;
    common::cleanGroups(card, 0);
    const auto& target = m()->data.chaseInfo;
    if (!show || !target) return;
    fix::newImage(card.get(), "assets/image/bg/yamen/yamen_cardBg.png", 0, 155)->name = "imgCardBg";
    auto frame = ui::newGroup(card.get());
    frame->name = "gFigure";
    frame->x = -150;
    frame->y = 150;
    auto body = userModel::createBody(target->figureID, target->officeLV, target->honor);
    if (body) {
        frame->insert(body);
        body->name = "imgBody";
        // Shrinks tall figures to 450 and never exceeds 0.9: a height of 600 gives 0.75, a height
        // of 400 stays at 0.9. A height of 0 skips the division.
        const double fit = body->height() > 0 ? std::min(0.9, 450 / body->height()) : 0.9;
        body->xScale = body->yScale = fit;
        // Keeps y plus half the scaled height at 200, so figures of different sizes share that
        // line: height 600 at 0.75 gives -25, height 400 at 0.9 gives 20.
        body->y = -body->height() * fit / 2 + 200;
    }
    // An honour title takes precedence. The office stamp is drawn at the same spot, so it appears
    // only when there is no title path.
    if (auto path = yamen::huntTitlePath(target->honor)) {
        fix::newImage(card.get(), *path, 140, 20)->name = "imgTitle";
    } else if (auto stamp = userModel::createOfficeStamp(target->officeLV)) {
        card->insert(stamp);
        stamp->name = "imgStamp";
        stamp->xScale = stamp->yScale = 0.7;
        stamp->x = 140;
        stamp->y = 20;
    }
    fix::newImage(card.get(), "assets/image/bg/yamen/yamen_namePlate.png", 140, 100)->name = "imgPlate";
    gUI::label(card.get(), {.name = "txtName", .text = target->name, .x = 140, .y = 100, .size = 26, .colour = "yellow",
                            .anchorX = 0.5});
    fix::newImage(card.get(), "assets/image/bg/yamen/yamen_infoBar.png", 140, 225)->name = "imgBar";
    // Captures by reference, which is fine since it is used only before this function returns.
    auto entry = [&](const std::string& name, const std::string& label, int64_t value, double x, double y) {
        gUI::segments(card.get(), {.name = name, .x = x, .y = y, .size = 24}, {label, {numlib::toText(value), "green"}});
    };
    entry("txtInfluence", "势力：", target->influence, -40, 200);
    entry("txtServants", "门客数量：", target->servants, -40, 250);
    entry("txtScore", "衙门分数：", target->score, 150, 200);
    entry("txtRank", "分数排行：", target->rank, 150, 250);
    // Called last, when the card is complete, so additions come after the nodes above.
    decorateHuntCard(card.get());
}

// Lists the player's servants for a hunt of userID. The name is only displayed; the number is what
// goes into the request.
void yamenView::createHuntPicker(const std::string& name, int64_t userID) {
    auto visit = dialogOf(visit_);
    if (!visit) return;
    auto picker = yamen::pickerDialog(visit.get(), "huntPicker", "assets/image/title/yamen_hunt.png");
    auto* box = picker->panel.get();
    gUI::segments(box, {.name = "txtTarget", .x = -320, .y = -380, .size = 24}, {"追杀对象：", {name, "orange"}});
    const auto warrant = propModel::heldRecord(static_cast<int>(kWarrant));
    gUI::segments(box, {.name = "txtWarrant", .x = 320, .y = -380, .size = 24, .anchorX = 1},
                  {"追杀令：", {numlib::toText(warrant.number), "green"}});
    // Order and sent set are taken once as the picker opens and copied into the row callback, so
    // rows do not move under the player's finger.
    const auto order = m()->getServantChase();
    const auto sent = m()->isBattle();
    auto list = ui::newListView(
        {.name = "pickList", .width = 650, .height = 780, .cellHeight = 200, .count = static_cast<int>(order.size()), .rowName = "pick"},
        ui::RowTemplate<yamen::PickerRowNodes>{
            yamen::kPickerRow, owned([this, order, sent, userID](yamen::PickerRow& row, int k) {
                const int64_t id = order[static_cast<std::size_t>(k - 1)];
                yamen::servantLines(row.nodes, id);
                yamen::pickerAction(row.nodes, sent.count(id) > 0, "btnPick", "assets/image/button/yamen_huntBtn.png", "追杀",
                                    owned([this, id, userID] {
                                        // Read again at the tap, as the count shown above dates
                                        // from the opening of the picker. Stopping here avoids
                                        // raising the confirming frame of reqReady with nothing to
                                        // spend.
                                        if (propModel::heldRecord(static_cast<int>(kWarrant)).number <= 0) {
                                            gUI::toast("道具不足！");
                                            return;
                                        }
                                        // The hunt path has no earlier check for a battle under
                                        // way; reqReady makes it and shows the toast, and the
                                        // picker then stays open.
                                        m()->reqReady({.fightType = yamen::kHunt, .enemyUserID = userID, .servantID = id},
                                                      owned([this] {
                                                          // As with revenge, the view closes only after the
                                                          // server has accepted, and the pre-fight view then
                                                          // finds its data already in the model.
                                                          if (auto d = dialogOf(visit_)) d->closeNow();
                                                          preFightView();
                                                      }));
                                    }));
            })});
    box->insert(list);
    list->y = 40;
}

}  // namespace scene::map
