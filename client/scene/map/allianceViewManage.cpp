// The management menu and its dialogs: the alliance's information and rename, the applications,
// the leader transfer, the dissolve and the reset of the password. Every password field is
// secure (drawn as dots) and its text goes nowhere but the request.
#include <algorithm>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

using namespace allianceArt;
using namespace allianceParts;
namespace rules = allianceRules;

namespace {

// A red dot in the top right corner of a button.
void redDot(engine::Group* parent, bool shown, double x, double y) {
    // The old dot goes first, so repeated calls don't stack dots, and a call with shown false
    // serves to remove one.
    if (auto old = parent->findChild("imgDot")) common::cleanGroups(old);
    if (!shown) return;
    auto dot = fix::newImage(parent, "assets/image/other/red.png", x, y);
    dot->name = "imgDot";
}

// One applicant's or candidate's head, name and badge.
void personHead(engine::Group* row, const allianceViewModel::MemberRow& p, double x, double y) {
    auto head = userModel::createHead(p.figureID, p.officeLV, p.honorID);
    head->name = "imgHead";
    row->insert(head);
    head->x = x;
    head->y = y;
    head->xScale = head->yScale = 0.8;
    // The tap keeps a copy of the number alone, since p refers to a list entry that may be erased
    // while the head is still on screen.
    gFunc::setTap(head, [id = p.userID] { gUI::playerInfo(id); });
}

// One application: the applicant, and the answers (1 accepts, 2 rejects).
void applicationRow(engine::Group& list, const allianceViewModel::MemberRow& a, double y,
                    const std::function<void(int64_t, int)>& answer) {
    auto row = ui::newGroup(&list);
    // slideAnswered looks the row up by this name, so the prefix and the number must stay the same
    // in both places.
    row->name = "apply" + std::to_string(a.userID);
    row->y = y;
    fix::newImageRect(row.get(), "assets/image/box/box92.png", 580, 150)->name = "imgRow";
    personHead(row.get(), a, -225, 0);
    gUI::label(row.get(), {.name = "txtName", .text = a.nickName, .x = -150, .y = -45, .size = 26, .colour = "yellow"});
    gUI::label(row.get(), {.name = "txtInfluence", .text = "势力：" + std::to_string(a.influence), .x = -150, .y = 0,
                           .size = 22, .colour = "white"});
    gUI::label(row.get(), {.name = "txtOffice", .text = "官品：" + userModel::getOfficeName(a.officeLV), .x = -150,
                           .y = 40, .size = 22, .colour = "white"});
    // Both buttons copy the callback and the number. The entry behind a is erased from the list
    // after an answer, so holding on to the reference would leave it dangling.
    textButton(row.get(), "btnAccept", "接受", 190, -35, [answer, id = a.userID] { answer(id, 1); }, 140);
    textButton(row.get(), "btnReject", "拒绝", 190, 40, [answer, id = a.userID] { answer(id, 2); }, 140);
}

// A vice leader who may take the lead: head, name and post, influence, office, contribution and
// last login. Answers the row's transfer button.
std::shared_ptr<gUI::CommonButton> candidateRow(engine::Group* p, const allianceViewModel::MemberRow& c, double y,
                                                const std::string& post) {
    // The row is drawn the same for each candidate. Its button comes back without a handler, and
    // openTransfer decides whether to wire it or to grey it out.
    auto row = ui::newGroup(p);
    row->name = "candidate" + std::to_string(c.userID);
    row->y = y;
    fix::newImageRect(row.get(), "assets/image/box/box92.png", 580, 200)->name = "imgRow";
    personHead(row.get(), c, -225, 10);
    gUI::label(row.get(), {.name = "txtName", .text = c.nickName + "（" + post + "）", .x = -150, .y = -75, .size = 26,
                           .colour = "yellow"});
    // The login line shows a span, the current time minus the last login, and the closing word
    // turns it into "so long ago". The four lines land at y -35, 0, 35 and 70.
    const std::string lines[] = {
        "势力：" + numlib::Y(c.influence), "官品：" + userModel::getOfficeName(c.officeLV),
        "贡献：" + std::to_string(c.contribution) + "/" + std::to_string(c.contributionAll),
        "登录时间： " + timelib::allianceParseToCn(static_cast<double>(timelib::getCurTime() - c.lastLogin)) + "前"};
    for (std::size_t i = 0; i < std::size(lines); ++i)
        gUI::label(row.get(), {.name = "txtLine" + std::to_string(i + 1), .text = lines[i], .x = -150,
                               .y = -35 + 35.0 * static_cast<double>(i), .size = 22, .colour = "white"});
    return textButton(row.get(), "btnTransfer", "转让", 200, 40, nullptr, 140);
}

// The four fields the owner edits, in the order the server takes them; the declaration's lifts the panel over the keyboard.
std::shared_ptr<std::vector<std::weak_ptr<ui::InputField>>> infoFields(engine::Group* p, const allianceViewModel::AllianceInfo& a,
                                                                       const engine::widget::UserInputListener& settle) {
    struct Row {
        const char* name;
        const char* label;
        std::string text;
        const char* holder;
        double y, height;
        bool multiline;
    };
    // The save button of openInfo reads these as t[0] to t[3], so the order here must match the
    // arguments of reqChangeInfo. The texts start with the alliance's present values.
    const Row rows[] = {{"inputVX", "盟主VX：", a.VX, "请输入15位以内盟主VX", -160, 50, false},
                        {"inputQQ", "联盟Q群：", a.qq, "请输入15位以内联盟QQ", -80, 50, false},
                        {"inputNotice", "对内公告：", a.notice, "点击编辑文本，40字以内", 40, 130, true},
                        {"inputDeclaration", "对外宣言：", a.declaration, "点击编辑文本，40字以内", 210, 130, true}};
    auto inputs = std::make_shared<std::vector<std::weak_ptr<ui::InputField>>>();
    for (const auto& r : rows) {
        // The label goes 20 above the upper edge of its field, whatever the height. For the notice
        // that is 40 - 65 - 20 = -45, for the QQ field -80 - 25 - 20 = -125.
        gUI::label(p, {.name = std::string(r.name) + "Label", .text = r.label, .x = -270,
                       .y = r.y - r.height / 2 - 20, .size = 24, .colour = kInk});
        // Wrapping the name in std::string compares characters and not pointers. The other three
        // fields get an empty listener, so editing them leaves the panel where it is.
        inputs->push_back(field(p, {.name = r.name, .text = r.text, .holder = r.holder, .y = r.y, .width = 540,
                                    .height = r.height, .multiline = r.multiline,
                                    .listener = std::string(r.name) == "inputDeclaration"
                                                    ? settle
                                                    : engine::widget::UserInputListener{}}));
    }
    return inputs;
}

}  // namespace

