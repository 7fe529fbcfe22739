// Costumes in the bag: wearing and taking off, the show of a new costume, and the declaration
// a costume of honour carries.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_labels.h"
#include "scene/home/propsView.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/inputField.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;

namespace scene::home {

namespace {

// Takes a costume from its button in the detail to the show that follows. setUpCostume sets the
// label and the handler, wear sends one use of the item, and its callback either shows a toast or
// calls costumeShow, which changes the old figure into the new one and has costumeTitle and
// costumeScroll add the rest. Wearing and taking off send the same request; the worn flag, fixed
// at set-up, decides what follows the reply. The whole show hangs on one group, so removing that
// group ends it. openDeclare is a separate path, reached from the editor button.
std::string withoutWord(std::string text, const std::string& word) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word))
        text.erase(at, word.size());
    return text;
}

}  // namespace

// Relies on showDetail having just shown btnUse, centred it and dropped the old editor button:
// here btnUse is only ever hidden or moved left, and at most one editor is added.
void propsView::setUpCostume(const propModel::Prop& item) {
    auto& n = nodes;
    n.btn->isVisible = true;
    n.btnTip->isVisible = true;
    n.btnTip->setText("穿戴");
    n.txtPropNum->setText("");
    // Below zero means expired; a costume with exactly zero left still counts as valid.
    const bool past = propsViewModel::isPast(item, timelib::getCurTime()) < 0;
    if (item.number <= 0 || past) n.btnUse->isVisible = false;
    const int id = item.propID;
    // Two places can hold a costume, the steward's figure and the player's honour; a match with
    // either means it is worn.
    const bool worn = id == userModel::data.huaAnFigureID || id == userModel::data.honorID;
    if (worn) n.btnTip->setText("卸下");
    // The handler keeps the worn state of this moment, in step with the label; both change only
    // when this method runs again.
    n.btn->_onRelease = owned([this, id, worn](const engine::Event&) { wear(id, worn); });
    // Costumes without a declaration, or no longer held, stop here and leave btnUse in the middle.
    if (!userModel::isHonorSay(id) || item.number <= 0) return;
    auto editor = gUI::createCommonButtonNew({.text = "编辑宣言",
                                              .width = 200.0,
                                              .height = 64.0,
                                              .btnType = 117,
                                              .parent = n.gDetailContent.get().get()});
    editor->name = "gEditorButton";
    editor->btn->name = "btn";
    // The two buttons stand at 260 and 490, evenly about 375.
    n.btnUse->x = 375 - 115;
    editor->x = 375 + 115;
    editor->y = n.btnUse->y;
    editor->isVisible = !past;
    editor->btn->_onRelease = owned([this, id](const engine::Event&) {
        gMusic::playEffect("button");
        openDeclare(id);
    });
    // Kept so that showDetail can remove it: the button sits in gDetailContent, which is not
    // emptied between items.
    editor_ = editor;
}

void propsView::wear(int id, bool worn) {
    gMusic::playEffect("button");
    // Read before the request, because by the time of the reply honorID may already name the new
    // costume, and costumeShow needs the earlier one for the old title and figure.
    const int64_t before = userModel::data.honorID;
    useCall(id, 1, "", owned([this, id, worn, before](const json&) {
                if (worn && id == propsViewModel::kStewardCostume) {
                    gUI::toast("华安换装成功！");
                    propsViewModel::applyStewardCostume(false);
                    gUI::toast("时装已卸下！");
                } else if (worn) {
                    gUI::toast("时装已卸下！");
                } else if (id == propsViewModel::kStewardCostume) {
                    // The steward's costume gets a toast and no show, since costumeShow compares
                    // the player's own figure before and after.
                    gUI::toast("华安换装成功！");
                    propsViewModel::applyStewardCostume(true);
                } else {
                    costumeShow(id, before);
                }
            }));
}

