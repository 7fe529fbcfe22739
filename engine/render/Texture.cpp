#include "engine/render/Texture.h"

#include <SDL.h>
#include <malloc.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Start.h"
#include "engine/system/Log.h"
#include "engine/system/System.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_RENDER_ASAN 1
#endif
#endif
#ifndef ENGINE_RENDER_ASAN
#define ENGINE_RENDER_ASAN 0
#endif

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

// The paths of images nothing holds any more are let go now and then: the map would otherwise
// grow with every picture ever shown (a voyage's next city, an event's art), each entry pinning
// its image's record through the weak reference. Amortised: a sweep when the map doubles.
void forgetExpired() {
    static std::size_t sweepAt = 64;
    auto& c = cache();
    if (c.size() < sweepAt) return;
    std::erase_if(c, [](const auto& path) { return path.second.asset.expired(); });
    sweepAt = std::max<std::size_t>(64, c.size() * 2);
}

// Decodes run on a few long-lived workers, one fewer than the cores the process may use (at least
// one, at most three), started as work comes: a thread of its own per image cost more than
// decoding a small one. Never destroyed: a worker may still be waiting when the program ends.
class DecodeWorkers {
  public:
    // Work a screen waits for goes ahead of decodes for screens to come.
    void push(std::function<void()> work, bool ahead) {
        std::lock_guard lock(m_);
        if (ahead)
            queue_.push_back(std::move(work));
        else
            queue_.push_front(std::move(work));
        if (idle_ > 0) {
            ready_.notify_one();
            return;
        }
        if (threads_ >= limit()) return;
        ++threads_;
        std::thread([this] { run(); }).detach();
    }

  private:
    static int limit() {
        static const int n = [] {
            cpu_set_t set;
            CPU_ZERO(&set);
            const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
            return std::clamp(cores - 1, 1, 3);
        }();
        return n;
    }
    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            ++idle_;
            ready_.wait(lock, [this] { return !queue_.empty(); });
            --idle_;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
            // SDL keeps state (its error text) for threads it did not start.
            SDL_TLSCleanup();
            lock.lock();
        }
    }
    std::mutex m_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    int idle_ = 0, threads_ = 0;
};

std::shared_future<ImagePtr> onDecodeWorker(std::function<ImagePtr()> work, bool ahead = false) {
    static auto& workers = *new DecodeWorkers;
    auto task = std::make_shared<std::packaged_task<ImagePtr()>>(std::move(work));
    auto result = task->get_future().share();
    workers.push([task] { (*task)(); }, ahead);
    return result;
}

// Images from this size on decode on a worker while the screen builds (a thread costs more than
// decoding a small one).
constexpr std::size_t kDecodeLaterPixels = 96 * 96;

// Images that every screen has let go, kept while they fit: a player going back to the screen
// they came from (the hub above all) finds them decoded and uploaded. The most recently loaded
// come first; only images that nothing else holds count against the budget, and the largest
// are never kept (they go when no screen uses them).
constexpr std::size_t kRetainedBytes = 32u << 20;
constexpr std::size_t kRetainedLargest = 12u << 20;

std::list<ImagePtr>& retained() {
    static auto& r = *new std::list<ImagePtr>;  // emptied by the loop's teardown, never destroyed
    return r;
}

std::size_t bytesOf(const ImageAsset& a) {
    return static_cast<std::size_t>(a.width) * a.height * 4;
}

