#pragma once
// Timed changes of an object's numeric properties, run in the Transitions phase.
//
//   transition::to(box, {.props = {{"xScale", 1.1}, {"alpha", 1}}, .time = 100,
//                        .onComplete = [] { ... }});
//
// Properties are reached by name through getProperty/setProperty (x, y, xScale, yScale,
// rotation, alpha, width, height and whatever the object adds). A "to" transition reads its
// start values when it begins (after its delay), so chained transitions start where the
// previous one ended. A transition whose object is dead never completes: it is dropped
// without any callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Easing.h"

namespace engine {
class DisplayObject;
}

namespace engine::transition {

// 0 is "no transition": every operation on it does nothing.
using TransitionId = std::uint64_t;
using Callback = std::function<void()>;

struct Options {
    std::vector<std::pair<std::string, double>> props = {};  // property name -> value
    double time = 500;                                       // ms per iteration
    double delay = 0;                                        // ms before it begins
    easing::Easing easing = easing::linear;
    int iterations = 1;        // 0 or negative: for ever; each iteration starts again from the start values
    std::string tag = {};      // for cancel/pause/resume by tag
    bool delta = false;        // values are changes relative to the start values
    Callback onStart = {};     // when it begins, after the delay
    Callback onComplete = {};  // after the last iteration has set the end values
    Callback onCancel = {};    // when cancelled by handle, object, tag or all
};

// "to": from the current values to the given ones.
TransitionId to(DisplayObject& object, Options options);
TransitionId to(const std::shared_ptr<DisplayObject>& object, Options options);
// "from": from the given values (set at once, also during a delay) to the values the object
// has at the call.
TransitionId from(DisplayObject& object, Options options);
TransitionId from(const std::shared_ptr<DisplayObject>& object, Options options);

void cancel(TransitionId id);
void cancel(const DisplayObject* object);  // every transition of that object
void cancelTag(const std::string& tag);
void cancelAll();
// Every transition of `root` and of the objects below it (a tree about to be released).
void cancelWithin(const DisplayObject* root);

void pause(TransitionId id);
void pause(const DisplayObject* object);
void pauseTag(const std::string& tag);
void pauseAll();

void resume(TransitionId id);
void resume(const DisplayObject* object);
void resumeTag(const std::string& tag);
void resumeAll();

// True while the transition is scheduled (waiting, running or paused).
bool exists(TransitionId id);
// Number of scheduled transitions of an object (dead objects count 0).
int countOf(const DisplayObject* object);

}  // namespace engine::transition
