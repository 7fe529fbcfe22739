#pragma once
// The retained display tree. Objects are reference counted; a group owns its children.
// removeSelf() detaches an object and marks it (and its subtree) dead; timers, transitions
// and listeners hold weak handles and do nothing once their object is dead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::render {
struct DrawContext;
struct ImageAsset;
}  // namespace engine::render

namespace engine {

struct Point {
    double x = 0, y = 0;
};

// Content-space bounds, edges inside.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool contains(double px, double py) const { return px >= xMin && px <= xMax && py >= yMin && py <= yMax; }
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    Point center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
};

// Channels 0..1.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};

enum class BlendMode { Normal, Add, Multiply, Screen };

class DisplayObject;
class Group;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;
using WeakObject = std::weak_ptr<DisplayObject>;

// One event as listeners see it. Touch: phase "began" | "moved" | "ended" | "cancelled".
struct Event {
    std::string name;  // "touch", "tap", "sprite", "key", ...
    std::string phase;
    double x = 0, y = 0, xStart = 0, yStart = 0;  // content coordinates
    int id = 0;                                   // touch id
    int numTaps = 1;
    DisplayObject* target = nullptr;
    std::string keyName;                   // "back" for the back key
    const nlohmann::json* data = nullptr;  // extra payload for custom events, may be null
};

// A listener returns true when it consumed the event.
using Listener = std::function<bool(Event&)>;
using ListenerId = std::uint64_t;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    virtual const char* typeName() const { return "object"; }

    // Transform and appearance: plain fields, read when the frame is drawn.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;  // negative mirrors
    double rotation = 0;            // degrees, clockwise
    double alpha = 1;
    double anchorX = 0.5, anchorY = 0.5;
    bool isVisible = true;
    bool isHitTestable = false;  // receives touches even while invisible or at alpha 0
    std::string name;            // node name used by layout lookups and test paths

    // Size in local units before scaling. Settable on images and rects; a no-op elsewhere.
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    virtual void setWidth(double) {}
    virtual void setHeight(double) {}

    Group* parent() const { return parent_; }
    // Removed with removeSelf() (itself or an ancestor) or released.
    bool isDead() const { return dead_; }
    void removeSelf();
    void toFront();
    void toBack();

    // Content-space bounds of this object and its children.
    Bounds contentBounds() const;
    Point localToContent(double lx, double ly) const;
    Point contentToLocal(double cx, double cy) const;

    ListenerId addEventListener(std::string eventName, Listener fn);
    void removeEventListener(ListenerId id);
    void removeEventListeners(std::string_view eventName);
    bool hasEventListener(std::string_view eventName) const;
    // Calls this object's listeners of event.name (pins the object for the call); true when consumed.
    bool dispatchEvent(Event& event);

    // Fill colour (images, rects, texts) multiplies the drawn colour.
    Color fillColor;
    virtual void setFillColor(double r, double g, double b, double a = 1) { fillColor = {r, g, b, a}; }
    BlendMode blendMode = BlendMode::Normal;
    // Effects: "" none, "filter.grayscale", "filter.blur" (blurSize in pixels, blurSigma).
    std::string effect;
    double blurSize = 0, blurSigma = 0;

    // Image mask (white shows, black hides), placed in this object's local space.
    // A resource path (or absolute); decoded at once. "" (or a missing file) removes the mask.
    void setMask(const std::string& imagePath);
    const std::string& maskPath() const { return maskPath_; }
    const std::shared_ptr<render::ImageAsset>& maskImage() const { return mask_; }
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1, maskRotation = 0;

    // Numeric properties by name, for transitions: x, y, xScale, yScale, rotation, alpha,
    // width, height, maskX, maskY, maskScaleX, maskScaleY, maskRotation, blurSize, blurSigma
    // (subclasses may add more). False when the name is unknown.
    virtual bool getProperty(std::string_view prop, double& out) const;
    virtual bool setProperty(std::string_view prop, double value);

    // Engine internal: the parent link and the dead mark.
    void setParentInternal(Group* p) { parent_ = p; }
    virtual void markDeadInternal();

    // Hook for the renderer and hit testing (implemented per type).
    struct Affine {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty
        Point apply(double px, double py) const { return {a * px + c * py + tx, b * px + d * py + ty}; }
        // this ∘ inner: first inner, then this.
        Affine operator*(const Affine& m) const {
            return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                    b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
        }
        Affine inverse() const;  // identity-like collapse when singular (scale 0)
        bool isAxisAligned() const { return b == 0 && c == 0; }
    };
    Affine localTransform() const;
    Affine contentTransform() const;

    // Per-type hooks. localBounds: the drawn rectangle in local units (anchor applied), false
    // for objects without an own area (groups). boundsIn: bounds of the object and its
    // children after `toSpace` (which maps this object's local space). hitTestLocal: is the
    // local point inside the object's own area.
    virtual bool localBounds(Bounds& out) const;
    virtual bool boundsIn(const Affine& toSpace, Bounds& out) const;
    virtual bool hitTestLocal(double lx, double ly) const;
    // Draws the object's own area; `m` maps local units to target pixels, `alpha` is the
    // product of the ancestors' and its own alpha.
    virtual void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const;
    virtual Group* asGroup() { return nullptr; }
    const Group* asGroup() const { return const_cast<DisplayObject*>(this)->asGroup(); }
    // Clip rectangle in local units (containers).
    virtual bool clipRect(Bounds&) const { return false; }
    // Changes whenever what drawSelf shows changes through anything but the public fields
    // (a text's content, a sprite's frame); lets the renderer keep masked or filtered leaves.
    virtual std::uint64_t drawStampInternal() const { return 0; }
    // Engine internal: the renderer's kept result for an object drawn through a CPU pass.
    mutable std::shared_ptr<void> renderCacheInternal;
    // The local rectangle that drawSelf, drawn upright at `alpha` in the normal blend, fills
    // with opaque pixels whatever lies beneath (what lies wholly under it need not be drawn);
    // false when there is none.
    virtual bool coverInternal(render::DrawContext&, double /*alpha*/, Bounds&) const { return false; }

  private:
    struct ListenerEntry {
        ListenerId id;
        std::string eventName;
        Listener fn;
    };
    Group* parent_ = nullptr;
    bool dead_ = false;
    std::vector<ListenerEntry> listeners_;
    std::string maskPath_;
    std::shared_ptr<render::ImageAsset> mask_;
};

