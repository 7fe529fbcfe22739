// The build's resource folder: what the art manifest promises is there, at its size.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/TestEnv.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRes = fs::path(testsupport::buildDir()) / "res";

json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

struct Picture {
    int width = 0, height = 0;
    bool ok = false;
};

Picture pictureAt(const fs::path& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {};
    Picture p{s->w, s->h, true};
    SDL_FreeSurface(s);
    return p;
}

bool soundAt(const fs::path& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return false;
    SDL_FreeWAV(buf);
    return len > 0;
}

// Runs artgen with an argument vector; its exit status. Its error output goes to `errors` when
// given.
int runArtgen(const std::vector<std::string>& args, const std::string& errors = "") {
    std::vector<std::string> all = {testsupport::buildDir() + "/bin/artgen"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--font");
    all.push_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ArtResources, EveryManifestEntryIsBuiltAtItsSize) {
    const json manifest = readJson(fs::path(testsupport::sourceDir()) / "assets/art/manifest.json");
    ASSERT_FALSE(manifest["entries"].empty());
    for (const auto& entry : manifest["entries"]) {
        const std::string path = entry["path"];
        const fs::path file = kRes / path;
        ASSERT_TRUE(fs::exists(file)) << path;
        if (entry.contains("ms") || path.ends_with(".wav") || path.ends_with(".mp3")) {
            EXPECT_TRUE(soundAt(file)) << path;
        } else if (entry.contains("width")) {
            // Real art replaces a placeholder and keeps the size the screens rely on.
            const Picture p = pictureAt(file);
            ASSERT_TRUE(p.ok) << path << ": " << IMG_GetError();
            EXPECT_EQ(p.width, entry["width"]) << path;
            EXPECT_EQ(p.height, entry["height"]) << path;
        }
    }
}

TEST(ArtResources, DefaultFontRendersChinese) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((kRes / "assets/pglh.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "网络连接失败", &w, &h), 0);
    EXPECT_GT(w, 6 * 12);
    TTF_CloseFont(font);
    TTF_Quit();
}

class ArtgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("artgen-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(src() / "assets/art");
        fs::create_directories(src() / "assets/sheet/effect");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path src() const { return root_ / "src"; }
    fs::path out() const { return root_ / "out"; }
    void writeManifest(const json& entries) {
        std::ofstream(src() / "assets/art/manifest.json") << json{{"entries", entries}}.dump();
    }
    int run() {
        return runArtgen({"--manifest", (src() / "assets/art/manifest.json").string(), "--source",
                          src().string(), "--out", out().string()});
    }

    fs::path root_;
};

TEST_F(ArtgenTest, DrawsSheetsFromTheirDescriptors) {
    const json descriptor = {{"sheet",
                              {{"frames", json::array({{{"x", 0}, {"y", 0}, {"width", 40}, {"height", 30}},
                                                       {{"x", 40},
                                                        {"y", 0},
                                                        {"width", 40},
                                                        {"height", 30},
                                                        {"sourceX", 2},
                                                        {"sourceY", 1},
                                                        {"sourceWidth", 44},
                                                        {"sourceHeight", 32}}})},
                               {"sheetContentWidth", 80},
                               {"sheetContentHeight", 30}}},
                             {"frameIndex", {{"1", 1}, {"2", 2}}}};
    std::ofstream(src() / "assets/sheet/effect/boom.json") << descriptor.dump();
    writeManifest({{{"path", "assets/sheet/effect/boom.png"},
                    {"kind", "sheet"},
                    {"descriptor", "assets/sheet/effect/boom.json"}}});
    ASSERT_EQ(run(), 0);

    SDL_Surface* s = IMG_Load((out() / "assets/sheet/effect/boom.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 80);
    EXPECT_EQ(s->h, 30);
    SDL_FreeSurface(s);
    // The descriptor travels with the copied assets.
    EXPECT_TRUE(fs::exists(out() / "assets/sheet/effect/boom.json"));
    EXPECT_FALSE(fs::exists(out() / "assets/art/manifest.json"));
}

// A glow's frames drawn over a button carry no numbers when the sheet's label is "".
TEST_F(ArtgenTest, ASheetLabelledNothingDrawsItsFramesWithoutNames) {
    const json descriptor = {{"sheet",
                              {{"frames", json::array({{{"x", 0}, {"y", 0}, {"width", 120}, {"height", 120}}})},
                               {"sheetContentWidth", 120},
                               {"sheetContentHeight", 120}}}};
    std::ofstream(src() / "assets/sheet/effect/glow.json") << descriptor.dump();
    const json plain = {{"kind", "sheet"}, {"descriptor", "assets/sheet/effect/glow.json"}, {"colour", "C0C0C0"}};
    json named = plain, bare = plain;
    named["path"] = "assets/sheet/effect/named.png";
    bare["path"] = "assets/sheet/effect/bare.png";
    bare["label"] = "";
    writeManifest({named, bare});
    ASSERT_EQ(run(), 0);
    // Dark pixels inside the frame's border are its name's strokes.
    const auto darkInside = [&](const char* file) {
        SDL_Surface* loaded = IMG_Load((out() / "assets/sheet/effect" / file).c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return -1;
        int dark = 0;
        for (int y = 10; y < 110; ++y)
            for (int x = 10; x < 110; ++x) dark += static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4] < 100;
        SDL_FreeSurface(s);
        return dark;
    };
    EXPECT_GT(darkInside("named.png"), 20);
    EXPECT_EQ(darkInside("bare.png"), 0);
}

TEST_F(ArtgenTest, RealArtReplacesThePlaceholderAndEditsRedrawOnlyTheirEntry) {
    writeManifest({{{"path", "assets/image/a.png"}, {"width", 10}, {"height", 10}},
                   {{"path", "assets/image/b.png"}, {"width", 20}, {"height", 20}}});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(pictureAt(out() / "assets/image/a.png").width, 10);
    const auto bTime = fs::last_write_time(out() / "assets/image/b.png");

    // Real art for a.png, a new size for nothing else: b.png is left alone.
    fs::create_directories(src() / "assets/image");
    fs::copy_file(out() / "assets/image/b.png", src() / "assets/image/a.png");
    writeManifest({{{"path", "assets/image/a.png"}, {"width", 10}, {"height", 10}},
                   {{"path", "assets/image/b.png"}, {"width", 20}, {"height", 20}},
                   {{"path", "assets/music/x.mp3"}, {"ms", 50}}});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(pictureAt(out() / "assets/image/a.png").width, 20);  // the real file, copied
    EXPECT_EQ(fs::last_write_time(out() / "assets/image/b.png"), bTime);
    EXPECT_TRUE(soundAt(out() / "assets/music/x.mp3"));
}

// An image that two manifests define differently would be drawn wrongly wherever the other is
// meant: the build fails and names both. Defined alike, it is drawn once.
TEST_F(ArtgenTest, TwoManifestsDefiningAnImageDifferentlyFailTheBuildNamingBoth) {
    const json dark = {{"path", "assets/image/bg.png"}, {"width", 8}, {"height", 8}, {"colour", "2A1E16"}};
    json pale = dark;
    pale["colour"] = "F3E3C3";
    auto runBoth = [&](const json& second) {
        std::ofstream(src() / "assets/art/a.json") << json{{"entries", {dark}}}.dump();
        std::ofstream(src() / "assets/art/b.json") << json{{"entries", {second}}}.dump();
        return runArtgen({"--manifest", (src() / "assets/art").string(), "--source", src().string(), "--out",
                          out().string()},
                         (root_ / "errors.txt").string());
    };
    EXPECT_EQ(runBoth(dark), 0);
    EXPECT_NE(runBoth(pale), 0);
    std::ifstream in(root_ / "errors.txt");
    const std::string errors{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(errors.find("assets/image/bg.png"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("b.json"), std::string::npos) << errors;
}

TEST_F(ArtgenTest, BadEntriesFailTheBuildByName) {
    const std::vector<json> bad = {
        {{"path", "../outside.png"}, {"width", 4}, {"height", 4}},
        {{"path", "assets/image/nosize.png"}},
        {{"path", "assets/image/c.png"}, {"width", 4}, {"height", 4}, {"colour", "red"}},
        {{"path", "assets/sheet/x.png"}, {"kind", "sheet"}, {"descriptor", "assets/sheet/missing.json"}},
    };
    for (const auto& entry : bad) {
        writeManifest(json::array({entry}));
        EXPECT_NE(run(), 0) << entry.dump();
    }
    EXPECT_FALSE(fs::exists(root_ / "outside.png"));
}

}  // namespace
