#pragma once
// Decoded images and their GPU/software textures. An image file is decoded once into a CPU
// surface (so sizes are known headless too) and uploaded lazily to whichever renderer draws it.
#include <cstddef>
#include <cstdint>
#include <future>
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
    // The texture already made for the target's current renderer, or null.
    SDL_Texture* find(Target target) const;
    // Takes a texture made for the target's current renderer (replacing one held); answers it.
    SDL_Texture* put(Target target, SDL_Texture* texture);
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
// The renderer that last drew a target (null after it changed), for uploads made ahead of a draw.
void setCurrentRenderer(Target target, SDL_Renderer* renderer);
// That renderer (null before the target's first draw) and the pixels per content point it drew
// at, so that what is made ahead of a draw (a text's glyphs) matches what the draw would make.
SDL_Renderer* currentRenderer(Target target);
void setCurrentPixelScale(Target target, double scale);
double currentPixelScale(Target target);

// After a large buffer is freed: hands the allocator's free pages back to the system, which it
// would otherwise keep resident (large blocks freed earlier raise its thresholds).
inline constexpr std::size_t kLargeBufferBytes = 1 << 20;
void returnFreedMemory();

// Bytes of the textures that live on the renderers now (images and text canvases), 4 a pixel.
std::uint64_t textureBytes();

// A decoded image. Pixels are held once: converted to ARGB8888 in the decoder's own buffer, and
// for an image read from a file let go as soon as a renderer holds them as a texture (a large
// sheet would otherwise sit in memory twice); they are decoded again only when something needs
// them after that (a second renderer, a mask).
struct ImageAsset {
    std::string path;  // absolute
    int width = 0, height = 0;
    bool opaque = false;  // every pixel at full alpha
    TextureSlots textures;

    // The image as a texture of the target's renderer, made on first use.
    SDL_Texture* texture(Target target, SDL_Renderer* renderer);
    // The ARGB8888 pixels, straight alpha (decoded again when let go); null when the file is
    // gone or changed size.
    SDL_Surface* pixels();
    bool holdsPixels() const { return surface_ != nullptr || decoding_.valid(); }
    // Grey level per pixel (for masks), built on first use (on the decode's worker for a mask
    // loaded as one).
    const std::vector<std::uint8_t>& luminance();
    // The darkest grey level of each column of it: 255 where a column shows all it covers.
    const std::vector<std::uint8_t>& columnFloor();
    ImageAsset() = default;
    ImageAsset(const ImageAsset&) = delete;
    ImageAsset& operator=(const ImageAsset&) = delete;
    ~ImageAsset();

    // Engine internal: takes a decoded surface (converted in place where it can be).
    bool adoptInternal(SDL_Surface* decoded, bool fromFile);
    // Engine internal: a decode of `path`, ARGB8888 already, of that size and opacity; `argb` is
    // null when the rows went straight into a texture (read from the file again if needed).
    void adoptDecodedInternal(SDL_Surface* argb, int w, int h, bool isOpaque);
    // Engine internal: the pixels went into textures (handed back as they were copied); they are
    // read from the file again when something needs them.
    void forgetPixelsInternal();
    // Engine internal: the pixels come from a decode running on a worker (the size was read
    // from the file's header); whatever needs them waits for it.
    void decodeLaterInternal(std::shared_future<std::shared_ptr<ImageAsset>> decoding);
    // Engine internal: the grey levels worked out from the pixels held (on the decode's worker).
    void measureLuminanceInternal();

  private:
    void settle();
    void releasePixels();
    std::shared_future<std::shared_ptr<ImageAsset>> decoding_;
    SDL_Surface* surface_ = nullptr;  // ARGB8888 (may be a view into storage_)
    SDL_Surface* storage_ = nullptr;  // the decoder's surface when surface_ is a view of it
    bool fromFile_ = false;           // pixels can be read again from `path`
    std::vector<std::uint8_t> luminance_;
    std::vector<std::uint8_t> columnFloor_;
};
using ImagePtr = std::shared_ptr<ImageAsset>;

// Decodes a PNG/JPEG file (absolute path), shared while any object uses it; null when the file
// is missing or not an image.
// A mask's grey levels are worked out beside its decode, off the first draw that needs them.
enum class ImageUse { Picture, Mask };
ImagePtr loadImage(const std::string& absolutePath, ImageUse use = ImageUse::Picture);
// Starts decoding a file on a worker thread, for a large image needed soon: the loadImage that
// follows takes the result (waiting for the rest if it is not done). Once decoded, the texture
// is made on the main thread, in a frame of its own, for every renderer that draws.
void preloadImage(const std::string& absolutePath);
// Tests: how many textures were made in a block reserved ahead (the largest pictures' preloads
// touch their texture's pages on a worker first, then preload in a frame after); -1 when SDL's
// blocks do not come through the engine (the sanitizer build) and nothing is reserved.
int reservesTakenInternal();
// Wraps a surface that the caller made (tests, generated art); takes ownership.
ImagePtr adoptSurface(SDL_Surface* surface, std::string name);
// Drops cached decodes (a file was rewritten under the same name).
void clearImageCache();
// Images no screen uses any more are kept for a while (up to 32 MB of them, none over 12 MB), so
// that going back to a screen finds them ready; this lets them go (memory warning).
void releaseRetainedImages();

// Images decoded from files and still in use: how many, and their size at 4 bytes a pixel
// (held once, as pixels or as a texture).
struct ImageStats {
    int count = 0;
    std::size_t bytes = 0;
    std::size_t pixelBytes = 0;  // of those, still held as decoded pixels
    std::size_t paths = 0;       // files the cache knows, in use or not
    std::size_t prepared = 0;    // textures made ahead for decodes not drawn yet
};
ImageStats imageStats();

}  // namespace engine::render
