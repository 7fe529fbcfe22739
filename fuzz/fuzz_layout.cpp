// Fuzz target: the layout loader on the headless engine. A layout that cannot be built must
// fail with a kit error and leave the stage as it was; one that builds is shown, animated and
// taken down again.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/DisplayObject.h"
#include "ui/loader.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInput = "assets/json/fuzz/in.json";

// A private resource folder: one image, one layout to include, and the input file.
struct Resources {
    fs::path root = fs::temp_directory_path() / ("fuzz-layout-" + std::to_string(::getpid()));
    Resources() {
        fs::remove_all(root);
        fs::create_directories(root / "assets/json/fuzz");
        fs::create_directories(root / "assets/image");
        engine::backend::initHeadless();
        engine::paths::setResourceRoot(root.string());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0xFF8060C0u);
        IMG_SavePNG(s, (root / "assets/image/a.png").c_str());
        SDL_FreeSurface(s);
        std::ofstream(root / "assets/json/fuzz/part.json")
            << R"({"Root": {"Children": [{"Class": "Image", "Name": "imgPart", "Path": "assets/image/a.png"}]}})";
    }
    ~Resources() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Resources resources;
    std::ofstream(resources.root / kInput, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Forgets the stage, the timers and the decoded files of the previous input.
    engine::loop::resetForTests();
    const auto stage = engine::stage();
    const int before = stage->numChildren();
    try {
        auto root = ui::load(kInput);
        if (root->parent() != stage.get()) __builtin_trap();
        try {
            root->need("imgBg");
        } catch (const ui::KitError&) {
        }
        root->showEffect();
        engine::loop::advance(250);
        root->removeSelf();
    } catch (const ui::KitError&) {
        if (stage->numChildren() != before) __builtin_trap();
    }
    engine::loop::resetForTests();
    return 0;
}
