#pragma once
// Images from files, image sheets (with trimmed frames) and images from a sheet frame.
#include <vector>

#include "engine/display/Factory.h"
#include "engine/render/Texture.h"

namespace engine {

// One frame of a sheet, in sheet pixels. A trimmed frame keeps only its visible part: the
// pixels (x, y, width, height) sit at (sourceX, sourceY) inside the untrimmed
// sourceWidth x sourceHeight frame. sourceWidth 0 = untrimmed.
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

struct SheetOptions {
    std::vector<SheetFrame> frames{};
    // Size the frames were laid out for; when the file is larger (high-resolution art) the
    // frame rectangles are scaled to it. 0 = the file's size.
    int sheetContentWidth = 0, sheetContentHeight = 0;
};

class ImageSheet {
  public:
    ImageSheet(render::ImagePtr asset, SheetOptions options);
    int numFrames() const { return static_cast<int>(frames_.size()); }
    // Frame at position 1..n, or null.
    const SheetFrame* frame(int position) const;
    const render::ImagePtr& asset() const { return asset_; }
    // Source rectangle of a frame in file pixels.
    struct Source {
        int x, y, w, h;
    };
    Source source(const SheetFrame& f) const;

  private:
    render::ImagePtr asset_;
    std::vector<SheetFrame> frames_;
    double scaleX_ = 1, scaleY_ = 1;
};
using SheetPtr = std::shared_ptr<ImageSheet>;

class Image : public DisplayObject {
  public:
    // The whole file at a given size (its own size when w, h are 0).
    explicit Image(render::ImagePtr asset, double w = 0, double h = 0);
    // A sheet frame (1..n) at a given size (its untrimmed size when w, h are 0).
    Image(SheetPtr sheet, int frame, double w = 0, double h = 0);
    const char* typeName() const override { return "image"; }

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }

    const render::ImagePtr& asset() const { return asset_; }
    const SheetPtr& sheet() const { return sheet_; }
    void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const override;
    std::uint64_t drawStampInternal() const override;
    bool coverInternal(render::DrawContext& ctx, double alpha, Bounds& out) const override;

  protected:
    Image() = default;
    // Shows a frame of `sheet`; keeps the object's size unless `resize`.
    void showFrame(const ImageSheet& sheet, const SheetFrame& f, bool resize);
    render::ImagePtr asset_;
    SheetPtr sheet_;
    double w_ = 0, h_ = 0;
    // Part of the file drawn, and where it sits inside the untrimmed frame (file pixels).
    int srcX_ = 0, srcY_ = 0, srcW_ = 0, srcH_ = 0;
    double trimX_ = 0, trimY_ = 0, trimW_ = 0, trimH_ = 0, fullW_ = 0, fullH_ = 0;

  private:
    // Bounds of what drawSelf draws, in local units.
    Bounds drawnBounds() const;
    // Whether the part of the file drawn is opaque, found once for the file and part shown.
    mutable const void* coverAsset_ = nullptr;
    mutable int coverSource_[4] = {0, 0, 0, 0};
    mutable bool coverOpaque_ = false;
};

namespace display {

// A file from the resource folder (or another base); null when missing or not an image.
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x = 0, double y = 0,
                                BaseDir base = BaseDir::Resource);
// A file shown at a given size.
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h,
                                    BaseDir base = BaseDir::Resource);
// Decodes a file and keeps it for as long as the caller holds it (kept textures); null when
// missing or not an image.
render::ImagePtr loadImage(const std::string& path, BaseDir base = BaseDir::Resource);
// A decoded image kept by the caller, shown at a given size (0 = its own).
std::shared_ptr<Image> newImageRect(Group* parent, const render::ImagePtr& asset, double w, double h);
std::shared_ptr<Image> newImage(Group* parent, const SheetPtr& sheet, int frame);
std::shared_ptr<Image> newImageRect(Group* parent, const SheetPtr& sheet, int frame, double w, double h);
// Null when the file is missing or the frame list is empty.
SheetPtr newImageSheet(const std::string& path, SheetOptions options, BaseDir base = BaseDir::Resource);

}  // namespace display
}  // namespace engine
