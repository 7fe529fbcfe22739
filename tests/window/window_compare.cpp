// Compares a capture of the client's window (an X window dump, as xwd writes it) with the
// headless screenshot of the same step. Exits 0 when they match: the same size (or the window a
// whole fraction of it, against the screenshot averaged down), and all but a small share of
// pixels within a few levels. The login backdrop scrolls a point a frame, so the
// seam between its two images stands a few rows apart in the two runs (under 1 % of the
// pixels); a click that did not arrive leaves the other tab shown (over 4 %).
//
//   window_compare CAPTURE.xwd SHOT.png [DIFF.png]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 8;             // per channel, for a pixel to count as the same
constexpr double kShareAllowed = 0.02;  // of all pixels, that may differ
// A window at a fraction of the size, both pictures taken over each pixel's neighbourhood: a
// matching window differs in a few hundredths of a percent, one that missed the click in over 2 %.
constexpr int kScaledLevels = 32;
constexpr double kScaledShareAllowed = 0.005;

std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

// The dump as 0xRRGGBB pixels; false when it is not a 24/32-bit ZPixmap dump.
bool readXwd(const char* path, int& w, int& h, std::vector<std::uint32_t>& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return false;
    const std::uint32_t headerSize = be32(b, 0), format = be32(b, 8), byteOrder = be32(b, 28),
                        bitsPerPixel = be32(b, 44), bytesPerLine = be32(b, 48), red = be32(b, 56),
                        green = be32(b, 60), blue = be32(b, 64), colours = be32(b, 76);
    w = static_cast<int>(be32(b, 16));
    h = static_cast<int>(be32(b, 20));
    const std::size_t data = headerSize + static_cast<std::size_t>(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || w <= 0 || h <= 0 || data + std::size_t(bytesPerLine) * h > b.size())
        return false;
    out.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = data + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
            const std::uint32_t p = byteOrder ? be32(b, at)
                                              : std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                                                    std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
            auto channel = [p](std::uint32_t mask) { return (p & mask) >> shiftOf(mask) & 255; };
            out[std::size_t(y) * w + x] = channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    return true;
}

// Each pixel the mean of its 3 x 3 neighbourhood (the edge rows and columns as they are).
std::vector<std::uint32_t> blurred(const std::vector<std::uint32_t>& in, int w, int h) {
    std::vector<std::uint32_t> out(in);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int c = 0; c < 3; ++c) sum[c] += int(in[std::size_t(y + dy) * w + x + dx] >> (8 * c) & 255);
            std::uint32_t p = 0;
            for (int c = 0; c < 3; ++c) p |= std::uint32_t(sum[c] / 9) << (8 * c);
            out[std::size_t(y) * w + x] = p;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_compare CAPTURE.xwd SHOT.png [DIFF.png]\n");
        return 2;
    }
    int w = 0, h = 0;
    std::vector<std::uint32_t> capture;
    if (!readXwd(argv[1], w, h, capture)) {
        std::fprintf(stderr, "%s: not a window dump this can read\n", argv[1]);
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[2]);
    SDL_Surface* shot = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!shot) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 2;
    }
    // A window at a whole fraction of the screenshot's size is compared with the screenshot
    // averaged down to it, each window pixel against the block of screenshot pixels it shows.
    const int factor = w > 0 ? shot->w / w : 0;
    if (factor < 1 || shot->w != w * factor || shot->h != h * factor) {
        std::printf("the window is %dx%d, the screenshot %dx%d\n", w, h, shot->w, shot->h);
        SDL_FreeSurface(shot);
        return 1;
    }
    if (factor > 1) {
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const std::uint32_t p = static_cast<const std::uint32_t*>(
                            shot->pixels)[std::size_t(y * factor + dy) * shot->pitch / 4 + x * factor + dx];
                        for (int c = 0; c < 3; ++c) sum[c] += int(p >> (8 * c) & 255);
                    }
                std::uint32_t out = 0xFF000000u;
                for (int c = 0; c < 3; ++c) out |= std::uint32_t(sum[c] / (factor * factor)) << (8 * c);
                static_cast<std::uint32_t*>(small->pixels)[std::size_t(y) * small->pitch / 4 + x] = out;
            }
        SDL_FreeSurface(shot);
        shot = small;
    }
    std::vector<std::uint32_t> reference(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reference[std::size_t(y) * w + x] =
                static_cast<const std::uint32_t*>(shot->pixels)[std::size_t(y) * shot->pitch / 4 + x] & 0xFFFFFF;
    // Drawn at another scale, thin lines and glyph edges fall on other pixels than in the average
    // of the screenshot: both are compared over each pixel's neighbourhood.
    if (factor > 1) {
        capture = blurred(capture, w, h);
        reference = blurred(reference, w, h);
    }
    const int levels = factor > 1 ? kScaledLevels : kLevels;
    const double allowed = factor > 1 ? kScaledShareAllowed : kShareAllowed;
    SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = capture[std::size_t(y) * w + x];
            const std::uint32_t b = reference[std::size_t(y) * w + x];
            int worst = 0;
            for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int(a >> s & 255) - int(b >> s & 255)));
            const bool off = worst > levels;
            differing += off;
            static_cast<std::uint32_t*>(diff->pixels)[std::size_t(y) * diff->pitch / 4 + x] =
                off ? 0xFFFF0000u : 0xFF000000u | (a >> 2 & 0x3F3F3F);
        }
    const double share = double(differing) / (double(w) * h);
    std::printf("%ld of %d pixels differ by more than %d levels (%.3f %%, %.1f %% allowed)\n", differing, w * h,
                levels, share * 100, allowed * 100);
    if (argc > 3) IMG_SavePNG(diff, argv[3]);
    SDL_FreeSurface(diff);
    SDL_FreeSurface(shot);
    return share <= allowed ? 0 : 1;
}