// The player's position and the isOpenAllianceAssign setting decide which entries exist. With
// none, no window opens at all.
void allianceView::openManage() {
    const auto entries = rules::menuEntries(m()->data.allianceInfo.position, userModel::data.isOpenAllianceAssign);
    if (entries.empty()) return;
    // The height grows with the number of entries. Four give 680, so the first button sits at -340
    // + 140 = -200 and the last at 160.
    const double height = 200 + 120.0 * static_cast<double>(entries.size());
    auto box = openBox({.parent = main(), .owner = owner(), .name = "manage", .width = 520, .height = height,
                        .title = "联盟管理"});
    auto* p = box.panel;
    // The info, applications and transfer dialogs open inside this one and lie above the menu. The
    // dissolve dialogs don't use this layer.
    auto layer = std::static_pointer_cast<engine::Group>(box.dialog->shared_from_this());
    double y = -height / 2 + 140;
    for (const auto entry : entries) {
        using M = rules::MenuEntry;
        // The last branch takes whatever is not one of the first three. A new menu entry needs its
        // own branch here, in the name below and in the switch, or it would carry the dissolve
        // label and do nothing.
        const char* text = entry == M::info ? "联盟信息"
                           : entry == M::applications ? "入盟申请"
                           : entry == M::transfer ? "盟主转让"
                                                  : "解散联盟";
        const char* name = entry == M::info ? "btnInfo"
                           : entry == M::applications ? "btnApplications"
                           : entry == M::transfer ? "btnTransfer"
                                                  : "btnDissolve";
        auto b = textButton(p, name, text, 0, y, nullptr, 360);
        // Transfer and dissolve get their own colour to set them apart. If the button has no text
        // under that path, it keeps the usual one.
        if (entry == M::transfer || entry == M::dissolve)
            if (auto t = std::dynamic_pointer_cast<engine::Text>(b->findPath("txt"))) gColor::setColorHex(t.get(), "ff6a2a");
        // Handed to the applications dialog and run after each answer, so the dot on the menu
        // follows enterNum while the menu is still open underneath. It reads the count when it
        // runs, not when it is made.
        const auto markApplications =
            owned(life::with(b, [this](gUI::CommonButton& btn) { redDot(&btn, m()->data.allianceInfo.enterNum > 0, 160, -25); }));
        b->btn->_onRelease = box.dialog->bind(owned(life::with(layer, [this, entry, markApplications](
                                                                      engine::Group& l, const engine::Event&) {
            gMusic::playEffect("button");
            switch (entry) {
                case M::info: openInfo(&l); break;
                case M::applications: openApplications(&l, markApplications); break;
                case M::transfer: openTransfer(&l); break;
                case M::dissolve: confirmDissolve(); break;
            }
        })));
        // First drawing of the dot. The position must equal the one in markApplications, or the
        // dot would jump after the first answer.
        if (entry == M::applications) redDot(b.get(), m()->data.allianceInfo.enterNum > 0, 160, -25);
        y += 120;
    }
}

