// The build's resource folder: what the art manifest promises is there, at its size.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "support/TestEnv.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The tests that read this folder look at the finished output of the build, so the art must have
// been built before they run.
const fs::path kRes = fs::path(testsupport::buildDir()) / "res";

// A missing or broken file makes the parser throw, which gtest reports as a failure of the running
// test.
json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

struct Picture {
    int width = 0, height = 0;
    bool ok = false;
};

// An unreadable file gives a zero size with `ok` false. SDL's error text is left in place for the
// caller to print.
Picture pictureAt(const fs::path& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {};
    Picture p{s->w, s->h, true};
    SDL_FreeSurface(s);
    return p;
}

// The format a sound file holds, as the mixer's decoders read it (MUS_NONE when none can).
Mix_MusicType soundFormat(const fs::path& path) {
    // SDL_mixer can load music only once its audio device is open, so this comes before the load
    // and any test may call the helper first.
    engine::audio::init(true);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return MUS_NONE;
    const Mix_MusicType type = Mix_GetMusicType(music);
    Mix_FreeMusic(music);
    return type;
}

// A name with neither of the two endings counts as WAV, so a manifest entry that has `ms` but
// another extension is expected to hold WAV data.
Mix_MusicType formatNamed(const std::string& path) {
    if (path.ends_with(".mp3")) return MUS_MP3;
    if (path.ends_with(".ogg")) return MUS_OGG;
    return MUS_WAV;
}

// A file that cannot be decoded gives MUS_NONE, which `formatNamed` does not return, so it fails
// here like a wrong format does.
bool soundAt(const fs::path& path) {
    return soundFormat(path) == formatNamed(path.string());
}

// Every entry of every manifest of the source tree.
std::vector<json> allEntries() {
    std::vector<json> out;
    // Only the folder itself is read, not its subfolders, and in no fixed order. A path defined in
    // two manifests appears twice in the result.
    for (const auto& f : fs::directory_iterator(fs::path(testsupport::sourceDir()) / "assets/art")) {
        if (f.path().extension() != ".json") continue;
        const json manifest = readJson(f.path());
        for (const auto& e : manifest["entries"]) out.push_back(e);
    }
    return out;
}

// Four bytes a pixel in the order red, green, blue, alpha, with no padding between rows. In a
// picture 150 wide, alpha(75, 75) reads byte (75 * 150 + 75) * 4 + 3 = 45303. Neither accessor
// checks its range, so tests assert the size before they read single pixels.
struct Pixels {
    int width = 0, height = 0;
    std::vector<Uint8> rgba;
    Uint8 alpha(int x, int y) const { return rgba[(y * width + x) * 4 + 3]; }
    const Uint8* at(int x, int y) const { return &rgba[(y * width + x) * 4]; }
};

// Gives empty pixels with a zero size when the file cannot be read or converted. RGBA32 names a
// byte order, not a packed integer, so the alpha is the fourth byte on any machine.
Pixels pixelsOf(const fs::path& path) {
    Pixels p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(size_t(s->w) * s->h * 4);
    // Rows are copied one by one because a surface's pitch may be larger than its width times
    // four.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&p.rgba[size_t(y) * s->w * 4], static_cast<const Uint8*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return p;
}

// Mean difference of two pictures of one size, 0 to 255 a channel.
double difference(const Pixels& a, const Pixels& b) {
    // Pictures of different sizes, or empty ones, count as the greatest difference, so two files
    // that failed to load do not pass as equal.
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / double(a.rgba.size());
}