void trimRetained(std::size_t budget) {
    auto& list = retained();
    std::size_t kept = 0;
    bool large = false;
    for (auto it = list.begin(); it != list.end();) {
        if (it->use_count() == 1 && (kept += bytesOf(**it)) > budget) {
            large = large || bytesOf(**it) >= kLargeBufferBytes;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (large) returnFreedMemory();
}

void retain(const ImagePtr& asset) {
    if (bytesOf(*asset) > kRetainedLargest) return;
    auto& list = retained();
    if (auto it = std::find(list.begin(), list.end(), asset); it != list.end())
        list.splice(list.begin(), list, it);
    else
        list.push_front(asset);
    trimRetained(kRetainedBytes);
}

// Decodes started by preloadImage, held until a loadImage takes them. Main thread only.
std::unordered_map<std::string, std::shared_future<ImagePtr>>& pending() {
    static std::unordered_map<std::string, std::shared_future<ImagePtr>> p;
    return p;
}

// A prepared texture's pixels, written by the decode's worker: its pages fault in and the copy
// runs there, not in the first draw that needs the image. The worker writes under `m`; nothing
// destroys the texture (dropped, or its renderer gone) before setting `cancelled` under it.
struct Fill {
    std::mutex m;
    bool cancelled = false;
    bool filled = false;
    Uint8* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
};
using FillPtr = std::shared_ptr<Fill>;

// The textures prepared for one decode, and whether they are all that draw it (then the
// decode's own pixels are let go as they are copied).
struct Fills {
    std::vector<FillPtr> fills;
    bool complete = false;
};

void cancelFill(const FillPtr& f) {
    if (!f) return;
    std::lock_guard lock(f->m);
    f->cancelled = true;
}

// A texture made on a software renderer when a decode starts, its memory handed back at once: the
// decode's pixels are copied into it band by band, each band released as it goes, so the sheet
// is never resident twice (making a texture after the decode would touch all of it first).
struct Prepared {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;
    int width = 0, height = 0;
    FillPtr fill;
};

// Main thread only; per target.
std::unordered_map<std::string, Prepared>& prepared(Target target) {
    static std::unordered_map<std::string, Prepared> p[kTargetCount];
    return p[static_cast<int>(target)];
}

void dropPrepared(Prepared& p, Target target) {
    cancelFill(p.fill);
    if (p.texture && p.generation == gGeneration[static_cast<int>(target)]) SDL_DestroyTexture(p.texture);
    p = {};
}

void dropPreparedFor(const std::string& path) {
    for (int t = 0; t < kTargetCount; ++t) {
        auto& map = prepared(static_cast<Target>(t));
        if (auto it = map.find(path); it != map.end()) {
            dropPrepared(it->second, static_cast<Target>(t));
            map.erase(it);
        }
    }
}

// Textures made ahead for decodes whose image went before its first draw: nothing would take
// them again, and a new picture each visit would pile them up. Main thread only.
void dropUnclaimedPrepared() {
    for (int t = 0; t < kTargetCount; ++t) {
        auto& map = prepared(static_cast<Target>(t));
        for (auto it = map.begin(); it != map.end();) {
            const auto live = cache().find(it->first);
            if (pending().count(it->first) || (live != cache().end() && !live->second.asset.expired())) {
                ++it;
                continue;
            }
            dropPrepared(it->second, static_cast<Target>(t));
            it = map.erase(it);
        }
    }
}

void releaseBytes(void* buffer, std::size_t size, std::size_t from, std::size_t to);

// The size of a baseline or progressive JPEG from its frame header, without decoding it; false
// for anything else (or a header past the first 64 KB).
bool jpegSize(const std::string& path, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    std::vector<unsigned char> b(64 * 1024);
    const std::size_t n = SDL_RWread(rw, b.data(), 1, b.size());
    SDL_RWclose(rw);
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    for (std::size_t i = 2; i + 9 < n;) {
        if (b[i] != 0xFF) return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(b[i + 2]) << 8 | b[i + 3];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const int fh = b[i + 5] << 8 | b[i + 6], fw = b[i + 7] << 8 | b[i + 8];
            if (fw <= 0 || fh <= 0 || fw > 8192 || fh > 8192) return false;
            w = fw, h = fh;
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the image data
        i += 2 + length;
    }
    return false;
}

// The size of a PNG from its header, without decoding it.
bool pngSize(const std::string& path, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    unsigned char head[24] = {};
    const bool read = SDL_RWread(rw, head, 1, sizeof head) == sizeof head;
    SDL_RWclose(rw);
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || !std::equal(std::begin(kSignature), std::end(kSignature), head) ||
        !std::equal(head + 12, head + 16, "IHDR"))
        return false;
    auto be32 = [](const unsigned char* b) {
        return static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    };
    const std::uint32_t uw = be32(head + 16), uh = be32(head + 20);
    // Larger ones (or a damaged header) take the plain road.
    if (uw == 0 || uh == 0 || uw > 8192 || uh > 8192 || std::uint64_t{uw} * uh > (32u << 20)) return false;
    w = static_cast<int>(uw), h = static_cast<int>(uh);
    return true;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// On the software renderer images are streaming textures: the same surface, but the drawing
// code may read it (a scaled copy samples only its visible part).
int softwareAccess(SDL_Renderer* renderer) {
    return isSoftware(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

// Whether a decode goes straight into the one texture made for it (see decodeForFills).
bool decodesInto(const Fills& fills, ImageUse use) {
    return use == ImageUse::Picture && fills.complete && fills.fills.size() == 1;
}

Fills prepareTextures(const std::string& path, ImageUse use) {
    Fills out;
    out.complete = true;
    int w = 0, h = 0;
    bool sized = false;
    for (int i = 0; i < kTargetCount; ++i) {
        const auto target = static_cast<Target>(i);
        if (!gCurrent[i]) continue;
        if (!isSoftware(gCurrent[i]) || (!sized && !(sized = pngSize(path, w, h) || jpegSize(path, w, h)))) {
            out.complete = false;
            continue;
        }
        SDL_Texture* t = SDL_CreateTexture(gCurrent[i], SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* pixels = nullptr;
        int pitch = 0;
        if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            if (t) SDL_DestroyTexture(t);
            out.complete = false;
            continue;
        }
        SDL_UnlockTexture(t);
        auto fill = std::make_shared<Fill>();
        fill->pixels = static_cast<Uint8*>(pixels);
        fill->pitch = pitch;
        fill->width = w;
        fill->height = h;
        auto& slot = prepared(target)[path];
        dropPrepared(slot, target);
        slot = {t, gGeneration[i], w, h, fill};
        out.fills.push_back(std::move(fill));
    }
    out.complete = out.complete && !out.fills.empty();
    // Making the texture touched all its pages; a decode straight into it writes them all. Else
    // the decode's own buffer comes first, and the texture's memory (zeroed by the software
    // renderer, so its pages read as zero once released) is handed back until bands move in.
    if (!decodesInto(out, use))
        for (const auto& f : out.fills) {
            const std::size_t size = static_cast<std::size_t>(f->pitch) * f->height;
            releaseBytes(f->pixels, size, 0, size);
        }
    return out;
}

// The texture the worker filled for the file on the target's renderer, or null.
SDL_Texture* takeFilled(Target target, const std::string& path, int w, int h) {
    auto& map = prepared(target);
    auto it = map.find(path);
    if (it == map.end() || !it->second.fill) return nullptr;
    const Prepared& p = it->second;
    {
        std::lock_guard lock(p.fill->m);
        if (!p.fill->filled || p.fill->cancelled) return nullptr;
    }
    if (p.generation != gGeneration[static_cast<int>(target)] || p.width != w || p.height != h) return nullptr;
    SDL_Texture* t = p.texture;
    map.erase(it);
    return t;
}

// The pixels of a texture the worker filled for the file that waits for its first draw (a mask's
// grey levels are read there rather than decoded again); null when there is none.
const Uint8* filledPixels(const std::string& path, int w, int h, int& pitch) {
    for (int t = 0; t < kTargetCount; ++t) {
        auto& map = prepared(static_cast<Target>(t));
        auto it = map.find(path);
        if (it == map.end() || !it->second.fill) continue;
        const Prepared& p = it->second;
        std::lock_guard lock(p.fill->m);
        if (p.fill->filled && !p.fill->cancelled && p.generation == gGeneration[t] && p.width == w && p.height == h) {
            pitch = p.fill->pitch;
            return p.fill->pixels;
        }
    }
    return nullptr;
}

// Any thread: the decode (converted to ARGB8888) copied into the textures prepared for it, band by
// band; when they are all that draw it, each band of the decode is handed back once copied and
// the decode keeps no pixels (they are read from the file again if something needs them).
void fillOnWorker(const ImagePtr& decoded, const Fills& fills) {
    SDL_Surface* s = decoded ? decoded->pixels() : nullptr;
    if (!s || fills.fills.empty()) return;
    constexpr int kBand = 64;
    auto* from = static_cast<Uint8*>(s->pixels);
    const std::size_t size = static_cast<std::size_t>(s->pitch) * s->h;
    const std::size_t row = static_cast<std::size_t>(s->w) * 4;
    bool released = false;
    for (int y = 0; y < s->h; y += kBand) {
        const int end = std::min(y + kBand, s->h);
        bool copied = true;
        for (const auto& f : fills.fills) {
            std::lock_guard lock(f->m);
            if (f->cancelled || f->width != s->w || f->height != s->h) {
                copied = false;
                continue;
            }
            for (int j = y; j < end; ++j)
                std::memcpy(f->pixels + static_cast<std::size_t>(j) * f->pitch,
                            from + static_cast<std::size_t>(j) * s->pitch, row);
        }
        if (fills.complete && copied) {
            releaseBytes(from, size, static_cast<std::size_t>(y) * s->pitch, static_cast<std::size_t>(end) * s->pitch);
            released = true;
        }
    }
    for (const auto& f : fills.fills) {
        std::lock_guard lock(f->m);
        f->filled = !f->cancelled && f->width == s->w && f->height == s->h;
    }
    if (released) decoded->forgetPixelsInternal();
}

// The texture prepared for the file on the target's renderer, filled from the surface band by
// band, each band of the surface handed back as it goes; null when none fits.
SDL_Texture* fillPrepared(Target target, const std::string& path, SDL_Surface* s, bool& damaged) {
    damaged = false;
    auto& map = prepared(target);
    auto it = map.find(path);
    if (it == map.end()) return nullptr;
    Prepared p = it->second;
    map.erase(it);
    void* pixels = nullptr;
    int pitch = 0;
    if (p.generation != gGeneration[static_cast<int>(target)] || p.width != s->w || p.height != s->h ||
        SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) != 0) {
        dropPrepared(p, target);
        return nullptr;
    }
    constexpr int kBand = 64;
    auto* from = static_cast<Uint8*>(s->pixels);
    auto* to = static_cast<Uint8*>(pixels);
    const std::size_t size = static_cast<std::size_t>(s->pitch) * s->h;
    const std::size_t row = static_cast<std::size_t>(s->w) * 4;
    for (int y = 0; y < s->h; y += kBand) {
        const int end = std::min(y + kBand, s->h);
        for (int j = y; j < end; ++j)
            std::memcpy(to + static_cast<std::size_t>(j) * pitch, from + static_cast<std::size_t>(j) * s->pitch, row);
        releaseBytes(from, size, static_cast<std::size_t>(y) * s->pitch, static_cast<std::size_t>(end) * s->pitch);
        damaged = true;
    }
    SDL_UnlockTexture(p.texture);
    return p.texture;
}

bool fileStat(const std::string& path, struct stat& st) {
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Rows written into a new ARGB8888 surface.
class SurfaceSink : public decode::RowSink {
  public:
    ~SurfaceSink() override {
        if (surface) SDL_FreeSurface(surface);
    }
    bool open(int width, int height) override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        return surface != nullptr;
    }
    std::uint8_t* row(int y) override {
        return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    }
    SDL_Surface* take() {
        SDL_Surface* s = surface;
        surface = nullptr;
        return s;
    }

  private:
    SDL_Surface* surface = nullptr;
};

// Any thread: the file decoded and converted, or null.
ImagePtr decodeFile(const std::string& path) {
    auto asset = std::make_shared<ImageAsset>();
    asset->path = path;
    SurfaceSink sink;
    const decode::Result own = decode::decodeArgb(path, sink);
    if (own.outcome == decode::Outcome::Decoded) {
        SDL_Surface* argb = sink.take();
        asset->adoptDecodedInternal(argb, argb->w, argb->h, own.opaque);
        return asset;
    }
    SDL_Surface* surface = nullptr;
    {
        std::lock_guard<std::mutex> decoding(fs::decoderLock());
        surface = decode::loadGeneral(path);
    }
    if (!asset->adoptInternal(surface, true)) return nullptr;
    return asset;
}

// Rows written straight into the pixels of a texture prepared for the decode, a band at a time
// under its lock, so that nothing drops the texture mid-band; once it is dropped the rest go to
// a scratch row.
class FillSink : public decode::RowSink {
  public:
    explicit FillSink(FillPtr fill) : fill_(std::move(fill)), lock_(fill_->m, std::defer_lock) {}
    bool open(int width, int height) override { return width == fill_->width && height == fill_->height; }
    std::uint8_t* row(int y) override {
        constexpr int kBand = 64;
        if (y % kBand == 0 || !lock_.owns_lock()) {
            if (lock_.owns_lock()) lock_.unlock();
            lock_.lock();
        }
        if (!fill_->cancelled) return fill_->pixels + static_cast<std::size_t>(y) * fill_->pitch;
        scratch_.resize(static_cast<std::size_t>(fill_->width) * 4);
        return scratch_.data();
    }
    void finish() {
        if (!lock_.owns_lock()) lock_.lock();
        fill_->filled = !fill_->cancelled;
        lock_.unlock();
    }

  private:
    FillPtr fill_;
    std::unique_lock<std::mutex> lock_;
    std::vector<std::uint8_t> scratch_;
};

// Any thread: a file decoded for the textures prepared for it. Where one texture is all that
// draws it, the rows go straight into that texture's pixels: no image-sized buffer is made,
// cleared and copied; otherwise (or for a file of another layout) through a surface copied in.
ImagePtr decodeForFills(const std::string& path, ImageUse use, const Fills& fills) {
    if (decodesInto(fills, use)) {
        const FillPtr& fill = fills.fills.front();
        FillSink sink(fill);
        const decode::Result r = decode::decodeArgb(path, sink);
        if (r.outcome == decode::Outcome::Decoded) {
            sink.finish();
            auto asset = std::make_shared<ImageAsset>();
            asset->path = path;
            asset->adoptDecodedInternal(nullptr, fill->width, fill->height, r.opaque);
            return asset;
        }
    }
    ImagePtr decoded = decodeFile(path);
    if (decoded && use == ImageUse::Mask) decoded->measureLuminanceInternal();
    fillOnWorker(decoded, fills);
    return decoded;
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
    if (f->format == SDL_PIXELFORMAT_ABGR8888) {
        // What the PNG decoder gives for RGBA: red and blue change places (a loop that vectorises).
        Uint32 all = 0xFF000000u;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const Uint32 p = row[x];
                all &= p;
                row[x] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
            }
        }
        opaque = (all & 0xFF000000u) == 0xFF000000u;
        return true;
    }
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

// Three bytes a pixel (JPEG) into a new ARGB8888 surface: SDL's own conversion of these goes
// pixel by pixel through its generic blitter, several times slower. Null when it does not apply.
SDL_Surface* fromThreeBytes(const SDL_Surface* s) {
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_RGB24 && f != SDL_PIXELFORMAT_BGR24) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const int r = f == SDL_PIXELFORMAT_RGB24 ? 0 : 2, b = 2 - r;
    for (int y = 0; y < s->h; ++y) {
        const auto* in = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
        for (int x = 0; x < s->w; ++x, in += 3)
            row[x] = 0xFF000000u | Uint32{in[r]} << 16 | Uint32{in[1]} << 8 | in[b];
    }
    return out;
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
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, softwareAccess(renderer), s->w, s->h);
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

void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

namespace {
// Large blocks (textures, sheets, scratch buffers) are mapped on their own and unmapped when
// freed. Left to itself the allocator raises that threshold to the largest block freed (a 27 MB
// sheet), after which freed textures stay resident in its free lists.
void tuneAllocator() {
#ifdef __GLIBC__
    static const bool tuned = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    (void)tuned;
#endif
}
}  // namespace

namespace {
constexpr std::size_t kHugePage = 2u << 20;

// The blocks mapped here, by address, with their length; all others are the C library's.
std::mutex& largeLock() {
    static auto& m = *new std::mutex;
    return m;
}
std::unordered_map<void*, std::size_t>& largeBlocks() {
    static auto& b = *new std::unordered_map<void*, std::size_t>;
    return b;
}

// SDL's blocks come through largePageMalloc (not under the address sanitizer).
bool gHooked = false;

// Blocks for the texture of a large picture to come, their pages touched on a decode worker:
// SDL clears a new texture's pixels, and on fresh memory that is a page fault every 4 KB (the
// figure sheet's 27 MB: 10 ms of one frame). The texture's block is the first one SDL asks for
// of its size (the pixels and SDL's alignment slack).
constexpr std::size_t kReserveFrom = 16u << 20;
constexpr std::size_t kReserveSlack = 256;
struct Reserve {
    void* block;
    std::size_t length, bytes;
};
std::vector<Reserve>& reserves() {  // under largeLock
    static auto& r = *new std::vector<Reserve>;
    return r;
}
int gReservesTaken = 0;  // under largeLock

void reserveBlock(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (bytes + kReserveSlack + page - 1) / page * page;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    for (std::size_t at = 0; at < length; at += page) static_cast<volatile char*>(block)[at] = 0;
    std::lock_guard lock(largeLock());
    reserves().push_back({block, length, bytes});
}

// The reserve for a block of `size`, now the caller's; null when none.
void* takeReserve(std::size_t size) {
    std::lock_guard lock(largeLock());
    auto& r = reserves();
    const auto it = std::find_if(r.begin(), r.end(),
                                 [size](const Reserve& e) { return size >= e.bytes && size <= e.bytes + kReserveSlack; });
    if (it == r.end()) return nullptr;
    void* block = it->block;
    largeBlocks()[block] = it->length;
    r.erase(it);
    ++gReservesTaken;
    return block;
}

// Reserves no texture took (the picture was made some other way meanwhile).
void dropReserves(std::optional<std::size_t> bytes = std::nullopt) {
    std::vector<Reserve> gone;
    {
        std::lock_guard lock(largeLock());
        auto& r = reserves();
        for (auto it = r.begin(); it != r.end();)
            if (!bytes || it->bytes == *bytes) {
                gone.push_back(*it);
                it = r.erase(it);
            } else {
                ++it;
            }
    }
    for (const Reserve& e : gone) munmap(e.block, e.length);
}

// A block of 2 MB and more mapped on its own at a 2 MB boundary (nothing mapped beyond what it
// uses), its huge pages asked for: the last, partly used one too where little of it would go
// unused (a 750 x 1334 picture: 5 %), else the tail keeps small pages.
[[maybe_unused]] void* largePageMalloc(std::size_t size) {
    if (size >= kReserveFrom)
        if (void* reserved = takeReserve(size)) return reserved;
    // Only until the first frame: the start's pictures are all fresh memory, where huge pages
    // save most of the faults; later the C library's reuse of freed blocks costs less than a
    // fresh mapping each time (a page's scratch layers, kept masked results).
    if (size < kHugePage || system::anyFrameDrawn()) return std::malloc(size);
    const std::size_t whole = size & ~(kHugePage - 1);
    const std::size_t up = whole == size ? size : whole + kHugePage;
    const std::size_t huge = (up - size) * 8 <= size ? up : whole;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (std::max(size, huge) + page - 1) / page * page;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return std::malloc(size);
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (base + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (start > base) munmap(raw, start - base);
    if (base + length + kHugePage > start + length)
        munmap(reinterpret_cast<void*>(start + length), base + length + kHugePage - (start + length));
    auto* block = reinterpret_cast<void*>(start);
    madvise(block, huge, MADV_HUGEPAGE);
    std::lock_guard lock(largeLock());
    largeBlocks()[block] = length;
    return block;
}
[[maybe_unused]] void* largePageCalloc(std::size_t n, std::size_t size) {
    return std::calloc(n, size);
}
// The length of a block mapped here, 0 for the C library's.
std::size_t largeLength(void* p) {
    std::lock_guard lock(largeLock());
    auto it = largeBlocks().find(p);
    return it == largeBlocks().end() ? 0 : it->second;
}
[[maybe_unused]] void largePageFree(void* p) {
    if (!p) return;
    std::size_t length = 0;
    {
        std::lock_guard lock(largeLock());
        if (auto it = largeBlocks().find(p); it != largeBlocks().end()) {
            length = it->second;
            largeBlocks().erase(it);
        }
    }
    if (length)
        munmap(p, length);
    else
        std::free(p);
}
[[maybe_unused]] void* largePageRealloc(void* p, std::size_t size) {
    const std::size_t length = p ? largeLength(p) : 0;
    if (!length) return std::realloc(p, size);
    void* moved = largePageMalloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(length, size));
    largePageFree(p);
    return moved;
}
}  // namespace

void useLargePages() {
    // The address sanitizer checks only what the C library's allocator hands out.
#if !defined(__SANITIZE_ADDRESS__) && !ENGINE_RENDER_ASAN
    static const bool set =
        SDL_SetMemoryFunctions(largePageMalloc, largePageCalloc, largePageRealloc, largePageFree) == 0;
    gHooked = set;
#endif
}

void rendererChanged(Target target) {
    // Its textures go with it: no worker may write into them from now on.
    for (auto& [path, p] : prepared(target)) cancelFill(p.fill);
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
SDL_Renderer* currentRenderer(Target target) {
    return gCurrent[static_cast<int>(target)];
}

namespace {
double gPixelScale[kTargetCount] = {1, 1};
}  // namespace

void setCurrentPixelScale(Target target, double scale) {
    gPixelScale[static_cast<int>(target)] = scale;
}
double currentPixelScale(Target target) {
    return gPixelScale[static_cast<int>(target)];
}

TextureSlots::~TextureSlots() {
    reset();
}

void TextureSlots::reset() {
    bool large = false;
    for (int i = 0; i < kTargetCount; ++i) {
        auto& s = slots_[i];
        if (s.texture && s.generation == gGeneration[i]) {
            SDL_DestroyTexture(s.texture);
            gBytes[i] -= std::min(gBytes[i], s.bytes);
            large = large || s.bytes >= kLargeBufferBytes;
        }
        s = {};
    }
    if (large) returnFreedMemory();
}

SDL_Texture* TextureSlots::find(Target target) const {
    const int i = static_cast<int>(target);
    const auto& s = slots_[i];
    return s.texture && s.generation == gGeneration[i] ? s.texture : nullptr;
}

SDL_Texture* TextureSlots::get(Target target, SDL_Renderer* renderer, SDL_Surface* surface) {
    if (SDL_Texture* t = find(target)) return t;
    if (!surface) return put(target, nullptr);
    SDL_Texture* made = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface) && isSoftware(renderer)) {
        made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w,
                                 surface->h);
        if (made && SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(made);
            made = nullptr;
        }
        if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    }
    return put(target, made ? made : SDL_CreateTextureFromSurface(renderer, surface));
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
        surface_ = fromThreeBytes(decoded);
        if (!surface_) surface_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        if (!surface_) return false;
        isOpaque = noAlpha || allOpaque(surface_);
    }
    width = surface_->w;
    height = surface_->h;
    opaque = isOpaque;
    return true;
}

