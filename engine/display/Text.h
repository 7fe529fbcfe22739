#pragma once
// Text objects: one line, or a box that wraps (CJK per character, Latin at spaces), measured with
// the real font so that headless layout matches what is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Factory.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };

// The font every machine has (the Debian CJK font); also the fallback for a missing file.
inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kDefaultFont = "assets/pglh.ttf";
inline constexpr const char* kSystemFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct TextOptions {
    Group* parent = nullptr;  // null = the stage
    std::string text{};
    double x = 0, y = 0;
    double width = 0, height = 0;  // box; width 0 = one line, height 0 = as tall as the text
    std::string font{};            // "" = kDefaultFont, kSystemFont, or a resource path
    double fontSize = 24;
    TextAlign align = TextAlign::Left;
};

// What a text's look is made of apart from its colours: the wrapped lines and the glyphs
// drawn once in white. Several texts may share one (outline and shadow copies).
struct TextLayout {
    std::string text, font;
    double fontSize = 24;
    TextAlign align = TextAlign::Left;
    double boxW = 0, boxH = 0;
    double measuredW = 0, measuredH = 0;
    int lineSkip = 0;
    std::vector<std::string> lines;
    std::vector<std::size_t> lineStarts;  // byte where each line starts in the text
    std::vector<int> lineWidths;
    bool validText = true;  // no replacement characters were needed
    std::uint64_t revision = 0;  // bumped on every change of what is drawn
    // The glyphs in white (colour comes from the vertex colours when drawn).
    SDL_Surface* canvas = nullptr;
    double canvasScale = 1;      // target pixels per point the canvas was made for
    // Points the canvas holds beyond the box (wide, high): a font opened at another scale may
    // draw a line wider or taller than the box scaled.
    std::pair<double, double> canvasGrowth{0, 0};
    bool dirty = true;           // the canvas must be brought up to date
    std::size_t drawnLines = 0;  // leading lines still on the canvas as they are now
    render::TextureSlots texture;
    TextLayout() = default;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();
};

class Text : public DisplayObject {
  public:
    explicit Text(const TextOptions& options);
    const char* typeName() const override { return "text"; }

    const std::string& text() const { return layout_->text; }
    // A text that only grows at its end (a typewriter) lays out its last line alone.
    void setText(std::string text);
    double fontSize() const { return layout_->fontSize; }
    void setFontSize(double size);
    const std::string& font() const { return layout_->font; }
    void setFont(std::string font);
    TextAlign align() const { return layout_->align; }
    void setAlign(TextAlign align);
    // Box size; 0 width = one line, 0 height = as tall as the text.
    void setBoxSize(double w, double h);
    double boxWidth() const { return layout_->boxW; }
    double boxHeight() const { return layout_->boxH; }

    // Shows the layout of `source` from now on: text, font, size, box, alignment and glyphs
    // are one for both (a setter on either changes both); colours, place and the rest stay
    // each its own. Outline copies of a text cost one layout and one texture this way.
    void shareLayoutWith(const Text& source);
    bool sharesLayoutWith(const Text& other) const { return layout_ == other.layout_; }

    // The box where set, else the measured text.
    double width() const override { return layout_->boxW > 0 ? layout_->boxW : layout_->measuredW; }
    double height() const override { return layout_->boxH > 0 ? layout_->boxH : layout_->measuredH; }
    double measuredWidth() const { return layout_->measuredW; }
    double measuredHeight() const { return layout_->measuredH; }
    // Lines after wrapping.
    const std::vector<std::string>& lines() const { return layout_->lines; }

    void setFillColor(double r, double g, double b, double a = 1) override;
    // Top colour to bottom colour; a plain setFillColor removes it.
    void setFillGradient(const Color& top, const Color& bottom);
    bool hasGradient() const { return gradient_; }
    const Color& gradientBottom() const { return bottomColor_; }

    void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const override;
    std::uint64_t drawStampInternal() const override;

  private:
    // Lays the text out again from line `first` on (0: all of it).
    void relayout(std::size_t first = 0);
    void changed();  // something other than the lines changed what is drawn
    TTF_Font* ttf() const;

    std::shared_ptr<TextLayout> layout_;
    bool gradient_ = false;
    Color bottomColor_;
    std::uint64_t revision_ = 0;  // this object's own look (fill, gradient)
};

namespace display {
std::shared_ptr<Text> newText(const TextOptions& options);

// Fill colour every new text starts with (white unless the game sets its own).
void setDefaultTextFill(const Color& color);
// The font file a font name resolves to (missing files fall back to the system font).
std::string fontFile(const std::string& font);
// Opens (once) a font at a pixel size; null only when no font at all can be opened.
TTF_Font* openFont(const std::string& font, double size);
}  // namespace display

}  // namespace engine