class Group : public DisplayObject {
  public:
    Group() = default;
    ~Group() override;  // children that outlive the group lose their parent link
    const char* typeName() const override { return "group"; }

    // Inserting an object into a group moves it out of its old parent. Virtual, so that a
    // scroll view handed as a parent puts the child into its scrolled content.
    virtual void insert(const ObjectPtr& child);
    // Position counts from 1; positions past the end append.
    void insert(int position, const ObjectPtr& child);
    void remove(DisplayObject* child);  // detaches without marking dead
    int numChildren() const { return static_cast<int>(children_.size()); }
    // Child at position 1..n, or null.
    ObjectPtr child(int position) const;
    const std::vector<ObjectPtr>& children() const { return children_; }
    // Position of a child (1..n), 0 when it is not a child.
    int positionOf(const DisplayObject* child) const;

    // Direct child by name, or null; path lookup "a/b/c" searches descendants depth-first.
    ObjectPtr findChild(std::string_view childName) const;
    ObjectPtr findPath(std::string_view path) const;

    // When true, the group is anchored as a whole by its children's bounds.
    bool anchorChildren = false;

    void markDeadInternal() override;
    bool boundsIn(const Affine& toSpace, Bounds& out) const override;
    bool localBounds(Bounds&) const override { return false; }
    bool hitTestLocal(double, double) const override { return false; }
    Group* asGroup() override { return this; }
    // Offset applied to children when anchorChildren is on (their bounds' anchor point at the origin).
    virtual Point childrenAnchorOffset() const;
    // Size of the children's bounds in the group's own units (0 when empty); not settable.
    double width() const override;
    double height() const override;
    // The children's bounds in the group's own units; false when there are none.
    bool childrenBounds(Bounds& out) const;

  private:
    std::vector<ObjectPtr> children_;
};

// The top group; every factory inserts into it unless given a parent.
GroupPtr stage();
// Content area in points.
inline constexpr double kContentWidth = 750;
inline constexpr double kContentHeight = 1334;

template <class T>
std::shared_ptr<T> as(const ObjectPtr& object) {
    return std::dynamic_pointer_cast<T>(object);
}

// True when the weak handle still names a live object.
inline bool isAlive(const WeakObject& handle) {
    auto p = handle.lock();
    return p && !p->isDead();
}

// How many display objects have been removed or destroyed so far: what keeps work for an
// owner (a timer) looks again only when it moved.
std::uint64_t removalCount();

}  // namespace engine
