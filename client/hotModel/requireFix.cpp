/*
 * Turns dotted module names into parsed JSON and keeps each result in one map for the run. A
 * request looks there first, then among the patch texts that hotMod holds, then in the built-in
 * resource file; the first source that parses is stored and handed out. File paths are built only
 * from checked names. A stored module hides later changes to the patch texts, so unloadAll has to
 * follow any change to them.
 */
#include "hotModel/requireFix.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/core/Paths.h"
#include "hotModel/hotMod.h"
#include "tools/debugLine.h"

namespace requireFix {
namespace {

// Parsed modules of this run; a module is parsed once.
std::map<std::string, std::shared_ptr<const nlohmann::json>>& loaded() {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>> modules;
    return modules;
}

// Letters, digits and underscores alone pass, so a part can hold no slash or dot that would lead
// out of the asset folders.
bool safePart(const std::string& part) {
    if (part.empty()) return false;
    for (unsigned char c : part)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(name);
    while (std::getline(in, part, '.')) parts.push_back(part);
    // getline yields no empty part at the end, so without this "data.x." would split like "data.x"
    // and pass as a second name for it.
    if (!name.empty() && name.back() == '.') parts.emplace_back();
    return parts;
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const nlohmann::json> parse(const std::string& text) {
    auto value = codec::parseJson(text);
    if (value.is_discarded()) return nullptr;
    return std::make_shared<const nlohmann::json>(std::move(value));
}

}  // namespace

std::string builtinPath(const std::string& name) {
    auto parts = splitName(name);
    if (parts.size() < 2) return {};
    for (const auto& part : parts)
        if (!safePart(part)) return {};
    std::string path;
    if (parts[0] == "data")
        path = "assets/data";
    else if (parts[0] == "assets")
        path = "assets";
    else
        return {};
    for (std::size_t i = 1; i < parts.size(); ++i) path += "/" + parts[i];
    return path + ".json";
}

bool isDataModule(const std::string& name) {
    auto path = builtinPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::paths::resource(path), ec);
}

const nlohmann::json* require(const std::string& name) {
    auto& modules = loaded();
    // The map owns the module, so the returned pointer holds until unloadAll. A failed load is not
    // stored and is tried again on the next request.
    if (auto it = modules.find(name); it != modules.end()) return it->second.get();
    std::shared_ptr<const nlohmann::json> module;
    if (auto patched = hotMod::tPackageContentCache.find(name);
        patched != hotMod::tPackageContentCache.end()) {
        module = parse(patched->second);
        // A broken patched source must not take the module away: the built-in one stays usable.
        if (!module) debugLine("patched module " + name + " is not JSON; using the built-in one");
    }
    if (!module) {
        auto path = builtinPath(name);
        auto text = path.empty() ? std::nullopt : readText(engine::paths::resource(path));
        if (text) module = parse(*text);
        if (!module) {
            debugLine("data module " + name + " cannot be loaded");
            return nullptr;
        }
    }
    return modules.emplace(name, std::move(module)).first->second.get();
}

std::vector<std::string> listModules(const std::string& folder) {
    std::vector<std::string> names;
    // The placeholder part "x" borrows the checks of builtinPath: "data.configSchema" gives
    // "assets/data/configSchema/x.json", and cutting "/x.json" off leaves the folder.
    auto path = builtinPath(folder + ".x");
    if (path.empty()) return names;
    path.resize(path.size() - std::string("/x.json").size());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::paths::resource(path), ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        auto stem = entry.path().stem().string();
        // A file whose stem require would refuse as a name part is left out.
        if (safePart(stem)) names.push_back(folder + "." + stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Frees the modules, so pointers obtained from require must not be used afterwards.
void unloadAll() {
    loaded().clear();
}

}  // namespace requireFix
