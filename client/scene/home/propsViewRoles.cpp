// The bag's rename card and figure card: the name dialog and the figure picker.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "scene/home/propsView.h"
#include "tools/life.h"
#include "ui/loader.h"
#include "ui/module/inputField.h"

using nlohmann::json;

namespace scene::home {

namespace {

// Filled by ui::load from renameBox.json, so the strings have to match the names in that layout.
struct RenameNodes : ui::Nodes {
    ui::Node<ui::Button> btnCancel{this, "btnCancel"};
    ui::Node<ui::Button> btnOk{this, "btnOk"};
    ui::Node<engine::DisplayObject> imgInputBg{this, "imgInputBg"};
};

// Names with a slash reach into gCreateBtn. The title is optional, so it has to be tested before
// use, as createRole does.
struct FigureNodes : ui::Nodes {
    ui::Node<ui::Button> btnCreate{this, "btnCreate"};
    ui::Node<engine::Group> gCreateBtn{this, "gCreateBtn"};
    ui::Node<ui::Button> btnRandomName{this, "gCreateBtn/btnRandomName"};
    ui::Node<engine::DisplayObject> imgInputBg{this, "gCreateBtn/imgInputBg"};
    ui::Node<engine::Group> gRole{this, "gRole"};
    ui::Node<engine::Group> gHead{this, "gHead"};
    ui::OptionalNode<engine::DisplayObject> imgTitle{this, "imgTitle"};
};

// Tab 1 gives 1 to 10 and tab 2 gives 1001 to 1010, so cell 7 of the second tab is figure 1007.
// The result is what the server receives as the chosen figure.
int figureOf(int tab, int cell) {
    return tab == 1 ? cell : 1000 + cell;
}

}  // namespace

// The figure picker's state, kept by its dialog.
struct propsView::FigurePicker {
    FigureNodes nodes;
    std::shared_ptr<ui::LayoutRoot> root;
    // The cells of the open tab; openTab removes the group and builds another.
    std::shared_ptr<engine::Group> grid;
    // The body on display. It outlives a change of tab, so the first figure of the new tab can
    // slide the old one out.
    std::shared_ptr<engine::Group> shown;
    int tab = 1;
    int chosen = 0;  // cell in the open tab, 0 before the first choice
    // Follows from tab and chosen, and is what the confirm button hands to onPick.
    int figureID = 0;