// Runs artgen with an argument vector; its exit status. Its error output goes to `errors` when
// given.
int runArtgen(const std::vector<std::string>& args, const std::string& errors = "") {
    // Callers give only the arguments that vary. The program's path goes first and the font last,
    // so the system font named here must be installed for the tests that draw.
    std::vector<std::string> all = {testsupport::buildDir() + "/bin/artgen"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--font");
    all.push_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    return testsupport::runProgram(all, "", errors);
}

// Looks at the main manifest alone. A sound is judged by its format and a picture by its size,
// while an entry with neither `ms`, a sound ending nor a width has only to exist.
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

// Each sound holds the format its name says, so the mixer's decoder for that name reads it.
TEST(ArtResources, EverySoundIsInTheFormatItsNameSays) {
    int sounds = 0;
    for (const auto& entry : allEntries()) {
        const std::string path = entry["path"];
        if (!(path.ends_with(".wav") || path.ends_with(".mp3") || path.ends_with(".ogg"))) continue;
        ++sounds;
        EXPECT_EQ(soundFormat(kRes / path), formatNamed(path)) << path;
    }
    // Without a floor on the count the test would pass if the manifests gave no sounds at all.
    EXPECT_GT(sounds, 100);
}

// The tree passes the build's label check: every labelled picture was drawn with labels that read.
TEST(ArtResources, EveryLabelOfTheTreePassedTheCheck) {
    const json state = readJson(kRes / ".artgen-state.json");
    for (const auto& entry : allEntries()) {
        const std::string path = entry["path"];
        // Entries with no label text have nothing to check, and neither has a picture that the
        // source tree holds itself, since its file is copied rather than drawn.
        if (!entry.contains("label") || !entry["label"].is_string() || entry["label"] == "" ||
            fs::exists(fs::path(testsupport::sourceDir()) / path))
            continue;
        ASSERT_TRUE(state.contains(path)) << path;
        if (!state[path].contains("labels")) continue;  // families that draw no label (figures, buildings)
        for (const auto& label : state[path]["labels"]) {
            // Every label recorded for the picture must meet both limits, as one picture may carry
            // several.
            EXPECT_GE(label["contrast"].get<double>(), 4.5) << path;
            EXPECT_GE(label["size"].get<int>(), 14) << path;
        }
    }
}

TEST(ArtResources, DefaultFontRendersChinese) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((kRes / "assets/pglh.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "网络连接失败", &w, &h), 0);
    // Six characters must take more than 72 px, or 12 px each. At 24 points a full-width character
    // is about twice that, so the limit is loose.
    EXPECT_GT(w, 6 * 12);
    TTF_CloseFont(font);
    TTF_Quit();
}

// Gives each test a small source tree and an output folder of its own. A test writes descriptors
// or real art under `src()`, then the manifest, then calls `run()` and reads the results under
// `out()`. The output folder stays between runs of one test, which the rebuild test depends on.
class ArtgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders. What an earlier run may have left under the same name is cleared first.
        root_ = fs::temp_directory_path() / ("artgen-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // An ofstream does not create folders, so those the tests write into must exist
        // beforehand.
        fs::create_directories(src() / "assets/art");
        fs::create_directories(src() / "assets/sheet/effect");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path src() const { return root_ / "src"; }
    fs::path out() const { return root_ / "out"; }
    // Replaces the manifest of any earlier call. The stream is a temporary that closes at the end
    // of the statement, so the text is on disk before artgen starts.
    void writeManifest(const json& entries) {
        std::ofstream(src() / "assets/art/manifest.json") << json{{"entries", entries}}.dump();
    }
    // Returns artgen's exit status, where 0 means the whole manifest was built.
    int run() {
        return runArtgen({"--manifest", (src() / "assets/art/manifest.json").string(), "--source",
                          src().string(), "--out", out().string()});
    }

    fs::path root_;
};

TEST_F(ArtgenTest, DrawsSheetsFromTheirDescriptors) {
    // Two frames of 40 by 30 stand side by side, which fills the content size of 80 by 30. The
    // second also gives an offset and a larger source size, and these must not enlarge the sheet.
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
    // The entry has no width or height of its own, so the size checked below can come only from
    // the descriptor.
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
    // Manifests are input to the build and stay out of the resources.
    EXPECT_FALSE(fs::exists(out() / "assets/art/manifest.json"));
}

// Frames carry no names: a sheet draws the same pictures whatever its frames are called.
TEST_F(ArtgenTest, SheetsCarryNoFrameNames) {
    // Writes a one-frame descriptor and returns the manifest entry for it. Family, seed and size
    // are fixed, so the two sheets differ in nothing but their file name and the name of their
    // frame.
    auto sheetNamed = [&](const std::string& name, const std::string& file) {
        const json descriptor = {
            {"sheet",
             {{"frames", json::array({{{"x", 0}, {"y", 0}, {"width", 120}, {"height", 120}}})},
              {"sheetContentWidth", 120},
              {"sheetContentHeight", 120}}},
            {"frameIndex", {{name, 1}}}};
        std::ofstream(src() / "assets/sheet/effect" / (file + ".json")) << descriptor.dump();
        return json{{"path", "assets/sheet/effect/" + file + ".png"},
                    {"kind", "sheet"},
                    {"family", "sparkle"},
                    {"seed", 7},
                    {"descriptor", "assets/sheet/effect/" + file + ".json"}};
    };
    writeManifest({sheetNamed("1", "short"), sheetNamed("body/normal/18", "long")});
    ASSERT_EQ(run(), 0);
    const Pixels a = pixelsOf(out() / "assets/sheet/effect/short.png"), b = pixelsOf(out() / "assets/sheet/effect/long.png");
    // Checking the width first shows that a picture was drawn. The comparison after it is exact,
    // with no tolerance.
    ASSERT_EQ(a.width, 120);
    EXPECT_EQ(difference(a, b), 0);
}

// Light brightens what it lies over: never opaque, fading out to its edges, a lit frame clear in
// its middle (a glow over a shop icon leaves the icon to be seen).
TEST_F(ArtgenTest, LightIsTranslucentAndLeavesWhatItLightsVisible) {
    const json frame = {{"sheet",
                         {{"frames", json::array({{{"x", 0}, {"y", 0}, {"width", 150}, {"height", 150}}})},
                          {"sheetContentWidth", 150},
                          {"sheetContentHeight", 150}}}};
    std::ofstream(src() / "assets/sheet/effect/box_light.json") << frame.dump();
    // The colours come in two forms, six digits and eight. The eight-digit one ends in FF and its
    // light must still come out translucent.
    writeManifest({{{"path", "assets/image/light/light5.png"}, {"width", 200}, {"height", 200}, {"colour", "FFB0C8"}},
                   {{"path", "assets/image/mission/light.png"}, {"width", 60}, {"height", 60}, {"colour", "F0D060FF"}},
                   {{"path", "assets/sheet/effect/box_light.png"},
                    {"kind", "sheet"},
                    {"descriptor", "assets/sheet/effect/box_light.json"}}});
    ASSERT_EQ(run(), 0);
    for (const char* file : {"assets/image/light/light5.png", "assets/image/mission/light.png", "assets/sheet/effect/box_light.png"}) {
        const Pixels p = pixelsOf(out() / file);
        ASSERT_GT(p.width, 0) << file;
        // Counts the pixels with alpha above 235 of 255. A single one fails the picture.
        int opaque = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) opaque += p.alpha(x, y) > 235;
        EXPECT_EQ(opaque, 0) << file;
        EXPECT_LT(p.alpha(1, 1), 20) << file << ": a corner";
    }
    const Pixels box = pixelsOf(out() / "assets/sheet/effect/box_light.png");
    // The frame is 150 px each way, so (75, 75) is its centre. The limit of 80 is a little under a
    // third of full opacity.
    EXPECT_LT(box.alpha(75, 75), 80) << "the middle of a lit frame";
}

// A progress ring is a solid band round a clear middle: the icon it circles shows through, and an
// arc of it cut by a progress mask reads wherever it ends.
TEST_F(ArtgenTest, ARingIsASolidBandRoundAClearMiddle) {
    // The label is given as an empty string, so no text is expected in the middle that the checks
    // below want clear.
    writeManifest({{{"path", "assets/image/other/archive_ring.png"}, {"width", 150}, {"height", 150},
                    {"label", ""}, {"colour", "E8B030"}, {"family", "ring"}}});
    ASSERT_EQ(run(), 0);
    const Pixels p = pixelsOf(out() / "assets/image/other/archive_ring.png");
    ASSERT_EQ(p.width, 150);
    EXPECT_EQ(p.alpha(75, 75), 0) << "the middle";
    // This point is 35 px from the centre, well inside the band that is sampled at 68 px.
    EXPECT_EQ(p.alpha(75, 40), 0) << "inside the band";
    EXPECT_EQ(p.alpha(2, 2), 0) << "a corner";
    // Samples the band every 30 degrees at radius 68 round the centre (75, 75). For k = 0 the
    // point is (143, 75) and for k = 3 it is (75, 143). A gap at any of the twelve fails the test.
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * M_PI * k / 12;
        const int x = static_cast<int>(std::lround(75 + 68 * std::cos(a))), y = static_cast<int>(std::lround(75 + 68 * std::sin(a)));
        EXPECT_GT(p.alpha(x, y), 200) << "the band at " << k * 30 << " degrees";
    }
}

