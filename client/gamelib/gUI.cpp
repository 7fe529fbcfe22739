#include "gamelib/gUI.h"

#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"
#include "ui/module/progress.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

namespace gUI {

namespace {

constexpr const char* kDialogLayout = "assets/json/common/dialog.json";
constexpr double kReleaseDelayMs = 2;

engine::transition::Options fade(double alpha, double time, std::function<void()> done = {}) {
    engine::transition::Options o;
    o.props = {{"alpha", alpha}};
    o.time = time;
    o.onComplete = std::move(done);
    return o;
}

// A label node of the dialog layout: an outlined or a plain text.
void setLabel(const engine::ObjectPtr& label, const std::string& text) {
    if (auto stroke = std::dynamic_pointer_cast<ui::StrokeText>(label))
        stroke->setText(text);
    else if (auto plain = std::dynamic_pointer_cast<engine::Text>(label))
        plain->setText(text);
}

// The button's release closes the dialog 2 ms later, plays "button" and then calls the listener.
void closeOnRelease(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<ui::Group>& dialog,
                    std::function<void()> listener) {
    std::weak_ptr<engine::DisplayObject> weak = dialog;
    button->_onRelease = [weak, listener](const engine::Event&) {
        engine::timer::performWithDelay(
            kReleaseDelayMs,
            [weak, listener](const engine::timer::TimerEvent&) {
                gMusic::playEffect("button");
                common::cleanGroups(weak.lock());
                common::tryCall(listener);
            },
            1, weak);
    };
}

}  // namespace

std::shared_ptr<ui::Group> toast(const std::string& text, double ms) {
    auto group = ui::newGroup();
    group->x = ui::_MW;
    group->y = ui::_MH;
    fix::newImage(group.get(), "assets/image/image9/image41.png");
    ui::StrokeTextOptions label;
    label.text = text;
    label.size = 40;
    label.color = *gColor::getColor("lightWhite");
    label.strokeColor = {0, 0, 0, 1};
    label.offset = 2;
    label.parent = group.get();
    ui::newStrokeText(label);
    group->alpha = 0;
    engine::transition::to(group, fade(1, 100));
    std::weak_ptr<engine::DisplayObject> weak = group;
    engine::timer::performWithDelay(
        ms,
        [weak](const engine::timer::TimerEvent&) {
            auto g = weak.lock();
            if (!common::isExist(g)) return;
            engine::transition::to(g, fade(0, 100, [weak] { common::cleanGroups(weak.lock()); }));
        },
        1, weak);
    return group;
}

std::shared_ptr<ui::Group> showTextOption(const TextOption& options) {
    auto dialog = ui::newGroup();
    ui::newMaskLayer(dialog.get(), 0.2);
    auto layout = ui::load(dialog.get(), kDialogLayout,
                           {"imgBg", "gOk/btn", "gOk/btnName", "gCancel/btn", "gCancel/btnName"});
    auto ok = layout->need<ui::Group>("gOk");
    auto cancel = layout->need<ui::Group>("gCancel");
    auto okButton = layout->need<ui::Button>("gOk/btn");
    if (options.okText) setLabel(ok->f("btnName"), *options.okText);
    if (options.cancelText) setLabel(cancel->f("btnName"), *options.cancelText);
    if (options.okBtnSize) {
        for (auto* image : {okButton->default_.get(), okButton->over.get()}) image->setWidth(*options.okBtnSize);
    }

    auto block = ui::newGroup(layout.get());
    block->y = 45;
    const engine::Color color3 = *gColor::getColor("color3");
    double height = 0;
    for (const auto& line : options.texts) {
        engine::TextOptions t;
        t.parent = block.get();
        t.text = line;
        t.font = ui::_DefaultFont;
        t.fontSize = options.fontSize;
        auto text = fix::newText(t);
        text->setFillColor(color3.r, color3.g, color3.b, color3.a);
        text->anchorX = 0.5;
        text->anchorY = 0;
        text->y = height + 15;
        height += text->height();
    }
    ok->y = cancel->y = block->y + height + 90;
    if (options.showType == 2) {
        cancel->isVisible = false;
        ok->x = 0;
    }
    layout->need<ui::Sprite9Image>("imgBg")->setHeight(height + 220);

    ui::setAnchor(layout, 0.5, 0.5);
    layout->x = ui::_MW;
    layout->y = ui::_MH;
    animations::popIn(layout);

    closeOnRelease(okButton, dialog, options.okListener);
    closeOnRelease(layout->need<ui::Button>("gCancel/btn"), dialog, options.cancelListener);
    return dialog;
}

std::shared_ptr<UpdateDownloadDialog> updateDownload(const UpdateDownloadOptions& options) {
    auto handle = std::make_shared<UpdateDownloadDialog>();
    auto dialog = ui::newGroup();
    handle->group = dialog;
    ui::newMaskLayer(dialog.get(), 0.7);
    auto box = ui::newGroup(dialog.get());
    box->x = ui::_MW;
    box->y = ui::_MH;
    ui::newSprite9Image({.path = "assets/image/image9/image4.png", .width = 600, .height = 420, .parent = box.get()});
    ui::newSprite9Image({.path = "assets/image/image9/image9.png", .width = 620, .height = 440, .parent = box.get()});
    auto textBox = ui::newSprite9Image(
        {.path = "assets/image/image9/image24.png", .width = 540, .height = 150, .y = -40, .parent = box.get()});
    fix::newImage(box.get(), "assets/image/image9/image5.png", 0, -220);
    fix::newImage(box.get(), "assets/image/title/title136.png", 0, -220);
    auto line = [&box](const std::string& text, double y) {
        engine::TextOptions t;
        t.parent = box.get();
        t.text = text;
        t.font = ui::_DefaultFont;
        t.fontSize = 26;
        t.y = y;
        return fix::newText(t);
    };
    handle->txtTip = line("发现更新包需要下载", -60);
    handle->txtTip2 = line("(建议在WIFI环境下更新)", -20);

    ui::ButtonOptions confirm;
    confirm.default_ = "assets/image/button/btn6.png";
    confirm.over = "assets/image/button/btn6_over.png";
    confirm.parent = box.get();
    confirm.y = 140;
    confirm.text = "确定";
    confirm.size = 28;
    confirm.defaultColor = gColor::hex("FFF9D7");
    auto button = ui::newButton(confirm);
    std::weak_ptr<UpdateDownloadDialog> weakHandle = handle;
    std::weak_ptr<engine::DisplayObject> weakButton = button, weakBox = box;
    std::weak_ptr<engine::DisplayObject> weakText = textBox;
    button->_onRelease = [weakHandle, weakButton, weakBox, weakText, options](const engine::Event&) {
        if (auto b = weakButton.lock()) b->removeSelf();
        common::tryCall(options.listener);
        auto h = weakHandle.lock();
        auto boxNow = std::dynamic_pointer_cast<engine::Group>(weakBox.lock());
        if (!h || !common::isExist(boxNow)) return;
        h->txtTip->setText("总文件数：1/" + std::to_string(options.len));
        h->txtTip->y -= 20;
        if (auto t = weakText.lock()) t->y += 70;
        h->txtTip2->setText("正在下载：");
        h->txtTip2->y += 20;
        auto track = fix::newImage(boxNow.get(), "assets/image/progress/progress2_bg1.png", 0, 90);
        if (track) track->setWidth(500);
        h->imgProgress = ui::newProgress(
            {.path = "assets/image/progress/progress2.png", .value = 0, .width = 490, .parent = boxNow.get()});
        h->imgProgress->y = 90;
    };
    animations::popIn(box);
    return handle;
}

}  // namespace gUI
