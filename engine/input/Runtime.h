#pragma once
// Runtime-level listeners: events that belong to no display object.
#include "engine/display/DisplayObject.h"

namespace engine::runtime {

// Key events (name "key", keyName such as "back", phase "down" | "up"). The newest listener
// hears a key first; returning true consumes it.
ListenerId addKeyListener(Listener fn);
void removeKeyListener(ListenerId id);
// Sends a key event to the listeners; true when one consumed it.
bool dispatchKey(Event& event);

}  // namespace engine::runtime