// A button looks pressable, and pressed it looks otherwise.
TEST_F(ArtgenTest, APressedButtonDiffersFromItsRest) {
    const json rest = {{"path", "assets/image/button/btnOk.png"}, {"width", 180}, {"height", 70}, {"colour", "B07020"}, {"label", "确定"}};
    // The copy changes only the path, so the `_over` ending is all that tells artgen to draw the
    // pressed look.
    json pressed = rest;
    pressed["path"] = "assets/image/button/btnOk_over.png";
    writeManifest({rest, pressed});
    ASSERT_EQ(run(), 0);
    // The mean runs over all four channels of every pixel, so the change must be a broad one: an
    // average of more than 8 steps of 255.
    EXPECT_GT(difference(pixelsOf(out() / "assets/image/button/btnOk.png"), pixelsOf(out() / "assets/image/button/btnOk_over.png")), 8);
}

// A child drawn in a picture the grown-ups' size stands shorter, feet where theirs are; a bubble's
// pointer narrows to its tip.
TEST_F(ArtgenTest, AChildStandsShorterAmongGrownUpsAndABubblePointsDown) {
    const json grown = {{"path", "assets/image/otherRole/home/4.png"}, {"width", 160}, {"height", 300}, {"who", "boy"}, {"label", ""}};
    // Both figures share size and subject. Only the path and the stature differ, so any difference
    // in height comes from the stature.
    json child = grown;
    child["path"] = "assets/image/otherRole/home/6.png";
    child["stature"] = 0.7;
    const json tail = {{"path", "assets/image/chat/chat10.png"}, {"family", "bubble"}, {"tail", 1}, {"width", 24}, {"height", 16}, {"colour", "FFFFFF"}};
    writeManifest({grown, child, tail});
    ASSERT_EQ(run(), 0);
    // The first and last rows anything is drawn on.
    const auto rows = [](const Pixels& p) {
        // Both stay -1 when nothing is drawn, which the ASSERT below catches for the grown-up.
        // Only alpha above 200 counts, so soft edges do not move the rows.
        int top = -1, bottom = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.alpha(x, y) > 200) {
                    // The scan goes downwards, so the first hit fixes the top, while the bottom is
                    // overwritten until the last row with a hit.
                    if (top < 0) top = y;
                    bottom = y;
                }
        return std::pair{top, bottom};
    };
    const auto [grownTop, grownFoot] = rows(pixelsOf(out() / "assets/image/otherRole/home/4.png"));
    const auto [childTop, childFoot] = rows(pixelsOf(out() / "assets/image/otherRole/home/6.png"));
    ASSERT_GE(grownTop, 0);
    // The head must be more than 60 px lower. A figure that filled all 300 px would lose 90 at a
    // stature of 0.7, which leaves room for margins.
    EXPECT_GT(childTop - grownTop, 300 * 0.2) << "the child's head is well below a grown-up's";
    EXPECT_NEAR(childFoot, grownFoot, 6) << "both stand on the picture's foot";

    const Pixels t = pixelsOf(out() / "assets/image/chat/chat10.png");
    ASSERT_EQ(t.width, 24);
    EXPECT_GT(t.alpha(12, 1), 200) << "the top joins the bubble across";
    EXPECT_GT(t.alpha(12, 12), 200) << "the tip";
    // The points lie near the left and right edges, two rows above the picture's end. A plain box
    // would be solid there.
    for (const auto& [x, y] : {std::pair{1, 14}, {22, 14}}) EXPECT_LT(t.alpha(x, y), 40) << "beside the tip, at " << x;
}

