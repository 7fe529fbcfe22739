/*
 * Scrolls content behind a clipping rectangle by moving _view, whose x and y run from 0 at the
 * start down to minus the overhang at the far end. A nearly transparent sensor takes the touches:
 * a press records the grab point, moves go through setPosition, and a quick release starts a
 * flick. Flicks and timed scrolls both run as a frame listener kept in motion_, so each stops the
 * previous one before it starts. setUp must build the tree before the other methods are used.
 */
#include "ui/module/cusScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "tools/timelib.h"
#include "ui/module/button.h"

namespace ui {

CusScrollView::~CusScrollView() {
    stopMotion();
}

void CusScrollView::markDeadInternal() {
    engine::Group::markDeadInternal();
    stopMotion();
    _listener = nullptr;
}

// Children go into content_, past the padding, and the background grows to fit. setUp calls
// engine::Group::insert by name to reach the scroller itself.
void CusScrollView::insert(const engine::ObjectPtr& obj) {
    content_->insert(obj);
    relayoutBackground();
}

// The background gives the view its scrollable size, even when hidden. With an area 300 high,
// content 500 high, no declared height and paddings of 10 and 10, it becomes 520 high.
void CusScrollView::relayoutBackground() {
    background_->setWidth(padLeft_ + padRight_ + std::max({widthOf(*content_), contentW_, areaW_}));
    background_->setHeight(padTop_ + padBottom_ + std::max({heightOf(*content_), contentH_, areaH_}));
}

void CusScrollView::setContentSize(double width, double height) {
    contentW_ = width;
    contentH_ = height;
    relayoutBackground();
    // A shorter content may leave the view beyond its new end.
    setPosition(_view->x, _view->y);
}

// Returns whether the view moved, which a flick uses to know when to stop; the listener runs even
// when the clamp leaves the view in place.
bool CusScrollView::setPosition(double x, double y) {
    if (!common::isExist(this) || !common::isExist(_view)) {
        stopMotion();
        return false;
    }
    const double viewW = widthOf(*_view), viewH = heightOf(*_view);
    if (viewW == 0 && viewH == 0) return false;
    const double oldX = _view->x, oldY = _view->y;
    // An area of 300 and a view of 520 allow positions from -220 to 0. The min with 0 pins a view
    // smaller than its area at 0 and keeps the clamp's lower bound from exceeding its upper one.
    if (!horizontalScrollDisabled) _view->x = std::clamp(x, std::min(areaW_ - viewW, 0.0), 0.0);
    if (!verticalScrollDisabled) _view->y = std::clamp(y, std::min(areaH_ - viewH, 0.0), 0.0);
    scrolled();
    tryCall(_listener);
    return _view->x != oldX || _view->y != oldY;
}

void CusScrollView::stopMotion() {
    if (motion_) engine::frame::removeListener(motion_);
    motion_ = 0;
}

// Keeps the finger's offset from the view: grabbed at 200 with the view at -50 it is 250, so a
// move to 180 puts the view at -70.
void CusScrollView::beginDrag(const engine::Event& event) {
    grabX_ = event.x - _view->x;
    grabY_ = event.y - _view->y;
    startTime_ = engine::loop::now();
    stopMotion();
}

bool CusScrollView::onSensorTouch(const engine::Event& event) {
    if (event.phase == "began") {
        engine::input::setFocus(_sensor, event.id);
        beginDrag(event);
        return true;
    }
    if (engine::input::focus(event.id) != _sensor) return true;
    const double now = engine::loop::now();
    if (event.phase == "moved") {
        setPosition(event.x - grabX_, event.y - grabY_);
        lastMoveTime_ = now;
        return true;
    }
    const double travelX = event.x - event.xStart, travelY = event.y - event.yStart;
    if (now - lastMoveTime_ < kFlickWindowMs &&
        (std::abs(travelX) > kFlickDistance || std::abs(travelY) > kFlickDistance) && startTime_)
        startFlick(travelX, travelY, now - *startTime_);
    engine::input::setFocus(nullptr, event.id);
    startTime_.reset();
    return true;
}

// Starts at the drag's average speed: 120 points over ten frames give 12 points per frame.
void CusScrollView::startFlick(double travelX, double travelY, double duration) {
    // A release in the frame the touch began would divide by zero frames: count one.
    const double frames = std::max(duration / engine::loop::kFrameMs, 1.0);
    // Held outside the listener: the frame clock may call a copy of it.
    auto speed = std::make_shared<engine::Point>(engine::Point{travelX / frames, travelY / frames});
    stopMotion();
    auto self = std::static_pointer_cast<CusScrollView>(shared_from_this());
    std::weak_ptr<CusScrollView> weak = self;
    motion_ = timelib::onFrame(self, [weak, speed](const engine::frame::FrameEvent&) {
        auto s = weak.lock();
        if (!s) return;
        double x = s->_view->x, y = s->_view->y;
        if (std::abs(speed->x) > kFlickMinSpeed) {
            x += speed->x;
            speed->x *= kFlickFriction;
        }
        if (std::abs(speed->y) > kFlickMinSpeed) {
            y += speed->y;
            speed->y *= kFlickFriction;
        }
        // Once both speeds are down to the minimum, or the ends block all movement, the position
        // stays the same and the flick ends itself.
        if (!s->setPosition(x, y)) s->stopMotion();
    });
}

// Coordinates left out keep their current value. The steps write to _view directly, so neither the
// clamp nor the axis locks of setPosition apply.
void CusScrollView::scrollToPosition(const ScrollToOptions& options) {
    stopMotion();
    const double startX = _view->x, startY = _view->y;
    const double toX = options.x.value_or(startX), toY = options.y.value_or(startY);
    const double startTime = engine::loop::now();
    auto self = std::static_pointer_cast<CusScrollView>(shared_from_this());
    std::weak_ptr<CusScrollView> weak = self;
    motion_ = timelib::onFrame(
        self, [weak, options, startX, startY, toX, toY, startTime](const engine::frame::FrameEvent&) {
            auto s = weak.lock();
            if (!s) return;
            const double elapsed = engine::loop::now() - startTime;
            if (elapsed < options.time) {
                s->_view->x = options.transition(elapsed, options.time, startX, toX - startX);
                s->_view->y = options.transition(elapsed, options.time, startY, toY - startY);
                s->scrolled();
                tryCall(s->_listener);
                return;
            }
            s->_view->x = toX;
            s->_view->y = toY;
            // Stopping comes before the callbacks because either may start another scroll, which a
            // later stopMotion would cancel.
            s->stopMotion();
            s->scrolled();
            tryCall(s->_listener);
            tryCall(options.onComplete);
        });
}

// A direction other than "vertical" or "horizontal" sets both axes.
void CusScrollView::setIsLocked(bool locked, const std::string& direction) {
    if (direction != "vertical") horizontalScrollDisabled = locked;
    if (direction != "horizontal") verticalScrollDisabled = locked;
}

void CusScrollView::setViewPosition(double x, double y) {
    setPosition(x, y);
}

// The sensor got no "began" for this finger, so the drag is set up here; grabbing at the current
// point keeps the content from jumping.
void CusScrollView::takeFocus(const engine::Event& event) {
    engine::input::takeFocus(_sensor, event);
    beginDrag(event);
}

// A zero-time scroll to the current position stops a running flick at once and finishes on its
// first frame.
void CusScrollView::holdPosition() {
    ScrollToOptions here;
    here.time = 0;
    scrollToPosition(here);
}

std::shared_ptr<CusScrollView> newCusScrollView(const CusScrollViewOptions& options) {
    auto scroll = std::make_shared<CusScrollView>();
    scroll->setUp(options);
    return scroll;
}

void CusScrollView::setUp(const CusScrollViewOptions& options) {
    auto scroll = std::static_pointer_cast<CusScrollView>(shared_from_this());
    engine::stage()->insert(scroll);
    scroll->areaW_ = options.width;
    scroll->areaH_ = options.height;
    scroll->padTop_ = options.topPadding;
    scroll->padBottom_ = options.bottomPadding;
    scroll->padLeft_ = options.leftPadding;
    scroll->padRight_ = options.rightPadding;
    scroll->_listener = options.listener;
    scroll->horizontalScrollDisabled = options.horizontalScrollDisabled;
    scroll->verticalScrollDisabled = options.verticalScrollDisabled;

    scroll->_sensor = std::make_shared<engine::Rect>(options.width, options.height);
    scroll->_sensor->alpha = kBlockerAlpha;
    scroll->engine::Group::insert(scroll->_sensor);
    detail::swallowTaps(*scroll->_sensor);
    auto* raw = scroll.get();
    scroll->_sensor->addEventListener("touch", [raw](engine::Event& e) { return raw->onSensorTouch(e); });

    auto clip = std::make_shared<engine::Container>(options.width, options.height);
    scroll->engine::Group::insert(clip);
    // Shifts the origin from the clip's centre to its top left corner: (-200, -150) for a 400 x
    // 300 area.
    auto corner = std::make_shared<engine::Group>();
    corner->x = -options.width / 2;
    corner->y = -options.height / 2;
    clip->insert(corner);
    scroll->_view = std::make_shared<engine::Group>();
    corner->insert(scroll->_view);
    scroll->background_ = std::make_shared<engine::Rect>(options.width, options.height);
    scroll->background_->anchorX = scroll->background_->anchorY = 0;
    scroll->background_->alpha = options.hideBackground ? kBlockerAlpha : 1;
    scroll->_view->insert(scroll->background_);
    scroll->content_ = std::make_shared<engine::Group>();
    scroll->content_->x = options.leftPadding;
    scroll->content_->y = options.topPadding;
    scroll->_view->insert(scroll->content_);
    scroll->relayoutBackground();
}

}  // namespace ui
