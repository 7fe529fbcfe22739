// The local server takes the codec, never the rest of the engine.
#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
