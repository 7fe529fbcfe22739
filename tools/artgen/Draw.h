#pragma once
// Placeholder pictures and sounds for the art manifest.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace artgen {

struct Colour {
    Uint8 r = 128, g = 128, b = 128, a = 255;
};

// "RRGGBB" or "RRGGBBAA" ("#" allowed in front); false when it is neither.
bool parseColour(const std::string& text, Colour& out);
// A stable colour of its own for every path, so neighbouring placeholders differ.
Colour colourOf(const std::string& path);

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    std::string label;
};

class Painter {
  public:
    explicit Painter(const std::string& fontPath);  // labels are left out without a font
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A filled box with a darker border and a centred label.
    SDL_Surface* placeholder(int width, int height, Colour colour, const std::string& label);
    // An image mask: white left of the vertical centre line, black right of it, inside a black border.
    SDL_Surface* halfMask(int width, int height);
    // A transparent sheet with every frame drawn as a labelled placeholder in its rectangle.
    SDL_Surface* sheet(int width, int height, const std::vector<Frame>& frames, Colour colour);

  private:
    void drawBox(SDL_Surface* surface, const SDL_Rect& rect, Colour colour, const std::string& label);
    TTF_Font* fontFor(int pixelHeight);

    std::string fontPath_;
    std::vector<std::pair<int, TTF_Font*>> fonts_;
};

// Writes the picture as PNG, or as JPEG when the path ends in ".jpg"/".jpeg". False on failure.
bool savePicture(SDL_Surface* surface, const std::string& path);

// A short tone as 16-bit mono WAV data (whatever the file's extension: players detect it by content).
bool saveTone(const std::string& path, int milliseconds, int hertz);

}  // namespace artgen
