/*
 * Scrolls content inside a clipped area by dragging, flicking or animating to a position. The
 * position is the offset of view_: 0 at the top or left edge, down to a negative limit set by how
 * far the content exceeds the view. Touches drive it directly; after release, motion_ selects what
 * step does on each frame, and a frame listener is registered just while something moves. A flick
 * that ends past an edge turns into a spring back. Position changes go through setPosition, which
 * also updates the scroll bars.
 */
#include "engine/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/time/Easing.h"

namespace engine::widget {
namespace {

// Past an edge the content moves half as far as the finger.
constexpr double kRubber = 0.5;
// A flick past an edge keeps this much speed per frame and runs at most a quarter of the
// view past it before it springs back.
constexpr double kEdgeDrag = 0.25;
constexpr double kMaxOvershoot = 0.25;
constexpr double kSpringMs = 300;
// Below this speed (points per ms) a flick has ended.
constexpr double kRestSpeed = 0.01;
// Only the last this-many ms of a drag count for the flick speed.
constexpr double kSampleWindowMs = 100;
constexpr double kBarWidth = 6;

// Turns the finger's position into the displayed one. With limits -300 and 0, 40 becomes 20 and
// -340 becomes -320; values inside the limits pass unchanged.
double rubber(double p, double lo, double hi) {
    if (p > hi) return hi + (p - hi) * kRubber;
    if (p < lo) return lo + (p - lo) * kRubber;
    return p;
}

// Inverse of rubber: a displayed 20 past the limit 0 gives back 40.
double unrubber(double p, double lo, double hi) {
    if (p > hi) return hi + (p - hi) / kRubber;
    if (p < lo) return lo + (p - lo) / kRubber;
    return p;
}

}  // namespace

ScrollView::ScrollView(const ScrollViewOptions& o)
    : horizontalScrollDisabled(o.horizontalScrollDisabled),
      verticalScrollDisabled(o.verticalScrollDisabled),
      isBounceEnabled(o.isBounceEnabled),
      w_(o.width),
      h_(o.height),
      scrollW_(o.scrollWidth),
      scrollH_(o.scrollHeight),
      padL_(o.leftPadding),
      padT_(o.topPadding),
      padR_(o.rightPadding),
      padB_(o.bottomPadding),
      friction_(o.friction),
      hideScrollBar_(o.hideScrollBar),
      listener_(o.listener) {
    // x and y are the centre of the view, so a left of 10 with width 300 gives x = 160.
    x = o.left ? *o.left + w_ / 2 : o.x;
    y = o.top ? *o.top + h_ / 2 : o.y;
    // The background catches every touch on the area that the content does not take.
    background_ = std::make_shared<Rect>(w_, h_);
    background_->fillColor = o.backgroundColor;
    if (o.hideBackground) {
        // Hidden but still hit-testable, so drags that start on empty space keep working.
        background_->alpha = 0;
        background_->isHitTestable = true;
    }
    // Group::insert is named explicitly because this class's own insert puts objects into the
    // scrolling content.
    Group::insert(background_);
    clip_ = std::make_shared<Container>(w_, h_);
    Group::insert(clip_);
    // Moves the origin from the centre to the top left corner, so that view_ at 0, 0 shows the
    // start of the content.
    auto corner = std::make_shared<Group>();
    corner->x = -w_ / 2;
    corner->y = -h_ / 2;
    clip_->insert(corner);
    view_ = std::make_shared<Group>();
    corner->insert(view_);
    content_ = std::make_shared<Group>();
    content_->x = padL_;
    content_->y = padT_;
    view_->insert(content_);
    if (!hideScrollBar_) {
        barV_ = std::make_shared<Rect>(kBarWidth, h_);
        barH_ = std::make_shared<Rect>(w_, kBarWidth);
        for (auto& bar : {barV_, barH_}) {
            bar->setFillColor(0, 0, 0, 0.4);
            bar->cornerRadius = kBarWidth / 2;
            bar->alpha = 0;
            Group::insert(bar);
        }
    }
    addEventListener("touch", [this](Event& e) { return onTouch(e); });
    addEventListener("tap", [this](Event& e) { return tapHook(e); });
}

ScrollView::~ScrollView() {
    if (frameId_) frame::removeListener(frameId_);
}

// Zeroing the id keeps the destructor from removing the listener a second time.
void ScrollView::markDeadInternal() {
    if (frameId_) frame::removeListener(frameId_);
    frameId_ = 0;
    motion_ = Motion::None;
    Group::markDeadInternal();
}

void ScrollView::insert(const ObjectPtr& object) {
    content_->insert(object);
    refreshLimits();
    updateScrollBar();
}

// A given scroll width is used as it is. Otherwise the bounds are taken in the space of view_,
// which already includes the left padding: content reaching 500 with paddings 10 and 20 gives 530.
// The result is at least the view's width.
double ScrollView::contentWidth() const {
    if (scrollW_ > 0) return scrollW_;
    Bounds b;
    double extent = padL_ + padR_;
    if (content_->boundsIn(content_->localTransform(), b)) extent = std::max(b.xMax, padL_) + padR_;
    return std::max(extent, w_);
}

double ScrollView::contentHeight() const {
    if (scrollH_ > 0) return scrollH_;
    Bounds b;
    double extent = padT_ + padB_;
    if (content_->boundsIn(content_->localTransform(), b)) extent = std::max(b.yMax, padT_) + padB_;
    return std::max(extent, h_);
}

// Content 800 wide in a view of 300 gives a limit of -500. Content that fits gives 0, and the
// limit never rises above that, as the clamps to the range up to 0 require.
void ScrollView::refreshLimits() {
    minX_ = std::min(w_ - contentWidth(), 0.0);
    minY_ = std::min(h_ - contentHeight(), 0.0);
}

// Any direction other than "vertical" or "horizontal" locks or unlocks both axes.
void ScrollView::setIsLocked(bool locked, const std::string& direction) {
    if (direction != "vertical") horizontalScrollDisabled = locked;
    if (direction != "horizontal") verticalScrollDisabled = locked;
}

void ScrollView::emit(const std::string& phase, const Event* touch, bool limit, const std::string& dir) {
    if (!listener_) return;
    ScrollEvent e;
    e.phase = phase;
    if (touch) {
        e.x = touch->x;
        e.y = touch->y;
        e.xStart = touch->xStart;
        e.yStart = touch->yStart;
    }
    e.limitReached = limit;
    e.direction = dir;
    e.target = this;
    auto keep = listener_;  // the listener may replace itself
    loop::guarded("scroll view listener", [&] { keep(e); });
}

// Returns early when nothing moved, so positionChanged is called for real changes only.
void ScrollView::setPosition(double px, double py) {
    if (view_->x == px && view_->y == py) return;
    view_->x = px;
    view_->y = py;
    updateScrollBar();
    positionChanged();
}

void ScrollView::setContentPosition(double px, double py) {
    stopMotion();
    refreshLimits();
    setPosition(horizontalScrollDisabled ? view_->x : std::clamp(px, minX(), 0.0),
                verticalScrollDisabled ? view_->y : std::clamp(py, minY(), 0.0));
}

bool ScrollView::outOfBounds() const {
    return (!horizontalScrollDisabled && (view_->x > 0 || view_->x < minX())) ||
           (!verticalScrollDisabled && (view_->y > 0 || view_->y < minY()));
}

// Discards a pending onComplete without calling it, so an interrupted animation does not report
// completion. New motions must set their state after this call.
void ScrollView::stopMotion() {
    motion_ = Motion::None;
    onComplete_ = nullptr;
    if (frameId_) frame::removeListener(frameId_);
    frameId_ = 0;
}

// An existing listener is reused, which lets a fling become a spring from inside step.
void ScrollView::startFrame() {
    if (frameId_ || isDead()) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    frameId_ = frame::addListener(
        [this, self](const frame::FrameEvent&) {
            if (!isAlive(self)) return;
            // Keeps the view alive through step, whose callbacks may release the last other
            // reference.
            auto pin = self.lock();
            step();
        },
        self);
}

// The target is not clamped to the limits, and the axis locks are not consulted. An axis without a
// target keeps its position. A time of 0 arrives on the first step.
void ScrollView::scrollToPosition(const ScrollToOptions& o) {
    stopMotion();
    motion_ = Motion::Animate;
    fromX_ = view_->x;
    fromY_ = view_->y;
    toX_ = o.x.value_or(fromX_);
    toY_ = o.y.value_or(fromY_);
    startT_ = loop::now();
    duration_ = std::max(o.time, 0.0);
    onComplete_ = o.onComplete;
    startFrame();
}

void ScrollView::startSpring() {
    motion_ = Motion::Spring;
    fromX_ = view_->x;
    fromY_ = view_->y;
    toX_ = horizontalScrollDisabled ? fromX_ : std::clamp(fromX_, minX(), 0.0);
    toY_ = verticalScrollDisabled ? fromY_ : std::clamp(fromY_, minY(), 0.0);
    startT_ = loop::now();
    duration_ = kSpringMs;
    startFrame();
}

void ScrollView::step() {
    const double now = loop::now();
    switch (motion_) {
        case Motion::None:
            stopMotion();
            return;
        case Motion::Animate:
        case Motion::Spring: {
            const double t = now - startT_;
            if (t >= duration_) {
                setPosition(toX_, toY_);
                const bool animate = motion_ == Motion::Animate;
                // Taken out before stopMotion, which would clear it, and called last so that it
                // may start another scroll.
                auto done = std::move(onComplete_);
                stopMotion();
                if (animate) {
                    if (done) loop::guarded("scroll view onComplete", done);
                } else {
                    emit("stopped", nullptr);
                }
                return;
            }
            setPosition(easing::outQuad(t, duration_, fromX_, toX_ - fromX_),
                        easing::outQuad(t, duration_, fromY_, toY_ - fromY_));
            return;
        }
        case Motion::Fling:
            break;
    }
    const double dt = std::max(now - lastStep_, 0.0);
    lastStep_ = now;
    // Scales the friction to the time passed, so that the slowdown does not depend on the frame
    // rate: at 0.95, a gap of two frames keeps 0.95 squared, about 0.90.
    const double keep = std::pow(friction_, dt / loop::kFrameMs);
    double nx = view_->x + vx_ * dt, ny = view_->y + vy_ * dt;
    vx_ *= keep;
    vy_ *= keep;
    const double lx = minX(), ly = minY();
    std::string hit;
    // Handles one axis past its limits. In a view 400 wide with limit -600, a bouncing fling is
    // held between -700 and 100 and loses three quarters of its speed per frame out there; without
    // bounce it stops dead at the limit. If both axes hit, the horizontal one is reported because
    // it is checked first.
    auto edge = [&](double& p, double& v, double lo, double size, const char* low, const char* high) {
        if (p >= lo && p <= 0) return;
        if (hit.empty()) hit = p > 0 ? high : low;
        if (isBounceEnabled) {
            v *= kEdgeDrag;
            p = std::clamp(p, lo - size * kMaxOvershoot, size * kMaxOvershoot);
        } else {
            p = std::clamp(p, lo, 0.0);
            v = 0;
        }
    };
    edge(nx, vx_, lx, w_, "left", "right");
    edge(ny, vy_, ly, h_, "up", "down");
    setPosition(nx, ny);
    // Reported once per flick; the flag is cleared when a touch ends.
    if (!hit.empty() && !limitSent_) {
        limitSent_ = true;
        emit("moved", nullptr, true, hit);
    }
    if (std::abs(vx_) < kRestSpeed && std::abs(vy_) < kRestSpeed) {
        // "stopped" is held back here until the spring has finished.
        if (outOfBounds()) {
            startSpring();
        } else {
            stopMotion();
            emit("stopped", nullptr);
        }
    }
}

void ScrollView::beginDrag(const Event& e) {
    stopMotion();
    refreshLimits();
    touchId_ = e.id;
    dragging_ = true;
    // Undoing the rubber keeps stretched content from jumping when it is caught. Shown at 20 past
    // the edge it counts as 40; with the finger at 100 the grab offset is 60, and a move to the
    // same point yields 40, shown as 20 again.
    const double rx = unrubber(view_->x, minX(), 0), ry = unrubber(view_->y, minY(), 0);
    grabX_ = e.x - rx;
    grabY_ = e.y - ry;
    samples_[0] = {loop::now(), e.x, e.y};
    sampleCount_ = 1;
}

// Takes over a touch already in progress and starts the drag from its current point, so the
// distance covered before does not move the content.
void ScrollView::takeFocus(const Event& touch) {
    if (isDead()) return;
    input::takeFocus(shared_from_this(), touch);
    beginDrag(touch);
    emit("began", &touch);
}

// One touch drags at a time. A new "began" takes the drag over, and later events of the earlier
// touch are then declined.
bool ScrollView::onTouch(Event& e) {
    if (e.phase == "began") {
        input::setFocus(shared_from_this(), e.id);
        beginDrag(e);
        touchHook(e, false);
        emit("began", &e);
        return true;
    }
    if (!dragging_ || e.id != touchId_) return false;
    if (e.phase == "moved") {
        const double lx = minX(), ly = minY();
        double nx = view_->x, ny = view_->y;
        auto follow = [&](double raw, double lo) {
            return isBounceEnabled ? rubber(raw, lo, 0) : std::clamp(raw, lo, 0.0);
        };
        if (!horizontalScrollDisabled) nx = follow(e.x - grabX_, lx);
        if (!verticalScrollDisabled) ny = follow(e.y - grabY_, ly);
        setPosition(nx, ny);
        // Keeps the latest four samples: once full, the oldest is shifted out and the new one goes
        // into the last slot.
        if (sampleCount_ == 4) std::move(samples_ + 1, samples_ + 4, samples_);
        samples_[std::min(sampleCount_, 3)] = {loop::now(), e.x, e.y};
        sampleCount_ = std::min(sampleCount_ + 1, 4);
        touchHook(e, true);
        emit("moved", &e);
        return true;
    }
    // ended or cancelled
    dragging_ = false;
    touchId_ = -1;
    touchHook(e, false);
    const double now = loop::now();
    const Sample& last = samples_[sampleCount_ - 1];
    const Sample* first = &last;
    // Walks back from the newest sample to the oldest one inside the window. Released at 130 with
    // samples at 0, 60, 90 and 110, it spans 60 to 110; 25 points in those 50 ms make 0.5 points
    // per ms.
    for (int i = sampleCount_ - 1; i >= 0 && now - samples_[i].t <= kSampleWindowMs; --i)
        first = &samples_[i];
    const double span = last.t - first->t;
    vx_ = vy_ = 0;
    // A finger that rested before lifting leaves old samples and so gives no flick, nor does a
    // cancelled touch. The span check avoids dividing by zero when there is a single sample.
    if (e.phase == "ended" && span > 0 && now - last.t <= kSampleWindowMs) {
        if (!horizontalScrollDisabled) vx_ = (last.x - first->x) / span;
        if (!verticalScrollDisabled) vy_ = (last.y - first->y) / span;
    }
    emit("ended", &e);
    // The listener may have removed the view, in which case no motion may start.
    if (isDead()) return true;
    limitSent_ = false;
    if (outOfBounds()) {
        startSpring();
    } else if (std::abs(vx_) >= kRestSpeed || std::abs(vy_) >= kRestSpeed) {
        motion_ = Motion::Fling;
        // Starts the clock at the release, so the first step covers just the time since then.
        lastStep_ = loop::now();
        startFrame();
    }
    return true;
}

void ScrollView::updateScrollBar() {
    // Both bars are created together, so checking one covers the other.
    if (!barV_) return;
    const double cw = w_ - minX_, ch = h_ - minY_;
    // The bar's share of the view equals the view's share of the content: 400 high over 1600 gives
    // 100, with a floor of 12. At position -600, half of the 1200 scrollable, it has gone half of
    // its 300 of travel and sits in the middle.
    const double vh = std::max(h_ * h_ / ch, kBarWidth * 2), vw = std::max(w_ * w_ / cw, kBarWidth * 2);
    barV_->setHeight(vh);
    barV_->x = w_ / 2 - kBarWidth;
    barV_->y = -h_ / 2 + vh / 2 + (ch > h_ ? (-view_->y / (ch - h_)) * (h_ - vh) : 0);
    barV_->alpha = ch > h_ && !verticalScrollDisabled ? 1 : 0;
    barH_->setWidth(vw);
    barH_->y = h_ / 2 - kBarWidth;
    barH_->x = -w_ / 2 + vw / 2 + (cw > w_ ? (-view_->x / (cw - w_)) * (w_ - vw) : 0);
    barH_->alpha = cw > w_ && !horizontalScrollDisabled ? 1 : 0;
}

std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& options) {
    // The view must be owned by a shared_ptr, since the touch code calls shared_from_this.
    auto view = std::make_shared<ScrollView>(options);
    (options.parent ? options.parent : stage().get())->insert(view);
    return view;
}

}  // namespace engine::widget
