/*
 * Holds the one bridge the program uses and swaps its operations. The light bridge answers until
 * install replaces it; makeNative builds a bridge with real codecs, and applyCodecSwitches can
 * turn the current bridge's codecs into pass-through functions.
 */
#include "sdks/nativeBridge.h"

#include "engine/codec/Cipher.h"
#include "engine/codec/Compress.h"
#include "sdks/nativeBridgeStub.h"

namespace nativeBridge {

Bridge& current() {
    static Bridge bridge = nativeBridgeStub::make();
    return bridge;
}

void install(Bridge bridge) {
    current() = std::move(bridge);
}

Bridge makeNative(const std::string& wireKeyBase64) {
    // Identities and the absent channel SDK are those of the light bridge; the codecs are real.
    Bridge bridge = nativeBridgeStub::make();
    bridge.isLight = false;
    bridge.gzip = [](const std::string& text) { return codec::gzip(text); };
    // TextCodec can only return a string, so a failed unpacking becomes empty text.
    bridge.ungzip = [](const std::string& text) { return codec::ungzip(text).value_or(std::string()); };
    auto key = codec::Key::fromBase64(wireKeyBase64);
    if (key) {
        bridge.aes = [key = *key](const std::string& text) { return codec::aes(text, key); };
        bridge.unaes = [key = *key](const std::string& text) {
            return codec::unaes(text, key).value_or(std::string());
        };
    } else {
        bridge.aes = [](const std::string&) { return std::string(); };
        bridge.unaes = [](const std::string&) { return std::string(); };
    }
    return bridge;
}

void applyCodecSwitches(bool isIOS, bool plainMode) {
    auto same = [](const std::string& text) { return text; };
    // Edits the current bridge in place, so it must run after install, which would overwrite the
    // switches.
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