void ImageAsset::adoptDecodedInternal(SDL_Surface* argb, int w, int h, bool isOpaque) {
    releasePixels();
    fromFile_ = true;
    surface_ = argb;
    width = w;
    height = h;
    opaque = isOpaque;
}

void ImageAsset::forgetPixelsInternal() {
    releasePixels();
}

void ImageAsset::decodeLaterInternal(std::shared_future<ImagePtr> decoding) {
    releasePixels();
    fromFile_ = true;
    decoding_ = std::move(decoding);
}

void ImageAsset::settle() {
    if (!decoding_.valid()) return;
    const ImagePtr decoded = decoding_.get();
    decoding_ = {};
    if (!decoded || decoded->width != width || decoded->height != height) {
        log::warn("image", "cannot decode " + path);
        return;
    }
    std::swap(surface_, decoded->surface_);
    std::swap(storage_, decoded->storage_);
    std::swap(luminance_, decoded->luminance_);
    std::swap(columnFloor_, decoded->columnFloor_);
    opaque = decoded->opaque;
}

SDL_Surface* ImageAsset::pixels() {
    settle();
    if (surface_ || !fromFile_) return surface_;
    auto again = decodeFile(path);
    if (!again || again->width != width || again->height != height) return nullptr;
    std::swap(surface_, again->surface_);
    std::swap(storage_, again->storage_);
    return surface_;
}

