// Build-time art generator: fills the build's resource folder. It copies the source assets tree and draws a
// placeholder for every manifest entry that has no real file in the source tree yet, each by the rules of
// its family (docs/art-pipeline.md), checks every label it draws for contrast and fit, and writes short
// tones in the format their names say.
#include <SDL_image.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <atomic>
#include <cmath>
#include <tuple>

#include <nlohmann/json.hpp>

#include "tools/artgen/Colour.h"
#include "tools/artgen/Family.h"
#include "tools/artgen/Sound.h"
#include "tools/artgen/Picture.h"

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
    std::vector<artgen::Label> labels;
};

json labelJson(const artgen::Label& l) {
    json j = {{"text", l.text},
              {"box", {std::lround(l.box.x), std::lround(l.box.y), std::lround(l.box.w), std::lround(l.box.h)}},
              {"colour", l.colour.hex()},
              {"fill", l.fill.hex()},
              {"size", std::lround(l.size)},
              {"contrast", std::round(l.contrast * 100) / 100}};
    if (l.outline) j["outline"] = l.outline->hex();
    return j;
}

// What the build-time check finds wrong with a label: "" when nothing.
std::string labelFault(const artgen::Label& l) {
    if (!l.fits) return "label \"" + l.text + "\" " + l.why;
    if (l.contrast + 1e-9 < artgen::kLabelContrast) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "label \"%s\" has a contrast of %.2f : 1 with its fill %s (at least %.1f : 1)",
                      l.text.c_str(), l.contrast, l.fill.hex().c_str(), artgen::kLabelContrast);
        return buf;
    }
    return "";
}

// The frames of a sheet descriptor, each with its sequence (the name before the last "/").
struct Descriptor {
    int width = 0, height = 0;
    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
        int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
        artgen::FrameSpec spec;
    };
    std::vector<Frame> frames;
    std::string error;
};

Descriptor readDescriptor(const fs::path& source, const std::string& rel) {
    Descriptor d;
    if (!safeRelative(rel)) return {0, 0, {}, "a sheet needs a relative \"descriptor\" path"};
    auto text = readFile(source / rel);
    if (!text) return {0, 0, {}, "descriptor not found: " + rel};
    auto j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("sheet") || !j["sheet"].is_object())
        return {0, 0, {}, "descriptor has no \"sheet\" object: " + rel};
    const json& sheet = j["sheet"];
    d.width = sheet.value("sheetContentWidth", 0);
    d.height = sheet.value("sheetContentHeight", 0);
    if (d.width <= 0 || d.height <= 0 || d.width > kMaxSide || d.height > kMaxSide)
        return {0, 0, {}, "descriptor has no usable sheetContentWidth/Height: " + rel};
    std::map<int, std::string> names;
    if (j.contains("frameIndex") && j["frameIndex"].is_object())
        for (const auto& [name, number] : j["frameIndex"].items())
            if (number.is_number_integer()) names[number.get<int>()] = name;
    const json frames = sheet.value("frames", json::array());
    if (!frames.is_array()) return {0, 0, {}, "descriptor frames are not a list: " + rel};
    int number = 0;
    for (const auto& f : frames) {
        ++number;
        if (!f.is_object()) continue;
        auto num = [&](const char* k, int fallback) {
            return f.contains(k) && f[k].is_number() ? f[k].get<int>() : fallback;
        };
        Descriptor::Frame fr;
        fr.x = num("x", 0);
        fr.y = num("y", 0);
        fr.width = std::clamp(num("width", 0), 0, kMaxSide);
        fr.height = std::clamp(num("height", 0), 0, kMaxSide);
        fr.sourceX = num("sourceX", 0);
        fr.sourceY = num("sourceY", 0);
        fr.sourceWidth = std::clamp(num("sourceWidth", fr.width), 1, kMaxSide);
        fr.sourceHeight = std::clamp(num("sourceHeight", fr.height), 1, kMaxSide);
        fr.spec.name = names.contains(number) ? names[number] : std::to_string(number);
        fr.spec.width = fr.sourceWidth;
        fr.spec.height = fr.sourceHeight;
        d.frames.push_back(fr);
    }
    // Position of each frame in its sequence, by the number after the last "/".
    std::map<std::string, std::vector<std::pair<int, size_t>>> sequences;
    for (size_t i = 0; i < d.frames.size(); ++i) {
        const std::string& name = d.frames[i].spec.name;
        const auto slash = name.rfind('/');
        const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash);
        const std::string tail = slash == std::string::npos ? name : name.substr(slash + 1);
        int order = int(i);
        try {
            order = std::stoi(tail);
        } catch (...) {
        }
        sequences[prefix].push_back({order, i});
    }
    for (auto& [prefix, list] : sequences) {
        std::sort(list.begin(), list.end());
        for (size_t k = 0; k < list.size(); ++k) {
            auto& spec = d.frames[list[k].second].spec;
            spec.index = int(k);
            spec.count = int(list.size());
            spec.phase = list.size() > 1 ? double(k) / double(list.size() - 1) : 0;
        }
    }
    return d;
}