// A skeletal figure's atlas page holds each part where the atlas cuts it, drawn as what it is: the glow
// as light, the arrow solid, nothing over the whole page.
TEST_F(ArtgenTest, AnAtlasPageDrawsEachRegionByItsFamily) {
    // The page is split at x = 120, with the glow in the 120 by 120 square on the left and the
    // arrow in the 60 by 120 strip on the right. The loop below counts each side by itself, so one
    // region spilling over the other shows up.
    writeManifest({{{"path", "assets/bone/lvUp/skeleton.png"},
                    {"family", "atlas"},
                    {"width", 180},
                    {"height", 120},
                    {"label", "升"},
                    {"regions",
                     {{{"x", 0}, {"y", 0}, {"width", 120}, {"height", 120}, {"family", "glow"}, {"colour", "FFD860"}},
                      {{"x", 120}, {"y", 0}, {"width", 60}, {"height", 120}, {"family", "arrow"}, {"angle", -90}}}}}});
    ASSERT_EQ(run(), 0);
    const Pixels p = pixelsOf(out() / "assets/bone/lvUp/skeleton.png");
    ASSERT_EQ(p.width, 180);
    int glowOpaque = 0, glowLit = 0, arrowOpaque = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 180; ++x) {
            const int a = p.alpha(x, y);
            if (x < 120) {
                glowOpaque += a > 235;
                glowLit += a > 20;
            } else {
                arrowOpaque += a > 235;
            }
        }
    EXPECT_EQ(glowOpaque, 0) << "the glow is light";
    // The lit area must be more than an eighth of the region, 1800 of 14400 px. An empty page
    // would pass the opacity check above, and this one rules it out.
    EXPECT_GT(glowLit, 120 * 120 / 8) << "and it is there";
    // Again an eighth of the region, here 900 of 7200 px.
    EXPECT_GT(arrowOpaque, 60 * 120 / 8) << "the arrow is solid";
    // The points sit about 2 px inside the arrow's region, where a filled rectangle would be
    // opaque and a pointed shape is not.
    for (const auto& [x, y] : {std::pair{122, 118}, {178, 118}, {122, 2}})
        EXPECT_LT(p.alpha(x, y), 20) << "an arrow, not a box: corner " << x << "," << y;
}

