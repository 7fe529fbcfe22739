#pragma once
// The platform scroll view: a clipped area whose content follows the finger, keeps moving
// after a flick (slowing by friction each frame), and springs back when pulled past an edge.
// Everything runs on the loop clock, so headless tests drive it with drags and advance().
#include <functional>
#include <optional>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/time/Frame.h"

namespace engine::widget {

class ScrollView;

// What a scroll listener hears. phase "began", "moved", "ended" follow the finger;
// "stopped" comes when a flick or a spring-back has come to rest. limitReached marks the
// frame a flick runs into an edge (direction "up", "down", "left", "right": where the
// content was heading).
struct ScrollEvent {
    std::string phase;
    double x = 0, y = 0, xStart = 0, yStart = 0;  // touch position (content points)
    bool limitReached = false;
    std::string direction;
    ScrollView* target = nullptr;
};
using ScrollListener = std::function<void(const ScrollEvent&)>;

struct ScrollViewOptions {
    Group* parent = nullptr;  // null = the stage
    // Centre of the area; left/top, when given, place its top-left corner instead.
    double x = 0, y = 0;
    std::optional<double> left{}, top{};
    double width = 0, height = 0;
    // Scrollable size; 0 = from the inserted content (plus the paddings).
    double scrollWidth = 0, scrollHeight = 0;
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool isBounceEnabled = true;
    bool hideScrollBar = true;
    bool hideBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    // Speed kept per frame of a flick (60 fps).
    double friction = 0.972;
    ScrollListener listener{};
};

struct ScrollToOptions {
    std::optional<double> x{}, y{};  // target content position; absent = keep that axis
    double time = 400;               // ms; 0 lands on the next frame
    std::function<void()> onComplete{};
};

class ScrollView : public Group {
  public:
    explicit ScrollView(const ScrollViewOptions& options);
    ~ScrollView() override;
    const char* typeName() const override { return "scrollView"; }

    // Content goes into the scrolled group; its origin is the content's top-left corner
    // after the left and top paddings.
    void insert(const ObjectPtr& object) override;
    Group* content() const { return content_.get(); }
    // The moving group (its position is the content position).
    Group* view() const { return view_.get(); }

    double width() const override { return w_; }
    double height() const override { return h_; }
    // Scrollable size: the explicit one, else the content's extent plus paddings (at least
    // the visible size).
    double contentWidth() const;
    double contentHeight() const;
    void setScrollWidth(double w) {
        scrollW_ = w;
        refreshLimits();
    }
    void setScrollHeight(double h) {
        scrollH_ = h;
        refreshLimits();
    }

    // Content position: 0, 0 with the content's top-left at the area's top-left, negative as
    // the content moves left or up (positive while pulled past the top or left edge).
    Point getContentPosition() const { return {view_->x, view_->y}; }
    // Moves at once (held within the limits) and stops any motion.
    void setContentPosition(double x, double y);
    // Animated move (outQuad easing), not held within the limits.
    void scrollToPosition(const ScrollToOptions& options);
    bool isMoving() const { return motion_ != Motion::None; }
    void stopMotion();

    // Takes over a touch in progress (a button in the content hands a drag to its list): the
    // rest of the touch comes here and the content follows the finger from where it is.
    void takeFocus(const Event& touch);

    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool isBounceEnabled = true;
    void setIsLocked(bool locked, const std::string& direction = "");
    void setListener(ScrollListener listener) { listener_ = std::move(listener); }

    void markDeadInternal() override;

  protected:
    // Table views watch the position to render rows and hear raw touches for row events.
    virtual void positionChanged() {}
    virtual void touchHook(const Event&, bool /*dragging*/) {}
    // Taps on the area are swallowed; table views turn them into row taps first.
    virtual bool tapHook(const Event&) { return true; }
    double padTop() const { return padT_; }
    double padBottom() const { return padB_; }
    void emit(const std::string& phase, const Event* touch, bool limit = false, const std::string& dir = "");

  private:
    enum class Motion { None, Fling, Spring, Animate };
    bool onTouch(Event& e);
    void beginDrag(const Event& e);
    void startFrame();
    void step();
    void setPosition(double x, double y);
    // Limits are measured when a touch or a motion starts (not every frame: measuring walks
    // the whole content).
    void refreshLimits();
    double minX() const { return minX_; }
    double minY() const { return minY_; }
    bool outOfBounds() const;
    void startSpring();
    void updateScrollBar();

    double w_, h_;
    double scrollW_, scrollH_;
    double padL_, padT_, padR_, padB_;
    double minX_ = 0, minY_ = 0;
    double friction_;
    bool hideScrollBar_;
    ScrollListener listener_;
    std::shared_ptr<Rect> background_;
    std::shared_ptr<Container> clip_;
    GroupPtr view_, content_;
    std::shared_ptr<Rect> barV_, barH_;

    // Drag state.
    int touchId_ = -1;
    bool dragging_ = false;
    double grabX_ = 0, grabY_ = 0;  // finger minus unrubbered position
    struct Sample {
        double t, x, y;
    };
    Sample samples_[4]{};
    int sampleCount_ = 0;

    // Motion state.
    Motion motion_ = Motion::None;
    frame::FrameListenerId frameId_ = 0;
    double vx_ = 0, vy_ = 0;  // points per ms
    double fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0, startT_ = 0, duration_ = 0, lastStep_ = 0;
    bool limitSent_ = false;
    std::function<void()> onComplete_;
};

// Factory: inserted into options.parent (or the stage).
std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& options);

}  // namespace engine::widget
