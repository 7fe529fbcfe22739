#include "tools/artgen/Picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

namespace artgen {

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}
}  // namespace

bool savePicture(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return IMG_SaveJPG(surface, path.c_str(), 92) == 0;
    return IMG_SavePNG(surface, path.c_str()) == 0;
}

Colour colourOf(const std::string& path) {
    const std::uint32_t h = stableHash(path);
    // Mid-range tones that light and dark labels both read on.
    return {(70 + h % 80) / 255.0, (60 + (h >> 8) % 70) / 255.0, (50 + (h >> 16) % 60) / 255.0, 1};
}

}  // namespace artgen
