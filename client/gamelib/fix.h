#pragma once
// Process-wide replacements of engine defaults that do not suit the game: wide-range random
// numbers seeded from the clock, images through the image cache, texts in the game's default
// colour. Game code makes its images and texts through these constructors.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"

namespace fix {

// Seeds the general generator from the clock (the last six digits of the epoch seconds,
// reversed) and discards three draws. Start-up calls it once.
void install();

// Seeds the general generator directly (tests).
void seed(std::uint32_t value);

// The three forms of the general random operation: a fraction in [0, 1); a whole number
// 1..n; a whole number m..n. Bounds beyond the signed 32-bit range go to randomForSpec.
double random();
std::int64_t random(std::int64_t n);
std::int64_t random(std::int64_t m, std::int64_t n);
std::int64_t randomForSpec(std::int64_t m, std::int64_t n);

// The image cache's part of the image constructor: returns an image drawn from a kept
// texture, or null after keeping the texture when the path is listed but not yet held (the
// image is then made the ordinary way). gImgCache::init installs gImgCache::throughCache;
// without a hook images are made the ordinary way.
using ImageCacheHook = std::function<std::shared_ptr<engine::Image>(const std::string& path)>;
void setImageCacheHook(ImageCacheHook hook);

// The patched image constructor. The image is positioned at (x, y) and inserted into parent
// (null = the stage). Null when the file is missing, and then nothing is inserted.
std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& file, double x = 0,
                                        double y = 0,
                                        engine::display::BaseDir base = engine::display::BaseDir::Resource);
inline std::shared_ptr<engine::Image> newImage(const std::string& file, double x = 0, double y = 0) {
    return newImage(nullptr, file, x, y);
}
std::shared_ptr<engine::Image> newImage(engine::Group* parent, const engine::SheetPtr& sheet, int frame,
                                        double x = 0, double y = 0);
// The same at a given size (the kept image is shown at that size too).
std::shared_ptr<engine::Image> newImageRect(engine::Group* parent, const std::string& file, double w,
                                            double h);

// The patched text constructor: every new text starts in the named colour "lightWhite".
std::shared_ptr<engine::Text> newText(const engine::TextOptions& options);

// The shared toast, wired by start-up (startup::wire).
void wireToast(std::function<void(const std::string&)> toast);

// The clipboard as the game uses it. In the simulator copying only says that it cannot copy
// there, and clearing does nothing.
void copyText(const std::string& text);
void clearClipboard();

}  // namespace fix
