// Cost of building kit trees: a layout from the decoded-file cache and a wrapped notice.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Paths.h"
#include "tools/common.h"
#include "ui/loader.h"
#include "ui/module/multiText.h"

namespace {

// Both benchmarks call this first, and the static flag lets only the first call do the work, so
// either can run alone or after the other. The process id in the folder name keeps runs going on
// at the same time from writing over each other's files.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::backend::initHeadless();
    const auto dir = std::filesystem::temp_directory_path() / ("kit_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/bench");
    // The layout and its image are named relative to this root, so both must be written below the
    // same folder.
    engine::paths::setResourceRoot(dir.string());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF806040u);
    IMG_SavePNG(s, (dir / "assets/bench/img.png").c_str());
    SDL_FreeSurface(s);
    std::string children;
    for (int i = 0; i < 40; ++i) {
        // A comma goes before every group but the first, which keeps the array valid JSON: 40
        // groups take 39 commas.
        if (i) children += ",";
        children += R"({"Class": "Group", "Name": "g)" + std::to_string(i) + R"(", "Children": [
            {"Class": "Image", "Name": "imgBg", "Path": "assets/bench/img.png", "Scale9Enable": true,
             "Size": {"x": 300, "y": 80}},
            {"Class": "Text", "Name": "txtName", "LabelText": "名称", "FontSize": 24, "OutlineEnabled": true},
            {"Class": "Button", "Name": "btn", "Default": {"Class": "Image", "Path": "assets/bench/img.png"},
             "Over": {"Class": "Image", "Path": "assets/bench/img.png"}, "LabelText": "领取"}]})";
    }
    // The temporary stream closes at the end of this statement, so the layout is fully on disk
    // before a benchmark loads it.
    std::ofstream(dir / "assets/bench/list.json") << R"({"Root": {"Children": [)" << children << "]}}";
}

// A list screen of 40 rows (nine-slice, outlined text, labelled button each).
void BM_LoadLayout(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        auto root = ui::load("assets/bench/list.json");
        // Runs inside the timed loop, so the figure covers taking the tree down as well as
        // building it.
        common::cleanGroups(root);
    }
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);

// A notice of about 200 characters wrapped into 440 points.
void BM_MultiText(benchmark::State& state) {
    setUp();
    std::string text;
    // Ten characters, twenty times over, make the 200.
    for (int i = 0; i < 20; ++i) text += "活动期间每日登录领取";
    for (auto _ : state) {
        auto notice = ui::newMultiText(
            {.texts = {text, ui::MultiTextEntry("元宝×100", {0.4, 1, 0.5, 1})}, .width = 440, .size = 26});
        common::cleanGroups(notice);
    }
}
BENCHMARK(BM_MultiText)->Unit(benchmark::kMillisecond);

}  // namespace
