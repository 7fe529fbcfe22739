#pragma once
// Labels on placeholder pictures: fitted inside their area (one line, wrapped, or one character a
// row on narrow plates), at a readable size, in a colour chosen against what lies beneath.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

// The label font, opened once per drawing thread.
class Font {
  public:
    explicit Font(const std::string& path);  // no font: labels are measured as missing
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    cairo_font_face_t* face() const { return face_; }

  private:
    cairo_font_face_t* face_ = nullptr;
    void* library_ = nullptr;
    void* ftFace_ = nullptr;
};

// Frees what every Font opened; call once no Font and no canvas is left.
void closeFonts();

inline constexpr double kMinLabelSize = 14;  // pixels; smaller cannot be read on a phone

struct LabelStyle {
    double maxSize = 0;          // 0: as large as the area allows, up to 72
    double minSize = kMinLabelSize;
    bool wrap = true;            // two or three lines when that reads larger
    bool vertical = true;        // one character a row when the area is tall and narrow
    std::optional<Colour> colour;  // fixed colour (the manifest's "labelColour"); else chosen
    std::vector<Colour> prefer;  // colours tried first, in order, before the usual ones
    bool outline = false;        // always outlined (labels over pictures of any colour)
    double bold = 0.035;         // stroke of the glyphs' own colour, in font sizes
};

// A label as drawn: what the build-time check and the drawn-frame checks read.
struct Label {
    std::string text;
    Box box;                 // the inked lines
    Colour colour;           // of the glyphs
    Colour fill;             // mean of what lies beneath, before the label was drawn
    std::optional<Colour> outline;
    double size = 0;         // font size in pixels
    double contrast = 0;     // glyphs against the fill, or against the outline when outlined
    bool fits = true;
    std::string why;         // when it does not fit
};

Label drawLabel(Canvas& canvas, const Font& font, const std::string& text, const Box& area,
                const LabelStyle& style = {});

// Width of a text at a font size, in pixels.
double textWidth(const Font& font, const std::string& text, double size);

// Draws one line centred at (cx, baseline-free centre cy) in a colour, without fitting.
void drawText(Canvas& canvas, const Font& font, const std::string& text, double cx, double cy, double size,
              const Colour& colour, std::optional<Colour> outline = std::nullopt, double bold = 0.035);

std::vector<std::string> characters(const std::string& utf8);

}  // namespace artgen
