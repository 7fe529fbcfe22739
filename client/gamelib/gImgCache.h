#pragma once
// Keeps the textures of the large portraits and backgrounds once they have been shown, and
// makes later images of them at fixed sizes from the kept texture. The patched image
// constructor goes through throughCache().
#include <map>
#include <memory>
#include <string>

#include "engine/display/Image.h"

namespace gImgCache {

struct Size {
    double width = 0, height = 0;
};

struct Kept {
    engine::render::ImagePtr texture;
    double width = 0, height = 0;
};

// Images whose textures are kept, with the size they are shown at.
extern std::map<std::string, Size> tNeedPath;
// Kept textures by image path.
extern std::map<std::string, Kept> tImageCache;

// Empties the kept textures, registers the listed images and installs the cache in the image
// constructor. Start-up calls it.
void init();

struct CacheParams {
    std::string path;
    double width = 0, height = 0;
};
// Loads the texture of a resource image and keeps it with the given size; nothing is kept when
// it cannot be loaded.
void cacheImg(const CacheParams& params);

// A new image of the kept size from the kept texture, inserted nowhere; null when not kept.
std::shared_ptr<engine::Image> newCacheImage(const std::string& path);

// For the image constructor: the kept image when there is one. Otherwise keeps the texture of
// a listed path and answers null, and the caller makes the image the ordinary way (at the
// file's own size); every later image of that path then comes from the cache.
std::shared_ptr<engine::Image> throughCache(const std::string& path);

}  // namespace gImgCache
