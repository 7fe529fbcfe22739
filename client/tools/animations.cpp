/*
 * Builds the shared motions by chaining transitions, the completion of one step starting the next.
 * Resting scales and positions that later steps need are read at the call and captured in the
 * callbacks. popIn and popOut run through twoSteps, which also takes down their touch blocker; the
 * breathing, spinning and bobbing motions run through loopLegs, which restarts itself for as long
 * as the object exists. Rolling numbers use a frame listener and the clock instead of transitions.
 * A chain whose object has gone stops at its next step, in most cases without calling onComplete.
 */
#include "tools/animations.h"

#include <cstdlib>

#include "engine/core/Loop.h"
#include "engine/render/Picture.h"
#include "engine/time/Frame.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace animations {

namespace tr = engine::transition;

namespace {

// Easing and delay keep their defaults here; seal and upToDisappera set them on the result before
// starting it.
tr::Options motion(std::vector<std::pair<std::string, double>> props, double time, Callback onComplete = {}) {
    tr::Options o;
    o.props = std::move(props);
    o.time = time;
    o.onComplete = std::move(onComplete);
    return o;
}

// The full-screen touch blocker of pop-in and pop-out. It goes with the first of: the end of
// the animation, a cancelled step, or the animated object leaving the display (its transitions
// are then dropped without any callback, which would otherwise leave the screen blocked).
// The watch is tied to the layer, so removing the layer ends it too.
struct Blocker {
    std::shared_ptr<ui::MaskLayer> layer;
    // The step callbacks share ownership of the blocker, so when the transitions are dropped and
    // their callbacks destroyed, the layer goes with the last of them.
    ~Blocker() { remove(); }
    void remove() {
        // The reset after it makes a second call harmless, which matters because the watch, a
        // cancel and the completion can each get here.
        if (layer) layer->removeSelf();
        layer.reset();
    }
};

std::shared_ptr<Blocker> makeBlocker(const engine::ObjectPtr& obj) {
    auto blocker = std::make_shared<Blocker>();
    blocker->layer = ui::newMaskLayer(nullptr, ui::kBlockerAlpha);
    std::weak_ptr<engine::DisplayObject> watched = obj;
    // The blocker owns the layer and the layer carries the watch, so a strong pointer here would
    // close a circle and the destructor would never run.
    std::weak_ptr<Blocker> self = blocker;
    timelib::onFrame(blocker->layer, [watched, self](const engine::frame::FrameEvent&) {
        auto b = self.lock();
        if (b && !common::isExist(watched.lock())) b->remove();
    });
    return blocker;
}

// A whole panel scaled and faded is drawn from one picture of it while the motion runs (the
// picture follows any change inside); the end of the motion draws it live again. A pop-in's
// panel is drawn so only when its screen asks (its first draw is the picture's).
void drawnAsPicture(const engine::ObjectPtr& obj, double restXScale, double restYScale) {
    engine::render::drawFromPicture(obj, restXScale, restYScale);
}

// Two steps in a row: the second starts when the first completes; a cancel of either removes
// the blocker, draws the object live again and ends the whole without onComplete.
void twoSteps(const engine::ObjectPtr& obj, tr::Options first, tr::Options second,
              const std::shared_ptr<Blocker>& blocker, Callback onComplete) {
    std::weak_ptr<engine::DisplayObject> weak = obj;
    auto dropBlocker = [blocker, weak] {
        if (blocker) blocker->remove();
        // Runs for pop-ins too, since their screen may have asked for the picture itself.
        if (auto o = weak.lock()) engine::render::drawLive(*o);
    };
    second.onCancel = dropBlocker;
    second.onComplete = [dropBlocker, onComplete] {
        // The blocker goes first, so onComplete already finds the screen open to touches and may
        // remove the object or start another motion.
        dropBlocker();
        common::tryCall(onComplete);
    };
    first.onCancel = dropBlocker;
    first.onComplete = [weak, second] {
        // If the object has gone by now, the second step never starts and onComplete is not
        // called.
        if (auto o = weak.lock()) tr::to(o, second);
    };
    tr::to(obj, std::move(first));
}

// An endless motion: each leg starts the next from its completion while the object exists.
void loopLegs(const std::weak_ptr<engine::DisplayObject>& weak, std::vector<tr::Options> legs, size_t k,
              const std::function<void(engine::DisplayObject&)>& atCycleStart = {}) {
    auto obj = weak.lock();
    if (!common::isExist(obj)) return;
    // Runs before the first leg of every round, the very first included. With two legs k goes 0,
    // 1, 0, 1, so it runs on every other call. legs must not be empty, as k indexes it directly.
    if (k == 0 && atCycleStart) atCycleStart(*obj);
    tr::Options leg = legs[k];
    leg.onComplete = [weak, legs, k, atCycleStart] {
        loopLegs(weak, legs, (k + 1) % legs.size(), atCycleStart);
    };
    tr::to(obj, std::move(leg));
}

double numberIn(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number: "12" gives 12, while "12a", "inf" and an empty
    // text give 0.
    return end && end != text.c_str() && *end == '\0' && std::isfinite(v) ? v : 0;
}

}  // namespace

