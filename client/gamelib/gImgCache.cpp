/*
 * Serves repeated large images from kept textures, with tNeedPath saying which paths qualify and
 * tImageCache holding what was loaded. A request enters at throughCache, which looks for a kept
 * texture first and otherwise fills the cache for the next request.
 */
#include "gamelib/gImgCache.h"

#include "gamelib/fix.h"

namespace gImgCache {

std::map<std::string, Size> tNeedPath;
std::map<std::string, Kept> tImageCache;

namespace {

void need(const std::string& path, double w, double h) {
    tNeedPath[path] = {w, h};
}

}  // namespace

void init() {
    fix::setImageCacheHook(throughCache);
    tImageCache.clear();
    tNeedPath.clear();
    // The first loop registers 69 paths and the second 94; with 4 home and 3 city backgrounds the
    // list has 170.
    for (int n = 1; n <= 23; ++n) {
        const std::string id = std::to_string(n) + ".png";
        need("assets/image/wives/role/" + id, 750, 971);
        need("assets/image/wives/role_1/" + id, 750, 971);
        need("assets/image/wives/head/" + id, 420, 281);
    }
    for (int n = 1; n <= 47; ++n) {
        const std::string id = std::to_string(n) + ".png";
        need("assets/image/servant/full/" + id, 451, 511);
        need("assets/image/servant/half/" + id, 203, 244);
    }
    const Size homeBg[] = {{1432, 1057}, {1432, 323}, {1432, 346}, {1432, 688}};
    // File numbers start at 2, so 2.png takes homeBg[0], 1432 by 1057.
    for (int n = 2; n <= 5; ++n)
        need("assets/image/homeBg/" + std::to_string(n) + ".png", homeBg[n - 2].width, homeBg[n - 2].height);
    const Size cityBg[] = {{2627, 903}, {2627, 376}, {2627, 673}};
    for (int n = 1; n <= 3; ++n)
        need("assets/image/city/bg/bg" + std::to_string(n) + ".png", cityBg[n - 1].width,
             cityBg[n - 1].height);
}

// A second call for the same path replaces the entry; a failed load leaves an earlier one in
// place.
void cacheImg(const CacheParams& params) {
    auto texture = engine::render::loadImage(engine::display::resolvePath(params.path));
    if (!texture) return;
    tImageCache[params.path] = {std::move(texture), params.width, params.height};
}

std::shared_ptr<engine::Image> newCacheImage(const std::string& path) {
    auto it = tImageCache.find(path);
    if (it == tImageCache.end()) return nullptr;
    return std::make_shared<engine::Image>(it->second.texture, it->second.width, it->second.height);
}

// The first request for wives/role/1.png gets null, the second an image of 750 by 971. If the load
// failed, the next request tries again.
std::shared_ptr<engine::Image> throughCache(const std::string& path) {
    if (auto kept = newCacheImage(path)) return kept;
    auto need = tNeedPath.find(path);
    if (need != tNeedPath.end()) cacheImg({path, need->second.width, need->second.height});
    return nullptr;
}

}  // namespace gImgCache