// The show runs in two steps. In the first second the old title fades and the scroll unrolls; in
// the next the old figure fades out while the new one fades in, and the new title is sealed on.
// before is the honour worn until now, 0 for none.
void propsView::costumeShow(int id, int64_t before) {
    auto show = ui::newGroup(view().get());
    show->name = "costumeShow";
    auto mask = ui::newPressArea(show.get(), "showMask", 750, 1334, {});
    mask->x = 375;
    mask->y = 667;
    // Nothing waits for the transitions, so a tap during the show closes it at once.
    mask->_onRelease = life::with(show, [](ui::Group& shown, const engine::Event&) {
        gMusic::playEffect("button");
        shown.removeSelf();
    });
    fix::newImage(show.get(), "assets/image/user/palace/showBg.png", 375, 667);
    if (auto halo = fix::newImage(show.get(), "assets/image/user/palace/halo.png", 375, 560))
        animations::circle(halo, {.time = 50000});
    if (auto banner = fix::newImage(show.get(), "assets/image/user/palace/banner.png", 375, 180))
        animations::seal(banner);
    const auto& u = userModel::data;
    auto mark = ui::newGroup(show.get());
    mark->name = "gPrevious";
    mark->x = 375;
    mark->y = 330;
    // Without an earlier honour the office seal stands in as the old title: with before 0 and
    // officeLV 5 the name comes from name1/5.png. Otherwise the picture is found by the old
    // costume's id.
    if (before == 0) {
        fix::newImage(mark.get(), "assets/image/office/sealBg.png");
        fix::newImage(mark.get(), "assets/image/office/name1/" + std::to_string(u.officeLV) + ".png");
    } else {
        fix::newImage(mark.get(), "assets/image/user/palace/title/" + std::to_string(before) + ".png");
    }
    engine::transition::to(mark, {.props = {{"alpha", 0}}, .time = 1000});
    // The two bodies share figure and rank and differ only in the costume id. Either may be null;
    // the show then goes on without it.
    auto oldLook = userModel::createBody(u.figureID, u.officeLV, before);
    auto newLook = userModel::createBody(u.figureID, u.officeLV, id);
    for (const auto& look : {oldLook, newLook}) {
        if (!look) continue;
        show->insert(look);
        look->x = 375;
        look->y = 600;
        look->xScale = look->yScale = 0.8;
    }
    // Starts invisible and waits 1000 ms, so its fade covers the same second as the old figure's.
    if (newLook) {
        newLook->name = "gNewLook";
        newLook->alpha = 0;
        engine::transition::to(newLook, {.props = {{"alpha", 1}}, .time = 1000, .delay = 1000});
    }
    if (oldLook) engine::transition::to(oldLook, {.props = {{"alpha", 0}}, .time = 1000, .delay = 1000});
    costumeTitle(*show, id);
    costumeScroll(*show, id);
}

// The scroll under the show: the costume's name and time left; it unrolls as a cover slides off
// towards the far side, its rod at the cover's edge.
void propsView::costumeScroll(ui::Group& show, int id) {
    auto scroll = ui::newGroup(&show);
    scroll->name = "gScroll";
    scroll->y = 1040;
    fix::newImage(scroll.get(), "assets/image/user/palace/scroll.png", 375, 40);
    gUI::label(scroll.get(), {.name = "txtName",
                              .text = "成功换装【" + withoutWord(record(id).name, "委任状") + "】",
                              .x = 375,
                              .y = 10,
                              .size = 28,
                              .colour = "deepCoffee",
                              .anchorX = 0.5});
    auto left = gUI::label(scroll.get(),
                           {.name = "txtLeft", .x = 375, .y = 60, .colour = "deepCoffee", .anchorX = 0.5});
    // Inserted after the two labels so that it lies over them, and before the rod so that the rod
    // stays on top.
    auto cover = engine::display::newRect(0, 0, 620, 150);
    cover->setFillColor(0.165, 0.102, 0.063);
    cover->name = "imgCover";
    scroll->insert(cover);
    cover->x = 375;
    cover->y = 40;
    // The cover is 620 wide about x 375, so its left edge is at 65 and ends at 685. The rod below
    // travels from 65 to 685 in the same time; change the width, the distance or the time of one
    // and the other must follow.
    engine::transition::to(cover, {.props = {{"x", 375 + 620}}, .time = 1000});
    if (auto rod = fix::newImage(scroll.get(), "assets/image/user/palace/rod.png", 375 - 310, 40)) {
        rod->name = "imgRod";
        engine::transition::to(rod, {.props = {{"x", 375 + 310}}, .time = 1000});
    }
    // The record is read anew on each tick. isPast goes below zero after the expiry, so the time
    // is held at 0.
    auto tick = life::with(left, [id](engine::Text& t) {
        const int64_t remain = propsViewModel::isPast(record(id), timelib::getCurTime());
        t.setText("有效期：" + timelib::format(static_cast<double>(std::max<int64_t>(0, remain))));
    });
    // The label was made without a text and the timer first fires after a second, so the first
    // value is set here.
    tick();
    timelib::every(1000, scroll, [tick](const engine::timer::TimerEvent&) { tick(); });
}

