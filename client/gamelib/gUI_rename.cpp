// The name dialog: a newborn child's name, a child's new name (20 ingots) or the alliance's new
// name (its rename cost), checked in a fixed order before anything is sent.
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "gamelib/childNaming.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_detail.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"

namespace gUI {

namespace {

// The dialog as an owner, or a gone one.
life::Owner outerOwner(const std::weak_ptr<Dialog>& dialog) {
    if (auto d = dialog.lock()) return d->owner();
    return life::Owner(std::weak_ptr<engine::DisplayObject>());
}

// The name field on its plate and, but for an alliance name, the dice that draws a random name.
std::shared_ptr<engine::widget::TextField> nameField(engine::Group* g, const RenameOptions& o, int mode, double fieldY) {
    ui::newSprite9Image({.path = "assets/image/image9/sz_image/image192.png",
                         .width = 350.0,
                         .height = 55.0,
                         .y = fieldY,
                         .parent = g});
    fix::newImage(g, "assets/image/imgButton/img9.png", -205, fieldY);
    auto field = engine::widget::newTextField({.parent = g,
                                               .x = 0,
                                               .y = fieldY,
                                               .width = 300,
                                               .height = 55,
                                               .text = o.defaultName.empty() ? gFunc::getName() : o.defaultName,
                                               .placeholder = "请输入昵称",
                                               .fontSize = 30,
                                               .textColor = gColor::hex("fef4e6"),
                                               .hasBackground = false});
    field->name = "txtName";

    if (mode != 3) {
        std::weak_ptr<engine::widget::TextField> weakField = field;
        auto random = ui::newButton({.default_ = "assets/image/button/btn9.png",
                                     .over = "assets/image/button/btn9_over.png",
                                     .parent = g,
                                     .x = 230,
                                     .y = fieldY});
        random->name = "btnRandom";
        random->xScale = random->yScale = 0.8;
        random->_onRelease = [weakField](const engine::Event&) {
            detail::playButton();
            engine::widget::setKeyboardFocus(nullptr);
            if (auto f = weakField.lock()) f->setText(gFunc::getName());
        };
    }
    return field;
}

void costLine(engine::Group* g, int64_t cost, int mode) {
    // "是否使用", the ingot and the amount, then "修改" and the name word, in one centred line:
    // the ingot and the amount stand where the line's spaces would leave room for them.
    // A dark band under the line, so that its light words and the green amount read.
    ui::newSprite9Image({.path = "assets/image/image9/image41.png", .width = 420.0, .height = 40.0, .y = 45, .parent = g});
    auto lead = fix::newText({.parent = g, .text = "是否使用", .fontSize = 26});
    lead->name = "txtCost";
    auto ingot = fix::newImage(g, "assets/image/res/4.png");
    if (ingot) {
        ingot->xScale = ingot->yScale = 0.6;
        ingot->name = "imgIngot";
    }
    auto amount = fix::newText({.parent = g, .text = std::to_string(cost), .fontSize = 26});
    amount->name = "txtAmount";
    gColor::setColorHex(amount.get(), "6aff83");
    auto tail = fix::newText({.parent = g, .text = std::string("修改") + (mode == 3 ? "联盟昵称" : "昵称"), .fontSize = 26});
    tail->name = "txtCostWord";
    layout::Objects line{lead, ingot, amount, tail};
    std::erase(line, nullptr);
    layout::centerInX(0, 6, line);
    layout::setY(45, line);
}

// The OK: a name the rules refuse is toasted, a cost the purse lacks goes to recharge; else it is sent.
void submitName(const std::weak_ptr<engine::widget::TextField>& weakField, const std::weak_ptr<Dialog>& weakOuter, int mode,
                int64_t cost, const RenameOptions& o) {
    detail::playButton();
    engine::widget::setKeyboardFocus(nullptr);
    auto f = weakField.lock();
    const std::string name = f ? f->text() : std::string();
    if (auto refusal = userModel::checkNickName(name)) {
        toast(*refusal);
        return;
    }
    if (mode != 1 && userModel::data.gold < cost) {
        gotoRecharge();
        return;
    }
    if (mode == 3) {
        if (o.onComplete) o.onComplete(name, {});
        return;
    }
    auto found = gFunc::getModel("home.childView");
    auto* model = dynamic_cast<ChildNaming*>(found.get());
    if (!model) return;
    const auto onComplete = o.onComplete;
    const auto onComplete1 = o.onComplete1;
    model->reqChangeName(life::bind(outerOwner(weakOuter),
                                    [name, onComplete, onComplete1] {
                                        if (onComplete) onComplete(name, onComplete1);
                                    }),
                         {.childID = static_cast<int>(o.childID), .nickName = name}, {});
}

}  // namespace

std::shared_ptr<ui::Group> rename(const RenameOptions& o) {
    const int mode = o.birth == 2 || o.birth == 3 ? o.birth : 1;
    const bool costly = mode != 1;
    const int64_t cost = mode == 3 ? o.childID : kChildRenameCost;

    auto outer = openDialog({.name = "gRename", .maskAlpha = 0.7});
    auto inner = outer->panel;
    inner->name = "gDialog";
    auto* g = inner.get();
    auto flower = createTailorFlower({"assets/image/image9/sz_image/image159.png", 635, 320});
    g->insert(flower);
    ui::newSprite9Image(
        {.path = "assets/image/image9/sz_image/image191.png", .width = 620.0, .height = 310.0, .parent = g});
    fix::newImage(g, "assets/image/box/box_sz/box127.png", 0, -155);
    if (auto title = fix::newImage(g, mode == 1 ? "assets/image/title/title95.png" : "assets/image/title/title21.png",
                                   0, -155))
        title->name = "imgTitle";
    ui::newSprite9Image(
        {.path = "assets/image/image9/sz_image/image221.png", .width = 580.0, .height = 140.0, .y = 10, .parent = g});

    const double fieldY = costly ? -20 : 10;
    std::weak_ptr<engine::widget::TextField> weakField = nameField(g, o, mode, fieldY);

    if (costly) costLine(g, cost, mode);

    std::weak_ptr<Dialog> weakOuter = outer;
    auto onOk = outer->bind([weakField, weakOuter, mode, cost, o](const engine::Event&) {
        submitName(weakField, weakOuter, mode, cost, o);
    });
    auto ok = createCommonButtonNew(
        {.text = "确定", .width = 183.0, .height = 65.0, .onRelease = onOk, .btnType = 117, .parent = g});
    ok->name = "btnOk";
    ok->x = -150;
    ok->y = 115;
    auto cancel = createCommonButtonNew({.text = "取消",
                                         .width = 183.0,
                                         .height = 65.0,
                                         .btnType = 117,
                                         .parent = g});
    cancel->name = "btnCancel";
    // The keyboard goes with the dialog; the close plays the sound and pops it out.
    cancel->btn->_onPress = [](const engine::Event&) { engine::widget::setKeyboardFocus(nullptr); };
    outer->closeOn(cancel->btn);
    cancel->x = 150;
    cancel->y = 115;
    return outer;
}

}  // namespace gUI
