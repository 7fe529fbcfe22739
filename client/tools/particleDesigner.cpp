/*
 * Turns a particle parameter file into a display group that can be moved and removed like any
 * other. The path is resolved and read through a static cache, the texture name is overwritten
 * with one derived from the file name, and the resulting JSON is shared read-only between
 * emitters. The group goes on the stage before the engine emitter is created inside it. Failures
 * yield a group without particles, so callers still get an object to handle.
 */
#include "tools/particleDesigner.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/particles/Emitter.h"
#include "engine/system/Log.h"

namespace particleDesigner {

// The stem ends at the first dot and, when it has underscores, only its second piece counts:
// "fx/17_1_3.json" gives "17_1_3", then "1_3", then "1", so "fx/1.png".
std::string textureFor(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string stem = file.substr(0, file.find('.'));
    if (auto underscore = stem.find('_'); underscore != std::string::npos) {
        stem = stem.substr(underscore + 1);
        stem = stem.substr(0, stem.find('_'));
    }
    return folder + "/" + stem + ".png";
}

std::shared_ptr<const nlohmann::json> loadParams(const std::string& path, engine::display::BaseDir base) {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    const std::string full = engine::display::resolvePath(path, base);
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    std::ifstream in(full, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto params = codec::parseJson(text.str());
    if (params.is_discarded() || !params.is_object()) return nullptr;
    // Built from the path as given, not the resolved one; newEmitter hands the base directory to
    // the engine separately.
    params["textureFileName"] = textureFor(path);
    auto shared = std::make_shared<const nlohmann::json>(std::move(params));
    cache[full] = shared;
    return shared;
}

engine::GroupPtr newEmitter(const std::string& path, engine::display::BaseDir base) {
    auto params = loadParams(path, base);
    if (!params) {
        auto empty = std::make_shared<engine::Group>();
        engine::stage()->insert(empty);
        return empty;
    }
    auto emitter = std::make_shared<Emitter>();
    emitter->params = params;
    engine::stage()->insert(emitter);
    // The engine's emitter draws the particles inside the group, so screens move and remove the group.
    std::string error;
    auto engineParams = engine::particles::parseParams(*params, error);
    // A parameter error still returns the group with its params set, but no engine emitter is
    // started.
    if (!error.empty()) {
        engine::log::warn("particleDesigner", path + ": " + error);
        return emitter;
    }
    engineParams.textureBase = base;
    engine::particles::newEmitter(emitter.get(), engineParams);
    return emitter;
}

}  // namespace particleDesigner
