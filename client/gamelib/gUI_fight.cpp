#include "gamelib/gUI_fight.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Rect.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_sheet.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace gUI {

// ---- Fight animation ----

namespace {

struct Blow {
    std::weak_ptr<ui::Group> group;
    std::function<void(const FightAnimationEvent&)> listener;
    bool hit = false, ended = false;

    void report(const char* phase) { common::tryCall(listener, FightAnimationEvent{phase}); }
    // "ended" once; the group (the touch blocker with it) goes.
    void end() {
        if (ended) return;
        ended = true;
        common::cleanGroups(group.lock());
        report("ended");
    }
};

void impact(const std::shared_ptr<Blow>& blow, const std::weak_ptr<engine::DisplayObject>& weakEnemy,
            double hurtValue) {
    auto group = blow->group.lock();
    if (!common::isExist(group)) return;
    blow->hit = true;
    blow->report("hurt");
    // No red tint on the target: the impact would only replace whatever the "hurt" listener
    // gave it, and it is white again within the same step anyway.
    if (auto enemy = weakEnemy.lock(); common::isExist(enemy)) {
        auto bong = createEffectSprite({.name = "bong1"});
        group->insert(bong);
        const engine::Point at = enemy->localToContent(0, 0);
        bong->x = at.x;
        bong->y = at.y;
        bong->xScale = enemy->xScale;
        bong->yScale = enemy->yScale;
        bong->name = "bong";
    }
    gMusic::playEffect("raidHit");
    auto number = createNumImg(
        {.num = "-" + numlib::toText(std::abs(hurtValue)), .imgType = 12, .parent = group.get()});
    number->name = "numHurt";
    ui::setAnchor(number, 0.5, 0);
    number->x = ui::_MW;
    number->y = 300;
    engine::transition::to(number,
                           {.props = {{"y", 100}}, .time = 1000, .onComplete = [blow] { blow->end(); }});
}

}  // namespace

std::shared_ptr<ui::Group> createFightAnimation(const FightAnimationOptions& o) {
    auto group = ui::newGroup();
    group->name = "fightAnimation";
    ui::newMaskLayer(group.get(), ui::kBlockerAlpha)->name = "blocker";
    auto blow = std::make_shared<Blow>();
    blow->group = group;
    blow->listener = o.listener;
    std::weak_ptr<engine::DisplayObject> weakEnemy = o.enemyObj, weakMe = o.myObj;
    // An attacker that goes before the impact (its screen was left) takes its transitions with
    // it: the blow then ends at once rather than blocking the screen for ever.
    timelib::onFrame(group, [blow, weakMe](const engine::frame::FrameEvent&) {
        if (!blow->hit && !common::isExist(weakMe.lock())) blow->end();
    });
    // A damage that is not a number (a broken reply) shows as 0.
    const double hurt = std::isfinite(o.hurtValue) ? o.hurtValue : 0;
    animations::fightAminitions({.myObj = o.myObj,
                                 .enemyObj = o.enemyObj,
                                 .listener =
                                     [blow, weakEnemy, hurt](const animations::FightEvent& e) {
                                         if (e.phase == "hurt" && !blow->hit) impact(blow, weakEnemy, hurt);
                                     },
                                 .iViewID = o.iViewID,
                                 .isJump = o.isJump});
    return group;
}

// ---- Sliders ----

void Slider::setValue(double v) {
    value = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (_imgProgress && barMask_) barMask_->maskX = _imgProgress->width() * (value - 0.5);
    if (_imgCircle) _imgCircle->x = value * _iWidthCircle - _iWidthBg;
}

void Slider::markDeadInternal() {
    ui::Group::markDeadInternal();
    listener = nullptr;
}

bool Slider::onKnobTouch(const engine::Event& e) {
    const double fingerX = contentToLocal(e.x, e.y).x;
    if (e.phase == "began") {
        grab_ = _imgCircle->x - fingerX;
        engine::input::setFocus(_imgCircle, e.id);
        return true;
    }
    if (engine::input::focus(e.id) != _imgCircle) return true;
    if (e.phase == "moved") {
        moveKnobTo(fingerX + grab_);
    } else {
        engine::input::setFocus(nullptr, e.id);
    }
    return true;
}

