/*
 * Turns loaded images and sheet frames into display objects that draw one source rectangle each.
 * ImageSheet converts a frame's rectangle to pixels, Image::showFrame() stores it with the trim
 * geometry, and drawnBounds() works out the area that drawSelf() fills and coverInternal()
 * reports. The factories at the end return null when the image or the frame cannot be had, and
 * otherwise place the new object in the given parent or the stage.
 */
#include "engine/display/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Draw.h"

namespace engine {

ImageSheet::ImageSheet(render::ImagePtr asset, SheetOptions options)
    : asset_(std::move(asset)), frames_(std::move(options.frames)) {
    // Frames are given in content units and scaled to pixels: an asset 2048 wide with
    // sheetContentWidth 1024 makes scaleX_ 2, so a frame at x = 10 starts at pixel 20.
    if (asset_ && options.sheetContentWidth > 0)
        scaleX_ = static_cast<double>(asset_->width) / options.sheetContentWidth;
    if (asset_ && options.sheetContentHeight > 0)
        scaleY_ = static_cast<double>(asset_->height) / options.sheetContentHeight;
}

// Positions count from 1. The pointer leads into frames_, so it is good only while the sheet
// lives.
const SheetFrame* ImageSheet::frame(int position) const {
    if (position < 1 || position > numFrames()) return nullptr;
    return &frames_[position - 1];
}

ImageSheet::Source ImageSheet::source(const SheetFrame& f) const {
    return {static_cast<int>(std::lround(f.x * scaleX_)), static_cast<int>(std::lround(f.y * scaleY_)),
            static_cast<int>(std::lround(f.width * scaleX_)),
            static_cast<int>(std::lround(f.height * scaleY_))};
}

Image::Image(render::ImagePtr asset, double w, double h) : asset_(std::move(asset)) {
    const int iw = asset_ ? asset_->width : 0, ih = asset_ ? asset_->height : 0;
    w_ = w > 0 ? w : iw;
    h_ = h > 0 ? h : ih;
    srcW_ = iw, srcH_ = ih;
    trimW_ = fullW_ = iw;
    trimH_ = fullH_ = ih;
}

Image::Image(SheetPtr sheet, int frame, double w, double h)
    : asset_(sheet ? sheet->asset() : nullptr), sheet_(std::move(sheet)) {
    // The frame's untrimmed size is set first, so a w or h of 0 keeps it.
    if (const SheetFrame* f = sheet_ ? sheet_->frame(frame) : nullptr) showFrame(*sheet_, *f, true);
    if (w > 0) w_ = w;
    if (h > 0) h_ = h;
}

void Image::showFrame(const ImageSheet& sheet, const SheetFrame& f, bool resize) {
    asset_ = sheet.asset();
    const auto s = sheet.source(f);
    srcX_ = s.x, srcY_ = s.y, srcW_ = s.w, srcH_ = s.h;
    const bool trimmed = f.sourceWidth > 0 && f.sourceHeight > 0;
    // Trim geometry in frame units (content points of the untrimmed frame).
    fullW_ = trimmed ? f.sourceWidth : f.width;
    fullH_ = trimmed ? f.sourceHeight : f.height;
    trimX_ = trimmed ? f.sourceX : 0;
    trimY_ = trimmed ? f.sourceY : 0;
    trimW_ = f.width;
    trimH_ = f.height;
    // Without resize the new frame is stretched into the present w_ and h_.
    if (resize) {
        w_ = fullW_;
        h_ = fullH_;
    }
}

std::uint64_t Image::drawStampInternal() const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(asset_.get());
    // Multiplying before each xor makes the order count, so the same numbers in other fields give
    // another stamp as a rule.
    for (double v : {double(srcX_), double(srcY_), double(srcW_), double(srcH_), trimX_, trimY_, trimW_,
                     trimH_, fullW_, fullH_})
        h = h * 1000003u ^ std::hash<double>{}(v);
    return h;
}

