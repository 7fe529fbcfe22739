#pragma once
// Text objects: one line, or a box that wraps (CJK per character, Latin at spaces), measured with
// the real font so that headless layout matches what is drawn.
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

class Text : public DisplayObject {
  public:
    explicit Text(const TextOptions& options);
    ~Text() override;
    const char* typeName() const override { return "text"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    const std::string& font() const { return font_; }
    void setFont(std::string font);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align);
    // Box size; 0 width = one line, 0 height = as tall as the text.
    void setBoxSize(double w, double h);
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }

    // The box where set, else the measured text.
    double width() const override { return boxW_ > 0 ? boxW_ : measuredW_; }
    double height() const override { return boxH_ > 0 ? boxH_ : measuredH_; }
    double measuredWidth() const { return measuredW_; }
    double measuredHeight() const { return measuredH_; }
    // Lines after wrapping.
    const std::vector<std::string>& lines() const { return lines_; }

    void setFillColor(double r, double g, double b, double a = 1) override;
    // Top colour to bottom colour; a plain setFillColor removes it.
    void setFillGradient(const Color& top, const Color& bottom);
    bool hasGradient() const { return gradient_; }
    const Color& gradientBottom() const { return bottomColor_; }

    void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const override;
    std::uint64_t drawStampInternal() const override { return revision_; }

  private:
    void relayout();
    TTF_Font* ttf() const;

    std::string text_, font_;
    double fontSize_ = 24;
    TextAlign align_ = TextAlign::Left;
    double boxW_ = 0, boxH_ = 0;
    double measuredW_ = 0, measuredH_ = 0;
    int lineSkip_ = 0;
    std::vector<std::string> lines_;
    bool gradient_ = false;
    Color bottomColor_;
    // Glyphs in white; colour comes from the vertex colours when drawn.
    mutable SDL_Surface* canvas_ = nullptr;
    mutable double canvasScale_ = 1;  // target pixels per point the canvas was made for
    mutable bool dirty_ = true;
    std::uint64_t revision_ = 0;  // bumped on every change of what is drawn
    mutable render::TextureSlots texture_;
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