// The new title seals itself over the show after a second.
void propsView::costumeTitle(ui::Group& show, int id) {
    // The picture is made only when the timer fires, at the spot where the old title has just
    // finished its fade of 1000 ms. If the show is closed before that, no title is made.
    timelib::after(1000, std::static_pointer_cast<ui::Group>(show.shared_from_this()),
                   life::with(show, [id](ui::Group& shown) {
                       auto title = fix::newImage(
                           &shown, "assets/image/user/palace/title/" + std::to_string(id) + ".png", 375, 330);
                       if (!title) return;
                       title->name = "imgTitle";
                       animations::seal(title);
                   }));
}

// Edits the declaration of one costume. Texts, field and button go on the panel, not in the box,
// with y counted from the middle: the box is 460 high, so -150 is near its top and 150 near its
// bottom.
void propsView::openDeclare(int propID) {
    auto d = gUI::openDialog(
        {.parent = view().get(), .name = "declareEditor", .maskAlpha = 0.7, .owner = owner()});
    auto box = gUI::createCommonBox(620, 460);
    d->panel->insert(box->root);
    box->root->x = box->root->y = 0;
    box->root->name = "box";
    auto* p = d->panel.get();
    gUI::label(p, {.name = "txtTip",
                   .text = "请输入王爷宣言",
                   .y = -150,
                   .size = 28,
                   .colour = "deepCoffee",
                   .anchorX = 0.5});
    std::string held;
    // The text starts from the cached enter data; without a cache or an entry for this costume it
    // stays empty.
    if (const auto& cache = userModel::sceneData.propSceneEnterData)
        if (auto it = cache->decl.find(propID); it != cache->decl.end()) held = it->second;
    auto bg = engine::display::newRect(0, 0, 520, 170);
    bg->setFillColor(0.25, 0.16, 0.1);
    p->insert(bg);
    bg->y = -10;
    auto field = ui::newInputField({.width = 500,
                                    .height = 160,
                                    .text = held,
                                    .textColor = {1, 1, 1, 1},
                                    .holder = "点击编辑本文，40字以内",
                                    .holderColor = {0.85, 0.8, 0.7, 1},
                                    .align = "center",
                                    .size = 26,
                                    .isMultiText = true});
    field->name = "txtInput";
    p->insert(field);
    field->y = -10;
    auto ok = gUI::createCommonButton({.text = "确定", .btnType = 36, .parent = p});
    ok->name = "gOk";
    ok->btn->name = "btnOk";
    ok->y = 150;
    // The field is held weakly, so the button's handler does not keep it alive; if it is gone,
    // nothing is sent.
    ok->btn->_onRelease = d->bind(life::with(
        d, owned([this, propID, weakField = std::weak_ptr<ui::InputField>(field)](gUI::Dialog& dd,
                                                                                  const engine::Event&) {
            gMusic::playEffect("button");
            engine::widget::setKeyboardFocus(nullptr);
            auto f = weakField.lock();
            if (!f) return;
            // The dialog closes in the reply's callback, not on the tap, so the typed text stays
            // on screen until then.
            model<propsViewModel>()->reqEditDeclare(
                propID, f->text(), dd.bind(life::with(dd, [](gUI::Dialog& open, const gNet::Reply*) {
                    gMusic::playEffect("button");
                    open.closeNow();
                    gUI::toast("宣言编辑成功！");
                })));
        })));
    // Closing by the button also drops the focus, or the keyboard could stay up after the field is
    // gone.
    if (auto close = box->root->find("btnClose"))
        d->closeOn(close, [] { engine::widget::setKeyboardFocus(nullptr); });
    // A tap beside the box only takes the keyboard away.
    d->mask->addEventListener("tap", [](engine::Event&) {
        engine::widget::setKeyboardFocus(nullptr);
        return true;
    });
}
}  // namespace scene::home
