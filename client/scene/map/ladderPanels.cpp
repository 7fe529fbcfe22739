/*
 * Builds the icon slot and the two dialogs from plain option structs: texts, image paths and
 * callbacks come from the caller, so no feature's rules live here. Both dialogs open a masked gUI
 * dialog, frame it through boxIn and then place their content at fixed offsets in the panel. The
 * chooser's only state is the chosen step, one object shared by the slider, the minus and plus
 * buttons and the go button. Cost and held amount are asked for again at each redraw and once more
 * at the go tap. The ranking is filled from one reply and does not change afterwards.
 */
#include "scene/map/ladderPanels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_sheet.h"
#include "gamelib/gUI_labels.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "util/numlib.h"

namespace scene::map::ladder {

namespace {

// Accepts an empty pointer, so an image constructor's result can be passed straight in without a
// test at the call.
void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

// The common box centred in a dialog's panel, with its title on the plate and a dark plate of
// inner size (iw, ih) that keeps the light texts readable on the frame.
std::shared_ptr<gUI::CommonBox> boxIn(gUI::Dialog& dialog, const Art& art, double w, double h, const std::string& title,
                                      double iw, double ih, double iy) {
    // The box goes in before the plate and the title, which therefore follow it among the panel's
    // children. Its root sits at 0, 0.
    auto box = gUI::createCommonBox(w, h);
    box->root->name = "box";
    dialog.panel->insert(box->root);
    box->root->x = box->root->y = 0;
    if (auto plate = fix::newImageRect(dialog.panel.get(), art.inner, iw, ih)) {
        plate->name = "imgInner";
        plate->y = iy;
    }
    // The title takes its height from the box's own title plate. Without that plate it falls back
    // to the box's top edge, y = -200 for a box 400 high.
    const auto plate = box->root->findPath("gBack/imgTitlebg");
    gUI::outlined(dialog.panel.get(), {.name = "txtTitle", .text = title, .y = plate ? plate->y : -h / 2, .size = 32,
                                       .colour = "yellow", .anchorX = 0.5});
    if (auto close = box->root->findPath("btnClose")) dialog.closeOn(close);
    return box;
}

}  // namespace

// Returns the icon, not the slot around it; the slot is reached through the parent by its name.
// The scale goes on the glow and the icon separately, so the slot group itself keeps its own
// scale.
std::shared_ptr<gUI::IconGroup> dropSlot(engine::Group* parent, int k, const std::optional<userModel::AwardEntry>& entry,
                                         double scale) {
    auto slot = engine::display::newGroup(parent);
    slot->name = "slot" + std::to_string(k);
    if (entry) {
        auto light = gUI::createEffectSprite({.name = "box_light", .time = 1000, .loop = 0});
        slot->insert(light);
        named(light, "effLight");
        light->xScale = light->yScale = scale;
    }
    auto icon = gUI::createIconWithNum(entry);
    slot->insert(icon);
    icon->xScale = icon->yScale = scale;
    return icon;
}

void openChooser(const ChooserOptions& o) {
    // With no step to choose nothing opens, and the arithmetic below can rely on n being at least
    // 1.
    if (o.count < 1) return;
    const int64_t first = o.first, n = o.count;
    auto dialog = gUI::openDialog({.parent = o.parent, .name = o.name, .maskAlpha = 0.7, .owner = o.owner});
    auto* p = dialog->panel.get();
    boxIn(*dialog, o.art, 650, 400, o.title, 600, 330, 10);
    gUI::label(p, {.name = "txtHeld", .text = o.unit + "：" + numlib::Y(o.held()), .x = -280, .y = -128, .size = 24});
    gUI::label(p, {.name = "txtAsk", .text = o.ask, .y = -100, .size = 26, .anchorX = 0.5});

    struct Choice {
        int64_t w = 0;
    };
    // The handlers capture this pointer by value, so a drag, a button tap and the go button all
    // work on the same step.
    auto choice = dialog->keep(std::make_shared<Choice>());
    choice->w = first;
    auto bubble = engine::display::newGroup(p);
    bubble->name = "gBubble";
    named(fix::newImage(bubble.get(), o.art.bubble), "imgBubble");
    auto step = gUI::label(bubble.get(), {.name = "txtWave", .y = -4, .size = 24, .colour = "deepCoffee", .anchorX = 0.5});
    auto slider = gUI::newSlider({});
    slider->name = "slider";
    p->insert(slider);
    slider->x = 0;
    slider->y = 30;
    // Weak pointers, because show is stored in the slider's own listener: a strong pointer there
    // would make the slider keep itself alive. show locks each one and skips what is gone.
    std::weak_ptr<gUI::Slider> weakSlider = slider;
    std::weak_ptr<engine::Group> weakBubble = bubble;
    std::weak_ptr<engine::Text> weakStep = step;
    std::weak_ptr<ui::Group> weakPanel = dialog->panel;
    auto show = [o, choice, weakSlider, weakBubble, weakStep, weakPanel] {
        const int64_t price = o.cost(choice->w).value_or(0), held = o.held();
        if (auto t = weakStep.lock()) t->setText(std::to_string(choice->w));
        auto s = weakSlider.lock();
        // The knob's x counts from the slider, so the slider's x is added to put the bubble over
        // it. With the slider at y = 30 the bubble sits at -20.
        if (auto b = weakBubble.lock(); b && s && s->_imgCircle) {
            b->x = s->x + s->_imgCircle->x;
            b->y = s->y - 50;
        }
        if (auto panel = weakPanel.lock()) {
            // The cost line is built anew at each redraw, so the previous one must go first or the
            // texts would pile up. It is found by name, which has to match the name given just
            // below.
            if (auto old = panel->findChild("txtCost")) old->removeSelf();
            gUI::segments(panel.get(), {.name = "txtCost", .y = 90, .size = 24, .anchorX = 0.5},
                          {"消耗" + o.unit + "：", {numlib::Y(price), price <= held ? "green" : "red"},
                           "/" + numlib::Y(held)});
        }
    };
    // Sets a step from code and moves the knob to match. With first = 5 and n = 10, step 8 puts
    // the slider at 3/9, and a request for 15 is held at 14. A single step uses 0, which avoids
    // dividing by n - 1 = 0. show runs last because it reads the knob's new position.
    auto select = [choice, first, n, weakSlider, show](int64_t w) {
        choice->w = std::clamp(w, first, first + n - 1);
        if (auto s = weakSlider.lock())
            s->setValue(n > 1 ? static_cast<double>(choice->w - first) / static_cast<double>(n - 1) : 0);
        show();
    };
    slider->listener = dialog->bind([choice, first, n, show](const gUI::SliderEvent& e) {
        const double v = std::clamp(e.value, 0.0, 1.0);
        // Rounds down: with first = 5 and n = 10, a value of 0.5 gives 4.5, hence step 9, and the
        // last step, 14, needs the full 1.0. The knob is left where the drag put it; only the
        // bubble and the texts follow.
        choice->w = first + static_cast<int64_t>(std::floor(v * static_cast<double>(n - 1)));
        show();
    });
    for (const auto& [name, image, x, by] : {std::tuple{"btnMinus", "assets/image/button/btn_minus.png", -280.0, -1},
                                             std::tuple{"btnPlus", "assets/image/button/btn_plus.png", 280.0, 1}})
        gUI::button({.parent = p, .name = name, .image = image, .x = x, .y = 30,
                     .onRelease = dialog->bind([choice, select, by = by](const engine::Event&) {
                         // Stepping past either end is harmless, since select clamps the result.
                         gMusic::playEffect("button");
                         select(choice->w + by);
                     })});
    // The tap does not close the chooser itself: close is handed to o.go, and the dialog stays
    // open until the caller runs it.
    auto go = gUI::createCommonButton({.text = o.goText, .width = 151, .height = 64, .size = 28,
                                       .onRelease = dialog->bind([o, choice, close = life::with(dialog, [](gUI::Dialog& d) {
                                                                      d.closeNow();
                                                                  })](const engine::Event&) {
                                           gMusic::playEffect("button");
                                           if (o.refused && o.refused()) return;
                                           // Tested after o.refused, which shows its own notice,
                                           // and with fresh values rather than those last drawn.
                                           // An exact match passes: a cost of 500 with 500 held
                                           // goes through, in line with the green colour in show.
                                           if (o.cost(choice->w).value_or(0) > o.held()) {
                                               gUI::toast(o.unit + "不足！");
                                               return;
                                           }
                                           o.go(choice->w, close);
                                       }),
                                       .btnType = 36});
    p->insert(go);
    go->name = "btnGo";
    go->y = 150;
    // Draws the first state. It comes after the slider, bubble and listener are in place, and
    // until it runs there is no cost line.
    select(first);
}

void openRank(const RankOptions& o, const nlohmann::json& r) {
    const reply::Value in(r);
    struct Row {
        std::string name;
        std::string score;
    };
    // Copied to plain strings because the row callback below can run after this function has
    // returned, when the reply may be gone. Entries that are not lists are skipped and leave no
    // gap: the next one takes the position.
    std::vector<Row> rows;
    for (const reply::Value row : in[o.rowsKey])
        if (row.isList()) rows.push_back({row.text(1), row.text(3)});
    auto dialog = gUI::openDialog({.parent = o.parent, .name = o.name, .maskAlpha = 0.7, .owner = o.owner});
    auto* p = dialog->panel.get();
    boxIn(*dialog, o.art, 700, 1050, o.title, 650, 960, 5);
    // Column centres measured from the panel's middle. Rows measure from their left edge, which
    // lies at -310, so the row code adds 310: the first column, -230, becomes 80.
    const double xs[] = {-230, 0, 230};
    const std::string heads[] = {"排名", "玩家昵称", o.scoreHead};
    for (int k = 0; k < 3; ++k)
        gUI::label(p, {.name = "txtHead" + std::to_string(k + 1), .text = heads[k], .x = xs[k], .y = -420, .size = 28,
                       .colour = "yellow", .anchorX = 0.5});
    static const char* kTop[] = {"red", "deepYellow", "deepGreen"};
    auto list = gUI::createRowView({.width = o.listWidth, .height = o.listHeight, .rowHeight = 75, .rowNum = static_cast<int>(rows.size()),
                                    .createItemFunc = [rows, xs, o](gUI::RowGroup& row) {
                                        // Row indexes start at 1, hence the k - 1 for both rows
                                        // and kTop.
                                        const int k = row.index;
                                        const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                        const std::string colour = k <= 3 ? kTop[k - 1] : "";
                                        if (k <= 3) {
                                            named(fix::newImage(&row, o.medal + std::to_string(k) + ".png", xs[0] + 310, 37),
                                                  "imgMedal");
                                        } else {
                                            named(fix::newImage(&row, o.badge, xs[0] + 310, 37), "imgBadge");
                                            gUI::outlined(&row, {.name = "txtPos", .text = std::to_string(k), .x = xs[0] + 310,
                                                                 .y = 37, .size = 30, .colour = "yellow", .anchorX = 0.5});
                                        }
                                        gUI::label(&row, {.name = "txtName", .text = r.name, .x = xs[1] + 310, .y = 37,
                                                          .size = 26, .colour = colour, .anchorX = 0.5});
                                        gUI::label(&row, {.name = "txtScore", .text = r.score, .x = xs[2] + 310, .y = 37,
                                                          .size = 26, .colour = colour, .anchorX = 0.5});
                                    }});
    list->name = "rankList";
    p->insert(list);
    // With the default size of 620 by 750 the list spans -310 to 310 across and -390 to 360 down,
    // between the heads at -420 and the player's line at 420. A larger size from the options would
    // have to respect both.
    list->x = -310;
    list->y = -390;
    // The nickname comes from the player record; only the position and the score are read from the
    // reply, as the first and second entries of "rank".
    gUI::segments(p, {.name = "txtMine", .y = 420, .size = 26, .anchorX = 0.5},
                  {"昵称：", {userModel::data.nickName, "orange"}, "  排名：", {in["rank"].text(1), "green"},
                   "  " + o.scoreHead + "：", {in["rank"].text(2), "green"}});
}

}  // namespace scene::map::ladder
