#pragma once
// The kit's own scroll view: a clipped area whose content is dragged and flicked within its
// limits. Buttons and check boxes in it hand a dragging finger over to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/time/Easing.h"
#include "engine/time/Frame.h"
#include "ui/module/scrollHost.h"
#include "ui/ui.h"

namespace ui {

struct CusScrollViewOptions {
    double width = 0, height = 0;
    std::function<void()> listener{};
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool hideBackground = true;
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
};

struct ScrollToOptions {
    std::optional<double> x{}, y{};  // the current coordinate when absent
    double time = 400;
    std::function<void()> onComplete{};
    engine::easing::Easing transition = engine::easing::linear;
};

// A drag released within this many ms of its last move and more than this many points from
// its start flicks; the flick slows by the factor each frame and stops at or below the speed.
inline constexpr double kFlickWindowMs = 50;
inline constexpr double kFlickDistance = 10;
inline constexpr double kFlickFriction = 0.972;
inline constexpr double kFlickMinSpeed = 0.5;

class CusScrollView : public engine::Group, public Widget, public ScrollHost {
  public:
    const char* className() const override { return "CusScrollView"; }
    ~CusScrollView() override;

    std::shared_ptr<engine::Rect> _sensor;
    engine::GroupPtr _view;
    std::function<void()> _listener;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;

    // Into the content (origin at the content's top-left, after the paddings).
    void insert(const engine::ObjectPtr& obj) override;

    engine::Point getContentPosition() const { return {_view->x, _view->y}; }
    const engine::GroupPtr& getView() const { return _view; }
    void scrollToPosition(const ScrollToOptions& options);
    void scrollTo() {}
    void setIsLocked(bool locked, const std::string& direction = "");
    void setScrollWidth(double) {}
    void setScrollHeight(double) {}
    // Held within the limits; calls the listener.
    void setViewPosition(double x, double y);

    void takeFocus(const engine::Event& event) override;
    void holdPosition() override;
    void markDeadInternal() override;  // stops the motion, drops the listener

    double areaWidth() const { return areaW_; }
    double areaHeight() const { return areaH_; }
    double topPadding() const { return padTop_; }
    double leftPadding() const { return padLeft_; }

    // The content's extent when it is known before the content is there (a list whose rows are
    // built as they come into view): the scroll range covers it at once.
    void setContentSize(double width, double height);

  protected:
    // Builds the view (newCusScrollView and the views derived from it).
    void setUp(const CusScrollViewOptions& options);
    // After every change of the content's position.
    virtual void scrolled() {}
    // The content group itself: what goes in here leaves the declared size as it is.
    engine::Group& content() { return *content_; }

  private:
    friend std::shared_ptr<CusScrollView> newCusScrollView(const CusScrollViewOptions& options);
    bool setPosition(double x, double y);
    bool onSensorTouch(const engine::Event& event);
    void beginDrag(const engine::Event& event);
    void startFlick(double travelX, double travelY, double duration);
    void stopMotion();
    void relayoutBackground();

    double areaW_ = 0, areaH_ = 0;
    double padTop_ = 0, padBottom_ = 0, padLeft_ = 0, padRight_ = 0;
    double contentW_ = 0, contentH_ = 0;
    engine::GroupPtr content_;
    std::shared_ptr<engine::Rect> background_;
    double grabX_ = 0, grabY_ = 0;
    std::optional<double> startTime_;
    double lastMoveTime_ = -1e9;
    engine::frame::FrameListenerId motion_ = 0;
};

// Made on the stage.
std::shared_ptr<CusScrollView> newCusScrollView(const CusScrollViewOptions& options);

}  // namespace ui