// Everything an entry's picture is drawn from, known before any is drawn.
struct Job {
    json entry;
    std::string file;  // the manifest
    std::string path;
    std::string kind;
    artgen::Spec spec;
    std::string signature;
};

int numberIn(const std::string& stem) {
    // "12", "role4", "btn26", "enemy3", "1_2" (the first number counts)
    size_t i = 0;
    while (i < stem.size() && !std::isdigit(static_cast<unsigned char>(stem[i]))) ++i;
    if (i == stem.size()) return -1;
    size_t j = i;
    while (j < stem.size() && std::isdigit(static_cast<unsigned char>(stem[j]))) ++j;
    return j - i > 8 ? -1 : std::stoi(stem.substr(i, j - i));
}

class Generator {
  public:
    Generator(fs::path source, fs::path out, std::string font,
              std::function<const artgen::Spec*(const std::string&)> find)
        : source_(std::move(source)), out_(std::move(out)), font_(font), find_(std::move(find)) {}

    Generated make(const Job& job) {
        const fs::path target = out_ / job.path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        const json& entry = job.entry;
        if (job.kind == "particle") {
            // A particle parameter file: the entry's "params" object, written as it stands.
            const json params = entry.value("params", json::object());
            if (!params.is_object()) return {false, "\"params\" must be an object", {}};
            std::ofstream out(target, std::ios::trunc);
            out << params.dump(1) << "\n";
            if (!out) return {false, "cannot write the parameter file", {}};
            return {true, "", {}};
        }
        if (job.kind == "sound") {
            const int ms = std::clamp(entry.value("ms", 150), 10, 10000);
            const int hz = std::clamp(entry.value("hz", 660), 20, 20000);
            if (!artgen::saveTone(target.string(), ms, hz))
                return {false, "cannot write the sound (its name must end in .wav, .mp3 or .ogg)", {}};
            return {true, "", {}};
        }
        artgen::Studio studio{font_, find_, {}};
        if (entry.contains("labelColour")) {
            artgen::Colour c;
            if (!artgen::parseColour(entry.value("labelColour", ""), c))
                return {false, "labelColour is not RRGGBB or RRGGBBAA", {}};
            studio.labelStyle.colour = c;
        }
        if (entry.contains("labelSize")) studio.labelStyle.maxSize = std::clamp(entry.value("labelSize", 0.0), 1.0, 200.0);

        const artgen::Spec& spec = job.spec;
        artgen::Drawn drawn;
        std::unique_ptr<artgen::Canvas> canvas;
        if (job.kind == "sheet") {
            auto d = readDescriptor(source_, entry.value("descriptor", ""));
            if (!d.error.empty()) return {false, d.error, {}};
            const artgen::FrameDrawer* drawer = artgen::sheetFamily(spec.family);
            if (!drawer) return {false, "no sheet family \"" + spec.family + "\"", {}};
            canvas = std::make_unique<artgen::Canvas>(d.width, d.height);
            std::set<std::tuple<int, int, int, int>> drawnRects;
            for (const auto& f : d.frames) {
                // Frames that share a rectangle share its picture: the first one draws it.
                if (f.width <= 0 || f.height <= 0 || !drawnRects.insert({f.x, f.y, f.width, f.height}).second) continue;
                artgen::Saved saved(*canvas);
                cairo_t* cr = canvas->cr();
                cairo_rectangle(cr, f.x, f.y, f.width, f.height);
                cairo_clip(cr);
                cairo_translate(cr, f.x - f.sourceX, f.y - f.sourceY);
                (*drawer)(*canvas, spec, f.spec, studio);
            }
        } else {
            const int width = entry.value("width", 0);
            const int height = entry.value("height", 0);
            if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
                return {false, "width and height must be 1 to " + std::to_string(kMaxSide), {}};
            const artgen::Drawer* drawer = artgen::imageFamily(spec.family);
            if (!drawer) return {false, "no family \"" + spec.family + "\"", {}};
            canvas = std::make_unique<artgen::Canvas>(width, height);
            (*drawer)(*canvas, spec, studio, drawn);
        }
        SDL_Surface* surface = canvas->toSurface();
        const bool saved = artgen::savePicture(surface, target.string());
        SDL_FreeSurface(surface);
        if (!saved) return {false, std::string("cannot write the picture: ") + IMG_GetError(), {}};
        return {true, "", drawn.labels};
    }