// The rename popup of the alliance's name; a granted rename draws the info's upper part again.
void allianceView::openRename(const std::weak_ptr<std::function<void()>>& redraw) {
    gMusic::playEffect("button");
    keyBoardNil();
    // onComplete has to reach the popup, which does not exist until gUI::rename returns, so an
    // empty holder is captured now and filled afterwards. It is weak because the popup's own
    // callback must not keep the popup alive.
    auto popup = std::make_shared<std::weak_ptr<ui::Group>>();
    auto r = gUI::rename({.birth = 3,
                          .childID = m()->data.renameCost,
                          .defaultName = m()->data.allianceInfo.name,
                          .onComplete = owned([this, popup, redraw](const std::string& name, const std::function<void()>&) {
                              // The popup stays open until the rename is granted. The redraw is
                              // held weakly, so if the information dialog has gone in the
                              // meantime, that step is skipped.
                              m()->reqChangeName(name, owned([this, popup, redraw] {
                                  if (auto r = popup->lock()) common::cleanGroups(r);
                                  gUI::toast("改名成功！");
                                  refresh();
                                  if (auto again = redraw.lock()) (*again)();
                              }));
                          })});
    // No popup came back, so there is nothing to name or insert.
    if (!r) return;
    r->name = "rename";
    *popup = r;
    main()->insert(r);
}

// The alliance's name (with its rename tap), owner, level, members and wealth.
void allianceView::drawInfoUpper(ui::Group& g, const std::weak_ptr<std::function<void()>>& self) {
    // Clears the old lines but keeps the group, because this runs again after each rename.
    common::cleanGroups(g.shared_from_this(), 0);
    const auto& a = m()->data.allianceInfo;
    // Without a next level the line ends in "/Max". With 300 experience and a next step at 500 it
    // reads 300/500, at the top level 300/Max.
    const auto next = rules::nextLevelExp(a.lv);
    // Experience and wealth come from the user model, while name, owner, level and members come
    // from allianceInfo. A change to either source shows up here at the next redraw.
    const auto exp = std::to_string(userModel::data.alliance.exp);
    const std::string lines[] = {
        "联盟名称：" + a.name,
        "联盟盟主：" + a.ownerNickName,
        "联盟等级：" + std::to_string(a.lv) + "（经验：" + exp + (next ? "/" + std::to_string(*next) + "）" : "/Max）"),
        "联盟人数：" + std::to_string(a.curMemberNum) + "/" + std::to_string(rules::capsOf(a.lv).maxNum),
        "联盟财富：" + std::to_string(userModel::data.alliance.wealth)};
    double y = -420;
    for (std::size_t i = 0; i < std::size(lines); ++i, y += 40) {
        auto t = gUI::label(&g, {.name = "txtLine" + std::to_string(i + 1), .text = lines[i], .x = -270,
                                      .y = y, .size = 24, .colour = kInk});
        if (i == 0) {
            // The icon follows the measured end of the name, 30 to its right, so the label has to
            // exist first. Redrawing after a rename moves the icon along with the new length.
            auto edit = fix::newImage(&g, art("other/edit.png"), t->x + t->width() + 30, y);
            edit->name = "btnRename";
            gFunc::setTap(edit, owned([this, self] { openRename(self); }));
        }
    }
}

