// The map's settings popup, its contact popup and the gift-code box.
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/mapView.h"
#include "scene/map/mapViewModel.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "ui/loader.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/inputField.h"

using nlohmann::json;

namespace scene::map {

namespace {

// Each path is looked up in the loaded layout, so it must match the names in setting.json;
// "gBtn/btn" is a child of gBtn.
struct SettingNodes : ui::Nodes {
    ui::Node<engine::Image> imgClose{this, "imgClose"};
    ui::Node<engine::Text> txtVersion{this, "txtVersion"};
    ui::Node<engine::Text> txtUserID{this, "txtUserID"};
    ui::Node<engine::Text> txtNickName{this, "txtNickName"};
    ui::Node<engine::Text> txtAreaName{this, "txtAreaName"};
    ui::Node<ui::Button> btnBottom{this, "btnBottom"};
    ui::Node<ui::Button> btnBottomServer{this, "btnBottomServer"};
    ui::Node<engine::Text> txtBottomTipServer{this, "txtBottomTipServer"};
    ui::Node<ui::Button> btnUserCenter{this, "btnUserCenter"};
    ui::Node<engine::Text> btnUserCenterTip{this, "btnUserCenterTip"};
    ui::Node<engine::Group> gSound{this, "gSound"};
    ui::Node<engine::Group> gCDKey{this, "gCDKey"};
    ui::Node<engine::Group> gBtn{this, "gBtn"};
    ui::Node<ui::Button> btn{this, "gBtn/btn"};
};

struct ServiceNodes : ui::Nodes {
    ui::Node<engine::Image> imgClose{this, "imgClose"};
    ui::Node<engine::Group> gList{this, "gList"};
};

struct CDKeyNodes : ui::Nodes {
    ui::Node<engine::Image> imgClose{this, "imgClose"};
    ui::Node<ui::InputField> txtInput{this, "txtInput"};
    ui::Node<ui::Button> btnBottom{this, "btnBottom"};
};

// A null focus takes the keyboard away from whichever field has it.
void dismissKeyboard() {
    engine::widget::setKeyboardFocus(nullptr);
}

// The print log, the save as stored and the error log; each on its own, each with its toast.
void uploadLogs() {
    // Just the error log has a callback: it empties the local log, while the other two files are
    // left as they are.
    gNet::upload("output.txt");
    gNet::upload("data.json");
    gNet::upload("error.txt", [] { gDebug::cleanError(); });
}

}  // namespace

// Fills the popup once from the player record and the runtime data. The texts are copies, so a
// change made while the popup is open shows the next time it is built.
void mapView::createSetting() {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "gSettingBox", .maskAlpha = 0.6, .owner = owner()});
    // The dialog keeps the node set, so the bindings outlive this function. ui::load has to fill
    // them before the first use below.
    auto nodes = dialog->keep(std::make_shared<SettingNodes>());
    ui::load(dialog->panel.get(), "assets/json/default/setting.json", *nodes);
    dialog->closeOn(nodes->imgClose);
    const auto& d = userModel::data;
    nodes->txtVersion->setText("版本：" + runtimeData::data.sVersion);
    nodes->txtUserID->setText("编号：" + std::to_string(d.userID));
    nodes->txtNickName->setText("昵称：" + d.nickName);
    const json area = runtimeData::getAreaConfig();
    nodes->txtAreaName->setText("区服：" + reply::Value(area).text("name"));

    // Handlers that need nothing from the map are bound to the dialog; those that capture this go
    // through owned.
    nodes->btnBottom->_onRelease = dialog->bind([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene("default.routeView");
    });

    // Both settings must be non-zero. Otherwise the button and its tip are hidden together and no
    // handler is set.
    const bool contact = runtimeData::getIsOpenContantUS() != 0 && runtimeData::getChannelOpen() != 0;
    nodes->btnBottomServer->isVisible = nodes->txtBottomTipServer->isVisible = contact;
    if (contact)
        nodes->btnBottomServer->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            createService();
        });

    // The switch starts from the stored state, and each change is written back through
    // setSoundOpen.
    auto sound = gUI::createSwitch({.isON = runtimeData::data.soundOpen,
                                    .listener = [](const gUI::SwitchEvent& e) {
                                        if (e.target) runtimeData::setSoundOpen(e.target->isON);
                                    }});
    sound->name = "soundSwitch";
    nodes->gSound->insert(sound);

    const bool centre = sdk::isCanShowUserCenter();
    nodes->btnUserCenter->isVisible = nodes->btnUserCenterTip->isVisible = centre;
    if (centre)
        nodes->btnUserCenter->_onRelease = dialog->bind([](const engine::Event&) {
            // The bridge is read at the tap, not when the popup is built; if its callback is
            // unset, the tap does nothing.
            if (const auto& show = nativeBridge::current().showUserCenter) show();
        });

    // The button is created in code rather than in the layout, so for any value other than 1
    // nothing is added to gCDKey.
    if (d.isOpenCDKey == 1) {
        auto cd = gUI::createCommonButtonNew({.text = "兑换码",
                                              .width = 150.0,
                                              .height = 64.0,
                                              .path = "assets/image/button/sz_btn/btn117.png",
                                              .pathOver = "assets/image/button/sz_btn/btn117_over.png",
                                              .parent = nodes->gCDKey.get().get()});
        cd->name = "btnCDKey";
        cd->btn->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            // The box hangs on the map's view, not on this popup; the returned layer is not needed
            // here.
            createCDKeyBox();
        });
    }

    // Either flag is enough to show the log upload.
    const bool logs = runtimeData::data.isOperation == 1 || runtimeData::data.isTestAccount == 1;
    nodes->gBtn->isVisible = logs;
    if (logs) nodes->btn->_onRelease = dialog->bind([](const engine::Event&) { uploadLogs(); });
}

