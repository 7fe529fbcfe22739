#pragma once
// The light native bridge of a build without native code: plain mode, codecs that pass texts
// through, fixed identifiers and an absent channel SDK.
#include "sdks/nativeBridge.h"

namespace nativeBridgeStub {

nativeBridge::Bridge make();

}  // namespace nativeBridgeStub
