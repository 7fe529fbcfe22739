#pragma once
// Fixture for engine tests on the headless backend: a clean stage, input and clock per test,
// and a scratch resource folder for images the test writes itself.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

    std::filesystem::path dir;
    std::string oldRoot;
};

}  // namespace enginetest
