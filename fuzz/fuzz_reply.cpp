// Fuzz target: the reply decoder of the request queue (decrypt, restore, parse), under the light
// bridge and under the native one. Replies come from servers and must never crash the client.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "codec/Cipher.h"
#include "gamelib/gNet.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto native = nativeBridge::makeNative(codec::Key::random().toBase64());
    static const auto light = nativeBridgeStub::make();
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const auto* bridge : {&light, &native}) {
        nativeBridge::install(*bridge);
        auto reply = gNet::decodeReply(body);
        if (!reply.is_null() && !reply.is_object()) __builtin_trap();
    }
    return 0;
}