void allianceView::openInfo(engine::Group* layer) {
    auto box = openBox({.parent = layer, .owner = owner(), .name = "info", .width = 640, .height = 1000,
                        .title = "联盟信息", .closable = false});
    auto dialog = box.dialog;
    auto* p = box.panel;
    // A tap outside the panel takes the keyboard away and leaves the dialog open, so half-written
    // texts are not lost.
    dialog->mask->addEventListener("tap", [](engine::Event&) {
        keyBoardNil();
        return true;
    });
    auto upper = ui::newGroup(p);
    upper->name = "gUpper";
    // The dialog owns the redraw function and the function refers to itself weakly. A shared
    // pointer to itself would form a cycle and the function would never be freed.
    auto drawUpper = dialog->keep(std::make_shared<std::function<void()>>());
    *drawUpper = owned(life::with(upper, [this, self = std::weak_ptr(drawUpper)](ui::Group& g) { drawInfoUpper(g, self); }));
    (*drawUpper)();

    // Editing the declaration slides the panel up by 400, from 667 to 267. The field, at 210 on
    // the panel, goes from 877 to 477 on screen, and comes back down when the edit ends.
    const auto settle = life::with(dialog, [](gUI::Dialog& d, const engine::widget::UserInputEvent& e) {
        if (e.phase == "began") engine::transition::to(d.panel, {.props = {{"y", 267}}, .time = 100});
        if (e.phase == "ended" || e.phase == "submitted")
            engine::transition::to(d.panel, {.props = {{"y", 667}}, .time = 100});
    });
    auto inputs = dialog->keep(infoFields(p, m()->data.allianceInfo, engine::widget::UserInputListener(settle)));
    // Closing is prepared as a callable of its own, since the reply to the save arrives later and
    // must reach the dialog from there.
    textButton(p, "btnSave", "保存", 0, 400, dialog->bind(owned([this, inputs, closeNow = life::with(dialog, [](gUI::Dialog& d) {
                                                                   d.closeNow();
                                                               })] {
                   keyBoardNil();
                   std::vector<std::string> t;
                   for (const auto& in : *inputs) t.push_back(in.lock() ? in.lock()->text() : std::string());
                   if (auto message = m()->checkName(t, rules::Form::info)) return void(gUI::toast(*message));
                   // Unchanged texts send nothing and the dialog stays open. The check runs after
                   // checkName, so faulty input gets its message first.
                   if (!m()->isChange(t)) return;
                   m()->reqChangeInfo({t[0], t[1], t[2], t[3]}, owned([this, closeNow] {
                       gUI::toast("保存成功！");
                       closeNow();
                       refresh();
                       refreshNotice();
                   }));
               })));
    auto close = gUI::closeButton(p, 290, -470);
    close->name = "btnCloseInfo";
    // The standard close is switched off for this box so that leaving it also refreshes the view.
    // Edits that were not saved are dropped.
    close->_onRelease = dialog->bind(owned(life::with(dialog, [this](gUI::Dialog& d, const engine::Event&) {
        refresh();
        d.close();
    })));
}

