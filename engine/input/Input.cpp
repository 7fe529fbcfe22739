/*
 * Queues touches, taps and keys with the frame they are due in, and hands them out from one hook
 * in the loop's Input phase. A touch goes to the object holding the focus for its id, or else down
 * the hit-test list until a listener consumes it; taps take that list too, and keys go through the
 * runtime key listeners. The queue, focus, touches in progress, tap count and key listeners share
 * one State, which a loop reset clears. Queueing an item or adding a key listener installs the
 * hooks, so no setup call has to come first.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/core/Loop.h"
#include "engine/input/Runtime.h"

namespace engine {
namespace {

using Affine = DisplayObject::Affine;

// A touch that ends within this distance of its start (content points) and this soon is a tap.
constexpr double kTapSlop = 12;
constexpr double kTapMaxMs = 800;
// Taps this close in time and space count up numTaps.
constexpr double kMultiTapMs = 350;
constexpr double kMultiTapSlop = 24;

struct Item {
    enum Kind { Touch, Tap, Key } kind = Touch;
    std::uint64_t frame = 0;
    std::string phase;  // touch/key phase
    double x = 0, y = 0;
    int id = 0;  // touch id, or numTaps for taps
    std::string keyName;
    // Set for device touches alone: injected touches bring their own Tap item, and a second tap
    // would otherwise follow.
    bool makesTap = false;
};

struct TouchState {
    double xStart = 0, yStart = 0, startTime = 0;
};

struct State {
    std::deque<Item> queue;
    std::uint64_t lastFrame = 0;  // frame of the last queued item; later items never run before it
    // Weak, so holding the focus keeps no object alive; readers must lock the entry and check
    // isDead().
    std::map<int, WeakObject> focus;
    std::map<int, TouchState> touches;
    double lastTapTime = -1e9, lastTapX = 0, lastTapY = 0;
    int tapCount = 0;
    bool installed = false;
    struct KeyListener {
        ListenerId id;
        Listener fn;
    };
    std::vector<KeyListener> keyListeners;
    ListenerId nextKeyId = 1;
};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

// Walks the tree depth first, last child first, and appends a group after its hit children, so
// `out` runs from top-most to bottom-most. Siblings after a hit are still visited, because a
// listener may let the event through to them. A group without a hit child is not hit itself.
bool collect(const ObjectPtr& o, const Affine& parent, double x, double y, std::vector<ObjectPtr>& out) {
    if (!((o->isVisible && o->alpha > 0) || o->isHitTestable)) return false;
    const Affine m = parent * o->localTransform();
    // A zero determinant has no inverse, so the point could not be brought into local coordinates.
    if (m.a * m.d - m.b * m.c == 0) return false;  // scaled to nothing
    const Point local = m.inverse().apply(x, y);
    if (const Group* g = o->asGroup()) {
        Bounds clip;
        if (o->clipRect(clip) && !clip.contains(local.x, local.y)) return false;
        bool any = false;
        const auto& kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (collect(*it, m, x, y, out)) any = true;
        if (any) out.push_back(o);
        return any;
    }
    if (!o->hitTestLocal(local.x, local.y)) return false;
    out.push_back(o);
    return true;
}

Item touchItem(const std::string& phase, double x, double y, int id) {
    Item item;
    item.phase = phase;
    item.x = x;
    item.y = y;
    item.id = id;
    return item;
}

void enqueue(Item item, std::uint64_t frameOffset = 0) {
    input::install();
    auto& s = state();
    // Never earlier than the next frame, nor than the last queued item, so frames never decrease
    // along the queue and processDue can stop at the first item not yet due. At frame 100 with
    // lastFrame 104, an item with offset 0 is due in 104, and one with offset 1 in 105.
    const std::uint64_t due = std::max(loop::frameCount() + 1, s.lastFrame) + frameOffset;
    item.frame = due;
    s.lastFrame = std::max(s.lastFrame, due);
    s.queue.push_back(std::move(item));
}

void dispatchToHits(Event& e) {
    // The list is fixed before the first listener runs, so an object may have died since; it is
    // then skipped.
    for (auto& target : input::hitTest(e.x, e.y))  // strong refs: handlers may remove their objects
        if (!target->isDead() && target->dispatchEvent(e)) return;
}

void dispatchTap(double x, double y, int numTaps) {
    Event e;
    e.name = "tap";
    e.x = e.xStart = x;
    e.y = e.yStart = y;
    e.numTaps = numTaps;
    dispatchToHits(e);
}

void processTouch(const Item& item) {
    auto& s = state();
    if (item.phase == "began") s.touches[item.id] = {item.x, item.y, loop::now()};
    const auto found = s.touches.find(item.id);
    // A copy, since listeners run before the tap check below and the entry is erased in between. A
    // touch with no recorded "began" takes its own position as its start.
    const TouchState t = found != s.touches.end() ? found->second : TouchState{item.x, item.y, loop::now()};
    Event e;
    e.name = "touch";
    e.phase = item.phase;
    e.x = item.x;
    e.y = item.y;
    e.xStart = t.xStart;
    e.yStart = t.yStart;
    e.id = item.id;
    ObjectPtr focused;
    if (auto f = s.focus.find(item.id); f != s.focus.end()) {
        // The strong reference keeps the focused object alive through its own dispatch. A dead
        // owner loses the focus, and the touch goes to whatever lies under the point.
        focused = f->second.lock();
        if (!focused || focused->isDead()) {
            s.focus.erase(f);
            focused.reset();
        }
    }
    if (focused)
        focused->dispatchEvent(e);
    else
        dispatchToHits(e);
    const bool over = item.phase == "ended" || item.phase == "cancelled";
    if (!over) return;
    // Released after the dispatch, so the owner still hears the end, and a focus set for this id
    // by that listener is dropped too.
    s.focus.erase(item.id);
    s.touches.erase(item.id);
    if (item.makesTap && item.phase == "ended" &&
        std::hypot(item.x - t.xStart, item.y - t.yStart) <= kTapSlop &&
        loop::now() - t.startTime <= kTapMaxMs) {
        const double now = loop::now();
        // Compared with the previous tap, not the first of the series: taps at 0, 300 and 600 ms
        // on one spot count 1, 2, 3, and one at 1000 ms starts again at 1.
        const bool again = now - s.lastTapTime <= kMultiTapMs &&
                           std::hypot(item.x - s.lastTapX, item.y - s.lastTapY) <= kMultiTapSlop;
        s.tapCount = again ? s.tapCount + 1 : 1;
        s.lastTapTime = now;
        s.lastTapX = item.x;
        s.lastTapY = item.y;
        dispatchTap(item.x, item.y, s.tapCount);
    }
}

void processDue() {
    auto& s = state();
    const std::uint64_t frame = loop::frameCount();
    // Items queued by listeners here are due in a later frame at the earliest, so the loop ends.
    while (!s.queue.empty() && s.queue.front().frame <= frame) {
        // Taken off the queue before the dispatch, so a listener that queues more input or resets
        // the loop cannot disturb the item in hand.
        const Item item = std::move(s.queue.front());
        s.queue.pop_front();
        switch (item.kind) {
            case Item::Touch:
                processTouch(item);
                break;
            case Item::Tap:
                dispatchTap(item.x, item.y, item.id);
                break;
            case Item::Key: {
                Event e;
                e.name = "key";
                e.phase = item.phase;
                e.keyName = item.keyName;
                runtime::dispatchKey(e);
                break;
            }
        }
    }
}

}  // namespace

namespace input {

void install() {
    auto& s = state();
    if (s.installed) return;
    s.installed = true;
    loop::addHook(loop::Phase::Input, processDue);
    loop::addResetHook(
        [] {
            auto& st = state();
            // Moved out so that the listeners are destroyed at the end of this hook, when the
            // state is already cleared. nextKeyId is left alone: an id kept from before the reset
            // can never remove a newer listener.
            auto listeners = std::move(st.keyListeners);
            st.keyListeners.clear();
            st.queue.clear();
            st.lastFrame = 0;
            st.focus.clear();
            st.touches.clear();
            st.tapCount = 0;
            st.lastTapTime = -1e9;
        },
        loop::Teardown::Listeners);
}

std::vector<ObjectPtr> hitTest(double x, double y) {
    std::vector<ObjectPtr> out;
    collect(stage(), Affine{}, x, y, out);
    return out;
}

void setFocus(const ObjectPtr& object, int touchId) {
    if (object && !object->isDead())
        state().focus[touchId] = object;
    else
        state().focus.erase(touchId);
}

ObjectPtr focus(int touchId) {
    auto& f = state().focus;
    auto it = f.find(touchId);
    if (it == f.end()) return nullptr;
    auto p = it->second.lock();
    // A stale entry reads as no focus but stays in the map until the next touch event with this id
    // or a setFocus call.
    return p && !p->isDead() ? p : nullptr;
}

void takeFocus(const ObjectPtr& object, const Event& touch) { setFocus(object, touch.id); }

void injectTouch(const std::string& phase, double x, double y, int id) {
    enqueue(touchItem(phase, x, y, id));
}

void deviceTouch(const std::string& phase, double x, double y, int id) {
    Item item = touchItem(phase, x, y, id);
    item.makesTap = true;
    enqueue(std::move(item));
}

void injectTap(double x, double y, int numTaps) {
    Item item = touchItem("", x, y, numTaps);
    item.kind = Item::Tap;
    enqueue(std::move(item));
}

void tapAt(double x, double y, int id) {
    injectTouch("began", x, y, id);
    injectTouch("ended", x, y, id);
    injectTap(x, y, 1);
}

// Queues the tap at the centre without checking what lies there: an object covering that point
// hears it first, even though the answer is true.
bool tapObject(const DisplayObject* object) {
    if (!object || object->isDead()) return false;
    // A removed subtree still has parents, so the climb must end at the stage itself.
    const DisplayObject* top = object;
    while (top->parent()) top = top->parent();
    if (top != stage().get()) return false;
    const Point c = object->contentBounds().center();
    tapAt(c.x, c.y);
    return true;
}

// The moves are evenly spaced: from x 0 to 100 in 4 steps they fall at 25, 50, 75 and 100. Called
// at frame 10 with nothing queued, "began" is due in 11, the moves in 12 to 15 and "ended" in 15.
void drag(Point from, Point to, int steps, int id) {
    steps = std::max(1, steps);
    enqueue(touchItem("began", from.x, from.y, id));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        enqueue(touchItem("moved", from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id), 1);
    }
    enqueue(touchItem("ended", to.x, to.y, id));
}

void injectKey(const std::string& keyName, const std::string& phase) {
    Item item = touchItem(phase, 0, 0, 0);
    item.kind = Item::Key;
    item.keyName = keyName;
    enqueue(std::move(item));
}

void pressBack() {
    injectKey("back", "down");
    injectKey("back", "up");
}

bool hasPending() {
    // An item leaves the queue before its listeners run, so this can be false while the last one
    // is still being handled.
    return !state().queue.empty();
}

}  // namespace input

namespace runtime {

ListenerId addKeyListener(Listener fn) {
    input::install();
    auto& s = state();
    const ListenerId id = s.nextKeyId++;
    s.keyListeners.push_back({id, std::move(fn)});
    return id;
}

void removeKeyListener(ListenerId id) {
    auto& list = state().keyListeners;
    const auto it = std::find_if(list.begin(), list.end(), [id](const State::KeyListener& l) { return l.id == id; });
    if (it == list.end()) return;
    const Listener dropped = std::move(it->fn);  // destroyed after the list is whole again
    list.erase(it);
}

bool dispatchKey(Event& event) {
    // Newest first; a copy, since listeners may add or remove listeners: one added waits for the
    // next key, one removed by an earlier listener is skipped.
    const std::vector<State::KeyListener> calls = state().keyListeners;
    // The copied function also stays valid while it runs, even when the listener removes itself.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        const auto& live = state().keyListeners;
        if (std::none_of(live.begin(), live.end(), [id = it->id](const State::KeyListener& l) { return l.id == id; }))
            continue;
        // A listener that fails counts as having taken the key: the ones below it did not
        // expect to hear it.
        bool consumed = true;
        loop::guarded("key listener", [&] { consumed = it->fn(event); });
        if (consumed) return true;
    }
    return false;
}

}  // namespace runtime
}  // namespace engine
