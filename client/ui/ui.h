#pragma once
// The widget kit: constants, the widget interface every kit widget answers, and the shared
// functions. Widgets are display objects of the engine (groups, containers, rects), so the
// engine takes a widget wherever it takes a display object.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/display/DisplayObject.h"
#include "gamelib/gColor.h"
#include "tools/common.h"

namespace engine {
class Text;
}

namespace ui {

// Prefix of the kit's own files ("ui/assets/mask.jpg").
inline constexpr const char* root = "ui";

// The content area and its centre.
inline constexpr double _W = 750;
inline constexpr double _H = 1334;
inline constexpr double _MW = _W / 2;
inline constexpr double _MH = _H / 2;
// Default font of every widget and of most texts of the game.
inline constexpr const char* _DefaultFont = "assets/pglh.ttf";
// Image mask of the slider and the ring progress: white left of its centre line, black right.
inline constexpr const char* kMaskPath = "ui/assets/mask.jpg";

// What a web view shows instead of a page it refuses or that did not load.
inline constexpr const char* kWebRefused = "无法打开该地址";
inline constexpr const char* kWebFailed = "页面加载失败";

// Alpha of objects that are invisible but still take touches (sensors, blockers).
inline constexpr double kBlockerAlpha = 0.01;

// A fault in a screen's use of the kit (a missing image, a bad layout file).
class KitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What every kit widget answers besides being a display object (and, for the colour
// functions, gColor::Paintable).
class Widget : public gColor::Paintable {
  public:
    virtual ~Widget() = default;
    virtual const char* className() const = 0;
    // Widgets with their own anchoring (Progress, ShadowText, StrokeText, Sprite9Image) answer
    // true after anchoring themselves.
    virtual bool setOwnAnchor(double, double) { return false; }
};

// The class name of a kit widget, "" for any other object.
std::string_view className(const engine::DisplayObject* object);
inline std::string_view className(const engine::ObjectPtr& object) {
    return className(object.get());
}

// An image option: a path (made through the patched image constructor) or a ready object.
struct ImageSource {
    ImageSource() = default;
    ImageSource(std::string p) : path(std::move(p)) {}
    ImageSource(const char* p) : path(p) {}
    template <class T>
    ImageSource(std::shared_ptr<T> o) : object(std::move(o)) {}
    std::string path;
    engine::ObjectPtr object;
    bool empty() const { return path.empty() && !object; }
};

// True when x is a display object (every kit widget is one).
inline bool isObject(const engine::DisplayObject* x) {
    return x != nullptr;
}

// Turns an image option into a display object; a path that gives no image raises
// "Failed to find image '<path>'". The new image is left on the stage.
engine::ObjectPtr parseImage(const ImageSource& image);

// False for an absent or removed object.
inline bool _isExist(const engine::DisplayObject* x) {
    return common::isExist(x);
}
inline bool _isExist(const engine::ObjectPtr& x) {
    return common::isExist(x);
}

// The event's point lies within the object's on-screen bounds, edges included.
bool containWith(const engine::DisplayObject& obj, const engine::Event& event);

using common::tryCall;

// Anchors any object: a widget with its own anchoring anchors itself; a group is first
// anchored as a whole by its children's bounds. An absent object is ignored.
void setAnchor(engine::DisplayObject* obj, double ax, double ay);
inline void setAnchor(const engine::ObjectPtr& obj, double ax, double ay) {
    setAnchor(obj.get(), ax, ay);
}

// Fills every leaf of a display tree, last child first; groups themselves are not filled.
void setColorT(engine::DisplayObject* obj, const engine::Color& color);
inline void setColorT(const engine::ObjectPtr& obj, const engine::Color& color) {
    setColorT(obj.get(), color);
}

// Width and height as a screen reads them: an object's own size, or for a group the size of
// its children's bounds (unscaled by the group's own scale).
double widthOf(const engine::DisplayObject& obj);
double heightOf(const engine::DisplayObject& obj);

// Engine group of an optional parent: the parent itself or the stage.
engine::Group& parentOrStage(engine::Group* parent);

}  // namespace ui
