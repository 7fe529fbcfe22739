#pragma once
// Shared by the factories: where a new object goes.
#include "engine/display/DisplayObject.h"

namespace engine::display {

// Paths of images and fonts are resolved against one of these folders (absolute paths as given).
enum class BaseDir { Resource, Documents, Temporary };
std::string resolvePath(const std::string& path, BaseDir base = BaseDir::Resource);

// Inserts `object` into `parent`, or into the stage when parent is null; returns it.
template <class T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> object, double x, double y) {
    object->x = x;
    object->y = y;
    (parent ? parent : stage().get())->insert(object);
    return object;
}

}  // namespace engine::display
