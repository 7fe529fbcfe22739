/*
 * Supplies the game's random numbers, images, texts and clipboard access on top of the engine.
 * Every draw comes from one shared generator, which install() seeds from the clock, so a call to
 * seed() affects all later draws. Images go through an optional cache hook before the engine loads
 * them, and are then positioned and inserted by one helper.
 */
#include "gamelib/fix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/system/System.h"
#include "engine/time/Clock.h"
#include "gamelib/gColor.h"

namespace fix {

namespace {

// Starts from a fixed seed, so draws made before install() or seed() repeat from run to run.
std::mt19937& generator() {
    static std::mt19937 gen(1);
    return gen;
}

ImageCacheHook& imageCacheHook() {
    static ImageCacheHook hook;
    return hook;
}

std::function<void(const std::string&)>& toastHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
bool in32(std::int64_t v) {
    return v >= kInt32Min && v <= kInt32Max;
}

// The platform's own operation, which only takes 32-bit bounds.
std::int64_t platformRandom(std::int64_t m, std::int64_t n) {
    // The distribution requires its lower bound first, so reversed bounds are swapped: 5 and 2
    // draw from 2 to 5.
    if (m > n) std::swap(m, n);
    return std::uniform_int_distribution<std::int64_t>(m, n)(generator());
}

}  // namespace

void install() {
    // Every text the engine makes, not only those made here, starts in the game's colour.
    if (const auto* white = gColor::getColor("lightWhite")) engine::display::setDefaultTextFill(*white);
    std::string digits = std::to_string(engine::clock::epochSeconds());
    // Reversing puts the fastest-changing digits first, where the cut to six keeps them:
    // 1700000123 gives 321000, and one second later 1700000124 gives 421000.
    std::reverse(digits.begin(), digits.end());
    seed(static_cast<std::uint32_t>(std::stoul(digits.substr(0, 6))));
    for (int i = 0; i < 3; ++i) random();
}

void seed(std::uint32_t value) {
    generator().seed(value);
}

double random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

// Both ends are included: random(6) gives 1 to 6.
std::int64_t random(std::int64_t n) {
    return random(1, n);
}

std::int64_t random(std::int64_t m, std::int64_t n) {
    if (!in32(m) || !in32(n)) return randomForSpec(m, n);
    return platformRandom(m, n);
}

// Draws from 1 to the number of values, then shifts: 10 and 12 give a span of 2, a draw of 1 to 3,
// and a result of 10 to 12. Reversed bounds give the same range, since 12 and 10 draw from -1 to 1
// and add 11. A count beyond 32 bits scales a fraction instead: for 0 and 5000000000, 0.5 gives
// 2500000000.
std::int64_t randomForSpec(std::int64_t m, std::int64_t n) {
    std::int64_t span = n - m;
    if (!in32(span + 1))
        return static_cast<std::int64_t>(std::llround(static_cast<double>(span) * random())) + m;
    return platformRandom(1, span + 1) + m - 1;
}

void setImageCacheHook(ImageCacheHook hook) {
    imageCacheHook() = std::move(hook);
}

void wireToast(std::function<void(const std::string&)> toast) {
    toastHook() = std::move(toast);
}

namespace {
// A null object passes through as null, so callers hand over a failed load unchecked.
template <class T>
std::shared_ptr<T> placed(engine::Group* parent, std::shared_ptr<T> object, double x, double y) {
    if (!object) return nullptr;
    object->x = x;
    object->y = y;
    // Like every engine constructor: without a parent the image goes on the stage.
    (parent ? parent : engine::stage().get())->insert(object);
    return object;
}
}  // namespace

std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& file, double x, double y,
                                        engine::display::BaseDir base) {
    std::shared_ptr<engine::Image> image;
    // The hook receives only the file name, so it is asked only for resource files; the same name
    // in another directory would be a different image. A null answer falls back to the engine.
    if (base == engine::display::BaseDir::Resource)
        if (const auto& cache = imageCacheHook()) image = cache(file);
    if (!image) image = engine::display::newImage(nullptr, file, 0, 0, base);
    return placed(parent, image, x, y);
}

std::shared_ptr<engine::Image> newImage(engine::Group* parent, const engine::SheetPtr& sheet, int frame,
                                        double x, double y) {
    if (!sheet) return nullptr;
    return placed(parent, engine::display::newImage(nullptr, sheet, frame), x, y);
}

std::shared_ptr<engine::Image> newImageRect(engine::Group* parent, const std::string& file, double w,
                                            double h) {
    std::shared_ptr<engine::Image> image;
    if (const auto& cache = imageCacheHook()) image = cache(file);
    if (image) {
        // An image from the cache hook was not asked for at this size, so it is resized here.
        image->setWidth(w);
        image->setHeight(h);
    } else {
        image = engine::display::newImageRect(nullptr, file, w, h);
    }
    return placed(parent, image, 0, 0);
}

std::shared_ptr<engine::Text> newText(const engine::TextOptions& options) {
    auto text = engine::display::newText(options);
    if (text) gColor::setColor(text.get(), "lightWhite");
    return text;
}

void copyText(const std::string& text) {
    // On the simulator nothing is copied; the player gets a toast if one has been wired.
    if (engine::system::isSimulator()) {
        if (const auto& toast = toastHook()) toast("用模拟器时无法复制");
        return;
    }
    engine::system::setClipboardText(text);
}

void clearClipboard() {
    if (!engine::system::isSimulator()) engine::system::clearClipboard();
}

}  // namespace fix