// The answered row (all rows, for a refusal of all) slides away; then the list is redrawn.
void allianceView::slideAnswered(ui::Group& listGroup, const std::shared_ptr<std::vector<allianceViewModel::MemberRow>>& rows,
                                 const std::weak_ptr<std::function<void()>>& draw, const std::function<void()>& onAnswer,
                                 int64_t userID, int opType) {
    // Starts once the server has agreed. The row moves first and the data changes after the slide,
    // because redrawing at once would delete the object that is moving.
    const auto g = std::static_pointer_cast<ui::Group>(listGroup.shared_from_this());
    // Lies over the main group during the slide and is nearly transparent. It keeps taps off the
    // buttons, so a second answer can't start while the list is about to change.
    auto blocker = ui::newMaskLayer(main());
    blocker->name = "maskSlide";
    blocker->alpha = 0.01;
    engine::ObjectPtr moving = g;
    double dx = 600;
    // An accepted row leaves to the left by 320 and a refused one to the right by 640. For opType
    // 3 the whole list moves by 600 and userID is not used.
    if (opType != 3) {
        moving = g->findChild("apply" + std::to_string(userID));
        dx = opType == 1 ? -320 : 640;
    }
    // A row that can't be found by name falls back to the whole list, so the transition has an
    // object to work on.
    if (!moving) moving = g;
    engine::transition::to(moving, {.props = {{"x", moving->x + dx}, {"alpha", 0}}, .time = 200});
    // The wait equals the length of the transition, so the two values must be changed together. A
    // shorter wait would cut the slide off.
    timelib::after(200, blocker, life::with(blocker, [this, rows, draw, onAnswer, userID,
                                                      opType](ui::MaskLayer& mask) {
        common::cleanGroups(mask.shared_from_this());
        if (opType == 3) rows->clear();
        else
            std::erase_if(*rows, [userID](const auto& r) { return r.userID == userID; });
        // The redraw comes after the erase, as it reads rows. If the dialog has closed and
        // released the function, nothing is drawn.
        if (auto f = draw.lock()) (*f)();
        if (opType == 1) {
            gUI::toast("接受成功！");
            refresh();
        } else if (opType == 2)
            gUI::toast("拒绝成功！");
        // May be an empty function, and calling one would throw. It comes last, after the list and
        // the view are up to date.
        if (onAnswer) onAnswer();
    }));
}

void allianceView::showApplications(engine::Group& l, const std::vector<allianceViewModel::MemberRow>& reply,
                                    const std::function<void()>& onAnswer) {
    auto box = openBox({.parent = &l, .owner = owner(), .name = "applications", .width = 640,
                        .height = 1000, .title = "入盟申请", .closable = false});
    auto dialog = box.dialog;
    auto* p = box.panel;
    // One copy of the reply shared by the list, the counter and the buttons. Erasing an entry here
    // is therefore seen by all of them at the next redraw.
    auto rows = dialog->keep(std::make_shared<std::vector<allianceViewModel::MemberRow>>(reply));
    gUI::label(p, {.name = "txtRandomLabel", .text = "允许其他玩家随机加入：", .x = -270, .y = -420, .size = 24,
                   .colour = kInk});
    // isRandom is a number and the switch takes a truth value: anything but 0 shows it as on.
    auto sw = gUI::createSwitch({.isON = m()->data.allianceInfo.isRandom != 0,
                                 .listener = owned([this](const gUI::SwitchEvent&) { m()->reqIsON({}); })});
    sw->name = "switchRandom";
    p->insert(sw);
    sw->x = 200;
    sw->y = -420;
    auto list = ui::newGroup(p);
    list->name = "gList";
    auto count = gUI::label(p, {.name = "txtCount", .x = -270, .y = 420, .size = 24, .colour = kInk});
    // The rows' buttons hold `answer`, which redraws them: the dialog keeps the redraw.
    auto draw = dialog->keep(std::make_shared<std::function<void()>>());
    // draw is captured weakly because draw itself holds answer, which holds this function. A
    // strong pointer would close the circle and keep it all alive.
    const auto slideOut = life::with(list, [this, rows, draw = std::weak_ptr(draw), onAnswer](
                                               ui::Group& listGroup, int64_t userID, int opType) {
        slideAnswered(listGroup, rows, draw, onAnswer, userID, opType);
    });
    // The row stays in place until the request is answered; sliding it out belongs to the reply.
    // opType runs through unchanged: 1 accepts, 2 rejects, 3 rejects all.
    const auto answer = [this, slideOut](int64_t userID, int opType) {
        m()->reqApplyOption(userID, opType, owned([slideOut, userID, opType] { slideOut(userID, opType); }));
    };
    const auto showCount = life::with(count, [rows](engine::Text& c) {
        c.setText("申请人数：" + std::to_string(rows->size()));
    });
    *draw = dialog->bind(life::with(list, [rows, answer, showCount](ui::Group& g) {
        common::cleanGroups(g.shared_from_this(), 0);
        // Refusing all leaves the group shifted by 600 with alpha 0. Without putting both back,
        // the redrawn list or the empty notice would not be visible.
        g.x = 0;
        g.alpha = 1;
        showCount();
        if (rows->empty()) {
            gUI::label(&g, {.name = "txtEmpty", .text = "暂时无玩家申请", .y = -20, .size = 30,
                                 .colour = "red", .anchorX = 0.5});
            return;
        }
        double y = -300;
        for (const auto& a : *rows) {
            // Rows sit at -300, -140, 20 and 180; the next would be at 340, so four are drawn at
            // most. The others move up as rows are answered, while the counter shows the full
            // number.
            if (y > 330) break;
            applicationRow(g, a, y, answer);
            y += 160;
        }
    }));
    (*draw)();
    // Passes 0 as the user because mode 3 means everybody. An empty list is caught first, so no
    // request goes out for it.
    textButton(p, "btnRejectAll", "一键拒绝", 170, 420, dialog->bind([rows, answer] {
                   if (rows->empty()) return void(gUI::toast("暂时无玩家申请！"));
                   answer(0, 3);
               }));
    auto close = gUI::closeButton(p, 290, -470);
    close->name = "btnCloseApplications";
    // Closing refreshes the view as well, which is why the box is opened without its standard
    // close.
    close->_onRelease = dialog->bind(owned(life::with(dialog, [this](gUI::Dialog& d, const engine::Event&) {
        refresh();
        d.close();
    })));
}

