/*
 * Moves numeric properties of display objects from start to end values over loop time and calls
 * the caller's callbacks on the way. Public functions reach one shared State, whose list of tweens
 * is advanced once per Transitions phase. A tween waits for its begin time, applies eased values,
 * settles on the exact end values, then repeats or completes. Finishing and cancelling just mark a
 * tween done; the sweep at the end of the next run removes it, so callbacks can start or cancel
 * transitions while the list is being walked.
 */
#include "engine/time/Transition.h"

#include <algorithm>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/time/Owner.h"

namespace engine::transition {
namespace {

// A "to" tween fills start and end from given when it begins; a "from" tween gets both in add and
// does not use given afterwards.
struct Prop {
    std::string name;
    double given = 0;  // value or change as the caller gave it
    double start = 0, end = 0;
};

struct Tween {
    TransitionId id = 0;
    detail::OwnerRef object;
    std::vector<Prop> props;
    double time = 0;
    easing::Easing ease = easing::linear;
    int iterations = 1;
    int iteration = 1;
    std::string tag;
    bool delta = false;
    bool isFrom = false;
    Callback onStart, onComplete, onCancel;
    // Loop time at which the current iteration starts. The delay, repeats and resuming all work by
    // moving this value, and progress is measured as now minus it.
    double beginAt = 0;
    bool begun = false;
    bool paused = false;
    double pausedAt = 0;
    bool done = false;
};

struct State {
    // Pointers stay put while callbacks add transitions.
    std::vector<std::unique_ptr<Tween>> tweens;
    // Ids rise and are appended in order, which keeps tweens sorted for the binary search in find.
    // The reset hook leaves the counter alone, so an id from before a reset cannot match a later
    // transition.
    TransitionId nextId = 1;
    State() {
        loop::addHook(loop::Phase::Transitions, [this] { run(); });
        loop::addResetHook(
            [this] {
                // The closures are destroyed when this local goes out of scope. By then the list
                // is already empty, so a destructor that calls back in sees a consistent state.
                auto dropped = std::move(tweens);
                tweens.clear();
            },
            loop::Teardown::Motion);
    }

    // Done tweens count as absent although they stay listed until the next sweep, so cancel, pause
    // and exists ignore them at once.
    Tween* find(TransitionId id) {
        if (id == 0) return nullptr;
        auto it = std::lower_bound(tweens.begin(), tweens.end(), id,
                                   [](const std::unique_ptr<Tween>& t, TransitionId v) { return t->id < v; });
        return it != tweens.end() && (*it)->id == id && !(*it)->done ? it->get() : nullptr;
    }

    void run() {
        const double now = loop::now();
        const size_t count = tweens.size();  // transitions started by callbacks begin next frame
        // The list may also shrink if a callback empties it, hence the second bound, checked
        // afresh on every pass.
        for (size_t i = 0; i < count && i < tweens.size(); ++i) step(*tweens[i], now);
        std::erase_if(tweens, [](const std::unique_ptr<Tween>& t) { return t->done; });
    }

    // Property setters are the object's own code: one that fails ends its transition, without
    // callbacks, rather than failing again every frame.
    static bool apply(Tween& t, DisplayObject& obj, double elapsed) {
        return setProps(t, [&](const Prop& p) {
            obj.setProperty(p.name, t.ease(elapsed, t.time, p.start, p.end - p.start));
        });
    }
    static bool settle(Tween& t, DisplayObject& obj) {
        return setProps(t, [&](const Prop& p) { obj.setProperty(p.name, p.end); });
    }
    // Sets the properties in order under loop::guarded. False means a setter failed: the
    // properties after it are not set, the tween is dropped, and the caller must not go on with
    // it.
    template <class Fn>
    static bool setProps(Tween& t, const Fn& set) {
        const bool ok = loop::guarded("transition", [&] {
            for (const auto& p : t.props) set(p);
        });
        if (!ok) drop(t);
        return ok;
    }

    static void drop(Tween& t) {
        t.done = true;
        // Moved out first: a closure's destructor may call back into the module.
        auto start = std::move(t.onStart), complete = std::move(t.onComplete), cancel = std::move(t.onCancel);
    }

