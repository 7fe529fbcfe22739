/*
 * Locates and reads the settings file, handing problems back as text. loadForStart chooses a path
 * and loadFile turns it into a JSON object. takeSwitch then reads single fields, and an error
 * string shared between calls keeps the first problem.
 */
#include "engine/system/Settings.h"

#include "engine/codec/Json.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"

namespace engine::settings {

using nlohmann::json;

void takeSwitch(const json& j, const char* key, int& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null() || !error.empty()) return;
    if (it->is_boolean()) {
        out = it->get<bool>() ? 1 : 0;
    } else if (it->is_number_integer() && (it->get<int>() == 0 || it->get<int>() == 1)) {
        out = it->get<int>();
    } else {
        // Reached by 2, by the string "1" and by 1.0, which parses as a float; `out` keeps its
        // value.
        error = std::string("setting \"") + key + "\" must be 0 or 1";
    }
}

FileResult loadFile(const std::string& path) {
    FileResult r;
    r.source = path;
    const auto text = fs::readFile(path);
    if (!text) {
        r.error = "cannot read the settings file " + path;
        return r;
    }
    json j = codec::parseJson(*text);
    if (j.is_discarded()) {
        r.error = "the settings file " + path + " is not valid JSON";
        return r;
    }
    if (!j.is_object()) {
        r.error = path + ": settings must be a JSON object";
        return r;
    }
    r.values = std::move(j);
    return r;
}

FileResult loadForStart(const std::optional<std::string>& flagPath, const std::string& executableDir,
                        const std::vector<std::string>& names) {
    if (flagPath) return loadFile(*flagPath);
    if (!executableDir.empty()) {
        for (const auto& name : names) {
            const std::string path = executableDir + "/" + name;
            // The first name that exists decides: if it is malformed, its error is returned and
            // later names are not tried.
            if (fs::exists(path)) return loadFile(path);
        }
    }
    // Finding nothing is no error: ok() holds and `source` is empty.
    log::warn("settings", "no settings file found; using empty defaults");
    return {};
}

}  // namespace engine::settings