void allianceView::openApplications(engine::Group* layer, std::function<void()> onAnswer) {
    // The dialog is built when the list arrives, not at the tap, and goes into the menu's layer.
    // onAnswer is carried through to slideAnswered.
    m()->reqCheckApply(owned(life::with(*layer, [this, onAnswer](engine::Group& l,
                                                                 const std::vector<allianceViewModel::MemberRow>& reply) {
        showApplications(l, reply, onAnswer);
    })));
}

void allianceView::openTransfer(engine::Group* layer) {
    // The callback brings no list: the request fills transferList in the model, and this reads it
    // from there. Asking first is what makes the names and the terms below current.
    m()->reqTransferList(owned(life::with(*layer, [this](engine::Group& l) {
        auto box = openBox({.parent = &l, .owner = owner(), .name = "transfer", .width = 640, .height = 1000,
                            .title = "盟主转让"});
        auto dialog = box.dialog;
        auto* p = box.panel;
        const auto& d = m()->data;
        gUI::label(p, {.name = "txtWealth", .text = "联盟财富：" + std::to_string(userModel::data.alliance.wealth),
                       .x = -270, .y = -420, .size = 24, .colour = kInk});
        double y = -290;
        for (const auto& c : d.transferList) {
            // With a step of 210 from -290, rows stand at -290, -80 and 130. The fourth would be
            // at 340, so three are shown at most, clear of the terms at 370.
            if (y > 300) break;
            auto b = candidateRow(p, c, y, m()->getPositionName(c.position));
            // A candidate who doesn't qualify is still listed, but the button is grey, has no
            // handler and takes no touches.
            if (!c.eligible) {
                gColor::setGray(b.get());
                b->btn->_onRelease = nullptr;
                b->btn->isHitTestable = false;
            } else
                b->btn->_onRelease = dialog->bind(owned(life::with(dialog, [this, c, dialog = std::weak_ptr(dialog)](
                                                                               gUI::Dialog& dl, const engine::Event&) {
                    gMusic::playEffect("button");
                    auto pwdBox = openBox({.parent = dl.panel.get(), .owner = owner(), .name = "password",
                                           .width = 560, .height = 400, .title = "联盟密码", .maskAlpha = 0.5});
                    auto* q = pwdBox.panel;
                    gUI::label(q, {.name = "txtHint", .text = "*忘记密码请联系官群客服", .x = 0, .y = -110, .size = 22,
                                   .colour = "red", .anchorX = 0.5});
                    auto input = field(q, {.name = "inputPwd", .label = "联盟密码：", .holder = "请输入联盟密码",
                                           .x = 60, .y = -30, .width = 320, .secure = true});
                    textButton(q, "btnConfirm", "确定", 0, 100,
                               pwdBox.dialog->bind(owned(life::with(input, [this, c, dialog](ui::InputField& in) {
                                   keyBoardNil();
                                   const std::string pwd = in.text();
                                   // Three steps follow each other: the password is verified, the
                                   // player confirms, then the transfer is sent. The password is
                                   // kept from the first step because the last request needs it
                                   // again.
                                   m()->reqPassWordVerify(pwd, owned([this, c, pwd, dialog](int64_t result,
                                                                                            const std::string& msg) {
                                       // A refused password shows the server's message and leaves
                                       // the box open for another try.
                                       if (result != 1) return void(gUI::toast(msg));
                                       gUI::showTextOption(
                                           {.texts = {"是否确认将盟主之位转让给 " + c.nickName},
                                            .okListener = owned([this, c, pwd, dialog] {
                                                m()->reqAllianceTransfer(
                                                    c.userID, pwd,
                                                    owned([this, dialog](int64_t result, const std::string& msg) {
                                                        // The dialog may have gone while the request was
                                                        // out. Then done runs directly, so the new view and
                                                        // the effect still appear.
                                                        auto d = dialog.lock();
                                                        if (result == 1) {
                                                            const auto done = owned([this] {
                                                                mainView();
                                                                showEffect(3);
                                                            });
                                                            if (d) d->close(done);
                                                            else done();
                                                            return;
                                                        }
                                                        gUI::toast(msg);
                                                        // A failed transfer closes the dialog too and
                                                        // rebuilds the main view, so the list of candidates
                                                        // is not used a second time without being asked for
                                                        // again.
                                                        if (d) d->closeNow();
                                                        mainView();
                                                    }));
                                            })});
                                   }));
                               }))));
                })));
            y += 210;
        }
        gUI::segments(p, {.name = "gTerms", .y = 370, .size = 22, .colour = kInk, .anchorX = 0.5},
                      {{"转让消耗："}, {std::to_string(d.transferWealth), "yellow"}, {"联盟财富"}});
        gUI::segments(p, {.name = "gTargets", .y = 410, .size = 22, .colour = kInk, .anchorX = 0.5},
                      {{"转让对象："}, {std::to_string(d.transferDays), "yellow"}, {"日内登陆过的副盟主"}});
    })));
}

