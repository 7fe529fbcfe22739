/*
 * Reads the server's settings from a JSON file and gives back the wire key, or nothing and a
 * reason at the first check that fails.
 */
#include "devserver/Settings.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"

namespace devserver {

std::optional<Settings> loadSettings(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Settings> {
        // Reasons start with the path, as in "dev.json: has no wireKey".
        if (error) *error = path + ": " + std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    auto json = codec::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    // Broken JSON arrives as a discarded value, so an empty file ends here too.
    if (json.is_discarded() || !json.is_object()) return fail("is not a JSON object");
    auto key = json.find("wireKey");
    if (key == json.end() || !key->is_string()) return fail("has no wireKey");
    auto parsed = codec::Key::fromBase64(key->get<std::string>());
    if (!parsed) return fail("wireKey is not Base64 of 32 bytes");
    return Settings{*parsed};
}

}  // namespace devserver