// The city map draws each building it carries at the place given, as the building's own picture
// (whose silhouette the map screen pulses over it).
TEST_F(ArtgenTest, AMapDrawsTheBuildingsItCarriesWhereTheyStand) {
    const json building = {{"path", "assets/image/city/city/9.png"}, {"width", 120}, {"height", 100}, {"building", "palace"}};
    const json map = {{"path", "assets/image/city/bg/bg1.png"},
                      {"width", 600},
                      {"height", 400},
                      {"family", "cityMap"},
                      {"colour", "6E8A5A"},
                      {"buildings", {{{"picture", "assets/image/city/city/9.png"}, {"x", 300}, {"y", 200}}}}};
    writeManifest({building, map});
    ASSERT_EQ(run(), 0);
    const Pixels b = pixelsOf(out() / "assets/image/city/city/9.png"), m = pixelsOf(out() / "assets/image/city/bg/bg1.png");
    ASSERT_EQ(b.width, 120);
    ASSERT_EQ(m.width, 600);
    EXPECT_LT(b.alpha(0, 0), 10) << "a building is a shape, not a box";
    int opaque = 0, matching = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Only fully opaque pixels are compared, because a translucent edge is blended with
            // the ground of the map and has another colour there.
            if (b.alpha(x, y) < 255) continue;
            ++opaque;
            const Uint8* p = b.at(x, y);
            // The place given in the manifest is the building's centre. For a picture of 120 by
            // 100 at (300, 200) the top left corner is (300 - 60, 200 - 50) = (240, 150).
            const Uint8* q = m.at(240 + x, 150 + y);
            // The three colour differences may add up to 6, which allows for rounding when the
            // building is drawn into the map.
            matching += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 6;
        }
    // At least a third of the picture must be solid, over 4000 px. With no opaque pixels there
    // would be nothing to compare.
    EXPECT_GT(opaque, 120 * 100 / 3);
    EXPECT_GT(matching, opaque * 95 / 100);
}