void Slider::moveKnobTo(double x) {
    // Held on the track; a slider without travel stays where it is.
    if (_iWidthCircle > 0) setValue((std::clamp(x, -_iWidthBg, _iWidthBg) + _iWidthBg) / _iWidthCircle);
    common::tryCall(listener, SliderEvent{"moved", value});
}

bool Slider::onTrackTap(const engine::Event& e) {
    moveKnobTo(contentToLocal(e.x, e.y).x);
    return true;
}

std::shared_ptr<Slider> buildSlider(const SliderOptions& o, const std::string& trackPath,
                                    const std::string& barPath, const std::string& knobPath, double barInset,
                                    double travelInset) {
    auto slider = std::make_shared<Slider>();
    engine::stage()->insert(slider);
    slider->name = "slider";
    slider->x = ui::_MW;
    slider->y = ui::_MH;
    slider->listener = o.listener;
    const double width = std::max(0.0, o.width);
    auto track = ui::newSprite9Image({.path = o.progressBgPath.empty() ? trackPath : o.progressBgPath,
                                      .width = width,
                                      .parent = slider.get()});
    track->name = "imgTrack";
    // The mask sits on a plain group holding the bar: a nine-slice frame masked itself draws
    // nothing.
    slider->barMask_ = engine::display::newGroup(slider.get());
    slider->barMask_->name = "barMask";
    slider->_imgProgress = ui::newSprite9Image({.path = o.progressPath.empty() ? barPath : o.progressPath,
                                                .width = std::max(1.0, width - barInset),
                                                .parent = slider->barMask_.get()});
    slider->_imgProgress->name = "imgBar";
    slider->barMask_->setMask(ui::kMaskPath);
    // The bar shows left of the mask's centre line: the mask's white half must reach across it.
    if (const auto& mask = slider->barMask_->maskImage(); mask && mask->width > 0) {
        const double cover = std::max(4.0, 2 * (slider->_imgProgress->width() + 8) / mask->width);
        slider->barMask_->maskScaleX = slider->barMask_->maskScaleY = cover;
    }
    // Taps on the track land on an invisible area over track and bar, under the knob.
    const double trackH = std::max(track->height(), 40.0);
    auto tapArea = engine::display::newRect(slider.get(), 0, 0, std::max(1.0, width), trackH);
    tapArea->name = "trackArea";
    tapArea->isVisible = false;
    tapArea->isHitTestable = true;
    slider->_imgCircle = fix::newImage(slider.get(), o.circlePath.empty() ? knobPath : o.circlePath);
    if (!slider->_imgCircle) slider->_imgCircle = engine::display::newGroup(slider.get());
    slider->_imgCircle->name = "imgKnob";
    slider->_iWidthCircle = std::max(0.0, width - travelInset);
    slider->_iWidthBg = slider->_iWidthCircle / 2;
    std::weak_ptr<Slider> weak = slider;
    slider->_imgCircle->addEventListener("touch", [weak](engine::Event& e) {
        auto s = weak.lock();
        return !s || s->onKnobTouch(e);
    });
    tapArea->addEventListener("tap", [weak](engine::Event& e) {
        auto s = weak.lock();
        return !s || s->onTrackTap(e);
    });
    slider->setValue(o.value);
    return slider;
}

std::shared_ptr<Slider> newSliderNew(const SliderOptions& o) {
    return buildSlider(o, "assets/image/progress/progress16_bg.png", "assets/image/progress/progress19.png",
                       "assets/image/other/whitePoint2.png", 0, 20);
}

std::shared_ptr<Slider> newSlider(const SliderOptions& o) {
    return buildSlider(o, "assets/image/progress/progress2_bg1.png", "assets/image/progress/progress2.png",
                       "assets/image/other/whitePoint.png", 10, 40);
}

double sliderFraction(double count, double first, double last) {
    if (!(last > first)) return 0;
    return std::clamp((count - first) / (last - first), 0.0, 1.0);
}

}  // namespace gUI
