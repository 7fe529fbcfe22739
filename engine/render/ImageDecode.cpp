/*
 * Picks a decoder by a file's first bytes and turns the image into 32-bit pixel rows. decodeArgb
 * opens and rewinds the file; the PNG or JPEG decoder then checks the header, opens the sink once
 * and fills its rows from the top down. Both libraries leave on an error by longjmp to the
 * decoder's own setjmp, and whether the sink was open by then decides between NotTaken and Failed.
 * Loading and saving through SDL_image stand apart and bind that library at run time.
 */
#include "engine/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/system/SharedLib.h"

namespace engine::render::decode {
namespace {

#define RENDER_IMAGE_FUNCTIONS(X) X(IMG_, Load) X(IMG_, SavePNG)
ENGINE_SHARED_LIBRARY(ImageApi, RENDER_IMAGE_FUNCTIONS, img, imageLib, "libSDL2_image-2.0.so.0")

bool imageLibReady() {
    if (imageLib().wait()) return true;
    // The loader's message becomes SDL's error, where callers look after a null or false; "%s"
    // keeps a percent sign in it from being read as a format.
    SDL_SetError("%s", imageLib().error().c_str());
    return false;
}

// Beyond these the general path decides (as the size read from a PNG header does).
constexpr std::uint32_t kMaxSide = 8192;
// 33,554,432 pixels: 8192 x 4096 just fits, 8192 x 8192 does not, though both sides are in range.
constexpr std::uint64_t kMaxPixels = 32u << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng requires that an error handler never returns, so this jumps to the setjmp in decodePng.
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// 8-bit RGB and RGBA, and full palettes (an entry for every index its bit depth can hold, so no
// index reads past it) without a transparency chunk; not interlaced.
Result decodePng(std::FILE* file, RowSink& sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    // Volatile because it changes after setjmp and is read after a longjmp, when an ordinary local
    // could hold a stale value. `indices` is declared before setjmp too, so its destructor still
    // runs on the error return.
    volatile bool opened = false;
    std::vector<std::uint8_t> indices;
    std::uint32_t palette[256] = {};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {opened ? Outcome::Failed : Outcome::NotTaken, false};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    const bool paletted = colour == PNG_COLOR_TYPE_PALETTE;
    png_colorp entries = nullptr;
    int count = 0;
    if (paletted && !png_get_PLTE(png, info, &entries, &count)) count = 0;
    // A 4-bit palette needs 16 entries, for instance; one with 15 is refused.
    const bool taken = interlace == PNG_INTERLACE_NONE && !png_get_valid(png, info, PNG_INFO_tRNS) &&
                       (!paletted || count == 1 << depth) &&
                       (paletted || (depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGBA))) &&
                       w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && std::uint64_t{w} * h <= kMaxPixels;
    if (!taken) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    if (paletted) {
        // Red 0x12, green 0x34, blue 0x56 gives 0xFF123456, stored as the bytes 56 34 12 FF.
        for (int i = 0; i < count; ++i)
            palette[i] = 0xFF000000u | std::uint32_t{entries[i].red} << 16 | std::uint32_t{entries[i].green} << 8 |
                         entries[i].blue;
        // Spreads indices of 1, 2 or 4 bits to a byte each, so a row is w bytes and fits
        // `indices`.
        png_set_packing(png);
        indices.resize(w);
    } else {
        if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    png_read_update_info(png, info);
    // Checked once the transforms are applied, so a row read cannot overrun its buffer. The sink
    // is opened last, so every refusal leaves it without rows.
    if (png_get_rowbytes(png, info) != (paletted ? w : w * 4) || !sink.open(static_cast<int>(w), static_cast<int>(h))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    opened = true;
    // ANDed over the alpha bytes: a single 0x80 clears bits for good. RGB and palette images leave
    // it at 0xFF.
    std::uint8_t alpha = 0xFF;
    for (png_uint_32 y = 0; y < h; ++y) {
        std::uint8_t* out = sink.row(static_cast<int>(y));
        if (paletted) {
            png_read_row(png, indices.data(), nullptr);
            auto* px = reinterpret_cast<std::uint32_t*>(out);
            for (png_uint_32 x = 0; x < w; ++x) px[x] = palette[indices[x]];
        } else {
            png_read_row(png, out, nullptr);
            if (colour == PNG_COLOR_TYPE_RGBA)
                for (png_uint_32 x = 0; x < w; ++x) alpha &= out[x * 4 + 3];
        }
    }
    // A file damaged after its pixels fails here as it does on the general path.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return {Outcome::Decoded, alpha == 0xFF};
}

// `mgr` must stay first: error_exit casts libjpeg's pointer to it back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Colour (YCbCr) JPEGs: the decoder writes B, G, R, A itself, the same pixels as an RGB decode
// and its conversion. Grey, CMYK and RGB-coded files are not taken.
Result decodeJpeg(std::FILE* file, RowSink& sink) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
    errors.mgr.output_message = [](j_common_ptr) {};
    volatile bool opened = false;
    volatile bool done = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        if (info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr) {
            // libjpeg-turbo's extended format; it fills the alpha byte with 0xFF, hence the fixed
            // `true` for opaque below.
            info.out_color_space = JCS_EXT_BGRA;
            info.quantize_colors = FALSE;
            jpeg_start_decompress(&info);
            if (sink.open(static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
                opened = true;
                // jpeg_read_scanlines advances output_scanline, so the row is fetched before the
                // call.
                while (info.output_scanline < info.output_height) {
                    JSAMPROW row = sink.row(static_cast<int>(info.output_scanline));
                    jpeg_read_scanlines(&info, &row, 1);
                }
                jpeg_finish_decompress(&info);
                done = true;
            }
        }
    }
    // Reached on success, refusal and error alike; `done` is set only after the finish call, so an
    // error there still counts as Failed.
    jpeg_destroy_decompress(&info);
    if (done) return {Outcome::Decoded, true};
    return {opened ? Outcome::Failed : Outcome::NotTaken, false};
}

}  // namespace

Result decodeArgb(const std::string& path, RowSink& sink) {
    // Only on little-endian machines do the bytes B, G, R, A form an ARGB8888 pixel.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return {};
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return {};
    unsigned char magic[8] = {};
    const std::size_t n = std::fread(magic, 1, sizeof magic, file.get());
    // The decoders read the signature themselves, so they need the file from its start.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return {};
    if (n == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) return decodePng(file.get(), sink);
    if (n >= 2 && magic[0] == 0xFF && magic[1] == 0xD8) return decodeJpeg(file.get(), sink);
    return {};
}

// The surface keeps the pixel format SDL_image gave it, not necessarily ARGB8888.
SDL_Surface* loadGeneral(const std::string& path) {
    return imageLibReady() ? img.Load(path.c_str()) : nullptr;
}

bool savePng(SDL_Surface* surface, const std::string& path) {
    return imageLibReady() && img.SavePNG(surface, path.c_str()) == 0;
}

}  // namespace engine::render::decode
