#pragma once
// The transport: turns one request of the request queue into one HTTP POST. It picks the server
// by the suffix of the command code, encodes the JSON for the wire through the native bridge,
// prefixes the body with the form field name that tells the server the encoding, and posts it.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace netModule {

// The network facility's response event, handed to the callback unchanged.
struct Response {
    bool isError = true;  // no usable reply: none arrived, or its status was not 2xx
    int status = 0;
    std::string response;  // the body text
};

using Callback = std::function<void(const Response&)>;
using Poster = std::function<void(const std::string& url, const std::string& body, Callback)>;

// Routes, encodes and posts `data` (envelope already added; payment commands lose `guid` and
// gain the player's `userID`, which the caller hands over, here). A command whose server address
// is missing or not allowed fails as a transport failure on the next frame, and nothing is sent.
void request(nlohmann::json& data, std::int64_t userID, Callback callback);

// One banner line of exactly 80 bytes: "REQ: label" (kind 1) between "=" runs, "RES: label"
// between "-" runs otherwise.
std::string banner(const std::string& label, int kind = 1);
// Writes the banner to the debug output.
void printTip(const std::string& label, int kind = 1);

// The server address of a command ("080100", "000003_R", "0002_CT", "010105_RC"); absent
// when unknown or, for the area-rank server, not an http(s) address whose host the setting
// `areaRankHosts` names (empty setting: the hosts of the route data's own addresses).
std::optional<std::string> addressFor(const std::string& cmd);
// The suffix of a command: the text after its first "_", "" without one.
std::string suffixOf(const std::string& cmd);

// The body for `json` text: prefix and payload under the current bridge and platform.
std::string encodeBody(const std::string& json);

// The JSON text with the values of password, token and session fields masked by key (debug output).
std::string maskSecrets(const nlohmann::json& data);

// The host of an http or https URL; absent for any other form.
std::optional<std::string> httpHost(const std::string& url);

// Replaces the engine network's POST (tests; empty: the engine network).
void setPoster(Poster poster);

}  // namespace netModule
