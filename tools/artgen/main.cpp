// Build-time art generator: fills the build's resource folder. It copies the source assets tree and writes a
// placeholder for every manifest entry that has no real file in the source tree yet: filled, labelled
// pictures, image masks, sheet images drawn from their descriptors, and short tones.
#include <SDL_image.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/artgen/Draw.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMaxSide = 8192;

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Manifest paths are relative and stay inside the resource folder.
bool safeRelative(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Copies a file when the copy is missing or differs in size or time; the copy keeps the source's time.
bool syncFile(const fs::path& from, const fs::path& to, int& copied) {
    std::error_code ec;
    if (fs::exists(to, ec) && fs::file_size(to, ec) == fs::file_size(from, ec) &&
        fs::last_write_time(to, ec) == fs::last_write_time(from, ec))
        return true;
    fs::create_directories(to.parent_path(), ec);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        std::cerr << "artgen: cannot copy " << from << " to " << to << ": " << ec.message() << "\n";
        return false;
    }
    fs::last_write_time(to, fs::last_write_time(from, ec), ec);
    ++copied;
    return true;
}

// The art manifest itself is build input, not a resource.
bool syncTree(const fs::path& from, const fs::path& to, int& copied) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return true;
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(from, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from);
        if (it->is_directory() && rel == "art") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) ok &= syncFile(it->path(), to / rel, copied);
    }
    return ok;
}

struct Generated {
    bool ok = false;
    std::string error;
};

class Generator {
  public:
    Generator(fs::path source, fs::path out, const std::string& font)
        : source_(std::move(source)), out_(std::move(out)), painter_(font) {}

    Generated make(const json& entry, const std::string& path, const std::string& kind) {
        const fs::path target = out_ / path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (kind == "particle") {
            // A particle parameter file: the entry's "params" object, written as it stands.
            const json params = entry.value("params", json::object());
            if (!params.is_object()) return {false, "\"params\" must be an object"};
            std::ofstream out(target, std::ios::trunc);
            out << params.dump(1) << "\n";
            if (!out) return {false, "cannot write the parameter file"};
            return {true, ""};
        }
        if (kind == "sound") {
            const int ms = std::clamp(entry.value("ms", 150), 10, 10000);
            const int hz = std::clamp(entry.value("hz", 660), 20, 20000);
            if (!artgen::saveTone(target.string(), ms, hz)) return {false, "cannot write the sound"};
            return {true, ""};
        }
        artgen::Colour colour = artgen::colourOf(path);
        if (entry.contains("colour") && !artgen::parseColour(entry.value("colour", ""), colour))
            return {false, "colour is not RRGGBB or RRGGBBAA"};
        const std::string label = entry.value("label", fs::path(path).stem().string());

        SDL_Surface* surface = nullptr;
        if (kind == "sheet") {
            auto descriptor = sheetDescriptor(entry);
            if (!descriptor.error.empty()) return {false, descriptor.error};
            surface = painter_.sheet(descriptor.width, descriptor.height, descriptor.frames, colour);
        } else {
            const int width = entry.value("width", 0);
            const int height = entry.value("height", 0);
            if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
                return {false, "width and height must be 1 to " + std::to_string(kMaxSide)};
            surface = entry.value("style", "") == "mask" ? painter_.halfMask(width, height)
                                                         : painter_.placeholder(width, height, colour, label);
        }
        const bool saved = artgen::savePicture(surface, target.string());
        SDL_FreeSurface(surface);
        if (!saved) return {false, std::string("cannot write the picture: ") + IMG_GetError()};
        return {true, ""};
    }

    // What decides an entry's output: the entry itself and, for a sheet, its descriptor's text.
    std::string signature(const json& entry) const {
        std::string sig = entry.dump();
        if (entry.contains("descriptor") && entry["descriptor"].is_string())
            sig += readFile(source_ / entry["descriptor"].get<std::string>()).value_or("");
        return std::to_string(std::hash<std::string>{}(sig));
    }

  private:
    struct Descriptor {
        int width = 0, height = 0;
        std::vector<artgen::Frame> frames;
        std::string error;
    };

    Descriptor sheetDescriptor(const json& entry) const {
        Descriptor d;
        const std::string rel = entry.value("descriptor", "");
        if (!safeRelative(rel)) return {0, 0, {}, "a sheet needs a relative \"descriptor\" path"};
        auto text = readFile(source_ / rel);
        if (!text) return {0, 0, {}, "descriptor not found: " + rel};
        auto j = json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.contains("sheet") || !j["sheet"].is_object())
            return {0, 0, {}, "descriptor has no \"sheet\" object: " + rel};
        const json& sheet = j["sheet"];
        d.width = sheet.value("sheetContentWidth", 0);
        d.height = sheet.value("sheetContentHeight", 0);
        if (d.width <= 0 || d.height <= 0 || d.width > kMaxSide || d.height > kMaxSide)
            return {0, 0, {}, "descriptor has no usable sheetContentWidth/Height: " + rel};
        // Frames are labelled with their names (frame numbers count from 1), unless the entry's
        // label is "": glows drawn over buttons would cover them with numbers.
        const bool unlabelled = entry.contains("label") && entry["label"] == "";
        std::map<int, std::string> names;
        if (j.contains("frameIndex") && j["frameIndex"].is_object())
            for (const auto& [name, number] : j["frameIndex"].items())
                if (number.is_number_integer()) names[number.get<int>()] = name;
        int number = 0;
        for (const auto& f : sheet.value("frames", json::array())) {
            ++number;
            if (!f.is_object()) continue;
            std::string label = names.contains(number) ? names[number] : std::to_string(number);
            if (unlabelled) label.clear();
            d.frames.push_back({f.value("x", 0), f.value("y", 0), f.value("width", 0), f.value("height", 0), label});
        }
        return d;
    }

    fs::path source_;
    fs::path out_;
    artgen::Painter painter_;
};