    // Advances one tween for this frame. The lock keeps the object alive until the step returns,
    // even if a callback releases the other references to it.
    static void step(Tween& t, double now) {
        if (t.done) return;
        auto obj = t.object.lock();
        if (!obj || obj->isDead()) {
            t.done = true;  // its object is gone: dropped without a word, paused or not
            return;
        }
        if (t.paused || now < t.beginAt) return;
        if (!t.begun) {
            // Set before onStart runs, so a tween paused by its own onStart does not call it again
            // after resuming. Start values are read just this once, so repeats of a delta tween
            // return to the same start and do not add up.
            t.begun = true;
            if (!t.isFrom) {
                // Start values are read now, so a chained transition starts where the last ended.
                const bool read = loop::guarded("transition", [&] {
                    std::erase_if(t.props, [&](Prop& p) {
                        if (!obj->getProperty(p.name, p.start)) return true;  // not a property of this object
                        // With x at 40 and 10 given, the end is 50 for a delta tween and 10
                        // otherwise.
                        p.end = t.delta ? p.start + p.given : p.given;
                        return false;
                    });
                });
                if (!read) return drop(t);
            }
            if (t.onStart) {
                auto fn = t.onStart;
                loop::guarded("transition onStart", fn);
                // onStart may have cancelled or paused this tween, or killed the object; going on
                // would move a property after that.
                if (t.done || t.paused || obj->isDead()) return;
            }
        }
        double elapsed = now - t.beginAt;
        // The slack lets a frame that lands a hair before the due time count as the end, rather
        // than leaving the last bit to one more frame.
        if (t.time > 0 && elapsed < t.time - loop::kTimeSlack) {
            apply(t, *obj, elapsed);
            return;
        }
        if (!settle(t, *obj)) return;
        if (t.iterations <= 0 || t.iteration < t.iterations) {
            ++t.iteration;
            // Advancing by the duration and not to now carries the surplus over. With time 100 and
            // begin at 0, a frame at 110 sets the end values, then shows the next iteration 10 ms
            // in. A frame at 250 would be 150 ms in, a whole run or more, so that iteration starts
            // at 250 instead.
            t.beginAt += std::max(t.time, 0.0);
            elapsed = now - t.beginAt;
            if (elapsed >= t.time - loop::kTimeSlack) {  // a stall longer than one run: start the next one now
                t.beginAt = now;
                elapsed = 0;
            }
            apply(t, *obj, elapsed);
            return;
        }
        // Marked done before the callback, so inside onComplete the id no longer exists and
        // cancelling it has no effect.
        t.done = true;
        auto onComplete = std::move(t.onComplete);
        t.onStart = nullptr;
        t.onCancel = nullptr;
        if (onComplete) loop::guarded("transition onComplete", onComplete);
    }

    // Builds and lists a tween. A "from" tween changes the object here, while a "to" tween leaves
    // it untouched until step begins it. Names the object does not know are skipped, but the tween
    // still runs its time and callbacks.
    TransitionId add(DisplayObject& object, Options&& o, bool isFrom) {
        auto t = std::make_unique<Tween>();
        t->id = nextId++;
        t->object = detail::OwnerRef(object.weak_from_this());
        // Negative and NaN times become 0, which makes step jump to the end values on the frame it
        // begins.
        t->time = o.time > 0 ? o.time : 0.0;
        t->ease = o.easing ? o.easing : easing::linear;
        t->iterations = o.iterations;
        t->tag = std::move(o.tag);
        t->delta = o.delta;
        t->isFrom = isFrom;
        t->onStart = std::move(o.onStart);
        t->onComplete = std::move(o.onComplete);
        t->onCancel = std::move(o.onCancel);
        t->beginAt = loop::now() + (o.delay > 0 ? o.delay : 0.0);  // also NaN
        for (auto& [name, value] : o.props) {
            Prop p{std::move(name), value};
            if (isFrom) {
                // The values at the call are where it ends; the given ones where it starts.
                if (!object.getProperty(p.name, p.end)) continue;
                // With alpha at 1 and -0.25 given, a delta tween starts at 0.75 and returns to 1.
                p.start = o.delta ? p.end + value : value;
                object.setProperty(p.name, p.start);  // at once: no flash of the end values during a delay
            }
            t->props.push_back(std::move(p));
        }
        tweens.push_back(std::move(t));
        return tweens.back()->id;
    }

    // Leaves the properties where the last step put them. Done is set first, so an onCancel that
    // cancels the same transition again does not recurse.
    void cancelOne(Tween& t) {
        if (t.done) return;
        t.done = true;
        auto onCancel = std::move(t.onCancel);
        t.onStart = nullptr;
        t.onComplete = nullptr;
        if (onCancel) loop::guarded("transition onCancel", onCancel);
    }

