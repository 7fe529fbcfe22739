#pragma once
// Fixture for engine tests on the headless backend: a clean stage, input and clock per test,
// and a scratch resource folder for images the test writes itself.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"

namespace enginetest {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::backend::initHeadless();
        engine::loop::resetForTests();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("engine_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "assets");
        oldRoot = engine::paths::resourceRoot();
        engine::paths::setResourceRoot(dir.string());
    }
    void TearDown() override {
        engine::loop::resetForTests();
        engine::paths::setResourceRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }

    // Writes a w x h PNG under assets/, cut into `parts` vertical stripes of the given colours.
    void writeStripes(const std::string& name, int w, int h, std::initializer_list<Uint32> colours) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const int n = static_cast<int>(colours.size());
        int i = 0;
        for (Uint32 c : colours) {
            SDL_Rect r{w * i / n, 0, w * (i + 1) / n - w * i / n, h};
            SDL_FillRect(s, &r, c);
            ++i;
        }
        ASSERT_EQ(IMG_SavePNG(s, (dir / "assets" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // A PNG of random pixels under assets/ (every sampling difference shows on it); translucent
    // ones get random alpha too.
    void writeNoise(const std::string& name, int w, int h, bool opaque = true) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        std::mt19937 rng(static_cast<unsigned>(w * 31 + h));
        auto* p = static_cast<Uint32*>(s->pixels);
        for (int i = 0; i < w * h; ++i) p[i] = (opaque ? 0xFF000000u : (rng() & 0xFF000000u)) | (rng() & 0xFFFFFF);
        ASSERT_EQ(IMG_SavePNG(s, (dir / "assets" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // A 32-bit surface's pixels, row after row.
    static std::vector<Uint32> pixelsOf(SDL_Surface* s) {
        std::vector<Uint32> out(static_cast<size_t>(s->w) * s->h);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * s->w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w) * 4);
        return out;
    }

    // Pixels that differ (a size difference counts as that many).
    static long differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        long n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n + static_cast<long>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }

    std::filesystem::path dir;
    std::string oldRoot;
};

}  // namespace enginetest
