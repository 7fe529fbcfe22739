// The shrine's dialogs: the chooser, proposing, withdrawing, the candidates, the incoming
// proposals, the child picker and the consent cost choice. All lie in the screen layer.
#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "scene/home/marriageView.h"
#include "scene/home/marriageViewParts.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"

namespace scene::home {

using namespace marriageParts;

namespace {

// An absent id, or one outside 1 to 7, yields an empty string, so the caller's "身份：" line simply
// ends there. The range is tested on the 64-bit value, before the cast to int, so a huge number
// from another player's record cannot wrap round into a valid id.
std::string identityName(std::optional<int64_t> id) {
    if (!id || *id < 1 || *id > 7) return "";
    return childModel::getIdentityName(static_cast<int>(*id)).value_or("");
}

// The number goes into the path in decimal: identity 3 gives assets/image/wives/child/honor/3.png.
// No range is tested here, so the caller answers for passing an id that has a picture.
std::string honorPath(int64_t identityID) {
    return "assets/image/wives/child/honor/" + std::to_string(identityID) + ".png";
}

// Another player's adult figure: only checked integers reach the path.
engine::ObjectPtr otherFigure(const OtherChild& o, int sex) {
    // Null stands for "no figure" and is handed straight on to framedFigure; callers name the body
    // only when that call returns one. A candidate without a sex arrives here as 0 and gets no
    // figure, while an incoming row has already mapped its sex to 1 or 2, so there only a missing
    // identity leads to null.
    if (!o.identityID || (sex != 1 && sex != 2)) return nullptr;
    childModel::BodyOptions b;
    b.isAdult = 1;
    b.sex = sex;
    b.identityID = static_cast<int>(*o.identityID);
    // Without an imageID the field keeps the default of BodyOptions; the figure is still built.
    if (o.imageID) b.imageID = static_cast<int>(*o.imageID);
    b.nickName = o.nickName;
    return childModel::createChildBody(b);
}

// Gives back the wrapper: position and name belong to it, while the tap handler goes on its inner
// btn, as in button(...)->btn->_onRelease. The names matter where later code finds a button by
// name to remove or hide it, as with btnRefuse, btnPick and btnRefuseAll.
std::shared_ptr<gUI::CommonButton> button(engine::Group* parent, const std::string& name, const std::string& text,
                                          double x, double y, double w = 180) {
    auto b = gUI::createCommonButtonNew({.text = text, .width = w, .height = 62.0, .btnType = 117, .parent = parent});
    b->name = name;
    b->x = x;
    b->y = y;
    return b;
}

// Closes the dialog at once while it is there.
auto closing(const std::shared_ptr<gUI::Dialog>& dialog) {
    // The result is a callable that handlers capture in place of the dialog itself. A reply may
    // come after the player has closed the dialog, and the call then does nothing.
    return life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
}

// "成功向" + the addressee in green + the tail, centred on a line.
void greenLine(engine::Group* parent, const std::string& lead, const std::string& who, const std::string& tail,
               double y, double size) {
    // The sentence is split into three labels because the colour applies to a whole label.
    // centerInX then sets the three in a line about x = 0, so the line stays centred however long
    // the addressee's name is.
    auto a = gUI::label(parent, {.name = "txtLead", .text = lead, .y = y, .size = size});
    auto b = gUI::label(parent, {.name = "txtWho", .text = who, .y = y, .size = size});
    gColor::setColorHex(b.get(), kGreen);
    auto c = gUI::label(parent, {.name = "txtTail", .text = tail, .y = y, .size = size});
    layout::centerInX(0, {a, b, c});
}

// The own side and the silhouette of the other.
void proposeSides(engine::Group* p, const childModel::Child& c) {
    // Own child at negative x, the other side at positive x, both measured from the middle of the
    // panel. Nothing here is redrawn later: the panel shows the child as it was when the dialog
    // opened.
    if (auto body = framedFigure(p, childModel::createChildBody({}, &c), -160, -260, 200, 260)) body->name = "imgBody";
    fix::newImage(p, honorPath(c.identityID), -250, -350)->name = "imgHonor";
    gUI::label(p, {.name = "txtName", .text = c.nickName, .x = -160, .y = -100, .size = 26, .anchorX = 0.5});
    gUI::label(p, {.name = "txtAttr",
                   .text = "属性：" + n(c.getTotalAttr()),
                   .x = -160,
                   .y = -65,
                   .size = 22,
                   .anchorX = 0.5});
    gUI::label(p, {.name = "txtFather",
                   .text = "父亲：" + userModel::data.nickName,
                   .x = -160,
                   .y = -30,
                   .size = 22,
                   .anchorX = 0.5});
    // The silhouette has the sex opposite to the child's: sex 1 loads 2.png, any other value loads
    // 1.png.
    fix::newImage(p, std::string("assets/image/wives/childshadow/") + (c.sex == 1 ? "2" : "1") + ".png", 160, -260)
        ->name = "imgShadow";
    // The other side's honour badge is drawn from the own child's identityID, since no partner is
    // known yet at this point.
    fix::newImage(p, honorPath(c.identityID), 70, -350)->name = "imgHonorOther";
}

// Shared by the mode lines and the cost handler of one propose dialog. marryType 2 addresses one
// player by number, 1 the whole server. The field is held weakly because it belongs to the mode
// group, which is emptied at each redraw; after a switch to mode 1 the pointer must not keep the
// removed field alive.
struct ProposeState {
    int marryType = 2;
    std::weak_ptr<engine::widget::TextField> field;
};

// The two modes, the chosen one checked; the number field under the first.
void drawProposeModes(ui::Group& modesNow, const std::shared_ptr<ProposeState>& state, const std::function<void()>& redraw) {
    // The whole group is emptied and drawn again for each change of mode, so nothing outside may
    // hold on to its children. The tapped press area is itself one of them, which is why redraw()
    // is the last call in the tap handler.
    auto g = std::static_pointer_cast<ui::Group>(modesNow.shared_from_this());
    common::cleanGroups(g, 0);
    const struct {
        const char* name;
        const char* text;
        int type;
        double x;
    } lines[] = {{"gModeOne", "指定提亲", 2, -250}, {"gModeAll", "全服提亲", 1, 60}};
    for (const auto& l : lines) {
        auto line = ui::newGroup(g.get());
        line->name = l.name;
        line->x = l.x;
        line->y = 40;
        fix::newImage(line.get(), "assets/image/button/btn54.png", 20, 0)->name = "imgBox";
        if (state->marryType == l.type)
            fix::newImage(line.get(), "assets/image/button/btn54_over.png", 20, 0)->name = "imgCheck";
        gUI::label(line.get(), {.name = "txtMode", .text = l.text, .x = 50, .size = 26});
        auto tap = ui::newPressArea(line.get(), "btnMode", 200, 50);
        tap->x = 100;
        const int type = l.type;
        tap->_onRelease = [state, type, redraw](const engine::Event&) {
            gMusic::playEffect("button");
            // Tapping the mode already chosen must not redraw, or the number typed so far would be
            // lost with the old field. A real switch does drop it: going from mode 2 to 1 and back
            // gives an empty field.
            if (state->marryType == type) return;
            state->marryType = type;
            redraw();
        };
    }
    // Mode 1 has no addressee, so drawing ends here. state->field is then left as it was, which is
    // harmless to the request because the cost handler reads it in mode 2 alone.
    if (state->marryType != 2) return;
    gUI::label(g.get(), {.name = "txtNumberLabel", .text = "编号:", .x = -230, .y = 95, .size = 24});
    // A dark plate under the field, so that its grey placeholder reads.
    auto plate = engine::display::newRect(g.get(), 10, 95, 250, 48);
    plate->setFillColor(0.18, 0.1, 0.06);
    plate->name = "imgField";
    auto field = engine::widget::newTextField({.parent = g.get(), .x = 10, .y = 95, .width = 240, .height = 44,
                                               .placeholder = "输入编号", .fontSize = 20,
                                               .textColor = {1, 1, 1, 1}, .hasBackground = false});
    field->name = "txtNumber";
    state->field = field;
}

// The line that says to whom the proposal went; it fades by itself.
void proposedBanner(engine::Group* parent, int marryType, const std::string& to) {
    // The caller passes the screen's view as parent, not the dialog, because the dialog closes
    // right after and would take the banner with it. In mode 1 the name in `to` is ignored. The
    // banner is removed 1200 ms later through life::with, which copes with a view that was rebuilt
    // in the meantime.
    auto banner = ui::newGroup(parent);
    banner->name = "gProposed";
    banner->x = 375;
    banner->y = 560;
    fix::newImage(banner.get(), "assets/image/box/box89.png");
    if (marryType == 1)
        greenLine(banner.get(), "成功向", "全服", "进行提亲！", 0, 28);
    else
        greenLine(banner.get(), "成功向", to, "提亲！", 0, 28);
    timelib::after(1200, banner,
                   life::with(banner, [](ui::Group& b) { b.removeSelf(); }));
}

// The own child above the candidates.
void candidatesHead(engine::Group* p, const childModel::Child& c) {
    // Laid out from the middle of the panel, so the head takes the negative y range down to the
    // heading at -280. The candidate rows start at -160; a taller head needs that start moved as
    // well.
    goldLine(p, -290, -500);
    if (auto body = framedFigure(p, childModel::createChildBody({}, &c), -240, -390, 140, 170)) body->name = "imgBody";
    gUI::label(p, {.name = "txtName", .text = c.nickName, .x = -140, .y = -450, .size = 26});
    gUI::label(
        p,
        {.name = "txtFather", .text = "父亲：" + userModel::data.nickName, .x = -140, .y = -415, .size = 22});
    gUI::label(p, {.name = "txtIdentity",
                   .text = "身份：" + c.getIdentityName().value_or(""),
                   .x = -140,
                   .y = -380,
                   .size = 22});
    gUI::label(
        p, {.name = "txtAttr", .text = "属性：" + n(c.getTotalAttr()), .x = -140, .y = -345, .size = 22});
    gUI::label(p, {.name = "txtHeading", .text = "招亲对象：", .x = -300, .y = -280, .size = 26});
}

// Links the countdown to the refresh button: the timer sets `free`, and the button reads it at the
// tap to choose between the free request and the paid one. `countdown` is the running timer's id,
// with 0 for none yet.
struct RefreshState {
    bool free = false;
    engine::timer::TimerId countdown = 0;
};

// The free-refresh countdown, restarted from the renewal time `at`; at its end the refresh is free.
void refreshCountdown(const std::shared_ptr<engine::Text>& text, const std::shared_ptr<RefreshState>& state, int64_t at) {
    // The former timer has to go first. Left running, it would write its older remaining time into
    // the same text and, on reaching its own end, mark the refresh as free although the new wait
    // is still on.
    timelib::cancel(state->countdown);
    state->countdown = 0;
    state->free = false;
    // The clamp touches the displayed text alone. The tests for the end use the raw
    // secondsUntil(at), so with a renewal time too far ahead the text stands still at
    // kFreeRefreshAfter until the real remainder drops below it, and only then counts down.
    const auto show = [at](engine::Text& t) {
        // A renewal ahead of our clock is the clocks disagreeing: never more than the wait.
        const int64_t left = std::clamp<int64_t>(marriageViewModel::secondsUntil(at), 0, marriageViewModel::kFreeRefreshAfter);
        t.setText("刷新倒计时：" + timelib::format(static_cast<double>(left)));
    };
    // Drawn once at once, since the timer's first tick comes a second later and the line would
    // otherwise stay blank or show the former value.
    show(*text);
    // A renewal time already past makes the refresh free immediately, and no timer is started.
    if (marriageViewModel::secondsUntil(at) <= 0) {
        state->free = true;
        return;
    }
    // Ticks each second. The text is updated before the end is tested, so the last tick leaves
    // zero on the line; the timer then cancels itself by the id in its own event.
    state->countdown = timelib::every(1000, text, life::with(text, [state, at, show](engine::Text& t, const engine::timer::TimerEvent& e) {
        show(t);
        if (marriageViewModel::secondsUntil(at) > 0) return;
        state->free = true;
        timelib::cancel(e.id);
    }));
}

// A child of the picker, two to a row: the figure, the honour, the name and the total.
std::shared_ptr<ui::Group> pickerCard(engine::Group* cards, std::size_t i, const childModel::Child& c) {
    // Positions are card centres, counted from the list's upper left corner. For i = 3 the column
    // is 3 % 2 = 1 and the row 3 / 2 = 1, giving x = 165 + 310 = 475 and y = 190 + 380 = 570, with
    // the name card4. The integer division is intended: it puts cards 0 and 1 on the same row.
    auto card = ui::newGroup(cards);
    card->name = "card" + std::to_string(i + 1);
    card->x = 165 + 310 * static_cast<double>(i % 2);
    card->y = 190 + 380 * static_cast<double>(i / 2);
    fix::newImageRect(card.get(), std::string(kArt) + "card.png", 300, 370)->name = "imgCard";
    if (auto body = framedFigure(card.get(), childModel::createChildBody({}, &c), 0, -60, 220, 220))
        body->name = "imgBody";
    fix::newImage(card.get(), honorPath(c.identityID), -110, -150)->name = "imgHonor";
    gUI::label(card.get(), {.name = "txtName", .text = c.nickName, .y = 70, .size = 24, .anchorX = 0.5});
    gUI::label(card.get(), {.name = "txtAttr",
                            .text = "属性：" + n(c.getTotalAttr()),
                            .y = 100,
                            .size = 22,
                            .anchorX = 0.5});
    return card;
}

}  // namespace

// The common frame of the shrine's boxes. `title` is the path of a title picture, not a text.
// Callers add their content to dialog->panel, beside the box and not inside it, so coordinates
// count from the panel's middle, where the box is set too.
std::shared_ptr<gUI::Dialog> marriageView::openBox(const std::string& name, double w, double h,
                                                   const std::string& title) {
    // The box's close button plays the sound itself.
    auto dialog =
        gUI::openDialog({.parent = layer(), .name = name, .maskAlpha = 0.7, .closeSound = "", .owner = owner()});
    auto box = gUI::createRedCommonBoxNew({.width = w,
                                           .height = h,
                                           .btnClose = life::with(dialog, [](gUI::Dialog& d) { d.close(); }),
                                           .titlePath = title});
    box->name = "box";
    box->x = box->y = 0;
    dialog->panel->insert(box);
    return dialog;
}

// ---- Proposing and withdrawing ----

void marriageView::showMarryChooser(int childID, std::function<void()> completion) {
    // Leads to two flows. "招亲" fetches the candidates and opens their list over the chooser, which
    // stays open; that flow ends in a rebuild of the main view from candidateRow and does not call
    // completion. "提亲" opens the propose dialog, and only a proposal really sent closes the
    // chooser and runs completion, so cancelling brings the player back to the two buttons.
    auto dialog = gUI::openDialog({.parent = layer(), .name = "chooser", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/image9/sz_image/image211.png")->name = "imgBg";
    auto close = ui::newButton({.default_ = ui::ImageSource("assets/image/button/sz_btn/btn118.png"),
                                .over = ui::ImageSource("assets/image/button/sz_btn/btn118_over.png"),
                                .parent = p});
    close->name = "btnClose";
    close->x = 255;
    close->y = -135;
    dialog->closeOn(close);
    button(p, "btnLook", "招亲", 0, -55, 260)->btn->_onRelease = dialog->bind(owned([this, childID](const engine::Event&) {
        gMusic::playEffect("button");
        // The list opens in the reply, not beside the request: showCandidates reads
        // lookMarryChildInfo from the model and would otherwise draw the former content.
        m()->reqLookMarryObject(childID, owned([this, childID](const gNet::Reply&) { showCandidates(childID); }));
    }));
    button(p, "btnPropose", "提亲", 0, 65, 260)->btn->_onRelease =
        dialog->bind(owned([this, childID, close = closing(dialog), completion](const engine::Event&) {
            gMusic::playEffect("button");
            showProposeDialog(childID, owned([close, completion] {
                close();
                if (completion) completion();
            }));
        }));
}

// An unknown child opens nothing. The pointer from the model serves the building alone; the
// handlers carry childID and look the child up again, because the model may have changed by the
// time a reply arrives.
void marriageView::showProposeDialog(int childID, std::function<void()> onSent) {
    const auto* c = marriageViewModel::child(childID);
    if (!c) return;
    auto dialog = openBox("propose", 655, 1000, "assets/image/title/title93.png");
    auto* p = dialog->panel.get();
    proposeSides(p, *c);
    // The two modes; one player at opening.
    auto state = dialog->keep(std::make_shared<ProposeState>());
    auto modes = ui::newGroup(p);
    modes->name = "gModes";
    // The drawing function must be able to call itself from a tap it installs, so it lives in a
    // shared holder made before the function is assigned. `redraw` reaches the holder through
    // life::with instead of owning it, which avoids a function that keeps itself alive.
    auto drawModes = std::make_shared<std::function<void()>>();
    const auto redraw = life::with(drawModes, [](std::function<void()>& f) { f(); });
    *drawModes = dialog->bind(life::with(modes, [state, redraw](ui::Group& modesNow) { drawProposeModes(modesNow, state, redraw); }));
    // The dialog is now the holder's owner. Without this the holder would end with this method,
    // and a tap on the other mode would no longer redraw anything.
    dialog->keep(drawModes);
    (*drawModes)();

    gUI::label(p, {.name = "txtCostTitle", .text = "请选择联姻道具", .y = 170, .size = 26, .anchorX = 0.5});
    costRows({.parent = p,
              .costs = marriageViewModel::getChildMarryCost(childID),
              .top = 240,
              .gap = 100,
              .sound = false,
              .onChoose = dialog->bind(owned([this, childID, state, close = closing(dialog), onSent](int useType, const userModel::AwardEntry& cost) {
                  // Text entry ends before the number is read below, so the keyboard does not stay
                  // up over the request and the banner.
                  engine::widget::setKeyboardFocus(nullptr);
                  marriageViewModel::MarryArgs args{.childID = childID, .useType = useType, .marryType = state->marryType, .goalUserID = "",
                                                    .costFormat = cost};
                  // Only the mode for one player sends a number. It is passed on as typed, with no
                  // test here for an empty or malformed one; in mode 1 goalUserID stays empty.
                  if (state->marryType == 2) {
                      auto field = state->field.lock();
                      args.goalUserID = field ? field->text() : "";
                  }
                  // Copied before sending: the dialog is still open while the request runs, and a
                  // tap on the other mode would change state->marryType and with it the wording of
                  // the banner.
                  const int marryType = state->marryType;
                  m()->reqMarry(args, owned([this, childID, marryType, close, onSent](const gNet::Reply&) {
                                    // Looked up after the reply, so requestName is the model's
                                    // present value; if the child is gone the banner shows an
                                    // empty name. onSent comes last, because it may close the
                                    // chooser and rebuild the view.
                                    const auto* child = marriageViewModel::child(childID);
                                    proposedBanner(view().get(), marryType, child ? child->requestName : "");
                                    close();
                                    if (onSent) onSent();
                                }));
              }))});
}

// Asks first, and reads requestID only when the player confirms, so the number sent is the child's
// current one and not that of the moment the question opened. A child gone by then sends nothing.
// The answer's code is worked out in stopResult.
void marriageView::stopMarry(int childID) {
    gUI::showTextOption({.texts = {"是否终止联姻"}, .okListener = owned([this, childID] {
                             const auto* c = marriageViewModel::child(childID);
                             if (!c) return;
                             m()->reqStopMarry(childID, c->requestID,
                                               owned([this, childID](int64_t r, const userModel::AwardList& back) {
                                                   stopResult(childID, r, back);
                                               }));
                         })});
}

// Turns the answer's code into one or two notices. 1 shows the refund at once; 2 means the other
// family had already agreed, so the wedding follows; 3 and 4, refused and timed out, first give
// their reason and then the refund. Each path that shows a refund ends in afterOwnFlow once its
// notice is confirmed.
void marriageView::stopResult(int childID, int64_t r, const userModel::AwardList& back) {
    auto refund = owned([this, childID, back] {
        gUI::showTextOption({.texts = {"终止成功，已返还 " + gFunc::getAwardToStr(back)},
                             .okListener = owned([this, childID] { afterOwnFlow(childID); }),
                             .showType = 2});
    });
    // The defaults serve any code outside 1 to 4: the request no longer exists, nothing is
    // refunded, and the view is merely brought up to date.
    std::string text = "请求不存在！";
    std::function<void()> then = owned([this, childID] { afterOwnFlow(childID); });
    if (r == 1) return refund();
    if (r == 2) {
        text = "亲家已同意，无法终止！";
        then = owned([this, childID] { showWedding(childID, std::nullopt, owned([this] { createMainView(1); })); });
    } else if (r == 3 || r == 4) {
        text = r == 3 ? "本次提亲被拒绝！" : "本次提亲已超时！";
        // Chains the notices. For code 3 the player confirms "本次提亲被拒绝！", then sees what was
        // returned, and afterOwnFlow runs after that second confirmation.
        then = refund;
    }
    gUI::showTextOption({.texts = {text}, .okListener = then, .showType = 2});
}

// ---- Answering proposals ----

void marriageView::candidateRow(engine::Group* g, std::size_t i, const OtherChild& o, int childID) {
    // Two countings side by side: i starts at 0 and sets the position, index starts at 1 and goes
    // into the name and the consent request. For i = 2 the row is cand3 at y = -160 + 460 = 300.
    const int index = static_cast<int>(i + 1);
    auto row = ui::newGroup(g);
    row->name = "cand" + std::to_string(index);
    row->y = -160 + 230 * static_cast<double>(i);
    CandidateRowNodes cand;
    ui::load(row.get(), "assets/json/marriage/candidateRow.json", cand);
    const int sex = static_cast<int>(o.sex.value_or(0));
    if (auto body = framedFigure(cand.gFigure.get().get(), otherFigure(o, sex), -220, 0, 150, 200))
        body->name = "imgBody";
    cand.txtName->setText(o.nickName);
    cand.txtFather->setText("父亲：" + o.father);
    cand.txtIdentity->setText("身份：" + identityName(o.identityID));
    cand.txtAttr->setText("属性：" + n(o.total));
    // 0 stands for a missing request number. The row is still shown in full, but its button then
    // answers with a notice and does not open the cost choice.
    const int64_t requestID = o.requestID.value_or(0);
    button(cand.gMarry.get().get(), "btnMarry", "联姻", 200, 0, 150)->btn->_onRelease =
        owned([this, childID, requestID, index](const engine::Event&) {
            gMusic::playEffect("button");
            if (requestID <= 0) return void(gUI::toast("请求不存在！"));
            showConsentCost(childID, requestID, index, owned([this] { createMainView(1); }));
        });
}

// Expects reqLookMarryObject to have been answered already, as the chooser does, since the rows
// come straight from the model. The head is drawn once; rows and countdown are redrawn by
// `rebuild` after each refresh, with the dialog staying open.
void marriageView::showCandidates(int childID) {
    const auto* c = marriageViewModel::child(childID);
    if (!c) return;
    auto dialog = openBox("candidates", 680, 1180, "assets/image/title/title87.png");
    auto* p = dialog->panel.get();
    candidatesHead(p, *c);
    auto state = dialog->keep(std::make_shared<RefreshState>());
    auto area = ui::newGroup(p);
    area->name = "gRows";
    auto line = gUI::label(p, {.name = "txtCountdown", .x = -300, .y = 480, .size = 24});
    // The same shared holder as in the propose dialog: `again` lets a later reply run the rebuild
    // without owning it, and dialog->keep holds it as long as the dialog needs it.
    auto rebuild = std::make_shared<std::function<void()>>();
    const auto again = life::with(rebuild, [](std::function<void()>& f) { f(); });
    *rebuild = dialog->bind(owned(life::with(area, [this, childID, state, shownLine = life::with(line, [](engine::Text& t) {
                                                        return std::static_pointer_cast<engine::Text>(t.shared_from_this());
                                                    })](ui::Group& rows) {
        // The countdown line lies outside the area that is emptied, so it survives a rebuild and
        // is looked up each time. If it is gone, the rows are left untouched too.
        auto text = shownLine();
        if (!text) return;
        auto g = std::static_pointer_cast<ui::Group>(rows.shared_from_this());
        common::cleanGroups(g, 0);
        const auto& side = m()->data.lookMarryChildInfo.sideInfo;
        if (side.empty())
            gUI::label(g.get(),
                       {.name = "txtEmpty", .text = "暂无招亲对象", .y = 70, .size = 28, .anchorX = 0.5});
        // Three rows are all the box has room for: they stand at -160, 70 and 300, above the
        // countdown and the button at 480. Further entries are not drawn. The empty notice above
        // uses the middle row's height.
        for (std::size_t i = 0; i < side.size() && i < 3; ++i) {
            candidateRow(g.get(), i, side[i], childID);
        }
        // The free-refresh countdown, restarted from the list's renewal time.
        refreshCountdown(text, state, m()->freeRefreshAt());
    })));
    dialog->keep(rebuild);
    (*rebuild)();
    button(p, "btnRefresh", "立刻刷新", 190, 480)->btn->_onRelease =
        dialog->bind(owned([this, childID, state, again, shown = life::with(dialog, [](gUI::Dialog& d) {
                                return d.isOpen() ? &d : nullptr;
                            })](const engine::Event&) {
            gMusic::playEffect("button");
            auto renewed = owned([shown, again](const gNet::Reply&) {
                // Null when the dialog is gone or already closing; a late reply then draws
                // nothing. Otherwise the gold display is brought up to date, if the panel has one,
                // before the rows are rebuilt.
                auto* d = shown();
                if (!d) return;
                if (auto gold = std::dynamic_pointer_cast<engine::Text>(d->panel->findPath("txtGold")))
                    gold->setText(n(userModel::data.gold));
                again();
            });
            // `free` is read at the tap, so a countdown that ran out while the box was open
            // counts. The free route sends the same request that first filled the list; the paid
            // one uses reqRefreshMarryObject after a confirmation. Both end in `renewed`.
            if (state->free) return m()->reqLookMarryObject(childID, renewed);
            gUI::createItemFrameNew({.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold},
                                     .num = marriageViewModel::kRefreshCost,
                                     .text1 = "是否消耗",
                                     .text2 = "进行刷新",
                                     .okListener = owned([this, childID, renewed] {
                                         // Tested on confirming, not on opening, so gold spent or
                                         // gained in between is counted. Exactly kRefreshCost is
                                         // enough; less leads to the recharge page and sends no
                                         // request.
                                         if (userModel::data.gold < marriageViewModel::kRefreshCost)
                                             return void(gUI::gotoRecharge());
                                         m()->reqRefreshMarryObject(childID, renewed);
                                     })});
        }));
}

void marriageView::showIncomingProposals(std::function<void()> onClose) {
    // Refusing a single proposal calls this method again to show the shortened list. Without
    // removing the dialog of that name first, each refusal would lay another one on top.
    if (auto old = layer()->findPath("incoming")) old->removeSelf();
    auto dialog = gUI::openDialog(
        {.parent = layer(), .name = "incoming", .maskAlpha = 0.7, .closeSound = "", .owner = owner()});
    auto box = gUI::createRedCommonBoxNew(
        {.width = 680, .height = 1100, .btnClose = life::with(dialog, [onClose](gUI::Dialog& d) {
             // onClose runs before the dialog closes and may be empty. openBox offers no such
             // hook, which is why this box is put together here.
             if (onClose) onClose();
             d.close();
         }),
         .titlePath = "assets/image/title/title90.png"});
    box->name = "box";
    box->x = box->y = 0;
    auto* p = dialog->panel.get();
    p->insert(box);
    goldLine(p, -290, -460);
    const auto& rows = m()->data.tMarryInfo;
    // Captures nothing, so a copy can travel into the reply handler below and draw the same notice
    // there after all proposals were refused.
    auto emptyLine = [](engine::Group* g) {
        gUI::label(g, {.name = "txtEmpty", .text = "暂无提亲请求", .size = 28, .anchorX = 0.5});
    };
    if (rows.empty()) emptyLine(p);
    // The list is built even with no rows, so the refuse-all handler finds it by name in either
    // case. Rows are numbered from 1 when they are filled.
    auto list = gUI::createRowView(
        {.width = 640, .height = 760, .rowHeight = 280, .rowNum = static_cast<int>(rows.size()),
         .row = ui::RowTemplate<IncomingRowNodes>{"assets/json/marriage/incomingRow.json",
                                                  owned([this, onClose](IncomingRow& row, int k) {
                                                      fillIncomingRow(row, k, onClose);
                                                  })},
         .left = -320,
         .top = -420});
    list->name = "incomingList";
    p->insert(list);
    auto all = button(p, "btnRefuseAll", "一键拒绝", 0, 440);
    all->btn->_onRelease = dialog->bind(owned([this, emptyLine, refused = life::with(dialog, [](gUI::Dialog& d) {
                                                   return &d;
                                               })](const engine::Event&) {
        gMusic::playEffect("button");
        if (m()->data.tMarryInfo.empty()) return void(gUI::toast("暂无提亲请求!"));
        // Request number 0 means all proposals. The count is cleared whether or not the dialog is
        // still open, because it belongs to the model; the list and the button are then changed in
        // place instead of opening the dialog anew.
        m()->reqTurnDownMarry(0, owned([this, emptyLine, refused](const gNet::Reply&) {
                                  m()->data.tMarryNum.count = 0;
                                  auto* d = refused();
                                  if (!d || !d->isOpen()) return;
                                  if (auto l = d->panel->findChild("incomingList")) l->removeSelf();
                                  if (auto a = d->panel->findChild("btnRefuseAll")) a->isVisible = false;
                                  emptyLine(d->panel.get());
                              }));
    }));
}

void marriageView::fillIncomingRow(IncomingRow& row, int k, const std::function<void()>& onClose) {
    const auto& all = m()->data.tMarryInfo;
    // k counts from 1. The list in the model can shrink while this view is still up, so a number
    // past its end leaves the row as it is.
    if (k < 1 || k > static_cast<int>(all.size())) return;
    const auto o = all[static_cast<std::size_t>(k - 1)];
    row.name = "row" + std::to_string(k);
    auto& nodes = row.nodes;
    // A row may be filled more than once. What the code below adds by hand, the figure, the badge,
    // the coin and both buttons, has to be taken out first or it would pile up; the texts from the
    // layout are simply overwritten.
    common::cleanGroups(nodes.gFigure.get(), 0);
    common::cleanGroups(nodes.gCoin.get(), 0);
    for (const char* old : {"btnRefuse", "btnPick"})
        if (auto b = row.root->findChild(old)) b->removeSelf();
    // Incoming rows: 2 a girl, any other value a boy.
    const int sex = o.sex == 2 ? 2 : 1;
    auto* figures = nodes.gFigure.get().get();
    if (auto body = framedFigure(figures, otherFigure(o, sex), -225, -5, 170, 250)) body->name = "imgBody";
    if (o.identityID) fix::newImage(figures, honorPath(*o.identityID), -280, -100)->name = "imgHonor";
    nodes.txtName->setText(o.nickName);
    nodes.txtAttr->setText("属性：" + n(o.total));
    nodes.txtFather->setText("父亲：" + o.father);
    // The coin and the cost follow the fee's width.
    const double fee = nodes.txtFee->width();
    auto icon = gUI::createAwardIcon(userModel::AwardEntry{1, 4, 0, 0}, 32);
    nodes.gCoin->insert(icon);
    icon->x = fee + 18;
    nodes.txtCost->x = nodes.txtFee->x + fee + 38;
    nodes.txtCost->setText(o.identityID ? marriageViewModel::getCostStr(static_cast<int>(*o.identityID)) : "");
    const int64_t requestID = o.requestID.value_or(0);
    auto refuse = button(row.root.get(), "btnRefuse", "拒绝", 220, -70, 150);
    refuse->btn->_onRelease = owned([this, requestID, onClose](const engine::Event&) {
        gMusic::playEffect("button");
        // 0 would refuse every proposal: a row without its own number refuses none.
        if (requestID <= 0) return void(gUI::toast("请求不存在！"));
        // The count is lowered by one but never below 0, as it and the list are kept separately.
        // Reopening comes last, since it removes the very dialog this row belongs to; onClose is
        // handed on so that the new close button still reports.
        m()->reqTurnDownMarry(requestID, owned([this, onClose](const gNet::Reply&) {
                                  auto& count = m()->data.tMarryNum.count;
                                  count = std::max<int64_t>(0, count - 1);
                                  showIncomingProposals(onClose);
                              }));
    });
    const int identityID = static_cast<int>(o.identityID.value_or(0));
    auto pick = button(row.root.get(), "btnPick", "选择孩子", 220, 50, 150);
    pick->btn->_onRelease = owned([this, sex, identityID, requestID](const engine::Event&) {
        gMusic::playEffect("button");
        if (requestID <= 0) return void(gUI::toast("请求不存在！"));
        // The count drops only when the consent has gone through and the picker's completion runs;
        // leaving the picker or the cost choice changes nothing. The rebuild of the main view then
        // closes the dialogs still open.
        showChildPicker(sex, identityID, requestID, owned([this] {
                            auto& count = m()->data.tMarryNum.count;
                            count = std::max<int64_t>(0, count - 1);
                            createMainView(1);
                        }));
    });
}

// Offers the own children that getNoMarry returns for this sex and identity, both passed on
// unchanged from the proposal. Choosing one does not answer the proposal yet: it opens the cost
// choice, which sends the consent.
void marriageView::showChildPicker(int sex, int identityID, int64_t requestID, std::function<void()> completion) {
    auto dialog = openBox("picker", 680, 1100, "assets/image/title/title89.png");
    auto* p = dialog->panel.get();
    goldLine(p, -290, -460);
    // order 0 is descending by attributes, 1 ascending; it drives both the button's label and the
    // order asked of getNoMarry, so the two cannot drift apart.
    struct State {
        int order = 0;
    };
    auto state = dialog->keep(std::make_shared<State>());
    auto sort = button(p, "btnSort", "属性降序", 150, -400);
    auto scroll = ui::newCusScrollView({.width = 640, .height = 760, .horizontalScrollDisabled = true});
    scroll->name = "pickList";
    scroll->y = 80;
    p->insert(scroll);
    auto fill = std::make_shared<std::function<void()>>();
    *fill = dialog->bind(owned(life::with(scroll, [this, state, sex, identityID, requestID, completion,
                                                   sortLabel = life::with(sort, [state](gUI::CommonButton& s) {
                                                       if (auto t = std::dynamic_pointer_cast<engine::Text>(s.txtLabel))
                                                           t->setText(state->order == 0 ? "属性降序" : "属性升序");
                                                   })](ui::CusScrollView& listNow) {
        auto list = std::static_pointer_cast<ui::CusScrollView>(listNow.shared_from_this());
        sortLabel();
        // The cards sit in one group so that a change of order can drop them all in one step and
        // leave the scroll view itself in place.
        if (auto old = list->findPath("gCards")) old->removeSelf();
        auto cards = ui::newGroup(nullptr);
        cards->name = "gCards";
        list->insert(cards);
        const auto children = marriageViewModel::getNoMarry(state->order, sex, identityID);
        if (children.empty())
            gUI::label(cards.get(), {.name = "txtEmpty",
                                     .text = "无满足要求的子嗣",
                                     .x = 320,
                                     .y = 100,
                                     .size = 28,
                                     .anchorX = 0.5});
        for (std::size_t i = 0; i < children.size(); ++i) {
            const auto* c = children[i];
            auto card = pickerCard(cards.get(), i, *c);
            // The handler keeps the number, not the pointer: `children` ends with this fill, and
            // the model's children may have changed by the time of the tap.
            const int childID = c->childID;
            auto marry = button(card.get(), "btnMarry", "联姻", 0, 152, 150);
            marry->btn->view = list;
            marry->btn->_onRelease = owned([this, childID, requestID, completion](const engine::Event&) {
                gMusic::playEffect("button");
                // Index 0 marks a consent to an incoming proposal; the candidate list sends 1 to
                // 3, the position of the row.
                showConsentCost(childID, requestID, 0, completion);
            });
        }
    })));
    dialog->keep(fill);
    sort->btn->_onRelease = dialog->bind([state, refill = life::with(fill, [](std::function<void()>& f) { f(); })](
                                             const engine::Event&) {
        gMusic::playEffect("button");
        // The order is switched before the refill, which reads it for the label as well as for the
        // list.
        state->order = state->order == 0 ? 1 : 0;
        refill();
    });
    (*fill)();
}

// The common last step of both ways to accept, from a candidate or from an incoming proposal. The
// consent is sent when a cost is chosen; closing the box sends nothing.
void marriageView::showConsentCost(int childID, int64_t requestID, int index, std::function<void()> completion) {
    auto dialog = openBox("consent", 655, 640, "assets/image/title/title86.png");
    auto* p = dialog->panel.get();
    gUI::label(
        p, {.name = "txtTip", .text = "请选择合适的联姻消耗方式：", .y = -200, .size = 26, .anchorX = 0.5});
    costRows({.parent = p,
              .costs = marriageViewModel::getChildMarryCost(childID),
              .top = -100,
              .gap = 110,
              .onChoose = dialog->bind(owned([this, childID, requestID, index, completion](int useType,
                                                                                    const userModel::AwardEntry& cost) {
                  m()->reqConsentMarry({.childID = childID, .requestID = requestID, .useType = useType, .index = index,
                                        .costFormat = cost},
                                       owned([this, childID, completion](const gNet::Reply&) {
                                           // Code 4 shows the wedding first and leaves it to
                                           // showWedding to run completion; any other code runs it
                                           // at once. The box is not closed here: the completions
                                           // passed in rebuild the main view, which does that, so
                                           // a new caller must do the same or close it by other
                                           // means.
                                           if (m()->data.tMarryResult.code == 4)
                                               return showWedding(childID, std::nullopt, completion);
                                           if (completion) completion();
                                       }));
              }))});
}

}  // namespace scene::home
