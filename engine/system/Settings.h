#pragma once
// A settings file: one JSON object read at start-up, and typed readers for its fields. What the
// fields are is the program's own; the engine only finds, reads and checks the file.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::settings {

struct FileResult {
    nlohmann::json values = nlohmann::json::object();
    std::string source;  // the file read, "" when none was found
    std::string error;   // non-empty when the file exists but cannot be used
    bool ok() const { return error.empty(); }
};

// Reads one file; a missing or malformed file, or one that is not a JSON object, is an error.
FileResult loadFile(const std::string& path);
// The file given by a flag (which must exist), else the first of `names` beside the executable,
// else an empty object.
FileResult loadForStart(const std::optional<std::string>& flagPath, const std::string& executableDir,
                        const std::vector<std::string>& names);

// Reads `key` into `out` when present and not null; a value of another type sets `error` (naming
// the key) and leaves `out`. Nothing is read once `error` is set.
template <typename T>
void take(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null() || !error.empty()) return;
    try {
        out = it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        error = std::string("setting \"") + key + "\" has the wrong type";
    }
}
// A switch: 0/1 or false/true.
void takeSwitch(const nlohmann::json& j, const char* key, int& out, std::string& error);

}  // namespace engine::settings
