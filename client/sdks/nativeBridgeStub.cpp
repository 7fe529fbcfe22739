/*
 * Builds a bridge that needs no native code: texts come back unchanged and the identifiers are
 * fixed.
 */
#include "sdks/nativeBridgeStub.h"

#include <nlohmann/json.hpp>

namespace nativeBridgeStub {

nativeBridge::Bridge make() {
    nativeBridge::Bridge bridge;
    auto same = [](const std::string& text) { return text; };
    bridge.gzip = same;
    bridge.ungzip = same;
    bridge.aes = same;
    bridge.unaes = same;
    bridge.isLight = true;
    bridge.getGameID = [] { return int64_t{2000}; };
    bridge.getChannelID = [] { return int64_t{200}; };
    bridge.getSubAppID = [] { return std::string("1"); };
    bridge.isSupportLogout = [] { return true; };
    bridge.sdkInit = [](int) {};
    // The callback is dropped, so no login completes through this bridge. Operations not set here,
    // such as pay and setSdkLogout, stay empty functions.
    bridge.sdkLogin = [](std::function<void(const std::string&)>) {};
    bridge.submitOlExtraEvent = [](const std::string&, const std::string&) {};
    bridge.submitExtraData = [](const nlohmann::json&) {};
    bridge.logout = [] {};
    return bridge;
}

}  // namespace nativeBridgeStub