void mapView::createService() {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "gServiceBox", .maskAlpha = 0.6, .owner = owner()});
    auto nodes = dialog->keep(std::make_shared<ServiceNodes>());
    ui::load(dialog->panel.get(), "assets/json/default/service.json", *nodes);
    // The close button is wired before the early return below, so a popup without contact lines
    // can still be closed.
    dialog->closeOn(nodes->imgClose);
    const json& lines = userModel::data.kefu;
    if (!lines.is_array() || lines.empty()) return;
    auto list = ui::newCusScrollView({.width = 520, .height = 338, .horizontalScrollDisabled = true});
    list->name = "serviceList";
    nodes->gList->insert(list);
    // Rows are stacked 70 apart: 0, 70, 140 and so on. Four rows take 280 of the 338 points; a
    // fifth would end at 350, so from there on the list has to scroll.
    double y = 0;
    for (const auto& line : lines) {
        // Contact lines come from the login reply: only texts are drawn, as plain text.
        const std::string text = line.is_string() ? line.get<std::string>() : (line.is_number() ? line.dump() : "");
        // A number such as 42 is drawn by its digits. Any other type gives an empty text that
        // still takes up its row.
        auto t = fix::newText({.text = text, .width = 510, .height = 70, .fontSize = 28});
        t->name = "txtLine";
        // With the anchor at the top left, y is the row's upper edge and matches the running sum.
        t->anchorX = t->anchorY = 0;
        t->x = 5;
        t->y = y;
        list->insert(t);
        y += 70;
    }
}

// Opens the box and wires its button to mapViewModel::reqCDKey, which does the redemption; this
// method handles the input and the award effect.
std::shared_ptr<engine::Group> mapView::createCDKeyBox() {
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "gCDKeyBox", .maskAlpha = 0.7, .owner = owner()});
    auto nodes = dialog->keep(std::make_shared<CDKeyNodes>());
    ui::load(dialog->panel.get(), "assets/json/common/cdKeyBox.json", *nodes);
    dialog->closeOn(nodes->imgClose, [] { dismissKeyboard(); });
    // The handler sits on a button inside this dialog. Capturing the dialog or the field as shared
    // pointers would make them keep each other alive, so both are held weakly.
    std::weak_ptr<ui::InputField> field = nodes->txtInput.get();
    std::weak_ptr<gUI::Dialog> box = dialog;
    auto m = model<mapViewModel>();
    nodes->btnBottom->_onRelease = dialog->bind([m, field, box](const engine::Event&) {
        gMusic::playEffect("button");
        dismissKeyboard();
        auto f = field.lock();
        // If the field is already gone the code is empty and ends in the same toast as an empty
        // input.
        const std::string code = f ? f->text() : std::string();
        // Stopping here means an empty input sends no request and cannot start the wait after a
        // refused code.
        if (code.empty()) {
            gUI::toast("请输入兑换码");
            return;
        }
        m->reqCDKey({{"code", code}}, [box](const userModel::AwardList& list) {
            // The reply may come after the box was closed or destroyed. The award is already in
            // the record by then, so just the effect is dropped.
            auto d = box.lock();
            if (!d || !d->isOpen()) return;
            auto effect = gUI::createAwardFullEffect(list);
            d->insert(effect);
            effect->name = "gAwardEffect";
            // Centred across the content area, 200 points above its middle.
            effect->x = engine::kContentWidth / 2;
            effect->y = engine::kContentHeight / 2 - 200;
        });
    });
    return dialog;
}

}  // namespace scene::map
