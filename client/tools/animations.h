#pragma once
// Ready-made motions every screen shares: dialog pop-in and pop-out, the seal stamp, endless
// breathing, bobbing and spinning, rolling numbers, rising texts, slide-ins and the fighter's
// lunge. Nothing here keeps state: each motion lives in the transitions it starts, and an
// endless one ends when its object is gone.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/time/Easing.h"

namespace animations {

using Callback = std::function<void()>;

struct PopInOptions {
    double time = 100;
    bool noMask = false;  // no touch blocker while it runs
    Callback onComplete{};
};
// From scale 0.01 and alpha 0 to 1.1 and alpha 1 in time, then to 1.0 in time - 30.
void popIn(const engine::ObjectPtr& obj, const PopInOptions& options = {});

struct PopOutOptions {
    double time = 100;
    Callback onComplete{};
};
// To 1.1 in time - 30, then to 0.01 in time; the object is left for the caller to remove.
void popOut(const engine::ObjectPtr& obj, const PopOutOptions& options = {});

struct SlideInOptions {
    std::string from = "left";  // "left", "right", "top" or "bottom"
    double time = 100;
    Callback onComplete{};
};
void slideIn(const engine::ObjectPtr& obj, const SlideInOptions& options = {});

struct ValueEvent {
    double value = 0;
};
struct ChangeValueOptions {
    double fromValue = 0, toValue = 0;
    engine::easing::Easing transition = engine::easing::linear;
    double time = 500;
    std::function<void(const ValueEvent&)> onChange{};
    std::function<void(const ValueEvent&)> onComplete{};
};
// Rolls a number frame by frame while obj exists.
void changeValue(const engine::ObjectPtr& obj, const ChangeValueOptions& options);

// What changeTextValue needs of a text: its shown text, readable and settable.
struct TextAccess {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};
struct ChangeTextValueOptions {
    std::string text;  // the number to roll to
    double time = 500;
    Callback onComplete{};
};
// Rolls the number a text shows to the number in options.text, showing whole numbers.
void changeTextValue(const engine::ObjectPtr& obj, const TextAccess& text, const ChangeTextValueOptions& options);
template <class T>
void changeTextValue(const std::shared_ptr<T>& text, const ChangeTextValueOptions& options) {
    T* raw = text.get();
    changeTextValue(text, {[raw] { return std::string(raw->text()); }, [raw](const std::string& t) { raw->setText(t); }},
                    options);
}

struct SealOptions {
    double time = 400;
    Callback onComplete{};
};
// Comes down from five times its scale, ends with the sound "seal". Nothing for null.
void seal(const engine::ObjectPtr& obj, const SealOptions& options = {});

struct SealEffectOptions {
    engine::Group* group = nullptr;
    std::string path = "assets/image/tip/tip22.png";
    engine::ObjectPtr obj;  // where the stamp lands, and its scales
    Callback onListener{};
};
void sealEffect(const SealEffectOptions& options);

struct BreathingAlphaOptions {
    double showAlpha = 0.8, hideAlpha = 0.6, time = 800;
};
void breathingAlpha(const engine::ObjectPtr& obj, const BreathingAlphaOptions& options = {});

struct BreathingScaleOptions {
    double showScale = 1, hideScale = 0.8, time = 800;
};
void breathingScale(const engine::ObjectPtr& obj, const BreathingScaleOptions& options = {});

struct CircleOptions {
    double time = 500;
};
// One full turn every time ms, for ever.
void circle(const engine::ObjectPtr& obj, const CircleOptions& options = {});

struct UpDownOptions {
    double time = 1000;
};
// Bobs 5 points around the y it had at the call, down first.
void upDownAction(const engine::ObjectPtr& obj, const UpDownOptions& options = {});

struct ZoomOptions {
    double time = 250, bigScale = 1.5, littleScale = 1;
    Callback onComplete{};
};
void zoomObject(const engine::ObjectPtr& obj, const ZoomOptions& options = {});

struct UpToDisapperaOptions {
    double y = 200, time = 900;
    Callback onComplete{};
};
// Fades in, rises by y over time while fading out at the end, then hides.
void upToDisappera(const engine::ObjectPtr& obj, const UpToDisapperaOptions& options = {});

// Stops the transitions of obj, or of a group every object below it that is not a group.
void cancel(const engine::ObjectPtr& obj);

struct BlurOptions {
    double time = 1000, blurSize = 20, sigma = 140;
};
void imageBlur(const engine::ObjectPtr& obj, const BlurOptions& options = {});

struct FightEvent {
    std::string phase;  // "hurt"
};
struct FightOptions {
    engine::ObjectPtr myObj, enemyObj;
    std::function<void(const FightEvent&)> listener{};
    int iViewID = 0;
    int isJump = 1;
};
void fightAminitions(const FightOptions& options);

}  // namespace animations