SDL_Texture* ImageAsset::texture(Target target, SDL_Renderer* renderer) {
    if (SDL_Texture* t = textures.find(target)) return t;
    settle();
    if (fromFile_) {
        if (SDL_Texture* t = takeFilled(target, path, width, height)) {
            releasePixels();
            return textures.put(target, t);
        }
    }
    SDL_Surface* s = pixels();
    if (!s) return nullptr;
    if (!fromFile_) return textures.get(target, renderer, s);
    // The texture holds the pixels from now on; they are read from the file again if needed.
    bool damaged = false;
    SDL_Texture* t = fillPrepared(target, path, s, damaged);
    if (!t) t = uploadOnce(renderer, s, damaged);
    if (!t) {
        if (damaged) releasePixels();
        s = pixels();
        t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
    }
    releasePixels();
    if (static_cast<std::size_t>(width) * height * 4 >= kLargeBufferBytes) returnFreedMemory();
    return textures.put(target, t);
}

namespace {

// Grey level per pixel, and the darkest of each column.
void luminanceOf(const Uint8* bytes, int pitch, int width, int height, std::vector<std::uint8_t>& out,
                 std::vector<std::uint8_t>& columnFloor) {
    out.resize(static_cast<size_t>(width) * height);
    columnFloor.assign(static_cast<size_t>(width), 255);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Transparent mask pixels hide, like black ones.
            const std::uint32_t lum = (r * 77 + g * 150 + b * 29) >> 8;
            const auto level = static_cast<std::uint8_t>(lum * a / 255);
            out[static_cast<size_t>(y) * width + x] = level;
            columnFloor[x] = std::min(columnFloor[x], level);
        }
    }
}

}  // namespace

