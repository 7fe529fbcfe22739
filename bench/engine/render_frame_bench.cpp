// Cost of one frame of a busy stage (2,000 images, 500 texts, every image on a running
// transition) drawn by the software renderer, next to the same work done by a bare SDL_Renderer
// loop: the same ARGB8888 textures, opaque ones copied without blending, turned ones as rotated
// copies. The difference is what the tree costs.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/time/Transition.h"

using namespace engine;

namespace {

constexpr int kImages = 2000;
constexpr int kTexts = 500;
constexpr int kTextures = 8;

struct Scene {
    std::filesystem::path dir;
    std::vector<std::string> files;
    std::vector<std::string> words;

    Scene() {
        // The resource root is pointed at a temporary directory, so that the relative names in
        // `files` can serve both display::newImage and, joined to `dir`, the bare loop. The
        // process id in its name keeps two runs at the same time from sharing files.
        backend::initHeadless();
        dir = std::filesystem::temp_directory_path() / ("render_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "assets");
        paths::setResourceRoot(dir.string());
        for (int i = 0; i < kTextures; ++i) {
            // Half the textures opaque, half with a translucent middle.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
            // The last texture's product, 8 * 0x203040 = 0x1018200, runs over into the alpha byte,
            // but the OR has all of those bits set already, so the fill stays opaque.
            SDL_FillRect(s, nullptr, 0xFF000000u | (0x203040u * (i + 1)));
            SDL_Rect inner{8, 8, 48, 48};
            // SDL_FillRect stores the colour without blending, so the alpha of 0x80 really lands
            // in the odd textures. BM_BareRendererFrame relies on this parity when it marks even
            // textures as opaque.
            SDL_FillRect(s, &inner, i % 2 ? 0x80FFFFFFu : 0xFFFFFFFFu);
            files.push_back("assets/tex" + std::to_string(i) + ".png");
            IMG_SavePNG(s, (dir / files.back()).c_str());
            SDL_FreeSurface(s);
        }
        words = {"银两", "粮草 12,345", "士兵", "第3关", "一千两黄金", "Lv.99"};
    }
    ~Scene() { std::filesystem::remove_all(dir); }

    // Positions and sizes as a busy list screen would have them; a few rotated or faded, each
    // image drifting back and forth by a point (so that an update has work to do).
    void build() {
        loop::resetForTests();
        // The fixed seed repeats the same layout on every build, so timings from different runs
        // describe the same stage.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> px(0, kContentWidth), py(0, kContentHeight);
        for (int i = 0; i < kImages; ++i) {
            auto img = display::newImage(nullptr, files[i % kTextures], px(rng), py(rng));
            // Of the 2000 images 200 are turned and 286 faded, 29 of them both (the multiples of
            // 70). The bare loop uses the same two conditions, so the mixes have to be changed
            // together.
            if (i % 10 == 0) img->rotation = 30;
            if (i % 7 == 0) img->alpha = 0.6;
            transition::to(img, {.props = {{"x", img->x + 1}}, .time = 1000, .iterations = 0});
        }
        for (int i = 0; i < kTexts; ++i)
            display::newText({.text = words[i % words.size()], .x = px(rng), .y = py(rng), .fontSize = 22});
    }
};

// Built on the first call, so the backend and the texture files exist only once a benchmark asks
// for them; later benchmarks share them, and the directory is removed when the process exits.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_DisplayTreeFrame(benchmark::State& state) {
    scene().build();
    render::renderOffscreen();  // uploads textures and text once
    for (auto _ : state) {
        // Both the update and the drawing are timed here. BM_UpdateOnly builds the same stage and
        // times the advance alone, so the drawing share is the difference; mind that it reports
        // microseconds, not milliseconds.
        loop::advance(loop::kFrameMs);
        benchmark::DoNotOptimize(render::renderOffscreen());
    }
    loop::resetForTests();
}
BENCHMARK(BM_DisplayTreeFrame)->Unit(benchmark::kMillisecond);

// Greyed icons and a blurred backdrop: after the first frame they are drawn from kept pixels.
void BM_FilteredLeavesFrame(benchmark::State& state) {
    // Fetched before anything is created, because the constructor sets up the backend and the
    // resource root that the images below need.
    auto& sc = scene();
    loop::resetForTests();
    auto backdrop = display::newImageRect(nullptr, sc.files[0], kContentWidth, kContentHeight);
    backdrop->x = kContentWidth / 2;
    backdrop->y = kContentHeight / 2;
    backdrop->effect = "filter.blur";
    backdrop->blurSize = 20;
    // Ten columns 70 apart and ten rows 110 apart: icon 0 is at (40, 100), icon 99 at (670, 1090).
    // No transitions are started, so the filtered images stay unchanged from frame to frame.
    for (int i = 0; i < 100; ++i) {
        auto icon =
            display::newImage(nullptr, sc.files[i % kTextures], 40 + (i % 10) * 70, 100 + (i / 10) * 110);
        icon->effect = "filter.grayscale";
    }
    // The first frame, which has to compute the filters, is kept out of the timing.
    render::renderOffscreen();
    for (auto _ : state) {
        loop::advance(loop::kFrameMs);
        benchmark::DoNotOptimize(render::renderOffscreen());
    }
    loop::resetForTests();
}
BENCHMARK(BM_FilteredLeavesFrame)->Unit(benchmark::kMillisecond);

void BM_UpdateOnly(benchmark::State& state) {
    scene().build();
    for (auto _ : state) loop::advance(loop::kFrameMs);
    loop::resetForTests();
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_BareRendererFrame(benchmark::State& state) {
    auto& sc = scene();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (const auto& f : sc.files) {
        SDL_Surface* decoded = IMG_Load((sc.dir / f).c_str());
        SDL_Surface* s = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        // Textures belong to the renderer that made them, so these are created from `r` and cannot
        // be borrowed from the engine's renderer.
        textures.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_FreeSurface(s);
        SDL_FreeSurface(decoded);
    }
    // Same point size as the texts in Scene::build, so the word textures are of comparable size.
    TTF_Font* font = display::openFont("", 22);
    std::vector<SDL_Texture*> words;
    for (const auto& w : sc.words) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, w.c_str(), {255, 255, 255, 255});
        words.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_FreeSurface(s);
    }
    // Everything a copy needs is worked out before timing, so the loop measures SDL's drawing and
    // not layout.
    struct Item {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        Uint8 alpha;
        bool opaque;
    };
    std::vector<Item> items;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(0, 750), py(0, 1334);
    for (int i = 0; i < kImages; ++i) {
        const float x = static_cast<float>(px(rng)), y = static_cast<float>(py(rng));
        // The random point is the image's centre: x = 100 gives a left edge of 68 and, at 64 wide,
        // a right edge of 132. The alpha 153 is 0.6 * 255, matching the faded images of
        // Scene::build.
        items.push_back({textures[i % kTextures],
                         {x - 32, y - 32, 64, 64},
                         i % 10 == 0 ? 30.0 : 0.0,
                         static_cast<Uint8>(i % 7 == 0 ? 153 : 255),
                         i % kTextures % 2 == 0});
    }
    for (int i = 0; i < kTexts; ++i) {
        SDL_Texture* t = words[i % words.size()];
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        const float x = static_cast<float>(px(rng)), y = static_cast<float>(py(rng));
        // Text is never marked opaque, since its blended glyph edges carry partial alpha.
        items.push_back(
            {t, {x - w / 2.0f, y - h / 2.0f, static_cast<float>(w), static_cast<float>(h)}, 0, 255, false});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& it : items) {
            // Alpha and blend mode are state of the texture, and each image texture is shared by
            // 250 items, so both must be set again before every copy or an item would inherit the
            // previous one's.
            SDL_SetTextureAlphaMod(it.tex, it.alpha);
            // Only an even texture that is neither faded nor turned skips blending: item 2 does,
            // while item 10 (turned) and item 14 (faded) use the same kind of texture and blend.
            SDL_SetTextureBlendMode(it.tex, it.opaque && it.alpha == 255 && it.angle == 0 ? SDL_BLENDMODE_NONE
                                                                                          : SDL_BLENDMODE_BLEND);
            if (it.angle != 0)
                SDL_RenderCopyExF(r, it.tex, nullptr, &it.dst, it.angle, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(r, it.tex, nullptr, &it.dst);
        }
        // SDL may queue render commands; flushing makes the pixels get written inside the timed
        // iteration.
        SDL_RenderFlush(r);
        benchmark::DoNotOptimize(target->pixels);
    }
    // Destroying the renderer also frees its textures, so they are not released one by one. The
    // surface goes last because the software renderer draws into it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BareRendererFrame)->Unit(benchmark::kMillisecond);

}  // namespace