void popIn(const engine::ObjectPtr& obj, const PopInOptions& o) {
    if (!common::isExist(obj)) return;
    auto blocker = o.noMask ? nullptr : makeBlocker(obj);
    obj->alpha = 0;
    obj->xScale = obj->yScale = 0.01;
    // With the default time of 100 this takes 100 ms up to 1.1 and 70 ms back, 170 ms in all. The
    // object always ends at scale 1, whatever scale it had before, and time has to stay above 30
    // for the second step to have a length.
    twoSteps(obj, motion({{"xScale", 1.1}, {"yScale", 1.1}, {"alpha", 1}}, o.time),
             motion({{"xScale", 1.0}, {"yScale", 1.0}}, o.time - 30), blocker, o.onComplete);
}

void popOut(const engine::ObjectPtr& obj, const PopOutOptions& o) {
    if (!common::isExist(obj)) return;
    auto blocker = makeBlocker(obj);
    // Read before the motion starts changing them, because the picture is made for the resting
    // size. The object itself ends at scale 0.01 with alpha 1, so showing it again needs its scale
    // set back, as popIn does.
    const double restX = obj->xScale, restY = obj->yScale;
    twoSteps(obj, motion({{"xScale", 1.1}, {"yScale", 1.1}, {"alpha", 1}}, o.time - 30),
             motion({{"xScale", 0.01}, {"yScale", 0.01}}, o.time), blocker, o.onComplete);
    drawnAsPicture(obj, restX, restY);
}

void slideIn(const engine::ObjectPtr& obj, const SlideInOptions& o) {
    if (!common::isExist(obj)) return;
    // The resting place has to be read before the object is moved to the screen edge below.
    const double x = obj->x, y = obj->y;
    obj->alpha = 1;
    // Runs from 0.01 up to the alpha the object has now, hence the 1 set just before.
    tr::from(obj, motion({{"alpha", 0.01}}, 50));
    std::string axis = "x";
    // The values for "left", also used for an unknown side. With x 300 the object starts at 0,
    // overshoots to 330 and settles at 300; from the right it overshoots to 270. The settling adds
    // 70 ms to time.
    double over = 1.1 * x, start = 0;
    if (o.from == "right") {
        over = 0.9 * x;
        start = engine::kContentWidth;
    } else if (o.from == "top") {
        axis = "y";
        over = 1.1 * y;
    } else if (o.from == "bottom") {
        axis = "y";
        over = 0.9 * y;
        start = engine::kContentHeight;
    }
    obj->setProperty(axis, start);
    std::weak_ptr<engine::DisplayObject> weak = obj;
    tr::to(obj, motion({{axis, over}}, o.time, [weak, x, y, done = o.onComplete] {
               if (auto target = weak.lock()) tr::to(target, motion({{"x", x}, {"y", y}}, 70, done));
           }));
}

void changeValue(const engine::ObjectPtr& obj, const ChangeValueOptions& o) {
    const double start = engine::loop::now();
    // The listener needs its own id to remove itself, but the id is known only after registration,
    // so both share this holder.
    auto id = std::make_shared<engine::frame::FrameListenerId>(0);
    *id = timelib::onFrame(obj, [o, start, id](const engine::frame::FrameEvent&) {
        const double e = engine::loop::now() - start;
        if (e < o.time) {
            // The easing takes elapsed time, duration, start and change: from 100 to 300 over 500
            // ms, linear gives 200 at 250 ms. Elapsed time comes from the clock, so slow frames
            // skip values and do not lengthen the roll.
            common::tryCall(o.onChange,
                            ValueEvent{o.transition(e, o.time, o.fromValue, o.toValue - o.fromValue)});
            return;
        }
        // Removed before the callbacks, so the end is reported once; the last onChange gets
        // toValue itself and not an eased value near it.
        engine::frame::removeListener(*id);
        common::tryCall(o.onChange, ValueEvent{o.toValue});
        common::tryCall(o.onComplete, ValueEvent{o.toValue});
    });
}