    // Runs fn on every scheduled transition matching pred, including those that callbacks of
    // earlier matches cancel or pause; transitions started by those callbacks are left alone.
    template <class Pred, class Fn>
    void forEach(Pred pred, Fn fn) {
        // Ids are collected before fn runs, because a callback may append to tweens and invalidate
        // an iterator over it. Looking each one up again skips those an earlier callback has
        // finished.
        std::vector<TransitionId> ids;
        for (const auto& t : tweens)
            if (!t->done && pred(*t)) ids.push_back(t->id);
        for (TransitionId id : ids)
            if (Tween* t = find(id)) fn(*t);
    }
};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

void pauseOne(Tween& t) {
    if (t.paused) return;
    t.paused = true;
    t.pausedAt = loop::now();
}

// Shifts the begin time by the length of the pause. Begun at 1000, paused at 1300 and resumed at
// 1800, the tween now begins at 1500 and is still 300 ms in. A pause during the delay keeps the
// remaining delay in the same way.
void resumeOne(Tween& t) {
    if (!t.paused) return;
    t.paused = false;
    t.beginAt += loop::now() - t.pausedAt;
}

auto ofObject(const DisplayObject* object) {
    return [object](const Tween& t) { return object && t.object.is(object); };
}
// Matches root itself and its descendants by walking up the parents, so it must be called while
// the tree is still linked together.
auto within(const DisplayObject* root) {
    return [root](const Tween& t) {
        if (!root) return false;
        auto obj = t.object.lock();
        for (const DisplayObject* o = obj.get(); o; o = o->parent())
            if (o == root) return true;
        return false;
    };
}
// Holds the tag by reference, so the string must outlive the predicate. forEach finishes matching
// before it calls fn, so callbacks cannot disturb the comparison.
auto ofTag(const std::string& tag) {
    return [&tag](const Tween& t) { return t.tag == tag; };
}
bool any(const Tween&) {
    return true;
}

}  // namespace

TransitionId to(DisplayObject& object, Options options) {
    return state().add(object, std::move(options), false);
}
TransitionId to(const std::shared_ptr<DisplayObject>& object, Options options) {
    return object ? to(*object, std::move(options)) : 0;
}
TransitionId from(DisplayObject& object, Options options) {
    return state().add(object, std::move(options), true);
}
TransitionId from(const std::shared_ptr<DisplayObject>& object, Options options) {
    return object ? from(*object, std::move(options)) : 0;
}

void cancel(TransitionId id) {
    auto& s = state();
    if (Tween* t = s.find(id)) s.cancelOne(*t);
}
void cancel(const DisplayObject* object) {
    auto& s = state();
    s.forEach(ofObject(object), [&](Tween& t) { s.cancelOne(t); });
}
void cancelTag(const std::string& tag) {
    auto& s = state();
    s.forEach(ofTag(tag), [&](Tween& t) { s.cancelOne(t); });
}
void cancelWithin(const DisplayObject* root) {
    auto& s = state();
    s.forEach(within(root), [&](Tween& t) { s.cancelOne(t); });
}
void cancelAll() {
    auto& s = state();
    s.forEach(any, [&](Tween& t) { s.cancelOne(t); });
}

void pause(TransitionId id) {
    if (Tween* t = state().find(id)) pauseOne(*t);
}
void pause(const DisplayObject* object) {
    state().forEach(ofObject(object), pauseOne);
}
void pauseTag(const std::string& tag) {
    state().forEach(ofTag(tag), pauseOne);
}
void pauseAll() {
    state().forEach(any, pauseOne);
}

void resume(TransitionId id) {
    if (Tween* t = state().find(id)) resumeOne(*t);
}
void resume(const DisplayObject* object) {
    state().forEach(ofObject(object), resumeOne);
}
void resumeTag(const std::string& tag) {
    state().forEach(ofTag(tag), resumeOne);
}
void resumeAll() {
    state().forEach(any, resumeOne);
}

bool exists(TransitionId id) {
    return state().find(id) != nullptr;
}

// Leaves out tweens that are done but not yet swept, so a count taken inside onComplete excludes
// the transition that has just ended.
int countOf(const DisplayObject* object) {
    int n = 0;
    for (const auto& t : state().tweens)
        if (!t->done && t->object.alive() && t->object.is(object)) ++n;
    return n;
}

}  // namespace engine::transition
