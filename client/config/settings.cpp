/*
 * Carries settings from a JSON file to the running process. The engine's reader finds and parses
 * the file, fromJson checks its values, and the result comes back with its source and error.
 * Loading changes nothing in force: a caller checks ok() and then passes the settings to
 * setCurrent, which stores them and updates the engine.
 */
#include "config/settings.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/net/Net.h"
#include "engine/system/Settings.h"
#include "engine/system/System.h"

namespace config {
namespace {

using engine::settings::take;
using engine::settings::takeSwitch;
using nlohmann::json;

// current() returns a reference to this object, so a holder sees the new values after a later
// setCurrent.
Settings gCurrent;

std::string masked(const std::string& secret) {
    return secret.empty() ? "(none)" : "(set)";
}

// Both kinds of failure, an unusable file and unusable values, end as default settings plus an
// error. The source is filled in either way.
LoadResult fromFile(const engine::settings::FileResult& file) {
    if (!file.ok()) {
        LoadResult failed;
        failed.source = file.source;
        failed.error = file.error;
        return failed;
    }
    LoadResult r = fromJson(file.values);
    r.source = file.source;
    if (!r.ok()) r.error = file.source + ": " + r.error;
    return r;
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
    // Read through a plain string so that an empty name leaves the optional unset, which means the
    // host's own platform.
    std::string platform;
    take(j, "platform", platform, r.error);
    if (!platform.empty()) s.platform = platform;
    take(j, "simulator", s.simulator, r.error);
    take(j, "wireKey", s.wireKey, r.error);
    take(j, "patchPublicKey", s.patchPublicKey, r.error);
    take(j, "areaRankHosts", s.areaRankHosts, r.error);
    take(j, "maxReplyBytes", s.maxReplyBytes, r.error);
    take(j, "maxDownloadBytes", s.maxDownloadBytes, r.error);
    // Checked only while there is no error, so an earlier message is not replaced. Zero passes, as
    // it selects the network's defaults.
    if (r.ok() && (s.maxReplyBytes < 0 || s.maxDownloadBytes < 0))
        r.error = "size limits must not be negative";
    // Drops the fields read before the error, so a failed load never returns a half-filled mix.
    if (!r.ok()) r.settings = Settings{};
    return r;
}

LoadResult loadFile(const std::string& path) {
    return fromFile(engine::settings::loadFile(path));
}

LoadResult loadForStart(const std::optional<std::string>& flagPath, const std::string& executableDir) {
    return fromFile(
        engine::settings::loadForStart(flagPath, executableDir, {"client.json", "config/client.json"}));
}

// Compares whole host names: an entry "example.com" does not admit "rank.example.com". An empty
// list admits nothing.
bool isAllowedAreaRankUrl(const Settings& s, const std::string& url) {
    std::string host = engine::net::hostOf(url);
    if (host.empty()) return false;
    auto lower = [](std::string t) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the cast to unsigned char.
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
    // The engine calls below must read gCurrent, because s has been moved from here.
    gCurrent = std::move(s);
    engine::system::setPlatform(gCurrent.platform);
    engine::system::setSimulator(gCurrent.simulator);
    engine::net::setSizeLimits(gCurrent.maxReplyBytes, gCurrent.maxDownloadBytes);
}

std::string describe(const Settings& s) {
    return "lineUrl=" + (s.lineUrl.empty() ? std::string("(none)") : s.lineUrl) +
           " canPrint=" + std::to_string(s.canPrint) + " isOurSDK=" + std::to_string(s.isOurSDK) +
           " testNet=" + std::to_string(s.testNet) + " testPay=" + std::to_string(s.testPay) +
           " platform=" + s.platform.value_or("(host)") + " simulator=" + (s.simulator ? "1" : "0") +
           " wireKey=" + masked(s.wireKey) + " patchPublicKey=" + masked(s.patchPublicKey) +
           " areaRankHosts=" + std::to_string(s.areaRankHosts.size());
}

}  // namespace config
