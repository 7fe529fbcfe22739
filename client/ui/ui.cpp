/*
 * Shared widget helpers that sort out what kind of object they were given: dynamic_cast finds kit
 * widgets, and asGroup finds groups, which are measured by their children's bounds instead of
 * their own width and height.
 */
#include "ui/ui.h"

#include "gamelib/fix.h"
#include "gamelib/gColor.h"

namespace ui {

std::string_view className(const engine::DisplayObject* object) {
    auto* widget = dynamic_cast<const Widget*>(object);
    return widget ? widget->className() : std::string_view{};
}

engine::ObjectPtr parseImage(const ImageSource& image) {
    // A ready object wins over a path, so the path is not even tried.
    if (image.object) return image.object;
    auto made = fix::newImage(nullptr, image.path);
    if (!made) throw KitError("Failed to find image '" + image.path + "'");
    return made;
}

bool containWith(const engine::DisplayObject& obj, const engine::Event& event) {
    return obj.contentBounds().contains(event.x, event.y);
}

void setAnchor(engine::DisplayObject* obj, double ax, double ay) {
    if (!obj) return;
    // Stop once a widget has anchored itself, so the fields below stay as it left them.
    if (auto* widget = dynamic_cast<Widget*>(obj); widget && widget->setOwnAnchor(ax, ay)) return;
    if (auto* group = obj->asGroup()) group->anchorChildren = true;
    obj->anchorX = ax;
    obj->anchorY = ay;
}

void setColorT(engine::DisplayObject* obj, const engine::Color& color) {
    gColor::setColorT(obj, color);
}

namespace {
engine::Bounds ownBounds(const engine::DisplayObject& obj) {
    engine::Bounds b;
    // False from boundsIn yields default Bounds instead of whatever b holds.
    if (!obj.boundsIn(engine::DisplayObject::Affine{}, b)) return {};
    return b;
}
}  // namespace

double widthOf(const engine::DisplayObject& obj) {
    return obj.asGroup() ? ownBounds(obj).width() : obj.width();
}
double heightOf(const engine::DisplayObject& obj) {
    return obj.asGroup() ? ownBounds(obj).height() : obj.height();
}

engine::Group& parentOrStage(engine::Group* parent) {
    return parent ? *parent : *engine::stage();
}

}  // namespace ui
