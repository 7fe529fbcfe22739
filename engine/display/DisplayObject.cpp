/*
 * Implements the display tree: parent links, transforms, bounds, listeners, properties by name and
 * the stage at the root. contentTransform() carries a local transform up through the ancestors,
 * while boundsIn() goes down, handing each child its parent's transform times its own. Removal has
 * a fixed order: Group::remove() cuts the link, then markDeadInternal() marks the subtree dead and
 * drops its listeners. Listeners and closure destructors can change the tree in mid-call, so the
 * code around them pins objects with shared pointers or works on copies.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Loop.h"
#include "engine/display/Factory.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

ListenerId gNextListenerId = 1;

std::string_view listenerWhat(std::string_view eventName) {
    if (eventName == "touch") return "touch listener";
    if (eventName == "tap") return "tap listener";
    return "display listener";
}

// The first point replaces b instead of widening it; otherwise the zeros of a fresh Bounds would
// pull the result towards the origin. Points at x = 5 and x = 9 give 5..9, not 0..9.
void extend(Bounds& b, bool& any, const Point& p) {
    if (!any) {
        b = {p.x, p.y, p.x, p.y};
        any = true;
        return;
    }
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
}

// Axis-aligned bounds of a local rectangle after a transform.
Bounds mapRect(const DisplayObject::Affine& m, const Bounds& r) {
    Bounds out;
    bool any = false;
    // Rotation can make any corner the extreme one, so all four are mapped. A 10 by 20 box turned
    // by 90 degrees comes out 20 wide and 10 high.
    extend(out, any, m.apply(r.xMin, r.yMin));
    extend(out, any, m.apply(r.xMax, r.yMin));
    extend(out, any, m.apply(r.xMin, r.yMax));
    extend(out, any, m.apply(r.xMax, r.yMax));
    return out;
}

}  // namespace

DisplayObject::Affine DisplayObject::Affine::inverse() const {
    const double det = a * d - b * c;
    // A scale of 0 leaves nothing to divide by; the all-zero result sends every point to (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The translation has to be undone in the inverse's own scale: for an unrotated a = 2 and tx =
    // 10 the inverse has a = 0.5 and tx = -5, so 30 goes back to 10.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

namespace {
// Moves when an object is first marked dead and again in its destructor, so compare it for change
// rather than reading it as a number of objects.
std::uint64_t gRemovals = 0;
}

std::uint64_t removalCount() {
    return gRemovals;
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    ++gRemovals;
}

void DisplayObject::removeSelf() {
    if (this == stage().get()) return;   // the stage lives for the whole run
    auto pin = weak_from_this().lock();  // the parent may hold the last reference
    // Detach before marking, so that closures destroyed by markDeadInternal() find the object
    // already out of its parent.
    if (parent_) parent_->remove(this);
    markDeadInternal();
}

void DisplayObject::markDeadInternal() {
    if (!dead_) ++gRemovals;
    // Set before the closures are destroyed, so that an addEventListener() call from one of their
    // destructors adds nothing.
    dead_ = true;
    // Moved out first: a closure's destructor may reach this object again.
    auto dropped = std::move(listeners_);
    listeners_.clear();
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto pin = weak_from_this().lock();
    if (!pin) return;
    Group* p = parent_;
    // Naming Group bypasses an override of insert(), which could send the child elsewhere. The
    // first of three children asks for position 4, is taken out, and lands at 3, the new end.
    p->Group::insert(pin);  // re-inserting appends, among the group's own children
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto pin = weak_from_this().lock();
    if (!pin) return;
    parent_->insert(1, pin);
}

// Maps local units to the parent's: scale, then rotation, then the move to (x, y). With x and y at
// 0, scale 1 and 90 degrees, (1, 0) goes to (0, 1).
DisplayObject::Affine DisplayObject::localTransform() const {
    const double rad = rotation * std::numbers::pi / 180.0;
    const double cs = rotation == 0 ? 1 : std::cos(rad);
    const double sn = rotation == 0 ? 0 : std::sin(rad);
    Affine m{cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
    if (const Group* g = asGroup(); g && g->anchorChildren) {
        const Point o = g->childrenAnchorOffset();
        // The offset is in the group's own units, so it goes through scale and rotation first: -50
        // at xScale 2, unrotated, shifts the children by -100.
        m.tx += m.a * o.x + m.c * o.y;
        m.ty += m.b * o.x + m.d * o.y;
    }
    return m;
}

DisplayObject::Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
    return m;
}

bool DisplayObject::localBounds(Bounds& out) const {
    const double w = width(), h = height();
    // For a width of 100 and anchorX 0.25 the box runs from -25 to 75, leaving the anchor point at
    // local 0.
    out = {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
    return true;
}

bool DisplayObject::boundsIn(const Affine& toSpace, Bounds& out) const {
    Bounds local;
    if (clipRect(local) || localBounds(local)) {
        out = mapRect(toSpace, local);
        return true;
    }
    return false;
}

bool DisplayObject::hitTestLocal(double lx, double ly) const {
    Bounds local;
    return localBounds(local) && local.contains(lx, ly);
}

void DisplayObject::drawSelf(render::DrawContext&, const Affine&, double) const {}

Bounds DisplayObject::contentBounds() const {
    Bounds out;
    const Affine m = contentTransform();
    if (!boundsIn(m, out)) {
        // There is nothing to measure, as with an empty group, so the result is a zero-size box at
        // the object's origin.
        const Point p = m.apply(0, 0);
        out = {p.x, p.y, p.x, p.y};
    }
    return out;
}

Point DisplayObject::localToContent(double lx, double ly) const {
    return contentTransform().apply(lx, ly);
}

Point DisplayObject::contentToLocal(double cx, double cy) const {
    // When the object or an ancestor has a scale of 0, the inverse collapses and the result is (0,
    // 0).
    return contentTransform().inverse().apply(cx, cy);
}

ListenerId DisplayObject::addEventListener(std::string eventName, Listener fn) {
    // Even a dead object gives out a fresh id, so passing it to removeEventListener() later cannot
    // hit another listener.
    const ListenerId id = gNextListenerId++;
    if (dead_) return id;  // a dead object hears nothing
    listeners_.push_back({id, std::move(eventName), std::move(fn)});
    return id;
}

namespace {
// Takes the matching entries out before they are destroyed: a closure's destructor may add or
// remove listeners of the same object.
template <class Entries, class Pred>
void removeWhere(Entries& entries, Pred pred) {
    Entries dropped;
    for (auto it = entries.begin(); it != entries.end();) {
        if (pred(*it)) {
            dropped.push_back(std::move(*it));
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

void DisplayObject::removeEventListener(ListenerId id) {
    removeWhere(listeners_, [id](const ListenerEntry& e) { return e.id == id; });
}

void DisplayObject::removeEventListeners(std::string_view eventName) {
    removeWhere(listeners_, [eventName](const ListenerEntry& e) { return e.eventName == eventName; });
}

bool DisplayObject::hasEventListener(std::string_view eventName) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [eventName](const ListenerEntry& e) { return e.eventName == eventName; });
}

bool DisplayObject::dispatchEvent(Event& event) {
    if (dead_ || !hasEventListener(event.name)) return false;
    // Holds the object through the loop, as a listener may release the last other reference to it.
    auto pin = weak_from_this().lock();
    // Listeners may add or remove listeners (or remove the object) while running: a listener
    // removed by an earlier one is skipped, one added waits for the next event.
    std::vector<std::pair<ListenerId, Listener>> calls;
    // The function is copied along with the id, because a listener that removes itself would
    // otherwise destroy the closure being run.
    for (const auto& e : listeners_)
        if (e.eventName == event.name) calls.emplace_back(e.id, e.fn);
    bool consumed = false;
    for (auto& [id, fn] : calls) {
        if (dead_) break;
        if (std::none_of(listeners_.begin(), listeners_.end(),
                         [id = id](const ListenerEntry& e) { return e.id == id; }))
            continue;
        event.target = this;
        // A listener that fails counts as having taken the event, so that it does not fall
        // through to what lies beneath.
        bool took = true;
        loop::guarded(listenerWhat(event.name), [&] { took = fn(event); });
        // Consuming does not stop the loop: later listeners of this object still run.
        if (took) consumed = true;
    }
    return consumed;
}

void DisplayObject::setMask(const std::string& imagePath) {
    // An empty path and a failed load end alike, with no mask and an empty maskPath_, so
    // maskPath() is non-empty only while a mask is held.
    mask_ = imagePath.empty() ? nullptr : render::loadImage(display::resolvePath(imagePath), render::ImageUse::Mask);
    maskPath_ = mask_ ? imagePath : std::string();
}

namespace {

struct Field {
    std::string_view name;
    double DisplayObject::*member;
};

constexpr Field kFields[] = {
    {"x", &DisplayObject::x},
    {"y", &DisplayObject::y},
    {"xScale", &DisplayObject::xScale},
    {"yScale", &DisplayObject::yScale},
    {"rotation", &DisplayObject::rotation},
    {"alpha", &DisplayObject::alpha},
    {"anchorX", &DisplayObject::anchorX},
    {"anchorY", &DisplayObject::anchorY},
    {"maskX", &DisplayObject::maskX},
    {"maskY", &DisplayObject::maskY},
    {"maskScaleX", &DisplayObject::maskScaleX},
    {"maskScaleY", &DisplayObject::maskScaleY},
    {"maskRotation", &DisplayObject::maskRotation},
    {"blurSize", &DisplayObject::blurSize},
    {"blurSigma", &DisplayObject::blurSigma},
};

const Field* findField(std::string_view prop) {
    for (const auto& f : kFields)
        if (f.name == prop) return &f;
    return nullptr;
}

}  // namespace

bool DisplayObject::getProperty(std::string_view prop, double& out) const {
    if (const Field* f = findField(prop)) {
        out = this->*(f->member);
        return true;
    }
    if (prop == "width") {
        out = width();
        return true;
    }
    if (prop == "height") {
        out = height();
        return true;
    }
    return false;
}

bool DisplayObject::setProperty(std::string_view prop, double value) {
    if (const Field* f = findField(prop)) {
        this->*(f->member) = value;
        return true;
    }
    // True means that the name is known, not that the size changed: setWidth() does nothing for
    // types that do not override it.
    if (prop == "width") {
        setWidth(value);
        return true;
    }
    if (prop == "height") {
        setHeight(value);
        return true;
    }
    return false;
}

// --- Group ---

Group::~Group() {
    for (const auto& c : children_)
        if (c->parent() == this) c->setParentInternal(nullptr);
}

void Group::insert(const ObjectPtr& child) {
    insert(numChildren() + 1, child);
}

void Group::insert(int position, const ObjectPtr& child) {
    if (!child || child.get() == this || child->isDead()) return;
    for (const Group* p = this; p; p = p->parent())  // never make a cycle
        if (p == child.get()) return;
    // child may refer to an element of the old parent's own vector, which remove() erases; the
    // copy stays valid and keeps the object alive.
    ObjectPtr pin = child;
    if (Group* old = child->parent()) old->remove(child.get());
    // Counted after the removal, because the old parent may be this group. With A, B, C, inserting
    // A at 3 first leaves B, C and then gives B, C, A.
    const int n = numChildren();
    const int pos = std::clamp(position, 1, n + 1);
    children_.insert(children_.begin() + (pos - 1), pin);
    pin->setParentInternal(this);
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const ObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    ObjectPtr pin = *it;  // keep alive until the parent link is cleared
    children_.erase(it);
    pin->setParentInternal(nullptr);
}

ObjectPtr Group::child(int position) const {
    if (position < 1 || position > numChildren()) return nullptr;
    return children_[position - 1];
}

int Group::positionOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i) + 1;
    return 0;
}

ObjectPtr Group::findChild(std::string_view childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

namespace {

// Depth-first (pre-order) search of `root`'s descendants for the remaining path segments;
// every match of the first segment is tried so that "a/b" finds a "b" below any "a".
ObjectPtr findSegments(const Group& root, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& c : root.children()) {
        if (c->name == head) {
            if (rest.empty()) return c;
            if (const Group* g = c->asGroup())
                if (auto found = findSegments(*g, rest)) return found;
        }
        // The whole path is tried again further down, so a match may start at any depth. An
        // earlier child's subtree is finished before the next sibling: a "b" inside the first
        // child wins over a second child named "b".
        if (const Group* g = c->asGroup())
            if (auto found = findSegments(*g, path)) return found;
    }
    return nullptr;
}

}  // namespace

ObjectPtr Group::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // Without this, an empty path would match the first descendant that has no name.
    if (path.empty()) return nullptr;
    return findSegments(*this, path);
}

void Group::markDeadInternal() {
    DisplayObject::markDeadInternal();
    // A listener's closure dropped on the way may remove children: walk a copy.
    const auto children = children_;
    for (const auto& c : children) c->markDeadInternal();
}

bool Group::boundsIn(const Affine& toSpace, Bounds& out) const {
    Bounds clip;
    // A clipped group reports its rectangle whatever its children cover, even when it has none.
    if (clipRect(clip)) {
        out = mapRect(toSpace, clip);
        return true;
    }
    bool any = false;
    for (const auto& c : children_) {
        Bounds b;
        if (!c->boundsIn(toSpace * c->localTransform(), b)) continue;
        extend(out, any, {b.xMin, b.yMin});
        extend(out, any, {b.xMax, b.yMax});
    }
    return any;
}

// Uses the children's transforms but not this group's own, so localTransform() can reach it
// through childrenAnchorOffset() without recursing into itself.
bool Group::childrenBounds(Bounds& out) const {
    bool any = false;
    for (const auto& c : children_) {
        Bounds cb;
        if (!c->boundsIn(c->localTransform(), cb)) continue;
        extend(out, any, {cb.xMin, cb.yMin});
        extend(out, any, {cb.xMax, cb.yMax});
    }
    return any;
}

double Group::width() const {
    Bounds b;
    return childrenBounds(b) ? b.width() : 0;
}

double Group::height() const {
    Bounds b;
    return childrenBounds(b) ? b.height() : 0;
}

// Shifts the children so that the anchor point of their bounds lands on the origin. Bounds from 20
// to 120 with anchorX 0.5 give -70, which puts them at -50 to 50.
Point Group::childrenAnchorOffset() const {
    Bounds b;
    if (!childrenBounds(b)) return {};
    return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

GroupPtr stage() {
    // Never destroyed: see loop::shutdown().
    static GroupPtr& s = *new GroupPtr([] {
        loop::addResetHook(
            [] {
                // The stage object outlives a reset, so it is emptied and its fields are set back
                // rather than replaced; pointers to it stay valid.
                auto& st = *stage();
                while (st.numChildren() > 0) st.child(st.numChildren())->removeSelf();
                st.x = st.y = st.rotation = 0;
                st.xScale = st.yScale = st.alpha = 1;
                st.isVisible = true;
                st.removeEventListeners("touch");
                st.removeEventListeners("tap");
            },
            loop::Teardown::Display);
        auto g = std::make_shared<Group>();
        g->name = "stage";
        return g;
    }());
    return s;
}

}  // namespace engine
