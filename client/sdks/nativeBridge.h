#pragma once
// The application's native module: text compression and encryption for the wire, the save and
// patches, the plain-mode flag, identifiers, and the channel SDK entry points. Optional
// operations are empty functions; callers test them before use and take their fallback.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace nativeBridge {

using TextCodec = std::function<std::string(const std::string&)>;

struct Bridge {
    // Never empty. unaes of tampered or truncated input gives "" (handled as "not JSON").
    TextCodec gzip, ungzip, aes, unaes;
    bool isLight = false;                      // plain mode: the four codecs pass texts through
    std::function<std::string()> getDeviceID;  // optional; all-zero identifier means none
    std::function<int64_t()> getGameID, getChannelID;
    std::function<std::string()> getSubAppID;  // optional
    std::function<void(int review)> sdkInit;
    std::function<void(std::function<void(const std::string& json)>)> sdkLogin;
    std::function<void(std::function<void()>)> setSdkLogout;  // optional in a build without SDK
    std::function<void()> logout;
    // The role report: the 19 values in their order.
    std::function<void(const nlohmann::json& values)> submitExtraData;
    // Payment: the order record; the callback gets isSuccess (1 = paid) and orderID.
    std::function<void(const nlohmann::json& order,
                       std::function<void(int isSuccess, const std::string& orderID)>)>
        pay;                                // only the SDK channel calls it
    std::function<bool()> isSupportLogout;  // optional
    std::function<void(std::function<void()>, std::function<void()>)> sdkExit;                    // optional
    std::function<void()> sdkRelease;                                                             // optional
    std::function<void(const std::string& code, const std::string& message)> submitOlExtraEvent;  // optional
    std::function<void(const std::string& address)> download;                                     // optional
    std::function<void()> goStore;                                                                // optional
    std::function<void()> showUserCenter;                                                         // optional
    std::function<bool()> isCanShowUserCenter;                                                    // optional
    std::function<std::string()> getRunProgress, getLastProgress;                                 // optional
};

// The bridge in use. Start-up installs one; until then the light bridge answers.
Bridge& current();
void install(Bridge bridge);

// The native bridge of this build: zlib compression and authenticated encryption with the
// key `wireKey` (32 bytes, Base64) from the settings. An unusable key gives a bridge whose
// aes and unaes produce nothing, so nothing readable leaves the client.
Bridge makeNative(const std::string& wireKeyBase64);

// Start-up's codec switches: on iOS compression passes through; plain mode makes all four
// codecs pass through and sets isLight.
void applyCodecSwitches(bool isIOS, bool plainMode);

// Shorthands for the four codecs and the flag of the current bridge.
inline std::string gzip(const std::string& text) {
    return current().gzip(text);
}
inline std::string ungzip(const std::string& text) {
    return current().ungzip(text);
}
inline std::string aes(const std::string& text) {
    return current().aes(text);
}
inline std::string unaes(const std::string& text) {
    return current().unaes(text);
}
inline bool isLight() {
    return current().isLight;
}

}  // namespace nativeBridge