  private:
    fs::path source_;
    fs::path out_;
    artgen::Font font_;
    std::function<const artgen::Spec*(const std::string&)> find_;
};

// A number that changes whenever this program does, so a new drawing rule redraws everything.
std::string programVersion(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = argv0;
    return std::to_string(artgen::stableHash(readFile(self).value_or("")));
}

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
    int jobs = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    app.add_option("--manifest", manifestPaths, "Art manifest (JSON) or a folder of them; may be repeated")
        ->required();
    app.add_option("--source", sourceDir, "Source tree root (holds assets/ and real art)")->required();
    app.add_option("--out", outDir, "Resource folder to fill")->required();
    app.add_option("--font", font, "Font for labels (optional)");
    app.add_option("--stamp", stamp, "File touched after a successful run");
    app.add_option("--jobs", jobs, "Pictures drawn at once (default: up to 4)");
    CLI11_PARSE(app, argc, argv);
    jobs = std::clamp(jobs, 1, 64);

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
            const std::string path = entry.is_object() && entry.contains("path") && entry["path"].is_string()
                                         ? entry["path"].get<std::string>()
                                         : "";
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
    artgen::registerFamilies();

    // Every entry's drawing inputs first: pictures that carry others (the city map) read them.
    std::vector<Job> all;
    all.reserve(entries.size());
    std::map<std::string, size_t> byPath;
    int real = 0;
    auto fail = [&](const std::string& file, const std::string& path, const std::string& why) {
        std::cerr << "artgen: " << file << ": entry \"" << path << "\": " << why << "\n";
        ok = false;
    };
    for (const auto& [entry, file] : entries) {
        const std::string path = entry.is_object() ? entry.value("path", "") : "";
        if (!entry.is_object() || !safeRelative(path)) {
            fail(file, path, "needs a relative \"path\" inside the resource folder");
            continue;
        }
        std::error_code ec;
        // Real art in the source tree replaces the placeholder; assets/ was copied above.
        if (fs::exists(source / path, ec)) {
            if (!path.starts_with("assets/")) ok &= syncFile(source / path, out / path, copied);
            ++real;
            continue;
        }
        Job job{entry, file, path, kindOf(entry, path), {}, ""};
        artgen::Spec& spec = job.spec;
        spec.path = path;
        spec.family = artgen::familyOf(entry, path, job.kind);
        spec.width = entry.value("width", 0);
        spec.height = entry.value("height", 0);
        spec.colour = artgen::colourOf(path);
        if (entry.contains("colour") && entry["colour"].is_string()) {
            if (!artgen::parseColour(entry["colour"].get<std::string>(), spec.colour)) {
                fail(file, path, "colour is not RRGGBB or RRGGBBAA");
                continue;
            }
            spec.colourGiven = true;
        }
        spec.label = entry.contains("label") && entry["label"].is_string() ? entry["label"].get<std::string>() : "";
        spec.seed = entry.contains("seed") && entry["seed"].is_number_integer() ? entry["seed"].get<std::uint32_t>()
                                                                                 : artgen::stableHash(path);
        spec.number = numberIn(fs::path(path).stem().string());
        byPath[path] = all.size();
        all.push_back(std::move(job));
    }
    for (auto& job : all) job.spec.entry = &job.entry;
    auto find = [&](const std::string& path) -> const artgen::Spec* {
        auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : &all[it->second].spec;
    };

    // What decides an entry's output: the entry, its descriptor, the entries it carries, and
    // this program.
    const std::string version = programVersion(argv[0]);
    for (auto& job : all) {
        std::string sig = job.entry.dump() + version;
        if (job.entry.contains("descriptor") && job.entry["descriptor"].is_string())
            sig += readFile(source / job.entry["descriptor"].get<std::string>()).value_or("");
        if (job.entry.contains("buildings") && job.entry["buildings"].is_array())
            for (const auto& b : job.entry["buildings"])
                if (b.is_object())
                    if (const auto* other = find(b.value("picture", ""))) sig += other->entry->dump();
        job.signature = std::to_string(artgen::stableHash(sig));
    }

    // Signatures of what was drawn last time, so that only changed entries are drawn again.
    const fs::path statePath = out / ".artgen-state.json";
    json previous = json::parse(readFile(statePath).value_or("{}"), nullptr, false);
    if (!previous.is_object()) previous = json::object();
    json state = json::object();
    std::vector<size_t> stale;
    int upToDate = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const Job& job = all[i];
        std::error_code ec;
        const json* was = previous.contains(job.path) ? &previous[job.path] : nullptr;
        if (was && was->is_object() && was->value("sig", "") == job.signature && fs::exists(out / job.path, ec)) {
            state[job.path] = *was;
            ++upToDate;
        } else {
            stale.push_back(i);
        }
    }

    // Drawing, a few pictures at once; each thread has its own font.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<Generated> results(stale.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::min<int>(jobs, int(stale.size())); ++w)
        workers.emplace_back([&] {
            Generator generator(source, out, font, find);
            for (size_t k; (k = next++) < stale.size();) results[k] = generator.make(all[stale[k]]);
        });
    for (auto& t : workers) t.join();
    artgen::closeFonts();
    IMG_Quit();

    int generated = 0;
    for (size_t k = 0; k < stale.size(); ++k) {
        const Job& job = all[stale[k]];
        const Generated& made = results[k];
        if (!made.ok) {
            fail(job.file, job.path, made.error);
            continue;
        }
        // The build-time check: every label reads against its fill and fits its picture.
        bool labelled = true;
        json labels = json::array();
        for (const auto& l : made.labels) {
            if (l.text.empty()) continue;
            if (const std::string fault = labelFault(l); !fault.empty()) {
                fail(job.file, job.path, fault);
                labelled = false;
            }
            labels.push_back(labelJson(l));
        }
        if (!labelled) continue;
        json record = {{"sig", job.signature}, {"family", job.spec.family}};
        if (!labels.empty()) record["labels"] = labels;
        state[job.path] = record;
        ++generated;
    }

    std::ofstream(statePath, std::ios::trunc) << state.dump(1);
    std::cout << "artgen: " << generated << " generated, " << upToDate << " up to date, " << real
              << " real files, " << copied << " copied\n";
    if (!ok) return 1;
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "done\n";
    return 0;
}