std::string kindOf(const json& entry, const std::string& path) {
    if (entry.contains("kind") && entry["kind"].is_string()) return entry["kind"].get<std::string>();
    const std::string ext = lower(fs::path(path).extension().string());
    if (ext == ".wav" || ext == ".mp3" || ext == ".ogg") return "sound";
    return "image";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Fills the build's resource folder: source assets and generated placeholders"};
    std::vector<std::string> manifestPaths;
    std::string sourceDir, outDir, font, stamp;
    app.add_option("--manifest", manifestPaths, "Art manifest (JSON) or a folder of them; may be repeated")
        ->required();
    app.add_option("--source", sourceDir, "Source tree root (holds assets/ and real art)")->required();
    app.add_option("--out", outDir, "Resource folder to fill")->required();
    app.add_option("--font", font, "Font for labels (optional)");
    app.add_option("--stamp", stamp, "File touched after a successful run");
    CLI11_PARSE(app, argc, argv);

    const fs::path source(sourceDir), out(outDir);
    int copied = 0;
    bool ok = syncTree(source / "assets", out / "assets", copied);

    // One manifest file, or every *.json of a folder (each area keeps its own list), read in name order.
    std::vector<fs::path> manifestFiles;
    for (const auto& manifestPath : manifestPaths) {
        std::error_code dirError;
        if (fs::is_directory(manifestPath, dirError)) {
            std::vector<fs::path> inFolder;
            for (const auto& f : fs::directory_iterator(manifestPath, dirError))
                if (f.path().extension() == ".json") inFolder.push_back(f.path());
            std::sort(inFolder.begin(), inFolder.end());
            manifestFiles.insert(manifestFiles.end(), inFolder.begin(), inFolder.end());
        } else {
            manifestFiles.emplace_back(manifestPath);
        }
    }
    struct Listed {
        json entry;
        std::string file;
    };
    std::vector<Listed> entries;
    std::map<std::string, Listed> seen;
    bool clash = false;
    for (const auto& file : manifestFiles) {
        auto text = readFile(file);
        const json manifest = text ? json::parse(*text, nullptr, false) : json();
        if (!manifest.is_object() || !manifest.contains("entries") || !manifest["entries"].is_array()) {
            std::cerr << "artgen: " << file.string() << ": expected an object with an \"entries\" list\n";
            return 1;
        }
        for (const auto& entry : manifest["entries"]) {
            const std::string path = entry.is_object() ? entry.value("path", "") : "";
            auto [it, fresh] = seen.emplace(path, Listed{entry, file.string()});
            if (!fresh) {
                // Two areas may name one image alike; named differently, one of them would be
                // drawn wrongly wherever the other is meant.
                if (it->second.entry != entry) {
                    std::cerr << "artgen: \"" << path << "\" is defined differently in " << it->second.file
                              << " and " << file.string() << "\n";
                    clash = true;
                }
                continue;
            }
            entries.push_back({entry, file.string()});
        }
    }
    if (clash) return 1;

    // Signatures of what was generated last time, so that only changed entries are drawn again.
    const fs::path statePath = out / ".artgen-state.json";
    json previous = json::parse(readFile(statePath).value_or("{}"), nullptr, false);
    if (!previous.is_object()) previous = json::object();
    json state = json::object();

    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int generated = 0, upToDate = 0, real = 0;
    {
        Generator generator(source, out, font);
        for (const auto& [entry, file] : entries) {
            const std::string path = entry.is_object() ? entry.value("path", "") : "";
            auto fail = [&](const std::string& why) {
                std::cerr << "artgen: " << file << ": entry \"" << path << "\": " << why << "\n";
                ok = false;
            };
            if (!safeRelative(path)) {
                fail("needs a relative \"path\" inside the resource folder");
                continue;
            }
            std::error_code ec;
            // Real art in the source tree replaces the placeholder; assets/ was copied above.
            if (fs::exists(source / path, ec)) {
                if (!path.starts_with("assets/")) ok &= syncFile(source / path, out / path, copied);
                ++real;
                continue;
            }
            const std::string sig = generator.signature(entry);
            if (previous.value(path, "") == sig && fs::exists(out / path, ec)) {
                state[path] = sig;
                ++upToDate;
                continue;
            }
            auto made = generator.make(entry, path, kindOf(entry, path));
            if (!made.ok) {
                fail(made.error);
                continue;
            }
            state[path] = sig;
            ++generated;
        }
    }
    IMG_Quit();

    std::ofstream(statePath, std::ios::trunc) << state.dump(1);
    std::cout << "artgen: " << generated << " generated, " << upToDate << " up to date, " << real
              << " real files, " << copied << " copied\n";
    if (!ok) return 1;
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "done\n";
    return 0;
}
