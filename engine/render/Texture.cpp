#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

namespace engine::render {
namespace {

std::uint64_t gGeneration[kTargetCount] = {1, 1};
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

}  // namespace

void rendererChanged(Target target) {
    ++gGeneration[static_cast<int>(target)];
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

SDL_Texture* TextureSlots::get(Target target, SDL_Renderer* renderer, SDL_Surface* surface) {
    const int i = static_cast<int>(target);
    auto& s = slots_[i];
    if (s.texture && s.generation == gGeneration[i]) return s.texture;
    s.texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    s.generation = gGeneration[i];
    s.bytes = 0;
    if (s.texture) {
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        s.bytes = static_cast<std::uint64_t>(surface->w) * static_cast<std::uint64_t>(surface->h) * 4;
        gBytes[i] += s.bytes;
    }
    return s.texture;
}

ImageAsset::~ImageAsset() {
    textures.reset();
    if (surface) SDL_FreeSurface(surface);
}

const std::vector<std::uint8_t>& ImageAsset::luminance() {
    if (!luminance_.empty() || !surface) return luminance_;
    luminance_.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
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
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
    }
    auto asset = std::make_shared<ImageAsset>();
    asset->path = std::move(name);
    asset->surface = converted;
    asset->width = converted->w;
    asset->height = converted->h;
    return asset;
}

ImagePtr loadImage(const std::string& absolutePath) {
    struct stat st {};
    if (absolutePath.empty() || stat(absolutePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    auto& entry = cache()[absolutePath];
    if (auto live = entry.asset.lock(); live && entry.mtime == st.st_mtime && entry.size == st.st_size)
        return live;
    auto asset = adoptSurface(IMG_Load(absolutePath.c_str()), absolutePath);
    if (!asset) {
        cache().erase(absolutePath);
        return nullptr;
    }
    entry = {asset, static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)};
    return asset;
}

void clearImageCache() {
    cache().clear();
}

}  // namespace engine::render