// The build-time check: a label that does not read against its fill, or does not fit, fails the
// build naming the manifest, the entry and the figure; a label that reads passes.
TEST_F(ArtgenTest, TheBuildChecksEveryLabelForContrastAndFit) {
    // `named` lists pieces of text that must each appear in artgen's error output. It is empty for
    // the case that passes.
    struct Case {
        json entry;
        bool passes;
        std::vector<std::string> named;
    };
    // The first two cases are the same plate. The first leaves the label colour to artgen and
    // passes, and the second forces black on dark brown. In the third, ten characters at the least
    // size of 14 px need about 140 px in one row. On a plate 60 wide that means three rows of four
    // or fewer, some 42 px high against the 24 there are.
    const std::vector<Case> cases = {
        {{{"path", "assets/image/city/name/1.png"}, {"width", 90}, {"height", 44}, {"colour", "3A2416"}, {"label", "府邸"}},
         true, {}},
        {{{"path", "assets/image/city/name/1.png"},
          {"width", 90},
          {"height", 44},
          {"colour", "3A2416"},
          {"label", "府邸"},
          {"labelColour", "000000"}},
         false,
         {"manifest.json", "assets/image/city/name/1.png", "府邸", "contrast of 1.", "4.5 : 1"}},
        {{{"path", "assets/image/tip/tip1.png"}, {"width", 60}, {"height", 24}, {"colour", "3A2416"}, {"label", "一二三四五六七八九十"}},
         false,
         {"assets/image/tip/tip1.png", "does not fit", "14 px"}},
    };
    for (const auto& c : cases) {
        writeManifest(json::array({c.entry}));
        const int status = runArtgen({"--manifest", (src() / "assets/art/manifest.json").string(), "--source",
                                      src().string(), "--out", out().string()},
                                     (root_ / "errors.txt").string());
        std::ifstream in(root_ / "errors.txt");
        const std::string errors{std::istreambuf_iterator<char>(in), {}};
        // Compares success with what the case expects, so a build that wrongly passes is caught as
        // well as one that wrongly fails.
        EXPECT_EQ(status == 0, c.passes) << c.entry.dump() << "\n" << errors;
        for (const auto& part : c.named) EXPECT_NE(errors.find(part), std::string::npos) << part << " in " << errors;
    }
}

// Labels fit inside their picture at a readable size: a narrow name plate gets one character a
// row, a long title wraps rather than being cut.
TEST_F(ArtgenTest, LabelsFitTheirPlates) {
    // `vertical` says whether the label should be set one character a row, which the test reads
    // from the shape of the label's box.
    struct Case {
        int width, height;
        std::string label;
        bool vertical;
    };
    const std::vector<Case> cases = {{60, 190, "上官婉儿", true}, {300, 70, "清河县", false}, {120, 90, "文渊阁大学士", false}};
    json entries = json::array();
    for (size_t i = 0; i < cases.size(); ++i)
        entries.push_back({{"path", "assets/image/name/" + std::to_string(i) + ".png"},
                           {"width", cases[i].width},
                           {"height", cases[i].height},
                           {"colour", "F0D9A0"},
                           {"label", cases[i].label}});
    writeManifest(entries);
    ASSERT_EQ(run(), 0);
    const json state = readJson(out() / ".artgen-state.json");
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // The state file records for each path the labels drawn on it. The box is read as x, y,
        // width and height in the picture's own pixels.
        const json& label = state["assets/image/name/" + std::to_string(i) + ".png"]["labels"][0];
        const int x = label["box"][0], y = label["box"][1], w = label["box"][2], h = label["box"][3];
        EXPECT_GE(x, 0) << c.label;
        EXPECT_GE(y, 0) << c.label;
        EXPECT_LE(x + w, c.width) << c.label;
        EXPECT_LE(y + h, c.height) << c.label;
        EXPECT_GE(label["size"].get<int>(), 14) << c.label;
        // Four characters stacked in one column are about four times as high as wide, while a row
        // of three is wider than high. A box more than twice as high as wide therefore means a
        // column.
        EXPECT_EQ(h > w * 2, c.vertical) << c.label << " " << label.dump();
        EXPECT_GE(label["contrast"].get<double>(), 4.5) << c.label;
    }
}

