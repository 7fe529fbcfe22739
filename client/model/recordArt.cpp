/*
 * Loads resource images and places display objects, letting a missing picture pass through as
 * null: image logs it when a logger is set, sizedImage leaves it alone and put skips it, so the
 * calls can be chained without checks.
 */
#include "model/recordArt.h"

#include <filesystem>

#include "engine/display/Display.h"
#include "gamelib/fix.h"
#include "model/userModel.h"

namespace recordArt {

std::shared_ptr<engine::Image> image(const std::string& path) {
    auto img = fix::newImage(nullptr, path);
    if (!img && userModel::services.log) userModel::services.log("image missing: " + path);
    return img;
}

std::shared_ptr<engine::Image> sizedImage(const std::string& path, std::optional<double> size) {
    auto img = image(path);
    if (img && size) {
        img->setWidth(*size);
        img->setHeight(*size);
    }
    return img;
}

void put(engine::Group& group, const std::shared_ptr<engine::DisplayObject>& object, double x, double y) {
    if (!object) return;
    group.insert(object);
    object->x = x;
    object->y = y;
}

bool exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failing file query answer false where the plain one would
    // throw.
    return std::filesystem::is_regular_file(engine::display::resolvePath(path), ec);
}

}  // namespace recordArt
