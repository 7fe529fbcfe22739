#include "hotModel/hotMod.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Paths.h"
#include "engine/system/Settings.h"
#include "hotModel/requireFix.h"
#include "hotModel/security.h"
#include "tools/debugLine.h"

namespace hotMod {

std::map<std::string, std::string> tPackageContentCache;
std::string timever;
std::string updateServerUrl;

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string patchDirPath() { return engine::paths::document("patch"); }

void loadPatchFile(const std::string& path, const std::string& version) {
    auto text = security::readPatch(path, engine::settings::current().patchPublicKey);
    if (!text) {
        debugLine("patch " + version + " is not signed by the publisher; skipped");
        return;
    }
    auto modules = nlohmann::json::parse(*text, nullptr, false);
    if (modules.is_object()) {
        for (const auto& [name, source] : modules.items()) {
            if (!source.is_string()) continue;
            if (!requireFix::isDataModule(name)) {
                debugLine("patch " + version + ": " + name + " is not a data module; ignored");
                continue;
            }
            tPackageContentCache[name] = source.get<std::string>();
        }
    }
    timever = version;
}
}  // namespace

std::string patchDir() { return patchDirPath(); }

void init(const std::string& version) {
    if (version.empty()) throw std::invalid_argument("please init current code ver");
    timever = version;
    std::error_code ec;
    std::filesystem::create_directories(patchDir(), ec);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(patchDir(), ec)) {
        auto name = entry.path().filename().string();
        if (entry.is_regular_file() && endsWith(name, "crc") && name > version) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        auto fileVersion = endsWith(name, ".crc") ? name.substr(0, name.size() - 4) : name;
        loadPatchFile(patchDir() + "/" + name, fileVersion);
    }
    requireFix::unloadAll();
}

bool moveFile(const std::string& from, const std::string& to) {
    std::string target = to;
    std::replace(target.begin(), target.end(), '\\', '/');
    std::error_code ec;
    auto parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::filesystem::rename(from, target, ec);
    return !ec;
}

void resetForTests() {
    tPackageContentCache.clear();
    timever.clear();
    updateServerUrl.clear();
}

}  // namespace hotMod
