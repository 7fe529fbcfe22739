#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <unordered_map>

#include "engine/core/Loop.h"

namespace engine::render {
namespace {

std::uint64_t gGeneration[kTargetCount] = {1, 1};
SDL_Renderer* gCurrent[kTargetCount] = {nullptr, nullptr};
// Per renderer; a renderer's textures go with it.
std::uint64_t gBytes[kTargetCount] = {0, 0};

struct CacheEntry {
    std::weak_ptr<ImageAsset> asset;
    std::int64_t mtime = 0;
    std::int64_t size = 0;
};

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> c;
    return c;
}

// Decodes started by preloadImage, held until a loadImage takes them. Main thread only.
std::unordered_map<std::string, std::shared_future<ImagePtr>>& pending() {
    static std::unordered_map<std::string, std::shared_future<ImagePtr>> p;
    return p;
}

bool fileStat(const std::string& path, struct stat& st) {
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Any thread: the file decoded and converted, or null.
ImagePtr decodeFile(const std::string& path) {
    auto asset = std::make_shared<ImageAsset>();
    asset->path = path;
    if (!asset->adoptInternal(IMG_Load(path.c_str()), true)) return nullptr;
    return asset;
}

bool channel8(Uint32 mask, Uint8 shift) {
    return (mask >> shift) == 0xFF;
}

// Rewrites 32-bit pixels of 8-bit channels as ARGB8888 in their own buffer (no second copy of a
// large sheet), noting whether every pixel is opaque. False for other layouts.
bool toArgbInPlace(SDL_Surface* s, bool& opaque) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->palette || !channel8(f->Rmask, f->Rshift) ||
        !channel8(f->Gmask, f->Gshift) || !channel8(f->Bmask, f->Bshift) ||
        (f->Amask && !channel8(f->Amask, f->Ashift)))
        return false;
    const bool same = f->format == SDL_PIXELFORMAT_ARGB8888;
    Uint32 alphaAll = 0xFF;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = f->Amask ? (p >> f->Ashift) & 0xFF : 0xFF;
            alphaAll &= a;
            if (!same)
                row[x] = a << 24 | ((p >> f->Rshift) & 0xFF) << 16 | ((p >> f->Gshift) & 0xFF) << 8 |
                         ((p >> f->Bshift) & 0xFF);
        }
    }
    opaque = alphaAll == 0xFF;
    return true;
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Gives the whole memory pages inside bytes [from, to) of `buffer` (size bytes) back to the
// system; their contents are not needed again. Pages shared with the rest of the allocation
// (its first and last) are kept.
void releaseBytes(void* buffer, std::size_t size, std::size_t from, std::size_t to) {
#ifdef __linux__
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t lo = std::max((base + from + page - 1) / page * page, (base / page + 1) * page);
    const std::uintptr_t hi = std::min((base + to) / page * page, (base + size) / page * page);
    if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
#else
    (void)buffer, (void)size, (void)from, (void)to;
#endif
}

// Uploads pixels that are let go afterwards in bands, handing each band's memory back once
// it is in the texture, so that a large sheet is never held twice at once. Null on failure
// (`damaged` tells whether some pixels were already handed back).
SDL_Texture* uploadOnce(SDL_Renderer* renderer, SDL_Surface* s, bool& damaged) {
    damaged = false;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!t) return nullptr;
    constexpr int kBand = 64;
    auto* bytes = static_cast<Uint8*>(s->pixels);
    const std::size_t size = static_cast<std::size_t>(s->pitch) * s->h;
    for (int y = 0; y < s->h; y += kBand) {
        const SDL_Rect band{0, y, s->w, std::min(kBand, s->h - y)};
        if (SDL_UpdateTexture(t, &band, bytes + static_cast<std::size_t>(y) * s->pitch, s->pitch) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        releaseBytes(bytes, size, static_cast<std::size_t>(y) * s->pitch,
                     static_cast<std::size_t>(y + band.h) * s->pitch);
        damaged = true;
    }
    return t;
}

}  // namespace