// The right is tested before anything is shown. After that come a confirmation and then the
// password, and the request goes out with the password from the second box.
void allianceView::confirmDissolve() {
    if (!m()->rights().isAllianceClose) return void(gUI::toast("您没有此权限"));
    gUI::showMultiTextOption(
        {.texts = {"是否确定解散联盟？",
                   gUI::MultiTextLine("此操作无法恢复并全员扣除50%个人贡献", *gColor::getColor("red"), 24, 15)},
         .okListener = owned([this] {
             // Opened from the confirmation's callback directly in the main group. It has no
             // standard close, so the cancel button is there to leave without dissolving.
             auto box = openBox({.parent = main(), .owner = owner(), .name = "dissolve", .width = 560, .height = 360,
                                 .title = "解散联盟", .maskAlpha = 0.01, .closable = false});
             auto* q = box.panel;
             auto input = field(q, {.name = "inputPwd", .label = "联盟密码：", .holder = "请输入联盟密码", .x = 60,
                                    .y = -40, .width = 320, .secure = true});
             textButton(q, "btnConfirm", "确定", -120, 90, box.dialog->bind(owned(life::with(input, [this](ui::InputField& in) {
                            keyBoardNil();
                            // The callback runs on the reply and switches to the screen for
                            // players without an alliance.
                            m()->reqClose(in.text(), owned([this] { noAllianceView(); }));
                        }))), 180);
             textButton(q, "btnCancel", "取消", 120, 90, life::with(box.dialog, [](gUI::Dialog& d) { d.close(); }), 180);
         })});
}

// One field and one button, with no standard close: the box goes away when the server reports
// result 1.
void allianceView::openResetPassword() {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "resetPassword", .width = 580, .height = 360,
                        .title = "重设密码", .closable = false});
    auto* q = box.panel;
    auto input = field(q, {.name = "inputPwd", .label = "联盟密码：", .holder = "请大人重设联盟密码（6~15位）",
                           .x = 70, .y = -30, .width = 360, .secure = true});
    textButton(q, "btnConfirm", "确定", 0, 90,
               box.dialog->bind(owned(life::with(input, [this, close = life::with(box.dialog, [](gUI::Dialog& d) {
                                                             d.close();
                                                         })](ui::InputField& in) {
                   keyBoardNil();
                   m()->reqResetPassWord(in.text(), owned([close](int64_t result, const std::string& msg) {
                       // Any result but 1 shows the message and keeps the box, with the text still
                       // in the field, for the next attempt.
                       if (result != 1) return void(gUI::toast(msg));
                       close();
                   }));
               }))));
}

}  // namespace scene::map