    void choose(int cell);
    void openTab(const std::shared_ptr<FigurePicker>& self, int tab);
};

void propsView::FigurePicker::choose(int cell) {
    // A second tap on the same cell does nothing. openTab sets chosen back to 0, so the same cell
    // number in the other tab still gets through.
    if (cell == chosen) return;
    gMusic::playEffect("button");
    // Kept before chosen is overwritten, as the slide's direction needs both.
    const int previous = chosen;
    chosen = cell;
    figureID = figureOf(tab, cell);
    // The whole name is compared, so choosing cell 1 does not light "cell10" as well. The other
    // frames are hidden in the same pass, which leaves one lit at most.
    if (grid)
        for (const auto& c : grid->children())
            if (auto* g = c->asGroup())
                if (auto frame = g->findChild("imgChosen"))
                    frame->isVisible = c->name == "cell" + std::to_string(cell);
    auto body = userModel::createBody(figureID, 18, 0);
    // The choice already stands at this point; without a body the figure shown before stays where
    // it is.
    if (!body) return;
    nodes.gRole->insert(body);
    body->name = "figure";
    body->xScale = body->yScale = 1.6;
    // The old body is held locally and in onComplete, so it lives until its slide is over even
    // though shown already points at the new one.
    auto old = shown;
    shown = body;
    // Only the very first figure is placed at once; later ones slide, leftwards towards a later cell.
    if (!old || old->isDead()) return;
    // From cell 3 to cell 7 dir is -1: the old figure leaves to x = -400 and the new one comes in
    // from +400. After a change of tab previous is 0, so the slide goes leftwards.
    const double dir = cell > previous ? -1 : 1;
    engine::transition::to(
        old, {.props = {{"x", dir * 400}}, .time = 100, .onComplete = [old] { old->removeSelf(); }});
    body->x = -dir * 400;
    // The delay equals the old figure's 100 ms slide, so the new one starts when the old one has
    // left.
    engine::transition::to(body, {.props = {{"x", 0}}, .time = 100, .delay = 100});
}

// Ten figures of the tab in two lines of five; one of them chosen at random.
void propsView::FigurePicker::openTab(const std::shared_ptr<FigurePicker>& self, int which) {
    // Has to be set before choose runs, because figureOf reads it to work out the figure.
    tab = which;
    chosen = 0;
    // The old cells go first; otherwise two tabs would lie on each other with the same cell names.
    if (grid) grid->removeSelf();
    grid = engine::display::newGroup(nodes.gHead.get().get());
    grid->name = "grid";
    for (int cell = 1; cell <= 10; ++cell) {
        auto c = engine::display::newGroup(grid.get());
        c->name = "cell" + std::to_string(cell);
        c->xScale = c->yScale = 0.85;
        c->x = ((cell - 1) % 5) * 130;
        c->y = ((cell - 1) / 5) * 140;
        fix::newImage(c.get(), "assets/image/bg/bg166.png");
        auto clip = engine::display::newContainer(c.get(), 120, 130);
        if (auto body = userModel::createBody(figureOf(which, cell), 18, 0)) {
            clip->insert(body);
            body->y = 120;
        }
        if (auto frame = fix::newImage(c.get(), "assets/image/image9/image84.png")) {
            // choose finds the frame by this name, so both places must change together.
            frame->name = "imgChosen";
            frame->isVisible = false;
        }
        gFunc::setTap(c, life::with(self, [cell](FigurePicker& p) { p.choose(cell); }));
    }
    // Comes after the loop, since choose lights a frame among the cells just made.
    choose(static_cast<int>(fix::random(10)));
}

// Asks for a name and spends the card on it. The text is checked here, then goes through useCall
// as the attachment; the local nickname changes in the callback, not at the tap.
void propsView::openRename(int propID) {
    auto d =
        gUI::openDialog({.parent = view().get(), .name = "renameBox", .maskAlpha = 0.8, .owner = owner()});
    // The dialog keeps the nodes, which must outlast this function.
    auto n = d->keep(std::make_shared<RenameNodes>());
    ui::load(d->panel.get(), "assets/json/default/renameBox.json", *n);
    auto field = ui::newInputField({.width = 400,
                                    .height = 55,
                                    .text = userModel::data.nickName,
                                    .textColor = *gColor::getColor("lightWhite"),
                                    .holder = "请输入昵称",
                                    .align = "center",
                                    .size = 30});
    field->name = "txtName";
    d->panel->insert(field);
    field->y = n->imgInputBg->y;
    n->btnCancel->_onRelease = d->bind(life::with(d, [](gUI::Dialog& dd, const engine::Event&) {
        // The focus is dropped before the dialog goes, so the keyboard does not stay up for a
        // field that no longer exists.
        engine::widget::setKeyboardFocus(nullptr);
        dd.close();
    }));
    n->btnOk->_onRelease =
        d->bind(life::with(d, owned([this, propID, field = std::weak_ptr<ui::InputField>(field)](
                                        gUI::Dialog& dd, const engine::Event&) {
                               gMusic::playEffect("button");
                               engine::widget::setKeyboardFocus(nullptr);
                               auto f = field.lock();
                               if (!f) return;
                               const std::string name = f->text();
                               // A refused name leaves the dialog open with the typed text, so the
                               // player can correct it.
                               if (auto refusal = userModel::checkNickName(name))
                                   return void(gUI::showTextOption({.texts = {*refusal}, .showType = 2}));
                               // The text was copied out above, so the field may vanish with the
                               // dialog before the request is sent.
                               dd.closeNow();
                               // An unchanged name closes the dialog without spending a card.
                               if (name == userModel::data.nickName) return;
                               useCall(propID, 1, name, [name](const json&) {
                                   propsViewModel::applyRename(name);
                                   gUI::toast("改名成功！");
                               });
                           })));
}

// The figure picker over the bag: ten male and ten female figures; onPick hears the chosen one.
std::shared_ptr<gUI::Dialog> propsView::createRole(std::function<void(int)> onPick) {
    auto d = gUI::openDialog(
        {.parent = view().get(), .name = "figurePicker", .maskAlpha = 0.5, .popIn = false, .owner = owner()});
    auto p = d->keep(std::make_shared<FigurePicker>());
    // Fills nodes from a layout that also holds creation controls; those are hidden below, and
    // btnCreate still lends its position to the confirm button.
    p->root = ui::load(d->panel.get(), "assets/json/roleCreateView.json", p->nodes);
    p->nodes.btnCreate->isVisible = false;
    p->nodes.btnRandomName->isVisible = false;
    p->nodes.imgInputBg->isVisible = false;
    // The layout's title is replaced at its own position; without one there is no place to take
    // over, and no title is drawn.
    if (p->nodes.imgTitle) {
        const auto& old = p->nodes.imgTitle.get();
        old->isVisible = false;
        if (auto title = fix::newImage(p->root.get(), "assets/image/title/title181.png", old->x, old->y))
            title->name = "imgPickerTitle";
    }
    for (int i = 1; i <= 2; ++i) {
        auto tab = engine::display::newGroup(p->root.get());
        tab->name = "tab" + std::to_string(i);
        tab->x = -300;
        // The tabs stand one above the other: -420 for the first, -420 + 130 = -290 for the
        // second.
        tab->y = -420 + (i - 1) * 130;
        fix::newImage(tab.get(),
                      i == 1 ? "assets/image/button/btn80_over.png" : "assets/image/button/btn81_over.png");
        // The tab sits under the picker's own root. A strong pointer in its handler would make the
        // picker keep itself alive, so a weak one is captured and locked at the tap.
        gFunc::setTap(tab, life::with(p, [i, weak = std::weak_ptr<FigurePicker>(p)](FigurePicker& picker) {
                          gMusic::playEffect("button");
                          picker.openTab(weak.lock(), i);
                      }));
    }
    const auto& at = p->nodes.btnCreate.get();
    gUI::button({.parent = p->root.get(), .name = "btnConfirm", .text = "确定", .x = at->x, .y = at->y})
        ->_onRelease = d->bind(life::with(p, [onPick](FigurePicker& picker, const engine::Event&) {
        gMusic::playEffect("button");
        if (onPick) onPick(picker.figureID);
    }));
    d->closeOn(gUI::closeButton(p->root.get(), 320, -600, gUI::kCloseSquare));
    // Needs the nodes loaded above, as it builds into gHead and its choice goes into gRole.
    p->openTab(p, 1);
    return d;
}

void propsView::openFigurePicker(int propID) {
    // The callback needs the dialog that createRole returns only after taking the callback, so
    // both share a slot filled afterwards. The slot is weak, as the dialog would otherwise hold
    // itself through its own button.
    auto picker = std::make_shared<std::weak_ptr<gUI::Dialog>>();
    *picker = createRole(owned([this, propID, picker](int figure) {
        // The figure already worn is refused before the request, so no card is spent and the
        // picker stays open.
        if (figure == userModel::data.figureID) return void(gUI::toast("请大人选择其他形象！"));
        // The figure travels as text, for example "1003". The picker closes in the callback; until
        // then the player keeps it in view.
        useCall(propID, 1, std::to_string(figure), [figure, picker](const json&) {
            propsViewModel::applyFigure(figure);
            gUI::toast("形象切换成功！");
            // The player may have closed the picker while the request was under way.
            if (auto d = picker->lock()) d->closeNow();
        });
    }));
}

}  // namespace scene::home
