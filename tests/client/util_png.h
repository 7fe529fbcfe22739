#pragma once
// Small PNG files for the cache tests.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/fs/Fs.h"

namespace testsupport {

// Writes a w x h PNG (missing folders made); false when it cannot.
inline bool writePng(const std::string& path, int w, int h) {
    engine::fs::makeDirs(engine::fs::parentOf(path));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The bytes of such a PNG.
inline std::string pngBytes(const std::string& scratchPath, int w, int h) {
    if (!writePng(scratchPath, w, h)) return {};
    auto bytes = engine::fs::readFile(scratchPath).value_or("");
    engine::fs::removeFile(scratchPath);
    return bytes;
}

}  // namespace testsupport
