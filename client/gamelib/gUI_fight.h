#pragma once
// One blow of a fight (the attacker's lunge, the hit and the damage rising) and the sliders
// that choose a fraction (screens turn it into a count).
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "ui/module/group.h"
#include "ui/module/sprite9Image.h"

namespace gUI {

struct FightAnimationEvent {
    std::string phase;  // "hurt" at the impact, "ended" when the number has risen
};
struct FightAnimationOptions {
    engine::ObjectPtr myObj;     // the attacker; left hidden after the blow
    engine::ObjectPtr enemyObj;  // the target, in a parent at the screen's origin
    double hurtValue = 0;        // shown as "-" and its absolute value
    std::function<void(const FightAnimationEvent&)> listener{};
    int iViewID = 0;  // 0: the attacker flies toward (0, -450) of its parent, else toward (375, 550)
    int isJump = 1;   // 0: the target stays still when hit
};
// Starts at once. Nothing can be touched until "ended" (1000 ms after "hurt"); then the group
// removes itself. A blow whose attacker goes before the impact ends at once with "ended".
std::shared_ptr<ui::Group> createFightAnimation(const FightAnimationOptions& options);

struct SliderEvent {
    std::string phase;  // "moved"
    double value = 0;
};
struct SliderOptions {
    double width = 480;  // of the track
    double value = 0;    // starting fraction
    std::function<void(const SliderEvent&)> listener{};
    std::string progressBgPath{}, progressPath{}, circlePath{};  // empty: the slider's own
};

// A horizontal slider: a knob dragged along a track (or put where the track is tapped), a bar
// filled up to it. `value` is the knob's fraction of its travel, 0 at the left end and 1 at the
// right end; the knob never leaves the track.
class Slider : public ui::Group {
  public:
    double value = 0;
    std::shared_ptr<engine::DisplayObject> _imgCircle;  // the knob; callers place labels by its x
    std::shared_ptr<ui::Sprite9Image> _imgProgress;     // the bar
    double _iWidthBg = 0;                               // half the knob's travel
    double _iWidthCircle = 0;                           // the whole travel
    std::function<void(const SliderEvent&)> listener;

    // Places knob and bar for v held within 0 and 1 (not a number: 0); never calls the listener.
    void setValue(double v);
    void markDeadInternal() override;

  private:
    friend std::shared_ptr<Slider> buildSlider(const SliderOptions&, const std::string&, const std::string&,
                                               const std::string&, double, double);
    bool onKnobTouch(const engine::Event& event);
    bool onTrackTap(const engine::Event& event);
    void moveKnobTo(double x);
    double grab_ = 0;           // knob x minus finger x at the press
    engine::GroupPtr barMask_;  // holds the bar and the mask that shows it up to the value
};

// The newer slider (the bar as wide as the track, knob travel width - 20) and the older one
// (bar width - 10, travel width - 40), centred on the screen for the caller to insert and move.
std::shared_ptr<Slider> newSliderNew(const SliderOptions& options);
std::shared_ptr<Slider> newSlider(const SliderOptions& options);

// The fraction that shows `count` on a slider choosing first..last: 0 for a range of one.
double sliderFraction(double count, double first, double last);

}  // namespace gUI
