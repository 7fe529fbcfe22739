/*
 * Turns JSON data modules into frame tables for packed sheet images and keeps the outcome of every
 * lookup in one process-wide map keyed by sheet path. A load goes from path to module name to
 * registry, and the parser then accepts the module whole or rejects it whole. The sheet builder
 * only joins an already loaded descriptor to its image.
 */
#include "assets/sheet/sheetDescriptor.h"

#include <nlohmann/json.hpp>

#include "gamelib/gDebug.h"
#include "hotModel/requireFix.h"

namespace sheetDescriptor {
namespace {

using nlohmann::json;

std::map<std::string, std::shared_ptr<const Descriptor>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const Descriptor>, std::less<>> loaded;
    return loaded;
}

// Leaves out untouched on failure. A number written as 3.0 is a float to the JSON library, so it
// is refused like a missing key.
bool readInt(const json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

// Null when the module does not have the descriptor's shape.
std::shared_ptr<Descriptor> parse(const json& module) {
    if (!module.is_object()) return nullptr;
    auto sheet = module.find("sheet");
    auto index = module.find("frameIndex");
    if (sheet == module.end() || !sheet->is_object() || index == module.end() || !index->is_object())
        return nullptr;
    auto frames = sheet->find("frames");
    if (frames == sheet->end() || !frames->is_array()) return nullptr;
    auto d = std::make_shared<Descriptor>();
    if (!readInt(*sheet, "sheetContentWidth", d->sheet.sheetContentWidth) ||
        !readInt(*sheet, "sheetContentHeight", d->sheet.sheetContentHeight))
        return nullptr;
    for (const auto& f : *frames) {
        if (!f.is_object()) return nullptr;
        engine::SheetFrame frame;
        if (!readInt(f, "x", frame.x) || !readInt(f, "y", frame.y) || !readInt(f, "width", frame.width) ||
            !readInt(f, "height", frame.height) || frame.width <= 0 || frame.height <= 0)
            return nullptr;
        // The sourceWidth key alone decides whether a frame has source fields. With it, all four
        // must be integers; without it, the SheetFrame defaults stay and a lone sourceX is
        // ignored.
        if (f.contains("sourceWidth")) {
            if (!readInt(f, "sourceX", frame.sourceX) || !readInt(f, "sourceY", frame.sourceY) ||
                !readInt(f, "sourceWidth", frame.sourceWidth) ||
                !readInt(f, "sourceHeight", frame.sourceHeight))
                return nullptr;
        }
        d->sheet.frames.push_back(frame);
    }
    // Taken after the frame loop, because the index below is checked against the finished list.
    const int count = static_cast<int>(d->sheet.frames.size());
    for (const auto& [name, number] : index->items()) {
        if (!number.is_number_integer()) return nullptr;
        const int n = number.get<int>();
        // With 3 frames, 1 to 3 pass, while 0 or 4 rejects the whole descriptor. Several names may
        // share one number.
        if (n < 1 || n > count) return nullptr;
        d->frameIndex.emplace(name, n);
    }
    return d;
}

}  // namespace

std::optional<int> Descriptor::getFrameIndex(std::string_view name) const {
    auto it = frameIndex.find(name);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

std::string moduleName(std::string_view sheetPath) {
    std::string name(sheetPath);
    for (auto& c : name)
        if (c == '/') c = '.';
    return name;
}

std::shared_ptr<const Descriptor> load(const std::string& sheetPath) {
    auto& loaded = cache();
    // A hit may be a stored null: a sheet that failed once returns null again without a new lookup
    // or log line.
    if (auto it = loaded.find(sheetPath); it != loaded.end()) return it->second;
    std::shared_ptr<const Descriptor> d;
    const std::string name = moduleName(sheetPath);
    // Only names the module registry accepts (safe parts under assets.) are looked up.
    if (!requireFix::builtinPath(name).empty()) {
        if (const json* module = requireFix::require(name)) {
            d = parse(*module);
            if (!d) gDebug::print("sheet descriptor " + name + " is malformed");
        }
    }
    if (!d) gDebug::print("no sheet descriptor for " + sheetPath);
    loaded.emplace(sheetPath, d);
    return d;
}

engine::SheetPtr buildSheet(const std::string& sheetPath, const Descriptor& descriptor) {
    return engine::display::newImageSheet(sheetPath + ".png", descriptor.getSheet());
}

// Descriptors already handed out stay valid, since their holders share ownership.
void resetForTests() {
    cache().clear();
}

}  // namespace sheetDescriptor
