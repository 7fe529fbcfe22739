#pragma once
// The academy's image folder, shared by the rooms list and the study room.
#include <string>

namespace scene::map::academyArt {

inline std::string art(const std::string& name) {
    return "assets/image/academy/" + name;
}

}  // namespace scene::map::academyArt