void ImageAsset::measureLuminanceInternal() {
    if (!luminance_.empty() || !surface_) return;
    luminanceOf(static_cast<const Uint8*>(surface_->pixels), surface_->pitch, surface_->w, surface_->h, luminance_,
                columnFloor_);
}

const std::vector<std::uint8_t>& ImageAsset::luminance() {
    if (!luminance_.empty()) return luminance_;
    settle();
    if (!luminance_.empty()) return luminance_;
    int pitch = 0;
    const Uint8* bytes = !surface_ && fromFile_ ? filledPixels(path, width, height, pitch) : nullptr;
    if (!bytes) {
        SDL_Surface* s = pixels();
        if (!s) return luminance_;
        bytes = static_cast<const Uint8*>(s->pixels);
        pitch = s->pitch;
    }
    luminanceOf(bytes, pitch, width, height, luminance_, columnFloor_);
    return luminance_;
}

const std::vector<std::uint8_t>& ImageAsset::columnFloor() {
    luminance();
    return columnFloor_;
}

ImagePtr adoptSurface(SDL_Surface* surface, std::string name) {
    auto asset = std::make_shared<ImageAsset>();
    asset->path = std::move(name);
    if (!asset->adoptInternal(surface, false)) return nullptr;
    return asset;
}

ImagePtr loadImage(const std::string& absolutePath, ImageUse use) {
    tuneAllocator();
    struct stat st {};
    if (!fileStat(absolutePath, st)) return nullptr;
    dropUnclaimedPrepared();
    forgetExpired();
    auto& entry = cache()[absolutePath];
    if (auto live = entry.asset.lock(); live && entry.mtime == st.st_mtime && entry.size == st.st_size) {
        retain(live);
        return live;
    }
    ImagePtr asset;
    int w = 0, h = 0;
    if (auto it = pending().find(absolutePath); it != pending().end()) {
        asset = it->second.get();  // waits for the rest of a decode in progress
        pending().erase(it);
    } else if ((pngSize(absolutePath, w, h) || jpegSize(absolutePath, w, h)) &&
               static_cast<std::size_t>(w) * h >= kDecodeLaterPixels) {
        // The size is all a screen needs while it builds; the pixels decode beside it, and the
        // first draw waits for what is not done yet.
        asset = std::make_shared<ImageAsset>();
        asset->path = absolutePath;
        asset->width = w;
        asset->height = h;
        asset->decodeLaterInternal(onDecodeWorker(
            [absolutePath, use, fills = prepareTextures(absolutePath, use)] { return decodeForFills(absolutePath, use, fills); }));
    } else {
        asset = decodeFile(absolutePath);
    }
    if (!asset) {
        cache().erase(absolutePath);
        return nullptr;
    }
    entry = {asset, static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)};
    retain(asset);
    return asset;
}

