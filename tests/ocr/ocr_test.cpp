// What a player reads on the screens of the tour, read back by OCR (tesseract, Simplified Chinese):
// the map's building names, a prisoner's name plate, the wives' name plates and the recharge
// prices. Each label is cut from the drawn frame where the picture carrying it stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/fs/Fs.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "ui/module/cusScrollView.h"

namespace {

namespace fs = std::filesystem;

bool haveTesseract() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(dir) + "tesseract")) return true;
    return false;
}

// Dark glyphs on white, contrast stretched, with a margin: what tesseract reads best. A vertical
// label (one character a row) is laid out as a row, its n characters side by side.
bool writeForReading(const drawn::Grey& g, const std::string& path, size_t verticalCharacters = 0) {
    if (g.width == 0) return false;
    // What lies around the glyphs decides which way round they are: the cut's outer ring.
    double ring = 0;
    int count = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (y == 0 || x == 0 || y == g.height - 1 || x == g.width - 1) {
                ring += g.level[size_t(y) * g.width + x];
                ++count;
            }
    const bool lightOnDark = ring / std::max(1, count) < 0.5;
    // A column of n characters at a pitch of 1.12 sizes: character i starts at i * 1.12 * size.
    const size_t n = std::max<size_t>(verticalCharacters, 1);
    const double size = g.height / (1 + 1.12 * double(n - 1));
    const int cellH = verticalCharacters ? int(std::ceil(size)) : g.height;
    const int outW = verticalCharacters ? int(n) * g.width : g.width;
    constexpr int kMargin = 30;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outW + 2 * kMargin, cellH + 2 * kMargin, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    for (size_t i = 0; i < n; ++i) {
        const int top = verticalCharacters ? int(std::lround(double(i) * 1.12 * size)) : 0;
        for (int y = 0; y < cellH && top + y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                double v = g.level[size_t(top + y) * g.width + x];
                if (lightOnDark) v = 1 - v;
                v = std::clamp((v - 0.25) / 0.5, 0.0, 1.0);
                const auto b = static_cast<Uint8>(v * 255);
                auto* px = static_cast<Uint8*>(s->pixels) + (y + kMargin) * s->pitch + (int(i) * g.width + x + kMargin) * 4;
                px[0] = px[1] = px[2] = b;
                px[3] = 255;
            }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Only what a label can hold: CJK characters, letters, figures and points.
std::string kept(const std::string& read) {
    std::string out;
    for (size_t i = 0; i < read.size();) {
        const unsigned char c = read[i];
        const size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        if (n >= 3 || std::isalnum(c) || c == '.') out += read.substr(i, n);
        i += n;
    }
    return out;
}

// Runs tesseract once over a list of pictures (one line of text each); what it read of each.
std::vector<std::string> ocr(const fs::path& dir, const std::vector<std::string>& pictures, int layout) {
    const std::string list = (dir / "list.txt").string(), base = (dir / ("read" + std::to_string(layout))).string();
    {
        std::ofstream out(list);
        for (const auto& p : pictures) out << p << "\n";
    }
    if (testsupport::runProgram({"tesseract", list, base, "-l", "chi_sim", "--psm", std::to_string(layout)}, "/dev/null",
                                "/dev/null") != 0)
        return {};
    // One page a picture, each ended by a form feed.
    const std::string all = engine::fs::readFile(base + ".txt").value_or("");
    std::vector<std::string> pages;
    size_t from = 0;
    for (size_t at; (at = all.find('\f', from)) != std::string::npos; from = at + 1) pages.push_back(kept(all.substr(from, at - from)));
    return pages;
}

class Ocr : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTesseract()) GTEST_SKIP() << "tesseract is not installed (scripts/install-deps.sh)";
        // One page after another: tesseract's own threads only slow a machine running tests at once.
        setenv("OMP_THREAD_LIMIT", "1", 1);
        dir_ = fs::temp_directory_path() / ("ocr-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!getenv("OCR_KEEP")) fs::remove_all(dir_, ec);
        tour::leaveTheRoad();
    }

    // Opens a stop of the tour as the tour does.
    void openStop(const std::string& screen) {
        for (const auto& stop : tour::stops())
            if (stop.screen == screen && stop.picture.empty()) {
                std::string log;
                ASSERT_EQ(tour::open(app, stop, log), "") << screen;
                return;
            }
        FAIL() << "no stop " << screen;
    }

    // Labels to read: cut from the drawn frame as it stands now, at a few scales (tesseract
    // misreads some characters at one size and not another); read() reads them all at once.
    void cut(const std::vector<drawn::BakedLabel>& labels, bool vertical = false) {
        std::vector<engine::Bounds> areas;
        for (const auto& l : labels)
            areas.push_back(vertical ? l.at : engine::Bounds{l.at.xMin - 4, l.at.yMin - 4, l.at.xMax + 4, l.at.yMax + 4});
        for (double scale : {1.5, 2.0, 3.0}) {
            const auto greys = drawn::greyOf(areas, scale);
            for (size_t k = 0; k < labels.size(); ++k) {
                const auto& text = labels[k].text;
                const size_t n = vertical ? size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; })) : 0;
                const std::string picture = (dir_ / ("cut" + std::to_string(pictures_.size()) + ".png")).string();
                if (!writeForReading(greys[k], picture, n)) continue;
                pictures_.push_back(picture);
                owners_.push_back(labels_.size() + k);
            }
        }
        labels_.insert(labels_.end(), labels.begin(), labels.end());
    }
    // Each label cut so far with what was read of it: as it says, when any of its cuts read so,
    // as a line or as a raw line of characters.
    std::vector<std::pair<drawn::BakedLabel, std::string>> read() {
        std::vector<std::pair<drawn::BakedLabel, std::string>> out;
        for (const auto& l : labels_) out.push_back({l, ""});
        for (int layout : {7, 13}) {
            const auto pages = ocr(dir_, pictures_, layout);
            for (size_t i = 0; i < pages.size() && i < owners_.size(); ++i) {
                auto& [label, got] = out[owners_[i]];
                if (got != label.text) got = pages[i];
            }
        }
        return out;
    }

    // Labels of the pictures whose resource path holds `part`.
    static std::vector<drawn::BakedLabel> labelsIn(const std::string& part) {
        std::vector<drawn::BakedLabel> out;
        for (const auto& l : drawn::bakedLabels())
            if (l.image.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    harness::ClientHarness app;
    fs::path dir_;
    std::vector<std::string> pictures_;
    std::vector<size_t> owners_;  // the label of each picture
    std::vector<drawn::BakedLabel> labels_;
};

TEST_F(Ocr, the_maps_building_names_read_back) {
    openStop("map.mapView");
    auto city = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("city"));
    ASSERT_TRUE(city);
    // The city scrolled across in three steps shows every building's name.
    std::set<std::string> seen;
    for (double x : {0.0, -574.0, -1148.0}) {
        city->setViewPosition(x, 0);
        app.advance(50);
        std::vector<drawn::BakedLabel> fresh;
        for (const auto& l : labelsIn("assets/image/city/name/"))
            if (seen.insert(l.image).second) fresh.push_back(l);
        cut(fresh);
    }
    int buildings = 0;
    for (int slot = 1; slot <= 15; ++slot) buildings += app.find("building" + std::to_string(slot) + "/imgName") != nullptr;
    EXPECT_EQ(int(seen.size()), buildings);
    EXPECT_GE(buildings, 13);
    for (const auto& [label, got] : read()) EXPECT_EQ(got, label.text) << label.image;
}

