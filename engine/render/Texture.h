#pragma once
// Decoded images and their GPU/software textures. An image file is decoded once into a CPU
// surface (so sizes are known headless too) and uploaded lazily to whichever renderer draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine::render {

// Which renderer a texture belongs to: the window's or the offscreen one for screenshots.
enum class Target : int { Window = 0, Offscreen = 1 };
inline constexpr int kTargetCount = 2;

// A texture per renderer, made from a surface on first use and dropped when its renderer goes.
class TextureSlots {
  public:
    TextureSlots() = default;
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;
    ~TextureSlots();
    SDL_Texture* get(Target target, SDL_Renderer* renderer, SDL_Surface* surface);
    void reset();  // the surface changed

  private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        std::uint64_t bytes = 0;
    };
    Slot slots_[kTargetCount];
};

// Bumped when a renderer is created or destroyed, so that textures of a destroyed renderer
// (already freed by SDL) are never touched again.
void rendererChanged(Target target);
std::uint64_t rendererGeneration(Target target);

// Bytes of the textures that live on the renderers now (images and text canvases), 4 a pixel.
std::uint64_t textureBytes();

struct ImageAsset {
    std::string path;                // absolute
    SDL_Surface* surface = nullptr;  // ARGB8888, straight alpha
    int width = 0, height = 0;
    TextureSlots textures;
    // Grey level per pixel (for masks), built on first use.
    const std::vector<std::uint8_t>& luminance();
    ~ImageAsset();

  private:
    std::vector<std::uint8_t> luminance_;
};
using ImagePtr = std::shared_ptr<ImageAsset>;

// Decodes a PNG/JPEG file (absolute path), shared while any object uses it; null when the file
// is missing or not an image.
ImagePtr loadImage(const std::string& absolutePath);
// Wraps a surface that the caller made (tests, generated art); takes ownership.
ImagePtr adoptSurface(SDL_Surface* surface, std::string name);
// Drops cached decodes (a file was rewritten under the same name).
void clearImageCache();

}  // namespace engine::render