void changeTextValue(const engine::ObjectPtr& obj, const TextAccess& text, const ChangeTextValueOptions& o) {
    ChangeValueOptions roll;
    // A shown text that is no plain number counts as 0, so the roll then starts from 0.
    roll.fromValue = numberIn(text.get());
    roll.toValue = numberIn(o.text);
    roll.time = o.time;
    // Rounds down, so 9.9 shows as 9, and a target of 12.7 ends on 12.
    auto show = [set = text.set](const ValueEvent& e) {
        set(numlib::toText(static_cast<std::int64_t>(std::floor(e.value))));
    };
    roll.onChange = show;
    roll.onComplete = [done = o.onComplete](const ValueEvent&) { common::tryCall(done); };
    changeValue(obj, roll);
}

void seal(const engine::ObjectPtr& obj, const SealOptions& o) {
    if (!obj) return;
    // These are the values the motion returns to: an object at scale 0.8 starts at 4 and lands at
    // 0.8. Its alpha must already be the one wanted at the end, since an object passed in at alpha
    // 0 stays invisible.
    const double sx = obj->xScale, sy = obj->yScale, a = obj->alpha;
    obj->xScale = sx * 5;
    obj->yScale = sy * 5;
    obj->alpha = 0;
    auto step = motion({{"xScale", sx}, {"yScale", sy}, {"alpha", a}}, o.time, [done = o.onComplete] {
        gMusic::playEffect("seal");
        common::tryCall(done);
    });
    // Starts slowly and is fastest at the end, which gives the landing its impact.
    step.easing = engine::easing::inQuart;
    tr::to(obj, std::move(step));
}

void sealEffect(const SealEffectOptions& o) {
    if (!o.group || !common::isExist(o.obj)) return;
    auto stamp = fix::newImage(o.group, o.path);
    if (!stamp) return;
    // The target may sit in another group, so its origin goes through screen coordinates into
    // those of the stamp's group.
    const engine::Point at = o.obj->localToContent(0, 0);
    const engine::Point local = o.group->contentToLocal(at.x, at.y);
    stamp->x = local.x;
    stamp->y = local.y;
    // Set before seal, which takes the current scales as the ones to land on.
    stamp->xScale = o.obj->xScale;
    stamp->yScale = o.obj->yScale;
    std::weak_ptr<engine::DisplayObject> weak = stamp;
    seal(stamp, {.time = 400, .onComplete = [weak, done = o.onListener] {
                     // The listener runs while the stamp is still on display; the stamp is removed
                     // after it returns.
                     common::tryCall(done);
                     if (auto s = weak.lock()) s->removeSelf();
                 }});
}

void breathingAlpha(const engine::ObjectPtr& obj, const BreathingAlphaOptions& o) {
    loopLegs(obj, {motion({{"alpha", o.hideAlpha}}, o.time), motion({{"alpha", o.showAlpha}}, o.time)}, 0);
}

void breathingScale(const engine::ObjectPtr& obj, const BreathingScaleOptions& o) {
    // The first leg starts from the current scale, then a full breath takes twice the time, 1600
    // ms by default. Both axes get the same value, so an uneven or mirrored scale is lost.
    loopLegs(obj,
             {motion({{"xScale", o.hideScale}, {"yScale", o.hideScale}}, o.time),
              motion({{"xScale", o.showScale}, {"yScale", o.showScale}}, o.time)},
             0);
}

void circle(const engine::ObjectPtr& obj, const CircleOptions& o) {
    if (!obj) return;
    const double r0 = obj->rotation;
    // The target angle is fixed at r0 + 360, so each round must first go back to r0; otherwise the
    // second round would start at its own target and the object would stand still.
    loopLegs(obj, {motion({{"rotation", r0 + 360}}, o.time)}, 0,
             [r0](engine::DisplayObject& d) { d.rotation = r0; });
}

void upDownAction(const engine::ObjectPtr& obj, const UpDownOptions& o) {
    if (!obj) return;
    const double y = obj->y;
    // With y 100 the object goes to 105, then swings between 95 and 105. The first leg covers 5
    // points and the later ones 10 in the same time.
    loopLegs(obj, {motion({{"y", y + 5}}, o.time), motion({{"y", y - 5}}, o.time)}, 0);
}