TEST_F(ArtgenTest, RealArtReplacesThePlaceholderAndEditsRedrawOnlyTheirEntry) {
    writeManifest({{{"path", "assets/image/a.png"}, {"width", 10}, {"height", 10}},
                   {{"path", "assets/image/b.png"}, {"width", 20}, {"height", 20}}});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(pictureAt(out() / "assets/image/a.png").width, 10);
    // The file's time serves as proof of work: if the second run drew `b.png` again, it would
    // change.
    const auto bTime = fs::last_write_time(out() / "assets/image/b.png");

    // Real art for a.png, a new size for nothing else: b.png is left alone.
    fs::create_directories(src() / "assets/image");
    // The 20 px picture stands in as real art for `a.png`, whose entry still says 10. The width
    // read afterwards thus tells a copied file from a drawn one.
    fs::copy_file(out() / "assets/image/b.png", src() / "assets/image/a.png");
    // The entry for `b.png` is repeated unchanged, and a sound is added, so the second run has
    // something new to build while `b.png` must stay as it is.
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
    // Here `--manifest` gets the folder instead of a file, so artgen reads both manifests in one
    // run. The first keeps the dark entry in both calls, and only the second varies.
    auto runBoth = [&](const json& second) {
        std::ofstream(src() / "assets/art/a.json") << json{{"entries", {dark}}}.dump();
        std::ofstream(src() / "assets/art/b.json") << json{{"entries", {second}}}.dump();
        return runArtgen({"--manifest", (src() / "assets/art").string(), "--source", src().string(), "--out",
                          out().string()},
                         (root_ / "errors.txt").string());
    };
    // The run with equal definitions comes first and must succeed, which shows that the later
    // failure is due to the colour and not to the path being there twice.
    EXPECT_EQ(runBoth(dark), 0);
    EXPECT_NE(runBoth(pale), 0);
    std::ifstream in(root_ / "errors.txt");
    const std::string errors{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(errors.find("assets/image/bg.png"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("b.json"), std::string::npos) << errors;
}

TEST_F(ArtgenTest, BadEntriesFailTheBuildByName) {
    // In order: a path that leaves the output folder, a picture without a size, a colour that is
    // not in hex digits, and a sheet whose descriptor does not exist.
    const std::vector<json> bad = {
        {{"path", "../outside.png"}, {"width", 4}, {"height", 4}},
        {{"path", "assets/image/nosize.png"}},
        {{"path", "assets/image/c.png"}, {"width", 4}, {"height", 4}, {"colour", "red"}},
        {{"path", "assets/sheet/x.png"}, {"kind", "sheet"}, {"descriptor", "assets/sheet/missing.json"}},
    };
    for (const auto& entry : bad) {
        // Each entry gets a manifest to itself, so one bad entry cannot hide that another was
        // accepted.
        writeManifest(json::array({entry}));
        EXPECT_NE(run(), 0) << entry.dump();
    }
    // Taken from `out()`, the first path would land directly in `root_`, so that is where a stray
    // file is looked for.
    EXPECT_FALSE(fs::exists(root_ / "outside.png"));
}

}  // namespace
