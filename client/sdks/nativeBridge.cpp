#include "sdks/nativeBridge.h"

#include "sdks/nativeBridgeStub.h"

namespace nativeBridge {

Bridge& current() {
    static Bridge bridge = nativeBridgeStub::make();
    return bridge;
}

void install(Bridge bridge) { current() = std::move(bridge); }

void applyCodecSwitches(bool isIOS, bool plainMode) {
    auto same = [](const std::string& text) { return text; };
    auto& bridge = current();
    if (isIOS) {
        bridge.gzip = same;
        bridge.ungzip = same;
    }
    if (plainMode) {
        bridge.isLight = true;
        bridge.gzip = same;
        bridge.ungzip = same;
        bridge.aes = same;
        bridge.unaes = same;
    }
}

}  // namespace nativeBridge
