/*
 * Builds the common widgets of the alliance dialogs from option structs. openBox creates the
 * dialog and its frame, and the panel it returns can serve as parent for field, textButton and
 * column. The helpers name what they create and insert it into the parent, so callers can find
 * parts by name and need not insert them again. Closing a box also drops the keyboard focus.
 */
#include "scene/map/allianceParts.h"

#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_labels.h"
#include "scene/map/allianceArt.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/sprite9Image.h"

namespace scene::map::allianceParts {

using namespace allianceArt;

void keyBoardNil() {
    engine::widget::setKeyboardFocus(nullptr);
}

// The returned `panel` is a raw pointer into the dialog, so it is valid only while the dialog
// keeps its panel alive.
Box openBox(const BoxOptions& o) {
    auto dialog = gUI::openDialog(
        {.parent = o.parent, .name = o.name, .maskAlpha = o.maskAlpha, .owner = o.owner, .onClose = keyBoardNil});
    auto* p = dialog->panel.get();
    auto box = gUI::createCommonBox(o.width, o.height);
    box->root->name = "box";
    p->insert(box->root);
    box->root->x = box->root->y = 0;
    // The common box brings its own close button. It is wired to the dialog or hidden, because a
    // visible one that did nothing would mislead the player.
    if (auto close = box->root->findPath("btnClose")) {
        if (o.closable) dialog->closeOn(close);
        else close->isVisible = false;
    }
    // Placed at half the height above the centre, the frame's top edge: for the default height of
    // 700, y is -350.
    gUI::outlined(p, {.name = "txtTitle", .text = o.title, .y = -o.height / 2, .size = 30, .colour = kPaleInk,
                      .anchorX = 0.5},
                  {.outline = "4d2818"});
    return {dialog, p};
}

// Positions are relative to the field's centre. The label is anchored at its right end, 10 left of
// the field's edge: with x 0 and width 360 it ends at -190, however long the text.
std::shared_ptr<ui::InputField> field(engine::Group* parent, const FieldOptions& o) {
    if (!o.label.empty())
        gUI::label(parent, {.name = o.name + "Label", .text = o.label, .x = o.x - o.width / 2 - 10, .y = o.y, .size = 24,
                            .colour = kInk, .anchorX = 1});
    // The frame is a little larger than the input, 370 by 56 for the default 360 by 50, and is
    // inserted first so that the input comes after it in the group.
    auto bg = ui::newSprite9Image({.path = "assets/image/image9/image41.png",
                                   .width = o.width + 10,
                                   .height = o.height + 6,
                                   .x = o.x,
                                   .y = o.y,
                                   .parent = parent});
    bg->name = o.name + "Bg";
    auto input = ui::newInputField({.width = o.width,
                                    .height = o.height,
                                    .x = o.x,
                                    .y = o.y,
                                    .text = o.text,
                                    .textColor = {1, 1, 1, 1},
                                    .holder = o.holder,
                                    .holderColor = {0.75, 0.72, 0.66, 1},
                                    .size = 22,
                                    .isSecure = o.secure,
                                    .isMultiText = o.multiline,
                                    .inputListener = o.listener});
    input->name = o.name;
    parent->insert(input);
    return input;
}

// An empty `run` is allowed: the button still plays its sound and does nothing else.
std::shared_ptr<gUI::CommonButton> textButton(engine::Group* parent, const std::string& name, const std::string& text,
                                              double x, double y, std::function<void()> run, double width) {
    auto b = gUI::createCommonButton({.text = text,
                                      .width = width,
                                      .height = 64.0,
                                      .onRelease = [run = std::move(run)](const engine::Event&) {
                                          gMusic::playEffect("button");
                                          if (run) run();
                                      },
                                      .parent = parent});
    b->name = name;
    b->x = x;
    b->y = y;
    return b;
}

// Returns the inner group, not the scroll view, which stays reachable through the parent under
// `name`. Rows must go into the returned group to scroll.
std::shared_ptr<ui::Group> column(engine::Group* parent, const std::string& name, double width, double height,
                                  double y, double x) {
    auto v = ui::newCusScrollView({.width = width, .height = height, .hideBackground = true});
    v->name = name;
    parent->insert(v);
    // A scroll view stands at its centre.
    v->x = x;
    v->y = y;
    auto content = ui::newGroup();
    content->name = "gRows";
    v->insert(content);
    return content;
}

}  // namespace scene::map::allianceParts
