// Images decoded by the client's own PNG and JPEG reader give SDL_image's pixels: the layouts it
// takes decode equal, every other layout (and a damaged file) goes the general way, small images
// decoded at once and large ones on a worker straight into the texture that draws them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct PngLayout {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk
    int paletteEntries = 256;   // fewer: indices past them are written too
    bool gamma = false;         // a gAMA chunk
};

// A PNG of random samples in the layout, written by the PNG library itself (SDL_image writes
// only RGB and RGBA).
bool writePng(const std::string& path, const PngLayout& l, int w, int h) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, w, h, l.depth, l.colour, l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::mt19937 rng(static_cast<unsigned>(w * 7 + l.colour * 131 + l.depth));
    std::vector<png_color> palette(static_cast<std::size_t>(l.paletteEntries));
    for (auto& c : palette) c = {static_cast<png_byte>(rng()), static_cast<png_byte>(rng()), static_cast<png_byte>(rng())};
    if (l.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), l.paletteEntries);
    png_byte alphas[4] = {0, 90, 255, 30};
    png_color_16 key{};
    if (l.transparency) png_set_tRNS(png, info, alphas, l.colour == PNG_COLOR_TYPE_PALETTE ? 4 : 0, &key);
    if (l.gamma) png_set_gAMA(png, info, 0.8);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(h), std::vector<png_byte>(rowBytes));
    for (auto& row : rows)
        for (auto& b : row) b = static_cast<png_byte>(rng());
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Counts what the reader was given.
class CountingSink : public render::decode::RowSink {
  public:
    bool open(int w, int h) override {
        pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
        width = w;
        return true;
    }
    std::uint8_t* row(int y) override { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
    std::vector<std::uint8_t> pixels;
    int width = 0;
};

class ImageDecode : public enginetest::HeadlessTest {
  protected:
    // SDL_image's decode converted to ARGB8888, as the general path gives it; null when it fails.
    static SDL_Surface* plainDecode(const std::string& path) {
        SDL_Surface* decoded = IMG_Load(path.c_str());
        if (!decoded) return nullptr;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        return argb;
    }
    static bool allOpaque(SDL_Surface* s) {
        for (Uint32 p : pixelsOf(s))
            if (p >> 24 != 0xFF) return false;
        return true;
    }
};

TEST_F(ImageDecode, every_png_layout_gives_the_pixels_of_sdl_image_and_only_the_art_layouts_are_read_here) {
    struct Case {
        PngLayout layout;
        bool taken;
    };
    const Case cases[] = {
        {{"rgba", PNG_COLOR_TYPE_RGBA, 8}, true},
        {{"rgb", PNG_COLOR_TYPE_RGB, 8}, true},
        {{"rgb-gamma", PNG_COLOR_TYPE_RGB, 8, false, false, 256, true}, true},
        {{"palette", PNG_COLOR_TYPE_PALETTE, 8}, true},
        {{"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false, 16}, true},
        {{"palette-past-entries", PNG_COLOR_TYPE_PALETTE, 8, false, false, 5}, false},
        {{"palette-transparent", PNG_COLOR_TYPE_PALETTE, 8, false, true}, false},
        {{"rgb-keyed", PNG_COLOR_TYPE_RGB, 8, false, true}, false},
        {{"grey", PNG_COLOR_TYPE_GRAY, 8}, false},
        {{"grey2", PNG_COLOR_TYPE_GRAY, 2}, false},
        {{"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8}, false},
        {{"rgba16", PNG_COLOR_TYPE_RGBA, 16}, false},
        {{"rgb16", PNG_COLOR_TYPE_RGB, 16}, false},
        {{"rgba-interlaced", PNG_COLOR_TYPE_RGBA, 8, true}, false},
    };
    render::renderOffscreen();  // the renderer large images are decoded into
    // Small ones are decoded at once; large ones on a worker, into the texture made for them.
    for (const auto& [w, h] : {std::pair{40, 30}, {200, 150}}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.layout.name) + "-" + std::to_string(w) + ".png";
            SCOPED_TRACE(name);
            const std::string path = (dir / "assets" / name).string();
            ASSERT_TRUE(writePng(path, c.layout, w, h));
            SDL_Surface* want = plainDecode(path);
            ASSERT_TRUE(want);
            CountingSink sink;
            const auto own = render::decode::decodeArgb(path, sink);
            EXPECT_EQ(own.outcome == render::decode::Outcome::Decoded, c.taken);

            render::clearImageCache();
            auto asset = render::loadImage(path);
            ASSERT_TRUE(asset);
            auto img = display::newImageRect(nullptr, asset, w, h);
            img->x = 375, img->y = 667;
            const auto drawn = pixelsOf(render::renderOffscreen());
            img->removeSelf();
            SDL_Surface* got = asset->pixels();
            ASSERT_TRUE(got);
            EXPECT_EQ(differing(pixelsOf(got), pixelsOf(want)), 0);
            EXPECT_EQ(asset->opaque, allOpaque(want));
            auto plain = display::newImageRect(nullptr, render::adoptSurface(want, "plain"), w, h);
            plain->x = 375, plain->y = 667;
            EXPECT_EQ(differing(drawn, pixelsOf(render::renderOffscreen())), 0);
            plain->removeSelf();
        }
    }
}

// A file damaged past its header (a download cut short, a broken chunk after the pixels) gives
// what SDL_image gives for it: nothing.
TEST_F(ImageDecode, a_damaged_png_is_left_to_the_general_path) {
    const PngLayout rgba{"rgba", PNG_COLOR_TYPE_RGBA, 8};
    struct Damage {
        const char* name;
        int w, h;
        bool cutInHalf;  // else the last chunk's checksum is broken
    };
    for (const Damage& d : {Damage{"cut-small", 40, 30, true}, Damage{"cut-large", 200, 150, true},
                            Damage{"end-broken", 200, 150, false}}) {
        SCOPED_TRACE(d.name);
        const auto file = dir / "assets" / (std::string(d.name) + ".png");
        ASSERT_TRUE(writePng(file.string(), rgba, d.w, d.h));
        const auto size = std::filesystem::file_size(file);
        if (d.cutInHalf) {
            std::filesystem::resize_file(file, size / 2);
        } else {
            std::FILE* f = std::fopen(file.c_str(), "r+b");
            ASSERT_TRUE(f);
            std::fseek(f, static_cast<long>(size) - 2, SEEK_SET);  // in the end chunk's checksum
            std::fputc(0x5A, f);
            std::fclose(f);
        }
        SDL_Surface* want = plainDecode(file.string());
        CountingSink sink;
        EXPECT_EQ(render::decode::decodeArgb(file.string(), sink).outcome, render::decode::Outcome::Failed);
        render::clearImageCache();
        auto asset = render::loadImage(file.string());
        SDL_Surface* got = asset ? asset->pixels() : nullptr;
        ASSERT_EQ(got != nullptr, want != nullptr);
        if (want) EXPECT_EQ(differing(pixelsOf(got), pixelsOf(want)), 0);
        SDL_FreeSurface(want);
    }
}

}  // namespace