void releaseRetainedImages() {
    trimRetained(0);
}

namespace {

// Paths whose texture's block is being reserved.
std::set<std::string>& reserving() {
    static auto& r = *new std::set<std::string>;
    return r;
}

// What a software texture of the picture would take, when it is large enough to reserve for.
std::optional<std::size_t> reserveFor(const std::string& path) {
    int w = 0, h = 0;
    bool software = false;
    for (int t = 0; t < kTargetCount; ++t) software = software || (gCurrent[t] && isSoftware(gCurrent[t]));
    if (!gHooked || !software || !(pngSize(path, w, h) || jpegSize(path, w, h))) return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    return bytes >= kReserveFrom ? std::optional(bytes) : std::nullopt;
}

void preloadNow(const std::string& absolutePath, bool reserve);

}  // namespace

void preloadImage(const std::string& absolutePath) {
    preloadNow(absolutePath, true);
}

namespace {

void preloadNow(const std::string& absolutePath, bool reserve) {
    tuneAllocator();
    struct stat st {};
    if (!fileStat(absolutePath, st) || pending().count(absolutePath) || reserving().count(absolutePath)) return;
    if (auto it = cache().find(absolutePath); it != cache().end()) {
        const auto& e = it->second;
        if (!e.asset.expired() && e.mtime == st.st_mtime && e.size == st.st_size) return;
    }
    if (const auto bytes = reserve ? reserveFor(absolutePath) : std::nullopt) {
        // The block's pages first, on a worker; the preload proper in the frame after.
        reserving().insert(absolutePath);
        onDecodeWorker(
            [absolutePath, bytes] {
                reserveBlock(*bytes);
                loop::post([absolutePath, bytes] {
                    reserving().erase(absolutePath);
                    preloadNow(absolutePath, false);
                    dropReserves(bytes);
                });
                return ImagePtr{};
            },
            true);
        return;
    }
    pending()[absolutePath] = onDecodeWorker([absolutePath, fills = prepareTextures(absolutePath, ImageUse::Picture)] {
                                  ImagePtr asset = decodeForFills(absolutePath, ImageUse::Picture, fills);
                                  loop::post([absolutePath] {
                                      // Upload in a frame of its own, before any draw needs it.
                                      auto it = pending().find(absolutePath);
                                      if (it == pending().end()) return;
                                      const ImagePtr& ready = it->second.get();
                                      if (!ready) {
                                          dropPreparedFor(absolutePath);  // not an image after all
                                          return;
                                      }
                                      for (int t = 0; t < kTargetCount; ++t)
                                          if (gCurrent[t]) ready->texture(static_cast<Target>(t), gCurrent[t]);
                                      // Ready for the loadImage that comes, or kept a while like
                                      // any image no screen uses, if none does; one too large to
                                      // be kept waits for its loadImage.
                                      struct stat st {};
                                      if (bytesOf(*ready) > kRetainedLargest || !fileStat(absolutePath, st)) return;
                                      cache()[absolutePath] = {ready, static_cast<std::int64_t>(st.st_mtime),
                                                               static_cast<std::int64_t>(st.st_size)};
                                      retain(ready);
                                      pending().erase(absolutePath);
                                  });
                                  return asset;
                              },
                              true);
}

}  // namespace

int reservesTakenInternal() {
    if (!gHooked) return -1;
    std::lock_guard lock(largeLock());
    return gReservesTaken;
}

void clearImageCache() {
    reserving().clear();
    dropReserves();
    for (auto& [path, decode] : pending()) decode.wait();
    pending().clear();
    for (int t = 0; t < kTargetCount; ++t) {
        for (auto& [path, p] : prepared(static_cast<Target>(t))) dropPrepared(p, static_cast<Target>(t));
        prepared(static_cast<Target>(t)).clear();
    }
    cache().clear();
    retained().clear();
}

ImageStats imageStats() {
    ImageStats stats;
    stats.paths = cache().size();
    for (int t = 0; t < kTargetCount; ++t) stats.prepared += prepared(static_cast<Target>(t)).size();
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
