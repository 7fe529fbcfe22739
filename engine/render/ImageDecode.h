#pragma once
// The client's own image files decoded straight into ARGB8888 (straight alpha: the bytes B, G, R,
// A on this machine) through the PNG and JPEG libraries, row by row into wherever the caller
// wants them (a surface, or a software texture's own pixels), the opacity noted on the way.
// Only the layouts the art is made of are taken (8-bit RGB, RGBA and opaque palette PNGs, not
// interlaced; colour JPEGs): for anything else, or a damaged file, the answer says so and the
// caller goes through SDL_image, so the pixels are always the ones SDL_image gives.
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace engine::render::decode {

// Where the rows go.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The image's size, before any row: false to give up (nothing is written then).
    virtual bool open(int width, int height) = 0;
    // Where row y (from 0, each once, in order) is written: width * 4 bytes.
    virtual std::uint8_t* row(int y) = 0;
};

enum class Outcome {
    Decoded,
    NotTaken,  // not a layout of ours (or the sink gave up): the sink got no rows
    Failed,    // damaged past its header: some rows may have been written
};

struct Result {
    Outcome outcome = Outcome::NotTaken;
    bool opaque = false;  // every pixel at full alpha (when decoded)
};

// A PNG or JPEG by its first bytes; NotTaken for any other file (or none).
Result decodeArgb(const std::string& path, RowSink& sink);

// SDL_image, for every other file and for writing PNGs. It is opened at run time, on first use:
// the libraries of its other formats (TIFF, WebP and theirs) are then no part of the start.
// Null or false with SDL's error set when the file (or the library) fails.
SDL_Surface* loadGeneral(const std::string& path);
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine::render::decode