Bounds Image::drawnBounds() const {
    Bounds b;
    localBounds(b);
    // Trim geometry is in frame units and has to be scaled to the shown size. A frame with fullW_
    // 100, trimX_ 20 and trimW_ 60, shown at w_ = 200, fills from 40 to 160 past the left edge.
    // fullW_ and fullH_ must not be 0, which both callers check first.
    const double sx = w_ / fullW_, sy = h_ / fullH_;
    return {b.xMin + trimX_ * sx, b.yMin + trimY_ * sy, b.xMin + (trimX_ + trimW_) * sx,
            b.yMin + (trimY_ + trimH_) * sy};
}

void Image::drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const {
    if (!asset_ || srcW_ <= 0 || srcH_ <= 0 || fullW_ <= 0 || fullH_ <= 0) return;
    if (render::invisible(fillColor.a * alpha)) return;
    SDL_Texture* tex = asset_->texture(ctx.target, ctx.renderer);
    const SDL_Rect src{srcX_, srcY_, srcW_, srcH_};
    const SDL_Color c = render::toSdl(fillColor, alpha);
    render::drawTexture(ctx, tex, &src, m, drawnBounds(), c, c, blendMode, asset_->opaque);
}

bool Image::coverInternal(render::DrawContext& ctx, double alpha, Bounds& out) const {
    // Another blend mode or a tint alpha below 255 would let what lies beneath show through.
    if (!asset_ || srcW_ <= 0 || srcH_ <= 0 || fullW_ <= 0 || fullH_ <= 0 || blendMode != BlendMode::Normal ||
        render::toSdl(fillColor, alpha).a != 255)
        return false;
    // Only a texture already made: one still to come might fail and draw nothing.
    SDL_Texture* tex = asset_->textures.find(ctx.target);
    if (!tex) return false;
    const int source[4] = {srcX_, srcY_, srcW_, srcH_};
    // The answer is kept, and the texels are looked at again only when the asset or the source
    // rectangle has changed.
    if (coverAsset_ != asset_.get() || !std::equal(source, source + 4, coverSource_)) {
        coverAsset_ = asset_.get();
        std::copy(source, source + 4, coverSource_);
        coverOpaque_ = asset_->opaque || render::opaqueTexels(ctx, tex, {srcX_, srcY_, srcW_, srcH_});
    }
    if (!coverOpaque_) return false;
    // Trimmed margins draw nothing, so only the trimmed part counts as covered.
    out = drawnBounds();
    return true;
}

namespace display {

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x, double y, BaseDir base) {
    auto asset = render::loadImage(resolvePath(path, base));
    // Nothing is inserted when loading fails, so the tree gets no empty image.
    if (!asset) return nullptr;
    return place(parent, std::make_shared<Image>(std::move(asset)), x, y);
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h,
                                    BaseDir base) {
    auto asset = render::loadImage(resolvePath(path, base));
    if (!asset) return nullptr;
    return place(parent, std::make_shared<Image>(std::move(asset), w, h), 0, 0);
}

render::ImagePtr loadImage(const std::string& path, BaseDir base) {
    return render::loadImage(resolvePath(path, base));
}

std::shared_ptr<Image> newImageRect(Group* parent, const render::ImagePtr& asset, double w, double h) {
    if (!asset) return nullptr;
    return place(parent, std::make_shared<Image>(asset, w, h), 0, 0);
}

std::shared_ptr<Image> newImage(Group* parent, const SheetPtr& sheet, int frame) {
    return newImageRect(parent, sheet, frame, 0, 0);
}

std::shared_ptr<Image> newImageRect(Group* parent, const SheetPtr& sheet, int frame, double w, double h) {
    // Checked here because the Image constructor accepts a bad position and would build an image
    // with no frame shown.
    if (!sheet || !sheet->frame(frame)) return nullptr;
    return place(parent, std::make_shared<Image>(sheet, frame, w, h), 0, 0);
}

SheetPtr newImageSheet(const std::string& path, SheetOptions options, BaseDir base) {
    // A sheet without frames is refused before the image is loaded.
    if (options.frames.empty()) return nullptr;
    auto asset = render::loadImage(resolvePath(path, base));
    if (!asset) return nullptr;
    return std::make_shared<ImageSheet>(std::move(asset), std::move(options));
}

}  // namespace display
}  // namespace engine