void zoomObject(const engine::ObjectPtr& obj, const ZoomOptions& o) {
    if (!common::isExist(obj)) return;
    std::weak_ptr<engine::DisplayObject> weak = obj;
    tr::to(obj, motion({{"xScale", o.bigScale}, {"yScale", o.bigScale}}, o.time, [weak, o] {
               if (auto target = weak.lock())
                   tr::to(target, motion({{"xScale", o.littleScale}, {"yScale", o.littleScale}}, o.time,
                                         o.onComplete));
           }));
}

void upToDisappera(const engine::ObjectPtr& obj, const UpToDisapperaOptions& o) {
    if (!common::isExist(obj)) return;
    obj->alpha = 0;
    std::weak_ptr<engine::DisplayObject> weak = obj;
    tr::to(obj, motion({{"alpha", 1}}, 100, [weak, o] {
               auto target = weak.lock();
               if (!target) return;
               // The rise is measured from where the object is after the fade-in: y 500 goes to
               // 300 by default.
               tr::to(target, motion({{"y", target->y - o.y}}, o.time));
               auto fade = motion({{"alpha", 0}}, 100, [weak, done = o.onComplete] {
                   // The object is hidden, not removed, so using it again needs both isVisible and
                   // alpha set.
                   if (auto t = weak.lock(); t && t->isVisible) t->isVisible = false;
                   common::tryCall(done);
               });
               // Holds the fade until the rise is over, which makes 100 + 900 + 100 = 1100 ms by
               // default.
               fade.delay = o.time;
               tr::to(target, std::move(fade));
           }));
}

void cancel(const engine::ObjectPtr& obj) {
    if (!obj) return;
    if (!obj->asGroup()) {
        tr::cancel(obj.get());
        return;
    }
    common::forEachGroup(obj, [](const engine::ObjectPtr& leaf) { tr::cancel(leaf.get()); });
}

void imageBlur(const engine::ObjectPtr& obj, const BlurOptions& o) {
    if (!common::isExist(obj)) return;
    // The filter stays on the object after the motion; nothing here takes it off.
    obj->effect = "filter.blur";
    tr::to(obj, motion({{"blurSize", o.blurSize}, {"blurSigma", o.sigma}}, o.time));
}

void fightAminitions(const FightOptions& o) {
    if (!common::isExist(o.myObj)) return;
    auto me = o.myObj;
    const double sx = me->xScale, sy = me->yScale;
    // Where the blow lands: view 0 strikes at (0, -450), any other view at (375, 550).
    const double strikeX = o.iViewID == 0 ? 0 : 375, strikeY = o.iViewID == 0 ? -450 : 550;
    std::weak_ptr<engine::DisplayObject> weakMe = me, weakEnemy = o.enemyObj;
    auto strike = [weakMe, weakEnemy, o, sx, sy, strikeX, strikeY] {
        auto m = weakMe.lock();
        if (!m) return;
        // Scales count from those at the call: 1 grows to 1.1 in the wind-up and shrinks to 0.6
        // here, so the starting scale should be above 0.4. "hurt" comes after 500 + 300 + 120 =
        // 920 ms.
        tr::to(m, motion({{"xScale", sx - 0.4}, {"yScale", sy - 0.4}, {"x", strikeX}, {"y", strikeY}}, 120,
                         [weakMe, weakEnemy, o] {
                             // The fighter is left hidden, shrunk and at the strike point; putting
                             // it back is up to the caller.
                             if (auto m2 = weakMe.lock()) m2->isVisible = false;
                             common::tryCall(o.listener, FightEvent{"hurt"});
                             // Looked up after the listener has run, as that may have removed the
                             // enemy.
                             auto enemy = weakEnemy.lock();
                             if (o.isJump == 0 || !common::isExist(enemy)) return;
                             std::weak_ptr<engine::DisplayObject> weakE = enemy;
                             // Kept so that the hop ends exactly where it began: y 200 goes to 150
                             // and back, 100 ms each way.
                             const double y = enemy->y;
                             tr::to(enemy, motion({{"y", y - 50}}, 100, [weakE, y] {
                                        if (auto e = weakE.lock()) tr::to(e, motion({{"y", y}}, 100));
                                    }));
                         }));
    };
    tr::to(me, motion({{"xScale", sx + 0.1}, {"yScale", sy + 0.1}}, 500, [weakMe, strike] {
               auto m = weakMe.lock();
               if (!m) return;
               tr::to(m, motion({{"y", m->y + 100}}, 300, strike));
           }));
}

}  // namespace animations
