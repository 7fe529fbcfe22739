#pragma once
// Pictures of the records: images from the resource folder, left on the stage for the caller to
// insert and place, as the engine's own constructors do.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class DisplayObject;
class Group;
class Image;
}  // namespace engine

namespace recordArt {

// Null (and a log line) when the file is missing.
std::shared_ptr<engine::Image> image(const std::string& path);
// The image with width and height set to size when given.
std::shared_ptr<engine::Image> sizedImage(const std::string& path, std::optional<double> size);
// Adds the object (when there is one) to group at (x, y).
void put(engine::Group& group, const std::shared_ptr<engine::DisplayObject>& object, double x = 0,
         double y = 0);
// Whether a resource file exists (optional pictures give an empty group instead).
bool exists(const std::string& path);

}  // namespace recordArt
