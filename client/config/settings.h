#pragma once
// Build and server settings, read from one JSON file at start-up. No address, key or build
// switch lives in code: every default here is empty or 0.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace config {

struct Settings {
    // Base address of the route-line server.
    std::string lineUrl;
    // Route-line addresses of test-network builds, one per edition row.
    std::vector<std::string> testLineUrls;
    // Log-upload hosts (production, and the development one for test-network builds).
    std::string logUploadHost;
    std::string logUploadTestHost;
    // Build switches, 0 or 1.
    int canPrint = 0;
    int isOurSDK = 0;
    int testNet = 0;
    int testPay = 0;
    // Platform name reported in place of the host's ("Android", "iPhone OS"); absent: the host.
    std::optional<std::string> platform;
    // Runs as in the engine's development simulator.
    bool simulator = false;
    // Secrets, Base64 text. Never printed.
    std::string wireKey;
    std::string patchPublicKey;
    // Host names an area-rank address from a reply may point at.
    std::vector<std::string> areaRankHosts;
    // Largest reply body and largest download in bytes; 0: the network's defaults.
    std::int64_t maxReplyBytes = 0;
    std::int64_t maxDownloadBytes = 0;
};

struct LoadResult {
    Settings settings;
    std::string source;  // the file read, "" for built-in defaults
    std::string error;   // non-empty when the file exists but cannot be used
    bool ok() const { return error.empty(); }
};

// Reads the settings object; unknown keys are ignored, a key of the wrong type is an error.
LoadResult fromJson(const nlohmann::json& j);
// Reads one file; a missing or malformed file is an error.
LoadResult loadFile(const std::string& path);
// The file given by a flag, else "client.json" and then "config/client.json" beside the
// executable, else the defaults.
LoadResult loadForStart(const std::optional<std::string>& flagPath, const std::string& executableDir);

// The settings in force for this process (defaults until set). Setting them also hands the
// platform name, the simulator switch and the size limits to the engine.
const Settings& current();
void setCurrent(Settings s);

// An http(s) address whose host is one of `areaRankHosts` (case-insensitive), so that a
// session is sent only to a server the build trusts.
bool isAllowedAreaRankUrl(const Settings& s, const std::string& url);

// One-line summary for logs with the secrets masked.
std::string describe(const Settings& s);

}  // namespace config
