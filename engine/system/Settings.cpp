#include "engine/system/Settings.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "engine/system/Log.h"

namespace engine::settings {
namespace {

using nlohmann::json;

Settings gCurrent;

// Reads key into out when present; a value of another type is an error naming the key.
template <typename T>
void take(const json& j, const char* key, T& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null() || !error.empty()) return;
    try {
        out = it->template get<T>();
    } catch (const json::exception&) {
        error = std::string("setting \"") + key + "\" has the wrong type";
    }
}

// Build switches accept 0/1 and false/true.
void takeSwitch(const json& j, const char* key, int& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null() || !error.empty()) return;
    if (it->is_boolean()) {
        out = it->get<bool>() ? 1 : 0;
    } else if (it->is_number_integer() && (it->get<int>() == 0 || it->get<int>() == 1)) {
        out = it->get<int>();
    } else {
        error = std::string("setting \"") + key + "\" must be 0 or 1";
    }
}

std::string masked(const std::string& secret) {
    return secret.empty() ? "(none)" : "(set)";
}

}  // namespace

LoadResult fromJson(const json& j) {
    LoadResult r;
    if (!j.is_object()) {
        r.error = "settings must be a JSON object";
        return r;
    }
    Settings& s = r.settings;
    take(j, "lineUrl", s.lineUrl, r.error);
    take(j, "testLineUrls", s.testLineUrls, r.error);
    take(j, "logUploadHost", s.logUploadHost, r.error);
    take(j, "logUploadTestHost", s.logUploadTestHost, r.error);
    takeSwitch(j, "canPrint", s.canPrint, r.error);
    takeSwitch(j, "isOurSDK", s.isOurSDK, r.error);
    takeSwitch(j, "testNet", s.testNet, r.error);
    takeSwitch(j, "testPay", s.testPay, r.error);
    std::string platform;
    take(j, "platform", platform, r.error);
    if (!platform.empty()) s.platform = platform;
    take(j, "simulator", s.simulator, r.error);
    take(j, "wireKey", s.wireKey, r.error);
    take(j, "patchPublicKey", s.patchPublicKey, r.error);
    take(j, "areaRankHosts", s.areaRankHosts, r.error);
    take(j, "maxReplyBytes", s.maxReplyBytes, r.error);
    take(j, "maxDownloadBytes", s.maxDownloadBytes, r.error);
    if (r.ok() && (s.maxReplyBytes < 0 || s.maxDownloadBytes < 0))
        r.error = "size limits must not be negative";
    if (!r.ok()) r.settings = Settings{};
    return r;
}

LoadResult loadFile(const std::string& path) {
    LoadResult r;
    const auto text = fs::readFile(path);
    if (!text) {
        r.source = path;
        r.error = "cannot read the settings file " + path;
        return r;
    }
    const json j = codec::parseJson(*text);
    if (j.is_discarded()) {
        r.source = path;
        r.error = "the settings file " + path + " is not valid JSON";
        return r;
    }
    r = fromJson(j);
    r.source = path;
    if (!r.ok()) r.error = path + ": " + r.error;
    return r;
}

LoadResult loadForStart(const std::optional<std::string>& flagPath, const std::string& executableDir) {
    if (flagPath) return loadFile(*flagPath);
    if (!executableDir.empty()) {
        for (const char* name : {"client.json", "config/client.json"}) {
            const std::string path = executableDir + "/" + name;
            if (fs::exists(path)) return loadFile(path);
        }
    }
    log::warn("settings", "no settings file found; using empty defaults");
    return {};
}

bool isAllowedAreaRankUrl(const Settings& s, const std::string& url) {
    std::string host = net::hostOf(url);
    if (host.empty()) return false;
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    host = lower(host);
    for (const auto& allowed : s.areaRankHosts)
        if (lower(allowed) == host) return true;
    return false;
}

const Settings& current() {
    return gCurrent;
}
void setCurrent(Settings s) {
    gCurrent = std::move(s);
}

std::string describe(const Settings& s) {
    return "lineUrl=" + (s.lineUrl.empty() ? std::string("(none)") : s.lineUrl) +
           " canPrint=" + std::to_string(s.canPrint) + " isOurSDK=" + std::to_string(s.isOurSDK) +
           " testNet=" + std::to_string(s.testNet) + " testPay=" + std::to_string(s.testPay) +
           " platform=" + s.platform.value_or("(host)") + " simulator=" + (s.simulator ? "1" : "0") +
           " wireKey=" + masked(s.wireKey) + " patchPublicKey=" + masked(s.patchPublicKey) +
           " areaRankHosts=" + std::to_string(s.areaRankHosts.size());
}

}  // namespace engine::settings
