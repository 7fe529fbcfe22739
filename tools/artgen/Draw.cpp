/*
 * Paints labelled boxes, sheets and masks into SDL surfaces, and writes pictures and tones to
 * files. The public drawing methods of Painter each make a new surface, which the caller must
 * free, and return null when SDL cannot create one. placeholder and sheet both paint through
 * drawBox, which takes its font from a cache that lives as long as the Painter.
 */
#include "tools/artgen/Draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>

namespace artgen {
namespace {
Uint32 mapped(SDL_Surface* s, Colour c) {
    return SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
}

// Halves each channel for the border (200 becomes 100) and makes it opaque, even around a
// translucent fill.
Colour darker(Colour c) {
    return {Uint8(c.r / 2), Uint8(c.g / 2), Uint8(c.b / 2), 255};
}

SDL_Surface* newSurface(int width, int height) {
    // Sizes of zero or less become 1, so callers must use the surface's own w and h rather than
    // what they asked for.
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                          SDL_PIXELFORMAT_RGBA32);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                                                 [](char a, char b) { return std::tolower(a) == b; });
}

void putLE(std::ofstream& out, std::uint32_t v, int bytes) {
    // Lowest byte first, as WAV wants it whatever the machine's byte order: 22050 is 0x5622 and
    // goes out as 22 56.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool parseColour(const std::string& text, Colour& out) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if ((hex.size() != 6 && hex.size() != 8) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    auto byte = [&](int i) { return static_cast<Uint8>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)); };
    out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : Uint8(255)};
    return true;
}

Colour colourOf(const std::string& path) {
    // Each channel takes seven bits from a different byte of the hash, which puts it between 96
    // and 223.
    const std::size_t h = std::hash<std::string>{}(path);
    // Mid-range channels keep labels readable in black.
    return {Uint8(96 + h % 128), Uint8(96 + (h >> 8) % 128), Uint8(96 + (h >> 16) % 128), 255};
}

Painter::Painter(const std::string& fontPath) : fontPath_(fontPath) {
    if (!TTF_WasInit()) TTF_Init();
}

Painter::~Painter() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

// Finds or opens the font for a height, clamped first so that all heights above 48 share one
// entry. The Painter keeps ownership. A failed open is not remembered and is tried again on the
// next call.
TTF_Font* Painter::fontFor(int pixelHeight) {
    if (fontPath_.empty()) return nullptr;
    const int size = std::clamp(pixelHeight, 8, 48);
    for (auto& [s, f] : fonts_)
        if (s == size) return f;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), size);
    if (font) fonts_.emplace_back(size, font);
    return font;
}

void Painter::drawBox(SDL_Surface* surface, const SDL_Rect& rect, Colour colour, const std::string& label) {
    SDL_FillRect(surface, &rect, mapped(surface, darker(colour)));
    // A 24th of the shorter side, from 1 to 4 pixels: a 96 x 48 box gets 2, which leaves 92 x 44
    // inside and asks for a 14 pixel font.
    const int border = std::clamp(std::min(rect.w, rect.h) / 24, 1, 4);
    SDL_Rect inner{rect.x + border, rect.y + border, rect.w - 2 * border, rect.h - 2 * border};
    if (inner.w > 0 && inner.h > 0) SDL_FillRect(surface, &inner, mapped(surface, colour));
    if (label.empty() || inner.w < 8 || inner.h < 8) return;

    TTF_Font* font = fontFor(std::min(inner.h / 3, 32));
    if (!font) return;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{0, 0, 0, 255});
    if (!text) return;
    // A label wider than its box is cut on both sides rather than shrunk to nothing.
    SDL_Rect src{std::max(0, (text->w - inner.w) / 2), 0, std::min(text->w, inner.w),
                 std::min(text->h, inner.h)};
    // Centres the visible part. A text 300 wide in an inner box of 100 has src.x = 100, so its
    // middle third is shown from the box's left edge.
    SDL_Rect dst{inner.x + (inner.w - src.w) / 2, inner.y + (inner.h - src.h) / 2, src.w, src.h};
    SDL_BlitSurface(text, &src, surface, &dst);
    SDL_FreeSurface(text);
}

SDL_Surface* Painter::placeholder(int width, int height, Colour colour, const std::string& label) {
    SDL_Surface* s = newSurface(width, height);
    if (s) drawBox(s, SDL_Rect{0, 0, s->w, s->h}, colour, label);
    return s;
}

SDL_Surface* Painter::halfMask(int width, int height) {
    SDL_Surface* s = newSurface(width, height);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, mapped(s, {0, 0, 0, 255}));
    const int border = std::max(2, std::min(s->w, s->h) / 32);
    // The width stops the white exactly at the centre line: at 64 x 64 the border is 2, and white
    // covers columns 2 to 31.
    SDL_Rect white{border, border, s->w / 2 - border, s->h - 2 * border};
    if (white.w > 0 && white.h > 0) SDL_FillRect(s, &white, mapped(s, {255, 255, 255, 255}));
    return s;
}

SDL_Surface* Painter::sheet(int width, int height, const std::vector<Frame>& frames, Colour colour) {
    SDL_Surface* s = newSurface(width, height);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, mapped(s, {0, 0, 0, 0}));
    for (const auto& f : frames) {
        SDL_Rect rect{f.x, f.y, f.width, f.height};
        SDL_Rect clipped;
        SDL_Rect whole{0, 0, s->w, s->h};
        // Frames wholly outside the sheet, or empty, are skipped. Others are cut first, so border
        // and label fit the visible part; where frames overlap, the later one covers the earlier.
        if (SDL_IntersectRect(&rect, &whole, &clipped)) drawBox(s, clipped, colour, f.label);
    }
    return s;
}

bool savePicture(SDL_Surface* surface, const std::string& path) {
    // Accepts the null a Painter method may return, so its result can be passed straight in. The
    // surface is not freed here.
    if (!surface) return false;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return IMG_SaveJPG(surface, path.c_str(), 92) == 0;
    return IMG_SavePNG(surface, path.c_str()) == 0;
}

bool saveTone(const std::string& path, int milliseconds, int hertz) {
    constexpr int kRate = 22050;
    const int samples = std::max(1, kRate * milliseconds / 1000);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 ms gives 2205 samples, 4410 data bytes
    // and 4446 here.
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);         // format chunk size
    putLE(out, 1, 2);          // PCM
    putLE(out, 1, 2);          // mono
    putLE(out, kRate, 4);      // sample rate
    putLE(out, kRate * 2, 4);  // byte rate
    putLE(out, 2, 2);          // block align
    putLE(out, 16, 2);         // bits per sample
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        // Fade in and out over 5 ms so the tone does not click.
        const double edge = std::min({1.0, i / (kRate * 0.005), (samples - i) / (kRate * 0.005)});
        // Peaks at 0.3 of full scale, about 9830. The fade spans some 110 samples at each end, and
        // the first sample is 0.
        const double v = std::sin(2 * M_PI * hertz * i / kRate) * 0.3 * edge;
        putLE(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace artgen
