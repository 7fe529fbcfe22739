#pragma once
// Touches, taps and keys. Events from the window and injected ones go through one queue that
// is processed in the Input phase of the frame they are due in (the next frame for a single
// injection), so tests see exactly what a player's input would do.
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine::input {

// Touch events: name "touch", phase "began" | "moved" | "ended" | "cancelled". A listener that
// returns true consumes it; otherwise the objects beneath hear it, top-most first. Taps: name
// "tap" with numTaps, dispatched the same way.

// Objects under a content point, top-most first: visible ones with alpha above 0 (or marked
// isHitTestable) whose area contains the point, clipped by containers; a group follows its hit
// children.
std::vector<ObjectPtr> hitTest(double x, double y);

// The rest of touch `touchId` goes to `object` alone; null releases it. A touch that ends or is
// cancelled releases its focus.
void setFocus(const ObjectPtr& object, int touchId = 0);
ObjectPtr focus(int touchId = 0);
// Hands a touch in progress to `object` (a list taking a drag from its button): the rest of the
// touch goes to `object`; the previous owner hears nothing more of it (it handed the touch on
// itself, and a "cancelled" would read as a release to a button).
void takeFocus(const ObjectPtr& object, const Event& touch);

// Injection (tests, the scripted driver, the window backend).
void injectTouch(const std::string& phase, double x, double y, int id = 0);
void injectTap(double x, double y, int numTaps = 1);
// began + ended + tap at one point, in the next frame.
void tapAt(double x, double y, int id = 0);
// Taps the centre of the object's content bounds; false when it is null, dead or off the stage.
bool tapObject(const DisplayObject* object);
inline bool tapObject(const ObjectPtr& object) {
    return tapObject(object.get());
}
// began at `from`, `steps` moves (one per frame) ending at `to`, ended with the last move.
void drag(Point from, Point to, int steps = 10, int id = 0);
// Key events (name "key", keyName, phase "down" | "up") to the runtime key listeners.
void injectKey(const std::string& keyName, const std::string& phase);
// The back key (Escape in the window): "down" then "up".
void pressBack();
// True while injected events wait for their frame.
bool hasPending();

// Window backend: a touch from the device; an "ended" near its start also makes a tap.
void deviceTouch(const std::string& phase, double x, double y, int id);

// Installs the Input phase hook (idempotent; the backends call it).
void install();

}  // namespace engine::input