void rendererChanged(Target target) {
    ++gGeneration[static_cast<int>(target)];
    gCurrent[static_cast<int>(target)] = nullptr;
    gBytes[static_cast<int>(target)] = 0;
}

std::uint64_t textureBytes() {
    std::uint64_t total = 0;
    for (auto b : gBytes) total += b;
    return total;
}
std::uint64_t rendererGeneration(Target target) {
    return gGeneration[static_cast<int>(target)];
}
void setCurrentRenderer(Target target, SDL_Renderer* renderer) {
    gCurrent[static_cast<int>(target)] = renderer;
}

TextureSlots::~TextureSlots() {
    reset();
}

void TextureSlots::reset() {
    for (int i = 0; i < kTargetCount; ++i) {
        auto& s = slots_[i];
        if (s.texture && s.generation == gGeneration[i]) {
            SDL_DestroyTexture(s.texture);
            gBytes[i] -= std::min(gBytes[i], s.bytes);
        }
        s = {};
    }
}

SDL_Texture* TextureSlots::find(Target target) const {
    const int i = static_cast<int>(target);
    const auto& s = slots_[i];
    return s.texture && s.generation == gGeneration[i] ? s.texture : nullptr;
}

SDL_Texture* TextureSlots::get(Target target, SDL_Renderer* renderer, SDL_Surface* surface) {
    if (SDL_Texture* t = find(target)) return t;
    return put(target, surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr);
}

SDL_Texture* TextureSlots::put(Target target, SDL_Texture* texture) {
    const int i = static_cast<int>(target);
    auto& s = slots_[i];
    if (s.texture && s.generation == gGeneration[i]) {
        SDL_DestroyTexture(s.texture);
        gBytes[i] -= std::min(gBytes[i], s.bytes);
    }
    s.texture = texture;
    s.generation = gGeneration[i];
    s.bytes = 0;
    int w = 0, h = 0;
    if (s.texture && SDL_QueryTexture(s.texture, nullptr, nullptr, &w, &h) == 0) {
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        s.bytes = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4;
        gBytes[i] += s.bytes;
    }
    return s.texture;
}

ImageAsset::~ImageAsset() {
    textures.reset();
    releasePixels();
}

void ImageAsset::releasePixels() {
    if (surface_) SDL_FreeSurface(surface_);
    if (storage_) SDL_FreeSurface(storage_);
    surface_ = storage_ = nullptr;
}

bool ImageAsset::adoptInternal(SDL_Surface* decoded, bool fromFile) {
    if (!decoded) return false;
    releasePixels();
    fromFile_ = fromFile;
    bool isOpaque = false;
    if (toArgbInPlace(decoded, isOpaque)) {
        if (decoded->format->format == SDL_PIXELFORMAT_ARGB8888) {
            surface_ = decoded;
        } else {
            // The same buffer seen as ARGB8888; the decoder's surface keeps owning it.
            surface_ = SDL_CreateRGBSurfaceWithFormatFrom(decoded->pixels, decoded->w, decoded->h, 32,
                                                          decoded->pitch, SDL_PIXELFORMAT_ARGB8888);
            if (!surface_) {
                SDL_FreeSurface(decoded);
                return false;
            }
            storage_ = decoded;
        }
    } else {
        // Three-byte and palette images grow in the conversion; the copy is made once.
        const bool noAlpha = !decoded->format->Amask && !decoded->format->palette;
        surface_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        if (!surface_) return false;
        isOpaque = noAlpha || allOpaque(surface_);
    }
    width = surface_->w;
    height = surface_->h;
    opaque = isOpaque;
    return true;
}

SDL_Surface* ImageAsset::pixels() {
    if (surface_ || !fromFile_) return surface_;
    auto again = decodeFile(path);
    if (!again || again->width != width || again->height != height) return nullptr;
    std::swap(surface_, again->surface_);
    std::swap(storage_, again->storage_);
    return surface_;
}

