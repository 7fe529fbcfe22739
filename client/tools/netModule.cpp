/*
 * Sends JSON commands to the game's servers by POST. request derives a suffix from cmd, addressFor
 * turns that into a server address from the runtime data, encodeBody wraps the JSON, and the
 * result goes to the poster if one is set, otherwise to the engine. A command without an address
 * is not sent, and its callback hears a default Response later through the loop.
 */
#include "tools/netModule.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/net/Net.h"
#include "gamelib/gDebug.h"
#include "sdks/nativeBridge.h"
#include "tools/debugLine.h"
#include "wire/Body.h"

namespace netModule {
namespace {
// While this holds a function, request hands it the address, body and callback instead of using
// the engine; setting an empty one brings the engine back.
Poster gPoster;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The pointer leads into object, so it is valid only while object lives unchanged. A value that is
// not an object gives null, like an absent key.
const nlohmann::json* field(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An empty string counts as absent, so callers can go on to their next source.
std::optional<std::string> textField(const nlohmann::json& object, const char* key) {
    const auto* value = field(object, key);
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    return value->get<std::string>();
}

// Hosts the route data itself names: the only default servers of an area-rank address.
std::vector<std::string> routeHosts() {
    std::vector<std::string> hosts;
    // Values that are not strings, or that httpHost turns down, add nothing. Duplicates may
    // remain, since the list is only searched.
    auto add = [&](const nlohmann::json& value) {
        if (!value.is_string()) return;
        if (auto host = httpHost(value.get<std::string>())) hosts.push_back(*host);
    };
    const auto& route = runtimeData::data.routeData;
    if (const auto* url = field(route, "url"); url && url->is_array())
        for (const auto& area : *url)
            if (area.is_object())
                for (const auto& [key, value] : area.items()) add(value);
    if (const auto* other = field(route, "other"); other && other->is_object())
        for (const auto& [key, value] : other->items()) add(value);
    return hosts;
}

bool allowedAreaRank(const std::string& url) {
    auto host = httpHost(url);
    if (!host) return false;
    const auto& configured = config::current().areaRankHosts;
    // A configured list replaces the route hosts; the two are never merged.
    const auto hosts = configured.empty() ? routeHosts() : configured;
    // httpHost answers in lower case, so the entries are lowered to match. The comparison is exact
    // and without a port: an entry does not cover its subdomains, but it does cover every port.
    return std::any_of(hosts.begin(), hosts.end(),
                       [&](const std::string& allowed) { return lower(allowed) == *host; });
}

// Posted rather than called, so the callback does not run before request has returned, much as
// with a real reply.
void failSoon(Callback callback) {
    engine::loop::post([callback = std::move(callback)] {
        if (callback) callback(Response{});
    });
}
}  // namespace

// Gives the host in lower case without its port, or nothing for another scheme or a missing host:
// the authority "Game:8080" becomes "game".
std::optional<std::string> httpHost(const std::string& url) {
    auto text = lower(url);
    std::size_t start = 0;
    if (text.rfind("http://", 0) == 0)
        start = 7;
    else if (text.rfind("https://", 0) == 0)
        start = 8;
    else
        return std::nullopt;
    // The authority ends at the first of these characters, so an @ in the path or query does not
    // reject the address.
    auto end = text.find_first_of("/?#", start);
    auto authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User information in an address is a classic way to disguise the real host.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    // A bracketed IPv6 host contains colons itself, so it must be taken up to its bracket before
    // the port is cut at a colon. The brackets stay in the result.
    if (authority.front() == '[') {
        auto close = authority.find(']');
        return close == std::string::npos ? std::nullopt : std::optional(authority.substr(0, close + 1));
    }
    auto host = authority.substr(0, authority.find(':'));
    if (host.empty()) return std::nullopt;
    return host;
}

// Counts from the first underscore: "rank_RC" gives "RC", but "rank_all_RC" gives "all_RC", which
// addressFor treats as an ordinary command.
std::string suffixOf(const std::string& cmd) {
    auto at = cmd.find('_');
    return at == std::string::npos ? std::string() : cmd.substr(at + 1);
}

// The suffix must match exactly, case included. Any other suffix, or none, goes to the area's
// ser_Url. R alone has a second source, the route data, when the area names no rec_Url.
std::optional<std::string> addressFor(const std::string& cmd) {
    const auto suffix = suffixOf(cmd);
    const auto& area = runtimeData::data.areaUrlData;
    if (suffix == "R") {
        if (auto address = textField(area, "rec_Url")) return address;
        const auto* other = field(runtimeData::data.routeData, "other");
        return other ? textField(*other, "rec_Url") : std::nullopt;
    }
    if (suffix == "CT") {
        auto address = runtimeData::getChatUrl();
        return address && !address->empty() ? address : std::nullopt;
    }
    if (suffix == "RC") {
        auto address = runtimeData::getAreaRankUrl();
        if (!address || !allowedAreaRank(*address)) return std::nullopt;
        return address;
    }
    return textField(area, "ser_Url");
}

std::string banner(const std::string& label, int kind) {
    const std::string text = (kind == 1 ? "REQ: " : "RES: ") + label;
    const char fill = kind == 1 ? '=' : '-';
    const std::size_t width = 80;
    // Capped at the width, because the subtractions below are unsigned and would wrap for a long
    // label. "REQ: login" has 10 characters, so 12 are used and 34 fill each side; a label too
    // long for the line gets no fill and is printed whole.
    const std::size_t used = std::min(text.size() + 2, width);
    const std::size_t left = (width - used) / 2;
    return std::string(left, fill) + " " + text + " " + std::string(width - used - left, fill);
}

void printTip(const std::string& label, int kind) {
    debugLine(banner(label, kind));
}

// Each form carries its own prefix. Compression comes before encryption, because encrypted bytes
// hardly shrink.
std::string encodeBody(const std::string& json) {
    if (nativeBridge::isLight()) return std::string(codec::kLightPrefix) + json;
    if (runtimeData::isIOS()) return std::string(codec::kShadePrefix) + nativeBridge::aes(json);
    return std::string(codec::kZsdatPrefix) + nativeBridge::aes(nativeBridge::gzip(json));
}

std::string maskSecrets(const nlohmann::json& data) {
    // The replace handler substitutes invalid UTF-8; the default one would throw.
    return gDebug::maskJson(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void request(nlohmann::json& data, std::int64_t userID, Callback callback) {
    // Data that is not an object, or has no text under cmd, counts as an empty command and so goes
    // to ser_Url.
    const std::string cmd = data.is_object() && data.contains("cmd") && data["cmd"].is_string()
                                ? data["cmd"].get<std::string>()
                                : "";
    if (suffixOf(cmd) == "R") {
        // Changes the caller's own object, and before the dump below, so that the sent body
        // carries the userID and no guid. The suffix can only have come from an object, so erase
        // and [] are valid here.
        data.erase("guid");
        data["userID"] = userID;
    }
    auto address = addressFor(cmd);
    printTip(cmd, 1);
    if (!address) {
        debugLine("no server address for " + cmd + "; not sent");
        failSoon(std::move(callback));
        return;
    }
    debugLine(*address);
    const auto json = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto body = encodeBody(json);
    // Masked only when it is printed: with printing off the body costs nothing more.
    if (nativeBridge::isLight() && runtimeData::data.canPrint == 1)
        debugLine(std::string(codec::kLightPrefix) + maskSecrets(data));
    if (gPoster) {
        gPoster(*address, body, std::move(callback));
        return;
    }
    engine::net::Options options;
    options.body = body;
    // The session goes along: every hop of an area-rank address must be allowed as the first was.
    if (suffixOf(cmd) == "RC") options.allowRedirect = allowedAreaRank;
    engine::net::request(
        *address, "POST",
        [callback = std::move(callback)](const engine::net::Event& event) {
            // A reply that is not 2xx is a transport failure, whatever its body says.
            if (callback)
                callback(
                    Response{!engine::net::succeeded(event), static_cast<int>(event.status), event.response});
        },
        std::move(options));
}

void setPoster(Poster poster) {
    gPoster = std::move(poster);
}

}  // namespace netModule
