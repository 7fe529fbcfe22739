#include "kit_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "support/TestEnv.h"

#include <nlohmann/json.hpp>

namespace kittest {

namespace fs = std::filesystem;

namespace {

// Asks pixel(x, y) for the colour of every pixel and saves the result. Channels must lie between 0
// and 1; they are cut rather than rounded, so 0.5 becomes 127. A JPEG stores no alpha.
template <class Pixel>
void writeSurface(const std::string& full, int w, int h, Pixel pixel, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color c = pixel(x, y);
            // The pitch is in bytes and may include padding, so the row step in 32-bit pixels is
            // pitch / 4 and not w.
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, Uint8(c.r * 255), Uint8(c.g * 255),
                                                     Uint8(c.b * 255), Uint8(c.a * 255));
        }
    fs::create_directories(fs::path(full).parent_path());
    if (jpeg)
        IMG_SaveJPG(s, full.c_str(), 95);
    else
        IMG_SavePNG(s, full.c_str());
    SDL_FreeSurface(s);
}

}  // namespace

// The lambda runs once per process, and later calls return the same string.
const std::string& KitTest::root() {
    static const std::string dir = [] {
        // The process id keeps test processes that run side by side apart, and clearing the folder
        // first drops what an earlier process with the same id may have left.
        auto d = fs::temp_directory_path() / ("kit_tests_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "assets");
        // A link and not a copy, so tests read the project's current layouts. Writing below
        // assets/json would change the project's own files.
        fs::create_directory_symlink(fs::path(testsupport::sourceDir()) / "assets" / "json",
                                     d / "assets" / "json");
        // The art of the kit's layouts and dialogs, drawn from their manifests as plain fills (the
        // other manifests are left out: drawing them would slow every test process); masks are
        // white left of the centre line and black right, with a black border.
        for (const char* manifest : {"manifest.json", "kit.json"}) {
            std::ifstream in(fs::path(testsupport::sourceDir()) / "assets" / "art" / manifest);
            // With exceptions off, a missing or malformed manifest parses to a discarded value,
            // which is no object, so it is skipped.
            const auto entries = nlohmann::json::parse(in, nullptr, false);
            if (!entries.is_object()) continue;
            for (const auto& e : entries.value("entries", nlohmann::json::array())) {
                const std::string path = e.value("path", "");
                const int w = e.value("width", 0), h = e.value("height", 0);
                if (path.empty() || w <= 0 || h <= 0) continue;
                const std::string full = (d / path).string();
                if (e.value("style", "") == "mask") {
                    writeSurface(
                        full, w, h,
                        [w, h](int x, int y) {
                            const bool border = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                            return !border && x < w / 2 ? engine::Color{1, 1, 1, 1}
                                                        : engine::Color{0, 0, 0, 1};
                        },
                        path.ends_with(".jpg"));
                    continue;
                }
                const std::string hex = e.value("colour", "FFFFFF");
                // Reads two hex digits at an offset as 0 to 1, or gives 1 if the text is too
                // short. "FF8000" yields 1, 128 / 255 = 0.502 and 0. The text must have no leading
                // #, on which stoi would throw.
                auto channel = [&hex](size_t at) {
                    return hex.size() >= at + 2 ? std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0 : 1.0;
                };
                const engine::Color c{channel(0), channel(2), channel(4), hex.size() >= 8 ? channel(6) : 1.0};
                writeSurface(
                    full, w, h, [c](int, int) { return c; }, path.ends_with(".jpg"));
            }
        }
        // The folder goes with the test process.
        static struct Remove {
            fs::path path;
            ~Remove() {
                // The error code overload keeps a failed removal from throwing out of a destructor
                // while the process exits.
                std::error_code ec;
                fs::remove_all(path, ec);
            }
        } remove{d};
        return d.string();
    }();
    return dir;
}

void KitTest::image(const std::string& path, int width, int height, engine::Color color) {
    const std::string full = root() + "/" + path;
    // The last argument selects PNG, whatever extension the path has.
    writeSurface(
        full, width, height, [color](int, int) { return color; }, false);
}

void KitTest::picture(const std::string& path, int width, int height,
                      const std::function<engine::Color(int x, int y)>& pixel) {
    writeSurface(root() + "/" + path, width, height, pixel, false);
}

void KitTest::file(const std::string& path, const std::string& content) {
    const std::string full = root() + "/" + path;
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << content;
}

// Builds the WAV in memory and writes it through file(). For 100 ms that is 800 samples, or 1600
// bytes of zeros after a 44 byte header. The product rate * ms is an int, so ms must stay below
// about 268 seconds.
void KitTest::sound(const std::string& path, int ms) {
    const int rate = 8000, samples = rate * ms / 1000;
    std::string wav = "RIFF";
    // WAV numbers are little-endian; writing them byte by byte makes the result independent of the
    // host's byte order.
    auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&wav](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out the first 8 bytes: 36 bytes of header remain, plus the data, so
    // 1636 for 100 ms.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // Length of the PCM format block that follows, up to the "data" tag.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // 16-bit mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    wav += std::string(static_cast<size_t>(samples) * 2, '\0');
    file(path, wav);
}

std::vector<std::string> KitTest::played() {
    std::vector<std::string> paths;
    // Other kinds of audio record are passed over, and the order of the records is kept. SetUp
    // clears them, so nothing from an earlier test shows up.
    for (const auto& r : engine::audio::records())
        if (r.kind == engine::audio::Record::Kind::Play) paths.push_back(r.path);
    return paths;
}

void KitTest::SetUp() {
    engine::backend::initHeadless();
    engine::loop::resetForTests();
    // The first test of a process also pays for drawing the art here, through root().
    engine::paths::setResourceRoot(root());
    engine::audio::clearRecords();
}

void KitTest::TearDown() {
    engine::loop::resetForTests();
}

void KitTest::advance(double ms) {
    engine::loop::advance(ms);
}

}  // namespace kittest