SDL_Texture* ImageAsset::texture(Target target, SDL_Renderer* renderer) {
    if (SDL_Texture* t = textures.find(target)) return t;
    SDL_Surface* s = pixels();
    if (!s) return nullptr;
    if (!fromFile_) return textures.get(target, renderer, s);
    // The texture holds the pixels from now on; they are read from the file again if needed.
    bool damaged = false;
    SDL_Texture* t = uploadOnce(renderer, s, damaged);
    if (!t) {
        if (damaged) releasePixels();
        s = pixels();
        t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
    }
    releasePixels();
    return textures.put(target, t);
}

const std::vector<std::uint8_t>& ImageAsset::luminance() {
    if (!luminance_.empty()) return luminance_;
    SDL_Surface* s = pixels();
    if (!s) return luminance_;
    luminance_.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Transparent mask pixels hide, like black ones.
            const std::uint32_t lum = (r * 77 + g * 150 + b * 29) >> 8;
            luminance_[static_cast<size_t>(y) * width + x] = static_cast<std::uint8_t>(lum * a / 255);
        }
    }
    return luminance_;
}

ImagePtr adoptSurface(SDL_Surface* surface, std::string name) {
    auto asset = std::make_shared<ImageAsset>();
    asset->path = std::move(name);
    if (!asset->adoptInternal(surface, false)) return nullptr;
    return asset;
}

ImagePtr loadImage(const std::string& absolutePath) {
    struct stat st {};
    if (!fileStat(absolutePath, st)) return nullptr;
    auto& entry = cache()[absolutePath];
    if (auto live = entry.asset.lock(); live && entry.mtime == st.st_mtime && entry.size == st.st_size)
        return live;
    ImagePtr asset;
    if (auto it = pending().find(absolutePath); it != pending().end()) {
        asset = it->second.get();  // waits for the rest of a decode in progress
        pending().erase(it);
    } else {
        asset = decodeFile(absolutePath);
    }
    if (!asset) {
        cache().erase(absolutePath);
        return nullptr;
    }
    entry = {asset, static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)};
    return asset;
}

void preloadImage(const std::string& absolutePath) {
    struct stat st {};
    if (!fileStat(absolutePath, st) || pending().count(absolutePath)) return;
    if (auto it = cache().find(absolutePath); it != cache().end()) {
        const auto& e = it->second;
        if (!e.asset.expired() && e.mtime == st.st_mtime && e.size == st.st_size) return;
    }
    pending()[absolutePath] = std::async(std::launch::async, [absolutePath] {
                                  ImagePtr asset = decodeFile(absolutePath);
                                  loop::post([absolutePath] {
                                      // Upload in a frame of its own, before any draw needs it.
                                      auto it = pending().find(absolutePath);
                                      if (it == pending().end()) return;
                                      const ImagePtr& ready = it->second.get();
                                      if (!ready) return;
                                      for (int t = 0; t < kTargetCount; ++t)
                                          if (gCurrent[t]) ready->texture(static_cast<Target>(t), gCurrent[t]);
                                  });
                                  return asset;
                              }).share();
}

void clearImageCache() {
    for (auto& [path, decode] : pending()) decode.wait();
    pending().clear();
    cache().clear();
}

ImageStats imageStats() {
    ImageStats stats;
    auto add = [&stats](const ImagePtr& a) {
        if (!a) return;
        const std::size_t size = static_cast<std::size_t>(a->width) * a->height * 4;
        ++stats.count;
        stats.bytes += size;
        if (a->holdsPixels()) stats.pixelBytes += size;
    };
    for (const auto& [path, entry] : cache()) add(entry.asset.lock());
    for (const auto& [path, decode] : pending())
        if (decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready) add(decode.get());
    return stats;
}

}  // namespace engine::render