TEST_F(Ocr, a_prisoners_name_plate_reads_back) {
    openStop("map.prisonerView");
    const auto plates = labelsIn("assets/image/map/nac_name1/");
    ASSERT_EQ(plates.size(), 1u);
    cut(plates);
    for (const auto& [label, got] : read()) EXPECT_EQ(got, label.text) << label.image;
}

TEST_F(Ocr, the_wives_name_plates_read_back) {
    openStop("home.wifeView");
    const auto plates = labelsIn("assets/image/wives/name/");
    ASSERT_GE(plates.size(), 2u);
    cut(plates, true);
    for (const auto& [label, got] : read()) EXPECT_EQ(got, label.text) << label.image;
}

TEST_F(Ocr, the_recharge_prices_read_back) {
    openStop("home.rechargeView");
    // A price is a row of digit pictures: "¥", the yuan, ".", "00".
    auto digits = labelsIn("assets/image/num/4/");
    ASSERT_FALSE(digits.empty());
    std::sort(digits.begin(), digits.end(), [](const auto& a, const auto& b) {
        return std::abs(a.at.yMin - b.at.yMin) > 8 ? a.at.yMin < b.at.yMin : a.at.xMin < b.at.xMin;
    });
    std::vector<drawn::BakedLabel> prices;
    for (const auto& d : digits) {
        auto& last = prices.empty() ? prices.emplace_back(d) : prices.back();
        if (&last == &prices.back() && prices.size() > 0 && last.image == d.image && last.at.xMin == d.at.xMin) continue;
        if (std::abs(last.at.yMin - d.at.yMin) < 8 && d.at.xMin - last.at.xMax < 12) {
            last.text += d.text;
            last.at.xMax = std::max(last.at.xMax, d.at.xMax);
            last.at.yMax = std::max(last.at.yMax, d.at.yMax);
        } else {
            prices.push_back(d);
        }
    }
    ASSERT_GE(prices.size(), 6u);
    cut(prices);
    for (const auto& [label, got] : read()) {
        // The "¥" reads as any of several marks; the figures must read as they are.
        const std::string number = label.text.substr(std::min(label.text.size(), label.text.find_first_of("0123456789")));
        EXPECT_NE(got.find(number), std::string::npos) << label.text << " read as " << got;
    }
}

}  // namespace
