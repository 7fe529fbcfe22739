/*
 * Saves a surface in the image format its path calls for, and turns a path into a fallback colour
 * by hashing it.
 */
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
    // Each channel takes its own part of the hash and stays in a dark range: red 50 to 109, green
    // 40 to 89, blue 30 to 74 out of 255.
    const std::uint32_t h = stableHash(path);
    // Deep tones that a pale label reads on well.
    return {(50 + h % 60) / 255.0, (40 + (h >> 8) % 50) / 255.0, (30 + (h >> 16) % 45) / 255.0, 1};
}

}  // namespace artgen
